// The two player characters: vorsk flies after the pointer, tavik walks by the keys.
#pragma once

#include <cstdint>

#include "combat/units.h"

namespace mf {

struct VorskCharacter {
    std::uint8_t present = 0;
    std::uint8_t down = 1;
    Unit unit;  // vorsk is a standalone unit, outside the live list
};

struct TavikCharacter {
    std::uint8_t present = 0;
    std::uint8_t dead = 1;
    Unit* unit = nullptr;  // the tavik unit in the live list
};

struct Characters {
    VorskCharacter vorsk;
    TavikCharacter tavik;
};

// The nearest character still in the fight (vorsk up, tavik alive), vorsk on a tie; null when
// neither is.
const Unit* NearestPlayer(const Characters& characters, float x, float y);

}  // namespace mf
