#include "combat/bosses.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "combat/walls.h"
#include "testkit/testkit.h"

namespace mf {
namespace {

// A boss put together by hand (no files): a body of kind 1 with 100 life, its routine's phase
// lengths and parameters, two loaded poses and a slow-firing weapon, standing at (800, 384).
class BossTest : public ::testing::Test {
  protected:
    BossTest() : world(std::make_unique<UnitWorld>()), table(std::make_unique<BossTable>()) {
        world->live.Reserve(512);
        world->hooks.awardScore = [this](const Pose&, int points) { score += points; };
        world->hooks.countKill = [this]() { ++kills; };
        gun.loaded = true;
        gun.interval = 100000;
        gun.levelExperienceBase = 100;
        gun.levelExperienceGrowth = 10;
        minion.loaded = true;
        minion.kind = kUnitKindEnemy;
        minion.baseLife = minion.baseMaxLife = 5;
        minion.baseExperience = 7;
    }

    Boss& Make(int routine, int p0, int p1, int p2, int r = 0, int m = 1, int s = 40) {
        Boss& b = table->slots[0];
        b.loaded = true;
        CopyName(b.name, "giant");
        b.routine = BossRoutineFor(routine);
        b.level = 3;
        UnitDef& d = b.unitDef;
        d.loaded = true;
        d.kind = kUnitKindEnemy;
        d.radius = 64.0f;
        d.baseLife = d.baseMaxLife = 100;
        d.baseExperience = 50;
        d.aiData[1].ints[0] = p0;
        d.aiData[1].ints[1] = p1;
        d.aiData[1].ints[2] = p2;
        d.aiData[2].ints[0] = r;
        d.aiData[2].ints[1] = m;
        d.aiData[2].ints[2] = s;
        for (AnimationSet& set : b.extraAnimations) {
            set.loaded = true;
            set.lastFramePerDirection = 3;
            for (Animation& a : set.directions) a.ticksPerFrame = 6;
        }
        BindWeaponDef(b.weapons[0], gun);
        b.extraUnits[0] = minion;
        b.extraUnits[1] = minion;
        b.extraUnits[1].kind = kUnitKindNoLifeBar;
        Pose at;
        at.x = 800.0f;
        at.y = 384.0f;
        at.heading = 3.14159f;
        UnitContext cx = Context();
        SpawnBoss(cx, at, b);
        Body().notYetOnScreen = false;
        return b;
    }

    UnitContext Context() { return UnitContext{*game, game->effects, walls, *world}; }
    Boss& boss() { return table->slots[0]; }
    Unit& Body() { return *BossBody(*world, boss()); }

    void Tick(Boss& b) {
        UnitContext units = Context();
        BossContext cx{units, [this](bool on) { switches.push_back(on); }};
        BossTick(cx, b);
    }

    Unit& SpawnEnemy(float x, float y, const UnitDef& def) {
        Pose p;
        p.x = x;
        p.y = y;
        return *world->live.Get(SpawnUnit(*game, game->effects, *world, p, &def, 1));
    }
    int CountKind(int kind) {
        int n = 0;
        for (const Unit& u : world->live) n += (u.def && u.def->kind == kind && !u.dead) ? 1 : 0;
        return n;
    }

    test::TestGame game;
    WallGrid walls;
    std::unique_ptr<UnitWorld> world;
    std::unique_ptr<BossTable> table;
    WeaponDef gun;
    UnitDef minion;
    std::vector<bool> switches;
    int score = 0;
    int kills = 0;
};

TEST_F(BossTest, RoutineOneCyclesPauseVolleyAndShow) {
    Boss& b = Make(1, 60, 120, 30);
    std::map<int, int> frames;
    for (int i = 0; i < 214; ++i) {
        Tick(b);
        frames[b.phase] += 1;
        if (i == 1) {
            EXPECT_EQ(switches, std::vector<bool>{false});  // the pause starts
        }
    }
    EXPECT_EQ(frames[10], 1 + 1);  // the first frame and the cycle's return
    EXPECT_EQ(frames[11], 60);
    EXPECT_EQ(frames[20], 1);
    EXPECT_EQ(frames[21], 120);
    EXPECT_EQ(frames[30], 1);
    EXPECT_EQ(frames[31], 30);
    EXPECT_EQ(b.phase, 10);
    EXPECT_EQ(switches, (std::vector<bool>{false, true}));  // the show switches them on
    // The weapons counted only through the volley.
    EXPECT_EQ(b.weapons[0].cooldown, 120u);
    // The show played extra animation 1.
    EXPECT_NE(b.savedAnimation, nullptr);
}

TEST_F(BossTest, TheBodyIsPinnedAndHealsUpToItsFullLife) {
    Boss& b = Make(1, 60, 120, 30, 2);
    Body().pose.x = 10.0f;
    Body().pose.pushY = 3.0f;
    Body().life = 99;
    Tick(b);
    EXPECT_FLOAT_EQ(Body().pose.x, 800.0f);
    EXPECT_FLOAT_EQ(Body().pose.pushY, 0.0f);
    EXPECT_FLOAT_EQ(Body().pose.heading, 3.14159f);
    EXPECT_EQ(Body().life, 100);
    Body().life = 50;
    Tick(b);
    EXPECT_EQ(Body().life, 52);
}

TEST_F(BossTest, AHitFlinchesOnlyOutsideTheShowAndWithoutAPosePlaying) {
    Boss& b = Make(1, 60, 120, 30);
    Tick(b);
    Tick(b);  // pausing
    AnimationSet* own = Body().animation.set;
    Body().damagedThisFrame = true;
    Tick(b);
    EXPECT_EQ(Body().animation.set, &b.extraAnimations[0]);
    EXPECT_EQ(b.savedAnimation, own);
    // A second hit while the flinch plays changes nothing.
    Body().animation.frame = 2;
    Tick(b);
    EXPECT_EQ(b.savedAnimation, own);
    EXPECT_EQ(Body().animation.frame, 2);
    // The flinch ends on its last frame, two ticks before it would turn.
    Body().damagedThisFrame = false;
    Body().animation.frame = 3;
    Body().animation.tick = 3;
    Tick(b);
    EXPECT_EQ(Body().animation.set, &b.extraAnimations[0]);
    Body().animation.tick = 4;
    Tick(b);
    EXPECT_EQ(Body().animation.set, own);
    EXPECT_EQ(b.savedAnimation, nullptr);

    // Into the show: a hit there is no flinch.
    while (b.phase != 31) Tick(b);
    EXPECT_EQ(Body().animation.set, &b.extraAnimations[1]);
    Body().damagedThisFrame = true;
    Tick(b);
    EXPECT_EQ(Body().animation.set, &b.extraAnimations[1]);
}

TEST_F(BossTest, ThePoseOfASetThatDidNotLoadIsNotStruck) {
    Boss& b = Make(1, 60, 120, 30);
    b.extraAnimations[0].loaded = false;
    AnimationSet* own = Body().animation.set;
    Tick(b);
    Body().damagedThisFrame = true;
    Tick(b);
    EXPECT_EQ(Body().animation.set, own);
    EXPECT_EQ(b.savedAnimation, nullptr);
}

TEST_F(BossTest, TheSummonerCallsAMinionEverySFramesEachCycleStronger) {
    Boss& b = Make(10, 5, 20, 100, 0, 2, 40);
    std::vector<std::uint32_t> summonedAt;
    std::vector<int> levels;
    for (int i = 0; i < 1 + 5 + 1 + 100 + 1 + 20 + 1 + 100; ++i) {
        const int before = CountKind(kUnitKindEnemy);
        const std::uint32_t timer = b.phaseTimer;
        const int phase = b.phase;
        Tick(b);
        if (CountKind(kUnitKindEnemy) > before) {
            ASSERT_EQ(phase, 21);
            summonedAt.push_back(timer);
            const Unit& last = *std::prev(world->live.end());
            levels.push_back(last.level);
            EXPECT_FLOAT_EQ(last.pose.x, 1088.0f);
            EXPECT_GE(last.pose.y, 32.0f);
            EXPECT_LE(last.pose.y, 736.0f);
            EXPECT_FLOAT_EQ(last.pose.heading, 3.1415f);
        }
    }
    EXPECT_EQ(summonedAt, (std::vector<std::uint32_t>{0, 40, 80, 0, 40, 80}));
    EXPECT_EQ(levels, (std::vector<int>{2, 2, 2, 3, 3, 3}));
    // The generators: off for each summoning, on again for the phase between.
    EXPECT_EQ(switches, (std::vector<bool>{false, true, false}));
    // Its weapons count every frame.
    EXPECT_GT(b.weapons[0].cooldown, 200u);
}

// Summons and the defeat's leftover spawn into a list that grows as it goes: the boss never
// keeps hold of its body across a spawn.
TEST_F(BossTest, SpawningNeverLeavesTheBossHoldingAStaleBody) {
    world = std::make_unique<UnitWorld>();  // no room reserved: every spawn may move the list
    world->hooks.countKill = [this]() { ++kills; };
    Boss& b = Make(10, 1, 1, 400, 0, 1, 1);
    for (int i = 0; i < 300; ++i) Tick(b);
    EXPECT_GT(CountKind(kUnitKindEnemy), 200);
    EXPECT_FALSE(b.defeated);
    Body().dead = true;
    Tick(b);
    EXPECT_TRUE(b.defeated);
    EXPECT_EQ(CountKind(kUnitKindEnemy), 0);
}

TEST_F(BossTest, AMinionPeriodOfZeroOrLessSummonsNothing) {
    for (const int period : {0, -3}) {
        SCOPED_TRACE(period);
        ResetBoss(*game, boss());
        world->live.Clear();
        Boss& b = Make(10, 1, 1, 50, 0, 1, period);
        for (int i = 0; i < 200; ++i) Tick(b);
        EXPECT_EQ(CountKind(kUnitKindEnemy), 1);  // the body alone
    }
}

// Killing the body sweeps the field: every other enemy dies with its score, drops and kill and
// gives vorsk its experience; units already dead this frame are not counted again.
TEST_F(BossTest, TheDefeatSweepsTheFieldOnce) {
    Boss& b = Make(10, 60, 60, 60);
    world->players.vorskPresent = true;
    world->players.vorskDown = false;
    world->players.vorsk.experienceValue = 1000;
    Unit& a = SpawnEnemy(100, 100, minion);
    SpawnEnemy(200, 200, minion);
    Unit& fallen = SpawnEnemy(300, 300, minion);
    KillUnit(*game, game->effects, *world, fallen, kPlayerNone);  // killed earlier this frame
    DamageUnit(*game, game->effects, *world, 1000, Body(), kPlayerTavik);  // the killing blow
    ASSERT_EQ(kills, 2);
    const int scoreBefore = score;
    Tick(b);
    EXPECT_TRUE(b.defeated);
    EXPECT_TRUE(a.dead);
    EXPECT_EQ(kills, 2 + 2);                 // the two still standing, nobody twice
    EXPECT_EQ(score, scoreBefore + 2 * 10);  // their score values
    EXPECT_EQ(world->players.vorsk.experience, 2 * 7);
    EXPECT_EQ(switches.back(), false);
    // The summoner leaves its extra unit 1 where it stood.
    const Unit& left = *std::prev(world->live.end());
    EXPECT_EQ(left.def->kind, kUnitKindNoLifeBar);
    EXPECT_FLOAT_EQ(left.pose.x, 800.0f);
    // Once defeated, nothing more happens.
    const int phase = b.phase;
    Tick(b);
    EXPECT_EQ(b.phase, phase);
    EXPECT_EQ(kills, 4);
}

// The body may leave the field before its boss looked at it (killed after the bosses' step, or
// swept by a boss in a later slot): the boss still learns of its fall.
TEST_F(BossTest, ABodyRemovedUnseenStillDefeatsItsBoss) {
    for (const int routine : {1, 10, 0}) {
        SCOPED_TRACE(routine);
        ResetBoss(*game, boss());
        world->live.Clear();
        Boss& b = Make(routine, 60, 60, 60);
        Tick(b);
        Body().dead = true;
        UpdateUnits(*game, game->effects, walls, *world);  // removes it
        ASSERT_EQ(BossBody(*world, b), nullptr);
        Tick(b);
        // A boss without routine never marks its defeat.
        EXPECT_EQ(b.defeated, routine != 0);
    }
}

TEST_F(BossTest, AnUnspawnedBossIsLeftAlone) {
    Boss& b = table->slots[1];
    b.loaded = true;
    b.routine = BossRoutineFor(1);
    Tick(b);
    EXPECT_EQ(b.phase, 0);
    EXPECT_FALSE(b.defeated);
    EXPECT_TRUE(switches.empty());
}

TEST_F(BossTest, SpawningArmsTheWeaponsAtTheBodysLevel) {
    Boss& b = Make(1, 1, 1, 1);
    EXPECT_EQ(Body().level, 3);
    EXPECT_EQ(b.weapons[0].level, 3);
    EXPECT_EQ(b.weapons[0].experienceValue, 10 * 3 + 100);
    EXPECT_EQ(b.weapons[0].targetSide, kUnitKindEnemy);
    EXPECT_EQ(b.weapons[1].targetSide, kUnitKindEnemy);
    EXPECT_FALSE(b.weapons[1].armed);
}

TEST_F(BossTest, RandomRealStaysInItsRange) {
    for (int i = 0; i < 200; ++i) {
        const float r = RandomReal(*game, 704.0f);
        EXPECT_GE(r, 0.0f);
        EXPECT_LE(r, 704.0f);
    }
    EXPECT_EQ(RandomReal(*game, 0.0f), 0.0f);
}

// --- Files ----------------------------------------------------------------------------------

class BossFileTest : public ::testing::Test {
  protected:
    BossFileTest() : table(std::make_unique<BossTable>()) {}
    void Write(const std::string& name, const std::vector<std::string>& lines) {
        test::WriteFile(game.root(), "data\\gameDetail\\bossUnit\\" + name + ".txt",
                        test::CrLf(lines));
    }
    test::TestGame game;
    std::unique_ptr<BossTable> table;
    WeaponTable weapons;
};

TEST_F(BossFileTest, ReadsTheBodyRoutineLevelAndEveryExtraBlock) {
    test::WriteFile(game.root(), "data\\gameDetail\\unit\\hulk.txt",
                    test::CrLf({"#DATA",
                                "unit_none",
                                "KIND = 1",
                                "LEVEL = 1",
                                "LIFE = 900",
                                "DEFENCE = 0",
                                "EXP = 5",
                                "LIFE UP = 0",
                                "DEFENCE UP = 0",
                                "EXP UP = 1",
                                "RADIUS = 80",
                                "UNUSED = 0",
                                "SPEED = 0",
                                "MOVE = 0",
                                "WEAPON = 0",
                                "OFFSCREEN = 0",
                                "",
                                "SCORE = 500",
                                "FOOD = 0",
                                "DROPS = 0",
                                "#EXTRA_DATA_AI_ROUTINE_DATA",
                                "1",
                                "60",
                                "120",
                                "30",
                                "0",
                                "0",
                                "0",
                                "0,0,0,0"}));
    test::WriteFile(game.root(), "data\\gameDetail\\unit\\imp.txt",
                    test::CrLf({"#DATA", "unit_none", "KIND = 1", "LEVEL = 1", "LIFE = 5"}));
    Write("giant",
          {"#DATA", "hulk", "ROUTINE = 10", "LEVEL = 4", "#PLUS_EXTRA_UNITDETAIL_DATA", "0",
           "nobody", "#PLUS_EXTRA_UNITDETAIL_DATA", "0", "imp",  // a later block replaces it
           "#PLUS_EXTRA_UNITDETAIL_DATA", "3", "hulk",           // no such slot
           "#PLUS_EXTRA_WEAPON_DATA", "1", "noSuchGun", "#PLUS_EXTRA_ANIMATION_DATA", "2",
           "noSuchPose"});
    Boss& b = table->slots[0];
    ASSERT_EQ(LoadBoss(*game, game->effects, weapons, b, "giant"), 0);
    EXPECT_TRUE(b.loaded);
    EXPECT_TRUE(b.opened);
    EXPECT_STREQ(b.name, "giant");
    EXPECT_EQ(b.routine, BossRoutineFor(10));
    EXPECT_EQ(b.level, 4);
    EXPECT_TRUE(b.unitDef.loaded);
    EXPECT_EQ(b.unitDef.baseMaxLife, 900);
    EXPECT_EQ(b.unitDef.aiData[1].ints[1], 120);
    EXPECT_STREQ(b.extraUnits[0].name, "imp");
    EXPECT_TRUE(b.extraUnits[0].loaded);
    EXPECT_FALSE(b.extraUnits[1].loaded);
    EXPECT_FALSE(b.extraUnits[2].loaded);
    EXPECT_FALSE(b.weapons[1].armed);
    EXPECT_FALSE(b.extraAnimations[2].loaded);
    EXPECT_EQ(FindBoss(*table, "giant"), &b);
    EXPECT_EQ(FindBoss(*table, "Giant"), nullptr);
}

TEST_F(BossFileTest, AMissingFileOrDataTagLeavesTheSlotFree) {
    Boss& b = table->slots[0];
    EXPECT_EQ(LoadBoss(*game, game->effects, weapons, b, "nothing"), -1);
    EXPECT_FALSE(b.opened);
    Write("hollow", {"#NOT_DATA", "hulk"});
    EXPECT_EQ(LoadBoss(*game, game->effects, weapons, b, "hollow"), -1);
    EXPECT_TRUE(b.opened);
    EXPECT_FALSE(b.loaded);
    // Found by name all the same, loaded or not.
    EXPECT_EQ(FindBoss(*table, "hollow"), &b);
    Write("odd", {"#DATA", "hulk", "ROUTINE = 7", "LEVEL = 1"});
    ResetBoss(*game, b);
    EXPECT_EQ(LoadBoss(*game, game->effects, weapons, b, "odd"), 0);
    EXPECT_EQ(b.routine, nullptr);  // a number it does not know: no routine
}

}  // namespace
}  // namespace mf
