#include "game/stage.h"

#include <cstring>

#include "combat/effects.h"
#include "combat/walls.h"
#include "game/main_game.h"
#include "game/session.h"
#include "game/stage_script.h"
#include "media/sound.h"
#include "media/tagged_file.h"
#include "platform/data_files.h"
#include "platform/random_source.h"

namespace mf {

std::string BuildStageName(const StageChoice& choice) {
    static const char* const kDifficulty[] = {"_easy", "_normal", "_hard", "_carnival"};
    std::string name = "stage" + std::to_string(choice.stageNumber);
    if (choice.difficulty >= 1 && choice.difficulty <= 4)
        name += kDifficulty[choice.difficulty - 1];
    if (choice.playerMode == 1) name += "_aloneVorsk";
    if (choice.playerMode == 2) name += "_aloneTavik";
    return name;
}

bool ParseStageName(const std::string& name, StageChoice& choice) {
    // Every name the choices can build, tried in turn: there are few of them.
    for (int stage = 1; stage <= 99; ++stage) {
        const std::string prefix = "stage" + std::to_string(stage) + "_";
        if (name.rfind(prefix, 0) != 0) continue;
        for (int difficulty = 1; difficulty <= 4; ++difficulty) {
            for (int mode = 0; mode < 3; ++mode) {
                const StageChoice c{stage, difficulty, mode};
                if (BuildStageName(c) == name) {
                    choice = c;
                    return true;
                }
            }
        }
    }
    return false;
}

void ResetStageRecord(StageRecord& stage) { stage = StageRecord{}; }

namespace {

bool LineIs(const LineBuffer& line, const char* text) { return std::strcmp(line.text, text) == 0; }
bool IsTagLine(const LineBuffer& line) { return line.text[0] == '#'; }

// A list of names up to its end line; stops at the end of the file too. While reporting, the
// list is read on past the table to tell how long it is; the file is searched from its start
// again after it, so that reading moves nothing the game takes.
void ReadNameList(DataFile& file, const char* endTag, NameField* out, int capacity,
                  const char* what) {
    const int start = file.lineNumber();
    bool runsOn = false;  // a tag line was taken as a name
    for (int count = 0; count < capacity || file.Reporting();) {
        if (file.ReadLine() < 0) {
            if (!runsOn)
                file.ReportAt(start, std::string("the ") + what + " has no end line " + endTag);
            return;
        }
        if (LineIs(file.line(), endTag)) {
            if (count > capacity && !runsOn)
                file.ReportAt(start, std::string("the ") + what + " has " + std::to_string(count) +
                                         " names; only the first " + std::to_string(capacity) +
                                         " are read");
            return;
        }
        // The reader goes on until the end line: the tags after it become names.
        if (file.Reporting() && !runsOn && IsTagLine(file.line())) {
            runsOn = true;
            file.Report(std::string("the ") + what + " has no end line " + endTag +
                        " (it runs into " + file.line().text + ")");
        }
        if (!runsOn) file.CheckName(std::string("in the ") + what);
        if (count < capacity) SetName(out[count], file.line().text);
        ++count;
    }
}

// While reporting: a block whose value lines are cut short by the next tag (or the end of the
// file) takes the tag and what follows as its values.
class BlockLines {
  public:
    explicit BlockLines(DataFile& file) : file_(file), start_(file.lineNumber()) {}
    void Read() {
        if (file_.Reporting() && IsTagLine(file_.line())) cut_ = true;
    }
    bool CutShort(int lines) const { return cut_ || file_.lineNumber() - start_ < lines; }
    int start() const { return start_; }

  private:
    DataFile& file_;
    int start_;
    bool cut_ = false;
};

void ReadGenerators(DataFile& file, StageRecord& stage) {
    int used = 0;
    int records = 0;  // what the blocks list, the records past the table too
    int block = 0;
    file.Rewind();
    while (file.FindTag("#NEW_UNIT_GENERATOR_POSITON")) {
        const std::string which = "generator block " + std::to_string(++block);
        BlockLines values(file);
        UnitGenerator g;
        file.ReadName(g.label);
        values.Read();
        g.pose.x = file.ReadFloat();
        values.Read();
        g.pose.y = file.ReadFloat();
        values.Read();
        g.spreadX = file.ReadInt();
        values.Read();
        g.spreadY = file.ReadInt();
        values.Read();
        g.pose.heading = file.ReadFloat();
        values.Read();
        g.spawnInterval = static_cast<std::uint32_t>(file.ReadInt());
        values.Read();
        g.levelPeriod = static_cast<std::uint32_t>(file.ReadInt());
        values.Read();
        g.spawnCount = file.ReadInt();
        values.Read();
        if (file.Reporting() && values.CutShort(9))
            file.ReportAt(values.start(),
                          which + " has fewer than nine value lines before the next tag");
        // The block's unit list is the next one in the file, wherever it stands.
        if (!file.FindTag("#THIS_GENERATOR_UNIT_LIST_START")) {
            file.ReportAt(values.start(),
                          which + " has no unit list (generators after it are not read)");
            break;
        }
        const int listStart = file.lineNumber();
        int lines = 0;
        bool ended = false;
        bool runsOn = false;
        for (; lines < kGeneratorUnitLines; ++lines) {
            if (file.ReadLine() < 0) break;
            if (LineIs(file.line(), "#THIS_GENERATOR_UNIT_LIST_END")) {
                ended = true;
                break;
            }
            // Every line up to the end line is a unit name, tags included.
            if (file.Reporting() && !runsOn && IsTagLine(file.line())) {
                runsOn = true;
                file.Report(which +
                            "'s unit list has no end line #THIS_GENERATOR_UNIT_LIST_END (it runs "
                            "into " +
                            file.line().text + ")");
            }
            if (!runsOn) file.CheckName("in the unit list of " + which);
            // Lines beyond the table are read past and dropped.
            if (used >= kGenerators) continue;
            UnitGenerator& record = stage.generators[used++];
            record = g;
            SetName(record.unitName, file.line().text);
            record.used = true;
        }
        records += lines;
        if (!file.Reporting()) continue;
        if (lines == kGeneratorUnitLines && !ended && !runsOn)
            file.ReportAt(listStart, which + " lists more than " +
                                         std::to_string(kGeneratorUnitLines) +
                                         " units (the rest are skipped)");
        else if (!ended && !runsOn)
            file.ReportAt(listStart,
                          which + "'s unit list has no end line #THIS_GENERATOR_UNIT_LIST_END");
        if (lines == 0) file.ReportAt(listStart, which + " lists no unit");
    }
    if (records > kGenerators)
        file.ReportAt(0, "has " + std::to_string(records) + " generator records; only the first " +
                             std::to_string(kGenerators) + " are used");
}

void ReadScript(DataFile& file, StageRecord& stage) {
    int used = 0;
    int blocks = 0;
    file.Rewind();
    while (file.FindTag("#NEW_STAGESCRIPT")) {
        const std::string which = "script block " + std::to_string(++blocks);
        BlockLines values(file);
        ScriptCommand c;
        c.time = file.ReadInt();
        values.Read();
        c.number = file.ReadInt();
        values.Read();
        const int numberLine = file.lineNumber();
        for (NameField& argument : c.arguments) {
            file.ReadName(argument);
            values.Read();
        }
        c.used = true;
        if (file.Reporting()) {
            if (values.CutShort(5))
                file.ReportAt(values.start(),
                              which + " has fewer than five lines before the next tag");
            else if (ScriptRoutineFor(c.number) == nullptr)
                file.ReportAt(numberLine,
                              which + " has the unknown command " + std::to_string(c.number));
        }
        // Blocks beyond the table are ignored.
        if (used < kStageScriptCommands) stage.script[used++] = c;
    }
    if (blocks > kStageScriptCommands)
        file.ReportAt(0, "has " + std::to_string(blocks) + " script blocks; only the first " +
                             std::to_string(kStageScriptCommands) + " are used");
}

}  // namespace

bool ReadStageFile(Session& s, const std::string& name, StageRecord& stage) {
    DataFile file(s.files, s.line, "data\\gameDetail\\stage\\" + name + ".txt");
    if (!file.NeedOpen()) return false;

    const bool tavik = file.HasTag("#OK_USE_PLAYER_TAVIK");
    const bool vorsk = file.HasTag("#OK_USE_PLAYER_VORSK");
    stage.tavikAllowed = tavik || !vorsk;
    stage.vorskAllowed = vorsk || !tavik;
    SetName(stage.name, name.c_str());

    if (file.FindTagFromStart("#USE_FIELD")) file.ReadName(stage.field);
    if (file.FindTagFromStart("#USE_WIN_STORYSHOW")) file.ReadName(stage.winStory);

    // Every music block in turn; an index outside 0..3 skips its block.
    file.Rewind();
    while (file.FindTag("#USE_BGM")) {
        const int index = file.ReadInt();
        if (index >= 0 && index < kStageMusicTracks)
            file.ReadName(stage.music[index]);
        else
            file.Report("a music block names track " + std::to_string(index) +
                        ", outside 0..3 (the block is skipped)");
    }

    if (file.FindTagFromStart("#OK_FLOW_ITEMS")) {
        stage.flowItems = true;
        stage.flowValueA = file.ReadFloat();
        stage.flowValueB = file.ReadFloat();
    }
    if (file.HasTag("#OK_DARK_STAGE")) stage.dark = true;

    if (file.FindTagFromStart("#UNIT_LIST_DATA_START")) {
        ReadNameList(file, "#UNIT_LIST_DATA_END", stage.unitNames, kStageUnitNames, "unit list");
    }
    if (file.FindTagFromStart("#BOSSUNIT_LIST_DATA_START")) {
        ReadNameList(file, "#BOSSUNIT_LIST_DATA_END", stage.bossNames, kStageBossNames,
                     "boss list");
    }
    ReadGenerators(file, stage);
    ReadScript(file, stage);
    return true;
}

int LoadStage(Session& s, MainGameState& game, const std::string& name) {
    auto stage = std::make_unique<StageRecord>();
    if (!ReadStageFile(s, name, *stage)) return -1;

    // The field, with its walls and dust; an empty name shows no field.
    LoadField(s, s.effects, stage->field.text, s.field);
    LoadWallGrid(s, s.walls, stage->field.text);

    for (int i = 0; i < kStageMusicTracks; ++i) {
        if (stage->music[i].isSet == 1) LoadMusicTrack(s, stage->music[i].text, s.music.tracks[i]);
    }

    // Each listed unit into the first free definition slot; a name listed twice takes two.
    for (const NameField& unitName : stage->unitNames) {
        if (!unitName.isSet) break;
        if (UnitDef* slot = FreeUnitDefSlot(game.units)) {
            LoadUnitDef(s, s.effects, game.units.weapons, *slot, unitName.text);
        }
    }

    // Each listed boss into the first free slot; with none free the name is skipped.
    for (const NameField& bossName : stage->bossNames) {
        if (!bossName.isSet) break;
        for (Boss& b : game.bosses.slots) {
            if (b.loaded) continue;
            LoadBoss(s, s.effects, game.units.weapons, b, bossName.text);
            break;
        }
    }

    // Generators find their definitions among those just loaded.
    for (int i = 0; i < kGenerators && stage->generators[i].used; ++i) {
        UnitGenerator& g = game.generators.records[i];
        g = stage->generators[i];
        g.unitDef = FindUnitDef(game.units, g.unitName.text);
    }

    // The script binds to the generators, so it comes after them.
    for (const ScriptCommand& c : stage->script) {
        if (!c.used) break;
        AppendScriptCommand(s, game, c);
    }

    game.stage = *stage;
    return 0;
}

void ResetGeneratorTable(GeneratorTable& table) {
    for (UnitGenerator& g : table.records) g = UnitGenerator{};
}

UnitGenerator* FindGenerator(GeneratorTable& table, const char* label, const char* unitName) {
    for (UnitGenerator& g : table.records) {
        if (NameEquals(g.label, label) && NameEquals(g.unitName, unitName)) return &g;
    }
    return nullptr;
}

void TickGenerator(Session& s, MainGameState& game, UnitGenerator& g) {
    if (!g.active) return;
    // Both timers compare unsigned: a period of 0 fires every frame, a negative one never.
    if (g.levelCounter < g.levelPeriod) g.levelCounter += 1;
    if (g.levelCounter >= g.levelPeriod) {
        g.level = WrapAdd(g.level, 1);
        g.levelCounter = 0;
    }
    if (g.spawnCounter < g.spawnInterval) g.spawnCounter += 1;
    if (g.spawnCounter >= g.spawnInterval) {
        g.spawnCounter = 0;
        SpawnFromGenerator(s, game, g);
    }
}

void SpawnFromGenerator(Session& s, MainGameState& game, UnitGenerator& g) {
    // A unit name that matched no loaded definition spawns nothing.
    if (g.unitDef == nullptr || !g.unitDef->loaded) return;
    for (int i = 0; i < g.spawnCount && game.units.live.size() < kMaxLiveUnits; ++i) {
        Pose pose = g.pose;
        pose.x += static_cast<float>(s.random.Random(g.spreadX) - g.spreadX / 2);
        pose.y += static_cast<float>(s.random.Random(g.spreadY) - g.spreadY / 2);
        SpawnUnit(s, s.effects, game.units, pose, g.unitDef, g.level);
    }
}

int CountRunningGenerators(const GeneratorTable& table) {
    int count = 0;
    for (const UnitGenerator& g : table.records) {
        if (!g.used) break;
        if (g.active) ++count;
    }
    return count;
}

}  // namespace mf
