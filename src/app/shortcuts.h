// The keys every desktop game answers wherever it is: F12 saves a screenshot, F2 saves the
// replay of the run so far while a stage is played, Alt+Enter switches between full screen and
// a window (remembered in config.ini). Screenshots and replays go to the place the saved files
// live in (the player's own directory for an installed game), named by the date and time.
#pragma once

#include <filesystem>
#include <string>

#include "platform/audio.h"

namespace mf {

struct Game;

struct ShortcutState {
    bool f2 = false;  // held in the last frame
    bool f12 = false;
    bool enter = false;
    bool arrows[4] = {};                        // up, down, left, right
    SoundHandle clickSound = kSoundLoadFailed;  // the screenshot's click, loaded when first wanted
};

// Looks at the keys of this frame (after the input is read).
void HandleShortcuts(Game& g, ShortcutState& state);

// In the menus (the title, the stage select, the tutorial and the pause menu over any scene),
// the arrow keys and a pad's d-pad move the focus: the pointer jumps to the nearest button that
// way, which lights up as under the mouse, and A (or a click) presses it.
void StepMenuFocus(Game& g, ShortcutState& state);

// The button a focus step lands on: of the centres lying that way from the pointer (dx, dy one
// of the four directions; no more than twice as far aside as that way), the nearest, counting
// a sideways offset twice; -1 when none.
struct FocusTarget {
    int x, y;
};
int NextFocus(const FocusTarget* targets, int count, int pointerX, int pointerY, int dx, int dy);

// "marrowfen-20261214-093015" plus the extension; a number is added if that name is taken.
std::filesystem::path DatedFileName(const std::filesystem::path& dir, const std::string& kind,
                                    const std::string& extension);

}  // namespace mf
