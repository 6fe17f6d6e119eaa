// Angles, poses and screen rectangles: the arithmetic every mover of the game shares.
#pragma once

#include <cstdint>

#include "core/types.h"

namespace mf {

// Heading from the origin to the target, in 0..kFullTurn.
float AngleBetween(float targetX, float targetY, float originX, float originY);
// The signed shortest turn from heading a to heading b; half a turn apart gives +kHalfTurn.
float AngleDelta(float a, float b);
// One step along the heading.
void AdvancePose(Pose& pose);
// Applies the push (which then halves), then one step along the heading.
void AdvancePoseWithPush(Pose& pose);

struct PoseTween {
    Pose from;
    Pose to;
    Pose current;
    std::uint32_t step = 0;
    std::uint32_t total = 0;
};

void StepPoseTween(PoseTween& tween);

// 1 when (px, py) lies in the rectangle, edges included.
int PointInRect(float left, float top, float width, float height, float px, float py);

}  // namespace mf
