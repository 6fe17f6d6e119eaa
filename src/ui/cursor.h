// The animated mouse cursor the menu scenes draw: a spoon that plays a click animation when the
// left button goes down.
#pragma once

#include <cstdint>

#include "core/types.h"
#include "media/graphics.h"

namespace mf {

struct Media;

struct CursorState {
    const HoldCounter* clickSource = nullptr;
    int mode = 0;  // 0 normal, 1 click animation playing
    Animation normal;
    Animation clicked;
    AnimationPlayer normalPlayer;
    AnimationPlayer clickedPlayer;
    bool skipCursorDraw = false;
};

void ResetCursor(CursorState& cursor);
// Frees both cursor animations and loads them again (every scene switch drops all pictures).
void ReloadCursor(Media& m, CursorState& cursor);
void FreeCursor(Media& m, CursorState& cursor);
// Puts the cursor back to its normal look with the click animation rewound.
void RestartCursorClick(CursorState& cursor);
void UpdateCursor(CursorState& cursor);
// Draws the cursor with its tip at (x, y), unless this frame was told to skip it.
void DrawCursor(Media& m, CursorState& cursor, int x, int y);

}  // namespace mf
