// Per-frame input (mouse, wheel, keys and the counters derived from them), the animated mouse
// cursor that menu scenes draw, and the full-screen fade.
#pragma once

#include <cstdint>

#include "media/graphics.h"
#include "shell/types.h"

namespace mf {

struct Game;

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
    std::uint8_t moveKeyActive = 0;
    float moveKeyAngle = 0.0f;
    HoldCounter actionCounterA = 0;  // Left Shift, Q or Z
    HoldCounter actionCounterB = 0;  // Space, E or X
    HoldCounter primary = 0;
    HoldCounter secondary = 0;
};

void UpdateInput(Game& g);

struct CursorState {
    const HoldCounter* clickSource = nullptr;
    int mode = 0;  // 0 normal, 1 click animation playing
    Animation normal;
    Animation clicked;
    AnimationPlayer normalPlayer;
    AnimationPlayer clickedPlayer;
    std::uint8_t skipCursorDraw = 0;
};

void ResetCursor(CursorState& cursor);
// Frees both cursor animations and loads them again (every scene switch drops all pictures).
void ReloadCursor(Game& g);
void FreeCursor(Game& g);
// Puts the cursor back to its normal look with the click animation rewound.
void RestartCursorClick(CursorState& cursor);
void UpdateCursor(Game& g);
void DrawCursor(Game& g);

struct ScreenFade {
    int blendKind = 1;  // 1 alpha (darkening), 2 additive (brightening)
    int colour = 0;
    float level = 0.0f;
    float step = 0.0f;
    int state = 0;  // 0 idle, 1 covering, 2 covered, 3 clearing
};

constexpr float kSceneFadeStep = 0.046f;

void StartFade(ScreenFade& fade, int colour, float step);
void UpdateFade(ScreenFade& fade);
void DrawFade(Game& g);
bool IsFadeCovered(const ScreenFade& fade);
void DrawFadeLevel(Game& g, int alpha, int colour);

}  // namespace mf
