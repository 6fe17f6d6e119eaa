// The stage-title fly-in: over the first seven seconds of a stage the title board slides in
// from the right and the difficulty from the left, fade in, flare and fade away, on top of a
// game that is already running.
#pragma once

#include <cstdint>

#include "media/graphics.h"

namespace mf {

struct Media;
struct StageChoice;

constexpr int kIntroFinished = 999;

// A picture sliding sideways toward its place.
struct IntroSlide {
    float x = 0.0f;
    float y = 0.0f;
    float targetX = 0.0f;
};

struct StageTitleIntro {
    int state = 0;  // 0 not started, 1-3 phases, 999 finished
    std::uint32_t count = 0;
    std::uint32_t total = 0;
    int backgroundCell = 0;
    int titleCell = 0;
    int difficultyCell = 0;
    IntroSlide panel{0.0f, 0.0f, 180.0f};       // top-left of the title board
    IntroSlide difficulty{0.0f, 0.0f, 600.0f};  // top-left of the difficulty title
    GridStrip background;
    GridStrip title;
    GridStrip difficultyTitle;
};

// Frees and reloads the three strips and puts the intro back at its start.
void LoadStageTitleIntro(Media& m, StageTitleIntro& intro);
void ReleaseStageTitleIntro(Media& m, StageTitleIntro& intro);
void UpdateStageTitleIntro(StageTitleIntro& intro, const StageChoice& choice);
void DrawStageTitleIntro(Media& m, const StageTitleIntro& intro);

}  // namespace mf
