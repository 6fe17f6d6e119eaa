// Scripted input: a text file of "FRAME EVENT ..." lines that stands in for the mouse, the
// keyboard and the window's close button. Tests and headless runs drive the game with it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace mf {

enum class InputEventKind { Mouse, Down, Up, Wheel, KeyDown, KeyUp, Close };

struct InputEvent {
    int frame = 0;
    InputEventKind kind = InputEventKind::Mouse;
    int a = 0;  // x, button bit, wheel steps or key code
    int b = 0;  // y
};

// The input state as it stands between frames; events change it and it persists until changed.
struct InputSnapshot {
    int mouseX = 0;
    int mouseY = 0;
    int buttons = 0;
    int wheel = 0;  // accumulated until read
    std::uint8_t keys[256] = {};
    bool closeRequested = false;
};

// Parses the whole script; on failure returns false and a one-line message naming the line.
bool ParseInputScript(const std::string& text, std::vector<InputEvent>& events, std::string& error);

class InputScript {
  public:
    void Reset(std::vector<InputEvent> events);
    // Adds events still to come (the automated player and tests script input as they go).
    // Events already applied are let go as more come, so a run fed this way holds only about
    // what is still to come, however long it plays.
    void Append(const std::vector<InputEvent>& events);
    bool empty() const { return events_.empty(); }
    std::size_t held() const { return events_.size(); }  // applied ones not yet let go included
    // Applies, in file order, every event of a frame up to and including `frame`.
    void ApplyThrough(int frame, InputSnapshot& state);

  private:
    std::vector<InputEvent> events_;
    std::size_t next_ = 0;
};

}  // namespace mf
