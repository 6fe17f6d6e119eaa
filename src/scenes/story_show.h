// The story show: pictures that glide, turn and scale across a field background, music,
// sounds, dust bursts, layer pulses and flashes, each set off at a frame by a command of a
// story script. Its last command names the next scene; releasing Escape skips to it.
#pragma once

#include <cstdint>
#include <list>

#include "combat/geometry.h"
#include "media/graphics.h"
#include "shell/types.h"

namespace mf {

struct Game;
struct StoryCommand;
struct FieldLayer;
struct SoundEffect;

// phase 1 prepares (when the script is loaded), phase 2 runs (when its time has come).
using StoryRoutine = void (*)(Game&, StoryCommand&, int phase);

struct StoryCommand {
    std::uint8_t used = 0;
    std::uint8_t dead = 0;
    int number = -1;
    std::uint32_t time = 0;
    std::uint8_t keep = 0;
    StoryRoutine routine = nullptr;
    Animation* animation = nullptr;  // the prepared resource, when there is one
    SoundEffect* sound = nullptr;
    FieldLayer* layer = nullptr;
    NameField arguments[4];
    int intValue = 0;
    int counter = 0;
    float realValue = 0.0f;
    Pose poseA;
    Pose poseB;
};

struct StoryPicture {
    std::uint8_t used = 1;
    std::uint8_t dead = 0;
    AnimationPlayer player;
    PoseTween tween;
};

constexpr int kStoryAnimations = 256;
constexpr int kStoryCommands = 1024;

struct StoryShow {
    std::list<StoryCommand> commands;
    std::list<StoryPicture> pictures;
    Animation animations[kStoryAnimations];
    std::uint32_t frame = 0;
    SceneId nextScene = kSceneNone;
    SceneId skipScene = kSceneNone;
    NameField pendingStoryScript;
};

void LoadStoryScript(Game& g, const char* name);
void ResetStoryShow(Game& g);
// Puts the commands into time order (stable: equal times keep file order).
void SortStoryCommands(Game& g);
void UpdateStoryShow(Game& g);
void DrawStoryShow(Game& g);

}  // namespace mf
