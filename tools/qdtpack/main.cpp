// qdtpack: packs, lists, extracts and verifies the game's keyed data archives.
//
//   qdtpack [--key KEY] pack DIR ARCHIVE      DIR's contents become the archive's root
//   qdtpack [--key KEY] list ARCHIVE
//   qdtpack [--key KEY] extract ARCHIVE DIR
//   qdtpack [--key KEY] verify ARCHIVE
//
// Exit status: 0 done, 1 the archive has damaged members, 2 bad arguments or unreadable input.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "archive_writer.h"
#include "platform/archive/archive_reader.h"

#ifndef MARROWFEN_ARCHIVE_KEY
#define MARROWFEN_ARCHIVE_KEY "marshlight"
#endif

namespace fs = std::filesystem;
using namespace mf::archive;

namespace {

// Prints the reason when there is one, then the usage text, and returns 2 so that callers can
// return the result directly as the exit status.
int Usage(const std::string& why) {
    if (!why.empty()) std::fprintf(stderr, "qdtpack: %s\n", why.c_str());
    std::fprintf(stderr,
                 "usage: qdtpack [--key KEY] pack DIR ARCHIVE\n"
                 "       qdtpack [--key KEY] list ARCHIVE\n"
                 "       qdtpack [--key KEY] extract ARCHIVE DIR\n"
                 "       qdtpack [--key KEY] verify ARCHIVE\n");
    return 2;
}

// Every failure is reported here, so each command simply returns 2 on a null result; the
// regular-file check gives a missing or non-file path its own message before any attempt to open
// it.
std::unique_ptr<Archive> OpenOrComplain(const std::string& path, const std::string& key) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) {
        std::fprintf(stderr, "qdtpack: cannot read %s\n", path.c_str());
        return nullptr;
    }
    auto archive = Archive::Open(OpenFileSource(path), key);
    if (!archive)
        std::fprintf(stderr, "qdtpack: %s is not an archive (or the key is wrong)\n", path.c_str());
    return archive;
}

// A false result from List means the tables cannot be walked, which the commands treat as damage
// and so exit with 1 rather than 2.
bool ListOrComplain(Archive& archive, const std::string& path,
                    std::vector<std::pair<std::string, Member>>& members) {
    if (archive.List(members)) return true;
    std::fprintf(stderr, "qdtpack: the tables of %s are damaged (they loop or point outside)\n",
                 path.c_str());
    return false;
}

// A member name from a stranger's archive may only ever name a file below the target.
bool SafeComponent(const std::string& c) {
    // Rejects empty components (such as those from "a//b" or a trailing slash), "." and "..", and
    // any component holding a slash, backslash or colon, so a name such as "maps/../x" or "C:x" is
    // refused.
    return !c.empty() && c != "." && c != ".." && c.find_first_of("/\\:") == std::string::npos;
}

int Pack(const std::string& dir, const std::string& archivePath, const std::string& key) {
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) {
        std::fprintf(stderr, "qdtpack: %s is not a directory\n", dir.c_str());
        return 2;
    }
    PackNode root;
    std::string error;
    if (!ReadTree(dir, root, error)) {
        std::fprintf(stderr, "qdtpack: %s\n", error.c_str());
        return 2;
    }
    std::vector<std::uint8_t> bytes;
    PackStats stats;
    if (!BuildArchive(root, key, bytes, &stats, error)) {
        std::fprintf(stderr, "qdtpack: %s\n", error.c_str());
        return 2;
    }
    // The archive is written to a ".new" file and then renamed onto the target, so a failed write
    // leaves any existing archive at that path untouched.
    const fs::path temp = archivePath + ".new";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            std::fprintf(stderr, "qdtpack: cannot write %s\n", archivePath.c_str());
            fs::remove(temp, ec);
            return 2;
        }
    }
    fs::rename(temp, archivePath, ec);
    if (ec) {
        std::fprintf(stderr, "qdtpack: cannot write %s: %s\n", archivePath.c_str(),
                     ec.message().c_str());
        return 2;
    }
    // The first byte count is the members' total original size; the second is the size of the
    // whole archive, including its header and tables.
    std::printf("%s: %d files in %d directories, %llu bytes packed into %zu (%d compressed)\n",
                archivePath.c_str(), stats.files, stats.directories,
                static_cast<unsigned long long>(stats.originalBytes), bytes.size(),
                stats.compressed);
    return 0;
}

int List(const std::string& path, const std::string& key) {
    auto archive = OpenOrComplain(path, key);
    if (!archive) return 2;
    std::vector<std::pair<std::string, Member>> members;
    if (!ListOrComplain(*archive, path, members)) return 1;
    for (const auto& [name, m] : members) {
        // Directories get blank size columns and a trailing slash, and a packedSize of kNone marks
        // a member that was stored without compression.
        if (m.directory) {
            std::printf("%10s %10s  %s/\n", "", "", name.c_str());
        } else if (m.packedSize == kNone) {
            std::printf("%10u %10s  %s\n", m.dataSize, "stored", name.c_str());
        } else {
            std::printf("%10u %10u  %s\n", m.dataSize, m.packedSize, name.c_str());
        }
    }
    return 0;
}

int Extract(const std::string& path, const std::string& dir, const std::string& key) {
    auto archive = OpenOrComplain(path, key);
    if (!archive) return 2;
    std::vector<std::pair<std::string, Member>> members;
    if (!ListOrComplain(*archive, path, members)) return 1;
    std::error_code ec;
    // Errors from create_directories are ignored here because the is_directory check below catches
    // any failure.
    fs::create_directories(dir, ec);
    if (!fs::is_directory(dir, ec)) {
        std::fprintf(stderr, "qdtpack: cannot create %s\n", dir.c_str());
        return 2;
    }
    int damaged = 0;
    for (const auto& [name, m] : members) {
        // Builds the output path one '/'-separated component at a time, and safe stays false once
        // any component fails: "maps/a.txt" becomes DIR/maps/a.txt, while "../a.txt" is skipped.
        fs::path target = dir;
        bool safe = true;
        std::size_t start = 0;
        // After a trailing slash, start equals name.size(), which yields an empty component and
        // marks the name unsafe.
        while (start <= name.size()) {
            const std::size_t slash = name.find('/', start);
            const std::string c =
                name.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
            safe = safe && SafeComponent(c);
            target /= c;
            if (slash == std::string::npos) break;
            start = slash + 1;
        }
        // Unsafe names count as damage, so extraction continues with the other members but exits
        // with 1.
        if (!safe) {
            std::fprintf(stderr, "qdtpack: skipping unsafe member name '%s'\n", name.c_str());
            ++damaged;
            continue;
        }
        if (m.directory) {
            fs::create_directories(target, ec);
            continue;
        }
        std::vector<std::uint8_t> bytes;
        if (!archive->Read(m, bytes)) {
            std::fprintf(stderr, "qdtpack: %s is damaged\n", name.c_str());
            ++damaged;
            continue;
        }
        // Parent directories are created here as well, so a file member is extracted even when no
        // directory member for its path precedes it in the list.
        fs::create_directories(target.parent_path(), ec);
        std::ofstream out(target, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        // A write failure stops the whole extraction with exit status 2, unlike a damaged member,
        // which is only skipped.
        if (!out) {
            std::fprintf(stderr, "qdtpack: cannot write %s\n", target.c_str());
            return 2;
        }
    }
    return damaged == 0 ? 0 : 1;
}

int Verify(const std::string& path, const std::string& key) {
    auto archive = OpenOrComplain(path, key);
    if (!archive) return 2;
    std::vector<std::pair<std::string, Member>> members;
    if (!ListOrComplain(*archive, path, members)) return 1;
    int files = 0;
    int damaged = 0;
    for (const auto& [name, m] : members) {
        if (m.directory) continue;
        ++files;
        std::vector<std::uint8_t> bytes;
        // A member counts as damaged if Read fails or if it decodes to a length other than the
        // dataSize in its entry.
        if (!archive->Read(m, bytes) || bytes.size() != m.dataSize) {
            std::fprintf(stderr, "qdtpack: %s does not decode to its %u bytes\n", name.c_str(),
                         m.dataSize);
            ++damaged;
        }
    }
    // Only file members are counted; directories are left out of both totals.
    if (damaged > 0) {
        std::printf("%s: %d of %d members damaged\n", path.c_str(), damaged, files);
        return 1;
    }
    std::printf("%s: all %d members decode (format version %u)\n", path.c_str(), files,
                archive->version());
    return 0;
}

}  // namespace

// Options may appear anywhere among the arguments, a later --key replaces an earlier one, and
// --key=VALUE works as well as --key VALUE.
int main(int argc, char** argv) {
    std::string key = MARROWFEN_ARCHIVE_KEY;
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--key") {
            if (i + 1 >= argc) return Usage("--key needs a value");
            key = argv[++i];
        } else if (a.rfind("--key=", 0) == 0) {
            key = a.substr(6);
        } else if (a == "--help" || a == "-h") {
            // Help goes to stderr through Usage but exits with 0, ignoring the 2 that Usage
            // returns.
            Usage("");
            return 0;
        } else if (a.rfind("--", 0) == 0) {
            return Usage("unknown option " + a);
        } else {
            args.push_back(a);
        }
    }
    if (args.empty()) return Usage("no command");
    const std::string& command = args[0];
    // Each command needs exactly its own argument count; any other count falls through to the
    // usage message.
    if (command == "pack" && args.size() == 3) return Pack(args[1], args[2], key);
    if (command == "list" && args.size() == 2) return List(args[1], key);
    if (command == "extract" && args.size() == 3) return Extract(args[1], args[2], key);
    if (command == "verify" && args.size() == 2) return Verify(args[1], key);
    return Usage("bad command or argument count: " + command);
}
