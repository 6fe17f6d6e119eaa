// The automated player of a stage: each frame it looks at the field as a player sees it and
// decides what a player's hands would do: where the pointer goes (vorsk follows it), which
// direction keys are down (tavik walks by them), and whether the charge and dump controls are
// held. The app turns the decision into input events, so the game is played through the same
// input path a person uses.
#pragma once

#include <cstdint>

namespace mf {

struct Session;
struct MainGameState;

struct AutoInput {
    int mouseX = 512;
    int mouseY = 384;
    bool chargeVorsk = false;  // the left button
    int walkX = 0;             // -1 left, 0, 1 right (A / D)
    int walkY = 0;             // -1 up, 0, 1 down (W / S)
    bool chargeTavik = false;  // Left Shift
    bool dumpTavik = false;    // Space
};

// What the player remembers from frame to frame.
struct AutoplayMemory {
    float aimX = 512.0f;  // where the pointer was sent last
    float aimY = 384.0f;
    int walkX = 0;
    int walkY = 0;
    int tavikDumping = 0;  // frames the dump control has been held for tavik
};

AutoInput DecideAutoInput(Session& s, MainGameState& game, AutoplayMemory& memory);

}  // namespace mf
