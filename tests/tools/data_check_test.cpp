/*
 * Tests the data checker, which walks a game data tree and returns a Report holding a count of
 * files checked and problem strings of the form "relative/path: message". Most tests build a small
 * world of valid CR LF texts in a temporary directory. They write each faulty variant beside the
 * good files under its own name, run CheckDataTree once, and then look for an expected phrase
 * among that one file's problems. Good files must report nothing, so a check that fires on valid
 * data fails just as a check that misses a fault does. Edited derives every variant from a good
 * text by replacing, deleting or appending lines.
 */
#include "data_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "testkit/testkit.h"

namespace mf::datacheck {
namespace {

// Runs over the shipped repository data. The count guard fails the test if the walk found almost
// nothing, and each problem becomes its own failure, so all of them are listed in one run.
TEST(DataCheck, TheShippedDataIsClean) {
    const Report report = CheckDataTree(test::SourceDir());
    EXPECT_GT(report.filesChecked, 20);
    for (const std::string& p : report.problems) ADD_FAILURE() << p;
}

TEST(DataCheck, BrokenDescriptionsAreReported) {
    test::TempDir dir;
    const auto& root = dir.path();
    // A grid whose cells do not fit, one without its picture, and a good one.
    test::WriteFile(root, "data\\graphic\\div\\big.txt",
                    test::CrLf({"#DATA", "4", "4", "1", "32", "32"}));
    // The expected message reads 128 x 32 for this grid of 32 by 32 cells, so this 64 by 32
    // picture is too narrow to hold it.
    test::WritePng(root, "data\\graphic\\div\\big.png", 64, 32);
    // No lost.png is written, and its absence is what the missing-picture report names.
    test::WriteFile(root, "data\\graphic\\div\\lost.txt",
                    test::CrLf({"#DATA", "1", "1", "1", "8", "8"}));
    test::WriteFile(root, "data\\graphic\\div\\fine.txt",
                    test::CrLf({"#DATA", "3", "2", "2", "8", "8"}));
    test::WritePng(root, "data\\graphic\\div\\fine.png", 16, 16);
    // An animation with a bad loop mode, 0 ticks and 3 directions.
    test::WriteFile(
        root, "data\\graphic\\animation\\a.txt",
        test::CrLf({"#DATA", "6", "6", "1", "4", "4", "0", "2", "#DIR_DATA", "3", "0"}));
    test::WritePng(root, "data\\graphic\\animation\\a.png", 24, 4);
    // Music without its description, and a file with bare LF line ends.
    const auto ogg = test::MakeOgg(test::SineWave(440, 0.2, 4410, 44100, 1), 1, 44100);
    // A whole, valid stream with no song.txt beside it. The last expectation checks that it is not
    // also called cut short.
    test::WriteFile(root, "data\\audio\\bgm\\song.ogg", std::string(ogg.begin(), ogg.end()));
    // Bare LF line ends, unlike the CR LF that CrLf writes. The expected message counts lines from
    // 1.
    test::WriteFile(root, "data\\graphic\\div\\unix.txt", "#DATA\n1\n1\n1\n8\n8\n");
    // A RIFF/WAVE header followed by junk instead of chunks.
    test::WriteFile(root, "data\\audio\\se\\noise.wav", "RIFF????WAVEjunk");
    // 96 n's give a name one character past the 95 limit. The body is not a PNG, which is one
    // source of the generic does-not-decode report.
    test::WriteFile(root, "data\\graphic\\plain\\" + std::string(96, 'n') + ".png", "not a png");
    // Files cut short: their headers are sound, so only decoding them through finds it.
    auto cut = [&](const std::string& gamePath, std::size_t keep) {
        std::string relative = gamePath;
        // Game paths use backslashes. They become '/' so the path can be joined to root and the
        // written bytes read back.
        std::replace(relative.begin(), relative.end(), '\\', '/');
        const std::string bytes = test::ReadFile(root / relative);
        // substr clamps, so a keep larger than the file would keep all of it.
        test::WriteFile(root, gamePath, bytes.substr(0, keep));
    };
    test::WritePng(root, "data\\graphic\\plain\\cutPicture.png", 64, 64, 0x80402010u);
    // 60 bytes keep the PNG signature and header but cut off the image data, so only a full decode
    // can notice.
    cut("data\\graphic\\plain\\cutPicture.png", 60);
    // The first half of a valid Ogg stream. The expected report names its last page.
    test::WriteFile(root, "data\\audio\\bgm\\cutSong.ogg",
                    std::string(ogg.begin(), ogg.begin() + ogg.size() / 2));
    // A description is given so that truncation, not a missing description, is what this file
    // shows.
    test::WriteFile(root, "data\\audio\\bgm\\cutSong.txt", test::CrLf({"#DATA", "0"}));
    const auto wav = test::MakeWav(test::SineWave(440, 0.2, 4410, 44100, 1), 1, 44100);
    // 4410 mono 16-bit frames make a 'data' chunk of 4410 × 1 × 2 = 8820 bytes. The header still
    // declares that size after half the file is dropped.
    test::WriteFile(root, "data\\audio\\se\\cutSound.wav",
                    std::string(wav.begin(), wav.begin() + wav.size() / 2));

    const Report report = CheckDataTree(root);
    // Matches a substring in any reported problem, whatever its file, which is why most needles
    // include the file name.
    auto has = [&](const std::string& needle) {
        return std::any_of(
            report.problems.begin(), report.problems.end(),
            [&](const std::string& p) { return p.find(needle) != std::string::npos; });
    };
    EXPECT_TRUE(has("big.txt: cells need 128 x 32"));
    EXPECT_TRUE(has("lost.txt: its picture lost.png is missing"));
    // 'fine' appears in no message: 3 cells on a 2 by 2 grid of 8 by 8 cells fit its 16 by 16
    // picture.
    EXPECT_FALSE(has("fine"));
    EXPECT_TRUE(has("a.txt: ticks per frame"));
    EXPECT_TRUE(has("a.txt: loop mode 2"));
    EXPECT_TRUE(has("a.txt: direction count 3"));
    EXPECT_TRUE(has("song.ogg: has no description with a loop start"));
    EXPECT_TRUE(has("unix.txt: line 1 ends with a bare LF"));
    EXPECT_TRUE(has("noise.wav: not a playable WAV"));
    EXPECT_TRUE(has("longer than 95 characters"));
    EXPECT_TRUE(has("does not decode"));
    EXPECT_TRUE(has("cutPicture.png: the picture does not decode ("));
    EXPECT_TRUE(has("cutSong.ogg: is cut short: its last page"));
    EXPECT_TRUE(has("cutSound.wav: is cut short: its 'data' chunk says 8820 bytes"));
    // Problem paths use forward slashes. The complete song must not be reported as cut short.
    EXPECT_FALSE(has("data/audio/bgm/song.ogg: is cut short"));
}

// --- Stage and unit files ---------------------------------------------------------------------

using Lines = std::vector<std::string>;

// Builds one stage script block: the tag, TIME and COMMAND lines and three argument lines. "-"
// fills unused arguments, so every block has six lines.
Lines Command(int time, int number, const std::string& a, const std::string& b = "-",
              const std::string& c = "-") {
    return {"#NEW_STAGESCRIPT",
            "TIME = " + std::to_string(time),
            "COMMAND = " + std::to_string(number),
            a,
            b,
            c};
}

// Concatenates the line lists in the order given.
Lines Joined(std::initializer_list<Lines> parts) {
    Lines out;
    for (const Lines& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// A stage that uses every kind of reference correctly.
Lines GoodStage() {
    return Joined({
        {"A test stage: one generator of newts.",
         "#USE_FIELD",
         "marsh",
         "#USE_BGM",
         "TRACK = 0",
         "song",
         "#USE_WIN_STORYSHOW",
         "win",
         "#UNIT_LIST_DATA_START",
         "newt",
         "#UNIT_LIST_DATA_END",
         "#BOSSUNIT_LIST_DATA_START",
         "ogre",
         "#BOSSUNIT_LIST_DATA_END",
         "#NEW_UNIT_GENERATOR_POSITON",
         "west",
         "X = -20",
         "Y = 384",
         "SPREAD X = 0",
         "SPREAD Y = 200",
         "HEADING = 0",
         "SPAWN INTERVAL = 360",
         "LEVEL PERIOD = 1800",
         "SPAWN COUNT = 1",
         "#THIS_GENERATOR_UNIT_LIST_START",
         "newt",
         "#THIS_GENERATOR_UNIT_LIST_END"},
        Command(1, 300, "0"),
        Command(1, 100, "vorsk", "512,300,0,0"),
        Command(1, 110, "tavik", "bow"),
        Command(2, 1, "west", "newt"),
        Command(2, 5, "west"),
        Command(2, 7, "newt"),
        Command(2, 10, "west", "newt", "2"),
        Command(2, 20, "west", "newt", "30"),
        Command(2, 56, "west", "newt", "1"),
        Command(3, 50, "600"),
        Command(3, 55, "1", "300"),
        Command(4, 70, "ogre", "512,100,0,0"),
        Command(4, 410, "bottom", "2", "0.5"),
        Command(4, 411, "top", "0", "0.01"),
        Command(5, 460, "plop"),
        Command(6, 500, "2"),
    });
}

// A unit whose animation, weapon, effects and numbers all match what WriteStageWorld creates. Each
// unit case edits a single line of it.
Lines GoodUnit() {
    return {"A newt.",
            "#DATA",
            "unit_newt",
            "KIND = 1",
            "LEVEL = 1",
            "LIFE = 30",
            "DEFENCE = 0",
            "EXPERIENCE = 4",
            "LIFE GROWTH = 6",
            "DEFENCE GROWTH = 0",
            "EXPERIENCE GROWTH = 1",
            "RADIUS = 14",
            "UNUSED = 0",
            "SPEED = 0.9",
            "MOVEMENT ROUTINE = 10",
            "WEAPON ROUTINE = 0",
            "OFF SCREEN ROUTINE = 0",
            "bow",
            "SCORE = 10",
            "FOOD = 0",
            "DROP COUNT = 1",
            "#EXTRA_DATA_EFFECT",
            "newtAppear",
            "newtDeath",
            "#EXTRA_WEAPON_DROP_UNIT",
            "CHANCE = 0.25"};
}

// A boss body: a newt with routine phases of 60, 120 and 30 frames and a minion period.
Lines BossBody(const std::string& firstPhase, const std::string& period) {
    // Appends two AI routine blocks. Per the expected boss messages, firstPhase is read as phase
    // 0's length and period as the minion period.
    Lines l = GoodUnit();
    const Lines ai = {
        "#EXTRA_DATA_AI_ROUTINE_DATA", "1", firstPhase, "120", "30",   "0", "0", "0", "0,0,0,0",
        "#EXTRA_DATA_AI_ROUTINE_DATA", "2", "0",        "1",   period, "0", "0", "0", "0,0,0,0"};
    l.insert(l.end(), ai.begin(), ai.end());
    return l;
}

Lines GoodBoss() {
    return {"#DATA",
            "hulk",
            "ROUTINE = 10",
            "LEVEL = 2",
            "#PLUS_EXTRA_ANIMATION_DATA",
            "0",
            "unit_newt",
            "#PLUS_EXTRA_WEAPON_DATA",
            "0",
            "bow",
            "#PLUS_EXTRA_UNITDETAIL_DATA",
            "0",
            "newt"};
}

// The first line equal to `from` becomes `to` (no lines deletes it); an empty `from` appends.
Lines GoodWeapon() {
    // A weapon firing bullet arrow with a fan, an effect, a sound, item mark 1 and a reload. Every
    // name it uses exists in WriteStageWorld.
    return {"A bow.",
            "#DATA",
            "arrow",
            "INTERVAL = 30",
            "RANGE = 300",
            "SPREAD = 0.1",
            "EXP BASE = 30",
            "EXP UP = 10",
            "SHOT = 10",
            "#EXTRA_DATA_MULTIWAYSSHOT",
            "WAYS = 3",
            "STEP = 0.2",
            "#EXTRA_DATA_EFFECT",
            "newtAppear",
            "#EXTRA_DATA_SOUND",
            "plop",
            "#EXTRA_DATA_ITEM_MARK",
            "MARK = 1",
            "#EXTRA_DATA_USE_RELOAD",
            "RELOAD = 60",
            "MAGAZINE = 3"};
}

// A bullet with animation bullet_arrow that releases splinter, using only names that
// WriteStageWorld provides.
Lines GoodBullet() {
    return {"#DATA",
            "bullet_arrow",
            "RADIUS = 4",
            "UNUSED = 0",
            "SPEED = 6",
            "DAMAGE = 5",
            "GROWTH = 1",
            "LIFE = 60",
            "MOVE = 10",
            "HIT = 1",
            "#EXTRA_DATA_ROUTINE_DATA",
            "0",
            "0",
            "0",
            "0",
            "0.05",
            "0",
            "0",
            "#EXTRA_DATA_EXTRABULLET",
            "splinter",
            "ON EXPIRE = 1",
            "ON HIT = 0",
            "#EXTRA_DATA_EFFECT",
            "newtDeath",
            "#EXTRA_DATA_SOUND",
            "plop"};
}

// Replaces the first line equal to from with the lines of to, deletes that line when to is empty,
// and appends when from is empty. An absent from fails the test, and to is then appended so the
// case still runs. erase returns the position after the removed line, so the insert lands where
// that line stood.
Lines Edited(Lines lines, const std::string& from, const Lines& to) {
    auto at = from.empty() ? lines.end() : std::find(lines.begin(), lines.end(), from);
    EXPECT_TRUE(from.empty() || at != lines.end()) << "no line " << from;
    if (at != lines.end()) at = lines.erase(at);
    lines.insert(at, to.begin(), to.end());
    return lines;
}

// What a stage and its units refer to: field, music, story, sound, effects, animation, the boss
// and weapon folders.
void WriteStageWorld(const std::filesystem::path& root) {
    // marsh has its wall grid and dry does not, and bare.ogg has no description. Cases switch
    // names to these to draw each report.
    test::WriteFile(root, "data\\gameDetail\\field\\marsh.txt",
                    test::CrLf({"#LAYER_DATA", "0", "0", "marshBack", "1"}));
    test::WriteFile(root, "data\\gameDetail\\field\\marsh.matData", test::CrLf({"0"}));
    test::WriteFile(root, "data\\gameDetail\\field\\dry.txt",
                    test::CrLf({"#LAYER_DATA", "0", "0", "marshBack", "1"}));
    // Placeholder bodies may draw reports of their own, but these tests look only at the problems
    // of stage, unit, boss, weapon and bullet files.
    test::WriteFile(root, "data\\audio\\bgm\\song.ogg", "not checked here");
    test::WriteFile(root, "data\\audio\\bgm\\song.txt", test::CrLf({"#DATA", "0"}));
    test::WriteFile(root, "data\\audio\\bgm\\bare.ogg", "not checked here");
    test::WriteFile(root, "data\\storyShow\\win.txt", test::CrLf({"#NEW_STORYSHOWSCRIPT"}));
    test::WriteFile(root, "data\\audio\\se\\plop.wav", "not checked here");
    test::WriteFile(root, "data\\gameDetail\\effectGraphic\\_slotList.txt",
                    test::CrLf({"newtAppear", "newtDeath"}));
    test::WriteFile(
        root, "data\\graphic\\animation\\unit_newt.txt",
        test::CrLf({"#DATA", "1", "1", "1", "8", "8", "1", "1", "#DIR_DATA", "0", "0"}));
    // unit_flat lacks #DIR_DATA for the unit case. bullet_arrow below also lacks it, yet arrow.txt
    // must report nothing.
    test::WriteFile(root, "data\\graphic\\animation\\unit_flat.txt",
                    test::CrLf({"#DATA", "1", "1", "1", "8", "8", "1", "1"}));
    test::WriteFile(root, "data\\gameDetail\\bossUnit\\ogre.txt", test::CrLf(GoodBoss()));
    // The body of the boss ogre, with phase length 60 and minion period 40, so ogre.txt is valid.
    test::WriteFile(root, "data\\gameDetail\\unit\\hulk.txt", test::CrLf(BossBody("60", "40")));
    test::WriteFile(root, "data\\gameDetail\\weapon\\_slotList.txt", test::CrLf({"bow"}));
    test::WriteFile(root, "data\\gameDetail\\weapon\\bow.txt", test::CrLf(GoodWeapon()));
    test::WriteFile(root, "data\\gameDetail\\bullet\\_slotList.txt",
                    test::CrLf({"arrow", "splinter"}));
    test::WriteFile(root, "data\\gameDetail\\bullet\\arrow.txt", test::CrLf(GoodBullet()));
    // splinter is the good bullet with only its #EXTRA_DATA_EXTRABULLET tag line deleted.
    test::WriteFile(root, "data\\gameDetail\\bullet\\splinter.txt",
                    test::CrLf(Edited(GoodBullet(), "#EXTRA_DATA_EXTRABULLET", {})));
    test::WriteFile(root, "data\\graphic\\animation\\bullet_arrow.txt",
                    test::CrLf({"#DATA", "1", "1", "1", "8", "8", "1", "1"}));
    // The MARK = 2 case is reported as not a cell of this strip, while the good weapon's MARK = 1
    // passes.
    test::WriteFile(root, "data\\graphic\\div\\itemMarks.txt",
                    test::CrLf({"#DATA", "2", "2", "1", "8", "8"}));
}

// Returns one file's problems with the "path: " prefix removed. Matching through the ": " keeps
// bad1.txt from collecting the problems of bad10.txt.
std::vector<std::string> ProblemsOf(const Report& report, const std::string& file) {
    std::vector<std::string> out;
    for (const std::string& p : report.problems) {
        if (p.rfind(file + ": ", 0) == 0) out.push_back(p.substr(file.size() + 2));
    }
    return out;
}

TEST(DataCheck, StagesAndUnitsNameTheirProblems) {
    test::TempDir dir;
    const auto& root = dir.path();
    WriteStageWorld(root);
    test::WriteFile(root, "data\\gameDetail\\stage\\good.txt", test::CrLf(GoodStage()));
    test::WriteFile(root, "data\\gameDetail\\unit\\newt.txt", test::CrLf(GoodUnit()));

    // One generator, crowd, whose list names newt 256 times. Together with west's one entry this
    // gives the 257 records in the expected message, so each listed unit counts as a record.
    Lines manyRecords = {
        "#NEW_UNIT_GENERATOR_POSITON",    "crowd", "0", "0", "0", "0", "0", "60", "600", "1",
        "#THIS_GENERATOR_UNIT_LIST_START"};
    for (int i = 0; i < 256; ++i) manyRecords.push_back("newt");
    manyRecords.push_back("#THIS_GENERATOR_UNIT_LIST_END");
    Lines manyCommands;
    // 512 more blocks after the stage's own 16 make 528, which is over the 512 the checker uses.
    for (int i = 0; i < 512; ++i) {
        const Lines c = Command(10, 3, "-");
        manyCommands.insert(manyCommands.end(), c.begin(), c.end());
    }

    // file selects both the folder and the good text that is edited. expected is a substring of
    // one of that file's problems.
    struct Case {
        const char* file;  // stage or unit
        std::string from;  // the line replaced ("" appends)
        Lines to;
        std::string expected;
    };
    // Case i is written as bad<i>.txt, so its index ties each case to its file in the report.
    const std::vector<Case> cases = {
        {"stage",
         "#UNIT_LIST_DATA_START",
         {"#UNIT_LIST_DATA_START", "toad"},
         "the unit 'toad' is missing"},
        {"stage",
         "#THIS_GENERATOR_UNIT_LIST_START",
         {"#THIS_GENERATOR_UNIT_LIST_START", "eel"},
         "generator 'west' spawns 'eel', which is not in the unit list"},
        {"stage", "marsh", {"bog"}, "the field 'bog' is missing"},
        {"stage", "marsh", {"dry"}, "the field 'dry' has no wall grid dry.matData"},
        {"stage", "song", {"hum"}, "the music 'hum' is missing"},
        {"stage", "song", {"bare"}, "the music 'bare' has no description bare.txt"},
        {"stage", "TRACK = 0", {"TRACK = 4"}, "line 5: a music block names track 4, outside 0..3"},
        {"stage", "win", {"lose"}, "the win story 'lose' is missing"},
        {"stage", "ogre", {"troll"}, "the boss 'troll' is missing"},
        {"stage",
         "SPAWN INTERVAL = 360",
         {"SPAWN INTERVAL = 0"},
         "generator 'west' has the spawn interval 0 (at least 1)"},
        {"stage",
         "SPAWN COUNT = 1",
         {"SPAWN COUNT = -2"},
         "generator 'west' has the spawn count -2 (1 to 4096"},
        {"stage",
         "SPAWN COUNT = 1",
         {"SPAWN COUNT = 5000"},
         "generator 'west' has the spawn count 5000 (1 to 4096"},
        {"stage",
         "#UNIT_LIST_DATA_START",
         {"#UNIT_LIST_DATA_START", std::string(200, 'n')},
         "the name 'nnnnnnnnnnnnnnnnnnnnnnnn...' in the unit list is longer than 95 characters "
         "(200;"},
        {"stage",
         "newt",
         {"newt", "#BOSSUNIT_LIST_DATA_START"},
         "the unit list has no end line #UNIT_LIST_DATA_END (it runs into "
         "#BOSSUNIT_LIST_DATA_START)"},
        {"stage", "", Command(9, 11, "2000000000"),
         "script block 17 (command 11) sets the level 2000000000 (1 to 9999"},
        {"stage", "", Command(9, 10, "west", "newt", "0"), "(command 10) sets the level 0"},
        {"stage", "#UNIT_LIST_DATA_END", {}, "the unit list has no end line #UNIT_LIST_DATA_END"},
        {"stage", "#BOSSUNIT_LIST_DATA_END", {}, "the boss list has no end line"},
        {"stage",
         "#THIS_GENERATOR_UNIT_LIST_END",
         {},
         "generator block 1's unit list has no end line"},
        {"stage",
         "#THIS_GENERATOR_UNIT_LIST_START",
         {},
         "generator block 1 has no unit list (generators after it are not read)"},
        {"stage", "SPAWN COUNT = 1", {}, "generator block 1 has fewer than nine value lines"},
        {"stage", "", manyRecords, "has 257 generator records; only the first 256 are used"},
        {"stage", "", manyCommands, "has 528 script blocks; only the first 512 are used"},
        {"stage",
         "",
         {"#NEW_STAGESCRIPT", "TIME = 9", "COMMAND = 3", "#OK_DARK_STAGE"},
         "script block 17 has fewer than five lines before the next tag"},
        {"stage", "", Command(9, 42, "-"), "script block 17 has the unknown command 42"},
        {"stage", "", Command(9, 2, "east", "newt"),
         "script block 17 (command 2) names the generator 'east' of 'newt', which does not exist"},
        {"stage", "", Command(9, 9, "west", "eel"), "names the generator 'west' of 'eel'"},
        {"stage", "", Command(9, 22, "east", "5"),
         "script block 17 (command 22) names the label 'east', which no generator has"},
        {"stage", "", Command(9, 8, "eel"),
         "script block 17 (command 8) names the unit 'eel', which no generator spawns"},
        {"stage", "", Command(9, 50, "0"), "script block 17 (command 50) repeats every 0 frames"},
        {"stage", "", Command(9, 55, "1", "-5"),
         "script block 17 (command 55) repeats every -5 frames"},
        {"stage", "", Command(9, 300, "1"),
         "script block 17 (command 300) plays track 1, which the stage does not load"},
        {"stage", "", Command(9, 300, "9"), "plays track 9, which the stage does not load"},
        {"stage", "", Command(9, 410, "middle", "2", "0"),
         "script block 17 (command 410) names the layer group 'middle'"},
        {"stage", "", Command(9, 411, "top", "5", "0"),
         "script block 17 (command 411) names the layer 5, outside 0..4"},
        {"stage", "", Command(9, 460, "thud"),
         "script block 17 (command 460) plays the sound 'thud', which is missing"},
        {"stage", "", Command(9, 500, "3"), "script block 17 (command 500) sets the clear rule 3"},
        {"stage", "", Command(9, 70, "troll", "0,0,0,0"),
         "script block 17 (command 70) brings in the boss 'troll', which the boss list does not "
         "name"},
        {"stage",
         "ogre",
         {},
         "clears the stage when every boss is defeated, but the stage lists "
         "no boss: it is cleared at once"},
        {"stage", "", Command(9, 100, "qeu", "0,0,0,0"), "names the character 'qeu'"},
        {"stage", "", Command(9, 110, "vorsk", "sword"),
         "names the weapon 'sword', which is missing"},
        {"unit", "#DATA", {"#DATA "}, "no #DATA block"},
        {"unit", "unit_newt", {"unit_toad"}, "the animation 'unit_toad' is missing"},
        {"unit", "unit_newt", {"unit_flat"}, "the animation 'unit_flat' has no #DIR_DATA block"},
        {"unit",
         "MOVEMENT ROUTINE = 10",
         {"MOVEMENT ROUTINE = 3"},
         "movement routine 3 does not exist"},
        {"unit", "RADIUS = 14", {"RADIUS = 0"}, "the radius must be above 0"},
        {"unit", "LIFE = 30", {"LIFE = -1"}, "the life must be above 0"},
        {"unit", "EXPERIENCE = 4", {"EXPERIENCE = 0"}, "the experience value must be above 0"},
        {"unit",
         "EXPERIENCE GROWTH = 1",
         {"EXPERIENCE GROWTH = -1"},
         "the experience growth is negative"},
        {"unit", "DROP COUNT = 1", {"DROP COUNT = -1"}, "the drop count is negative"},
        {"unit", "CHANCE = 0.25", {"CHANCE = 1.5"}, "the weapon drop chance is outside 0..1"},
        {"unit",
         "newtDeath",
         {"newtPop"},
         "the effect 'newtPop' is not in the effect list _slotList.txt"},
        {"unit", "bow", {"sword"}, "names the weapon 'sword', which is missing"},
        {"unit", "bow", {std::string(120, 'w')}, "is longer than 95 characters (120;"},
    };
    // All cases share one tree and one check run. good.txt and newt.txt sit beside them so that
    // cross-file names resolve.
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        const bool stage = std::string(c.file) == "stage";
        test::WriteFile(
            root,
            std::string(stage ? "data\\gameDetail\\stage\\" : "data\\gameDetail\\unit\\") + "bad" +
                std::to_string(i) + ".txt",
            test::CrLf(Edited(stage ? GoodStage() : GoodUnit(), c.from, c.to)));
    }

    const Report report = CheckDataTree(root);
    // The good stage and unit must stay silent even with the faulty files in their folders.
    for (const char* good : {"data/gameDetail/stage/good.txt", "data/gameDetail/unit/newt.txt"}) {
        for (const std::string& p : ProblemsOf(report, good)) ADD_FAILURE() << good << ": " << p;
    }
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        const std::string file =
            std::string("data/gameDetail/") + c.file + "/bad" + std::to_string(i) + ".txt";
        const auto problems = ProblemsOf(report, file);
        // Only this file's own problems count, and any one containing the phrase passes. On
        // failure, all of the file's problems are printed.
        const bool found = std::any_of(problems.begin(), problems.end(), [&](const std::string& p) {
            return p.find(c.expected) != std::string::npos;
        });
        EXPECT_TRUE(found) << file << " (" << c.from << ") should report: " << c.expected
                           << "\n  reported: " << ::testing::PrintToString(problems);
    }
}

TEST(DataCheck, BossesNameTheirProblems) {
    test::TempDir dir;
    const auto& root = dir.path();
    WriteStageWorld(root);
    test::WriteFile(root, "data\\gameDetail\\unit\\newt.txt", test::CrLf(GoodUnit()));
    // idle is a unit body with phase 0 length 0 and minion period 0. The last two cases point the
    // boss body at it.
    test::WriteFile(root, "data\\gameDetail\\unit\\idle.txt", test::CrLf(BossBody("0", "0")));
    struct Case {
        std::string from;
        Lines to;
        std::string expected;
    };
    // The slot-5 case inserts its entry and then repeats the tag, so the original slot-0 entry
    // still follows. The slot-1 case adds a second tag whose entry is slot 1, which is reported as
    // summoning minions without extra unit 0.
    const std::vector<Case> cases = {
        {"#DATA", {"#DATA "}, "no #DATA block"},
        {"hulk", {"giant"}, "line 2: its body, the unit 'giant', is missing"},
        {"ROUTINE = 10", {"ROUTINE = 7"}, "line 3: has the routine 7 (1 or 10)"},
        {"unit_newt", {"unit_roar"}, "the animation 'unit_roar' is missing"},
        {"#PLUS_EXTRA_ANIMATION_DATA", {}, "names no pose in animation slot 0"},
        {"ROUTINE = 10", {"ROUTINE = 1"}, "names no pose in animation slot 1"},
        {"bow", {"sword"}, "names the weapon 'sword', which is missing"},
        {"newt", {"imp"}, "line 13: names the extra unit 'imp', which is missing"},
        {"#PLUS_EXTRA_UNITDETAIL_DATA",
         {"#PLUS_EXTRA_UNITDETAIL_DATA", "5", "newt", "#PLUS_EXTRA_UNITDETAIL_DATA"},
         "#PLUS_EXTRA_UNITDETAIL_DATA names slot 5 (0, 1 or 2)"},
        {"#PLUS_EXTRA_UNITDETAIL_DATA",
         {"#PLUS_EXTRA_UNITDETAIL_DATA", "1"},
         "summons minions but names no extra unit 0"},
        {"hulk", {"idle"}, "its body 'idle' gives phase 0 the length 0"},
        {"hulk", {"idle"}, "its body 'idle' gives the minion period 0"},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        // Each variant is its own boss file beside the good ogre.txt, which must report nothing.
        test::WriteFile(root, "data\\gameDetail\\bossUnit\\bad" + std::to_string(i) + ".txt",
                        test::CrLf(Edited(GoodBoss(), cases[i].from, cases[i].to)));
    }
    const Report report = CheckDataTree(root);
    for (const std::string& p : ProblemsOf(report, "data/gameDetail/bossUnit/ogre.txt"))
        ADD_FAILURE() << "ogre.txt: " << p;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const std::string file = "data/gameDetail/bossUnit/bad" + std::to_string(i) + ".txt";
        const auto problems = ProblemsOf(report, file);
        const bool found = std::any_of(problems.begin(), problems.end(), [&](const std::string& p) {
            return p.find(cases[i].expected) != std::string::npos;
        });
        EXPECT_TRUE(found) << file << " should report: " << cases[i].expected
                           << "\n  reported: " << ::testing::PrintToString(problems);
    }
}

TEST(DataCheck, WeaponsAndBulletsNameTheirProblems) {
    test::TempDir dir;
    const auto& root = dir.path();
    WriteStageWorld(root);
    struct Case {
        const char* file;  // weapon or bullet
        std::string from;  // the line replaced
        Lines to;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"weapon", "#DATA", {"#DATA "}, "no #DATA block"},
        {"weapon", "arrow", {"bolt"}, "fires the bullet 'bolt', which is not in the bullet list"},
        {"weapon", "INTERVAL = 30", {"INTERVAL = -1"}, "the interval is negative"},
        {"weapon", "RANGE = 300", {"RANGE = 0"}, "the range must be above 0"},
        {"weapon", "SPREAD = 0.1", {"SPREAD = -1"}, "the spread is negative"},
        {"weapon", "EXP BASE = 30", {"EXP BASE = 0"}, "the level experience must be above 0"},
        {"weapon", "SHOT = 10", {"SHOT = 3"}, "shot routine 3 does not exist"},
        {"weapon", "MAGAZINE = 3", {"MAGAZINE = 0"}, "the magazine must be at least 1"},
        {"weapon", "WAYS = 3", {"WAYS = 5000"}, "a fan must have 1 to 1024 ways"},
        {"weapon", "newtAppear", {"flash"}, "the effect 'flash' is not in the effect list"},
        {"weapon", "plop", {"twang"}, "the sound 'twang' is missing"},
        {"weapon",
         "MARK = 1",
         {"MARK = 2"},
         "the item mark 2 is not a cell of the strip itemMarks"},
        {"bullet", "#DATA", {"#DATA "}, "no #DATA block"},
        {"bullet", "bullet_arrow", {"bullet_bolt"}, "the animation 'bullet_bolt' is missing"},
        {"bullet", "RADIUS = 4", {"RADIUS = 0"}, "the radius must be above 0"},
        {"bullet", "LIFE = 60", {"LIFE = -5"}, "the lifetime is negative"},
        {"bullet", "MOVE = 10", {"MOVE = 7"}, "movement routine 7 does not exist"},
        {"bullet", "HIT = 1", {"HIT = 3"}, "hit routine 3 does not exist"},
        {"bullet",
         "splinter",
         {"shard"},
         "releases the bullet 'shard', which is not in the bullet list"},
        {"bullet", "newtDeath", {"pop"}, "the effect 'pop' is not in the effect list"},
    };
    // The slot lists start from the good names and gain each bad file, so every edited entry is
    // listed just as bow and arrow are.
    Lines weapons = {"bow"};
    Lines bullets = {"arrow", "splinter"};
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        const bool weapon = std::string(c.file) == "weapon";
        const std::string name = "bad" + std::to_string(i);
        (weapon ? weapons : bullets).push_back(name);
        test::WriteFile(root, std::string("data\\gameDetail\\") + c.file + "\\" + name + ".txt",
                        test::CrLf(Edited(weapon ? GoodWeapon() : GoodBullet(), c.from, c.to)));
    }
    // Listed but missing, on disk but not listed, and a bullet that releases itself at once.
    weapons.push_back("spear");
    // spear is listed but has no file, and sling has a file but is left out of the list.
    test::WriteFile(root, "data\\gameDetail\\weapon\\sling.txt", test::CrLf(GoodWeapon()));
    bullets.push_back("echo");
    // echo releases echo and has LIFE 0, the self-release that is expected to be reported as
    // happening again within the frame.
    test::WriteFile(
        root, "data\\gameDetail\\bullet\\echo.txt",
        test::CrLf(Edited(Edited(GoodBullet(), "splinter", {"echo"}), "LIFE = 60", {"LIFE = 0"})));
    // Written last, so these lists replace the ones WriteStageWorld made.
    test::WriteFile(root, "data\\gameDetail\\weapon\\_slotList.txt", test::CrLf(weapons));
    test::WriteFile(root, "data\\gameDetail\\bullet\\_slotList.txt", test::CrLf(bullets));

    const Report report = CheckDataTree(root);
    for (const char* good : {"data/gameDetail/weapon/bow.txt", "data/gameDetail/bullet/arrow.txt",
                             "data/gameDetail/bullet/splinter.txt"}) {
        for (const std::string& p : ProblemsOf(report, good)) ADD_FAILURE() << good << ": " << p;
    }
    const auto reports = [&](const std::string& file, const std::string& expected) {
        const auto problems = ProblemsOf(report, file);
        const bool found = std::any_of(problems.begin(), problems.end(), [&](const std::string& p) {
            return p.find(expected) != std::string::npos;
        });
        EXPECT_TRUE(found) << file << " should report: " << expected
                           << "\n  reported: " << ::testing::PrintToString(problems);
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        reports(
            std::string("data/gameDetail/") + cases[i].file + "/bad" + std::to_string(i) + ".txt",
            cases[i].expected);
    }
    // A listed name with no file is reported against the list file itself.
    reports("data/gameDetail/weapon/_slotList.txt", "names 'spear', which is missing");
    reports("data/gameDetail/weapon/sling.txt", "is not in the weapon list");
    reports("data/gameDetail/bullet/echo.txt", "releases itself again within the frame");
}

// Where the boss folder does not exist yet, boss names are not looked for.
TEST(DataCheck, BossNamesWaitForTheirFolder) {
    test::TempDir dir;
    const auto& root = dir.path();
    WriteStageWorld(root);
    // The whole boss folder goes, so the stage's boss ogre has nothing to be looked up in, and the
    // stage must not report it.
    std::filesystem::remove_all(root / "data/gameDetail/bossUnit");
    // The stage's unit list names newt, so without this file the stage would report a missing
    // unit.
    test::WriteFile(root, "data\\gameDetail\\unit\\newt.txt", test::CrLf(GoodUnit()));
    const Report report = CheckDataTree(root);
    // Comparing with an empty vector prints every unexpected problem on failure.
    EXPECT_EQ(ProblemsOf(report, "data/gameDetail/stage/good.txt"), std::vector<std::string>{});
    EXPECT_EQ(ProblemsOf(report, "data/gameDetail/unit/newt.txt"), std::vector<std::string>{});
}

}  // namespace
}  // namespace mf::datacheck
