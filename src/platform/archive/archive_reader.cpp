/*
 * Opens an archive from a Source (a file, or bytes in memory), settles on the key whose decoded
 * header carries the magic, and keeps the unscrambled tables block in memory for every later
 * lookup. A directory entry names a run of consecutive file entries. Each file entry points at a
 * name record and at either member data or, for a subdirectory, another directory entry. Find
 * walks path components through those runs, Read fetches a member's bytes, unscrambles them and
 * decompresses them when packed, and List walks the whole tree depth first. Every table offset is
 * checked against the tables' size before it is read.
 */
#include "platform/archive/archive_reader.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <set>

#include "core/endian.h"

namespace mf::archive {

namespace {

class FileSource final : public Source {
  public:
    // The size comes from the file system and is 0 when it cannot be read, so ReadAt then refuses
    // every read of one byte or more.
    explicit FileSource(const std::filesystem::path& path) : in_(path, std::ios::binary) {
        std::error_code ec;
        const auto size = std::filesystem::file_size(path, ec);
        size_ = ec ? 0 : static_cast<std::uint64_t>(size);
    }
    bool ok() const { return static_cast<bool>(in_); }
    std::uint64_t Size() const override { return size_; }
    bool ReadAt(std::uint64_t offset, std::uint8_t* out, std::size_t count) override {
        // Written as count > size_ - offset so that offset plus count cannot overflow.
        if (offset > size_ || count > size_ - offset) return false;
        // Clears the end-of-file or failure flags left by an earlier read, so that this seek and
        // read can proceed.
        in_.clear();
        in_.seekg(static_cast<std::streamoff>(offset));
        in_.read(reinterpret_cast<char*>(out), static_cast<std::streamsize>(count));
        // A short read counts as a failure.
        return static_cast<std::size_t>(in_.gcount()) == count;
    }

  private:
    std::ifstream in_;
    std::uint64_t size_ = 0;
};

class MemorySource final : public Source {
  public:
    explicit MemorySource(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {}
    std::uint64_t Size() const override { return bytes_.size(); }
    bool ReadAt(std::uint64_t offset, std::uint8_t* out, std::size_t count) override {
        if (offset > bytes_.size() || count > bytes_.size() - offset) return false;
        // The copy is skipped for zero bytes.
        if (count > 0) std::memcpy(out, bytes_.data() + offset, count);
        return true;
    }

  private:
    std::vector<std::uint8_t> bytes_;
};

// This bounds the recursion depth of ListFrom.
constexpr int kMaxDepth = 256;

}  // namespace

std::unique_ptr<Source> OpenFileSource(const std::filesystem::path& path) {
    auto source = std::make_unique<FileSource>(path);
    // A file that cannot be opened gives null, which Open also refuses.
    if (!source->ok()) return nullptr;
    return source;
}

std::unique_ptr<Source> MakeMemorySource(std::vector<std::uint8_t> bytes) {
    return std::make_unique<MemorySource>(std::move(bytes));
}

std::unique_ptr<Archive> Archive::Open(std::unique_ptr<Source> source,
                                       const std::string& keyString) {
    if (!source || source->Size() < kHeaderSize) return nullptr;
    std::uint8_t raw[kHeaderSize];
    if (!source->ReadAt(0, raw, kHeaderSize)) return nullptr;

    std::uint8_t header[kHeaderSize];
    Key key = DeriveKey(keyString);
    // Decodes a fresh copy of the header with k; only the magic at offset 0 decides whether k is
    // accepted.
    auto decodeWith = [&](const Key& k) {
        std::memcpy(header, raw, kHeaderSize);
        Scramble(header, kHeaderSize, 0, k);
        return ReadLe16(header) == kMagic;
    };
    // The given key is tried first, then the fallback. Whichever passes is kept for the tables and
    // for every member.
    if (!decodeWith(key)) {
        key = FallbackKey();
        if (!decodeWith(key)) return nullptr;
    }
    // After the magic come the version at 2, the tables size at 4, the data start at 8 and the
    // tables start at 12. The file and directory tables follow at 16 and 20, as offsets inside the
    // tables block.
    const std::uint16_t version = ReadLe16(header + 2);
    if (version > kMaxVersion) return nullptr;
    const std::uint32_t tablesSize = ReadLe32(header + 4);
    const std::uint32_t dataStart = ReadLe32(header + 8);
    const std::uint32_t tablesStart = ReadLe32(header + 12);
    const std::uint32_t fileTable = ReadLe32(header + 16);
    const std::uint32_t directoryTable = ReadLe32(header + 20);
    const std::uint64_t size = source->Size();
    // The sums are taken in 64 bits so a large field cannot wrap around past the file size.
    if (tablesSize > kMaxMemberSize || static_cast<std::uint64_t>(tablesStart) + tablesSize > size)
        return nullptr;
    if (dataStart > size) return nullptr;
    // The root directory entry sits at directoryTable and must fit whole; file entries are checked
    // one by one in EntryAt.
    if (static_cast<std::uint64_t>(directoryTable) + kDirectoryEntrySize > tablesSize)
        return nullptr;
    if (fileTable >= tablesSize) return nullptr;

    std::unique_ptr<Archive> archive(new Archive());
    archive->tables_.resize(tablesSize);
    if (!source->ReadAt(tablesStart, archive->tables_.data(), tablesSize)) return nullptr;
    // The tables are unscrambled with their own file offset so the key lines up with each byte.
    Scramble(archive->tables_.data(), tablesSize, tablesStart, key);
    archive->source_ = std::move(source);
    archive->key_ = key;
    archive->version_ = version;
    archive->dataStart_ = dataStart;
    archive->fileTable_ = fileTable;
    archive->directoryTable_ = directoryTable;
    // Versions 0 and 1 have 40-byte entries without a packed size.
    archive->entrySize_ = version < 2 ? kFileEntrySizeOld : kFileEntrySize;
    return archive;
}

bool Archive::DirectoryAt(std::uint32_t offset, Directory& out) const {
    // offset is relative to the directory table. The entry holds self, parent (kNone at the root),
    // the entry count and the file-table offset of the first entry.
    const std::uint64_t at = static_cast<std::uint64_t>(directoryTable_) + offset;
    if (at + kDirectoryEntrySize > tables_.size()) return false;
    const std::uint8_t* p = tables_.data() + at;
    out.self = ReadLe32(p);
    out.parent = ReadLe32(p + 4);
    out.count = ReadLe32(p + 8);
    out.first = ReadLe32(p + 12);
    return true;
}

bool Archive::EntryAt(std::uint32_t offset, Member& out, std::uint32_t& nameOffset) const {
    const std::uint64_t at = static_cast<std::uint64_t>(fileTable_) + offset;
    // An entry holds the name-record offset at 0 (relative to the tables block), the attributes at
    // 4, the data offset at 32, the size at 36 and, in 44-byte entries, the packed size at 40;
    // bytes 8-31 are not read.
    if (at + entrySize_ > tables_.size()) return false;
    const std::uint8_t* p = tables_.data() + at;
    nameOffset = ReadLe32(p);
    // For a directory, dataOffset is the offset of its directory entry.
    out.directory = (ReadLe32(p + 4) & kDirectoryAttribute) != 0;
    out.entryOffset = offset;
    out.dataOffset = ReadLe32(p + 32);
    out.dataSize = ReadLe32(p + 36);
    // kNone marks a member stored without compression.
    out.packedSize = entrySize_ >= kFileEntrySize ? ReadLe32(p + 40) : kNone;
    return true;
}

bool Archive::NameMatches(std::uint32_t nameOffset, const std::string& search,
                          std::uint16_t checksum, std::size_t units) const {
    // A name record holds a unit count and a checksum (16 bits each), then the search form in
    // units*4 zero-padded bytes, then the name as written in as many bytes.
    const std::uint64_t at = nameOffset;
    if (at + 4 > tables_.size()) return false;
    const std::uint8_t* p = tables_.data() + at;
    // The count and checksum settle most mismatches before any bytes are compared.
    if (ReadLe16(p) != units || ReadLe16(p + 2) != checksum) return false;
    if (at + 4 + 8ull * units > tables_.size()) return false;
    // Example: "map" searches as "MAP", which is 1 unit, compared against the 4 bytes "MAP" and a
    // zero. PaddedNameLength keeps search.size() below units*4, so the copy fits.
    std::vector<std::uint8_t> padded(units * 4, 0);
    std::memcpy(padded.data(), search.data(), search.size());
    return std::memcmp(p + 4, padded.data(), padded.size()) == 0;
}

bool Archive::NameAt(std::uint32_t nameOffset, std::string& name) const {
    const std::uint64_t at = nameOffset;
    if (at + 4 > tables_.size()) return false;
    const std::size_t units = ReadLe16(tables_.data() + at);
    if (at + 4 + 8ull * units > tables_.size()) return false;
    const char* original = reinterpret_cast<const char*>(tables_.data() + at + 4 + 4 * units);
    // strnlen stops at units*4 when the stored name has no zero byte.
    name.assign(original, strnlen(original, units * 4));
    return true;
}

template <typename Visit>
bool Archive::ForEachEntry(const Directory& dir, Visit visit) const {
    // No directory can hold more entries than the table has room for.
    const std::uint64_t count = std::min<std::uint64_t>(dir.count, tables_.size() / entrySize_ + 1);
    for (std::uint64_t i = 0; i < count; ++i) {
        const std::uint64_t offset = dir.first + i * entrySize_;
        // Entry offsets are 32-bit; a run that goes past that fails.
        if (offset > 0xFFFFFFFFull) return false;
        Member m;
        std::uint32_t nameOffset = 0;
        if (!EntryAt(static_cast<std::uint32_t>(offset), m, nameOffset)) return false;
        // A false from visit ends the walk early but still reports success; false is returned only
        // for entries outside the tables.
        if (!visit(m, nameOffset)) break;
    }
    return true;
}

bool Archive::FindIn(const Directory& dir, const std::string& component, bool wantDirectory,
                     Member& out) const {
    const std::string search = SearchForm(component);
    // The units and checksum are computed once per lookup and compared against every entry's
    // record.
    const std::size_t units = PaddedNameLength(search.size()) / 4;
    const std::uint16_t checksum = NameChecksum(search);
    bool found = false;
    ForEachEntry(dir, [&](Member& m, std::uint32_t nameOffset) {
        if (m.directory != wantDirectory || !NameMatches(nameOffset, search, checksum, units))
            return true;
        // Only the matching entry's name is read, so the scan touches just counts, checksums and
        // search forms.
        NameAt(nameOffset, m.name);
        out = m;
        found = true;
        // The first matching entry wins.
        return false;
    });
    return found;
}

bool Archive::Find(const std::vector<std::string>& components, Member& out) const {
    if (components.empty()) return false;
    // Every component but the last must name a directory; the root is at directory-table offset 0.
    Directory current;
    if (!DirectoryAt(0, current)) return false;
    Directory root = current;
    for (std::size_t i = 0; i + 1 < components.size(); ++i) {
        const std::string& c = components[i];
        if (c == ".") continue;
        // Example: {"", "data", "x.txt"} returns to the root, then looks up data/x.txt from there.
        if (c.empty()) {
            current = root;
        } else if (c == "..") {
            // ".." at the root fails because the root's parent is kNone.
            if (current.parent == kNone || !DirectoryAt(current.parent, current)) return false;
        } else {
            Member dir;
            // A subdirectory entry's dataOffset gives the directory entry to continue from.
            if (!FindIn(current, c, true, dir) || !DirectoryAt(dir.dataOffset, current))
                return false;
        }
    }
    const std::string& last = components.back();
    // The last component must be a file name; ".", ".." or "" there fail.
    if (last.empty() || last == "." || last == "..") return false;
    return FindIn(current, last, false, out);
}

bool Archive::Read(const Member& member, std::vector<std::uint8_t>& out) {
    out.clear();
    if (member.directory) return false;
    // Data offsets are relative to dataStart, and each byte is unscrambled with its absolute file
    // offset.
    const std::uint64_t start = static_cast<std::uint64_t>(dataStart_) + member.dataOffset;
    const std::uint64_t size = source_->Size();
    // Entries from versions below 2, and entries with packed size kNone, are stored: dataSize
    // bytes as they are.
    if (version_ < 2 || member.packedSize == kNone) {
        if (member.dataSize > kMaxMemberSize || start + member.dataSize > size) return false;
        out.resize(member.dataSize);
        if (!source_->ReadAt(start, out.data(), out.size())) {
            out.clear();
            return false;
        }
        Scramble(out.data(), out.size(), start, key_);
        return true;
    }
    // The packed block must hold at least its 9-byte header. Decompress then insists on exactly
    // dataSize bytes of output.
    if (member.packedSize > kMaxMemberSize || member.packedSize < kCompressedHeaderSize ||
        start + member.packedSize > size)
        return false;
    std::vector<std::uint8_t> block(member.packedSize);
    if (!source_->ReadAt(start, block.data(), block.size())) return false;
    Scramble(block.data(), block.size(), start, key_);
    return Decompress(block.data(), block.size(), member.dataSize, out);
}

bool Archive::ListFrom(std::uint32_t dirOffset, const std::string& prefix, int depth,
                       std::set<std::uint32_t>& seen,
                       std::vector<std::pair<std::string, Member>>& out) const {
    // Depth and the seen set together bound the recursion when the tables are malformed.
    if (depth > kMaxDepth) return false;
    // A tree visits each directory once; a second visit means the tables loop or share.
    if (!seen.insert(dirOffset).second) return false;
    Directory dir;
    if (!DirectoryAt(dirOffset, dir)) return false;
    bool ok = true;
    // Pre-order: each directory is added before its contents, with paths joined by "/".
    const bool inside = ForEachEntry(dir, [&](Member& m, std::uint32_t nameOffset) {
        // return ok = false both records the failure and stops the walk, because ForEachEntry
        // still returns true after an early stop.
        if (!NameAt(nameOffset, m.name)) return ok = false;
        const std::string path = prefix.empty() ? m.name : prefix + "/" + m.name;
        out.emplace_back(path, m);
        if (m.directory && !ListFrom(m.dataOffset, path, depth + 1, seen, out)) return ok = false;
        return true;
    });
    return inside && ok;
}

bool Archive::List(std::vector<std::pair<std::string, Member>>& out) const {
    out.clear();
    std::set<std::uint32_t> seen;
    // An empty prefix keeps top-level paths free of a leading slash.
    return ListFrom(0, "", 0, seen, out);
}

}  // namespace mf::archive
