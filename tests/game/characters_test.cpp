/*
 * Drives the main game's two characters directly, one update call at a time, and checks placement,
 * vorsk following the pointer, off-screen damage, going down and reviving, tavik against walls and
 * bullets, experience levels and hurt characters firing twice. The fixture writes the character,
 * enemy, effect and gun files under a temporary root, and Restart then enters the scene, clears
 * effects and places both characters. Looping cases call Restart again, so no case inherits units,
 * bullets or effects from the one before. Effects are counted by graphic in the live list, so a
 * test sees only what its own calls spawned.
 */
#include "game/characters.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "combat/bullets.h"
#include "combat/walls.h"
#include "game/main_game.h"
#include "game/main_game_files.h"
#include "testkit/testkit.h"

namespace mf {
namespace {

using test::UnitFile;

// The main game entered with both characters, the looked-up effects loaded, a bullet "pea" and
// a weapon "gun" (interval 1, range 1000, level experience 3 plus 2 a level) that fires it.
class CharactersTest : public ::testing::Test {
  protected:
    // Every data file is on disk before the first Restart, so the first entry of the scene finds
    // the characters, the newt, the effects and the gun.
    CharactersTest() {
        const auto& root = game.root();
        test::WriteCharacters(root);
        test::WriteFile(root, "data\\gameDetail\\unit\\newt.txt",
                        UnitFile(kUnitKindEnemy, 5, 10, 10.0f, 0.0f));
        // Only these effects get a graphic. EffectCount can only find a name written here, and any
        // other name counts 0.
        test::WriteEffects(
            root, {"vorskDeath", "vorskComeBack", "playerLevelUp", "weaponLevelUp", "breakTavik"});
        test::WriteGun(root);
        Restart();
    }

    // The scene entered afresh, with no effects left from before.
    void Restart(bool tavikAllowed = true, bool vorskAllowed = true) {
        StartMainGame(*game, mg());
        // Effects are cleared after StartMainGame, so every effect count a test reads starts from
        // zero, even in a case loop.
        ClearEffects(game->effects);
        Place(tavikAllowed, vorskAllowed);
    }

    MainGameState& mg() { return game->mainGame; }
    UnitWorld& world() { return mg().units; }
    PlayerUnits& players() { return world().players; }
    Unit& vorsk() { return players().vorsk; }
    // Null once the handle no longer names a live unit, as after a fallen tavik has been cleared
    // away.
    Unit* tavik() { return world().live.Get(players().tavik); }

    void Place(bool tavikAllowed, bool vorskAllowed) {
        PlaceCharacters(*game, mg(), tavikAllowed, vorskAllowed);
    }

    void PlaceAt(int player, float x, float y, float heading = 0.0f) {
        Pose p;
        p.x = x;
        p.y = y;
        p.heading = heading;
        PlaceCharacter(*game, mg(), player, p);
    }

    void Pointer(int x, int y) {
        game->input.mouseX = x;
        game->input.mouseY = y;
    }

    // How many of the live effects are the named one.
    int EffectCount(const char* name) {
        const EffectGraphic* g = FindEffectGraphic(game->effects, name);
        int n = 0;
        // With no graphic for the name, g is null and nothing matches, so effects that lack a
        // graphic are never counted by mistake.
        for (const Effect& e : game->effects.live) n += g != nullptr && e.graphic == g;
        return n;
    }

    // An enemy (life 5, worth 10 experience), its definition loaded as a stage loads it.
    Handle SpawnNewt(float x, float y) {
        // The definition is loaded into a free slot only on the first call; later spawns reuse the
        // one already found.
        if (FindUnitDef(world(), "newt") == nullptr) {
            UnitDef* slot = FreeUnitDefSlot(world());
            EXPECT_EQ(LoadUnitDef(*game, game->effects, world().weapons, *slot, "newt"), 0);
        }
        Pose p;
        p.x = x;
        p.y = y;
        const Handle h =
            SpawnUnit(*game, game->effects, world(), p, FindUnitDef(world(), "newt"), 1);
        EXPECT_TRUE(h.IsSet());
        return h;
    }

    void UpdateUnitsOnce() { UpdateUnits(*game, game->effects, game->walls, world()); }
    void UpdateBulletsOnce() {
        // UpdateBullets takes its game, effects, walls and world bundled together, unlike
        // UpdateUnits.
        UnitContext cx{*game, game->effects, game->walls, world()};
        UpdateBullets(cx);
    }

    void Arm(int player) {
        WeaponState gun;
        ASSERT_EQ(BindWeapon(gun, world().weapons, "gun"), 0);
        WeaponSlot* slot = CharacterSlot(mg(), player);
        ASSERT_NE(slot, nullptr);
        // tavik's owner comes from the live list, so Arm(kPlayerTavik) needs tavik placed first.
        const Unit* owner = player == kPlayerVorsk ? &vorsk() : tavik();
        ASSERT_TRUE(EquipWeapon(mg(), *slot, *owner, gun));
    }

    test::TestGame game;
};

// --- Set-up ------------------------------------------------------------------------------

TEST_F(CharactersTest, PlacingTheCharactersFollowsTheStagesPermissions) {
    struct Case {
        bool tavik, vorsk;
        int failRule;
    };
    // The fail rule follows tavik: whenever tavik plays, tavik must survive; otherwise vorsk must.
    const Case cases[] = {
        {true, true, kTavikMustSurvive},
        {true, false, kTavikMustSurvive},
        {false, true, kVorskMustSurvive},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("tavik ") + (c.tavik ? "plays" : "absent") + ", vorsk " +
                     (c.vorsk ? "plays" : "absent"));
        Restart();
        // Leftover state from a previous stage, then a fresh StartMainGame, so Place itself must
        // reset both: the love points to 0 and vorskDown to whether vorsk is absent.
        players().vorskDown = true;  // as the last stage may have ended
        mg().characters.lovePoints = 7;
        StartMainGame(*game, mg());
        Place(c.tavik, c.vorsk);
        EXPECT_EQ(players().vorskPresent, c.vorsk);
        EXPECT_EQ(players().vorskDown, !c.vorsk);
        EXPECT_EQ(players().tavikPresent, c.tavik);
        EXPECT_EQ(players().tavikDead, !c.tavik);
        EXPECT_EQ(mg().failRule, c.failRule);
        EXPECT_EQ(mg().characters.lovePoints, 0);
        // Only tavik lives in the unit list; vorsk is held in players() and never counted here.
        EXPECT_EQ(world().live.size(), c.tavik ? 1u : 0u);
        if (c.tavik) {
            ASSERT_NE(tavik(), nullptr);
            // A fresh tavik stands at the middle of a 1024 x 768 screen.
            EXPECT_FLOAT_EQ(tavik()->pose.x, 512.0f);
            EXPECT_FLOAT_EQ(tavik()->pose.y, 384.0f);
            EXPECT_EQ(FindTavikUnit(world()), tavik());
        }
    }
    // A tavik unit already in the list is taken, not doubled.
    StartMainGame(*game, mg());
    Pose at;
    at.x = 100.0f;
    at.y = 200.0f;
    // tavik is spawned at (100, 200) before Place, which adopts it where it stands and copies that
    // pose into the snapshot.
    SpawnUnit(*game, game->effects, world(), at, &mg().characters.tavik.definition, 1);
    Place(true, true);
    EXPECT_EQ(world().live.size(), 1u);
    ASSERT_NE(tavik(), nullptr);
    EXPECT_FLOAT_EQ(tavik()->pose.x, 100.0f);
    EXPECT_FLOAT_EQ(mg().characters.tavik.snapshot.pose.x, 100.0f);
}

// --- vorsk -------------------------------------------------------------------------------

TEST_F(CharactersTest, VorskEasesTowardThePointerAndFacesItsLastMove) {
    PlaceAt(kPlayerVorsk, 400.0f, 300.0f, 2.0f);
    Pointer(500, 300);
    // Each frame vorsk closes 24% of the gap to the pointer: 400 + 0.24 x 100 = 424, then 424 +
    // 0.24 x 76 = 442.24, then 442.24 + 0.24 x 57.76 = 456.1024.
    const float expected[] = {424.0f, 442.24f, 456.1024f};
    for (int frame = 0; frame < 3; ++frame) {
        UpdatePairMeasures(*game, mg());
        UpdateVorsk(*game, mg());
        EXPECT_NEAR(vorsk().pose.x, expected[frame], 1e-3f) << "frame " << frame + 1;
        EXPECT_FLOAT_EQ(vorsk().pose.y, 300.0f);
        // The heading follows the move measured at the start of the frame: none in the first.
        EXPECT_NEAR(vorsk().pose.heading, frame == 0 ? 2.0f : 0.0f, 1e-5f) << "frame " << frame + 1;
    }
}

TEST_F(CharactersTest, VorskOutsideTheMarginLosesLifeEveryFrame) {
    struct Case {
        int x, y;
        bool hurt;
    };
    const Case cases[] = {
        {-43, 300, true}, {-42, 300, false}, {1066, 300, false}, {1067, 300, true},
        {500, -43, true}, {500, 810, false}, {500, 811, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
        vorsk().life = vorsk().maxLife;
        PlaceAt(kPlayerVorsk, static_cast<float>(c.x), static_cast<float>(c.y));
        // The pointer sits where vorsk stands, so vorsk does not move during the update and stays
        // on the tested spot.
        Pointer(c.x, c.y);
        UpdateVorsk(*game, mg());
        // trunc(100 x 0.005) is 0: at least 1.
        EXPECT_EQ(vorsk().life, c.hurt ? 99 : 100);
    }
}

TEST_F(CharactersTest, VorskRestingOffScreenGoesDownOnce) {
    PlaceAt(kPlayerVorsk, -43.0f, 300.0f);
    Pointer(-43, 300);
    int downFrame = 0;
    // From 100 life at one point a frame, vorsk goes down on frame 100. After that life stays at 0
    // and the death effect is spawned once, not once a frame.
    for (int frame = 1; frame <= 150; ++frame) {
        const int before = vorsk().life;
        UpdateVorsk(*game, mg());
        if (!players().vorskDown) {
            EXPECT_EQ(vorsk().life, before - 1) << "frame " << frame;
        } else if (downFrame == 0) {
            downFrame = frame;
        }
    }
    EXPECT_EQ(downFrame, 100);
    EXPECT_EQ(vorsk().life, 0);
    EXPECT_EQ(EffectCount("vorskDeath"), 1);
}

TEST_F(CharactersTest, ADownedVorskRevivesBesideTavik) {
    struct Case {
        const char* what;
        int lovePoints;
        bool tavikDies;
        int revivalFrame;  // 0: not within 1500 frames
        int pointsSpent;
    };
    // Unaided revival takes 1200 frames, and love points halve that to 600 at a cost of 199. With
    // tavik dead, vorsk never revives and no love points are spent.
    const Case cases[] = {
        {"without love points", 0, false, 1200, 0},
        {"with love points throughout: one every third frame", 1000, false, 600, 199},
        {"tavik dead", 0, true, 0, 0},
        {"tavik dead, love points or not", 1000, true, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Restart();
        PlaceAt(kPlayerTavik, 300.0f, 350.0f);
        if (c.tavikDies) {
            TavikDies(*game, mg());  // puts vorsk down as well
        } else {
            VorskDown(*game, mg());
        }
        ASSERT_TRUE(players().vorskDown);
        // Life is zeroed explicitly so that a revival is seen to restore the full maximum.
        vorsk().life = 0;
        mg().characters.lovePoints = c.lovePoints;
        int revived = 0;
        for (int frame = 1; frame <= 1500 && revived == 0; ++frame) {
            UpdateVorsk(*game, mg());
            if (!players().vorskDown) revived = frame;
        }
        EXPECT_EQ(revived, c.revivalFrame);
        EXPECT_EQ(mg().characters.lovePoints, c.lovePoints - c.pointsSpent);
        // Cases that never revive have no pose or effect to check.
        if (c.revivalFrame == 0) continue;
        EXPECT_EQ(vorsk().life, vorsk().maxLife);
        // vorsk comes back on tavik's spot, (300, 350).
        EXPECT_FLOAT_EQ(vorsk().pose.x, 300.0f);
        EXPECT_FLOAT_EQ(vorsk().pose.y, 350.0f);
        EXPECT_EQ(game->input.mouseX, 300);  // the pointer is fetched to it
        EXPECT_EQ(game->input.mouseY, 350);
        EXPECT_EQ(mg().characters.vorsk.revivalCounter, 0u);
        EXPECT_EQ(EffectCount("vorskComeBack"), 1);
    }
}

// --- tavik -------------------------------------------------------------------------------

TEST_F(CharactersTest, TavikWalkingIntoAWallIsHeldByTheUnitUpdate) {
    // A thick wall from x = 416, across tavik's row; tavik (radius 8, speed 2) walks right.
    for (int row = 40; row <= 56; ++row) {
        // The cells are 8 pixels square: columns 52 to 60 start at x = 416, and rows 40 to 56 span
        // y 320 to 455, covering tavik's row at 384.
        for (int col = 52; col <= 60; ++col) game->walls.cells[row][col] = 1;
    }
    PlaceAt(kPlayerTavik, 400.0f, 384.0f);
    game->input.moveKeyActive = true;
    game->input.moveKeyAngle = 0.0f;
    // tavik's update sets the walk and the unit update moves it, so the check comes after the unit
    // update: tavik's right edge (x + radius 8) may not pass 416, which holds it at 408.
    for (int frame = 1; frame <= 30; ++frame) {
        UpdateUnitsOnce();
        ASSERT_LE(tavik()->pose.x, 408.0f) << "frame " << frame;
        UpdateTavik(*game, mg());
    }
    UpdateUnitsOnce();
    EXPECT_FLOAT_EQ(tavik()->pose.x, 408.0f);
    EXPECT_TRUE(tavik()->wallContact);
    // Blocked by the wall, tavik still faces the way it was walking.
    EXPECT_FLOAT_EQ(tavik()->pose.heading, 0.0f);
}

TEST_F(CharactersTest, TavikFallingToABulletPutsVorskDownInTheSameFrame) {
    PlaceAt(kPlayerVorsk, 100.0f, 100.0f);
    PlaceAt(kPlayerTavik, 600.0f, 500.0f);
    UpdateUnitsOnce();
    BulletDef& pea = world().bulletDefs.defs[0];
    ASSERT_STREQ(pea.name, "pea");
    // A 1000-damage pea, 2 pixels right of tavik, kills it in one bullet update.
    pea.baseDamage = 1000;
    SpawnBullet(world().bullets, &pea, 0, 0, 0, 602.0f, 500.0f, 0, 0.0f, 1, kEnemySide, 0);
    // The handle is kept so the fallen unit can still be looked up after death.
    const Handle tavikHandle = players().tavik;
    UpdateBulletsOnce();

    EXPECT_TRUE(players().tavikDead);
    EXPECT_TRUE(players().vorskDown);
    EXPECT_EQ(EffectCount("vorskDeath"), 1);
    EXPECT_EQ(EffectCount("breakTavik"), 1);
    const Unit* fallen = world().live.Get(tavikHandle);
    ASSERT_NE(fallen, nullptr);
    EXPECT_TRUE(fallen->dead);
    EXPECT_EQ(fallen->life, 0);
    // The corpse lies where tavik fell; the snapshot stands in for the unit.
    const Unit& corpse = world().live.back();
    ASSERT_NE(corpse.def, nullptr);
    EXPECT_STREQ(corpse.def->name, "tavik_dead");
    EXPECT_FLOAT_EQ(corpse.pose.x, 600.0f);
    EXPECT_FLOAT_EQ(corpse.pose.y, 500.0f);
    EXPECT_EQ(TavikUnitOrSnapshot(mg()), &mg().characters.tavik.snapshot);
    EXPECT_FLOAT_EQ(mg().characters.tavik.snapshot.pose.x, 600.0f);

    // Nothing more happens to a fallen tavik.
    SpawnBullet(world().bullets, &pea, 0, 0, 0, 602.0f, 500.0f, 0, 0.0f, 1, kEnemySide, 0);
    UpdateBulletsOnce();
    EXPECT_EQ(EffectCount("breakTavik"), 1);
    UpdateTavik(*game, mg());
    UpdateUnitsOnce();
    // Once tavik and the units have updated after the fall, the old handle no longer resolves.
    EXPECT_EQ(world().live.Get(tavikHandle), nullptr);
}

// --- Experience --------------------------------------------------------------------------

TEST_F(CharactersTest, KillsLevelUpTheKillerWhileItIsUp) {
    // A newt worth 10 experience, what each character needs for its next level.
    struct Case {
        const char* what;
        int owner;
        bool vorskDown;
        int vorskLevel, tavikLevel;
    };
    const Case cases[] = {
        {"vorsk's kill", kPlayerVorsk, false, 2, 1},
        {"tavik's kill", kPlayerTavik, false, 1, 2},
        {"vorsk's bullet while it is down", kPlayerVorsk, true, 1, 1},
        {"nobody's", kPlayerNone, false, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Restart();
        PlaceAt(kPlayerVorsk, 100.0f, 100.0f);
        PlaceAt(kPlayerTavik, 300.0f, 300.0f);
        players().vorskDown = c.vorskDown;
        SpawnNewt(700.0f, 500.0f);
        UpdateUnitsOnce();
        BulletDef& pea = world().bulletDefs.defs[0];
        // 100 damage against the newt's 5 life kills it in one hit, with the bullet placed right
        // on the newt.
        pea.baseDamage = 100;
        SpawnBullet(world().bullets, &pea, 0, 0, 0, 700.0f, 500.0f, 0, 0.0f, 1, kPlayerSide,
                    c.owner);
        UpdateBulletsOnce();
        EXPECT_EQ(vorsk().level, c.vorskLevel);
        EXPECT_EQ(tavik()->level, c.tavikLevel);
        const int levels = (c.vorskLevel - 1) + (c.tavikLevel - 1);
        EXPECT_EQ(EffectCount("playerLevelUp"), levels);
        const Unit& killer = c.owner == kPlayerVorsk ? vorsk() : *tavik();
        if (levels == 0) continue;
        // Exactly the experience needed: one level and nothing left over.
        EXPECT_EQ(killer.experience, 0);
        // After level 2 the next level needs 15, maximum life goes from 100 to 120 and defence
        // becomes 1.
        EXPECT_EQ(killer.experienceValue, 15);
        EXPECT_EQ(killer.maxLife, 120);
        EXPECT_EQ(killer.life, 100);  // a level does not heal
        EXPECT_EQ(killer.defence, 1);
    }
}

TEST_F(CharactersTest, WeaponExperienceLevelsAtMostOncePerPoint) {
    Arm(kPlayerVorsk);
    WeaponSlot& slot = mg().characters.vorsk.slot;
    EXPECT_EQ(slot.weapon.experienceValue, 3);  // the base at first
    struct Step {
        int experienceBefore;  // -1: as the last step left it
        int level, experience, needed;
        bool levelledUp;
    };
    // The needed experience goes 3, 7, 9, 11. In the fourth step 50 + 1 = 51 gives one level and
    // leaves 51 - 7 = 44, and the next point then takes 45 - 9 = 36 for one level more.
    const Step steps[] = {
        {-1, 1, 1, 3, false},  {-1, 1, 2, 3, false}, {-1, 2, 0, 7, true},  // 2 x 2 + 3
        {50, 3, 44, 9, true},   // far more than needed: still one level (51 - 7)
        {-1, 4, 36, 11, true},  // and one more on the next point
    };
    int levelUps = 0;
    for (const Step& s : steps) {
        if (s.experienceBefore >= 0) slot.weapon.experience = s.experienceBefore;
        // The pulse is zeroed each step, so a value of 1 shows a level gained in this very step.
        slot.pulse.value = 0.0f;
        AddWeaponExperience(*game, mg(), slot, vorsk());
        levelUps += s.levelledUp;
        EXPECT_EQ(slot.weapon.level, s.level);
        EXPECT_EQ(slot.weapon.experience, s.experience);
        EXPECT_EQ(slot.weapon.experienceValue, s.needed);
        EXPECT_FLOAT_EQ(slot.pulse.value, s.levelledUp ? 1.0f : 0.0f);
        EXPECT_EQ(EffectCount("weaponLevelUp"), levelUps);
    }
    // An empty slot gathers nothing.
    WeaponSlot& empty = mg().characters.tavik.slot;
    // tavik's slot was never armed, so adding experience to it changes nothing.
    AddWeaponExperience(*game, mg(), empty, *tavik());
    EXPECT_EQ(empty.weapon.experience, 0);
}

TEST_F(CharactersTest, ABadlyHurtCharacterFiresTwicePerFrame) {
    struct Case {
        int player;
        int life;  // of 100
        std::size_t bullets;
    };
    // 50 of 100 is not below half and fires once; 49 fires twice in a single update.
    const Case cases[] = {
        {kPlayerVorsk, 100, 1}, {kPlayerVorsk, 50, 1}, {kPlayerVorsk, 49, 2},
        {kPlayerTavik, 100, 1}, {kPlayerTavik, 50, 1}, {kPlayerTavik, 49, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("player " + std::to_string(c.player) + ", life " + std::to_string(c.life));
        Restart();
        PlaceAt(kPlayerVorsk, 300.0f, 300.0f);
        PlaceAt(kPlayerTavik, 600.0f, 300.0f);
        // vorsk's pointer is on its own spot and the move key is off, so neither character moves
        // and only the firing is measured.
        Pointer(300, 300);
        game->input.moveKeyActive = false;
        SpawnNewt(450.0f, 500.0f);
        UpdateUnitsOnce();  // the newt is on the screen now
        Arm(c.player);
        Unit& shooter = c.player == kPlayerVorsk ? vorsk() : *tavik();
        shooter.life = c.life;
        if (c.player == kPlayerVorsk) {
            UpdateVorsk(*game, mg());
        } else {
            UpdateTavik(*game, mg());
        }
        // Every bullet is counted, and each must belong to the player side and to the character
        // that fired it.
        ASSERT_EQ(world().bullets.live.size(), c.bullets);
        for (const Bullet& b : world().bullets.live) {
            EXPECT_EQ(b.side, kPlayerSide);
            EXPECT_EQ(b.ownerPlayer, c.player);
        }
    }
}

}  // namespace
}  // namespace mf
