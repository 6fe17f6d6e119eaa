// The main-game scene: where a stage is played. It sets every gameplay subsystem up when the
// scene is entered, tears them down when it is left, and fixes the order in which they are
// updated and drawn each frame.
#pragma once

#include <cstdint>
#include <string>

#include "combat/units.h"
#include "game/characters.h"
#include "game/current_play.h"
#include "game/hud.h"
#include "game/items.h"
#include "game/stage.h"
#include "game/stage_intro.h"
#include "game/stage_script.h"

namespace mf {

struct Session;

// The fields below hold these as plain ints: the stage script sets the clear rule by number.
enum StageOutcome : int { kInPlay = 0, kCleared = 1, kFailed = 2 };
enum FailRule : int { kTavikMustSurvive = 1, kVorskMustSurvive = 2 };
enum ClearRule : int { kClearRuleNone = 0, kNoEnemiesLeft = 1, kAllBossesDefeated = 2 };

struct MainGameState {
    int outcome = kInPlay;
    int failRule = kTavikMustSurvive;
    int clearRule = kClearRuleNone;
    StageTitleIntro intro;
    std::uint8_t leaveToStageSelect = 0;
    std::uint8_t leaveToStory = 0;

    StageChoice choice;  // what the stage select chose; set before the scene is entered
    StageRecord stage;
    GeneratorTable generators;
    StageScript script;
    UnitWorld units;
    Characters characters;
    CurrentPlay play;
    HudState hud;
    ItemWorld items;
};

void StartMainGame(Session& s, MainGameState& game);
// LoadStage (name) is declared with the stage files.
void FinishStageSetup(Session& s, MainGameState& game);
void EndMainGame(Session& s, MainGameState& game);
void UpdateMainGame(Session& s, MainGameState& game);
void DrawMainGame(Session& s, MainGameState& game);
// Escape pauses the stage only while it is being played.
bool MainGameMayPause(const MainGameState& game);

}  // namespace mf
