// The keys every desktop game answers wherever it is: F12 saves a screenshot, F2 saves the
// replay of the run so far while a stage is played, Alt+Enter switches between full screen and
// a window (remembered in config.ini). Screenshots and replays go to the place the saved files
// live in (the player's own directory for an installed game), named by the date and time.
#pragma once

#include <filesystem>
#include <string>

namespace mf {

struct Game;

struct ShortcutState {
    bool f2 = false;  // held in the last frame
    bool f12 = false;
    bool enter = false;
    int clickSound = -1;  // the screenshot's click, loaded when first wanted
};

// Looks at the keys of this frame (after the input is read).
void HandleShortcuts(Game& g, ShortcutState& state);

// "marrowfen-20261214-093015" plus the extension; a number is added if that name is taken.
std::filesystem::path DatedFileName(const std::filesystem::path& dir, const std::string& kind,
                                    const std::string& extension);

}  // namespace mf
