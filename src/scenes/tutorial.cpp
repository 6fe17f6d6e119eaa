/*
 * Runs the tutorial book over the hill field. EnterTutorial loads the assets, the music and the
 * page pictures listed in the page list file, and adds a back-to-title button. UpdateTutorial
 * turns pages on left or right clicks in the upper area or on clicks near a page dot. A turn
 * cross-fades the old page, which drifts away, with the new page, which slides in toward the
 * centre, as the turn tween rises. The turn state is currentPage, oldPage, their x positions and
 * turn.value, and only GoToPage starts a turn.
 */
#include "scenes/tutorial.h"

#include "game/session.h"
#include "media/asset_list.h"
#include "media/field.h"
#include "media/tagged_file.h"
#include "platform/data_files.h"
#include "platform/renderer.h"
#include "ui/widgets.h"

namespace mf {

namespace {

constexpr int kDotY = 670;

constexpr AssetEntry<TutorialState> kAssets[] = {
    Asset(&TutorialState::logo, "divLogo_Tutorial"),
    Asset(&TutorialState::dots, "pageCheckMark"),
    Asset(&TutorialState::turnForwardSound, "page000"),
    Asset(&TutorialState::turnBackSound, "page001"),
    Asset(&TutorialState::hoverSound, "glass003"),
    Asset(&TutorialState::clickSound, "glass000"),
};

// Frees each page slot, not only the pageCount that loaded.
void Release(Session& g, TutorialState& t) {
    FreeAssets<TutorialState>(g, t, kAssets);
    for (PlainImage& page : t.pages) FreePlainImage(g, page);
}

void OnBack(Session& g, TutorialState& t) {
    // Once a switch is pending, later clicks neither request a scene again nor play the sound
    // again.
    if (SceneSwitchPending(g)) return;  // a second click does nothing
    RequestScene(g, kSceneTitle);
    PlaySoundEffect(g, t.clickSound);
}

void OnBackHover(Session& g, TutorialState& t, ClickableWidget& w) {
    if (w.hoverFrames == 1) PlaySoundEffect(g, t.hoverSound);
}

// Truncates the position to whole pixels before drawing at scale 1.
void DrawCentred(Media& g, const PlainImage& image, float x, float y, int alpha) {
    SetBlend(g, kBlendAlpha, alpha);
    DrawPlainImage(g, image, static_cast<float>(TruncToInt(x)), static_cast<float>(TruncToInt(y)),
                   1.0f);
}

}  // namespace

// Dots are 48 pixels apart and centred on x 512. With 4 pages they are at 440, 488, 536 and 584.
int PageDotX(int page, int pageCount) { return (2 * page - pageCount) * 24 + 536; }

void EnterTutorial(Session& g, TutorialState& t) {
    // Frees anything left from an earlier visit before the struct is reset.
    Release(g, t);
    t = TutorialState{};
    LoadAssets<TutorialState>(g, t, kAssets);
    LoadField(g, g.effects, "hill", g.field);
    LoadWallGrid(g, g.walls, "hill");
    LoadMusicTrack(g, "tutorial003", g.music.tracks[0]);
    PlayMusicTrack(g, 0);

    NameField names[kTutorialPages];
    // Unfilled entries stay unset, and the loop below stops at the first one.
    ReadListFile(g.files, g.line, "data\\gameDetail\\tutorial\\pageList.txt", names,
                 kTutorialPages);
    for (const NameField& name : names) {
        if (!name.isSet) break;
        // A page whose picture is missing takes no place in the book.
        if (LoadPlainImage(g, t.pages[t.pageCount], name.text) == 0) ++t.pageCount;
    }

    t.intro = Tween{0.0f, 0.0f, 1.0f, 0.08f, 2, 2, 1};
    t.turn.value = t.turn.high;  // no turn is shown at the start
    ClickableWidget& back = AddWidget(g, g.sceneWidgets, 944, 728, "btn_backToTitle");
    back.onClick = [&g, &t](ClickableWidget&) { OnBack(g, t); };
    back.onHover = [&g, &t](ClickableWidget& w) { OnBackHover(g, t, w); };
}

void LeaveTutorial(Session& g, TutorialState& t) {
    ClearWidgets(g, g.sceneWidgets);
    Release(g, t);
}

void GoToPage(Session& g, TutorialState& t, int a) {
    // Out-of-range targets, including any target when there are no pages, and the current page are
    // ignored, so a click at either end does nothing.
    if (a < 0 || a >= t.pageCount || a == t.currentPage) return;
    t.dotScale = 0.0f;
    t.oldPage = t.currentPage;
    t.turn.value = 0.0f;
    t.oldPageX = 512.0f;
    // A forward turn brings the new page in from 100 pixels to the right and drifts the old one
    // left. A backward turn does the reverse.
    if (a > t.currentPage) {
        t.newPageX = 612.0f;
        PlaySoundEffect(g, t.turnForwardSound);
    } else {
        t.newPageX = 412.0f;
        PlaySoundEffect(g, t.turnBackSound);
    }
    t.currentPage = a;
}

void UpdateTutorial(Session& g, TutorialState& t) {
    UpdateFieldBackground(g.field);
    UpdateTween(t.intro);
    t.dotScale += (1.0f - t.dotScale) * 0.88f * 2.0f;  // a springy overshoot that settles at 1
    TriggerTween(t.turn);
    UpdateTween(t.turn);
    // The old page drifts 3 pixels a frame, only while the turn is under 1.
    if (t.turn.value < 1.0f) t.oldPageX += t.currentPage > t.oldPage ? -3.0f : 3.0f;
    // The new page closes 24% of its gap to the centre each frame, so 612 becomes 588.
    t.newPageX += (512.0f - t.newPageX) * 0.24f;
    UpdateWidgets(g.widgetPointer, g.sceneWidgets);

    if (*g.widgetPointer.click != 1) return;
    const int mx = *g.widgetPointer.mouseX;
    const int my = *g.widgetPointer.mouseY;
    // Above y 640, the left edge (x below 448) turns back and the right edge (x above 576) turns
    // forward. The middle strip does nothing.
    if (my < 640) {
        if (mx < 448) {
            GoToPage(g, t, t.currentPage - 1);
        } else if (mx > 576) {
            GoToPage(g, t, t.currentPage + 1);
        }
        return;
    }
    for (int i = 0; i < t.pageCount; ++i) {
        // Wide integers keep the squared distances from overflowing. A hit is any click within 20
        // pixels of a dot's centre.
        const long long dx = mx - PageDotX(i, t.pageCount);
        const long long dy = my - kDotY;
        if (dx * dx + dy * dy < 400) GoToPage(g, t, i);
    }
}

void DrawTutorial(Session& g, TutorialState& t) {
    DrawFieldBackLayers(g, g.field);
    DrawFieldFrontLayers(g, g.field);
    SetBlend(g, kBlendAlpha, 255);
    DrawSpreadLetters(g, t.logo, t.intro.value);
    DrawWidgets(g, g.sceneWidgets);
    // The old page fades out as the new one fades in, each by the turn tween's value.
    if (t.pageCount > 0) {
        DrawCentred(g, t.pages[t.oldPage], t.oldPageX, t.oldPageY,
                    TruncToInt((1.0f - t.turn.value) * 255.0f));
        DrawCentred(g, t.pages[t.currentPage], t.newPageX, t.newPageY,
                    TruncToInt(t.turn.value * 255.0f));
    }
    SetBlend(g, kBlendAlpha, 255);
    for (int i = 0; i < t.pageCount; ++i) {
        const bool current = i == t.currentPage;
        // Only the current page's dot uses the second cell and the springy scale. The other dots
        // stay at scale 1.
        DrawGridCellRotated(g, t.dots, current ? 1 : 0,
                            static_cast<float>(PageDotX(i, t.pageCount)), static_cast<float>(kDotY),
                            0.0f, current ? t.dotScale : 1.0f);
    }
}

}  // namespace mf
