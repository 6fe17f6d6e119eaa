// A stage played through the real binary: entered from the stage select, followed through
// --trace, left through the pause menu and entered again.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

#include "e2e/e2e.h"
#include "testkit/testkit.h"

namespace mf::e2e {
namespace {

// One line of the trace, the few keys the tests read (the format is flat JSON written by the
// game itself, so a key's value runs to the next comma or brace).
struct TraceLine {
    std::map<std::string, std::string> values;
    long Number(const std::string& key) const { return std::stol(values.at(key)); }
    const std::string& Text(const std::string& key) const { return values.at(key); }
};

std::vector<TraceLine> ReadTrace(const std::filesystem::path& path) {
    std::vector<TraceLine> lines;
    std::ifstream in(path);
    std::string text;
    while (std::getline(in, text)) {
        TraceLine line;
        std::size_t at = 0;
        while ((at = text.find('"', at)) != std::string::npos) {
            const std::size_t keyEnd = text.find('"', at + 1);
            const std::string key = text.substr(at + 1, keyEnd - at - 1);
            std::size_t valueEnd = keyEnd + 2;
            if (text[valueEnd] == '{') {
                valueEnd = text.find('}', valueEnd) + 1;
            } else if (text[valueEnd] == '"') {
                valueEnd = text.find('"', valueEnd + 1) + 1;
            } else {
                valueEnd = text.find_first_of(",}", valueEnd);
            }
            std::string value = text.substr(keyEnd + 2, valueEnd - keyEnd - 2);
            if (!value.empty() && value.front() == '"') value = value.substr(1, value.size() - 2);
            line.values[key] = value;
            at = valueEnd;
        }
        lines.push_back(line);
    }
    return lines;
}

class MainGame : public ::testing::Test {
  protected:
    // The shipped data with our own stage1_normal: one newt generator in the middle, started at
    // stage frame 60 with an interval of 30 and stopped at 150.
    void SetUp() override {
        const std::filesystem::path data = dir.path() / "data";
        std::filesystem::create_directories(data / "gameDetail" / "stage");
        for (const auto& entry : std::filesystem::directory_iterator(DataDir())) {
            if (entry.path().filename() != "gameDetail")
                std::filesystem::create_symlink(entry.path(), data / entry.path().filename());
        }
        for (const auto& entry : std::filesystem::directory_iterator(DataDir() / "gameDetail")) {
            if (entry.path().filename() != "stage")
                std::filesystem::create_symlink(entry.path(),
                                                data / "gameDetail" / entry.path().filename());
        }
        test::WriteFile(dir.path(), "data\\gameDetail\\stage\\stage1_normal.txt",
                        test::CrLf({"#USE_FIELD",
                                    "stage1_reedmoor",
                                    "#UNIT_LIST_DATA_START",
                                    "newt",
                                    "#UNIT_LIST_DATA_END",
                                    "#NEW_UNIT_GENERATOR_POSITON",
                                    "g",
                                    "X = 512",
                                    "Y = 384",
                                    "SPREAD X = 0",
                                    "SPREAD Y = 0",
                                    "HEADING = 0",
                                    "INTERVAL = 30",
                                    "LEVEL PERIOD = 0",
                                    "COUNT = 1",
                                    "#THIS_GENERATOR_UNIT_LIST_START",
                                    "newt",
                                    "#THIS_GENERATOR_UNIT_LIST_END",
                                    "#NEW_STAGESCRIPT",
                                    "TIME = 60",
                                    "COMMAND = 1",
                                    "g",
                                    "newt",
                                    "",
                                    "#NEW_STAGESCRIPT",
                                    "TIME = 150",
                                    "COMMAND = 2",
                                    "g",
                                    "newt",
                                    ""}));
    }

    RunResult Run(const std::string& script, int frames, const std::vector<int>& shots) {
        return PlayScript(dir.path(), script, frames, shots,
                          {"--trace", (dir.path() / "trace.jsonl").string()});
    }
    std::filesystem::path Shot(int frame) const { return ShotPath(dir.path(), frame); }

    test::TempDir dir;
};

// Story skipped, the title's menu, the stage select, Start!; the stage begins about 25 frames
// after the click. Then Escape, back to the stage select, and Start! again.
const char* const kPlayTwice =
    "1 mouse -100 -100\n5 keydown escape\n6 keyup escape\n213 down left\n215 up left\n"
    "300 mouse 640 492\n301 down left\n303 up left\n"
    "380 mouse 512 630\n381 down left\n383 up left\n400 mouse -100 -100\n"
    "800 keydown escape\n801 keyup escape\n"
    "830 mouse 250 490\n831 down left\n833 up left\n840 mouse -100 -100\n"
    "1000 mouse 512 630\n1001 down left\n1003 up left\n1010 mouse -100 -100\n";

TEST_F(MainGame, AStageRunsItsScriptLeavesAndStartsAgain) {
    const RunResult r = Run(kPlayTwice, 1300, {470, 640, 760});
    ASSERT_EQ(r.exitCode, 0) << r.errorOutput;
    const std::vector<TraceLine> trace = ReadTrace(dir.path() / "trace.jsonl");
    ASSERT_GT(trace.size(), 600u);

    // Split into the two visits: the stage clock starts again at 1.
    std::vector<std::vector<const TraceLine*>> visits;
    for (const TraceLine& line : trace) {
        if (line.Number("clock") == 1) visits.emplace_back();
        ASSERT_FALSE(visits.empty()) << "the first line is the stage's first frame";
        visits.back().push_back(&line);
    }
    ASSERT_EQ(visits.size(), 2u);
    for (const auto& visit : visits) {
        const TraceLine& first = *visit.front();
        EXPECT_EQ(first.Text("stage"), "stage1_normal");
        EXPECT_EQ(first.Number("outcome"), 0);
        EXPECT_EQ(first.Text("vorsk"), "null");
        EXPECT_EQ(first.Text("tavik"), "null");
        std::vector<long> spawnClocks;
        long spawned = 0;
        for (std::size_t i = 0; i < visit.size(); ++i) {
            const TraceLine& line = *visit[i];
            EXPECT_EQ(line.Number("clock"), static_cast<long>(i + 1));  // one line per update
            if (line.Number("spawned") != spawned) {
                spawned = line.Number("spawned");
                spawnClocks.push_back(line.Number("clock"));
            }
            const long clock = line.Number("clock");
            EXPECT_EQ(line.Number("generators"), (clock >= 60 && clock < 150) ? 1 : 0) << clock;
        }
        // Started at 60 (its first running frame), every 30 frames, stopped at 150.
        EXPECT_EQ(spawnClocks, (std::vector<long>{89, 119, 149}));
        EXPECT_EQ(visit.back()->Number("units"), 3);
    }
    // The second visit began after the first was left through the pause menu.
    EXPECT_GT(visits[1].front()->Number("frame"), 1000);

    // The field and the title fly-in: pictures that are not blank and change over time.
    for (int f : {470, 640, 760}) EXPECT_GT(NonBlankFraction(ReadPng(Shot(f))), 0.5) << f;
    const RgbaImage early = ReadPng(Shot(470));
    const RgbaImage intro = ReadPng(Shot(640));
    ASSERT_EQ(early.pixels.size(), intro.pixels.size());
    long changed = 0;
    for (std::size_t i = 0; i < early.pixels.size(); i += 4) {
        if (std::abs(early.pixels[i] - intro.pixels[i]) > 30) ++changed;
    }
    EXPECT_GT(changed, 20000);  // the title board has faded in over the field
}

TEST_F(MainGame, TheSameSeedPlaysTheSameStage) {
    ASSERT_EQ(Run(kPlayTwice, 700, {700}).exitCode, 0);
    const std::string first = test::ReadFile(dir.path() / "trace.jsonl");
    const RgbaImage a = ReadPng(Shot(700));
    ASSERT_EQ(Run(kPlayTwice, 700, {700}).exitCode, 0);
    EXPECT_EQ(test::ReadFile(dir.path() / "trace.jsonl"), first);
    EXPECT_EQ(ReadPng(Shot(700)).pixels, a.pixels);
}

}  // namespace
}  // namespace mf::e2e
