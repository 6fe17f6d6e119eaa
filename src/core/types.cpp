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

float WrapAngle(float angle) {
    // Far-out angles (only broken data makes them) are first folded with fmod so that the
    // step-by-step wrap below stays a handful of steps; ordinary angles take the plain path.
    if (std::fabs(angle) > kFullTurn * 64.0f && std::isfinite(angle)) {
        angle = std::fmod(angle, kFullTurn);
    }
    if (!std::isfinite(angle)) return 0.0f;
    while (angle > kFullTurn) angle -= kFullTurn;
    while (angle < 0.0f) angle += kFullTurn;
    return angle;
}

int TruncToInt(double value) {
    if (std::isnan(value)) return 0;
    if (value >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (value <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(value);
}

}  // namespace mf
