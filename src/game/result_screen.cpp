/*
 * Plays the result overlay as a state machine in ResultScreen.state, stepped once per frame by
 * UpdateResultScreen after DecideOutcome has set outcome and the waiting length. Each phase counts
 * frames in count toward total through CountUp and NextPhase, and the logo motion, shading and
 * counted numbers come from those counters. DrawResultScreen reads the same state to choose what
 * to paint. At the end it fades to black, chooses the win story or the stage select, and files the
 * play once. Load and Release own the pictures, the badge animation, the sounds and the two jingle
 * tracks in the music bank.
 */
#include "game/result_screen.h"

#include <string>

#include "game/main_game.h"
#include "game/session.h"
#include "media/meters.h"
#include "media/tagged_file.h"
#include "platform/data_files.h"
#include "platform/renderer.h"
#include "ui/fade.h"

namespace mf {

namespace {

// The logo starts at the screen centre and, during the rise, climbs kLogoRise pixels toward about
// y = 178.
constexpr float kLogoCentreX = 512.0f;
constexpr float kLogoCentreY = 384.0f;
constexpr float kLogoRise = 206.0f;
constexpr int kPanelShade = 0x201010;  // the dark red-brown the panel darkens the game with
constexpr int kPanelShadeLevel = 128;

// Phase lengths in frames.
constexpr std::uint32_t kQuietFrames = 30;
constexpr std::uint32_t kLogoFrames = 300;
constexpr std::uint32_t kRiseFrames = 120;
constexpr std::uint32_t kCountFrames = 300;
constexpr std::uint32_t kHoldFrames = 300;

// Ordered as the ResultDigits indices.
const char* const kDigitStripNames[kResultDigitStrips] = {"num64_02", "num32_02", "num96_01",
                                                          "num96_01g_vPress", "num32to24_03"};
// Ordered as the ResultSound indices.
const char* const kSoundNames[kResultSounds] = {"shot002", "paku001", "break003"};

// One frame of the current phase; true once the phase is over.
bool CountUp(ResultScreen& r) {
    // count never passes total, so FastForward's extra step cannot overshoot; with total 0 the
    // phase ends at once.
    if (r.count < r.total) r.count += 1;
    return r.count >= r.total;
}

void NextPhase(ResultScreen& r, int state, std::uint32_t total) {
    r.state = state;
    r.total = total;
    r.count = 0;
}

float PhaseFraction(const ResultScreen& r) {
    // A zero-length phase reads as finished.
    return r.total != 0 ? static_cast<float>(r.count) / static_cast<float>(r.total) : 1.0f;
}

bool MusicPlaying(const Session& s) {
    // A current index inside the bank counts as playing; any other value, such as a negative one,
    // counts as silence.
    return s.music.current >= 0 && s.music.current < kMusicTracks;
}

void PlaceBadge(RecordBadge& badge, float x, float y, float targetX, float angle) {
    badge.x = x;
    badge.y = y;
    badge.targetX = targetX;
    // targetY equals y, so the badge slides only sideways.
    badge.targetY = y;
    badge.angle = angle;
    // Starts almost invisible and grows.
    badge.scale = 0.001f;
}

void AnimateBadge(RecordBadge& badge, AnimationPlayer& player) {
    AdvanceAnimation(player);
    // Each frame closes 18% of the gap. The scale's factor is about 1.926, so the gap flips sign
    // and shrinks by about 0.926 per frame: the badge pulses around full size and settles.
    badge.x += (badge.targetX - badge.x) * 0.18f;
    badge.y += (badge.targetY - badge.y) * 0.18f;
    badge.scale += (1.0f - badge.scale) * 0.998f * 1.93f;
}

void AnimateBadges(ResultScreen& r) {
    if (r.scoreBadgeSet) AnimateBadge(r.scoreBadge, r.scoreBadgePlayer);
    if (r.killsBadgeSet) AnimateBadge(r.killsBadge, r.killsBadgePlayer);
}

// The numbers climb with the phase; each step that shows more plays its tick.
void CountNumbers(Session& s, ResultScreen& r, const CurrentPlay& play) {
    const float f = PhaseFraction(r);
    // Example: a score of 12000 at fraction 0.5 shows 6000.
    const int score = TruncToInt(static_cast<float>(play.score) * f);
    const int kills = TruncToInt(static_cast<float>(play.killCount) * f);
    // At most one tick per counter per frame, played only on frames where the number grows.
    if (r.shownScore < score) PlaySoundRef(s, r.sounds[kResultScoreTick]);
    if (r.shownKills < kills) PlaySoundRef(s, r.sounds[kResultKillTick]);
    r.shownScore = score;
    r.shownKills = kills;
}

// A stored best beaten by the numbers shown so far; a stage without a stored best never gets a
// badge.
void AwardBadges(Session& s, ResultScreen& r, const CurrentPlay& play) {
    // Comparing the shown number makes the badge appear at the moment the count passes the old
    // best.
    if (!r.scoreBadgeSet && play.bestScore > 0 && r.shownScore > play.bestScore) {
        r.scoreBadgeSet = true;
        PlaySoundRef(s, r.sounds[kResultNewRecord]);
    }
    if (!r.killsBadgeSet && play.bestKills > 0 && r.shownKills > play.bestKills) {
        r.killsBadgeSet = true;
        PlaySoundRef(s, r.sounds[kResultNewRecord]);
    }
}

// The stage names a win story and its script is there to be told: a story show without a
// script would hold a black screen that nothing ends.
bool HasWinStory(Session& s, const MainGameState& game) {
    const NameField& story = game.stage.winStory;
    if (!story.isSet || story.text[0] == '\0') return false;
    // Looks for data\storyShow\<name>.txt in the data files.
    DataFile file(s.files, s.line, std::string("data\\storyShow\\") + story.text + ".txt");
    return file.ok();
}

void Leave(Session& s, MainGameState& game) {
    // The leave state repeats every frame until the scene switches; this guard files the play only
    // once.
    if (game.leaveToStory || game.leaveToStageSelect) return;  // asked already
    if (game.result.outcome == kCleared && HasWinStory(s, game)) {
        SetName(s.pendingStoryScript, game.stage.winStory.text);
        game.leaveToStory = true;
    } else {
        game.leaveToStageSelect = true;
    }
    FileResult(s, game);
}

void Step(Session& s, MainGameState& game) {
    ResultScreen& r = game.result;
    switch (r.state) {
        case kResultWaiting:
            // Waiting lasts the frames DecideOutcome put in total.
            if (!CountUp(r)) break;
            if (r.outcome == kCleared) {
                NextPhase(r, kResultClearedQuiet, kQuietFrames);
                r.logoCell = 0;
            } else {
                NextPhase(r, kResultFailedQuiet, kQuietFrames);
                r.logoCell = 1;
            }
            break;
        case kResultClearedQuiet:
        case kResultFailedQuiet: {
            // The count advances only on silent frames, so the 30 quiet frames start after the
            // fade ends.
            if (MusicPlaying(s) || !CountUp(r)) break;
            const bool cleared = r.state == kResultClearedQuiet;
            PlayMusicTrack(s, cleared ? kClearJingleTrack : kGameOverJingleTrack);
            r.logoX = kLogoCentreX;
            r.logoY = kLogoCentreY;
            // The cleared logo starts tiny and tilted by a quarter of pi; the failed one starts
            // ten times too large and turned by pi.
            r.logoScale = cleared ? 0.01f : 10.0f;
            r.logoAngle = cleared ? 0.7853975f : 3.14159f;
            NextPhase(r, cleared ? kResultClearedLogo : kResultFailedLogo, kLogoFrames);
            break;
        }
        case kResultClearedLogo:
            // A springy overshoot around full size.
            r.logoScale += (1.0f - r.logoScale) * 0.998f * 1.92f;
            r.logoAngle += (0.0f - r.logoAngle) * 0.128f;
            // Only the state changes here; RiseStart sets up the next phase on the following
            // frame, so the logo holds one frame at full alpha.
            if (CountUp(r)) r.state = kResultRiseStart;
            break;
        case kResultFailedLogo:
            // After 300 frames the gap of 9 shrinks by 0.985^300 to about 0.1, a scale near 1.1,
            // while DrawResultScreen fades the logo in with the same fraction.
            r.logoScale += (1.0f - r.logoScale) * 0.015f;
            r.logoAngle += (0.0f - r.logoAngle) * 0.02f;
            if (CountUp(r)) r.state = kResultRiseStart;
            break;
        case kResultRiseStart:
            NextPhase(r, kResultRise, kRiseFrames);
            // The start height is captured so the rise is a straight interpolation from it.
            r.logoStartY = r.logoY;
            break;
        case kResultRise:
            // The height uses the fraction before this frame's count, so the last frame stops just
            // short of the full rise.
            r.logoY = r.logoStartY - PhaseFraction(r) * kLogoRise;
            if (!CountUp(r)) break;
            NextPhase(r, kResultCountUp, kCountFrames);
            // The badges are placed on the numbers they mark whether or not a record is beaten;
            // AnimateBadges moves only awarded ones.
            PlaceBadge(r.scoreBadge, 676.0f, 384.0f, 736.0f, 0.4f);
            PlaceBadge(r.killsBadge, 364.0f, 495.0f, 244.0f, -0.4f);
            break;
        case kResultCountUp: {
            // Counting first lets the last frame reach fraction 1.
            const bool over = CountUp(r);
            CountNumbers(s, r, game.play);
            AnimateBadges(r);
            if (over) {
                NextPhase(r, kResultHold, kHoldFrames);
                // Set exactly because a float holds integers exactly only up to 2^24, so the
                // truncated count of a larger score could fall short.
                r.shownScore = game.play.score;
                r.shownKills = game.play.killCount;
            }
            // Run after the final values, so a best beaten only on the last step still earns its
            // badge.
            AwardBadges(s, r, game.play);
            break;
        }
        case kResultHold:
            if (CountUp(r)) {
                r.count = 0;
                // The fade to black starts; FadeOut waits until it covers the screen.
                StartFade(s.fade, 0x000000, kSceneFadeStep);
                r.state = kResultFadeOut;
            }
            AnimateBadges(r);
            break;
        case kResultFadeOut:
            if (IsFadeCovered(s.fade)) r.state = kResultLeave;
            break;
        case kResultLeave:
            Leave(s, game);
            break;
        default:
            break;
    }
}

// Holding the left button or the charge keys runs the later phases at double speed.
void FastForward(Session& s, ResultScreen& r) {
    // The wait, quiet and logo phases never run faster; from the rise on, a held input adds one
    // more count per frame.
    if (r.state <= kResultRiseStart) return;
    if (s.input.left > 0 || s.input.actionCounterA > 0) {
        if (r.count < r.total) r.count += 1;
    }
}

void DrawLogo(Session& s, const ResultScreen& r, int alpha) {
    SetBlend(s, kBlendAlpha, alpha);
    DrawGridCellRotated(s, r.logo, r.logoCell, r.logoX, r.logoY, r.logoAngle, r.logoScale);
}

void DrawCaption(Session& s, const ResultScreen& r, int cell, float x, float y, float scale) {
    DrawGridCellRotated(s, r.caption, cell, x, y, 0.0f, scale);
}

// A badge and, once the count is done, what the record gained.
void DrawBadge(Session& s, const ResultScreen& r, const RecordBadge& badge,
               const AnimationPlayer& player, long long gain, float gainX, float gainY) {
    DrawAnimationPlayerAt(s, player, TruncToInt(badge.x), TruncToInt(badge.y), badge.angle,
                          badge.scale);
    // What the record gained appears only from the hold phase on.
    if (r.state < kResultHold) return;
    const GridStrip& digits = r.digits[kResultGainDigits];
    DrawNumber(s, gain, gainX, gainY, 16, digits, false);
    DrawGridCell(s, digits, 11, gainX + 24.0f, gainY);
}

void DrawPanel(Session& s, const MainGameState& game) {
    const ResultScreen& r = game.result;
    const CurrentPlay& play = game.play;
    DrawNumberPadded(s, r.shownScore, 676.0f, 384.0f, 32, r.digits[kResultScoreDigits]);
    DrawCaption(s, r, 0, 344.0f, 418.0f, 1.0f);
    DrawNumberPadded(s, play.bestScore, 696.0f, 448.0f, 18, r.digits[kResultBestDigits]);
    DrawCaption(s, r, 1, 470.0f, 464.0f, 0.62f);
    DrawNumber(s, r.shownKills, 364.0f, 495.0f, 42, r.digits[kResultKillDigits], false);
    DrawCaption(s, r, 2, 348.0f, 594.0f, 1.0f);
    DrawNumber(s, play.bestKills, 658.0f, 512.0f, 36, r.digits[kResultBestKillDigits], false);
    DrawCaption(s, r, 3, 642.0f, 596.0f, 0.8f);
    if (r.scoreBadgeSet) {
        // Positive, since the badge is set only once shown passed the best and shown never drops.
        const long long gain = static_cast<long long>(r.shownScore) - play.bestScore;
        DrawBadge(s, r, r.scoreBadge, r.scoreBadgePlayer, gain, 612.0f, 368.0f);
    }
    if (r.killsBadgeSet) {
        const long long gain = static_cast<long long>(r.shownKills) - play.bestKills;
        DrawBadge(s, r, r.killsBadge, r.killsBadgePlayer, gain, 364.0f, 605.0f);
    }
}

}  // namespace

void ResetResultSequence(ResultScreen& r) {
    // With outcome 0, UpdateResultScreen and DrawResultScreen return at once.
    r.outcome = 0;
    r.state = kResultWaiting;
    r.count = 0;
    r.total = 0;
    r.scoreBadgeSet = false;
    r.killsBadgeSet = false;
    r.shownScore = 0;
    r.shownKills = 0;
    r.logoCell = 0;
}

void LoadResultScreen(Session& s, ResultScreen& r) {
    LoadGridStrip(s, r.logo, "resultLogo");
    LoadGridStrip(s, r.caption, "scoreCaption");
    LoadAnimation(s, "newRecordLogo", r.badge);
    for (int i = 0; i < kResultDigitStrips; ++i) LoadGridStrip(s, r.digits[i], kDigitStripNames[i]);
    // Both players point at r.badge inside this struct, so a loaded ResultScreen must stay at one
    // address; a copy's players would point into the original.
    r.scoreBadgePlayer = AnimationPlayer{&r.badge, 0, 0};
    r.killsBadgePlayer = AnimationPlayer{&r.badge, 0, 0};
    for (int i = 0; i < kResultSounds; ++i) FindSoundEffect(s, r.sounds[i], kSoundNames[i]);
    // StartMainGame empties the music bank before this runs.
    LoadMusicTrack(s, "gameclear000", s.music.tracks[kClearJingleTrack]);
    LoadMusicTrack(s, "gameover000", s.music.tracks[kGameOverJingleTrack]);
}

void ReleaseResultScreen(Session& s, ResultScreen& r) {
    FreeGridStrip(s, r.logo);
    FreeGridStrip(s, r.caption);
    FreeAnimation(s, r.badge);
    for (GridStrip& strip : r.digits) FreeGridStrip(s, strip);
    // The players are cleared so they no longer point at the freed animation.
    r.scoreBadgePlayer = AnimationPlayer{};
    r.killsBadgePlayer = AnimationPlayer{};
    for (SoundRef& sound : r.sounds) sound = SoundRef{};
}

void UpdateResultScreen(Session& s, MainGameState& game) {
    ResultScreen& r = game.result;
    // Idle until DecideOutcome sets an outcome.
    if (r.outcome == 0) return;
    Step(s, game);
    FastForward(s, r);
}

void DrawResultScreen(Session& s, MainGameState& game) {
    const ResultScreen& r = game.result;
    if (r.outcome == 0) return;
    SetBlend(s, kBlendAlpha, 255);
    // The waiting and quiet phases draw nothing, leaving the game alone on screen; during the rise
    // the shade ramps from 0 to 128, then holds.
    switch (r.state) {
        case kResultClearedLogo:
        case kResultRiseStart:
            DrawLogo(s, r, 255);
            break;
        case kResultFailedLogo:
            DrawLogo(s, r, TruncToInt(PhaseFraction(r) * 255.0f));
            break;
        case kResultRise:
            DrawFadeLevel(s, TruncToInt(PhaseFraction(r) * kPanelShadeLevel), kPanelShade);
            DrawLogo(s, r, 255);
            break;
        case kResultCountUp:
        case kResultHold:
        case kResultFadeOut:
            DrawFadeLevel(s, kPanelShadeLevel, kPanelShade);
            DrawLogo(s, r, 255);
            SetBlend(s, kBlendAlpha, 255);
            DrawPanel(s, game);
            break;
        default:
            break;
    }
}

}  // namespace mf
