#include "game/main_game.h"

#include "combat/effects.h"
#include "combat/walls.h"
#include "game/session.h"
#include "media/field.h"
#include "media/graphics.h"
#include "media/sound.h"
#include "platform/platform.h"

namespace mf {

namespace {

// Steps whose subsystems arrive later (characters, weapons and bullets, items, the display, the
// result screen, bosses). They keep their places in the frame so nothing is reordered when
// they are filled in.
void LoadCombatDefinitions(Session&, MainGameState&) {}  // bullets, then weapons
void LoadCharacters(Session&, MainGameState&) {}
void ResetItems(Session&, MainGameState&) {}
void ResetBosses(Session&, MainGameState&) {}
void ResetDisplay(Session&, MainGameState&) {}
void LookUpPreviousRecord(Session&, MainGameState&) {}
void PrepareResultScreen(Session&, MainGameState&) {}
void PlaceCharacters(Session&, MainGameState&) {}
void UpdateItems(Session&, MainGameState&) {}
void UpdateBullets(Session&, MainGameState&) {}
void TickBosses(Session&, MainGameState&) {}
void UpdatePairMeasures(Session&, MainGameState&) {}
void ChargeWeapons(Session&, MainGameState&) {}
void UpdateVorsk(Session&, MainGameState&) {}
void UpdateTavik(Session&, MainGameState&) {}
void LoveAuraHeal(Session&, MainGameState&) {}
void UpdateScoreDisplay(Session&, MainGameState&) {}
// Nothing ends a stage by itself yet: the clear rule is stored and waits for the outcome test.
void DecideOutcome(Session&, MainGameState&) {}
void UpdateResultScreen(Session&, MainGameState&) {}
void DrawItems(Session&, MainGameState&) {}
void DrawBullets(Session&, MainGameState&) {}
void DrawCharacters(Session&, MainGameState&) {}
void DrawScorePopups(Session&, MainGameState&) {}
void DrawRateAndKills(Session&, MainGameState&) {}
void DrawCharacterHud(Session&, MainGameState&) {}
void DrawResultScreen(Session&, MainGameState&) {}
void ClearCombat(Session&, MainGameState&) {}  // weapon definitions and bullets
void ReleaseResultScreen(Session&, MainGameState&) {}

}  // namespace

void StartMainGame(Session& s, MainGameState& game) {
    game.leaveToStageSelect = 0;
    game.leaveToStory = 0;
    LoadEffectTable(s, s.effects);
    LoadCombatDefinitions(s, game);
    ClearMusicBank(s);
    ClearWallGrid(s.walls);
    ResetFieldBackground(s, s.field);
    ClearUnits(s, game.units);
    game.units.live.Reserve(kUnitReserve);
    ResetGeneratorTable(game.generators);
    LoadCharacters(s, game);
    ResetItems(s, game);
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
    game.failRule = kTavikMustSurvive;
    game.clearRule = kClearRuleNone;
    PrepareResultScreen(s, game);
    game.units.dark = game.stage.dark;
    PlaceCharacters(s, game);
}

void EndMainGame(Session& s, MainGameState& game) {
    ClearMusicBank(s);
    ClearWallGrid(s.walls);
    ResetFieldBackground(s, s.field);
    ResetDust(s, s.effects);
    ClearCombat(s, game);
    ReleaseEffectTable(s, s.effects);
    ResetItems(s, game);
    ClearUnits(s, game.units);
    game.units.dark = 0;
    ResetBosses(s, game);
    ResetStageRecord(game.stage);
    ResetGeneratorTable(game.generators);
    ClearScript(game.script);
    game.script.stageClock = 0;
    ReleaseResultScreen(s, game);
    ReleaseStageTitleIntro(s, game.intro);
}

void UpdateMainGame(Session& s, MainGameState& game) {
    game.script.stageClock += 1;
    RunScript(s, game, static_cast<int>(game.script.stageClock));
    UpdateMusicFade(s);
    for (UnitGenerator& g : game.generators.records) {
        if (!g.used) break;
        TickGenerator(s, game, g);
    }
    UpdateFieldBackground(s.field);
    UpdateUnits(s, s.effects, s.walls, game.units);
    UpdateItems(s, game);
    UpdateBullets(s, game);
    TickBosses(s, game);
    UpdatePairMeasures(s, game);
    ChargeWeapons(s, game);
    UpdateVorsk(s, game);
    UpdateTavik(s, game);
    LoveAuraHeal(s, game);
    UpdateDust(s.effects);
    UpdateEffects(s.effects);
    UpdateScoreDisplay(s, game);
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
    s.platform.DrawRect(0, 0, kScreenWidth, kScreenHeight, 0, true);
    DrawFieldBackLayers(s, s.field);
    DrawItems(s, game);
    DrawUnits(s, game.units);
    DrawUnitLifeBars(s, game.units);
    DrawDust(s, s.effects);
    DrawBullets(s, game);
    DrawFieldFrontLayers(s, s.field);
    DrawCharacters(s, game);
    DrawEffects(s, s.effects);
    DrawScorePopups(s, game);
    DrawRateAndKills(s, game);
    DrawCharacterHud(s, game);
    DrawResultScreen(s, game);
    DrawStageTitleIntro(s, game.intro);
}

bool MainGameMayPause(const MainGameState& game) { return game.outcome == kInPlay; }

}  // namespace mf
