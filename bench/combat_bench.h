// What the combat benchmarks build their scenes on: a headless platform with a fixed seed and an
// empty combat world, with its effects and walls.
#pragma once

#include <memory>

#include "combat/effects.h"
#include "combat/units.h"
#include "combat/walls.h"
#include "media/media.h"
#include "platform/recording/recording_platform.h"

namespace mf {

class CombatBench {
  public:
    explicit CombatBench(std::uint32_t seed)
        : platform_(Options(seed)),
          media_(platform_, platform_, platform_, platform_),
          effects_(std::make_unique<EffectSystem>()),
          walls_(std::make_unique<WallGrid>()),
          world_(std::make_unique<UnitWorld>()) {}

    UnitWorld& world() { return *world_; }

  protected:
    static PlatformOptions Options(std::uint32_t seed) {
        PlatformOptions o;
        o.headless = true;
        o.seed = seed;
        return o;
    }

    RecordingPlatform platform_;
    Media media_;
    std::unique_ptr<EffectSystem> effects_;
    std::unique_ptr<WallGrid> walls_;
    std::unique_ptr<UnitWorld> world_;
};

}  // namespace mf
