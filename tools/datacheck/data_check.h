// The data checker: reads every description file of a data tree the way the game reads it and
// reports what the game would silently skip (a missing picture, a grid that does not fit its
// image, music without its loop start, a stage naming a unit or a generator that does not exist,
// a unit without its animation, a name too long, a line too long).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace mf::datacheck {

struct Report {
    int filesChecked = 0;
    std::vector<std::string> problems;  // "path: what is wrong"
};

// root is the directory that holds data/.
Report CheckDataTree(const std::filesystem::path& root);

}  // namespace mf::datacheck
