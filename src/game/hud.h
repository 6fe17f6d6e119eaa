// The heads-up display and the play's score: score and best score at the top, the increase rate
// (the score multiplier) and the kill count in the top corners, each character's panel at its
// side, the love points at the bottom, and the points of each kill rising from where it fell.
// Every group fades while a character stands beneath it.
#pragma once

#include "core/types.h"
#include "game/current_play.h"

namespace mf {

struct Session;
struct MainGameState;

struct HudState {};

// Scene set-up: the rate and kill graphics (StartMainGame), and the pulses and pop-ups reset.
void LoadHudGraphics(Session& s, HudState& hud);
// The characters' panels' pictures and meters, loaded with the character effects; the band
// fades start at 255.
void LoadCharacterHud(Session& s, HudState& hud);
void ReleaseHud(Session& s, HudState& hud);

// The stage's record, when the stage is set up.
void LookUpPreviousRecord(Session& s, MainGameState& game);
// A kill's points (multiplied by the increase rate, which then rises) and its pop-up.
void AwardScore(MainGameState& game, const Pose& where, int points);
void CountKill(MainGameState& game);

void UpdateScoreDisplay(MainGameState& game);
void DrawScorePopups(Session& s, MainGameState& game);
void DrawRateAndKills(Session& s, MainGameState& game);
void DrawCharacterHud(Session& s, MainGameState& game);

}  // namespace mf
