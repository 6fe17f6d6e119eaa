/*
 * Shared angle and motion arithmetic: wrapped headings, the shortest signed turn, one-step moves
 * with a halving push, a linear pose tween and an inclusive point-in-rectangle test.
 */
#include "combat/geometry.h"

#include <cmath>

namespace mf {

float AngleBetween(float targetX, float targetY, float originX, float originY) {
    const float angle = static_cast<float>(
        std::atan2(static_cast<double>(targetY - originY), static_cast<double>(targetX - originX)));
    return WrapAngle(angle);
}

float AngleDelta(float a, float b) {
    a = WrapAngle(a);
    b = WrapAngle(b);
    // Example with both already wrapped: a = 0.1, b = kFullTurn − 0.1. Here b is not below a, and
    // going the other way (a + kFullTurn − b = 0.2) is shorter, so the result is −0.2.
    if (b < a) {
        if ((b + kFullTurn - a) > (a - b)) return b - a;
        return (b + kFullTurn) - a;
    }
    if ((a + kFullTurn - b) < (b - a)) return -((a + kFullTurn) - b);
    return b - a;
}

void AdvancePose(Pose& p) {
    p.x += std::cos(p.heading) * p.speed;
    p.y += std::sin(p.heading) * p.speed;
}

void AdvancePoseWithPush(Pose& p) {
    p.x += p.pushX;
    p.y += p.pushY;
    p.pushX *= 0.5f;
    p.pushY *= 0.5f;
    AdvancePose(p);
}

void StepPoseTween(PoseTween& t) {
    // With total 4, the tween gives 0.25, 0.5 and 0.75 of the way, then snaps to `to`; total 0
    // snaps at once. Heading is interpolated linearly, without wrapping.
    if (t.step < t.total) t.step += 1;
    if (t.total > t.step) {
        const float f = static_cast<float>(t.step) / static_cast<float>(t.total);
        t.current.x = t.from.x + (t.to.x - t.from.x) * f;
        t.current.y = t.from.y + (t.to.y - t.from.y) * f;
        t.current.heading = t.from.heading + (t.to.heading - t.from.heading) * f;
        t.current.speed = t.from.speed + (t.to.speed - t.from.speed) * f;
    } else {
        t.current = t.to;
    }
}

int PointInRect(float left, float top, float width, float height, float px, float py) {
    return (top <= py && py <= top + height && left <= px && px <= left + width) ? 1 : 0;
}

}  // namespace mf
