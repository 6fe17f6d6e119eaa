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

struct TitleScene {
    PlainImage logo;
    PlainImage background;
    PlainImage notice;
    SoundEffect hoverSound;
    SoundEffect clickSound;
    int state = 0;  // 0 start, 1 fade-in, 10/11 waiting for a click, 20/21 menu, 31 leaving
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
