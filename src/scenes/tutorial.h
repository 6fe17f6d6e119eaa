// The tutorial: a picture book of up to 20 pages over the "hill" field. Clicking the left or
// right of the screen, or a page dot, turns the pages; a back button returns to the title.
#pragma once

#include "core/types.h"
#include "media/graphics.h"
#include "media/sound.h"
#include "scenes/tween.h"

namespace mf {

struct Session;

constexpr int kTutorialPages = 20;

struct TutorialState {
    GridStrip logo;
    GridStrip dots;  // cell 0 another page, cell 1 the current page
    SoundEffect turnForwardSound;
    SoundEffect turnBackSound;
    SoundEffect hoverSound;
    SoundEffect clickSound;
    Tween intro;
    float dotScale = 0.0f;
    float newPageX = 512.0f;
    float newPageY = 360.0f;
    float oldPageX = 512.0f;
    float oldPageY = 360.0f;
    int oldPage = 0;
    Tween turn{0.0f, 0.0f, 1.0f, 0.02f, 1, 1, 0};
    PlainImage pages[kTutorialPages];
    int pageCount = 0;
    int currentPage = 0;
};

void EnterTutorial(Session& g, TutorialState& tutorial);
void LeaveTutorial(Session& g, TutorialState& tutorial);
void UpdateTutorial(Session& g, TutorialState& tutorial);
void DrawTutorial(Session& g, TutorialState& tutorial);
void GoToPage(Session& g, TutorialState& tutorial, int page);
// Where the dot of page i sits.
int PageDotX(int page, int pageCount);

}  // namespace mf
