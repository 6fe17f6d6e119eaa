#include "shell/game.h"

#include "platform/platform.h"

namespace mf {

Game::Game(Platform& p) : platform(p) {
    clock.lastFrameTime = platform.NowMs();
    ResetRecords(records);
    ResetCursor(cursor);
    // Until start-up wires the real pointer, widgets read a pointer that never moves.
    widgetPointer.click = &input.left;
    widgetPointer.mouseX = &input.mouseX;
    widgetPointer.mouseY = &input.mouseY;
}

std::unique_ptr<Game> MakeGame(Platform& platform) { return std::make_unique<Game>(platform); }

}  // namespace mf
