/*
 * Tests frame pacing, scene switching, start-up, shutdown and fade-gated scene requests against a
 * TestGame whose RecordingPlatform fakes the millisecond clock, image and sound loads and input,
 * and records sleeps, draws and window settings. Pacing tests place lastFrameTime and move the
 * fake clock by hand before each PaceFrame, then compare the recorded sleeps with a 16 ms
 * interval. Loop tests end RunFrameLoop through a scripted close event or a quit request.
 */
#include "app/frame_loop.h"

#include <gtest/gtest.h>

#include <climits>

#include "testkit/testkit.h"

namespace mf {
namespace {

TEST(FramePacing, SleepsOnlyWhatIsLeftOfTheInterval) {
    struct Case {
        int workMs;
        int expectedSleep;  // -1: no sleep
    };
    // The sleep is 16 minus the work: 5 ms of work sleeps 11 and 15 sleeps 1. No sleep is recorded
    // for 0 ms, for 16 ms or more, or for a negative span.
    const Case cases[] = {{5, 11}, {0, -1}, {15, 1}, {16, -1}, {20, -1}, {-3, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.workMs);
        test::TestGame game;
        RecordingPlatform& p = *game.platform;
        game->clock.lastFrameTime = p.clockMs;
        p.clockMs += c.workMs;  // a clock that went backwards must not sleep either
        PaceFrame(*game);
        if (c.expectedSleep < 0) {
            EXPECT_TRUE(p.sleeps.empty());
        } else {
            ASSERT_EQ(p.sleeps.size(), 1u);
            EXPECT_EQ(p.sleeps[0], c.expectedSleep);
        }
        EXPECT_EQ(game->clock.lastFrameTime, p.clockMs);  // read again after the sleep
        // lastWait keeps 16 minus the work even when nothing is slept, so 20 ms of work leaves -4
        // and a clock 3 ms back leaves 19.
        EXPECT_EQ(game->clock.lastWait, 16 - c.workMs);
    }
}

TEST(FramePacing, AClockThatWrapsAroundKeepsPacing) {
    test::TestGame game;
    RecordingPlatform& p = *game.platform;
    game->clock.lastFrameTime = INT_MAX - 2;
    p.clockMs = INT_MIN + 2;  // 5 ms later, after the 32-bit millisecond clock wrapped
    PaceFrame(*game);
    ASSERT_EQ(p.sleeps.size(), 1u);
    // From INT_MAX - 2 the clock counts 2 ms to INT_MAX, 1 to INT_MIN and 2 more to INT_MIN + 2,
    // so the 5 ms span gives the same 11 ms sleep as the first case.
    EXPECT_EQ(p.sleeps[0], 11);
}

TEST(FramePacing, SteadyFramesAre16MsApart) {
    test::TestGame game;
    RecordingPlatform& p = *game.platform;
    game->clock.lastFrameTime = p.clockMs;
    std::vector<int> starts;
    // The first PaceFrame sees no work and sleeps nothing; each later one finds 3 ms of work and
    // sleeps 13, so with the fake sleep moving the clock every start lands 16 ms after the last.
    for (int i = 0; i < 5; ++i) {
        PaceFrame(*game);
        starts.push_back(p.clockMs);
        p.clockMs += 3;  // the frame's work
    }
    for (std::size_t i = 1; i < starts.size(); ++i) EXPECT_EQ(starts[i] - starts[i - 1], 16);
}

class SceneSwitchTest : public ::testing::Test {
  protected:
    void SetUp() override {
        test::WriteFile(game.root(), "data\\graphic\\animation\\cursor_spoon.txt",
                        test::CrLf({"#DATA", "2", "2", "1", "8", "8", "4", "1"}));
        test::WritePng(game.root(), "data\\graphic\\animation\\cursor_spoon.png", 16, 8);
    }
    test::TestGame game;
};

TEST_F(SceneSwitchTest, ReleasesEverythingThenSetsUpTheNewScene) {
    RecordingPlatform& p = *game.platform;
    p.FakeImage("leftover.png", 4, 4);
    p.FakeSound("leftover.wav");
    // A positive handle number means the load succeeded, so the switch has real leftovers to
    // release.
    ASSERT_GT(Number(p.LoadImage("leftover.png")), 0);
    ASSERT_GT(Number(p.LoadSound("leftover.wav")), 0);

    SwitchScene(*game, kSceneTitle);
    EXPECT_EQ(game->currentScene, kSceneTitle);
    EXPECT_EQ(p.LiveSoundCount(), 0);
    // Only the cursor, loaded by the title's set-up after the release, is left.
    EXPECT_EQ(p.LiveImageCount(), 2);
    EXPECT_TRUE(game->cursor.normal.loaded);

    // The story show does not reload the cursor.
    SwitchScene(*game, kSceneStoryShow);
    EXPECT_EQ(game->currentScene, kSceneStoryShow);
    EXPECT_EQ(p.LiveImageCount(), 0);
}

TEST_F(SceneSwitchTest, UnknownSceneGetsNoSetUp) {
    // 77 matches no scene: currentScene still takes it, but no set-up runs and no image is loaded.
    SwitchScene(*game, 77);
    EXPECT_EQ(game->currentScene, 77);
    EXPECT_EQ(game.platform->LiveImageCount(), 0);
}

TEST(StartUpTest, ConfiguresThePlatformAndBeginsWithTheStory) {
    test::TestGame game;
    test::WriteFile(game.root(), "config.ini",
                    test::CrLf({"#CONFIG_DATA", "SE = 300", "BGM = 40", "FULL = 0", "DUST = 1"}));
    // SE = 300 comes back as the 255 limit, BGM = 40 unchanged, and FULL = 0 as a windowed screen.
    ASSERT_EQ(StartUp(*game), 0);
    RecordingPlatform& p = *game.platform;
    EXPECT_EQ(p.windowTitle, "Marrowfen ver1.0 Limited");
    EXPECT_TRUE(p.windowed);
    EXPECT_EQ(p.windowIcon, 1001);
    EXPECT_FALSE(p.systemCursorVisible);
    EXPECT_EQ(p.files().archiveExtension(), "qdt");
    EXPECT_EQ(game->sounds.volume, 255);  // 300 clamped
    EXPECT_EQ(game->music.volume, 40);
    EXPECT_EQ(game->currentScene, kSceneStoryShow);
    EXPECT_STREQ(game->pendingStoryScript.text, "qeuCall");
    EXPECT_EQ(game->cursor.clickSource, &game->input.left);
}

TEST(StartUpTest, PlatformFailuresEndStartUpWithoutWritingFiles) {
    // Pass 0 fails the screen-mode call and pass 1 the platform's initialisation; either way
    // StartUp returns -1 and neither config.ini nor scoreNote.dat is written.
    for (int which = 0; which < 2; ++which) {
        test::TestGame game;
        game.platform->failScreenMode = which == 0;
        game.platform->failInit = which == 1;
        EXPECT_EQ(StartUp(*game), -1);
        EXPECT_FALSE(std::filesystem::exists(game.root() / "config.ini"));
        EXPECT_FALSE(std::filesystem::exists(game.root() / "scoreNote.dat"));
    }
}

TEST(FrameLoopTest, ClosingTheWindowEndsTheLoopAndShutdownWritesBothFiles) {
    PlatformOptions options;
    options.inputEvents = {{3, InputEventKind::Close, 0, 0}};
    test::TestGame game(options);
    ASSERT_EQ(StartUp(*game), 0);
    // The close event scheduled for frame 3 stops the loop at that frame; the two files are
    // written only by ShutDown.
    RunFrameLoop(*game);
    EXPECT_EQ(game.platform->frame(), 3);
    ShutDown(*game);
    EXPECT_TRUE(game.platform->shutDown);
    EXPECT_EQ(test::ReadFile(game.root() / "scoreNote.dat").size(), 14848u);
    EXPECT_NE(test::ReadFile(game.root() / "config.ini").find("#CONFIG_DATA"), std::string::npos);
}

TEST(FrameLoopTest, QuitRequestedEndsTheLoopBeforeTheNextSceneStep) {
    test::TestGame game;
    ASSERT_EQ(StartUp(*game), 0);
    // With quit already set, the loop gets through one platform frame and leaves before any scene
    // step, so the story's frame count stays 0.
    game->request.quit = 1;
    RunFrameLoop(*game);
    EXPECT_EQ(game.platform->frame(), 1);
    EXPECT_EQ(game->story.frame, 0u);  // no scene step ran
}

}  // namespace
}  // namespace mf

namespace mf {
namespace {

TEST(FadeGatedSwitch, DarkensFirstAndSwitchesOnceCovered) {
    test::TestGame game;
    // With no request pending no fade starts; a request first starts a black fade (state 1, colour
    // 0), and the switch waits until UpdateFade has covered the screen.
    HandleSceneRequest(*game);
    EXPECT_EQ(game->fade.state, 0);
    RequestScene(*game, kSceneTitle);
    HandleSceneRequest(*game);
    EXPECT_EQ(game->fade.state, 1);
    EXPECT_EQ(game->fade.colour, 0);
    int frames = 0;
    while (game->currentScene != kSceneTitle && frames < 100) {
        UpdateFade(game->fade);
        HandleSceneRequest(*game);
        ++frames;
    }
    EXPECT_EQ(frames, 22);  // switched in the frame after the screen became covered
    // A request while the fade clears switches at once, without darkening again.
    game->fade.state = 3;
    game->fade.level = 0.5f;
    RequestScene(*game, kSceneTutorial);
    HandleSceneRequest(*game);
    EXPECT_EQ(game->currentScene, kSceneTutorial);
    EXPECT_EQ(game->request.next, kSceneNone);  // a switch uses the request up
    EXPECT_EQ(game->fade.state, 3);
}

}  // namespace
}  // namespace mf
