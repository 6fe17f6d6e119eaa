// The spine of the program: start-up, the 16 ms frame loop, scene switching and shutdown.
#pragma once

#include "shell/types.h"

namespace mf {

struct Game;

struct FrameClock {
    int interval = 16;
    int lastFrameTime = 0;
    int lastWait = 0;
};

// 0 on success, -1 when the platform cannot be set up (then nothing is written at the end).
int StartUp(Game& g);
// Runs until quitRequested is set or the window is closed.
void RunFrameLoop(Game& g);
void ShutDown(Game& g);
// The only way to change currentScene.
void SwitchScene(Game& g, SceneId next);

// Frame pacing: waits so that frames start 16 ms apart; a late frame does not wait.
void PaceFrame(Game& g);
// The start-of-frame work shared with the pause menu's own loop: pace, present, read input.
void BeginFrame(Game& g);
// The fade-gated scene request: fade to black first, switch once the screen is covered.
void HandleSceneRequest(Game& g, SceneId request);

// The archive key string, set at build time.
const char* ArchiveKeyString();

}  // namespace mf
