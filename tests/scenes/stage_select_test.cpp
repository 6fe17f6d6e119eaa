/*
 * Tests the stage-select scene in three parts: how a stage choice maps to its name and back, which
 * choices the record table unlocks, and the scene's widgets, panel slide, hover animation and
 * record panel. Clear seeds one record slot by name. Each fixture test writes the five button
 * definitions and the mode toggle, enters the scene through SwitchScene, and then drives it one
 * frame at a time. Frame sets the pointer and runs UpdateStageSelect once. Click is a press, a
 * release and an idle frame at one point, so a widget sees the whole click before the next
 * assertion.
 */
#include "scenes/stage_select.h"

#include <gtest/gtest.h>

#include "testkit/testkit.h"
#include "ui/widgets.h"

namespace mf {
namespace {

// Marks the slot used, names it and sets its cleared flag. Callers keep slot within the table and
// fill slots from 0 upwards.
void Clear(RecordTable& records, int slot, const char* name, bool cleared) {
    records[static_cast<std::size_t>(slot)].used = 1;
    SetName(records[static_cast<std::size_t>(slot)].name, name);
    records[static_cast<std::size_t>(slot)].cleared = cleared ? 1 : 0;
}

TEST(StageNames, AreBuiltFromTheChoice) {
    // A choice is {stage, difficulty, player mode}. The expected names show difficulties 2, 3 and
    // 4 as normal, hard and carnival. They also show that modes 1 and 2 add an alone suffix.
    EXPECT_EQ(BuildStageName({2, 3, 0}), "stage2_hard");
    EXPECT_EQ(BuildStageName({1, 2, 1}), "stage1_normal_aloneVorsk");
    EXPECT_EQ(BuildStageName({1, 4, 2}), "stage1_carnival_aloneTavik");
    // And back: every built name gives its choice; other names give none.
    for (int stage = 1; stage <= 2; ++stage) {
        // Round trip over stages 1–2, difficulties 1–4 and modes 0–2. Each of the 24 built names
        // must parse back to the same three fields.
        for (int difficulty = 1; difficulty <= 4; ++difficulty) {
            for (int mode = 0; mode < 3; ++mode) {
                StageChoice c;
                ASSERT_TRUE(ParseStageName(BuildStageName({stage, difficulty, mode}), c));
                EXPECT_EQ(c.stageNumber, stage);
                EXPECT_EQ(c.difficulty, difficulty);
                EXPECT_EQ(c.playerMode, mode);
            }
        }
    }
    StageChoice c;
    // Expected rejections: a bare stage, a trailing underscore, a capitalised difficulty, an
    // unrelated name and stage 0.
    for (const char* other : {"stage1", "stage1_easy_", "stage1_Easy", "boss_arena", "stage0_easy"})
        EXPECT_FALSE(ParseStageName(other, c)) << other;
    EXPECT_EQ(BuildStageName({1, 1, 0}), "stage1_easy");
}

TEST(StageAvailability, FollowsTheRecords) {
    // One scenario: the records to seed, as (name, cleared) pairs, and the choices that must then
    // be open or closed.
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, bool>> records;
        std::vector<StageChoice> open;
        std::vector<StageChoice> closed;
    };
    // Read together, the cases expect the following. Stage 1 easy to hard is open on an empty
    // table. Stage 2 opens after a cleared stage 1. Carnival needs a hard clear of the same stage.
    // An uncleared record unlocks nothing, and alone modes stay closed.
    const Case cases[] = {
        {"empty",
         {},
         {{1, 1, 0}, {1, 2, 0}, {1, 3, 0}},
         {{1, 4, 0}, {2, 1, 0}, {1, 2, 1}, {1, 2, 2}}},
        {"stage 1 cleared on normal",
         {{"stage1_normal", true}},
         {{2, 1, 0}, {2, 2, 0}, {2, 3, 0}},
         {{1, 4, 0}, {2, 4, 0}, {2, 2, 1}}},
        {"stage 1 cleared on hard", {{"stage1_hard", true}}, {{2, 3, 0}, {1, 4, 0}}, {{2, 4, 0}}},
        {"played but not cleared", {{"stage1_hard", false}}, {}, {{2, 1, 0}, {1, 4, 0}}},
        {"stage 2 cleared on hard",
         {{"stage1_easy", true}, {"stage2_hard", true}},
         {{2, 4, 0}},
         {{1, 4, 0}}},
        {"alone modes never open",
         {{"stage1_normal_aloneVorsk", true}},
         {},
         {{1, 2, 1}, {2, 2, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh game for each case keeps one case's records out of the next.
        test::TestGame game;
        int slot = 0;
        // Records fill slots 0, 1, 2 and so on in list order.
        for (const auto& [name, cleared] : c.records) Clear(game->records, slot++, name, cleared);
        // Availability is computed once from the records into the stage-select state, and
        // IsAvailable is then asked about that state.
        ComputeAvailability(*game, game->stageSelect);
        for (const StageChoice& s : c.open)
            EXPECT_TRUE(IsAvailable(game->stageSelect, s)) << BuildStageName(s);
        for (const StageChoice& s : c.closed)
            EXPECT_FALSE(IsAvailable(game->stageSelect, s)) << BuildStageName(s);
        // Stage numbers outside 1–2 are expected closed in every case.
        EXPECT_FALSE(IsAvailable(game->stageSelect, {3, 1, 0}));
        EXPECT_FALSE(IsAvailable(game->stageSelect, {0, 1, 0}));
    }
}

class StageSelectTest : public ::testing::Test {
  protected:
    // All five buttons get the same #DATA block, and the toggle gets one that starts with 5. Files
    // are written CRLF under the game root, using backslash paths as the game does.
    void SetUp() override {
        for (const char* name :
             {"btn_stageSelectNext", "btn_stageSelectPrev", "btn_difficultySelectNext",
              "btn_difficultySelectPrev", "btn_startMainGame"}) {
            test::WriteFile(game.root(), std::string("data\\clickableUI\\") + name + ".txt",
                            test::CrLf({"#DATA", "1", "40", "40"}));
        }
        test::WriteFile(game.root(), "data\\clickableUI\\tgl_switchCombiOrAlone.txt",
                        test::CrLf({"#DATA", "5", "40", "40"}));
    }
    void Enter() { SwitchScene(*game, kSceneStageSelect); }
    // std::advance walks from the start, so index must be below sceneWidgets.size(). The tests
    // read index 0 as next stage, 1 as previous, 2 as harder and 4 as the mode toggle.
    ClickableWidget& Widget(int index) {
        auto it = game->sceneWidgets.begin();
        std::advance(it, index);
        return *it;
    }
    void Frame(int counter = 0, int x = 0, int y = 0) {
        game.Pointer(counter, x, y);
        UpdateStageSelect(*game, game->stageSelect);
    }
    // A pointer counter of 1, then -1, then 0. The tests use these values as pressed, released and
    // idle.
    void Click(int x, int y) {
        Frame(1, x, y);
        Frame(-1, x, y);
        Frame(0, x, y);
    }
    test::TestGame game;
    StageSelectState& s() { return game->stageSelect; }
};

TEST_F(StageSelectTest, AnEmptyRecordTableOffersOnlyStageOneUpToHard) {
    Enter();
    // Five buttons plus the toggle.
    ASSERT_EQ(game->sceneWidgets.size(), 6u);
    Frame();
    EXPECT_FALSE(Widget(0).enabled);  // next stage
    EXPECT_FALSE(Widget(1).enabled);  // previous stage
    EXPECT_TRUE(Widget(2).enabled);   // harder: normal -> hard
    EXPECT_FALSE(Widget(4).enabled);  // the mode toggle is always disabled
    // Clicking the harder button moves the default difficulty 2 (normal) to 3.
    Click(428, 480);
    EXPECT_EQ(s().current.difficulty, 3);
    Frame();
    EXPECT_FALSE(Widget(2).enabled);  // carnival is locked
    EXPECT_EQ(s().current.stageNumber, 1);
}

TEST_F(StageSelectTest, TheNextStageKeepsTheDifficultyAndThePanelJumps) {
    Clear(game->records, 0, "stage1_normal", true);
    game->records[0].bestScore = 777;
    Enter();
    EXPECT_EQ(s().record, &game->records[0]);
    // Thirty idle frames let the record panel settle near x 640.
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_NEAR(s().panelX, 640.0f, 0.5f);
    // Next stage keeps difficulty 2. No stage2_normal record exists, so record becomes null.
    Click(752, 260);
    EXPECT_EQ(s().current.stageNumber, 2);
    EXPECT_EQ(s().current.difficulty, 2);
    EXPECT_EQ(s().record, nullptr);  // no record of stage2_normal yet
    EXPECT_LT(s().panelX, 1200.0f);  // jumped to 1500, sliding back
    Frame();
    EXPECT_FALSE(Widget(0).enabled);
    EXPECT_TRUE(Widget(1).enabled);
    // The choice survives a visit to another scene.
    SwitchScene(*game, kSceneTitle);
    Enter();
    EXPECT_EQ(s().current.stageNumber, 2);
}

TEST_F(StageSelectTest, TheHeadsRiseWhileTheStartButtonIsHoveredAndLeaveAfterTheClick) {
    Enter();
    // Hovering the start button at (512, 630) for 21 frames raises both heads. A smaller y is
    // higher on screen.
    Frame(0, 512, 630);
    for (int i = 0; i < 20; ++i) Frame(0, 512, 630);
    const float tavikUp = s().tavikHeadY;
    const float vorskUp = s().vorskHeadY;
    EXPECT_LT(tavikUp, vorskUp);  // tavik's head rises faster
    EXPECT_LT(vorskUp, 800.0f);
    for (int i = 0; i < 40; ++i) Frame(0, 0, 0);
    EXPECT_GT(s().tavikHeadY, tavikUp);  // pointer gone: they sink again
    Frame(0, 512, 630);
    // The start click sets startRequested and puts the fade into state 1.
    Click(512, 630);
    EXPECT_TRUE(s().startRequested);
    EXPECT_EQ(game->fade.state, 1);
    // Over the two frames that follow, tavik's head x is expected to grow by exactly 10. The music
    // fade mode must stay put and the next-stage click must be ignored.
    const float x = s().tavikHeadX;
    const int fadeMode = game->music.fadeMode;
    Frame(1, 752, 260);  // further clicks do nothing
    Frame(-1, 752, 260);
    EXPECT_EQ(s().current.stageNumber, 1);
    EXPECT_EQ(s().tavikHeadX, x + 10.0f);
    EXPECT_EQ(game->music.fadeMode, fadeMode);
}

TEST_F(StageSelectTest, DrawsTheRecordPanelForTheChoice) {
    Clear(game->records, 0, "stage1_normal", true);
    game->records[0].bestScore = 1234;
    game->records[0].bestKills = 0xFFFFFFFFu;  // shown as a single 0
    // Fake digit sheets let score and kill digits be told apart by image path in the draw log.
    test::WriteFile(game.root(), "data\\graphic\\div\\num64_02.txt",
                    test::CrLf({"#DATA", "10", "10", "1", "8", "8"}));
    game.platform->FakeImage("data\\graphic\\div\\num64_02.png", 80, 8);
    test::WriteFile(game.root(), "data\\graphic\\div\\num96_01g_vPress.txt",
                    test::CrLf({"#DATA", "10", "10", "1", "8", "8"}));
    game.platform->FakeImage("data\\graphic\\div\\num96_01g_vPress.png", 80, 8);
    Enter();
    // Sixty frames so the panel slide has settled before the single draw.
    for (int i = 0; i < 60; ++i) Frame();
    game.platform->draws.clear();
    DrawStageSelect(*game, game->stageSelect);
    int scoreDigits = 0;
    int killDigits = 0;
    for (const DrawCall& d : game.platform->draws) {
        if (game.platform->ImagePath(d.handle).find("num64_02") != std::string::npos) ++scoreDigits;
        if (game.platform->ImagePath(d.handle).find("vPress") != std::string::npos) {
            ++killDigits;
            EXPECT_EQ(d.x, 830.0f);
        }
    }
    // A 4-digit score drawn as 10 digit images means the score is expected padded to ten places.
    // The lone kill digit sits at x 830.
    EXPECT_EQ(scoreDigits, 10);
    EXPECT_EQ(killDigits, 1);
}

}  // namespace
}  // namespace mf
