// Units: every combatant on the field, the player characters included.
#pragma once

#include <cstdint>

#include "core/types.h"

namespace mf {

struct Unit {
    std::uint8_t used = 0;
    std::uint8_t dead = 0;
    Pose pose;
    int level = 1;
    int life = 0;
    int maxLife = 0;
};

}  // namespace mf
