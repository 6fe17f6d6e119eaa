// The bullet update and its hit search, with the window search (fast) and the plain walk over
// each search's stretch of the unit list (literal) side by side.
//
// Every benchmark starts from the same field: 500 units of radius 12 to 24 standing at random
// places (the band index built by one unit update), vorsk at the centre, and N bullets at random
// places and headings, half fired by the player's side and half by the enemies', moving by
// routines 1, 5, 10 and 20 and hitting by routines 1 and 2. Lifetimes are long and lives huge, so
// nothing expires or dies. The bullets are scattered in kScenes different ways, and the timed
// updates take the scenes in turn, each from its saved state (the copy back is not timed): a
// frame repeated exactly would let the processor learn the searches' branches by heart, which
// no game frame allows.
//
//   BM_UpdateBullets/MODE/N    the whole UpdateBullets
//   BM_BulletHitSearch/MODE/N  only the hit search: FirstOverlappingUnit for every player-side
//                              bullet's circle (N / 2 searches)
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

#include "combat/bullets.h"
#include "combat/effects.h"
#include "combat/units.h"
#include "combat/walls.h"
#include "combat_bench.h"
#include "media/media.h"
#include "platform/recording/recording_platform.h"

namespace {

using namespace mf;

constexpr int kUnits = 500;
constexpr int kScenes = 8;

class Field : public CombatBench {
  public:
    Field(int bullets, bool fast) : CombatBench(7) {
        std::mt19937 rng(2024);
        auto real = [&](float lo, float hi) {
            return std::uniform_real_distribution<float>(lo, hi)(rng);
        };
        // Six enemy definitions, radius 12 to 24, standing still; nothing can kill them.
        for (int d = 0; d < 6; ++d) {
            UnitDef& def = world_->defs[d];
            def.loaded = true;
            def.kind = kUnitKindEnemy;
            def.radius = 12.0f + 2.4f * static_cast<float>(d);
            def.baseLife = def.baseMaxLife = 1000000000;
        }
        world_->live.Reserve(kUnitReserve);
        for (int i = 0; i < kUnits; ++i) {
            Pose pose;
            pose.x = real(0.0f, 1024.0f);
            pose.y = real(0.0f, 768.0f);
            SpawnUnit(media_, *effects_, *world_, pose, &world_->defs[rng() % 6], 1);
        }
        PlayerUnits& p = world_->players;
        p.vorskPresent = true;
        p.vorskDown = false;
        UnitDef& character = world_->defs[6];
        character.loaded = true;
        character.kind = kUnitKindPlayer;
        character.radius = 10.0f;
        character.baseLife = character.baseMaxLife = 1000000000;
        InitUnit(&character, 1, p.vorsk);
        p.vorsk.pose.x = 512.0f;
        p.vorsk.pose.y = 384.0f;
        UpdateUnits(media_, *effects_, *walls_, *world_);

        // Movement routines 1, 5, 10 and 20 with hit routines 1 and 2.
        const int moves[] = {1, 5, 10, 20};
        for (int d = 0; d < 8; ++d) {
            BulletDef& def = world_->bulletDefs.defs[d];
            def.loaded = true;
            def.radius = 4.0f + static_cast<float>(d);
            def.speed = moves[d % 4] == 20 ? 0.05f : 3.0f;
            def.baseDamage = 1;
            def.lifetime = 100000;
            def.moveRoutine = BulletMoveRoutineFor(moves[d % 4]);
            def.hitRoutine = BulletHitRoutineFor(d < 4 ? 1 : 2);
            def.routineData[0].reals[0] = 0.05f;  // homing turn
            def.routineData[0].reals[1] = 0.01f;  // acceleration
        }
        world_->fastScan = fast;
        for (int scene = 0; scene < kScenes; ++scene) {
            world_->bullets.live.Clear();
            for (int i = 0; i < bullets; ++i) {
                const BulletDef& def = world_->bulletDefs.defs[rng() % 8];
                const int side = i % 2 == 0 ? kPlayerSide : kEnemySide;
                SpawnBullet(world_->bullets, &def, real(0.0f, 1024.0f), real(0.0f, 768.0f), 0,
                            real(0.0f, 1024.0f), real(0.0f, 768.0f), 0, real(0.0f, 6.28318f), 1,
                            side, side == kPlayerSide ? kPlayerVorsk : kPlayerNone);
            }
            std::vector<Circle>& circles = circles_[scene];
            for (const Bullet& b : world_->bullets.live) {
                if (b.side == kPlayerSide) circles.push_back({b.def->radius, b.pose.x, b.pose.y});
            }
            savedBullets_[scene] = world_->bullets.live;
        }
        savedUnits_ = world_->live;
        savedVorsk_ = p.vorsk;
    }

    // The next scene as it was saved.
    void Restore() {
        scene_ = (scene_ + 1) % kScenes;
        world_->live = savedUnits_;
        world_->bullets.live = savedBullets_[scene_];
        world_->players.vorsk = savedVorsk_;
    }

    void UpdateBulletsOnce() {
        UnitContext cx{media_, *effects_, *walls_, *world_};
        UpdateBullets(cx);
    }

    // The hit search of every player-side bullet's circle of a scene as it was saved (the
    // circles copied out beforehand, so that only the search is timed); how many hit.
    std::size_t HitSearch(int scene) {
        UnitWorld& w = *world_;
        std::size_t hits = 0;
        for (const Circle& c : circles_[scene]) {
            hits += FirstOverlappingUnit(w, c.r, c.x, c.y) != nullptr;
        }
        return hits;
    }

  private:
    struct Circle {
        float r, x, y;
    };
    std::vector<Circle> circles_[kScenes];
    LiveList<Unit> savedUnits_;
    LiveList<Bullet> savedBullets_[kScenes];
    int scene_ = 0;
    Unit savedVorsk_;
};

void BM_UpdateBullets(benchmark::State& state, bool fast) {
    Field field(static_cast<int>(state.range(0)), fast);
    std::size_t hits = 0;
    for (auto _ : state) {
        state.PauseTiming();
        field.Restore();
        state.ResumeTiming();
        field.UpdateBulletsOnce();
    }
    for (const Bullet& b : field.world().bullets.live) hits += b.dead;
    state.counters["singleHits"] = static_cast<double>(hits);
}
BENCHMARK_CAPTURE(BM_UpdateBullets, literal, false)
    ->Arg(2000)
    ->Arg(10000)
    ->Arg(20000)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_UpdateBullets, fast, true)
    ->Arg(2000)
    ->Arg(10000)
    ->Arg(20000)
    ->Unit(benchmark::kMicrosecond);

void BM_BulletHitSearch(benchmark::State& state, bool fast) {
    Field field(static_cast<int>(state.range(0)), true);
    PrepareBandScans(field.world());
    field.world().fastScan = !fast;
    std::size_t expected[kScenes];
    for (int scene = 0; scene < kScenes; ++scene) expected[scene] = field.HitSearch(scene);
    field.world().fastScan = fast;
    int scene = 0;
    bool same = true;
    for (auto _ : state) {
        const std::size_t hits = field.HitSearch(scene);
        benchmark::DoNotOptimize(hits);
        same = same && hits == expected[scene];
        scene = (scene + 1) % kScenes;
    }
    if (!same) state.SkipWithError("the two searches found different hits");
    state.counters["hits"] = static_cast<double>(expected[0]);
}
BENCHMARK_CAPTURE(BM_BulletHitSearch, literal, false)
    ->Arg(2000)
    ->Arg(10000)
    ->Arg(20000)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_BulletHitSearch, fast, true)
    ->Arg(2000)
    ->Arg(10000)
    ->Arg(20000)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
