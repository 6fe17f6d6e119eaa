// The result screen: once a stage is decided it runs on top of the still-running game. It waits
// for the music to fade, plays the clear or game-over jingle while the big logo springs in,
// counts the score and kills up on a darkened screen, marks new records, then fades to black,
// files the play into the records and leaves to the win story or the stage select.
#pragma once

#include <cstdint>

#include "media/graphics.h"
#include "media/sound.h"

namespace mf {

struct Session;
struct MainGameState;

// The phases of the sequence.
enum ResultState : int {
    kResultWaiting = 0,       // the game plays on while the music fades
    kResultClearedQuiet = 1,  // the music is silent: a short pause before the jingle
    kResultFailedQuiet = 2,
    kResultClearedLogo = 3,  // the logo springs in
    kResultFailedLogo = 4,   // the logo shrinks into place and fades in
    kResultRiseStart = 10,
    kResultRise = 11,  // the logo rises, the screen darkens
    kResultCountUp = 15,
    kResultHold = 16,
    kResultFadeOut = 20,
    kResultLeave = 100,
};

// Where the music bank keeps the jingles.
constexpr int kClearJingleTrack = 5;
constexpr int kGameOverJingleTrack = 6;

struct RecordBadge {
    float x = 0.0f;
    float y = 0.0f;
    float targetX = 0.0f;
    float targetY = 0.0f;
    float angle = 0.0f;
    float scale = 0.0f;
};

enum ResultDigits : int {
    kResultScoreDigits = 0,  // "num64_02": the score being counted
    kResultBestDigits,       // "num32_02": the previous best score
    kResultKillDigits,       // "num96_01": the kills being counted
    kResultBestKillDigits,   // "num96_01g_vPress": the previous best kill count
    kResultGainDigits,       // "num32to24_03": what a new record gained
    kResultDigitStrips,
};

enum ResultSound : int { kResultScoreTick = 0, kResultKillTick, kResultNewRecord, kResultSounds };

struct ResultScreen {
    int outcome = 0;  // 0 idle, 1 cleared, 2 failed
    int state = kResultWaiting;
    std::uint32_t count = 0;
    std::uint32_t total = 0;
    bool scoreBadgeSet = false;
    bool killsBadgeSet = false;
    int shownScore = 0;
    int shownKills = 0;
    float logoX = 0.0f;
    float logoY = 0.0f;
    float logoStartY = 0.0f;
    float logoAngle = 0.0f;
    float logoScale = 0.0f;
    int logoCell = 0;  // 0 cleared, 1 failed
    RecordBadge scoreBadge;
    RecordBadge killsBadge;
    GridStrip logo;
    GridStrip caption;
    Animation badge;
    GridStrip digits[kResultDigitStrips];
    AnimationPlayer scoreBadgePlayer;
    AnimationPlayer killsBadgePlayer;
    SoundRef sounds[kResultSounds];
};

// Clears the sequence back to idle; the pictures stay.
void ResetResultSequence(ResultScreen& result);
void LoadResultScreen(Session& s, ResultScreen& result);
void ReleaseResultScreen(Session& s, ResultScreen& result);
void UpdateResultScreen(Session& s, MainGameState& game);
void DrawResultScreen(Session& s, MainGameState& game);

}  // namespace mf
