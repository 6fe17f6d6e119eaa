/*
 * Drives clickable widgets from data files through the pointer, update and draw path, and checks
 * what they report and draw. The fixture writes animation descriptions with fake pictures, and
 * widget files, under the test game's root. Each Frame sets the pointer and the left button's
 * counter, runs UpdateWidgets and then DrawWidgets, and hands back the last draw call of that
 * frame. The tests then read the widget's click state, hover count, scale, slider value and toggle
 * flag, along with the fixture's click and hover counters, which the widgets' callbacks raise.
 */
#include "ui/widgets.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "testkit/testkit.h"

namespace mf {
namespace {

class WidgetTest : public ::testing::Test {
  protected:
    // Every look a test widget names is written before any widget file, each with four frames, so
    // every look the tests name exists.
    void SetUp() override {
        for (const char* look : {"main", "hover", "push", "unable", "on", "band"}) Look(look, 4);
    }
    // A look: an animation of `frames` 8x8 frames, 2 ticks each, looping.
    void Look(const std::string& name, int frames) {
        // The values are the frame count, that many columns, one row, 8 x 8 cells, 2 ticks per
        // frame and loop mode 1. With 4 frames that is 4 cells in one row.
        test::WriteFile(game.root(), "data\\graphic\\animation\\" + name + ".txt",
                        test::CrLf({"#DATA", std::to_string(frames), std::to_string(frames), "1",
                                    "8", "8", "2", "1"}));
        // The fake picture is exactly one row of cells: 4 frames give 32 x 8 pixels, so the cells
        // fit it.
        game.platform->FakeImage("data\\graphic\\animation\\" + name + ".png", 8 * frames, 8);
    }
    void File(const std::string& name, std::vector<std::string> lines) {
        // Lines are joined with CR LF, the line ending the game's data files use.
        test::WriteFile(game.root(), "data\\clickableUI\\" + name + ".txt", test::CrLf(lines));
    }
    // A button of kind 1 with a 40 x 20 hit box, drawn 3 pixels higher while hovered and 2 pixels
    // lower while held, with one look per state. The `extra` lines go after the looks so a test
    // can add blocks. The widget is placed at (100, 100), where the sequences put the pointer.
    ClickableWidget& Button(const std::vector<std::string>& extra = {}) {
        std::vector<std::string> lines = {"#DATA",
                                          "KIND = 1",
                                          "W = 40",
                                          "H = 20",
                                          "#HOVER_MOVE_DIST_DATA",
                                          "0",
                                          "-3",
                                          "#PUSH_MOVE_DIST_DATA",
                                          "0",
                                          "2",
                                          "#ANIGRAPHIC_MAINCLICK",
                                          "main",
                                          "#ANIGRAPHIC_MAINCLICK_HOVER",
                                          "hover",
                                          "#ANIGRAPHIC_MAINCLICK_PUSH",
                                          "push",
                                          "#ANIGRAPHIC_MAINCLICK_UNABLE",
                                          "unable"};
        lines.insert(lines.end(), extra.begin(), extra.end());
        File("btn_test", lines);
        ClickableWidget& w = AddWidget(*game, game->sceneWidgets, 100, 100, "btn_test");
        // Both callbacks only count, so the tests read what the widget did from `clicks` and
        // `hovers`.
        w.onClick = [this](ClickableWidget&) { ++clicks; };
        w.onHover = [this](ClickableWidget&) { ++hovers; };
        return w;
    }
    int clicks = 0;
    int hovers = 0;
    // One frame: the pointer and the left button's counter, then update and draw.
    const DrawCall* Frame(int x, int y, int counter) {
        game.Pointer(counter, x, y);
        UpdateWidgets(game->widgetPointer, game->sceneWidgets);
        // Cleared between update and draw, so the returned call is the last one drawn in this
        // frame. The slider test reads draws[0] for the band, which is drawn before the knob.
        game.platform->draws.clear();
        DrawWidgets(*game, game->sceneWidgets);
        // nullptr when nothing at all was drawn, as with inert or unloaded widgets.
        return game.platform->draws.empty() ? nullptr : &game.platform->draws.back();
    }
    std::string LookOf(const DrawCall* d) {
        if (d == nullptr) return "";
        const std::string path = game.platform->ImagePath(d->handle);
        // The look is the picture's file name between the last backslash and the first dot:
        // data\graphic\animation\hover.png gives "hover". A null call gives the empty string, so a
        // missing draw already fails the look comparison before the null assertion.
        return path.substr(path.rfind('\\') + 1, path.find('.') - path.rfind('\\') - 1);
    }
    void TearDown() override {
        clicks = 0;
        hovers = 0;
    }
    test::TestGame game;
};

TEST_F(WidgetTest, PointerSequencesGiveTheirClickStates) {
    // One frame: the pointer and counter, then what must hold afterwards. That is the click state,
    // the total clicks, the look drawn, and the draw's y, which is 100 plus the hover offset -3 or
    // the push offset +2.
    struct Step {
        int x, y, counter;
        int state;
        int clicks;
        const char* look;
        int drawY;
    };
    struct Sequence {
        const char* name;
        std::vector<Step> steps;
    };
    // The box is 40 x 20 around (100, 100), so x runs 80..120 and y 90..110 with both edges
    // inside; 121 is just outside.
    const Sequence sequences[] = {
        {"press outside, move in, release",
         {{0, 0, 1, kClickIdle, 0, "main", 100},
          {100, 100, 2, kClickHeldFromOutside, 0, "hover", 97},
          {100, 100, -1, kClickIdle, 0, "hover", 97},
          {100, 100, 0, kClickHovered, 0, "hover", 97}}},
        {"press, drag out and back, release inside",
         {{100, 100, 1, kClickPressed, 0, "hover", 97},
          {100, 100, 2, kClickHeld, 0, "push", 102},
          {300, 100, 3, kClickDraggedOut, 0, "main", 100},
          {110, 105, 4, kClickHeld, 0, "push", 102},
          {110, 105, -1, kClickClicked, 1, "hover", 97},  // the click frame shows the hover look
          {110, 105, 0, kClickHovered, 1, "hover", 97}}},
        {"press, drag out, release outside",
         {{100, 100, 1, kClickPressed, 0, "hover", 97},
          {200, 100, 2, kClickDraggedOut, 0, "main", 100},
          {200, 100, -1, kClickDraggedOut, 0, "main", 100},
          {100, 100, 0, kClickHovered, 0, "hover", 97},  // the latch cleared
          {100, 100, 1, kClickPressed, 0, "hover", 97}}},
        {"edges are inside",
         {{80, 90, 0, kClickHovered, 0, "hover", 97},
          {120, 110, 0, kClickHovered, 0, "hover", 97},
          {121, 110, 0, kClickIdle, 0, "main", 100}}},
    };
    for (const Sequence& s : sequences) {
        SCOPED_TRACE(s.name);
        // Each sequence gets a fresh button: ClearWidgets drops the previous one, and `clicks` is
        // reset by hand because the fixture counts across sequences.
        ClearWidgets(*game, game->sceneWidgets);
        clicks = 0;
        ClickableWidget& w = Button();
        int i = 0;
        for (const Step& step : s.steps) {
            // The step index in the trace tells which frame of a sequence failed.
            SCOPED_TRACE(i++);
            const DrawCall* d = Frame(step.x, step.y, step.counter);
            EXPECT_EQ(w.box.clickState, step.state);
            EXPECT_EQ(clicks, step.clicks);
            EXPECT_EQ(LookOf(d), step.look);
            ASSERT_NE(d, nullptr);
            EXPECT_EQ(static_cast<int>(d->y), step.drawY);
        }
    }
}

TEST_F(WidgetTest, HoverFramesCountUpAndMarkTheLeave) {
    ClickableWidget& w = Button();
    std::vector<int> frames;
    // hoverFrames counts hovered frames from 1, is -1 on the first frame after leaving and 0 after
    // that, so x = 0,100,100,100,0,0,100 gives 0,1,2,3,-1,0,1.
    for (int x : {0, 100, 100, 100, 0, 0, 100}) {
        Frame(x, 100, 0);
        frames.push_back(w.hoverFrames);
    }
    EXPECT_EQ(frames, (std::vector<int>{0, 1, 2, 3, -1, 0, 1}));
    EXPECT_EQ(hovers, 5);  // every hovered frame and once more on leaving
    Frame(0, 100, 0);
    EXPECT_EQ(w.hoverFrames, -1);
    Frame(100, 100, 0);  // back at once: the first hovered frame is still 1
    EXPECT_EQ(w.hoverFrames, 1);
    // Set just below the cap: one frame reaches 100000 and the next stays there, so the count
    // stops at 100000.
    w.hoverFrames = 99999;
    Frame(100, 100, 0);
    Frame(100, 100, 0);
    EXPECT_EQ(w.hoverFrames, 100000);
}

TEST_F(WidgetTest, ADisabledWidgetFreezesAndItsScaleReturns) {
    // The hover extend rate block makes a hovered widget grow; after 20 hovered frames its scale
    // has reached 1.2.
    ClickableWidget& w = Button({"#GRAPHIC_HOVER_EXTEND_RATE_DATA", "1.2", "0.5", "0.5"});
    // isEnabled is asked on each update, and the wheel value is a switch the test can flip between
    // frames.
    w.isEnabled = [this] { return game->input.wheel == 0; };
    for (int i = 0; i < 20; ++i) Frame(100, 100, 0);
    EXPECT_NEAR(w.scale, 1.2f, 0.01f);
    const int hoversBefore = hovers;
    game->input.wheel = 1;  // disables it
    // Disabled from this frame on: hoverFrames stays at the 20 it had reached, and no hover
    // callback runs.
    Frame(100, 100, 0);
    for (int i = 0; i < 20; ++i) {
        // A press on the sixth disabled frame gives neither a click nor a state change.
        const DrawCall* d = Frame(100, 100, i == 5 ? 1 : 0);
        EXPECT_EQ(LookOf(d), "unable");
    }
    EXPECT_TRUE(w.box.hovered);  // frozen as it was
    EXPECT_EQ(w.hoverFrames, 20);
    EXPECT_EQ(hovers, hoversBefore);
    // While disabled, the scale goes back from 1.2 to 1.0 over the 21 frames.
    EXPECT_NEAR(w.scale, 1.0f, 0.01f);
    EXPECT_EQ(clicks, 0);
}

TEST_F(WidgetTest, SlidersFollowThePointerWithinTheirBand) {
    // A slider of kind 10 with a 12 x 30 knob, a band 100 pixels long and no hover look.
    File("slider_test",
         {"#DATA", "10", "12", "30", "#SLIDER_BAND_RANGE", "100", "#ANIGRAPHIC_MAINCLICK", "main",
          "#ANIGRAPHIC_MAINCLICK_PUSH", "push", "#ANIGRAPHIC_SLIDERBAND", "band"});
    ClickableWidget& w = AddWidget(*game, game->sceneWidgets, 740, 600, "slider_test");
    w.onClick = [this](ClickableWidget&) { ++clicks; };
    // Value 0.5 puts the knob in the band's middle at 740, so the band runs from 690 to 790 and
    // value = (x - 690) / 100.
    SetSliderValue(w, 0.5f);
    EXPECT_EQ(w.box.x, 740);
    Frame(744, 600, 1);  // pressed on the knob: it jumps to the pointer at once
    EXPECT_EQ(w.box.x, 744);
    // (744 - 690) / 100 = 0.54.
    EXPECT_FLOAT_EQ(w.sliderValue, 0.54f);
    // While held, the knob follows x only, clamped to the band: 600 stops at 690 (0.0) and 800 at
    // 790 (1.0). A y of 300, far outside the box, does not let go.
    Frame(600, 300, 2);
    EXPECT_EQ(w.box.x, 690);
    EXPECT_FLOAT_EQ(w.sliderValue, 0.0f);
    Frame(800, 300, 3);
    EXPECT_EQ(w.box.x, 790);
    EXPECT_FLOAT_EQ(w.sliderValue, 1.0f);
    const DrawCall* knob = Frame(760, 300, -1);  // the release frame still drags
    EXPECT_EQ(w.box.x, 760);
    // onClick fired on every dragged frame: the press, two held frames and the release, 4 in all.
    EXPECT_EQ(clicks, 4);
    EXPECT_EQ(LookOf(knob), "push");
    EXPECT_EQ(LookOf(&game.platform->draws[0]), "band");
    EXPECT_EQ(game.platform->draws[0].x, 740.0f);  // the band stays home
    // After the release the pointer no longer moves the knob, and no more clicks come.
    Frame(600, 300, 0);
    EXPECT_EQ(w.box.x, 760);
    EXPECT_EQ(clicks, 4);
    // SetSliderValue places the knob directly: 0.0 is the band's left end, 690.
    SetSliderValue(w, 0.0f);
    EXPECT_EQ(w.box.x, 690);
}

TEST_F(WidgetTest, TogglesFlipOnClickAndRestartTheirLook) {
    // A toggle of kind 5 with a 40 x 20 box, a main look and a look shown while on.
    File("tgl_test", {"#DATA", "5", "40", "20", "#ANIGRAPHIC_MAINCLICK", "main",
                      "#ANIGRAPHIC_MAINCLICK_TOGGLEON", "on"});
    ClickableWidget& w = AddWidget(*game, game->sceneWidgets, 100, 100, "tgl_test");
    // Adds 10 when onClick sees the toggle on and 1 when it sees it off, so the total shows which
    // value each click saw: 10, then 11.
    w.onClick = [this](ClickableWidget& t) { clicks += t.toggleOn ? 10 : 1; };
    for (int i = 0; i < 3; ++i) Frame(100, 100, 0);
    Frame(100, 100, 1);
    const DrawCall* d = Frame(100, 100, -1);
    EXPECT_EQ(w.toggleOn, 1);
    EXPECT_EQ(clicks, 10);  // onClick saw the new value
    EXPECT_EQ(LookOf(d), "on");
    // Five idle frames move the main player on, so only a restart on the second flip brings it
    // back to frame 0.
    for (int i = 0; i < 5; ++i) Frame(100, 100, 0);
    Frame(100, 100, 1);
    Frame(100, 100, -1);
    EXPECT_EQ(w.toggleOn, 0);
    EXPECT_EQ(clicks, 11);
    EXPECT_EQ(w.players[kLookMain].frame, 0);
    EXPECT_EQ(w.players[kLookMain].tick, 1);  // restarted, then advanced once
}

// Offsets and sizes from a file at the ends of the int range, or a knob dragged to the end of a
// band that wide: positions stop at the ends of the range instead of wrapping around.
TEST_F(WidgetTest, OffsetsAndSizesAtTheEndsOfTheIntRangeStopThere) {
    // INT_MAX and INT_MIN as text, so the file reader itself parses the extremes.
    const std::string high = std::to_string(INT_MAX);
    const std::string low = std::to_string(INT_MIN);
    // Hovered, a button moves by its hover offset; held, a toggle by its push offset.
    File("btn_far", {"#DATA", "KIND = 1", "W = 40", "H = 20", "#HOVER_MOVE_DIST_DATA", high, low,
                     "#PUSH_MOVE_DIST_DATA", low, high, "#ANIGRAPHIC_MAINCLICK", "main"});
    AddWidget(*game, game->sceneWidgets, 100, 100, "btn_far");
    // Hovered: x = 100 + INT_MAX would wrap, so it stops at INT_MAX, while y = 100 + INT_MIN fits
    // and is INT_MIN + 100. The expectations compare floats, where INT_MAX rounds to 2^31.
    const DrawCall* d = Frame(100, 100, 0);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->x, static_cast<float>(INT_MAX));
    EXPECT_EQ(d->y, static_cast<float>(INT_MIN + 100));
    ClearWidgets(*game, game->sceneWidgets);
    File("tgl_test", {"#DATA", "5", "40", "20", "#PUSH_MOVE_DIST_DATA", low, high,
                      "#ANIGRAPHIC_MAINCLICK", "main"});
    AddWidget(*game, game->sceneWidgets, 100, 100, "tgl_test");
    // Press and then hold: on the held frame the push offset gives x = 100 + INT_MIN, and y = 100
    // + INT_MAX stops at INT_MAX.
    Frame(100, 100, 1);
    d = Frame(100, 100, 2);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->x, static_cast<float>(INT_MIN + 100));
    EXPECT_EQ(d->y, static_cast<float>(INT_MAX));
    ClearWidgets(*game, game->sceneWidgets);
    // A knob as wide as an int, dragged to the end of a band as wide as a float.
    File("slider_test", {"#DATA", "10", high, "30", "#PUSH_MOVE_DIST_DATA", "5", "5",
                         "#SLIDER_BAND_RANGE", "1e38", "#ANIGRAPHIC_MAINCLICK", "main"});
    ClickableWidget& knob = AddWidget(*game, game->sceneWidgets, 740, 600, "slider_test");
    // Pressed on the knob at its home and dragged to x = INT_MAX. A band of 1e38 reaches past any
    // int, so the knob itself can sit at INT_MAX.
    Frame(740, 600, 1);
    Frame(INT_MAX, 600, 2);
    EXPECT_EQ(knob.box.x, INT_MAX);
    // Held at INT_MAX with a knob that wide, the pointer still hits it, and the push offset of 5
    // on top of INT_MAX stops there as well.
    d = Frame(INT_MAX, 600, 3);
    EXPECT_TRUE(knob.box.hovered);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->x, static_cast<float>(INT_MAX));
}

TEST_F(WidgetTest, MissingFilesAndUnknownKindsLeaveInertWidgets) {
    // Three widgets: one name with no file, one of kind 7 and one of kind 15. All three get a
    // click callback and a press and release over them.
    ClickableWidget& missing = AddWidget(*game, game->sceneWidgets, 10, 10, "btn_nothing");
    File("odd", {"#DATA", "KIND = 7", "10", "10", "#ANIGRAPHIC_MAINCLICK", "main"});
    ClickableWidget& odd = AddWidget(*game, game->sceneWidgets, 10, 10, "odd");
    File("inert", {"#DATA", "KIND = 15", "10", "10", "#ANIGRAPHIC_MAINCLICK", "main"});
    ClickableWidget& inert = AddWidget(*game, game->sceneWidgets, 10, 10, "inert");
    missing.onClick = odd.onClick = inert.onClick = [this](ClickableWidget&) { ++clicks; };
    Frame(10, 10, 1);
    EXPECT_EQ(Frame(10, 10, -1), nullptr);  // nothing is drawn
    EXPECT_EQ(clicks, 0);
    // The widget without a file never loaded. Kind 7 loads its file but neither draws nor clicks.
    EXPECT_FALSE(missing.loaded);
    EXPECT_TRUE(odd.loaded);
    EXPECT_EQ(inert.box.clickState, kClickIdle);  // never hit-tested
    // All three stay in the scene list whatever their state.
    EXPECT_EQ(game->sceneWidgets.size(), 3u);
    ClearWidgets(*game, game->sceneWidgets);
    // After ClearWidgets no picture the widgets took is still live.
    EXPECT_EQ(game.platform->LiveImageCount(), 0);
}

}  // namespace
}  // namespace mf
