// What a player waits for: from launch to the first frame on screen, and each scene switch up to
// the new scene's first frame, from the loose data tree and from the packed archive alike.
//
//   BM_LaunchAndQuit: the whole process, `marrowfen --headless --frames 1`, timed from outside:
//     loading the program and its libraries, set-up, the opening story's first frame presented,
//     and an orderly shutdown (both saved files written).
//   BM_StartUpToFirstFrame: in one process, the platform's set-up, the game's start-up and every
//     frame up to and including the first the story paints, painted as a window would.
//   BM_SwitchScene: from the title to the stage select, from the stage select into a stage, and
//     from a stage back to the stage select: the switch and the new scene's first painted frame
//     (both together, and each on its own as the counters switch_ms and first_frame_ms).
// Each takes the data from a loose tree (/0) or from data.qdt (/1), packed here with the game's
// key. The bench build links the Release game; run it with
//   build/bench/marrowfen_bench --benchmark_filter='Launch|StartUp|Switch'
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/autoplay_driver.h"
#include "app/frame_loop.h"
#include "app/game.h"
#include "archive_writer.h"
#include "platform/sdl/sdl_platform.h"

extern char** environ;

namespace fs = std::filesystem;
using namespace mf;

namespace {

const fs::path kData = fs::path(MF_SOURCE_DIR) / "data";

// A root with the data as a loose tree (a link to the shipped one) or as data.qdt.
const fs::path& Root(bool archive) {
    static fs::path roots[2];
    fs::path& root = roots[archive ? 1 : 0];
    if (!root.empty()) return root;
    root = fs::temp_directory_path() /
           ("marrowfen_startup_bench_" + std::to_string(::getpid()) + (archive ? "_qdt" : ""));
    fs::remove_all(root);
    fs::create_directories(root);
    if (!archive) {
        fs::create_directory_symlink(kData, root / "data");
        return root;
    }
    archive::PackNode tree;
    std::string error;
    std::vector<std::uint8_t> bytes;
    if (!archive::ReadTree(kData, tree, error) ||
        !archive::BuildArchive(tree, ArchiveKeyString(), bytes, nullptr, error)) {
        std::fprintf(stderr, "startup_bench: cannot pack the data: %s\n", error.c_str());
        std::abort();
    }
    std::ofstream(root / "data.qdt", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size()));
    return root;
}

void BM_LaunchAndQuit(benchmark::State& state) {
    const std::string root = Root(state.range(0) != 0).string();
    const std::string binary = MF_GAME_BINARY;
    std::vector<std::string> args = {binary, "--headless", "--frames", "1", "--root", root};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        pid_t pid = 0;
        if (posix_spawn(&pid, binary.c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
            state.SkipWithError("cannot start the game");
            return;
        }
        int status = 0;
        waitpid(pid, &status, 0);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the game failed");
            return;
        }
        state.SetIterationTime(took.count());
    }
}
BENCHMARK(BM_LaunchAndQuit)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);

PlatformOptions PaintingOptions(bool archive) {
    PlatformOptions options;
    options.root = Root(archive);
    options.headless = true;
    options.paintEvery = 1;
    options.scriptedInput = true;
    options.seed = 1;
    return options;
}

// Frames until one has been painted by the current scene and presented.
void RunUntilPainted(Game& g, AutoplayDriver& autoplay, SceneId scene) {
    for (int i = 0; i < 600; ++i) {
        const bool ready = g.currentScene == scene && g.request.next == kSceneNone;
        RunFrame(g, autoplay);
        if (ready) break;
    }
    g.window.Present();
}

// The platform and the game as main builds them, started up (into the opening story).
struct StartedGame {
    explicit StartedGame(const PlatformOptions& options) : platform(options) {
        game = MakeGame(platform);
        game->clock.interval = 0;  // no frame pacing
        started = StartUp(*game) == 0;
    }
    SdlPlatform platform;
    std::unique_ptr<Game> game;
    AutoplayDriver autoplay;
    bool started = false;
};

void BM_StartUpToFirstFrame(benchmark::State& state) {
    const PlatformOptions options = PaintingOptions(state.range(0) != 0);
    for (auto _ : state) {
        auto run = std::make_unique<StartedGame>(options);
        if (!run->started) {
            state.SkipWithError("no start-up");
            return;
        }
        RunUntilPainted(*run->game, run->autoplay, kSceneStoryShow);
        state.PauseTiming();
        run.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartUpToFirstFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// range(0): archive; range(1): 0 title -> stage select, 1 stage select -> stage,
// 2 stage -> stage select.
void BM_SwitchScene(benchmark::State& state) {
    const PlatformOptions options = PaintingOptions(state.range(0) != 0);
    const SceneId from[] = {kSceneTitle, kSceneStageSelect, kSceneMainGame};
    const SceneId to[] = {kSceneStageSelect, kSceneMainGame, kSceneStageSelect};
    const int which = static_cast<int>(state.range(1));
    StartedGame run(options);
    if (!run.started) {
        state.SkipWithError("no start-up");
        return;
    }
    Game* game = run.game.get();
    AutoplayDriver& autoplay = run.autoplay;
    double enterSeconds = 0;
    double paintSeconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        SwitchScene(*game, from[which]);
        RunUntilPainted(*game, autoplay, from[which]);
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        SwitchScene(*game, to[which]);
        const auto entered = std::chrono::steady_clock::now();
        RunUntilPainted(*game, autoplay, to[which]);
        enterSeconds += std::chrono::duration<double>(entered - start).count();
        paintSeconds +=
            std::chrono::duration<double>(std::chrono::steady_clock::now() - entered).count();
    }
    // The switch itself (leaving, loading) and the new scene's first painted frame.
    state.counters["switch_ms"] =
        benchmark::Counter(enterSeconds * 1000, benchmark::Counter::kAvgIterations);
    state.counters["first_frame_ms"] =
        benchmark::Counter(paintSeconds * 1000, benchmark::Counter::kAvgIterations);
    state.SetLabel(which == 0   ? "title->stage select"
                   : which == 1 ? "stage select->stage"
                                : "stage->stage select");
}
BENCHMARK(BM_SwitchScene)->ArgsProduct({{0, 1}, {0, 1, 2}})->Unit(benchmark::kMillisecond);

}  // namespace
