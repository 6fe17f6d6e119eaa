/*
 * Tests animations, direction sets, grid strips and plain images loaded from a #DATA description
 * plus a PNG that testkit writes under the game root. Each test follows the same order: it loads,
 * advances a player or draws, then frees, and checks frame handles and the fake platform's live
 * image count and draw records. Hostile descriptions must still leave every index within
 * kAnimationFrames and each cap. FreeAnimation must also handle pictures that a scene switch has
 * already deleted.
 */
#include "media/graphics.h"

#include <gtest/gtest.h>

#include "testkit/testkit.h"

namespace mf {
namespace {

// Starts a fresh player at frame 0, tick 0 and records the frame after each advance, so the first
// entry is the state after one step.
std::vector<int> Advance(Animation& a, int steps) {
    AnimationPlayer p{&a, 0, 0};
    std::vector<int> frames;
    for (int i = 0; i < steps; ++i) {
        AdvanceAnimation(p);
        frames.push_back(p.frame);
    }
    return frames;
}

TEST(AnimationAdvance, LoopModesRepeatOrHold) {
    Animation a;
    a.lastFrame = 3;
    a.ticksPerFrame = 2;
    a.loopMode = 1;
    // With two ticks per frame the first advance only counts a tick. Each later frame shows for
    // two steps, and mode 1 wraps from frame 3 back to 0.
    EXPECT_EQ(Advance(a, 10), (std::vector<int>{0, 1, 1, 2, 2, 3, 3, 0, 0, 1}));
    a.loopMode = 4;
    // Mode 4 holds on the last frame instead of wrapping.
    EXPECT_EQ(Advance(a, 10), (std::vector<int>{0, 1, 1, 2, 2, 3, 3, 3, 3, 3}));
    a.loopMode = 7;  // any other mode stays put
    EXPECT_EQ(Advance(a, 4), (std::vector<int>{0, 0, 0, 0}));
    // A default player has no animation, so advancing it must neither fail nor move.
    AnimationPlayer none;
    AdvanceAnimation(none);  // a player without an animation does nothing
    EXPECT_EQ(none.frame, 0);
}

class AnimationFiles : public ::testing::Test {
  protected:
    test::TestGame game;
    void Describe(const std::string& name, const std::vector<std::string>& lines, int w, int h) {
        test::WriteFile(game.root(), "data\\graphic\\animation\\" + name + ".txt",
                        test::CrLf(lines));
        if (w > 0) test::WritePng(game.root(), "data\\graphic\\animation\\" + name + ".png", w, h);
    }
    // Counts leading frames that got a picture, stopping at the first kNoImage or at the
    // kAnimationFrames cap.
    int Frames(const Animation& a) {
        int n = 0;
        while (n < kAnimationFrames && a.frames[n] != kNoImage) ++n;
        return n;
    }
};

TEST_F(AnimationFiles, LoadsFramesAndTiming) {
    // N gives 6 frames, so lastFrame is 5. T and L give the ticks per frame and the loop mode. The
    // 24x16 picture holds 3 columns by 2 rows of 8x8 cells.
    Describe("spin", {"#DATA", "N = 6", "C = 3", "R = 2", "W = 8", "H = 8", "T = 5", "L = 4"}, 24,
             16);
    Animation a;
    ASSERT_EQ(LoadAnimation(*game, "spin", a), 0);
    EXPECT_TRUE(a.loaded);
    EXPECT_STREQ(a.name, "spin");
    EXPECT_EQ(Frames(a), 6);
    EXPECT_EQ(a.lastFrame, 5);
    EXPECT_EQ(a.ticksPerFrame, 5);
    EXPECT_EQ(a.loopMode, 4);
    // Integer division makes this 8.
    EXPECT_EQ(a.alphaStep, 255 / 30);
    // Freeing gives the pictures back and empties the frame list but keeps the name and timing.
    FreeAnimation(*game, a);
    EXPECT_EQ(game.platform->LiveImageCount(), 0);
    EXPECT_EQ(Frames(a), 0);
    EXPECT_STREQ(a.name, "spin");  // name and timing stay
}

TEST_F(AnimationFiles, HostileDescriptionsStayInBounds) {
    struct Case {
        std::vector<std::string> lines;
        int w, h;
        int frames;  // frames that got pictures
        int lastFrame;
    };
    // The values come without keys, read in order. Frame counts are capped at 64 pictures. When no
    // cell fits, lastFrame still follows N. Zero or negative counts fall to a single frame, and
    // zero or negative ticks are raised to at least 1.
    const Case cases[] = {
        {{"#DATA", "500", "100", "5", "1", "1", "2", "1"}, 100, 5, 64, 63},  // capped at 64
        {{"#DATA", "4", "0", "1", "8", "8", "2", "1"}, 32, 8, 0, 3},         // no columns
        {{"#DATA", "4", "4", "1", "-8", "8", "2", "1"}, 32, 8, 0, 3},        // negative size
        {{"#DATA", "4", "4", "1", "64", "64", "2", "1"}, 32, 8, 0, 3},       // cells too big
        {{"#DATA", "0", "1", "1", "8", "8", "0", "1"}, 8, 8, 1, 0},          // 0 frames, 0 ticks
        {{"#DATA", "-3", "1", "1", "8", "8", "-1", "4"}, 8, 8, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines[1] + " " + c.lines[2] + " " + c.lines[4]);
        Describe("bad", c.lines, c.w, c.h);
        Animation a;
        ASSERT_EQ(LoadAnimation(*game, "bad", a), 0);  // a broken picture is not detected
        EXPECT_EQ(Frames(a), c.frames);
        EXPECT_EQ(a.lastFrame, c.lastFrame);
        EXPECT_GE(a.ticksPerFrame, 1);
        EXPECT_GE(a.alphaStep, 1);
        // 200 advances and a draw with missing pictures must keep the frame within [0,
        // kAnimationFrames) and not fail.
        AnimationPlayer p{&a, 0, 0};
        for (int i = 0; i < 200; ++i) AdvanceAnimation(p);
        EXPECT_GE(p.frame, 0);
        EXPECT_LT(p.frame, kAnimationFrames);
        DrawAnimationPlayer(*game, p, 1.0f, 1.0f, 0.0f, 1.0f);
        FreeAnimation(*game, a);
    }
}

// named becomes true once the file is found, even if no #DATA tag follows.
TEST_F(AnimationFiles, MissingFileOrTag) {
    Animation a;
    EXPECT_EQ(LoadAnimation(*game, "nothing", a), -1);
    EXPECT_FALSE(a.named);
    Describe("untagged", {"N = 3"}, 8, 8);
    EXPECT_EQ(LoadAnimation(*game, "untagged", a), -1);
    EXPECT_TRUE(a.named);  // named as soon as the file was found
    EXPECT_FALSE(a.loaded);
}

// DeleteAllImages plays the part of a scene switch. Afterwards FreeAnimation must only reset its
// record, leaving the one new image live.
TEST_F(AnimationFiles, FreeingAfterASceneSwitchOnlyClearsTheRecord) {
    Describe("spin", {"#DATA", "2", "2", "1", "8", "8", "1", "1"}, 16, 8);
    Animation a;
    ASSERT_EQ(LoadAnimation(*game, "spin", a), 0);
    const auto oldFrame = a.frames[0];
    game.platform->DeleteAllImages();
    game.platform->FakeImage("other.png", 1, 1);
    const auto other = game.platform->LoadImage("other.png");
    FreeAnimation(*game, a);
    EXPECT_EQ(a.frames[0], kNoImage);
    EXPECT_NE(other, oldFrame);  // handles are never reused, so nothing else was freed
    EXPECT_EQ(game.platform->LiveImageCount(), 1);
}

// The direction tests use an 8-frame 32x4 strip of 4x4 cells with 3 ticks per frame and loop mode
// 1.
class AnimationSets : public AnimationFiles {
  protected:
    AnimationSet set;
    void LoadEightFrames(const std::string& dirLines1, const std::string& dirLines2) {
        // Here #DIR_DATA comes before #DATA, while other tests put it after, so both block orders
        // must load.
        Describe("walker",
                 {"#DIR_DATA", dirLines1, dirLines2, "#DATA", "8", "8", "1", "4", "4", "3", "1"},
                 32, 4);
        ASSERT_EQ(LoadAnimationSet(*game, set, "walker"), 0);
    }
};

TEST_F(AnimationSets, FramesAreSharedOutAmongDirections) {
    LoadEightFrames("COUNT = 4", "QUADRANTS = 0");
    EXPECT_EQ(set.directionMode, 4);
    EXPECT_EQ(set.lastFramePerDirection, 1);
    // Frames are dealt out in consecutive runs: direction 1 starts with the picture after
    // direction 0's last.
    EXPECT_EQ(Number(set.directions[1].frames[0]), Number(set.directions[0].frames[1]) + 1);
    // 8 frames over 4 directions give 2 each, so a third frame and a fifth direction stay empty.
    EXPECT_EQ(set.directions[3].frames[2], kNoImage);
    EXPECT_EQ(set.directions[4].frames[0], kNoImage);
}

TEST_F(AnimationSets, HeadingsChooseDirections) {
    struct Case {
        const char* quadrants;
        const char* count;
        float heading;
        int direction;
    };
    const Case cases[] = {
        {"0", "4", 0.8f, 1},     {"1", "4", 0.8f, 0},  {"0", "4", 0.0f, 0},
        {"0", "4", 5.5f, 0},     {"0", "4", 3.9f, 2},  {"0", "4", 4.7f, 3},
        {"1", "4", 6.28318f, 0}, {"1", "4", 2.0f, 1},  {"1", "4", 4.0f, 2},
        {"0", "8", 0.0f, 0},     {"0", "8", 0.8f, 1},  {"0", "8", 6.1f, 0},
        {"0", "8", 3.14159f, 4}, {"0", "8", -7.0f, 0}, {"0", "0", 2.0f, 0},
        {"0", "4", 7.0f, 0},  // wrapped first: 0.717 is right
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.count) + "/" + c.quadrants + " at " + std::to_string(c.heading));
        // Each case reloads into the same member, so the set is reset first.
        set = AnimationSet{};
        Describe("walker",
                 {"#DATA", "8", "8", "1", "4", "4", "3", "1", "#DIR_DATA", c.count, c.quadrants},
                 32, 4);
        ASSERT_EQ(LoadAnimationSet(*game, set, "walker"), 0);
        AnimationSetPlayer p{&set, 0, 0, 0, 0};
        AdvanceAnimationSet(p, c.heading);
        // Negative headings are only run, not checked, because a negative heading keeps the
        // current direction.
        if (c.heading >= 0.0f) {
            EXPECT_EQ(p.direction, c.direction);
        }
        FreeAnimationSet(*game, set);
    }
}

TEST_F(AnimationSets, ChangingSectorRestartsAndANegativeHeadingStands) {
    LoadEightFrames("4", "0");  // 2 frames per direction, 3 ticks each
    AnimationSetPlayer p{&set, 0, 0, 0, 0};
    // Three ticks at frame 0 move the player on to frame 1.
    for (int i = 0; i < 3; ++i) AdvanceAnimationSet(p, 0.0f);
    EXPECT_EQ(p.frame, 1);
    // A change of sector restarts the frame and the tick at 0.
    AdvanceAnimationSet(p, 1.6f);  // now facing down
    EXPECT_EQ(p.direction, 1);
    EXPECT_EQ(p.frame, 0);
    EXPECT_EQ(p.tick, 0);
    // A negative heading stands: neither the direction nor the frame advances.
    for (int i = 0; i < 5; ++i) {
        AdvanceAnimationSet(p, -1.0f);
        EXPECT_EQ(p.direction, 1);
        EXPECT_EQ(p.frame, 0);
    }
}

// Three directions are rejected. The frames already loaded must be released and loaded left false.
TEST_F(AnimationSets, AWrongDirectionCountFailsAndGivesThePicturesBack) {
    Describe("walker", {"#DATA", "8", "8", "1", "4", "4", "3", "1", "#DIR_DATA", "3", "0"}, 32, 4);
    EXPECT_EQ(LoadAnimationSet(*game, set, "walker"), -1);
    EXPECT_FALSE(set.loaded);
    EXPECT_EQ(game.platform->LiveImageCount(), 0);
}

// Only 4 of the 7 pictures are used, one per direction. The 3 left over must already be released
// after loading.
TEST_F(AnimationSets, FramesBeyondTheLastWholeDirectionAreReleased) {
    Describe("odd", {"#DATA", "7", "7", "1", "4", "4", "1", "1", "#DIR_DATA", "4", "0"}, 28, 4);
    ASSERT_EQ(LoadAnimationSet(*game, set, "odd"), 0);
    EXPECT_EQ(set.lastFramePerDirection, 0);  // 7 / 4 = 1 frame each
    EXPECT_EQ(game.platform->LiveImageCount(), 4);
    FreeAnimationSet(*game, set);
    EXPECT_EQ(game.platform->LiveImageCount(), 0);
}

class GridStrips : public ::testing::Test {
  protected:
    test::TestGame game;
    void Describe(const std::vector<std::string>& lines, int w, int h) {
        test::WriteFile(game.root(), "data\\graphic\\div\\g.txt", test::CrLf(lines));
        test::WritePng(game.root(), "data\\graphic\\div\\g.png", w, h);
    }
};

TEST_F(GridStrips, LoadCapAndFailures) {
    GridStrip s;
    // Ten 8x8 cells in 5 columns by 2 rows fit the 40x16 picture exactly, so cells[10] stays
    // empty.
    Describe({"#DATA", "10", "5", "2", "8", "8"}, 40, 16);
    ASSERT_EQ(LoadGridStrip(*game, s, "g"), 0);
    EXPECT_EQ(s.count, 10);
    EXPECT_NE(s.cells[9], kNoImage);
    EXPECT_EQ(s.cells[10], kNoImage);
    FreeGridStrip(*game, s);
    EXPECT_EQ(game.platform->LiveImageCount(), 0);

    // 200 one-pixel columns offer 200 cells, but the count is capped at 128.
    Describe({"#DATA", "500", "200", "1", "1", "1"}, 200, 1);
    ASSERT_EQ(LoadGridStrip(*game, s, "g"), 0);
    EXPECT_EQ(s.count, 128);
    FreeGridStrip(*game, s);

    // Unlike animations, a grid strip whose cells don't fit fails. Zero columns, a negative width,
    // a zero count or no #DATA tag fail too, each leaving count 0.
    for (const auto& lines : std::vector<std::vector<std::string>>{
             {"#DATA", "10", "5", "2", "16", "16"},  // larger than the picture
             {"#DATA", "10", "0", "2", "8", "8"},
             {"#DATA", "10", "5", "2", "-8", "8"},
             {"#DATA", "0", "5", "2", "8", "8"},
             {"N = 3"}}) {
        Describe(lines, 40, 16);
        EXPECT_EQ(LoadGridStrip(*game, s, "g"), -1);
        EXPECT_FALSE(s.loaded);
        EXPECT_EQ(s.count, 0);
    }
    // Indexes outside 0 to 127 give kNoImage rather than reading past the cells.
    EXPECT_EQ(GridCell(s, -1), kNoImage);
    EXPECT_EQ(GridCell(s, 128), kNoImage);
}

TEST(PlainImages, DrawCentredAtTruncatedPositions) {
    test::TestGame game;
    test::WritePng(game.root(), "data\\graphic\\plain\\logo.png", 10, 6);
    PlainImage image;
    ASSERT_EQ(LoadPlainImage(*game, image, "logo"), 0);
    SetBlend(*game, 2, 77);
    // Positions are truncated toward zero, so 100.9 gives 100 and -3.7 gives -3. SetBlend's mode
    // and parameter carry into the draw and stay in game->blend.
    DrawPlainImage(*game, image, 100.9f, -3.7f, 1.5f);
    const DrawCall& d = game.platform->draws.back();
    EXPECT_EQ(d.kind, DrawKind::Rotated);
    EXPECT_EQ(d.x, 100.0f);
    EXPECT_EQ(d.y, -3.0f);
    EXPECT_EQ(d.scale, 1.5);
    EXPECT_EQ(d.blendMode, 2);
    EXPECT_EQ(d.blendParam, 77);
    EXPECT_EQ(game->blend.mode, 2);
    // A failed load also clears the handle left by the earlier successful one.
    EXPECT_EQ(LoadPlainImage(*game, image, "missing"), -1);
    EXPECT_FALSE(image.loaded);
    EXPECT_EQ(image.handle, kNoImage);
}

}  // namespace
}  // namespace mf
