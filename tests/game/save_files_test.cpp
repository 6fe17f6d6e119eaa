/*
 * Tests the settings file config.ini and the fixed-size record file scoreNote.dat. The settings
 * tests go through the fixture's Load, which writes the file and then runs LoadSettings, and check
 * the defaults, the reading of values by position and the exact bytes SaveSettings writes. The
 * record tests pass a RecordTable through EncodeRecords or SaveRecordFile and then LoadRecordFile,
 * and check which sizes load, where each field sits and how names are bounded. A failed save must
 * leave the old file intact.
 */
#include "game/save_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "media/tagged_file.h"
#include "testkit/testkit.h"

namespace mf {
namespace {

class SettingsTest : public ::testing::Test {
  protected:
    test::TestGame game;
    Settings Load(const std::string& bytes) {
        test::WriteFile(game.root(), "config.ini", bytes);
        Settings s;
        s.seVolume = -5;  // loading starts from the defaults, not from what was there
        LoadSettings(*game.platform, *game.platform, game->line, s);
        return s;
    }
};

TEST_F(SettingsTest, MissingFileOrTagGivesDefaults) {
    Settings s;
    LoadSettings(*game.platform, *game.platform, game->line, s);
    // With no file at all, both volumes default to 223 and both flags to 1.
    EXPECT_EQ(s.seVolume, 223);
    EXPECT_EQ(s.bgmVolume, 223);
    EXPECT_EQ(s.fullScreen, 1);
    EXPECT_EQ(s.useDustEffect, 1);
    // Without the #CONFIG_DATA line the whole file is ignored, even though it has recognisable
    // keys.
    s = Load("SE VOL = 5\r\nBGM VOL = 6\r\n");
    EXPECT_EQ(s.seVolume, 223);
}

TEST_F(SettingsTest, ValuesAreReadByPositionWithTheFlagRule) {
    struct Case {
        std::string file;
        int se, bgm, full, dust;
    };
    // Lines before the tag are skipped and keys are ignored: the four lines after the tag fill se,
    // bgm, full and dust in that order. A flag becomes 1 for a positive value and 0 otherwise, so
    // 5 gives 1 and -1 gives 0. In the last case the huge number clamps to INT_MAX, the stray-byte
    // line and the line without '=' both read as 0, and the missing fourth line repeats that 0.
    const Case cases[] = {
        {test::CrLf({"#CONFIG_DATA", "SE VOL    = 300", "BGM VOL   = 0", "FULLSCREENMODE   = 5",
                     "USE_DUST_EFFECT   = -1"}),
         300, 0, 1, 0},
        {test::CrLf({"junk", "#CONFIG_DATA", "a=1", "b=2", "c=0", "d=1"}), 1, 2, 0, 1},
        // Short file: the missing lines repeat the last one read.
        {test::CrLf({"#CONFIG_DATA", "SE = 10"}), 10, 10, 1, 1},
        {"#CONFIG_DATA\r\nSE = 99999999999999\r\n\xff\xfe\x01=\r\nx\r\n", INT_MAX, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const Settings s = Load(c.file);
        EXPECT_EQ(s.seVolume, c.se);
        EXPECT_EQ(s.bgmVolume, c.bgm);
        EXPECT_EQ(s.fullScreen, c.full);
        EXPECT_EQ(s.useDustEffect, c.dust);
    }
}

TEST_F(SettingsTest, SavedExactlyAndReadBack) {
    Settings s;
    s.seVolume = 300;
    s.bgmVolume = 17;
    s.fullScreen = 0;
    s.useDustEffect = 1;
    // Each value goes on its own padded key line ended by CRLF, and loading the file gives the
    // same values back.
    ASSERT_EQ(SaveSettings(*game.platform, s), 0);
    EXPECT_EQ(test::ReadFile(game.root() / "config.ini"),
              "#CONFIG_DATA\r\nSE VOL    = 300\r\nBGM VOL   = 17\r\n"
              "FULLSCREENMODE   = 0\r\nUSE_DUST_EFFECT   = 1\r\n");
    Settings back;
    LoadSettings(*game.platform, *game.platform, game->line, back);
    EXPECT_EQ(back.seVolume, 300);
    EXPECT_EQ(back.bgmVolume, 17);
    EXPECT_EQ(back.fullScreen, 0);
    EXPECT_EQ(back.useDustEffect, 1);
}

TEST_F(SettingsTest, AFailedWriteLeavesTheOldFile) {
    // Root could still write into the read-only directory, so the save would not fail.
    if (::geteuid() == 0) GTEST_SKIP() << "root ignores directory permissions";
    test::WriteFile(game.root(), "config.ini", "old");
    ::chmod(game.root().c_str(), 0555);
    // A read-only directory lets no new file be made in it, so SaveSettings returns -1.
    EXPECT_EQ(SaveSettings(*game.platform, Settings{}), -1);
    ::chmod(game.root().c_str(), 0755);
    EXPECT_EQ(test::ReadFile(game.root() / "config.ini"), "old");
}

TEST_F(SettingsTest, AFailedWriteLeavesTheOldFileEvenForRoot) {
    // A directory in the temporary file's place makes the write fail for any user.
    test::WriteFile(game.root(), "config.ini", "old");
    std::filesystem::create_directory(game.root() / "config.ini.new");
    // The file inside keeps the directory from being empty.
    test::WriteFile(game.root(), "config.ini.new/x", "x");
    EXPECT_EQ(SaveSettings(*game.platform, Settings{}), -1);
    EXPECT_EQ(test::ReadFile(game.root() / "config.ini"), "old");
}

class RecordFileTest : public ::testing::Test {
  protected:
    test::TestGame game;
};

TEST_F(RecordFileTest, FileSizesDecideWhatIsLoaded) {
    RecordTable sample{};
    SetName(sample[0].name, "stage1_normal");
    sample[0].used = 1;
    sample[0].hasRecord = 1;
    sample[0].bestScore = 123456;
    sample[0].bestKills = 0xFFFFFFFFu;
    sample[0].cleared = 1;
    sample[127].used = 1;
    SetName(sample[127].name, "stage2_hard");
    // kRecordFileBytes is 14848, which is 128 records of 116 bytes each, as the offsets and sizes
    // checked below show.
    std::string image(kRecordFileBytes, '\0');
    EncodeRecords(sample, reinterpret_cast<std::uint8_t*>(image.data()));

    struct Case {
        std::size_t size;
        bool loaded;
    };
    // A file one byte short, or an empty one, loads nothing. An exact or longer file, padded here
    // with 0x5a, loads the records unchanged.
    for (const Case c :
         {Case{14847, false}, Case{14848, true}, Case{20000, true}, Case{0, false}}) {
        SCOPED_TRACE(c.size);
        std::string bytes = image;
        bytes.resize(c.size, '\x5a');
        test::WriteFile(game.root(), "scoreNote.dat", bytes);
        RecordTable t{};
        t[5].used = 9;  // must be wiped either way
        // The table is cleared before reading, so t[5] ends up 0 whether or not the file loads.
        LoadRecordFile(*game.platform, t);
        if (c.loaded) {
            EXPECT_STREQ(t[0].name.text, "stage1_normal");
            EXPECT_EQ(t[0].bestScore, 123456u);
            EXPECT_EQ(t[0].bestKills, 0xFFFFFFFFu);
            EXPECT_EQ(t[0].cleared, 1);
            EXPECT_STREQ(t[127].name.text, "stage2_hard");
        } else {
            EXPECT_EQ(t[0].used, 0);
            EXPECT_EQ(t[0].name.text[0], '\0');
        }
        EXPECT_EQ(t[5].used, 0);
    }
}

TEST_F(RecordFileTest, FieldsSitAtTheirOffsets) {
    RecordTable t{};
    t[1].used = 1;
    SetName(t[1].name, "ab");
    t[1].hasRecord = 1;
    t[1].bestScore = 0x01020304;
    t[1].bestKills = 0x0A0B0C0D;
    t[1].cleared = 1;
    std::uint8_t bytes[kRecordFileBytes];
    EncodeRecords(t, bytes);
    // Record 1 starts at byte 116. Within it, used is at 0, the name's text starts at 4, hasRecord
    // is at 100, bestScore at 104 and bestKills at 108 (both low byte first), cleared is at 112,
    // and three zero bytes follow.
    const std::uint8_t* r = bytes + 116;
    EXPECT_EQ(r[0], 1);
    EXPECT_EQ(r[2], 1);  // the name's isSet byte
    EXPECT_EQ(r[4], 'a');
    EXPECT_EQ(r[5], 'b');
    EXPECT_EQ(r[100], 1);
    EXPECT_EQ(r[104], 0x04);
    EXPECT_EQ(r[107], 0x01);
    EXPECT_EQ(r[108], 0x0D);
    EXPECT_EQ(r[112], 1);
    EXPECT_EQ(r[113] | r[114] | r[115], 0);
}

TEST_F(RecordFileTest, ANameWithoutTerminatorIsNeverReadPastItsField) {
    std::string bytes(kRecordFileBytes, '\0');
    bytes[0] = 1;                                            // in use
    std::fill(bytes.begin() + 4, bytes.begin() + 100, 'x');  // 96 letters, no zero byte
    bytes[100] = 'Y';
    test::WriteFile(game.root(), "scoreNote.dat", bytes);
    RecordTable t{};
    LoadRecordFile(*game.platform, t);
    // The 96-byte field gives at most 95 letters, and the 'Y' at byte 100 is never taken in.
    // FindRecord still matches the shortened name.
    EXPECT_EQ(std::string(t[0].name.text), std::string(95, 'x'));
    EXPECT_EQ(FindRecord(t, std::string(95, 'x').c_str()), &t[0]);
}

TEST_F(RecordFileTest, SaveWritesTheWholeTable) {
    RecordTable t{};
    ResetRecords(t);
    ASSERT_EQ(SaveRecordFile(*game.platform, t), 0);
    const std::string bytes = test::ReadFile(game.root() / "scoreNote.dat");
    // A reset table encodes to 14848 zero bytes, and all of them are written.
    EXPECT_EQ(bytes.size(), 14848u);
    EXPECT_EQ(bytes.find_first_not_of('\0'), std::string::npos);
}

// The records are saved at shut-down; a save that cannot be written keeps the last good file.
TEST_F(RecordFileTest, AFailedSaveKeepsTheOldFile) {
    const std::string old(kRecordFileBytes, '\x01');
    test::WriteFile(game.root(), "scoreNote.dat", old);
    // The same non-empty directory as in the settings test blocks the temporary file here.
    std::filesystem::create_directory(game.root() / "scoreNote.dat.new");
    test::WriteFile(game.root(), "scoreNote.dat.new/x", "x");
    RecordTable t{};
    ResetRecords(t);
    EXPECT_EQ(SaveRecordFile(*game.platform, t), -1);
    EXPECT_EQ(test::ReadFile(game.root() / "scoreNote.dat"), old);
}

TEST(RecordLookup, FirstExactMatchInUseWins) {
    RecordTable t{};
    SetName(t[1].name, "stage1_easy");  // not in use: holds nothing
    SetName(t[3].name, "stage1_easy");
    SetName(t[7].name, "stage1_easy");
    t[3].used = t[7].used = 1;
    // Only used entries count, a name must match exactly, case included and in full, and the
    // lowest index wins.
    EXPECT_EQ(FindRecord(t, "stage1_easy"), &t[3]);
    t[3].used = 0;
    EXPECT_EQ(FindRecord(t, "stage1_easy"), &t[7]);
    EXPECT_EQ(FindRecord(t, ""), nullptr);
    EXPECT_EQ(FindRecord(t, "Stage1_easy"), nullptr);
    EXPECT_EQ(FindRecord(t, "stage1"), nullptr);
}

}  // namespace
}  // namespace mf
