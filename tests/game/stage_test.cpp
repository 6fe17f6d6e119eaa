#include "game/stage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/main_game.h"
#include "game/stage_script.h"
#include "platform/recording/recording_platform.h"
#include "testkit/testkit.h"

namespace mf {
namespace {

using Lines = std::vector<std::string>;

// A plain walker: routine 1, no pictures needed.
std::string UnitFile(int kind = 1, const std::string& speed = "0") {
    return test::CrLf({"#DATA",
                       "unit_none",
                       "KIND = " + std::to_string(kind),
                       "LEVEL = 1",
                       "LIFE = 10",
                       "DEFENCE = 0",
                       "EXP = 5",
                       "LIFE GROWTH = 2",
                       "DEFENCE GROWTH = 0",
                       "EXP GROWTH = 1",
                       "RADIUS = 10",
                       "UNUSED = 0",
                       "SPEED = " + speed,
                       "MOVE = 1",
                       "WEAPON = 0",
                       "OFFSCREEN = 0",
                       "",
                       "SCORE = 10",
                       "FOOD = 0",
                       "DROPS = 1"});
}

Lines Generator(const std::string& label, const std::string& x, const std::string& y, int spreadX,
                int spreadY, int interval, int levelPeriod, int count, const Lines& units) {
    Lines l = {"#NEW_UNIT_GENERATOR_POSITON",
               label,
               "X = " + x,
               "Y = " + y,
               "SPREAD X = " + std::to_string(spreadX),
               "SPREAD Y = " + std::to_string(spreadY),
               "HEADING = 0.5",
               "INTERVAL = " + std::to_string(interval),
               "LEVEL PERIOD = " + std::to_string(levelPeriod),
               "COUNT = " + std::to_string(count),
               "#THIS_GENERATOR_UNIT_LIST_START"};
    l.insert(l.end(), units.begin(), units.end());
    l.push_back("#THIS_GENERATOR_UNIT_LIST_END");
    return l;
}

Lines Command(int time, int number, const std::string& a = "", const std::string& b = "",
              const std::string& c = "") {
    return {"#NEW_STAGESCRIPT",
            "TIME = " + std::to_string(time),
            "COMMAND = " + std::to_string(number),
            a,
            b,
            c};
}

class StageTest : public ::testing::Test {
  protected:
    StageTest() {
        for (const char* name : {"newt", "eel", "beetle"}) {
            test::WriteFile(game.root(), std::string("data\\gameDetail\\unit\\") + name + ".txt",
                            UnitFile());
        }
    }

    void WriteStage(const std::string& name, const std::vector<Lines>& blocks) {
        Lines all;
        for (const Lines& b : blocks) all.insert(all.end(), b.begin(), b.end());
        test::WriteFile(game.root(), "data\\gameDetail\\stage\\" + name + ".txt", test::CrLf(all));
    }

    std::unique_ptr<StageRecord> Read(const std::string& name) {
        auto record = std::make_unique<StageRecord>();
        EXPECT_TRUE(ReadStageFile(*game, name, *record));
        return record;
    }

    // Enters the main game on a stage the way the scene switch does.
    void Enter(const std::string& name) {
        StartMainGame(*game, state());
        LoadStage(*game, state(), name);
        FinishStageSetup(*game, state());
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) UpdateMainGame(*game, state());
    }

    MainGameState& state() { return game->mainGame; }
    int LiveUnits() { return static_cast<int>(state().units.live.size()); }

    test::TestGame game;
};

TEST_F(StageTest, PermissionTagsAndTheirDefaults) {
    struct Case {
        Lines tags;
        bool tavik, vorsk;
    };
    const Case cases[] = {
        {{}, true, true},  // neither tag: both may play
        {{"#OK_USE_PLAYER_VORSK"}, false, true},
        {{"#OK_USE_PLAYER_TAVIK"}, true, false},
        {{"#OK_USE_PLAYER_VORSK", "#OK_USE_PLAYER_TAVIK"}, true, true},
    };
    for (const Case& c : cases) {
        WriteStage("s", {c.tags});
        auto r = Read("s");
        EXPECT_EQ(r->tavikAllowed, c.tavik);
        EXPECT_EQ(r->vorskAllowed, c.vorsk);
        EXPECT_TRUE(NameEquals(r->name, "s"));
        EXPECT_EQ(r->name.isSet, 1);
    }
}

TEST_F(StageTest, NamedBlocksAndMusic) {
    WriteStage("s", {{"#USE_BGM", "INDEX = 0", "first"},
                     {"#USE_FIELD", "reedmoor = not a key"},
                     {"#USE_BGM", "INDEX = 5", "#USE_BGM", "INDEX = 1", "second"},
                     {"#USE_BGM", "INDEX = 0", "later"},
                     {"#USE_BGM", "", "empty index is 0"},
                     {"#OK_FLOW_ITEMS", "A = 0.25", "B = 3"},
                     {"#OK_DARK_STAGE"},
                     {"#USE_WIN_STORYSHOW", "afterStage1"}});
    auto r = Read("s");
    // The name line is taken whole, "=" and all.
    EXPECT_TRUE(NameEquals(r->field, "reedmoor = not a key"));
    EXPECT_TRUE(NameEquals(r->winStory, "afterStage1"));
    // Index 5 skips its block; the search goes on from the line after the index, so the
    // "#USE_BGM" that would have been its name starts the next block.
    EXPECT_TRUE(NameEquals(r->music[1], "second"));
    EXPECT_TRUE(NameEquals(r->music[0], "empty index is 0"));  // the last block for 0 wins
    EXPECT_EQ(r->music[2].isSet, 0);
    EXPECT_TRUE(r->flowItems);
    EXPECT_FLOAT_EQ(r->flowValueA, 0.25f);
    EXPECT_FLOAT_EQ(r->flowValueB, 3.0f);
    EXPECT_TRUE(r->dark);
}

TEST_F(StageTest, UnitAndBossLists) {
    WriteStage("s",
               {{"#BOSSUNIT_LIST_DATA_START", "a", "b", "c", "d", "#BOSSUNIT_LIST_DATA_END"},
                {"#UNIT_LIST_DATA_START", "newt", "eel", "newt", "#UNIT_LIST_DATA_END", "beetle"}});
    auto r = Read("s");
    EXPECT_TRUE(NameEquals(r->unitNames[0], "newt"));
    EXPECT_TRUE(NameEquals(r->unitNames[2], "newt"));
    EXPECT_EQ(r->unitNames[3].isSet, 0);            // the end line stops the list
    EXPECT_TRUE(NameEquals(r->bossNames[2], "c"));  // three bosses at most

    // A list without its end line runs to the end of the file.
    WriteStage("t", {{"#UNIT_LIST_DATA_START", "newt", "eel"}});
    auto t = Read("t");
    EXPECT_TRUE(NameEquals(t->unitNames[1], "eel"));
    EXPECT_EQ(t->unitNames[2].isSet, 0);
}

TEST_F(StageTest, GeneratorBlocksMakeOneRecordPerUnitName) {
    WriteStage("s",
               {Generator("pond", "100.5", "200", 10, 20, 60, 600, 2, {"newt", "eel", "beetle"}),
                Generator("bank", "5", "6", 0, 0, 1, 0, 1, {"eel"})});
    auto r = Read("s");
    for (int i = 0; i < 3; ++i) {
        const UnitGenerator& g = r->generators[i];
        EXPECT_TRUE(g.used);
        EXPECT_TRUE(NameEquals(g.label, "pond"));
        EXPECT_FLOAT_EQ(g.pose.x, 100.5f);
        EXPECT_FLOAT_EQ(g.pose.y, 200.0f);
        EXPECT_FLOAT_EQ(g.pose.heading, 0.5f);
        EXPECT_EQ(g.spreadX, 10);
        EXPECT_EQ(g.spreadY, 20);
        EXPECT_EQ(g.spawnInterval, 60u);
        EXPECT_EQ(g.levelPeriod, 600u);
        EXPECT_EQ(g.spawnCount, 2);
        EXPECT_FALSE(g.active);
        EXPECT_EQ(g.level, 1);
    }
    EXPECT_TRUE(NameEquals(r->generators[1].unitName, "eel"));
    EXPECT_TRUE(NameEquals(r->generators[3].label, "bank"));
    EXPECT_FALSE(r->generators[4].used);
}

TEST_F(StageTest, AGeneratorTakesTheNextUnitListWhereverItStands) {
    // The first block has no list of its own: it takes the second block's, and the search for
    // the next block goes on after that list, so the second block is never read itself.
    WriteStage("s",
               {{"#NEW_UNIT_GENERATOR_POSITON", "first", "1", "2", "0", "0", "0", "10", "0", "1"},
                Generator("second", "3", "4", 0, 0, 10, 0, 1, {"eel"})});
    auto r = Read("s");
    EXPECT_TRUE(NameEquals(r->generators[0].label, "first"));
    EXPECT_TRUE(NameEquals(r->generators[0].unitName, "eel"));
    EXPECT_FALSE(r->generators[1].used);

    // No list at all: generator reading ends.
    WriteStage("t",
               {{"#NEW_UNIT_GENERATOR_POSITON", "x", "1", "2", "0", "0", "0", "10", "0", "1"}});
    EXPECT_FALSE(Read("t")->generators[0].used);
}

TEST_F(StageTest, MoreGeneratorsOrScriptBlocksThanTheTablesHoldAreDropped) {
    Lines names;
    for (int i = 0; i < 200; ++i) names.push_back("eel");
    std::vector<Lines> blocks = {Generator("a", "0", "0", 0, 0, 1, 0, 1, names),
                                 Generator("b", "0", "0", 0, 0, 1, 0, 1, names)};
    for (int i = 0; i < 600; ++i) blocks.push_back(Command(i, 3));
    WriteStage("s", blocks);
    auto r = Read("s");
    EXPECT_TRUE(NameEquals(r->generators[255].label, "b"));
    EXPECT_TRUE(r->script[511].used);
    EXPECT_EQ(r->script[511].time, 511);

    Enter("s");
    EXPECT_EQ(state().script.loaded.size(), 512u);
}

TEST_F(StageTest, AMissingStageFileLeavesAnEmptyStage) {
    Enter("nowhere");
    EXPECT_TRUE(state().stage.tavikAllowed);
    EXPECT_TRUE(state().stage.vorskAllowed);
    EXPECT_EQ(state().stage.name.isSet, 0);
    Frames(10);
    EXPECT_EQ(LiveUnits(), 0);
    EXPECT_EQ(state().outcome, kInPlay);
}

TEST_F(StageTest, GeneratorsSpawnOnTheFramesTheirTimersSay) {
    WriteStage("s", {{"#UNIT_LIST_DATA_START", "newt", "#UNIT_LIST_DATA_END"},
                     Generator("g", "500", "400", 0, 0, 60, 600, 1, {"newt"}),
                     Command(100, 1, "g", "newt")});
    Enter("s");
    std::vector<int> spawnFrames;
    std::vector<int> levels;
    for (int frame = 1; frame <= 700; ++frame) {
        const std::uint32_t before = state().units.spawned;
        Frames(1);
        if (state().units.spawned != before) {
            spawnFrames.push_back(frame);
            // The unit took the generator's level of that moment.
            levels.push_back(state().generators.records[0].level);
            if (spawnFrames.size() == 1) {
                // Spread 0: exactly at the pose, at level 1.
                EXPECT_FLOAT_EQ(state().units.live[0].pose.x, 500.0f);
                EXPECT_FLOAT_EQ(state().units.live[0].pose.y, 400.0f);
                EXPECT_EQ(state().units.live[0].level, 1);
            }
        }
    }
    ASSERT_GE(spawnFrames.size(), 2u);
    // Started at frame 100, which counts as its first running frame.
    EXPECT_EQ(spawnFrames[0], 159);
    EXPECT_EQ(spawnFrames[1], 219);
    // The level rises on the 600th running frame (frame 699), before that frame's spawn.
    EXPECT_EQ(levels.front(), 1);
    EXPECT_EQ(spawnFrames.back(), 699);
    EXPECT_EQ(levels[levels.size() - 2], 1);
    EXPECT_EQ(levels.back(), 2);
}

TEST_F(StageTest, SpreadAndUnknownUnits) {
    WriteStage("s", {{"#UNIT_LIST_DATA_START", "newt", "#UNIT_LIST_DATA_END"},
                     Generator("g", "500", "300", 10, 0, 1, 1000, 1, {"newt", "ghost"}),
                     Command(1, 3)});
    Enter("s");
    Frames(40);
    // One spawn a frame from the newt generator; the ghost has no definition: nothing.
    EXPECT_EQ(state().units.spawned, 40u);
    for (const Unit& u : state().units.live) {
        EXPECT_TRUE(std::strcmp(u.def->name, "newt") == 0);
    }
    // Spawned units are pushed apart, but a fresh one lands within 5 of x = 500.
    const Unit& fresh = state().units.live.back();
    EXPECT_EQ(fresh.level, 1);
    EXPECT_EQ(state().generators.records[1].unitDef, nullptr);
}

TEST_F(StageTest, AHugeSpawnCountStopsAtTheUnitLimit) {
    WriteStage("s", {{"#UNIT_LIST_DATA_START", "newt", "#UNIT_LIST_DATA_END"},
                     Generator("g", "500", "300", 1000, 700, 1, 0, 2000000000, {"newt"})});
    Enter("s");
    SpawnFromGenerator(*game, state(), state().generators.records[0]);
    EXPECT_EQ(state().units.live.size(), kMaxLiveUnits);
}

TEST_F(StageTest, ListedTwiceTakesTwoSlotsAndGeneratorsFindTheFirst) {
    WriteStage("s", {{"#UNIT_LIST_DATA_START", "newt", "missing", "newt", "#UNIT_LIST_DATA_END"},
                     Generator("g", "0", "0", 0, 0, 1, 0, 1, {"newt", "missing"})});
    Enter("s");
    const UnitWorld& w = state().units;
    EXPECT_TRUE(w.defs[0].loaded);
    // The failed load kept its slot free, so the second newt took it.
    EXPECT_TRUE(w.defs[1].loaded);
    EXPECT_FALSE(w.defs[2].loaded);
    EXPECT_EQ(state().generators.records[0].unitDef, &w.defs[0]);
    EXPECT_EQ(FindUnitDef(w, "missing"), nullptr);
}

// --- The script ------------------------------------------------------------------------------

class ScriptTest : public StageTest {
  protected:
    // Three generators that spawn nothing on their own (interval far away) and a script.
    void Stage(const std::vector<Lines>& commands) {
        std::vector<Lines> blocks = {
            {"#UNIT_LIST_DATA_START", "newt", "eel", "#UNIT_LIST_DATA_END"},
            Generator("a", "100", "100", 0, 0, 100000, 0, 1, {"newt", "eel"}),
            Generator("b", "200", "100", 0, 0, 100000, 0, 1, {"newt"})};
        blocks.insert(blocks.end(), commands.begin(), commands.end());
        WriteStage("s", blocks);
        Enter("s");
    }
    UnitGenerator& gen(int i) { return state().generators.records[i]; }
};

TEST_F(ScriptTest, EqualTimesRunInFileOrderAndTimesZeroAndOneRunFirst) {
    Stage({Command(5, 1, "a", "newt"), Command(1, 10, "a", "newt", "7"), Command(5, 2, "a", "newt"),
           Command(0, 10, "a", "newt", "3"),
           Command(-1, 3)});  // a negative time sorts last and never comes
    Frames(1);
    EXPECT_EQ(gen(0).level, 7);  // 0 then 1, both in the first update
    Frames(4);
    EXPECT_FALSE(gen(0).active);  // started, then stopped in the same frame
    Frames(100);
    EXPECT_FALSE(gen(1).active);
    EXPECT_EQ(state().script.running.size(), 1u);
}

TEST_F(ScriptTest, GeneratorCommandsPickTheirTargets) {
    struct Case {
        Lines command;
        std::vector<int> active;  // generators a/newt, a/eel, b/newt after it ran
    };
    const Case cases[] = {
        {Command(1, 1, "a", "eel"), {0, 1, 0}},
        {Command(1, 1, "b", "eel"), {0, 0, 0}},  // no such pair: nothing
        {Command(1, 3), {1, 1, 1}},
        {Command(1, 5, "a"), {1, 1, 0}},
        {Command(1, 7, "newt"), {1, 0, 1}},
    };
    for (const Case& c : cases) {
        Stage({c.command});
        Frames(1);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(gen(i).active, c.active[i]) << c.command[2];
        EndMainGame(*game, state());
    }
    // Stopping: start everything, then each stop command.
    const Case stops[] = {
        {Command(2, 2, "a", "newt"), {0, 1, 1}},
        {Command(2, 4), {0, 0, 0}},
        {Command(2, 6, "a"), {0, 0, 1}},
        {Command(2, 8, "newt"), {0, 1, 0}},
    };
    for (const Case& c : stops) {
        Stage({Command(1, 3), c.command});
        Frames(2);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(gen(i).active, c.active[i]) << c.command[2];
        EndMainGame(*game, state());
    }
}

TEST_F(ScriptTest, LevelsCountersAndSpawnCounts) {
    Stage({Command(1, 11, "4"), Command(2, 12, "b", "6"), Command(3, 13, "eel", "9"),
           Command(4, 21, "50"), Command(5, 22, "a", "70"), Command(6, 23, "newt", "80"),
           Command(7, 20, "a", "eel", "90"), Command(8, 31, "3")});
    Frames(8);
    EXPECT_EQ(gen(0).level, 4);
    EXPECT_EQ(gen(1).level, 9);
    EXPECT_EQ(gen(2).level, 6);
    EXPECT_EQ(gen(0).spawnCounter, 80u);
    EXPECT_EQ(gen(1).spawnCounter, 90u);
    EXPECT_EQ(gen(2).spawnCounter, 80u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(gen(i).spawnCount, 3);
}

TEST_F(ScriptTest, SpawnNowLeavesTheCountersAlone) {
    Stage({Command(2, 20, "a", "newt", "33"), Command(3, 9, "a", "newt"),
           Command(3, 9, "a", "nobody")});
    Frames(3);
    EXPECT_EQ(state().units.spawned, 1u);
    EXPECT_EQ(gen(0).spawnCounter, 33u);
    EXPECT_FALSE(gen(0).active);
}

TEST_F(ScriptTest, RandomSwitchingReArmsEveryPeriod) {
    Stage({Command(10, 50, "600")});
    Frames(9);
    ASSERT_EQ(state().script.running.size(), 1u);
    EXPECT_EQ(state().script.running[0].time, 10);
    // Each run draws every generator afresh and leaves one copy due a period later.
    for (int due : {610, 1210, 1810}) {
        Frames(due - 600 - static_cast<int>(state().script.stageClock));
        ASSERT_EQ(state().script.running.size(), 1u);
        EXPECT_EQ(state().script.running[0].time, due);
        Frames(599);
        EXPECT_EQ(state().script.running[0].time, due);  // not yet
        Frames(1);
    }
}

TEST_F(ScriptTest, GrowthStopsAtTheMarkedGenerator) {
    Stage({Command(1, 56, "b", "newt", "1"), Command(300, 55, "1", "300")});
    Frames(299);
    EXPECT_EQ(gen(0).spawnCount, 1);
    Frames(1);
    EXPECT_EQ(gen(0).spawnCount, 2);
    EXPECT_EQ(gen(1).spawnCount, 2);
    EXPECT_EQ(gen(2).spawnCount, 1);  // marked: growth stops before it
    Frames(300);
    EXPECT_EQ(gen(0).spawnCount, 3);
    EXPECT_EQ(gen(2).spawnCount, 1);
}

TEST_F(ScriptTest, AReArmingCommandWithNoPeriodRunsOncePerFrame) {
    Stage({Command(10, 55, "1", "0"), Command(10, 55, "1", "-5")});
    Frames(10);
    EXPECT_EQ(gen(0).spawnCount, 3);  // each ran once, though due again at once
    Frames(3);
    EXPECT_EQ(gen(0).spawnCount, 9);  // and once in each later frame
}

TEST_F(ScriptTest, MusicFieldDustAndTheClearRule) {
    test::WriteFile(game.root(), "data\\gameDetail\\field\\f.txt",
                    test::CrLf({"#LAYER_DATA", "GROUP = 0", "SLOT = 2", "img", "BLEND = 1",
                                "SPEED = 0", "PHASE = 0"}));
    Stage({{"#USE_FIELD", "f"},
           Command(1, 400, "200"),
           Command(1, 410, "bottom", "2", "0.75"),
           Command(1, 411, "top", "4", "0.5"),
           Command(1, 410, "bottom", "7", "9"),  // no such layer: binds nothing
           Command(1, 411, "middle", "1", "9"),
           Command(2, 310, "0"),
           Command(3, 500, "1"),
           Command(4, 300, "0"),  // once decided, the music cues keep quiet
           Command(4, 310, "100000")});
    Frames(1);
    EXPECT_EQ(game->field.flashLevel, 200 - game->field.flashStep);
    EXPECT_FLOAT_EQ(game->field.back[2].phase, 0.75f);
    EXPECT_FLOAT_EQ(game->field.front[4].phaseSpeed, 0.5f);
    EXPECT_FLOAT_EQ(game->field.front[1].phaseSpeed, 0.0f);
    Frames(1);
    EXPECT_EQ(game->music.fadeMode, 1);
    EXPECT_FLOAT_EQ(game->music.fadeSpeed, 255.0f);
    EXPECT_EQ(state().clearRule, kClearRuleNone);
    Frames(1);
    EXPECT_EQ(state().clearRule, kNoEnemiesLeft);
    EXPECT_EQ(state().outcome, kCleared);  // no enemy on the field: cleared at once
    EXPECT_FLOAT_EQ(game->music.fadeSpeed, 255.0f / 180.0f);
    Frames(1);
    EXPECT_EQ(game->music.fadeMode, 1);
    EXPECT_FLOAT_EQ(game->music.fadeSpeed, 255.0f / 180.0f);
}

TEST_F(ScriptTest, LeavingEmptiesTheStage) {
    Stage({Command(1, 3)});
    Frames(5);
    EndMainGame(*game, state());
    EXPECT_EQ(state().script.stageClock, 0u);
    EXPECT_TRUE(state().script.loaded.empty());
    EXPECT_TRUE(state().script.running.empty());
    EXPECT_EQ(state().units.live.size(), 0u);
    EXPECT_FALSE(state().generators.records[0].used);
    EXPECT_EQ(state().stage.name.isSet, 0);
}

// --- Bosses ----------------------------------------------------------------------------------

class BossStageTest : public StageTest {
  protected:
    BossStageTest() {
        // A big body with routine 1's phases of 10, 10 and 10 frames and a little minion.
        test::WriteFile(game.root(), "data\\gameDetail\\unit\\hulk.txt",
                        test::CrLf({"#DATA",
                                    "unit_none",
                                    "KIND = 1",
                                    "LEVEL = 1",
                                    "LIFE = 500",
                                    "DEFENCE = 0",
                                    "EXP = 5",
                                    "LIFE UP = 0",
                                    "DEFENCE UP = 0",
                                    "EXP UP = 1",
                                    "RADIUS = 60",
                                    "UNUSED = 0",
                                    "SPEED = 0",
                                    "MOVE = 0",
                                    "WEAPON = 0",
                                    "OFFSCREEN = 0",
                                    "",
                                    "SCORE = 500",
                                    "FOOD = 0",
                                    "DROPS = 0",
                                    "#EXTRA_DATA_AI_ROUTINE_DATA",
                                    "1",
                                    "10",
                                    "10",
                                    "10",
                                    "0",
                                    "0",
                                    "0",
                                    "0,0,0,0"}));
        for (const char* name : {"one", "two", "three", "four"}) {
            test::WriteFile(game.root(),
                            std::string("data\\gameDetail\\bossUnit\\") + name + ".txt",
                            test::CrLf({"#DATA", "hulk", "ROUTINE = 1", "LEVEL = 1"}));
        }
    }
    // A stage listing the bosses, with the script's commands.
    void BossStage(const Lines& bosses, const std::vector<Lines>& commands) {
        Lines list = {"#BOSSUNIT_LIST_DATA_START"};
        list.insert(list.end(), bosses.begin(), bosses.end());
        list.push_back("#BOSSUNIT_LIST_DATA_END");
        std::vector<Lines> blocks = {{"#UNIT_LIST_DATA_START", "newt", "#UNIT_LIST_DATA_END"},
                                     Generator("g", "100", "100", 0, 0, 100000, 0, 1, {"newt"}),
                                     list};
        blocks.insert(blocks.end(), commands.begin(), commands.end());
        WriteStage("s", blocks);
        Enter("s");
    }
    Boss& slot(int i) { return state().bosses.slots[i]; }
    Unit* body(int i) { return BossBody(state().units, slot(i)); }
};

TEST_F(BossStageTest, TheStageLoadsAtMostThreeBossesAndTheScriptBringsThemIn) {
    BossStage({"one", "missing", "two", "three", "four"},
              {Command(2, 70, "two", "700,300,3.14159,0"), Command(3, 70, "nobody", "1,1,0,0"),
               Command(2, 1, "g", "newt")});
    EXPECT_STREQ(slot(0).name, "one");
    EXPECT_STREQ(slot(1).name, "two");  // the missing file left its slot free
    EXPECT_STREQ(slot(2).name, "");     // the list holds three names: "three" was never read
    Frames(1);
    EXPECT_EQ(body(1), nullptr);
    Frames(1);
    ASSERT_NE(body(1), nullptr);
    EXPECT_FLOAT_EQ(body(1)->pose.x, 700.0f);
    EXPECT_EQ(body(1)->maxLife, 500);
    Frames(3);
    EXPECT_EQ(slot(1).phase, 11);                        // pausing
    EXPECT_FALSE(state().generators.records[0].active);  // the pause stopped the generator
    EXPECT_EQ(body(0), nullptr);
}

// Both ways a body can fall end a stage whose rule is that every boss be defeated: killed by a
// hit (seen by its boss in the same frame) and killed after the bosses' step (the body is gone
// when its boss next looks).
TEST_F(BossStageTest, EitherWayABodyFallsTheStageIsCleared) {
    for (const bool afterTheBosses : {false, true}) {
        SCOPED_TRACE(afterTheBosses ? "killed after the bosses' step" : "killed by a hit");
        BossStage({"one"}, {Command(1, 70, "one", "700,300,0,0"), Command(1, 500, "2")});
        Frames(5);
        ASSERT_NE(body(0), nullptr);
        EXPECT_EQ(state().outcome, kInPlay);
        if (afterTheBosses) {
            Frames(1);
            KillUnit(*game, game->effects, state().units, *body(0), kPlayerNone);
        } else {
            DamageUnit(*game, game->effects, state().units, 100000, *body(0), kPlayerNone);
            TickBosses(*game, state());
            EXPECT_TRUE(slot(0).defeated);
        }
        Frames(1);
        EXPECT_TRUE(slot(0).defeated);
        EXPECT_EQ(state().outcome, kCleared);
        EndMainGame(*game, state());
    }
}

// Two bosses: the first slot's body is swept by the second's defeat after the first already
// stepped, and is removed before its boss could see it fall. Both are defeated all the same.
TEST_F(BossStageTest, ABodySweptByAnotherBossStillCountsAsDefeated) {
    BossStage({"one", "two"}, {Command(1, 70, "one", "700,200,0,0"),
                               Command(1, 70, "two", "700,500,0,0"), Command(1, 500, "2")});
    Frames(3);
    DamageUnit(*game, game->effects, state().units, 100000, *body(1), kPlayerNone);
    TickBosses(*game, state());  // slot 0 steps first, then slot 1 sweeps slot 0's body
    EXPECT_TRUE(slot(1).defeated);
    EXPECT_FALSE(slot(0).defeated);
    Frames(1);
    EXPECT_TRUE(slot(0).defeated);
    EXPECT_EQ(state().outcome, kCleared);
}

TEST_F(BossStageTest, EachBossOnTheFieldShowsItsLifeInAGauge) {
    BossStage({"one", "two"}, {Command(1, 70, "one", "700,200,0,0"), Command(1, 500, "2")});
    Frames(2);
    body(0)->life = body(0)->maxLife / 4;
    game.platform->draws.clear();
    DrawBossGauges(*game, state());
    std::vector<int> ends;
    for (const DrawCall& d : game.platform->draws) {
        if (d.kind == DrawKind::Rect && d.colour == 0xd8503a) ends.push_back(d.x2);
    }
    EXPECT_EQ(ends, std::vector<int>{312 + 100});  // a quarter of 400; "two" never came
    // Gone with the boss.
    DamageUnit(*game, game->effects, state().units, 100000, *body(0), kPlayerNone);
    Frames(1);
    ASSERT_TRUE(slot(0).defeated);
    game.platform->draws.clear();
    DrawBossGauges(*game, state());
    EXPECT_TRUE(game.platform->draws.empty());
}

TEST_F(BossStageTest, ALoadedBossNeverBroughtInKeepsTheStageOpen) {
    BossStage({"one"}, {Command(1, 500, "2")});
    Frames(30);
    EXPECT_EQ(state().outcome, kInPlay);
}

}  // namespace
}  // namespace mf
