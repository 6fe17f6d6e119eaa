#include "scenes/title.h"

#include "platform/platform.h"
#include "shell/game.h"

namespace mf {

namespace {

constexpr int kButtonTargets[3] = {480, 600, 680};

void ReleaseTitle(Game& g) {
    TitleScene& t = g.title;
    FreePlainImage(g, t.logo);
    FreePlainImage(g, t.background);
    FreePlainImage(g, t.notice);
    FreeSoundEffect(g, t.hoverSound);
    FreeSoundEffect(g, t.clickSound);
}

void Leave(Game& g, SceneId next) {
    TitleScene& t = g.title;
    if (t.state != 21) return;  // only the first click counts
    t.nextScene = next;
    t.state = 31;
    PlaySoundEffect(g, t.clickSound);
}

void OnStart(Game& g, ClickableWidget&) { Leave(g, kSceneStageSelect); }
void OnTutorial(Game& g, ClickableWidget&) { Leave(g, kSceneTutorial); }

void OnExit(Game& g, ClickableWidget&) {
    TitleScene& t = g.title;
    if (t.state != 21) return;
    g.quitRequested = 1;  // the frame loop ends at the top of the next frame
    t.state = 31;
    PlaySoundEffect(g, t.clickSound);
}

void OnHover(Game& g, ClickableWidget& w) {
    if (w.hoverFrames == 1) PlaySoundEffect(g, g.title.hoverSound);
}

}  // namespace

void EnterTitle(Game& g) {
    ReleaseTitle(g);
    g.title = TitleScene{};
    TitleScene& t = g.title;
    LoadPlainImage(g, t.logo, "tavikTitleLogo");
    LoadPlainImage(g, t.background, "titleMenu_background");
    LoadPlainImage(g, t.notice, "copyrightLogo");
    LoadSoundEffect(g, t.hoverSound, "glass001");
    LoadSoundEffect(g, t.clickSound, "glass004");
    t.nextScene = kSceneNone;
    LoadMusicTrack(g, "title000", g.music.tracks[0]);  // it starts once the logo is in
}

void LeaveTitle(Game& g) {
    ReleaseTitle(g);
    TitleScene& t = g.title;
    t.state = 0;
    t.counter = 0;
    for (ClickableWidget*& b : t.buttons) b = nullptr;
    ClearWidgets(g, g.sceneWidgets);
}

void UpdateTitle(Game& g) {
    TitleScene& t = g.title;
    if (t.state == 0) {
        t.duration = 180;
        t.logoX = 512.0f;
        t.logoY = 384.0f;
        t.logoScale = 1000.0f;
        t.logoAlpha = 0.0f;
        t.state = 1;
    }
    switch (t.state) {
        case 1:
            if (t.counter < t.duration) t.counter += 1;
            t.logoScale += (1.0f - t.logoScale) * 0.08f;
            t.logoAlpha = static_cast<float>(t.counter) / static_cast<float>(t.duration) * 255.0f;
            // No cursor and no click feedback while the logo comes in.
            g.cursor.skipCursorDraw = 1;
            RestartCursorClick(g.cursor);
            if (t.counter >= t.duration) {
                t.state = 10;
                PlayMusicTrack(g, 0);
            }
            break;
        case 10:
        case 11:
            if (t.state == 10) {
                t.logoScale = 1.0f;
                t.state = 11;
            }
            if (*g.widgetPointer.click == -1) {
                PlaySoundEffect(g, t.clickSound);
                t.state = 20;
            }
            break;
        default:
            break;
    }
    if (t.state == 20) {
        t.buttons[0] = &AddWidget(g, g.sceneWidgets, 640, 1480, "btn_titleMenu_gameStart");
        t.buttons[1] = &AddWidget(g, g.sceneWidgets, 840, 1600, "btn_titleMenu_tutorial");
        t.buttons[2] = &AddWidget(g, g.sceneWidgets, 620, 1680, "btn_titleMenu_exit");
        t.buttons[0]->onClick = &OnStart;
        t.buttons[1]->onClick = &OnTutorial;
        t.buttons[2]->onClick = &OnExit;
        for (ClickableWidget* b : t.buttons) b->onHover = &OnHover;
        t.state = 21;
    } else if (t.state != 21) {
        return;
    }
    if (t.state == 21) {
        t.logoY += (230.0f - t.logoY) * 0.09f;
        for (int i = 0; i < 3; ++i) {
            // Whole-pixel steps: the buttons settle 12 pixels short of their targets.
            ClickableWidget& b = *t.buttons[i];
            b.box.y = b.box.y + TruncToInt((kButtonTargets[i] - b.box.y) * 0.08);
        }
        UpdateWidgets(g, g.sceneWidgets);
    }
}

void DrawTitle(Game& g) {
    TitleScene& t = g.title;
    SetBlend(g, kBlendAlpha, 255);
    g.platform.DrawImage(0, 0, t.background.handle, true);
    SetBlend(g, kBlendAlpha, TruncToInt(t.logoAlpha));
    DrawPlainImage(g, t.logo, t.logoX, t.logoY, t.logoScale);
    SetBlend(g, kBlendAlpha, 255);
    g.platform.DrawImage(720, 746, t.notice.handle, true);
    if (t.state >= 20) {
        SetBlend(g, kBlendAlpha, 255);
        DrawWidgets(g, g.sceneWidgets);
    }
    if (t.state == 1) {
        const double left = 1.0 - static_cast<double>(t.counter) / t.duration;
        SetBlend(g, kBlendAlpha, TruncToInt(left * 255.0));
        g.platform.DrawRect(0, 0, kScreenWidth, kScreenHeight, g.platform.MakeColor(255, 255, 226),
                            true);
    }
}

}  // namespace mf
