/*
 * Runs a stage's timed script, where each command's handler is called in two modes. It is called
 * once with kScriptBind when AppendScriptCommand stores the command, to look up its generator,
 * weapon or boss and parse its number arguments into it, then with kScriptRun each time the
 * command comes due. StartScript sorts the stored commands by time into the running list,
 * RunScript runs those due and files the copies that re-arming commands leave in rearmed, and
 * ClearScript empties every list.
 */
#include "game/stage_script.h"

#include <algorithm>
#include <cstring>

#include "combat/effects.h"
#include "core/routine_table.h"
#include "game/main_game.h"
#include "game/session.h"
#include "game/stage.h"
#include "game/staging.h"
#include "media/field.h"
#include "media/sound.h"
#include "media/tagged_file.h"
#include "platform/random_source.h"

namespace mf {

namespace {

// Arguments are read as numbers from the start of the line (no "=" splitting).
int IntArgument(const ScriptCommand& c, int i) { return ParseIntText(c.arguments[i].text); }
const char* TextArgument(const ScriptCommand& c, int i) { return c.arguments[i].text; }

// Visits generators from the front and stops at the first unused record, so it relies on the table
// being filled without gaps.
template <class Fn>
void ForEachGenerator(MainGameState& game, Fn fn) {
    for (UnitGenerator& g : game.generators.records) {
        if (!g.used) break;
        fn(g);
    }
}

// The first generator whose label is argument 0 and whose unit name is argument 1; with none, the
// pointer stays null and the run step does nothing.
void BindGenerator(MainGameState& game, ScriptCommand& c) {
    c.generator = FindGenerator(game.generators, TextArgument(c, 0), TextArgument(c, 1));
}

// --- Generators --------------------------------------------------------------------------

void StartGenerator(Session&, MainGameState& game, ScriptCommand& c, int mode) {
    // Binding only looks the generator up; the switch itself happens at run time.
    if (mode == kScriptBind) return BindGenerator(game, c);
    if (c.generator) c.generator->active = true;
}

void StopGenerator(Session&, MainGameState& game, ScriptCommand& c, int mode) {
    if (mode == kScriptBind) return BindGenerator(game, c);
    if (c.generator) c.generator->active = false;
}

void StartAll(Session&, MainGameState& game, ScriptCommand&, int mode) {
    if (mode == kScriptRun) ForEachGenerator(game, [](UnitGenerator& g) { g.active = true; });
}

void StopAll(Session&, MainGameState& game, ScriptCommand&, int mode) {
    if (mode == kScriptRun) ForEachGenerator(game, [](UnitGenerator& g) { g.active = false; });
}

// Unlike commands 1 and 2, these reach every generator with the name, not just the first match of
// label and unit together.
void SetActiveByLabel(MainGameState& game, const ScriptCommand& c, bool active) {
    ForEachGenerator(game, [&](UnitGenerator& g) {
        if (NameEquals(g.label, TextArgument(c, 0))) g.active = active;
    });
}

void SetActiveByUnit(MainGameState& game, const ScriptCommand& c, bool active) {
    ForEachGenerator(game, [&](UnitGenerator& g) {
        if (NameEquals(g.unitName, TextArgument(c, 0))) g.active = active;
    });
}

void StartLabel(Session&, MainGameState& game, ScriptCommand& c, int mode) {
    if (mode == kScriptRun) SetActiveByLabel(game, c, true);
}
void StopLabel(Session&, MainGameState& game, ScriptCommand& c, int mode) {
    if (mode == kScriptRun) SetActiveByLabel(game, c, false);
}
void StartUnit(Session&, MainGameState& game, ScriptCommand& c, int mode) {
    if (mode == kScriptRun) SetActiveByUnit(game, c, true);
}
void StopUnit(Session&, MainGameState& game, ScriptCommand& c, int mode) {
    if (mode == kScriptRun) SetActiveByUnit(game, c, false);
}

void SpawnNow(Session& s, MainGameState& game, ScriptCommand& c, int mode) {
    if (mode == kScriptBind) return BindGenerator(game, c);
    if (c.generator) SpawnFromGenerator(s, game, *c.generator);
}

// Arguments are label, unit name and level; resetting levelCounter makes the next level-up come a
// full levelPeriod after the change.
void SetLevel(Session&, MainGameState& game, ScriptCommand& c, int mode) {
    if (mode == kScriptBind) {
        BindGenerator(game, c);
        c.value = IntArgument(c, 2);
        return;
    }
    if (c.generator) {
        c.generator->level = c.value;
        c.generator->levelCounter = 0;
    }
}

// Argument 0 is the level; unlike command 10 this leaves each generator's levelCounter as it is.
void SetLevelAll(Session&, MainGameState& game, ScriptCommand& c, int mode) {
    if (mode == kScriptBind) {
        c.value = IntArgument(c, 0);
        return;
    }
    ForEachGenerator(game, [&](UnitGenerator& g) { g.level = c.value; });
}

void SetLevelLabel(Session&, MainGameState& game, ScriptCommand& c, int mode) {
    if (mode == kScriptBind) {
        c.value = IntArgument(c, 1);
        return;
    }
    ForEachGenerator(game, [&](UnitGenerator& g) {
        if (NameEquals(g.label, TextArgument(c, 0))) g.level = c.value;
    });
}

void SetLevelUnit(Session&, MainGameState& game, ScriptCommand& c, int mode) {
    if (mode == kScriptBind) {
        c.value = IntArgument(c, 1);
        return;
    }
    ForEachGenerator(game, [&](UnitGenerator& g) {
        if (NameEquals(g.unitName, TextArgument(c, 0))) g.level = c.value;
    });
}

// TickGenerator spawns once the counter reaches spawnInterval, so with an interval of 60 a value
// of 59 spawns on the next tick and 0 restarts the full wait; a negative value becomes a large
// unsigned count and also spawns on the next tick.
void SetCounter(Session&, MainGameState& game, ScriptCommand& c, int mode) {
    if (mode == kScriptBind) {
        BindGenerator(game, c);
        c.value = IntArgument(c, 2);
        return;
    }
    if (c.generator) c.generator->spawnCounter = static_cast<std::uint32_t>(c.value);
}

void SetCounterAll(Session&, MainGameState& game, ScriptCommand& c, int mode) {
    if (mode == kScriptBind) {
        c.value = IntArgument(c, 0);
        return;
    }
    ForEachGenerator(
        game, [&](UnitGenerator& g) { g.spawnCounter = static_cast<std::uint32_t>(c.value); });
}

void SetCounterLabel(Session&, MainGameState& game, ScriptCommand& c, int mode) {
    if (mode == kScriptBind) {
        c.value = IntArgument(c, 1);
        return;
    }
    ForEachGenerator(game, [&](UnitGenerator& g) {
        if (NameEquals(g.label, TextArgument(c, 0)))
            g.spawnCounter = static_cast<std::uint32_t>(c.value);
    });
}

void SetCounterUnit(Session&, MainGameState& game, ScriptCommand& c, int mode) {
    if (mode == kScriptBind) {
        c.value = IntArgument(c, 1);
        return;
    }
    ForEachGenerator(game, [&](UnitGenerator& g) {
        if (NameEquals(g.unitName, TextArgument(c, 0)))
            g.spawnCounter = static_cast<std::uint32_t>(c.value);
    });
}

void SetSpawnCountAll(Session&, MainGameState& game, ScriptCommand& c, int mode) {
    if (mode == kScriptBind) {
        c.value = IntArgument(c, 0);
        return;
    }
    ForEachGenerator(game, [&](UnitGenerator& g) { g.spawnCount = c.value; });
}

// A copy of the command, due again period frames from now.
void Rearm(MainGameState& game, const ScriptCommand& c, int period) {
    // The copy keeps its handler and bound values; done is cleared so the erase after the pass
    // keeps it.
    ScriptCommand copy = c;
    copy.done = false;
    copy.time = WrapAdd(game.script.now, period);
    game.script.rearmed.push_back(copy);
}

// Argument 0 is the period: each generator gets its own draw to be on or off, and the command
// re-arms, so it repeats for the rest of the stage.
void RandomSwitch(Session& s, MainGameState& game, ScriptCommand& c, int mode) {
    if (mode == kScriptBind) {
        c.value = IntArgument(c, 0);
        return;
    }
    ForEachGenerator(game, [&](UnitGenerator& g) { g.active = s.random.Random(1) == 1; });
    Rearm(game, c, c.value);
}

// Argument 0 is the step added to spawnCount, argument 1 the period before it repeats.
void Grow(Session&, MainGameState& game, ScriptCommand& c, int mode) {
    if (mode == kScriptBind) {
        c.value = IntArgument(c, 0);
        c.value2 = IntArgument(c, 1);
        return;
    }
    // The walk stops at the first generator marked by command 56: with A, B (marked) and C and a
    // step of 2, only A's spawnCount rises.
    for (UnitGenerator& g : game.generators.records) {
        if (!g.used || g.growthStop) break;
        g.spawnCount = WrapAdd(g.spawnCount, c.value);
    }
    Rearm(game, c, c.value2);
}

void MarkGrowthStop(Session&, MainGameState& game, ScriptCommand& c, int mode) {
    if (mode == kScriptBind) {
        BindGenerator(game, c);
        c.value = IntArgument(c, 2);
        return;
    }
    // Argument 2 of 1 sets the mark; any other number clears it.
    if (c.generator) c.generator->growthStop = c.value == 1;
}

// --- Music, the field, dust, sounds: the cues the story show knows too; the clear rule --------

// Once the stage is decided its music is fading for the result screen, which waits for the
// silence: the script's music cues no longer start or slow it.
bool MusicCue(int number) { return number == 300 || number == 310; }

void Cue(Session& s, MainGameState& game, ScriptCommand& c, int mode) {
    if (mode == kScriptBind) {
        BindStagingCue(s, c.number, c.arguments, CueNumbers::kPlain, c.cue);
    } else if (!(MusicCue(c.number) && game.outcome != kInPlay)) {
        // Cues other than 300 and 310 still run once the outcome is decided.
        RunStagingCue(s, c.number, c.cue);
    }
}

void SetClearRule(Session&, MainGameState& game, ScriptCommand& c, int mode) {
    if (mode == kScriptBind) {
        c.value = IntArgument(c, 0);
        return;
    }
    game.clearRule = c.value;
}

// "vorsk" is player 1, "tavik" player 2; any other name is no character.
int CharacterNumber(const char* name) {
    if (std::strcmp(name, "vorsk") == 0) return kPlayerVorsk;
    if (std::strcmp(name, "tavik") == 0) return kPlayerTavik;
    return kPlayerNone;
}

void PlaceCharacterCommand(Session& s, MainGameState& game, ScriptCommand& c, int mode) {
    if (mode == kScriptBind) {
        // Argument 0 names the character; argument 1 is parsed into the pose by ParseValueQuad.
        c.value = CharacterNumber(TextArgument(c, 0));
        ParseValueQuad(c.arguments[1], c.pose);
        return;
    }
    if (c.value != kPlayerNone) PlaceCharacter(s, game, c.value, c.pose);
}

// A fresh level-1 weapon of the named definition into the character's slot, unless the slot
// holds one already.
void HandOutWeapon(Session&, MainGameState& game, ScriptCommand& c, int mode) {
    if (mode == kScriptBind) {
        c.value = CharacterNumber(TextArgument(c, 0));
        // The weapon is looked up among the definitions loaded for the stage's units, so those
        // must be loaded before the script is appended.
        c.weapon = FindWeaponDef(game.units.weapons, TextArgument(c, 1));
        return;
    }
    if (c.value == kPlayerNone || c.weapon == nullptr) return;
    WeaponSlot* slot = CharacterSlot(game, c.value);
    const Unit* owner = CharacterUnit(game, c.value);
    // Without a slot or owning unit for the character the command does nothing.
    if (slot == nullptr || owner == nullptr) return;
    WeaponState fresh;
    BindWeaponDef(fresh, *c.weapon);
    EquipWeapon(game, *slot, *owner, fresh);
}

// A boss appears where the pose says.
void BringBoss(Session& s, MainGameState& game, ScriptCommand& c, int mode) {
    if (mode == kScriptBind) {
        // The boss is found among the bosses LoadStage already loaded; every run spawns from the
        // same record.
        c.boss = FindBoss(game.bosses, TextArgument(c, 0));
        ParseValueQuad(c.arguments[1], c.pose);
        return;
    }
    if (c.boss == nullptr) return;
    UnitContext cx{s, s.effects, s.walls, game.units};
    SpawnBoss(cx, c.pose, *c.boss);
}

// Times compare unsigned, so -1 counts as 4294967295 and sorts after every non-negative time;
// RunScript compares the same way.
bool EarlierTime(const ScriptCommand& a, const ScriptCommand& b) {
    return static_cast<std::uint32_t>(a.time) < static_cast<std::uint32_t>(b.time);
}

}  // namespace

// The commands of a stage script besides the staging cues; any other number does nothing.
constexpr NumberedRoutine<ScriptRoutine> kScriptRoutines[] = {
    {1, &StartGenerator},
    {2, &StopGenerator},
    {3, &StartAll},
    {4, &StopAll},
    {5, &StartLabel},
    {6, &StopLabel},
    {7, &StartUnit},
    {8, &StopUnit},
    {9, &SpawnNow},
    {10, &SetLevel},
    {11, &SetLevelAll},
    {12, &SetLevelLabel},
    {13, &SetLevelUnit},
    {20, &SetCounter},
    {21, &SetCounterAll},
    {22, &SetCounterLabel},
    {23, &SetCounterUnit},
    {31, &SetSpawnCountAll},
    {50, &RandomSwitch},
    {55, &Grow},
    {56, &MarkGrowthStop},
    {70, &BringBoss},
    {100, &PlaceCharacterCommand},
    {110, &HandOutWeapon},
    {500, &SetClearRule},
};

ScriptRoutine ScriptRoutineFor(int number) {
    // Staging cue numbers are tried first, so they win over any table entry with the same number;
    // AppendScriptCommand skips a null handler.
    if (IsStagingCue(number)) return &Cue;
    return RoutineOf<ScriptRoutine>(kScriptRoutines, number);
}

std::vector<int> ScriptCommandNumbers() {
    // Staging cues first, then the table in its own order; nothing is sorted or deduplicated.
    std::vector<int> numbers = StagingCueNumbers();
    for (int n : NumbersOf<ScriptRoutine>(kScriptRoutines)) numbers.push_back(n);
    return numbers;
}

void AppendScriptCommand(Session& s, MainGameState& game, const ScriptCommand& command) {
    game.script.loaded.push_back(command);
    // Binding works on the stored copy, so what it resolves travels with the command into the
    // running list.
    ScriptCommand& c = game.script.loaded.back();
    c.handler = ScriptRoutineFor(c.number);
    if (c.handler != nullptr) c.handler(s, game, c, kScriptBind);
}

void StartScript(StageScript& script) {
    script.running.clear();
    script.rearmed.clear();
    // A stable sort keeps file order among commands with the same time, so they run in file order.
    std::stable_sort(script.loaded.begin(), script.loaded.end(), &EarlierTime);
    script.running = script.loaded;
    script.now = 0;
}

void RunScript(Session& s, MainGameState& game, int frame) {
    StageScript& script = game.script;
    script.now = frame;
    const std::uint32_t now = static_cast<std::uint32_t>(frame);
    // Copies that re-arming commands make wait until this pass is over: one due again at once
    // (a period below 1) runs in the next frame, never in a loop within this one.
    for (ScriptCommand& c : script.running) {
        // The list is sorted, so the first command not yet due ends the pass; with times 0, 0 and
        // 60, frame 0 runs the first two and frame 60 the third.
        if (static_cast<std::uint32_t>(c.time) > now) break;
        if (c.handler != nullptr) c.handler(s, game, c, kScriptRun);
        c.done = true;
    }
    std::erase_if(script.running, [](const ScriptCommand& c) { return c.done; });
    for (const ScriptCommand& copy : script.rearmed) {
        const auto at =
            std::upper_bound(script.running.begin(), script.running.end(), copy, &EarlierTime);
        script.running.insert(at, copy);
    }
    script.rearmed.clear();
}

void ClearScript(StageScript& script) {
    script.loaded.clear();
    script.running.clear();
    script.rearmed.clear();
    script.now = 0;
}

}  // namespace mf
