#include "app/game.h"

#include "platform/platform.h"

namespace mf {

Game::Game(Platform& p) : Session(p) { clock.lastFrameTime = platform.NowMs(); }

std::unique_ptr<Game> MakeGame(Platform& platform) { return std::make_unique<Game>(platform); }

}  // namespace mf
