/*
 * Checks two helpers: NextFocus, which picks the next menu button from a point and a step
 * direction, and DatedFileName, which builds a time-stamped file path that avoids existing files.
 * The focus test runs a table of cases against one three-button layout.
 */
#include "app/shortcuts.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "testkit/testkit.h"

namespace mf {
namespace {

// Three buttons laid out like the title's: Start, Tutorial lower right, Exit below Start.
TEST(MenuFocus, AStepGoesToTheNearestButtonThatWay) {
    // Buttons are indexed 0, 1 and 2 in this order; NextFocus returns one of those indices, or -1
    // when no button lies in the step's direction.
    const FocusTarget buttons[] = {{640, 490}, {840, 610}, {620, 690}};
    struct Case {
        const char* what;
        int x, y, dx, dy;
        int want;
    };
    const Case cases[] = {
        {"down from above all", 10, 10, 0, 1, 0},
        {"down from Start: Exit, straight below", 640, 490, 0, 1, 2},
        {"right from Start: Tutorial", 640, 490, 1, 0, 1},
        {"up from Exit: Start", 620, 690, 0, -1, 0},
        {"left from Start: nothing there", 640, 490, -1, 0, -1},
        {"up from Start: nothing there", 640, 490, 0, -1, -1},
        {"a few pixels off a button still leaves it", 644, 492, 0, 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(NextFocus(buttons, 3, c.x, c.y, c.dx, c.dy), c.want);
    }
    // With a count of zero there is nothing to step to, so the answer is -1 whatever the point.
    EXPECT_EQ(NextFocus(buttons, 0, 0, 0, 0, 1), -1);
}

TEST(DatedFileName, NamesByTheTimeAndNeverOverwrites) {
    test::TempDir dir;
    const std::filesystem::path first = DatedFileName(dir.path(), "screenshot", ".png");
    const std::string name = first.filename().string();
    // rfind at position 0 is a prefix test: it yields 0 only if the name starts with the game and
    // kind prefix.
    EXPECT_EQ(name.rfind("marrowfen-screenshot-", 0), 0u) << name;
    EXPECT_EQ(first.extension(), ".png");
    // Only the length is compared against the sample name, so the time stamp must have a fixed
    // width whatever the actual time.
    EXPECT_EQ(name.size(), std::string("marrowfen-screenshot-20261214-093015.png").size());
    // Taking the first name on disk makes the second call land on that same timestamp, so it must
    // choose another path that does not exist yet.
    test::WriteFile(dir.path(), name, "taken");
    const std::filesystem::path second = DatedFileName(dir.path(), "screenshot", ".png");
    EXPECT_NE(second, first);
    EXPECT_FALSE(std::filesystem::exists(second));
}

}  // namespace
}  // namespace mf
