#include "scenes/stage_select.h"

#include "shell/game.h"

namespace mf {

std::string BuildStageName(const StageChoice& choice) {
    static const char* const kDifficulty[] = {"_easy", "_normal", "_hard", "_carnival"};
    std::string name = "stage" + std::to_string(choice.stageNumber);
    if (choice.difficulty >= 1 && choice.difficulty <= 4) name += kDifficulty[choice.difficulty - 1];
    if (choice.playerMode == 1) name += "_aloneVorsk";
    if (choice.playerMode == 2) name += "_aloneTavik";
    return name;
}

void ResetStageSelect(Game& g) {
    g.stageSelect.current = StageChoice{};
    g.stageSelect.startRequested = 0;
}

void EnterStageSelect(Game& g) {
    g.stageSelect.current = g.stageSelect.saved;
    g.stageSelect.startRequested = 0;
    g.stageSelect.backToTitleRequested = 0;
}

void LeaveStageSelect(Game& g) { g.stageSelect.saved = g.stageSelect.current; }
void UpdateStageSelect(Game&) {}
void DrawStageSelect(Game&) {}

}  // namespace mf
