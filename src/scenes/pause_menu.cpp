#include "scenes/pause_menu.h"

#include "media/meters.h"
#include "platform/platform.h"
#include "shell/game.h"
#include "ui/widgets.h"

namespace mf {

namespace {

void Release(Game& g) {
    PauseMenu& m = g.pause;
    FreeGridStrip(g, m.captions);
    FreeGridStrip(g, m.digits);
    FreeSoundEffect(g, m.openSound);
}

void OnReturn(Game& g, ClickableWidget&) {
    if (!g.pause.closing) g.pause.closing = 1;
}

// The leaving buttons start the fade to black; the menu ends once it covers the screen. Once
// one of them was pressed, a second press (a double-click) must not restart the fade.
void LeaveWith(Game& g, std::uint8_t& flag) {
    if (g.pause.closing || g.fade.state != 0) return;
    flag = 1;
    StartFade(g.fade, 0, kSceneFadeStep);
}

void OnBackToStageSelect(Game& g, ClickableWidget&) { LeaveWith(g, g.mainGame.leaveToStageSelect); }
void OnBackToTitle(Game& g, ClickableWidget&) { LeaveWith(g, g.stageSelect.backToTitleRequested); }
void OnShutDown(Game& g, ClickableWidget&) { LeaveWith(g, g.quitRequested); }

// The cursor hides while a knob is dragged.
void HideCursorWhileDragging(Game& g) {
    RestartCursorClick(g.cursor);
    g.cursor.skipCursorDraw = 1;
}

void OnMusicSlider(Game& g, ClickableWidget& w) {
    g.settings.bgmVolume = TruncToInt(w.sliderValue * 255.0f);
    g.music.volume = EffectiveVolume(&g.settings.bgmVolume);
    ApplyMusicVolume(g);
    HideCursorWhileDragging(g);
}

void OnEffectSlider(Game& g, ClickableWidget& w) {
    g.settings.seVolume = TruncToInt(w.sliderValue * 255.0f);
    g.sounds.volume = EffectiveVolume(&g.settings.seVolume);
    HideCursorWhileDragging(g);
}

void AddButton(Game& g, int x, int y, const char* name, WidgetCallback action) {
    AddWidget(g, g.pauseWidgets, x, y, name).onClick = action;
}

void AddSlider(Game& g, int y, int setting, WidgetCallback action) {
    ClickableWidget& w = AddWidget(g, g.pauseWidgets, 740, y, "slider_soundVol");
    SetSliderValue(w, static_cast<float>(setting) / 255.0f);
    w.onClick = action;
}

void DrawVolume(Game& g, int volume, float y) {
    const PauseMenu& m = g.pause;
    if (volume < 0) {
        DrawGridCell(g, m.digits, 0, 920.0f, y);
    } else {
        DrawNumber(g, volume, 920.0f, y, 18, m.digits, false);
    }
}

void DrawSceneBeneath(Game& g) {
    switch (g.currentScene) {
        case kSceneTitle:
            DrawTitle(g);
            break;
        case kSceneStageSelect:
            DrawStageSelect(g);
            break;
        case kSceneMainGame:
            DrawMainGame(g);
            break;
        case kSceneStoryShow:
            DrawStoryShow(g);
            break;
        case kSceneTutorial:
            DrawTutorial(g);
            break;
        default:
            break;
    }
}

}  // namespace

void OpenPauseMenu(Game& g) {
    PauseMenu& m = g.pause;
    m.dim = 0.0f;
    m.savedMouseX = g.input.mouseX;
    m.savedMouseY = g.input.mouseY;
    m.closing = 0;
    m.finished = 0;
    Release(g);
    LoadGridStrip(g, m.captions, "escMenu_soundConfigCaption");
    LoadGridStrip(g, m.digits, "num32_02");
    LoadSoundEffect(g, m.openSound, "voice_unh");
    ReloadCursor(g);

    switch (g.currentScene) {
        case kSceneTitle:
        case kSceneTutorial:
            AddButton(g, 250, 560, "btn_escMenu_menu_GameShutDown", &OnShutDown);
            break;
        case kSceneStageSelect:
            AddButton(g, 250, 490, "btn_escMenu_menu_goBackToTitle", &OnBackToTitle);
            AddButton(g, 250, 560, "btn_escMenu_menu_GameShutDown", &OnShutDown);
            break;
        case kSceneMainGame:
            AddButton(g, 250, 340, "btn_escMenu_menu_returnToGame", &OnReturn);
            AddButton(g, 250, 490, "btn_escMenu_menu_goBackToStageSelect", &OnBackToStageSelect);
            AddButton(g, 250, 560, "btn_escMenu_menu_GameShutDown", &OnShutDown);
            break;
        default:
            break;
    }
    AddSlider(g, 600, g.settings.bgmVolume, &OnMusicSlider);
    AddSlider(g, 680, g.settings.seVolume, &OnEffectSlider);
    PlaySoundEffect(g, m.openSound);
}

void RunPauseMenu(Game& g) {
    PauseMenu& m = g.pause;
    for (;;) {
        BeginFrame(g);
        if (g.quitRequested || g.platform.ProcessMessages() != 0 || m.finished) break;
        if (!m.closing) {
            m.dim += (1.0f - m.dim) * 0.08f;
            UpdateWidgets(g, g.pauseWidgets);
            m.finished = IsFadeCovered(g.fade) ? 1 : 0;
        } else {
            m.dim += (0.0f - m.dim) * 0.18f;
            m.finished = m.dim < 0.02f ? 1 : 0;
        }
        DrawPauseMenu(g);
        UpdateMusicFade(g);
        UpdateFade(g.fade);
        DrawFade(g);
        UpdateCursor(g);
        DrawCursor(g);
        if (g.input.escCounter == -1) m.closing = 1;
    }
}

void ClosePauseMenu(Game& g) {
    PauseMenu& m = g.pause;
    if (g.currentScene == kSceneMainGame) {
        // Back where it was, so vorsk does not jump after a pointer moved in the menu.
        g.platform.SetMousePosition(m.savedMouseX, m.savedMouseY);
    }
    ClearWidgets(g, g.pauseWidgets);
    if (g.currentScene == kSceneMainGame) {
        // The main game shows no cursor: back to the normal look, without its pictures.
        FreeCursor(g);
        CursorState& c = g.cursor;
        RestartPlayer(c.normalPlayer);
        RestartPlayer(c.clickedPlayer);
        c.mode = 0;
        c.skipCursorDraw = 0;
    }
    Release(g);
    m.dim = 0.0f;
}

void DrawPauseMenu(Game& g) {
    PauseMenu& m = g.pause;
    DrawSceneBeneath(g);
    SetBlend(g, kBlendAlpha, TruncToInt(m.dim * 200.0f));
    g.platform.DrawRect(0, 0, kScreenWidth, kScreenHeight, 0, true);
    SetBlend(g, kBlendAlpha, 255);
    if (m.closing) return;
    DrawWidgets(g, g.pauseWidgets);
    DrawGridCell(g, m.captions, 0, 600.0f, 532.0f);
    DrawGridCell(g, m.captions, 1, 530.0f, 582.0f);
    DrawGridCell(g, m.captions, 2, 538.0f, 662.0f);
    DrawVolume(g, g.settings.bgmVolume, 584.0f);
    DrawVolume(g, g.settings.seVolume, 664.0f);
}

}  // namespace mf
