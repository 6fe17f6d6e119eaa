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

struct StageTitleIntro {
    int state = 0;  // 0 not started, 1-3 phases, 999 finished
    std::uint32_t count = 0;
    std::uint32_t total = 0;
    int backgroundCell = 0;
    int titleCell = 0;
    int difficultyCell = 0;
    float panelX = 0.0f;
    float panelY = 0.0f;
    float panelTargetX = 180.0f;
    float difficultyX = 0.0f;
    float difficultyY = 0.0f;
    float difficultyTargetX = 600.0f;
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
