/*
 * Builds an input script as text. It starts with a header naming the seed and the command that
 * replays it, followed by one "frame event" line for each change between consecutive snapshots.
 * Lines are kept in memory up to keepLimit_, and after StreamTo also written to a file as they
 * come. Note compares each snapshot with the last one, so a held key or button yields one line
 * when it changes, not one each frame.
 */
#include "platform/input_recorder.h"

#include "platform/input.h"
#include "platform/key_codes.h"

namespace mf {

namespace {

struct NamedButton {
    int bit;
    const char* name;
};
constexpr NamedButton kButtons[] = {
    {kMouseLeft, "left"}, {kMouseRight, "right"}, {kMouseMiddle, "middle"}};

}  // namespace

InputRecorder::InputRecorder(std::uint32_t seed) : seed_(seed) { Header(); }

void InputRecorder::Header() {
    const std::string s = std::to_string(seed_);
    text_ = "# Marrowfen input, recorded with seed " + s +
            ".\n# Play it again with: marrowfen --seed " + s +
            (flags_.empty() ? "" : " " + flags_) +
            " --input FILE (from the same settings and records)\n";
    // headerSize_ is how SetReplayFlags tells whether any event has been written yet.
    headerSize_ = text_.size();
}

void InputRecorder::SetReplayFlags(const std::string& flags) {
    if (text_.size() != headerSize_) return;  // events are written under the header already
    flags_ = flags;
    Header();
}

InputRecorder::~InputRecorder() {
    if (stream_ != nullptr) std::fclose(stream_);
}

// The file gets everything recorded so far, then each later line as Line writes it.
bool InputRecorder::StreamTo(const std::string& path) {
    if (stream_ != nullptr) std::fclose(stream_);
    stream_ = std::fopen(path.c_str(), "w");
    if (stream_ == nullptr) return false;
    std::setvbuf(stream_, nullptr, _IOLBF, 1 << 16);  // whole lines even if the game dies
    std::fputs(text_.c_str(), stream_);
    return true;
}

void InputRecorder::Line(int frame, const std::string& event) {
    const std::string line = std::to_string(frame) + " " + event + "\n";
    // Once one line does not fit, complete_ stays false and no later line is kept, so the memory
    // copy is always an unbroken start of the run.
    if (complete_ && text_.size() + line.size() <= keepLimit_) {
        text_ += line;
    } else {
        complete_ = false;  // a run this long is kept only in the file it streams to
    }
    if (stream_ != nullptr) std::fputs(line.c_str(), stream_);
}

void InputRecorder::Note(int frame, const InputSnapshot& now) {
    // Within a frame the lines come in a fixed order: the mouse, then the buttons, then the keys
    // by rising code.
    if (now.mouseX != last_.mouseX || now.mouseY != last_.mouseY) {
        Line(frame, "mouse " + std::to_string(now.mouseX) + " " + std::to_string(now.mouseY));
    }
    for (const NamedButton& b : kButtons) {
        const bool was = (last_.buttons & b.bit) != 0;
        const bool is = (now.buttons & b.bit) != 0;
        if (was != is) Line(frame, std::string(is ? "down " : "up ") + b.name);
    }
    for (int code = 0; code < 256; ++code) {
        const bool was = last_.keys[code] != 0;
        const bool is = now.keys[code] != 0;
        if (was == is) continue;
        const char* name = KeyNameFromCode(code);
        if (name == nullptr) continue;  // a key the game never reads by name
        Line(frame, std::string(is ? "keydown " : "keyup ") + name);
    }
    last_.mouseX = now.mouseX;
    last_.mouseY = now.mouseY;
    last_.buttons = now.buttons;
    // Every key is remembered, named or not, so a change to an unnamed key is never reported
    // later.
    for (int code = 0; code < 256; ++code) last_.keys[code] = now.keys[code] != 0 ? 1 : 0;
}

void InputRecorder::NoteWheel(int frame, int steps) {
    // A frame without wheel steps writes nothing.
    if (steps != 0) Line(frame, "wheel " + std::to_string(steps));
}

void InputRecorder::NoteClose(int frame) { Line(frame, "close"); }

}  // namespace mf
