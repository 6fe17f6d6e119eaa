#include "scenes/tutorial.h"

#include "shell/game.h"

namespace mf {

void EnterTutorial(Game& g) { g.tutorial.nextScene = kSceneNone; }
void LeaveTutorial(Game&) {}
void UpdateTutorial(Game&) {}
void DrawTutorial(Game&) {}

}  // namespace mf
