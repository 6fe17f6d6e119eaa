// The front end played through the real binary, headless, with scripted input.
#include <gtest/gtest.h>

#include <sstream>

#include "e2e/e2e.h"
#include "media/tagged_file.h"
#include "platform/recording/recording_platform.h"
#include "testkit/testkit.h"

namespace mf::e2e {
namespace {

// Builds an input script.
class Script {
  public:
    Script& At(int frame, const std::string& event) {
        text_ << frame << ' ' << event << '\n';
        return *this;
    }
    Script& Key(int frame, const std::string& key) {
        return At(frame, "keydown " + key).At(frame + 1, "keyup " + key);
    }
    // Moves the pointer, then presses and releases the left button over three frames.
    Script& Click(int frame, int x, int y) {
        return At(frame, "mouse " + std::to_string(x) + " " + std::to_string(y))
            .At(frame + 1, "down left")
            .At(frame + 3, "up left");
    }
    std::string str() const { return text_.str(); }

  private:
    std::ostringstream text_;
};

class FrontEnd : public ::testing::Test {
  protected:
    void SetUp() override { std::filesystem::create_symlink(DataDir(), dir.path() / "data"); }
    // The story skipped with Escape, the title's logo in, the menu brought in by a click.
    Script ToTitleMenu() {
        Script s;
        s.At(1, "mouse -100 -100").Key(5, "escape").Click(213, -100, -100);
        return s;
    }
    RunResult Run(const Script& script, int frames, const std::vector<int>& shots) {
        return PlayScript(dir.path(), script.str(), frames, shots);
    }
    std::filesystem::path Shot(int frame) const { return ShotPath(dir.path(), frame); }
    // Share of pixels that differ between two screenshots inside a rectangle.
    double Changed(int a, int b, int x0, int y0, int x1, int y1) {
        const RgbaImage p = ReadPng(Shot(a));
        const RgbaImage q = ReadPng(Shot(b));
        if (p.width == 0 || q.width == 0) return -1.0;
        long changed = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                const std::size_t i = (static_cast<std::size_t>(y) * 1024 + x) * 4;
                if (std::abs(p.pixels[i] - q.pixels[i]) +
                        std::abs(p.pixels[i + 1] - q.pixels[i + 1]) >
                    30)
                    ++changed;
            }
        }
        return static_cast<double>(changed) / ((x1 - x0) * (y1 - y0));
    }
    bool Same(int a, int b) { return ReadPng(Shot(a)).pixels == ReadPng(Shot(b)).pixels; }
    std::string Config() { return test::ReadFile(dir.path() / "config.ini"); }
    test::TempDir dir;
};

TEST_F(FrontEnd, TheExitButtonEndsTheGameWithBothFilesWritten) {
    Script s = ToTitleMenu();
    s.Click(300, 620, 692);
    const RunResult r = Run(s, 2000, {212, 290, 1000});
    ASSERT_EQ(r.exitCode, 0) << r.errorOutput;
    EXPECT_GT(Changed(212, 290, 450, 440, 1000, 740), 0.1);  // the menu came in
    // The run ended right after the click, long before its frame limit.
    EXPECT_NE(r.errorOutput.find("frame 1000 was not taken (the run ended at frame 304)"),
              std::string::npos)
        << r.errorOutput;
    EXPECT_EQ(test::ReadFile(dir.path() / "scoreNote.dat").size(), 14848u);
    EXPECT_NE(Config().find("#CONFIG_DATA"), std::string::npos);
}

TEST_F(FrontEnd, ThePauseMenusMusicSliderGoesToZeroAndShutDownSavesIt) {
    // Where the music knob sits at the default volume of 223.
    PlatformOptions o;
    o.root = dir.path();
    RecordingPlatform reader(o);
    LineBuffer line;
    DataFile slider(reader, line, "data\\clickableUI\\slider_soundVol.txt");
    ASSERT_TRUE(slider.FindTagFromStart("#SLIDER_BAND_RANGE"));
    const float range = slider.ReadFloat();
    const int knob = static_cast<int>(740.0f - range * 0.5f + 223.0f / 255.0f * range);
    Script s = ToTitleMenu();
    s.Key(300, "escape")
        .At(305, "mouse " + std::to_string(knob) + " 600")
        .At(306, "down left")
        .At(308, "mouse 400 600")
        .At(310, "up left")
        .Click(315, 250, 560);
    const RunResult r = Run(s, 3000, {309});
    ASSERT_EQ(r.exitCode, 0) << r.errorOutput;
    EXPECT_NE(Config().find("BGM VOL   = 0\r\n"), std::string::npos) << Config();
    EXPECT_NE(Config().find("SE VOL    = 223\r\n"), std::string::npos);
    EXPECT_GT(NonBlankFraction(ReadPng(Shot(309))), 0.5);
}

TEST_F(FrontEnd, StageSelectAndBackToTheTitleThroughThePauseMenu) {
    Script s = ToTitleMenu();
    s.Click(300, 640, 492)  // start: to the stage select
        .At(380, "mouse -100 -100")
        .Key(400, "escape")    // pause there
        .Click(410, 250, 490)  // back to the title
        .At(440, "mouse -100 -100");
    const RunResult r = Run(s, 900, {212, 380, 800});
    ASSERT_EQ(r.exitCode, 0) << r.errorOutput;
    EXPECT_GT(Changed(212, 380, 0, 0, 1024, 768),
              0.5);               // the stage select looks nothing like the title
    EXPECT_TRUE(Same(212, 800));  // the title again, its logo in, waiting for a click
}

TEST_F(FrontEnd, TheTutorialTurnsAPageAndItsBackButtonReturnsToTheTitle) {
    Script s = ToTitleMenu();
    s.Click(300, 840, 612)  // tutorial
        .At(420, "mouse 900 300")
        .At(430, "down left")  // a page turns on the press in the right half
        .At(432, "up left")
        .Click(520, 944, 728)  // back
        .At(530, "mouse -100 -100");
    const RunResult r = Run(s, 800, {212, 425, 500, 780});
    ASSERT_EQ(r.exitCode, 0) << r.errorOutput;
    EXPECT_GT(Changed(212, 425, 0, 0, 1024, 768), 0.5);      // the tutorial, not the title
    EXPECT_GT(Changed(425, 500, 112, 100, 912, 620), 0.05);  // another page
    EXPECT_TRUE(Same(212, 780));                             // back at the title
}

}  // namespace
}  // namespace mf::e2e
