// Weapons: what a unit or a character fires with. The definitions, their shot routines and the
// tick that fires them come with the bullets; until then a weapon is carried but never armed.
#pragma once

#include <cstdint>

namespace mf {

struct WeaponDef {
    std::uint8_t loaded = 0;
    char name[96] = {};
    int levelExperienceBase = 0;
    int levelExperienceGrowth = 0;
};

struct WeaponState {
    std::uint8_t armed = 0;
    std::uint8_t firing = 0;  // set while a volley is being fired; some walkers stop for it
    const WeaponDef* def = nullptr;
    int level = 1;
    int targetSide = 1;  // 0 enemies, 1 the player characters
    int experience = 0;
    int experienceValue = 0;
};

inline void ResetWeaponState(WeaponState& weapon) { weapon = WeaponState{}; }

}  // namespace mf
