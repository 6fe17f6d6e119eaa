// The number lists the data checker accepts must be exactly the numbers the game dispatches:
// a number listed but not bound would pass the checker and do nothing in play, and a number
// bound but not listed would be reported although it works.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <vector>

#include "combat/bosses.h"
#include "combat/bullets.h"
#include "combat/units.h"
#include "combat/weapons.h"
#include "game/stage_script.h"

namespace mf {
namespace {

TEST(RoutineNumbers, ListsMatchTheDispatch) {
    struct Table {
        const char* name;
        std::vector<int> numbers;
        std::function<bool(int)> binds;
    };
    const std::vector<Table> tables = {
        {"unit movement", MovementRoutineNumbers(),
         [](int n) { return MovementRoutineFor(n) != nullptr; }},
        {"bullet movement", BulletMoveRoutineNumbers(),
         [](int n) { return BulletMoveRoutineFor(n) != nullptr; }},
        {"bullet hit", BulletHitRoutineNumbers(),
         [](int n) { return BulletHitRoutineFor(n) != nullptr; }},
        {"boss", BossRoutineNumbers(), [](int n) { return BossRoutineFor(n) != nullptr; }},
        {"weapon shot", ShotRoutineNumbers(), [](int n) { return ShotRoutineFor(n) != nullptr; }},
        {"stage script", ScriptCommandNumbers(),
         [](int n) { return ScriptRoutineFor(n) != nullptr; }},
    };
    for (const Table& t : tables) {
        SCOPED_TRACE(t.name);
        const std::set<int> listed(t.numbers.begin(), t.numbers.end());
        EXPECT_EQ(listed.size(), t.numbers.size()) << "a number is listed twice";
        EXPECT_FALSE(listed.empty());
        for (int n = -2; n <= 1100; ++n) EXPECT_EQ(t.binds(n), listed.count(n) == 1) << n;
    }
}

}  // namespace
}  // namespace mf
