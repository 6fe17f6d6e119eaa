// The game object: every record the game keeps for the whole run, owned in one place. main
// builds one on the real platform; a test builds one on the recording platform.
#pragma once

#include <memory>

#include "combat/effects.h"
#include "game/characters.h"
#include "game/main_game.h"
#include "media/field.h"
#include "media/graphics.h"
#include "media/sound.h"
#include "media/tagged_file.h"
#include "scenes/pause_menu.h"
#include "scenes/stage_select.h"
#include "scenes/story_show.h"
#include "scenes/title.h"
#include "scenes/tutorial.h"
#include "shell/frame_loop.h"
#include "shell/input.h"
#include "shell/save_files.h"
#include "shell/types.h"
#include "ui/widgets.h"

namespace mf {

class Platform;

struct Game {
    explicit Game(Platform& platform);
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    Platform& platform;

    // Shell
    SceneId currentScene = kSceneNone;
    std::uint8_t quitRequested = 0;
    FrameClock clock;
    Settings settings;
    RecordTable records{};
    InputState input;
    CursorState cursor;
    ScreenFade fade;

    // Media
    LineBuffer line;
    BlendState blend;
    SoundEffectTable sounds;
    MusicBank music;
    FieldBackground field;
    WallGrid walls;

    // Combat entities
    EffectSystem effects;
    Characters characters;

    // Clickable interface
    WidgetPointer widgetPointer;
    WidgetList sceneWidgets;  // the title, stage select and tutorial
    WidgetList pauseWidgets;  // the pause menu, on top of them

    // Scenes
    TitleScene title;
    StageSelectState stageSelect;
    TutorialState tutorial;
    StoryShow story;
    PauseMenu pause;
    MainGameState mainGame;
};

// A fresh game on the heap (it is large).
std::unique_ptr<Game> MakeGame(Platform& platform);

}  // namespace mf
