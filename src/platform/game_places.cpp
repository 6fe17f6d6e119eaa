#include "platform/game_places.h"

#include <unistd.h>

#include <cstdlib>

namespace mf {

namespace {

bool HasData(const std::filesystem::path& dir) {
    std::error_code ec;
    return std::filesystem::is_directory(dir / "data", ec) ||
           std::filesystem::is_regular_file(dir / "data.qdt", ec);
}

std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v != nullptr ? v : "";
}

}  // namespace

SavePlace ChooseSavePlace(const SavePlaceFacts& f) {
    SavePlace p;
    if (!f.root.empty()) {
        p.dir = f.root;
        return p;
    }
    if (!f.overrideDir.empty()) {
        p.dir = f.overrideDir;
        p.create = true;
    } else if (f.programDirWritable) {
        p.dir = f.programDir;
        return p;
    } else {
        // Relative values are not valid base directories (the XDG rule): they are ignored.
        const std::filesystem::path xdg(f.xdgDataHome);
        if (xdg.is_absolute()) {
            p.dir = xdg / "marrowfen";
        } else if (std::filesystem::path(f.home).is_absolute()) {
            p.dir = std::filesystem::path(f.home) / ".local" / "share" / "marrowfen";
        } else {
            // Nowhere of the player's own: the program's directory, where writing fails
            // quietly, rather than anywhere else.
            p.dir = f.programDir;
            return p;
        }
        p.create = true;
    }
    if (p.dir != f.programDir) p.oldDir = f.programDir;
    return p;
}

SavePlaceFacts ProcessSaveFacts(const std::filesystem::path& programDir,
                                const std::filesystem::path& root) {
    SavePlaceFacts f;
    f.programDir = programDir;
    // Only a program that carries its data beside it (a build, an unpacked game) keeps its
    // saves there; an installed one never writes into its own directory, even run as root.
    f.programDirWritable = ::access(programDir.c_str(), W_OK) == 0 && HasData(programDir);
    f.root = root;
    f.overrideDir = Env("MARROWFEN_DATA_DIR");
    f.xdgDataHome = Env("XDG_DATA_HOME");
    f.home = Env("HOME");
    return f;
}

std::filesystem::path FindDataRoot(const std::filesystem::path& programDir,
                                   const std::filesystem::path& installedDataDir) {
    if (HasData(programDir)) return programDir;
    const std::filesystem::path beside = programDir.parent_path() / "share" / "marrowfen";
    if (HasData(beside)) return beside;
    if (!installedDataDir.empty() && HasData(installedDataDir)) return installedDataDir;
    return programDir;  // nothing anywhere: the messages name the program's own directory
}

}  // namespace mf
