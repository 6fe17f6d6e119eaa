// Items on the field: food dropped by dying creatures, pulled in and eaten by the characters for
// love points (flowing with the water on some stages), and weapons lying on the ground, taken by
// walking over them, thrown away by holding a key, and broken when left alone while another
// weapon exists.
#pragma once

#include <cstdint>

#include "combat/effects.h"
#include "combat/weapons.h"
#include "core/live_list.h"
#include "core/types.h"
#include "media/graphics.h"

namespace mf {

struct Session;
struct MainGameState;
struct Unit;
struct WeaponSlot;

constexpr int kFoodKinds = 3;

struct FoodItem {
    bool used = true;
    bool dead = false;  // "removed": taken out at the start of the next item update
    Pose pose;          // heading and speed unused
    int kind = 0;
    AnimationPlayer animation;
    int attachment = 0;  // 0 free, 1 pulled by vorsk, 2 pulled by tavik
};

struct WeaponItem {
    bool used = true;
    bool dead = false;  // "removed"
    Pose pose;
    float spin = 0.0f;  // drives the mark's pulse
    AnimationPlayer animation;
    WeaponState weapon;
    std::uint32_t breakCounter = 0;
    std::uint32_t breakTime = 600;
};

// The items' pictures; the display draws the slot frames and weapon marks from here too.
struct ItemGraphics {
    Animation food[kFoodKinds];  // "food0" .. "food2"
    Animation weaponFrame;       // "weaponItemFrame"
    GridStrip inventoryFrame;    // "mainGame_inventoryWeaponItemFrame": 0 slot frame, 1 glow
    GridStrip itemMarks;         // one cell per weapon mark
    GridStrip digits;            // "num16_02"
    EffectRef breakEffect;       // "weaponItemBreak"
};

struct ItemWorld {
    LiveList<FoodItem> food;
    LiveList<WeaponItem> weapons;
    int weaponItemCount = 0;  // weapon items on the ground, counted at each update's start
    ItemGraphics graphics;
};

void LoadItemGraphics(Session& s, MainGameState& game);
// Releases the pictures, forgets the break effect and empties both lists.
void ClearItems(Session& s, MainGameState& game);

// A food item of kind 0-2 at rest where it was dropped (other kinds drop nothing).
void SpawnFoodItem(MainGameState& game, int kind, const Pose& where);
void SpawnWeaponItem(MainGameState& game, const Pose& where, const WeaponState& weapon);
// Throws the slot's weapon two radii behind its owner and empties the slot.
void DumpWeapon(Session& s, MainGameState& game, WeaponSlot& slot, const Unit& owner);

void UpdateItems(Session& s, MainGameState& game);
void DrawItems(Session& s, MainGameState& game);

}  // namespace mf
