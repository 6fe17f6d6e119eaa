// The story show: pictures that glide, turn and scale across a field background, music,
// sounds, dust bursts, layer pulses and flashes, each set off at a frame by a command of a
// story script. Its last command names the next scene; releasing Escape skips to it.
#pragma once

#include <cstdint>
#include <list>

#include "combat/geometry.h"
#include "core/types.h"
#include "game/staging.h"
#include "media/graphics.h"
#include "media/sound.h"

namespace mf {

struct Session;
struct StoryShow;
struct StoryCommand;
struct FieldLayer;
struct SoundEffect;

// phase 1 prepares (when the script is loaded), phase 2 runs (when its time has come).
using StoryRoutine = void (*)(Session&, StoryShow&, StoryCommand&, int phase);

struct StoryCommand {
    bool used = false;
    bool dead = false;
    int number = -1;
    std::uint32_t time = 0;
    bool keep = false;
    StoryRoutine routine = nullptr;
    Animation* animation = nullptr;  // the prepared resource, when there is one
    SoundEffect* sound = nullptr;    // the held sound of 461
    NameField arguments[4];
    int intValue = 0;
    int counter = 0;
    float realValue = 0.0f;
    Pose poseA;
    Pose poseB;
    StagingCue cue;  // music, flash, field layer, dust and sound commands
};

struct StoryPicture {
    bool used = true;
    bool dead = false;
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
    SceneId skipScene = kSceneNone;
};

// What a story file says, as read, before anything it names is loaded.
struct StoryFile {
    NameField music[kMusicTracks];  // by slot
    char fieldName[96] = {};
    std::list<StoryCommand> commands;  // in file order, at most kStoryCommands
};

// Reads data\storyShow\NAME.txt; false when it cannot be opened. While the diagnostics are on,
// it reports what it passes over: music slots outside the table, blocks beyond it, command
// numbers it binds no routine to and over-long names, each at its line.
bool ReadStoryFile(Session& g, const char* name, StoryFile& out);

void LoadStoryScript(Session& g, StoryShow& story, const char* name);
void ResetStoryShow(Session& g, StoryShow& story);
// Puts the commands into time order (stable: equal times keep file order).
void SortStoryCommands(StoryShow& story);
void UpdateStoryShow(Session& g, StoryShow& story);
void DrawStoryShow(Session& g, StoryShow& story);

}  // namespace mf
