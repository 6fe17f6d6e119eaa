#include "scenes/pause_menu.h"

#include "shell/game.h"

namespace mf {

void OpenPauseMenu(Game& g) { g.pause = PauseMenu{}; }
void RunPauseMenu(Game&) {}
void ClosePauseMenu(Game& g) { g.pause.dim = 0.0f; }

}  // namespace mf
