// The pause menu: opened by releasing Escape, it dims the frozen scene and runs its own frame
// loop with the buttons of that scene and the two volume sliders.
#pragma once

#include <cstdint>
#include <functional>

#include "core/types.h"
#include "media/graphics.h"
#include "media/sound.h"

namespace mf {

struct Session;

// What the player chose in the menu; the frame loop acts on it once the menu has closed.
enum class PauseChoice { kResume, kBackToTitle, kBackToStageSelect, kQuit };

// The frame loop's side of the menu's nested loop.
struct PauseHost {
    std::function<void()> beginFrame;  // pace, present, read the input
    std::function<void()> drawScene;   // the frozen scene beneath the menu
};

struct PauseMenu {
    int savedMouseX = 0;
    int savedMouseY = 0;
    bool closing = false;
    bool finished = false;
    GridStrip captions;      // cell 0 the heading, cells 1 and 2 the slider labels
    PlainImage buttonBoard;  // the backings of one button, of two close ones, of the sound
    PlainImage buttonPairBoard;
    PlainImage soundBoard;
    GridStrip digits;
    SoundEffect openSound;
    float dim = 0.0f;
    PauseChoice choice = PauseChoice::kResume;
};

// The buttons depend on the scene paused: quit everywhere, back to the title from the stage
// select, back to the game and to the stage select from a stage.
void OpenPauseMenu(Session& g, PauseMenu& menu, SceneId scene);
PauseChoice RunPauseMenu(Session& g, PauseMenu& menu, const PauseHost& host);
void ClosePauseMenu(Session& g, PauseMenu& menu, SceneId scene);
void DrawPauseMenu(Session& g, const PauseMenu& menu, const std::function<void()>& drawScene);

}  // namespace mf
