// Weapons: what turns a unit into a shooter. Every frame a weapon counts down to its next shot,
// looks for a target in range and, when there is one, fires its bullet (or a fan of them) from
// the edge of its owner's body. Definitions come from data\gameDetail\weapon\ and are loaded
// once when the main game starts, after the bullets they name and before the units that carry
// them.
#pragma once

#include <cstdint>
#include <vector>

#include "combat/effects.h"
#include "media/sound.h"

namespace mf {

struct BulletDef;
struct BulletTable;
struct EffectSystem;
struct Media;
struct Unit;
struct UnitContext;
struct WeaponState;

// A shot routine fires at the target's centre (tx, ty) from the owner's edge.
using ShotRoutine = void (*)(UnitContext& cx, const WeaponState& weapon, const Unit& owner,
                             float tx, float ty);

struct WeaponDef {
    bool loaded = false;  // a slot is free while this is false
    bool opened = false;
    char name[96] = {};
    const BulletDef* bullet = nullptr;  // null: the name was not a loaded bullet; it never fires
    int interval = 0;                   // frames from one shot to the next
    float range = 0.0f;
    float spread = 0.0f;  // each shot strays by up to half of it either way
    int levelExperienceBase = 100;
    int levelExperienceGrowth = 10;
    ShotRoutine shotRoutine = nullptr;
    bool usesReload = false;
    int reloadTime = 1;  // frames without a shot before the magazine is full again
    int magazine = 16;
    int ways = 1;  // bullets of a fan
    float wayStep = 0.0f;
    int itemMark = -1;  // cell of the item-mark strip, -1 none
    EffectRef fireEffect;
    SoundRef sound;
};

constexpr int kWeaponSlots = 128;

struct WeaponTable {
    WeaponDef defs[kWeaponSlots];
};

// Which way a weapon or a bullet faces: side 0 aims at enemies and hurts every unit that is not
// a player character; any other side aims at the player characters and hurts only them.
enum CombatSide : int { kPlayerSide = 0, kEnemySide = 1 };

// A carried weapon. Its owner is the unit that carries it (a unit's own, or a character's slot)
// and is handed to WeaponTick.
struct WeaponState {
    bool armed = false;
    const WeaponDef* def = nullptr;
    int level = 1;
    int experience = 0;       // towards the next weapon level (the characters' weapons)
    int experienceValue = 0;  // needed for the next level
    std::uint32_t cooldown = 0;
    std::uint32_t interval = 0;
    std::uint32_t reloadTimer = 0;
    std::uint32_t reloadTime = 0;
    int shotsFired = 0;  // since the magazine was last full
    ShotRoutine shotRoutine = nullptr;
    // The target the last ready tick found: whether there was one, and its centre.
    bool hasTarget = false;
    float targetX = 0.0f;
    float targetY = 0.0f;
    int targetSide = kEnemySide;
    int ownerPlayer = 0;  // 0 none, 1 vorsk, 2 tavik: whose kills give experience
    bool firing = false;  // the last ready tick had a target and a shot routine
};

inline void ResetWeaponState(WeaponState& weapon) { weapon = WeaponState{}; }

// Every slot back to its defaults (run when the main game ends).
void ClearWeaponDefs(WeaponTable& table);
// Reads data\gameDetail\weapon\_slotList.txt and loads each name into the next free slot; a
// failed load takes no slot. The bullet definitions must be loaded already.
void LoadWeaponDefs(Media& m, const EffectSystem& fx, const BulletTable& bullets,
                    WeaponTable& table);
// One slot back to its defaults.
void ResetWeaponDef(WeaponDef& def);
// 0, or -1 when the file is missing or has no "#DATA" (the slot then stays free).
int LoadWeaponDef(Media& m, const EffectSystem& fx, const BulletTable& bullets, WeaponDef& def,
                  const char* name);
// The first loaded definition of that name, walking from the first slot while slots are loaded.
const WeaponDef* FindWeaponDef(const WeaponTable& table, const char* name);
// Arms the state with the first loaded definition of that name: 0, or -1 (state unchanged).
int BindWeapon(WeaponState& state, const WeaponTable& table, const char* name);
// Arms the state with a definition as BindWeapon does (level, experience, side, owner player
// and firing kept).
void BindWeaponDef(WeaponState& state, const WeaponDef& def);
// The shot routine of a number (1, 2, 10), or null.
ShotRoutine ShotRoutineFor(int number);
// The numbers ShotRoutineFor knows, for the data checker.
std::vector<int> ShotRoutineNumbers();

// One frame of a carried weapon: cooldown, reload, target and shot.
void WeaponTick(UnitContext& cx, WeaponState& weapon, const Unit& owner);
// The nearest target in range for the weapon's side, or null.
Unit* FindWeaponTarget(UnitContext& cx, const WeaponState& weapon, const Unit& owner);

}  // namespace mf
