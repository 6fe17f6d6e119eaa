/*
 * Reads the devices once per frame into InputState, then keeps the spoon cursor and the
 * full-screen fade that menu scenes and the frame loop draw. BeginFrame calls UpdateInput before
 * any scene runs, and the cursor sees the left counter through clickSource, wired at start-up. The
 * fade runs through four states: StartFade begins covering, UpdateFade steps it once a frame and
 * DrawFade paints it over the screen.
 */
#include "shell/input.h"

#include <cmath>

#include "platform/key_codes.h"
#include "platform/platform.h"
#include "shell/game.h"

namespace mf {

namespace {

// True when any of three entries in the 256-entry key table is nonzero.
bool AnyDown(const std::uint8_t* keys, int a, int b, int c) {
    return keys[a] != 0 || keys[b] != 0 || keys[c] != 0;
}

}  // namespace

void UpdateInput(Game& g) {
    Platform& p = g.platform;
    InputState& in = g.input;
    p.SampleInput();

    const int buttons = p.GetMouseButtons();
    StepHoldCounter(in.leftRaw, (buttons & kMouseLeft) != 0);
    StepHoldCounter(in.rightRaw, (buttons & kMouseRight) != 0);
    StepHoldCounter(in.middleRaw, (buttons & kMouseMiddle) != 0);
    in.wheelRaw = p.GetWheelDelta(true);
    p.GetKeyboardState(in.keys);

    p.GetMousePosition(&in.rawX, &in.rawY);

    in.mouseX = in.rawX;
    in.mouseY = in.rawY;
    in.left = in.leftRaw;
    in.right = in.rightRaw;
    in.wheel = in.wheelRaw;

    const std::uint8_t* k = in.keys;
    // Opposite keys cancel: D with A gives dx 0, and with no other key down there is no movement.
    const int dx = (AnyDown(k, kKeyD, kKeyRight, kKeyPad6) ? 1 : 0) -
                   (AnyDown(k, kKeyA, kKeyLeft, kKeyPad4) ? 1 : 0);
    const int dy = (AnyDown(k, kKeyS, kKeyDown, kKeyPad2) ? 1 : 0) -
                   (AnyDown(k, kKeyW, kKeyUp, kKeyPad8) ? 1 : 0);
    if (dx == 0 && dy == 0) {
        in.moveKeyActive = 0;
    } else {
        in.moveKeyActive = 1;
        // Screen y grows down, so Down alone gives atan2(1, 0), a quarter turn, before WrapAngle.
        in.moveKeyAngle = WrapAngle(
            static_cast<float>(std::atan2(static_cast<double>(dy), static_cast<double>(dx))));
    }

    StepHoldCounter(in.actionCounterA, AnyDown(k, kKeyLeftShift, kKeyQ, kKeyZ));
    StepHoldCounter(in.actionCounterB, AnyDown(k, kKeySpace, kKeyE, kKeyX));
    in.primary = in.left;
    in.secondary = in.right;

    StepHoldCounter(in.escCounter, k[kKeyEscape] != 0);
}

// --- Cursor ------------------------------------------------------------------------------

void ResetCursor(CursorState& c) {
    ResetAnimation(c.normal);
    ResetAnimation(c.clicked);
    c.normalPlayer = AnimationPlayer{&c.normal, 0, 0};
    c.clickedPlayer = AnimationPlayer{&c.clicked, 0, 0};
    c.clickSource = nullptr;
    c.mode = 0;
    c.skipCursorDraw = 0;
}

void FreeCursor(Game& g) {
    FreeAnimation(g, g.cursor.normal);
    FreeAnimation(g, g.cursor.clicked);
}

void ReloadCursor(Game& g) {
    FreeCursor(g);
    LoadAnimation(g, "cursor_spoon", g.cursor.normal);
    LoadAnimation(g, "cursor_spoon_clicked", g.cursor.clicked);
    g.cursor.normalPlayer.animation = &g.cursor.normal;
    g.cursor.clickedPlayer.animation = &g.cursor.clicked;
}

void RestartCursorClick(CursorState& c) {
    RestartPlayer(c.clickedPlayer);
    c.mode = 0;
}

void UpdateCursor(Game& g) {
    CursorState& c = g.cursor;
    // A press is the one frame the left counter reads 1.
    const bool pressed = c.clickSource != nullptr && *c.clickSource == 1;
    if (c.mode == 0) {
        AdvanceAnimation(c.normalPlayer);
        if (pressed) {
            RestartPlayer(c.normalPlayer);
            RestartPlayer(c.clickedPlayer);
            c.mode = 1;
        }
    } else if (c.mode == 1) {
        AdvanceAnimation(c.clickedPlayer);
        // Pressing again mid-click rewinds the click look.
        if (pressed) RestartPlayer(c.clickedPlayer);
        // The click look ends on its last frame within two ticks of that frame's end: with 6 ticks
        // per frame, at tick 4.
        if (c.clickedPlayer.frame >= c.clicked.lastFrame &&
            c.clickedPlayer.tick >= c.clicked.ticksPerFrame - 2) {
            c.mode = 0;
        }
    }
}

void DrawCursor(Game& g) {
    CursorState& c = g.cursor;
    // The skip flag hides the cursor for one frame and clears itself.
    if (c.skipCursorDraw) {
        c.skipCursorDraw = 0;
        return;
    }
    const AnimationPlayer& player = c.mode == 1 ? c.clickedPlayer : c.normalPlayer;
    DrawAnimationPlayerAt(g, player, g.input.mouseX, g.input.mouseY, 0.0f, 1.0f);
}

// --- Fade --------------------------------------------------------------------------------

void StartFade(ScreenFade& fade, int colour, float step) {
    fade.blendKind = 1;
    fade.colour = colour;
    fade.state = 1;
    fade.step = std::fabs(step);
    fade.level = 0.0f;
}

// With step 0.046, covering takes 22 updates (21 steps reach only 0.966), one update holds
// covered, and clearing takes 22 more.
void UpdateFade(ScreenFade& fade) {
    switch (fade.state) {
        case 1:
            fade.level = fade.level + fade.step;
            if (fade.level >= 1.0f) {
                fade.level = 1.0f;
                fade.state = 2;
            }
            break;
        case 2:
            fade.state = 3;
            break;
        case 3:
            fade.level = fade.level - fade.step;
            if (fade.level <= 0.0f) {
                fade.level = 0.0f;
                fade.state = 0;
            }
            break;
        default:
            break;
    }
}

void DrawFade(Game& g) {
    const ScreenFade& fade = g.fade;
    if (fade.state == 0) return;
    // Level 0.5 gives alpha 127; a zero alpha draws nothing.
    const int alpha = TruncToInt(fade.level * 255.0f);
    if (alpha <= 0) return;
    // Any other blend kind keeps the mode already in g.blend.
    if (fade.blendKind == 1)
        g.blend.mode = kBlendAlpha;
    else if (fade.blendKind == 2)
        g.blend.mode = kBlendAdd;
    SetBlend(g, g.blend.mode, alpha);
    g.platform.DrawRect(0, 0, kScreenWidth, kScreenHeight, fade.colour, true);
}

bool IsFadeCovered(const ScreenFade& fade) { return fade.state == 2 || fade.state == 3; }

// Draws one frame at the given alpha with the current blend mode and leaves the fade state alone.
void DrawFadeLevel(Game& g, int alpha, int colour) {
    SetBlend(g, g.blend.mode, alpha);
    g.platform.DrawRect(0, 0, kScreenWidth, kScreenHeight, colour, true);
}

}  // namespace mf
