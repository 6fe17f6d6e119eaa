// Named pictures: plain images, grid strips cut from one picture, animations played frame by
// frame, and animation sets split into direction variants chosen by a heading.
#pragma once

#include <cstdint>

#include "core/types.h"
#include "platform/renderer.h"

namespace mf {

struct Media;

// The blend mode (1 alpha, 2 additive) and parameter (0-255) last set for drawing.
struct BlendState {
    int mode = 1;
    int parameter = 255;
};

// Records the blend in the game's BlendState and hands it to the platform.
void SetBlend(Media& m, int mode, int parameter);

struct PlainImage {
    bool loaded = false;
    bool named = false;
    char name[96] = {};
    ImageHandle handle = kNoImage;
};

constexpr int kGridCells = 128;
constexpr int kAnimationFrames = 64;

struct GridStrip {
    bool loaded = false;
    bool named = false;
    char name[96] = {};
    ImageHandle cells[kGridCells] = {};
    int count = 0;
};

struct Animation {
    bool loaded = false;
    bool named = false;
    char name[96] = {};
    ImageHandle frames[kAnimationFrames] = {};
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
    bool loaded = false;
    bool named = false;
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

int LoadPlainImage(Media& m, PlainImage& image, const char* name);
void FreePlainImage(Media& m, PlainImage& image);
void DrawPlainImage(Media& m, const PlainImage& image, float x, float y, float scale);

int LoadGridStrip(Media& m, GridStrip& strip, const char* name);
void FreeGridStrip(Media& m, GridStrip& strip);
ImageHandle GridCell(const GridStrip& strip, int index);  // kNoImage outside the strip
void DrawGridCell(Media& m, const GridStrip& strip, int index, float x, float y);
void DrawGridCellRotated(Media& m, const GridStrip& strip, int index, float x, float y, float angle,
                         float scale);

void ResetAnimation(Animation& animation);
int LoadAnimation(Media& m, const char* name, Animation& animation);
void FreeAnimation(Media& m, Animation& animation);
void AdvanceAnimation(AnimationPlayer& player);
// Whether a player reached the end of its animation: on the last frame, two ticks before that
// frame would change. (One-shot effects and the cursor's click end here.)
bool AnimationPlayedOut(const AnimationPlayer& player);
ImageHandle CurrentFrameHandle(const AnimationPlayer& player);  // kNoImage when there is none
void DrawAnimationPlayer(Media& m, const AnimationPlayer& player, float x, float y, float angle,
                         float scale);
void DrawAnimationPlayerAt(Media& m, const AnimationPlayer& player, int x, int y, float angle,
                           float scale);
inline void RestartPlayer(AnimationPlayer& player) {
    player.frame = 0;
    player.tick = 0;
}

int LoadAnimationSet(Media& m, AnimationSet& set, const char* name);
void FreeAnimationSet(Media& m, AnimationSet& set);
void AdvanceAnimationSet(AnimationSetPlayer& player, float heading);
ImageHandle CurrentSetFrameHandle(const AnimationSetPlayer& player);
void DrawAnimationSetPlayer(Media& m, const AnimationSetPlayer& player, float x, float y);
void DrawAnimationSetPlayerHud(Media& m, const AnimationSetPlayer& player, int x, int y);

}  // namespace mf
