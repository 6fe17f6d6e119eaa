/*
 * Steps Tween values once per frame and spaces logo letters; triggering only changes which way the
 * next step goes.
 */
#include "scenes/tween.h"

#include "media/graphics.h"

namespace mf {

void UpdateTween(Tween& t) {
    if (t.mode == 1) {
        t.value = t.towardHigh ? t.value + t.rate : t.value - t.rate;
        if (t.value < t.low) {
            t.value = t.low;
        } else if (t.value > t.high) {
            t.value = t.high;
        }
    } else if (t.mode == 2) {
        const float target = t.towardHigh ? t.high : t.low;
        // Approach moves a rate fraction of the remaining gap: from 0 toward 1 at rate 0.1 it
        // reads 0.1, then 0.19.
        t.value += t.rate * (target - t.value);
    }
    // One-shot aim resets after each step, so a trigger pushes toward high for the next update
    // only.
    if (t.trigger == 1) t.towardHigh = false;
}

void TriggerTween(Tween& t) {
    if (t.trigger == 1) {
        t.towardHigh = true;
    } else if (t.trigger == 2) {
        t.towardHigh = !t.towardHigh;
    }
}

void DrawSpreadLetters(Media& m, const GridStrip& letters, float spread) {
    for (int i = letters.count - 1; i >= 0; --i) {
        const float x =
            static_cast<float>(TruncToInt(49.0f * static_cast<float>(i) * spread + 56.0f));
        DrawGridCellRotated(m, letters, i, x, 56.0f, 0.0f, 1.0f);
    }
}

}  // namespace mf
