// Where the game finds its data and keeps its own two files (settings and records).
//
// The data: beside the program when data/ or data.qdt is there (a build directory, an unpacked
// game), else in the installed share directory (found next to the program's prefix first, so a
// moved install still works, then where it was installed to).
//
// The saved files: with --root, in that directory (tests rely on it). Otherwise in
// MARROWFEN_DATA_DIR when it is set; else beside the program when the program's directory is
// writable and holds the data (a build, an unpacked game: as always); else, for an installed
// game, in $XDG_DATA_HOME/marrowfen (by default ~/.local/share/marrowfen), created on the first
// write. A file an older run left beside the
// program is read from there until the game has written its own copy.
#pragma once

#include <filesystem>
#include <string>

namespace mf {

// What the choice of the saves' place depends on.
struct SavePlaceFacts {
    std::filesystem::path programDir;
    bool programDirWritable = false;  // and the data lies beside the program (not installed)
    std::filesystem::path root;       // --root, or empty
    std::string overrideDir;          // MARROWFEN_DATA_DIR, or empty
    std::string xdgDataHome;          // XDG_DATA_HOME, or empty
    std::string home;                 // HOME, or empty
};

struct SavePlace {
    std::filesystem::path dir;     // written here (and read first)
    std::filesystem::path oldDir;  // read when dir has no such file yet; empty for none
    bool create = false;           // dir may not exist yet: make it on the first write
};

SavePlace ChooseSavePlace(const SavePlaceFacts& facts);

// The facts of this process: the environment and whether the program's directory is writable.
SavePlaceFacts ProcessSaveFacts(const std::filesystem::path& programDir,
                                const std::filesystem::path& root);

// The directory to read data from when no --root is given.
std::filesystem::path FindDataRoot(const std::filesystem::path& programDir,
                                   const std::filesystem::path& installedDataDir);

}  // namespace mf
