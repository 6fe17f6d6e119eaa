// The stage select: stage, difficulty and character mode (as unlocked by earlier clears), the
// stored bests of that exact combination, and the start button.
#pragma once

#include <cstdint>
#include <string>

#include "core/types.h"
#include "game/stage.h"
#include "media/graphics.h"
#include "media/sound.h"
#include "scenes/tween.h"

namespace mf {

struct Session;
struct ScoreRecord;

constexpr int kStageCount = 2;
constexpr int kDifficultyCount = 4;
constexpr int kPlayerModeCount = 3;

enum StageSelectSound : int {
    kSoundStageHover = 0,    // glass001
    kSoundStageChange,       // glass000
    kSoundDifficultyHover,   // pansBottom001
    kSoundDifficultyChange,  // pansBottom000
    kSoundUnused,            // an empty name: never sounds
    kSoundModeChange,        // break008
    kSoundReady,             // voice_ready
    kSoundGo,                // voice_go
    kSoundUnh,               // voice_unh
    kStageSelectSounds
};

struct StageSelectState {
    StageChoice current;
    StageChoice saved;
    bool stageAvailability[kStageCount * kDifficultyCount * kPlayerModeCount] = {};
    bool startRequested = false;

    GridStrip stageImage, scoreCaption, stageType, scoreDigits, killDigits, stageTitle,
        difficultyCaption, logo;
    PlainImage noonBase, noonLight, nightBase, nightLight, board, headTavik, headVorsk;
    SoundEffect sounds[kStageSelectSounds];

    const ScoreRecord* record = nullptr;
    float carouselX = 0.0f;
    float tilt[2] = {};
    float tiltTarget[2] = {};
    float nightMix = 0.0f;
    float lightPhase = 0.0f;
    Tween intro;
    float panelX = 1500.0f;
    Tween tavikHead;
    Tween vorskHead;
    float tavikHeadX = 920.0f, tavikHeadY = 888.0f;
    float vorskHeadX = 760.0f, vorskHeadY = 888.0f;
};

// Which combinations the records unlock: stage 1 easy to hard from the start, stage 2 once
// stage 1 was cleared on one of them, carnival once that stage was cleared on hard.
void ComputeAvailability(const Session& g, StageSelectState& s);
bool IsAvailable(const StageSelectState& s, const StageChoice& choice);

void ResetStageSelect(Session& g, StageSelectState& s);
void EnterStageSelect(Session& g, StageSelectState& s);
void LeaveStageSelect(Session& g, StageSelectState& s);
void UpdateStageSelect(Session& g, StageSelectState& s);
void DrawStageSelect(Session& g, StageSelectState& s);

}  // namespace mf
