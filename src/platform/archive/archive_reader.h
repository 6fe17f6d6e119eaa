// Reading a keyed archive: the header and tables are checked before anything is trusted, and
// every offset, size and count taken from the file is bounds-checked, because archives come
// from strangers (mods).
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/archive/archive_format.h"

namespace mf::archive {

class Source {
  public:
    virtual ~Source() = default;
    virtual std::uint64_t Size() const = 0;
    virtual bool ReadAt(std::uint64_t offset, std::uint8_t* out, std::size_t count) = 0;
};

std::unique_ptr<Source> OpenFileSource(const std::filesystem::path& path);
std::unique_ptr<Source> MakeMemorySource(std::vector<std::uint8_t> bytes);

struct Member {
    bool directory = false;
    std::uint32_t entryOffset = 0;  // in the file table
    std::uint32_t dataOffset = 0;
    std::uint32_t dataSize = 0;
    std::uint32_t packedSize = kNone;
    std::string name;  // as written
};

class Archive {
  public:
    // Null when the header or tables do not check out with the key (nor the fallback key).
    static std::unique_ptr<Archive> Open(std::unique_ptr<Source> source,
                                         const std::string& keyString);

    std::uint16_t version() const { return version_; }

    // Looks a member up by path components relative to the archive root: "." stays, ".."
    // goes up (failing at the root), "" goes to the root; letters match in either case.
    bool Find(const std::vector<std::string>& components, Member& out) const;
    // The member's bytes, decompressed; false when they cannot be read.
    bool Read(const Member& member, std::vector<std::uint8_t>& out);
    // Every member below the root with its path ("dir/file"); false when the tables loop or
    // point outside themselves.
    bool List(std::vector<std::pair<std::string, Member>>& out) const;

  private:
    struct Directory {
        std::uint32_t self = 0;
        std::uint32_t parent = kNone;
        std::uint32_t count = 0;
        std::uint32_t first = 0;
    };
    Archive() = default;
    bool DirectoryAt(std::uint32_t offset, Directory& out) const;
    bool EntryAt(std::uint32_t offset, Member& out, std::uint32_t& nameOffset) const;
    bool NameMatches(std::uint32_t nameOffset, const std::string& search, std::uint16_t checksum,
                     std::size_t units) const;
    bool NameAt(std::uint32_t nameOffset, std::string& name) const;
    bool FindIn(const Directory& dir, const std::string& component, bool wantDirectory,
                Member& out) const;
    // Calls visit(member, nameOffset) on each entry of the directory until it returns false.
    // False when an entry lies outside the tables.
    template <typename Visit>
    bool ForEachEntry(const Directory& dir, Visit visit) const;
    bool ListFrom(std::uint32_t dirOffset, const std::string& prefix, int depth,
                  std::set<std::uint32_t>& seen,
                  std::vector<std::pair<std::string, Member>>& out) const;

    std::unique_ptr<Source> source_;
    Key key_{};
    std::uint16_t version_ = 0;
    std::uint32_t dataStart_ = 0;
    std::uint32_t fileTable_ = 0;
    std::uint32_t directoryTable_ = 0;
    std::size_t entrySize_ = kFileEntrySize;
    std::vector<std::uint8_t> tables_;
};

}  // namespace mf::archive
