// The main-game scene: where a stage is played.
#pragma once

#include <cstdint>
#include <string>

namespace mf {

struct Game;

constexpr int kInPlay = 0;
constexpr int kCleared = 1;
constexpr int kFailed = 2;

struct MainGameState {
    int outcome = kInPlay;
    std::uint8_t leaveToStageSelect = 0;
    std::uint8_t leaveToStory = 0;
};

void StartMainGame(Game& g);
void LoadStage(Game& g, const std::string& name);
void FinishStageSetup(Game& g);
void EndMainGame(Game& g);
void UpdateMainGame(Game& g);
void DrawMainGame(Game& g);

}  // namespace mf
