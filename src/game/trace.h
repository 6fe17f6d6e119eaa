// The play trace: one JSON object per frame of the main game, one line each, for tests and
// tools that follow a stage from outside (the automated player reads it too).
#pragma once

#include <string>

namespace mf {

struct MainGameState;

// {"frame":..,"clock":..,"stage":"..",...} without the line end. Keys whose subsystem does not
// exist yet hold 0 or null.
std::string MainGameTraceLine(const MainGameState& game, int frame);

}  // namespace mf
