// A game controller read as the keys, buttons and pointer the game already knows, so a pad plays
// everything a mouse and keyboard do:
//
//   left stick, d-pad        walk tavik (W A S D; the d-pad as the arrow keys)
//   right stick              moves the pointer vorsk follows (and the menus' pointer)
//   A                        the left button: click in the menus
//   right shoulder / trigger the left button: charge vorsk's weapon
//   left shoulder / trigger  Left Shift: charge tavik's weapon
//   X                        Space: tavik drops its weapon (held)
//   Y                        the right button: vorsk drops its weapon (held)
//   B, Start                 Escape: pause, back, skip the story
#pragma once

#include <cstdint>

namespace mf {

struct PadState {
    float leftX = 0.0f, leftY = 0.0f;  // -1..1, down and right positive
    float rightX = 0.0f, rightY = 0.0f;
    float leftTrigger = 0.0f, rightTrigger = 0.0f;  // 0..1
    bool a = false, b = false, x = false, y = false;
    bool leftShoulder = false, rightShoulder = false;
    bool start = false, back = false;
    bool up = false, down = false, left = false, right = false;
};

constexpr float kStickDeadZone = 0.3f;
constexpr float kPointerSpeed = 14.0f;  // pixels a frame at full deflection

// Adds what the pad holds to the keys and mouse buttons of this frame, and moves the pointer by
// the right stick (kept on the screen).
void ApplyPad(const PadState& pad, std::uint8_t keys[256], int& buttons, float& pointerX,
              float& pointerY);

}  // namespace mf
