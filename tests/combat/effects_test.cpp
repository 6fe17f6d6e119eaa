/*
 * Exercises the combat effects module end to end: effect definitions are written as text files
 * into a fake game root, loaded with LoadEffectTable or LoadEffectGraphic, spawned into the live
 * list, advanced with UpdateEffects and drawn with DrawEffects, with ReleaseEffectTable clearing
 * both table and live list. The dust tests follow the same order for particles and pushes:
 * optional LoadDustSettings, then SpawnDust, UpdateDust, DrawDust and ResetDust. Every effect here
 * points at one shared animation descriptor and image that the fixture writes before each test, so
 * the tests differ only in the effect definition lines.
 */
#include "combat/effects.h"

#include <gtest/gtest.h>

#include "testkit/testkit.h"

namespace mf {
namespace {

class EffectsTest : public ::testing::Test {
  protected:
    // Writes the shared "twinkle" descriptor and a 32 x 8 PNG that every effect definition in
    // these tests names, so a definition loads only because this runs before the test body.
    void SetUp() override {
        test::WriteFile(game.root(), "data\\graphic\\animation\\twinkle.txt",
                        test::CrLf({"#DATA", "4", "4", "1", "8", "8", "2", "4"}));
        test::WritePng(game.root(), "data\\graphic\\animation\\twinkle.png", 32, 8);
    }
    // Writes an effect definition with the fixed header (animation name, MOTION, END) followed by
    // any extra tag lines, so tags such as #EXTRA_SPREAD_EFFECT always come after the header.
    void Effect(const std::string& name, const std::vector<std::string>& extra, int motion = 0,
                int end = 0) {
        std::vector<std::string> lines = {"#DATA", "twinkle", "MOTION = " + std::to_string(motion),
                                          "END = " + std::to_string(end)};
        lines.insert(lines.end(), extra.begin(), extra.end());
        test::WriteFile(game.root(), "data\\gameDetail\\effectGraphic\\" + name + ".txt",
                        test::CrLf(lines));
    }
    test::TestGame game;
};

// The slot list names "nothing", which has no definition file, so its load fails; "ring" still
// takes index 1 rather than 2, and the unused index 2 stays unloaded.
TEST_F(EffectsTest, TheSlotListFillsTheTableInOrderSkippingFailures) {
    Effect("sparkle", {});
    Effect("ring", {"#EXTRA_DATA_SOUND", "chime"});
    // Registering the chime sound lets the #EXTRA_DATA_SOUND line of "ring" load, which is why
    // spawning "ring" later records a Play sound call.
    game.platform->FakeSound("data\\audio\\se\\chime.wav");
    test::WriteFile(game.root(), "data\\gameDetail\\effectGraphic\\_slotList.txt",
                    test::CrLf({"sparkle", "nothing", "ring"}));
    LoadEffectTable(*game, game->effects);
    EXPECT_STREQ(game->effects.table[0].name, "sparkle");
    EXPECT_STREQ(game->effects.table[1].name, "ring");
    EXPECT_FALSE(game->effects.table[2].loaded);
    EXPECT_EQ(FindEffectGraphic(game->effects, "ring"), &game->effects.table[1]);
    EXPECT_EQ(FindEffectGraphic(game->effects, "nothing"), nullptr);
    const EffectRef ref = FindEffectRef(game->effects, "ring");
    ASSERT_TRUE(ref.valid);
    SpawnEffectRef(*game, game->effects, ref, Pose{});
    EXPECT_EQ(game->effects.live.size(), 1u);
    ASSERT_FALSE(game.platform->soundCalls.empty());
    EXPECT_EQ(game.platform->soundCalls.back().kind, SoundCallKind::Play);
    SpawnEffectRef(*game, game->effects, EffectRef{},
                   Pose{});  // an invalid reference shows nothing
    EXPECT_EQ(game->effects.live.size(), 1u);
    // Release empties the live list as well as the table, so name lookups afterwards return
    // nullptr even for entries that loaded.
    ReleaseEffectTable(*game, game->effects);
    EXPECT_TRUE(game->effects.live.empty());
    EXPECT_EQ(FindEffectGraphic(game->effects, "sparkle"), nullptr);
}

// With #OK_fixAngle present the spawn heading is 0 whatever the pose heading is (2.0 here); with
// only #OK_randomAngle it falls in [0, 6.28318] and at least one of 20 draws must differ from the
// pose heading.
TEST_F(EffectsTest, AFixedAngleWinsOverARandomOne) {
    Effect("fixed", {"#OK_randomAngle", "#OK_fixAngle"});
    Effect("random", {"#OK_randomAngle"});
    EffectGraphic fixed, random;
    ASSERT_EQ(LoadEffectGraphic(*game, "fixed", fixed), 0);
    ASSERT_EQ(LoadEffectGraphic(*game, "random", random), 0);
    Pose pose;
    pose.heading = 2.0f;
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(game->effects.live.Get(SpawnEffect(*game, game->effects, pose, &fixed, 0.0f))
                      ->pose.heading,
                  0.0f);
    bool differs = false;
    for (int i = 0; i < 20; ++i) {
        const float h =
            game->effects.live.Get(SpawnEffect(*game, game->effects, pose, &random, 0.0f))
                ->pose.heading;
        EXPECT_GE(h, 0.0f);
        EXPECT_LE(h, 6.28318f);
        differs = differs || h != 2.0f;
    }
    EXPECT_TRUE(differs);
}

// The spread is COUNT 3, ANGLE 0.6, SPEED 2.0, EXTRA 1.0, so the test expects three copies whose
// headings each move at most 0.3 from the previous one, starting from the pose heading 1.0, and
// speeds within SPEED to SPEED + EXTRA, that is 2..3.
TEST_F(EffectsTest, SpreadCopiesTurnStepByStepWithTheirOwnSpeed) {
    Effect("burst",
           {"#EXTRA_SPREAD_EFFECT", "COUNT = 3", "ANGLE = 0.6", "SPEED = 2.0", "EXTRA = 1.0"}, 1,
           2);
    EffectGraphic burst;
    ASSERT_EQ(LoadEffectGraphic(*game, "burst", burst), 0);
    Pose pose;
    pose.heading = 1.0f;
    pose.x = 50.0f;
    // SpawnEffect returns the handle of the last copy it appends, which the next checks compare
    // with the back of the live list.
    const mf::Effect* last =
        game->effects.live.Get(SpawnEffect(*game, game->effects, pose, &burst, 0.0f));
    ASSERT_EQ(game->effects.live.size(), 3u);
    EXPECT_EQ(last, &game->effects.live.back());
    // Starts at the pose heading so the first copy is measured against the spawn heading.
    float previous = 1.0f;
    for (const mf::Effect& e : game->effects.live) {
        EXPECT_LE(std::fabs(e.pose.heading - previous), 0.3f + 1e-5f);
        previous = e.pose.heading;
        EXPECT_GE(e.pose.speed, 2.0f);
        EXPECT_LE(e.pose.speed, 3.0f);
        EXPECT_EQ(e.pose.x, 50.0f);
    }
    // Copies move along their heading and fade by the animation's alpha step.
    const float startX = game->effects.live.front().pose.x;
    UpdateEffects(game->effects);
    EXPECT_NE(game->effects.live.front().pose.x, startX);
    // One update lowers alpha by 255 / 8 in integer division, 31, giving 224.
    EXPECT_EQ(game->effects.live.front().alpha, 255 - 255 / 8);
}

// Once an effect is marked dead it stays in the live list for one more draw and is removed on the
// next update.
TEST_F(EffectsTest, AnEffectMarkedDeadIsDrawnOnceMore) {
    Effect("once", {});
    EffectGraphic once;
    ASSERT_EQ(LoadEffectGraphic(*game, "once", once), 0);
    const EffectHandle handle = SpawnEffect(*game, game->effects, Pose{}, &once, 0.0f);
    int updates = 0;
    // The cap of 100 keeps a broken dead flag from hanging the test.
    while (!game->effects.live.front().dead && updates < 100) {
        UpdateEffects(game->effects);
        ++updates;
    }
    EXPECT_EQ(updates, 6);  // frames 0..3 at 2 ticks: over on the last frame's first tick
    game.platform->draws.clear();
    DrawEffects(*game, game->effects);
    EXPECT_EQ(game.platform->draws.size(), 1u);
    EXPECT_NE(game->effects.live.Get(handle), nullptr);  // dead but still there this frame
    // Another effect spawned meanwhile keeps its handle when the dead one is removed.
    const EffectHandle later = SpawnEffect(*game, game->effects, Pose{}, &once, 0.0f);
    UpdateEffects(game->effects);
    EXPECT_EQ(game->effects.live.size(), 1u);
    EXPECT_EQ(game->effects.live.Get(handle), nullptr);  // a handle reads as gone, not garbage
    EXPECT_EQ(game->effects.live.Get(later), &game->effects.live.front());
}

// A scatter of 32 moves the start by at most 16 on each axis, so from (100, 100) both coordinates
// must stay within 84..116.
TEST_F(EffectsTest, ScatterMovesTheStartByUpToHalfOnEachAxis) {
    Effect("s", {});
    EffectGraphic s;
    ASSERT_EQ(LoadEffectGraphic(*game, "s", s), 0);
    Pose pose;
    pose.x = 100.0f;
    pose.y = 100.0f;
    for (int i = 0; i < 50; ++i) {
        const mf::Effect* e =
            game->effects.live.Get(SpawnEffect(*game, game->effects, pose, &s, 32.0f));
        EXPECT_GE(e->pose.x, 84.0f);
        EXPECT_LE(e->pose.x, 116.0f);
        EXPECT_GE(e->pose.y, 84.0f);
        EXPECT_LE(e->pose.y, 116.0f);
    }
}

// These spread values are positional rather than KEY = value; a count of -1 becomes 0 and 99999999
// is capped at kMaxSpreadCount.
TEST_F(EffectsTest, HostileSpreadCountsStayBounded) {
    Effect("many", {"#EXTRA_SPREAD_EFFECT", "-1", "0.1", "1", "1"});
    EffectGraphic many;
    ASSERT_EQ(LoadEffectGraphic(*game, "many", many), 0);
    EXPECT_EQ(many.spreadCount, 0u);
    Effect("lots", {"#EXTRA_SPREAD_EFFECT", "99999999", "0.1", "1", "1"});
    EffectGraphic lots;
    ASSERT_EQ(LoadEffectGraphic(*game, "lots", lots), 0);
    EXPECT_EQ(lots.spreadCount, kMaxSpreadCount);
}

// With default settings a burst of strength 1 makes 30 motes, the same 30 per unit that ResetDust
// restores later, plus one push.
TEST(DustTest, ABurstOfOneMakesThirtyMotesAndAPushReaching128Pixels) {
    test::TestGame game;
    SpawnDust(*game, game->effects, 500.0f, 400.0f, 1.0f, 1.0f, 1.0f);
    EXPECT_EQ(game->effects.particles.size(), 30u);
    ASSERT_EQ(game->effects.pushes.size(), 1u);
    for (const DustParticle& p : game->effects.particles) {
        EXPECT_GE(p.alpha, 1.0f);
        EXPECT_LE(p.alpha, 1.4f);
    }
    // Motes 127 pixels away are pushed outward, 129 pixels away they are not.
    game->effects.particles.clear();
    // Three motes placed relative to the push centre (500, 400): 127 pixels right, 129 pixels
    // below, and exactly on the centre.
    game->effects.particles.push_back(DustParticle{true, false, 627.0f, 400.0f, 0, 0, 0, 1.0f});
    game->effects.particles.push_back(DustParticle{true, false, 500.0f, 529.0f, 0, 0, 0, 1.0f});
    game->effects.particles.push_back(
        DustParticle{true, false, 500.0f, 400.0f, 0, 0, 0, 1.0f});  // at the centre
    UpdateDust(game->effects);
    const auto& p = game->effects.particles;
    EXPECT_GT(p[0].velocityX, 0.0f);
    EXPECT_EQ(p[1].velocityY, 0.0f);
    // A mote on the centre gets angle 0, as AngleBetween gives for coincident points, so all of
    // the push goes into velocityX.
    EXPECT_FLOAT_EQ(p[2].velocityX, 12.0f);  // pushed along angle 0 with the full strength
    EXPECT_FLOAT_EQ(game->effects.pushes[0].strength, 0.6f);
    // A push of strength 1 lives 10 frames with the default decay.
    int frames = 1;
    while (!game->effects.pushes.empty() && frames < 100) {
        UpdateDust(game->effects);
        ++frames;
    }
    EXPECT_EQ(frames, 11);  // dead after the 10th update, removed at the 11th
}

TEST(DustTest, BurstSizesAreComputedInSinglePrecision) {
    struct Case {
        float strength;
        std::size_t motes;
    };
    for (const Case c :
         {Case{1.4f, 42}, Case{0.7f, 21}, Case{0.9f, 27}, Case{0.0f, 0}, Case{-2.0f, 0}}) {
        test::TestGame game;
        SpawnDust(*game, game->effects, 0, 0, c.strength, 1.0f, 1.0f);
        EXPECT_EQ(game->effects.particles.size(), c.motes) << c.strength;
    }
}

// With dustEnabled false the spawn calls add nothing and DrawDust draws nothing, but AddDustPush
// still adds a push and one UpdateDust does not remove it.
TEST(DustTest, SwitchedOffDustDoesNothing) {
    test::TestGame game;
    game->effects.dustEnabled = false;
    SpawnDust(*game, game->effects, 10, 10, 1, 1, 1);
    SpawnDustMote(*game, game->effects, 10, 10);
    EXPECT_TRUE(game->effects.particles.empty());
    EXPECT_TRUE(game->effects.pushes.empty());
    AddDustPush(game->effects, 1, 1, 1);  // a plain push has no switch test
    UpdateDust(game->effects);
    DrawDust(*game, game->effects);
    EXPECT_EQ(game->effects.pushes.size(), 1u);
    EXPECT_TRUE(game.platform->draws.empty());
}

// A strength of 1e30 would ask for far more motes than exist, so the burst is capped at
// kMaxMotesPerBurst.
TEST(DustTest, HugeBurstsAreCapped) {
    test::TestGame game;
    SpawnDust(*game, game->effects, 10, 10, 1e30f, 1, 1);
    EXPECT_EQ(static_cast<int>(game->effects.particles.size()), kMaxMotesPerBurst);
}

// The dust file names the "specks" strip, which is loaded from the div graphics folder; its
// descriptor gives the strip count 4, so each mote's cell stays within 0..3.
TEST(DustTest, SettingsComeFromTheDustFileAndTheStripIsDrawnCentred) {
    test::TestGame game;
    test::WriteFile(
        game.root(), "data\\gameDetail\\effectDust\\motes.txt",
        test::CrLf({"#DATA", "specks", "0.5", "-0.25", "10", "0.5", "64", "0.3", "10", "0.9"}));
    test::WriteFile(game.root(), "data\\graphic\\div\\specks.txt",
                    test::CrLf({"#DATA", "4", "4", "1", "8", "8"}));
    test::WritePng(game.root(), "data\\graphic\\div\\specks.png", 32, 8);
    LoadDustSettings(*game, game->effects, "motes");
    const DustSettings& d = game->effects.dust;
    EXPECT_EQ(d.strip.count, 4);
    EXPECT_FLOAT_EQ(d.driftY, -0.25f);
    EXPECT_EQ(d.particlesPerUnit, 10);
    SpawnDust(*game, game->effects, 100, 100, 2.0f, 0.5f, 0.5f);
    EXPECT_EQ(game->effects.particles.size(), 10u);
    for (const DustParticle& p : game->effects.particles) EXPECT_LE(p.cell, 3);
    DrawDust(*game, game->effects);
    EXPECT_EQ(game.platform->draws.size(), 10u);
    EXPECT_EQ(game.platform->draws[0].kind, DrawKind::Rotated);
    // A missing settings file leaves the settings already loaded in place.
    LoadDustSettings(*game, game->effects, "missing");  // nothing changes
    EXPECT_EQ(game->effects.dust.strip.count, 4);
    // Reset brings back the default 30 per unit, clears the motes and releases every image the
    // strip loaded.
    ResetDust(*game, game->effects);
    EXPECT_EQ(game->effects.dust.particlesPerUnit, 30);
    EXPECT_TRUE(game->effects.particles.empty());
    EXPECT_EQ(game.platform->LiveImageCount(), 0);
}

}  // namespace
}  // namespace mf
