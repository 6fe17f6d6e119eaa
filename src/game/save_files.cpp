/*
 * Reads and writes two saved files: the settings as tagged text and the records as a fixed-size
 * binary image of kRecordCount records, kRecordBytes each. EncodeRecords and DecodeRecords fix
 * every field's byte offset within a record, with multi-byte numbers little-endian, and FindRecord
 * looks a name up in the decoded table.
 */
#include "game/save_files.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/endian.h"
#include "media/tagged_file.h"
#include "platform/data_files.h"
#include "platform/saved_files.h"

namespace mf {

void LoadSettings(DataFiles& files, SavedFiles& saved, LineBuffer& line, Settings& settings) {
    // Defaults first, so a missing file or tag leaves them all in place; after the tag the four
    // values are read in fixed order.
    settings = Settings{};
    DataFile file(files, line, saved, DataFile::SavedFile{kSettingsFileName});
    if (!file.ok() || !file.FindTag("#CONFIG_DATA")) return;
    settings.seVolume = file.ReadInt();
    settings.bgmVolume = file.ReadInt();
    // Any value of 1 or more becomes 1, anything else 0.
    settings.fullScreen = file.ReadInt() >= 1 ? 1 : 0;
    settings.useDustEffect = file.ReadInt() >= 1 ? 1 : 0;
}

std::string FormatSettings(const Settings& settings) {
    char text[256];
    // The four values are written in the order LoadSettings reads them, with CRLF line ends.
    std::snprintf(text, sizeof text,
                  "#CONFIG_DATA\r\n"
                  "SE VOL    = %d\r\n"
                  "BGM VOL   = %d\r\n"
                  "FULLSCREENMODE   = %d\r\n"
                  "USE_DUST_EFFECT   = %d\r\n",
                  settings.seVolume, settings.bgmVolume, settings.fullScreen ? 1 : 0,
                  settings.useDustEffect ? 1 : 0);
    return text;
}

int SaveSettings(SavedFiles& saved, const Settings& settings) {
    const std::string text = FormatSettings(settings);
    return saved.WriteSavedFile(kSettingsFileName, text.data(), text.size());
}

void ResetRecords(RecordTable& records) { records.fill(ScoreRecord{}); }

void EncodeRecords(const RecordTable& records, std::uint8_t* out) {
    // Zeroing first leaves every byte not written below at zero.
    std::memset(out, 0, kRecordFileBytes);
    for (int i = 0; i < kRecordCount; ++i) {
        const ScoreRecord& r = records[static_cast<std::size_t>(i)];
        std::uint8_t* p = out + static_cast<std::size_t>(i) * kRecordBytes;
        p[0] = r.used;
        p[1] = r.spare;
        p[2] = r.name.isSet;
        p[3] = r.name.spare;
        std::memcpy(p + 4, r.name.text, 96);
        p[100] = r.hasRecord;
        p[101] = r.spare2;
        // Little-endian whatever the host's byte order.
        WriteLe16(p + 102, r.padding);
        WriteLe32(p + 104, r.bestScore);
        WriteLe32(p + 108, r.bestKills);
        p[112] = r.cleared;
        // 113..115 stay zero
    }
}

void DecodeRecords(const std::uint8_t* in, RecordTable& records) {
    for (int i = 0; i < kRecordCount; ++i) {
        ScoreRecord& r = records[static_cast<std::size_t>(i)];
        const std::uint8_t* p = in + static_cast<std::size_t>(i) * kRecordBytes;
        r.used = p[0];
        r.spare = p[1];
        r.name.isSet = p[2];
        r.name.spare = p[3];
        std::memcpy(r.name.text, p + 4, 96);
        // A name without its terminator (a foreign or damaged file) is cut at 95 characters,
        // so nothing ever reads past the field.
        r.name.text[95] = '\0';
        r.hasRecord = p[100];
        r.spare2 = p[101];
        r.padding = ReadLe16(p + 102);
        r.bestScore = ReadLe32(p + 104);
        r.bestKills = ReadLe32(p + 108);
        r.cleared = p[112];
        std::memcpy(r.padding2, p + 113, 3);
    }
}

void LoadRecordFile(SavedFiles& saved, RecordTable& records) {
    std::vector<std::uint8_t> bytes(kRecordFileBytes);
    const long got = saved.ReadSavedFile(kRecordFileName, bytes.data(), bytes.size());
    // A short or failed read resets every record rather than decoding part of a file.
    if (got < static_cast<long>(kRecordFileBytes)) {
        ResetRecords(records);
        return;
    }
    DecodeRecords(bytes.data(), records);
}

int SaveRecordFile(SavedFiles& saved, const RecordTable& records) {
    std::vector<std::uint8_t> bytes(kRecordFileBytes);
    EncodeRecords(records, bytes.data());
    return saved.WriteSavedFile(kRecordFileName, bytes.data(), bytes.size());
}

ScoreRecord* FindRecord(RecordTable& records, const char* name) {
    for (ScoreRecord& r : records) {
        // Only used records match, even when a free one still holds an old name; the first match
        // is returned.
        if (r.used && NameEquals(r.name, name)) return &r;
    }
    return nullptr;
}

const ScoreRecord* FindRecord(const RecordTable& records, const char* name) {
    // The non-const search only reads the table, so this overload reuses it.
    return FindRecord(const_cast<RecordTable&>(records), name);
}

}  // namespace mf
