/*
 * Checks the combat geometry helpers: signed angle differences, direction between points, wrapping
 * angles into [0, 6.28318], pose stepping with decaying pushes, pose tweens, inclusive rectangle
 * hits, life bar widths, and picking the nearest living player. WrapAngle is compared bit for bit
 * against a plain subtract-or-add loop, and also checked on inputs where that loop would never
 * end.
 */
#include "combat/geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>

#include "combat/units.h"
#include "media/meters.h"
#include "testkit/testkit.h"

namespace mf {
namespace {

TEST(Geometry, AngleDeltaTakesTheShorterTurn) {
    struct Case {
        float a, b, expected;
    };
    const Case cases[] = {
        {6.0f, 0.2f, 0.48318f},     {0.2f, 6.0f, -0.48318f}, {0.0f, 3.14159f, 3.14159f},
        {3.14159f, 0.0f, 3.14159f},  // the half-turn tie goes to the positive turn both ways
        {1.0f, 2.0f, 1.0f},         {2.0f, 1.0f, -1.0f},     {-1.0f, 1.0f, 2.0f},
        {7.0f, 0.5f, -0.21682f},    {0.0f, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(AngleDelta(c.a, c.b), c.expected, 1e-4f) << c.a << " -> " << c.b;
    }
}

// Angles are measured from the last point pair to the first with y pointing down the screen, so a
// point below gives pi/2 and one above wraps to 3pi/2.
TEST(Geometry, AnglesWrapAndPointTheGameWay) {
    EXPECT_FLOAT_EQ(AngleBetween(10.0f, 0.0f, 0.0f, 0.0f), 0.0f);
    EXPECT_NEAR(AngleBetween(0.0f, 10.0f, 0.0f, 0.0f), 1.5707963f, 1e-6f);  // down the screen
    EXPECT_NEAR(AngleBetween(0.0f, -10.0f, 0.0f, 0.0f), 4.712389f, 1e-5f);  // up: wrapped
    EXPECT_FLOAT_EQ(AngleBetween(3.0f, 3.0f, 3.0f, 3.0f), 0.0f);
    EXPECT_FLOAT_EQ(WrapAngle(-0.5f), 6.28318f - 0.5f);
    EXPECT_FLOAT_EQ(WrapAngle(6.28318f), 6.28318f);  // both ends stay inside
    EXPECT_FLOAT_EQ(WrapAngle(0.0f), 0.0f);
    const float huge = WrapAngle(3.0e30f);
    EXPECT_GE(huge, 0.0f);
    EXPECT_LE(huge, 6.28318f);
}

// The rule's loop, written out plainly: what WrapAngle must give wherever the loop ends.
float WrapByTheLoop(float angle) {
    while (angle > 6.28318f) angle -= 6.28318f;
    while (angle < 0.0f) angle += 6.28318f;
    // Both loops use strict comparisons, so 0 and 6.28318 come back unchanged, which WrapAngle
    // must match.
    return angle;
}

// memcmp compares bits, so a sign of zero or one step of rounding that differs from the loop fails
// the test.
TEST(Geometry, WrapAngleGivesTheLoopsExactResult) {
    std::vector<float> angles = {5000.0f,      -5000.0f,    6.28319f,  12.56636f, 12.566361f,
                                 -6.28318f,    1.0e-30f,    -1.0e-30f, 16.0f,     15.999999f,
                                 32.0f,        1.0e5f,      -1.0e5f,   4.0e6f,    33554431.0f,
                                 -67108860.0f, 134217720.0f};
    std::uint32_t seed = 12345;
    for (int i = 0; i < 400; ++i) {
        // A fixed-seed linear congruential step, so every run tests the same 400 angles.
        seed = seed * 1664525u + 1013904223u;
        // The top 24 bits divided by 2^24 give a value in [0, 1), and the scale 2^0..2^23 spreads
        // the angles over many magnitudes.
        const float unit = static_cast<float>(seed >> 8) / 16777216.0f;     // 0..1
        const float scale = std::ldexp(1.0f, static_cast<int>(seed % 24));  // up to 2^23
        angles.push_back((unit - 0.5f) * 2.0f * scale);
    }
    for (const float a : angles) {
        SCOPED_TRACE(a);
        const float expected = WrapByTheLoop(a);
        const float got = WrapAngle(a);
        EXPECT_EQ(std::memcmp(&got, &expected, sizeof got), 0) << got << " vs " << expected;
    }
}

TEST(Geometry, WrapAngleEndsWhereTheLoopWouldNot) {
    // At these magnitudes subtracting 6.28318 no longer changes the float, so the reference loop
    // would spin forever; WrapAngle must still land in range, and infinities and NaN give 0.
    for (const float a : {3.0e30f, -3.0e30f, 134217728.0f, -2.0e9f}) {
        SCOPED_TRACE(a);
        EXPECT_GE(WrapAngle(a), 0.0f);
        EXPECT_LE(WrapAngle(a), 6.28318f);
    }
    EXPECT_EQ(WrapAngle(std::numeric_limits<float>::infinity()), 0.0f);
    EXPECT_EQ(WrapAngle(-std::numeric_limits<float>::infinity()), 0.0f);
    EXPECT_EQ(WrapAngle(std::numeric_limits<float>::quiet_NaN()), 0.0f);
}

TEST(Geometry, PushesHalveEveryStep) {
    Pose p;
    p.pushX = 4.0f;
    std::vector<float> xs;
    for (int i = 0; i < 4; ++i) {
        AdvancePoseWithPush(p);
        xs.push_back(p.x);
    }
    // Each step adds the push and then halves it: 4, then 4 + 2, then + 1, then + 0.5.
    EXPECT_EQ(xs, (std::vector<float>{4.0f, 6.0f, 7.0f, 7.5f}));
    Pose q;
    q.heading = 1.570795f;
    q.speed = 2.0f;
    AdvancePose(q);
    EXPECT_NEAR(q.x, 0.0f, 1e-5f);
    EXPECT_NEAR(q.y, 2.0f, 1e-5f);
}

// Halfway through 60 steps the numeric fields sit at their midpoints, for example x 100 to 400
// gives 250, while reserved keeps the start value until the final step copies the whole end pose.
TEST(Geometry, TweensStepTowardTheirEnd) {
    PoseTween t;
    t.from = Pose{100, 100, 7, 0, 0, 0.0f, 1.0f};
    t.to = Pose{400, 100, 9, 1, 1, 3.14159f, 2.0f};
    t.current = t.from;
    t.total = 60;
    for (int i = 0; i < 30; ++i) StepPoseTween(t);
    EXPECT_FLOAT_EQ(t.current.x, 250.0f);
    EXPECT_FLOAT_EQ(t.current.heading, 3.14159f / 2);
    EXPECT_FLOAT_EQ(t.current.speed, 1.5f);
    EXPECT_EQ(t.current.reserved, 7u);  // reserved and push are carried, not tweened
    for (int i = 0; i < 30; ++i) StepPoseTween(t);
    EXPECT_EQ(t.current.x, 400.0f);
    EXPECT_EQ(t.current.reserved, 9u);  // the end copies the whole pose
    PoseTween instant;
    instant.to.x = 5.0f;
    StepPoseTween(instant);  // a total of 0 copies the end at once
    EXPECT_EQ(instant.current.x, 5.0f);
    EXPECT_EQ(instant.step, 0u);
}

// The rectangle at (10, 20) with size 100 x 50 covers x 10..110 and y 20..70 including the edges,
// so a point 0.01 outside fails.
TEST(Geometry, RectanglesIncludeTheirEdges) {
    struct Case {
        float px, py;
        int inside;
    };
    for (const Case c : {Case{10, 20, 1}, Case{110, 70, 1}, Case{110.01f, 70, 0},
                         Case{9.99f, 20, 0}, Case{50, 70.5f, 0}, Case{50, 45, 1}}) {
        EXPECT_EQ(PointInRect(10, 20, 100, 50, c.px, c.py), c.inside) << c.px << "," << c.py;
    }
}

TEST(Geometry, LifeBarsFillFifteenPixelsAtFull) {
    struct Case {
        int value, maximum, fillEnd;
    };
    // The fill ends fit 1 + 15 * value / maximum in integer division, for example 5 of 10 gives 1
    // + 7 = 8 and 1 of 3 gives 6; a maximum of 0 gives 1.
    for (const Case c :
         {Case{10, 10, 16}, Case{5, 10, 8}, Case{0, 10, 1}, Case{1, 3, 6}, Case{1, 0, 1}}) {
        test::TestGame game;
        DrawLifeBar(*game, 0x202020, 100, 50, 0xFF0000, c.value, c.maximum);
        const auto& draws = game.platform->draws;
        ASSERT_EQ(draws.size(), 2u);
        EXPECT_EQ(draws[0].x, 101.0f);
        EXPECT_EQ(draws[0].x2, 115);  // a 14 x 2 backing
        EXPECT_EQ(draws[0].y2, 53);
        EXPECT_EQ(draws[1].x2, 100 + c.fillEnd) << c.value << "/" << c.maximum;
        EXPECT_EQ(draws[1].colour, 0xFF0000);
    }
    test::TestGame game;
    // A backing colour of 0 skips the backing draw, leaving only the fill.
    DrawLifeBar(*game, 0, 0, 0, 0xFF, 1, 1);  // colour 0: no backing
    EXPECT_EQ(game.platform->draws.size(), 1u);
}

// Tavik is found through a handle into the live list while Vorsk is stored inline, and each counts
// only while present and not dead or down.
TEST(Geometry, NearestPlayerPrefersVorskOnATie) {
    auto world = std::make_unique<UnitWorld>();
    PlayerUnits& c = world->players;
    EXPECT_EQ(NearestPlayer(*world, 0, 0), nullptr);  // nobody plays yet
    Unit tavik;
    tavik.pose.x = 10.0f;
    c.tavik = world->live.Add(tavik);
    c.tavikPresent = true;
    c.tavikDead = false;
    Unit* tavikUnit = world->live.Get(c.tavik);
    EXPECT_EQ(NearestPlayer(*world, 0, 0), tavikUnit);
    c.vorskPresent = true;
    c.vorskDown = false;
    c.vorsk.pose.x = -10.0f;
    // Both players are 10 away from the origin, and the tie goes to Vorsk; moving the query to x =
    // 1 makes Tavik nearer, 9 against 11.
    EXPECT_EQ(NearestPlayer(*world, 0, 0), &c.vorsk);  // a tie
    EXPECT_EQ(NearestPlayer(*world, 1, 0), tavikUnit);
    c.vorskDown = true;
    EXPECT_EQ(NearestPlayer(*world, -10, 0), tavikUnit);
    c.tavikDead = true;
    EXPECT_EQ(NearestPlayer(*world, -10, 0), nullptr);
}

}  // namespace
}  // namespace mf
