/*
 * Exercises LiveList through its handles: Add returns a Handle that Get turns back into a pointer,
 * or into nullptr once the element is removed by RemoveDead or Clear, or when the handle was never
 * issued. Iteration visits elements in the order they were added. Elements added between BeginPass
 * and EndPass can be reached by handle at once, but they join the iteration only after EndPass.
 */
#include "core/live_list.h"

#include <gtest/gtest.h>

#include <vector>

namespace mf {
namespace {

// dead is the flag RemoveDead goes by; Thing{i} sets only id, so every element starts alive.
struct Thing {
    int id = 0;
    int dead = 0;
};

std::vector<int> Ids(const LiveList<Thing>& list) {
    std::vector<int> ids;
    for (const Thing& t : list) ids.push_back(t.id);
    return ids;
}

TEST(LiveList, RemovingTheDeadKeepsOrderAndTheHandlesOfTheLiving) {
    LiveList<Thing> list;
    list.Reserve(4);  // removal and growth past the reserve must not break handles
    std::vector<Handle> h;
    // Six adds against a reserve of four force growth, so the handles taken before it must still
    // resolve.
    for (int i = 0; i < 6; ++i) h.push_back(list.Add(Thing{i}));
    list.Get(h[1])->dead = 1;
    list.Get(h[4])->dead = 1;
    list.RemoveDead();
    EXPECT_EQ(Ids(list), (std::vector<int>{0, 2, 3, 5}));
    EXPECT_EQ(list.Get(h[1]), nullptr);
    EXPECT_EQ(list.Get(h[4]), nullptr);
    for (int i : {0, 2, 3, 5}) {
        ASSERT_NE(list.Get(h[i]), nullptr);
        EXPECT_EQ(list.Get(h[i])->id, i);
    }
}

TEST(LiveList, AReusedSlotDoesNotBringAStaleHandleBack) {
    LiveList<Thing> list;
    const Handle old = list.Add(Thing{1});
    list.Get(old)->dead = 1;
    list.RemoveDead();
    const Handle fresh = list.Add(Thing{2});
    EXPECT_EQ(fresh.slot, old.slot);    // the slot is reused...
    EXPECT_EQ(list.Get(old), nullptr);  // ...but the old handle stays gone
    EXPECT_EQ(list.Get(fresh)->id, 2);
    EXPECT_EQ(list.Get(Handle{}), nullptr);
    EXPECT_EQ(list.Get(Handle{99, 1}), nullptr);
}

TEST(LiveList, SpawnsDuringAPassJoinWhenItEnds) {
    LiveList<Thing> list;
    list.Add(Thing{1});
    list.Add(Thing{2});
    Handle child;
    list.BeginPass();
    int visited = 0;
    for (Thing& t : list) {
        ++visited;
        if (t.id == 1) child = list.Add(Thing{10});  // must not move the vector under the loop
    }
    // The child added during the pass is not visited, so the loop counts only the two elements
    // that were there at BeginPass.
    EXPECT_EQ(visited, 2);
    ASSERT_NE(list.Get(child), nullptr);  // good at once, while waiting
    EXPECT_EQ(list.Get(child)->id, 10);
    list.EndPass();
    EXPECT_EQ(Ids(list), (std::vector<int>{1, 2, 10}));
    EXPECT_EQ(list.Get(child)->id, 10);
}

TEST(LiveList, ClearMakesEveryHandleGone) {
    LiveList<Thing> list;
    const Handle a = list.Add(Thing{1});
    list.BeginPass();
    const Handle b = list.Add(Thing{2});
    list.EndPass();
    list.Clear();
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(list.Get(a), nullptr);
    EXPECT_EQ(list.Get(b), nullptr);
}

}  // namespace
}  // namespace mf
