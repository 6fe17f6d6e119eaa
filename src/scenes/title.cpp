/*
 * Runs the title screen as a state machine stepped by UpdateTitle. The logo fades and shrinks in
 * over a cream flash, then the scene waits for a click. The click adds three widget buttons that
 * slide up, and the first button pressed leaves the scene. EnterTitle loads the asset table and
 * LeaveTitle frees it and clears the widgets. The button callbacks capture the session and scene
 * by reference, so the widgets must not outlive the scene.
 */
#include "scenes/title.h"

#include "game/session.h"
#include "media/asset_list.h"
#include "platform/renderer.h"

namespace mf {

namespace {

// Final y positions of the start, tutorial and exit buttons, indexed like buttons.
constexpr int kButtonTargets[3] = {480, 600, 680};

constexpr AssetEntry<TitleScene> kAssets[] = {
    Asset(&TitleScene::logo, "tavikTitleLogo"),
    Asset(&TitleScene::background, "titleMenu_background"),
    Asset(&TitleScene::notice, "copyrightLogo"),
    Asset(&TitleScene::hoverSound, "glass001"),
    Asset(&TitleScene::clickSound, "glass004"),
};

void ReleaseTitle(Session& g, TitleScene& t) { FreeAssets<TitleScene>(g, t, kAssets); }

void Leave(Session& g, TitleScene& t, SceneId next) {
    // A click in any later state, including leaving, returns here, so one menu visit requests only
    // one scene.
    if (t.state != kTitleMenu) return;  // only the first click counts
    RequestScene(g, next);
    t.state = kTitleLeaving;
    PlaySoundEffect(g, t.clickSound);
}

void OnExit(Session& g, TitleScene& t) {
    if (t.state != kTitleMenu) return;
    RequestQuit(g);  // the frame loop ends at the top of the next frame
    t.state = kTitleLeaving;
    PlaySoundEffect(g, t.clickSound);
}

void OnHover(Session& g, TitleScene& t, ClickableWidget& w) {
    if (w.hoverFrames == 1) PlaySoundEffect(g, t.hoverSound);
}

}  // namespace

void EnterTitle(Session& g, TitleScene& t) {
    // Frees whatever an earlier visit left loaded before the struct is overwritten with defaults.
    ReleaseTitle(g, t);
    t = TitleScene{};
    LoadAssets<TitleScene>(g, t, kAssets);
    LoadMusicTrack(g, "title000", g.music.tracks[0]);  // it starts once the logo is in
}

void LeaveTitle(Session& g, TitleScene& t) {
    ReleaseTitle(g, t);
    t.state = kTitleStart;
    t.counter = 0;
    for (ClickableWidget*& b : t.buttons) b = nullptr;
    ClearWidgets(g, g.sceneWidgets);
}

void UpdateTitle(Session& g, TitleScene& t) {
    // Setup and the first fade step happen in the same update, because the switch below already
    // sees FadeIn.
    if (t.state == kTitleStart) {
        t.duration = 180;
        t.logoX = 512.0f;
        t.logoY = 384.0f;
        t.logoScale = 1000.0f;
        t.logoAlpha = 0.0f;
        t.state = kTitleFadeIn;
    }
    switch (t.state) {
        case kTitleFadeIn:
            if (t.counter < t.duration) t.counter += 1;
            // The scale closes 8% of its gap to 1 each frame: 1000 becomes 920.08 after one frame.
            t.logoScale += (1.0f - t.logoScale) * 0.08f;
            // Alpha grows linearly over 180 frames. For example, counter 90 gives 127.5.
            t.logoAlpha = static_cast<float>(t.counter) / static_cast<float>(t.duration) * 255.0f;
            // No cursor and no click feedback while the logo comes in.
            g.cursor.skipCursorDraw = true;
            RestartCursorClick(g.cursor);
            if (t.counter >= t.duration) {
                t.state = kTitleLogoIn;
                PlayMusicTrack(g, 0);
            }
            break;
        case kTitleLogoIn:
        case kTitleWaiting:
            if (t.state == kTitleLogoIn) {
                t.logoScale = 1.0f;
                t.state = kTitleWaiting;
            }
            if (*g.widgetPointer.click == -1) {
                PlaySoundEffect(g, t.clickSound);
                t.state = kTitleMenuStart;
            }
            break;
        default:
            break;
    }
    if (t.state == kTitleMenuStart) {
        // Buttons start far below their targets (1480, 1600 and 1680 against 480, 600 and 680) and
        // slide up.
        t.buttons[0] = &AddWidget(g, g.sceneWidgets, 640, 1480, "btn_titleMenu_gameStart");
        t.buttons[1] = &AddWidget(g, g.sceneWidgets, 840, 1600, "btn_titleMenu_tutorial");
        t.buttons[2] = &AddWidget(g, g.sceneWidgets, 620, 1680, "btn_titleMenu_exit");
        t.buttons[0]->onClick = [&g, &t](ClickableWidget&) { Leave(g, t, kSceneStageSelect); };
        t.buttons[1]->onClick = [&g, &t](ClickableWidget&) { Leave(g, t, kSceneTutorial); };
        t.buttons[2]->onClick = [&g, &t](ClickableWidget&) { OnExit(g, t); };
        for (ClickableWidget* b : t.buttons) {
            b->onHover = [&g, &t](ClickableWidget& w) { OnHover(g, t, w); };
        }
        t.state = kTitleMenu;
    } else if (t.state != kTitleMenu) {
        // Before the menu, and after leaving, nothing below runs: the logo and buttons stop and
        // the widgets take no input.
        return;
    }
    if (t.state == kTitleMenu) {
        // The logo rises toward y 230 by 9% of the gap a frame, so 384 becomes about 370.1 after
        // one frame.
        t.logoY += (230.0f - t.logoY) * 0.09f;
        for (int i = 0; i < 3; ++i) {
            // Whole-pixel steps: the buttons settle 12 pixels short of their targets.
            ClickableWidget& b = *t.buttons[i];
            b.box.y = b.box.y + TruncToInt((kButtonTargets[i] - b.box.y) * 0.08);
        }
        UpdateWidgets(g.widgetPointer, g.sceneWidgets);
    }
}

void DrawTitle(Session& g, TitleScene& t) {
    SetBlend(g, kBlendAlpha, 255);
    g.renderer.DrawImage(0, 0, t.background.handle, true);
    SetBlend(g, kBlendAlpha, TruncToInt(t.logoAlpha));
    DrawPlainImage(g, t.logo, t.logoX, t.logoY, t.logoScale);
    SetBlend(g, kBlendAlpha, 255);
    g.renderer.DrawImage(720, 746, t.notice.handle, true);
    // Widgets are drawn from the moment they are added, including while leaving.
    if (t.state >= kTitleMenuStart) {
        SetBlend(g, kBlendAlpha, 255);
        DrawWidgets(g, g.sceneWidgets);
    }
    if (t.state == kTitleFadeIn) {
        // The flash fades out as the logo fades in. At counter 90 of 180 it is half opaque, alpha
        // 127.
        const double left = 1.0 - static_cast<double>(t.counter) / t.duration;
        SetBlend(g, kBlendAlpha, TruncToInt(left * 255.0));
        g.renderer.DrawRect(0, 0, kScreenWidth, kScreenHeight, g.renderer.MakeColor(255, 255, 226),
                            true);
    }
}

}  // namespace mf
