// What survives between runs: the settings file "config.ini" and the record file
// "scoreNote.dat" with the best score, best kill count and cleared mark of every stage played.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/types.h"

namespace mf {

class DataFiles;
class SavedFiles;
struct LineBuffer;

struct Settings {
    int seVolume = 223;
    int bgmVolume = 223;
    std::uint8_t fullScreen = 1;
    std::uint8_t useDustEffect = 1;
};

constexpr const char* kSettingsFileName = "config.ini";
constexpr const char* kRecordFileName = "scoreNote.dat";

void LoadSettings(DataFiles& files, SavedFiles& saved, LineBuffer& line, Settings& settings);
// 0 when written; the old file stays untouched when writing fails.
int SaveSettings(SavedFiles& saved, const Settings& settings);
// The exact bytes SaveSettings writes.
std::string FormatSettings(const Settings& settings);

struct ScoreRecord {
    std::uint8_t used = 0;
    std::uint8_t spare = 0;
    NameField name;
    std::uint8_t hasRecord = 0;
    std::uint8_t spare2 = 0;
    std::uint16_t padding = 0;
    std::uint32_t bestScore = 0;
    std::uint32_t bestKills = 0;
    std::uint8_t cleared = 0;
    std::uint8_t padding2[3] = {};
};

constexpr int kRecordCount = 128;
constexpr std::size_t kRecordBytes = 116;
constexpr std::size_t kRecordFileBytes = kRecordCount * kRecordBytes;  // 14848
static_assert(kRecordFileBytes == 0x3a00, "the record file is 14848 bytes");

using RecordTable = std::array<ScoreRecord, kRecordCount>;

void ResetRecords(RecordTable& records);
// The little-endian file image of the table and back.
void EncodeRecords(const RecordTable& records, std::uint8_t* out);
void DecodeRecords(const std::uint8_t* in, RecordTable& records);
// A missing or short file resets every record; a longer file is read up to its 14848 bytes.
void LoadRecordFile(SavedFiles& saved, RecordTable& records);
int SaveRecordFile(SavedFiles& saved, const RecordTable& records);

// The first record in use whose name is exactly this text, or null. A record not in use holds
// nothing, whatever name it may carry.
ScoreRecord* FindRecord(RecordTable& records, const char* name);
const ScoreRecord* FindRecord(const RecordTable& records, const char* name);

}  // namespace mf
