// Bosses: stationary giants built from ordinary parts. A boss's body is a live unit spawned from
// the boss's own unit definition; it carries up to three weapons, up to three extra animation
// sets played as passing poses, and up to three extra unit definitions it summons or leaves
// behind. A boss routine, chosen by number in the boss file (data\gameDetail\bossUnit\NAME.txt),
// cycles through timed phases: it switches the stage's generators off and on, fires, summons and
// strikes poses. When the body dies the boss sweeps every enemy off the field.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "combat/units.h"
#include "combat/weapons.h"
#include "core/live_list.h"
#include "media/graphics.h"

namespace mf {

constexpr int kBossSlots = 3;
constexpr int kBossExtras = 3;

struct Boss;

// What a boss routine works with besides the unit world: the switch of every generator in use.
struct BossContext {
    UnitContext& units;
    std::function<void(bool active)> setGeneratorsActive;
};

using BossRoutine = void (*)(BossContext& cx, Boss& boss);

// The phases of the routines.
enum BossPhase : int {
    kBossStart = 0,
    kBossPauseStart = 10,
    kBossPause = 11,
    kBossVolleyStart = 20,
    kBossVolley = 21,
    kBossShowStart = 30,
    kBossShow = 31,
};

struct Boss {
    bool loaded = false;
    bool defeated = false;  // the body died; the routine is over
    bool opened = false;
    char name[96] = {};
    UnitDef unitDef;  // the body's definition
    Handle unit;      // the body, once spawned
    int level = 0;
    Pose pose;  // where the body stands; pinned there every frame
    AnimationSet extraAnimations[kBossExtras];
    WeaponState weapons[kBossExtras];
    UnitDef extraUnits[kBossExtras];
    BossRoutine routine = nullptr;
    int phase = kBossStart;
    std::uint32_t phaseTimer = 0;
    std::uint32_t phaseLength = 0;
    AnimationSet* savedAnimation = nullptr;  // the body's own set while a pose plays
};

struct BossTable {
    Boss slots[kBossSlots];
};

// The routine of a number (1 pose on hurt, pause, volley, show; 10 summoner), or null.
BossRoutine BossRoutineFor(int number);
// The numbers BossRoutineFor knows, for the data checker.
std::vector<int> BossRoutineNumbers();

void ResetBoss(Media& m, Boss& boss);
// 0, or -1 when the file cannot be opened or has no "#DATA" (the slot stays free).
int LoadBoss(Media& m, const EffectSystem& fx, const WeaponTable& weapons, Boss& boss,
             const char* name);
// The first slot of that name, loaded or not, or null.
Boss* FindBoss(BossTable& table, const char* name);
void SpawnBoss(UnitContext& cx, const Pose& pose, Boss& boss);
// One frame of a loaded boss. A slot whose body was never spawned is left alone.
void BossTick(BossContext& cx, Boss& boss);
// Plays a passing pose on the body: its own set is kept to come back to.
void SwitchBossAnimation(UnitWorld& world, Boss& boss, AnimationSet& set);
// A real in 0..x in steps of 0.00001.
float RandomReal(Media& m, float x);
// The living body, or null once it was removed from the field.
Unit* BossBody(UnitWorld& world, Boss& boss);

}  // namespace mf
