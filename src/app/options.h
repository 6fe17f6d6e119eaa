// The command line of the marrowfen program.
#pragma once

#include <string>
#include <vector>

#include "platform/platform_common.h"

namespace mf {

struct CommandLine {
    bool help = false;
    bool seedGiven = false;
    std::string tracePath;   // empty: no trace
    std::string stage;       // --stage: the stage file (or comma-separated files) to play alone
    int laps = 1;            // --laps: times through the --stage list (0: until the run ends)
    bool autoplay = false;   // the game drives its own input
    bool rootGiven = false;  // --root: data and saved files both there
    PlatformOptions platform;
};

// The names of a --stage list, in order.
std::vector<std::string> SplitStageList(const std::string& list);

// On a bad flag or value, returns false with a one-line message.
bool ParseCommandLine(int argc, const char* const* argv, const std::string& defaultRoot,
                      CommandLine& out, std::string& error);

const char* UsageText();

}  // namespace mf
