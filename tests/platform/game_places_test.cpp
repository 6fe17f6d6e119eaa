#include "platform/game_places.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "game/save_files.h"
#include "platform/recording/recording_platform.h"
#include "testkit/testkit.h"

namespace mf {
namespace {

namespace fs = std::filesystem;

TEST(GamePlaces, TheSavedFilesGoWhereThePlayerCanKeepThem) {
    struct Case {
        const char* what;
        bool writable;  // the program's directory
        const char* root;
        const char* override_;
        const char* xdg;
        const char* home;
        const char* dir;
        const char* oldDir;
        bool create;
    };
    const Case cases[] = {
        {"a build directory", true, "", "", "/x", "/home/p", "/opt/mf/bin", "", false},
        {"an installed game", false, "", "", "", "/home/p", "/home/p/.local/share/marrowfen",
         "/opt/mf/bin", true},
        {"an installed game with XDG_DATA_HOME", false, "", "", "/data/p", "/home/p",
         "/data/p/marrowfen", "/opt/mf/bin", true},
        {"a relative XDG_DATA_HOME is ignored", false, "", "", "rel/dir", "/home/p",
         "/home/p/.local/share/marrowfen", "/opt/mf/bin", true},
        {"the override beats a writable directory", true, "", "/saves", "/x", "/home/p", "/saves",
         "/opt/mf/bin", true},
        {"the override beats the per-user place", false, "", "/saves", "/x", "/home/p", "/saves",
         "/opt/mf/bin", true},
        {"--root keeps both files there", false, "/tmp/t", "/saves", "/x", "/home/p", "/tmp/t", "",
         false},
        {"nowhere of the player's own", false, "", "", "", "", "/opt/mf/bin", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SavePlaceFacts f;
        f.programDir = "/opt/mf/bin";
        f.programDirWritable = c.writable;
        f.root = c.root;
        f.overrideDir = c.override_;
        f.xdgDataHome = c.xdg;
        f.home = c.home;
        const SavePlace p = ChooseSavePlace(f);
        EXPECT_EQ(p.dir, fs::path(c.dir));
        EXPECT_EQ(p.oldDir, fs::path(c.oldDir));
        EXPECT_EQ(p.create, c.create);
    }
}

TEST(GamePlaces, DataIsFoundBesideTheProgramThenInTheInstalledShareDirectory) {
    test::TempDir dir;
    const fs::path prefix = dir.path() / "prefix";
    const fs::path bin = prefix / "bin";
    const fs::path share = prefix / "share" / "marrowfen";
    const fs::path elsewhere = dir.path() / "elsewhere";
    fs::create_directories(bin);
    fs::create_directories(elsewhere / "data");

    EXPECT_EQ(FindDataRoot(bin, elsewhere), elsewhere);  // only the installed place has it
    fs::create_directories(share);
    test::WriteFile(share, "data.qdt", "packed");
    EXPECT_EQ(FindDataRoot(bin, elsewhere), share);  // the prefix's own share directory first
    fs::create_directories(bin / "data");
    EXPECT_EQ(FindDataRoot(bin, elsewhere), bin);  // data beside the program wins
    EXPECT_EQ(FindDataRoot(dir.path() / "none", ""), dir.path() / "none");
}

// An installed game: its data beside the program, its files in the player's own place (made on
// the first write), an older run's files beside the program.
struct InstalledGame {
    InstalledGame() { fs::create_directories(program); }
    PlatformOptions Options() const {
        PlatformOptions o;
        o.root = program;
        o.headless = true;
        o.saveDir = mine;
        o.oldSaveDir = program;
        o.createSaveDir = true;
        return o;
    }
    test::TempDir dir;
    const fs::path program = dir.path() / "program";
    const fs::path mine = dir.path() / "home" / "marrowfen";
};

// The per-user place is made on the first write; until then, and for a file it has no copy of,
// what an older run left beside the program is read.
TEST(GamePlaces, AnOlderRunsFilesAreReadUntilWrittenAnewInThePlayersPlace) {
    const InstalledGame game;
    const fs::path& program = game.program;
    const fs::path& mine = game.mine;
    test::WriteFile(program, "scoreNote.dat", "old records");
    RecordingPlatform platform(game.Options());

    char buffer[64] = {};
    EXPECT_EQ(platform.ReadSavedFile("scoreNote.dat", buffer, sizeof buffer), 11);
    EXPECT_STREQ(buffer, "old records");
    EXPECT_EQ(platform.ReadSavedFile("config.ini", buffer, sizeof buffer), -1);

    ASSERT_EQ(platform.WriteSavedFile("scoreNote.dat", "new", 3), 0);
    EXPECT_EQ(test::ReadFile(mine / "scoreNote.dat"), "new");
    EXPECT_EQ(test::ReadFile(program / "scoreNote.dat"), "old records");  // never touched
    std::memset(buffer, 0, sizeof buffer);
    EXPECT_EQ(platform.ReadSavedFile("scoreNote.dat", buffer, sizeof buffer), 3);
    EXPECT_STREQ(buffer, "new");
}

// Both saved files are found in any letter case (a pair copied from a system that ignores case),
// an exact spelling wins over another case, and a rewrite keeps the name the file was found
// under, so no second pair appears beside it.
TEST(GamePlaces, SavedFilesAreFoundInAnyLetterCase) {
    struct Case {
        const char* label;
        std::vector<std::string> present;  // files in the directory, each holding its own name
        const char* asked;
        const char* read;      // the file whose bytes are read, or "" for none
        const char* rewrites;  // the file a write replaces
    };
    const Case cases[] = {
        {"exact", {"scoreNote.dat"}, "scoreNote.dat", "scoreNote.dat", "scoreNote.dat"},
        {"all capitals", {"SCORENOTE.DAT"}, "scoreNote.dat", "SCORENOTE.DAT", "SCORENOTE.DAT"},
        {"all small", {"scorenote.dat"}, "scoreNote.dat", "scorenote.dat", "scorenote.dat"},
        {"settings in capitals", {"CONFIG.INI"}, "config.ini", "CONFIG.INI", "CONFIG.INI"},
        {"exact wins",
         {"SCORENOTE.DAT", "scoreNote.dat"},
         "scoreNote.dat",
         "scoreNote.dat",
         "scoreNote.dat"},
        {"first by byte order",
         {"scorenote.dat", "ScoreNote.dat"},
         "scoreNote.dat",
         "ScoreNote.dat",
         "ScoreNote.dat"},
        {"none", {"scoreNote.dat.bak", "xscoreNote.dat"}, "scoreNote.dat", "", "scoreNote.dat"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        test::TempDir dir;
        fs::create_directories(dir.path() / "sub");
        fs::create_directories(dir.path() / "SCORENOTE.DAT.dir");
        for (const std::string& name : c.present) test::WriteFile(dir.path(), name, name);
        PlatformOptions o;
        o.root = dir.path();
        o.headless = true;
        RecordingPlatform platform(o);
        char buffer[64] = {};
        const long got = platform.ReadSavedFile(c.asked, buffer, sizeof buffer - 1);
        if (c.read[0] == '\0') {
            EXPECT_EQ(got, -1);
        } else {
            EXPECT_STREQ(buffer, c.read);
        }
        ASSERT_EQ(platform.WriteSavedFile(c.asked, "new", 3), 0);
        EXPECT_EQ(test::ReadFile(dir.path() / c.rewrites), "new");
        std::size_t files = 0;
        for (const auto& e : fs::directory_iterator(dir.path())) files += e.is_regular_file();
        EXPECT_EQ(files, c.present.size() + (c.read[0] == '\0' ? 1 : 0));
    }
}

// The settings are read from where the saved files live (the player's own place for an installed
// game, or an older run's copy beside the program), in any letter case.
TEST(GamePlaces, TheSettingsAreReadFromThePlayersPlace) {
    const InstalledGame game;
    const fs::path& program = game.program;
    const fs::path& mine = game.mine;
    test::WriteFile(program, "Config.INI",
                    "#CONFIG_DATA\r\nSE VOL = 7\r\nBGM VOL = 9\r\n0\r\n0\r\n");
    RecordingPlatform platform(game.Options());
    LineBuffer line;
    Settings settings;
    LoadSettings(platform, platform, line, settings);
    EXPECT_EQ(settings.seVolume, 7);
    EXPECT_EQ(settings.bgmVolume, 9);

    settings.seVolume = 11;
    ASSERT_EQ(SaveSettings(platform, settings), 0);
    EXPECT_TRUE(fs::exists(mine / "config.ini"));
    Settings again;
    LoadSettings(platform, platform, line, again);
    EXPECT_EQ(again.seVolume, 11);
    EXPECT_EQ(again.bgmVolume, 9);
}

}  // namespace
}  // namespace mf
