// The neighbour searches over the band index. The rules define every search as a walk over a
// stretch of the y-sorted live list; the default search looks only at a y-window of it and must
// still give the same units in the same order, so the separation pushes come out bit for bit
// the same. Each test here runs both searches over the same units.
#include "combat/band_index.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "combat/units.h"
#include "combat/walls.h"
#include "testkit/testkit.h"

namespace mf {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// A game on the recording platform whose unit world is filled from the platform's Random, so two
// fields of the same seed hold the same units, walls and definitions, and their routines draw
// the same random turns.
class UnitField {
  public:
    explicit UnitField(std::uint32_t seed) : game(Options(seed)) {}

    UnitWorld& world() { return game->mainGame.units; }
    int Rand(int n) { return game.platform->Random(n); }
    float Real(float lo, float hi) {
        return lo + static_cast<float>(Rand(100000)) * 0.00001f * (hi - lo);
    }

    // Eight definitions: walking and floating ones, routines that go straight, slow down, move in
    // bursts, chase vorsk or stand still, some removed when they leave the screen, one with a
    // negative radius.
    void MakeDefinitions(float minRadius, float maxRadius) {
        const int routines[] = {1, 5, 10, 2, 0, 5, 10, 1};
        for (int d = 0; d < 8; ++d) {
            UnitDef& def = world().defs[d];
            def.loaded = true;
            CopyName(def.name, ("unit" + std::to_string(d)).c_str());
            def.kind = kUnitKindEnemy;
            def.baseLife = def.baseMaxLife = 10;
            def.baseExperience = 5;
            // A data file may give a negative radius: it still reaches as far as its size.
            def.radius = (d == 6 ? -1.0f : 1.0f) * Real(minRadius, maxRadius);
            def.floating = d % 4 == 3;
            def.initialSpeed = routines[d] == 0 ? 0.0f : Real(0.2f, 3.0f);
            def.movementRoutine = MovementRoutineFor(routines[d]);
            def.offScreenRoutine = d % 3 == 0 ? LeaveScreenRoutine() : nullptr;
            // Routine 2 multiplies the speed by real 0; routine 5 turns within real 0, slows by
            // real 1 and kicks off again below real 2.
            def.aiData[0].reals[0] = routines[d] == 2 ? Real(0.9f, 1.0f) : Real(0.5f, 2.0f);
            def.aiData[0].reals[1] = Real(0.85f, 0.99f);
            def.aiData[0].reals[2] = Real(0.1f, 0.5f);
        }
        PlayerUnits& p = world().players;
        p.vorskPresent = true;
        p.vorskDown = false;
        p.vorsk.pose.x = Real(100.0f, 900.0f);
        p.vorsk.pose.y = Real(100.0f, 700.0f);
    }

    // Islands of wall cells; cells of value 2 are not walls.
    void MakeWalls(int islands) {
        for (int i = 0; i < islands; ++i) {
            const int col = Rand(kWallColumns - 1), row = Rand(kWallRows - 1);
            const int w = 1 + Rand(6), h = 1 + Rand(6), value = Rand(5) == 0 ? 2 : 1;
            for (int r = row; r < std::min(row + h, kWallRows); ++r) {
                for (int c = col; c < std::min(col + w, kWallColumns); ++c) {
                    game->walls.cells[r][c] = value;
                }
            }
        }
    }

    // A unit of a random definition: mostly on or near the screen, some far off it, some on the
    // y of the unit before (ties keep their order), some already dead. Its number rides in the
    // pose's reserved word, which nothing interprets.
    void SpawnRandomUnit(std::uint32_t number) {
        Pose pose;
        pose.x = Real(-60.0f, 1084.0f);
        pose.y = Real(-60.0f, 828.0f);
        switch (Rand(12)) {
            case 0:
                pose.y = Real(-3000.0f, -1.0f);
                break;
            case 1:
                pose.y = Real(769.0f, 3000.0f);
                break;
            case 2:
                pose.x = Rand(1) ? Real(-2000.0f, -1.0f) : Real(1025.0f, 3000.0f);
                break;
            case 3:
                if (!world().live.empty()) pose.y = world().live.back().pose.y;
                break;
            case 4:
                pose.y = static_cast<float>(Rand(8)) * kBandHeight;  // on a band's first line
                break;
            default:
                break;
        }
        pose.pushX = Real(-6.0f, 6.0f);
        pose.pushY = Real(-6.0f, 6.0f);
        pose.heading = static_cast<float>(Rand(628318)) * 0.00001f;
        pose.reserved = number;
        const Handle h =
            SpawnUnit(*game, game->effects, world(), pose, &world().defs[Rand(7)], 1 + Rand(2));
        if (Rand(20) == 0) world().live.Get(h)->dead = true;
    }

    void Populate(int units, float minRadius, float maxRadius) {
        MakeDefinitions(minRadius, maxRadius);
        MakeWalls(40);
        for (int i = 0; i < units; ++i) SpawnRandomUnit(static_cast<std::uint32_t>(i));
    }

    void Update() { UpdateUnits(*game, game->effects, game->walls, world()); }

    test::TestGame game;

  private:
    static PlatformOptions Options(std::uint32_t seed) {
        PlatformOptions o;
        o.seed = seed;
        o.headless = true;
        return o;
    }
};

// The same units in the same order with bit-identical poses and the same flags.
::testing::AssertionResult SameUnits(const UnitWorld& a, const UnitWorld& b) {
    if (a.live.size() != b.live.size()) {
        return ::testing::AssertionFailure()
               << "sizes " << a.live.size() << " and " << b.live.size();
    }
    for (std::size_t i = 0; i < a.live.size(); ++i) {
        const Unit& u = a.live[i];
        const Unit& v = b.live[i];
        if (u.pose.reserved != v.pose.reserved) {
            return ::testing::AssertionFailure() << "position " << i << " holds unit "
                                                 << u.pose.reserved << " and " << v.pose.reserved;
        }
        if (std::memcmp(&u.pose, &v.pose, sizeof(Pose)) != 0 || u.dead != v.dead ||
            u.wallContact != v.wallContact) {
            return ::testing::AssertionFailure()
                   << "unit " << u.pose.reserved << " differs: (" << u.pose.x << ", " << u.pose.y
                   << ") push (" << u.pose.pushX << ", " << u.pose.pushY << ") against ("
                   << v.pose.x << ", " << v.pose.y << ") push (" << v.pose.pushX << ", "
                   << v.pose.pushY << ")";
        }
    }
    return ::testing::AssertionSuccess();
}

// The units a search returns, by number, in order.
std::vector<std::uint32_t> Scan(UnitWorld& world, float radius, float x, float y) {
    std::vector<std::uint32_t> found;
    BeginBandScan(world, x, y);
    while (Unit* u = NextOverlappingUnit(world, radius, x, y)) found.push_back(u->pose.reserved);
    return found;
}

std::uint32_t FirstNumber(UnitWorld& world, float radius, float x, float y) {
    const Unit* u = FirstOverlappingUnit(world, radius, x, y);
    return u != nullptr ? u->pose.reserved : 0xFFFFFFFFu;
}

// Both searches over the same world, for one query.
::testing::AssertionResult SameSearch(UnitWorld& world, float radius, float x, float y) {
    world.fastScan = false;
    const std::vector<std::uint32_t> literal = Scan(world, radius, x, y);
    const std::uint32_t literalFirst = FirstNumber(world, radius, x, y);
    world.fastScan = true;
    const std::vector<std::uint32_t> fast = Scan(world, radius, x, y);
    const std::uint32_t fastFirst = FirstNumber(world, radius, x, y);
    const std::uint32_t expectedFirst = literal.empty() ? 0xFFFFFFFFu : literal.front();
    if (literal != fast || literalFirst != expectedFirst || fastFirst != expectedFirst) {
        auto failure = ::testing::AssertionFailure();
        failure << "radius " << radius << " at (" << x << ", " << y << "): walk gives";
        for (std::uint32_t n : literal) failure << " " << n;
        failure << "; window gives";
        for (std::uint32_t n : fast) failure << " " << n;
        failure << "; first " << literalFirst << " / " << fastFirst;
        return failure;
    }
    return ::testing::AssertionSuccess();
}

// --- Whole updates -------------------------------------------------------------------------

struct WorldCase {
    std::uint32_t seed;
    int units;
    float minRadius, maxRadius;
    int frames;
};

TEST(BandIndex, WindowAndWalkGiveBitIdenticalUpdates) {
    // The last world is packed: most units overlap several others.
    const WorldCase cases[] = {
        {11, 50, 4.0f, 40.0f, 200},  {12, 300, 4.0f, 12.0f, 200},  {13, 700, 10.0f, 40.0f, 100},
        {14, 1500, 4.0f, 40.0f, 30}, {15, 1000, 30.0f, 40.0f, 30},
    };
    for (const WorldCase& c : cases) {
        SCOPED_TRACE("seed " + std::to_string(c.seed) + ", " + std::to_string(c.units) + " units");
        UnitField walk(c.seed), window(c.seed);
        walk.world().fastScan = false;
        walk.Populate(c.units, c.minRadius, c.maxRadius);
        window.Populate(c.units, c.minRadius, c.maxRadius);
        std::uint32_t next = static_cast<std::uint32_t>(c.units);
        int pairs = 0;  // overlapping pairs the separations saw
        for (int frame = 1; frame <= c.frames; ++frame) {
            walk.Update();
            window.Update();
            ASSERT_TRUE(SameUnits(walk.world(), window.world())) << "after frame " << frame;
            if (frame % 10 == 0) {
                for (const Unit& v : window.world().live) {
                    for (std::uint32_t n : Scan(window.world(), v.radius, v.pose.x, v.pose.y)) {
                        pairs += n != v.pose.reserved;
                    }
                }
            }
            // Between updates, as a stage would: a few spawns at the list end, a few deaths.
            for (UnitField* f : {&walk, &window}) {
                const int spawns = f->Rand(3);
                for (int i = 0; i < spawns; ++i) f->SpawnRandomUnit(next + i);
                const int deaths = f->Rand(2);
                for (int i = 0; i < deaths; ++i) {
                    LiveList<Unit>& live = f->world().live;
                    if (!live.empty()) live[f->Rand(static_cast<int>(live.size()) - 1)].dead = true;
                }
                if (f == &window) next += static_cast<std::uint32_t>(spawns);
            }
        }
        EXPECT_GT(pairs, c.frames / 10) << "too few units close enough to push each other";
    }
}

// --- Searches on their own -----------------------------------------------------------------

// Both searches for random query points on and far off the screen and on band lines, radii
// from negative through zero to huge (the non-finite ones too), and centred on every unit as the
// separation asks.
void CompareRandomQueries(UnitField& field, int count) {
    const float radii[] = {0.0f, -5.0f, -60.0f, 1.0e6f, kInf, -kInf, kNaN};
    for (int i = 0; i < count; ++i) {
        const float x = field.Real(-200.0f, 1224.0f);
        float y = field.Real(-200.0f, 968.0f);
        if (i % 7 == 0) y = field.Real(-5000.0f, -1.0f);
        if (i % 7 == 1) y = field.Real(768.0f, 5000.0f);
        if (i % 7 == 2) y = static_cast<float>(field.Rand(8)) * kBandHeight;
        float radius = field.Real(-50.0f, 80.0f);
        if (i % 11 == 0) radius = radii[(i / 11) % std::size(radii)];
        ASSERT_TRUE(SameSearch(field.world(), radius, x, y)) << "query " << i;
    }
    for (const Unit& u : field.world().live) {
        ASSERT_TRUE(SameSearch(field.world(), u.radius, u.pose.x, u.pose.y))
            << "centred on unit " << u.pose.reserved;
    }
}

class BandIndexQueries : public ::testing::Test {
  protected:
    void SetUp() override {
        field.Populate(600, 4.0f, 40.0f);
        // A few giants whose radius is given negative: they reach further than any other unit.
        UnitDef& giant = field.world().defs[8];
        giant.loaded = true;
        giant.kind = kUnitKindEnemy;
        giant.radius = -150.0f;
        for (std::uint32_t i = 0; i < 4; ++i) {
            Pose pose;
            pose.x = field.Real(0.0f, 1024.0f);
            pose.y = field.Real(0.0f, 768.0f);
            pose.reserved = 50000 + i;
            SpawnUnit(*field.game, field.game->effects, field.world(), pose, &giant, 1);
        }
        for (int i = 0; i < 5; ++i) field.Update();
    }

    UnitField field{21};
};

TEST_F(BandIndexQueries, RightAfterTheUpdate) { CompareRandomQueries(field, 2000); }

TEST_F(BandIndexQueries, AfterUnitsMovedDiedAndWereAddedSinceTheIndexWasBuilt) {
    UnitWorld& world = field.world();
    // Moves inside a band, across bands, in x only, off the screen and to a broken y.
    for (int i = 0; i < 80; ++i) {
        Unit& u = world.live[static_cast<std::size_t>(
            field.Rand(static_cast<int>(world.live.size()) - 1))];
        switch (i % 6) {
            case 0:
                u.pose.y += field.Real(-20.0f, 20.0f);
                break;
            case 1:
                u.pose.y = field.Real(-100.0f, 900.0f);
                break;
            case 2:
                u.pose.x = field.Real(0.0f, 1024.0f);
                break;
            case 3:
                u.pose.y = field.Real(-4000.0f, 4000.0f);
                break;
            case 4:
                u.dead = true;
                break;
            default:
                u.pose.y = i % 12 == 5 ? kNaN : kInf;
                break;
        }
    }
    const std::uint32_t first = 100000;
    for (std::uint32_t i = 0; i < 60; ++i) field.SpawnRandomUnit(first + i);
    // A unit added by hand, as the characters' set-up does.
    Unit extra;
    extra.pose.x = 500.0f;
    extra.pose.y = 400.0f;
    extra.pose.reserved = first + 1000;
    InitUnit(&world.defs[0], 1, extra);
    world.live.Add(extra);

    PrepareBandScans(world);
    CompareRandomQueries(field, 2000);
}

// Units spawned before any update (the index was never built) are all looked at as added.
TEST(BandIndex, SearchesBeforeTheFirstUpdate) {
    UnitField field(31);
    field.MakeDefinitions(4.0f, 40.0f);
    for (std::uint32_t i = 0; i < 200; ++i) field.SpawnRandomUnit(i);
    PrepareBandScans(field.world());
    CompareRandomQueries(field, 300);
}

// FirstOverlappingUnit (a bullet's hit test) may run between the steps of another search.
TEST_F(BandIndexQueries, AHitTestLeavesASearchInProgressAlone) {
    UnitWorld& world = field.world();
    for (bool fast : {false, true}) {
        world.fastScan = fast;
        int interrupted = 0;
        for (const Unit& v : world.live) {
            const float radius = v.radius * 3.0f, x = v.pose.x, y = v.pose.y;
            const std::vector<std::uint32_t> whole = Scan(world, radius, x, y);
            std::vector<std::uint32_t> broken;
            BeginBandScan(world, x, y);
            while (Unit* u = NextOverlappingUnit(world, radius, x, y)) {
                broken.push_back(u->pose.reserved);
                // Far away, in another band, and hitting something.
                FirstOverlappingUnit(world, 50.0f, 1024.0f - x, 768.0f - y);
                ++interrupted;
            }
            ASSERT_EQ(broken, whole) << (fast ? "window" : "walk") << ", unit " << v.pose.reserved;
        }
        EXPECT_GT(interrupted, 0);
    }
}

// A search asked with another radius or point midway goes on from where it stands.
TEST_F(BandIndexQueries, ASearchChangingItsQueryMidwayGoesOnFromWhereItStands) {
    UnitWorld& world = field.world();
    std::vector<std::uint32_t> found[2];
    for (bool fast : {false, true}) {
        world.fastScan = fast;
        for (const Unit& v : world.live) {
            const float x = v.pose.x, y = v.pose.y;
            BeginBandScan(world, x, y);
            for (int step = 0; step < 12; ++step) {
                // Every few steps the radius grows or shrinks, or the point moves a little.
                const float radius = v.radius * (step % 3 == 0 ? 3.0f : 1.0f);
                const float shift = step % 4 == 1 ? 7.0f : 0.0f;
                const Unit* u = NextOverlappingUnit(world, radius, x + shift, y - shift);
                found[fast].push_back(u != nullptr ? u->pose.reserved : 0xFFFFFFFFu);
            }
        }
    }
    EXPECT_EQ(found[0], found[1]);
}

// --- The stretch of the list a search walks -------------------------------------------------

struct StretchCase {
    const char* what;
    std::vector<std::pair<float, float>> units;  // x, y; numbered from 0 in order
    std::vector<int> dead;
    float queryY;
    std::vector<std::uint32_t> found;  // with a radius that reaches every unit at x 500
};

TEST(BandIndex, ASearchWalksItsBandTheOneAboveAndTheFirstUnitBelow) {
    const StretchCase cases[] = {
        {"band 3 sees bands 2 and 3 and the first unit of band 4, not later ones",
         {{500, 50},
          {500, 150},
          {500, 200},
          {500, 250},
          {500, 300},
          {500, 350},
          {500, 400},
          {500, 410},
          {500, 600}},
         {},
         320.0f,
         {2, 3, 4, 5, 6}},
        {"band 4 empty: the first unit of band 5 ends the stretch",
         {{500, 200}, {500, 300}, {500, 500}, {500, 510}},
         {},
         320.0f,
         {0, 1, 2}},
        {"band 2 empty: the stretch starts at band 3",
         {{500, 100}, {500, 300}, {500, 310}, {500, 400}, {500, 420}},
         {},
         320.0f,
         {1, 2, 3}},
        {"the first unit of band 4 is dead: still the end of the stretch",
         {{500, 300}, {500, 400}, {500, 410}},
         {1},
         320.0f,
         {0}},
        {"the first unit of band 4 lies out of reach: still the end of the stretch",
         {{500, 300}, {9000, 400}, {500, 410}},
         {},
         320.0f,
         {0}},
        {"nothing from band 4 on: the stretch runs to the list end",
         {{500, 100}, {500, 200}, {500, 300}},
         {},
         320.0f,
         {1, 2}},
        {"band 6 sees everything from band 5 to the list end",
         {{500, 400}, {500, 500}, {500, 600}, {500, 700}, {500, 760}, {500, 1000}},
         {},
         600.0f,
         {1, 2, 3, 4, 5}},
        {"band 7 sees everything from band 6 to the list end",
         {{500, 500}, {500, 600}, {500, 700}, {500, 760}, {500, 1000}},
         {},
         700.0f,
         {1, 2, 3, 4}},
        {"below the screen is band 7",
         {{500, 500}, {500, 600}, {500, 700}, {500, 5000}},
         {},
         5000.0f,
         {1, 2, 3}},
        {"above the screen is band 0: it and the first unit of band 1",
         {{500, -300}, {500, -10}, {500, 50}, {500, 100}, {500, 120}},
         {},
         -500.0f,
         {0, 1, 2, 3}},
        {"96 is the first line of band 1, 95.9 the last of band 0",
         {{500, 10}, {500, 95.9f}, {500, 96}, {500, 97}},
         {},
         0.0f,
         {0, 1, 2}},
    };
    for (const StretchCase& c : cases) {
        for (bool fast : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (fast ? " (window)" : " (walk)"));
            UnitField field(1);
            UnitWorld& world = field.world();
            world.fastScan = fast;
            world.defs[0].loaded = true;
            world.defs[0].radius = 10.0f;
            std::uint32_t number = 0;
            for (auto [x, y] : c.units) {
                Pose pose;
                pose.x = x;
                pose.y = y;
                pose.reserved = number++;
                SpawnUnit(*field.game, field.game->effects, world, pose, &world.defs[0], 1);
            }
            for (int d : c.dead) world.live[static_cast<std::size_t>(d)].dead = true;
            RebuildBandIndex(world);
            EXPECT_EQ(Scan(world, 6000.0f, 500.0f, c.queryY), c.found);
        }
    }
}

// Every unit takes its turn in the separation and pushes what its own search finds, so a pair
// found from both sides is pushed twice, a pair found from one side once, and a floating unit is
// only ever the one doing the pushing.
TEST(BandIndex, APairIsPushedOnceForEverySideThatFindsIt) {
    struct Case {
        const char* what;
        float lowerY;      // the second unit, overlapping the one at (500, 380) in band 3
        bool blocker;      // a unit out of reach at y 400: the first of band 4
        bool upperFloats;  // the unit at 380 floats
        bool lowerFloats;
        bool upperFindsLower, lowerFindsUpper;  // whose searches see the pair
    };
    const Case cases[] = {
        {"same band", 390.0f, false, false, false, true, true},
        {"the lower one is the first of band 4", 400.5f, false, false, false, true, true},
        {"the lower one is the second of band 4", 400.5f, true, false, false, false, true},
        {"the upper one floats", 390.0f, false, true, false, true, true},
        {"the lower one floats", 390.0f, false, false, true, true, true},
        {"both float", 390.0f, false, true, true, true, true},
    };
    for (const Case& c : cases) {
        for (bool fast : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (fast ? " (window)" : " (walk)"));
            UnitField field(1);
            UnitWorld& world = field.world();
            world.fastScan = fast;
            for (int d = 0; d < 2; ++d) {
                world.defs[d].loaded = true;
                world.defs[d].radius = 12.0f;
            }
            world.defs[1].floating = true;
            auto spawn = [&](float x, float y, bool floats) {
                Pose pose;
                pose.x = x;
                pose.y = y;
                SpawnUnit(*field.game, field.game->effects, world, pose,
                          &world.defs[floats ? 1 : 0], 1);
            };
            spawn(500.0f, 380.0f, c.upperFloats);
            spawn(505.0f, c.lowerY, c.lowerFloats);
            if (c.blocker) spawn(100.0f, 400.0f, false);
            field.Update();

            // The upper unit is pushed away from the lower one by the lower one's radius when its
            // own search finds it, and by its own radius when the lower one's search does.
            const float dx = 5.0f, dy = c.lowerY - 380.0f;
            float expected = 0.0f;
            if (c.upperFindsLower && !c.lowerFloats) {
                expected += std::sin(std::atan2(dy, dx) - 3.14159f) * 12.0f * 0.16f;
            }
            if (c.lowerFindsUpper && !c.upperFloats) {
                expected += std::sin(std::atan2(-dy, -dx)) * 12.0f * 0.16f;
            }
            const Unit& upper = world.live[0];
            ASSERT_EQ(upper.pose.y, 380.0f);
            EXPECT_FLOAT_EQ(upper.pose.pushY, expected);
        }
    }
}

}  // namespace
}  // namespace mf
