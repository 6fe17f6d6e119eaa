#pragma once

#include <SDL.h>

namespace mf {

// The key-table code of an SDL scancode, or -1 for a key the table has no place for.
int KeyCodeFromScancode(SDL_Scancode scancode);

}  // namespace mf
