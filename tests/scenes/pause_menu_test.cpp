#include "scenes/pause_menu.h"

#include <gtest/gtest.h>

#include <vector>

#include "app/scene_table.h"
#include "platform/key_codes.h"
#include "testkit/testkit.h"

namespace mf {
namespace {

class PauseTest : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const char* name :
             {"btn_escMenu_menu_returnToGame", "btn_escMenu_menu_goBackToStageSelect",
              "btn_escMenu_menu_goBackToTitle", "btn_escMenu_menu_GameShutDown"}) {
            test::WriteFile(game.root(), std::string("data\\clickableUI\\") + name + ".txt",
                            test::CrLf({"#DATA", "1", "300", "50"}));
        }
        test::WriteFile(game.root(), "data\\clickableUI\\slider_soundVol.txt",
                        test::CrLf({"#DATA", "10", "30", "40", "#SLIDER_BAND_RANGE", "200"}));
        ASSERT_EQ(StartUp(*game), 0);
    }
    int Now() { return game.platform->frame(); }
    // Events relative to the frame about to be read.
    void Then(int after, InputEventKind kind, int a = 0, int b = 0) {
        game.platform->QueueInput({{Now() + after, kind, a, b}});
    }
    void Release(int after, int key = kKeyEscape) {
        Then(after, InputEventKind::KeyDown, key);
        Then(after + 1, InputEventKind::KeyUp, key);
    }
    void ClickAt(int after, int x, int y) {
        Then(after, InputEventKind::Mouse, x, y);
        Then(after + 1, InputEventKind::Down, kMouseLeft);
        Then(after + 3, InputEventKind::Up, kMouseLeft);
    }
    // Runs the pause menu the way the frame loop does on an Escape release.
    int RunMenu() {
        const int start = Now();
        const SceneEntry& scene = *FindScene(game->currentScene);
        OpenPauseMenu(*game, game->pause, scene.id);
        choice = RunPauseMenu(
            *game, game->pause,
            PauseHost{[this] { BeginFrame(*game); }, [this, &scene] { scene.draw(*game); }});
        ClosePauseMenu(*game, game->pause, scene.id);
        return Now() - start;
    }
    test::TestGame game;
    PauseChoice choice = PauseChoice::kResume;
};

// The menu's wooden boards lie over the dimmed scene and under its controls: one under each lone
// button, one under two buttons close together, one under the sound controls.
TEST_F(PauseTest, BoardsLieUnderTheButtonsAndTheSoundControls) {
    const std::string plain = "data\\graphic\\plain\\";
    game.platform->FakeImage(plain + "escMenu_buttonBoard.png", 396, 100);
    game.platform->FakeImage(plain + "escMenu_buttonPairBoard.png", 396, 170);
    game.platform->FakeImage(plain + "escMenu_soundBoard.png", 516, 220);
    struct Board {
        std::string picture;
        float x, y;
        bool operator==(const Board&) const = default;
    };
    struct Case {
        SceneId scene;
        std::vector<Board> boards;
    };
    const Case cases[] = {
        {kSceneTitle, {{"escMenu_buttonBoard", 250, 560}, {"escMenu_soundBoard", 754, 618}}},
        {kSceneStageSelect,
         {{"escMenu_buttonPairBoard", 250, 525}, {"escMenu_soundBoard", 754, 618}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        SwitchScene(*game, c.scene);
        OpenPauseMenu(*game, game->pause, c.scene);
        game->pause.dim = 1.0f;
        game.platform->draws.clear();
        DrawPauseMenu(*game, game->pause, nullptr);
        const auto& draws = game.platform->draws;
        ASSERT_FALSE(draws.empty());
        EXPECT_EQ(draws.front().kind, DrawKind::Rect);  // the dim comes first
        std::vector<Board> drawn;
        std::size_t lastBoard = 0;
        for (std::size_t i = 0; i < draws.size(); ++i) {
            const std::string path = game.platform->ImagePath(draws[i].handle);
            if (path.rfind(plain + "escMenu_", 0) != 0 || path.find("Board") == std::string::npos)
                continue;
            drawn.push_back({path.substr(plain.size(), path.size() - plain.size() - 4), draws[i].x,
                             draws[i].y});
            lastBoard = i;
        }
        EXPECT_EQ(drawn, c.boards);
        // The boards come straight after the dim; everything the controls draw comes later.
        EXPECT_EQ(lastBoard, c.boards.size());
        ClosePauseMenu(*game, game->pause, c.scene);
    }
}

// The title's Exit and an Escape release in the same frame: the game quits at once.
TEST_F(PauseTest, AQuitAskedBeforeTheMenuOpenedClosesItAtOnce) {
    SwitchScene(*game, kSceneTitle);
    RequestQuit(*game);
    EXPECT_EQ(RunMenu(), 1);
}

TEST_F(PauseTest, TheNextEscapeReleaseClosesTheMenu) {
    SwitchScene(*game, kSceneTitle);
    Release(5);
    const int frames = RunMenu();
    // Opened, dimmed, closed by the release at frame 6, then faded away below 0.02.
    EXPECT_GT(frames, 10);
    EXPECT_LT(frames, 40);
    EXPECT_TRUE(game->pauseWidgets.empty());
    EXPECT_EQ(game->pause.dim, 0.0f);
    EXPECT_NE(choice, PauseChoice::kQuit);
}

TEST_F(PauseTest, TheMusicSliderSetsTheVolumeLiveAtBothEnds) {
    SwitchScene(*game, kSceneTitle);
    game.platform->FakeSound("data\\audio\\bgm\\title000.ogg");
    LoadMusicTrack(*game, "title000", game->music.tracks[0]);
    PlayMusicTrack(*game, 0);
    const int knob = 640 + static_cast<int>(223.0f / 255.0f * 200.0f);
    Then(1, InputEventKind::Mouse, knob, 600);
    Then(2, InputEventKind::Down, kMouseLeft);
    Then(3, InputEventKind::Mouse, 400, 610);  // far past the left end
    Then(5, InputEventKind::Up, kMouseLeft);
    Then(6, InputEventKind::Mouse, 900, 680);
    Then(7, InputEventKind::Down, kMouseLeft);  // outside the effect knob: nothing
    Then(8, InputEventKind::Up, kMouseLeft);
    const int effectKnob = 640 + static_cast<int>(223.0f / 255.0f * 200.0f);
    Then(9, InputEventKind::Mouse, effectKnob, 680);
    Then(10, InputEventKind::Down, kMouseLeft);
    Then(11, InputEventKind::Mouse, 1000, 680);  // past the right end
    Then(12, InputEventKind::Up, kMouseLeft);
    Release(14);
    RunMenu();
    EXPECT_EQ(game->settings.bgmVolume, 0);
    EXPECT_EQ(game->music.volume, 0);
    EXPECT_EQ(game.platform->SoundVolume(game->music.tracks[0].handle), 0);  // applied at once
    EXPECT_EQ(game.platform->IsSoundPlaying(game->music.tracks[0].handle), 1);
    EXPECT_EQ(game->settings.seVolume, 255);
    EXPECT_EQ(game->sounds.volume, 255);
}

TEST_F(PauseTest, AfterReturnToGameOtherButtonsDoNothing) {
    SwitchScene(*game, kSceneMainGame);
    game->input.mouseX = 123;
    game->input.mouseY = 456;
    ClickAt(2, 250, 340);  // return to the game
    ClickAt(6, 250, 560);  // then shut down, while the menu fades away
    RunMenu();
    EXPECT_NE(choice, PauseChoice::kQuit);
    EXPECT_EQ(game->fade.state, 0);
    // The pointer is back where it was when the menu opened.
    int x = 0, y = 0;
    game.platform->GetMousePosition(&x, &y);
    EXPECT_EQ(x, 123);
    EXPECT_EQ(y, 456);
    EXPECT_FALSE(game->cursor.normal.loaded);  // the main game shows no cursor
}

TEST_F(PauseTest, LeavingButtonsFadeToBlackFirst) {
    struct Case {
        SceneId scene;
        int y;
    };
    for (const Case c :
         {Case{kSceneMainGame, 490}, Case{kSceneStageSelect, 490}, Case{kSceneTitle, 560}}) {
        SCOPED_TRACE(c.scene);
        SwitchScene(*game, c.scene);
        game->fade = ScreenFade{};
        ClickAt(2, 250, c.y);
        const int frames = RunMenu();
        EXPECT_TRUE(IsFadeCovered(game->fade) || choice == PauseChoice::kQuit);
        if (c.scene == kSceneMainGame) {
            EXPECT_EQ(choice, PauseChoice::kBackToStageSelect);
            EXPECT_GE(frames, 25);  // the loop ends once the fade covers the screen
        } else if (c.scene == kSceneStageSelect) {
            EXPECT_EQ(choice, PauseChoice::kBackToTitle);
        } else {
            EXPECT_EQ(choice, PauseChoice::kQuit);
        }
    }
}

TEST_F(PauseTest, ASecondLeavingClickDoesNotRestartTheFade) {
    SwitchScene(*game, kSceneStageSelect);
    ClickAt(2, 250, 490);                       // back to the title, released on frame 5
    Then(8, InputEventKind::Down, kMouseLeft);  // the same button again (a double-click)
    Then(10, InputEventKind::Up, kMouseLeft);
    ClickAt(12, 250, 560);  // and quit, while the screen darkens
    const int frames = RunMenu();
    EXPECT_EQ(choice, PauseChoice::kBackToTitle);
    EXPECT_NE(choice, PauseChoice::kQuit);
    EXPECT_EQ(frames, 5 + 22 + 1);  // one fade from the first click; the loop ends a frame after
}

// Runs the frame loop in the title with an Escape release, a fade running or not; counts how
// often the menu's open sound played.
int PauseMenusOpened(test::TestGame& game, bool fading) {
    game.platform->FakeSound("data\\audio\\se\\voice_unh.wav");
    SwitchScene(*game, kSceneTitle);
    if (fading) StartFade(game->fade, 0, kSceneFadeStep);
    const int now = game.platform->frame();
    game.platform->QueueInput({{now + 1, InputEventKind::KeyDown, kKeyEscape, 0},
                               {now + 2, InputEventKind::KeyUp, kKeyEscape, 0},
                               {now + 5, InputEventKind::KeyDown, kKeyEscape, 0},
                               {now + 6, InputEventKind::KeyUp, kKeyEscape, 0},
                               {now + 60, InputEventKind::Close, 0, 0}});
    RunFrameLoop(*game);
    int plays = 0;
    for (const SoundCall& c : game.platform->soundCalls) {
        if (c.kind == SoundCallKind::Play && c.path == "data\\audio\\se\\voice_unh.wav") ++plays;
    }
    return plays;
}

TEST_F(PauseTest, TheFrameLoopOpensItOnAnEscapeRelease) {
    EXPECT_EQ(PauseMenusOpened(game, false), 1);
}

TEST_F(PauseTest, AnEscapeReleaseDuringAFadeOpensNothing) {
    EXPECT_EQ(PauseMenusOpened(game, true), 0);
}

}  // namespace
}  // namespace mf
