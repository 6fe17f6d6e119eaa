// The tutorial: a picture book of pages over the "hill" field.
#pragma once

#include "shell/types.h"

namespace mf {

struct Game;

struct TutorialState {
    SceneId nextScene = kSceneNone;
};

void EnterTutorial(Game& g);
void LeaveTutorial(Game& g);
void UpdateTutorial(Game& g);
void DrawTutorial(Game& g);

}  // namespace mf
