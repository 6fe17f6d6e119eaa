#include "media/tagged_file.h"

#include <gtest/gtest.h>

#include "testkit/testkit.h"

namespace mf {
namespace {

LineBuffer Line(const char* text) {
    LineBuffer line;
    std::snprintf(line.text, sizeof line.text, "%s", text);
    return line;
}

struct NumberCase {
    const char* line;
    int asInt;
    float asFloat;
};

TEST(TaggedValues, TakeTheNumberAfterTheLastEqualsSign) {
    const NumberCase cases[] = {
        {"SE VOL    = 12", 12, 12.0f},
        {"12", 12, 12.0f},
        {"A = B = 7", 7, 7.0f},
        {"KEY === 9", 9, 9.0f},  // a run of "=" is one separator
        {"=5", 5, 5.0f},         // a leading "=" gives no empty piece
        {"RATE = 1.5", 1, 1.5f},
        {"KEY =", 0, 0.0f},        // nothing after the last "=": the key is converted
        {"KEY = 12 = ", 0, 0.0f},  // the last piece is blanks: no digits
        {"", 0, 0.0f},
        {"===", 0, 0.0f},
        {"X = -40", -40, -40.0f},
        {"X = +3abc", 3, 3.0f},
        {"X =   \t8", 8, 8.0f},
        {"X = 2.5e2", 2, 250.0f},
        {"X = .5", 0, 0.5f},
        {"X = 1e", 1, 1.0f},  // an exponent without digits is not part of the number
        {"X = abc", 0, 0.0f},
        {"X = inf", 0, 0.0f},  // only decimal numbers are read
        {"X = 99999999999999", 2147483647, 1e14f},
        {"X = -99999999999999", -2147483647 - 1, -1e14f},
    };
    for (const NumberCase& c : cases) {
        SCOPED_TRACE(c.line);
        const LineBuffer line = Line(c.line);
        EXPECT_EQ(ReadIntValue(line), c.asInt);
        EXPECT_FLOAT_EQ(ReadFloatValue(line), c.asFloat);
    }
}

TEST(TaggedValues, HugeFloatsStayFinite) {
    EXPECT_TRUE(std::isfinite(ReadFloatValue(Line("X = 1e999"))));
    EXPECT_TRUE(std::isfinite(ReadFloatValue(Line("X = -1e39"))));
}

TEST(TaggedValues, ValueQuadFillsPositionHeadingAndSpeed) {
    NameField text;
    SetName(text, "100, 200.7, 1.5, 2.25");
    Pose pose;
    pose.reserved = 77;
    pose.pushX = 3.0f;
    ParseValueQuad(text, pose);
    EXPECT_EQ(pose.x, 100.0f);
    EXPECT_EQ(pose.y, 200.0f);  // x and y are whole numbers
    EXPECT_FLOAT_EQ(pose.heading, 1.5f);
    EXPECT_FLOAT_EQ(pose.speed, 2.25f);
    EXPECT_EQ(pose.pushX, 0.0f);
    EXPECT_EQ(pose.reserved, 77u);

    SetName(text, "5,6");
    ParseValueQuad(text, pose);
    EXPECT_EQ(pose.x, 5.0f);
    EXPECT_EQ(pose.heading, 0.0f);
    EXPECT_EQ(pose.speed, 0.0f);

    ParseValueQuad(NameField{}, pose);  // an unset text is an empty pose
    EXPECT_EQ(pose.x, 0.0f);
    EXPECT_EQ(pose.y, 0.0f);
}

// Every comma ends a piece (an empty one reads 0 and keeps the later ones in place), and x and y
// take the text after the last "=" as value lines do.
TEST(TaggedValues, ValueQuadPiecesKeepTheirPlaces) {
    struct Case {
        const char* text;
        float x, y, heading, speed;
    };
    const Case cases[] = {
        {"512,,0,1.5", 512, 0, 0, 1.5f},
        {",384,2,3", 0, 384, 2, 3},
        {"1,2,,4", 1, 2, 0, 4},
        {",,,", 0, 0, 0, 0},
        {"", 0, 0, 0, 0},
        {"FROM = 250,384,1.570795,1.5", 250, 384, 1.570795f, 1.5f},
        {"A=B=7, Y = 9,0.5,2", 7, 9, 0.5f, 2},
        {"=,=,1,1", 0, 0, 1, 1},
        {"10, -20 ,0.25 , 3", 10, -20, 0.25f, 3},
        {"1,2,3,4,5,6", 1, 2, 3, 4},
        {"7", 7, 0, 0, 0},
        {"x,y,h,s", 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        NameField text;
        SetName(text, c.text);
        Pose pose;
        ParseValueQuad(text, pose);
        EXPECT_EQ(pose.x, c.x);
        EXPECT_EQ(pose.y, c.y);
        EXPECT_FLOAT_EQ(pose.heading, c.heading);
        EXPECT_FLOAT_EQ(pose.speed, c.speed);
    }
}

class TaggedFileTest : public ::testing::Test {
  protected:
    test::TestGame game;
    Platform& platform() { return *game.platform; }
    LineBuffer& line() { return game->line; }
    void Write(const std::string& bytes) { test::WriteFile(game.root(), "data\\t.txt", bytes); }
};

TEST_F(TaggedFileTest, TagsMatchWholeLinesExactly) {
    Write("note\r\n#DATA \r\n#data\r\n#DATA\r\n1\r\n");
    DataFile file(platform(), line(), "data\\t.txt");
    ASSERT_TRUE(file.ok());
    ASSERT_TRUE(file.FindTag("#DATA"));
    EXPECT_EQ(file.ReadInt(), 1);  // the read position is just after the tag line
    EXPECT_FALSE(file.FindTag("#DATA"));
    EXPECT_TRUE(file.AtEnd());  // a failed search leaves the file at its end
    EXPECT_TRUE(file.FindTagFromStart("#DATA"));
}

TEST_F(TaggedFileTest, TagOnALastLineWithoutCrLfIsFound) {
    Write("a\r\n#END");
    DataFile file(platform(), line(), "data\\t.txt");
    EXPECT_TRUE(file.FindTag("#END"));
}

TEST_F(TaggedFileTest, LoneLineFeedDoesNotEndALine) {
    Write("#DATA\nX = 5\r\n#DATA\r\nX = 6\r\n");
    DataFile file(platform(), line(), "data\\t.txt");
    ASSERT_TRUE(file.FindTag("#DATA"));  // the first "#DATA\nX = 5" is one line
    EXPECT_EQ(file.ReadInt(), 6);
}

TEST_F(TaggedFileTest, MissingValuesRepeatTheLastLine) {
    Write("#DATA\r\nA = 3\r\nB = 4");
    DataFile file(platform(), line(), "data\\t.txt");
    ASSERT_TRUE(file.FindTag("#DATA"));
    EXPECT_EQ(file.ReadInt(), 3);
    EXPECT_EQ(file.ReadInt(), 4);
    EXPECT_EQ(file.ReadInt(), 4);
    EXPECT_EQ(file.ReadLine(), -1);
}

TEST_F(TaggedFileTest, MissingFileAndZeroHandle) {
    DataFile file(platform(), line(), "data\\nothing.txt");
    EXPECT_FALSE(file.ok());
    EXPECT_FALSE(file.FindTag("#DATA"));
    EXPECT_EQ(FindTag(platform(), line(), kNoFile, "#DATA"), -1);
    EXPECT_EQ(FindTagFromStart(platform(), line(), kNoFile, "#DATA"), -1);
}

TEST_F(TaggedFileTest, ListFilesWithAndWithoutFinalCrLf) {
    struct Case {
        const char* bytes;
        int count;
        const char* last;
    };
    const Case cases[] = {
        {"one\r\ntwo", 2, "two"},
        {"one\r\ntwo\r\n", 2, "two"},
        {"one\r\ntwo\r\n\r\n", 3, ""},  // a trailing empty line is an entry with an empty name
        {"", 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        Write(c.bytes);
        NameField names[4];
        EXPECT_EQ(ReadListFile(platform(), line(), "data\\t.txt", names, 4), c.count);
        if (c.last != nullptr) {
            EXPECT_STREQ(names[c.count - 1].text, c.last);
        }
        EXPECT_EQ(names[c.count].isSet, 0);  // entries past the count stay empty
    }
}

TEST_F(TaggedFileTest, ListFileStopsAtCapacity) {
    Write("a\r\nb\r\nc\r\nd\r\n");
    NameField names[2];
    EXPECT_EQ(ReadListFile(platform(), line(), "data\\t.txt", names, 2), 2);
    EXPECT_STREQ(names[1].text, "b");
}

TEST_F(TaggedFileTest, NamesKeepAtMost95Characters) {
    Write("#DATA\r\n" + std::string(200, 'n') + "\r\n");
    DataFile file(platform(), line(), "data\\t.txt");
    ASSERT_TRUE(file.FindTag("#DATA"));
    NameField name;
    file.ReadName(name);
    EXPECT_EQ(name.isSet, 1);
    EXPECT_EQ(std::string(name.text), std::string(95, 'n'));
}

}  // namespace
}  // namespace mf
