// Per-frame input: mouse, wheel, keys and the counters derived from them.
#pragma once

#include <cstdint>

#include "core/types.h"

namespace mf {

class Input;

struct InputState {
    HoldCounter leftRaw = 0;
    HoldCounter rightRaw = 0;
    HoldCounter middleRaw = 0;
    int wheelRaw = 0;
    std::uint8_t keys[256] = {};
    int rawX = 0;
    int rawY = 0;
    int mouseX = 0;
    int mouseY = 0;
    HoldCounter left = 0;
    HoldCounter right = 0;
    int wheel = 0;
    HoldCounter escCounter = 0;
    bool moveKeyActive = false;
    float moveKeyAngle = 0.0f;
    HoldCounter actionCounterA = 0;  // Left Shift, Q or Z
    HoldCounter actionCounterB = 0;  // Space, E or X
    HoldCounter primary = 0;
    HoldCounter secondary = 0;
};

// Samples the devices (or the input script) and steps every counter; one call is one frame.
void UpdateInput(Input& devices, InputState& input);

}  // namespace mf
