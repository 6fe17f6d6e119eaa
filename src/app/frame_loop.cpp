#include "app/frame_loop.h"

#include <cstdint>

#include "app/autoplay_driver.h"
#include "app/game.h"
#include "app/scene_table.h"
#include "app/shortcuts.h"
#include "platform/platform.h"
#include "platform/resources.h"

#ifndef MARROWFEN_ARCHIVE_KEY
#define MARROWFEN_ARCHIVE_KEY "marshlight"
#endif

namespace mf {

const char* ArchiveKeyString() { return MARROWFEN_ARCHIVE_KEY; }

int StartUp(Game& g) {
    Platform& p = g.platform;
    LoadSettings(p, p, g.line, g.settings);
    LoadRecordFile(p, g.records);

    p.SetWindowTitle("Marrowfen ver1.0 Limited");
    p.SetPlatformLog(false);
    if (p.SetScreenMode(kScreenWidth, kScreenHeight, 32, 60) != 0) return -1;
    if (g.settings.fullScreen == 0) p.SetWindowed(true);
    p.SetWindowIcon(kWindowIconResource);
    if (p.InitPlatform() == -1) return -1;
    // From here on every data file may come from an archive.
    p.SetArchiveExtension("qdt");
    p.SetArchiveKey(ArchiveKeyString());
    p.SetDrawFilter(true);
    p.ShowSystemCursor(false);

    g.cursor.clickSource = &g.input.left;
    g.widgetPointer.click = &g.input.left;
    g.widgetPointer.mouseX = &g.input.mouseX;
    g.widgetPointer.mouseY = &g.input.mouseY;

    g.request = SceneRequest{};

    g.sounds.volumeSource = &g.settings.seVolume;
    g.sounds.volume = EffectiveVolume(g.sounds.volumeSource);
    g.music.volumeSource = &g.settings.bgmVolume;
    g.music.volume = EffectiveVolume(g.music.volumeSource);

    g.effects.dustEnabled = g.settings.useDustEffect;

    if (!g.stageRun.empty()) {
        // Straight into the (first) stage.
        if (g.stageRunList.empty()) g.stageRunList.push_back(g.stageRun);
        AimStageRun(g, g.stageRunList.front());
        g.stageRunNext = 1;
        SwitchScene(g, kSceneMainGame);
        return 0;
    }
    SetName(g.pendingStoryScript, "qeuCall");
    SwitchScene(g, kSceneStoryShow);
    return 0;
}

void PaceFrame(Game& g) {
    // Linux sleeps with millisecond precision already; there is no timer resolution to raise.
    FrameClock& c = g.clock;
    const int now = g.platform.NowMs();
    // The difference is taken modulo 2^32, so the clock wrapping after 49 days is harmless.
    c.lastWait =
        c.interval + static_cast<std::int32_t>(static_cast<std::uint32_t>(c.lastFrameTime) -
                                               static_cast<std::uint32_t>(now));
    if (c.lastWait > 0 && c.lastWait < c.interval) g.platform.SleepMs(c.lastWait);
    c.lastFrameTime = g.platform.NowMs();
}

void BeginFrame(Game& g) {
    PaceFrame(g);
    g.window.Present();
    UpdateInput(g.devices, g.input);
    // The desktop keys and the menus' focus work in every loop, the pause menu's included.
    HandleShortcuts(g, g.shortcuts);
    StepMenuFocus(g, g.shortcuts);
}

void HandleSceneRequest(Game& g) {
    const SceneId next = g.request.next;
    if (next == kSceneNone) return;
    if (g.fade.state == 0) {
        StartFade(g.fade, 0, kSceneFadeStep);
    } else if (IsFadeCovered(g.fade)) {
        SwitchScene(g, next);
    }
}

namespace {

// Escape released while no fade runs opens the pause menu over the frozen scene; its own loop
// runs until the player resumes or leaves. Leaving becomes the scene request.
void PauseCheck(Game& g, const SceneEntry& scene) {
    if (scene.mayPause == nullptr || !scene.mayPause(g)) return;
    if (g.input.escCounter != -1 || g.fade.state != 0) return;
    const PauseHost host{[&g] { BeginFrame(g); }, [&g, &scene] { scene.draw(g); }};
    OpenPauseMenu(g, g.pause, scene.id);
    const PauseChoice choice = RunPauseMenu(g, g.pause, host);
    ClosePauseMenu(g, g.pause, scene.id);
    switch (choice) {
        case PauseChoice::kBackToTitle:
            RequestScene(g, kSceneTitle);
            break;
        case PauseChoice::kBackToStageSelect:
            RequestScene(g, kSceneStageSelect);
            break;
        case PauseChoice::kQuit:
            RequestQuit(g);
            break;
        case PauseChoice::kResume:
            break;
    }
}

// One frame of the current scene: update, draw (unless it is being left), the cursor where the
// scene shows it, then the scene's request, then the pause check.
void SceneStep(Game& g) {
    const SceneEntry* scene = FindScene(g.currentScene);
    if (scene == nullptr) return;
    scene->update(g);
    // A scene whose switch happens at the end of this frame is not drawn again: the fade covers
    // the screen, and the picture under it stays the last one the scene showed.
    // (The cursor takes the blend a scene's draw ends with: full strength.)
    if (SceneSwitchPending(g) && IsFadeCovered(g.fade)) {
        SetBlend(g, kBlendAlpha, 255);
    } else {
        scene->draw(g);
    }
    if (scene->drawsCursor) {
        UpdateCursor(g.cursor);
        DrawCursor(g, g.cursor, g.input.mouseX, g.input.mouseY);
    }
    HandleSceneRequest(g);
    // After a switch the scene of this frame is gone: no pause menu over it.
    if (g.currentScene == scene->id) PauseCheck(g, *scene);
}

}  // namespace

bool RunFrame(Game& g, AutoplayDriver& autoplay) {
    BeginFrame(g);
    if (g.request.quit) return false;
    if (g.window.ProcessMessages() != 0) return false;
    SceneStep(g);
    UpdateFade(g.fade);
    DrawFade(g, g.fade);
    if (g.autoplay) DriveAutoplay(g, autoplay);
    return true;
}

void RunFrameLoop(Game& g) {
    AutoplayDriver autoplay;
    while (RunFrame(g, autoplay)) {
    }
}

void ShutDown(Game& g) {
    SaveSettings(g.saved, g.settings);
    SaveRecordFile(g.saved, g.records);
    g.window.ShutdownPlatform();
}

void SwitchScene(Game& g, SceneId next) {
    if (const SceneEntry* old = FindScene(g.currentScene)) old->leave(g);

    // Nothing loaded by the old scene survives.
    g.renderer.DeleteAllImages();
    g.audio.DeleteAllSounds();
    ClearSoundEffects(g);
    ClearMusicBank(g);

    g.request.next = kSceneNone;
    if (const SceneEntry* scene = FindScene(next)) scene->enter(g);
    g.currentScene = next;
}

}  // namespace mf
