// The game's data files, loose under data/ or packed in an archive, read line by line. Paths keep
// the game's backslash form; the file layer maps them.
#pragma once

namespace mf {

// An open data file. 0 is no file: a failed open gives it, and every operation on it fails.
enum class FileHandle : int {};
constexpr FileHandle kNoFile{};
// The number behind a handle, for a backend's own tables and for logs.
constexpr int Number(FileHandle handle) { return static_cast<int>(handle); }

class DataFiles {
  public:
    virtual ~DataFiles() = default;

    virtual FileHandle FileOpen(const char* path) = 0;  // kNoFile when missing
    virtual void FileClose(FileHandle handle) = 0;
    virtual int FileSeek(FileHandle handle, long offset, int origin) = 0;  // -1 on failure
    virtual int FileAtEnd(FileHandle handle) = 0;
    // Length of the line read without its CR LF, or -1 when nothing was left.
    virtual int FileReadLine(char* buffer, int size, FileHandle handle) = 0;
    virtual void SetArchiveExtension(const char* extension) = 0;
    virtual void SetArchiveKey(const char* key) = 0;
};

}  // namespace mf
