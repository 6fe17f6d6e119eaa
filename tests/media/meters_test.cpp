#include "media/meters.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "testkit/testkit.h"

namespace mf {
namespace {

class DigitsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        test::WriteFile(game.root(), "data\\graphic\\div\\num.txt",
                        test::CrLf({"#DATA", "10", "10", "1", "8", "16"}));
        test::WritePng(game.root(), "data\\graphic\\div\\num.png", 80, 16);
        ASSERT_EQ(LoadGridStrip(*game, digits, "num"), 0);
    }
    // (x, digit) of every draw since the last call.
    std::vector<std::pair<int, int>> Drawn() {
        std::vector<std::pair<int, int>> out;
        for (const DrawCall& d : game.platform->draws) {
            int digit = -1;
            for (int k = 0; k < 10; ++k) {
                if (digits.cells[k] == d.handle) digit = k;
            }
            out.emplace_back(static_cast<int>(d.x), digit);
            EXPECT_EQ(d.y, 7.0f);
        }
        game.platform->draws.clear();
        return out;
    }
    test::TestGame game;
    GridStrip digits;
};

TEST_F(DigitsTest, NumbersGrowLeftOrStartAtX) {
    using V = std::vector<std::pair<int, int>>;
    DrawNumber(*game, 0, 50.0f, 7.9f, 20, digits, false);
    EXPECT_EQ(Drawn(), (V{{50, 0}}));
    DrawNumber(*game, 1234, 100.0f, 7.0f, 20, digits, true);
    EXPECT_EQ(Drawn(), (V{{160, 4}, {140, 3}, {120, 2}, {100, 1}}));
    DrawNumber(*game, 1234, 100.6f, 7.0f, 20, digits, false);
    EXPECT_EQ(Drawn(), (V{{100, 4}, {80, 3}, {60, 2}, {40, 1}}));
    DrawNumber(*game, 10, 30.0f, 7.0f, 5, digits, false);
    EXPECT_EQ(Drawn(), (V{{30, 0}, {25, 1}}));
}

TEST_F(DigitsTest, PaddedNumbersAlwaysShowTenDigits) {
    DrawNumberPadded(*game, 42, 500.0f, 7.0f, 32, digits);
    const auto drawn = Drawn();
    ASSERT_EQ(drawn.size(), 10u);
    EXPECT_EQ(drawn[0], std::make_pair(500, 2));
    EXPECT_EQ(drawn[1], std::make_pair(468, 4));
    for (std::size_t i = 2; i < 10; ++i) EXPECT_EQ(drawn[i].second, 0);
    EXPECT_EQ(drawn[9].first, 500 - 9 * 32);
    DrawNumberPadded(*game, 2147483647, 500.0f, 7.0f, 32, digits);
    EXPECT_EQ(Drawn()[9].second, 2);
}

class MeterTest : public ::testing::Test {
  protected:
    // Margins right, bottom, left, top as the file gives them.
    void Make(int direction, const std::vector<std::string>& margins = {"4", "2", "6", "3"}) {
        test::WriteFile(game.root(), "data\\indicator\\stretchMeter\\m.txt",
                        test::CrLf({"#DATA", "frame", "bar", "RIGHT = " + margins[0],
                                    "BOTTOM = " + margins[1], "LEFT = " + margins[2],
                                    "TOP = " + margins[3], "DIR = " + std::to_string(direction)}));
        test::WritePng(game.root(), "data\\graphic\\plain\\frame.png", 110, 20);
        test::WritePng(game.root(), "data\\graphic\\plain\\bar.png", 4, 4);
        meter = StretchMeter{};
        ASSERT_EQ(LoadStretchMeter(*game, "m", meter), 0);
    }
    const DrawCall& Bar() { return game.platform->draws.back(); }
    test::TestGame game;
    StretchMeter meter;
};

TEST_F(MeterTest, TheBarFillsFromEachEdge) {
    // Inner rectangle at (10, 20): left 16, right 116, top 23, bottom 38.
    struct Case {
        int direction, value, max;
        int corners[8];
    };
    const Case cases[] = {
        {0, 1, 4, {16, 23, 41, 23, 41, 38, 16, 38}},
        {0, 4, 4, {16, 23, 116, 23, 116, 38, 16, 38}},  // full: exactly the inner rectangle
        {0, 0, 4, {16, 23, 16, 23, 16, 38, 16, 38}},
        {1, 1, 3, {16, 23, 116, 23, 116, 28, 16, 28}},
        {2, 1, 4, {116, 23, 91, 23, 91, 38, 116, 38}},  // mirrored: the picture's left edge leads
        {3, 2, 3, {16, 28, 116, 28, 116, 38, 16, 38}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.direction);
        Make(c.direction);
        EXPECT_EQ(meter.width, 110);
        SetBlend(*game, 1, 60);
        DrawStretchMeter(*game, meter, 10, 20, c.value, c.max);
        const DrawCall& d = Bar();
        ASSERT_EQ(d.kind, DrawKind::Quad);
        const int got[8] = {
            static_cast<int>(d.x), static_cast<int>(d.y), d.x2, d.y2, d.x3, d.y3, d.x4, d.y4};
        for (int i = 0; i < 8; ++i) EXPECT_EQ(got[i], c.corners[i]) << i;
        EXPECT_EQ(d.blendParam, 180);  // three times the frame's strength
        EXPECT_EQ(game.platform->draws[game.platform->draws.size() - 2].blendParam, 60);
        int mode = 0, p = 0;
        game.platform->GetBlendMode(&mode, &p);
        EXPECT_EQ(p, 60);  // put back afterwards
        FreeStretchMeter(*game, meter);
    }
}

// Margins at the ends of the int range, or a value far past its maximum, put the bar's edges
// beyond what an int holds: they stop at the ends of the range instead of wrapping around.
TEST_F(MeterTest, EdgesBeyondTheIntRangeStopAtItsEnds) {
    const std::string low = std::to_string(INT_MIN);
    const std::string high = std::to_string(INT_MAX);
    struct Case {
        int direction;
        std::vector<std::string> margins;  // right, bottom, left, top
        int value, max;
        int corner;  // which of x2, y2, x3, y3, x4, y4
        int expected;
    };
    const Case cases[] = {
        {0, {low, "2", "6", "3"}, 1, 1, 0, INT_MAX},   // the right edge past the end
        {0, {"4", "2", high, "3"}, 0, 1, 4, INT_MAX},  // the left edge past the end
        {1, {"4", low, "6", high}, 1, 1, 1, INT_MAX},
        {2, {low, "2", "6", "3"}, 1, 1, 4, INT_MAX},
        {3, {"4", "2", "6", low}, 1, 1, 1, 38 - INT_MAX},   // a bar taller than the range
        {0, {"4", "2", "6", "3"}, INT_MAX, 1, 0, INT_MAX},  // ever so much more than full
        {2, {"4", "2", "6", "3"}, INT_MIN, 1, 0, INT_MAX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.direction);
        Make(c.direction, c.margins);
        DrawStretchMeter(*game, meter, 10, 20, c.value, c.max);
        const DrawCall& d = Bar();
        ASSERT_EQ(d.kind, DrawKind::Quad);
        const int got[6] = {d.x2, d.y2, d.x3, d.y3, d.x4, d.y4};
        EXPECT_EQ(got[c.corner], c.expected);
        FreeStretchMeter(*game, meter);
    }
}

TEST_F(MeterTest, MissingFilesAndBlocks) {
    StretchMeter m;
    EXPECT_EQ(LoadStretchMeter(*game, "absent", m), -1);
    EXPECT_FALSE(m.loaded);
    test::WriteFile(game.root(), "data\\indicator\\stretchMeter\\empty.txt", "nothing\r\n");
    EXPECT_EQ(LoadStretchMeter(*game, "empty", m), 0);
    EXPECT_TRUE(m.loaded);
    EXPECT_FALSE(m.frame.loaded);
    DrawStretchMeter(*game, m, 0, 0, 1, 0);  // a zero maximum draws an empty bar
}

}  // namespace
}  // namespace mf
