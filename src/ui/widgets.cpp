/*
 * Loads clickable widgets from data files and drives them each frame: hit-testing against the
 * pointer, choosing which look to play and draw, and calling the onClick and onHover hooks.
 * ReadWidgetFile fills the kind, box size, offsets and look names; LoadWidget then loads each
 * look's animation and installs update and draw routines by kind. UpdateWidgets eases the hover
 * scale, refreshes enabled from isEnabled and calls each widget's update; DrawWidgets calls its
 * draw. Players point at the looks inside their own widget, so they are re-aimed whenever a widget
 * is created or reset.
 */
#include "ui/widgets.h"

#include <climits>
#include <string>

#include "media/media.h"
#include "media/tagged_file.h"
#include "platform/data_files.h"

namespace mf {

namespace {

// One tag per look, in look order; a tag found in the file names the animation for that look.
const char* const kLookTags[kWidgetLooks] = {
    "#ANIGRAPHIC_MAINCLICK",          "#ANIGRAPHIC_MAINCLICK_UNABLE",
    "#ANIGRAPHIC_MAINCLICK_HOVER",    "#ANIGRAPHIC_MAINCLICK_PUSH",
    "#ANIGRAPHIC_MAINCLICK_TOGGLEON", "#ANIGRAPHIC_SLIDERBAND",
    "#ANIGRAPHIC_SLIDERBAND_UNABLE",
};

// A look counts as present only when its animation loaded; Or falls back to another look when it
// did not.
bool Has(const ClickableWidget& w, int look) { return w.looks[look].loaded; }
void Advance(ClickableWidget& w, int look) { AdvanceAnimation(w.players[look]); }
void Restart(ClickableWidget& w, int look) { RestartPlayer(w.players[look]); }
int Or(const ClickableWidget& w, int look, int fallback) { return Has(w, look) ? look : fallback; }

void Draw(Media& m, ClickableWidget& w, int look, int x, int y, float scale) {
    DrawAnimationPlayerAt(m, w.players[look], x, y, 0.0f, scale);
}

// A position moved by a hover or push offset from the widget's file, held within the int range
// however far the file moves it.
int Moved(int at, int by) {
    // Summed in 64 bits and clamped: INT_MAX moved by 5 stays INT_MAX.
    const long long v = static_cast<long long>(at) + by;
    return v < INT_MIN ? INT_MIN : (v > INT_MAX ? INT_MAX : static_cast<int>(v));
}

// hoverFrames counts hovered frames up to 100000, reads -1 on the first frame off the widget after
// a hover, and 0 after that.
void CountHover(ClickableWidget& w) {
    if (w.box.hovered) {
        // The first hovered frame is always 1, even right after leaving (-1).
        if (w.hoverFrames < 0) w.hoverFrames = 0;
        if (w.hoverFrames < 100000) w.hoverFrames += 1;
    } else {
        w.hoverFrames = w.hoverFrames > 0 ? -1 : 0;
    }
}

// onHover runs on every hovered frame and once more on the leaving frame, when hoverFrames is -1.
void HoverRule(ClickableWidget& w) {
    if (w.hoverFrames != 0 && w.onHover) w.onHover(w);
}

// A disabled widget animates its unable look, or main when that look did not load.
void UpdateDisabled(ClickableWidget& w) { Advance(w, Or(w, kLookUnable, kLookMain)); }

// --- Button --------------------------------------------------------------------------------

void UpdateButton(const WidgetPointer& pointer, ClickableWidget& w) {
    if (!w.enabled) {
        UpdateDisabled(w);
        return;
    }
    HitTestWidget(pointer, w);
    if (w.box.hovered) {
        CountHover(w);
        // kClickHeld needs the press to have latched inside; kClickHeldFromOutside falls to the
        // hover branch instead.
        if (w.box.clickState == kClickHeld) {
            if (Has(w, kLookPush)) {
                Advance(w, kLookPush);
                // Main is rewound while push or hover plays, so it restarts from its first frame
                // when shown again.
                Restart(w, kLookMain);
            } else {
                Advance(w, kLookMain);
            }
        } else {
            if (w.box.clickState == kClickClicked) {
                if (w.onClick) w.onClick(w);
                Restart(w, kLookHover);
                Restart(w, kLookPush);
            }
            if (Has(w, kLookHover)) {
                Advance(w, kLookHover);
                Restart(w, kLookMain);
            } else {
                Advance(w, kLookMain);
            }
        }
    } else {
        Restart(w, kLookHover);
        Restart(w, kLookPush);
        Advance(w, kLookMain);
        // Counted after the box reports off, so the leaving frame gives -1 to HoverRule.
        CountHover(w);
    }
    HoverRule(w);
}

// Held and hovered looks draw shifted by the push or hover offsets from the widget file.
void DrawButton(Media& m, ClickableWidget& w) {
    if (!w.enabled) {
        Draw(m, w, Or(w, kLookUnable, kLookMain), w.box.x, w.box.y, w.scale);
    } else if (!w.box.hovered) {
        Draw(m, w, kLookMain, w.box.x, w.box.y, w.scale);
    } else if (w.box.clickState == kClickHeld) {
        Draw(m, w, Or(w, kLookPush, kLookMain), Moved(w.box.x, w.pushOffsetX),
             Moved(w.box.y, w.pushOffsetY), w.scale);
    } else {
        Draw(m, w, Or(w, kLookHover, kLookMain), Moved(w.box.x, w.hoverOffsetX),
             Moved(w.box.y, w.hoverOffsetY), w.scale);
    }
}

// --- Toggle --------------------------------------------------------------------------------

void UpdateToggle(const WidgetPointer& pointer, ClickableWidget& w) {
    if (!w.enabled) {
        UpdateDisabled(w);
        return;
    }
    HitTestWidget(pointer, w);
    // Flips on kClickClicked, which needs a press latched inside, and rewinds the look it flips
    // to.
    if (w.box.clickState == kClickClicked) {
        // onClick sees the new value.
        if (w.toggleOn == 0) {
            w.toggleOn = 1;
            if (w.onClick) w.onClick(w);
            Restart(w, kLookToggleOn);
        } else {
            w.toggleOn = 0;
            if (w.onClick) w.onClick(w);
            Restart(w, kLookMain);
        }
    }
    Advance(w, w.toggleOn != 0 ? kLookToggleOn : kLookMain);
    CountHover(w);
    HoverRule(w);
}

void DrawToggle(Media& m, ClickableWidget& w) {
    if (!w.enabled) {
        Draw(m, w, Or(w, kLookUnable, kLookMain), w.box.x, w.box.y, w.scale);
        return;
    }
    int x = w.box.x;
    int y = w.box.y;
    // A held press moves the toggle by the push offsets, a plain hover by the hover offsets.
    if (w.box.hovered && w.box.clickState == kClickHeld) {
        x = Moved(x, w.pushOffsetX);
        y = Moved(y, w.pushOffsetY);
    } else if (w.box.hovered) {
        x = Moved(x, w.hoverOffsetX);
        y = Moved(y, w.hoverOffsetY);
    }
    Draw(m, w, w.toggleOn != 0 ? kLookToggleOn : kLookMain, x, y, w.scale);
}

// --- Slider --------------------------------------------------------------------------------

void UpdateSlider(const WidgetPointer& pointer, ClickableWidget& w) {
    // The band always animates, using its disabled look only when disabled and that look loaded.
    if (w.enabled || !Has(w, kLookBandUnable)) {
        Advance(w, kLookBand);
    } else {
        Advance(w, kLookBandUnable);
    }
    if (!w.enabled) {
        if (Has(w, kLookUnable)) {
            Advance(w, kLookUnable);
            Restart(w, kLookMain);
        } else {
            Advance(w, kLookMain);
        }
        return;
    }
    HitTestWidget(pointer, w);
    // The latch stays set while the counter is nonzero after pressing inside, so dragging
    // continues even with the pointer off the knob.
    if (w.box.pressLatch) {
        // Dragging: the knob follows the pointer along the band, clamped to its ends.
        const float lo = static_cast<float>(w.homeX) - w.bandRange * 0.5f;
        const float hi = static_cast<float>(w.homeX) + w.bandRange * 0.5f;
        const int mouseX = *pointer.mouseX;
        if (static_cast<float>(mouseX) < lo) {
            w.box.x = TruncToInt(lo);
        } else if (static_cast<float>(mouseX) > hi) {
            w.box.x = TruncToInt(hi);
        } else {
            w.box.x = mouseX;
        }
        // With homeX 400 and bandRange 200 the band runs 300 to 500: pointer 350 gives value 0.25,
        // pointer 600 clamps to 500 and 1; a zero range gives 0.
        w.sliderValue =
            w.bandRange != 0.0f ? (static_cast<float>(w.box.x) - lo) / w.bandRange : 0.0f;
        // onClick fires on every dragging frame, not just once.
        if (w.onClick) w.onClick(w);
        if (Has(w, kLookPush)) {
            Advance(w, kLookPush);
            Restart(w, kLookMain);
        } else {
            Advance(w, kLookMain);
        }
        if (Has(w, kLookHover)) Restart(w, kLookHover);
    } else if (w.box.hovered) {
        if (Has(w, kLookHover)) {
            Advance(w, kLookHover);
            Restart(w, kLookMain);
        } else {
            Advance(w, kLookMain);
        }
        if (Has(w, kLookPush)) Restart(w, kLookPush);
        CountHover(w);
    } else {
        Advance(w, kLookMain);
        if (Has(w, kLookHover)) Restart(w, kLookHover);
        if (Has(w, kLookPush)) Restart(w, kLookPush);
        CountHover(w);
    }
    HoverRule(w);
}

void DrawSlider(Media& m, ClickableWidget& w) {
    const int band = w.enabled ? kLookBand : Or(w, kLookBandUnable, kLookBand);
    // The band draws at the home position, unscaled, under the knob.
    Draw(m, w, band, w.homeX, w.homeY, 1.0f);
    if (!w.enabled) {
        Draw(m, w, Or(w, kLookUnable, kLookMain), w.box.x, w.box.y, w.scale);
    } else if (w.box.pressLatch) {
        Draw(m, w, Or(w, kLookPush, kLookMain), Moved(w.box.x, w.pushOffsetX),
             Moved(w.box.y, w.pushOffsetY), w.scale);
    } else if (w.box.hovered) {
        Draw(m, w, Or(w, kLookHover, kLookMain), Moved(w.box.x, w.hoverOffsetX),
             Moved(w.box.y, w.hoverOffsetY), w.scale);
    } else {
        Draw(m, w, kLookMain, w.box.x, w.box.y, w.scale);
    }
}

void UpdateNothing(const WidgetPointer&, ClickableWidget&) {}
void DrawNothing(Media&, ClickableWidget&) {}

// Unknown kinds get no routines, and UpdateWidgets and DrawWidgets skip a widget whose routine is
// null.
void InstallRoutines(ClickableWidget& w) {
    switch (w.kind) {
        case kWidgetButton:
            w.update = &UpdateButton;
            w.draw = &DrawButton;
            break;
        case kWidgetToggle:
            w.update = &UpdateToggle;
            w.draw = &DrawToggle;
            break;
        case kWidgetSlider:
            w.update = &UpdateSlider;
            w.draw = &DrawSlider;
            break;
        case kWidgetInert:
            w.update = &UpdateNothing;
            w.draw = &DrawNothing;
            break;
        default:
            w.update = nullptr;
            w.draw = nullptr;
            break;
    }
}

}  // namespace

// The box is centred on (x, y) with inclusive edges. The click counter picks the state: 0 clears
// the latch, 1 inside latches a press, above 1 inside is held, and a negative value inside is a
// click only if the press latched.
void HitTestWidget(const WidgetPointer& pointer, ClickableWidget& w) {
    HitBox& b = w.box;
    const int mx = *pointer.mouseX;
    const int my = *pointer.mouseY;
    const int counter = *pointer.click;
    // Wide: a box from a file may be as large as an int, and a slider's knob may stand at its end.
    const long long x = b.x;
    const long long y = b.y;
    // Halves truncate: width 9 at x 100 spans 96 to 104.
    const long long halfW = b.width / 2;
    const long long halfH = b.height / 2;
    const bool inside = x - halfW <= mx && mx <= x + halfW && y - halfH <= my && my <= y + halfH;
    if (counter == 0) {
        b.pressLatch = false;
        b.clickState = inside ? kClickHovered : kClickIdle;
        b.hovered = inside;
        return;
    }
    if (inside) {
        b.hovered = true;
        if (counter == 1) {
            b.clickState = kClickPressed;
            b.pressLatch = true;
        } else if (counter > 1) {
            // Held from outside means the counter went past 1 without a latched press inside.
            b.clickState = b.pressLatch ? kClickHeld : kClickHeldFromOutside;
        } else {
            b.clickState = b.pressLatch ? kClickClicked : kClickIdle;
        }
    } else {
        // The latch stays set until a frame with the button up.
        b.hovered = false;
        b.clickState = b.pressLatch ? kClickDraggedOut : kClickIdle;
    }
}

// Fails when the file cannot be opened or lacks #DATA; otherwise reads kind, width and height in
// that order after #DATA, then looks up every optional tag from the file's start, so their order
// in the file does not matter.
bool ReadWidgetFile(Media& m, const char* name, ClickableWidget& w, WidgetLookNames& lookNames) {
    DataFile file(m.files, m.line, std::string("data\\clickableUI\\") + name + ".txt");
    if (!file.NeedOpen() || !file.NeedTag("#DATA")) return false;
    w.kind = file.ReadInt();
    // An unknown kind is only reported and the read goes on.
    if (file.Reporting() && w.kind != kWidgetButton && w.kind != kWidgetToggle &&
        w.kind != kWidgetSlider && w.kind != kWidgetInert)
        file.Report("kind " + std::to_string(w.kind) +
                    " is not a button (1), toggle (5), slider (10) or inert (15)");
    w.box.width = file.ReadInt();
    w.box.height = file.ReadInt();
    if (file.FindTagFromStart("#HOVER_MOVE_DIST_DATA")) {
        w.hoverOffsetX = file.ReadInt();
        w.hoverOffsetY = file.ReadInt();
    }
    if (file.FindTagFromStart("#PUSH_MOVE_DIST_DATA")) {
        w.pushOffsetX = file.ReadInt();
        w.pushOffsetY = file.ReadInt();
    }
    if (file.FindTagFromStart("#GRAPHIC_HOVER_EXTEND_RATE_DATA")) {
        w.hoverScale = file.ReadFloat();
        w.approachRate = file.ReadFloat();
        w.approachFactor = file.ReadFloat();
        // Hover scaling is on only for widgets whose file has this tag.
        w.hasHoverScale = true;
    }
    if (file.FindTagFromStart("#SLIDER_BAND_RANGE")) w.bandRange = file.ReadFloat();
    for (int look = 0; look < kWidgetLooks; ++look) {
        if (file.FindTagFromStart(kLookTags[look])) file.ReadName(lookNames[look]);
    }
    w.loaded = true;
    return true;
}

int LoadWidget(Media& m, const char* name, ClickableWidget& w) {
    // Names start empty, so a look with no tag stays empty and is not loaded.
    WidgetLookNames lookNames = {};
    if (!ReadWidgetFile(m, name, w, lookNames)) return -1;
    for (int look = 0; look < kWidgetLooks; ++look) {
        if (lookNames[look][0] != '\0') LoadAnimation(m, lookNames[look], w.looks[look]);
        // Each player is aimed at its look even when nothing loaded.
        w.players[look] = AnimationPlayer{&w.looks[look], 0, 0};
    }
    InstallRoutines(w);
    // The home position is the box position at load time; the slider band centres on it.
    w.homeX = w.box.x;
    w.homeY = w.box.y;
    return 0;
}

// Frees every look, returns the widget to defaults and re-aims the players at its own looks.
void ResetWidget(Media& m, ClickableWidget& w) {
    for (Animation& look : w.looks) FreeAnimation(m, look);
    w = ClickableWidget{};
    for (int look = 0; look < kWidgetLooks; ++look)
        w.players[look] = AnimationPlayer{&w.looks[look], 0, 0};
}

ClickableWidget& AddWidget(Media& m, WidgetList& list, int x, int y, const char* name) {
    list.emplace_back();
    ClickableWidget& w = list.back();
    for (int look = 0; look < kWidgetLooks; ++look)
        w.players[look] = AnimationPlayer{&w.looks[look], 0, 0};
    // Position is set before LoadWidget, which copies it into the home position.
    w.box.x = x;
    w.box.y = y;
    LoadWidget(m, name, w);
    return w;
}

void UpdateWidgets(const WidgetPointer& pointer, WidgetList& list) {
    for (ClickableWidget& w : list) {
        if (w.hasHoverScale) {
            const float goal = (w.box.hovered && w.enabled) ? w.hoverScale : 1.0f;
            // Eases scale toward the goal: hoverScale 1.2, approachRate 0.5 and approachFactor 0.4
            // move 1.0 to 1.04 in one frame.
            w.scale = w.scale + (goal - w.scale) * w.approachRate * w.approachFactor;
        }
        // isEnabled, when set, refreshes enabled before the routine runs.
        if (w.isEnabled) w.enabled = w.isEnabled();
        if (w.update != nullptr) w.update(pointer, w);
    }
}

void DrawWidgets(Media& m, WidgetList& list) {
    for (ClickableWidget& w : list) {
        if (w.draw != nullptr) w.draw(m, w);
    }
}

void ClearWidgets(Media& m, WidgetList& list) {
    for (ClickableWidget& w : list) ResetWidget(m, w);
    list.clear();
}

void SetSliderValue(ClickableWidget& w, float value) {
    // The value is stored as given; a slider's knob moves to match, so homeX 400, bandRange 200
    // and value 0.25 place it at 350.
    w.sliderValue = value;
    if (w.kind == kWidgetSlider) {
        w.box.x =
            TruncToInt(static_cast<float>(w.homeX) - w.bandRange * 0.5f + value * w.bandRange);
    }
}

}  // namespace mf
