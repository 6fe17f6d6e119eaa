// The tagged text files every description is written in: a tag line such as "#DATA" starts a
// block, value lines follow in a fixed order, and a value is the text after the last "=".
#pragma once

#include <string>

#include "core/types.h"
#include "media/diagnostics.h"
#include "platform/data_files.h"

namespace mf {

class DataFiles;
class SavedFiles;

// The line buffer all readers share: a line must be converted before the next one is read.
// Every reader already holds it, so it also carries the diagnostics sink: a DataFile reaches the
// sink without a new parameter on any loader. Null (the game's default) reports nothing.
struct LineBuffer {
    char text[512] = {};
    Diagnostics* diagnostics = nullptr;
};

// Number conversions of the line in the buffer (the buffer is not modified).
int ReadIntValue(const LineBuffer& line);
float ReadFloatValue(const LineBuffer& line);
int ParseIntText(const char* text);      // the plain decimal rule, no "=" splitting
int IntValueOf(const char* text);        // the rule of ReadIntValue on any text
float FloatValueOf(const char* text);    // the rule of ReadFloatValue on any text
float ParseFloatText(const char* text);  // the plain decimal rule, no "=" splitting

// Fills x, y, heading and speed from "x,y,heading,speed"; push is zeroed, reserved kept.
void ParseValueQuad(const NameField& text, Pose& out);

// Tag search on an open handle: 0 when found (read position just after the tag line), -1 when
// the handle is kNoFile or the end came first.
// linesRead, when given, counts the lines passed (the tag line included).
int FindTag(DataFiles& files, LineBuffer& line, FileHandle handle, const char* tag,
            int* linesRead = nullptr);
int FindTagFromStart(DataFiles& files, LineBuffer& line, FileHandle handle, const char* tag);

// One open description file. Reads past the end leave the buffer as it was, so a missing value
// repeats the last line read. Closes itself.
class DataFile {
  public:
    DataFile(DataFiles& files, LineBuffer& line, const std::string& path);
    // One of the saved files (config.ini), from where the saved files live.
    struct SavedFile {
        const char* name;
    };
    DataFile(DataFiles& files, LineBuffer& line, SavedFiles& saved, SavedFile name);
    ~DataFile();
    DataFile(const DataFile&) = delete;
    DataFile& operator=(const DataFile&) = delete;

    bool ok() const { return handle_ != kNoFile; }
    FileHandle handle() const { return handle_; }
    bool FindTag(const char* tag);                                  // from the current position
    bool FindTagFromStart(const char* tag);                         // rewinds first
    bool HasTag(const char* tag) { return FindTagFromStart(tag); }  // presence tags
    bool Rewind();
    bool AtEnd();
    int ReadLine();  // length, or -1 at the end (buffer unchanged)
    int ReadInt();
    float ReadFloat();
    void ReadName(NameField& out);  // the whole line, at most 95 characters
    void ReadName(char (&out)[96]);
    const LineBuffer& line() const { return line_; }
    void Close();

    // What a loader steps over goes to the line buffer's sink, when there is one; the file's
    // path and the line last read (lineNumber(), 0 before the first) say where.
    const std::string& path() const { return path_; }
    int lineNumber() const { return lineNumber_; }
    bool Reporting() const { return line_.diagnostics != nullptr; }
    void Report(const std::string& what) const { ReportAt(lineNumber_, what); }
    void ReportAt(int lineNumber, const std::string& what) const;
    // ok(), reporting a file the loader needed and could not open.
    bool NeedOpen();
    // FindTagFromStart(tag), reporting "no TAG block" when it is not there.
    bool NeedTag(const char* tag);
    // Reports the line in the buffer when, taken as a name, it is longer than the 95 characters
    // kept of it; `where` says which name ("in the unit list"). Only while reporting.
    void CheckName(const std::string& where = "");

  private:
    void CheckNumberLine(int length);

    DataFiles& files_;
    LineBuffer& line_;
    FileHandle handle_ = kNoFile;
    std::string path_;
    int lineNumber_ = 0;
};

// A list file: one name per line, at most `capacity` entries; returns how many were read.
// Entries beyond the count are left empty (not set).
int ReadListFile(DataFiles& files, LineBuffer& line, const std::string& path, NameField* out,
                 int capacity);

}  // namespace mf
