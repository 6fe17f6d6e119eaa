// Replays, screenshots and the full-screen switch, through the real program.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "e2e/e2e.h"
#include "testkit/testkit.h"

namespace mf::e2e {
namespace {

namespace fs = std::filesystem;

class ReplayTest : public ::testing::Test {
  protected:
    ReplayTest() { fs::create_directory_symlink(DataDir(), dir.path() / "data"); }

    // A fresh run: the settings and records of the last one are gone.
    RunResult Run(std::vector<std::string> args) {
        fs::remove(dir.path() / "config.ini");
        fs::remove(dir.path() / "scoreNote.dat");
        args.insert(args.begin(), {"--headless", "--root", dir.path().string()});
        return RunGame(args);
    }

    std::vector<fs::path> Files(const std::string& prefix) {
        std::vector<fs::path> out;
        for (const auto& e : fs::directory_iterator(dir.path())) {
            if (e.path().filename().string().rfind(prefix, 0) == 0) out.push_back(e.path());
        }
        return out;
    }

    test::TempDir dir;
};

// A run recorded as it is played (here by the automated player, through the menus into a
// stage) plays again from the recording alone: the same trace, the same pictures.
TEST_F(ReplayTest, ARecordedRunPlaysAgainExactly) {
    const fs::path rec = dir.path() / "run.txt";
    const std::string shots[] = {"1200", "2400"};
    auto shot = [&](const std::string& tag, const std::string& frame) {
        return (dir.path() / (tag + frame + ".png")).string();
    };
    ASSERT_EQ(Run({"--seed", "7", "--frames", "2400", "--autoplay", "--record-input", rec.string(),
                   "--trace", (dir.path() / "a.jsonl").string(), "--screenshot",
                   shots[0] + ":" + shot("a", shots[0]), "--screenshot",
                   shots[1] + ":" + shot("a", shots[1])})
                  .exitCode,
              0);
    const std::string recording = test::ReadFile(rec);
    EXPECT_EQ(recording.rfind("# Marrowfen input, recorded with seed 7.", 0), 0u) << recording;
    EXPECT_NE(recording.find(" down left\n"), std::string::npos);

    const RunResult again = Run({"--seed", "7", "--frames", "2400", "--input", rec.string(),
                                 "--trace", (dir.path() / "b.jsonl").string(), "--screenshot",
                                 shots[0] + ":" + shot("b", shots[0]), "--screenshot",
                                 shots[1] + ":" + shot("b", shots[1])});
    ASSERT_EQ(again.exitCode, 0) << again.errorOutput;
    const std::string trace = test::ReadFile(dir.path() / "a.jsonl");
    ASSERT_FALSE(trace.empty()) << "the run never reached a stage";
    EXPECT_EQ(test::ReadFile(dir.path() / "b.jsonl"), trace);
    for (const std::string& f : shots) {
        SCOPED_TRACE(f);
        EXPECT_EQ(ReadPng(shot("b", f)).pixels, ReadPng(shot("a", f)).pixels);
    }
}

// F12 saves the picture of its frame and F2, in a stage, the replay so far, both beside the
// saved files with the date in their names; Alt+Enter switches full screen and it is saved.
TEST_F(ReplayTest, TheDesktopKeysSaveAPictureAReplayAndTheScreenMode) {
    const std::string script =
        "1 mouse -100 -100\n5 keydown escape\n6 keyup escape\n213 down left\n215 up left\n"
        "300 mouse 640 492\n301 down left\n303 up left\n"
        "380 mouse 512 630\n381 down left\n383 up left\n400 mouse 512 330\n"
        "200 keydown f12\n201 keyup f12\n"
        "600 keydown f2\n601 keyup f2\n"
        "650 keydown lalt\n651 keydown return\n652 keyup return\n653 keyup lalt\n";
    const fs::path input = dir.path() / "keys.txt";
    test::WriteFile(dir.path(), "keys.txt", script);
    const RunResult r = Run({"--seed", "3", "--frames", "700", "--input", input.string()});
    ASSERT_EQ(r.exitCode, 0) << r.errorOutput;

    const std::vector<fs::path> pictures = Files("marrowfen-screenshot-");
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_EQ(pictures[0].extension(), ".png");
    const RgbaImage picture = ReadPng(pictures[0]);
    EXPECT_EQ(picture.width, 1024);
    EXPECT_GT(NonBlankFraction(picture), 0.3);  // the title, not a blank buffer

    const std::vector<fs::path> replays = Files("marrowfen-replay-");
    ASSERT_EQ(replays.size(), 1u);
    const std::string replay = test::ReadFile(replays[0]);
    EXPECT_EQ(replay.rfind("# Marrowfen input, recorded with seed 3.", 0), 0u);
    EXPECT_NE(replay.find("381 down left\n"), std::string::npos) << replay;  // Start!
    EXPECT_NE(replay.find("600 keydown f2\n"), std::string::npos);
    EXPECT_EQ(replay.find("650 "), std::string::npos);  // saved at 600: nothing later

    // The game started in full screen (the default); Alt+Enter made it a window.
    const std::string config = test::ReadFile(dir.path() / "config.ini");
    EXPECT_NE(config.find("FULLSCREENMODE   = 0"), std::string::npos) << config;
}

// The menus without a mouse: the arrow keys (a pad's d-pad) move the focus onto Start, a press
// where the pointer now is takes it, and the stage select's Start! leads into a stage.
TEST_F(ReplayTest, TheArrowKeysMoveTheMenusFocusOntoAButton) {
    const std::string script =
        "1 mouse -100 -100\n5 keydown escape\n6 keyup escape\n213 down left\n215 up left\n"
        "290 keydown down\n292 keyup down\n300 down left\n303 up left\n"
        "380 mouse 512 630\n381 down left\n383 up left\n400 mouse 512 330\n";
    test::WriteFile(dir.path(), "focus.txt", script);
    const fs::path trace = dir.path() / "trace.jsonl";
    const RunResult r = Run({"--seed", "3", "--frames", "460", "--input",
                             (dir.path() / "focus.txt").string(), "--trace", trace.string()});
    ASSERT_EQ(r.exitCode, 0) << r.errorOutput;
    EXPECT_NE(test::ReadFile(trace).find("\"stage\":\"stage1_normal\""), std::string::npos)
        << "Start was never pressed";
}

}  // namespace
}  // namespace mf::e2e
