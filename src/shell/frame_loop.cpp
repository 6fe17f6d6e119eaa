/*
 * Sets up the platform once, then runs one scene per frame behind a pacing wait and under the
 * full-screen fade. StartUp loads settings and records, opens the window, wires input counters and
 * volume settings into the cursor, widgets and sound tables by pointer, then enters the story
 * show. Each pass paces, presents, reads input, steps the current scene and finally advances and
 * draws the fade over it. Scene requests wait for the fade to cover the screen, and SwitchScene
 * tears the old scene down, drops every image and sound, and builds the next.
 */
#include "shell/frame_loop.h"

#include <cstdint>

#include "platform/platform.h"
#include "platform/resources.h"
#include "shell/game.h"

#ifndef MARROWFEN_ARCHIVE_KEY
// Used when the build supplies no archive key of its own.
#define MARROWFEN_ARCHIVE_KEY "marshlight"
#endif

namespace mf {

const char* ArchiveKeyString() { return MARROWFEN_ARCHIVE_KEY; }

int StartUp(Game& g) {
    Platform& p = g.platform;
    LoadSettings(p, g.line, g.settings);
    LoadRecordFile(p, g.records);

    p.SetWindowTitle("Marrowfen ver1.0 Limited");
    p.SetPlatformLog(false);
    // Any setup failure returns -1 before the archive and drawing settings are touched.
    if (p.SetScreenMode(kScreenWidth, kScreenHeight, 32, 60) != 0) return -1;
    if (g.settings.fullScreen == 0) p.SetWindowed(true);
    p.SetWindowIcon(kWindowIconResource);
    if (p.InitPlatform() == -1) return -1;
    // From here on every data file may come from an archive.
    p.SetArchiveExtension("qdt");
    p.SetArchiveKey(ArchiveKeyString());
    p.SetDrawFilter(true);
    p.SetDrawTarget(0);
    p.ShowSystemCursor(false);

    // Cursor and widgets hold pointers into the input state, so each UpdateInput reaches them
    // without copying.
    g.cursor.clickSource = &g.input.left;
    g.widgetPointer.click = &g.input.left;
    g.widgetPointer.mouseX = &g.input.mouseX;
    g.widgetPointer.mouseY = &g.input.mouseY;

    g.quitRequested = 0;

    // Each table keeps a pointer to its volume setting as well as the volume worked out from it
    // now.
    g.sounds.volumeSource = &g.settings.seVolume;
    g.sounds.volume = EffectiveVolume(g.sounds.volumeSource);
    g.music.volumeSource = &g.settings.bgmVolume;
    g.music.volume = EffectiveVolume(g.music.volumeSource);

    g.effects.dustEnabled = g.settings.useDustEffect;

    // The story branch of SwitchScene loads the script named here.
    SetName(g.story.pendingStoryScript, "qeuCall");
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
    // The wait is the interval minus the time since the last frame: interval 16, last 1000 and now
    // 1010 give a 6 ms sleep; now 1020 gives -4 and no sleep.
    if (c.lastWait > 0 && c.lastWait < c.interval) g.platform.SleepMs(c.lastWait);
    // Read again after sleeping, so the next frame is measured from this frame's real start.
    c.lastFrameTime = g.platform.NowMs();
}

void BeginFrame(Game& g) {
    PaceFrame(g);
    g.platform.Present();
    UpdateInput(g);
}

// A scene repeats its request every frame: with the fade idle the call starts covering, while
// covering nothing happens, and once covered (state 2 or 3) it switches.
void HandleSceneRequest(Game& g, SceneId request) {
    if (request == kSceneNone) return;
    if (g.fade.state == 0) {
        StartFade(g.fade, 0, kSceneFadeStep);
    } else if (g.fade.state == 2 || g.fade.state == 3) {
        SwitchScene(g, request);
    }
}

namespace {

void PauseCheck(Game& g) {
    // RunPauseMenu runs its own frame loop, so this frame's step finishes only after the menu
    // closes.
    if (g.input.escCounter == -1 && g.fade.state == 0) {
        OpenPauseMenu(g);
        RunPauseMenu(g);
        ClosePauseMenu(g);
    }
}

// Menu scenes draw the cursor after themselves so it sits on top; the main game leaves by its own
// flags and switches at once, without the fade.
void SceneStep(Game& g) {
    switch (g.currentScene) {
        case kSceneTitle:
            UpdateTitle(g);
            DrawTitle(g);
            UpdateCursor(g);
            DrawCursor(g);
            HandleSceneRequest(g, g.title.nextScene);
            PauseCheck(g);
            break;
        case kSceneStageSelect:
            UpdateStageSelect(g);
            DrawStageSelect(g);
            UpdateCursor(g);
            DrawCursor(g);
            PauseCheck(g);
            break;
        case kSceneMainGame:
            UpdateMainGame(g);
            DrawMainGame(g);
            if (g.mainGame.leaveToStageSelect) {
                SwitchScene(g, kSceneStageSelect);
            } else if (g.mainGame.leaveToStory) {
                SwitchScene(g, kSceneStoryShow);
            }
            if (g.mainGame.outcome == kInPlay) PauseCheck(g);
            break;
        case kSceneStoryShow:
            UpdateStoryShow(g);
            DrawStoryShow(g);
            HandleSceneRequest(g, g.story.nextScene);
            break;
        case kSceneTutorial:
            UpdateTutorial(g);
            DrawTutorial(g);
            UpdateCursor(g);
            DrawCursor(g);
            HandleSceneRequest(g, g.tutorial.nextScene);
            PauseCheck(g);
            break;
        default:
            break;
    }
}

}  // namespace

void RunFrameLoop(Game& g) {
    for (;;) {
        BeginFrame(g);
        // Quit is checked after BeginFrame, so that frame's input is already read; a nonzero
        // ProcessMessages also stops the loop.
        if (g.quitRequested) break;
        if (g.platform.ProcessMessages() != 0) break;
        SceneStep(g);
        // The fade steps and draws after the scene so it covers what the scene drew.
        UpdateFade(g.fade);
        DrawFade(g);
    }
}

void ShutDown(Game& g) {
    SaveSettings(g.platform, g.settings);
    SaveRecordFile(g.platform, g.records);
    g.platform.ShutdownPlatform();
}

void SwitchScene(Game& g, SceneId next) {
    switch (g.currentScene) {
        case kSceneTitle:
            LeaveTitle(g);
            break;
        case kSceneStageSelect:
            LeaveStageSelect(g);
            break;
        case kSceneMainGame:
            EndMainGame(g);
            break;
        case kSceneStoryShow:
        // Story show and tutorial share this teardown of walls, field, dust and story state; the
        // tutorial also runs LeaveTutorial.
        case kSceneTutorial:
            ClearWallGrid(g);
            ResetFieldBackground(g, g.field);
            ResetDust(g);
            ResetStoryShow(g);
            if (g.currentScene == kSceneTutorial) LeaveTutorial(g);
            break;
        default:
            break;
    }

    // Nothing loaded by the old scene survives.
    g.platform.DeleteAllImages();
    g.platform.DeleteAllSounds();
    ClearSoundEffects(g);
    ClearMusicBank(g);

    switch (next) {
        case kSceneTitle:
            EnterTitle(g);
            ReloadCursor(g);
            break;
        case kSceneStageSelect:
            ResetStageSelect(g);
            EnterStageSelect(g);
            ReloadCursor(g);
            break;
        case kSceneMainGame:
            StartMainGame(g);
            LoadStage(g, BuildStageName(g.stageSelect.current));
            FinishStageSetup(g);
            break;
        case kSceneStoryShow:
            LoadStoryScript(g, g.story.pendingStoryScript.text);
            SortStoryCommands(g);
            g.story.frame = 0;
            ClearDust(g);
            break;
        case kSceneTutorial:
            EnterTutorial(g);
            ReloadCursor(g);
            break;
        default:
            break;
    }
    // Set last, so the leave switch above still saw the old scene.
    g.currentScene = next;
}

}  // namespace mf
