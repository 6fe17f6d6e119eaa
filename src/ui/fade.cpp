/*
 * Runs the full-screen fade through states 0 to 3: StartFade begins covering from level 0,
 * UpdateFade moves the level by step once per call, and DrawFade paints the whole screen at level
 * times 255 alpha.
 */
#include "ui/fade.h"

#include <cmath>

#include "media/media.h"
#include "platform/renderer.h"

namespace mf {

void StartFade(ScreenFade& fade, int colour, float step) {
    fade.blendKind = 1;
    fade.colour = colour;
    fade.state = 1;
    fade.step = std::fabs(step);
    fade.level = 0.0f;
}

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
            // Covered lasts one update, the first frame a scene request may switch, before
            // clearing starts.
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

void DrawFade(Media& m, const ScreenFade& fade) {
    if (fade.state == 0) return;
    // Level 0.5 gives alpha 127; nothing is drawn at alpha 0.
    const int alpha = TruncToInt(fade.level * 255.0f);
    if (alpha <= 0) return;
    // Other blend kinds keep the mode already in m.blend.
    if (fade.blendKind == 1)
        m.blend.mode = kBlendAlpha;
    else if (fade.blendKind == 2)
        m.blend.mode = kBlendAdd;
    SetBlend(m, m.blend.mode, alpha);
    m.renderer.DrawRect(0, 0, kScreenWidth, kScreenHeight, fade.colour, true);
}

bool IsFadeCovered(const ScreenFade& fade) { return fade.state == 2 || fade.state == 3; }

void DrawFadeLevel(Media& m, int alpha, int colour) {
    SetBlend(m, m.blend.mode, alpha);
    m.renderer.DrawRect(0, 0, kScreenWidth, kScreenHeight, colour, true);
}

}  // namespace mf
