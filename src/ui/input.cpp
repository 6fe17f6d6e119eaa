/*
 * Samples the devices once, then turns the result into hold counters, a pointer position and a
 * key-driven movement direction.
 */
#include "ui/input.h"

#include <cmath>

#include "platform/input.h"
#include "platform/key_codes.h"

namespace mf {

namespace {

bool AnyDown(const std::uint8_t* keys, int a, int b, int c) {
    return keys[a] != 0 || keys[b] != 0 || keys[c] != 0;
}

}  // namespace

void UpdateInput(Input& p, InputState& in) {
    p.SampleInput();

    const int buttons = p.GetMouseButtons();
    StepHoldCounter(in.leftRaw, (buttons & kMouseLeft) != 0);
    StepHoldCounter(in.rightRaw, (buttons & kMouseRight) != 0);
    StepHoldCounter(in.middleRaw, (buttons & kMouseMiddle) != 0);
    in.wheelRaw = p.GetWheelDelta(true);
    p.GetKeyboardState(in.keys);

    p.GetMousePosition(&in.rawX, &in.rawY);

    // The cooked pointer and button values copy the raw ones unchanged.
    in.mouseX = in.rawX;
    in.mouseY = in.rawY;
    in.left = in.leftRaw;
    in.right = in.rightRaw;
    in.wheel = in.wheelRaw;

    const std::uint8_t* k = in.keys;
    // Opposite keys cancel, so D and A together give dx 0.
    const int dx = (AnyDown(k, kKeyD, kKeyRight, kKeyPad6) ? 1 : 0) -
                   (AnyDown(k, kKeyA, kKeyLeft, kKeyPad4) ? 1 : 0);
    const int dy = (AnyDown(k, kKeyS, kKeyDown, kKeyPad2) ? 1 : 0) -
                   (AnyDown(k, kKeyW, kKeyUp, kKeyPad8) ? 1 : 0);
    if (dx == 0 && dy == 0) {
        in.moveKeyActive = false;
    } else {
        in.moveKeyActive = true;
        // Screen y grows down: Right and Down together give atan2(1, 1), about 0.785, before
        // WrapAngle.
        in.moveKeyAngle = WrapAngle(
            static_cast<float>(std::atan2(static_cast<double>(dy), static_cast<double>(dx))));
    }

    // Each action counter steps as held while any one of its three keys is down.
    StepHoldCounter(in.actionCounterA, AnyDown(k, kKeyLeftShift, kKeyQ, kKeyZ));
    StepHoldCounter(in.actionCounterB, AnyDown(k, kKeySpace, kKeyE, kKeyX));
    in.primary = in.left;
    in.secondary = in.right;

    StepHoldCounter(in.escCounter, k[kKeyEscape] != 0);
}

}  // namespace mf
