// The run's random numbers, all from its seed, so a run replays exactly.
#pragma once

#include <cstdint>

namespace mf {

class RandomSource {
  public:
    virtual ~RandomSource() = default;

    virtual int Random(int n) = 0;  // 0..n inclusive
    // Draws taken from the run's seed so far; and the numbers put back to where they stood after
    // that many draws (a stage list starts each of its stages from the same numbers).
    virtual std::uint64_t RandomDraws() const = 0;
    virtual void RewindRandom(std::uint64_t draws) = 0;
};

}  // namespace mf
