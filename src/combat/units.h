// Units: every combatant on the field (the enemies, the boss bodies, the two player characters
// and tavik's corpse). A unit definition is read once per stage from data\gameDetail\unit\;
// a live unit is one of them spawned at a place and a level. The live list is kept in
// ascending y order, which is both the drawing order (lower units in front) and what the
// neighbour searches walk.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "combat/band_index.h"
#include "combat/bullets.h"
#include "combat/effects.h"
#include "combat/weapons.h"
#include "core/live_list.h"
#include "core/types.h"
#include "media/graphics.h"

namespace mf {

struct Media;
struct WallGrid;
struct Unit;
struct UnitWorld;

// The kinds the game tells apart (a definition holds its kind as read, any number); any other
// kind acts like an enemy without being sought by weapons or counted as one left.
enum UnitKind : int { kUnitKindPlayer = 0, kUnitKindEnemy = 1, kUnitKindNoLifeBar = 16 };

// Player numbers passed with damage and experience.
enum PlayerNumber : int { kPlayerNone = 0, kPlayerVorsk = 1, kPlayerTavik = 2 };

// What a unit routine works with.
struct UnitContext {
    Media& media;
    EffectSystem& effects;
    const WallGrid& walls;
    UnitWorld& world;
};

using UnitRoutine = void (*)(UnitContext& cx, Unit& unit);

// Parameters for the movement and boss routines; movement reads the three reals of block 0.
struct AiRoutineData {
    int ints[3] = {};
    float reals[3] = {};
    Pose pose;
};

struct UnitDef {
    bool loaded = false;  // a slot is free while this is false
    bool opened = false;
    char name[96] = {};
    int kind = 0;
    AnimationSet animationSet;
    int baseLife = 0;
    int baseMaxLife = 0;
    int baseDefence = 0;
    int startExperience = 0;
    int baseExperience = 0;
    int lifeGrowth = 0;
    int maxLifeGrowth = 0;
    int defenceGrowth = 0;
    int experienceGrowth = 0;
    UnitRoutine movementRoutine = nullptr;
    UnitRoutine weaponRoutine = nullptr;
    UnitRoutine offScreenRoutine = nullptr;
    AiRoutineData aiData[3];
    float radius = 0.0f;
    float initialSpeed = 0.0f;
    WeaponState weapon;
    int scoreValue = 10;
    int dropFoodKind = 0;
    int dropCount = 1;
    bool dropsWeapon = false;
    float weaponDropChance = 0.0f;
    bool floating = false;  // ignores walls; never the other unit of a separation push
    EffectRef appearEffect;
    EffectRef deathEffect;
    float deathDust = 0.2f;
};

struct Unit {
    bool used = false;
    bool dead = false;  // removed at the start of the next unit update
    // The flag, the place and the definition come first, together: a neighbour search reads
    // just these of every unit it looks at.
    Pose pose;
    const UnitDef* def = nullptr;
    AnimationSetPlayer animation;
    int level = 1;
    int life = 0;
    int maxLife = 0;
    int defence = 0;
    int experience = 0;
    int experienceValue = 0;  // needed for the next level; also what the killer gains
    float radius = 0.0f;
    WeaponState weapon;
    int scoreValue = 0;
    int dropFoodKind = 0;
    int dropCount = 0;
    bool dropsWeapon = false;
    float weaponDropChance = 0.0f;
    int alpha = 255;
    bool notYetOnScreen = true;
    std::uint32_t framesOffScreen = 0;
    bool wallContact = false;
    bool damagedThisFrame = false;
    UnitRoutine movementRoutine = nullptr;
    UnitRoutine weaponRoutine = nullptr;
    UnitRoutine offScreenRoutine = nullptr;
};

constexpr int kUnitDefSlots = 256;
// The two player characters as the units see them. vorsk is a standalone unit, never in the
// live list; tavik's unit (and later its corpse) is in it.
struct PlayerUnits {
    bool vorskPresent = false;
    bool vorskDown = true;
    Unit vorsk;
    bool tavikPresent = false;
    bool tavikDead = true;
    Handle tavik;
    EffectRef levelUpEffect;  // shown when a character levels up
};

// What a unit's death and a character's hurt mean to the rest of the game: score, drops and the
// kill count belong to the play, the hurt display to the characters. Unset hooks do nothing.
struct UnitHooks {
    std::function<void(const Pose& where, int score)> awardScore;
    std::function<void(int kind, const Pose& where)> spawnFood;
    std::function<void(const WeaponState& weapon, const Pose& where)> spawnWeapon;
    std::function<void()> countKill;
    std::function<void(int player)> characterHurt;
};

// No stage comes near this (stage 1 on carnival peaks at a few hundred); a broken one (a spawn
// count in the millions) stops here instead of eating memory, and units piled on one spot push
// each other apart in a fraction of a second per frame instead of minutes. The characters and
// tavik's corpse are let in beyond it.
constexpr std::size_t kMaxLiveUnits = 4096;
// How many units the live list makes room for when a stage starts: all there can be, so the list
// never moves while a unit routine or a bullet holds one of its units.
constexpr std::size_t kUnitReserve = kMaxLiveUnits + 16;

// The combat world: units with their definitions, the characters' units, and the weapons and
// bullets they fight with.
struct UnitWorld {
    UnitDef defs[kUnitDefSlots];
    WeaponTable weapons;     // loaded when the main game starts, before any unit definition
    BulletTable bulletDefs;  // loaded before the weapons
    BulletList bullets;
    LiveList<Unit> live;
    BandIndex bands;
    PlayerUnits players;
    UnitHooks hooks;
    bool dark = false;          // units far from the characters fade out
    std::uint32_t spawned = 0;  // units other than the characters spawned since the last clear
    // Off: neighbour searches walk the whole stretch of the list, as the rules describe them
    // (kept for the tests and benchmarks that compare the two).
    bool fastScan = true;
};

// --- Definitions ---------------------------------------------------------------------------

void ClearUnitDef(Media& m, UnitDef& def);
// 0, or -1 when the file is missing or has no "#DATA" (the slot then stays free). The weapon it
// names is bound among the loaded weapon definitions.
int LoadUnitDef(Media& m, const EffectSystem& fx, const WeaponTable& weapons, UnitDef& def,
                const char* name);
// The first loaded definition of that name, or null.
const UnitDef* FindUnitDef(const UnitWorld& world, const char* name);
// The first free definition slot, or null.
UnitDef* FreeUnitDefSlot(UnitWorld& world);

// --- Live units ----------------------------------------------------------------------------

void InitUnit(const UnitDef* def, int level, Unit& unit);
// Appends a unit at the end of the live list (the caller's speed is replaced by the
// definition's) and shows its appear effect. Nothing is spawned without a loaded definition,
// nor once kMaxLiveUnits units live.
Handle SpawnUnit(Media& m, EffectSystem& fx, UnitWorld& world, const Pose& pose, const UnitDef* def,
                 int level);
// Empties the live list and every definition slot.
void ClearUnits(Media& m, UnitWorld& world);

// The characters still in the fight: vorsk up, tavik alive; null otherwise.
Unit* LivingVorsk(UnitWorld& world);
Unit* LivingTavik(UnitWorld& world);
// The nearest of them by squared distance, vorsk on a tie; null when neither is up.
Unit* NearestPlayer(UnitWorld& world, float x, float y);

// --- Behaviour -----------------------------------------------------------------------------

// The movement routine of a number (1, 2, 5, 10, 11, 12, 20, 30, 40), or null.
UnitRoutine MovementRoutineFor(int number);
// The numbers MovementRoutineFor knows, for the data checker.
std::vector<int> MovementRoutineNumbers();
UnitRoutine WeaponFiringRoutine();
UnitRoutine LeaveScreenRoutine();

// Removes the dead, ticks every unit, sorts by y, rebuilds the band index and pushes
// overlapping units apart.
void UpdateUnits(Media& m, EffectSystem& fx, const WallGrid& walls, UnitWorld& world);
void UnitTick(UnitContext& cx, Unit& unit);
void PushOutOfWalls(const WallGrid& walls, Unit& unit);
void RemoveWhenLeftScreen(UnitContext& cx, Unit& unit);
int DarknessAlpha(UnitWorld& world, float x, float y);

void DamageUnit(Media& m, EffectSystem& fx, UnitWorld& world, int attack, Unit& unit, int player);
void KillUnit(Media& m, EffectSystem& fx, UnitWorld& world, Unit& unit, int player);
void AddUnitExperience(Media& m, EffectSystem& fx, UnitWorld& world, int amount, Unit& unit);

Unit* FindNearestEnemy(UnitWorld& world, const Unit& self);
bool AnyEnemyAlive(const UnitWorld& world);
Unit* FindTavikUnit(UnitWorld& world);
// Live units of kind 1 not flagged dead.
int CountLiveEnemies(const UnitWorld& world);

// --- Drawing -------------------------------------------------------------------------------

void DrawUnits(Media& m, UnitWorld& world);
void DrawUnitLifeBars(Media& m, UnitWorld& world);

}  // namespace mf
