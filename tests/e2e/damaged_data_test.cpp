// Damaged copies of the shipped data tree, one damage each: the real game is played through the
// opening story, the menus and every stage file on each copy and must come through (no signal,
// no sanitizer report), and the data checker must name what is wrong. A crash found here is
// fixed in the game and its case stays as the regression test.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/e2e.h"
#include "testkit/testkit.h"

namespace mf::e2e {
namespace {

namespace fs = std::filesystem;

// A copy of the shipped data/ under a temporary root, and the ways to damage it. Paths are
// relative to data/ and use slashes.
class Tree {
  public:
    Tree() { fs::copy(DataDir(), Data(), fs::copy_options::recursive); }
    const fs::path& root() const { return dir_.path(); }
    fs::path Data() const { return dir_.path() / "data"; }

    std::string Read(const std::string& file) const { return test::ReadFile(Data() / file); }
    void Write(const std::string& file, const std::string& bytes) const {
        std::ofstream(Data() / file, std::ios::binary | std::ios::trunc) << bytes;
    }
    void Remove(const std::string& file) const {
        EXPECT_TRUE(fs::remove(Data() / file)) << file << " is not in the shipped data";
    }
    // Keeps the first `bytes` bytes.
    void Cut(const std::string& file, std::size_t bytes) const {
        const std::string all = Read(file);
        ASSERT_LT(bytes, all.size()) << file;
        Write(file, all.substr(0, bytes));
    }
    void Halve(const std::string& file) const { Cut(file, Read(file).size() / 2); }
    // Replaces the first occurrence of `from`, which must be there.
    void Replace(const std::string& file, const std::string& from, const std::string& to) const {
        std::string text = Read(file);
        const std::size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << file << " has no '" << from << "'";
        Write(file, text.replace(at, from.size(), to));
    }
    void ReplaceAll(const std::string& file, const std::string& from, const std::string& to) const {
        std::string text = Read(file);
        ASSERT_NE(text.find(from), std::string::npos) << file << " has no '" << from << "'";
        for (std::size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size())
            text.replace(at, from.size(), to);
        Write(file, text);
    }
    // Line ends written the Unix way, LF without CR.
    void LfOnly(const std::string& file) const {
        std::string text = Read(file);
        text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
        Write(file, text);
    }

  private:
    test::TempDir dir_;
};

// Where the audio of an Ogg stream starts: the first page after the header pages (granule 0).
std::size_t FirstAudioPage(const std::string& ogg) {
    std::size_t at = 0;
    while (at + 27 <= ogg.size() && ogg.compare(at, 4, "OggS") == 0) {
        std::int64_t granule = 0;
        for (int i = 7; i >= 0; --i)
            granule = granule * 256 + static_cast<unsigned char>(ogg[at + 6 + i]);
        if (granule != 0) return at;
        const std::size_t segments = static_cast<unsigned char>(ogg[at + 26]);
        std::size_t body = 0;
        for (std::size_t i = 0; i < segments && at + 27 + i < ogg.size(); ++i)
            body += static_cast<unsigned char>(ogg[at + 27 + i]);
        at += 27 + segments + body;
    }
    return at;
}

struct Case {
    const char* name;
    void (*damage)(const Tree&);
    // The checker's report has a line "FILE: ..." that says PROBLEM (FILE relative to the root;
    // "data" for what the game itself needs).
    std::string file;
    std::string problem;
};
void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

const std::string kStage = "gameDetail/stage/stage1_normal.txt";  // the stage the menus start
const std::string kStory = "storyShow/qeuCall.txt";
const std::string kName200(200, 'n');

const Case kCases[] = {
    // --- Missing files ---
    {"MissingStageFile", [](const Tree& t) { t.Remove(kStage); }, "data",
     "the stage 'stage1_normal' is missing"},
    {"MissingUnit", [](const Tree& t) { t.Remove("gameDetail/unit/newt.txt"); },
     "data/gameDetail/stage/stage1_normal.txt", "the unit 'newt' is missing"},
    {"MissingTitlePicture",
     [](const Tree& t) { t.Remove("graphic/plain/titleMenu_background.png"); }, "data",
     "the picture 'titleMenu_background' is missing"},
    {"MissingAnimationPicture", [](const Tree& t) { t.Remove("graphic/animation/unit_vorsk.png"); },
     "data/graphic/animation/unit_vorsk.txt", "its picture unit_vorsk.png is missing"},
    {"MissingSound", [](const Tree& t) { t.Remove("audio/se/needle000.wav"); },
     "data/gameDetail/weapon/needleStream.txt", "the sound 'needle000' is missing"},
    {"MissingMusic", [](const Tree& t) { t.Remove("audio/bgm/stage1_reedmoor.ogg"); },
     "data/gameDetail/stage/stage1_normal.txt", "the music 'stage1_reedmoor' is missing"},
    {"MissingStory", [](const Tree& t) { t.Remove(kStory); }, "data",
     "the opening story qeuCall is missing"},
    {"MissingWidget", [](const Tree& t) { t.Remove("clickableUI/btn_titleMenu_gameStart.txt"); },
     "data", "the widget 'btn_titleMenu_gameStart' is missing"},

    // --- Cut short ---
    {"PngHeaderOnly", [](const Tree& t) { t.Cut("graphic/plain/titleMenu_background.png", 33); },
     "data/graphic/plain/titleMenu_background.png", "the picture does not decode"},
    {"PngHalf", [](const Tree& t) { t.Halve("graphic/plain/field_stage1_reedmoor_water.png"); },
     "data/graphic/plain/field_stage1_reedmoor_water.png", "the picture does not decode"},
    {"OggHeaderOnly",
     [](const Tree& t) {
         const std::string file = "audio/bgm/title000.ogg";
         t.Cut(file, FirstAudioPage(t.Read(file)));
     },
     "data/audio/bgm/title000.ogg", "holds no sound"},
    {"OggHalf", [](const Tree& t) { t.Halve("audio/bgm/stage1_reedmoor.ogg"); },
     "data/audio/bgm/stage1_reedmoor.ogg", "is cut short"},
    {"WavHalf", [](const Tree& t) { t.Halve("audio/se/needle000.wav"); },
     "data/audio/se/needle000.wav", "is cut short"},

    // --- Values out of range ---
    {"NegativeCellCount",
     [](const Tree& t) {
         t.Replace("graphic/div/num64_02.txt", "CELL_COUNT = 10", "CELL_COUNT = -10");
     },
     "data/graphic/div/num64_02.txt", "cell count -10 is outside"},
    {"HugeCellSize",
     [](const Tree& t) {
         t.Replace("graphic/animation/unit_vorsk.txt", "FRAME_WIDTH = 80",
                   "FRAME_WIDTH = 2000000000");
     },
     "data/graphic/animation/unit_vorsk.txt", "but the picture is"},
    {"HugeSpawnCount",
     [](const Tree& t) { t.ReplaceAll(kStage, "SPAWN COUNT = 1", "SPAWN COUNT = 2000000000"); },
     "data/gameDetail/stage/stage1_normal.txt", "has the spawn count 2000000000"},
    {"HugeGeneratorLevel",
     [](const Tree& t) {
         t.Replace(kStage, "COMMAND = 11\r\n2\r\n", "COMMAND = 11\r\n2000000000\r\n");
     },
     "data/gameDetail/stage/stage1_normal.txt", "sets the level 2000000000"},
    {"MusicTrackPastTable", [](const Tree& t) { t.Replace(kStage, "TRACK = 1", "TRACK = 9"); },
     "data/gameDetail/stage/stage1_normal.txt", "names track 9, outside 0..3"},
    {"StoryMusicSlotPastTable",
     [](const Tree& t) {
         t.Replace(kStory, "SLOT = 0\r\nstory_qeuCall", "SLOT = 99\r\nstory_qeuCall");
     },
     "data/storyShow/qeuCall.txt", "music slot 99 is outside 0..7"},
    {"BossSlotPastTable",
     [](const Tree& t) {
         t.Replace("gameDetail/bossUnit/mudjaw_normal.txt", "SLOT = 1\r\n", "SLOT = 5\r\n");
     },
     "data/gameDetail/bossUnit/mudjaw_normal.txt", "names slot 5 (0, 1 or 2)"},
    {"ItemMarkPastStrip",
     [](const Tree& t) {
         t.Replace("gameDetail/weapon/needleStream.txt", "MARK = 0", "MARK = 999");
     },
     "data/gameDetail/weapon/needleStream.txt", "the item mark 999 is not a cell"},

    // --- Line rules ---
    {"LongLineInAUnit",
     [](const Tree& t) {
         t.Replace("gameDetail/unit/newt.txt", "unit_newt\r\n",
                   "unit_newt" + std::string(600, ' ') + "\r\n");
     },
     "data/gameDetail/unit/newt.txt", "line 3 is longer than 511 bytes"},
    {"LfOnlyStage", [](const Tree& t) { t.LfOnly(kStage); },
     "data/gameDetail/stage/stage1_normal.txt", "line 1 ends with a bare LF"},
    {"LfOnlyStory", [](const Tree& t) { t.LfOnly(kStory); }, "data/storyShow/qeuCall.txt",
     "line 1 ends with a bare LF"},

    // --- Lists without their end ---
    {"NoUnitListEnd", [](const Tree& t) { t.Replace(kStage, "#UNIT_LIST_DATA_END\r\n", ""); },
     "data/gameDetail/stage/stage1_normal.txt", "the unit list has no end line"},
    {"NoGeneratorListEnd",
     [](const Tree& t) { t.Replace(kStage, "#THIS_GENERATOR_UNIT_LIST_END\r\n", ""); },
     "data/gameDetail/stage/stage1_normal.txt", "generator block 1's unit list has no end line"},

    // --- Names of 200 characters ---
    {"LongUnitNameInAStage",
     [](const Tree& t) {
         t.Replace(kStage, "#UNIT_LIST_DATA_START\r\nnewt\r\n",
                   "#UNIT_LIST_DATA_START\r\n" + kName200 + "\r\n");
     },
     "data/gameDetail/stage/stage1_normal.txt", "longer than 95 characters"},
    {"LongUnitFileName",
     [](const Tree& t) {
         fs::copy_file(t.Data() / "gameDetail/unit/newt.txt",
                       t.Data() / ("gameDetail/unit/" + kName200 + ".txt"));
         t.ReplaceAll(kStage, "\r\nnewt\r\n", "\r\n" + kName200 + "\r\n");
     },
     "data/gameDetail/unit/" + kName200 + ".txt", "the name is longer than 95 characters"},
    {"LongPictureNameInTheStory",
     [](const Tree& t) { t.Replace(kStory, "story_moon\r\n", kName200 + "\r\n"); },
     "data/storyShow/qeuCall.txt", "longer than 95 characters"},
};

// The menus played by a person: the story for a while, then Escape; the title's menu, Start,
// the stage select's Start! into stage1_normal; walk and fly a little, pause, back to the
// stage select, pause there, back to the title; the tutorial, a page turned, back; Exit.
std::string MenuScript() {
    std::ostringstream s;
    auto at = [&](int frame, const std::string& event) { s << frame << ' ' << event << '\n'; };
    auto click = [&](int frame, int x, int y) {
        at(frame, "mouse " + std::to_string(x) + " " + std::to_string(y));
        at(frame + 1, "down left");
        at(frame + 3, "up left");
    };
    auto key = [&](int frame, const std::string& name) {
        at(frame, "keydown " + name);
        at(frame + 1, "keyup " + name);
    };
    at(1, "mouse -100 -100");
    key(240, "escape");
    click(450, -100, -100);  // the title's menu comes in
    click(540, 640, 492);    // Start
    click(620, 512, 630);    // Start!
    at(640, "mouse 600 300");
    at(660, "keydown d");
    at(760, "keyup d");
    at(800, "mouse 300 500");
    key(1000, "escape");
    click(1030, 250, 490);  // to the stage select
    at(1040, "mouse -100 -100");
    key(1100, "escape");
    click(1130, 250, 490);  // to the title
    at(1140, "mouse -100 -100");
    click(1340, -100, -100);
    click(1430, 840, 612);  // the tutorial
    click(1550, 900, 300);  // a page turns
    click(1650, 944, 728);  // back
    at(1660, "mouse -100 -100");
    click(1880, -100, -100);
    click(1970, 620, 692);  // Exit
    return s.str();
}
constexpr int kMenuFrames = 2200;
constexpr int kStageFrames = 400;  // the first creatures come at stage frame 300

bool SanitizerSpoke(const std::string& errorOutput) {
    return errorOutput.find("Sanitizer") != std::string::npos ||
           errorOutput.find("runtime error") != std::string::npos;
}

// The stage files the shipped data has: each is played on every damaged copy, even the copy
// that lost one.
std::vector<std::string> ShippedStages() {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(DataDir() / "gameDetail" / "stage"))
        if (e.path().extension() == ".txt") names.push_back(e.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

class DamagedData : public ::testing::TestWithParam<Case> {};

TEST_P(DamagedData, TheGamePlaysOnAndTheCheckerNamesTheDamage) {
    const Case& c = GetParam();
    Tree tree;
    c.damage(tree);
    if (HasFatalFailure()) return;

    std::string report;
    const RunResult check = RunProgram(MF_DATACHECK_BINARY, {tree.root().string()}, &report);
    EXPECT_EQ(check.exitCode, 1) << report << check.errorOutput;
    EXPECT_FALSE(SanitizerSpoke(check.errorOutput)) << check.errorOutput;
    bool named = false;
    std::istringstream lines(report);
    for (std::string line; std::getline(lines, line);) {
        named = named ||
                (line.rfind(c.file + ": ", 0) == 0 && line.find(c.problem) != std::string::npos);
    }
    EXPECT_TRUE(named) << "no line of " << c.file << " says '" << c.problem << "':\n" << report;

    // Pictures are saved in the story, the title, the stage and the tutorial, so each is drawn
    // (a headless run paints only the frames it saves).
    const RunResult menus =
        PlayScript(tree.root(), MenuScript(), kMenuFrames, {200, 520, 900, 1600});
    EXPECT_EQ(menus.exitCode, 0) << menus.errorOutput;
    EXPECT_FALSE(SanitizerSpoke(menus.errorOutput)) << menus.errorOutput;

    for (const std::string& stage : ShippedStages()) {
        SCOPED_TRACE(stage);
        std::string out;
        const RunResult r =
            RunProgram(MF_GAME_BINARY,
                       {"--headless", "--seed", "7", "--root", tree.root().string(), "--frames",
                        std::to_string(kStageFrames), "--stage", stage, "--autoplay"},
                       &out);
        EXPECT_TRUE(r.exitCode == 0 || r.exitCode == 3 || r.exitCode == 4)
            << "exit status " << r.exitCode << "\n"
            << out << r.errorOutput;
        EXPECT_FALSE(SanitizerSpoke(r.errorOutput)) << r.errorOutput;
    }
}

std::string CaseName(const ::testing::TestParamInfo<Case>& param) { return param.param.name; }

INSTANTIATE_TEST_SUITE_P(Corpus, DamagedData, ::testing::ValuesIn(kCases), CaseName);

// The undamaged copy: the checker finds nothing, and the menu script does reach the stage (so the
// damaged runs do go where they are meant to).
TEST(DamagedDataBaseline, TheUndamagedCopyIsCleanAndTheMenuScriptReachesTheStage) {
    Tree tree;
    std::string report;
    const RunResult check = RunProgram(MF_DATACHECK_BINARY, {tree.root().string()}, &report);
    EXPECT_EQ(check.exitCode, 0) << report;
    const fs::path trace = tree.root() / "trace.jsonl";
    const RunResult menus = PlayScript(tree.root(), MenuScript(), kMenuFrames, {kMenuFrames},
                                       {"--trace", trace.string()});
    ASSERT_EQ(menus.exitCode, 0) << menus.errorOutput;
    const std::string lines = test::ReadFile(trace);
    EXPECT_NE(lines.find("\"stage\":\"stage1_normal\""), std::string::npos);
    // The stage was left through the pause menu (the trace stops long before the run did) and
    // the run ended with Exit, before its last frame.
    EXPECT_LT(std::count(lines.begin(), lines.end(), '\n'), 500);
    EXPECT_NE(menus.errorOutput.find("was not taken (the run ended at frame 197"),
              std::string::npos)
        << menus.errorOutput;
}

}  // namespace
}  // namespace mf::e2e
