/*
 * Plays the stage-title intro as a state machine: the first update sets the picture cells and
 * off-screen start positions, then each update eases both slides toward their targets and counts
 * through the 240, 120 and 60 frames of the three phases. Drawing blends the three strips by how
 * far the current phase has gone.
 */
#include "game/stage_intro.h"

#include "game/stage.h"
#include "media/media.h"
#include "platform/renderer.h"

namespace mf {

namespace {

// One phase: its length in update calls and the fraction of the remaining gap each slide covers
// per call.
struct IntroPhase {
    std::uint32_t length;
    float ease;
};

// Phases 1 to 3: a long slide, a slower settle while it flares, a last drift as it fades.
constexpr IntroPhase kPhases[] = {{240, 0.015f}, {120, 0.01f}, {60, 0.005f}};

void DrawPass(Media& m, const StageTitleIntro& in) {
    // Grid cells are drawn at the integer part of their coordinates.
    DrawGridCell(m, in.background, in.backgroundCell, in.panel.x, in.panel.y);
    DrawGridCell(m, in.title, in.titleCell, in.panel.x + 80.0f, in.panel.y + 64.0f);
    DrawGridCell(m, in.difficultyTitle, in.difficultyCell, in.difficulty.x, in.difficulty.y);
}

}  // namespace

void ReleaseStageTitleIntro(Media& m, StageTitleIntro& intro) {
    FreeGridStrip(m, intro.background);
    FreeGridStrip(m, intro.title);
    FreeGridStrip(m, intro.difficultyTitle);
    intro.state = 0;
    intro.count = 0;
}

void LoadStageTitleIntro(Media& m, StageTitleIntro& intro) {
    ReleaseStageTitleIntro(m, intro);
    LoadGridStrip(m, intro.background, "mainGame_stageTitle_background");
    LoadGridStrip(m, intro.title, "mainGame_stageTitle");
    LoadGridStrip(m, intro.difficultyTitle, "mainGame_stageTitle_difficulty");
}

void UpdateStageTitleIntro(StageTitleIntro& in, const StageChoice& choice) {
    if (in.state == 0) {
        // Cell 0 of the background is for both characters, cell 1 for either lone one; stage 1 on
        // difficulty 2 (normal) picks title cell 0 and difficulty cell 1.
        in.backgroundCell = choice.playerMode == 0 ? 0 : 1;
        in.titleCell = choice.stageNumber - 1;
        in.difficultyCell = choice.difficulty - 1;
        in.panel.x = 1280.0f;
        in.panel.y = 212.0f;
        in.difficulty.x = -256.0f;
        in.difficulty.y = 320.0f;
        in.state = 1;
        in.count = 0;
        in.total = kPhases[0].length;
        return;
    }
    if (in.state < 1 || in.state > 3) return;
    const IntroPhase& phase = kPhases[in.state - 1];
    for (IntroSlide* slide : {&in.panel, &in.difficulty}) {
        // Each step covers ease of the remaining gap: the board at 1280 heading for 180 moves 16.5
        // to 1263.5 on its first step in phase 1, and each later step is smaller.
        slide->x += (slide->targetX - slide->x) * phase.ease;
    }
    if (in.count < in.total) in.count += 1;
    if (in.count >= in.total) {
        in.count = 0;
        if (in.state == 3) {
            in.state = kIntroFinished;
        } else {
            in.state += 1;
            in.total = kPhases[in.state - 1].length;
        }
    }
}

void DrawStageTitleIntro(Media& m, const StageTitleIntro& in) {
    if (in.state < 1 || in.state > 3 || in.total == 0) return;
    // The update resets count on reaching total, so t runs from 0 to just under 1; at count 180 of
    // 240 it is 0.75, giving phase 1 an alpha of 382 - 255 = 127.
    const float t = static_cast<float>(in.count) / static_cast<float>(in.total);
    switch (in.state) {
        case 1:
            // Invisible for the first half of the slide, then fading in.
            SetBlend(m, kBlendAlpha, TruncToInt(510.0f * t) - 255);
            DrawPass(m, in);
            break;
        case 2:
            SetBlend(m, kBlendAdd, TruncToInt(255.0f * t));
            DrawPass(m, in);
            SetBlend(m, kBlendAlpha, TruncToInt(255.0f * (1.0f - t)));
            DrawPass(m, in);
            break;
        case 3:
            SetBlend(m, kBlendAdd, TruncToInt(255.0f * (1.0f - t)));
            DrawPass(m, in);
            break;
    }
}

}  // namespace mf
