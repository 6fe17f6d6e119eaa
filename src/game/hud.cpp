/*
 * Draws the heads-up display and keeps the play's score and increase rate. LoadHudGraphics and
 * LoadCharacterHud fill HudGraphics in two batches. ReleaseRateGraphics and ReleaseCharacterHud
 * give those batches back, and ReleaseHud gives back both. LookUpPreviousRecord resets CurrentPlay
 * and seeds it with the stage's record; AwardScore and CountKill then raise the score, kill count
 * and rate, fire the pulses and queue pop-ups, which UpdateScoreDisplay moves, ages and removes
 * once a frame while it runs the rate's countdown. The Draw functions only read this state, each
 * group first setting the blend through FadeGroup, whose per-group alpha in bandAlpha carries over
 * between frames.
 */
#include "game/hud.h"

#include <algorithm>
#include <string>

#include "game/main_game.h"
#include "game/session.h"
#include "platform/random_source.h"
#include "platform/renderer.h"

namespace mf {

namespace {

// --- Graphics ------------------------------------------------------------------------------

// A strip or meter loaded afresh: whatever it held before is given back first, so a missing
// picture leaves nothing behind to draw.
void Reload(Session& s, GridStrip& strip, const char* name) {
    FreeGridStrip(s, strip);
    LoadGridStrip(s, strip, name);
}

void Reload(Session& s, StretchMeter& meter, const char* name) {
    FreeStretchMeter(s, meter);
    LoadStretchMeter(s, name, meter);
}

// Gives back exactly the five pictures LoadHudGraphics loads; the character batch is released on
// its own by ReleaseCharacterHud.
void ReleaseRateGraphics(Session& s, HudGraphics& g) {
    FreeGridStrip(s, g.rate);
    FreeStretchMeter(s, g.rateMeter);
    FreeGridStrip(s, g.killDigits);
    FreeGridStrip(s, g.popupDigits);
    FreeGridStrip(s, g.captions);
}

// --- Drawing helpers -----------------------------------------------------------------------

// A meter that was never loaded shows nothing.
void DrawMeter(Session& s, const StretchMeter& meter, int x, int y, int value, int maximum) {
    if (meter.loaded) DrawStretchMeter(s, meter, x, y, value, maximum);
}

void DrawCaption(Session& s, const HudGraphics& g, int cell, float x, float y) {
    DrawGridCell(s, g.captions, cell, x, y);
}

// The bands of the screen the display groups sit in, edges included.
struct Band {
    float left;
    float top;
    float right;
    float bottom;
};
// The bands take the screen as 1024 by 768 pixels; the left and right bands overlap the top and
// bottom ones in the corners, so a character standing there fades groups of both.
constexpr Band kTopBand{0.0f, 0.0f, 1024.0f, 128.0f};
constexpr Band kLeftBand{0.0f, 0.0f, 128.0f, 768.0f};
constexpr Band kRightBand{896.0f, 0.0f, 1024.0f, 768.0f};
constexpr Band kBottomBand{0.0f, 640.0f, 1024.0f, 768.0f};

// Only the unit's centre point is tested, so a character whose centre lies just outside a band
// leaves that group unfaded even if its picture reaches in.
bool InBand(const Unit& unit, const Band& b) {
    return unit.pose.x >= b.left && unit.pose.x <= b.right && unit.pose.y >= b.top &&
           unit.pose.y <= b.bottom;
}

// tavik's unit while it lives, vorsk's while it is up; null otherwise.
const Unit* AliveTavik(const MainGameState& game) {
    const PlayerUnits& p = game.units.players;
    return p.tavikPresent && !p.tavikDead ? game.units.live.Get(p.tavik) : nullptr;
}

const Unit* UpVorsk(const MainGameState& game) {
    const PlayerUnits& p = game.units.players;
    return p.vorskPresent && !p.vorskDown ? &p.vorsk : nullptr;
}

// A group fades out quickly while a living character stands in its band, so the display never
// hides one, and comes back at half the speed once the band is clear.
void FadeGroup(Session& s, MainGameState& game, HudGroup group, const Band& band) {
    const Unit* tavik = AliveTavik(game);
    const Unit* vorsk = UpVorsk(game);
    const bool covered =
        (tavik != nullptr && InBand(*tavik, band)) || (vorsk != nullptr && InBand(*vorsk, band));
    // The alpha persists in bandAlpha, so the fade runs over several frames: from 255 a covered
    // band drops 32 a frame and stops at 31 after seven frames (31 is not above 32); once clear it
    // climbs 16 a frame and is back at 255 after fourteen.
    int& alpha = game.hud.bandAlpha[group];
    if (covered) {
        if (alpha > 32) alpha -= 32;
    } else if (alpha < 255) {
        alpha += 16;
    }
    alpha = std::clamp(alpha, 16, 255);
    // Everything drawn after this call, until the next SetBlend, takes this alpha, so each group's
    // pieces are drawn right after fading it.
    SetBlend(s, kBlendAlpha, alpha);
}

// A random shake of up to 16 pixels while the character's hurt pulse is high.
int Shake(Session& s, const Pulse& hurt) { return s.random.Random(TruncToInt(16.0 * hurt.value)); }

const StretchMeter& LifeMeter(const HudGraphics& g, const Unit& unit) {
    // Integer halving: with maxLife 101 the limit is 50, so life 49 shows red and life 50 yellow.
    return unit.life < unit.maxLife / 2 ? g.lifeRed : g.lifeYellow;
}

enum class SlotSide { Left, Right };

// A character's weapon slot at the bottom: level and experience beside it (outwards from the
// screen's edge), the frame swelling on a level up, the weapon's mark and a glow over it.
void DrawWeaponSlot(Session& s, MainGameState& game, const WeaponSlot& slot, int x, SlotSide side) {
    const HudGraphics& g = game.hud.graphics;
    const ItemGraphics& items = game.items.graphics;
    const WeaponState& weapon = slot.weapon;
    // The blend the caller's FadeGroup set is saved so the glow below can borrow its alpha and the
    // group's fade can be put back afterwards.
    const int mode = s.blend.mode;
    const int level = s.blend.parameter;
    if (weapon.armed) {
        if (side == SlotSide::Left) {
            const StretchMeter& meter = g.weaponExpTavik;
            // A level of 100 or more is drawn without its caption; on this side the number and
            // meter extend right of x, placed by the meter's width.
            if (weapon.level < 100) DrawCaption(s, g, kCaptionWeaponLevel, x, 684);
            DrawNumber(s, weapon.level, x + 64, 688, 12, g.midDigits, true);
            DrawNumber(s, weapon.experience, x + 32 + meter.width, 711, 8, g.smallDigits, true);
            DrawMeter(s, meter, x + 32, 713, weapon.experience, weapon.experienceValue);
        } else {
            const StretchMeter& meter = g.weaponExpVorsk;
            // Mirrored about x: caption, number and meter sit to its left, offset by the meter's
            // width so they end beside the slot.
            if (weapon.level < 100) DrawCaption(s, g, kCaptionWeaponLevel, x - 128, 684);
            DrawNumber(s, weapon.level, x - 58, 688, 12, g.midDigits, false);
            DrawNumber(s, weapon.experience, x - meter.width - 48, 711, 8, g.smallDigits, false);
            DrawMeter(s, meter, x - meter.width - 32, 713, weapon.experience,
                      weapon.experienceValue);
        }
    }
    // The slot pulse swells frame, mark and glow together: a pulse value of 0.25 draws them at
    // 1.25 times their size.
    const float scale = 1.0f + slot.pulse.value;
    DrawGridCellRotated(s, items.inventoryFrame, 0, x, 704, 0.0f, scale);
    if (weapon.armed) {
        if (weapon.def != nullptr && weapon.def->itemMark >= 0) {
            DrawGridCellRotated(s, items.itemMarks, weapon.def->itemMark, x, 704, 0.0f, scale);
        }
        // The glow is additive at twice the group's alpha, capped at 255: a group at 255 glows at
        // 255, one faded to 127 at 254, one at 31 at 62.
        SetBlend(s, kBlendAdd, std::min(2 * level, 255));
        DrawGridCellRotated(s, items.inventoryFrame, 1, x, 704, 0.0f, scale);
        SetBlend(s, mode, level);
    }
}

void DrawScoreGroup(Session& s, MainGameState& game) {
    const HudGraphics& g = game.hud.graphics;
    FadeGroup(s, game, kHudScore, kTopBand);
    DrawCaption(s, g, kCaptionScore, 110, 0);
    // bestScore is the record read when the stage began; the current score does not raise it here.
    DrawNumberPadded(s, game.play.score, 350, 0, 18, g.bigDigits);
    DrawCaption(s, g, kCaptionBestScore, 520, 0);
    DrawNumberPadded(s, game.play.bestScore, 782, 0, 18, g.bigDigits);
}

void DrawTavikGroups(Session& s, MainGameState& game, const Unit& tavik) {
    const HudGraphics& g = game.hud.graphics;
    // The panel fades with the left band, then the experience row and weapon slot fade with the
    // bottom band, so a character can dim one group without the other.
    FadeGroup(s, game, kHudTavikPanel, kLeftBand);
    s.renderer.DrawImage(-128, 672, g.portraitBack.handle, true);
    DrawAnimationSetPlayerHud(s, tavik.animation, 48, 716);
    if (tavik.level < 100) DrawCaption(s, g, kCaptionLevel, -16, 738);
    DrawNumber(s, tavik.level, 56, 736, 16, g.bigDigits, false);
    const Pulse& hurt = game.characters.pair.tavikHurtPulse;
    // Each Shake call draws its own random number, so x and y jitter independently; tavik's meter
    // moves right and up.
    const int x = 20 + Shake(s, hurt);
    const int y = 300 - Shake(s, hurt);
    DrawMeter(s, LifeMeter(g, tavik), x, y, tavik.life, tavik.maxLife);

    FadeGroup(s, game, kHudTavikRow, kBottomBand);
    const StretchMeter& exp = g.expTavik;
    DrawNumber(s, tavik.experience, 96 + exp.width, 736, 12, g.midDigits, true);
    DrawMeter(s, exp, 96, 736, tavik.experience, tavik.experienceValue);
    DrawWeaponSlot(s, game, game.characters.tavik.slot, 108, SlotSide::Left);
}

void DrawVorskGroups(Session& s, MainGameState& game, const Unit& vorsk) {
    const HudGraphics& g = game.hud.graphics;
    FadeGroup(s, game, kHudVorskPanel, kRightBand);
    s.renderer.DrawImage(896, 672, g.portraitBack.handle, true);
    DrawAnimationSetPlayerHud(s, vorsk.animation, 976, 716);
    if (vorsk.level < 100) DrawCaption(s, g, kCaptionLevel, 912, 738);
    DrawNumber(s, vorsk.level, 984, 736, 16, g.bigDigits, false);
    const Pulse& hurt = game.characters.pair.vorskHurtPulse;
    const StretchMeter& life = LifeMeter(g, vorsk);
    // The meter's right edge sits at 1004 and the shake moves it left and up, mirroring tavik's
    // meter at the left edge.
    const int x = 1004 - life.width - Shake(s, hurt);
    const int y = 300 - Shake(s, hurt);
    DrawMeter(s, life, x, y, vorsk.life, vorsk.maxLife);
}

void DrawVorskRow(Session& s, MainGameState& game, const Unit& vorsk) {
    const HudGraphics& g = game.hud.graphics;
    FadeGroup(s, game, kHudVorskRow, kBottomBand);
    const StretchMeter& exp = g.expVorsk;
    // Number and meter are both placed from the meter's width, the number 24 pixels left of the
    // meter's start, so a wider meter moves both further in.
    DrawNumber(s, vorsk.experience, 904 - exp.width, 736, 12, g.midDigits, false);
    DrawMeter(s, exp, 928 - exp.width, 736, vorsk.experience, vorsk.experienceValue);
    DrawWeaponSlot(s, game, game.characters.vorsk.slot, 916, SlotSide::Right);
}

void DrawLoveGroup(Session& s, MainGameState& game) {
    const HudGraphics& g = game.hud.graphics;
    const float food = game.characters.pair.foodPulse.value;
    FadeGroup(s, game, kHudLove, kBottomBand);
    // The food pulse pulls the number left and the caption right by 32 pixels times its value: at
    // 0.5 the number starts at 496 and the caption at 520.
    DrawNumber(s, game.characters.lovePoints, 512.0f - 32.0f * food, 672, 32, g.loveDigits, false);
    DrawCaption(s, g, kCaptionLove, 504 + TruncToInt(32.0 * food), 712);
}

}  // namespace

// --- Set-up and release --------------------------------------------------------------------

void LoadHudGraphics(Session& s, HudState& hud) {
    HudGraphics& g = hud.graphics;
    Reload(s, g.rate, "mainGame_IncreaseRate");
    Reload(s, g.rateMeter, "increaseRateMeter");
    Reload(s, g.killDigits, "num96_01");
    Reload(s, g.popupDigits, "num16_02");
    Reload(s, g.captions, "mainGame_indicatorCaption");
    // Pop-ups and pulses from an earlier scene are dropped; the pulses are reset by copying the
    // defaults a fresh HudState starts with.
    hud.popups.clear();
    hud.scorePulse = HudState{}.scorePulse;
    hud.killPulse = HudState{}.killPulse;
}

void LoadCharacterHud(Session& s, HudState& hud) {
    HudGraphics& g = hud.graphics;
    Reload(s, g.bigDigits, "num32_02");
    Reload(s, g.midDigits, "num24_02");
    Reload(s, g.smallDigits, "num16_03");
    Reload(s, g.loveDigits, "num64_01col");
    FreePlainImage(s, g.portraitBack);
    LoadPlainImage(s, g.portraitBack, "playerIndicatorSymbolBack");
    Reload(s, g.lifeYellow, "lifeMeter_yellow");
    Reload(s, g.lifeRed, "lifeMeter_red");
    Reload(s, g.revival, "revivalMeter");
    Reload(s, g.expTavik, "expMeter_tavik");
    Reload(s, g.expVorsk, "expMeter_vorsk");
    Reload(s, g.weaponExpTavik, "weaponExpMeter_tavik");
    Reload(s, g.weaponExpVorsk, "weaponExpMeter_vorsk");
    // Every group starts fully shown; FadeGroup then takes each down frame by frame.
    std::fill(std::begin(hud.bandAlpha), std::end(hud.bandAlpha), 255);
}

void ReleaseCharacterHud(Session& s, HudState& hud) {
    HudGraphics& g = hud.graphics;
    FreeGridStrip(s, g.bigDigits);
    FreeGridStrip(s, g.midDigits);
    FreeGridStrip(s, g.smallDigits);
    FreeGridStrip(s, g.loveDigits);
    FreePlainImage(s, g.portraitBack);
    FreeStretchMeter(s, g.lifeYellow);
    FreeStretchMeter(s, g.lifeRed);
    FreeStretchMeter(s, g.revival);
    FreeStretchMeter(s, g.expTavik);
    FreeStretchMeter(s, g.expVorsk);
    FreeStretchMeter(s, g.weaponExpTavik);
    FreeStretchMeter(s, g.weaponExpVorsk);
}

void ReleaseHud(Session& s, HudState& hud) {
    ReleaseRateGraphics(s, hud.graphics);
    ReleaseCharacterHud(s, hud);
    hud.popups.clear();
}

// --- Score ---------------------------------------------------------------------------------

void LookUpPreviousRecord(Session& s, MainGameState& game) {
    CurrentPlay& play = game.play;
    // The play is reset before the look-up, so without a record hasRecord, bestScore and bestKills
    // stay 0 and score, kills and rate start fresh.
    ResetCurrentPlay(play);
    // The stage is keyed by the name it was played by (the one its file was read by), which it
    // keeps even when that file could not be read.
    const std::string key = PlayedStageName(game);
    // The pointer comes from key, which lives to the end of the function, so it stays valid
    // through FindRecord and CopyName.
    const char* name = key.c_str();
    if (const ScoreRecord* record = FindRecord(s.records, name)) {
        play.hasRecord = record->hasRecord;
        play.bestScore = static_cast<int>(record->bestScore);
        play.bestKills = static_cast<int>(record->bestKills);
    }
    play.isSet = true;
    CopyName(play.name, name);
}

int RateFrames(const CurrentPlay& play, int level) {
    // Out-of-range levels are clamped instead of indexing past the table: level 0 gives the
    // level-1 entry of 1 frame, level 20 the level-16 entry of 30.
    return play.rateTable[std::clamp(level, 1, kRateLevels) - 1];
}

void AwardScore(MainGameState& game, const Pose& where, int points) {
    CurrentPlay& play = game.play;
    // Points are multiplied by the level before it rises: at level 1 a 100-point kill gives 100
    // and lifts the rate to 2 with 240 frames; a second kill inside them gives 200 and moves to
    // level 3 with 210 frames.
    const int gained = WrapMul(points, play.rateLevel);
    play.score = WrapAdd(play.score, gained);
    play.scored = true;

    ScorePopup popup;
    popup.value = gained;
    popup.pose = where;
    popup.pose.pushY = -8.0f;
    game.hud.popups.push_back(popup);

    // At level 16 the rate stays put, but the countdown is still refilled, to 30 frames.
    play.rateLevel = std::min(play.rateLevel + 1, kRateLevels);
    play.rateReload = play.rateCountdown = RateFrames(play, play.rateLevel);
    FirePulse(game.hud.scorePulse);
}

void CountKill(MainGameState& game) {
    // Kills are counted apart from points, so a kill that scores nothing still counts.
    game.play.killCount = WrapAdd(game.play.killCount, 1);
    FirePulse(game.hud.killPulse);
}

void UpdateScoreDisplay(MainGameState& game) {
    HudState& hud = game.hud;
    for (ScorePopup& p : hud.popups) {
        // Each frame the pop-up rises by pushY, which then shrinks to 88 percent: 8, 7.04, 6.2 and
        // so on, about 66 pixels over its 60 frames.
        p.pose.y += p.pose.pushY;
        p.pose.pushY *= 0.88f;
        p.age += 1;
        if (p.age >= kScorePopupFrames) p.removed = true;
    }
    // Pop-ups are only marked inside the loop and erased after it, since erasing while the
    // range-for walks the vector would invalidate it.
    std::erase_if(hud.popups, [](const ScorePopup& p) { return p.removed; });

    StepPulse(hud.scorePulse);
    StepPulse(hud.killPulse);

    // The rate falls one level each time its countdown runs out; a kill in time raises it again
    // and restarts the countdown for the new level.
    CurrentPlay& play = game.play;
    // The level drops on the frame the countdown reaches 0: at level 3 with 210 frames, 210 frames
    // without a kill bring it to level 2 with 240 more, then to level 1, which never drops and
    // whose countdown then rests at 0.
    if (play.rateCountdown > 0) {
        play.rateCountdown -= 1;
        if (play.rateCountdown > 0) return;
    }
    if (play.rateLevel >= 2) {
        play.rateLevel -= 1;
        play.rateReload = play.rateCountdown = RateFrames(play, play.rateLevel);
    }
}

// --- Drawing -------------------------------------------------------------------------------

void DrawScorePopups(Session& s, MainGameState& game) {
    const HudState& hud = game.hud;
    for (const ScorePopup& p : hud.popups) {
        if (!p.active) continue;
        // Opaque for the first half of its life, then fading out.
        const int alpha =
            TruncToInt((1.0 - p.age / static_cast<double>(kScorePopupFrames)) * 510.0);
        // With 60 frames: age 0 gives 510, clamped to 255; age 30 gives 255; age 45 gives 127; age
        // 59 gives 8.
        SetBlend(s, kBlendAlpha, std::clamp(alpha, 0, 255));
        DrawNumber(s, p.value, p.pose.x, p.pose.y, 6, hud.graphics.popupDigits, false);
    }
}

void DrawRateAndKills(Session& s, MainGameState& game) {
    // Rate and kills are not drawn once the stage is decided.
    if (game.outcome != kInPlay) return;
    const HudState& hud = game.hud;
    const HudGraphics& g = hud.graphics;
    const CurrentPlay& play = game.play;
    FadeGroup(s, game, kHudRateAndKills, kTopBand);
    // The meter drains from rateReload toward 0 as the countdown runs; level 1 has nothing to lose
    // and shows no meter.
    if (play.rateLevel >= 2) DrawMeter(s, g.rateMeter, 12, 64, play.rateCountdown, play.rateReload);
    // Cell level minus 1 of the rate strip shows the level, swollen by the score pulse after each
    // award.
    DrawGridCellRotated(s, g.rate, play.rateLevel - 1, 48, 32, 0.0f, 1.0f + hud.scorePulse.value);
    // The number jumps apart and to the left on each kill.
    const float kick = hud.killPulse.value;
    // The kill pulse shifts the number left by its value and widens the spacing by twice its
    // value, truncated: at 3 the number starts at 957 with spacing 40.
    DrawNumber(s, play.killCount, 960.0f - kick, 0, 34 + TruncToInt(2.0 * kick), g.killDigits,
               false);
    DrawCaption(s, g, kCaptionKills, 926, 80);
}

void DrawCharacterHud(Session& s, MainGameState& game) {
    if (game.outcome != kInPlay) return;
    DrawScoreGroup(s, game);
    // The score group shows whenever the stage is in play; each character's groups only while
    // AliveTavik or UpVorsk gives its unit.
    const Unit* tavik = AliveTavik(game);
    const Unit* vorsk = UpVorsk(game);
    if (tavik != nullptr) DrawTavikGroups(s, game, *tavik);
    if (vorsk != nullptr) {
        DrawVorskGroups(s, game, *vorsk);
    } else if (game.units.players.vorskPresent && tavik != nullptr) {
        // A downed vorsk comes back while tavik lives: its progress, in the fade last set.
        const StretchMeter& meter = game.hud.graphics.revival;
        const VorskCharacter& v = game.characters.vorsk;
        DrawMeter(s, meter, 1004 - meter.width, 300, static_cast<int>(v.revivalCounter),
                  static_cast<int>(v.revivalFrames));
    }
    if (vorsk != nullptr) DrawVorskRow(s, game, *vorsk);
    DrawLoveGroup(s, game);
}

}  // namespace mf
