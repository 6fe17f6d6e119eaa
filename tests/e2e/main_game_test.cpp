// A stage played through the real binary: entered from the stage select, followed through
// --trace, left through the pause menu and entered again.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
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

// One record of the saved "scoreNote.dat".
struct Filed {
    int used = -1;
    std::string name;
    long score = -1;
    long kills = -1;
    int cleared = -1;
};

Filed ReadRecord(const std::filesystem::path& root, int index) {
    const std::string bytes = test::ReadFile(root / "scoreNote.dat");
    Filed f;
    const std::size_t at = static_cast<std::size_t>(index) * 116;
    if (bytes.size() < at + 116) return f;
    auto u32 = [&](std::size_t o) {
        long v = 0;
        for (int i = 3; i >= 0; --i) v = v * 256 + static_cast<unsigned char>(bytes[at + o + i]);
        return v;
    };
    f.used = static_cast<unsigned char>(bytes[at]);
    f.name = std::string(bytes.c_str() + at + 4);
    f.score = u32(104);
    f.kills = u32(108);
    f.cleared = static_cast<unsigned char>(bytes[at + 112]);
    return f;
}

class MainGame : public ::testing::Test {
  protected:
    // The shipped data with our own stage1_normal: one newt generator in the middle, started at
    // stage frame 60 with an interval of 30 and stopped at 150.
    // The shipped folders are linked in; those the tests add files to (the stories and the unit,
    // weapon, bullet and stage files) are made of links to each shipped file instead, and the
    // shipped stage1_normal is left out.
    void SetUp() override {
        const std::filesystem::path data = dir.path() / "data";
        const std::set<std::string> overlaid = {"stage", "unit", "weapon", "bullet"};
        std::filesystem::create_directories(data / "gameDetail");
        for (const auto& entry : std::filesystem::directory_iterator(DataDir())) {
            const std::filesystem::path name = entry.path().filename();
            if (name == "storyShow") {
                std::filesystem::create_directories(data / name);
                for (const auto& file : std::filesystem::directory_iterator(entry.path()))
                    std::filesystem::create_symlink(file.path(),
                                                    data / name / file.path().filename());
            } else if (name != "gameDetail") {
                std::filesystem::create_symlink(entry.path(), data / name);
            }
        }
        for (const auto& entry : std::filesystem::directory_iterator(DataDir() / "gameDetail")) {
            const std::string name = entry.path().filename().string();
            const std::filesystem::path to = data / "gameDetail" / name;
            if (overlaid.count(name) == 0) {
                std::filesystem::create_symlink(entry.path(), to);
                continue;
            }
            std::filesystem::create_directories(to);
            for (const auto& file : std::filesystem::directory_iterator(entry.path())) {
                if (file.path().filename() != "stage1_normal.txt")
                    std::filesystem::create_symlink(file.path(), to / file.path().filename());
            }
        }
        Overlay("data\\gameDetail\\stage\\stage1_normal.txt",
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

    // Writes a file of the test's own data tree. Most files there are links to the shipped ones:
    // the link is replaced, never written through.
    void Overlay(const std::string& gamePath, const std::string& content) {
        std::string relative = gamePath;
        std::replace(relative.begin(), relative.end(), '\\', '/');
        const std::filesystem::path at = dir.path() / relative;
        std::error_code ec;
        if (std::filesystem::is_symlink(at, ec)) std::filesystem::remove(at);
        test::WriteFile(dir.path(), gamePath, content);
    }

    RunResult Run(const std::string& script, int frames, const std::vector<int>& shots) {
        return PlayScript(dir.path(), script, frames, shots,
                          {"--trace", (dir.path() / "trace.jsonl").string()});
    }
    std::filesystem::path Shot(int frame) const { return ShotPath(dir.path(), frame); }

    test::TempDir dir;
};

// Story skipped, the title brought up, its Start; the stage select follows (normal chosen).
#define TO_THE_STAGE_SELECT                                                             \
    "1 mouse -100 -100\n5 keydown escape\n6 keyup escape\n213 down left\n215 up left\n" \
    "300 mouse 640 492\n301 down left\n303 up left\n"

// Then Start!; the stage begins about 25 frames after the click. Then Escape, back to the stage
// select, and Start! again.
const char* const kPlayTwice = TO_THE_STAGE_SELECT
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
        // Both characters play (the stage names neither); tavik stands where it is put when no
        // script places it.
        EXPECT_NE(first.Text("vorsk"), "null");
        EXPECT_NE(first.Text("tavik").find("\"x\":512.000,\"y\":384.000"), std::string::npos)
            << first.Text("tavik");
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

// Stage 1 on easy, as shipped: the script places both characters and hands them their weapons;
// vorsk is steered around the middle while tavik stands. They kill what comes.
TEST_F(MainGame, TheCharactersFightOnTheirOwn) {
    const std::string script = TO_THE_STAGE_SELECT
        "360 mouse 172 480\n361 down left\n363 up left\n"  // easy
        "380 mouse 512 630\n381 down left\n383 up left\n400 mouse 512 330\n"
        "1000 mouse 620 300\n1400 mouse 420 460\n1800 mouse 640 480\n2200 mouse 380 300\n";
    const RunResult r = Run(script, 2600, {1500});
    ASSERT_EQ(r.exitCode, 0) << r.errorOutput;
    const std::vector<TraceLine> trace = ReadTrace(dir.path() / "trace.jsonl");
    ASSERT_GT(trace.size(), 2000u);
    EXPECT_EQ(trace.front().Text("stage"), "stage1_easy");
    // Placed by the script in the first update.
    EXPECT_NE(trace.front().Text("vorsk").find("\"x\":512.000,\"y\":170.000"), std::string::npos)
        << trace.front().Text("vorsk");
    long kills = 0, score = 0, mostBullets = 0;
    for (const TraceLine& line : trace) {
        EXPECT_GE(line.Number("kills"), kills);  // never falls
        EXPECT_GE(line.Number("score"), score);
        kills = line.Number("kills");
        score = line.Number("score");
        mostBullets = std::max(mostBullets, line.Number("bullets"));
    }
    EXPECT_GE(kills, 5);
    EXPECT_GE(score, 50);
    EXPECT_GT(mostBullets, 0);
    // Kills gave experience: somebody levelled up.
    const TraceLine& last = trace.back();
    EXPECT_TRUE(last.Text("vorsk").find("\"level\":1,") == std::string::npos ||
                last.Text("tavik").find("\"level\":1,") == std::string::npos)
        << last.Text("vorsk") << " " << last.Text("tavik");
    EXPECT_EQ(last.Number("outcome"), 0);
    EXPECT_GT(NonBlankFraction(ReadPng(Shot(1500))), 0.5);
}

// tavik alone, with needles, shoots the two frail posts in its way, then walks right into the
// reach of a sentry that shoots hard: it falls, its shell stays where it fell, the stage is
// failed in that frame, and once the result screen is done the play's score and kills are filed
// (not cleared) and the stage select comes back.
TEST_F(MainGame, TavikWalksIntoFireAndFalls) {
    Overlay("data\\gameDetail\\stage\\stage1_normal.txt",
            test::CrLf({"#OK_USE_PLAYER_TAVIK",
                        "#USE_FIELD",
                        "stage1_reedmoor",
                        "#UNIT_LIST_DATA_START",
                        "sentry",
                        "snack",
                        "#UNIT_LIST_DATA_END",
                        "#NEW_UNIT_GENERATOR_POSITON",
                        "post",
                        "X = 850",
                        "Y = 384",
                        "SPREAD X = 0",
                        "SPREAD Y = 0",
                        "HEADING = 3.14159",
                        "INTERVAL = 100000",
                        "LEVEL PERIOD = 0",
                        "COUNT = 1",
                        "#THIS_GENERATOR_UNIT_LIST_START",
                        "sentry",
                        "#THIS_GENERATOR_UNIT_LIST_END",
                        "#NEW_UNIT_GENERATOR_POSITON",
                        "snack",
                        "X = 600",
                        "Y = 384",
                        "SPREAD X = 0",
                        "SPREAD Y = 0",
                        "HEADING = 0",
                        "INTERVAL = 15",
                        "LEVEL PERIOD = 0",
                        "COUNT = 1",
                        "#THIS_GENERATOR_UNIT_LIST_START",
                        "snack",
                        "#THIS_GENERATOR_UNIT_LIST_END",
                        "#NEW_STAGESCRIPT",
                        "TIME = 1",
                        "COMMAND = 9",
                        "post",
                        "sentry",
                        "",
                        "#NEW_STAGESCRIPT",
                        "TIME = 1",
                        "COMMAND = 110",
                        "tavik",
                        "needleStream",
                        "",
                        "#NEW_STAGESCRIPT",
                        "TIME = 1",
                        "COMMAND = 1",
                        "snack",
                        "snack",
                        "",
                        "#NEW_STAGESCRIPT",
                        "TIME = 40",
                        "COMMAND = 2",
                        "snack",
                        "snack",
                        ""}));
    test::WriteFile(
        dir.path(), "data\\gameDetail\\unit\\sentry.txt",
        test::CrLf({"#DATA",         "unit_newt",  "KIND = 1",    "LEVEL = 1",      "LIFE = 100000",
                    "DEFENCE = 0",   "EXP = 5",    "LIFE UP = 0", "DEFENCE UP = 0", "EXP UP = 1",
                    "RADIUS = 14",   "UNUSED = 0", "SPEED = 0",   "MOVE = 0",       "WEAPON = 1",
                    "OFFSCREEN = 0", "sentryGun",  "SCORE = 10",  "FOOD = 0",       "DROPS = 0"}));
    test::WriteFile(
        dir.path(), "data\\gameDetail\\unit\\snack.txt",
        test::CrLf({"#DATA",         "unit_newt",  "KIND = 1",    "LEVEL = 1",      "LIFE = 1",
                    "DEFENCE = 0",   "EXP = 5",    "LIFE UP = 0", "DEFENCE UP = 0", "EXP UP = 1",
                    "RADIUS = 14",   "UNUSED = 0", "SPEED = 0",   "MOVE = 0",       "WEAPON = 0",
                    "OFFSCREEN = 0", "-",          "SCORE = 10",  "FOOD = 0",       "DROPS = 0"}));
    Overlay("data\\gameDetail\\weapon\\sentryGun.txt",
            test::CrLf({"#DATA", "sentryShot", "INTERVAL = 6", "RANGE = 160", "SPREAD = 0",
                        "BASE = 30", "GROWTH = 10", "SHOT = 1"}));
    Overlay("data\\gameDetail\\bullet\\sentryShot.txt",
            test::CrLf({"#DATA", "bullet_eelSpit", "RADIUS = 6", "UNUSED = 0", "SPEED = 9",
                        "DAMAGE = 40", "GROWTH = 0", "LIFE = 60", "MOVE = 1", "HIT = 1"}));
    std::filesystem::remove(dir.path() / "data/gameDetail/weapon/_slotList.txt");
    std::filesystem::remove(dir.path() / "data/gameDetail/bullet/_slotList.txt");
    Overlay("data\\gameDetail\\weapon\\_slotList.txt", test::CrLf({"sentryGun", "needleStream"}));
    Overlay("data\\gameDetail\\bullet\\_slotList.txt", test::CrLf({"sentryShot", "needle"}));

    const std::string script = TO_THE_STAGE_SELECT
        "380 mouse 512 630\n381 down left\n383 up left\n400 mouse -100 -100\n"
        "450 keydown d\n";
    const RunResult r = Run(script, 2600, {2590});
    ASSERT_EQ(r.exitCode, 0) << r.errorOutput;
    const std::vector<TraceLine> trace = ReadTrace(dir.path() / "trace.jsonl");
    ASSERT_GT(trace.size(), 400u);
    EXPECT_EQ(trace.front().Text("vorsk"), "null");  // this stage is tavik's alone
    std::size_t fell = trace.size();
    for (std::size_t i = 0; i < trace.size(); ++i) {
        if (trace[i].Text("tavik").find("\"dead\":true") != std::string::npos) {
            fell = i;
            break;
        }
    }
    ASSERT_LT(fell, trace.size()) << "tavik never fell: " << trace.back().Text("tavik");
    ASSERT_GT(fell, 0u);
    // It walked right until it came within the sentry's reach, lost its life there and stays.
    const std::string before = trace[fell - 1].Text("tavik");
    EXPECT_EQ(before.find("\"dead\":true"), std::string::npos);
    const std::string& after = trace[fell].Text("tavik");
    EXPECT_NE(after.find("\"life\":0"), std::string::npos) << after;
    EXPECT_EQ(trace.back().Text("tavik"), after);
    EXPECT_EQ(trace[fell].Number("outcome"), 2);  // failed in the frame it fell
    EXPECT_EQ(trace[fell - 1].Number("outcome"), 0);
    EXPECT_EQ(trace.back().Number("bullets"), 0);  // with nobody left, the sentry holds its fire
    // The result screen took its course and the game left the stage well before the end.
    EXPECT_LT(trace.back().Number("frame"), 2400);
    EXPECT_GT(trace.back().Number("frame") - trace[fell].Number("frame"), 1200);
    const Filed filed = ReadRecord(dir.path(), 0);
    EXPECT_EQ(filed.name, "stage1_normal");
    EXPECT_EQ(filed.used, 1);
    EXPECT_EQ(filed.cleared, 0);
    EXPECT_GT(trace[fell].Number("kills"), 0)
        << trace[fell].Number("spawned") << " " << trace[fell].Text("tavik");
    EXPECT_EQ(filed.score, trace.back().Number("score"));
    EXPECT_EQ(filed.kills, trace.back().Number("kills"));
    EXPECT_GT(NonBlankFraction(ReadPng(Shot(2590))), 0.5);  // the stage select
}

// Three piñatas stand beside tavik, who carries needles: each dies at once and drops a fat
// piece of food (10 love points) and a reed lance. The food is pulled in and eaten; the kills
// come quickly enough to raise the increase rate; vorsk flies to a lance, takes it, and throws
// it away again by holding the right button.
TEST_F(MainGame, FoodIsEatenAndAWeaponTakenAndThrownAway) {
    Overlay("data\\gameDetail\\stage\\stage1_normal.txt",
            test::CrLf({"#USE_FIELD",
                        "stage1_reedmoor",
                        "#UNIT_LIST_DATA_START",
                        "pinata",
                        "#UNIT_LIST_DATA_END",
                        "#NEW_UNIT_GENERATOR_POSITON",
                        "g",
                        "X = 560",
                        "Y = 384",
                        "SPREAD X = 0",
                        "SPREAD Y = 0",
                        "HEADING = 0",
                        "INTERVAL = 30",
                        "LEVEL PERIOD = 100000",
                        "COUNT = 1",
                        "#THIS_GENERATOR_UNIT_LIST_START",
                        "pinata",
                        "#THIS_GENERATOR_UNIT_LIST_END",
                        "#NEW_STAGESCRIPT",
                        "TIME = 1",
                        "COMMAND = 110",
                        "tavik",
                        "needleStream",
                        "",
                        "#NEW_STAGESCRIPT",
                        "TIME = 60",
                        "COMMAND = 1",
                        "g",
                        "pinata",
                        "",
                        "#NEW_STAGESCRIPT",
                        "TIME = 150",
                        "COMMAND = 2",
                        "g",
                        "pinata",
                        ""}));
    Overlay("data\\gameDetail\\unit\\pinata.txt",
            test::CrLf({"#DATA",         "unit_newt",   "KIND = 1",
                        "LEVEL = 1",     "LIFE = 1",    "DEFENCE = 0",
                        "EXP = 5",       "LIFE UP = 0", "DEFENCE UP = 0",
                        "EXP UP = 1",    "RADIUS = 14", "UNUSED = 0",
                        "SPEED = 0",     "MOVE = 0",    "WEAPON = 0",
                        "OFFSCREEN = 0", "reedLance",   "SCORE = 10",
                        "FOOD = 2",      "DROPS = 1",   "#EXTRA_WEAPON_DROP_UNIT",
                        "CHANCE = 1"}));
    // The stage begins at frame 406 (clock 1 = frame 406). vorsk waits up left, then flies to
    // where the piñatas fell and back, and holds the right button for 70 frames.
    const std::string script = TO_THE_STAGE_SELECT
        "380 mouse 512 630\n381 down left\n383 up left\n400 mouse 300 200\n"
        "700 mouse 560 384\n760 mouse 300 200\n800 down right\n870 up right\n";
    const RunResult r = Run(script, 1000, {620});
    ASSERT_EQ(r.exitCode, 0) << r.errorOutput;
    const std::vector<TraceLine> trace = ReadTrace(dir.path() / "trace.jsonl");
    ASSERT_GT(trace.size(), 500u);
    auto at = [&](long clock) -> const TraceLine& { return trace.at(clock - 1); };

    // Three kills in quick succession: 10 x 1 + 10 x 2 + 10 x 3, the rate at 4 after them.
    const TraceLine& afterKills = at(200);
    EXPECT_EQ(afterKills.Number("kills"), 3);
    EXPECT_EQ(afterKills.Number("score"), 60);
    EXPECT_EQ(afterKills.Number("rate"), 4);
    // The food was pulled in and eaten: 30 love points, nothing left lying.
    EXPECT_EQ(afterKills.Number("food"), 0);
    EXPECT_EQ(afterKills.Number("love"), 30);
    // The lances lie where the piñatas fell; tavik's slot is full, so they stay.
    EXPECT_EQ(afterKills.Number("weapons"), 3);
    EXPECT_NE(afterKills.Text("vorsk").find("\"weapon\":null"), std::string::npos);
    // vorsk took one...
    const TraceLine& armed = at(380);
    EXPECT_EQ(armed.Number("weapons"), 2);
    EXPECT_NE(armed.Text("vorsk").find("\"weapon\":\"reedLance\""), std::string::npos)
        << armed.Text("vorsk");
    // ...and, after a second of holding the right button, threw it away again.
    const TraceLine& thrown = at(470);
    EXPECT_EQ(thrown.Number("weapons"), 3);
    EXPECT_NE(thrown.Text("vorsk").find("\"weapon\":null"), std::string::npos)
        << thrown.Text("vorsk");
    EXPECT_NE(thrown.Text("tavik").find("\"weapon\":\"needleStream\""), std::string::npos);
    EXPECT_GT(NonBlankFraction(ReadPng(Shot(620))), 0.5);
}

// A stage that clears itself: its clear rule comes while no enemy is on the field. The result
// screen leads back to the stage select, through the stage's win story when it names one, and
// stage 2 is now open there: the next-stage arrow and Start! enter stage2_normal. The play is
// filed as cleared.
TEST_F(MainGame, AClearedStageFilesItsClearAndOpensTheNextStage) {
    Overlay("data\\storyShow\\testWin.txt",
            test::CrLf({"#USE_FIELD", "qeuCall", "#NEW_STORYSHOWSCRIPT", "TIME = 60",
                        "COMMAND = 500", "SCENE = 10", "", ""}));
    for (const bool story : {false, true}) {
        SCOPED_TRACE(story ? "with a win story" : "without a win story");
        std::filesystem::remove(dir.path() / "scoreNote.dat");
        std::vector<std::string> stage = {"#USE_FIELD",
                                          "stage1_reedmoor",
                                          "#NEW_STAGESCRIPT",
                                          "TIME = 30",
                                          "COMMAND = 500",
                                          "1",
                                          "",
                                          ""};
        if (story) stage.insert(stage.begin(), {"#USE_WIN_STORYSHOW", "testWin"});
        Overlay("data\\gameDetail\\stage\\stage1_normal.txt", test::CrLf(stage));
        const std::string script = TO_THE_STAGE_SELECT
            "380 mouse 512 630\n381 down left\n383 up left\n400 mouse -100 -100\n"
            "2000 mouse 752 260\n2001 down left\n2003 up left\n"
            "2100 mouse 512 630\n2101 down left\n2103 up left\n2200 mouse -100 -100\n";
        const RunResult r = Run(script, 2400, {1900});
        ASSERT_EQ(r.exitCode, 0) << r.errorOutput;
        const std::vector<TraceLine> trace = ReadTrace(dir.path() / "trace.jsonl");
        ASSERT_GT(trace.size(), 100u);
        std::size_t decided = 0;
        while (decided < trace.size() && trace[decided].Number("outcome") == 0) ++decided;
        ASSERT_LT(decided, trace.size());
        EXPECT_EQ(trace[decided].Number("clock"), 30);
        EXPECT_EQ(trace[decided].Number("outcome"), 1);
        EXPECT_EQ(trace[decided].Number("clearRule"), 1);
        // The first stage's frames end, the stage select (and the story) come, then stage 2.
        std::size_t second = decided;
        while (second < trace.size() && trace[second].Text("stage") == "stage1_normal") ++second;
        ASSERT_LT(second, trace.size()) << "stage 2 was never entered";
        EXPECT_EQ(trace[second].Text("stage"), "stage2_normal");
        EXPECT_EQ(trace[second].Number("clock"), 1);
        const long left = trace[second - 1].Number("frame");
        EXPECT_GT(left - trace[decided].Number("frame"), 1200);  // the result screen's course
        EXPECT_GT(NonBlankFraction(ReadPng(Shot(1900))), 0.5);   // the stage select

        const Filed filed = ReadRecord(dir.path(), 0);
        EXPECT_EQ(filed.used, 1);
        EXPECT_EQ(filed.name, "stage1_normal");
        EXPECT_EQ(filed.cleared, 1);
        EXPECT_EQ(filed.score, 0);
        EXPECT_EQ(ReadRecord(dir.path(), 1).used, 0);
    }
}

// --stage plays one stage file on its own and ends with its outcome: one line on standard output
// and the exit status (0 cleared, 3 failed, 4 when the run ends first).
TEST_F(MainGame, AStageRunPrintsItsOutcomeAndExitsWithIt) {
    Overlay("data\\gameDetail\\stage\\stage1_normal.txt",
            test::CrLf({"#USE_FIELD", "stage1_reedmoor", "#NEW_STAGESCRIPT", "TIME = 30",
                        "COMMAND = 500", "1", "", ""}));
    // Not a name the stage select builds: played all the same.
    Overlay("data\\gameDetail\\stage\\arena.txt",
            test::CrLf({"#OK_USE_PLAYER_VORSK", "#NEW_STAGESCRIPT", "TIME = 10", "COMMAND = 500",
                        "1", "", ""}));
    // vorsk alone, led off the screen by the mouse: it lingers there until it falls. (The file
    // replaces the shipped one in this tree only.)
    Overlay("data\\gameDetail\\stage\\stage1_hard.txt", test::CrLf({"#OK_USE_PLAYER_VORSK"}));
    Overlay("away.txt", "1 mouse -300 -300\n");
    struct Case {
        std::string stage;
        int laps;
        int frames;
        int status;
        std::vector<std::string> lines;  // their starts
    };
    const Case cases[] = {
        {"stage1_normal",
         1,
         3000,
         0,
         {"stage=stage1_normal outcome=cleared score=0 kills=0 frames=30"}},
        {"arena", 1, 3000, 0, {"stage=arena outcome=cleared"}},
        {"stage1_easy_nothing",
         1,
         200,
         4,
         {"stage=stage1_easy_nothing outcome=unfinished score=0"}},
        {"stage1_hard", 1, 5000, 3, {"stage=stage1_hard outcome=failed"}},
        // A list is played in turn, lap after lap, a line a stage.
        {"arena,stage1_normal",
         2,
         8000,
         0,
         {"stage=arena outcome=cleared", "stage=stage1_normal outcome=cleared",
          "stage=arena outcome=cleared", "stage=stage1_normal outcome=cleared"}},
        // One failed stage fails the run, whatever comes after it.
        {"stage1_hard,arena",
         1,
         8000,
         3,
         {"stage=stage1_hard outcome=failed", "stage=arena outcome=cleared"}},
        // Endless laps end with the run: the stage under way is unfinished.
        {"arena", 0, 3500, 4, {"stage=arena outcome=cleared", "stage=arena outcome=cleared"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stage);
        std::string out;
        std::vector<std::string> args = {
            "--headless", "--root",   dir.path().string(),      "--seed",
            "3",          "--frames", std::to_string(c.frames), "--stage",
            c.stage,      "--laps",   std::to_string(c.laps)};
        if (c.stage.rfind("stage1_hard", 0) == 0) {
            args.insert(args.end(), {"--input", (dir.path() / "away.txt").string()});
        }
        const RunResult r = RunProgram(MF_GAME_BINARY, args, &out);
        EXPECT_EQ(r.exitCode, c.status) << r.errorOutput;
        std::vector<std::string> lines;
        std::istringstream in(out);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        if (c.laps == 0) {
            // As many laps as the frames allowed, then the unfinished one.
            ASSERT_GE(lines.size(), c.lines.size() + 1) << out;
            EXPECT_NE(lines.back().find("outcome=unfinished"), std::string::npos) << out;
            lines.resize(c.lines.size());
        }
        ASSERT_EQ(lines.size(), c.lines.size()) << out;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            EXPECT_EQ(lines[i].rfind(c.lines[i], 0), 0u) << out;
        }
    }
    // The play was filed like any other.
    EXPECT_EQ(ReadRecord(dir.path(), 0).name, "stage1_normal");
    EXPECT_EQ(ReadRecord(dir.path(), 0).cleared, 1);
}

// Each stage of a list plays as it would alone with the same seed: it starts from the same random
// numbers, and the automated player starts it afresh, whatever the stage before left behind. So
// every lap of a long soak plays the same games.
TEST_F(MainGame, EachStageOfAListPlaysAsItWouldAlone) {
    // The shipped stage1_easy's first frames (its heroes, weapons and first newts), cleared once
    // no creature is left after that.
    const std::string easy = test::ReadFile(DataDir() / "gameDetail" / "stage" / "stage1_easy.txt");
    auto cut = [&](int until) {
        std::string stage = easy.substr(0, easy.find("#NEW_STAGESCRIPT"));
        for (std::size_t at = easy.find("#NEW_STAGESCRIPT"); at != std::string::npos;) {
            const std::size_t next = easy.find("#NEW_STAGESCRIPT", at + 1);
            const std::string command =
                easy.substr(at, next == std::string::npos ? next : next - at);
            const std::size_t time = command.find("TIME = ");
            if (time != std::string::npos && std::stoi(command.substr(time + 7)) <= until) {
                stage += command;
            }
            at = next;
        }
        return stage + test::CrLf({"#NEW_STAGESCRIPT", "TIME = " + std::to_string(until),
                                   "COMMAND = 500", "1", "", ""});
    };
    Overlay("data\\gameDetail\\stage\\brief.txt", cut(900));
    Overlay("data\\gameDetail\\stage\\skirmish.txt", cut(500));

    // Each stage's trace lines, without the run's frame number.
    auto stagesPlayed = [&](const std::string& list) {
        const std::filesystem::path trace = dir.path() / "list_trace.jsonl";
        std::string out;
        const RunResult r =
            RunProgram(MF_GAME_BINARY,
                       {"--headless", "--root", dir.path().string(), "--seed", "4", "--frames",
                        "20000", "--autoplay", "--stage", list, "--trace", trace.string()},
                       &out);
        EXPECT_EQ(r.exitCode, 0) << r.errorOutput << out;
        std::vector<std::vector<std::string>> stages;
        std::ifstream in(trace);
        long lastClock = -1;
        for (std::string line; std::getline(in, line);) {
            const std::size_t clock = line.find("\"clock\":");
            if (clock == std::string::npos) continue;
            const long at = std::stol(line.substr(clock + 8));
            if (at < lastClock || stages.empty()) stages.emplace_back();
            lastClock = at;
            stages.back().push_back(line.substr(clock));
        }
        return stages;
    };
    const auto alone = stagesPlayed("brief");
    ASSERT_EQ(alone.size(), 1u);
    ASSERT_GT(alone[0].size(), 900u);
    EXPECT_EQ(alone[0].back().find("\"kills\":0,"), std::string::npos);  // it fought
    const auto list = stagesPlayed("brief,skirmish,brief");
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0], alone[0]);
    EXPECT_EQ(list[2], alone[0]);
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
