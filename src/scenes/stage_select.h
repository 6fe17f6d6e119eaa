// The stage-select scene: stage, difficulty and character mode, with the stored bests.
#pragma once

#include <cstdint>
#include <string>

#include "shell/types.h"

namespace mf {

struct Game;

struct StageChoice {
    int stageNumber = 1;
    int difficulty = 2;  // 1 easy, 2 normal, 3 hard, 4 carnival
    int playerMode = 0;  // 0 both characters, 1 vorsk alone, 2 tavik alone
};

struct StageSelectState {
    StageChoice current;
    StageChoice saved;
    std::uint8_t startRequested = 0;
    std::uint8_t backToTitleRequested = 0;
};

// "stage1_normal", "stage2_hard_aloneVorsk", ...
std::string BuildStageName(const StageChoice& choice);

void ResetStageSelect(Game& g);
void EnterStageSelect(Game& g);
void LeaveStageSelect(Game& g);
void UpdateStageSelect(Game& g);
void DrawStageSelect(Game& g);

}  // namespace mf
