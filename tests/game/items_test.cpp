/*
 * Checks the main game's item rules: food pulled toward and eaten by a character, weapon items
 * taken, dumped, broken or crept toward a character, love points turned into weapon experience or
 * healing, and the level digits drawn over a weapon item. The fixture builds a fresh scene for
 * each table row through Restart, so no row inherits items, effects or love points from the one
 * before. Tests call the update steps directly rather than a whole game loop, and Frame runs them
 * in the main game's order. Results are read back from the item vectors, weapon slots, live
 * effects and recorded draw calls.
 */
#include "game/items.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "game/main_game.h"
#include "game/main_game_files.h"
#include "testkit/testkit.h"

namespace mf {
namespace {

using test::UnitFile;

// The main game entered with both characters (vorsk radius 10, tavik radius 8), the items'
// effects loaded, a digit strip "num16_02" of 8 x 8 cells, and a weapon "gun" (level experience
// 3 plus 2 a level) firing a bullet "pea". There are no enemies, so a carried gun never fires.
class ItemsTest : public ::testing::Test {
  protected:
    // Every data file is written before Restart, because Restart starts the main game and the
    // scene is loaded from these files.
    ItemsTest() {
        const auto& root = game.root();
        test::WriteCharacters(root);
        // Each effect a test counts must be listed here; an unloaded name makes FindEffectGraphic
        // yield null, and EffectCount then reports 0 whatever happened.
        test::WriteEffects(root, {"eatFood", "getWeaponItem", "dumpWeaponItem", "weaponItemBreak",
                                  "weaponLevelUp", "vorskDeath", "breakTavik"});
        test::WriteGun(root);
        test::WriteFile(root, "data\\graphic\\div\\num16_02.txt",
                        test::CrLf({"#DATA", "10", "10", "1", "8", "8"}));
        // The fake image is 80 by 8 pixels, room for ten 8-pixel digit cells side by side, which
        // the drawing test reads back by cell index.
        game.platform->FakeImage("data\\graphic\\div\\num16_02.png", 80, 8);
        Restart();
    }

    // The scene entered afresh with vorsk at (512, 384) and tavik at (600, 600), far apart.
    void Restart(bool tavikAllowed = true) {
        // Starting the main game again gives a fresh scene, and clearing effects afterwards makes
        // every effect count start at zero for the row.
        StartMainGame(*game, mg());
        ClearEffects(game->effects);
        PlaceCharacters(*game, mg(), tavikAllowed, true);
        mg().stage.tavikAllowed = tavikAllowed;
        PlaceAt(kPlayerVorsk, 512.0f, 384.0f);
        // On a stage for vorsk alone tavik is never placed, so tests that call Restart(false)
        // avoid tavik(), unit(kPlayerTavik) and slot(kPlayerTavik).
        if (tavikAllowed) PlaceAt(kPlayerTavik, 600.0f, 600.0f);
    }

    MainGameState& mg() { return game->mainGame; }
    Characters& chars() { return mg().characters; }
    ItemWorld& items() { return mg().items; }
    PlayerUnits& players() { return mg().units.players; }
    Unit& vorsk() { return players().vorsk; }
    // Resolved through the live unit table on every call, so the pointer always refers to the
    // current scene after a Restart.
    Unit* tavik() { return mg().units.live.Get(players().tavik); }
    // Dereferences tavik() for any player other than vorsk, so it must only be used while tavik is
    // placed.
    Unit& unit(int player) { return player == kPlayerVorsk ? vorsk() : *tavik(); }
    // Dereferences CharacterSlot without a check; the player must have a slot in the current
    // scene.
    WeaponSlot& slot(int player) { return *CharacterSlot(mg(), player); }

    // Also moves the pointer to vorsk, so it hovers there.
    void PlaceAt(int player, float x, float y, float heading = 0.0f) {
        Pose p;
        p.x = x;
        p.y = y;
        p.heading = heading;
        // The heading is kept on the pose; a dumped weapon lands behind it and its throw effect
        // points opposite it.
        PlaceCharacter(*game, mg(), player, p);
    }

    static Pose At(float x, float y) {
        Pose p;
        p.x = x;
        p.y = y;
        return p;
    }

    // Binds a fresh state to the "gun" definition written in the constructor, then overwrites
    // level and experience, so items and slots can be built at any level.
    WeaponState Gun(int level = 1, int experience = 0) {
        WeaponState gun;
        EXPECT_EQ(BindWeapon(gun, mg().units.weapons, "gun"), 0);
        gun.level = level;
        gun.experience = experience;
        return gun;
    }

    void Arm(int player, int level = 1) {
        // ASSERT_TRUE in a void helper returns only from Arm on failure; the calling test goes on
        // but is already marked failed.
        ASSERT_TRUE(EquipWeapon(mg(), slot(player), unit(player), Gun(level)));
    }

    // One frame of the steps that touch items and love points, in the main game's order.
    void Frame() {
        // Items update before the pair measures in each frame, so they see the distances measured
        // in the frame before; tests that start without Frame measure once first to match.
        UpdateItems(*game, mg());
        UpdatePairMeasures(*game, mg());
        ChargeWeapons(*game, mg());
        UpdateVorsk(*game, mg());
        UpdateTavik(*game, mg());
        LoveAuraHeal(*game, mg());
    }

    // Counts live effects whose graphic is the named one; the null check keeps an unknown name at
    // 0 rather than matching effects with no graphic.
    int EffectCount(const char* name) {
        const EffectGraphic* g = FindEffectGraphic(game->effects, name);
        int n = 0;
        for (const Effect& e : game->effects.live) n += g != nullptr && e.graphic == g;
        return n;
    }
    // Returns the last matching effect in live-list order, or null when none matches or the name
    // is not loaded.
    const Effect* LastEffect(const char* name) {
        const EffectGraphic* g = FindEffectGraphic(game->effects, name);
        const Effect* last = nullptr;
        for (const Effect& e : game->effects.live) {
            if (g != nullptr && e.graphic == g) last = &e;
        }
        return last;
    }

    // Used with '.' for the harness (root, platform fakes) and with '->' or '*' for the game state
    // it wraps.
    test::TestGame game;
};

// --- Food --------------------------------------------------------------------------------

TEST_F(ItemsTest, FoodWithin64PixelsIsPulledByTheNearestCharacter) {
    struct Case {
        const char* what;
        int player;      // the character the food lies beside
        float distance;  // to its right
        int attachment;
    };
    // The rows put the pull distance on both sides of 64 pixels for each character; 64 is still
    // caught.
    const Case cases[] = {
        {"vorsk at 64 pixels", kPlayerVorsk, 64.0f, kPlayerVorsk},
        {"vorsk at 65 pixels", kPlayerVorsk, 65.0f, kPlayerNone},
        {"tavik at 64 pixels", kPlayerTavik, 64.0f, kPlayerTavik},
        {"tavik at 65 pixels", kPlayerTavik, 65.0f, kPlayerNone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Restart();
        const Unit& u = unit(c.player);
        const Pose start = At(u.pose.x + c.distance, u.pose.y);
        // Kind 0 is plain food; the pull does not depend on kind.
        SpawnFoodItem(mg(), 0, start);
        UpdateItems(*game, mg());
        ASSERT_EQ(items().food.size(), 1u);
        const FoodItem& food = items().food[0];
        EXPECT_EQ(food.attachment, c.attachment);
        // The frame it is caught in, it does not move yet.
        EXPECT_FLOAT_EQ(food.pose.x, start.x);
        UpdateItems(*game, mg());
        // Each update moves caught food 18% of the way to its puller. Example: vorsk at x 512,
        // food at 576: 576 + (512 - 576) x 0.18 = 564.48.
        const float pulled = start.x + (u.pose.x - start.x) * 0.18f;
        EXPECT_FLOAT_EQ(items().food[0].pose.x, c.attachment != kPlayerNone ? pulled : start.x);
    }
}

TEST_F(ItemsTest, PulledFoodIsEatenEvenWhileTheCharacterKeepsMoving) {
    // vorsk flies left 1.5 pixels a frame away from food 60 pixels to its right: the food gains
    // on it and comes within 10 pixels in the 16th frame.
    PlaceAt(kPlayerVorsk, 300.0f, 300.0f);
    SpawnFoodItem(mg(), 1, At(360.0f, 300.0f));
    int eaten = 0;
    for (int frame = 1; frame <= 40 && eaten == 0; ++frame) {
        vorsk().pose.x -= 1.5f;
        UpdateItems(*game, mg());
        // Eating is detected by love points rising from zero; kind 1 gives 5.
        if (chars().lovePoints > 0) eaten = frame;
    }
    EXPECT_EQ(eaten, 16);
    EXPECT_EQ(chars().lovePoints, 5);
    // Eaten food is only marked dead here and stays in the vector until the next update removes
    // it.
    ASSERT_EQ(items().food.size(), 1u);  // taken out at the start of the next update
    EXPECT_TRUE(items().food[0].dead);
    UpdateItems(*game, mg());
    EXPECT_TRUE(items().food.empty());
}

TEST_F(ItemsTest, EatingFoodGivesLovePointsByKind) {
    struct Case {
        int kind;
        int points;
    };
    // Kinds 0, 1 and 2 give 1, 5 and 10 love points.
    const Case cases[] = {{0, 1}, {1, 5}, {2, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE("kind " + std::to_string(c.kind));
        Restart();
        chars().lovePoints = 3;
        vorsk().life = 50;
        // Spawned on vorsk's own pose, so the first update catches it and the second eats it,
        // which is why points are checked between the two.
        SpawnFoodItem(mg(), c.kind, vorsk().pose);
        UpdateItems(*game, mg());  // caught
        EXPECT_EQ(chars().lovePoints, 3);
        UpdateItems(*game, mg());  // eaten
        EXPECT_EQ(chars().lovePoints, 3 + c.points);
        // Eating sets the pair's food pulse to its full value of 1.
        EXPECT_FLOAT_EQ(chars().pair.foodPulse.value, 1.0f);
        EXPECT_EQ(EffectCount("eatFood"), 1);
        EXPECT_EQ(vorsk().life, 50);  // tavik plays: food does not heal
    }
}

TEST_F(ItemsTest, OnAStageForVorskAloneFoodAlsoHealsIt) {
    struct Case {
        int life;  // of 10000; each meal heals trunc(10000 x 0.0015) = 15
        int after;
    };
    // 9990 + 15 = 10005 is capped at maxLife 10000, and full life stays at 10000.
    const Case cases[] = {{5000, 5015}, {9990, 10000}, {10000, 10000}};
    for (const Case& c : cases) {
        SCOPED_TRACE("life " + std::to_string(c.life));
        Restart(false);
        vorsk().maxLife = 10000;
        vorsk().life = c.life;
        SpawnFoodItem(mg(), 2, vorsk().pose);
        UpdateItems(*game, mg());
        UpdateItems(*game, mg());
        EXPECT_EQ(chars().lovePoints, 10);
        EXPECT_EQ(vorsk().life, c.after);
    }
}

TEST_F(ItemsTest, OnlyRealFoodAndArmedWeaponsLieOnTheGround) {
    // Kinds outside 0 to 2 are refused at spawn, so no food entry appears at all.
    for (int kind : {-1, 3, 100}) {
        SpawnFoodItem(mg(), kind, At(100.0f, 100.0f));
        EXPECT_TRUE(items().food.empty()) << "kind " << kind;
    }
    // A default WeaponState is unarmed, and an unarmed weapon item is refused like bad food.
    const WeaponState unarmed;
    SpawnWeaponItem(mg(), At(100.0f, 100.0f), unarmed);
    EXPECT_TRUE(items().weapons.empty());
    // Nor does an empty slot take one (it would swallow it and still read empty).
    EXPECT_FALSE(EquipWeapon(mg(), slot(kPlayerVorsk), vorsk(), unarmed));
    EXPECT_FALSE(slot(kPlayerVorsk).weapon.armed);
}

TEST_F(ItemsTest, FoodIsLetGoWhenItsPullerGoesDownOrDies) {
    struct Case {
        const char* what;
        int player;
    };
    const Case cases[] = {{"vorsk goes down", kPlayerVorsk}, {"tavik dies", kPlayerTavik}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Restart();
        // 50 pixels lies inside the 64-pixel pull range, so the food is caught in the first
        // update.
        const Pose start = At(unit(c.player).pose.x + 50.0f, unit(c.player).pose.y);
        SpawnFoodItem(mg(), 0, start);
        UpdateItems(*game, mg());
        ASSERT_EQ(items().food[0].attachment, c.player);
        if (c.player == kPlayerVorsk) {
            // Downing vorsk or killing tavik between updates must make the next update release the
            // food.
            VorskDown(*game, mg());
        } else {
            TavikDies(*game, mg());
        }
        UpdateItems(*game, mg());
        EXPECT_EQ(items().food[0].attachment, kPlayerNone);
        // Released food does not move in the update that lets it go, and nothing is eaten.
        EXPECT_FLOAT_EQ(items().food[0].pose.x, start.x);
        EXPECT_EQ(chars().lovePoints, 0);
    }
}

TEST_F(ItemsTest, FoodDriftsOnFlowingStagesAndIsLostOffTheScreen) {
    struct Case {
        const char* what;
        bool flowing;
        float flowX, flowY;
        float x, y;
        bool lost;
    };
    // Bounds are checked after the drift: food is kept for x from -64 to 1024 and y from -64 to
    // 768. Example: 767 + 2 = 769 is past the bottom, while 766 + 2 = 768 is on it.
    const Case cases[] = {
        {"drifts", true, 3.0f, -2.0f, 100.0f, 100.0f, false},
        {"right edge, on it", true, 0.0f, 0.0f, 1024.0f, 100.0f, false},
        {"right edge, past it", true, 1.5f, 0.0f, 1023.0f, 100.0f, true},
        {"left edge, on it", true, -1.0f, 0.0f, -63.0f, 100.0f, false},
        {"left edge, past it", true, -1.0f, 0.0f, -63.5f, 100.0f, true},
        {"top edge, on it", true, 0.0f, -1.0f, 100.0f, -63.0f, false},
        {"top edge, past it", true, 0.0f, -1.0f, 100.0f, -63.5f, true},
        {"bottom edge, on it", true, 0.0f, 2.0f, 100.0f, 766.0f, false},
        {"bottom edge, past it", true, 0.0f, 2.0f, 100.0f, 767.0f, true},
        {"still water keeps food off the screen", false, 3.0f, 0.0f, 1100.0f, 100.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Restart();
        // flowValueA and flowValueB are added to x and y each update, but only while flowItems is
        // set; still water neither moves food nor loses it off the screen.
        mg().stage.flowItems = c.flowing;
        mg().stage.flowValueA = c.flowX;
        mg().stage.flowValueB = c.flowY;
        SpawnFoodItem(mg(), 0, At(c.x, c.y));
        UpdateItems(*game, mg());
        ASSERT_EQ(items().food.size(), 1u);
        const FoodItem& food = items().food[0];
        EXPECT_EQ(food.dead, c.lost);
        EXPECT_FLOAT_EQ(food.pose.x, c.flowing ? c.x + c.flowX : c.x);
        EXPECT_FLOAT_EQ(food.pose.y, c.flowing ? c.y + c.flowY : c.y);
        UpdateItems(*game, mg());
        // Lost food is marked dead in one update and removed in the next.
        EXPECT_EQ(items().food.size(), c.lost ? 0u : 1u);
    }
}

// --- Weapon items ------------------------------------------------------------------------

TEST_F(ItemsTest, AWeaponItemIsTakenWithin24PixelsIntoAFreeSlotOnly) {
    struct Case {
        const char* what;
        int player;
        float distance;
        bool slotFull;
        bool taken;
    };
    // 24 pixels is the last distance taken; a character whose slot is already full leaves the item
    // on the ground.
    const Case cases[] = {
        {"vorsk at 24 pixels", kPlayerVorsk, 24.0f, false, true},
        {"vorsk at 24.5 pixels", kPlayerVorsk, 24.5f, false, false},
        {"tavik at 20 pixels", kPlayerTavik, 20.0f, false, true},
        {"vorsk with a full slot walks over it", kPlayerVorsk, 0.0f, true, false},
        {"tavik with a full slot walks over it", kPlayerTavik, 0.0f, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Restart();
        if (c.slotFull) Arm(c.player);
        const Unit& u = unit(c.player);
        // The item lies straight below the character by the given distance and carries level 5 and
        // experience 2, so a take can be told from the slot's own level-1 gun.
        SpawnWeaponItem(mg(), At(u.pose.x, u.pose.y + c.distance), Gun(5, 2));
        UpdateItems(*game, mg());
        const WeaponState& carried = slot(c.player).weapon;
        EXPECT_EQ(items().weapons[0].dead, c.taken);
        EXPECT_EQ(EffectCount("getWeaponItem"), c.taken ? 1 : 0);
        // The slot reads armed either because it took the item or because it already held a gun.
        EXPECT_EQ(carried.armed, c.taken || c.slotFull);
        if (c.taken) {
            EXPECT_EQ(carried.level, 5);
            EXPECT_EQ(carried.experience, 2);
            EXPECT_EQ(carried.ownerPlayer, c.player);
            EXPECT_EQ(carried.targetSide, kPlayerSide);
        }
        if (c.slotFull) {
            EXPECT_EQ(carried.level, 1);  // the carried gun, not the one on the ground
        }
        // A taken item is dead at once and gone after one more update.
        UpdateItems(*game, mg());
        EXPECT_EQ(items().weapons.size(), c.taken ? 0u : 1u);
        // The other character's slot is untouched.
        EXPECT_FALSE(slot(c.player == kPlayerVorsk ? kPlayerTavik : kPlayerVorsk).weapon.armed);
    }
}

TEST_F(ItemsTest, WeaponItemsBreakAfter600FramesWhileAnotherWeaponExists) {
    // vorsk carries a gun and hovers at (100, 100); a gun lies at (500, 300), out of reach. After
    // 300 frames vorsk throws its own gun away. Frames are counted from the first item update.
    struct Case {
        const char* what;
        bool tavikArmed;
        bool dumpAt300;
        int firstBreak;   // frame the old item breaks in
        int secondBreak;  // frame the dumped one breaks in, 0 never
    };
    // Each item breaks 600 frames after its count starts: the ground gun at 600, the gun dumped at
    // frame 300 at 300 + 600 = 900, but only while some other weapon still exists.
    const Case cases[] = {
        {"one carried, one on the ground", false, false, 600, 0},
        {"both on the ground beside tavik's gun: each on its own count", true, true, 600, 900},
        // Alone on the ground after frame 600, the dumped gun is the last weapon: it keeps its
        // count of 300 and creeps back to vorsk.
        {"both on the ground, nobody else armed", false, true, 600, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Restart();
        PlaceAt(kPlayerVorsk, 100.0f, 100.0f);
        Arm(kPlayerVorsk);
        if (c.tavikArmed) Arm(kPlayerTavik);
        SpawnWeaponItem(mg(), At(500.0f, 300.0f), Gun());
        UpdatePairMeasures(*game, mg());  // as the frame before measured it
        int breaks[2] = {0, 0};
        int broken = 0;
        for (int frame = 1; frame <= 1000; ++frame) {
            Frame();
            // The dump happens after the frame's updates, so the dumped item's count starts with
            // the next frame.
            if (c.dumpAt300 && frame == 300) {
                DumpWeapon(*game, mg(), slot(kPlayerVorsk), vorsk());
            }
            // A rise in break effects is stamped with the current frame; at most two breaks are
            // recorded before the loop stops.
            if (EffectCount("weaponItemBreak") > broken) breaks[broken++] = frame;
            if (broken == 2) break;
        }
        EXPECT_EQ(breaks[0], c.firstBreak);
        EXPECT_EQ(breaks[1], c.secondBreak);
        // With tavik unarmed, the dumped gun is the only weapon left after frame 600, so it does
        // not break and creeps back into vorsk's empty slot.
        if (c.dumpAt300 && !c.tavikArmed) {
            EXPECT_TRUE(slot(kPlayerVorsk).weapon.armed);  // picked up again
            EXPECT_EQ(EffectCount("getWeaponItem"), 1);
        }
    }
}

TEST_F(ItemsTest, TheLastWeaponNeverBreaksAndCreepsTowardTheNearestCharacter) {
    // Nobody is armed. tavik is 300 pixels from the gun, down and to the right (0.8, 0.6); vorsk
    // is 500 pixels away.
    PlaceAt(kPlayerVorsk, 100.0f, 100.0f);
    // Gun to tavik is (240, 180), 300 pixels, direction (0.8, 0.6); gun to vorsk is (-300, -400),
    // 500 pixels, so tavik is the one it creeps toward.
    PlaceAt(kPlayerTavik, 640.0f, 680.0f);
    SpawnWeaponItem(mg(), At(400.0f, 500.0f), Gun());
    UpdatePairMeasures(*game, mg());
    for (int frame = 1; frame <= 500; ++frame) Frame();
    ASSERT_EQ(items().weapons.size(), 1u);
    const WeaponItem& item = items().weapons[0];
    // The last weapon's break count never advances.
    EXPECT_EQ(item.breakCounter, 0u);
    EXPECT_FLOAT_EQ(item.pose.speed, 0.5f);
    // It turns in its first update and moves from the second on.
    const float moved = 0.5f * 499.0f;
    EXPECT_NEAR(item.pose.x, 400.0f + 0.8f * moved, 0.05f);
    EXPECT_NEAR(item.pose.y, 500.0f + 0.6f * moved, 0.05f);
    // It keeps coming until tavik takes it.
    for (int frame = 1; frame <= 200 && !items().weapons.empty(); ++frame) Frame();
    EXPECT_TRUE(items().weapons.empty());
    EXPECT_TRUE(slot(kPlayerTavik).weapon.armed);
    EXPECT_EQ(EffectCount("weaponItemBreak"), 0);
}

TEST_F(ItemsTest, ADumpedWeaponLandsTwoRadiiBehindAndCanBeTakenAgain) {
    struct Case {
        const char* what;
        int player;
        float heading;
        float dx, dy;  // where it lands, from the character
        float pushX, pushY;
    };
    // The item lands two radii behind the heading (20 for vorsk, 16 for tavik), while the push is
    // 16 in both rows.
    const Case cases[] = {
        {"vorsk (radius 10) facing down", kPlayerVorsk, 3.14159f / 2.0f, 0.0f, -20.0f, 0.0f,
         -16.0f},
        {"tavik (radius 8) facing right", kPlayerTavik, 0.0f, -16.0f, 0.0f, -16.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Restart();
        PlaceAt(c.player, 300.0f, 300.0f, c.heading);
        ASSERT_TRUE(EquipWeapon(mg(), slot(c.player), unit(c.player), Gun(3, 2)));
        WeaponSlot& s = slot(c.player);
        // A nonzero experience value and pulse are set so the dump can be seen to carry the
        // experience value away in the item while resetting the slot's pulse.
        s.weapon.experienceValue = 9;
        s.pulse.value = 0.7f;
        DumpWeapon(*game, mg(), s, unit(c.player));

        ASSERT_EQ(items().weapons.size(), 1u);
        const WeaponItem& item = items().weapons[0];
        EXPECT_NEAR(item.pose.x, 300.0f + c.dx, 1e-3f);
        EXPECT_NEAR(item.pose.y, 300.0f + c.dy, 1e-3f);
        EXPECT_NEAR(item.pose.pushX, c.pushX, 1e-3f);
        EXPECT_NEAR(item.pose.pushY, c.pushY, 1e-3f);
        EXPECT_FLOAT_EQ(item.pose.speed, 0.0f);
        EXPECT_FLOAT_EQ(item.pose.heading, c.heading);
        EXPECT_EQ(item.weapon.level, 3);
        EXPECT_EQ(item.weapon.experience, 2);
        EXPECT_EQ(item.breakCounter, 0u);
        const Effect* thrown = LastEffect("dumpWeaponItem");
        ASSERT_NE(thrown, nullptr);
        // The throw effect heads opposite the character's heading, at speed 0.3.
        EXPECT_NEAR(thrown->pose.heading, c.heading + 3.14159f, 1e-4f);
        EXPECT_FLOAT_EQ(thrown->pose.speed, 0.3f);

        // The slot is empty again.
        EXPECT_FALSE(s.weapon.armed);
        EXPECT_EQ(s.weapon.def, nullptr);
        EXPECT_EQ(s.weapon.level, 1);
        EXPECT_EQ(s.weapon.experience, 0);
        EXPECT_EQ(s.weapon.experienceValue, 0);
        EXPECT_EQ(s.weapon.ownerPlayer, 0);
        // An emptied slot returns to its default: no definition, level 1, experience 0, owner 0,
        // aimed at the player side, pulse 0 with rate 0.08.
        EXPECT_EQ(s.weapon.targetSide, kPlayerSide);
        EXPECT_FLOAT_EQ(s.pulse.value, 0.0f);
        EXPECT_FLOAT_EQ(s.pulse.rate, 0.08f);

        // Walking onto it takes it back as it was.
        const Pose landed = item.pose;
        PlaceAt(c.player, landed.x, landed.y);
        UpdateItems(*game, mg());
        EXPECT_TRUE(s.weapon.armed);
        EXPECT_EQ(s.weapon.level, 3);
        EXPECT_EQ(s.weapon.experience, 2);
        // The experience value of 9 set before the dump comes back with the weapon, so it travels
        // in the item rather than being rebuilt.
        EXPECT_EQ(s.weapon.experienceValue, 9);
        EXPECT_EQ(s.weapon.ownerPlayer, c.player);
    }
}

TEST_F(ItemsTest, HoldingTheDumpControlForASecondThrowsTheWeaponAway) {
    struct Case {
        int player;
        int held;  // frames before the control is let go
        bool dumped;
    };
    const Case cases[] = {
        {kPlayerVorsk, 59, false},
        {kPlayerVorsk, 60, true},
        {kPlayerTavik, 59, false},
        {kPlayerTavik, 60, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.player == kPlayerVorsk ? "vorsk, " : "tavik, ") + std::to_string(c.held) +
                     " frames");
        Restart();
        Arm(c.player);
        // vorsk's dump control is the right hold counter, tavik's is action counter B.
        HoldCounter& control =
            c.player == kPlayerVorsk ? game->input.right : game->input.actionCounterB;
        auto update = [&] {
            if (c.player == kPlayerVorsk) {
                UpdateVorsk(*game, mg());
            } else {
                UpdateTavik(*game, mg());
            }
        };
        for (int frame = 1; frame <= c.held; ++frame) {
            control = frame;
            update();
            // The gun is thrown in the 60th held frame itself, not on release.
            ASSERT_EQ(slot(c.player).weapon.armed, frame < 60) << "frame " << frame;
        }
        // A counter of -1 stands for the release frame, and 0 for the frame after it.
        control = -1;  // let go
        update();
        control = 0;
        update();
        EXPECT_EQ(items().weapons.size(), c.dumped ? 1u : 0u);
        EXPECT_EQ(EffectCount("dumpWeaponItem"), c.dumped ? 1 : 0);
        if (c.dumped) continue;
        // Letting go starts the count afresh.
        for (int frame = 1; frame <= 59; ++frame) {
            control = frame;
            update();
        }
        EXPECT_TRUE(slot(c.player).weapon.armed);
        EXPECT_TRUE(items().weapons.empty());
    }
}

// --- Love points -------------------------------------------------------------------------

TEST_F(ItemsTest, ChargingTurnsLovePointsIntoWeaponExperience) {
    // Each row runs three frames; the gun needs 3 experience for level 2.
    struct Case {
        const char* what;
        bool tavikHolds, vorskHolds;
        bool tavikArmed, vorskArmed;
        bool vorskDown;
        int points;
        std::vector<int> pointsAfter;  // after each frame
        int tavikExperience, vorskExperience;
    };
    // With 3 points and both charging, the first frame spends one each; the second has one point
    // left and it goes to tavik, giving tavik 2 and vorsk 1. A downed vorsk or empty slot leaves
    // every point to the other.
    const Case cases[] = {
        {"both: two, one, none", true, true, true, true, false, 3, {1, 0, 0}, 2, 1},
        {"tavik alone", true, false, true, true, false, 3, {2, 1, 0}, 3, 0},
        {"vorsk alone", false, true, true, true, false, 3, {2, 1, 0}, 0, 3},
        {"an empty slot takes nothing", true, true, false, true, false, 3, {2, 1, 0}, 0, 3},
        {"a downed vorsk takes nothing", true, true, true, true, true, 2, {1, 0, 0}, 2, 0},
        {"no love points", true, true, true, true, false, 0, {0, 0, 0}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Restart();
        if (c.tavikArmed) Arm(kPlayerTavik);
        if (c.vorskArmed) Arm(kPlayerVorsk);
        players().vorskDown = c.vorskDown;
        chars().lovePoints = c.points;
        // tavik charges with action counter A and vorsk with the left counter; both are raised
        // each frame to stand for a held control.
        game->input.actionCounterA = c.tavikHolds ? 1 : 0;
        game->input.left = c.vorskHolds ? 1 : 0;
        for (int frame = 0; frame < 3; ++frame) {
            ChargeWeapons(*game, mg());
            EXPECT_EQ(chars().lovePoints, c.pointsAfter[frame]) << "frame " << frame + 1;
            game->input.actionCounterA += c.tavikHolds;
            game->input.left += c.vorskHolds;
        }
        // Three points are a level: 2, experience 0, needing 2 x 2 + 3.
        auto gained = [](const WeaponState& w) {
            // A gun that reached level 2 has spent 3 on the level, so 3 is added back to compare
            // total experience taken.
            return w.level == 2 ? 3 + w.experience : w.experience;
        };
        EXPECT_EQ(gained(slot(kPlayerTavik).weapon), c.tavikExperience);
        EXPECT_EQ(gained(slot(kPlayerVorsk).weapon), c.vorskExperience);
        // Only a weapon that took all 3 points levels up and shows a level-up effect.
        const int levels = (c.tavikExperience == 3) + (c.vorskExperience == 3);
        EXPECT_EQ(EffectCount("weaponLevelUp"), levels);
        if (c.vorskExperience == 3) {
            EXPECT_EQ(slot(kPlayerVorsk).weapon.level, 2);
            // 7 = 2 x 2 + 3, the gun's 3 plus 2 a level at level 2.
            EXPECT_EQ(slot(kPlayerVorsk).weapon.experienceValue, 7);
        }
    }
}

TEST_F(ItemsTest, StandingCloseHealsBothAndSpendsLovePoints) {
    // Both have 10000 life and 5000 left; a love point costs 180 ticks.
    struct Case {
        float distance;
        int heal;            // per frame, each
        int framesPerPoint;  // 180 / the tier's ticks
    };
    // The 48, 96 and 128-pixel rows are each tier's last distance; at 129 pixels nothing heals. A
    // point costs 180 ticks: 10 ticks a frame spends it in 18 frames, 5 in 36, 1 in 180.
    const Case cases[] = {
        {40.0f, 11, 18},  {48.0f, 11, 18},   // trunc(10000 x 0.001) + 1, 10 ticks
        {90.0f, 5, 36},   {96.0f, 5, 36},    // trunc(10000 x 0.0005), 5 ticks
        {120.0f, 1, 180}, {128.0f, 1, 180},  // trunc(10000 x 0.0001), 1 tick
        {129.0f, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.distance) + " pixels");
        Restart();
        PlaceAt(kPlayerVorsk, 300.0f, 300.0f);
        PlaceAt(kPlayerTavik, 300.0f + c.distance, 300.0f);
        for (Unit* u : {&vorsk(), tavik()}) {
            u->maxLife = 10000;
            u->life = 5000;
        }
        chars().lovePoints = 5;
        // With no healing the loop runs 200 frames, longer than any tier needs, to show no point
        // is ever spent.
        const int frames = c.framesPerPoint > 0 ? c.framesPerPoint : 200;
        for (int frame = 1; frame <= frames; ++frame) {
            UpdatePairMeasures(*game, mg());
            LoveAuraHeal(*game, mg());
            // One frame before the last the point is still there, so it is spent exactly in the
            // frame the ticks reach 180.
            if (frame == frames - 1) {
                EXPECT_EQ(chars().lovePoints, 5) << "frame " << frame;
            }
        }
        EXPECT_EQ(chars().lovePoints, c.heal > 0 ? 4 : 5);
        EXPECT_EQ(chars().loveTicks, 0);
        // Example: the closest tier heals 11 a frame for 18 frames: 5000 + 198 = 5198.
        EXPECT_EQ(vorsk().life, 5000 + c.heal * frames);
        EXPECT_EQ(tavik()->life, 5000 + c.heal * frames);
    }
}

TEST_F(ItemsTest, TheLoveAuraNeedsLovePointsBothCharactersUpAndOneHurt) {
    struct Case {
        const char* what;
        int points;
        int vorskLife, tavikLife;  // of 10000
        bool vorskDown, tavikDead;
        int vorskAfter, tavikAfter;  // after 20 frames 40 pixels apart
        int pointsAfter;
    };
    // 40 pixels is the closest tier: 11 a frame. vorsk: 5000 + 11 x 20 = 5220; tavik: 9995 + 11 is
    // capped at 10000. 20 frames of 10 ticks reach 180, so one point is spent. With nobody hurt no
    // ticks are spent.
    const Case cases[] = {
        {"one hurt heals both, up to the full", 5, 5000, 9995, false, false, 5220, 10000, 4},
        {"neither hurt", 5, 10000, 10000, false, false, 10000, 10000, 5},
        {"no love points", 0, 5000, 5000, false, false, 5000, 5000, 0},
        {"vorsk down", 5, 5000, 5000, true, false, 5000, 5000, 5},
        {"tavik dead", 5, 5000, 5000, false, true, 5000, 5000, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Restart();
        PlaceAt(kPlayerVorsk, 300.0f, 300.0f);
        PlaceAt(kPlayerTavik, 340.0f, 300.0f);
        vorsk().maxLife = tavik()->maxLife = 10000;
        vorsk().life = c.vorskLife;
        tavik()->life = c.tavikLife;
        // Downed or dead characters are set through the flags alone; both must be up for the aura
        // to heal anyone.
        players().vorskDown = c.vorskDown;
        players().tavikDead = c.tavikDead;
        chars().lovePoints = c.points;
        for (int frame = 1; frame <= 20; ++frame) {
            UpdatePairMeasures(*game, mg());
            LoveAuraHeal(*game, mg());
        }
        EXPECT_EQ(vorsk().life, c.vorskAfter);
        EXPECT_EQ(tavik()->life, c.tavikAfter);
        EXPECT_EQ(chars().lovePoints, c.pointsAfter);
    }
}

// --- Drawing -----------------------------------------------------------------------------

TEST_F(ItemsTest, AWeaponItemShowsItsLevelAboveOne) {
    struct Case {
        int level;
        std::vector<std::pair<int, int>> digits;  // cell and x, right to left
    };
    // The item lies at (200.7, 300.4): the ones digit's corner is at (212, 312).
    const Case cases[] = {
        {1, {}},
        {2, {{2, 212}}},
        {12, {{2, 212}, {1, 205}}},
        {305, {{5, 212}, {0, 205}, {3, 198}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        Restart();
        SpawnWeaponItem(mg(), At(200.7f, 300.4f), Gun(c.level));
        // Draws from the restart are dropped so only the calls made by DrawItems are checked.
        game.platform->draws.clear();
        DrawItems(*game, mg());
        std::vector<std::pair<int, int>> drawn;
        for (const DrawCall& d : game.platform->draws) {
            const std::string path = game.platform->ImagePath(d.handle);
            // Digit cells are recognised by the image path suffix after '#', which is read back as
            // the cell index.
            if (path.find("num16_02.png#") == std::string::npos) continue;
            EXPECT_EQ(d.kind, DrawKind::Image);
            // Every digit of the level is drawn on the same row, at y 312.
            EXPECT_EQ(d.y, 312.0f);
            drawn.emplace_back(std::stoi(path.substr(path.rfind('#') + 1)), static_cast<int>(d.x));
        }
        EXPECT_EQ(drawn, c.digits);
    }
}

}  // namespace
}  // namespace mf
