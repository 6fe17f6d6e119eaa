/*
 * Tests weapon definitions and firing: loading weapon files and slot lists, binding a definition
 * into a WeaponState, and the per-frame WeaponTick that counts down the interval and the magazine.
 * It also covers the choice of target by side and where shot routines place bullets and muzzle
 * flashes. The WeaponsTest fixture seeds a headless platform, loads a long-lived pea bullet into
 * bullet slot 0, and sets up an on-screen owner of radius 10 at (500, 400); Weapon fills weapon
 * slot 0 by hand to fire that pea. A frame counts as a shot when the world's live bullet list
 * grows. ShotRoutines adds a twin platform with the same seed to predict random strays.
 */
#include "combat/weapons.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "combat/bullets.h"
#include "combat/geometry.h"
#include "combat/units.h"
#include "combat/walls.h"
#include "testkit/testkit.h"

namespace mf {
namespace {

using Lines = std::vector<std::string>;

// Fixes the platform's random seed and runs headless, so Random draws repeat from run to run.
PlatformOptions Seeded(std::uint32_t seed) {
    PlatformOptions o;
    o.seed = seed;
    o.headless = true;
    return o;
}

class WeaponsTest : public ::testing::Test {
  protected:
    // The seed defaults to 7; ShotRoutines passes its own.
    explicit WeaponsTest(std::uint32_t seed = 7)
        : game(Seeded(seed)), world(std::make_unique<UnitWorld>()) {
        world->live.Reserve(64);  // the references the tests hold stay good
        // A plain bullet that flies for a long while.
        BulletDef& pea = world->bulletDefs.defs[0];
        pea.loaded = true;
        CopyName(pea.name, "pea");
        pea.radius = 4.0f;
        pea.speed = 3.0f;
        // A lifetime of 1000 outlasts every test here, so no shot drops out of the bullet count.
        pea.lifetime = 1000;
        // The owner: a unit of radius 10 on screen at (500, 400).
        ownerDef.loaded = true;
        ownerDef.kind = kUnitKindEnemy;
        ownerDef.radius = 10.0f;
        InitUnit(&ownerDef, 1, owner);
        owner.pose.x = 500.0f;
        owner.pose.y = 400.0f;
        owner.pose.heading = 2.5f;
        // The owner is on screen from the start, because the cooldown waits for the owner to enter
        // the screen.
        owner.notYetOnScreen = false;
    }

    // Writes CRLF lines to data\gameDetail\<dir>\<name>.txt under the test root.
    void WriteData(const std::string& dir, const std::string& name, const Lines& lines) {
        test::WriteFile(game.root(), "data\\gameDetail\\" + dir + "\\" + name + ".txt",
                        test::CrLf(lines));
    }

    // A weapon made by hand in slot 0, firing the pea.
    WeaponDef& Weapon(int interval, int routine = 1, float range = 1000.0f, float spread = 0.0f) {
        WeaponDef& d = world->weapons.defs[0];
        d.loaded = true;
        CopyName(d.name, "gun");
        d.bullet = &world->bulletDefs.defs[0];
        d.interval = interval;
        d.range = range;
        d.spread = spread;
        // Routine 1 by default, which ShotRoutines shows firing straight at the aim.
        d.shotRoutine = ShotRoutineFor(routine);
        return d;
    }

    // An enemy weapon aims at vorsk; put it somewhere, or take it away.
    void PlaceVorsk(float x, float y) {
        world->players.vorskPresent = true;
        world->players.vorskDown = false;
        world->players.vorsk.pose.x = x;
        world->players.vorsk.pose.y = y;
    }

    UnitContext Context() { return UnitContext{*game, game->effects, walls, *world}; }

    // Bullets only accumulate in these tests, so a rise across one tick means a shot.
    std::size_t Bullets() const { return world->bullets.live.size(); }

    test::TestGame game;
    std::unique_ptr<UnitWorld> world;
    WallGrid walls;
    UnitDef ownerDef;
    Unit owner;
};

// --- Definitions -------------------------------------------------------------------------

TEST_F(WeaponsTest, TheWeaponFileFillsTheDefinitionAndItsOptionalBlocks) {
    // Registers the flash graphic and the pop sound so the effect and sound blocks can resolve by
    // name.
    WriteData("effectGraphic", "flash", {"#DATA", "none", "MOTION = 0", "END = 0"});
    WriteData("effectGraphic", "_slotList", {"flash"});
    LoadEffectTable(*game, game->effects);
    game.platform->FakeSound("data\\audio\\se\\pop.wav");

    const Lines data = {"#DATA",        "pea",      "INTERVAL = 12", "RANGE = 250.5",
                        "SPREAD = 0.3", "EXP = 40", "EXP UP = 7",    "SHOT = 10"};
    // full adds every optional block to the shared data lines.
    Lines full = data;
    full.insert(full.end(),
                {"#EXTRA_DATA_USE_RELOAD", "RELOAD = 90", "MAGAZINE = 4",
                 "#EXTRA_DATA_MULTIWAYSSHOT", "WAYS = 5", "STEP = 0.2", "#EXTRA_DATA_EFFECT",
                 "flash", "#EXTRA_DATA_SOUND", "pop", "#EXTRA_DATA_ITEM_MARK", "MARK = 3"});
    WriteData("weapon", "full", full);
    Lines bare = data;
    bare[1] = "nothing";   // no such bullet
    bare[7] = "SHOT = 3";  // no such routine
    WriteData("weapon", "bare", bare);

    WeaponDef f, b;
    ASSERT_EQ(LoadWeaponDef(*game, game->effects, world->bulletDefs, f, "full"), 0);
    EXPECT_TRUE(f.loaded);
    EXPECT_TRUE(f.opened);
    // The second #DATA line names the bullet, and the definition takes its name from the file.
    EXPECT_STREQ(f.name, "full");
    EXPECT_EQ(f.bullet, &world->bulletDefs.defs[0]);
    EXPECT_EQ(f.interval, 12);
    EXPECT_FLOAT_EQ(f.range, 250.5f);
    EXPECT_FLOAT_EQ(f.spread, 0.3f);
    EXPECT_EQ(f.levelExperienceBase, 40);
    EXPECT_EQ(f.levelExperienceGrowth, 7);
    EXPECT_EQ(f.shotRoutine, ShotRoutineFor(10));
    EXPECT_TRUE(f.usesReload);
    EXPECT_EQ(f.reloadTime, 90);
    EXPECT_EQ(f.magazine, 4);
    EXPECT_EQ(f.ways, 5);
    EXPECT_FLOAT_EQ(f.wayStep, 0.2f);
    EXPECT_EQ(f.itemMark, 3);
    EXPECT_TRUE(f.fireEffect.valid);
    EXPECT_EQ(f.fireEffect.graphic, FindEffectGraphic(game->effects, "flash"));
    EXPECT_TRUE(f.sound.valid);

    ASSERT_EQ(LoadWeaponDef(*game, game->effects, world->bulletDefs, b, "bare"), 0);
    // Names that do not resolve leave null pointers, and the load still returns 0.
    EXPECT_EQ(b.bullet, nullptr);
    EXPECT_EQ(b.shotRoutine, nullptr);
    EXPECT_FALSE(b.usesReload);
    // Without the optional blocks the defaults are reload time 1, magazine 16, one way, step 0 and
    // mark -1.
    EXPECT_EQ(b.reloadTime, 1);
    EXPECT_EQ(b.magazine, 16);
    EXPECT_EQ(b.ways, 1);
    EXPECT_FLOAT_EQ(b.wayStep, 0.0f);
    EXPECT_EQ(b.itemMark, -1);
    EXPECT_FALSE(b.fireEffect.valid);
    EXPECT_FALSE(b.sound.valid);
}

TEST_F(WeaponsTest, FailedNamesTakeNoSlot) {
    // Bare values with no "KEY =" labels also load, so values are read by position.
    const Lines data = {"#DATA", "pea", "10", "100", "0", "100", "10", "1"};
    WriteData("weapon", "first", data);
    WriteData("weapon", "nodata", {"INTERVAL = 10"});
    WriteData("weapon", "second", data);
    // missing has no file and nodata has no #DATA. Both are skipped, so second lands in slot 1,
    // right after first.
    WriteData("weapon", "_slotList", {"first", "missing", "nodata", "second"});
    LoadWeaponDefs(*game, game->effects, world->bulletDefs, world->weapons);
    EXPECT_STREQ(world->weapons.defs[0].name, "first");
    EXPECT_STREQ(world->weapons.defs[1].name, "second");
    EXPECT_FALSE(world->weapons.defs[2].loaded);
    EXPECT_EQ(FindWeaponDef(world->weapons, "second"), &world->weapons.defs[1]);
    EXPECT_EQ(FindWeaponDef(world->weapons, "nodata"), nullptr);
    EXPECT_EQ(FindWeaponDef(world->weapons, "missing"), nullptr);

    // Clearing returns slot 0 to its defaults, magazine 16 included, and lookup by name then
    // fails.
    ClearWeaponDefs(world->weapons);
    EXPECT_FALSE(world->weapons.defs[0].loaded);
    EXPECT_EQ(world->weapons.defs[0].magazine, 16);
    EXPECT_EQ(FindWeaponDef(world->weapons, "first"), nullptr);
}

TEST_F(WeaponsTest, BindingArmsTheStateAndKeepsWhatTheCarrierOwns) {
    WeaponDef& d = Weapon(25);
    d.levelExperienceBase = 40;
    d.reloadTime = 70;
    // A gap after the first slot: the lookup by name stops there, binding looks at every slot.
    WeaponDef& late = world->weapons.defs[2];
    late.loaded = true;
    CopyName(late.name, "late");
    EXPECT_EQ(FindWeaponDef(world->weapons, "gun"), &d);
    EXPECT_EQ(FindWeaponDef(world->weapons, "late"), nullptr);

    WeaponState s;
    s.level = 4;
    s.experience = 9;
    s.targetSide = kPlayerSide;
    s.ownerPlayer = kPlayerTavik;
    s.cooldown = 17;
    s.reloadTimer = 5;
    // A failed bind returns -1 and leaves the state unarmed, with cooldown still 17.
    EXPECT_EQ(BindWeapon(s, world->weapons, "absent"), -1);
    EXPECT_FALSE(s.armed);
    EXPECT_EQ(s.cooldown, 17u);  // unchanged

    // Binding copies the interval, reload time and routine from the definition and takes
    // experienceValue from levelExperienceBase. It resets the cooldown and reload timer and keeps
    // level, experience, side and owner.
    ASSERT_EQ(BindWeapon(s, world->weapons, "gun"), 0);
    EXPECT_TRUE(s.armed);
    EXPECT_EQ(s.def, &d);
    EXPECT_EQ(s.experienceValue, 40);
    EXPECT_EQ(s.cooldown, 0u);
    EXPECT_EQ(s.reloadTimer, 0u);
    EXPECT_EQ(s.interval, 25u);
    EXPECT_EQ(s.reloadTime, 70u);
    EXPECT_EQ(s.shotRoutine, d.shotRoutine);
    EXPECT_EQ(s.level, 4);
    EXPECT_EQ(s.experience, 9);
    EXPECT_EQ(s.targetSide, kPlayerSide);
    EXPECT_EQ(s.ownerPlayer, kPlayerTavik);

    // BindWeapon finds late past the gap that stops FindWeaponDef.
    ASSERT_EQ(BindWeapon(s, world->weapons, "late"), 0);
    EXPECT_EQ(s.def, &late);
}

// --- Timing ------------------------------------------------------------------------------

TEST_F(WeaponsTest, ShotsComeAtTheIntervalOnceTheOwnerIsOnScreenWithATarget) {
    struct Case {
        const char* what;
        int interval;
        bool reload;
        int reloadTime, magazine;
        int targetFrom;    // vorsk is up from this frame on
        int onScreenFrom;  // the owner enters the screen on this frame
        int frames;
        std::vector<int> shots;
    };
    // Frames count from 1. With interval 30, shots come on frames 30, 60 and 90. A target from
    // frame 45 misses the frame-30 shot. Counting from frame 51 puts the first shot on 51 + 29 =
    // 80. A magazine of 3 empties at frame 30 and, after 60 frames without a shot, fires again at
    // 90.
    const Case cases[] = {
        {"interval 30", 30, false, 0, 0, 1, 1, 100, {30, 60, 90}},
        {"no target yet: the cooldown restarts every interval all the same",
         30,
         false,
         0,
         0,
         45,
         1,
         100,
         {60, 90}},
        {"the cooldown waits for the owner to enter the screen",
         30,
         false,
         0,
         0,
         1,
         51,
         150,
         {80, 110, 140}},
        {"three to a magazine, then 60 frames without a shot to reload",
         10,
         true,
         60,
         3,
         1,
         1,
         185,
         {10, 20, 30, 90, 100, 110, 170, 180}},
        {"a reload time of 0: the magazine is full again at once",
         10,
         true,
         0,
         3,
         1,
         1,
         55,
         {10, 20, 30, 40, 50}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        world = std::make_unique<UnitWorld>();
        // The new world's bullet slot 0 must be loaded again, because Weapon points the definition
        // at it.
        world->bulletDefs.defs[0].loaded = true;
        world->bulletDefs.defs[0].lifetime = 1000;
        WeaponDef& d = Weapon(c.interval);
        d.usesReload = c.reload;
        d.reloadTime = c.reloadTime;
        d.magazine = c.magazine;
        WeaponState w;
        // BindWeaponDef arms the state straight from a definition, with no lookup by name.
        BindWeaponDef(w, d);
        UnitContext cx = Context();
        std::vector<int> shots;
        for (int frame = 1; frame <= c.frames; ++frame) {
            if (frame == c.targetFrom) PlaceVorsk(600.0f, 400.0f);
            // Reset every frame: true until onScreenFrom, false from then on.
            owner.notYetOnScreen = frame < c.onScreenFrom;
            const std::size_t before = Bullets();
            WeaponTick(cx, w, owner);
            if (Bullets() > before) shots.push_back(frame);
        }
        EXPECT_EQ(shots, c.shots);
    }
}

TEST_F(WeaponsTest, AnEmptyMagazineStillReportsFiringWhileThereIsATarget) {
    WeaponDef& d = Weapon(10);
    d.usesReload = true;
    d.reloadTime = 60;
    d.magazine = 1;
    WeaponState w;
    BindWeaponDef(w, d);
    PlaceVorsk(600.0f, 400.0f);
    UnitContext cx = Context();
    // Interval 10 and magazine 1: frame 10 shoots, and frame 20 finds the magazine empty.
    for (int frame = 1; frame <= 20; ++frame) WeaponTick(cx, w, owner);
    EXPECT_EQ(Bullets(), 1u);  // the second ready tick found the magazine empty
    EXPECT_TRUE(w.firing);
    world->players.vorskDown = true;
    for (int frame = 21; frame <= 30; ++frame) WeaponTick(cx, w, owner);
    // With vorsk down there is no target, and firing clears.
    EXPECT_FALSE(w.firing);
}

TEST_F(WeaponsTest, WeaponsThatCannotShootGoThroughTheMotionsSafely) {
    PlaceVorsk(600.0f, 400.0f);
    UnitContext cx = Context();
    // The bullet's name did not load: the weapon aims and counts as firing but nothing appears.
    WeaponDef& d = Weapon(5);
    d.bullet = nullptr;
    WeaponState noBullet;
    BindWeaponDef(noBullet, d);
    for (int frame = 0; frame < 20; ++frame) WeaponTick(cx, noBullet, owner);
    EXPECT_EQ(Bullets(), 0u);
    // firing follows having a target and a routine, not whether a bullet appeared.
    EXPECT_TRUE(noBullet.firing);
    // No shot routine: never firing.
    d.bullet = &world->bulletDefs.defs[0];
    d.shotRoutine = nullptr;
    WeaponState noRoutine;
    BindWeaponDef(noRoutine, d);
    for (int frame = 0; frame < 20; ++frame) WeaponTick(cx, noRoutine, owner);
    EXPECT_EQ(Bullets(), 0u);
    EXPECT_FALSE(noRoutine.firing);
    // Unarmed: nothing at all.
    WeaponState unarmed;
    WeaponTick(cx, unarmed, owner);
    // A default WeaponState is unarmed, and its cooldown stays 0.
    EXPECT_EQ(unarmed.cooldown, 0u);
}

// --- Targets -----------------------------------------------------------------------------

TEST_F(WeaponsTest, ATargetExactlyAtRangeIsAccepted) {
    struct Case {
        float dx, dy, range;
        bool found;
    };
    // (60, 80) is exactly 100 away (3-4-5), so range 100 accepts and 99.99 rejects. Distance 0
    // with range 0 is also accepted.
    const Case cases[] = {
        {60.0f, 80.0f, 100.0f, true},  // 100 away
        {60.0f, 80.0f, 99.99f, false},
        {-100.0f, 0.0f, 100.0f, true},
        {0.0f, 0.0f, 0.0f, true},
    };
    for (const Case& c : cases) {
        // Only vorsk moves between cases. With the default side, vorsk is the one sought.
        PlaceVorsk(owner.pose.x + c.dx, owner.pose.y + c.dy);
        WeaponState w;
        BindWeaponDef(w, Weapon(1, 1, c.range));
        UnitContext cx = Context();
        EXPECT_EQ(FindWeaponTarget(cx, w, owner) != nullptr, c.found) << c.dx << ", " << c.range;
    }
}

TEST_F(WeaponsTest, EachSideAimsAtItsOwnTargets) {
    // An enemy close by, vorsk farther off, tavik farthest.
    UnitDef enemy;
    enemy.loaded = true;
    enemy.kind = kUnitKindEnemy;
    enemy.radius = 10.0f;
    UnitDef character = enemy;
    character.kind = kUnitKindPlayer;
    Pose at;
    at.x = 520.0f;
    at.y = 400.0f;
    Unit& foe = *world->live.Get(SpawnUnit(*game, game->effects, *world, at, &enemy, 1));
    // The nearest-enemy search skips units not yet on screen, so the foe is put on screen.
    foe.notYetOnScreen = false;
    at.x = 700.0f;
    world->players.tavik = SpawnUnit(*game, game->effects, *world, at, &character, 1);
    world->players.tavikPresent = true;
    world->players.tavikDead = false;
    PlaceVorsk(600.0f, 400.0f);
    UnitContext cx = Context();
    struct Case {
        int side;
        const Unit* expected;
    };
    // The player side aims at the nearest enemy, the foe at 520. Every other side value aims at
    // the characters, vorsk first, even though the foe is nearer.
    const Case cases[] = {
        {kPlayerSide, &foe},
        {kEnemySide, &world->players.vorsk},
        {5, &world->players.vorsk},  // any other side aims at the characters too
        {-1, &world->players.vorsk},
    };
    for (const Case& c : cases) {
        WeaponState w;
        BindWeaponDef(w, Weapon(1));
        w.targetSide = c.side;
        EXPECT_EQ(FindWeaponTarget(cx, w, owner), c.expected) << "side " << c.side;
    }
    // With vorsk down the characters' side falls back to tavik.
    world->players.vorskDown = true;
    WeaponState w;
    BindWeaponDef(w, Weapon(1));
    w.targetSide = 5;
    EXPECT_EQ(FindWeaponTarget(cx, w, owner), world->live.Get(world->players.tavik));
    // A side-5 shot carries its side on to the bullet.
    WeaponTick(cx, w, owner);
    ASSERT_EQ(Bullets(), 1u);
    EXPECT_EQ(world->bullets.live[0].side, 5);
}

// --- Shot routines -----------------------------------------------------------------------

// The test platform's Random is deterministic: a twin of it with the same seed predicts every
// stray, since a shot draws nothing else.
class ShotRoutines : public WeaponsTest {
  protected:
    // The twin starts from the same seed as the game's platform, so it draws the same numbers in
    // the same order.
    ShotRoutines() : WeaponsTest(kSeed), twin(Seeded(kSeed)) {
        WriteData("effectGraphic", "flash", {"#DATA", "none", "MOTION = 0", "END = 0"});
        WriteData("effectGraphic", "_slotList", {"flash"});
        LoadEffectTable(*game, game->effects);
        game.platform->FakeSound("data\\audio\\se\\pop.wav");
    }
    static constexpr std::uint32_t kSeed = 4242;
    RecordingPlatform twin;
};

TEST_F(ShotRoutines, AnglesMuzzlesAndStrays) {
    // The owner at (500, 400) with radius 10 and heading 2.5; vorsk, the target, at (600, 500):
    // the aim is an eighth of a turn.
    const float aim = AngleBetween(600.0f, 500.0f, 500.0f, 400.0f);
    ASSERT_NEAR(aim, 0.785398f, 1e-5f);

    struct Case {
        int routine;
        float spread;
        std::vector<float> offsets;  // each bullet's angle less its stray, from the aim
    };
    // Routine 1 aims straight, and routine 2 fires the opposite way (aim - pi). Routine 10 fans
    // five ways at step 0.2 centred on the aim, from -0.4 to 0.4.
    const Case cases[] = {
        {1, 0.0f, {0.0f}},
        {1, 0.3f, {0.0f}},
        {2, 0.0f, {-3.14159f}},
        {2, 0.3f, {-3.14159f}},
        {10, 0.0f, {-0.4f, -0.2f, 0.0f, 0.2f, 0.4f}},
        {10, 0.3f, {-0.4f, -0.2f, 0.0f, 0.2f, 0.4f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("routine " + std::to_string(c.routine) + " spread " +
                     std::to_string(c.spread));
        world = std::make_unique<UnitWorld>();
        world->bulletDefs.defs[0].loaded = true;
        world->bulletDefs.defs[0].lifetime = 1000;
        // Effects live in the game, which persists across cases, so they are cleared to count only
        // this shot's flashes.
        ClearEffects(game->effects);
        WeaponDef& d = Weapon(1, c.routine, 1000.0f, c.spread);
        d.ways = 5;
        d.wayStep = 0.2f;
        d.fireEffect = FindEffectRef(game->effects, "flash");
        FindSoundEffect(*game, d.sound, "pop");
        ASSERT_TRUE(d.sound.valid);
        WeaponState w;
        BindWeaponDef(w, d);
        w.level = 3;
        w.ownerPlayer = kPlayerTavik;
        // reserved 77 checks that this owner pose field is carried into each bullet.
        owner.pose.reserved = 77;
        PlaceVorsk(600.0f, 500.0f);
        UnitContext cx = Context();
        // Sound calls are cleared for the same reason, leaving only this shot's.
        game.platform->soundCalls.clear();
        WeaponTick(cx, w, owner);

        ASSERT_EQ(Bullets(), c.offsets.size());
        ASSERT_EQ(game->effects.live.size(), c.offsets.size());  // a flash at every muzzle
        int plays = 0;
        for (const SoundCall& call : game.platform->soundCalls) {
            plays += call.kind == SoundCallKind::Play;
        }
        EXPECT_EQ(plays, 1);  // one sound for the whole shot
        for (std::size_t i = 0; i < c.offsets.size(); ++i) {
            // Neither the game's platform nor the twin is reset between cases. The twin therefore
            // draws once per bullet, in bullet order and in every case, spread 0 included, to stay
            // in step.
            const int draw = twin.Random(static_cast<int>(std::trunc(c.spread * 100000.0f)));
            // stray = draw x 0.00001 - spread / 2. With spread 0.3 the draw bound is 30000, and
            // the result is shifted down by 0.15.
            const float stray = static_cast<float>(draw) * 0.00001f - c.spread * 0.5f;
            if (c.spread == 0.0f) {
                EXPECT_EQ(stray, 0.0f);
            }
            const Bullet& b = world->bullets.live[i];
            const float angle = aim + c.offsets[i] + stray;
            EXPECT_NEAR(b.pose.heading, angle, 2e-5f) << "bullet " << i;
            // Each muzzle sits one owner radius, 10, from the owner's centre along the bullet's
            // angle, stray included.
            EXPECT_NEAR(b.pose.x, 500.0f + std::cos(angle) * 10.0f, 1e-3f) << "bullet " << i;
            EXPECT_NEAR(b.pose.y, 400.0f + std::sin(angle) * 10.0f, 1e-3f) << "bullet " << i;
            EXPECT_EQ(b.pose.reserved, 77u);
            EXPECT_FLOAT_EQ(b.targetX, 600.0f);
            EXPECT_FLOAT_EQ(b.targetY, 500.0f);
            EXPECT_EQ(b.level, 3);
            // A bullet's side is the state's targetSide, kEnemySide by default here. Its owner
            // player follows the state.
            EXPECT_EQ(b.side, kEnemySide);
            EXPECT_EQ(b.ownerPlayer, kPlayerTavik);
            // The flash sits at the muzzle, facing the bullet's way only in a fan.
            const Effect& flash = game->effects.live[i];
            EXPECT_FLOAT_EQ(flash.pose.x, b.pose.x);
            EXPECT_FLOAT_EQ(flash.pose.y, b.pose.y);
            EXPECT_FLOAT_EQ(flash.pose.heading, c.routine == 10 ? b.pose.heading : 2.5f);
        }
    }
}

}  // namespace
}  // namespace mf
