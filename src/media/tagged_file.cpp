/*
 * Reads line-based text data files. A tag line such as "#DATA" marks a block, and the lines after
 * it are read one at a time into a LineBuffer, then turned into ints, floats or names. A value is
 * the text after the last '=' on its line, and out-of-range numbers are held at the type's limits
 * instead of failing. DataFile owns an open handle, counts lines for its reports, and closes the
 * handle on destruction. Reports go out only while reporting is on and a diagnostics sink is
 * attached. Readers sharing one LineBuffer overwrite each other's line.
 */
#include "media/tagged_file.h"

#include <cctype>
#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "platform/data_files.h"
#include "platform/saved_files.h"

namespace mf {

namespace {

// The last piece after splitting at runs of '='; empty when there is none.
std::string LastPiece(const char* text, char separator) {
    // Example: "x=5=" gives "5", because an empty piece at the end does not replace the last one.
    std::string last;
    std::string current;
    for (const char* p = text; *p != '\0'; ++p) {
        if (*p == separator) {
            if (!current.empty()) last = current;
            current.clear();
        } else {
            current.push_back(*p);
        }
    }
    if (!current.empty()) last = current;
    return last;
}

}  // namespace

// Parsing stops at the first non-digit, so "12abc" reads 12 and "abc" reads 0. No whitespace is
// allowed between the sign and the digits.
int ParseIntText(const char* text) {
    const char* p = text;
    while (*p != '\0' && std::isspace(static_cast<unsigned char>(*p))) ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') negative = (*p++ == '-');
    long long value = 0;
    bool any = false;
    while (*p >= '0' && *p <= '9') {
        any = true;
        // Digits stop adding once the value passes ten digits, so the long long cannot overflow.
        // The result is then held at the int limits, so 99999999999 gives INT_MAX.
        if (value < 10000000000LL) value = value * 10 + (*p - '0');
        ++p;
    }
    if (!any) return 0;
    if (negative) value = -value;
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

// Only the longest prefix that looks like a decimal number goes to strtod, so ".5" gives 0.5 and
// "-." gives 0. An "e" without digits after it is left out, so "1.5e" gives 1.5.
float ParseFloatText(const char* text) {
    const char* p = text;
    while (*p != '\0' && std::isspace(static_cast<unsigned char>(*p))) ++p;
    const char* start = p;
    if (*p == '+' || *p == '-') ++p;
    bool digits = false;
    while (*p >= '0' && *p <= '9') {
        digits = true;
        ++p;
    }
    if (*p == '.') {
        ++p;
        while (*p >= '0' && *p <= '9') {
            digits = true;
            ++p;
        }
    }
    if (!digits) return 0.0f;
    if (*p == 'e' || *p == 'E') {
        const char* q = p + 1;
        if (*q == '+' || *q == '-') ++q;
        if (*q >= '0' && *q <= '9') {
            while (*q >= '0' && *q <= '9') ++q;
            p = q;
        }
    }
    const std::string number(start, p);
    const double v = std::strtod(number.c_str(), nullptr);
    // An exponent too large for a double comes back infinite, and it is held at ±FLT_MAX by its
    // sign.
    if (!std::isfinite(v) || v > FLT_MAX) return v < 0 ? -FLT_MAX : FLT_MAX;
    if (v < -FLT_MAX) return -FLT_MAX;
    return static_cast<float>(v);
}

// A line without '=' is taken whole.
int IntValueOf(const char* text) {
    const std::string piece = LastPiece(text, '=');
    return piece.empty() ? 0 : ParseIntText(piece.c_str());
}

float FloatValueOf(const char* text) {
    const std::string piece = LastPiece(text, '=');
    return piece.empty() ? 0.0f : ParseFloatText(piece.c_str());
}

int ReadIntValue(const LineBuffer& line) { return IntValueOf(line.text); }

float ReadFloatValue(const LineBuffer& line) { return FloatValueOf(line.text); }

// x and y are read as ints and may themselves contain '='; heading and speed are read as floats.
// pushX and pushY are always left at 0. Example: "10,20,90.5" gives x 10, y 20, heading 90.5 and
// speed 0. Text after a fourth comma is ignored.
void ParseValueQuad(const NameField& text, Pose& out) {
    out.x = out.y = out.pushX = out.pushY = out.heading = out.speed = 0.0f;
    if (!text.isSet) return;
    // Every comma ends a piece, so an empty piece keeps its place and reads 0. The name field
    // holds at most 95 characters and may lack its terminator.
    std::string pieces[4];
    int index = 0;
    for (const char* p = text.text; p < text.text + sizeof text.text && *p != '\0'; ++p) {
        if (*p == ',') {
            if (++index == 4) break;
        } else {
            pieces[index].push_back(*p);
        }
    }
    out.x = static_cast<float>(IntValueOf(pieces[0].c_str()));
    out.y = static_cast<float>(IntValueOf(pieces[1].c_str()));
    out.heading = ParseFloatText(pieces[2].c_str());
    out.speed = ParseFloatText(pieces[3].c_str());
}

// The search runs from the current position and needs a whole-line match. On success the handle
// sits just after the tag and the tag stays in the line buffer. linesRead counts the tag line too.
int FindTag(DataFiles& files, LineBuffer& line, FileHandle handle, const char* tag,
            int* linesRead) {
    if (handle == kNoFile) return -1;
    while (files.FileAtEnd(handle) == 0) {
        if (files.FileReadLine(line.text, sizeof line.text, handle) < 0) break;
        if (linesRead != nullptr) ++*linesRead;
        if (std::strcmp(line.text, tag) == 0) return 0;
    }
    return -1;
}

int FindTagFromStart(DataFiles& files, LineBuffer& line, FileHandle handle, const char* tag) {
    if (handle == kNoFile) return -1;
    if (files.FileSeek(handle, 0, 0) == -1) return -1;
    return FindTag(files, line, handle, tag);
}

DataFile::DataFile(DataFiles& files, LineBuffer& line, const std::string& path)
    : files_(files), line_(line), path_(path) {
    handle_ = files_.FileOpen(path.c_str());
}

DataFile::DataFile(DataFiles& files, LineBuffer& line, SavedFiles& saved, SavedFile name)
    : files_(files), line_(line), path_(name.name) {
    handle_ = saved.OpenSavedFile(name.name);
}

DataFile::~DataFile() { Close(); }

// Setting kNoFile afterwards lets the destructor run safely after an explicit Close.
void DataFile::Close() {
    if (handle_ != kNoFile) files_.FileClose(handle_);
    handle_ = kNoFile;
}

bool DataFile::FindTag(const char* tag) {
    return mf::FindTag(files_, line_, handle_, tag, &lineNumber_) == 0;
}

// When rewinding fails, no search is made.
bool DataFile::FindTagFromStart(const char* tag) { return Rewind() && FindTag(tag); }

// The line count restarts with the position, so reports name lines from the top of the file.
bool DataFile::Rewind() {
    if (handle_ == kNoFile || files_.FileSeek(handle_, 0, 0) == -1) return false;
    lineNumber_ = 0;
    return true;
}

void DataFile::ReportAt(int lineNumber, const std::string& what) const {
    if (line_.diagnostics != nullptr) line_.diagnostics->Report(path_, lineNumber, what);
}

bool DataFile::NeedOpen() {
    if (!ok()) ReportAt(0, "cannot be opened");
    return ok();
}

bool DataFile::NeedTag(const char* tag) {
    if (FindTagFromStart(tag)) return true;
    ReportAt(0, std::string("no ") + tag + " block");
    return false;
}

bool DataFile::AtEnd() { return handle_ == kNoFile || files_.FileAtEnd(handle_) != 0; }

// Only lines actually read are counted.
int DataFile::ReadLine() {
    if (handle_ == kNoFile) return -1;
    const int length = files_.FileReadLine(line_.text, sizeof line_.text, handle_);
    if (length >= 0) ++lineNumber_;
    return length;
}

// Reports a value line the number rules would read as 0 for want of digits, or a value the
// file ends before. Only asked while reporting.
void DataFile::CheckNumberLine(int length) {
    if (length < 0) {
        Report("the file ends before a value line (the last line read is used again)");
        return;
    }
    const std::string piece = LastPiece(line_.text, '=');
    const char* p = piece.c_str();
    while (std::isspace(static_cast<unsigned char>(*p))) ++p;
    if (*p == '+' || *p == '-') ++p;
    if (*p == '.') ++p;
    // After an optional sign and an optional '.', a digit must follow. So "-.5" passes and "abc"
    // is reported, showing at most 40 characters of the line.
    if (*p < '0' || *p > '9')
        Report(std::string("'") + std::string(line_.text).substr(0, 40) +
               "' is not a number (read as 0)");
}

// A value is returned even when the read failed. The report above is only a diagnostic.
int DataFile::ReadInt() {
    const int length = ReadLine();
    if (Reporting()) CheckNumberLine(length);
    return ReadIntValue(line_);
}

float DataFile::ReadFloat() {
    const int length = ReadLine();
    if (Reporting()) CheckNumberLine(length);
    return ReadFloatValue(line_);
}

void DataFile::CheckName(const std::string& where) {
    if (!Reporting()) return;
    const std::size_t length = std::strlen(line_.text);
    // The message quotes only the first 24 characters of an over-long name.
    if (length <= 95) return;
    Report("the name '" + std::string(line_.text, 24) + "...'" +
           (where.empty() ? "" : " " + where) + " is longer than 95 characters (" +
           std::to_string(length) + "; the game keeps the first 95)");
}

void DataFile::ReadName(NameField& out) {
    ReadLine();
    CheckName();
    SetName(out, line_.text);
}

void DataFile::ReadName(char (&out)[96]) {
    ReadLine();
    CheckName();
    CopyName(out, line_.text);
}

int ReadListFile(DataFiles& files, LineBuffer& line, const std::string& path, NameField* out,
                 int capacity) {
    // Every entry is cleared first, so entries past the count are empty even when the file is
    // missing.
    for (int i = 0; i < capacity; ++i) out[i] = NameField{};
    DataFile file(files, line, path);
    if (!file.ok()) return 0;
    int count = 0;
    while (count < capacity) {
        if (file.ReadLine() < 0) break;  // an empty file has no entries
        // Each line becomes one entry. The loop stops at capacity, after the last line, or when a
        // read fails.
        SetName(out[count++], line.text);
        if (file.AtEnd()) break;
    }
    return count;
}

}  // namespace mf
