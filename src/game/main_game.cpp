#include "game/main_game.h"

#include "game/session.h"
#include "media/graphics.h"
#include "platform/platform.h"

namespace mf {

void StartMainGame(Session&, MainGameState& game) {
    game.leaveToStageSelect = 0;
    game.leaveToStory = 0;
}

void LoadStage(Session&, MainGameState&, const std::string&) {}

void FinishStageSetup(Session&, MainGameState& game) { game.outcome = kInPlay; }

void EndMainGame(Session&, MainGameState&) {}

void UpdateMainGame(Session& s, MainGameState& game) {
    // The leave flags become the frame loop's switch, made after this frame's draw.
    if (game.leaveToStageSelect) {
        RequestScene(s, kSceneStageSelect);
    } else if (game.leaveToStory) {
        RequestScene(s, kSceneStoryShow);
    }
}

void DrawMainGame(Session& s, MainGameState&) {
    SetBlend(s, kBlendAlpha, 255);
    s.platform.DrawRect(0, 0, kScreenWidth, kScreenHeight, 0, true);
}

bool MainGameMayPause(const MainGameState& game) { return game.outcome == kInPlay; }

}  // namespace mf
