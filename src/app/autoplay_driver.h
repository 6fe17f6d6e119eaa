// --autoplay: the game's own hands. At the end of every frame the driver decides what a player
// would do next (in a stage, the automated player's choice; in the story and the menus, what a
// person clicks through) and queues it as the next frame's input events, the same events an
// input script gives.
#pragma once

#include <cstdint>

#include "core/types.h"
#include "game/autoplay.h"

namespace mf {

struct Game;

struct AutoplayDriver {
    AutoplayMemory memory;
    // The input state the driver's events have built so far.
    int mouseX = -1;
    int mouseY = -1;
    int buttons = 0;
    std::uint8_t keys[256] = {};
    SceneId scene = kSceneNone;
    int sceneFrames = 0;    // frames since the scene came
    int mainGameEntry = 0;  // the stage being played (a stage list goes from stage to stage)
};

void DriveAutoplay(Game& g, AutoplayDriver& driver);

}  // namespace mf
