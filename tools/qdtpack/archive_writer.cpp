/*
 * Turns a PackNode tree into one keyed archive. Builder grows four separate byte areas (file data,
 * names, file-table entries and directory-table entries) while BuildArchive walks the tree breadth
 * first. Only at the end are the areas joined behind a header, and then the whole buffer is
 * scrambled. Entries refer to each other by byte offsets into those areas: a directory's file
 * entry points at its directory entry, and that directory entry points back at its own file entry
 * and its parent, and records the contiguous run of file entries that are its children. ReadTree
 * fills the tree from disk beforehand, sorted by name, so the same directory always packs in the
 * same order.
 */
#include "archive_writer.h"

#include <algorithm>
#include <deque>
#include <fstream>
#include <iterator>

#include "core/endian.h"
#include "platform/archive/archive_format.h"

namespace mf::archive {

namespace {

// Each vector is one area of the archive, and every offset it hands out is a byte offset into that
// vector alone, not into the final file.
struct Builder {
    std::vector<std::uint8_t> names;
    std::vector<std::uint8_t> files;
    std::vector<std::uint8_t> directories;
    std::vector<std::uint8_t> data;

    // Each name entry holds a 16-bit length in 4-byte units and a 16-bit checksum of the search
    // form, followed by the search form and then the name as given, each in its own zero-filled
    // slot of padded bytes; if padded were 8, the entry would be 20 bytes with 2 in its length
    // field.
    std::uint32_t AddName(const std::string& name) {
        const std::uint32_t offset = static_cast<std::uint32_t>(names.size());
        const std::string search = SearchForm(name);
        const std::size_t padded = PaddedNameLength(name.size());
        std::vector<std::uint8_t> entry(4 + 2 * padded, 0);
        WriteLe16(entry.data(), static_cast<std::uint16_t>(padded / 4));
        WriteLe16(entry.data() + 2, NameChecksum(search));
        std::copy(search.begin(), search.end(), entry.begin() + 4);
        std::copy(name.begin(), name.end(), entry.begin() + 4 + static_cast<long>(padded));
        names.insert(names.end(), entry.begin(), entry.end());
        return offset;
    }

    // Appends a file-table entry and returns its offset.
    std::uint32_t AddEntry(std::uint32_t nameOffset, bool directory, std::uint32_t dataOffset,
                           std::uint32_t dataSize, std::uint32_t packedSize) {
        const std::uint32_t offset = static_cast<std::uint32_t>(files.size());
        std::uint8_t e[kFileEntrySize] = {};
        WriteLe32(e, nameOffset);
        WriteLe32(e + 4, directory ? kDirectoryAttribute : kArchiveAttribute);
        // Times stay zero, so the same tree always packs to the same bytes.
        WriteLe32(e + 32, dataOffset);
        // dataSize is always the original length, while packedSize holds the stored length only
        // for compressed files and kNone otherwise.
        WriteLe32(e + 36, dataSize);
        WriteLe32(e + 40, packedSize);
        files.insert(files.end(), e, e + kFileEntrySize);
        return offset;
    }

    // A directory's file entry is first written with a zero data offset and is patched here once
    // its directory-table offset is known.
    void SetDataOffset(std::uint32_t entry, std::uint32_t value) {
        WriteLe32(files.data() + entry + 32, value);
    }

    // self is the directory's own file-table offset and parent is the parent's directory-table
    // offset; the child count and first-child fields at 8 and 12 stay zero until SetChildren.
    std::uint32_t AddDirectory(std::uint32_t self, std::uint32_t parent) {
        const std::uint32_t offset = static_cast<std::uint32_t>(directories.size());
        std::uint8_t d[kDirectoryEntrySize] = {};
        WriteLe32(d, self);
        WriteLe32(d + 4, parent);
        directories.insert(directories.end(), d, d + kDirectoryEntrySize);
        return offset;
    }

    void SetChildren(std::uint32_t directory, std::uint32_t count, std::uint32_t first) {
        WriteLe32(directories.data() + directory + 8, count);
        WriteLe32(directories.data() + directory + 12, first);
    }
};

}  // namespace

bool BuildArchive(const PackNode& root, const std::string& keyString,
                  std::vector<std::uint8_t>& out, PackStats* stats, std::string& error) {
    // A null stats pointer is allowed, and the counts then go to a local that is dropped; either
    // way they start from zero.
    PackStats local;
    PackStats& s = stats != nullptr ? *stats : local;
    s = PackStats{};
    Builder b;
    // The root's own entry comes first in both tables.
    const std::uint32_t rootEntry = b.AddEntry(b.AddName(""), true, 0, 0, kNone);
    // Both tables are empty at this point, so rootDirectory is 0, which matches the zero data
    // offset the root's file entry was given; the root has kNone as its parent.
    const std::uint32_t rootDirectory = b.AddDirectory(rootEntry, kNone);
    struct Pending {
        const PackNode* node;
        std::uint32_t directory;
    };
    // The walk is breadth first, so every child of a node gets its file entry in one run before
    // any grandchild is added; that is what lets SetChildren describe the children as a count plus
    // one starting offset, whereas a depth-first walk would interleave a subdirectory's contents
    // into its parent's run.
    std::deque<Pending> queue{{&root, rootDirectory}};
    while (!queue.empty()) {
        const Pending p = queue.front();
        queue.pop_front();
        // first is taken before the loop appends anything, so it is the offset of the first child;
        // an empty directory still records a count of 0 and the current end of the table.
        const std::uint32_t first = static_cast<std::uint32_t>(b.files.size());
        b.SetChildren(p.directory, static_cast<std::uint32_t>(p.node->children.size()), first);
        for (const PackNode& child : p.node->children) {
            const std::uint32_t name = b.AddName(child.name);
            if (child.directory) {
                const std::uint32_t entry = b.AddEntry(name, true, 0, 0, kNone);
                const std::uint32_t dir = b.AddDirectory(entry, p.directory);
                b.SetDataOffset(entry, dir);
                // The pointer into the caller's tree stays valid because nothing here changes that
                // tree.
                queue.push_back({&child, dir});
                ++s.directories;
                continue;
            }
            // The size limit is checked before compressing, so an oversized member is rejected
            // without being compressed first.
            if (child.bytes.size() > kMaxMemberSize) {
                error = "'" + child.name + "' is too large for an archive";
                return false;
            }
            // Data offsets count from the start of the data area, which follows the header in the
            // output.
            const std::uint32_t dataOffset = static_cast<std::uint32_t>(b.data.size());
            const std::vector<std::uint8_t> packed =
                Compress(child.bytes.data(), child.bytes.size());
            // Compression is kept only when the result is strictly smaller: a 100-byte file that
            // packs to 100 bytes is stored as is, with packedSize set to kNone.
            const bool compress = packed.size() < child.bytes.size();
            const std::vector<std::uint8_t>& stored = compress ? packed : child.bytes;
            b.data.insert(b.data.end(), stored.begin(), stored.end());
            b.AddEntry(name, false, dataOffset, static_cast<std::uint32_t>(child.bytes.size()),
                       compress ? static_cast<std::uint32_t>(packed.size()) : kNone);
            ++s.files;
            s.compressed += compress ? 1 : 0;
            s.originalBytes += child.bytes.size();
            s.storedBytes += stored.size();
            // This check runs after every file, so the data area stays well inside 32-bit offsets
            // before the tables are added.
            if (b.data.size() > 0xF0000000u) {
                error = "the tree is too large for one archive";
                return false;
            }
        }
    }
    // The output is laid out as header, data, names, file table and directory table; tablesStart
    // is where the names begin in the file.
    const std::uint64_t tablesStart = kHeaderSize + b.data.size();
    const std::uint64_t tablesSize = b.names.size() + b.files.size() + b.directories.size();
    // The last byte of the tables must still be reachable with a 32-bit offset.
    if (tablesStart + tablesSize > 0xFFFFFFFFull) {
        error = "the tree is too large for one archive";
        return false;
    }
    out.assign(kHeaderSize, 0);
    WriteLe16(out.data(), kMagic);
    WriteLe16(out.data() + 2, kVersion);
    WriteLe32(out.data() + 4, static_cast<std::uint32_t>(tablesSize));
    WriteLe32(out.data() + 8, static_cast<std::uint32_t>(kHeaderSize));
    WriteLe32(out.data() + 12, static_cast<std::uint32_t>(tablesStart));
    // Table positions are relative to tablesStart: with 40 bytes of names and 132 bytes of file
    // entries, the file table starts at 40 and the directory table at 172.
    WriteLe32(out.data() + 16, static_cast<std::uint32_t>(b.names.size()));
    WriteLe32(out.data() + 20, static_cast<std::uint32_t>(b.names.size() + b.files.size()));
    out.insert(out.end(), b.data.begin(), b.data.end());
    out.insert(out.end(), b.names.begin(), b.names.end());
    out.insert(out.end(), b.files.begin(), b.files.end());
    out.insert(out.end(), b.directories.begin(), b.directories.end());
    // The header is scrambled along with everything else, starting at stream position 0, so the
    // same key string is needed to read the archive back.
    Scramble(out.data(), out.size(), 0, DeriveKey(keyString));
    return true;
}

bool ReadTree(const std::filesystem::path& dir, PackNode& root, std::string& error) {
    std::error_code ec;
    std::vector<std::filesystem::path> entries;
    // If the directory cannot be opened, the loop does nothing and ec carries the error that is
    // checked below.
    for (const auto& e : std::filesystem::directory_iterator(dir, ec)) entries.push_back(e.path());
    if (ec) {
        error = "cannot read directory " + dir.string() + ": " + ec.message();
        return false;
    }
    // All these paths share one parent, so sorting the full paths orders the entries by file name,
    // and this fixes the child order that the archive stores.
    std::sort(entries.begin(), entries.end());
    for (const auto& path : entries) {
        PackNode node;
        node.name = path.filename().string();
        // is_directory and is_regular_file follow symbolic links; a failed status query reads as
        // false for both, so the entry falls through and is skipped.
        if (std::filesystem::is_directory(path, ec)) {
            node.directory = true;
            if (!ReadTree(path, node, error)) return false;
        } else if (std::filesystem::is_regular_file(path, ec)) {
            std::ifstream in(path, std::ios::binary);
            if (!in) {
                error = "cannot read " + path.string();
                return false;
            }
            // The whole file is read into memory as the member's bytes.
            node.bytes.assign(std::istreambuf_iterator<char>(in), {});
        } else {
            continue;  // sockets, broken links and the like are not data
        }
        root.children.push_back(std::move(node));
    }
    // This is set last so that the caller's root is marked as a directory even when it has no
    // entries.
    root.directory = true;
    return true;
}

}  // namespace mf::archive
