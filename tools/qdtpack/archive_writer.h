// Building keyed archives: a tree of directories and files in, archive bytes out.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace mf::archive {

struct PackNode {
    std::string name;
    bool directory = false;
    std::vector<std::uint8_t> bytes;  // files
    std::vector<PackNode> children;   // directories, in the order they are stored
};

struct PackStats {
    int files = 0;
    int directories = 0;
    int compressed = 0;
    std::uint64_t originalBytes = 0;
    std::uint64_t storedBytes = 0;
};

// The archive (format version 3) holding the root's children; each file is compressed when
// that saves space. False (with a message) when it would not fit the format's 32-bit offsets.
bool BuildArchive(const PackNode& root, const std::string& keyString,
                  std::vector<std::uint8_t>& out, PackStats* stats, std::string& error);

// Reads a directory into a tree, entries in name order; symbolic links are followed.
bool ReadTree(const std::filesystem::path& dir, PackNode& root, std::string& error);

}  // namespace mf::archive
