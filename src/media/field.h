// Field backgrounds: up to five full-screen layers behind the action and five in front, each
// with a pulsing opacity, and a screen flash on top.
#pragma once

#include <cstdint>

#include "media/graphics.h"

namespace mf {

struct Media;

struct FieldLayer {
    bool used = false;
    PlainImage image;
    int blendMode = 1;
    float phaseSpeed = 0.0f;
    float phase = 0.0f;
};

constexpr int kFieldLayers = 5;

struct FieldBackground {
    FieldLayer back[kFieldLayers];
    FieldLayer front[kFieldLayers];
    int flashLevel = 0;
    int flashStep = 1;
    int flashColour = 0xFFFFFF;
    int flashBlend = 2;
};

// Loads the layers and the flash of a field. When the field names dust settings, their name is
// copied to dustName and true returned: loading them is the effect system's job.
bool LoadFieldLayers(Media& m, const char* name, FieldBackground& field, char (&dustName)[96]);
void ResetFieldBackground(Media& m, FieldBackground& field);
void UpdateFieldBackground(FieldBackground& field);
void DrawFieldBackLayers(Media& m, const FieldBackground& field);
void DrawFieldFrontLayers(Media& m, const FieldBackground& field);

}  // namespace mf
