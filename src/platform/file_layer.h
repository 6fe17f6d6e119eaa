// Data-file access for the game: paths in the game's backslash form ("data\graphic\x.png"),
// resolved under one root directory only. When a directory has a keyed archive beside it
// ("data" -> "data.qdt"), every path below that directory is served from the archive and the
// loose files there are not used. Open files are whole in memory, so reads never touch the disk
// after the open.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace mf::archive {
class Archive;
}

namespace mf {

class FileLayer {
  public:
    static constexpr int kMaxOpenFiles = 512;
    static constexpr int kMaxArchives = 512;
    static constexpr int kLineBytes = 511;

    explicit FileLayer(std::filesystem::path root);
    ~FileLayer();
    FileLayer(const FileLayer&) = delete;
    FileLayer& operator=(const FileLayer&) = delete;

    const std::filesystem::path& root() const { return root_; }

    int Open(const char* path);  // handle 1..512, or 0
    // Opens bytes already in memory as a file, read like any other (handle 1..512, or 0).
    int OpenBytes(std::vector<std::uint8_t> bytes);
    void Close(int handle);
    int Seek(int handle, long offset, int origin);
    int AtEnd(int handle) const;
    int ReadLine(char* buffer, int size, int handle);
    // Whole-file read for images and sounds.
    bool ReadAll(const char* path, std::vector<std::uint8_t>& out);

    void SetArchiveExtension(const char* extension);
    void SetArchiveKey(const char* key);
    const std::string& archiveExtension() const { return archiveExtension_; }
    const std::string& archiveKey() const { return archiveKey_; }

    // Splits a game path into clean components below the root. Fails (false) on an empty path,
    // an absolute path, a drive letter, or ".." climbing above the root.
    static bool SplitGamePath(const char* path, std::vector<std::string>& components);

  private:
    struct OpenFile {
        bool used = false;
        std::vector<std::uint8_t> bytes;
        std::size_t position = 0;
        int archive = -1;  // the archive it was served from
    };
    struct ArchiveSlot {
        std::filesystem::path file;
        std::vector<std::string> directory;  // the components of the directory it stands for
        std::unique_ptr<archive::Archive> archive;
        int uses = 0;
    };

    bool Load(const char* path, std::vector<std::uint8_t>& out, int& archiveIndex);
    std::optional<std::filesystem::path> ResolveLoose(
        const std::vector<std::string>& components) const;
    int FindOrOpenArchive(const std::filesystem::path& file,
                          const std::vector<std::string>& directory);
    void DropArchives();
    int FreeHandle() const;  // the first free handle, or 0
    OpenFile* Get(int handle);
    const OpenFile* Get(int handle) const;

    // A directory's names by their lower case, kept while the directory stays unchanged: a
    // name looked up in another case (or missing, as most archive names are) costs one look at
    // the directory's time instead of a walk through it.
    struct Listing {
        std::filesystem::file_time_type changed;
        std::unordered_map<std::string, std::string> byLowerName;
    };
    const Listing* ListDirectory(const std::filesystem::path& dir) const;

    std::filesystem::path root_;
    mutable std::unordered_map<std::string, Listing> listings_;
    std::string archiveExtension_ = "DXA";
    std::string archiveKey_;
    std::vector<OpenFile> files_;
    std::vector<ArchiveSlot> archives_;
    int lastArchive_ = -1;
};

// The line rule of the game's text files, on a byte range: a line ends at CR LF (a lone LF or
// CR is content), a line longer than 511 bytes comes back in 511-byte pieces that never split a
// double-byte (Shift-JIS) character. Copies the line into buffer (zero-terminated, at most
// size - 1 bytes), advances position and returns the length, or -1 at the end.
int ReadTextLine(const std::uint8_t* data, std::size_t length, std::size_t& position, char* buffer,
                 int size);

bool IsShiftJisLeadByte(std::uint8_t byte);

}  // namespace mf
