// The whole machine as one backend implements it: the window, the clock, the data and saved
// files, pictures and drawing, sound, input and random numbers. The SDL backend does it for real
// and the recording backend fakes it for tests. Only the app layer holds a Platform; every
// routine below it takes the one or two jobs it uses. Results follow the game's own
// conventions: 0 on success, -1 on failure.
#pragma once

#include "platform/audio.h"
#include "platform/clock.h"
#include "platform/data_files.h"
#include "platform/input.h"
#include "platform/random_source.h"
#include "platform/renderer.h"
#include "platform/saved_files.h"
#include "platform/window.h"

namespace mf {

class Platform : public Window,
                 public Clock,
                 public DataFiles,
                 public SavedFiles,
                 public Renderer,
                 public Audio,
                 public Input,
                 public RandomSource {
  public:
    ~Platform() override = default;
};

}  // namespace mf
