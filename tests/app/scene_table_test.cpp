#include "app/scene_table.h"

#include <gtest/gtest.h>

#include "app/frame_loop.h"
#include "app/game.h"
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

// A scene that asks for a switch is still drawn in that frame, and never again after it.
TEST(SceneTable, ASwitchAskedForInAnUpdateWaitsForTheFrameToEnd) {
    test::TestGame game;
    SwitchScene(*game, kSceneTutorial);
    game->fade.state = 2;  // the screen is already covered
    RequestScene(*game, kSceneTitle);
    // One frame's scene work, as the loop does it: the request changes nothing until the end.
    const SceneEntry& tutorial = *FindScene(kSceneTutorial);
    tutorial.update(*game);
    tutorial.draw(*game);
    EXPECT_EQ(game->currentScene, kSceneTutorial);
    EXPECT_FALSE(game->sceneWidgets.empty());
    HandleSceneRequest(*game);
    EXPECT_EQ(game->currentScene, kSceneTitle);
    EXPECT_EQ(game->request.next, kSceneNone);
    EXPECT_TRUE(game->sceneWidgets.empty());  // the tutorial's back button went with it
}

}  // namespace
}  // namespace mf
