/*
 * Tests ApplyPad, which folds one PadState into what the game reads: the 256-entry key array, the
 * mouse button bits and the pointer position. The left stick and d-pad become movement keys. Face
 * buttons, shoulders and triggers become keys or mouse buttons, and the right stick moves the
 * pointer. It only sets keys and adds button bits, so input from the mouse and keyboard survives.
 */
#include "platform/gamepad.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/input.h"
#include "platform/key_codes.h"

namespace mf {
namespace {

// Each control of the pad as the key or button the game reads.
TEST(Gamepad, EachControlIsAKeyOrButtonTheGameKnows) {
    // set changes a default PadState, keys lists every key that must read 1, and buttons is the
    // exact bit set expected.
    struct Case {
        const char* what;
        std::function<void(PadState&)> set;
        std::vector<int> keys;
        int buttons;
    };
    const Case cases[] = {
        {"nothing held", [](PadState&) {}, {}, 0},
        {"left stick left and up",
         [](PadState& p) { p.leftX = -0.8f, p.leftY = -0.9f; },
         {kKeyA, kKeyW},
         0},
        {"left stick right and down",
         [](PadState& p) { p.leftX = 0.5f, p.leftY = 0.6f; },
         {kKeyD, kKeyS},
         0},
        {"left stick inside the dead zone",
         [](PadState& p) { p.leftX = 0.25f, p.leftY = -0.3f; },
         {},
         0},
        {"d-pad", [](PadState& p) { p.up = p.right = true; }, {kKeyUp, kKeyRight}, 0},
        {"A clicks", [](PadState& p) { p.a = true; }, {}, kMouseLeft},
        {"right shoulder charges vorsk",
         [](PadState& p) { p.rightShoulder = true; },
         {},
         kMouseLeft},
        {"right trigger charges vorsk", [](PadState& p) { p.rightTrigger = 0.9f; }, {}, kMouseLeft},
        {"a light touch on the trigger does not",
         [](PadState& p) { p.rightTrigger = 0.4f; },
         {},
         0},
        {"left shoulder charges tavik",
         [](PadState& p) { p.leftShoulder = true; },
         {kKeyLeftShift},
         0},
        {"left trigger charges tavik",
         [](PadState& p) { p.leftTrigger = 1.0f; },
         {kKeyLeftShift},
         0},
        {"X drops tavik's weapon", [](PadState& p) { p.x = true; }, {kKeySpace}, 0},
        {"Y drops vorsk's weapon", [](PadState& p) { p.y = true; }, {}, kMouseRight},
        {"B pauses and goes back", [](PadState& p) { p.b = true; }, {kKeyEscape}, 0},
        {"Start pauses", [](PadState& p) { p.start = true; }, {kKeyEscape}, 0},
    };
    // The stick cases show a dead zone: 0.25 and -0.3 press nothing while 0.5 does. A trigger at
    // 0.4 is ignored and one at 0.9 counts.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PadState pad;
        c.set(pad);
        std::uint8_t keys[256] = {};
        int buttons = 0;
        // No case touches the right stick, so the pointer must stay at 500, 400.
        float x = 500.0f, y = 400.0f;
        ApplyPad(pad, keys, buttons, x, y);
        std::uint8_t want[256] = {};
        for (const int k : c.keys) want[k] = 1;
        // All 256 entries are checked, so a stray key fails the case too.
        for (int k = 0; k < 256; ++k) EXPECT_EQ(keys[k], want[k]) << "key " << k;
        EXPECT_EQ(buttons, c.buttons);
        EXPECT_EQ(x, 500.0f);
        EXPECT_EQ(y, 400.0f);
    }
}

// The pad adds to what the mouse and keyboard hold; it never lets go of them.
TEST(Gamepad, ThePadAddsToTheMouseAndKeyboard) {
    // Q and the right button are held before the pad is applied, and pressing A must only add the
    // left button.
    std::uint8_t keys[256] = {};
    keys[kKeyQ] = 1;
    int buttons = kMouseRight;
    float x = 0.0f, y = 0.0f;
    PadState pad;
    pad.a = true;
    ApplyPad(pad, keys, buttons, x, y);
    EXPECT_EQ(keys[kKeyQ], 1);
    EXPECT_EQ(buttons, kMouseLeft | kMouseRight);
}

// The right stick moves the pointer: gently near the dead zone, 14 pixels a frame at full tilt,
// never off the screen.
TEST(Gamepad, TheRightStickMovesThePointerWithinTheScreen) {
    struct Case {
        float rx, ry, x, y, wantX, wantY;
    };
    // At full tilt the pointer moves 14 pixels. At 0.65 the stick is half of the 0.7 range past
    // the 0.3 dead zone, and half squared is a quarter, giving 3.5 pixels. Moves past the screen
    // clamp to 1023 and 767 on the far sides and to 0 on the near ones.
    const Case cases[] = {
        {1.0f, 0.0f, 500.0f, 400.0f, 514.0f, 400.0f},
        {-1.0f, -1.0f, 500.0f, 400.0f, 486.0f, 386.0f},
        {0.3f, 0.0f, 500.0f, 400.0f, 500.0f, 400.0f},   // the dead zone's edge
        {0.65f, 0.0f, 500.0f, 400.0f, 503.5f, 400.0f},  // half way out: a quarter of the speed
        {1.0f, 1.0f, 1020.0f, 765.0f, 1023.0f, 767.0f},
        {-1.0f, -1.0f, 5.0f, 3.0f, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        PadState pad;
        pad.rightX = c.rx;
        pad.rightY = c.ry;
        std::uint8_t keys[256] = {};
        int buttons = 0;
        float x = c.x, y = c.y;
        ApplyPad(pad, keys, buttons, x, y);
        EXPECT_FLOAT_EQ(x, c.wantX);
        EXPECT_FLOAT_EQ(y, c.wantY);
    }
}

}  // namespace
}  // namespace mf
