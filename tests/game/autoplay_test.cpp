#include "game/autoplay.h"

#include <gtest/gtest.h>

#include <cmath>

#include "combat/bullets.h"
#include "game/characters.h"
#include "game/items.h"
#include "game/main_game.h"
#include "game/main_game_files.h"
#include "testkit/testkit.h"

namespace mf {
namespace {

// The main game entered with both characters armed with a "gun" (firing a "pea"), and no
// creatures: what the automated player decides in a few plain situations.
class AutoplayTest : public ::testing::Test {
  protected:
    AutoplayTest() {
        const auto& root = game.root();
        test::WriteCharacters(root);
        test::WriteEffects(root, {"getWeaponItem", "dumpWeaponItem", "weaponItemBreak",
                                  "weaponLevelUp", "vorskDeath", "breakTavik"});
        test::WriteGun(root);
        StartMainGame(*game, mg());
        PlaceCharacters(*game, mg(), true, true);
        mg().stage.tavikAllowed = true;
        Place(kPlayerVorsk, 512.0f, 200.0f);
        Place(kPlayerTavik, 512.0f, 400.0f);
        EXPECT_TRUE(EquipWeapon(mg(), *CharacterSlot(mg(), kPlayerTavik), tavik(), Gun(1)));
    }

    MainGameState& mg() { return game->mainGame; }
    Unit& tavik() { return *LivingTavik(mg().units); }
    Unit& vorsk() { return *LivingVorsk(mg().units); }

    void Place(int player, float x, float y) {
        Pose p;
        p.x = x;
        p.y = y;
        PlaceCharacter(*game, mg(), player, p);
    }

    WeaponState Gun(int level) {
        WeaponState gun;
        EXPECT_EQ(BindWeapon(gun, mg().units.weapons, "gun"), 0);
        gun.level = level;
        return gun;
    }

    AutoInput Decide() { return DecideAutoInput(*game, mg(), memory); }

    AutoplayMemory memory;
    test::TestGame game;
};

TEST_F(AutoplayTest, TavikStepsOutOfTheWayOfAShotComingAtIt) {
    BulletDef& pea = mg().units.bulletDefs.defs[0];
    ASSERT_STREQ(pea.name, "pea");
    // From the left, straight at tavik, 25 frames away.
    Bullet* b =
        SpawnBullet(mg().units.bullets, &pea, 0, 0, 0, 412.0f, 400.0f, 0, 0.0f, 1, kEnemySide, 0);
    ASSERT_NE(b, nullptr);
    b->pose.speed = 4.0f;
    const AutoInput in = Decide();
    EXPECT_NE(in.walkY, 0) << "stays in the shot's line";
    EXPECT_NE(in.walkX, -1) << "walks into the shot";
}

// An armed tavik trades its weapon only for one at least two levels better, and only by standing
// on it while it holds the dump key, so the empty hand takes the new one and not the one thrown.
TEST_F(AutoplayTest, TavikSwapsOnlyForAMuchBetterWeaponAndStandsOnItToDoSo) {
    struct Case {
        const char* what;
        int level;
        float dx;  // where it lies, right of tavik
        bool dumps;
        int walkX;  // which way tavik walks
    };
    const Case cases[] = {
        {"two levels better, underfoot", 3, 0.0f, true, 0},
        {"one level better, underfoot", 2, 0.0f, false, 0},
        {"two levels better, a little way off", 3, 100.0f, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        mg().items.weapons.Clear();
        memory = AutoplayMemory();
        Pose at = tavik().pose;
        at.x += c.dx;
        SpawnWeaponItem(mg(), at, Gun(c.level));
        const AutoInput in = Decide();
        EXPECT_EQ(in.dumpTavik, c.dumps);
        if (c.dumps) {
            EXPECT_EQ(in.walkX, 0);
            EXPECT_EQ(in.walkY, 0);
            EXPECT_FALSE(in.chargeTavik);
        } else if (c.walkX != 0) {
            EXPECT_EQ(in.walkX, c.walkX);
        }
    }
}

// vorsk comes back to a badly hurt tavik while there are love points to heal with; without them
// it has nothing to come for.
TEST_F(AutoplayTest, VorskComesToAHurtTavikWhileLovePointsLast) {
    Place(kPlayerVorsk, 200.0f, 150.0f);
    Place(kPlayerTavik, 760.0f, 560.0f);
    tavik().life = tavik().maxLife / 5;
    const float before =
        std::hypot(vorsk().pose.x - tavik().pose.x, vorsk().pose.y - tavik().pose.y);
    for (const int love : {50, 0}) {
        SCOPED_TRACE(love);
        mg().characters.lovePoints = love;
        memory = AutoplayMemory();
        memory.aimX = vorsk().pose.x;
        memory.aimY = vorsk().pose.y;
        const AutoInput in = Decide();
        const float after = std::hypot(static_cast<float>(in.mouseX) - tavik().pose.x,
                                       static_cast<float>(in.mouseY) - tavik().pose.y);
        if (love > 0) {
            EXPECT_LT(after, before - 100.0f);
        } else {
            EXPECT_GT(after, before - 20.0f);
        }
    }
}

}  // namespace
}  // namespace mf
