// The play of the stage under way: its score and kill count, filed into the records when the
// stage is decided, the stage's previous record, and the increase rate (the score multiplier).
#pragma once

#include <cstdint>

#include "core/types.h"

namespace mf {

constexpr int kRateLevels = 16;

struct CurrentPlay {
    bool isSet = false;
    char name[96] = {};
    bool scored = false;  // any score was awarded
    int score = 0;
    int killCount = 0;
    // The stage's record as it was when the play began (0 without one).
    int hasRecord = 0;
    int bestScore = 0;
    int bestKills = 0;
    // The increase rate: each kill multiplies its points by the level and raises it; the level
    // falls back one step whenever the countdown runs out without a kill.
    int rateLevel = 1;      // 1..kRateLevels
    int rateCountdown = 0;  // frames left before the level drops
    int rateReload = 1;     // what the countdown started from at this level
    // Frames granted at each level, level 1 first: the higher the rate, the quicker the next
    // kill must come.
    int rateTable[kRateLevels] = {1,  240, 210, 180, 120, 80, 60, 60,
                                  50, 46,  42,  40,  30,  30, 30, 30};
};

inline void ResetCurrentPlay(CurrentPlay& play) { play = CurrentPlay{}; }

}  // namespace mf
