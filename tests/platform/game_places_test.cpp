#include "platform/game_places.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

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

// The per-user place is made on the first write; until then, and for a file it has no copy of,
// what an older run left beside the program is read.
TEST(GamePlaces, AnOlderRunsFilesAreReadUntilWrittenAnewInThePlayersPlace) {
    test::TempDir dir;
    const fs::path program = dir.path() / "program";
    const fs::path mine = dir.path() / "home" / "marrowfen";
    fs::create_directories(program);
    test::WriteFile(program, "scoreNote.dat", "old records");
    PlatformOptions o;
    o.root = program;
    o.headless = true;
    o.saveDir = mine;
    o.oldSaveDir = program;
    o.createSaveDir = true;
    RecordingPlatform platform(o);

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

}  // namespace
}  // namespace mf
