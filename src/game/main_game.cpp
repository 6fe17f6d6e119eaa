/*
 * Runs one stage as a scene. StartMainGame loads the combat tables, characters, item and HUD
 * pictures, and FinishStageSetup then reads the already filled game.stage, resets the outcome,
 * rules and result sequence, and places the characters. Each frame UpdateMainGame advances the
 * stage clock and script, steps every subsystem in a fixed order, decides the outcome, steps the
 * result screen, and turns its leave flags into a scene request. DrawMainGame paints back to front
 * with the result screen and intro on top, and play keeps running under the result screen once
 * decided. EndMainGame releases and clears what the scene set up.
 */
#include "game/main_game.h"

#include <algorithm>

#include "combat/effects.h"
#include "combat/walls.h"
#include "game/session.h"
#include "media/field.h"
#include "media/graphics.h"
#include "media/sound.h"
#include "platform/renderer.h"

namespace mf {

namespace {

// Once decided, the stage plays on for three seconds while its music fades.
constexpr int kOutcomeMusicFadeFrames = 180;
// The result screen's waiting phase lasts this many frames, matching the music fade before its
// quiet pause begins.
constexpr std::uint32_t kOutcomeWaitFrames = 180;

// Bundles references to the session's effects and walls and the game's units; a context must not
// outlive s or game.
UnitContext Combat(Session& s, MainGameState& game) {
    return UnitContext{s, s.effects, s.walls, game.units};
}

// Bullets first: the weapons name them.
void LoadCombatDefinitions(Session& s, MainGameState& game) {
    UnitWorld& w = game.units;
    // Both tables are cleared first, so entering the scene again replaces the previous stage's
    // definitions instead of adding to them.
    ClearBullets(s, w.bulletDefs, w.bullets);
    ClearWeaponDefs(w.weapons);
    LoadBulletDefs(s, s.effects, w.bulletDefs);
    LoadWeaponDefs(s, s.effects, w.bulletDefs, w.weapons);
}

void ClearCombat(Session& s, MainGameState& game) {
    ClearBullets(s, game.units.bulletDefs, game.units.bullets);
    ClearWeaponDefs(game.units.weapons);
}

// What a unit's death and a character's hurt mean to the play and to the characters.
void ConnectHooks(Session& s, MainGameState& game) {
    UnitHooks& hooks = game.units.hooks;
    // Every hook captures game, and characterHurt also s, by reference, so they hold only while
    // both live; EndMainGame empties the hooks.
    hooks.awardScore = [&game](const Pose& where, int points) { AwardScore(game, where, points); };
    hooks.countKill = [&game]() { CountKill(game); };
    hooks.characterHurt = [&s, &game](int player) { CharacterHurt(s, game, player); };
    hooks.spawnFood = [&game](int kind, const Pose& where) { SpawnFoodItem(game, kind, where); };
    hooks.spawnWeapon = [&game](const WeaponState& weapon, const Pose& where) {
        SpawnWeaponItem(game, where, weapon);
    };
}

void LoadCharacters(Session& s, MainGameState& game) {
    LoadVorsk(s, game);
    LoadTavik(s, game);
    ConnectHooks(s, game);
}

void PlaceStageCharacters(Session& s, MainGameState& game) {
    // Reads the stage's per-character permission flags, so game.stage must be filled before
    // FinishStageSetup runs.
    PlaceCharacters(s, game, game.stage.tavikAllowed, game.stage.vorskAllowed);
}

void UpdateCombatBullets(Session& s, MainGameState& game) {
    UnitContext cx = Combat(s, game);
    UpdateBullets(cx);
}

void ResetBosses(Session& s, MainGameState& game) {
    // Every slot is reset, loaded or not.
    for (Boss& b : game.bosses.slots) ResetBoss(s, b);
}

void ResetDisplay(Session& s, MainGameState& game) {
    ResetCurrentPlay(game.play);
    LoadHudGraphics(s, game.hud);
}

void PrepareResultScreen(Session& s, MainGameState& game) {
    ResetResultSequence(game.result);
    // Resetting first puts the sequence back to idle (outcome 0), so the result screen stays inert
    // until DecideOutcome wakes it; releasing before loading lets each stage start from freshly
    // loaded pictures and sounds.
    ReleaseResultScreen(s, game.result);
    LoadResultScreen(s, game.result);
}

bool MustSurviveHasFallen(const MainGameState& game) {
    const PlayerUnits& p = game.units.players;
    // A character that was never placed counts as fallen, just as one that died: under
    // kVorskMustSurvive a stage without Vorsk fails. Any other rule value never fails the stage.
    switch (game.failRule) {
        case kTavikMustSurvive:
            return !p.tavikPresent || p.tavikDead;
        case kVorskMustSurvive:
            return !p.vorskPresent || p.vorskDown;
        default:
            return false;
    }
}

bool ClearRuleHolds(const MainGameState& game) {
    // kClearRuleNone or an unknown number never clears, so such a stage can end only by failing.
    switch (game.clearRule) {
        case kNoEnemiesLeft:
            return !AnyEnemyAlive(game.units);
        case kAllBossesDefeated:
            return AllBossesDefeated(game);
        default:
            return false;
    }
}

}  // namespace

void StartMainGame(Session& s, MainGameState& game) {
    // Clearing the flags first keeps a leave asked for on the previous visit from firing on the
    // first frame.
    game.leaveToStageSelect = false;
    game.leaveToStory = false;
    LoadEffectTable(s, s.effects);
    LoadCombatDefinitions(s, game);
    // The bank is emptied here, before FinishStageSetup loads the jingles into it through
    // PrepareResultScreen.
    ClearMusicBank(s);
    ClearWallGrid(s.walls);
    ResetFieldBackground(s, s.field);
    ClearUnits(s, game.units);
    game.units.live.Reserve(kUnitReserve);
    ResetGeneratorTable(game.generators);
    LoadCharacters(s, game);
    ClearItems(s, game);
    LoadItemGraphics(s, game);
    ResetDust(s, s.effects);
    ResetBosses(s, game);
    ResetDisplay(s, game);
    LoadStageTitleIntro(s, game.intro);
}

void FinishStageSetup(Session& s, MainGameState& game) {
    StartScript(game.script);
    LookUpPreviousRecord(s, game);
    ClearEffects(s.effects);
    ClearDust(s.effects);
    game.outcome = kInPlay;
    game.decidedAt = 0;
    // The defaults: Tavik must survive and nothing clears. The script, run each frame from
    // UpdateMainGame, can set other rules.
    game.failRule = kTavikMustSurvive;
    game.clearRule = kClearRuleNone;
    PrepareResultScreen(s, game);
    game.units.dark = game.stage.dark;
    PlaceStageCharacters(s, game);
}

void EndMainGame(Session& s, MainGameState& game) {
    ClearMusicBank(s);
    ClearWallGrid(s.walls);
    ResetFieldBackground(s, s.field);
    ResetDust(s, s.effects);
    ClearCombat(s, game);
    ReleaseEffectTable(s, s.effects);
    ClearItems(s, game);
    ReleaseCharacters(s, game);
    ReleaseHud(s, game.hud);
    ClearUnits(s, game.units);
    // Empty hooks drop their references to s and game.
    game.units.hooks = UnitHooks{};
    game.units.dark = false;
    ResetBosses(s, game);
    ResetStageRecord(game.stage);
    ResetGeneratorTable(game.generators);
    ClearScript(game.script);
    // Set directly so the next stage's clock starts from zero.
    game.script.stageClock = 0;
    ReleaseResultScreen(s, game.result);
    ResetResultSequence(game.result);
    ReleaseStageTitleIntro(s, game.intro);
}

void UpdateMainGame(Session& s, MainGameState& game) {
    // The clock advances before the script runs, so on the first frame the script sees 1.
    game.script.stageClock += 1;
    RunScript(s, game, static_cast<int>(game.script.stageClock));
    UpdateMusicFade(s);
    for (UnitGenerator& g : game.generators.records) {
        // Used generator records are packed from the start: the first unused one ends the scan.
        if (!g.used) break;
        TickGenerator(s, game, g);
    }
    UpdateFieldBackground(s.field);
    UpdateUnits(s, s.effects, s.walls, game.units);
    UpdateItems(s, game);
    UpdateCombatBullets(s, game);
    TickBosses(s, game);
    UpdatePairMeasures(s, game);
    ChargeWeapons(s, game);
    UpdateVorsk(s, game);
    UpdateTavik(s, game);
    LoveAuraHeal(s, game);
    UpdateDust(s.effects);
    UpdateEffects(s.effects);
    UpdateScoreDisplay(game);
    // Deciding after every subsystem has moved lets this frame's deaths count; the result screen
    // then takes its first step in the same frame.
    DecideOutcome(s, game);
    UpdateResultScreen(s, game);
    UpdateStageTitleIntro(game.intro, game.choice);

    // The leave flags become the frame loop's switch, made after this frame's draw.
    if (game.leaveToStageSelect) {
        RequestScene(s, kSceneStageSelect);
    } else if (game.leaveToStory) {
        RequestScene(s, kSceneStoryShow);
    }
}

void DrawMainGame(Session& s, MainGameState& game) {
    SetBlend(s, kBlendAlpha, 255);
    // Fills the whole screen with black before the layers are painted.
    s.renderer.DrawRect(0, 0, kScreenWidth, kScreenHeight, 0, true);
    DrawFieldBackLayers(s, s.field);
    DrawItems(s, game);
    DrawUnits(s, game.units);
    DrawUnitLifeBars(s, game.units);
    DrawDust(s, s.effects);
    DrawBullets(s, game.units.bullets);
    DrawFieldFrontLayers(s, s.field);
    DrawCharacters(s, game);
    DrawEffects(s, s.effects);
    DrawScorePopups(s, game);
    DrawRateAndKills(s, game);
    DrawCharacterHud(s, game);
    DrawBossGauges(s, game);
    DrawResultScreen(s, game);
    DrawStageTitleIntro(s, game.intro);
}

void TickBosses(Session& s, MainGameState& game) {
    UnitContext units = Combat(s, game);
    // The callback switches every used generator on or off at once, so a boss routine can stop or
    // resume spawning.
    BossContext cx{units, [&game](bool active) {
                       for (UnitGenerator& g : game.generators.records) {
                           if (!g.used) break;
                           g.active = active;
                       }
                   }};
    for (Boss& b : game.bosses.slots) {
        if (b.loaded) BossTick(cx, b);
    }
}

// A long gauge of each boss's life under the score row, so a giant's fall can be watched coming:
// its own life bar, like every unit's, is a few pixels above a body far larger than it.
void DrawBossGauges(Session& s, MainGameState& game) {
    // The gauges disappear once the outcome is decided.
    if (game.outcome != kInPlay) return;
    int row = 0;
    for (Boss& b : game.bosses.slots) {
        // A skipped boss takes no row, so shown gauges stack without gaps: the second shown boss
        // sits at y = 52 + 14 = 66.
        if (!b.loaded || b.defeated) continue;
        const Unit* body = BossBody(game.units, b);
        // A non-positive maxLife is skipped, so the share below never divides by zero.
        if (body == nullptr || body->dead || body->maxLife <= 0) continue;
        constexpr int kLeft = 312, kWidth = 400, kHeight = 8;
        const int y = 52 + row * 14;
        // Example: life 250 of 1000 gives 0.25, a 100-pixel bar; life over the maximum or below
        // zero clamps to a full or empty bar.
        const double share = std::clamp(static_cast<double>(body->life) / body->maxLife, 0.0, 1.0);
        SetBlend(s, kBlendAlpha, 160);
        // A 2-pixel dark frame at alpha 160 goes behind the bar, then the bar and a 2-pixel
        // highlight along its top at full alpha.
        s.renderer.DrawRect(kLeft - 2, y - 2, kLeft + kWidth + 2, y + kHeight + 2, 0x1a0c08, true);
        SetBlend(s, kBlendAlpha, 255);
        s.renderer.DrawRect(kLeft, y, kLeft + static_cast<int>(kWidth * share), y + kHeight,
                            0xd8503a, true);
        s.renderer.DrawRect(kLeft, y, kLeft + static_cast<int>(kWidth * share), y + 2, 0xf4a070,
                            true);
        ++row;
    }
}

bool AllBossesDefeated(const MainGameState& game) {
    for (const Boss& b : game.bosses.slots) {
        if (b.loaded && !b.defeated) return false;
    }
    return true;
}

void DecideOutcome(Session& s, MainGameState& game) {
    if (game.outcome != kInPlay) return;
    // Failure is tested first, so a clear found in the same frame overwrites it.
    if (MustSurviveHasFallen(game)) game.outcome = kFailed;
    if (ClearRuleHolds(game)) game.outcome = kCleared;
    if (game.outcome == kInPlay) return;
    // The early returns mean this runs only on the one frame the outcome changes.
    StartMusicFade(s, kOutcomeMusicFadeFrames);
    game.decidedAt = game.script.stageClock;
    game.result.outcome = game.outcome;
    // total is the waiting phase's length; a nonzero result.outcome is what makes
    // UpdateResultScreen start stepping.
    game.result.total = kOutcomeWaitFrames;
    game.result.count = 0;
}

void FileResult(RecordTable& records, const char* name, int score, int kills, bool cleared) {
    if (name == nullptr || name[0] == '\0') return;  // nothing to find it by again
    // Negative counts are filed as zero.
    const std::uint32_t newScore = static_cast<std::uint32_t>(score > 0 ? score : 0);
    const std::uint32_t newKills = static_cast<std::uint32_t>(kills > 0 ? kills : 0);
    if (ScoreRecord* r = FindRecord(records, name)) {
        // A clear is only ever added, and the bests only rise: a best of 5000 stays 5000 after a
        // 4200 play.
        if (!r->cleared && cleared) r->cleared = 1;
        if (r->bestScore < newScore) r->bestScore = newScore;
        if (r->bestKills < newKills) r->bestKills = newKills;
        return;
    }
    for (ScoreRecord& r : records) {
        if (r.used) continue;
        // The free record is reset first so fields left from earlier use do not carry over.
        r = ScoreRecord{};
        r.used = 1;
        SetName(r.name, name);
        r.hasRecord = 1;
        r.bestScore = newScore;
        r.bestKills = newKills;
        r.cleared = cleared ? 1 : 0;
        return;
    }
}

void FileResult(Session& s, MainGameState& game) {
    // Changes only the in-memory table; the result screen's leave step calls this once per play.
    FileResult(s.records, game.play.name, game.play.score, game.play.killCount,
               game.outcome == kCleared);
}

std::string PlayedStageName(const MainGameState& game) {
    // A forced name always wins over the chosen stage.
    return game.forcedStageName.empty() ? BuildStageName(game.choice) : game.forcedStageName;
}

// Once the outcome is decided, escape cannot pause.
bool MainGameMayPause(const MainGameState& game) { return game.outcome == kInPlay; }

}  // namespace mf
