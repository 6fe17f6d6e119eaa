// libFuzzer target for the stage, unit, weapon and bullet readers. The fuzzer's bytes are written
// as a stage file, a unit file, a weapon file and a bullet file, all named "fuzz" (one file can be
// all at once, since their tags differ; "fuzz" ends both slot lists, so the main game's set-up
// loads the weapon and the bullet), and go through the game's own loaders on the recording
// platform: the "fuzz" unit is loaded on
// its own, the main game is entered as a scene switch enters it (set-up, the stage, the rest of
// the set-up), the "fuzz" unit is spawned, and a few frames are played and drawn so the
// generators, the script and the units run on what was read. The clock then jumps far ahead so
// every command of the file comes due, and the scene is left.
//
// The data tree is a temporary copy of the shipped text files (in memory when /dev/shm exists),
// without the shipped stages; pictures and sounds are faked by size so no file is decoded. The
// effect list keeps only the effects the shipped units name: the table is loaded on every entry
// and the rest would only slow each input down. Built and run by fuzz/run.sh.
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "combat/units.h"
#include "game/main_game.h"
#include "game/session.h"
#include "game/stage.h"
#include "media/sound.h"
#include "platform/recording/recording_platform.h"

namespace fs = std::filesystem;

namespace {

struct FakePicture {
    std::string path;
    int width = 0;
    int height = 0;
};

struct FuzzWorld {
    fs::path root;
    fs::path stageFile;
    fs::path unitFile;
    fs::path weaponFile;
    fs::path bulletFile;
    std::vector<FakePicture> pictures;
    std::vector<std::string> sounds;
};

FuzzWorld* world = nullptr;

fs::path SourceData() {
    if (const char* env = std::getenv("MF_SOURCE_DIR")) return fs::path(env) / "data";
    return fs::path(MF_SOURCE_DIR) / "data";
}

std::string GamePath(const fs::path& relative) {
    std::string s = relative.generic_string();
    for (char& c : s) {
        if (c == '/') c = '\\';
    }
    return s;
}

std::uint32_t BigEndian32(const unsigned char* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
           std::uint32_t{p[3]};
}

// The size of a PNG from its header, without decoding it.
bool PngSize(const fs::path& file, int& width, int& height) {
    std::ifstream in(file, std::ios::binary);
    unsigned char header[24] = {};
    if (!in.read(reinterpret_cast<char*>(header), sizeof header)) return false;
    width = static_cast<int>(BigEndian32(header + 16));
    height = static_cast<int>(BigEndian32(header + 20));
    return width > 0 && height > 0;
}

void WriteBytes(const fs::path& file, const std::uint8_t* data, std::size_t size) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

// Rewrites the effect list with the appear and death effects the unit files name.
void KeepUnitEffects(const fs::path& data) {
    std::string list;
    for (const auto& e : fs::directory_iterator(data / "gameDetail" / "unit")) {
        std::ifstream in(e.path(), std::ios::binary);
        std::string line;
        while (std::getline(in, line)) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (line != "#EXTRA_DATA_EFFECT") continue;
            for (int i = 0; i < 2 && std::getline(in, line); ++i) {
                if (!line.empty() && line.back() == '\r') line.pop_back();
                if (list.find(line + "\r\n") == std::string::npos) list += line + "\r\n";
            }
        }
    }
    std::ofstream(data / "gameDetail" / "effectGraphic" / "_slotList.txt", std::ios::trunc) << list;
}

// Memory-backed when the system has it: every input is written and read back.
fs::path TempBase() {
    std::error_code ec;
    if (fs::is_directory("/dev/shm", ec) && ::access("/dev/shm", W_OK) == 0) return "/dev/shm";
    return fs::temp_directory_path();
}

// Each run's tree is named after its process. A run that ends on a crash or a timeout (every
// input of a -fork run is a process of its own) leaves its tree behind; the next run removes it.
const std::string kTreePrefix = "marrowfen-fuzz-";

void RemoveTreesOfEndedRuns() {
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(TempBase(), ec)) {
        const std::string name = e.path().filename().string();
        if (name.rfind(kTreePrefix, 0) != 0) continue;
        const int pid = std::atoi(name.c_str() + kTreePrefix.size());
        if (pid > 0 && ::kill(pid, 0) != 0 && errno == ESRCH) fs::remove_all(e.path(), ec);
    }
}

FuzzWorld* MakeWorld() {
    const fs::path source = SourceData();
    if (!fs::is_directory(source)) throw std::runtime_error("no data tree at " + source.string());
    auto* w = new FuzzWorld;
    RemoveTreesOfEndedRuns();
    w->root = TempBase() / (kTreePrefix + std::to_string(::getpid()));
    fs::remove_all(w->root);
    fs::create_directories(w->root);

    const fs::path data = w->root / "data";
    const fs::path stages = source / "gameDetail" / "stage";
    for (const auto& e : fs::recursive_directory_iterator(source)) {
        if (!e.is_regular_file()) continue;
        const fs::path relative = fs::relative(e.path(), source);
        const std::string path = "data\\" + GamePath(relative);
        const fs::path extension = e.path().extension();
        int width = 0;
        int height = 0;
        if (extension == ".png") {
            if (PngSize(e.path(), width, height)) w->pictures.push_back({path, width, height});
        } else if (extension == ".wav" || extension == ".ogg") {
            w->sounds.push_back(path);
        } else if (e.path().parent_path() != stages) {
            fs::create_directories((data / relative).parent_path());
            fs::copy_file(e.path(), data / relative);
        }
    }
    fs::create_directories(data / "gameDetail" / "stage");
    fs::create_directories(data / "gameDetail" / "unit");
    KeepUnitEffects(data);
    w->stageFile = data / "gameDetail" / "stage" / "fuzz.txt";
    w->unitFile = data / "gameDetail" / "unit" / "fuzz.txt";
    w->weaponFile = data / "gameDetail" / "weapon" / "fuzz.txt";
    w->bulletFile = data / "gameDetail" / "bullet" / "fuzz.txt";
    for (const char* kind : {"weapon", "bullet"}) {
        std::ofstream(data / "gameDetail" / kind / "_slotList.txt", std::ios::app) << "fuzz\r\n";
    }
    return w;
}

constexpr int kFramesFromStart = 6;
constexpr int kFramesAfterJump = 3;
constexpr std::uint32_t kClockJump = 200000;  // past every time the shipped stages use
// A frame with thousands of units piled on one spot costs seconds under the sanitizers, since
// every overlapping pair is pushed apart; a stage file can spawn that many at once. Play stops
// once this many units live, so the fuzzer spends its time on what the files make the game do
// rather than on pushing the same pile apart again.
constexpr std::size_t kPlayUnitLimit = 256;

// One block of memory that holds a fresh T for each input. Records this large would otherwise be
// mapped afresh by the sanitizer's allocator for every input, and the page faults cost more than
// the rest of the input together.
template <class T>
class Reused {
  public:
    static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);
    ~Reused() { Drop(); }
    template <class... Args>
    T& Make(Args&&... args) {
        Drop();
        object_ = new (storage_.get()) T(std::forward<Args>(args)...);
        return *object_;
    }
    void Drop() {
        if (object_ != nullptr) object_->~T();
        object_ = nullptr;
    }

  private:
    std::unique_ptr<std::byte[]> storage_{new std::byte[sizeof(T)]};
    T* object_ = nullptr;
};

struct Records {
    Reused<mf::Session> session;
    Reused<mf::MainGameState> main;
};

Records* records = nullptr;

std::unique_ptr<mf::RecordingPlatform> MakePlatform() {
    mf::PlatformOptions options;
    options.root = world->root;
    options.headless = true;
    options.seed = 7;
    auto platform = std::make_unique<mf::RecordingPlatform>(options);
    platform->SetArchiveExtension("");  // loose files only: no archive is looked for
    for (const FakePicture& p : world->pictures) platform->FakeImage(p.path, p.width, p.height);
    for (const std::string& p : world->sounds) platform->FakeSound(p);
    return platform;
}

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
    std::atexit([] {
        std::error_code ec;
        fs::remove_all(world->root, ec);
    });
    return 0;
}

// Each input gets a fresh game: its own platform (so the same random numbers), session and
// main-game record.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    WriteBytes(world->stageFile, data, size);
    WriteBytes(world->unitFile, data, size);
    WriteBytes(world->weaponFile, data, size);
    WriteBytes(world->bulletFile, data, size);
    const auto platform = MakePlatform();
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
