#include "scenes/pause_menu.h"

#include <utility>
#include <vector>

#include "game/session.h"
#include "media/asset_list.h"
#include "media/meters.h"
#include "platform/input.h"
#include "platform/renderer.h"
#include "platform/window.h"
#include "ui/widgets.h"

namespace mf {

namespace {

constexpr AssetEntry<PauseMenu> kAssets[] = {
    Asset(&PauseMenu::captions, "escMenu_soundConfigCaption"),
    Asset(&PauseMenu::digits, "num32_02"),
    Asset(&PauseMenu::openSound, "voice_unh"),
    Asset(&PauseMenu::buttonBoard, "escMenu_buttonBoard"),
    Asset(&PauseMenu::buttonPairBoard, "escMenu_buttonPairBoard"),
    Asset(&PauseMenu::soundBoard, "escMenu_soundBoard"),
};

// Where the boards sit (their centres): each button's board on its button, the sound board
// under the caption, both sliders and their numbers.
constexpr int kButtonX = 250;
constexpr int kOwnBoardHeight = 84;  // buttons closer than this share one board
constexpr float kSoundBoardX = 754.0f;
constexpr float kSoundBoardY = 618.0f;

void Release(Session& g, PauseMenu& m) { FreeAssets<PauseMenu>(g, m, kAssets); }

void OnReturn(PauseMenu& m) {
    if (!m.closing) m.closing = true;
}

// The leaving buttons start the fade to black; the menu ends once it covers the screen. Once
// one of them was pressed, a second press (a double-click) must not restart the fade.
void LeaveWith(Session& g, PauseMenu& m, PauseChoice choice) {
    if (m.closing || g.fade.state != 0) return;
    m.choice = choice;
    StartFade(g.fade, 0, kSceneFadeStep);
}

// The cursor hides while a knob is dragged.
void HideCursorWhileDragging(Session& g) {
    RestartCursorClick(g.cursor);
    g.cursor.skipCursorDraw = true;
}

void OnMusicSlider(Session& g, ClickableWidget& w) {
    g.settings.bgmVolume = TruncToInt(w.sliderValue * 255.0f);
    g.music.volume = EffectiveVolume(&g.settings.bgmVolume);
    ApplyMusicVolume(g);
    HideCursorWhileDragging(g);
}

void OnEffectSlider(Session& g, ClickableWidget& w) {
    g.settings.seVolume = TruncToInt(w.sliderValue * 255.0f);
    g.sounds.volume = EffectiveVolume(&g.settings.seVolume);
    HideCursorWhileDragging(g);
}

void AddButton(Session& g, int y, const char* name, WidgetCallback action) {
    AddWidget(g, g.pauseWidgets, kButtonX, y, name).onClick = std::move(action);
}

// The boards go under the controls, over the dimmed scene, so nothing of the scene shows
// between a control and its neighbours. The buttons are the menu's widgets in their column,
// added from the top down.
void DrawBoards(Session& g, const PauseMenu& m) {
    std::vector<int> rows;
    for (const ClickableWidget& w : g.pauseWidgets) {
        if (w.box.x == kButtonX) rows.push_back(w.box.y);
    }
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const int y = rows[i];
        const bool paired =
            i + 1 < rows.size() && rows[i + 1] - y < kOwnBoardHeight && m.buttonPairBoard.loaded;
        if (paired) {
            DrawPlainImage(g, m.buttonPairBoard, kButtonX, (y + rows[i + 1]) * 0.5f, 1.0f);
            ++i;
        } else if (m.buttonBoard.loaded) {
            DrawPlainImage(g, m.buttonBoard, kButtonX, static_cast<float>(y), 1.0f);
        }
    }
    if (m.soundBoard.loaded) DrawPlainImage(g, m.soundBoard, kSoundBoardX, kSoundBoardY, 1.0f);
}

void AddSlider(Session& g, int y, int setting, WidgetCallback action) {
    ClickableWidget& w = AddWidget(g, g.pauseWidgets, 740, y, "slider_soundVol");
    SetSliderValue(w, static_cast<float>(setting) / 255.0f);
    w.onClick = std::move(action);
}

void DrawVolume(Session& g, const PauseMenu& m, int volume, float y) {
    if (volume < 0) {
        DrawGridCell(g, m.digits, 0, 920.0f, y);
    } else {
        DrawNumber(g, volume, 920.0f, y, 18, m.digits, false);
    }
}

}  // namespace

void OpenPauseMenu(Session& g, PauseMenu& m, SceneId scene) {
    m.dim = 0.0f;
    m.savedMouseX = g.input.mouseX;
    m.savedMouseY = g.input.mouseY;
    m.closing = false;
    m.finished = false;
    m.choice = PauseChoice::kResume;
    Release(g, m);
    LoadAssets<PauseMenu>(g, m, kAssets);
    ReloadCursor(g, g.cursor);

    auto shutDown = [&g, &m](ClickableWidget&) { LeaveWith(g, m, PauseChoice::kQuit); };
    switch (scene) {
        case kSceneTitle:
        case kSceneTutorial:
            AddButton(g, 560, "btn_escMenu_menu_GameShutDown", shutDown);
            break;
        case kSceneStageSelect:
            AddButton(g, 490, "btn_escMenu_menu_goBackToTitle",
                      [&g, &m](ClickableWidget&) { LeaveWith(g, m, PauseChoice::kBackToTitle); });
            AddButton(g, 560, "btn_escMenu_menu_GameShutDown", shutDown);
            break;
        case kSceneMainGame:
            AddButton(g, 340, "btn_escMenu_menu_returnToGame",
                      [&m](ClickableWidget&) { OnReturn(m); });
            AddButton(g, 490, "btn_escMenu_menu_goBackToStageSelect", [&g, &m](ClickableWidget&) {
                LeaveWith(g, m, PauseChoice::kBackToStageSelect);
            });
            AddButton(g, 560, "btn_escMenu_menu_GameShutDown", shutDown);
            break;
        default:
            break;
    }
    AddSlider(g, 600, g.settings.bgmVolume, [&g](ClickableWidget& w) { OnMusicSlider(g, w); });
    AddSlider(g, 680, g.settings.seVolume, [&g](ClickableWidget& w) { OnEffectSlider(g, w); });
    PlaySoundEffect(g, m.openSound);
}

PauseChoice RunPauseMenu(Session& g, PauseMenu& m, const PauseHost& host) {
    for (;;) {
        host.beginFrame();
        // Quitting does not wait for the fade, nor does a quit asked before the menu opened.
        if (m.choice == PauseChoice::kQuit || g.request.quit || g.window.ProcessMessages() != 0 ||
            m.finished)
            break;
        if (!m.closing) {
            m.dim += (1.0f - m.dim) * 0.08f;
            UpdateWidgets(g.widgetPointer, g.pauseWidgets);
            m.finished = IsFadeCovered(g.fade);
        } else {
            m.dim += (0.0f - m.dim) * 0.18f;
            m.finished = m.dim < 0.02f;
        }
        DrawPauseMenu(g, m, host.drawScene);
        UpdateMusicFade(g);
        UpdateFade(g.fade);
        DrawFade(g, g.fade);
        UpdateCursor(g.cursor);
        DrawCursor(g, g.cursor, g.input.mouseX, g.input.mouseY);
        if (g.input.escCounter == -1) m.closing = true;
    }
    return m.choice;
}

void ClosePauseMenu(Session& g, PauseMenu& m, SceneId scene) {
    if (scene == kSceneMainGame) {
        // Back where it was, so vorsk does not jump after a pointer moved in the menu.
        g.devices.SetMousePosition(m.savedMouseX, m.savedMouseY);
    }
    ClearWidgets(g, g.pauseWidgets);
    if (scene == kSceneMainGame) {
        // The main game shows no cursor: back to the normal look, without its pictures.
        FreeCursor(g, g.cursor);
        CursorState& c = g.cursor;
        RestartPlayer(c.normalPlayer);
        RestartPlayer(c.clickedPlayer);
        c.mode = 0;
        c.skipCursorDraw = false;
    }
    Release(g, m);
    m.dim = 0.0f;
}

void DrawPauseMenu(Session& g, const PauseMenu& m, const std::function<void()>& drawScene) {
    if (drawScene) drawScene();
    SetBlend(g, kBlendAlpha, TruncToInt(m.dim * 200.0f));
    g.renderer.DrawRect(0, 0, kScreenWidth, kScreenHeight, 0, true);
    SetBlend(g, kBlendAlpha, 255);
    if (m.closing) return;
    DrawBoards(g, m);
    DrawWidgets(g, g.pauseWidgets);
    DrawGridCell(g, m.captions, 0, 600.0f, 532.0f);
    DrawGridCell(g, m.captions, 1, 530.0f, 582.0f);
    DrawGridCell(g, m.captions, 2, 538.0f, 662.0f);
    DrawVolume(g, m, g.settings.bgmVolume, 584.0f);
    DrawVolume(g, m, g.settings.seVolume, 664.0f);
}

}  // namespace mf
