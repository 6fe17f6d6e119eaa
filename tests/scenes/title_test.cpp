/*
 * Tests the title scene: the three-second logo fade-in, the wait for a first release, the button
 * slide, single-click handling, quit and the flash overlay. SetUp writes the three menu button
 * definitions, fakes the click sound and the title music, and enters the scene, so each test
 * starts before its first frame. Update sets the pointer counter and position, then runs
 * UpdateTitle once. ToMenu spends 181 frames in the intro and then releases once to open the menu.
 */
#include "scenes/title.h"

#include <gtest/gtest.h>

#include "testkit/testkit.h"

namespace mf {
namespace {

class TitleTest : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const char* name :
             {"btn_titleMenu_gameStart", "btn_titleMenu_tutorial", "btn_titleMenu_exit"}) {
            test::WriteFile(game.root(), std::string("data\\clickableUI\\") + name + ".txt",
                            test::CrLf({"#DATA", "1", "200", "60"}));
        }
        game.platform->FakeSound("data\\audio\\se\\glass004.wav");
        game.platform->FakeSound("data\\audio\\bgm\\title000.ogg");
        SwitchScene(*game, kSceneTitle);
    }
    void Update(int counter = 0, int x = 0, int y = 0) {
        game.Pointer(counter, x, y);
        UpdateTitle(*game, game->title);
    }
    // Runs the fade-in and brings the menu in with a release.
    void ToMenu() {
        for (int i = 0; i < 181; ++i) Update();
        Update(-1);
        ASSERT_EQ(game->title.state, kTitleMenu);
    }
    int ClickSounds() {
        int n = 0;
        for (const SoundCall& c : game.platform->soundCalls) {
            // Counts the play calls on the title's click-sound handle in the recording platform's
            // log.
            if (c.kind == SoundCallKind::Play && c.handle == game->title.clickSound.handle) ++n;
        }
        return n;
    }
    test::TestGame game;
    TitleScene& title() { return game->title; }
};

TEST_F(TitleTest, TheLogoFadesInForThreeSecondsWithoutCursorOrClicks) {
    Update();
    EXPECT_EQ(title().state, kTitleFadeIn);
    EXPECT_EQ(title().counter, 1u);
    EXPECT_TRUE(game->cursor.skipCursorDraw);
    // Frames 2 to 180, with a press on frame 50 and a release on frame 51. That release must not
    // cut the intro short.
    for (int i = 1; i < 180; ++i) Update(i == 50 ? -1 : (i == 49 ? 1 : 0));  // a click while fading
    EXPECT_EQ(title().state, kTitleLogoIn);
    EXPECT_EQ(game->music.current, 0);  // the music starts once the logo is in
    EXPECT_EQ(title().logoAlpha, 255.0f);
    // A new press (counter 1) moves logo-in to waiting. A held one (counter 2) changes nothing.
    Update(1);
    EXPECT_EQ(title().state, kTitleWaiting);
    EXPECT_EQ(title().logoScale, 1.0f);
    Update(2);
    EXPECT_EQ(title().state, kTitleWaiting);
    Update(-1);  // the first release afterwards brings the menu
    EXPECT_EQ(title().state, kTitleMenu);
    // Opening the menu played one click; the click during the fade played none.
    EXPECT_EQ(ClickSounds(), 1);
}

TEST_F(TitleTest, TheButtonsComeToRestTwelvePixelsShortOfTheirTargets) {
    ToMenu();
    // Fifty-nine frames after the menu opens, the buttons are expected at y 492, 612 and 692, with
    // the logo just below 231.
    for (int i = 0; i < 59; ++i) Update();
    EXPECT_EQ(title().buttons[0]->box.y, 492);
    EXPECT_EQ(title().buttons[1]->box.y, 612);
    EXPECT_EQ(title().buttons[2]->box.y, 692);
    EXPECT_GT(title().logoY, 230.0f);
    EXPECT_LT(title().logoY, 231.0f);
    for (int i = 0; i < 100; ++i) Update();
    EXPECT_EQ(title().buttons[0]->box.y, 492);
    EXPECT_GT(title().logoY, 230.0f);  // it keeps approaching without reaching
}

TEST_F(TitleTest, OnlyTheFirstButtonClickCounts) {
    ToMenu();
    for (int i = 0; i < 60; ++i) Update();
    // Press and release on the tutorial button at its resting place.
    Update(1, 840, 612);
    Update(-1, 840, 612);  // tutorial
    EXPECT_EQ(game->request.next, kSceneTutorial);
    EXPECT_EQ(title().state, kTitleLeaving);
    Update(1, 640, 492);
    Update(-1, 640, 492);  // start, while the fade runs: nothing
    EXPECT_EQ(game->request.next, kSceneTutorial);
    // Two plays: one for opening the menu and one for the tutorial click.
    EXPECT_EQ(ClickSounds(), 2);
}

TEST_F(TitleTest, ExitRequestsTheQuit) {
    ToMenu();
    for (int i = 0; i < 60; ++i) Update();
    Update(1, 620, 692);
    Update(-1, 620, 692);
    EXPECT_EQ(game->request.quit, 1);
    EXPECT_EQ(game->request.next, kSceneNone);
}

TEST_F(TitleTest, TheCreamFlashFadesWithTheCounter) {
    // Halfway through the 180-frame fade-in, the last draw is expected to be the flash rect at
    // blend 127.
    for (int i = 0; i < 90; ++i) Update();
    game.platform->draws.clear();
    DrawTitle(*game, game->title);
    const DrawCall& flash = game.platform->draws.back();
    EXPECT_EQ(flash.kind, DrawKind::Rect);
    EXPECT_EQ(flash.colour, 0xFFFFE2);
    EXPECT_EQ(flash.blendParam, 127);
}

}  // namespace
}  // namespace mf
