// Marrowfen: parse the command line, build the platform and the game, run.
#include <unistd.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <cstdio>
#include <filesystem>
#include <random>
#include <string>

#include "app/frame_loop.h"
#include "app/game.h"
#include "app/options.h"
#include "platform/game_places.h"
#include "platform/sdl/sdl_platform.h"

namespace {

// The directory of the executable: the build places data/ beside it.
std::string ExecutableDirectory(const char* argv0) {
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec || exe.empty()) exe = std::filesystem::absolute(argv0, ec);
    return exe.parent_path().string();
}

}  // namespace

int main(int argc, char** argv) {
#ifdef __GLIBC__
    // Pictures and sounds come and go in blocks of megabytes at every scene switch. A fixed
    // threshold keeps each such block in its own mapping, handed back to the system when it is
    // freed, instead of letting the heap grow around the holes they leave.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
    mf::CommandLine command;
    std::string error;
    const std::string programDir = ExecutableDirectory(argv[0]);
    if (!mf::ParseCommandLine(argc, argv, programDir, command, error)) {
        std::fprintf(stderr, "marrowfen: %s\n", error.c_str());
        return 2;
    }
    if (!command.rootGiven) {
        command.platform.root = mf::FindDataRoot(programDir, MARROWFEN_INSTALLED_DATA_DIR);
    }
    const mf::SavePlace saves = mf::ChooseSavePlace(
        mf::ProcessSaveFacts(programDir, command.rootGiven ? command.platform.root : ""));
    command.platform.saveDir = saves.dir;
    command.platform.oldSaveDir = saves.oldDir;
    command.platform.createSaveDir = saves.create;
    if (command.help) {
        std::fputs(mf::UsageText(), stdout);
        return 0;
    }
    if (!command.seedGiven) command.platform.seed = std::random_device{}();

    std::FILE* trace = nullptr;
    if (!command.tracePath.empty()) {
        trace = std::fopen(command.tracePath.c_str(), "w");
        if (trace == nullptr) {
            std::fprintf(stderr, "marrowfen: --trace: cannot write '%s'\n",
                         command.tracePath.c_str());
            return 2;
        }
        std::setvbuf(trace, nullptr, _IOLBF, 1 << 16);  // whole lines even if the game dies
    }

    mf::SdlPlatform platform(command.platform);
    if (!command.stage.empty()) {
        platform.SetReplayFlags(
            "--stage " + command.stage +
            (command.laps != 1 ? " --laps " + std::to_string(command.laps) : ""));
    }
    // Nobody can press F2 while the game plays itself: memory keeps no replay of such a run
    // (--record-input still writes one), so a long automated run does not grow.
    if (command.autoplay) platform.KeepNoInputRecording();
    if (!command.platform.recordInputPath.empty() &&
        !platform.RecordInputTo(command.platform.recordInputPath)) {
        std::fprintf(stderr, "marrowfen: --record-input: cannot write '%s'\n",
                     command.platform.recordInputPath.c_str());
        if (trace != nullptr) std::fclose(trace);
        return 2;
    }
    auto game = mf::MakeGame(platform);
    game->trace = trace;
    game->stageRun = command.stage;
    if (!command.stage.empty()) game->stageRunList = mf::SplitStageList(command.stage);
    game->stageRunLaps = command.laps;
    game->autoplay = command.autoplay;
    if (mf::StartUp(*game) != 0) {
        if (trace != nullptr) std::fclose(trace);
        platform.ShutdownPlatform();
        return -1;
    }
    mf::RunFrameLoop(*game);
    mf::ShutDown(*game);
    if (trace != nullptr) std::fclose(trace);
    if (!game->stageRun.empty() && !game->stageRunReported) {
        // The run ended (frame limit, window closed) before the stage was decided.
        std::printf("%s\n", mf::StageRunLine(*game, "unfinished").c_str());
        return 4;
    }
    return game->exitStatus;
}
