// The pause menu: opened by releasing Escape, it runs its own frame loop over the frozen scene.
#pragma once

#include <cstdint>

namespace mf {

struct Game;

struct PauseMenu {
    int savedMouseX = 0;
    int savedMouseY = 0;
    std::uint8_t closing = 0;
    std::uint8_t finished = 0;
    float dim = 0.0f;
};

void OpenPauseMenu(Game& g);
void RunPauseMenu(Game& g);
void ClosePauseMenu(Game& g);

}  // namespace mf
