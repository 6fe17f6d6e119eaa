// Milliseconds for the frame pacing: the real clock, or a virtual one in tests.
#pragma once

namespace mf {

class Clock {
  public:
    virtual ~Clock() = default;

    virtual int NowMs() = 0;
    virtual void SleepMs(int ms) = 0;
};

}  // namespace mf
