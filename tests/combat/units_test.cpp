/*
 * Tests the unit module: loading unit definitions from CRLF text files into world slots, scaling
 * base values by level, spawning into the live list, and each tick's movement routines, pushes,
 * walls and screen edges, then damage, death, experience and drops. The UnitsTest fixture owns a
 * test game, a heap-allocated UnitWorld and an empty WallGrid. Load writes a file and loads it
 * into a slot, Def fills a slot by hand, and Spawn adds a live unit and returns a reference into
 * the list. Table-driven tests build a new world for each case, so earlier spawns and definitions
 * cannot leak in. Hooks set on the world record kills, hurts, food, weapons and score.
 */
#include "combat/units.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "combat/walls.h"
#include "testkit/testkit.h"

namespace mf {
namespace {

using Lines = std::vector<std::string>;

// Builds the #DATA block with a chosen MOVE value. Values are taken by position: in the short-file
// case in DefaultsAndFailures, every field after the last line takes that line's value.
Lines DataBlock(const std::string& move = "1") {
    return {"#DATA",         "unit_newt", "KIND = 1",    "LEVEL = 9",      "LIFE = 30",
            "DEFENCE = 2",   "EXP = 8",   "LIFE UP = 5", "DEFENCE UP = 1", "EXP UP = 3",
            "RADIUS = 12",   "X = 99",    "SPEED = 1.5", "MOVE = " + move, "WEAPON = 0",
            "OFFSCREEN = 1", "",          "SCORE = 25",  "FOOD = 2",       "DROPS = 3"};
}

// Every optional block of a unit file: routine blocks for slot 7 (block 0) and twice for slot 2
// (the later wins), the death dust and the weapon drop.
Lines OptionalBlocks() {
    return {"#EXTRA_DATA_AI_ROUTINE_DATA",
            "SLOT = 7",
            "1",
            "2",
            "3",
            "0.5",
            "0.25",
            "2.5",
            "10,20,1.5,2",
            "#EXTRA_DATA_AI_ROUTINE_DATA",
            "SLOT = 2",
            "4",
            "5",
            "6",
            "1",
            "1",
            "1",
            "0,0,0,0",
            "#EXTRA_DATA_AI_ROUTINE_DATA",
            "SLOT = 2",
            "7",
            "8",
            "9",
            "2",
            "2",
            "2",
            "1,1,0,0",
            "#EXTRA_DATA_DUST",
            "DUST = 1.5",
            "#EXTRA_WEAPON_DROP_UNIT",
            "CHANCE = 0.3"};
}

class UnitsTest : public ::testing::Test {
  protected:
    // The world sits behind a pointer so table cases can replace it with a new one by assignment.
    UnitsTest() : world(std::make_unique<UnitWorld>()) {}

    UnitDef& Load(const Lines& lines, int slot = 0) {
        test::WriteFile(game.root(), "data\\gameDetail\\unit\\u.txt", test::CrLf(lines));
        EXPECT_EQ(LoadUnitDef(*game, game->effects, world->weapons, world->defs[slot], "u"), 0);
        return world->defs[slot];
    }

    // A hand-made definition: kind, radius, movement routine.
    UnitDef& Def(int slot, int kind, float radius, UnitRoutine move = nullptr) {
        UnitDef& d = world->defs[slot];
        d.loaded = true;
        d.kind = kind;
        d.radius = radius;
        d.movementRoutine = move;
        // Life and experience values let hand-made units die and level up. The damage test relies
        // on baseExperience 5 and experienceGrowth 1.
        d.baseLife = d.baseMaxLife = 10;
        d.baseExperience = 5;
        d.experienceGrowth = 1;
        return d;
    }

    // SpawnUnit takes the speed from the definition, not from the pose, so tests that want a still
    // unit zero pose.speed on the returned reference.
    Unit& Spawn(const UnitDef& def, float x, float y, int level = 1, float heading = 0.0f) {
        Pose p;
        p.x = x;
        p.y = y;
        p.heading = heading;
        world->live.Reserve(256);  // the references the tests hold stay good
        const Handle h = SpawnUnit(*game, game->effects, *world, p, &def, level);
        return *world->live.Get(h);
    }

    // Runs whole frames through UpdateUnits. The later tests show that this, unlike UnitTick on
    // one unit, also separates overlapping units, sorts the list by y, applies darkness alpha and
    // removes dead units.
    void Update(int frames = 1) {
        for (int i = 0; i < frames; ++i) UpdateUnits(*game, game->effects, walls, *world);
    }

    // The tests build this after any world replacement, because it is made from the current
    // *world.
    UnitContext Context() { return UnitContext{*game, game->effects, walls, *world}; }

    // Marks vorsk as present and up at the given spot. Chasing routines steer toward this
    // position, and DarknessAlpha measures from it.
    void PlaceVorsk(float x, float y) {
        world->players.vorskPresent = true;
        world->players.vorskDown = false;
        world->players.vorsk.pose.x = x;
        world->players.vorsk.pose.y = y;
    }

    test::TestGame game;
    std::unique_ptr<UnitWorld> world;
    WallGrid walls;
};

TEST_F(UnitsTest, TheUnitFileFillsTheDefinition) {
    Lines lines = {"#OK_FLOATING_UNIT"};  // before "#DATA" still counts
    const Lines data = DataBlock("5");
    lines.insert(lines.end(), data.begin(), data.end());
    const Lines blocks = OptionalBlocks();
    lines.insert(lines.end(), blocks.begin(), blocks.end());
    // Slot 0 gets the data block with MOVE = 5 plus every optional block.
    const UnitDef& d = Load(lines);
    EXPECT_TRUE(d.loaded);
    EXPECT_STREQ(d.name, "u");
    EXPECT_EQ(d.kind, 1);
    EXPECT_EQ(d.baseLife, 30);
    EXPECT_EQ(d.baseMaxLife, 30);
    EXPECT_EQ(d.baseDefence, 2);
    EXPECT_EQ(d.baseExperience, 8);
    EXPECT_EQ(d.maxLifeGrowth, 5);
    EXPECT_EQ(d.experienceGrowth, 3);
    EXPECT_FLOAT_EQ(d.radius, 12.0f);
    EXPECT_FLOAT_EQ(d.initialSpeed, 1.5f);
    EXPECT_EQ(d.movementRoutine, MovementRoutineFor(5));
    EXPECT_EQ(d.weaponRoutine, nullptr);
    // OFFSCREEN = 1 selects the leave-the-screen routine, while WEAPON = 0 selects no weapon
    // routine.
    EXPECT_EQ(d.offScreenRoutine, LeaveScreenRoutine());
    EXPECT_EQ(d.scoreValue, 25);
    EXPECT_EQ(d.dropFoodKind, 2);
    EXPECT_EQ(d.dropCount, 3);
    // Slot 7 is block 0; the later block for slot 2 wins.
    EXPECT_EQ(d.aiData[0].ints[2], 3);
    EXPECT_FLOAT_EQ(d.aiData[0].reals[2], 2.5f);
    // Block 0's pose comes from "10,20,1.5,2": x is the first field and heading the third.
    EXPECT_FLOAT_EQ(d.aiData[0].pose.x, 10.0f);
    EXPECT_FLOAT_EQ(d.aiData[0].pose.heading, 1.5f);
    EXPECT_EQ(d.aiData[2].ints[0], 7);
    // Block 2 holds the third routine block, the later one for slot 2: ints 7, 8, 9 and pose y 1
    // from "1,1,0,0".
    EXPECT_FLOAT_EQ(d.aiData[2].pose.y, 1.0f);
    EXPECT_FLOAT_EQ(d.deathDust, 1.5f);
    EXPECT_TRUE(d.dropsWeapon);
    EXPECT_FLOAT_EQ(d.weaponDropChance, 0.3f);
    EXPECT_TRUE(d.floating);
    EXPECT_FALSE(d.appearEffect.valid);  // no effect block
}

TEST_F(UnitsTest, DefaultsAndFailures) {
    const UnitDef& d = Load(DataBlock("3"));  // 3 is no routine
    EXPECT_EQ(d.movementRoutine, nullptr);
    // With no dust block the death dust defaults to 0.2, and with no floating marker the unit is
    // not floating.
    EXPECT_FLOAT_EQ(d.deathDust, 0.2f);
    EXPECT_FALSE(d.floating);

    test::WriteFile(game.root(), "data\\gameDetail\\unit\\nodata.txt", test::CrLf({"KIND = 1"}));
    // A file without #DATA and a file that does not exist both return -1.
    EXPECT_EQ(LoadUnitDef(*game, game->effects, world->weapons, world->defs[1], "nodata"), -1);
    EXPECT_EQ(LoadUnitDef(*game, game->effects, world->weapons, world->defs[2], "absent"), -1);
    EXPECT_FALSE(world->defs[1].loaded);
    // The failed load marks the slot opened but leaves loaded false.
    EXPECT_TRUE(world->defs[1].opened);
    // A slot that kept the name of a failed load is no definition.
    EXPECT_EQ(FindUnitDef(*world, "nodata"), nullptr);
    EXPECT_EQ(FindUnitDef(*world, "u"), &world->defs[0]);
    // The first slot that is not loaded counts as free, even if a failed load left its name there.
    EXPECT_EQ(FreeUnitDefSlot(*world), &world->defs[1]);

    // A short file repeats its last line for every missing value.
    test::WriteFile(game.root(), "data\\gameDetail\\unit\\short.txt",
                    test::CrLf({"#DATA", "pic", "KIND = 1", "LEVEL = 1", "LIFE = 40"}));
    ASSERT_EQ(LoadUnitDef(*game, game->effects, world->weapons, world->defs[3], "short"), 0);
    // LIFE = 40 is the last line read, so every field from DEFENCE through DROPS reads 40.
    EXPECT_EQ(world->defs[3].baseDefence, 40);
    EXPECT_EQ(world->defs[3].dropCount, 40);
}

TEST_F(UnitsTest, AReloadedSlotKeepsNothingOfTheUnitBefore) {
    // A unit with every optional block, then one with none, into the same slot: the second
    // must read as if the slot had never held the first (a modded unit with a slowing or
    // bursting walk and no routine block, or a boss body without its healing block, would
    // otherwise take the previous stage's numbers).
    Lines rich = DataBlock("5");
    const Lines blocks = OptionalBlocks();
    rich.insert(rich.end(), blocks.begin(), blocks.end());
    rich.push_back("#OK_FLOATING_UNIT");
    Load(rich);
    const UnitDef& d = Load(DataBlock("2"));
    // A default-constructed UnitDef is the reference for a slot that never held anything.
    const UnitDef fresh;
    for (int block = 0; block < 3; ++block) {
        SCOPED_TRACE(block);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(d.aiData[block].ints[i], fresh.aiData[block].ints[i]);
            EXPECT_EQ(d.aiData[block].reals[i], fresh.aiData[block].reals[i]);
        }
        EXPECT_EQ(d.aiData[block].pose.x, fresh.aiData[block].pose.x);
        EXPECT_EQ(d.aiData[block].pose.y, fresh.aiData[block].pose.y);
        EXPECT_EQ(d.aiData[block].pose.speed, fresh.aiData[block].pose.speed);
    }
    EXPECT_FLOAT_EQ(d.deathDust, fresh.deathDust);
    EXPECT_EQ(d.dropsWeapon, fresh.dropsWeapon);
    EXPECT_FLOAT_EQ(d.weaponDropChance, fresh.weaponDropChance);
    EXPECT_EQ(d.floating, fresh.floating);
    // The new MOVE value still takes effect: only what the first unit's optional blocks set is
    // cleared.
    EXPECT_EQ(d.movementRoutine, MovementRoutineFor(2));
}

TEST_F(UnitsTest, LevelsScaleTheBaseValues) {
    const UnitDef& d = Load(DataBlock());
    struct Case {
        int level, life, defence, experienceValue, score;
    };
    // Each level above 1 adds one growth step. At level 3 the unit has life 30 + 5 x 2 = 40,
    // defence 2 + 1 x 2 = 4 and experience value 8 + 3 x 2 = 14.
    const Case cases[] = {
        {1, 30, 2, 8, 25},
        {3, 40, 4, 14, 29},  // 25 + (25 / 10) x 2
        {11, 80, 12, 38, 45},
    };
    for (const Case& c : cases) {
        // A fresh Unit for each case, so nothing carries over between levels.
        Unit u;
        InitUnit(&d, c.level, u);
        EXPECT_EQ(u.level, c.level);
        EXPECT_EQ(u.life, c.life);
        EXPECT_EQ(u.maxLife, c.life);
        EXPECT_EQ(u.defence, c.defence);
        EXPECT_EQ(u.experienceValue, c.experienceValue);
        EXPECT_EQ(u.scoreValue, c.score);
        EXPECT_EQ(u.experience, 0);
    }
    // Far-out levels wrap around instead of overflowing.
    Unit huge;
    InitUnit(&d, 2000000000, huge);
    EXPECT_EQ(huge.level, 2000000000);
}

TEST_F(UnitsTest, ASpawnKeepsThePoseButTakesTheDefinitionsSpeed) {
    const UnitDef& d = Load(DataBlock());
    Pose p;
    p.x = 10;
    p.y = 20;
    p.heading = 1.0f;
    p.pushX = 3;
    p.speed = 99;
    // Spawns at level 2 from a pose whose speed is 99.
    const Handle h = SpawnUnit(*game, game->effects, *world, p, &d, 2);
    const Unit* u = world->live.Get(h);
    ASSERT_NE(u, nullptr);
    EXPECT_FLOAT_EQ(u->pose.x, 10);
    EXPECT_FLOAT_EQ(u->pose.heading, 1.0f);
    EXPECT_FLOAT_EQ(u->pose.pushX, 3);
    // Speed comes from initialSpeed 1.5. Position, heading and push come from the given pose.
    EXPECT_FLOAT_EQ(u->pose.speed, 1.5f);
    // A new unit starts not yet on screen and fully opaque, and the world's spawn counter rises.
    EXPECT_TRUE(u->notYetOnScreen);
    EXPECT_EQ(u->alpha, 255);
    EXPECT_EQ(world->spawned, 1u);
    // Without a loaded definition nothing appears.
    EXPECT_FALSE(SpawnUnit(*game, game->effects, *world, p, nullptr, 1).IsSet());
    // defs[5] was never filled, so its loaded flag is unset.
    EXPECT_FALSE(SpawnUnit(*game, game->effects, *world, p, &world->defs[5], 1).IsSet());
    EXPECT_EQ(world->live.size(), 1u);
}

TEST_F(UnitsTest, MovementRoutines) {
    // Where a unit at (500, 400) heading 0 with speed 2 is after one tick, with vorsk at
    // (500, 500) and tavik absent.
    struct Case {
        int routine;
        float reals[3];
        bool firing;
        float x, y;
    };
    const Case cases[] = {
        {1, {}, false, 502, 400},  {2, {0.5f, 0, 0}, false, 501, 400},  // slows, then moves
        {10, {}, false, 500, 402},                                      // toward vorsk
        {11, {}, false, 500, 402}, {11, {}, true, 500, 398},            // backs away while firing
        {12, {}, false, 500, 402}, {12, {}, true, 500, 400},  // turns but stands while firing
        {20, {}, false, 500, 400},                            // tavik is absent
        {30, {}, false, 500, 402}, {40, {}, false, 500, 402},
        {3, {}, false, 500, 400},  // no routine
    };
    for (const Case& c : cases) {
        // Each case gets a new world so that only its own unit is live. Vorsk is placed again
        // because the new world starts without it.
        world = std::make_unique<UnitWorld>();
        PlaceVorsk(500, 500);
        UnitDef& d = Def(0, 1, 10, MovementRoutineFor(c.routine));
        // Case routine 2 puts 0.5 in reals[0], and the unit moves 1 instead of 2: it slows before
        // it moves.
        for (int i = 0; i < 3; ++i) d.aiData[0].reals[i] = c.reals[i];
        d.initialSpeed = 2.0f;
        Unit& u = Spawn(d, 500, 400);
        // firing is set by hand to select the firing variants of routines 11 and 12. Nothing is
        // shot here.
        u.weapon.firing = c.firing;
        UnitContext cx = Context();
        UnitTick(cx, u);
        // With routine number 3 there is no routine, and the unit stays at (500, 400) despite
        // speed 2. Position changes only through a routine or pushes.
        EXPECT_NEAR(u.pose.x, c.x, 1e-3) << "routine " << c.routine;
        EXPECT_NEAR(u.pose.y, c.y, 1e-3) << "routine " << c.routine;
    }
}

TEST_F(UnitsTest, RoutinesThatChaseFollowTheCharacterTheyWant) {
    UnitDef& toTavik = Def(0, 1, 10, MovementRoutineFor(20));
    UnitDef& toVorskFirst = Def(1, 1, 10, MovementRoutineFor(40));
    toTavik.initialSpeed = toVorskFirst.initialSpeed = 1.0f;
    UnitDef& tavikDef = Def(2, 0, 10);
    Unit& tavik = Spawn(tavikDef, 100, 400);
    // Tavik was spawned first, so its handle is the one at index 0.
    world->players.tavik = world->live.HandleAt(0);
    world->players.tavikPresent = true;
    world->players.tavikDead = false;
    PlaceVorsk(900, 400);
    Unit& a = Spawn(toTavik, 500, 400);
    Unit& b = Spawn(toVorskFirst, 500, 400);
    (void)tavik;
    UnitContext cx = Context();
    UnitTick(cx, a);
    UnitTick(cx, b);
    // From x 500 at speed 1, routine 20 steps toward tavik at 100 (to 499) and routine 40 steps
    // toward vorsk at 900 (to 501).
    EXPECT_NEAR(a.pose.x, 499, 1e-3);
    EXPECT_NEAR(b.pose.x, 501, 1e-3);
    world->players.vorskDown = true;  // vorsk down: routine 40 turns to tavik
    UnitTick(cx, b);
    // b steps back from 501 to 500, toward tavik.
    EXPECT_NEAR(b.pose.x, 500, 1e-3);
}

TEST_F(UnitsTest, BurstsTurnWithinHalfTheRangeAndSlowDown) {
    UnitDef& d = Def(0, 1, 10, MovementRoutineFor(5));
    d.initialSpeed = 4.0f;
    d.aiData[0].reals[0] = 1.0f;   // turn range
    d.aiData[0].reals[1] = 0.5f;   // decay
    d.aiData[0].reals[2] = 0.75f;  // burst again below this
    Unit& u = Spawn(d, 500, 400, 1, 2.0f);
    // Speed 0.5 is below the 0.75 threshold, so the first tick starts a burst.
    u.pose.speed = 0.5f;
    UnitContext cx = Context();
    UnitTick(cx, u);
    EXPECT_GE(u.pose.heading, 1.5f);
    EXPECT_LE(u.pose.heading, 2.5f);
    // The burst restores speed 4, and one decay of 0.5 leaves 2. The heading moves at most 0.5,
    // half the range of 1.0, from 2.0.
    EXPECT_FLOAT_EQ(u.pose.speed, 2.0f);
    const float heading = u.pose.heading;
    UnitTick(cx, u);  // 2 > 0.75: no new burst
    EXPECT_FLOAT_EQ(u.pose.heading, heading);
    // Decay only: 2 x 0.5 = 1.
    EXPECT_FLOAT_EQ(u.pose.speed, 1.0f);
}

TEST_F(UnitsTest, PushesAreClampedThenHalved) {
    UnitDef& d = Def(0, 1, 10);
    Unit& u = Spawn(d, 500, 400);
    // Speed 0 and no routine, so only the pushes move the unit.
    u.pose.speed = 0;
    u.pose.pushX = 10.0f;
    u.pose.pushY = 4.0f;  // exactly 4 stays
    UnitContext cx = Context();
    UnitTick(cx, u);
    // A push of 10 comes through as 3.9 of movement, while the pushY of exactly 4 moves the full
    // 4.
    EXPECT_FLOAT_EQ(u.pose.x, 503.9f);
    EXPECT_FLOAT_EQ(u.pose.y, 404.0f);
    UnitTick(cx, u);
    // After moving, the push is halved, so the second tick adds 3.9 / 2 = 1.95.
    EXPECT_FLOAT_EQ(u.pose.x, 503.9f + 1.95f);
}

TEST_F(UnitsTest, WallsPushUnitsOutSideBySide) {
    // A wall column at cells x = 60 (pixels 480..487), rows 40..60.
    for (int row = 40; row <= 60; ++row) walls.cells[row][60] = 1;
    struct Case {
        float x, y, expectX;
        bool contact;
    };
    // Radius 10 on 8-pixel cells: at x 474 the unit spans 464..484 and overlaps the wall starting
    // at pixel 480. At x 460 its right edge, 470, stays short of the wall. y 200 is row 25,
    // outside rows 40..60.
    const Case cases[] = {
        {474, 400, 470, true},   // cell 59, wall to the right: x = 59 x 8 + 8 - 10
        {493, 400, 498, true},   // cell 61, wall to the left: x = 61 x 8 + 10
        {460, 400, 460, false},  // not touching
        {474, 200, 474, false},  // no wall in that row
    };
    for (const Case& c : cases) {
        world = std::make_unique<UnitWorld>();
        UnitDef& d = Def(0, 1, 10);
        Unit& u = Spawn(d, c.x, c.y);
        // PushOutOfWalls is called directly, with no tick, so only the wall push moves the unit.
        PushOutOfWalls(walls, u);
        EXPECT_FLOAT_EQ(u.pose.x, c.expectX) << c.x;
        EXPECT_EQ(u.wallContact, c.contact) << c.x;
    }
    // Floating units ignore walls.
    UnitDef& floating = Def(1, 1, 10);
    floating.floating = true;
    Unit& f = Spawn(floating, 474, 400);
    PushOutOfWalls(walls, f);
    EXPECT_FLOAT_EQ(f.pose.x, 474);
}

TEST_F(UnitsTest, CharactersAreNudgedBackOntoTheScreen) {
    UnitDef& d = Def(0, kUnitKindPlayer, 10);
    struct Case {
        float x, y, expectX, expectY;
    };
    const Case cases[] = {
        {1020, 400, 1012, 400},
        {5, 760, 13, 752},
        {2000, -50, 1992, -42},  // outside the wall grid too
    };
    // Each call moves a character 8 pixels inward on each axis where it is out of bounds, not all
    // the way back: 1020 becomes 1012 and -50 becomes -42. The same holds at 2000, beyond the wall
    // grid, while y 400 stays.
    for (const Case& c : cases) {
        Unit u;
        InitUnit(&d, 1, u);
        u.pose.x = c.x;
        u.pose.y = c.y;
        PushOutOfWalls(walls, u);
        EXPECT_FLOAT_EQ(u.pose.x, c.expectX);
        EXPECT_FLOAT_EQ(u.pose.y, c.expectY);
    }
}

TEST_F(UnitsTest, UnitsMustReachTheScreenWithin1200Frames) {
    UnitDef& d = Def(0, 1, 10);
    UnitDef& character = Def(1, kUnitKindPlayer, 10);
    Unit& late = Spawn(d, -100, 400);
    late.pose.speed = 0;
    Unit& staying = Spawn(d, -100, 300);
    staying.pose.speed = 0;
    Unit& player = Spawn(character, 2000, 300);
    player.pose.speed = 0;
    UnitContext cx = Context();
    // 1199 ticks with both units still and off screen.
    for (int i = 0; i < 1199; ++i) {
        UnitTick(cx, late);
        UnitTick(cx, staying);
    }
    late.pose.x = 10;  // walks in on frame 1200
    UnitTick(cx, late);
    UnitTick(cx, staying);
    EXPECT_FALSE(late.dead);
    EXPECT_FALSE(late.notYetOnScreen);
    // staying, still off screen at its 1200th tick, is marked dead. late reached the screen on
    // that tick, and its notYetOnScreen is cleared.
    EXPECT_TRUE(staying.dead);
    // A character unit is exempt from the off-screen limit however long it stays out.
    player.framesOffScreen = 5000;
    UnitTick(cx, player);
    EXPECT_FALSE(player.dead);
}

TEST_F(UnitsTest, LeavingTheScreenRemovesOnlyUnitsThatWereOnIt) {
    UnitDef& d = Def(0, 1, 10);
    d.offScreenRoutine = LeaveScreenRoutine();
    Unit& u = Spawn(d, -5, 400);
    UnitContext cx = Context();
    RemoveWhenLeftScreen(cx, u);
    EXPECT_FALSE(u.dead);  // never was on screen
    u.notYetOnScreen = false;
    u.pose.x = -10;  // on the edge of -r: inside
    RemoveWhenLeftScreen(cx, u);
    EXPECT_FALSE(u.dead);
    u.pose.x = -10.5f;
    RemoveWhenLeftScreen(cx, u);
    // At -10.5 the whole radius-10 unit is past the left edge.
    EXPECT_TRUE(u.dead);
    Update();
    // Update removes the dead unit from the live list.
    EXPECT_EQ(world->live.size(), 0u);
}

TEST_F(UnitsTest, DarknessHidesUnitsFarFromTheCharacters) {
    EXPECT_EQ(DarknessAlpha(*world, 0, 0), 255);  // nobody up: fully visible
    PlaceVorsk(0, 0);
    // With vorsk at the origin, alpha is 255 at distance 100, falls to 47 at 190 and reaches 0 at
    // 193.
    EXPECT_EQ(DarknessAlpha(*world, 190, 0), 47);
    EXPECT_EQ(DarknessAlpha(*world, 100, 0), 255);
    EXPECT_EQ(DarknessAlpha(*world, 193, 0), 0);
    // With world->dark set, Update writes DarknessAlpha into each live unit's alpha. A unit 190
    // from vorsk gets 47.
    world->dark = true;
    UnitDef& d = Def(0, 1, 10);
    Spawn(d, 190, 0).pose.speed = 0;
    Update();
    EXPECT_EQ(world->live[0].alpha, 47);
}

TEST_F(UnitsTest, DamageDeathAndExperience) {
    UnitDef& d = Def(0, 1, 10);
    // Defence 50 is greater than the damage of 10.
    d.baseDefence = 50;
    int kills = 0, hurts = 0;
    std::vector<int> food;
    world->hooks.countKill = [&] { ++kills; };
    world->hooks.characterHurt = [&](int) { ++hurts; };
    world->hooks.spawnFood = [&](int kind, const Pose& p) {
        food.push_back(kind);
        EXPECT_FLOAT_EQ(p.pushX, 0.0f);
    };
    Unit& u = Spawn(d, 100, 100);
    DamageUnit(*game, game->effects, *world, 10, u, kPlayerNone);
    EXPECT_EQ(u.life, 9);  // at least 1
    EXPECT_TRUE(u.damagedThisFrame);
    // A hit on a unit that is not a character does not call characterHurt.
    EXPECT_EQ(hurts, 0);

    PlaceVorsk(0, 0);
    UnitDef& vorskDef = Def(1, kUnitKindPlayer, 10);
    // Vorsk starts at level 1 from a character definition.
    InitUnit(&vorskDef, 1, world->players.vorsk);
    world->players.vorsk.experienceValue = 5;  // exactly what the kill gives
    u.life = 1;
    // The killing blow comes from vorsk. The unit dies, the kill hook runs, one food drop is laid,
    // and the kill's experience goes to vorsk.
    DamageUnit(*game, game->effects, *world, 100, u, kPlayerVorsk);
    EXPECT_TRUE(u.dead);
    EXPECT_EQ(kills, 1);
    EXPECT_EQ(food.size(), 1u);
    // A level-1 kill worth baseExperience 5 meets vorsk's need of 5. Vorsk reaches level 2,
    // experience returns to 0, and the need grows by experienceGrowth 1 to 6.
    EXPECT_EQ(world->players.vorsk.level, 2);
    EXPECT_EQ(world->players.vorsk.experience, 0);
    EXPECT_EQ(world->players.vorsk.experienceValue, 6);

    DamageUnit(*game, game->effects, *world, 100, world->players.vorsk, kPlayerNone);
    // Damage to the character calls characterHurt.
    EXPECT_EQ(hurts, 1);
    EXPECT_EQ(kills, 1);  // a character's fall is not a kill
}

TEST_F(UnitsTest, NoExperienceValueMeansNoEndlessLevelling) {
    UnitDef& d = Def(0, 1, 10);
    d.experienceGrowth = 0;
    Unit u;
    InitUnit(&d, 1, u);
    // An experience value of 0 would let any gain level up without end. The 50 points are stored
    // instead of spent, as the next call shows.
    u.experienceValue = 0;
    AddUnitExperience(*game, game->effects, *world, 50, u);
    EXPECT_EQ(u.level, 1);
    u.experienceValue = 10;
    AddUnitExperience(*game, game->effects, *world, 0, u);  // 50 of 10 with no growth
    // Each level costs 10 and growth is 0, so the stored 50 buys five levels, from 1 to 6, with
    // nothing left over.
    EXPECT_EQ(u.level, 6);
    EXPECT_EQ(u.experience, 0);
}

TEST_F(UnitsTest, BillionsOfExperienceLevelUpInBoundedSteps) {
    // A creature spawned at an absurd level by broken data is worth about INT_MAX experience.
    UnitDef& d = Def(0, kUnitKindPlayer, 10);
    d.experienceGrowth = 0;
    Unit u;
    InitUnit(&d, 1, u);
    u.experienceValue = 1;
    // INT_MAX points at a cost of 1 per level.
    AddUnitExperience(*game, game->effects, *world, 2147483647, u);
    // One call raises at most 65536 levels.
    EXPECT_EQ(u.level, 1 + 65536);
    // A handful of level-up bursts show, not one per level.
    EXPECT_EQ(game->effects.pushes.size(), 100u);
    AddUnitExperience(*game, game->effects, *world, 0, u);  // the rest comes with later gains
    EXPECT_EQ(u.level, 1 + 2 * 65536);
    // The leftover stays in experience: 2147483647 - 2 x 65536 after two calls.
    EXPECT_EQ(u.experience, 2147483647 - 2 * 65536);
}

TEST_F(UnitsTest, ScatteredDropsAndWeaponDrops) {
    UnitDef& d = Def(0, 1, 10);
    d.dropCount = 3;
    d.dropsWeapon = true;
    d.weaponDropChance = 1.0f;
    std::vector<Pose> food;
    int weapons = 0;
    long long score = 0;
    world->hooks.spawnFood = [&](int, const Pose& p) { food.push_back(p); };
    world->hooks.spawnWeapon = [&](const WeaponState&, const Pose&) { ++weapons; };
    world->hooks.awardScore = [&](const Pose&, int s) { score += s; };
    Unit& u = Spawn(d, 100, 100);
    // KillUnit is called directly, crediting no player.
    KillUnit(*game, game->effects, *world, u, kPlayerNone);
    ASSERT_EQ(food.size(), 3u);
    for (const Pose& p : food) {
        // Each drop is thrown: its push is its speed along its heading, and the speed is at most
        // 32.
        EXPECT_NEAR(p.pushX, std::cos(p.heading) * p.speed, 1e-4);
        EXPECT_LE(p.speed, 32.0f);
    }
    // A chance of 1.0 always drops the weapon.
    EXPECT_EQ(weapons, 1);
    EXPECT_EQ(score, 10);
}

TEST_F(UnitsTest, NearestEnemyIgnoresUnitsNotYetOnScreen) {
    UnitDef& enemy = Def(0, 1, 10);
    UnitDef& other = Def(1, 3, 10);
    Unit self;
    self.pose.x = 0;
    self.pose.y = 0;
    Spawn(enemy, 50, 0);
    Spawn(other, 10, 0);  // not an enemy
    // Nearer than the unit found below, but not yet on screen.
    Spawn(enemy, 30, 0).notYetOnScreen = true;
    world->live[0].notYetOnScreen = false;
    // live[0] at distance 50 is chosen over the off-screen enemy at 30. The kind-3 unit at 10 is
    // not an enemy.
    EXPECT_EQ(FindNearestEnemy(*world, self), &world->live[0]);
    EXPECT_TRUE(AnyEnemyAlive(*world));
    // The count includes the enemy that is not yet on screen.
    EXPECT_EQ(CountLiveEnemies(*world), 2);
    world->live[0].dead = true;
    EXPECT_EQ(FindNearestEnemy(*world, self), &world->live[0]);  // dead this frame still counts
    // A dead unit drops out of the count.
    EXPECT_EQ(CountLiveEnemies(*world), 1);
}

TEST_F(UnitsTest, SeparationPushesOverlappingUnitsApart) {
    // Two units 10 apart with radius 10, the left one first in the list. Each push is 10 x 0.16
    // along x; a floating unit is never the one pushed by another's search.
    struct Case {
        bool leftFloats, rightFloats;
        float leftPush, rightPush;
    };
    const Case cases[] = {
        {false, false, -3.2f, 3.2f},  // each finds the other: pushed from both sides
        {true, false, -1.6f, 1.6f},   // only the floating unit's own search pushes the pair
        {true, true, 0.0f, 0.0f},     // two floating units never push each other
    };
    for (const Case& c : cases) {
        world = std::make_unique<UnitWorld>();
        UnitDef& left = Def(0, 1, 10);
        UnitDef& right = Def(1, 1, 10);
        left.floating = c.leftFloats;
        right.floating = c.rightFloats;
        Spawn(left, 500, 400).pose.speed = 0;
        Spawn(right, 510, 400).pose.speed = 0;
        // One Update runs every unit's search. Speeds are zero, so only the pushes change.
        Update();
        EXPECT_NEAR(world->live[0].pose.pushX, c.leftPush, 1e-4) << c.leftFloats << c.rightFloats;
        EXPECT_NEAR(world->live[1].pose.pushX, c.rightPush, 1e-4) << c.leftFloats << c.rightFloats;
    }
}

TEST_F(UnitsTest, TheListStaysSortedByYAndHandlesFollow) {
    UnitDef& d = Def(0, 1, 4);
    Unit& low = Spawn(d, 100, 700);
    const Handle lowHandle = world->live.HandleAt(0);
    low.pose.speed = 0;
    Spawn(d, 300, 100).pose.speed = 0;
    Spawn(d, 500, 100).pose.speed = 0;  // equal y keeps its order
    // Update sorts by ascending y: first the two units at y 100 in spawn order, then the one at y
    // 700.
    Update();
    EXPECT_FLOAT_EQ(world->live[0].pose.x, 300);
    EXPECT_FLOAT_EQ(world->live[1].pose.x, 500);
    EXPECT_FLOAT_EQ(world->live[2].pose.x, 100);
    // A handle taken before the sort still finds the unit after it moves.
    EXPECT_EQ(world->live.Get(lowHandle), &world->live[2]);
}

TEST_F(UnitsTest, LifeBarsShowOnlyForHurtUnits) {
    UnitDef& d = Def(0, 1, 10);
    UnitDef& quiet = Def(1, kUnitKindNoLifeBar, 10);
    Spawn(d, 100, 100).life = 5;
    Spawn(d, 200, 100);               // unhurt
    Spawn(quiet, 300, 100).life = 5;  // never shows one
    Spawn(d, 400, 100).life = -1;     // below zero: none
    // Draws made while spawning are cleared so that only life bars are counted.
    game.platform->draws.clear();
    DrawUnitLifeBars(*game, *world);
    // Only the first unit draws a bar: it is hurt, its life is above zero and its kind shows bars.
    ASSERT_EQ(game.platform->draws.size(), 1u);
    EXPECT_EQ(game.platform->draws[0].x, 93.0f);    // trunc(100 - 8) + 1
    EXPECT_EQ(game.platform->draws[0].x2, 93 + 7);  // 15 x 5 / 10 = 7 pixels
}

}  // namespace
}  // namespace mf
