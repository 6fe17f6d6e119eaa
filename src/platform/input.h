// The mouse, the keyboard and the pad, sampled once a frame; or the input of a script, of a
// replay or of the automated player, fed in as events.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/input_script.h"

namespace mf {

// Mouse button bits of GetMouseButtons.
constexpr int kMouseLeft = 1;
constexpr int kMouseRight = 2;
constexpr int kMouseMiddle = 4;

class Input {
  public:
    virtual ~Input() = default;

    // Called once at the start of every frame's input read: the frame counter advances and
    // the state that the getters below report is taken for this frame.
    virtual void SampleInput() = 0;
    // Frames counted by SampleInput so far (frame 1 is the first).
    virtual int FrameNumber() = 0;
    virtual int GetMouseButtons() = 0;
    virtual int GetWheelDelta(bool clear) = 0;
    virtual void GetKeyboardState(std::uint8_t keys[256]) = 0;
    virtual void GetMousePosition(int* x, int* y) = 0;
    virtual void SetMousePosition(int x, int y) = 0;

    // Events applied as if scripted, each just before its frame's SampleInput (the automated
    // player feeds its input a frame ahead this way).
    virtual void QueueInput(const std::vector<InputEvent>& events) = 0;
    // Everything read as input so far, as an input script with its seed; false from
    // InputRecordingComplete once the run outgrew what memory keeps of it.
    virtual const std::string& InputRecording() const = 0;
    virtual bool InputRecordingComplete() const = 0;
};

}  // namespace mf
