/*
 * Tests the tutorial scene, a book of page pictures listed in pageList.txt, with click zones, page
 * dots and a back button. Pages fakes a picture for each listed page, writes the list with
 * optional extra names, writes the back button definition and fakes its sounds. All of this
 * happens before entering, so SwitchScene loads it. Frame sets the pointer and runs UpdateTutorial
 * once; Click is a press followed by a release.
 */
#include "scenes/tutorial.h"

#include <gtest/gtest.h>

#include "testkit/testkit.h"

namespace mf {
namespace {

class TutorialTest : public ::testing::Test {
  protected:
    void Pages(int count, const std::vector<std::string>& extra = {}) {
        std::vector<std::string> names;
        for (int i = 0; i < count; ++i) {
            names.push_back("page" + std::to_string(i));
            game.platform->FakeImage("data\\graphic\\plain\\page" + std::to_string(i) + ".png", 800,
                                     540);
        }
        names.insert(names.end(), extra.begin(), extra.end());
        test::WriteFile(game.root(), "data\\gameDetail\\tutorial\\pageList.txt", test::CrLf(names));
        test::WriteFile(game.root(), "data\\clickableUI\\btn_backToTitle.txt",
                        test::CrLf({"#DATA", "1", "140", "52"}));
        game.platform->FakeSound("data\\audio\\se\\glass000.wav");
        game.platform->FakeSound("data\\audio\\se\\page000.wav");
        SwitchScene(*game, kSceneTutorial);
    }
    void Frame(int counter = 0, int x = 0, int y = 0) {
        game.Pointer(counter, x, y);
        UpdateTutorial(*game, game->tutorial);
    }
    void Click(int x, int y) {
        Frame(1, x, y);
        Frame(-1, x, y);
    }
    int Plays(const SoundEffect& sound) {
        int n = 0;
        for (const SoundCall& c : game.platform->soundCalls)
            n += c.kind == SoundCallKind::Play && c.handle == sound.handle;
        return n;
    }
    test::TestGame game;
    TutorialState& t() { return game->tutorial; }
};

TEST_F(TutorialTest, DotsSitInARowAroundTheMiddle) {
    Pages(5);
    std::vector<int> xs;
    for (int i = 0; i < 5; ++i) xs.push_back(PageDotX(i, 5));
    // Five dots 48 px apart, centred on x 512.
    EXPECT_EQ(xs, (std::vector<int>{416, 464, 512, 560, 608}));
    game.platform->draws.clear();
    DrawTutorial(*game, game->tutorial);
    std::vector<int> drawn;
    for (const DrawCall& d : game.platform->draws) {
        // Dots are picked out of the draw log by their row at y 670.
        if (d.y == 670.0f) drawn.push_back(static_cast<int>(d.x));
    }
    EXPECT_EQ(drawn, xs);
}

TEST_F(TutorialTest, ClickZonesTurnPages) {
    Pages(3, {"missing"});
    EXPECT_EQ(t().pageCount, 3);  // a page whose picture is missing takes no place
    struct Step {
        int x, y, page;
    };
    // x 100 turns back, x 900 turns forward and x 500 does nothing. Offsets (17,12) from a dot are
    // about 20.8 px away and miss. Offsets (12,12) are about 17.0 px away and hit, so the dot's
    // hit radius lies between the two.
    const Step steps[] = {
        {500, 300, 0},  // the middle does nothing
        {100, 300, 0},  // no page before the first
        {900, 300, 1},
        {900, 639, 2},
        {900, 300, 2},  // no page after the last
        {100, 300, 1},
        {PageDotX(0, 3) + 17, 670 + 12, 1},  // 20.8 px away: outside the dot
        {PageDotX(0, 3) + 12, 670 + 12, 0},
        {PageDotX(2, 3), 670, 2},
    };
    for (const Step& s : steps) {
        Click(s.x, s.y);
        EXPECT_EQ(t().currentPage, s.page) << s.x << "," << s.y;
    }
}

TEST_F(TutorialTest, TurningForwardSlidesTheOldPageLeftAndTheNewOneIn) {
    Pages(4);
    Frame();
    Frame(1, 900, 300);                     // the turn starts on the press
    EXPECT_FLOAT_EQ(t().newPageX, 612.0f);  // the turn comes after this frame's slide
    EXPECT_EQ(Plays(t().turnForwardSound), 1);
    int frames = 1;
    // Counts frames until the turn value reaches 1, stopping at 100.
    while (t().turn.value < 1.0f && frames < 100) {
        Frame();
        ++frames;
    }
    EXPECT_EQ(frames, 52);  // 0.02 a frame, in single precision, reaches 1.0 on the 51st update
    // At the end of the turn, the old page rests 150 px left of centre and the new one at 512.
    EXPECT_FLOAT_EQ(t().oldPageX, 512.0f - 150.0f);
    EXPECT_NEAR(t().newPageX, 512.0f, 0.01f);
    EXPECT_NEAR(t().dotScale, 1.0f, 1e-4f);
}

TEST_F(TutorialTest, TheBackButtonLeavesOnce) {
    Pages(2);
    // Hover first, then click twice. The second click must neither change the request nor replay
    // the sound.
    Frame(0, 944, 728);
    Click(944, 728);
    Frame(0, 944, 728);
    Click(944, 728);
    EXPECT_EQ(game->request.next, kSceneTitle);
    EXPECT_EQ(Plays(t().clickSound), 1);
}

TEST_F(TutorialTest, NoPageListGivesAnEmptyBook) {
    test::WriteFile(game.root(), "data\\clickableUI\\btn_backToTitle.txt",
                    test::CrLf({"#DATA", "1", "140", "52"}));
    // There is no page list and no faked sounds.
    SwitchScene(*game, kSceneTutorial);
    EXPECT_EQ(t().pageCount, 0);
    Click(900, 300);
    Click(512, 670);
    EXPECT_EQ(t().currentPage, 0);
    // Drawing an empty book must not crash.
    DrawTutorial(*game, game->tutorial);
}

}  // namespace
}  // namespace mf
