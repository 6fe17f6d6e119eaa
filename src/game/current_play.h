// The play of the stage under way: its score and kill count, filed into the records when the
// stage is decided.
#pragma once

#include <cstdint>

#include "core/types.h"

namespace mf {

struct CurrentPlay {
    std::uint8_t isSet = 0;
    char name[96] = {};
    std::uint8_t scored = 0;  // any score was awarded
    int score = 0;
    int killCount = 0;
};

inline void ResetCurrentPlay(CurrentPlay& play) { play = CurrentPlay{}; }

}  // namespace mf
