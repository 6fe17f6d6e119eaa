#include "scenes/stage_select.h"

#include <cmath>

#include "media/meters.h"
#include "platform/platform.h"
#include "shell/game.h"
#include "ui/widgets.h"

namespace mf {

namespace {

const char* const kSoundNames[kStageSelectSounds] = {
    "glass001", "glass000",    "pansBottom001", "pansBottom000", "",
    "break008", "voice_ready", "voice_go",      "voice_unh",
};

int AvailabilityIndex(const StageChoice& c) {
    return (c.stageNumber - 1) * kDifficultyCount * kPlayerModeCount +
           (c.difficulty - 1) * kPlayerModeCount + c.playerMode;
}

bool InRange(const StageChoice& c) {
    return c.stageNumber >= 1 && c.stageNumber <= kStageCount && c.difficulty >= 1 &&
           c.difficulty <= kDifficultyCount && c.playerMode >= 0 && c.playerMode < kPlayerModeCount;
}

bool Cleared(const Game& g, const StageChoice& c) {
    const ScoreRecord* r = FindRecord(g.records, BuildStageName(c).c_str());
    return r != nullptr && r->cleared != 0;
}

void Release(Game& g) {
    StageSelectState& s = g.stageSelect;
    for (GridStrip* strip : {&s.stageImage, &s.scoreCaption, &s.stageType, &s.scoreDigits,
                             &s.killDigits, &s.stageTitle, &s.difficultyCaption, &s.logo})
        FreeGridStrip(g, *strip);
    for (PlainImage* image : {&s.noonBase, &s.noonLight, &s.nightBase, &s.nightLight, &s.board,
                              &s.headTavik, &s.headVorsk})
        FreePlainImage(g, *image);
    for (SoundEffect& sound : s.sounds) FreeSoundEffect(g, sound);
}

float RandomTilt(Game& g) {
    return static_cast<float>(g.platform.Random(5000)) * 0.00001f - 0.025f;
}

void Play(Game& g, StageSelectSound sound) { PlaySoundEffect(g, g.stageSelect.sounds[sound]); }

// Every change of the choice shows its record, sliding the panel in again.
void ChoiceChanged(Game& g) {
    StageSelectState& s = g.stageSelect;
    s.record = FindRecord(g.records, BuildStageName(s.current).c_str());
    s.panelX = 1500.0f;
}

StageChoice With(const StageChoice& c, int stageStep, int difficultyStep) {
    StageChoice next = c;
    next.stageNumber += stageStep;
    next.difficulty += difficultyStep;
    return next;
}

bool Offered(Game& g, int stageStep, int difficultyStep) {
    const StageSelectState& s = g.stageSelect;
    return IsAvailable(s, With(s.current, stageStep, difficultyStep));
}

void StepStage(Game& g, int step) {
    StageSelectState& s = g.stageSelect;
    s.current.stageNumber += step;
    ChoiceChanged(g);
    for (float& target : s.tiltTarget) target = RandomTilt(g);
    Play(g, kSoundStageChange);
}

void StepDifficulty(Game& g, int step) {
    g.stageSelect.current.difficulty += step;
    ChoiceChanged(g);
    Play(g, kSoundDifficultyChange);
}

void OnNextStage(Game& g, ClickableWidget&) { StepStage(g, 1); }
void OnPreviousStage(Game& g, ClickableWidget&) { StepStage(g, -1); }
void OnNextDifficulty(Game& g, ClickableWidget&) { StepDifficulty(g, 1); }
void OnPreviousDifficulty(Game& g, ClickableWidget&) { StepDifficulty(g, -1); }
bool NextStageOffered(Game& g) { return Offered(g, 1, 0); }
bool PreviousStageOffered(Game& g) { return Offered(g, -1, 0); }
bool NextDifficultyOffered(Game& g) { return Offered(g, 0, 1); }
bool PreviousDifficultyOffered(Game& g) { return Offered(g, 0, -1); }

void OnToggleMode(Game& g, ClickableWidget& w) {
    g.stageSelect.current.playerMode = w.toggleOn != 0 ? 1 : 0;
    ChoiceChanged(g);
    Play(g, kSoundModeChange);
}

bool AloneOffered(Game& g) {
    StageChoice alone = g.stageSelect.current;
    alone.playerMode = 1;
    return IsAvailable(g.stageSelect, alone);
}

void OnStart(Game& g, ClickableWidget&) {
    g.stageSelect.startRequested = 1;
    StartFade(g.fade, 0, kSceneFadeStep);
    Play(g, kSoundGo);
    Play(g, kSoundStageChange);
}

void OnStageArrowHover(Game& g, ClickableWidget& w) {
    if (w.hoverFrames == 1) Play(g, kSoundStageHover);
}

void OnDifficultyArrowHover(Game& g, ClickableWidget& w) {
    if (w.hoverFrames == 1) Play(g, kSoundDifficultyHover);
}

// The heads peek up while the pointer rests on the start button and sink when it leaves.
void OnStartHover(Game& g, ClickableWidget& w) {
    StageSelectState& s = g.stageSelect;
    if (w.hoverFrames == 1) {
        Play(g, kSoundReady);
        Play(g, kSoundStageHover);
    } else if (w.hoverFrames == -1) {
        Play(g, kSoundUnh);
    } else {
        return;
    }
    if (s.current.playerMode == 0) TriggerTween(s.tavikHead);
    TriggerTween(s.vorskHead);
}

void DrawImageAt(Game& g, const PlainImage& image, int alpha) {
    SetBlend(g, kBlendAlpha, alpha);
    g.platform.DrawImage(0, 0, image.handle, true);
}

void DrawLight(Game& g, const PlainImage& image, double level) {
    SetBlend(g, kBlendAdd, TruncToInt(level));
    g.platform.DrawImage(0, 0, image.handle, true);
}

}  // namespace

std::string BuildStageName(const StageChoice& choice) {
    static const char* const kDifficulty[] = {"_easy", "_normal", "_hard", "_carnival"};
    std::string name = "stage" + std::to_string(choice.stageNumber);
    if (choice.difficulty >= 1 && choice.difficulty <= 4)
        name += kDifficulty[choice.difficulty - 1];
    if (choice.playerMode == 1) name += "_aloneVorsk";
    if (choice.playerMode == 2) name += "_aloneTavik";
    return name;
}

bool IsAvailable(const StageSelectState& s, const StageChoice& c) {
    return InRange(c) && s.stageAvailability[AvailabilityIndex(c)] != 0;
}

void ComputeAvailability(Game& g) {
    StageSelectState& s = g.stageSelect;
    for (std::uint8_t& flag : s.stageAvailability) flag = 0;
    for (int d = 1; d <= 3; ++d) s.stageAvailability[AvailabilityIndex({1, d, 0})] = 1;
    for (int d = 1; d <= 3; ++d) {
        if (Cleared(g, {1, d, 0})) {
            for (int open = 1; open <= 3; ++open)
                s.stageAvailability[AvailabilityIndex({2, open, 0})] = 1;
            break;
        }
    }
    for (int stage = 1; stage <= kStageCount; ++stage) {
        if (Cleared(g, {stage, 3, 0})) s.stageAvailability[AvailabilityIndex({stage, 4, 0})] = 1;
    }
    // Nothing unlocks the alone modes yet.
}

void ResetStageSelect(Game& g) {
    StageSelectState& s = g.stageSelect;
    s.current = StageChoice{};
    s.startRequested = 0;
    Release(g);
    s.record = nullptr;
    s.carouselX = 0.0f;
    for (int j = 0; j < 2; ++j) s.tilt[j] = s.tiltTarget[j] = RandomTilt(g);
    s.nightMix = 0.0f;
    s.lightPhase = 0.0f;
    s.tavikHead = Tween{0.0f, 0.0f, 1.0f, 0.1f, 2, 2, 0};
    s.vorskHead = Tween{0.0f, 0.0f, 1.0f, 0.07f, 2, 2, 0};
    s.tavikHeadX = 920.0f;
    s.tavikHeadY = 888.0f;
    s.vorskHeadX = 760.0f;
    s.vorskHeadY = 888.0f;
}

void EnterStageSelect(Game& g) {
    StageSelectState& s = g.stageSelect;
    s.current = s.saved;
    s.startRequested = 0;
    s.backToTitleRequested = 0;
    s.nightMix = s.current.playerMode != 0 ? 1.0f : 0.0f;
    ChoiceChanged(g);

    LoadGridStrip(g, s.stageImage, "stageImage");
    LoadGridStrip(g, s.scoreCaption, "scoreCaption");
    LoadGridStrip(g, s.stageType, "stageSelect_StageType");
    LoadGridStrip(g, s.scoreDigits, "num64_02");
    LoadGridStrip(g, s.killDigits, "num96_01g_vPress");
    LoadGridStrip(g, s.stageTitle, "stageSelect_stageTitle");
    LoadGridStrip(g, s.difficultyCaption, "stageSelect_difficultyCaption");
    LoadGridStrip(g, s.logo, "divLogo_StageSelect");
    LoadPlainImage(g, s.noonBase, "stageSelectBG_noonBase");
    LoadPlainImage(g, s.noonLight, "stageSelectBG_noonLight");
    LoadPlainImage(g, s.nightBase, "stageSelectBG_nightBase");
    LoadPlainImage(g, s.nightLight, "stageSelectBG_nightLight");
    LoadPlainImage(g, s.board, "stageSelect_board");
    LoadPlainImage(g, s.headTavik, "head_tavik");
    LoadPlainImage(g, s.headVorsk, "head_vorsk");
    for (int i = 0; i < kStageSelectSounds; ++i) LoadSoundEffect(g, s.sounds[i], kSoundNames[i]);
    LoadMusicTrack(g, "stageSelect000", g.music.tracks[0]);
    PlayMusicTrack(g, 0);

    ComputeAvailability(g);
    s.intro = Tween{0.0f, 0.0f, 1.0f, 0.08f, 2, 2, 1};

    struct Arrow {
        int x, y;
        const char* name;
        WidgetCallback click;
        WidgetPredicate offered;
        WidgetCallback hover;
    };
    const Arrow arrows[] = {
        {752, 260, "btn_stageSelectNext", &OnNextStage, &NextStageOffered, &OnStageArrowHover},
        {272, 260, "btn_stageSelectPrev", &OnPreviousStage, &PreviousStageOffered,
         &OnStageArrowHover},
        {428, 480, "btn_difficultySelectNext", &OnNextDifficulty, &NextDifficultyOffered,
         &OnDifficultyArrowHover},
        {172, 480, "btn_difficultySelectPrev", &OnPreviousDifficulty, &PreviousDifficultyOffered,
         &OnDifficultyArrowHover},
    };
    for (const Arrow& a : arrows) {
        ClickableWidget& w = AddWidget(g, g.sceneWidgets, a.x, a.y, a.name);
        w.onClick = a.click;
        w.isEnabled = a.offered;
        w.onHover = a.hover;
    }
    ClickableWidget& toggle = AddWidget(g, g.sceneWidgets, 240, 600, "tgl_switchCombiOrAlone");
    toggle.onClick = &OnToggleMode;
    toggle.isEnabled = &AloneOffered;
    if (s.current.playerMode != 0) toggle.toggleOn = 1;
    ClickableWidget& start = AddWidget(g, g.sceneWidgets, 512, 630, "btn_startMainGame");
    start.onClick = &OnStart;
    start.onHover = &OnStartHover;
}

void LeaveStageSelect(Game& g) {
    ClearWidgets(g, g.sceneWidgets);
    Release(g);
    g.stageSelect.saved = g.stageSelect.current;
}

void UpdateStageSelect(Game& g) {
    StageSelectState& s = g.stageSelect;
    if (s.startRequested) {
        if (IsFadeCovered(g.fade)) {
            SwitchScene(g, kSceneMainGame);
            return;
        }
    } else if (s.backToTitleRequested) {
        if (IsFadeCovered(g.fade)) {
            SwitchScene(g, kSceneTitle);
            return;
        }
    } else {
        UpdateWidgets(g, g.sceneWidgets);
        UpdateMusicFade(g);
    }
    UpdateTween(s.intro);
    s.carouselX +=
        (512.0f - static_cast<float>(s.current.stageNumber - 1) * 420.0f - s.carouselX) * 0.46f;
    for (int j = 0; j < 2; ++j) s.tilt[j] += (s.tiltTarget[j] - s.tilt[j]) * 0.14f;
    s.panelX += (640.0f - s.panelX) * 0.3f;
    if (s.current.playerMode != 0) {
        s.nightMix = std::min(1.0f, s.nightMix + 0.01f);
    } else {
        s.nightMix = std::max(0.0f, s.nightMix - 0.01f);
    }
    s.lightPhase += 0.004f;
    if (s.lightPhase > kHalfTurn) s.lightPhase -= kHalfTurn;
    UpdateTween(s.tavikHead);
    UpdateTween(s.vorskHead);
    if (s.startRequested) {
        s.tavikHeadX += 5.0f;  // off they go, to the right
        s.vorskHeadX += 5.0f;
    } else {
        s.tavikHeadY = 888.0f - 240.0f * s.tavikHead.value;
        s.vorskHeadY = 888.0f - 240.0f * s.vorskHead.value;
    }
}

void DrawStageSelect(Game& g) {
    StageSelectState& s = g.stageSelect;
    const float m = s.nightMix;
    const double light = std::sin(s.lightPhase) * 255.0;
    if (m < 0.05f) {
        DrawImageAt(g, s.noonBase, 255);
        DrawLight(g, s.noonLight, light);
    } else if (m > 0.95f) {
        DrawImageAt(g, s.nightBase, 255);
        DrawLight(g, s.nightLight, light);
    } else {
        DrawImageAt(g, s.noonBase, TruncToInt((1.0f - m) * 255.0f));
        DrawImageAt(g, s.nightBase, TruncToInt(m * 255.0f));
        DrawLight(g, s.noonLight, light * (1.0f - m));
        DrawLight(g, s.nightLight, light * m);
    }
    DrawImageAt(g, s.board, 255);

    DrawSpreadLetters(g, s.logo, s.intro.value);
    for (int j = 0; j < 2; ++j) {
        SetBlend(g, kBlendAlpha, j == s.current.stageNumber - 1 ? 255 : 96);
        const float x =
            static_cast<float>(TruncToInt(static_cast<float>(j) * 420.0f + s.carouselX));
        DrawGridCellRotated(g, s.stageImage, j, x, 260.0f, s.tilt[j], 1.0f);
    }

    SetBlend(g, kBlendAlpha, 255);
    DrawGridCellRotated(g, s.stageTitle, s.current.stageNumber - 1, 512.0f, 400.0f, 0.0f, 1.0f);
    DrawGridCellRotated(g, s.difficultyCaption, 0, 236.0f, 448.0f, 0.0f, 1.0f);
    DrawGridCellRotated(g, s.difficultyCaption, s.current.difficulty, 300.0f, 484.0f, 0.0f, 1.0f);

    const float p = s.panelX;
    const bool carnival = s.current.difficulty == 4;
    const float typeX = static_cast<float>(TruncToInt(p + 64.0f));
    if (s.record != nullptr) {
        if (carnival) {
            DrawGridCell(g, s.stageType, 2, typeX, 470.0f);
        } else if (s.record->cleared) {
            DrawGridCell(g, s.stageType, 1, typeX, 470.0f);
        }
        DrawNumberPadded(g, s.record->bestScore, p + 190.0f, 490.0f, 32, s.scoreDigits);
        DrawGridCellRotated(g, s.scoreCaption, 1, static_cast<float>(TruncToInt(p)), 490.0f, 0.0f,
                            1.0f);
        const auto kills = static_cast<std::int32_t>(s.record->bestKills);
        if (kills < 0) {
            DrawGridCell(g, s.killDigits, 0, p + 190.0f, 532.0f);
        } else {
            DrawNumber(g, kills, p + 190.0f, 532.0f, 36, s.killDigits, false);
        }
    } else {
        DrawGridCell(g, s.stageType, carnival ? 2 : 0, typeX, 470.0f);
        DrawNumberPadded(g, 0, p + 190.0f, 490.0f, 32, s.scoreDigits);
        DrawGridCellRotated(g, s.scoreCaption, 1, static_cast<float>(TruncToInt(p)), 490.0f, 0.0f,
                            1.0f);
        DrawGridCell(g, s.killDigits, 0, static_cast<float>(TruncToInt(p + 190.0f)), 532.0f);
    }
    DrawGridCellRotated(g, s.scoreCaption, 3, static_cast<float>(TruncToInt(p + 174.0f)), 616.0f,
                        0.0f, 0.8f);

    SetBlend(g, kBlendAlpha, 255);
    DrawPlainImage(g, s.headTavik, s.tavikHeadX, s.tavikHeadY, 1.0f);
    DrawPlainImage(g, s.headVorsk, s.vorskHeadX, s.vorskHeadY, 1.0f);

    SetBlend(g, kBlendAlpha, 255);
    DrawWidgets(g, g.sceneWidgets);
}

}  // namespace mf
