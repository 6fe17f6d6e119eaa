// The game object: every record the game keeps for the whole run, owned in one place. main
// builds one on the real platform; a test builds one on the recording platform. Only the app
// layer knows it: the layers below work with the Session it extends, or narrower contexts.
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/frame_loop.h"
#include "app/shortcuts.h"
#include "game/main_game.h"
#include "game/session.h"
#include "scenes/pause_menu.h"
#include "scenes/stage_select.h"
#include "scenes/story_show.h"
#include "scenes/title.h"
#include "scenes/tutorial.h"

namespace mf {

class Platform;

struct Game : Session {
    explicit Game(Platform& platform);
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // The whole machine: only the frame loop and start-up work with it as one.
    Platform& platform;

    SceneId currentScene = kSceneNone;
    FrameClock clock;

    // The scenes' own records.
    TitleScene title;
    StageSelectState stageSelect;
    TutorialState tutorial;
    StoryShow story;
    PauseMenu pause;
    MainGameState mainGame;

    // Where --trace writes (not owned; null without the flag).
    std::FILE* trace = nullptr;

    // --stage: the stage played on its own, and how the run ends. A list is played in turn,
    // `stageRunLaps` times through (0: until the run ends).
    std::string stageRun;
    std::vector<std::string> stageRunList;
    std::size_t stageRunNext = 0;  // the list's next stage after this one
    int stageRunLaps = 1;
    int stageRunLap = 0;
    bool stageRunFailed = false;      // some stage of the list failed
    bool stageRunStageEnded = false;  // this stage's line is out
    bool stageRunReported = false;
    // The random draws taken when the list's first stage began: every later stage (and lap)
    // starts from the same numbers, so it plays as it would alone with the same seed.
    std::uint64_t stageRunDraws = 0;
    int mainGameEntries = 0;  // stages begun, one after another in a list too
    int exitStatus = 0;
    // --autoplay: the game drives its own input.
    bool autoplay = false;
    // F2, F12, Alt+Enter and the menus' arrow-key focus.
    ShortcutState shortcuts;
};

// The one line a --stage run prints: stage, outcome, score, kills and the stage frame at which
// the stage was decided (or the last one).
std::string StageRunLine(const Game& g, const char* outcome);

// Aims the stage run at this stage file: the stage select's choice when the name is one it
// builds (so the stage keeps its titles), or the name itself.
void AimStageRun(Game& g, const std::string& name);

// A fresh game on the heap (it is large).
std::unique_ptr<Game> MakeGame(Platform& platform);

}  // namespace mf
