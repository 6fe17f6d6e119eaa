#include "platform/file_layer.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <fstream>
#include <system_error>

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

bool ReadWholeFile(const std::filesystem::path& path, std::vector<std::uint8_t>& out) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return false;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec || size > kMaxFileBytes) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.resize(static_cast<std::size_t>(size));
    if (size > 0 && !in.read(reinterpret_cast<char*>(out.data()), static_cast<long>(size))) {
        out.clear();
        return false;
    }
    return true;
}

}  // namespace

bool IsShiftJisLeadByte(std::uint8_t b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

int ReadTextLine(const std::uint8_t* data, std::size_t length, std::size_t& position, char* buffer,
                 int size) {
    if (size < 1 || position >= length) return -1;
    const int limit = std::min(FileLayer::kLineBytes, size - 1);
    auto crlfAt = [&](std::size_t i) {
        return i + 1 < length && data[i] == '\r' && data[i + 1] == '\n';
    };
    std::size_t i = position;
    int n = 0;
    while (i < length) {
        if (crlfAt(i)) {
            i += 2;
            break;
        }
        if (n >= limit) break;
        if (IsShiftJisLeadByte(data[i]) && i + 1 < length && !crlfAt(i + 1)) {
            if (n + 2 > limit) break;  // never split a double-byte character
            buffer[n++] = static_cast<char>(data[i++]);
            buffer[n++] = static_cast<char>(data[i++]);
            continue;
        }
        buffer[n++] = static_cast<char>(data[i++]);
    }
    buffer[n] = '\0';
    position = i;
    return n;
}

FileLayer::FileLayer(std::filesystem::path root) : root_(std::move(root)), files_(kMaxOpenFiles) {}

FileLayer::~FileLayer() = default;

bool FileLayer::SplitGamePath(const char* path, std::vector<std::string>& components) {
    components.clear();
    if (path == nullptr || path[0] == '\0') return false;
    if (IsSeparator(path[0])) return false;  // absolute
    std::string current;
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
    return !components.empty();
}

bool FileLayer::LoadLoose(const std::vector<std::string>& components,
                          std::vector<std::uint8_t>& out) {
    std::filesystem::path path = root_;
    std::error_code ec;
    for (std::size_t i = 0; i < components.size(); ++i) {
        std::filesystem::path next = path / components[i];
        if (!std::filesystem::exists(next, ec)) {
            // The data was written on a system whose file names ignore case; accept any case.
            const std::string wanted = Lower(components[i]);
            bool found = false;
            if (std::filesystem::is_directory(path, ec)) {
                for (const auto& entry : std::filesystem::directory_iterator(path, ec)) {
                    if (Lower(entry.path().filename().string()) == wanted) {
                        next = entry.path();
                        found = true;
                        break;
                    }
                }
            }
            if (!found) return false;
        }
        path = next;
    }
    return ReadWholeFile(path, out);
}

bool FileLayer::Load(const char* path, std::vector<std::uint8_t>& out) {
    std::vector<std::string> components;
    if (!SplitGamePath(path, components)) return false;
    return LoadLoose(components, out);
}

int FileLayer::Open(const char* path) {
    auto slot = std::find_if(files_.begin(), files_.end(), [](const OpenFile& f) { return !f.used; });
    if (slot == files_.end()) return 0;
    std::vector<std::uint8_t> bytes;
    if (!Load(path, bytes)) return 0;
    slot->used = true;
    slot->bytes = std::move(bytes);
    slot->position = 0;
    return static_cast<int>(slot - files_.begin()) + 1;
}

FileLayer::OpenFile* FileLayer::Get(int handle) {
    if (handle < 1 || handle > kMaxOpenFiles) return nullptr;
    OpenFile& f = files_[static_cast<std::size_t>(handle - 1)];
    return f.used ? &f : nullptr;
}

const FileLayer::OpenFile* FileLayer::Get(int handle) const {
    return const_cast<FileLayer*>(this)->Get(handle);
}

void FileLayer::Close(int handle) {
    if (OpenFile* f = Get(handle)) {
        f->used = false;
        f->bytes.clear();
        f->bytes.shrink_to_fit();
        f->position = 0;
    }
}

int FileLayer::Seek(int handle, long offset, int origin) {
    OpenFile* f = Get(handle);
    if (f == nullptr) return -1;
    long base = 0;
    if (origin == 1) base = static_cast<long>(f->position);
    else if (origin == 2) base = static_cast<long>(f->bytes.size());
    else if (origin != 0) return -1;
    const long target = base + offset;
    if (target < 0 || target > static_cast<long>(f->bytes.size())) return -1;
    f->position = static_cast<std::size_t>(target);
    return 0;
}

int FileLayer::AtEnd(int handle) const {
    const OpenFile* f = Get(handle);
    if (f == nullptr) return 1;
    return f->position >= f->bytes.size() ? 1 : 0;
}

int FileLayer::ReadLine(char* buffer, int size, int handle) {
    OpenFile* f = Get(handle);
    if (f == nullptr || buffer == nullptr) return -1;
    return ReadTextLine(f->bytes.data(), f->bytes.size(), f->position, buffer, size);
}

bool FileLayer::ReadAll(const char* path, std::vector<std::uint8_t>& out) { return Load(path, out); }

void FileLayer::SetArchiveExtension(const char* extension) {
    archiveExtension_ = extension != nullptr ? extension : "";
}

void FileLayer::SetArchiveKey(const char* key) { archiveKey_ = key != nullptr ? key : ""; }

}  // namespace mf
