/*
 * Acts on the global keys of this frame's key array. F12 asks the window for a dated screenshot in
 * the save directory. F2 during the main game writes the input recording held in memory there as a
 * replay. Alt+Enter flips full screen and stores the new state in settings. Arrow keys move the
 * pointer to the best-placed enabled control in that direction, using the pause menu's widgets
 * when any exist, otherwise those of the title, stage select or tutorial. Each key keeps its own
 * held flag in ShortcutState, so a key held down acts only once.
 */
#include "app/shortcuts.h"

#include <cstdio>
#include <ctime>
#include <fstream>
#include <vector>

#include "app/game.h"
#include "platform/key_codes.h"
#include "platform/platform.h"

namespace mf {

namespace {

// A key that went down in this frame.
bool Pressed(const std::uint8_t keys[256], int code, bool& held) {
    // held records this frame's state, and only a change from up to down returns true. It has to
    // run every frame: a skipped call leaves held stale, and a press can be missed.
    const bool down = keys[code] != 0;
    const bool pressed = down && !held;
    held = down;
    return pressed;
}

void PlayClick(Game& g, ShortcutState& state) {
    // Every scene switch frees every sound: load it again when the old handle is gone.
    if (Number(state.clickSound) < 0 || g.audio.IsSoundPlaying(state.clickSound) < 0) {
        state.clickSound = g.audio.LoadSound("data\\audio\\se\\shutter000.wav");
    }
    // If loading fails the click is simply not played.
    if (Number(state.clickSound) < 0) return;
    g.audio.SetSoundVolume(g.settings.seVolume, state.clickSound);
    g.audio.PlaySound(state.clickSound, true);
}

bool MakeDir(const std::filesystem::path& dir) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    // Success means the directory exists afterwards, so one that already existed counts as well.
    return std::filesystem::is_directory(dir, ec);
}

}  // namespace

std::filesystem::path DatedFileName(const std::filesystem::path& dir, const std::string& kind,
                                    const std::string& extension) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    // The stamp is local time: year, month, day, a hyphen, then hour, minute and second.
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::string base = "marrowfen-" + kind + "-" + stamp;
    std::filesystem::path path = dir / (base + extension);
    std::error_code ec;
    // If the name is taken, the suffixes -2 to -999 are tried in turn. After that the last
    // candidate is returned even though it exists.
    for (int n = 2; std::filesystem::exists(path, ec) && n < 1000; ++n) {
        path = dir / (base + "-" + std::to_string(n) + extension);
    }
    return path;
}

// Picks the target in direction (dx,dy) from the pointer at the lowest cost, where cost is the
// distance ahead plus twice the sideways distance. Returns -1 when no target qualifies. Example,
// moving right from (100,100): (150,110) is 50 ahead and 10 aside, cost 70; (130,140) is 30 ahead
// and 40 aside, cost 110; so the first wins.
int NextFocus(const FocusTarget* targets, int count, int pointerX, int pointerY, int dx, int dy) {
    int best = -1;
    long bestCost = 0;
    for (int i = 0; i < count; ++i) {
        const long ax = targets[i].x - pointerX;
        const long ay = targets[i].y - pointerY;
        const long along = ax * dx + ay * dy;
        if (along <= 8) continue;  // not that way (or the one already under the pointer)
        // dx and dy are unit steps along one axis, so the sideways distance is simply the other
        // axis.
        const long side = dx != 0 ? (ay < 0 ? -ay : ay) : (ax < 0 ? -ax : ax);
        if (2 * along <= side) continue;  // more aside than that way
        const long cost = along + 2 * side;
        if (best < 0 || cost < bestCost) {
            best = i;
            bestCost = cost;
        }
    }
    return best;
}

void StepMenuFocus(Game& g, ShortcutState& state) {
    const std::uint8_t* keys = g.input.keys;  // this frame's, as UpdateInput read them
    static constexpr int kArrows[4][3] = {
        {kKeyUp, 0, -1}, {kKeyDown, 0, 1}, {kKeyLeft, -1, 0}, {kKeyRight, 1, 0}};
    int dx = 0;
    int dy = 0;
    for (int i = 0; i < 4; ++i) {
        // Every arrow is checked each frame so all held flags stay current. When two arrows go
        // down together, the later one in this order wins.
        if (Pressed(keys, kArrows[i][0], state.arrows[i])) {
            dx = kArrows[i][1];
            dy = kArrows[i][2];
        }
    }
    if (dx == 0 && dy == 0) return;
    WidgetList* list = nullptr;
    // While the pause menu has widgets, they take focus ahead of the scene's own.
    if (!g.pauseWidgets.empty()) {
        list = &g.pauseWidgets;
    } else if (g.currentScene == kSceneTitle || g.currentScene == kSceneStageSelect ||
               g.currentScene == kSceneTutorial) {
        list = &g.sceneWidgets;
    }
    if (list == nullptr) return;
    std::vector<FocusTarget> targets;
    for (const ClickableWidget& w : *list) {
        const bool control =
            w.kind == kWidgetButton || w.kind == kWidgetToggle || w.kind == kWidgetSlider;
        if (w.loaded && w.enabled && control) targets.push_back({w.box.x, w.box.y});
    }
    const int next = NextFocus(targets.data(), static_cast<int>(targets.size()), g.input.mouseX,
                               g.input.mouseY, dx, dy);
    // Focus is shown by moving the pointer onto the target's box position.
    if (next >= 0) g.devices.SetMousePosition(targets[next].x, targets[next].y);
}

void HandleShortcuts(Game& g, ShortcutState& state) {
    const std::uint8_t* keys = g.input.keys;  // this frame's, as UpdateInput read them

    if (Pressed(keys, kKeyF12, state.f12)) {
        const std::filesystem::path dir = g.saved.SaveDir();
        if (MakeDir(dir)) {
            g.window.RequestScreenshot(DatedFileName(dir, "screenshot", ".png"));
            PlayClick(g, state);
        }
    }

    if (Pressed(keys, kKeyF2, state.f2) && g.currentScene == kSceneMainGame) {
        // Autoplay runs keep no recording in memory, so this check refuses F2 for them.
        if (!g.devices.InputRecordingComplete()) {
            std::fprintf(stderr,
                         "marrowfen: this run is too long to replay from memory; "
                         "record it with --record-input\n");
            return;
        }
        const std::filesystem::path dir = g.saved.SaveDir();
        const std::filesystem::path path = DatedFileName(dir, "replay", ".txt");
        std::ofstream out;
        // If the directory cannot be made, the stream never opens and the write fails, so the
        // error branch below reports it.
        if (MakeDir(dir)) out.open(path, std::ios::binary);
        out << g.devices.InputRecording();
        if (out) {
            std::fprintf(stderr, "marrowfen: replay saved to %s\n", path.c_str());
            PlayClick(g, state);
        } else {
            std::fprintf(stderr, "marrowfen: cannot write the replay %s\n", path.c_str());
        }
    }

    const bool alt = keys[kKeyLeftAlt] != 0 || keys[kKeyRightAlt] != 0;
    // Pressed is evaluated before the Alt test, so Enter's held flag updates even without Alt;
    // pressing Enter first and Alt afterwards does not toggle.
    if (Pressed(keys, kKeyReturn, state.enter) && alt) {
        g.settings.fullScreen = g.settings.fullScreen ? 0 : 1;
        g.window.SwitchFullScreen(g.settings.fullScreen != 0);
    }
}

}  // namespace mf
