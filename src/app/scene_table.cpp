/*
 * Fills the scene table. Each scene's enter, leave, update and draw is a small wrapper that hands
 * the Game's own record for that scene to the scene code, and entry to title, stage select and
 * tutorial also reloads the cursor. The main game's wrappers also run the --stage machinery: entry
 * rewinds the random draws so every stage of a list starts alike, and update writes the trace line
 * and ends that stage's report once the stage asks to leave. FindScene finds a row by id with a
 * linear scan.
 */
#include "app/scene_table.h"

#include <cstdio>
#include <string>

#include "app/game.h"
#include "game/main_game.h"
#include "game/trace.h"
#include "platform/platform.h"
#include "scenes/stage_select.h"
#include "scenes/story_show.h"
#include "scenes/title.h"
#include "scenes/tutorial.h"

namespace mf {

namespace {

// The mayPause hook for scenes that Escape may pause at any time.
bool Always(const Game&) { return true; }

// --- Title ---------------------------------------------------------------------------------

void EnterTitleScene(Game& g) {
    EnterTitle(g, g.title);
    ReloadCursor(g, g.cursor);
}
void LeaveTitleScene(Game& g) { LeaveTitle(g, g.title); }
void UpdateTitleScene(Game& g) { UpdateTitle(g, g.title); }
void DrawTitleScene(Game& g) { DrawTitle(g, g.title); }

// --- Stage select --------------------------------------------------------------------------

void EnterStageSelectScene(Game& g) {
    ResetStageSelect(g, g.stageSelect);
    EnterStageSelect(g, g.stageSelect);
    ReloadCursor(g, g.cursor);
}
void LeaveStageSelectScene(Game& g) { LeaveStageSelect(g, g.stageSelect); }
void UpdateStageSelectScene(Game& g) { UpdateStageSelect(g, g.stageSelect); }
void DrawStageSelectScene(Game& g) { DrawStageSelect(g, g.stageSelect); }

// --- Main game -----------------------------------------------------------------------------

// The stage is the one the stage select last showed.
void EnterMainGameScene(Game& g) {
    // The choice is copied only on entry, so AimStageRun must set stageSelect.current before the
    // switch into this scene.
    g.mainGame.choice = g.stageSelect.current;
    // Cleared so the stage now starting can print its own line.
    g.stageRunStageEnded = false;
    ++g.mainGameEntries;
    // A --stage run goes straight into its first stage, so that is the first main game.
    if (!g.stageRun.empty()) {
        // The first entry records how many random draws were taken up to now. Each later entry,
        // whether the next stage of the list or a new lap, rewinds to that count, so with one seed
        // every stage plays as it would alone.
        if (g.mainGameEntries == 1) {
            g.stageRunDraws = g.random.RandomDraws();
        } else {
            g.random.RewindRandom(g.stageRunDraws);
        }
    }
    StartMainGame(g, g.mainGame);
    LoadStage(g, g.mainGame, PlayedStageName(g.mainGame));
    FinishStageSetup(g, g.mainGame);
}
void LeaveMainGameScene(Game& g) { EndMainGame(g, g.mainGame); }
// Each stage of a --stage run ends with its result screen and one line. Then the list's next
// stage starts; after the last (of the last lap) the run ends, with 3 as exit status if any
// stage failed.
void EndStageRun(Game& g) {
    g.stageRunStageEnded = true;
    const bool cleared = g.mainGame.outcome == kCleared;
    const std::string line = StageRunLine(g, cleared ? "cleared" : "failed");
    std::fputs(line.c_str(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
    if (!cleared) g.stageRunFailed = true;
    // stageRunNext is past the list's end, so a lap is done. Example, list {a,b} with 2 laps: when
    // b ends, stageRunNext is 2, so the lap count becomes 1 and a is aimed again. When b ends the
    // second time, the lap count is 2 and the run ends.
    if (g.stageRunNext >= g.stageRunList.size()) {
        ++g.stageRunLap;
        g.stageRunNext = 0;
    }
    // With 0 laps this is always true and the list never stops on its own.
    const bool more = g.stageRunLaps == 0 || g.stageRunLap < g.stageRunLaps;
    // With no list there is nothing to aim at next, so the run ends after this stage.
    if (more && !g.stageRunList.empty()) {
        AimStageRun(g, g.stageRunList[g.stageRunNext++]);
        RequestScene(g, kSceneMainGame);
        return;
    }
    g.exitStatus = g.stageRunFailed ? 3 : 0;
    g.stageRunReported = true;
    // Drops any scene the stage asked to go to, leaving only the quit request.
    g.request.next = kSceneNone;
    RequestQuit(g);
}

void UpdateMainGameScene(Game& g) {
    UpdateMainGame(g, g.mainGame);
    if (g.trace != nullptr) {
        const std::string line = MainGameTraceLine(g.mainGame, g.devices.FrameNumber());
        std::fputs(line.c_str(), g.trace);
        std::fputc('\n', g.trace);
    }
    // Runs after every update. stageRunStageEnded stops the line from printing again on later
    // frames while the leave flags stay set.
    if (!g.stageRun.empty() && !g.stageRunStageEnded &&
        (g.mainGame.leaveToStory || g.mainGame.leaveToStageSelect)) {
        EndStageRun(g);
    }
}
void DrawMainGameScene(Game& g) { DrawMainGame(g, g.mainGame); }
bool MainGameScenePauses(const Game& g) { return MainGameMayPause(g.mainGame); }

// --- Story show and tutorial: both play on a field with walls and dust ---------------------

void LeaveFieldScene(Game& g) {
    ClearWallGrid(g.walls);
    ResetFieldBackground(g, g.field);
    ResetDust(g, g.effects);
    ResetStoryShow(g, g.story);
}

void EnterStoryShowScene(Game& g) {
    // The script text comes from pendingStoryScript. Commands are sorted after loading, and the
    // frame is reset before the first update.
    LoadStoryScript(g, g.story, g.pendingStoryScript.text);
    SortStoryCommands(g.story);
    g.story.frame = 0;
    ClearDust(g.effects);
}
void UpdateStoryShowScene(Game& g) { UpdateStoryShow(g, g.story); }
void DrawStoryShowScene(Game& g) { DrawStoryShow(g, g.story); }

void EnterTutorialScene(Game& g) {
    EnterTutorial(g, g.tutorial);
    ReloadCursor(g, g.cursor);
}
void LeaveTutorialScene(Game& g) {
    LeaveFieldScene(g);
    LeaveTutorial(g, g.tutorial);
}
void UpdateTutorialScene(Game& g) { UpdateTutorial(g, g.tutorial); }
void DrawTutorialScene(Game& g) { DrawTutorial(g, g.tutorial); }

// Fields in order: id, enter, leave, update, draw, mayPause, drawsCursor. The story show's null
// mayPause means Escape never pauses it. The main game asks MainGameMayPause, and only the main
// game and the story show hide the cursor.
const SceneEntry kScenes[] = {
    {kSceneTitle, &EnterTitleScene, &LeaveTitleScene, &UpdateTitleScene, &DrawTitleScene, &Always,
     true},
    {kSceneStageSelect, &EnterStageSelectScene, &LeaveStageSelectScene, &UpdateStageSelectScene,
     &DrawStageSelectScene, &Always, true},
    {kSceneMainGame, &EnterMainGameScene, &LeaveMainGameScene, &UpdateMainGameScene,
     &DrawMainGameScene, &MainGameScenePauses, false},
    {kSceneStoryShow, &EnterStoryShowScene, &LeaveFieldScene, &UpdateStoryShowScene,
     &DrawStoryShowScene, nullptr, false},
    {kSceneTutorial, &EnterTutorialScene, &LeaveTutorialScene, &UpdateTutorialScene,
     &DrawTutorialScene, &Always, true},
};

}  // namespace

// No row holds kSceneNone, so that id and any unknown one return null.
const SceneEntry* FindScene(SceneId id) {
    for (const SceneEntry& e : kScenes) {
        if (e.id == id) return &e;
    }
    return nullptr;
}

}  // namespace mf
