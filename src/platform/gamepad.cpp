/*
 * Folds a controller's state into the frame's keyboard and mouse state. The stick directions and
 * buttons only add presses and button bits, and never clear them, so keys and mouse input of the
 * same frame still count. The left stick beyond the dead zone holds W A S D. The right stick moves
 * the pointer with the Shaped response.
 */
#include "platform/gamepad.h"

#include <algorithm>
#include <cmath>

#include "platform/input.h"
#include "platform/key_codes.h"
#include "platform/renderer.h"

namespace mf {

namespace {

// The part of a deflection beyond the dead zone, rescaled to 0..1 and squared for fine aim.
float Shaped(float v) {
    // For v = 0.65: (0.65 - 0.3) / 0.7 = 0.5, squared 0.25, so 3.5 pixels a frame at kPointerSpeed
    // 14. copysign keeps the direction.
    const float m = std::fabs(v);
    if (m <= kStickDeadZone) return 0.0f;
    const float t = std::min((m - kStickDeadZone) / (1.0f - kStickDeadZone), 1.0f);
    return std::copysign(t * t, v);
}

}  // namespace

void ApplyPad(const PadState& pad, std::uint8_t keys[256], int& buttons, float& pointerX,
              float& pointerY) {
    auto hold = [&](bool on, int code) {
        // Only sets; a key the keyboard already holds stays held.
        if (on) keys[code] = 1;
    };
    hold(pad.leftX < -kStickDeadZone, kKeyA);
    hold(pad.leftX > kStickDeadZone, kKeyD);
    hold(pad.leftY < -kStickDeadZone, kKeyW);
    hold(pad.leftY > kStickDeadZone, kKeyS);
    hold(pad.up, kKeyUp);
    hold(pad.down, kKeyDown);
    hold(pad.left, kKeyLeft);
    hold(pad.right, kKeyRight);
    hold(pad.leftShoulder || pad.leftTrigger > 0.5f, kKeyLeftShift);
    hold(pad.x, kKeySpace);
    hold(pad.b || pad.start, kKeyEscape);
    if (pad.a || pad.rightShoulder || pad.rightTrigger > 0.5f) buttons |= kMouseLeft;
    if (pad.y) buttons |= kMouseRight;

    // The pointer is a float, so moves of less than a pixel add up over frames. Clamping keeps it
    // on the screen.
    pointerX = std::clamp(pointerX + Shaped(pad.rightX) * kPointerSpeed, 0.0f,
                          static_cast<float>(kScreenWidth - 1));
    pointerY = std::clamp(pointerY + Shaped(pad.rightY) * kPointerSpeed, 0.0f,
                          static_cast<float>(kScreenHeight - 1));
}

}  // namespace mf
