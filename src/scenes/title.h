// The title scene: the logo fades and zooms in, a click brings the three-button menu.
#pragma once

#include "shell/types.h"

namespace mf {

struct Game;

struct TitleScene {
    SceneId nextScene = kSceneNone;
};

void EnterTitle(Game& g);
void LeaveTitle(Game& g);
void UpdateTitle(Game& g);
void DrawTitle(Game& g);

}  // namespace mf
