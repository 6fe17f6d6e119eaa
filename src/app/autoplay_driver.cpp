#include "app/autoplay_driver.h"

#include <vector>

#include "app/game.h"
#include "platform/key_codes.h"
#include "platform/platform.h"

namespace mf {

namespace {

// What the hands should be doing in the next frame.
struct Hands {
    int mouseX = 0;
    int mouseY = 0;
    int buttons = 0;
    std::vector<int> keys;  // held
};

// A click every `period` frames, `offset` frames into it: the button is held for two frames.
bool ClickFrame(int frame, int period, int offset = 0) {
    const int at = frame % period - offset;
    return at >= 0 && at < 2;
}

Hands MenuHands(Game& g, AutoplayDriver& d) {
    Hands h;
    h.mouseX = d.mouseX < 0 ? 512 : d.mouseX;
    h.mouseY = d.mouseY < 0 ? 384 : d.mouseY;
    const int f = d.sceneFrames;
    switch (g.currentScene) {
        case kSceneStoryShow:
            // Skip it, as a person who has seen it does.
            if (f >= 30 && f < 32) h.keys.push_back(kKeyEscape);
            break;
        case kSceneTitle:
            if (g.title.state == kTitleMenu && g.title.buttons[0] != nullptr) {
                h.mouseX = g.title.buttons[0]->box.x;
                h.mouseY = g.title.buttons[0]->box.y;
                if (ClickFrame(f, 40, 20)) h.buttons = kMouseLeft;
            } else if (ClickFrame(f, 60, 30)) {
                h.buttons = kMouseLeft;  // hurry the title in
            }
            break;
        case kSceneStageSelect:
            // The choice it opens on (the first open stage the first time), then Start!.
            h.mouseX = 512;
            h.mouseY = 630;
            if (f >= 90 && ClickFrame(f, 60)) h.buttons = kMouseLeft;
            break;
        case kSceneTutorial:
            if (f >= 30 && f < 32) h.keys.push_back(kKeyEscape);
            break;
        default:
            break;
    }
    return h;
}

Hands StageHands(Game& g, AutoplayDriver& d) {
    const AutoInput in = DecideAutoInput(g, g.mainGame, d.memory);
    Hands h;
    h.mouseX = in.mouseX;
    h.mouseY = in.mouseY;
    if (in.chargeVorsk) h.buttons |= kMouseLeft;
    if (in.walkX < 0) h.keys.push_back(kKeyA);
    if (in.walkX > 0) h.keys.push_back(kKeyD);
    if (in.walkY < 0) h.keys.push_back(kKeyW);
    if (in.walkY > 0) h.keys.push_back(kKeyS);
    if (in.chargeTavik) h.keys.push_back(kKeyLeftShift);
    if (in.dumpTavik) h.keys.push_back(kKeySpace);
    return h;
}

}  // namespace

void DriveAutoplay(Game& g, AutoplayDriver& d) {
    const bool newStage = g.currentScene == kSceneMainGame && g.mainGameEntries != d.mainGameEntry;
    if (g.currentScene != d.scene || newStage) {
        d.scene = g.currentScene;
        d.sceneFrames = 0;
        if (d.scene == kSceneMainGame) {
            d.memory = AutoplayMemory{};
            d.mainGameEntry = g.mainGameEntries;
        }
    }
    d.sceneFrames += 1;
    const Hands h = g.currentScene == kSceneMainGame ? StageHands(g, d) : MenuHands(g, d);

    const int next = g.devices.FrameNumber() + 1;
    std::vector<InputEvent> events;
    if (h.mouseX != d.mouseX || h.mouseY != d.mouseY) {
        events.push_back({next, InputEventKind::Mouse, h.mouseX, h.mouseY});
        d.mouseX = h.mouseX;
        d.mouseY = h.mouseY;
    }
    // The left button alone: clicks in the menus, vorsk's charge in a stage.
    const bool want = (h.buttons & kMouseLeft) != 0;
    if (want != ((d.buttons & kMouseLeft) != 0)) {
        events.push_back({next, want ? InputEventKind::Down : InputEventKind::Up, kMouseLeft, 0});
    }
    d.buttons = h.buttons;
    std::uint8_t wanted[256] = {};
    for (const int k : h.keys) wanted[k & 0xFF] = 1;
    for (int k = 0; k < 256; ++k) {
        if (wanted[k] == d.keys[k]) continue;
        events.push_back({next, wanted[k] ? InputEventKind::KeyDown : InputEventKind::KeyUp, k, 0});
        d.keys[k] = wanted[k];
    }
    if (!events.empty()) g.devices.QueueInput(events);
}

}  // namespace mf
