/*
 * Turns game paths into bytes held wholly in memory and serves them through handles 1..512. Open
 * and ReadAll both go through Load. Load splits the path with SplitGamePath, then tries the
 * archive used last when the path lies below its directory, then an archive named after each
 * enclosing directory, outermost first. Failing both, it reads the loose file, matching names in
 * any case through cached directory listings. Each open file counts a use of the archive it came
 * from, so FindOrOpenArchive only closes archives nothing is reading from. Changing the archive
 * extension or key drops every open archive.
 */
#include "platform/file_layer.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <fstream>
#include <system_error>

#include "platform/archive/archive_reader.h"

namespace mf {

namespace {

// Nothing the game reads comes close; a bigger file is treated as unreadable rather than
// allowed to exhaust memory.
constexpr std::uintmax_t kMaxFileBytes = 512u * 1024u * 1024u;

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

std::string Lower(const std::string& s) {
    std::string out = s;
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Fails on anything that is not a regular file, on a size that cannot be read, and above the
// limit. Once the bytes are read and resized, a failed read leaves out empty. An empty file
// succeeds with out empty.
bool ReadWholeFile(const std::filesystem::path& path, std::vector<std::uint8_t>& out) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return false;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec || size > kMaxFileBytes) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.resize(static_cast<std::size_t>(size));
    // The limit keeps the size within what the long cast holds, and a zero-byte file skips the
    // read.
    if (size > 0 && !in.read(reinterpret_cast<char*>(out.data()), static_cast<long>(size))) {
        out.clear();
        return false;
    }
    return true;
}

}  // namespace

// The byte after a lead byte in these ranges is its trail byte and belongs to the same character.
bool IsShiftJisLeadByte(std::uint8_t b) {
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

int ReadTextLine(const std::uint8_t* data, std::size_t length, std::size_t& position, char* buffer,
                 int size) {
    if (size < 1 || position >= length) return -1;
    // One byte of size is kept for the terminator; for example size 8 gives a limit of 7, and size
    // 1 gives 0, which yields an empty piece.
    const int limit = std::min(FileLayer::kLineBytes, size - 1);
    auto crlfAt = [&](std::size_t i) {
        return i + 1 < length && data[i] == '\r' && data[i + 1] == '\n';
    };
    std::size_t i = position;
    int n = 0;
    while (i < length) {
        // CR LF is checked before the limit. A line of exactly 511 bytes followed by CR LF
        // therefore takes its CR LF too, and the next call starts on the following line rather
        // than returning an empty one.
        if (crlfAt(i)) {
            i += 2;
            break;
        }
        if (n >= limit) break;
        // A lead byte that is the last byte, or is followed by CR LF, is copied alone so the line
        // end is still found.
        if (IsShiftJisLeadByte(data[i]) && i + 1 < length && !crlfAt(i + 1)) {
            // For example, with limit 511 and n at 510, the two-byte character waits for the next
            // call and this piece is 510 bytes long.
            if (n + 2 > limit) break;  // never split a double-byte character
            buffer[n++] = static_cast<char>(data[i++]);
            buffer[n++] = static_cast<char>(data[i++]);
            continue;
        }
        buffer[n++] = static_cast<char>(data[i++]);
    }
    // An empty line (CR LF at position) returns 0; only a position already at the end returns -1.
    buffer[n] = '\0';
    position = i;
    return n;
}

// The tables have a fixed size; handle n is files_[n - 1], which leaves 0 free to mean no file.
FileLayer::FileLayer(std::filesystem::path root)
    : root_(std::move(root)), files_(kMaxOpenFiles), archives_(kMaxArchives) {}

FileLayer::~FileLayer() = default;

bool FileLayer::SplitGamePath(const char* path, std::vector<std::string>& components) {
    components.clear();
    if (path == nullptr || path[0] == '\0') return false;
    if (IsSeparator(path[0])) return false;  // absolute
    std::string current;
    // Empty and "." components add nothing, so "a\\b" and "a\.\b" both give {a, b}. ".." removes
    // the previous component, so "data\..\..\x" fails at the second "..".
    auto flush = [&]() -> bool {
        if (current.empty() || current == ".") {
            // "a\\b" or "a\.\b": nothing to add
        } else if (current == "..") {
            if (components.empty()) return false;  // would climb above the root
            components.pop_back();
        } else {
            if (current.find(':') != std::string::npos) return false;  // drive letters, streams
            components.push_back(current);
        }
        current.clear();
        return true;
    };
    for (const char* p = path; *p != '\0'; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (IsSeparator(*p)) {
            if (!flush()) return false;
        } else if (IsShiftJisLeadByte(c) && p[1] != '\0') {
            // A trail byte may be 0x5C ('\'), which is part of the character, not a separator.
            current.push_back(*p);
            current.push_back(*++p);
        } else {
            current.push_back(*p);
        }
    }
    if (!flush()) return false;
    // A path that cancels itself out, such as "a\..", names the root and is refused.
    return !components.empty();
}

// Listings are cached by the directory's path and rebuilt when its last write time differs.
// Returns null when the directory is missing or cannot be walked. A returned pointer lasts until a
// later call clears the cache.
const FileLayer::Listing* FileLayer::ListDirectory(const std::filesystem::path& dir) const {
    std::error_code ec;
    const std::filesystem::file_time_type changed = std::filesystem::last_write_time(dir, ec);
    if (ec || !std::filesystem::is_directory(dir, ec)) return nullptr;
    auto found = listings_.find(dir.string());
    if (found != listings_.end() && found->second.changed == changed) return &found->second;
    Listing listing;
    listing.changed = changed;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        // The first of several names that differ only in case wins, as a walk in order would.
        listing.byLowerName.emplace(Lower(entry.path().filename().string()),
                                    entry.path().filename().string());
    }
    if (ec) return nullptr;
    // Past 512 entries every cached listing is dropped and rebuilt on demand.
    if (listings_.size() > 512) listings_.clear();  // a bound for trees walked far and wide
    Listing& kept = listings_[dir.string()];
    kept = std::move(listing);
    return &kept;
}

// Each component is taken exactly when that path exists, and is looked up in any case only
// otherwise. The result may still not be a regular file; ReadWholeFile checks that.
std::optional<std::filesystem::path> FileLayer::ResolveLoose(
    const std::vector<std::string>& components) const {
    std::filesystem::path path = root_;
    std::error_code ec;
    for (const std::string& component : components) {
        std::filesystem::path next = path / component;
        if (!std::filesystem::exists(next, ec)) {
            // The data was written on a system whose file names ignore case; accept any case.
            const Listing* listing = ListDirectory(path);
            if (listing == nullptr) return std::nullopt;
            const auto it = listing->byLowerName.find(Lower(component));
            if (it == listing->byLowerName.end()) return std::nullopt;
            next = path / it->second;
        }
        path = next;
    }
    return path;
}

namespace {

// True only when a is a proper prefix of path in any case: {data} against {DATA, x.png} is true,
// {data} against {data} is false.
bool SameDirectory(const std::vector<std::string>& a, const std::vector<std::string>& path) {
    if (a.empty() || a.size() >= path.size()) return false;  // the path must go on below it
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (Lower(a[i]) != Lower(path[i])) return false;
    }
    return true;
}

}  // namespace

// An archive already open for the same file is reused. Otherwise the new one takes an empty slot,
// or else replaces an unused archive other than the last one used. Gives -1 when the file does not
// open as an archive or every slot is in use; the opened archive is then discarded.
int FileLayer::FindOrOpenArchive(const std::filesystem::path& file,
                                 const std::vector<std::string>& directory) {
    for (std::size_t i = 0; i < archives_.size(); ++i) {
        if (archives_[i].archive && archives_[i].file == file) return static_cast<int>(i);
    }
    auto opened = archive::Archive::Open(archive::OpenFileSource(file), archiveKey_);
    if (!opened) return -1;  // not an archive of ours (or a broken one): ignored
    int slot = -1;
    for (std::size_t i = 0; i < archives_.size() && slot < 0; ++i) {
        if (!archives_[i].archive) slot = static_cast<int>(i);
    }
    // A full table first closes an archive nothing is reading from.
    for (std::size_t i = 0; i < archives_.size() && slot < 0; ++i) {
        if (archives_[i].uses == 0 && static_cast<int>(i) != lastArchive_) {
            slot = static_cast<int>(i);
            archives_[i] = ArchiveSlot{};
        }
    }
    if (slot < 0) return -1;
    ArchiveSlot& a = archives_[static_cast<std::size_t>(slot)];
    a.file = file;
    a.directory = directory;
    a.archive = std::move(opened);
    a.uses = 0;
    return slot;
}

// Open files keep their bytes but lose their link to any archive, so their later Close changes no
// use count.
void FileLayer::DropArchives() {
    for (OpenFile& f : files_) f.archive = -1;
    for (ArchiveSlot& a : archives_) a = ArchiveSlot{};
    lastArchive_ = -1;
}

// archiveIndex stays -1 when the bytes come from a loose file.
bool FileLayer::Load(const char* path, std::vector<std::uint8_t>& out, int& archiveIndex) {
    archiveIndex = -1;
    std::vector<std::string> components;
    if (!SplitGamePath(path, components)) return false;
    auto fromArchive = [&](int index) {
        ArchiveSlot& a = archives_[static_cast<std::size_t>(index)];
        const std::vector<std::string> member(
            components.begin() + static_cast<long>(a.directory.size()), components.end());
        archive::Member m;
        // Once an archive stands for a directory, a member it lacks is missing: the loose
        // files there are not consulted.
        if (!a.archive->Find(member, m) || !a.archive->Read(m, out)) return false;
        archiveIndex = index;
        return true;
    };
    // The last archive used is tried first, without touching the disk.
    if (lastArchive_ >= 0 &&
        SameDirectory(archives_[static_cast<std::size_t>(lastArchive_)].directory, components)) {
        return fromArchive(lastArchive_);
    }
    if (!archiveExtension_.empty()) {
        // k stops before the last component, so a file is never its own archive. With extension
        // "qdt", "data\graphic\x.png" tries data.qdt, then data\graphic.qdt.
        for (std::size_t k = 1; k < components.size(); ++k) {
            const std::vector<std::string> directory(components.begin(),
                                                     components.begin() + static_cast<long>(k));
            std::vector<std::string> archiveName = directory;
            archiveName.back() += "." + archiveExtension_;
            const auto file = ResolveLoose(archiveName);
            std::error_code ec;
            if (!file || !std::filesystem::is_regular_file(*file, ec)) continue;
            const int index = FindOrOpenArchive(*file, directory);
            // A file of that name that does not open as an archive is passed over, and the next
            // deeper directory is tried.
            if (index < 0) continue;
            lastArchive_ = index;
            return fromArchive(index);
        }
    }
    // With an empty extension no archive is ever looked for.
    const auto loose = ResolveLoose(components);
    return loose && ReadWholeFile(*loose, out);
}

// Handles are the index plus one, so 0 stays free to mean no file.
int FileLayer::FreeHandle() const {
    const auto slot =
        std::find_if(files_.begin(), files_.end(), [](const OpenFile& f) { return !f.used; });
    return slot == files_.end() ? 0 : static_cast<int>(slot - files_.begin()) + 1;
}

int FileLayer::Open(const char* path) {
    // Checked before Load so a full table costs no read. OpenBytes then cannot fail, since Load
    // takes no handle.
    if (FreeHandle() == 0) return 0;  // every handle taken: nothing is read
    std::vector<std::uint8_t> bytes;
    int archive = -1;
    if (!Load(path, bytes, archive)) return 0;
    const int handle = OpenBytes(std::move(bytes));
    Get(handle)->archive = archive;
    // The use keeps FindOrOpenArchive from closing this archive while the file is open.
    if (archive >= 0) archives_[static_cast<std::size_t>(archive)].uses += 1;
    return handle;
}

int FileLayer::OpenBytes(std::vector<std::uint8_t> bytes) {
    const int handle = FreeHandle();
    if (handle == 0) return 0;
    OpenFile& slot = files_[static_cast<std::size_t>(handle - 1)];
    slot.used = true;
    slot.bytes = std::move(bytes);
    slot.position = 0;
    slot.archive = -1;
    return handle;
}

FileLayer::OpenFile* FileLayer::Get(int handle) {
    // Out-of-range and closed handles give null, which every public operation treats as failure.
    if (handle < 1 || handle > kMaxOpenFiles) return nullptr;
    OpenFile& f = files_[static_cast<std::size_t>(handle - 1)];
    return f.used ? &f : nullptr;
}

const FileLayer::OpenFile* FileLayer::Get(int handle) const {
    return const_cast<FileLayer*>(this)->Get(handle);
}

void FileLayer::Close(int handle) {
    if (OpenFile* f = Get(handle)) {
        // An unknown handle is ignored. The count is never taken below zero, and the shrink frees
        // the file's memory.
        if (f->archive >= 0 && archives_[static_cast<std::size_t>(f->archive)].uses > 0)
            archives_[static_cast<std::size_t>(f->archive)].uses -= 1;
        f->archive = -1;
        f->used = false;
        f->bytes.clear();
        f->bytes.shrink_to_fit();
        f->position = 0;
    }
}

// Origins 0, 1 and 2 count from the start, the current position and the end; any other origin
// fails. For a 100-byte file, origin 2 with offset -10 gives 90. A target outside 0..size fails
// with the position unchanged, and exactly the end is allowed.
int FileLayer::Seek(int handle, long offset, int origin) {
    OpenFile* f = Get(handle);
    if (f == nullptr) return -1;
    long base = 0;
    if (origin == 1)
        base = static_cast<long>(f->position);
    else if (origin == 2)
        base = static_cast<long>(f->bytes.size());
    else if (origin != 0)
        return -1;
    const long target = base + offset;
    if (target < 0 || target > static_cast<long>(f->bytes.size())) return -1;
    f->position = static_cast<std::size_t>(target);
    return 0;
}

int FileLayer::AtEnd(int handle) const {
    const OpenFile* f = Get(handle);
    // A handle that is not open reads as at its end.
    if (f == nullptr) return 1;
    return f->position >= f->bytes.size() ? 1 : 0;
}

int FileLayer::ReadLine(char* buffer, int size, int handle) {
    OpenFile* f = Get(handle);
    if (f == nullptr || buffer == nullptr) return -1;
    // The read advances the file's position in place.
    return ReadTextLine(f->bytes.data(), f->bytes.size(), f->position, buffer, size);
}

// Takes no handle, so it works with every handle in use, and it counts no archive use.
bool FileLayer::ReadAll(const char* path, std::vector<std::uint8_t>& out) {
    int archive = -1;
    return Load(path, out, archive);
}

void FileLayer::SetArchiveExtension(const char* extension) {
    // A null value counts as empty. Dropping the archives makes the change apply from the next
    // Load.
    archiveExtension_ = extension != nullptr ? extension : "";
    DropArchives();
}

void FileLayer::SetArchiveKey(const char* key) {
    // A null key counts as empty. Archives opened with the old key are dropped so the next Load
    // opens them again.
    archiveKey_ = key != nullptr ? key : "";
    DropArchives();
}

}  // namespace mf
