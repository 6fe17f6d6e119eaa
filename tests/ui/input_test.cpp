/*
 * Tests per-frame input, cursor and fade updates on the recording platform. A scripted
 * InputSnapshot supplies key and mouse state, and recorded draw calls are inspected. Hold counters
 * count held frames up from 1, read -1 on the release frame and 0 after that. Direction keys
 * become an angle. The cursor switches to a click animation driven by a counter it reads through a
 * pointer, and the fade steps through covering, holding and clearing states.
 */
#include "ui/input.h"

#include <gtest/gtest.h>

#include "platform/key_codes.h"
#include "testkit/testkit.h"

namespace mf {
namespace {

TEST(HoldCounters, PressHoldRelease) {
    HoldCounter c = 0;
    std::vector<int> seen;
    for (bool down : {true, true, true, false, false, true, false}) {
        StepHoldCounter(c, down);
        seen.push_back(c);
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, -1, 0, 1, -1}));
    // From 9999, two held frames end at 10000, so the counter stops there instead of reaching
    // 10001.
    c = 9999;
    StepHoldCounter(c, true);
    StepHoldCounter(c, true);
    EXPECT_EQ(c, 10000);
}

class InputTest : public ::testing::Test {
  protected:
    void Frame(std::initializer_list<int> keysDown) {
        InputSnapshot& s = game.platform->scriptedInput();
        // Every key is cleared first, so only the listed keys are down this frame. The snapshot's
        // mouse fields keep whatever a test set.
        std::fill(std::begin(s.keys), std::end(s.keys), 0);
        for (int k : keysDown) s.keys[k] = 1;
        UpdateInput(game->platform, game->input);
    }
    test::TestGame game;
};

TEST_F(InputTest, DirectionKeysGiveAnAngle) {
    struct Case {
        std::initializer_list<int> keys;
        bool active;
        float angle;
    };
    // Angles are radians with y pointing down: right is 0, down-right π/4, up 3π/2 and up-right
    // 7π/4. D with A cancels, so the key goes inactive and keeps the π from the row before.
    // S+W+Left cancels only the vertical pair and leaves π.
    const Case cases[] = {
        {{kKeyD}, true, 0.0f},
        {{kKeyRight, kKeyDown}, true, 0.7853982f},
        {{kKeyW}, true, 4.7123837f},
        {{kKeyPad8, kKeyPad6}, true, 5.4977822f},
        {{kKeyA}, true, 3.1415927f},
        {{kKeyD, kKeyA}, false, 3.1415927f},  // cancelled: the last angle stays
        {{}, false, 3.1415927f},
        {{kKeyS, kKeyW, kKeyLeft}, true, 3.1415927f},
    };
    for (const Case& c : cases) {
        Frame(c.keys);
        EXPECT_EQ(game->input.moveKeyActive, c.active);
        EXPECT_FLOAT_EQ(game->input.moveKeyAngle, c.angle);
    }
}

TEST_F(InputTest, ActionAndEscapeCountersAndMouseCopies) {
    InputSnapshot& s = game.platform->scriptedInput();
    s.mouseX = 300;
    s.mouseY = -20;
    s.buttons = kMouseLeft | kMouseMiddle;
    s.wheel = 2;
    Frame({kKeyQ, kKeyX, kKeyEscape});
    EXPECT_EQ(game->input.actionCounterA, 1);
    EXPECT_EQ(game->input.actionCounterB, 1);
    EXPECT_EQ(game->input.escCounter, 1);
    EXPECT_EQ(game->input.left, 1);
    EXPECT_EQ(game->input.primary, 1);
    EXPECT_EQ(game->input.middleRaw, 1);
    EXPECT_EQ(game->input.right, 0);
    EXPECT_EQ(game->input.mouseX, 300);
    EXPECT_EQ(game->input.mouseY, -20);
    EXPECT_EQ(game->input.wheel, 2);
    s.buttons = 0;
    // Z keeps counter A held from Q's frame, so it reads 2, while X and Escape, now up, read -1.
    Frame({kKeyZ});
    EXPECT_EQ(game->input.actionCounterA, 2);
    EXPECT_EQ(game->input.actionCounterB, -1);
    EXPECT_EQ(game->input.escCounter, -1);
    EXPECT_EQ(game->input.left, -1);
    EXPECT_EQ(game->input.wheel, 0);  // the wheel was read and cleared
}

class CursorTest : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const char* name : {"cursor_spoon", "cursor_spoon_clicked"}) {
            test::WriteFile(game.root(), std::string("data\\graphic\\animation\\") + name + ".txt",
                            test::CrLf({"#DATA", "4", "4", "1", "8", "8", "3", "4"}));
            test::WritePng(game.root(), std::string("data\\graphic\\animation\\") + name + ".png",
                           32, 8);
        }
        ReloadCursor(*game, game->cursor);
        // The cursor reads the click counter through this pointer, so Step only has to set click.
        game->cursor.clickSource = &click;
    }
    void Step(int counter) {
        click = counter;
        UpdateCursor(game->cursor);
    }
    test::TestGame game;
    HoldCounter click = 0;
};

TEST_F(CursorTest, AClickPlaysTheClickAnimationAndANewClickRestartsIt) {
    CursorState& c = game->cursor;
    Step(0);
    EXPECT_EQ(c.mode, 0);
    Step(1);
    EXPECT_EQ(c.mode, 1);
    for (int i = 0; i < 4; ++i) Step(i + 2);
    EXPECT_EQ(c.clickedPlayer.frame, 1);
    Step(1);  // pressed again while the animation runs
    EXPECT_EQ(c.clickedPlayer.frame, 0);
    EXPECT_EQ(c.clickedPlayer.tick, 0);
    // Frames 0..3 at 3 ticks: it ends on the last frame's second tick from the end.
    int frames = 0;
    // Capped at 100 steps so that a cursor stuck in mode 1 fails instead of looping forever.
    while (c.mode == 1 && frames < 100) {
        Step(0);
        ++frames;
    }
    EXPECT_EQ(frames, 10);
}

TEST_F(CursorTest, TheCursorIsDrawnAtTheMouseUnlessSkippedOnce) {
    game->input.mouseX = 40;
    game->input.mouseY = 50;
    auto& draws = game.platform->draws;
    DrawCursor(*game, game->cursor, game->input.mouseX, game->input.mouseY);
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].x, 40.0f);
    EXPECT_EQ(draws[0].handle, game->cursor.normal.frames[0]);
    // The skip lasts for one call: the next draw adds nothing and the one after draws again.
    game->cursor.skipCursorDraw = true;
    DrawCursor(*game, game->cursor, game->input.mouseX, game->input.mouseY);
    EXPECT_EQ(draws.size(), 1u);
    DrawCursor(*game, game->cursor, game->input.mouseX, game->input.mouseY);
    EXPECT_EQ(draws.size(), 2u);
}

TEST(FadeTest, CoversInTwentyTwoFramesHoldsOneAndClearsInTwentyTwo) {
    ScreenFade f;
    StartFade(f, 0, -kSceneFadeStep);  // the step is kept as its absolute value
    EXPECT_FLOAT_EQ(f.step, 0.046f);
    std::vector<int> states;
    // After 21 updates the level is 21 × 0.046 = 0.966, still below 1, so the first 21 states are
    // 1. The 22nd update gives state 2, and the next gives 3, which lasts until index 44 returns
    // 0.
    for (int i = 0; i < 46; ++i) {
        UpdateFade(f);
        states.push_back(f.state);
    }
    for (int i = 0; i < 21; ++i) EXPECT_EQ(states[static_cast<std::size_t>(i)], 1) << i;
    EXPECT_EQ(states[21], 2);
    EXPECT_EQ(states[22], 3);
    for (int i = 23; i < 44; ++i) EXPECT_EQ(states[static_cast<std::size_t>(i)], 3) << i;
    EXPECT_EQ(states[44], 0);
    EXPECT_EQ(f.level, 0.0f);
}

TEST(FadeTest, StartingAgainRestartsFromZeroAndDrawUsesTheFadeBlend) {
    test::TestGame game;
    ScreenFade& f = game->fade;
    StartFade(f, 0x102030, 0.046f);
    for (int i = 0; i < 10; ++i) UpdateFade(f);
    // Restarting midway resets the level to 0 and the state to 1 instead of continuing from 0.46.
    StartFade(f, 0x102030, 0.046f);
    EXPECT_EQ(f.level, 0.0f);
    EXPECT_EQ(f.state, 1);
    DrawFade(*game, game->fade);
    EXPECT_TRUE(game.platform->draws.empty());  // level 0 draws nothing
    UpdateFade(f);
    UpdateFade(f);
    f.blendKind = 2;
    DrawFade(*game, game->fade);
    const DrawCall& d = game.platform->draws.back();
    EXPECT_EQ(d.kind, DrawKind::Rect);
    EXPECT_EQ(d.x2, 1024);
    EXPECT_EQ(d.y2, 768);
    EXPECT_EQ(d.colour, 0x102030);
    EXPECT_EQ(d.blendMode, 2);
    // Two updates from 0 give 0.092. The blend parameter is that level scaled to 255 and
    // truncated: 23.46 becomes 23.
    EXPECT_EQ(d.blendParam, static_cast<int>(0.092f * 255.0f));
    EXPECT_FALSE(IsFadeCovered(f));
    f.state = 3;
    EXPECT_TRUE(IsFadeCovered(f));
}

}  // namespace
}  // namespace mf
