/*
 * Tests for the bullet system: loading bullet definitions from text files, the movement routines,
 * the hit routines against list units and the two player characters, lifetime expiry with
 * extra-bullet release, and whether the band-window unit search matches the plain walk. The
 * BulletsTest fixture rebuilds a UnitWorld per case, writes bullet definitions straight into its
 * table with Def, fires them with Fire and advances them with Update, which runs UpdateBullets
 * over a fresh UnitContext. Tests that expect hits call Index after spawning, so UpdateBullets
 * sees a y-sorted list with its band index built. The last part builds two worlds from one seed
 * that differ only in fastScan, runs the same frames in both and compares them field by field.
 */
#include "combat/bullets.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "combat/geometry.h"
#include "combat/units.h"
#include "combat/walls.h"
#include "testkit/testkit.h"

namespace mf {
namespace {

using Lines = std::vector<std::string>;

// Fixture holding a test game, a heap-held world that NewWorld can swap out, and an empty wall
// grid that every Update passes to the bullets.
class BulletsTest : public ::testing::Test {
  protected:
    // The constructor ends in NewWorld, so each test begins with the two unit definitions in slots
    // 0 and 1.
    BulletsTest() : world(std::make_unique<UnitWorld>()) { NewWorld(); }

    // A fresh world with an enemy definition (kind 1, radius 10, life 100, defence 4) in slot 0
    // and a character definition (kind 0, radius 10) in slot 1.
    void NewWorld() {
        // Replacing the world ends the life of every UnitDef, BulletDef, Unit and Bullet reference
        // taken from the old one, so loops call NewWorld before they take new references.
        world = std::make_unique<UnitWorld>();
        world->live.Reserve(256);  // the references the tests hold stay good
        UnitDef& enemy = world->defs[0];
        enemy.loaded = true;
        enemy.kind = kUnitKindEnemy;
        enemy.radius = 10.0f;
        enemy.baseLife = enemy.baseMaxLife = 100;
        enemy.baseDefence = 4;
        enemy.baseExperience = 5;
        UnitDef& character = world->defs[1];
        // The character copies every enemy field (loaded, radius 10, life 100, experience) and
        // then changes only kind, name and defence; with defence 0 a 10-damage bullet takes tavik
        // and vorsk from 100 to 90.
        character = enemy;
        character.kind = kUnitKindPlayer;
        CopyName(character.name, "tavik");
        character.baseDefence = 0;
    }

    // Marks a bullet table slot loaded and names it "b" plus the slot number; move and hit are
    // routine numbers mapped through BulletMoveRoutineFor and BulletHitRoutineFor. Damage, extra
    // bullet and routine data keep the values of the fresh world, and callers set them on the
    // returned reference.
    BulletDef& Def(int slot, float radius, float speed, int lifetime, int move, int hit) {
        BulletDef& d = world->bulletDefs.defs[slot];
        d.loaded = true;
        CopyName(d.name, ("b" + std::to_string(slot)).c_str());
        d.radius = radius;
        d.speed = speed;
        d.lifetime = lifetime;
        d.moveRoutine = BulletMoveRoutineFor(move);
        d.hitRoutine = BulletHitRoutineFor(hit);
        return d;
    }

    // Wraps SpawnBullet, whose argument order is definition, target x and y, 0, position x and y,
    // 0, heading, level, side, owner. Tests use the returned reference at once, before anything
    // else is spawned.
    Bullet& Fire(const BulletDef& def, float x, float y, float heading = 0.0f,
                 int side = kPlayerSide, int level = 1, int ownerPlayer = kPlayerNone,
                 float targetX = 0.0f, float targetY = 0.0f) {
        return *SpawnBullet(world->bullets, &def, targetX, targetY, 0, x, y, 0, heading, level,
                            side, ownerPlayer);
    }

    // Units are held by handle: sorting the list moves them.
    Handle Spawn(float x, float y, int defSlot = 0) {
        Pose p;
        p.x = x;
        p.y = y;
        const Handle h = SpawnUnit(*game, game->effects, *world, p, &world->defs[defSlot], 1);
        // Every unit the tests spawn is marked as already on screen before any bullet update sees
        // it.
        U(h).notYetOnScreen = false;
        return h;
    }
    // Resolves the handle on each call, so callers call U again after Index instead of keeping the
    // Unit reference.
    Unit& U(Handle h) { return *world->live.Get(h); }

    // The list as a unit update leaves it: sorted by y, the band index built.
    void Index() {
        // The sort is stable, so units that share a y keep their spawn order, and two worlds built
        // alike sort alike.
        world->live.StableSortBy([](const Unit& u) { return u.pose.y; });
        RebuildBandIndex(*world);
    }

    // tavik is a list unit made from the character definition in slot 1; the flags make it present
    // and alive, so enemy bullets may pick it.
    Handle MakeTavik(float x, float y) {
        world->players.tavik = Spawn(x, y, 1);
        world->players.tavikPresent = true;
        world->players.tavikDead = false;
        return world->players.tavik;
    }

    // vorsk lives inside PlayerUnits, not the unit list, so the returned reference survives Index
    // but not NewWorld.
    Unit& MakeVorsk(float x, float y) {
        PlayerUnits& p = world->players;
        // InitUnit fills vorsk from the character definition: life 100, defence 0.
        InitUnit(&world->defs[1], 1, p.vorsk);
        p.vorsk.pose.x = x;
        p.vorsk.pose.y = y;
        p.vorskPresent = true;
        p.vorskDown = false;
        return p.vorsk;
    }

    // Each frame is one UpdateBullets call on a context built from the game, its effects, the
    // empty walls and the current world.
    void Update(int frames = 1) {
        UnitContext cx{*game, game->effects, walls, *world};
        for (int i = 0; i < frames; ++i) UpdateBullets(cx);
    }

    test::TestGame game;
    std::unique_ptr<UnitWorld> world;
    WallGrid walls;
};

// --- Definitions -------------------------------------------------------------------------

void WriteBullet(const std::filesystem::path& root, const std::string& name, const Lines& lines) {
    test::WriteFile(root, "data\\gameDetail\\bullet\\" + name + ".txt", test::CrLf(lines));
}

// A minimal #DATA block: its second line is the picture name, UNUSED is a key the loader passes
// over, and move and hit default to routines 10 and 2.
Lines BulletData(const std::string& move = "10", const std::string& hit = "2") {
    return {"#DATA",       "bulletPic",  "RADIUS = 6.5", "UNUSED = 99",    "SPEED = 4.25",
            "DAMAGE = 12", "GROWTH = 3", "LIFE = 45",    "MOVE = " + move, "HIT = " + hit};
}

// The effect table is loaded and the sound faked first, so the file's "spark" and "tick" entries
// resolve and set effect.valid and sound.valid.
TEST_F(BulletsTest, TheBulletFileFillsTheDefinition) {
    test::WriteFile(game.root(), "data\\gameDetail\\effectGraphic\\spark.txt",
                    test::CrLf({"#DATA", "none", "0", "0"}));
    test::WriteFile(game.root(), "data\\gameDetail\\effectGraphic\\_slotList.txt",
                    test::CrLf({"spark"}));
    LoadEffectTable(*game, game->effects);
    game.platform->FakeSound("data\\audio\\se\\tick.wav");
    Lines full = BulletData();
    full.insert(full.begin(), "#OK_fixedDispAngle");  // anywhere in the file
    // Each routine block is a SLOT line, three integers and three reals. SLOT 1 fills block 1;
    // SLOT 9 fills block 0 with 4..6, and the later SLOT 0 overwrites it with 7..9.
    full.insert(full.end(), {"#EXTRA_DATA_ROUTINE_DATA",
                             "SLOT = 1",
                             "1",
                             "2",
                             "3",
                             "0.1",
                             "0.2",
                             "0.3",
                             "#EXTRA_DATA_ROUTINE_DATA",
                             "SLOT = 9",
                             "4",
                             "5",
                             "6",
                             "0.4",
                             "0.5",
                             "0.6",
                             "#EXTRA_DATA_ROUTINE_DATA",
                             "SLOT = 0",
                             "7",
                             "8",
                             "9",
                             "0.7",
                             "0.8",
                             "0.9",
                             "#EXTRA_DATA_EXTRABULLET_MULTIWAYS",
                             "WAYS = 3",
                             "STEP = 0.5",
                             "#EXTRA_DATA_EXTRABULLET",
                             "shard",
                             "ON EXPIRE = 1",
                             "ON HIT = 2",
                             "#EXTRA_DATA_EFFECT",
                             "spark",
                             "#EXTRA_DATA_SOUND",
                             "tick"});
    WriteBullet(game.root(), "full", full);
    BulletDef f;
    // LoadBulletDef returns 0 on success and -1 when the file is missing or has no #DATA marker,
    // as the end of this test shows.
    ASSERT_EQ(LoadBulletDef(*game, game->effects, f, "full"), 0);
    EXPECT_TRUE(f.loaded);
    EXPECT_STREQ(f.name, "full");
    EXPECT_FLOAT_EQ(f.radius, 6.5f);
    EXPECT_FLOAT_EQ(f.speed, 4.25f);
    EXPECT_EQ(f.baseDamage, 12);
    EXPECT_EQ(f.damageGrowth, 3);
    EXPECT_EQ(f.lifetime, 45);
    EXPECT_EQ(f.moveRoutine, BulletMoveRoutineFor(10));
    EXPECT_EQ(f.hitRoutine, BulletHitRoutineFor(2));
    EXPECT_TRUE(f.fixedDisplayAngle);
    // Slot 1 is block 1, anything else block 0, and the later block 0 wins.
    EXPECT_EQ(f.routineData[1].ints[0], 1);
    EXPECT_FLOAT_EQ(f.routineData[1].reals[2], 0.3f);
    EXPECT_EQ(f.routineData[0].ints[0], 7);
    EXPECT_FLOAT_EQ(f.routineData[0].reals[1], 0.8f);
    EXPECT_EQ(f.extraBulletName.isSet, 1);
    EXPECT_STREQ(f.extraBulletName.text, "shard");
    EXPECT_TRUE(f.extraOnExpire);
    EXPECT_FALSE(f.extraOnHit);  // only 1 counts
    EXPECT_TRUE(f.extraMultiway);
    EXPECT_EQ(f.extraWays, 3);
    EXPECT_FLOAT_EQ(f.extraWayStep, 0.5f);
    EXPECT_TRUE(f.effect.valid);
    EXPECT_TRUE(f.sound.valid);
    // Damage grows by damageGrowth per level above 1: 12 + (4 - 1) x 3 = 21.
    EXPECT_EQ(BulletDamage(f, 1), 12);
    EXPECT_EQ(BulletDamage(f, 4), 21);

    // Without the extra-bullet block its fan block means nothing; unknown routines are none.
    Lines bare = BulletData("7", "3");
    bare.insert(bare.end(), {"#EXTRA_DATA_EXTRABULLET_MULTIWAYS", "WAYS = 3", "STEP = 0.5"});
    WriteBullet(game.root(), "bare", bare);
    BulletDef b;
    ASSERT_EQ(LoadBulletDef(*game, game->effects, b, "bare"), 0);
    // Routine numbers 7 and 3 have no routine, so both pointers are null.
    EXPECT_EQ(b.moveRoutine, nullptr);
    EXPECT_EQ(b.hitRoutine, nullptr);
    EXPECT_FALSE(b.fixedDisplayAngle);
    EXPECT_EQ(b.extraBulletName.isSet, 0);
    EXPECT_FALSE(b.extraMultiway);
    // With no multiway setting in effect, the way count stays at its default of 1.
    EXPECT_EQ(b.extraWays, 1);
    EXPECT_FALSE(b.effect.valid);
    EXPECT_FALSE(b.sound.valid);

    // A file without a #DATA line is refused, the same way a file that does not exist is.
    WriteBullet(game.root(), "nodata", {"RADIUS = 3"});
    EXPECT_EQ(LoadBulletDef(*game, game->effects, b, "nodata"), -1);
    EXPECT_EQ(LoadBulletDef(*game, game->effects, b, "absent"), -1);
}

// Names given in extra-bullet blocks are bound to table entries only after the whole slot list has
// loaded. That lets a bullet name one that loads later, two bullets name each other, or a bullet
// name itself.
TEST_F(BulletsTest, ExtraBulletsAreBoundByNameOnceEveryBulletIsLoaded) {
    auto withExtra = [](const std::string& extra) {
        Lines l = BulletData("1", "1");
        l.insert(l.end(), {"#EXTRA_DATA_EXTRABULLET", extra, "1", "0"});
        return l;
    };
    WriteBullet(game.root(), "shell", withExtra("shard"));  // named before it is loaded
    WriteBullet(game.root(), "shard", withExtra("shell"));  // and back again
    WriteBullet(game.root(), "dud", withExtra("ghost"));    // never loaded
    WriteBullet(game.root(), "self", withExtra("self"));
    test::WriteFile(game.root(), "data\\gameDetail\\bullet\\_slotList.txt",
                    test::CrLf({"shell", "missing", "shard", "dud", "self"}));
    BulletTable& t = world->bulletDefs;
    LoadBulletDefs(*game, game->effects, t);
    EXPECT_STREQ(t.defs[0].name, "shell");
    EXPECT_STREQ(t.defs[1].name, "shard");  // the failed name took no slot
    EXPECT_STREQ(t.defs[2].name, "dud");
    EXPECT_STREQ(t.defs[3].name, "self");
    EXPECT_FALSE(t.defs[4].loaded);
    // shell and shard point at each other, which only works if binding waits until both are
    // loaded.
    EXPECT_EQ(t.defs[0].extraBullet, &t.defs[1]);
    EXPECT_EQ(t.defs[1].extraBullet, &t.defs[0]);
    // "ghost" never loaded, so dud keeps a null extra bullet.
    EXPECT_EQ(t.defs[2].extraBullet, nullptr);
    EXPECT_EQ(t.defs[3].extraBullet, &t.defs[3]);
    EXPECT_EQ(FindBulletDef(t, "shard"), &t.defs[1]);
    EXPECT_EQ(FindBulletDef(t, "missing"), nullptr);

    // A bullet whose extra bullet never loaded releases nothing and shows nothing.
    Fire(t.defs[2], 100, 100).lifetime = 0;
    Update();
    EXPECT_EQ(world->bullets.live.size(), 1u);

    // ClearBullets empties the live list and resets the table: each slot is unloaded, its extra
    // bullet cleared and its way count back to 1.
    ClearBullets(*game, t, world->bullets);
    EXPECT_TRUE(world->bullets.live.empty());
    EXPECT_FALSE(t.defs[0].loaded);
    EXPECT_EQ(t.defs[0].extraBullet, nullptr);
    EXPECT_EQ(t.defs[0].extraWays, 1);
}

// --- Movement ----------------------------------------------------------------------------

TEST_F(BulletsTest, MovementRoutinesOneTick) {
    // A bullet at (100, 100) heading `heading` with its definition's speed, its target point at
    // (tx, ty); where it is after one update.
    struct Case {
        const char* what;
        int routine;
        float defSpeed, heading;
        int int0;
        float reals[3];
        float tx, ty;
        float x, y, newHeading, newSpeed, scale;
    };
    // Displacement of a speed-2 bullet after turning 0.05 rad. The target (100, 300) lies straight
    // down from (100, 100), a quarter turn away and far beyond the 0.05 limit, so routine 10 turns
    // exactly 0.05 and then moves.
    const float c05 = std::cos(0.05f) * 2.0f, s05 = std::sin(0.05f) * 2.0f;
    // Traces: 5 adds real 1 to speed before moving (2 + 0.5 = 2.5); 6 multiplies by 1 - real 0 (2
    // x 0.75 = 1.5); 15 turns only while speed is below real 2 but speeds up either way; 20 moves
    // 0.25 of the way to (200, 300), giving (125, 150); 100 adds speed 0.1 to scale and does not
    // move.
    const Case cases[] = {
        {"1 flies", 1, 2.0f, 0.0f, 0, {}, 0, 0, 102.0f, 100.0f, 0.0f, 2.0f, 1.0f},
        {"1 along its heading",
         1,
         2.0f,
         1.570795f,
         0,
         {},
         0,
         0,
         100.0f,
         102.0f,
         1.570795f,
         2.0f,
         1.0f},
        {"5 speeds up first",
         5,
         2.0f,
         0.0f,
         0,
         {0, 0.5f, 0},
         0,
         0,
         102.5f,
         100.0f,
         0.0f,
         2.5f,
         1.0f},
        {"6 slows by a share first",
         6,
         2.0f,
         0.0f,
         0,
         {0.25f, 0, 0},
         0,
         0,
         101.5f,
         100.0f,
         0.0f,
         1.5f,
         1.0f},
        {"10 turns at most real 0 toward the target",
         10,
         2.0f,
         0.0f,
         0,
         {0.05f, 0, 0},
         100,
         300,
         100 + c05,
         100 + s05,
         0.05f,
         2.0f,
         1.0f},
        {"15 turns while slower than real 2",
         15,
         2.0f,
         0.0f,
         0,
         {0.05f, 0.5f, 5.0f},
         100,
         300,
         100 + std::cos(0.05f) * 2.5f,
         100 + std::sin(0.05f) * 2.5f,
         0.05f,
         2.5f,
         1.0f},
        {"15 runs straight once fast enough",
         15,
         2.0f,
         0.0f,
         0,
         {0.05f, 0.5f, 1.0f},
         100,
         300,
         102.5f,
         100.0f,
         0.0f,
         2.5f,
         1.0f},
        {"16 is 15 with motes",
         16,
         2.0f,
         0.0f,
         100,
         {0.05f, 0.5f, 5.0f},
         100,
         300,
         100 + std::cos(0.05f) * 2.5f,
         100 + std::sin(0.05f) * 2.5f,
         0.05f,
         2.5f,
         1.0f},
        {"20 eases by the definition's speed",
         20,
         0.25f,
         1.0f,
         0,
         {},
         200,
         300,
         125.0f,
         150.0f,
         1.0f,
         0.25f,
         1.0f},
        {"100 grows in place", 100, 0.1f, 0.0f, 0, {}, 0, 0, 100.0f, 100.0f, 0.0f, 0.1f, 1.1f},
        {"7 is no routine: stays", 7, 2.0f, 0.0f, 0, {}, 0, 0, 100.0f, 100.0f, 0.0f, 2.0f, 1.0f},
    };
    // NewWorld per case gives an empty bullet list, so live[0] is always this case's bullet.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NewWorld();
        // Radius 4 and lifetime 100 keep the bullet alive through the one update; hit routine 0
        // keeps hits out of the movement check.
        BulletDef& d = Def(0, 4.0f, c.defSpeed, 100, c.routine, 0);
        d.routineData[0].ints[0] = c.int0;
        for (int i = 0; i < 3; ++i) d.routineData[0].reals[i] = c.reals[i];
        // The last two arguments are the target point that routines 10, 15, 16 and 20 steer or
        // ease toward.
        Fire(d, 100, 100, c.heading, kPlayerSide, 1, 0, c.tx, c.ty);
        Update();
        const Bullet& b = world->bullets.live[0];
        EXPECT_NEAR(b.pose.x, c.x, 1e-4f);
        EXPECT_NEAR(b.pose.y, c.y, 1e-4f);
        EXPECT_NEAR(b.pose.heading, c.newHeading, 1e-6f);
        EXPECT_NEAR(b.pose.speed, c.newSpeed, 1e-6f);
        EXPECT_NEAR(b.scale, c.scale, 1e-6f);
        // One update ages the bullet by exactly one, whatever its routine.
        EXPECT_EQ(b.age, 1u);
    }
}

// Routine 16's first integer sets the mote rate: 100 gives one particle each frame and -1 gives
// none.
TEST_F(BulletsTest, RoutineSixteenShedsMotesAsOftenAsItsIntegerSays) {
    game->effects.particles.clear();
    BulletDef& always = Def(0, 4.0f, 2.0f, 100, 16, 0);
    always.routineData[0].ints[0] = 100;
    BulletDef& never = Def(1, 4.0f, 2.0f, 100, 16, 0);
    never.routineData[0].ints[0] = -1;
    // The never-bullet stays alive for the whole test, so its later frames also show it adds
    // nothing; the 10 particles all come from the second bullet's 10 frames.
    Fire(never, 100, 100);
    Update(10);
    EXPECT_TRUE(game->effects.particles.empty());
    Fire(always, 100, 100);
    Update(10);
    EXPECT_EQ(game->effects.particles.size(), 10u);
}

// Routine 10 turns by the signed angle to the target, clamped to plus or minus real 0.
TEST_F(BulletsTest, HomingTurnsAtMostItsLimitAndTurnsPositiveForATargetBehind) {
    // Heading 1.0 at (500, 400); real 0 is 0.05.
    struct Case {
        const char* what;
        float targetAngle;  // from the bullet, relative to its heading
        float turn;
    };
    const Case cases[] = {
        {"slightly clockwise: all the way", 0.02f, 0.02f},
        {"slightly anticlockwise: all the way", -0.03f, -0.03f},
        {"far clockwise: the limit", 1.0f, 0.05f},
        {"far anticlockwise: the limit", -2.0f, -0.05f},
        {"dead ahead: no turn", 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NewWorld();
        BulletDef& d = Def(0, 4.0f, 1.0f, 100, 10, 0);
        d.routineData[0].reals[0] = 0.05f;
        // The target sits 200 px away at heading plus the case's relative angle, so the expected
        // turn is that angle clamped to 0.05.
        const float a = 1.0f + c.targetAngle;
        Fire(d, 500, 400, 1.0f, kPlayerSide, 1, 0, 500 + std::cos(a) * 200,
             400 + std::sin(a) * 200);
        Update();
        EXPECT_NEAR(world->bullets.live[0].pose.heading, 1.0f + c.turn, 2e-5f);
    }

    // Straight behind: the target lies half a turn from the heading, and the tie goes to the
    // positive turn. The target is straight left; the heading is half a turn from its angle.
    NewWorld();
    BulletDef& d = Def(0, 4.0f, 1.0f, 100, 10, 0);
    d.routineData[0].reals[0] = 0.05f;
    // The helper's result is taken as is; the assertion below pins the heading at exactly half a
    // turn from the target angle.
    const float behind = AngleBetween(300.0f, 400.0f, 500.0f, 400.0f);
    const float heading = behind - 3.14159f;
    ASSERT_FLOAT_EQ(AngleDelta(heading, behind), 3.14159f);
    Fire(d, 500, 400, heading, kPlayerSide, 1, 0, 300, 400);
    Update();
    // With the delta at exactly half a turn, the turn is +0.05, not -0.05.
    EXPECT_NEAR(world->bullets.live[0].pose.heading, heading + 0.05f, 1e-6f);
    // The heading is not wrapped as it turns.
    NewWorld();
    // Speed 0 keeps the bullet at (500, 400), so the target angle, 0.2, stays fixed.
    BulletDef& e = Def(0, 4.0f, 0.0f, 100, 10, 0);
    e.routineData[0].reals[0] = 0.05f;
    // From heading 6.27 the target is about 2π + 0.2 - 6.27 ≈ 0.213 ahead, so two clamped turns
    // give 6.27 + 0.1 = 6.37, past 2π.
    Fire(e, 500, 400, 6.27f, kPlayerSide, 1, 0, 600, 400.0f + 100.0f * std::tan(0.2f));
    Update(2);
    EXPECT_NEAR(world->bullets.live[0].pose.heading, 6.37f, 1e-4f);
}

// --- Hits --------------------------------------------------------------------------------

TEST_F(BulletsTest, ASingleHitDamagesByLevelLessDefenceAndEndsTheBullet) {
    // The spark effect is loaded so a hit can place its effect and the test can count and locate
    // it.
    test::WriteFile(game.root(), "data\\gameDetail\\effectGraphic\\spark.txt",
                    test::CrLf({"#DATA", "none", "0", "0"}));
    test::WriteFile(game.root(), "data\\gameDetail\\effectGraphic\\_slotList.txt",
                    test::CrLf({"spark"}));
    LoadEffectTable(*game, game->effects);
    struct Case {
        int level, base, growth, defence;
        int lifeLost;
    };
    const Case cases[] = {
        {1, 9, 3, 4, 5},   {3, 5, 2, 4, 5},  // (3 - 1) x 2 + 5 = 9
        {3, 5, 2, 20, 1},                    // at least 1
        {1, 4, 10, 4, 1},                    // 0 is still 1
        {5, 10, -3, 0, 1},                   // negative damage too
    };
    // Each case gets a fresh world and an empty effect list, so the single effect checked is this
    // hit's.
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + " defence " + std::to_string(c.defence));
        NewWorld();
        ClearEffects(game->effects);
        world->defs[0].baseDefence = c.defence;
        const Handle u = Spawn(500, 400);
        Index();
        // Move routine 0 keeps the bullet at (505, 400), 5 px from the unit and within 4 + 10, so
        // it hits in the first update.
        BulletDef& d = Def(0, 4.0f, 0.0f, 100, 0, 1);
        d.baseDamage = c.base;
        d.damageGrowth = c.growth;
        d.effect = FindEffectRef(game->effects, "spark");
        Fire(d, 505, 400, 0.7f, kPlayerSide, c.level);
        Update();
        // The life lost is damage minus defence but never less than 1, as the cases show: 9 - 4 =
        // 5, while 9 - 20, 4 - 4 and 10 + 4 x (-3) - 0 all give 1.
        EXPECT_EQ(U(u).life, 100 - c.lifeLost);
        // A hit marks the bullet dead but leaves it in the list; the next update removes it
        // without a second hit.
        EXPECT_TRUE(world->bullets.live[0].dead);
        ASSERT_EQ(game->effects.live.size(), 1u);  // the hit effect at the bullet
        EXPECT_FLOAT_EQ(game->effects.live[0].pose.x, 505.0f);
        Update();
        EXPECT_TRUE(world->bullets.live.empty());
        EXPECT_EQ(U(u).life, 100 - c.lifeLost);
    }
}

// A player-side single-hit bullet looks only at the first unit it overlaps in list order; if that
// is tavik, nothing is hit and the bullet lives on.
TEST_F(BulletsTest, TheFirstOverlappingUnitDecidesAPlayerSideHit) {
    // tavik and an enemy both overlap the bullet; whichever comes first in the list decides.
    struct Case {
        const char* what;
        float tavikY, enemyY;
        bool enemyHit;
    };
    // After Index the smaller y comes first, so tavik at 398 is ahead of the enemy at 402, and the
    // other way round in the second case.
    const Case cases[] = {
        {"tavik first: nothing happens this frame", 398.0f, 402.0f, false},
        {"the enemy first: it is hit", 402.0f, 398.0f, true},
    };
    for (const Case& c : cases) {
        for (bool fast : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (fast ? " (window)" : " (walk)"));
            NewWorld();
            // Both search modes must give the same outcome.
            world->fastScan = fast;
            const Handle tavik = MakeTavik(500, c.tavikY);
            const Handle enemy = Spawn(505, c.enemyY);
            Index();
            BulletDef& d = Def(0, 4.0f, 0.0f, 100, 0, 1);
            d.baseDamage = 20;
            Fire(d, 502, 400);
            Update();
            EXPECT_EQ(U(tavik).life, 100);
            // 20 damage less the enemy's defence 4 takes it from 100 to 84.
            EXPECT_EQ(U(enemy).life, c.enemyHit ? 84 : 100);
            EXPECT_EQ(world->bullets.live[0].dead, c.enemyHit);
        }
    }
}

// Routine 2 pierces: it hurts on every frame of overlap and does not end the bullet.
TEST_F(BulletsTest, PiercingHitsOnEveryFrameItOverlaps) {
    const Handle u = Spawn(500, 400);
    Index();
    BulletDef& d = Def(0, 4.0f, 5.0f, 100, 1, 2);
    d.baseDamage = 14;  // 10 after defence
    Fire(d, 485, 400);  // at 490, 495, 500, 505 and 510 it overlaps (within 14), at 515 not
    Update(6);
    // Five overlapping frames of 14 - 4 = 10 damage take 100 down to 50.
    EXPECT_EQ(U(u).life, 50);
    EXPECT_FALSE(world->bullets.live[0].dead);
}

// Routine 5 damages every enemy in range once, on the bullet's second update, so a bullet with
// lifetime 0 or 1 ends before it can act.
TEST_F(BulletsTest, ABlastActsOnceOnItsSecondUpdate) {
    struct Case {
        int lifetime;
        int hits;
    };
    // Across 12 updates, lifetimes 0 and 1 give no hit, and 2 and 9 give exactly one.
    const Case cases[] = {{0, 0}, {1, 0}, {2, 1}, {9, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE("lifetime " + std::to_string(c.lifetime));
        NewWorld();
        const Handle a = Spawn(500, 400);
        // b is √(7² + 5²) ≈ 8.6 px from the blast, within 10 + 10; far is 195 px out.
        const Handle b = Spawn(512, 405);
        const Handle tavik = MakeTavik(495, 395);  // the player side never hurts a character
        const Handle far = Spawn(700, 400);
        Index();
        // A radius-10 blast with no movement and the case's lifetime; 14 damage less defence 4
        // costs 10 per hit.
        BulletDef& d = Def(0, 10.0f, 0.0f, c.lifetime, 0, 5);
        d.baseDamage = 14;
        Fire(d, 505, 400);
        Update(12);
        EXPECT_EQ(U(a).life, 100 - 10 * c.hits);
        EXPECT_EQ(U(b).life, 100 - 10 * c.hits);
        EXPECT_EQ(U(tavik).life, 100);
        EXPECT_EQ(U(far).life, 100);
    }
}

// An enemy-side blast reaches both characters and passes over list units, including enemies.
TEST_F(BulletsTest, AnEnemyBlastHurtsEachCharacterItReaches) {
    test::WriteFile(game.root(), "data\\gameDetail\\effectGraphic\\spark.txt",
                    test::CrLf({"#DATA", "none", "0", "0"}));
    test::WriteFile(game.root(), "data\\gameDetail\\effectGraphic\\_slotList.txt",
                    test::CrLf({"spark"}));
    LoadEffectTable(*game, game->effects);
    Unit& vorsk = MakeVorsk(490, 400);
    const Handle tavik = MakeTavik(500, 420);
    const Handle enemy = Spawn(500, 400);  // an enemy blast leaves units alone
    Index();
    // Radius 20 reaches vorsk 10 px to the left and tavik 20 px below, each within 20 + 10;
    // lifetime 5 leaves time for the second-update blast.
    BulletDef& d = Def(0, 20.0f, 0.0f, 5, 0, 5);
    d.baseDamage = 7;
    d.effect = FindEffectRef(game->effects, "spark");
    Fire(d, 500, 400, 0.0f, kEnemySide);
    Update(5);
    // 7 damage against the characters' defence 0 leaves both at 93.
    EXPECT_EQ(vorsk.life, 93);
    EXPECT_EQ(U(tavik).life, 93);
    EXPECT_EQ(U(enemy).life, 100);
    // One effect per victim, turned away from the blast's centre.
    ASSERT_EQ(game->effects.live.size(), 2u);
    EXPECT_FLOAT_EQ(game->effects.live[0].pose.x, 490.0f);
    // vorsk's effect comes first. Each heading points from the blast centre to the victim: vorsk
    // at (-10, 0) gives π, tavik at (0, +20) gives π/2.
    EXPECT_NEAR(game->effects.live[0].pose.heading, 3.14159f, 1e-5f);
    EXPECT_NEAR(game->effects.live[1].pose.heading, 1.570795f, 1e-5f);
}

// FirstOverlappingPlayer prefers vorsk, skips vorsk when down or when its unit is dead, skips
// tavik when tavikDead is set, and returns null when neither qualifies.
TEST_F(BulletsTest, EnemyBulletsHitVorskBeforeTavikAndNeverAFallenOne) {
    struct Case {
        const char* what;
        bool vorskDown, vorskUnitDead, tavikDead;
        int expected;  // 1 vorsk, 2 tavik, 0 none
    };
    // The point (502, 400) lies 2 px from vorsk and 3 px from tavik, inside 4 + 10 of both, so
    // only the preference rules choose.
    const Case cases[] = {
        {"both up: vorsk", false, false, false, 1},
        {"vorsk down: tavik", true, false, false, 2},
        {"vorsk's unit flagged dead: tavik", false, true, false, 2},
        {"vorsk down and tavik dead: nobody", true, false, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NewWorld();
        Unit& vorsk = MakeVorsk(500, 400);
        const Handle tavik = MakeTavik(505, 400);
        world->players.vorskDown = c.vorskDown;
        vorsk.dead = c.vorskUnitDead;
        world->players.tavikDead = c.tavikDead;
        const Unit* expected = c.expected == 1 ? &vorsk : c.expected == 2 ? &U(tavik) : nullptr;
        EXPECT_EQ(FirstOverlappingPlayer(*world, 4.0f, 502.0f, 400.0f), expected);
        // Out of reach of both.
        EXPECT_EQ(FirstOverlappingPlayer(*world, 4.0f, 530.0f, 400.0f), nullptr);
        // Through a bullet: only the one found is hurt.
        Index();
        // The bullet sits at the probe point, so the unit it hurts is the one
        // FirstOverlappingPlayer returned.
        BulletDef& d = Def(0, 4.0f, 0.0f, 100, 0, 1);
        d.baseDamage = 10;
        Fire(d, 502, 400, 0.0f, kEnemySide);
        Update();
        // 10 damage against defence 0 leaves 90 on whichever character was chosen; the other keeps
        // 100.
        EXPECT_EQ(vorsk.life, c.expected == 1 ? 90 : 100);
        EXPECT_EQ(U(tavik).life, c.expected == 2 ? 90 : 100);
    }
    // Touching circles do not overlap.
    NewWorld();
    MakeVorsk(500, 400);
    // At 514 the distance equals 4 + 10 exactly, and only a strictly smaller distance counts as
    // overlap.
    EXPECT_EQ(FirstOverlappingPlayer(*world, 4.0f, 514.0f, 400.0f), nullptr);
    EXPECT_NE(FirstOverlappingPlayer(*world, 4.0f, 513.9f, 400.0f), nullptr);
}

// --- Lifetime and extra bullets ------------------------------------------------------------

TEST_F(BulletsTest, ExtraBulletsOnExpiryAndOnHit) {
    // The dying bullet: radius 8, heading 1.0, lifetime 3, flying 20 px a frame from (300, 300);
    // its extra bullet stands still. An enemy in its way at frame `hitFrame` (0: none).
    struct Case {
        const char* what;
        bool onExpire, onHit, fan;
        int hitFrame;
        std::vector<float> headings;  // of the released bullets, in order
        float factor;
    };
    // A fan of 3 with step 0.5 around heading 1.0 gives 0.5, 1.0, 1.5. An expiry fan sits one
    // radius (8 px) out along each heading, a hit fan 1.5 radii (12 px) out, and a single bullet
    // sits on the parent. A hit on the last living frame counts as expiry, not as a hit.
    const Case cases[] = {
        {"expiry, one bullet", true, false, false, 0, {1.0f}, 0.0f},
        {"expiry, a fan one radius out", true, false, true, 0, {0.5f, 1.0f, 1.5f}, 1.0f},
        {"expiry only: a hit releases nothing", true, false, true, 2, {}, 0.0f},
        {"a hit, a fan one and a half radii out", false, true, true, 2, {0.5f, 1.0f, 1.5f}, 1.5f},
        {"a hit, one bullet", false, true, false, 1, {1.0f}, 0.0f},
        {"on hit only: expiry releases nothing", false, true, true, 0, {}, 0.0f},
        {"a hit on the last frame releases the expiry fan",
         true,
         false,
         true,
         3,
         {0.5f, 1.0f, 1.5f},
         1.0f},
        {"a hit on the last frame is no hit release", false, true, true, 3, {}, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NewWorld();
        // The shard is stationary and long-lived, so after the parent dies it is still where it
        // was released.
        BulletDef& shard = Def(1, 2.0f, 0.0f, 50, 0, 0);
        // Radius 8, speed 20, lifetime 3, flying (routine 1) with a single hit (routine 1).
        BulletDef& d = Def(0, 8.0f, 20.0f, 3, 1, 1);
        d.baseDamage = 5;
        d.extraBullet = &shard;
        d.extraOnExpire = c.onExpire;
        d.extraOnHit = c.onHit;
        d.extraMultiway = c.fan;
        d.extraWays = 3;
        d.extraWayStep = 0.5f;
        // Where the bullet stands after `hitFrame` moves.
        const float hx = 300.0f + std::cos(1.0f) * 20.0f * static_cast<float>(c.hitFrame);
        const float hy = 300.0f + std::sin(1.0f) * 20.0f * static_cast<float>(c.hitFrame);
        if (c.hitFrame > 0) {
            // Small enough to touch it only there.
            world->defs[0].radius = 0.5f;
            // A radius of 0.5 means overlap needs a distance below 8.5, and at 20 px a frame only
            // the hit frame's position is that close.
            Spawn(hx, hy);
        }
        Index();
        // Level 4, owner tavik and target (900, 800) are what each released bullet must inherit.
        Fire(d, 300, 300, 1.0f, kPlayerSide, 4, kPlayerTavik, 900, 800);
        Update(c.hitFrame > 0 ? c.hitFrame : 3);  // up to the frame the bullet dies
        // Copied by value; the released bullets follow the parent at index 0 in spawn order.
        const Bullet parent = world->bullets.live[0];
        EXPECT_TRUE(parent.dead);
        // Everything after the parent is a released bullet, in fan order.
        const std::size_t released = world->bullets.live.size() - 1;
        ASSERT_EQ(released, c.headings.size());
        for (std::size_t i = 0; i < released; ++i) {
            const Bullet& b = world->bullets.live[i + 1];
            EXPECT_EQ(b.def, &shard);
            EXPECT_NEAR(b.pose.heading, c.headings[i], 1e-5f) << i;
            // Each released bullet's position is the parent's final position pushed out along its
            // own heading by the case's factor times the parent's radius 8.
            EXPECT_NEAR(b.pose.x, parent.pose.x + std::cos(b.pose.heading) * 8.0f * c.factor, 1e-3f)
                << i;
            EXPECT_NEAR(b.pose.y, parent.pose.y + std::sin(b.pose.heading) * 8.0f * c.factor, 1e-3f)
                << i;
            EXPECT_EQ(b.level, 4);
            EXPECT_EQ(b.side, kPlayerSide);
            EXPECT_EQ(b.ownerPlayer, kPlayerTavik);
            EXPECT_FLOAT_EQ(b.targetX, 900.0f);
            EXPECT_FLOAT_EQ(b.targetY, 800.0f);
            EXPECT_EQ(b.age, 1u);  // ticked in the same update
        }
    }
}

// A lifetime of 0 still gets one full tick: it moves, hits, dies and releases its expiry bullet in
// the same update.
TEST_F(BulletsTest, LifetimeZeroTicksOnceThenDies) {
    BulletDef& shard = Def(1, 2.0f, 0.0f, 50, 0, 0);
    BulletDef& d = Def(0, 4.0f, 3.0f, 0, 1, 1);
    d.baseDamage = 14;
    d.extraBullet = &shard;
    d.extraOnExpire = true;
    const Handle u = Spawn(503, 400);
    Index();
    Fire(d, 500, 400);
    // The move from 500 to 503 puts it on the unit, and the hit costs 14 - 4 = 10.
    Update();
    ASSERT_EQ(world->bullets.live.size(), 2u);
    const Bullet& b = world->bullets.live[0];
    EXPECT_TRUE(b.dead);
    EXPECT_FLOAT_EQ(b.pose.x, 503.0f);  // it moved
    EXPECT_EQ(U(u).life, 90);           // and hit
    EXPECT_EQ(world->bullets.live[1].def, &shard);
    // The dead parent is removed next update, leaving only the shard.
    Update();
    EXPECT_EQ(world->bullets.live.size(), 1u);
}

// A lifetime-0 bullet that releases itself on expiry would chain forever in one update;
// kMaxReleasesPerUpdate caps the bullets released.
TEST_F(BulletsTest, ABulletReleasingItselfWithoutLifetimeStopsWithinTheUpdate) {
    struct Case {
        bool fan;
        std::size_t afterFirst;
    };
    // A fan of two ends at the same count as single releases, so the cap counts released bullets,
    // not releases.
    const Case cases[] = {
        {false, 1 + kMaxReleasesPerUpdate},
        {true, 1 + kMaxReleasesPerUpdate},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fan ? "a fan of two" : "one at a time");
        NewWorld();
        BulletDef& d = Def(0, 4.0f, 1.0f, 0, 1, 0);
        // The definition names itself, so each released bullet expires at once and releases again
        // until the cap stops it.
        d.extraBullet = &d;
        d.extraOnExpire = true;
        d.extraMultiway = c.fan;
        d.extraWays = 2;
        d.extraWayStep = 0.1f;
        Fire(d, 500, 400);
        Update();
        // The parent plus the capped releases, all dead.
        EXPECT_EQ(world->bullets.live.size(), c.afterFirst);
        bool allDead = true;
        for (const Bullet& b : world->bullets.live) allDead = allDead && b.dead;
        EXPECT_TRUE(allDead);
        // Dead bullets are dropped and release nothing more, so the list empties.
        Update();
        EXPECT_TRUE(world->bullets.live.empty());
    }
}

// --- The window search against the walk --------------------------------------------------

// A world of a few hundred units filled from a seed: random radii (a few wide), some dead, some
// far off the screen, some on band lines, some sharing a y. Numbers ride in the reserved word.
void Populate(UnitWorld& w, Media& m, EffectSystem& fx, std::mt19937& rng, int units) {
    // Draws a float uniformly in [lo, hi) from the shared generator, so the order of draws fixes
    // the world.
    auto real = [&](float lo, float hi) {
        return std::uniform_real_distribution<float>(lo, hi)(rng);
    };
    // True about once in n draws.
    auto chance = [&](int n) { return rng() % static_cast<unsigned>(n) == 0; };
    for (int d = 0; d < 10; ++d) {
        UnitDef& def = w.defs[d];
        def.loaded = true;
        // Definition 9 is of kind kUnitKindNoLifeBar; the others are enemies.
        def.kind = d == 9 ? kUnitKindNoLifeBar : kUnitKindEnemy;
        // Definition 8 has radii of 40 to 120, wider than the others.
        def.radius = d == 8 ? real(40.0f, 120.0f) : real(2.0f, 30.0f);
        // Lives of a million keep the window test's queries from killing anything.
        def.baseLife = def.baseMaxLife = 1000000;
    }
    w.live.Reserve(kUnitReserve);
    for (int i = 0; i < units; ++i) {
        Pose p;
        p.x = real(-50.0f, 1074.0f);
        p.y = real(-50.0f, 818.0f);
        // About one unit in twelve is moved far above or below the screen, and another twelfth far
        // to the side.
        if (chance(12)) p.y = chance(2) ? real(-3000.0f, -1.0f) : real(769.0f, 3000.0f);
        if (chance(12)) p.x = chance(2) ? real(-3000.0f, -1.0f) : real(1025.0f, 3000.0f);
        // Some units sit exactly on a band line, a multiple of kBandHeight, from band 0 to band 7.
        if (chance(15)) p.y = static_cast<float>(rng() % 8) * kBandHeight;
        // Some copy the y of the unit spawned last, so ties in y are common.
        if (chance(15) && !w.live.empty()) p.y = w.live.back().pose.y;
        // reserved holds the spawn number as the unit's identity for the scans and comparisons.
        p.reserved = static_cast<std::uint32_t>(i);
        int def = static_cast<int>(rng() % 10);
        if (def == 8 && !chance(4)) def = 0;  // few wide ones
        Unit& u = *w.live.Get(SpawnUnit(m, fx, w, p, &w.defs[def], 1));
        u.notYetOnScreen = false;
        // About one unit in twenty is dead but stays in the list for the searches to skip.
        if (chance(20)) u.dead = true;
    }
    // The index is built last, as a unit update leaves it.
    w.live.StableSortBy([](const Unit& u) { return u.pose.y; });
    RebuildBandIndex(w);
}

// After the index was built: some units move (within a band, across bands, off the screen),
// some die, a few are added.
void Disturb(UnitWorld& w, Media& m, EffectSystem& fx, std::mt19937& rng, std::uint32_t next) {
    auto real = [&](float lo, float hi) {
        return std::uniform_real_distribution<float>(lo, hi)(rng);
    };
    for (int i = 0; i < 30; ++i) {
        // Targets are drawn at random and may repeat; none of these changes updates the index.
        Unit& u = w.live[rng() % w.live.size()];
        // Steps cycle through: small y nudge, new on-screen y, new x, y far off the screen, death.
        switch (i % 5) {
            case 0:
                u.pose.y += real(-10.0f, 10.0f);
                break;
            case 1:
                u.pose.y = real(0.0f, 768.0f);
                break;
            case 2:
                u.pose.x = real(0.0f, 1024.0f);
                break;
            case 3:
                u.pose.y = real(-2000.0f, 2000.0f);
                break;
            default:
                u.dead = true;
                break;
        }
    }
    // Eight new units are appended unsorted after the index was built; definitions 0 to 7 only, so
    // none is wide or of the no-life-bar kind.
    for (int i = 0; i < 8; ++i) {
        Pose p;
        p.x = real(0.0f, 1024.0f);
        p.y = real(0.0f, 768.0f);
        p.reserved = next + static_cast<std::uint32_t>(i);
        // Their reserved numbers start at next, away from Populate's numbers.
        SpawnUnit(m, fx, w, p, &w.defs[rng() % 8], 1);
    }
}

// Begins a band scan at the point, then takes units from NextOverlappingUnit until it returns
// null, collecting their reserved numbers in the order found.
std::vector<std::uint32_t> ScanAll(UnitWorld& w, float r, float x, float y) {
    std::vector<std::uint32_t> found;
    BeginBandScan(w, x, y);
    while (const Unit* u = NextOverlappingUnit(w, r, x, y)) found.push_back(u->pose.reserved);
    return found;
}

// The reserved number of the first overlapping unit, or 0xFFFFFFFF when nothing overlaps.
std::uint32_t First(UnitWorld& w, float r, float x, float y) {
    const Unit* u = FirstOverlappingUnit(w, r, x, y);
    return u != nullptr ? u->pose.reserved : 0xFFFFFFFFu;
}

TEST_F(BulletsTest, TheWindowSearchFindsWhatTheWalkFindsForBulletCircles) {
    // Twelve seeds; a third of them skip Disturb, so both a fresh index and a stale one are
    // covered.
    for (std::uint32_t seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        NewWorld();
        std::mt19937 rng(seed);
        // 150 to 499 units per world.
        const int units = 150 + static_cast<int>(rng() % 350);
        Populate(*world, *game, game->effects, rng, units);
        if (seed % 3 != 0) Disturb(*world, *game, game->effects, rng, 10000);
        // PrepareBandScans runs after the disturbance, the way a frame's bullet pass would follow
        // unit movement.
        PrepareBandScans(*world);
        // Once the scans are prepared: a unit added as tavik's corpse is, mid-pass.
        Pose late;
        late.x = 512.0f;
        late.y = 740.0f;
        late.reserved = 20000;
        // Appended after the scans were prepared; reserved 20000 marks it.
        SpawnUnit(*game, game->effects, *world, late, &world->defs[0], 1);

        auto real = [&](float lo, float hi) {
            return std::uniform_real_distribution<float>(lo, hi)(rng);
        };
        int hits = 0;
        for (int q = 0; q < 1500; ++q) {
            float x = real(-40.0f, 1064.0f), y = real(-40.0f, 808.0f);
            // The query mix includes y far off the screen, y exactly on band lines, points around
            // the late unit, and about one radius in 29 up to 200.
            if (q % 10 == 0) y = real(-3000.0f, 3000.0f);
            if (q % 13 == 0) y = static_cast<float>(rng() % 8) * kBandHeight;
            if (q % 17 == 0) x = 512.0f + real(-20.0f, 20.0f), y = 740.0f + real(-20.0f, 20.0f);
            const float r = q % 29 == 0 ? real(0.0f, 200.0f) : real(1.0f, 24.0f);
            // Each point is queried in both modes, comparing the first hit and the full ordered
            // list.
            world->fastScan = false;
            const std::uint32_t walkFirst = First(*world, r, x, y);
            const std::vector<std::uint32_t> walk = ScanAll(*world, r, x, y);
            world->fastScan = true;
            const std::uint32_t windowFirst = First(*world, r, x, y);
            const std::vector<std::uint32_t> window = ScanAll(*world, r, x, y);
            ASSERT_EQ(walkFirst, windowFirst) << "r " << r << " at (" << x << ", " << y << ")";
            ASSERT_EQ(walk, window) << "r " << r << " at (" << x << ", " << y << ")";
            // The first hit must also be the head of the full walk, so both search entry points
            // agree.
            ASSERT_EQ(walkFirst, walk.empty() ? 0xFFFFFFFFu : walk.front());
            hits += !walk.empty();
        }
        // Guards against a pass where nearly every query touched nothing.
        EXPECT_GT(hits, 100) << "too few circles touched anything";
        // The late unit lies in band 7, whose stretch runs to the list end: both find it.
        for (bool fast : {false, true}) {
            world->fastScan = fast;
            const std::vector<std::uint32_t> found = ScanAll(*world, 4.0f, 512.0f, 740.0f);
            // The late unit sits at the end of the list, so it is the last unit found in both
            // modes.
            EXPECT_EQ(found.empty() ? 0u : found.back(), 20000u) << fast;
        }
    }
}

// Two worlds from the same seed, one searching by window and one by walk, run the same frames
// of bullets of every routine, with hits, kills and tavik falling mid-pass: they stay identical.
class BulletWorlds {
  public:
    // Both worlds draw from a generator seeded 777 and a platform seeded 5, so they match unit for
    // unit except for fastScan.
    explicit BulletWorlds(bool fast)
        : game(Options()), world(std::make_unique<UnitWorld>()), rng(777) {
        world->fastScan = fast;
        Populate(*world, *game, game->effects, rng, 400);
        // Lives of 1 to 60 let bullets doing 3 plus a point a level kill units within a few
        // frames.
        for (Unit& u : world->live) u.life = static_cast<int>(rng() % 60) + 1;
        // tavik among them; its corpse, when it falls, is an enemy-kind unit here so that the
        // player's bullets can be seen to find it.
        UnitDef& character = world->defs[20];
        character.loaded = true;
        character.kind = kUnitKindPlayer;
        character.radius = 12.0f;
        character.baseLife = character.baseMaxLife = 40;
        // The corpse copies enemy definition 0 and widens it to radius 14.
        UnitDef& corpse = world->defs[21];
        corpse = world->defs[0];
        corpse.radius = 14.0f;
        Pose at;
        at.x = 500.0f;
        at.y = 700.0f;
        at.reserved = 30000;
        world->players.tavik = SpawnUnit(*game, game->effects, *world, at, &character, 1);
        world->players.tavikPresent = true;
        world->players.tavikDead = false;
        world->players.vorskPresent = true;
        world->players.vorskDown = false;
        // vorsk takes the character definition and a life of a million, so it absorbs enemy
        // bullets and never falls.
        InitUnit(&character, 1, world->players.vorsk);
        world->players.vorsk.pose.x = 300.0f;
        world->players.vorsk.pose.y = 300.0f;
        world->players.vorsk.maxLife = world->players.vorsk.life = 1000000;
        // The hook captures this, so the object must stay where it was built. When tavik is hurt
        // to 0 or below and not yet flagged, it is flagged and marked dead, and a corpse with
        // reserved 30001 is spawned at its pose during the bullet pass.
        world->hooks.characterHurt = [this](int player) {
            Unit* t = world->live.Get(world->players.tavik);
            // The tavikDead check means the corpse is spawned at most once, however many later
            // hurts arrive.
            if (player != kPlayerTavik || t == nullptr || t->life > 0 || world->players.tavikDead) {
                return;
            }
            world->players.tavikDead = true;
            t->dead = true;
            Pose p = t->pose;
            p.reserved = 30001;
            SpawnUnit(*game, game->effects, *world, p, &world->defs[21], 1);
        };
        // tavik was added after Populate's sort, so the list is sorted again and the index
        // rebuilt.
        world->live.StableSortBy([](const Unit& u) { return u.pose.y; });
        RebuildBandIndex(*world);

        // Six definitions cover move routines 1, 10, 20, 5, 6 and 0 with single, piercing and
        // blast hits; radii run 3 to 23 and lifetimes 2 to 7.
        for (int d = 0; d < 6; ++d) {
            BulletDef& b = world->bulletDefs.defs[d];
            const int moves[] = {1, 10, 20, 5, 6, 0};
            const int hitRoutines[] = {1, 2, 5, 1, 2, 1};
            b.loaded = true;
            b.radius = 3.0f + 4.0f * static_cast<float>(d);
            // Routine 20 moves by its speed as a share of the distance to the target, so
            // definition 2 gets 0.2 instead of 3.
            b.speed = d == 2 ? 0.2f : 3.0f;
            b.baseDamage = 3;
            b.damageGrowth = 1;
            b.lifetime = 2 + d;
            b.moveRoutine = BulletMoveRoutineFor(moves[d]);
            b.hitRoutine = BulletHitRoutineFor(hitRoutines[d]);
            b.routineData[0].reals[0] = 0.1f;
            b.routineData[0].reals[1] = 0.2f;
        }
        // Definition 3 releases a fan of three definition-0 bullets on both hit and expiry, so
        // releases happen mid-pass.
        BulletDef& fan = world->bulletDefs.defs[3];
        fan.extraBullet = &world->bulletDefs.defs[0];
        fan.extraOnHit = fan.extraOnExpire = true;
        fan.extraMultiway = true;
        fan.extraWays = 3;
        fan.extraWayStep = 0.4f;
    }

    // Each call spawns 300 bullets, moves a few units and runs one bullet update; the draws come
    // in the same order in both worlds, so the worlds only differ if the searches do.
    void Frame() {
        auto real = [&](float lo, float hi) {
            return std::uniform_real_distribution<float>(lo, hi)(rng);
        };
        for (int i = 0; i < 300; ++i) {
            // About a third are enemy side; level is 1 to 4 and owner 0 to 2.
            const BulletDef& d = world->bulletDefs.defs[rng() % 6];
            const int side = rng() % 3 == 0 ? kEnemySide : kPlayerSide;
            // Every twentieth bullet starts within 5 px of tavik at (500, 700) so tavik falls
            // within a few frames.
            const float x = i % 20 == 0 ? 500.0f + real(-5, 5) : real(0.0f, 1024.0f);
            const float y = i % 20 == 0 ? 700.0f + real(-5, 5) : real(0.0f, 768.0f);
            SpawnBullet(world->bullets, &d, real(0.0f, 1024.0f), real(0.0f, 768.0f), 0, x, y, 0,
                        real(0.0f, 6.28318f), 1 + static_cast<int>(rng() % 4), side,
                        static_cast<int>(rng() % 3));
        }
        // A few units step after the index was built, as tavik does.
        for (int i = 0; i < 5; ++i) {
            Unit& u = world->live[rng() % world->live.size()];
            u.pose.x += real(-30.0f, 30.0f);
            u.pose.y += real(-30.0f, 30.0f);
        }
        // The index is not rebuilt after the units move, so both searches face the same stale
        // index.
        UnitContext cx{*game, game->effects, walls, *world};
        UpdateBullets(cx);
    }

    test::TestGame game;
    std::unique_ptr<UnitWorld> world;
    WallGrid walls;
    std::mt19937 rng;

  private:
    // A fixed seed and no window make the two games behave the same.
    static PlatformOptions Options() {
        PlatformOptions o;
        o.seed = 5;
        o.headless = true;
        return o;
    }
};

::testing::AssertionResult SameWorlds(const UnitWorld& a, const UnitWorld& b) {
    // The lists are compared by position, so order must match as well as content.
    if (a.live.size() != b.live.size() || a.bullets.live.size() != b.bullets.live.size()) {
        return ::testing::AssertionFailure()
               << "list lengths differ: " << a.live.size() << "/" << b.live.size() << " units, "
               << a.bullets.live.size() << "/" << b.bullets.live.size() << " bullets";
    }
    for (std::size_t i = 0; i < a.live.size(); ++i) {
        const Unit& u = a.live[i];
        const Unit& v = b.live[i];
        // Poses are compared byte for byte, so the two searches must produce bit-identical floats.
        if (u.pose.reserved != v.pose.reserved || u.life != v.life || u.dead != v.dead ||
            std::memcmp(&u.pose, &v.pose, sizeof(Pose)) != 0) {
            return ::testing::AssertionFailure()
                   << "unit " << u.pose.reserved << ": life " << u.life << " against " << v.life;
        }
    }
    // Bullets have no identity of their own and are matched by index.
    for (std::size_t i = 0; i < a.bullets.live.size(); ++i) {
        const Bullet& p = a.bullets.live[i];
        const Bullet& q = b.bullets.live[i];
        if (p.dead != q.dead || p.age != q.age ||
            std::memcmp(&p.pose, &q.pose, sizeof(Pose)) != 0) {
            return ::testing::AssertionFailure() << "bullet " << i << " differs";
        }
    }
    return ::testing::AssertionSuccess();
}

// Eight frames side by side, comparing the worlds after each.
TEST(BulletSearch, WindowAndWalkGiveTheSameBulletFrames) {
    BulletWorlds walk(false), window(true);
    // Counts window-world units at or below zero life or marked dead.
    auto hurtOrDead = [&] {
        int n = 0;
        for (const Unit& u : window.world->live) n += u.life <= 0 || u.dead;
        return n;
    };
    const int before = hurtOrDead();
    for (int frame = 1; frame <= 8; ++frame) {
        walk.Frame();
        window.Frame();
        ASSERT_TRUE(SameWorlds(*walk.world, *window.world)) << "frame " << frame;
    }
    // At least 20 new kills make sure the comparison covered bullets that change the world.
    EXPECT_GT(hurtOrDead() - before, 20) << "too few kills to tell the searches apart";
    // tavik fell to an enemy bullet, and its corpse took player bullets in the same pass or later.
    EXPECT_TRUE(window.world->players.tavikDead);
    // The corpse is found by its reserved number 30001.
    const Unit* corpse = nullptr;
    for (const Unit& u : window.world->live) {
        if (u.pose.reserved == 30001) corpse = &u;
    }
    ASSERT_NE(corpse, nullptr);
    // Life below its maximum shows that player bullets found the corpse spawned during the pass.
    EXPECT_LT(corpse->life, corpse->maxLife);
}

}  // namespace
}  // namespace mf
