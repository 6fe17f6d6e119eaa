#include "core/types.h"

#include <climits>
#include <cmath>

namespace mf {

void SetName(NameField& field, const char* text) {
    field.isSet = 1;
    CopyName(field.text, text);
}

void ClearName(NameField& field) { field = NameField{}; }

bool NameEquals(const NameField& field, const char* text) {
    return text != nullptr && std::strncmp(field.text, text, sizeof field.text) == 0;
}

void CopyName(char (&dest)[96], const char* text) {
    std::memset(dest, 0, sizeof dest);
    if (text == nullptr) return;
    std::size_t n = 0;
    while (n < 95 && text[n] != '\0') {
        dest[n] = text[n];
        ++n;
    }
}

namespace {

// The first loop of WrapAngle, `while (m > stop) m -= kFullTurn` in floats, step for step, but
// fast: inside one binade [2^e, 2^(e+1)) of at least 16 every step whose exact result stays in
// the binade takes off the same amount (a turn rounded to the binade's spacing), so those steps
// are counted and taken at once; the step that leaves the binade is taken as a float step. m
// must be finite, below 2^27 (where a step still changes it) and stop is 0 or a turn.
float StepDownByTurns(float m, float stop) {
    const double turn = kFullTurn;
    while (m > stop) {
        if (m >= 16.0f) {
            int exponent = 0;
            std::frexp(m, &exponent);                          // m in [2^(exponent-1), 2^exponent)
            const double low = std::ldexp(1.0, exponent - 1);  // the binade's floor
            const double spacing = std::ldexp(1.0, exponent - 24);  // its float spacing
            const double step = std::nearbyint(turn / spacing) * spacing;
            // Steps from m while the exact difference stays at or above the floor.
            const double room = static_cast<double>(m) - low - turn;
            if (room >= 0.0) {
                double steps = std::floor(room / step) + 1.0;
                while (steps > 0.0 && static_cast<double>(m) - (steps - 1.0) * step - turn < low) {
                    steps -= 1.0;
                }
                while (static_cast<double>(m) - steps * step - turn >= low) steps += 1.0;
                m = static_cast<float>(static_cast<double>(m) - steps * step);
                continue;
            }
        }
        m -= kFullTurn;
    }
    return m;
}

}  // namespace

float WrapAngle(float angle) {
    // Step by step, as the rule says: subtract a turn while above a turn, then add one while
    // below 0. Only where that would never end is it cut short: a value that is not finite
    // gives 0, and from 2^27 up a turn is below half the float spacing, so a step no longer
    // changes the value; such angles (only broken data makes them) are folded with fmod.
    if (!std::isfinite(angle)) return 0.0f;
    constexpr float kNoProgress = 134217728.0f;  // 2^27
    if (std::fabs(angle) >= kNoProgress) {
        angle = std::fmod(angle, kFullTurn);
        if (angle < 0.0f) angle += kFullTurn;
        return angle;
    }
    if (angle > kFullTurn) return StepDownByTurns(angle, kFullTurn);
    if (angle < 0.0f) {
        // a + turn is -((-a) - turn) exactly, so adding turns to a negative angle mirrors
        // taking them off its magnitude; the last step lands on +0 when it lands on zero.
        const float m = StepDownByTurns(-angle, 0.0f);
        return m == 0.0f ? 0.0f : -m;
    }
    return angle;
}

int TruncToInt(double value) {
    if (std::isnan(value)) return 0;
    if (value >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (value <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(value);
}

}  // namespace mf
