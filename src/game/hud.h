// The heads-up display and the play's score: score and best score at the top, the increase rate
// (the score multiplier) and the kill count in the top corners, each character's panel at its
// side, the love points at the bottom, and the points of each kill rising from where it fell.
// Every group fades while a character stands beneath it.
#pragma once

#include <cstdint>
#include <vector>

#include "core/types.h"
#include "game/characters.h"
#include "game/current_play.h"
#include "media/graphics.h"
#include "media/meters.h"

namespace mf {

struct Session;
struct MainGameState;

// The points of one kill, rising from where the enemy fell and fading out.
struct ScorePopup {
    bool active = true;
    bool removed = false;
    int value = 0;  // the points won, rate included
    int age = 0;    // frames
    Pose pose;      // pushY is how far it rises in the next frame
};

constexpr int kScorePopupFrames = 60;

// The display groups; each fades on its own while a character stands in its band of the screen.
enum HudGroup : int {
    kHudScore = 0,     // top
    kHudRateAndKills,  // top
    kHudTavikPanel,    // left
    kHudTavikRow,      // bottom
    kHudVorskPanel,    // right
    kHudVorskRow,      // bottom
    kHudLove,          // bottom
    kHudGroups
};

struct HudGraphics {
    // Loaded when the scene starts.
    GridStrip rate;          // "mainGame_IncreaseRate": one cell per level, level 1 first
    StretchMeter rateMeter;  // "increaseRateMeter"
    GridStrip killDigits;    // "num96_01"
    GridStrip popupDigits;   // "num16_02"
    GridStrip captions;      // "mainGame_indicatorCaption"
    // Loaded with the characters.
    GridStrip bigDigits;      // "num32_02": score, best score, character levels
    GridStrip midDigits;      // "num24_02": experience, weapon levels
    GridStrip smallDigits;    // "num16_03": weapon experience
    GridStrip loveDigits;     // "num64_01col"
    PlainImage portraitBack;  // "playerIndicatorSymbolBack"
    StretchMeter lifeYellow;
    StretchMeter lifeRed;
    StretchMeter revival;
    StretchMeter expTavik;
    StretchMeter expVorsk;
    StretchMeter weaponExpTavik;
    StretchMeter weaponExpVorsk;
};

// Caption cells of "mainGame_indicatorCaption".
enum HudCaption : int {
    kCaptionScore = 2,
    kCaptionBestScore = 3,
    kCaptionLevel = 4,
    kCaptionWeaponLevel = 5,
    kCaptionLove = 8,
    kCaptionKills = 9
};

struct HudState {
    Pulse scorePulse{0.0f, 1.0f, 0.38f, 0.0f};  // on every score award
    Pulse killPulse{0.0f, 6.0f, 0.34f, 0.0f};   // on every kill
    std::vector<ScorePopup> popups;             // oldest first
    int bandAlpha[kHudGroups] = {255, 255, 255, 255, 255, 255, 255};
    HudGraphics graphics;
};

// Scene set-up: the rate and kill graphics (StartMainGame), and the pulses and pop-ups reset.
void LoadHudGraphics(Session& s, HudState& hud);
// The characters' panels' pictures and meters, loaded with the character effects; the band
// fades start at 255.
void LoadCharacterHud(Session& s, HudState& hud);
void ReleaseCharacterHud(Session& s, HudState& hud);
// Everything of the display.
void ReleaseHud(Session& s, HudState& hud);

// The stage's record, when the stage is set up.
void LookUpPreviousRecord(Session& s, MainGameState& game);
// A kill's points (multiplied by the increase rate, which then rises) and its pop-up.
void AwardScore(MainGameState& game, const Pose& where, int points);
void CountKill(MainGameState& game);
// Frames granted for the next kill at a rate level (1..kRateLevels).
int RateFrames(const CurrentPlay& play, int level);

void UpdateScoreDisplay(MainGameState& game);
void DrawScorePopups(Session& s, MainGameState& game);
void DrawRateAndKills(Session& s, MainGameState& game);
void DrawCharacterHud(Session& s, MainGameState& game);

}  // namespace mf
