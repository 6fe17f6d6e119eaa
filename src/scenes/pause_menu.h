// The pause menu: opened by releasing Escape, it dims the frozen scene and runs its own frame
// loop with the buttons of that scene and the two volume sliders.
#pragma once

#include <cstdint>

#include "media/graphics.h"
#include "media/sound.h"

namespace mf {

struct Game;

struct PauseMenu {
    int savedMouseX = 0;
    int savedMouseY = 0;
    std::uint8_t closing = 0;
    std::uint8_t finished = 0;
    GridStrip captions;  // cell 0 the heading, cells 1 and 2 the slider labels
    GridStrip digits;
    SoundEffect openSound;
    float dim = 0.0f;
};

void OpenPauseMenu(Game& g);
void RunPauseMenu(Game& g);
void ClosePauseMenu(Game& g);
void DrawPauseMenu(Game& g);

}  // namespace mf
