// Small value types shared across the whole game.
#pragma once

#include <cstdint>
#include <cstring>

namespace mf {

// A name passed by value: at most 95 characters, always zero-terminated.
struct NameField {
    std::uint8_t isSet = 0;
    std::uint8_t spare = 0;
    char text[96] = {};
};
static_assert(sizeof(NameField) == 98, "a name field is 98 bytes");

// Copies at most 95 characters of text and marks the field set.
void SetName(NameField& field, const char* text);
void ClearName(NameField& field);
// Exact, case-sensitive comparison of the field's text.
bool NameEquals(const NameField& field, const char* text);
// Copies at most 95 characters into a 96-char name buffer.
void CopyName(char (&dest)[96], const char* text);

// Where a thing stands and how it moves.
struct Pose {
    float x = 0.0f;
    float y = 0.0f;
    std::uint32_t reserved = 0;  // carried along, never interpreted
    float pushX = 0.0f;
    float pushY = 0.0f;
    float heading = 0.0f;  // radians; growing angles turn clockwise on screen
    float speed = 0.0f;    // pixels per frame along the heading
};

// The game's angle constants (deliberately these single-precision values).
constexpr float kFullTurn = 6.28318f;
constexpr float kHalfTurn = 3.14159f;
constexpr float kQuarterTurn = 1.570795f;
constexpr float kEighthTurn = 0.7853975f;

// Brings an angle into 0..kFullTurn.
float WrapAngle(float angle);
inline void WrapAngleInPlace(float& angle) { angle = WrapAngle(angle); }

// A button or key over frames: 0 up, 1 went down this frame, n held n frames (up to 10000),
// -1 went up this frame.
using HoldCounter = int;
constexpr int kHoldCounterMax = 10000;
inline void StepHoldCounter(HoldCounter& counter, bool down) {
    if (down) {
        if (counter < kHoldCounterMax) counter += 1;
    } else {
        counter = counter > 0 ? -1 : 0;
    }
}

// Scene identifiers.
using SceneId = int;
constexpr SceneId kSceneNone = 0;
constexpr SceneId kSceneTitle = 1;
constexpr SceneId kSceneStageSelect = 10;
constexpr SceneId kSceneMainGame = 20;
constexpr SceneId kSceneStoryShow = 30;
constexpr SceneId kSceneTutorial = 40;

// Truncation toward zero of a float into an int that never overflows.
int TruncToInt(double value);

// 32-bit integer arithmetic that wraps around like the machine's instead of overflowing
// (values from data files may be anything).
inline int WrapAdd(int a, int b) {
    return static_cast<int>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}
inline int WrapSub(int a, int b) {
    return static_cast<int>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}
inline int WrapMul(int a, int b) {
    return static_cast<int>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
}

}  // namespace mf
