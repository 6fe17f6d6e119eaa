// One row per scene: how it is entered and left, updated and drawn, whether Escape may pause it
// and whether it shows the cursor. The frame loop and SwitchScene read this table and nothing
// else about the scenes.
#pragma once

#include "core/types.h"

namespace mf {

struct Game;

struct SceneEntry {
    SceneId id = kSceneNone;
    void (*enter)(Game&) = nullptr;
    void (*leave)(Game&) = nullptr;
    void (*update)(Game&) = nullptr;
    void (*draw)(Game&) = nullptr;
    bool (*mayPause)(const Game&) = nullptr;  // null: Escape never pauses the scene
    bool drawsCursor = false;
};

// The row of a scene, or null for kSceneNone and unknown ids.
const SceneEntry* FindScene(SceneId id);

}  // namespace mf
