// A small value animator for the menus: linear or easing moves between two values, fired once
// or flipped back and forth.
#pragma once

#include <cstdint>

namespace mf {

struct Tween {
    float value = 0.0f;
    float low = 0.0f;
    float high = 1.0f;
    float rate = 0.1f;
    int mode = 2;     // 1 linear, 2 approach
    int trigger = 2;  // 1 one-shot, 2 toggle
    bool towardHigh = false;
};

void UpdateTween(Tween& tween);
// One-shot tweens aim high for one update; toggles flip their aim.
void TriggerTween(Tween& tween);

struct Media;
struct GridStrip;

// The menus' logos: one letter per cell, drawn from the last to the first, 49 pixels apart
// once fully spread (spread 1) and all on top of each other at spread 0.
void DrawSpreadLetters(Media& m, const GridStrip& letters, float spread);

}  // namespace mf
