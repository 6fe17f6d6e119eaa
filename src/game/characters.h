// The two player characters. vorsk flies after the pointer; tavik walks by the direction keys.
// Neither aims: each fires the weapon in its slot at the nearest enemy in range by itself.
// Their units, and whether each is present, down or dead, live in the combat world (the units
// chase them and the bullets hurt them there); this is the rest: definitions, weapon slots,
// revival, love points and the measures the display and the items read.
#pragma once

#include <cstdint>

#include "combat/effects.h"
#include "combat/units.h"
#include "combat/weapons.h"
#include "media/graphics.h"

namespace mf {

struct Session;
struct MainGameState;

// A value that jumps to its peak on an event and settles back towards its target.
struct Pulse {
    float target = 0.0f;
    float peak = 1.0f;
    float rate = 0.08f;
    float value = 0.0f;
};
inline void StepPulse(Pulse& p) { p.value += (p.target - p.value) * p.rate; }
inline void FirePulse(Pulse& p) { p.value = p.peak; }

// A character's inventory: one weapon, and the pulse the display shows when it levels up.
struct WeaponSlot {
    WeaponState weapon;
    Pulse pulse;
};

struct VorskCharacter {
    UnitDef definition;
    std::uint32_t revivalCounter = 0;
    std::uint32_t revivalFrames = 1200;
    WeaponSlot slot;
    int currentSlot = 0;
    int slotCount = 1;
    std::uint32_t dumpHold = 0;
    // Where vorsk stood before its last move.
    float previousX = 0.0f;
    float previousY = 0.0f;
    std::uint32_t previousReserved = 0;
};

struct TavikCharacter {
    UnitDef definition;
    UnitDef corpseDefinition;
    Unit snapshot;  // the unit as it was placed, and as it fell
    WeaponSlot slot;
    int currentSlot = 0;
    int slotCount = 1;
    std::uint32_t dumpHold = 0;
};

// What the two share and what is measured between them every frame.
struct CharacterPair {
    float distanceSquared = 0.0f;
    int equippedCount = 0;  // characters whose slot holds a weapon
    Pulse foodPulse{0.0f, 1.0f, 0.88f, 0.0f};
    Pulse tavikHurtPulse;
    Pulse vorskHurtPulse;
    int mouseX = 0;
    int mouseY = 0;
    float vorskMoveSquared = 0.0f;  // squared length of vorsk's last move
};

// The effects the characters show: their own pictures, and those looked up in the stage's
// effect table (absent ones are not shown). The character level-up effect is the combat
// world's (units level up there).
struct CharacterEffects {
    EffectGraphic auraNear;    // "loveAura2"
    EffectGraphic auraMiddle;  // "loveAura1"
    EffectGraphic auraFar;     // "loveAura0"
    EffectGraphic weaponCharge;
    EffectGraphic vorskTail;
    EffectRef weaponLevelUp;
    EffectRef vorskDown;
    EffectRef vorskRevived;
    EffectRef foodEaten;
    EffectRef weaponPickedUp;
    EffectRef weaponDumped;
    EffectRef tavikBreaks;
    PlainImage darkLight;  // around each character on a dark stage
};

struct Characters {
    VorskCharacter vorsk;
    TavikCharacter tavik;
    int lovePoints = 0;
    int loveTicks = 0;  // every 180 cost one love point
    CharacterPair pair;
    CharacterEffects effects;
};

constexpr float kVorskEase = 0.24f;  // share of the way to the pointer flown each frame

// Scene set-up: vorsk first, then tavik.
void LoadVorsk(Session& s, MainGameState& game);
void LoadTavik(Session& s, MainGameState& game);
// Stage set-up: who plays, tavik's unit, the effects, love points and the fail rule.
void PlaceCharacters(Session& s, MainGameState& game, bool tavikAllowed, bool vorskAllowed);
// Releases the characters' own pictures.
void ReleaseCharacters(Session& s, MainGameState& game);

// The frame, in the main game's order.
void UpdatePairMeasures(Session& s, MainGameState& game);
// Love points into weapon experience while the charge controls are held (tavik first).
void ChargeWeapons(Session& s, MainGameState& game);
void UpdateVorsk(Session& s, MainGameState& game);
void UpdateTavik(Session& s, MainGameState& game);
// Standing close heals both while either is hurt, spending love points.
void LoveAuraHeal(Session& s, MainGameState& game);
void DrawCharacters(Session& s, MainGameState& game);

// After damage lowered a character's life (1 vorsk, 2 tavik).
void CharacterHurt(Session& s, MainGameState& game, int player);
void VorskDown(Session& s, MainGameState& game);
void TavikDies(Session& s, MainGameState& game);
// A stage script placing a character (1 vorsk, 2 tavik) at a pose.
void PlaceCharacter(Session& s, MainGameState& game, int player, const Pose& pose);
// One point of weapon experience for the slot's weapon, carried by `owner`.
void AddWeaponExperience(Session& s, MainGameState& game, WeaponSlot& slot, const Unit& owner);
// The weapon tick of the slot, then its pulse.
void FirePlayerWeapons(Session& s, MainGameState& game, WeaponSlot& slot, const Unit& owner);
// Puts a weapon into an empty slot for the character whose unit `owner` is; false (nothing
// changes) when the slot already holds one.
bool EquipWeapon(MainGameState& game, WeaponSlot& slot, const Unit& owner,
                 const WeaponState& weapon);

// The slot and the unit of a character (1 vorsk, 2 tavik), or null when it does not play.
WeaponSlot* CharacterSlot(MainGameState& game, int player);
const Unit* CharacterUnit(MainGameState& game, int player);
// tavik's unit while it lives; after its death, the snapshot taken as it fell.
const Unit* TavikUnitOrSnapshot(const MainGameState& game);

}  // namespace mf
