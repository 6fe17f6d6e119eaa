// The title scene: the logo zooms and fades in over a cream flash, a click brings in the
// three-button menu (start, tutorial, exit).
#pragma once

#include <cstdint>

#include "core/types.h"
#include "media/graphics.h"
#include "media/sound.h"

namespace mf {

struct Session;
struct ClickableWidget;

// The title's states in the order they come; the tens group the steps (the logo coming in, the
// wait for a click, the menu, leaving).
enum TitleState : int {
    kTitleStart = 0,       // sets the logo up on the next update
    kTitleFadeIn = 1,      // the logo zooms and fades in
    kTitleLogoIn = 10,     // the logo has arrived: it settles at its size
    kTitleWaiting = 11,    // waiting for a click
    kTitleMenuStart = 20,  // the buttons are added
    kTitleMenu = 21,       // the menu slides in and answers clicks
    kTitleLeaving = 31,    // a button was clicked; later clicks count for nothing
};

struct TitleScene {
    PlainImage logo;
    PlainImage background;
    PlainImage notice;
    SoundEffect hoverSound;
    SoundEffect clickSound;
    TitleState state = kTitleStart;
    std::uint32_t counter = 0;
    std::uint32_t duration = 180;
    float logoX = 512.0f;
    float logoY = 384.0f;
    float logoScale = 1.0f;
    float logoAlpha = 0.0f;
    ClickableWidget* buttons[3] = {};
};

void EnterTitle(Session& g, TitleScene& title);
void LeaveTitle(Session& g, TitleScene& title);
void UpdateTitle(Session& g, TitleScene& title);
void DrawTitle(Session& g, TitleScene& title);

}  // namespace mf
