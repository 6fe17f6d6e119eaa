#include "game/session.h"

#include "platform/platform.h"

namespace mf {

Session::Session(Platform& p) : Media(p, p, p, p), saved(p), devices(p), window(p) {
    ResetRecords(records);
    ResetCursor(cursor);
    // Until start-up wires the real pointer, widgets read a pointer that never moves.
    widgetPointer.click = &input.left;
    widgetPointer.mouseX = &input.mouseX;
    widgetPointer.mouseY = &input.mouseY;
}

}  // namespace mf
