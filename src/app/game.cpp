/*
 * Builds the game on a platform and gives a --stage run its report line and its target. The
 * constructor reads the platform clock into lastFrameTime, so pacing of the first frame counts
 * from construction.
 */
#include "app/game.h"

#include <string>

#include "platform/platform.h"

namespace mf {

Game::Game(Platform& p) : Session(p), platform(p) { clock.lastFrameTime = platform.NowMs(); }

std::string StageRunLine(const Game& g, const char* outcome) {
    const MainGameState& m = g.mainGame;
    // A decided stage reports the frame it was decided at. One still in play, as in an unfinished
    // run, reports the running stage clock.
    const std::uint32_t frames = m.outcome != kInPlay ? m.decidedAt : m.script.stageClock;
    return "stage=" + PlayedStageName(m) + " outcome=" + outcome +
           " score=" + std::to_string(m.play.score) + " kills=" + std::to_string(m.play.killCount) +
           " frames=" + std::to_string(frames);
}

void AimStageRun(Game& g, const std::string& name) {
    g.stageRun = name;
    StageChoice choice;
    if (ParseStageName(name, choice)) {
        g.stageSelect.current = choice;
        g.mainGame.forcedStageName.clear();
    } else {
        g.mainGame.forcedStageName = name;
    }
}

std::unique_ptr<Game> MakeGame(Platform& platform) { return std::make_unique<Game>(platform); }

}  // namespace mf
