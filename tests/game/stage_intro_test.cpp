/*
 * Tests the stage title intro, which slides three pictures in, fades them in, flares them and then
 * ends, and its place inside the main game. The fixture writes a 64x16 strip with a four-cell
 * description for each part and loads them once. Each test then calls UpdateStageTitleIntro once a
 * frame and uses DrawStageTitleIntro to record the draws. Passes groups the draws three at a time,
 * one group per blend pass, and keeps each group's blend mode and level.
 */
#include "game/stage_intro.h"

#include <gtest/gtest.h>

#include "game/main_game.h"
#include "game/stage.h"
#include "testkit/testkit.h"

namespace mf {
namespace {

class StageIntroTest : public ::testing::Test {
  protected:
    StageIntroTest() {
        // One strip for each part, big enough for every cell.
        for (const char* name : {"mainGame_stageTitle_background", "mainGame_stageTitle",
                                 "mainGame_stageTitle_difficulty"}) {
            test::WritePng(game.root(), std::string("data\\graphic\\div\\") + name + ".png", 64,
                           16);
            test::WriteFile(game.root(), std::string("data\\graphic\\div\\") + name + ".txt",
                            test::CrLf({"#DATA", "COUNT = 4", "COLUMNS = 4", "ROWS = 1",
                                        "WIDTH = 16", "HEIGHT = 16"}));
        }
        LoadStageTitleIntro(*game, intro);
    }

    // The blend levels of the passes drawn this frame (three pictures each).
    std::vector<std::pair<int, int>> Passes() {
        game.platform->draws.clear();
        DrawStageTitleIntro(*game, intro);
        std::vector<std::pair<int, int>> passes;
        const auto& d = game.platform->draws;
        for (std::size_t i = 0; i < d.size(); i += 3)
            passes.emplace_back(d[i].blendMode, d[i].blendParam);
        return passes;
    }

    test::TestGame game;
    StageTitleIntro intro;
};

TEST_F(StageIntroTest, ThreePhasesThenDone) {
    const StageChoice choice{2, 3, 1};
    // The first update moves the intro to state 1, picks the cells from the choice and places the
    // panel off the right edge and the difficulty off the left edge.
    UpdateStageTitleIntro(intro, choice);
    EXPECT_EQ(intro.state, 1);
    EXPECT_EQ(intro.backgroundCell, 1);  // one character alone
    EXPECT_EQ(intro.titleCell, 1);
    EXPECT_EQ(intro.difficultyCell, 2);
    EXPECT_FLOAT_EQ(intro.panel.x, 1280.0f);
    EXPECT_FLOAT_EQ(intro.difficulty.x, -256.0f);

    // Invisible for the first half of the slide.
    for (int i = 0; i < 120; ++i) {
        for (const auto& pass : Passes()) EXPECT_LE(pass.second, 0);
        UpdateStageTitleIntro(intro, choice);
    }
    // The first update does not count, so 121 updates give a count of 120.
    EXPECT_EQ(intro.count, 120u);
    const auto fadingIn = Passes();
    ASSERT_EQ(fadingIn.size(), 1u);
    // At count 120 a single alpha pass appears at level 0, where the fade-in starts.
    EXPECT_EQ(fadingIn[0], std::make_pair(kBlendAlpha, 0));
    for (int i = 0; i < 120; ++i) UpdateStageTitleIntro(intro, choice);
    EXPECT_EQ(intro.state, 2);
    EXPECT_EQ(intro.total, 120u);
    UpdateStageTitleIntro(intro, choice);
    const auto flare = Passes();  // additive, then the alpha pass
    // One frame into state 2 the levels split by the total of 120: the additive pass rises from 0
    // while the alpha pass falls from 255.
    ASSERT_EQ(flare.size(), 2u);
    EXPECT_EQ(flare[0], std::make_pair(kBlendAdd, 2));      // trunc(255 x 1/120)
    EXPECT_EQ(flare[1], std::make_pair(kBlendAlpha, 252));  // trunc(255 x 119/120)
    for (int i = 0; i < 119; ++i) UpdateStageTitleIntro(intro, choice);
    EXPECT_EQ(intro.state, 3);
    for (int i = 0; i < 60; ++i) UpdateStageTitleIntro(intro, choice);
    // State 3 ends 60 frames later, and an intro that has finished draws nothing.
    EXPECT_EQ(intro.state, kIntroFinished);
    EXPECT_TRUE(Passes().empty());
    // The panel drew nearer its place all along.
    EXPECT_LT(intro.panel.x, 200.0f);
    EXPECT_GT(intro.difficulty.x, 550.0f);
}

TEST_F(StageIntroTest, PassesDrawThePartsWhereTheyStand) {
    UpdateStageTitleIntro(intro, StageChoice{1, 1, 0});
    for (int i = 0; i < 200; ++i) UpdateStageTitleIntro(intro, StageChoice{1, 1, 0});
    game.platform->draws.clear();
    DrawStageTitleIntro(*game, intro);
    const auto& d = game.platform->draws;
    ASSERT_EQ(d.size(), 3u);
    // Each part is drawn at its position truncated toward zero. The title sits 80 to the right of
    // the panel, and the two rows are fixed at 276 and 320.
    EXPECT_EQ(d[0].x, static_cast<float>(TruncToInt(intro.panel.x)));
    EXPECT_EQ(d[1].x, static_cast<float>(TruncToInt(intro.panel.x + 80.0f)));
    EXPECT_EQ(d[1].y, 276.0f);
    EXPECT_EQ(d[2].x, static_cast<float>(TruncToInt(intro.difficulty.x)));
    EXPECT_EQ(d[2].y, 320.0f);
}

TEST_F(StageIntroTest, TheGameRunsUnderTheIntroAndPausesOnlyInPlay) {
    MainGameState& state = game->mainGame;
    StartMainGame(*game, state);
    FinishStageSetup(*game, state);
    UpdateMainGame(*game, state);
    // A single update already advances the stage clock, so the game runs while the intro is still
    // in state 1.
    EXPECT_EQ(state.script.stageClock, 1u);
    EXPECT_EQ(state.intro.state, 1);
    EXPECT_TRUE(MainGameMayPause(state));
    state.outcome = kCleared;
    // Once the stage is cleared, pausing is refused.
    EXPECT_FALSE(MainGameMayPause(state));
    // The picture starts from black over the whole screen.
    game.platform->draws.clear();
    DrawMainGame(*game, state);
    ASSERT_FALSE(game.platform->draws.empty());
    EXPECT_EQ(game.platform->draws[0].kind, DrawKind::Rect);
    EXPECT_EQ(game.platform->draws[0].x2, 1024);
    EXPECT_EQ(game.platform->draws[0].colour, 0);
    EndMainGame(*game, state);
    // EndMainGame puts both the intro state and the stage clock back to 0.
    EXPECT_EQ(state.intro.state, 0);
    EXPECT_EQ(state.script.stageClock, 0u);
}

}  // namespace
}  // namespace mf
