// Stage files (data\gameDetail\stage\NAME.txt) and the unit generators they describe. A stage
// file says who may play, which field, music and win story it uses, whether items flow and the
// stage is dark, which units and bosses it needs, where its generators stand and what its
// script does when.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "combat/units.h"
#include "core/types.h"
#include "game/stage_script.h"

namespace mf {

struct Session;
struct MainGameState;

// The stage, difficulty and character mode chosen in the stage select.
struct StageChoice {
    int stageNumber = 1;
    int difficulty = 2;  // 1 easy, 2 normal, 3 hard, 4 carnival
    int playerMode = 0;  // 0 both characters, 1 vorsk alone, 2 tavik alone
};

// "stage1_normal", "stage2_hard_aloneVorsk", ...
std::string BuildStageName(const StageChoice& choice);
// The choice a stage name was built from, when it is one of the built names.
bool ParseStageName(const std::string& name, StageChoice& choice);

constexpr int kStageUnitNames = 256;
constexpr int kStageBossNames = 3;
constexpr int kStageMusicTracks = 4;
constexpr int kGenerators = 256;
constexpr int kStageScriptCommands = 512;
constexpr int kGeneratorUnitLines = 256;  // unit names one generator block may list

struct UnitGenerator {
    bool used = false;
    NameField label;  // with unitName, what script commands find it by
    Pose pose;        // where units appear, and their heading
    int spreadX = 0;  // width and height of the random spread around the pose
    int spreadY = 0;
    std::uint32_t spawnCounter = 0;
    std::uint32_t spawnInterval = 0;
    const UnitDef* unitDef = nullptr;
    NameField unitName;
    bool active = false;
    int level = 1;
    std::uint32_t levelCounter = 0;
    std::uint32_t levelPeriod = 0;
    int spawnCount = 1;
    bool growthStop = false;  // the growth of command 55 stops before this generator
};

// Records are used from the front without gaps: a walk stops at the first unused one.
struct GeneratorTable {
    UnitGenerator records[kGenerators];
};

struct StageRecord {
    bool tavikAllowed = true;
    bool vorskAllowed = true;
    bool flowItems = false;
    float flowValueA = 0.0f;
    float flowValueB = 0.0f;
    bool dark = false;
    NameField name;
    NameField unitNames[kStageUnitNames];
    NameField bossNames[kStageBossNames];
    NameField field;
    NameField music[kStageMusicTracks];
    UnitGenerator generators[kGenerators];
    ScriptCommand script[kStageScriptCommands];
    NameField winStory;
};

void ResetStageRecord(StageRecord& stage);

// Reads the stage file and creates what it names: field, music, unit definitions, generators
// and the script. 0, or -1 when the file cannot be opened (then nothing changes).
int LoadStage(Session& s, MainGameState& game, const std::string& name);
// Reads a stage file into a record without creating anything (the data checker and the tests
// use it too). false when the file cannot be opened.
bool ReadStageFile(Session& s, const std::string& name, StageRecord& out);

void ResetGeneratorTable(GeneratorTable& table);
// The first record with both texts, or null.
UnitGenerator* FindGenerator(GeneratorTable& table, const char* label, const char* unitName);
void TickGenerator(Session& s, MainGameState& game, UnitGenerator& generator);
void SpawnFromGenerator(Session& s, MainGameState& game, UnitGenerator& generator);
// Generators in use and running.
int CountRunningGenerators(const GeneratorTable& table);

}  // namespace mf
