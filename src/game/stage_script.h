// The stage script: timed commands from the stage file that start and stop generators, raise
// their levels and output, change the music, flash the screen, move the field's layers, raise
// dust, play sounds and set how the stage is cleared. Two commands re-arm themselves and so run
// again every period frames.
#pragma once

#include <cstdint>
#include <vector>

#include "core/types.h"
#include "game/staging.h"

namespace mf {

struct Session;
struct MainGameState;
struct Boss;
struct ScriptCommand;
struct UnitGenerator;
struct WeaponDef;

constexpr int kScriptBind = 1;
constexpr int kScriptRun = 2;

using ScriptRoutine = void (*)(Session& s, MainGameState& game, ScriptCommand& command, int mode);

struct ScriptCommand {
    bool used = false;
    bool done = false;
    int number = -1;
    int time = 0;  // compared as unsigned: a negative time never comes
    ScriptRoutine handler = nullptr;
    UnitGenerator* generator = nullptr;  // what a generator command found at binding
    NameField arguments[3];
    int value = 0;  // numbers of the generator commands; the character of 100 and 110
    int value2 = 0;
    Pose pose;                          // where 100 places its character
    const WeaponDef* weapon = nullptr;  // what 110 hands out
    Boss* boss = nullptr;               // who 70 brings in
    StagingCue cue;                     // music, flash, field layer, dust and sound commands
};

struct StageScript {
    std::vector<ScriptCommand> loaded;   // in file order, bound
    std::vector<ScriptCommand> running;  // still to run, in time order
    std::vector<ScriptCommand> rearmed;  // copies made by this frame's run
    int now = 0;
    std::uint32_t stageClock = 0;
};

// The routine of a command number, or null for a number the game does not know.
ScriptRoutine ScriptRoutineFor(int number);
// Every number ScriptRoutineFor binds, the staging cues included, for the data checker.
std::vector<int> ScriptCommandNumbers();

void AppendScriptCommand(Session& s, MainGameState& game, const ScriptCommand& command);
void StartScript(StageScript& script);
void RunScript(Session& s, MainGameState& game, int frame);
void ClearScript(StageScript& script);

}  // namespace mf
