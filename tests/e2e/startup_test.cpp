// The program as a player starts it, headless.
#include <gtest/gtest.h>

#include "e2e/e2e.h"
#include "testkit/testkit.h"

namespace mf::e2e {
namespace {

// A fresh root with no data link, 60 frames and seed 7 must produce a 14848-byte record file,
// default settings with CRLF line endings, and a 1024 by 768 screenshot taken at frame 30.
TEST(Startup, AHeadlessRunWritesDefaultSettingsAndAnEmptyRecordFile) {
    test::TempDir root;
    const auto shot = root.path() / "shot.png";
    const RunResult r = RunGame({"--headless", "--frames", "60", "--root", root.path().string(),
                                 "--seed", "7", "--screenshot", "30:" + shot.string()});
    ASSERT_EQ(r.exitCode, 0) << r.errorOutput;
    const std::string records = test::ReadFile(root.path() / "scoreNote.dat");
    EXPECT_EQ(records.size(), 14848u);
    // find_first_not_of returns npos only when every byte is zero, so the record file holds no
    // records yet.
    EXPECT_EQ(records.find_first_not_of('\0'), std::string::npos);
    EXPECT_EQ(test::ReadFile(root.path() / "config.ini"),
              "#CONFIG_DATA\r\nSE VOL    = 223\r\nBGM VOL   = 223\r\n"
              "FULLSCREENMODE   = 1\r\nUSE_DUST_EFFECT   = 1\r\n");
    const RgbaImage picture = ReadPng(shot);
    EXPECT_EQ(picture.width, 1024);
    EXPECT_EQ(picture.height, 768);
}

// Each bad argument is followed by valid --headless and --root flags, so the listed argument alone
// is what is wrong; every case must exit with 2 before creating config.ini.
TEST(Startup, BadCommandLinesStopBeforeAnythingIsWritten) {
    test::TempDir root;
    const std::string dir = root.path().string();
    const std::vector<std::vector<std::string>> bad = {
        {"--frobnicate"},
        {"--frames", "0"},
        {"--frames"},
        {"--seed", "-1"},
        {"--screenshot", "12"},
        {"--screenshot", "0:x.png"},
        {"--input", (root.path() / "missing.txt").string()},
        {"--root", (root.path() / "nowhere").string()},
        {"--headless=yes"},
    };
    for (auto args : bad) {
        SCOPED_TRACE(args[0]);
        args.insert(args.end(), {"--headless", "--root", dir});
        const RunResult r = RunGame(args);
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_NE(r.errorOutput.find("marrowfen: "), std::string::npos);
        // Exactly one newline means the complaint is a single line, which starts with the program
        // name checked just above.
        EXPECT_EQ(std::count(r.errorOutput.begin(), r.errorOutput.end(), '\n'), 1);
        EXPECT_FALSE(std::filesystem::exists(root.path() / "config.ini"));
    }
}

TEST(Startup, ABadInputScriptNamesItsLine) {
    test::TempDir root;
    test::WriteFile(root.path(), "in.txt", "1 mouse 5 5\n2 wiggle\n");
    const RunResult r = RunGame({"--headless", "--root", root.path().string(), "--input",
                                 (root.path() / "in.txt").string()});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.errorOutput.find("line 2"), std::string::npos) << r.errorOutput;
}

// A close event at frame 5 ends the run with exit code 0, and both saved files still appear.
TEST(Startup, TheScriptedCloseButtonEndsTheRunWithBothFilesWritten) {
    test::TempDir root;
    test::WriteFile(root.path(), "in.txt", "5 close\n");
    const RunResult r = RunGame({"--headless", "--root", root.path().string(), "--input",
                                 (root.path() / "in.txt").string()});
    ASSERT_EQ(r.exitCode, 0) << r.errorOutput;
    EXPECT_TRUE(std::filesystem::exists(root.path() / "config.ini"));
    EXPECT_TRUE(std::filesystem::exists(root.path() / "scoreNote.dat"));
}

TEST(Startup, AnUnwritableRootStillExitsCleanly) {
    test::TempDir root;
    // Directories where the saved files should go make every write fail, even for root.
    std::filesystem::create_directories(root.path() / "config.ini.new" / "x");
    std::filesystem::create_directories(root.path() / "scoreNote.dat.new" / "x");
    // Three frames are enough to reach shutdown; saving must fail quietly, leaving exit code 0 and
    // no config.ini.
    const RunResult r = RunGame({"--headless", "--frames", "3", "--root", root.path().string()});
    EXPECT_EQ(r.exitCode, 0) << r.errorOutput;
    EXPECT_FALSE(std::filesystem::exists(root.path() / "config.ini"));
}

// Two separate roots, each linked to the same data, run with seed 42; the screenshots at frames 40
// and 110 must match pixel for pixel.
TEST(Startup, TheSameSeedGivesTheSamePictures) {
    test::TempDir a;
    test::TempDir b;
    // Pointers let one loop body prepare both roots without copying the TempDir objects.
    for (const auto* dir : {&a, &b}) {
        std::filesystem::create_symlink(DataDir(), dir->path() / "data");
        const RunResult r =
            RunGame({"--headless", "--frames", "120", "--seed", "42", "--root",
                     dir->path().string(), "--screenshot", "40:" + (dir->path() / "1.png").string(),
                     "--screenshot", "110:" + (dir->path() / "2.png").string()});
        ASSERT_EQ(r.exitCode, 0) << r.errorOutput;
    }
    for (const char* name : {"1.png", "2.png"}) {
        const RgbaImage x = ReadPng(a.path() / name);
        const RgbaImage y = ReadPng(b.path() / name);
        // Checking the width first means two unread pictures cannot pass as equal through their
        // empty pixel data.
        ASSERT_EQ(x.width, 1024);
        EXPECT_TRUE(x.pixels == y.pixels) << name;
    }
}

}  // namespace
}  // namespace mf::e2e
