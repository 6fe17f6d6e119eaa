// The main-game scene: where a stage is played.
#pragma once

#include <cstdint>
#include <string>

#include "game/characters.h"

namespace mf {

struct Session;

constexpr int kInPlay = 0;
constexpr int kCleared = 1;
constexpr int kFailed = 2;

struct MainGameState {
    int outcome = kInPlay;
    std::uint8_t leaveToStageSelect = 0;
    std::uint8_t leaveToStory = 0;
    Characters characters;
};

void StartMainGame(Session& s, MainGameState& game);
void LoadStage(Session& s, MainGameState& game, const std::string& name);
void FinishStageSetup(Session& s, MainGameState& game);
void EndMainGame(Session& s, MainGameState& game);
void UpdateMainGame(Session& s, MainGameState& game);
void DrawMainGame(Session& s, MainGameState& game);
// Escape pauses the stage only while it is being played.
bool MainGameMayPause(const MainGameState& game);

}  // namespace mf
