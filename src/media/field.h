// Field backgrounds: up to five full-screen layers behind the action and five in front, each
// with a pulsing opacity, a screen flash on top, and the wall grid units cannot enter.
#pragma once

#include <cstdint>

#include "media/graphics.h"

namespace mf {

struct Game;

struct FieldLayer {
    std::uint8_t used = 0;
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

constexpr int kWallColumns = 128;
constexpr int kWallRows = 96;

struct WallGrid {
    int cells[kWallRows][kWallColumns] = {};
    int at(int column, int row) const {
        return (column >= 0 && column < kWallColumns && row >= 0 && row < kWallRows)
                   ? cells[row][column]
                   : 0;
    }
};

void LoadFieldLayers(Game& g, const char* name, FieldBackground& field);
int LoadWallGrid(Game& g, const char* name);
void ResetFieldBackground(Game& g, FieldBackground& field);
void ClearWallGrid(Game& g);
void UpdateFieldBackground(FieldBackground& field);
void DrawFieldBackLayers(Game& g, const FieldBackground& field);
void DrawFieldFrontLayers(Game& g, const FieldBackground& field);

}  // namespace mf
