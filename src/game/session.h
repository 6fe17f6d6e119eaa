// Everything that lives for the whole run below the scenes: media, settings and records, input,
// cursor and fade, the field and its walls, effects and dust, the widget lists, and the scene
// request. Every scene and the main game work with it; the app's Game adds the scenes' own
// records, the scene table and the frame loop on top.
#pragma once

#include "combat/effects.h"
#include "combat/walls.h"
#include "core/types.h"
#include "game/save_files.h"
#include "media/field.h"
#include "media/media.h"
#include "ui/cursor.h"
#include "ui/fade.h"
#include "ui/input.h"
#include "ui/widgets.h"

namespace mf {

class Platform;
class SavedFiles;
class Input;
class Window;

// What a scene asks of the frame loop. The loop acts on it once the frame's update and draw are
// done: a switch waits behind the fade (started if none runs), a quit ends the loop at the top
// of the next frame.
struct SceneRequest {
    SceneId next = kSceneNone;
    bool quit = false;
};

struct Session : Media {
    explicit Session(Platform& platform);

    // The jobs of the platform that the scenes use besides the media's: the saved files, the
    // input devices (the pointer is moved back after a pause) and the window (a closed window
    // ends the pause menu's own loop).
    SavedFiles& saved;
    Input& devices;
    Window& window;

    Settings settings;
    RecordTable records{};
    InputState input;
    CursorState cursor;
    ScreenFade fade;
    FieldBackground field;
    WallGrid walls;
    EffectSystem effects;
    WidgetPointer widgetPointer;
    WidgetList sceneWidgets;       // the title, stage select and tutorial
    WidgetList pauseWidgets;       // the pause menu, on top of them
    NameField pendingStoryScript;  // the script the story show plays when it is entered
    SceneRequest request;
};

// A later request in the same frame replaces an earlier one.
inline void RequestScene(Session& s, SceneId next) { s.request.next = next; }
inline void RequestQuit(Session& s) { s.request.quit = true; }
inline bool SceneSwitchPending(const Session& s) { return s.request.next != kSceneNone; }

}  // namespace mf
