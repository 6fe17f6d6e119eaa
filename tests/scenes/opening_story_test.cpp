// The shipped opening story, played on the recording platform from start-up.
#include <gtest/gtest.h>

#include "platform/key_codes.h"
#include "testkit/testkit.h"

namespace mf {
namespace {

class OpeningStory : public ::testing::Test {
  protected:
    void SetUp() override {
        std::filesystem::create_symlink(test::SourceDir() / "data", game.root() / "data");
        ASSERT_EQ(StartUp(*game), 0);
    }
    // Runs whole frames the way the frame loop does, until the scene changes or time runs out.
    int RunUntilScene(SceneId scene, int limit) {
        int frames = 0;
        while (game->currentScene != scene && frames < limit) {
            BeginFrame(*game);
            if (game->currentScene == kSceneStoryShow) {
                UpdateStoryShow(*game, game->story);
                DrawStoryShow(*game, game->story);
                HandleSceneRequest(*game);
            }
            UpdateFade(game->fade);
            DrawFade(*game, game->fade);
            ++frames;
        }
        return frames;
    }
    test::TestGame game;
};

TEST_F(OpeningStory, PlaysItsPicturesMusicAndSoundsThenReachesTheTitleByItself) {
    EXPECT_EQ(game->currentScene, kSceneStoryShow);
    EXPECT_GE(game->story.commands.size(), 20u);
    for (const StoryCommand& c : game->story.commands) {
        if (c.number == 1) {
            EXPECT_NE(c.animation, nullptr) << c.arguments[0].text;
        }
        if (c.number == 460) {
            EXPECT_NE(c.cue.sound, nullptr) << c.arguments[0].text;
        }
        if (c.number == 461) {
            EXPECT_NE(c.sound, nullptr) << c.arguments[0].text;
        }
    }
    EXPECT_EQ(game->music.tracks[0].loaded, 1);
    EXPECT_EQ(game->field.back[0].image.loaded, 1);
    EXPECT_EQ(game->effects.dust.strip.loaded, 1);
    const int frames = RunUntilScene(kSceneTitle, 3000);
    EXPECT_EQ(game->currentScene, kSceneTitle);
    // 20 to 40 seconds of story at 62.5 frames a second, then the fade to black.
    EXPECT_GE(frames, 1250);
    EXPECT_LE(frames, 2500 + 23);
}

TEST_F(OpeningStory, EscapeReleasedEarlyGoesToTheTitleThroughTheFade) {
    RunUntilScene(kSceneTitle, 100);
    game.platform->scriptedInput().keys[kKeyEscape] = 1;
    RunUntilScene(kSceneTitle, 1);
    game.platform->scriptedInput().keys[kKeyEscape] = 0;
    const int frames = RunUntilScene(kSceneTitle, 100);
    EXPECT_EQ(game->currentScene, kSceneTitle);
    EXPECT_EQ(frames, 23);  // the release frame starts the fade; covered after 22 updates
}

}  // namespace
}  // namespace mf
