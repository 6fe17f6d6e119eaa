// The unit update and its neighbour search, with the window search (fast) and the plain walk
// over each search's stretch of the list (literal) side by side.
//
// Every benchmark starts from the same swarm: N units of radius 12 to 24 scattered over the
// screen, walls on (islands of wall cells), half of them chasing vorsk at the centre, the rest
// bursting about or standing, one definition floating. The swarm runs 60 frames before it is
// saved; a timed update always starts from that saved state (the copy back is not timed), so
// every iteration measures the same 61st frame.
//
//   BM_UpdateUnits/MODE/N     the whole UpdateUnits
//   BM_NeighbourSearch/MODE/N every overlapping pair in list order (BeginBandScan and
//                             NextOverlappingUnit for each unit), no pushes
//   BM_PushArithmetic/N       only the separation's trigonometry over the same pairs, so the
//                             push share of the update is this over BM_UpdateUnits/fast/N
//   BM_SearchWithBoss/MODE/N  the search again with a boss of radius 120 in the swarm
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>

#include "combat/effects.h"
#include "combat/units.h"
#include "combat/walls.h"
#include "combat_bench.h"
#include "media/media.h"
#include "platform/recording/recording_platform.h"

namespace {

using namespace mf;

class Swarm : public CombatBench {
  public:
    Swarm(int units, bool fast, float bossRadius = 0.0f) : CombatBench(99) {
        std::mt19937 rng(1234);
        auto real = [&](float lo, float hi) {
            return std::uniform_real_distribution<float>(lo, hi)(rng);
        };
        const int routines[] = {10, 10, 5, 5, 0, 12};
        for (int d = 0; d < 6; ++d) {
            UnitDef& def = world_->defs[d];
            def.loaded = true;
            def.kind = kUnitKindEnemy;
            def.radius = 12.0f + 2.4f * static_cast<float>(d);
            def.floating = d == 3;
            def.initialSpeed = routines[d] == 0 ? 0.0f : real(0.6f, 1.6f);
            def.movementRoutine = MovementRoutineFor(routines[d]);
            def.aiData[0].reals[0] = 1.0f;   // bursts turn within a radian
            def.aiData[0].reals[1] = 0.95f;  // and slow down
            def.aiData[0].reals[2] = 0.2f;   // until they kick off again
        }
        world_->players.vorskPresent = true;
        world_->players.vorskDown = false;
        world_->players.vorsk.pose.x = 512.0f;
        world_->players.vorsk.pose.y = 384.0f;
        for (int i = 0; i < 60; ++i) {
            const int col = static_cast<int>(rng() % kWallColumns);
            const int row = static_cast<int>(rng() % kWallRows);
            const int w = 1 + static_cast<int>(rng() % 5), h = 1 + static_cast<int>(rng() % 5);
            for (int r = row; r < std::min(row + h, kWallRows); ++r) {
                for (int c = col; c < std::min(col + w, kWallColumns); ++c) walls_->cells[r][c] = 1;
            }
        }
        world_->live.Reserve(kUnitReserve);
        for (int i = 0; i < units; ++i) {
            Pose pose;
            pose.x = real(0.0f, 1024.0f);
            pose.y = real(0.0f, 768.0f);
            pose.heading = real(0.0f, 6.28318f);
            SpawnUnit(media_, *effects_, *world_, pose, &world_->defs[rng() % 6], 1);
        }
        if (bossRadius > 0.0f) {
            UnitDef& boss = world_->defs[6];
            boss.loaded = true;
            boss.kind = kUnitKindEnemy;
            boss.radius = bossRadius;
            boss.floating = true;
            Pose pose;
            pose.x = 300.0f;
            pose.y = 200.0f;
            SpawnUnit(media_, *effects_, *world_, pose, &boss, 1);
        }
        world_->fastScan = fast;
        for (int frame = 0; frame < 60; ++frame) Update();
        saved_ = world_->live;
    }

    void Update() { UpdateUnits(media_, *effects_, *walls_, *world_); }
    void Restore() { world_->live = saved_; }

    // Every unit's search, counting what it returns (each unit finds itself too).
    std::size_t CountPairs() {
        UnitWorld& w = *world_;
        std::size_t found = 0;
        for (std::size_t i = 0; i < w.live.size(); ++i) {
            const Unit& v = w.live[i];
            BeginBandScan(w, v.pose.x, v.pose.y);
            while (NextOverlappingUnit(w, v.radius, v.pose.x, v.pose.y) != nullptr) ++found;
        }
        return found;
    }

  private:
    LiveList<Unit> saved_;
};

void BM_UpdateUnits(benchmark::State& state, bool fast) {
    Swarm swarm(static_cast<int>(state.range(0)), fast);
    for (auto _ : state) {
        state.PauseTiming();
        swarm.Restore();
        state.ResumeTiming();
        swarm.Update();
    }
    state.counters["pairs"] = static_cast<double>(swarm.CountPairs());
}
BENCHMARK_CAPTURE(BM_UpdateUnits, fast, true)
    ->Arg(250)
    ->Arg(500)
    ->Arg(1000)
    ->Arg(2000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_UpdateUnits, literal, false)
    ->Arg(250)
    ->Arg(500)
    ->Arg(1000)
    ->Arg(2000)
    ->Unit(benchmark::kMillisecond);

void Search(benchmark::State& state, bool fast, float bossRadius) {
    Swarm swarm(static_cast<int>(state.range(0)), true, bossRadius);
    swarm.Update();  // the index of the 61st frame
    swarm.world().fastScan = !fast;
    const std::size_t other = swarm.CountPairs();
    swarm.world().fastScan = fast;
    std::size_t pairs = 0;
    for (auto _ : state) {
        pairs = swarm.CountPairs();
        benchmark::DoNotOptimize(pairs);
    }
    if (pairs != other) state.SkipWithError("the two searches found different pairs");
    state.counters["pairs"] = static_cast<double>(pairs);
}

void BM_NeighbourSearch(benchmark::State& state, bool fast) { Search(state, fast, 0.0f); }
BENCHMARK_CAPTURE(BM_NeighbourSearch, fast, true)
    ->Arg(250)
    ->Arg(500)
    ->Arg(1000)
    ->Arg(2000)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_NeighbourSearch, literal, false)
    ->Arg(250)
    ->Arg(500)
    ->Arg(1000)
    ->Arg(2000)
    ->Unit(benchmark::kMicrosecond);

// A boss is far wider than the rest and must not widen every unit's search.
void BM_SearchWithBoss(benchmark::State& state, bool fast) { Search(state, fast, 120.0f); }
BENCHMARK_CAPTURE(BM_SearchWithBoss, fast, true)
    ->Arg(1000)
    ->Arg(2000)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SearchWithBoss, literal, false)
    ->Arg(1000)
    ->Arg(2000)
    ->Unit(benchmark::kMicrosecond);

// The separation's pushes over the pairs the 61st frame's searches find, on copies of the poses.
void BM_PushArithmetic(benchmark::State& state) {
    Swarm swarm(static_cast<int>(state.range(0)), true);
    swarm.Update();
    UnitWorld& w = swarm.world();
    struct Pair {
        std::uint32_t v, u;
    };
    std::vector<Pair> pairs;
    for (std::size_t i = 0; i < w.live.size(); ++i) {
        const Unit& v = w.live[i];
        BeginBandScan(w, v.pose.x, v.pose.y);
        while (const Unit* u = NextOverlappingUnit(w, v.radius, v.pose.x, v.pose.y)) {
            if (u == &v || u->def->floating || u->wallContact) continue;
            pairs.push_back(
                {static_cast<std::uint32_t>(i), static_cast<std::uint32_t>(u - &w.live[0])});
        }
    }
    std::vector<Pose> poses;
    std::vector<float> radii;
    for (const Unit& u : w.live) {
        poses.push_back(u.pose);
        radii.push_back(u.radius);
    }
    for (auto _ : state) {
        for (const Pair& p : pairs) {
            Pose& v = poses[p.v];
            Pose& u = poses[p.u];
            const float a = std::atan2(u.y - v.y, u.x - v.x);
            const float b = a - kHalfTurn;
            v.pushX += std::cos(b) * radii[p.u] * 0.16f;
            v.pushY += std::sin(b) * radii[p.u] * 0.16f;
            u.pushX += std::cos(a) * radii[p.v] * 0.16f;
            u.pushY += std::sin(a) * radii[p.v] * 0.16f;
        }
        benchmark::DoNotOptimize(poses.data());
        benchmark::ClobberMemory();
    }
    state.counters["pushes"] = static_cast<double>(pairs.size());
}
BENCHMARK(BM_PushArithmetic)
    ->Arg(250)
    ->Arg(500)
    ->Arg(1000)
    ->Arg(2000)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
