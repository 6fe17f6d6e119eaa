// Writes the input a run sees, frame by frame, as an input script ("FRAME EVENT ..." lines), so
// `--input FILE --seed N` plays the run again exactly. Only changes are written: the state
// persists between events, as the script reader keeps it.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/input_script.h"

namespace mf {

class InputRecorder {
  public:
    explicit InputRecorder(std::uint32_t seed);
    ~InputRecorder();
    InputRecorder(const InputRecorder&) = delete;
    InputRecorder& operator=(const InputRecorder&) = delete;

    // Flags the replay needs besides the seed and the file (e.g. "--stage stage1_easy"), named
    // in the header; only before the first event.
    void SetReplayFlags(const std::string& flags);
    // Also writes every line to this file as it comes (the lines so far first); false when it
    // cannot be opened.
    bool StreamTo(const std::string& path);
    // The state the game reads in this frame: what changed since the last is written.
    void Note(int frame, const InputSnapshot& now);
    // Wheel steps the game took in this frame.
    void NoteWheel(int frame, int steps);
    // The window's close button.
    void NoteClose(int frame);

    // The whole recording so far: a header naming the seed, then the events. Memory holds at
    // most the keep limit (hours of play); past it the kept text stops growing and is no longer
    // complete, while a stream still gets every line.
    const std::string& text() const { return text_; }
    bool complete() const { return complete_; }
    void SetKeepLimit(std::size_t bytes) { keepLimit_ = bytes; }

  private:
    void Line(int frame, const std::string& event);

    void Header();

    std::uint32_t seed_;
    std::string flags_;
    std::string text_;
    std::size_t headerSize_ = 0;
    std::size_t keepLimit_ = 16u << 20;
    bool complete_ = true;
    InputSnapshot last_;
    std::FILE* stream_ = nullptr;
};

}  // namespace mf
