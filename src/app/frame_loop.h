// The spine of the program: start-up, the 16 ms frame loop, scene switching and shutdown.
#pragma once

#include "core/types.h"

namespace mf {

struct Game;
struct AutoplayDriver;

struct FrameClock {
    int interval = 16;
    int lastFrameTime = 0;
    int lastWait = 0;
};

// 0 on success, -1 when the platform cannot be set up (then nothing is written at the end).
int StartUp(Game& g);
// Runs until a quit is requested or the window is closed.
void RunFrameLoop(Game& g);
// One turn of that loop: false once the run is to end.
bool RunFrame(Game& g, AutoplayDriver& autoplay);
void ShutDown(Game& g);
// Leaves the current scene, drops every picture and sound, enters the next. The frame loop
// calls it between frames' work; scenes ask for a switch through RequestScene instead.
void SwitchScene(Game& g, SceneId next);

// Frame pacing: waits so that frames start 16 ms apart; a late frame does not wait.
void PaceFrame(Game& g);
// The start-of-frame work shared with the pause menu's own loop: pace, present, read input.
void BeginFrame(Game& g);
// Acts on the scene's request: a quit waits for the top of the next frame; a switch starts the
// fade when none runs and happens once the fade covers the screen.
void HandleSceneRequest(Game& g);

// The archive key string, set at build time.
const char* ArchiveKeyString();

}  // namespace mf
