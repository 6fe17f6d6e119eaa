// The full-screen fade: covers the screen in a colour step by step, holds one frame, then clears.
// Scene switches happen while it covers the screen.
#pragma once

namespace mf {

struct Media;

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
void DrawFade(Media& m, const ScreenFade& fade);
bool IsFadeCovered(const ScreenFade& fade);
void DrawFadeLevel(Media& m, int alpha, int colour);

}  // namespace mf
