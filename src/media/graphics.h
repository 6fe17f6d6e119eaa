// Named pictures: plain images, grid strips cut from one picture, animations played frame by
// frame, and animation sets split into direction variants chosen by a heading.
#pragma once

#include <cstdint>

#include "shell/types.h"

namespace mf {

struct Game;

// The blend mode (1 alpha, 2 additive) and parameter (0-255) last set for drawing.
struct BlendState {
    int mode = 1;
    int parameter = 255;
};

// Records the blend in the game's BlendState and hands it to the platform.
void SetBlend(Game& g, int mode, int parameter);

struct PlainImage {
    std::uint8_t loaded = 0;
    std::uint8_t named = 0;
    char name[96] = {};
    int handle = 0;
};

constexpr int kGridCells = 128;
constexpr int kAnimationFrames = 64;

struct GridStrip {
    std::uint8_t loaded = 0;
    std::uint8_t named = 0;
    char name[96] = {};
    int cells[kGridCells] = {};
    int count = 0;
};

struct Animation {
    std::uint8_t loaded = 0;
    std::uint8_t named = 0;
    char name[96] = {};
    int frames[kAnimationFrames] = {};
    int lastFrame = 16;
    int ticksPerFrame = 24;
    int loopMode = 1;  // 1 repeat, 4 stop on the last frame
    int alphaStep = 1;
};

struct AnimationPlayer {
    Animation* animation = nullptr;
    int frame = 0;
    int tick = 0;
};

struct AnimationSet {
    std::uint8_t loaded = 0;
    std::uint8_t named = 0;
    char name[96] = {};
    Animation directions[8];
    int directionMode = 0;  // 0 one direction, 4 axes, 5 quadrants, 8 eight directions
    int lastFramePerDirection = 0;
};

struct AnimationSetPlayer {
    AnimationSet* set = nullptr;
    int frame = 0;
    int direction = 0;
    int previousDirection = 0;
    int tick = 0;
};

// The cells of a grid strip or animation description: the five values after "#DATA".
struct GridLayout {
    int count = 0;
    int columns = 0;
    int rows = 0;
    int width = 0;
    int height = 0;
};
class DataFile;
GridLayout ReadGridLayout(DataFile& file);

int LoadPlainImage(Game& g, PlainImage& image, const char* name);
void FreePlainImage(Game& g, PlainImage& image);
void DrawPlainImage(Game& g, const PlainImage& image, float x, float y, float scale);

int LoadGridStrip(Game& g, GridStrip& strip, const char* name);
void FreeGridStrip(Game& g, GridStrip& strip);
int GridCell(const GridStrip& strip, int index);  // 0 outside the strip
void DrawGridCell(Game& g, const GridStrip& strip, int index, float x, float y);
void DrawGridCellRotated(Game& g, const GridStrip& strip, int index, float x, float y, float angle,
                         float scale);

void ResetAnimation(Animation& animation);
int LoadAnimation(Game& g, const char* name, Animation& animation);
void FreeAnimation(Game& g, Animation& animation);
void AdvanceAnimation(AnimationPlayer& player);
int CurrentFrameHandle(const AnimationPlayer& player);  // 0 when there is none
void DrawAnimationPlayer(Game& g, const AnimationPlayer& player, float x, float y, float angle,
                         float scale);
void DrawAnimationPlayerAt(Game& g, const AnimationPlayer& player, int x, int y, float angle,
                           float scale);
inline void RestartPlayer(AnimationPlayer& player) {
    player.frame = 0;
    player.tick = 0;
}

int LoadAnimationSet(Game& g, AnimationSet& set, const char* name);
void FreeAnimationSet(Game& g, AnimationSet& set);
void AdvanceAnimationSet(AnimationSetPlayer& player, float heading);
int CurrentSetFrameHandle(const AnimationSetPlayer& player);
void DrawAnimationSetPlayer(Game& g, const AnimationSetPlayer& player, float x, float y);
void DrawAnimationSetPlayerHud(Game& g, const AnimationSetPlayer& player, int x, int y);

}  // namespace mf
