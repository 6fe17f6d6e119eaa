#include "shell/game.h"

#include "platform/platform.h"

namespace mf {

Game::Game(Platform& p) : platform(p) {
    clock.lastFrameTime = platform.NowMs();
    ResetRecords(records);
    ResetCursor(cursor);
}

std::unique_ptr<Game> MakeGame(Platform& platform) { return std::make_unique<Game>(platform); }

}  // namespace mf
