#include "scenes/story_show.h"

#include "shell/game.h"

namespace mf {

void LoadStoryScript(Game& g, const char*) { ResetStoryShow(g); }

void ResetStoryShow(Game& g) {
    g.story.frame = 0;
    g.story.nextScene = kSceneNone;
    g.story.skipScene = kSceneNone;
}

void SortStoryCommands(Game&) {}
void UpdateStoryShow(Game& g) { g.story.frame += 1; }
void DrawStoryShow(Game&) {}

}  // namespace mf
