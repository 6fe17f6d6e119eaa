// Where the data-file readers say what they stepped over: a file they needed and could not
// open, a block that is not there, a routine number or a name they could not resolve. The game
// itself leaves this off (a null sink, nothing collected, nothing printed): a damaged file plays
// as it always did. The data checker turns it on and prints what was collected.
#pragma once

#include <string>
#include <vector>

namespace mf {

struct Diagnostic {
    std::string path;  // as the game names it, "data\gameDetail\unit\newt.txt"
    int line = 0;      // 1 for the first line; 0 when the problem is the whole file
    std::string message;
};

struct Diagnostics {
    std::vector<Diagnostic> entries;

    void Report(const std::string& path, int line, const std::string& message) {
        entries.push_back({path, line, message});
    }
};

}  // namespace mf
