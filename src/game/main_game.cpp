#include "game/main_game.h"

#include "media/graphics.h"
#include "platform/platform.h"
#include "shell/game.h"

namespace mf {

void StartMainGame(Game& g) {
    g.mainGame.leaveToStageSelect = 0;
    g.mainGame.leaveToStory = 0;
}

void LoadStage(Game&, const std::string&) {}

void FinishStageSetup(Game& g) { g.mainGame.outcome = kInPlay; }

void EndMainGame(Game&) {}

void UpdateMainGame(Game&) {}

void DrawMainGame(Game& g) {
    SetBlend(g, kBlendAlpha, 255);
    g.platform.DrawRect(0, 0, kScreenWidth, kScreenHeight, 0, true);
}

}  // namespace mf
