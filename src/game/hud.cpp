#include "game/hud.h"

#include "game/main_game.h"
#include "game/session.h"

namespace mf {

void LoadHudGraphics(Session&, HudState&) {}
void LoadCharacterHud(Session&, HudState&) {}
void ReleaseHud(Session&, HudState&) {}

void LookUpPreviousRecord(Session&, MainGameState& game) {
    ResetCurrentPlay(game.play);
    game.play.isSet = 1;
    CopyName(game.play.name, game.stage.name.text);
}

void AwardScore(MainGameState& game, const Pose&, int points) {
    game.play.score = WrapAdd(game.play.score, points);
    game.play.scored = 1;
}

void CountKill(MainGameState& game) { game.play.killCount = WrapAdd(game.play.killCount, 1); }

void UpdateScoreDisplay(MainGameState&) {}
void DrawScorePopups(Session&, MainGameState&) {}
void DrawRateAndKills(Session&, MainGameState&) {}
void DrawCharacterHud(Session&, MainGameState&) {}

}  // namespace mf
