// Clickable widgets: buttons, two-state toggles and horizontal sliders whose looks, hit box and
// hover behaviour come from a small file in data\clickableUI\. Scenes create them by name at a
// position, hang their actions on the callbacks, and let the list update and draw every frame.
#pragma once

#include <cstdint>
#include <functional>
#include <list>

#include "core/types.h"
#include "media/graphics.h"

namespace mf {

struct Media;
struct ClickableWidget;
struct WidgetPointer;

enum WidgetKind : int {
    kWidgetButton = 1,
    kWidgetToggle = 5,
    kWidgetSlider = 10,
    kWidgetInert = 15
};

enum ClickState : int {
    kClickIdle = 0,
    kClickPressed = 1,
    kClickClicked = 2,
    kClickHeld = 3,
    kClickHovered = 4,
    kClickHeldFromOutside = 5,
    kClickDraggedOut = 6,
};

enum WidgetLook : int {
    kLookMain = 0,
    kLookUnable,
    kLookHover,
    kLookPush,
    kLookToggleOn,
    kLookBand,
    kLookBandUnable,
    kWidgetLooks
};

struct HitBox {
    int x = 0;  // centre
    int y = 0;
    int width = 1;
    int height = 1;
    bool pressLatch = false;  // the press began inside
    bool hovered = false;
    int clickState = kClickIdle;
};

// The kind's routines, picked by the kind number when the widget loads.
using WidgetUpdate = void (*)(const WidgetPointer&, ClickableWidget&);
using WidgetDraw = void (*)(Media&, ClickableWidget&);
// What the scene hangs on a widget; the scene binds whatever it needs.
using WidgetCallback = std::function<void(ClickableWidget&)>;
using WidgetPredicate = std::function<bool()>;

struct ClickableWidget {
    bool loaded = false;
    HitBox box;
    Animation looks[kWidgetLooks];
    AnimationPlayer players[kWidgetLooks];
    WidgetUpdate update = nullptr;
    WidgetDraw draw = nullptr;
    int kind = 0;
    bool enabled = true;
    int hoverOffsetX = 0;
    int hoverOffsetY = 0;
    int pushOffsetX = 0;
    int pushOffsetY = 0;
    int hoverFrames = 0;  // frames hovered, -1 on the frame the pointer left
    float scale = 1.0f;
    bool hasHoverScale = false;
    float hoverScale = 1.0f;
    float approachRate = 1.0f;
    float approachFactor = 1.0f;
    float bandRange = 100.0f;
    int homeX = 0;
    int homeY = 0;
    int toggleOn = 0;
    float sliderValue = 0.5f;
    WidgetCallback onClick;
    WidgetCallback onHover;
    WidgetPredicate isEnabled;
};

// A widget keeps its place in memory while it is in its list.
using WidgetList = std::list<ClickableWidget>;

// Where widgets read the pointer: the left button's counter and the mouse position of the frame.
struct WidgetPointer {
    const HoldCounter* click = nullptr;
    const int* mouseX = nullptr;
    const int* mouseY = nullptr;
};

ClickableWidget& AddWidget(Media& m, WidgetList& list, int x, int y, const char* name);
int LoadWidget(Media& m, const char* name, ClickableWidget& widget);
// The reading part of LoadWidget: data\clickableUI\NAME.txt's values into the widget and the
// names of its looks (empty where the file names none), nothing loaded; false when the file or
// its #DATA block is missing. While the diagnostics are on, it reports those and a kind it binds
// no routines to.
using WidgetLookNames = char[kWidgetLooks][96];
bool ReadWidgetFile(Media& m, const char* name, ClickableWidget& widget,
                    WidgetLookNames& lookNames);
void ResetWidget(Media& m, ClickableWidget& widget);
void UpdateWidgets(const WidgetPointer& pointer, WidgetList& list);
void DrawWidgets(Media& m, WidgetList& list);
void ClearWidgets(Media& m, WidgetList& list);
void HitTestWidget(const WidgetPointer& pointer, ClickableWidget& widget);
// Sets a slider's value from outside, moving its knob to match.
void SetSliderValue(ClickableWidget& widget, float value);

}  // namespace mf
