// Stretch meters (a frame picture with a bar stretched inside it) and digit displays drawn
// from a grid strip whose cells 0-9 are the digits.
#pragma once

#include <cstdint>

#include "media/graphics.h"

namespace mf {

struct StretchMeter {
    bool loaded = false;
    PlainImage frame;
    PlainImage bar;
    int width = 0;
    int height = 0;
    int topMargin = 0;
    int bottomMargin = 0;
    int leftMargin = 0;
    int rightMargin = 0;
    int fillDirection = 0;  // 0 from the left, 1 from the top, 2 from the right, 3 from the bottom
};

int LoadStretchMeter(Media& m, const char* name, StretchMeter& meter);
void FreeStretchMeter(Media& m, StretchMeter& meter);
void DrawStretchMeter(Media& m, const StretchMeter& meter, int x, int y, int value, int maximum);

// Draws value with as many digits as it has. Left-aligned: the number starts at x; otherwise x
// is where its last digit goes and the number grows to the left.
void DrawNumber(Media& m, long long value, float x, float y, int pitch, const GridStrip& digits,
                bool leftAligned);
// Exactly ten digits with leading zeros, the last one at x.
void DrawNumberPadded(Media& m, long long value, float x, float y, int pitch,
                      const GridStrip& digits);

// A unit's life bar: a 14 x 2 backing (when background is not 0) and a fill 15 pixels long at
// value == maximum.
void DrawLifeBar(Media& m, int background, int x, int y, int fill, int value, int maximum);

}  // namespace mf
