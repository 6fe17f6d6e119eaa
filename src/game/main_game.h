// The main-game scene: where a stage is played. It sets every gameplay subsystem up when the
// scene is entered, tears them down when it is left, and fixes the order in which they are
// updated and drawn each frame.
#pragma once

#include <cstdint>
#include <string>

#include "combat/bosses.h"
#include "combat/units.h"
#include "game/characters.h"
#include "game/current_play.h"
#include "game/hud.h"
#include "game/items.h"
#include "game/result_screen.h"
#include "game/save_files.h"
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
    ResultScreen result;
    StageTitleIntro intro;
    bool leaveToStageSelect = false;
    bool leaveToStory = false;

    StageChoice choice;  // what the stage select chose; set before the scene is entered
    // A stage file named on the command line that no choice builds; empty: the choice's name.
    std::string forcedStageName;
    std::uint32_t decidedAt = 0;  // the stage clock when the outcome was decided
    StageRecord stage;
    GeneratorTable generators;
    StageScript script;
    UnitWorld units;
    BossTable bosses;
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
// Fails the stage when the character that must survive has fallen, then clears it when the clear
// rule holds (a clear in the same frame wins), and starts the result screen.
void DecideOutcome(Session& s, MainGameState& game);
// Files the play into the records under the name its previous record was looked up by.
void FileResult(Session& s, MainGameState& game);
// The record merge itself: the first record in use with this name keeps the better score and
// kill count and learns of a clear; a new name takes the first free record; with all of them in
// use the play is not filed.
void FileResult(RecordTable& records, const char* name, int score, int kills, bool cleared);
// The bosses' step, with the generator switch their routines throw.
void TickBosses(Session& s, MainGameState& game);
// The life gauges of the bosses on the field, drawn after the display.
void DrawBossGauges(Session& s, MainGameState& game);
// Every boss loaded for the stage has fallen (true while none was loaded).
bool AllBossesDefeated(const MainGameState& game);
// The name of the stage file the scene plays: the forced one, or the one the choice builds.
std::string PlayedStageName(const MainGameState& game);
// Escape pauses the stage only while it is being played.
bool MainGameMayPause(const MainGameState& game);

}  // namespace mf
