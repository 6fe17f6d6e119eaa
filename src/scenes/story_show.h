// The story show: scripted pictures, music, sounds, dust and flashes over a field background.
#pragma once

#include <cstdint>

#include "shell/types.h"

namespace mf {

struct Game;

struct StoryShow {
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
