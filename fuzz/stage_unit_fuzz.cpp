// libFuzzer target for the stage, unit, weapon and bullet readers. The fuzzer's bytes are written
// as a stage file, a unit file, a weapon file and a bullet file, all named "fuzz" (one file can be
// all at once, since their tags differ; "fuzz" ends both slot lists, so the main game's set-up
// loads the weapon and the bullet), and go through the game's own loaders on the recording
// platform: the "fuzz" unit is loaded on its own, the main game is entered as a scene switch
// enters it (set-up, the stage, the rest of the set-up), the "fuzz" unit is spawned, and a few
// frames are played and drawn so the generators, the script and the units run on what was read. The
// clock then jumps far ahead so every command of the file comes due, and the scene is left.
//
// The data tree is a copy of the shipped text files without the shipped stages, read into memory
// once: every input's platform serves it from there, and the four "fuzz" files are put into it,
// so entering the game reads no file from the disk. Pictures and sounds are faked by size so no
// file is decoded. The effect list keeps only the effects the shipped units name: the table is
// loaded on every entry and the rest would only slow each input down. Built and run by
// fuzz/run.sh.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "combat/units.h"
#include "fuzz_world.h"
#include "game/main_game.h"
#include "game/session.h"
#include "game/stage.h"
#include "media/sound.h"
#include "platform/recording/recording_platform.h"

namespace fs = std::filesystem;
using mf::fuzz::Reused;

namespace {

struct FuzzWorld {
    mf::fuzz::DataTree tree;
};

// Where the fuzzer's bytes go, once for each kind of file.
const char* const kFuzzFiles[] = {
    "data\\gameDetail\\stage\\fuzz.txt",
    "data\\gameDetail\\unit\\fuzz.txt",
    "data\\gameDetail\\weapon\\fuzz.txt",
    "data\\gameDetail\\bullet\\fuzz.txt",
};

FuzzWorld* world = nullptr;

FuzzWorld* MakeWorld() {
    auto* w = new FuzzWorld;
    const fs::path stages = fs::path("gameDetail") / "stage";
    w->tree = mf::fuzz::MakeDataTree(
        [&](const fs::path& relative) { return relative.parent_path() == stages; });
    const fs::path data = w->tree.data();
    fs::create_directories(data / "gameDetail" / "stage");
    fs::create_directories(data / "gameDetail" / "unit");
    mf::fuzz::KeepUnitEffects(data);
    for (const char* kind : {"weapon", "bullet"}) {
        std::ofstream(data / "gameDetail" / kind / "_slotList.txt", std::ios::app) << "fuzz\r\n";
    }
    mf::fuzz::ServeFromMemory(w->tree);
    return w;
}

// The generators and the script run from the first frame, and a unit's routine shows in its
// first frames; more frames only repeat the same moves at other places.
constexpr int kFramesFromStart = 3;
constexpr int kFramesAfterJump = 2;
constexpr std::uint32_t kClockJump = 200000;  // past every time the shipped stages use
// A frame with thousands of units piled on one spot costs seconds under the sanitizers, since
// every overlapping pair is pushed apart; a stage file can spawn that many at once. Play stops
// once this many units live, so the fuzzer spends its time on what the files make the game do
// rather than on pushing the same pile apart again (every unit looks at every other in a pile,
// so the cost grows with the square of the count).
constexpr std::size_t kPlayUnitLimit = 64;

struct Records {
    Reused<mf::Session> session;
    Reused<mf::MainGameState> main;
};

Records* records = nullptr;

void Play(mf::Session& s, mf::MainGameState& main, mf::RecordingPlatform& platform) {
    mf::UpdateMainGame(s, main);
    mf::DrawMainGame(s, main);
    platform.draws.clear();
    platform.soundCalls.clear();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    world = MakeWorld();
    records = new Records;
    return 0;
}

// Each input gets a fresh game: its own platform (so the same random numbers), session and
// main-game record.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    for (const char* file : kFuzzFiles) mf::fuzz::PutFile(world->tree, file, data, size);
    const auto platform = mf::fuzz::MakePlatform(world->tree);
    mf::Session& s = records->session.Make(*platform);
    mf::MainGameState& main = records->main.Make();

    // Entering the scene: set-up, the stage, the rest of the set-up.
    mf::StartMainGame(s, main);
    // The unit file on its own too, as the player set-up loads a definition into a record of
    // its own once the effects are loaded.
    auto unit = std::make_unique<mf::UnitDef>();
    mf::LoadUnitDef(s, s.effects, main.units.weapons, *unit, "fuzz");
    mf::ClearUnitDef(s, *unit);
    mf::LoadStage(s, main, "fuzz");
    mf::FinishStageSetup(s, main);
    // The fuzzed unit joins whatever the generators bring.
    if (mf::UnitDef* slot = mf::FreeUnitDefSlot(main.units)) {
        if (mf::LoadUnitDef(s, s.effects, main.units.weapons, *slot, "fuzz") == 0) {
            mf::Pose pose;
            pose.x = 400.0f;
            pose.y = 300.0f;
            mf::SpawnUnit(s, s.effects, main.units, pose, slot, 3);
        }
    }
    for (int frame = 0; frame < kFramesFromStart + kFramesAfterJump; ++frame) {
        if (main.units.live.size() >= kPlayUnitLimit) break;
        if (frame == kFramesFromStart) main.script.stageClock = kClockJump;
        Play(s, main, *platform);
    }

    // Leaving it, as a scene switch does.
    mf::EndMainGame(s, main);
    platform->DeleteAllImages();
    platform->DeleteAllSounds();
    mf::ClearSoundEffects(s);
    mf::ClearMusicBank(s);
    records->main.Drop();
    records->session.Drop();
    return 0;
}
