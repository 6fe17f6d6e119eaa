#include "platform/input_script.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "platform/input.h"
#include "platform/key_codes.h"

namespace mf {
namespace {

TEST(InputScriptTest, EventsPersistUntilChanged) {
    std::vector<InputEvent> events;
    std::string error;
    ASSERT_TRUE(
        ParseInputScript("# a comment\n"
                         "2 mouse 100 200\n"
                         "2 down left   # press\n"
                         "4 up left\n"
                         "3 keydown escape\n"
                         "5 keyup escape\n"
                         "5 wheel -3\n"
                         "6 close\n",
                         events, error))
        << error;
    InputScript script;
    script.Reset(events);
    InputSnapshot s;
    script.ApplyThrough(1, s);
    EXPECT_EQ(s.buttons, 0);
    script.ApplyThrough(2, s);
    EXPECT_EQ(s.mouseX, 100);
    EXPECT_EQ(s.mouseY, 200);
    EXPECT_EQ(s.buttons, kMouseLeft);
    script.ApplyThrough(3, s);
    EXPECT_EQ(s.buttons, kMouseLeft);
    EXPECT_EQ(s.keys[kKeyEscape], 1);
    script.ApplyThrough(5, s);
    EXPECT_EQ(s.buttons, 0);
    EXPECT_EQ(s.keys[kKeyEscape], 0);
    EXPECT_EQ(s.wheel, -3);
    EXPECT_FALSE(s.closeRequested);
    script.ApplyThrough(6, s);
    EXPECT_TRUE(s.closeRequested);
}

// Wheel steps pile up until the game reads them; a script piling up more than an int holds in
// either direction stops at the end of the range.
TEST(InputScriptTest, WheelStepsBeyondTheIntRangeStopAtItsEnds) {
    struct Case {
        const char* script;
        int wheel;
    };
    const Case cases[] = {
        {"1 wheel 2147483647\n1 wheel 2147483647\n", INT_MAX},
        {"1 wheel -2147483648\n1 wheel -1\n", INT_MIN},
        {"1 wheel 2147483647\n1 wheel 1\n1 wheel -2\n", INT_MAX - 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        std::vector<InputEvent> events;
        std::string error;
        ASSERT_TRUE(ParseInputScript(c.script, events, error)) << error;
        InputScript script;
        script.Reset(events);
        InputSnapshot s;
        script.ApplyThrough(1, s);
        EXPECT_EQ(s.wheel, c.wheel);
    }
}

TEST(InputScriptTest, BadLinesAreReportedWithTheirNumber) {
    const char* bad[] = {"x mouse 1 2",      "0 mouse 1 2", "3 mouse 1", "3 down thumb",
                         "3 keydown banana", "3 jump",      "3",         "3 close now",
                         "3 wheel"};
    for (const char* line : bad) {
        SCOPED_TRACE(line);
        std::vector<InputEvent> events;
        std::string error;
        EXPECT_FALSE(ParseInputScript(std::string("1 mouse 0 0\n") + line + "\n", events, error));
        EXPECT_EQ(error.rfind("line 2:", 0), 0u) << error;
    }
}

TEST(KeyNames, CoverTheGameKeys) {
    EXPECT_EQ(KeyCodeFromName("escape"), 0x01);
    EXPECT_EQ(KeyCodeFromName("space"), 0x39);
    EXPECT_EQ(KeyCodeFromName("lshift"), 0x2A);
    EXPECT_EQ(KeyCodeFromName("d"), 0x20);
    EXPECT_EQ(KeyCodeFromName("right"), 0xCD);
    EXPECT_EQ(KeyCodeFromName("kp8"), 0x48);
    EXPECT_EQ(KeyCodeFromName("Escape"), -1);
}

// The automated player feeds its input a frame ahead, all run long: what was applied is let go,
// so the script holds about what is still to come however many frames go by, and events queued
// out of order still apply in frame order.
TEST(InputScriptTest, InputFedAsTheRunGoesIsLetGoOnceApplied) {
    InputScript script;
    InputSnapshot s;
    std::size_t most = 0;
    for (int frame = 1; frame <= 100000; ++frame) {
        script.Append({{frame + 2, InputEventKind::Mouse, frame, 0},
                       {frame + 1, InputEventKind::Mouse, frame, 1}});
        script.ApplyThrough(frame, s);
        most = std::max(most, script.held());
    }
    EXPECT_LE(most, 16u);
    // Frame 100000's events came at frames 99998 and 99999, and apply in that order.
    EXPECT_EQ(s.mouseX, 99999);
    EXPECT_EQ(s.mouseY, 1);
}

}  // namespace
}  // namespace mf
