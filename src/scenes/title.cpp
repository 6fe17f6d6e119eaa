#include "scenes/title.h"

#include "shell/game.h"

namespace mf {

void EnterTitle(Game& g) { g.title.nextScene = kSceneNone; }
void LeaveTitle(Game&) {}
void UpdateTitle(Game&) {}
void DrawTitle(Game&) {}

}  // namespace mf
