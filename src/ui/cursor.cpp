/*
 * Keeps the spoon cursor as two animations with a player each, and a mode that picks which one
 * advances and draws. ReloadCursor reloads both after pictures are dropped and re-aims the
 * players; UpdateCursor moves to the click look on a press and back when AnimationPlayedOut
 * reports its end.
 */
#include "ui/cursor.h"

#include "media/media.h"

namespace mf {

void ResetCursor(CursorState& c) {
    ResetAnimation(c.normal);
    ResetAnimation(c.clicked);
    c.normalPlayer = AnimationPlayer{&c.normal, 0, 0};
    c.clickedPlayer = AnimationPlayer{&c.clicked, 0, 0};
    c.clickSource = nullptr;
    c.mode = 0;
    c.skipCursorDraw = false;
}

void FreeCursor(Media& m, CursorState& c) {
    FreeAnimation(m, c.normal);
    FreeAnimation(m, c.clicked);
}

void ReloadCursor(Media& m, CursorState& c) {
    FreeCursor(m, c);
    LoadAnimation(m, "cursor_spoon", c.normal);
    LoadAnimation(m, "cursor_spoon_clicked", c.clicked);
    c.normalPlayer.animation = &c.normal;
    c.clickedPlayer.animation = &c.clicked;
}

void RestartCursorClick(CursorState& c) {
    RestartPlayer(c.clickedPlayer);
    c.mode = 0;
}

void UpdateCursor(CursorState& c) {
    // A press is the one frame the click counter reads 1; a second press mid-click rewinds the
    // click look.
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
        if (pressed) RestartPlayer(c.clickedPlayer);
        if (AnimationPlayedOut(c.clickedPlayer)) c.mode = 0;
    }
}

void DrawCursor(Media& m, CursorState& c, int x, int y) {
    if (c.skipCursorDraw) {
        c.skipCursorDraw = false;
        return;
    }
    const AnimationPlayer& player = c.mode == 1 ? c.clickedPlayer : c.normalPlayer;
    DrawAnimationPlayerAt(m, player, x, y, 0.0f, 1.0f);
}

}  // namespace mf
