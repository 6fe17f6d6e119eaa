// The command line of the marrowfen program.
#pragma once

#include <string>

#include "platform/platform_common.h"

namespace mf {

struct CommandLine {
    bool help = false;
    bool seedGiven = false;
    std::string tracePath;   // empty: no trace
    std::string stage;       // --stage: play this stage file alone, then exit with its outcome
    bool autoplay = false;   // the game drives its own input
    bool rootGiven = false;  // --root: data and saved files both there
    PlatformOptions platform;
};

// On a bad flag or value, returns false with a one-line message.
bool ParseCommandLine(int argc, const char* const* argv, const std::string& defaultRoot,
                      CommandLine& out, std::string& error);

const char* UsageText();

}  // namespace mf
