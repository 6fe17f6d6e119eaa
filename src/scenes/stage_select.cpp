/*
 * Runs the stage select scene, where the player picks a stage, a difficulty and a player mode
 * before starting the main game. ResetStageSelect sets up its state once. EnterStageSelect
 * restores the last choice, loads the pictures and sounds, works out which choices are open from
 * the score records, and adds the arrow, toggle and start widgets. The widgets' callbacks change
 * the current StageChoice, and each change looks up that choice's record again. UpdateStageSelect
 * and DrawStageSelect run every frame and ease the carousel, panel, heads and day/night background
 * toward their targets. LeaveStageSelect clears the widgets, frees the assets and saves the
 * choice.
 */
#include "scenes/stage_select.h"

#include <cmath>

#include "game/session.h"
#include "media/meters.h"
#include "platform/random_source.h"
#include "platform/renderer.h"
#include "ui/widgets.h"

namespace mf {

namespace {

// Indexed by StageSelectSound and loaded in this order by EnterStageSelect, so the entries must
// stay in the enum's order.
const char* const kSoundNames[kStageSelectSounds] = {
    "glass001", "glass000",    "pansBottom001", "pansBottom000", "",
    "break008", "voice_ready", "voice_go",      "voice_unh",
};

// Flattens a choice into stageAvailability with the stage outermost, then the difficulty, then the
// mode; stage and difficulty count from 1 and the mode from 0. As an illustration only, with 4
// difficulties and 2 modes, stage 2, difficulty 3, mode 1 would give 8 + 4 + 1 = 13. The result is
// meaningful only for a choice that passes InRange.
int AvailabilityIndex(const StageChoice& c) {
    return (c.stageNumber - 1) * kDifficultyCount * kPlayerModeCount +
           (c.difficulty - 1) * kPlayerModeCount + c.playerMode;
}

bool InRange(const StageChoice& c) {
    return c.stageNumber >= 1 && c.stageNumber <= kStageCount && c.difficulty >= 1 &&
           c.difficulty <= kDifficultyCount && c.playerMode >= 0 && c.playerMode < kPlayerModeCount;
}

// A missing record counts as not cleared, so a stage never played opens nothing.
bool Cleared(const Session& g, const StageChoice& c) {
    const ScoreRecord* r = FindRecord(g.records, BuildStageName(c).c_str());
    return r != nullptr && r->cleared != 0;
}

void Release(Session& g, StageSelectState& s) {
    for (GridStrip* strip : {&s.stageImage, &s.scoreCaption, &s.stageType, &s.scoreDigits,
                             &s.killDigits, &s.stageTitle, &s.difficultyCaption, &s.logo})
        FreeGridStrip(g, *strip);
    for (PlainImage* image : {&s.noonBase, &s.noonLight, &s.nightBase, &s.nightLight, &s.board,
                              &s.headTavik, &s.headVorsk})
        FreePlainImage(g, *image);
    for (SoundEffect& sound : s.sounds) FreeSoundEffect(g, sound);
}

// The value from Random(5000) is scaled down and shifted by -0.025, giving a small tilt on either
// side of upright. If Random returns 0..4999, the range is -0.025 up to just under 0.025.
float RandomTilt(Session& g) {
    return static_cast<float>(g.random.Random(5000)) * 0.00001f - 0.025f;
}

void Play(Session& g, StageSelectState& s, StageSelectSound sound) {
    PlaySoundEffect(g, s.sounds[sound]);
}

// Every change of the choice shows its record, sliding the panel in again.
void ChoiceChanged(Session& g, StageSelectState& s) {
    s.record = FindRecord(g.records, BuildStageName(s.current).c_str());
    // Puts the panel off screen to the right. UpdateStageSelect then eases it back toward 640.
    s.panelX = 1500.0f;
}

// The stepped copy may fall outside the valid ranges. Callers go through IsAvailable, which checks
// InRange before indexing.
StageChoice With(const StageChoice& c, int stageStep, int difficultyStep) {
    StageChoice next = c;
    next.stageNumber += stageStep;
    next.difficulty += difficultyStep;
    return next;
}

bool Offered(const StageSelectState& s, int stageStep, int difficultyStep) {
    return IsAvailable(s, With(s.current, stageStep, difficultyStep));
}

// Does not check availability itself. The arrow's isEnabled keeps it from being clicked toward a
// closed choice. Both carousel cards get new tilt targets, so they swing on every stage change.
void StepStage(Session& g, StageSelectState& s, int step) {
    s.current.stageNumber += step;
    ChoiceChanged(g, s);
    for (float& target : s.tiltTarget) target = RandomTilt(g);
    Play(g, s, kSoundStageChange);
}

void StepDifficulty(Session& g, StageSelectState& s, int step) {
    s.current.difficulty += step;
    ChoiceChanged(g, s);
    Play(g, s, kSoundDifficultyChange);
}

void OnToggleMode(Session& g, StageSelectState& s, ClickableWidget& w) {
    // The toggle's on state means the alone mode (1), and off means the combined mode (0).
    s.current.playerMode = w.toggleOn != 0 ? 1 : 0;
    ChoiceChanged(g, s);
    Play(g, s, kSoundModeChange);
}

bool AloneOffered(const StageSelectState& s) {
    StageChoice alone = s.current;
    alone.playerMode = 1;
    return IsAvailable(s, alone);
}

// Only requests the fade here. UpdateStageSelect asks for the main game once the fade covers the
// screen.
void OnStart(Session& g, StageSelectState& s) {
    s.startRequested = true;
    StartFade(g.fade, 0, kSceneFadeStep);
    Play(g, s, kSoundGo);
    Play(g, s, kSoundStageChange);
}

void OnStageArrowHover(Session& g, StageSelectState& s, ClickableWidget& w) {
    // Plays only on the hover's first frame, not every frame the pointer rests on the arrow.
    if (w.hoverFrames == 1) Play(g, s, kSoundStageHover);
}

void OnDifficultyArrowHover(Session& g, StageSelectState& s, ClickableWidget& w) {
    if (w.hoverFrames == 1) Play(g, s, kSoundDifficultyHover);
}

// The heads peek up while the pointer rests on the start button and sink when it leaves.
void OnStartHover(Session& g, StageSelectState& s, ClickableWidget& w) {
    // The value 1 marks the first frame on the button and -1 the frame it leaves. Every other
    // frame returns early, so each tween is triggered only on entering and on leaving. The Tavik
    // head moves only in the combined mode.
    if (w.hoverFrames == 1) {
        Play(g, s, kSoundReady);
        Play(g, s, kSoundStageHover);
    } else if (w.hoverFrames == -1) {
        Play(g, s, kSoundUnh);
    } else {
        return;
    }
    if (s.current.playerMode == 0) TriggerTween(s.tavikHead);
    TriggerTween(s.vorskHead);
}

// Draws the picture at the screen's top-left corner, with alpha blending at the given strength.
void DrawImageAt(Session& g, const PlainImage& image, int alpha) {
    SetBlend(g, kBlendAlpha, alpha);
    g.renderer.DrawImage(0, 0, image.handle, true);
}

void DrawLight(Session& g, const PlainImage& image, double level) {
    // Additive blend: the truncated level sets how strongly the light picture brightens what lies
    // beneath.
    SetBlend(g, kBlendAdd, TruncToInt(level));
    g.renderer.DrawImage(0, 0, image.handle, true);
}

}  // namespace

bool IsAvailable(const StageSelectState& s, const StageChoice& c) {
    return InRange(c) && s.stageAvailability[AvailabilityIndex(c)];
}

// Difficulties 1 to 3 of stage 1 in combined mode are always open. Clearing any one of them opens
// difficulties 1 to 3 of stage 2, and the loop stops at the first cleared one. Clearing difficulty
// 3 of any stage opens difficulty 4 of that stage. Mode 1 entries stay false.
void ComputeAvailability(const Session& g, StageSelectState& s) {
    for (bool& flag : s.stageAvailability) flag = false;
    for (int d = 1; d <= 3; ++d) s.stageAvailability[AvailabilityIndex({1, d, 0})] = true;
    for (int d = 1; d <= 3; ++d) {
        if (Cleared(g, {1, d, 0})) {
            for (int open = 1; open <= 3; ++open)
                s.stageAvailability[AvailabilityIndex({2, open, 0})] = true;
            break;
        }
    }
    for (int stage = 1; stage <= kStageCount; ++stage) {
        if (Cleared(g, {stage, 3, 0})) s.stageAvailability[AvailabilityIndex({stage, 4, 0})] = true;
    }
    // Nothing unlocks the alone modes yet.
}

void ResetStageSelect(Session& g, StageSelectState& s) {
    s.current = StageChoice{};
    s.startRequested = false;
    // Frees whatever a previous visit left loaded before the state is set again.
    Release(g, s);
    s.record = nullptr;
    s.carouselX = 0.0f;
    // Each tilt starts equal to its target, so the cards do not swing when first shown.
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

// EnterStageSelect relies on the widgets it adds capturing g and s by reference. Both must outlive
// those widgets, which LeaveStageSelect clears.
void EnterStageSelect(Session& g, StageSelectState& s) {
    s.current = s.saved;
    s.startRequested = false;
    // Set outright, not eased, so the background does not fade on entry.
    s.nightMix = s.current.playerMode != 0 ? 1.0f : 0.0f;
    ChoiceChanged(g, s);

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

    // Has to run before the widgets are added and used, because their isEnabled checks read
    // stageAvailability.
    ComputeAvailability(g, s);
    s.intro = Tween{0.0f, 0.0f, 1.0f, 0.08f, 2, 2, 1};

    struct Arrow {
        int x, y;
        const char* name;
        int stageStep, difficultyStep;
    };
    const Arrow arrows[] = {
        {752, 260, "btn_stageSelectNext", 1, 0},
        {272, 260, "btn_stageSelectPrev", -1, 0},
        {428, 480, "btn_difficultySelectNext", 0, 1},
        {172, 480, "btn_difficultySelectPrev", 0, -1},
    };
    for (const Arrow& a : arrows) {
        ClickableWidget& w = AddWidget(g, g.sceneWidgets, a.x, a.y, a.name);
        // The steps are copied into locals so the lambdas capture them by value; the arrows array
        // is gone once this function returns.
        const int stageStep = a.stageStep;
        const int difficultyStep = a.difficultyStep;
        if (stageStep != 0) {
            w.onClick = [&g, &s, stageStep](ClickableWidget&) { StepStage(g, s, stageStep); };
            w.onHover = [&g, &s](ClickableWidget& b) { OnStageArrowHover(g, s, b); };
        } else {
            w.onClick = [&g, &s, difficultyStep](ClickableWidget&) {
                StepDifficulty(g, s, difficultyStep);
            };
            w.onHover = [&g, &s](ClickableWidget& b) { OnDifficultyArrowHover(g, s, b); };
        }
        // An arrow is enabled only while the choice it would step to is available.
        w.isEnabled = [&s, stageStep, difficultyStep] {
            return Offered(s, stageStep, difficultyStep);
        };
    }
    ClickableWidget& toggle = AddWidget(g, g.sceneWidgets, 240, 600, "tgl_switchCombiOrAlone");
    toggle.onClick = [&g, &s](ClickableWidget& w) { OnToggleMode(g, s, w); };
    toggle.isEnabled = [&s] { return AloneOffered(s); };
    // Makes the toggle agree with a mode restored from saved.
    if (s.current.playerMode != 0) toggle.toggleOn = 1;
    ClickableWidget& start = AddWidget(g, g.sceneWidgets, 512, 630, "btn_startMainGame");
    start.onClick = [&g, &s](ClickableWidget&) { OnStart(g, s); };
    start.onHover = [&g, &s](ClickableWidget& w) { OnStartHover(g, s, w); };
}

void LeaveStageSelect(Session& g, StageSelectState& s) {
    ClearWidgets(g, g.sceneWidgets);
    Release(g, s);
    // The next EnterStageSelect starts from this choice.
    s.saved = s.current;
}

void UpdateStageSelect(Session& g, StageSelectState& s) {
    // The widgets stop reacting once start was pressed or another scene switch is pending.
    if (s.startRequested) {
        // The switch waits until the fade covers the screen.
        if (IsFadeCovered(g.fade)) RequestScene(g, kSceneMainGame);
    } else if (!SceneSwitchPending(g)) {
        UpdateWidgets(g.widgetPointer, g.sceneWidgets);
        UpdateMusicFade(g);
    }
    UpdateTween(s.intro);
    // The target puts the current stage's card at x 512; each stage is 420 further left, so stage
    // 2 aims at 92. Each frame covers 46% of the gap: moving from 512 toward 92, the first frame
    // reaches 512 - 193.2 = 318.8.
    s.carouselX +=
        (512.0f - static_cast<float>(s.current.stageNumber - 1) * 420.0f - s.carouselX) * 0.46f;
    for (int j = 0; j < 2; ++j) s.tilt[j] += (s.tiltTarget[j] - s.tilt[j]) * 0.14f;
    s.panelX += (640.0f - s.panelX) * 0.3f;
    // At 0.01 per frame, a full switch between day and night takes 100 frames.
    if (s.current.playerMode != 0) {
        s.nightMix = std::min(1.0f, s.nightMix + 0.01f);
    } else {
        s.nightMix = std::max(0.0f, s.nightMix - 0.01f);
    }
    s.lightPhase += 0.004f;
    // Wraps the phase so it stays within one kHalfTurn.
    if (s.lightPhase > kHalfTurn) s.lightPhase -= kHalfTurn;
    UpdateTween(s.tavikHead);
    UpdateTween(s.vorskHead);
    if (s.startRequested) {
        s.tavikHeadX += 5.0f;  // off they go, to the right
        s.vorskHeadX += 5.0f;
    } else {
        // A tween value of 1 raises a head from 888 to 648, and 0 leaves it out of view below.
        s.tavikHeadY = 888.0f - 240.0f * s.tavikHead.value;
        s.vorskHeadY = 888.0f - 240.0f * s.vorskHead.value;
    }
}

void DrawStageSelect(Session& g, StageSelectState& s) {
    const float m = s.nightMix;
    const double light = std::sin(s.lightPhase) * 255.0;
    // Close to either end, only one base and one light are drawn. In between, both are drawn with
    // complementary strengths: at m = 0.3, noon gets alpha 178 and night gets 76.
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
        // The selected stage's card is fully opaque and the other is dimmed to 96. Each card's x
        // is truncated to a whole pixel.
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
    // Difficulty 4 always shows type cell 2. Otherwise, with a record, cell 1 is shown only when
    // cleared; with no record, cell 0 is shown.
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
        // A negative best kill count draws cell 0 of the kill digits in place of a number.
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
