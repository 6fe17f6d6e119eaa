#include "app/scene_table.h"

#include <gtest/gtest.h>

#include "app/frame_loop.h"
#include "app/game.h"
#include "platform/key_codes.h"
#include "platform/recording/recording_platform.h"
#include "testkit/testkit.h"

namespace mf {
namespace {

TEST(SceneTable, EveryScenesRowSaysWhetherItPausesAndShowsTheCursor) {
    struct Case {
        SceneId id;
        bool cursor;
        bool pausable;
    };
    test::TestGame game;
    for (const Case c : {Case{kSceneTitle, true, true}, Case{kSceneStageSelect, true, true},
                         Case{kSceneMainGame, false, true}, Case{kSceneStoryShow, false, false},
                         Case{kSceneTutorial, true, true}}) {
        SCOPED_TRACE(c.id);
        const SceneEntry* e = FindScene(c.id);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->id, c.id);
        EXPECT_TRUE(e->enter && e->leave && e->update && e->draw);
        EXPECT_EQ(e->drawsCursor, c.cursor);
        EXPECT_EQ(e->mayPause != nullptr && e->mayPause(*game), c.pausable);
    }
    EXPECT_EQ(FindScene(kSceneNone), nullptr);
    EXPECT_EQ(FindScene(25), nullptr);
    // A decided stage no longer pauses.
    game->mainGame.outcome = kCleared;
    EXPECT_FALSE(FindScene(kSceneMainGame)->mayPause(*game));
}

// Full-screen black rectangles drawn in a frame: the story show clears with one, the fade
// covers with another.
int BlackScreens(const std::vector<DrawCall>& draws, int frame) {
    int n = 0;
    for (const DrawCall& d : draws) {
        if (d.frame == frame && d.kind == DrawKind::Rect && d.colour == 0 && d.x == 0.0f &&
            d.x2 == kScreenWidth && d.y2 == kScreenHeight)
            ++n;
    }
    return n;
}

int FirstFrameWithColouredScreen(const std::vector<DrawCall>& draws) {
    for (const DrawCall& d : draws) {
        if (d.kind == DrawKind::Rect && d.colour != 0 && d.x2 == kScreenWidth) return d.frame;
    }
    return -1;
}

// Escape skips the story to the title: the loop fades, then switches at the end of the frame
// in which the screen is covered. That frame draws only the fade (the story is being left, the
// title not yet entered); the title's first picture (its cream fade-in) is in the next frame.
TEST(FrameLoopOrder, ASwitchHappensAfterTheFramesWorkAndTheLeftSceneIsNotDrawnAgain) {
    PlatformOptions o;
    o.frameLimit = 40;
    o.scriptedInput = true;
    o.inputEvents = {{2, InputEventKind::KeyDown, kKeyEscape, 0},
                     {3, InputEventKind::KeyUp, kKeyEscape, 0}};
    test::TestGame game(o);
    test::WriteFile(
        game.root(), "data\\storyShow\\s.txt",
        test::CrLf({"#NEW_STORYSHOWSCRIPT", "TIME = 9999", "COMMAND = 500", "1", "", "", ""}));
    SetName(game->pendingStoryScript, "s");
    SwitchScene(*game, kSceneStoryShow);
    RunFrameLoop(*game);
    ASSERT_EQ(game->currentScene, kSceneTitle);
    const auto& draws = game.platform->draws;
    const int titleFrame = FirstFrameWithColouredScreen(draws);
    ASSERT_GT(titleFrame, 3 + 20);  // about 22 frames of fading first
    const int switchFrame = titleFrame - 1;
    EXPECT_EQ(BlackScreens(draws, switchFrame - 1), 2);  // the story, then the fade over it
    EXPECT_EQ(BlackScreens(draws, switchFrame), 1);      // only the fade
}

}  // namespace
}  // namespace mf
