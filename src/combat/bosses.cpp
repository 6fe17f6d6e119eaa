#include "combat/bosses.h"

#include <cstring>
#include <string>

#include "combat/effects.h"
#include "core/routine_table.h"
#include "media/media.h"
#include "media/tagged_file.h"
#include "platform/data_files.h"
#include "platform/random_source.h"

namespace mf {

namespace {

// The body definition's routine parameters: block 1 holds the three phase lengths, block 2 the
// life regained per frame, the minion level and the minion period.
std::uint32_t PhaseLength(const Boss& b, int which) {
    return static_cast<std::uint32_t>(b.unitDef.aiData[1].ints[which]);
}
int Regeneration(const Boss& b) { return b.unitDef.aiData[2].ints[0]; }
int& MinionLevel(Boss& b) { return b.unitDef.aiData[2].ints[1]; }
int MinionPeriod(const Boss& b) { return b.unitDef.aiData[2].ints[2]; }

// One frame of the current phase; true once it has lasted its length.
bool CountPhase(Boss& b) {
    if (b.phaseTimer < b.phaseLength) b.phaseTimer += 1;
    return b.phaseTimer >= b.phaseLength;
}

void NextPhase(Boss& b, int phase) {
    b.phase = phase;
    b.phaseTimer = 0;
}

void RestorePose(Unit& body, Boss& b) {
    body.animation.set = b.savedAnimation;
    body.animation.frame = 0;
    body.animation.tick = 0;
    b.savedAnimation = nullptr;
}

void SwitchGenerators(BossContext& cx, bool active) {
    if (cx.setGeneratorsActive) cx.setGeneratorsActive(active);
}

void FireWeapons(BossContext& cx, Boss& b, const Unit& body) {
    for (WeaponState& w : b.weapons) WeaponTick(cx.units, w, body);
}

// The body fell: the generators stop and every enemy still standing falls with it, its score,
// drops and kill counted and its experience going to vorsk. Units already dead this frame had
// their death counted once and are passed over.
void Summoner(BossContext& cx, Boss& b);

void Defeat(BossContext& cx, Boss& b) {
    if (b.defeated) return;
    b.defeated = true;
    SwitchGenerators(cx, false);
    UnitContext& u = cx.units;
    for (Unit& unit : u.world.live) {
        if (unit.dead || unit.def == nullptr || unit.def->kind != kUnitKindEnemy) continue;
        KillUnit(u.media, u.effects, u.world, unit, kPlayerVorsk);
    }
    if (b.routine == &Summoner) {  // the summoner leaves its extra unit 1 behind
        Pose at = b.pose;
        at.pushX = at.pushY = 0.0f;
        SpawnUnit(u.media, u.effects, u.world, at, &b.extraUnits[1], 1);
    }
}

// After each phase step: the body stays where the boss stands, its death is noticed, and it
// heals by R a frame up to its full life. A defeat may spawn, which can move the live list: the
// body is looked up again after it.
void CommonSteps(BossContext& cx, Boss& b) {
    UnitWorld& world = cx.units.world;
    Unit* body = BossBody(world, b);
    if (body == nullptr) return;
    body->pose = b.pose;
    if (body->dead) {
        Defeat(cx, b);
        body = BossBody(world, b);
        if (body == nullptr) return;
    }
    if (body->life < body->maxLife) {
        body->life = WrapAdd(body->life, Regeneration(b));
        if (body->life > body->maxLife) body->life = body->maxLife;
    }
}

// Routine 1: a pause with the generators off, a volley from all three weapons, then a show pose
// with the generators on again. A hit outside the show makes the body flinch.
void PoseOnHurt(BossContext& cx, Boss& b) {
    if (b.defeated) return;
    UnitWorld& world = cx.units.world;
    Unit* body = BossBody(world, b);
    if (body == nullptr) return;
    switch (b.phase) {
        case kBossStart:
            NextPhase(b, kBossPauseStart);
            break;
        case kBossPauseStart:
            b.phaseLength = PhaseLength(b, 0);
            b.phase = kBossPause;
            SwitchGenerators(cx, false);
            break;
        case kBossPause:
            if (CountPhase(b)) NextPhase(b, kBossVolleyStart);
            break;
        case kBossVolleyStart:
            b.phaseLength = PhaseLength(b, 1);
            b.phase = kBossVolley;
            break;
        case kBossVolley:
            FireWeapons(cx, b, *body);
            if (CountPhase(b)) NextPhase(b, kBossShowStart);
            break;
        case kBossShowStart:
            b.phaseLength = PhaseLength(b, 2);
            b.phase = kBossShow;
            if (b.savedAnimation != nullptr) RestorePose(*body, b);
            SwitchBossAnimation(world, b, b.extraAnimations[1]);
            SwitchGenerators(cx, true);
            break;
        case kBossShow:
            if (CountPhase(b)) NextPhase(b, kBossPauseStart);
            break;
        default:
            break;
    }
    if (body->damagedThisFrame && b.savedAnimation == nullptr && b.phase != kBossShowStart &&
        b.phase != kBossShow) {
        SwitchBossAnimation(world, b, b.extraAnimations[0]);
    }
    CommonSteps(cx, b);
}

void Summon(BossContext& cx, Boss& b) {
    UnitContext& u = cx.units;
    Pose at;
    at.x = 1088.0f;
    at.y = 32.0f + RandomReal(u.media, 704.0f);
    at.heading = 3.1415f;
    SpawnUnit(u.media, u.effects, u.world, at, &b.extraUnits[0], MinionLevel(b));
}

// Routine 10: the generators run, then the body strikes its pose and summons a minion every S
// frames from beyond the right edge, each cycle's a level stronger. Its weapons never rest.
void Summoner(BossContext& cx, Boss& b) {
    if (b.defeated) return;
    UnitWorld& world = cx.units.world;
    Unit* body = BossBody(world, b);
    if (body == nullptr) return;
    switch (b.phase) {
        case kBossStart:
            b.phaseTimer = 0;
            b.phaseLength = PhaseLength(b, 0);
            b.phase = kBossPause;
            break;
        case kBossPauseStart:
            b.phaseTimer = 0;
            b.phaseLength = PhaseLength(b, 1);
            b.phase = kBossPause;
            SwitchGenerators(cx, true);
            break;
        case kBossPause:
            if (CountPhase(b)) NextPhase(b, kBossVolleyStart);
            break;
        case kBossVolleyStart:
            b.phaseLength = PhaseLength(b, 2);
            b.phase = kBossVolley;
            if (b.savedAnimation != nullptr) RestorePose(*body, b);
            SwitchBossAnimation(world, b, b.extraAnimations[0]);
            SwitchGenerators(cx, false);
            break;
        case kBossVolley: {
            // A period of 0 or less summons nothing.
            const int period = MinionPeriod(b);
            if (period > 0 && b.phaseTimer % static_cast<std::uint32_t>(period) == 0) Summon(cx, b);
            if (CountPhase(b)) {
                NextPhase(b, kBossPauseStart);
                MinionLevel(b) = WrapAdd(MinionLevel(b), 1);
            }
            break;
        }
        default:
            break;
    }
    // Summoning and a defeat spawn units, which can move the list: look the body up again.
    CommonSteps(cx, b);
    if (Unit* now = BossBody(world, b)) FireWeapons(cx, b, *now);
}

// A passing pose has played once when its last frame is about to turn.
bool PosePlayedOut(const AnimationSetPlayer& player) {
    const AnimationSet* set = player.set;
    if (set == nullptr) return true;
    const int direction = player.direction >= 0 && player.direction < 8 ? player.direction : 0;
    return player.frame >= set->lastFramePerDirection &&
           player.tick >= set->directions[direction].ticksPerFrame - 2;
}

const char* const kExtraTags[] = {"#PLUS_EXTRA_ANIMATION_DATA", "#PLUS_EXTRA_WEAPON_DATA",
                                  "#PLUS_EXTRA_UNITDETAIL_DATA"};

}  // namespace

// The routines a boss file may name; any other number: a plain unit.
constexpr NumberedRoutine<BossRoutine> kBossRoutines[] = {
    {1, &PoseOnHurt},
    {10, &Summoner},
};

BossRoutine BossRoutineFor(int number) { return RoutineOf<BossRoutine>(kBossRoutines, number); }

std::vector<int> BossRoutineNumbers() { return NumbersOf<BossRoutine>(kBossRoutines); }

void ResetBoss(Media& m, Boss& b) {
    // Free what the record holds, then every field back to its default: a boss loaded into this
    // slot later starts from nothing the previous one left.
    FreeAnimationSet(m, b.unitDef.animationSet);
    for (UnitDef& def : b.extraUnits) FreeAnimationSet(m, def.animationSet);
    for (AnimationSet& set : b.extraAnimations) FreeAnimationSet(m, set);
    b = Boss{};
}

int LoadBoss(Media& m, const EffectSystem& fx, const WeaponTable& weapons, Boss& b,
             const char* name) {
    char body[96] = {};
    char extras[3][kBossExtras][96] = {};
    int extraLines[3][kBossExtras] = {};  // where each extra was named, for the reports
    DataFile file(m.files, m.line, std::string("data\\gameDetail\\bossUnit\\") + name + ".txt");
    if (!file.NeedOpen()) return -1;
    b.opened = true;
    CopyName(b.name, name);
    if (!file.NeedTag("#DATA")) return -1;
    file.ReadName(body);
    const int bodyLine = file.lineNumber();
    const int routine = file.ReadInt();
    b.routine = BossRoutineFor(routine);
    if (b.routine == nullptr)
        file.Report("has the routine " + std::to_string(routine) + " (" +
                    NumberChoice(BossRoutineNumbers()) +
                    "): its body would be a plain unit that never falls as a boss");
    b.level = file.ReadInt();
    for (int kind = 0; kind < 3; ++kind) {
        file.Rewind();
        while (file.FindTag(kExtraTags[kind])) {
            const int slot = file.ReadInt();
            char extra[96] = {};
            file.ReadName(extra);
            if (slot >= 0 && slot < kBossExtras) {
                CopyName(extras[kind][slot], extra);
                extraLines[kind][slot] = file.lineNumber();
            } else {
                file.Report(std::string(kExtraTags[kind]) + " names slot " + std::to_string(slot) +
                            " (0, 1 or 2)");
            }
        }
    }
    b.loaded = true;
    file.Close();  // the parts below read their own files through the shared line buffer
    LoadUnitDef(m, fx, weapons, b.unitDef, body);
    if (!b.unitDef.opened)
        file.ReportAt(bodyLine, std::string("its body, the unit '") + body + "', is missing");
    for (int i = 0; i < kBossExtras; ++i) {
        if (extras[0][i][0] != '\0' &&
            LoadAnimationSet(m, b.extraAnimations[i], extras[0][i]) != 0) {
            // A set that was named opened its file: the directions block is what failed.
            file.ReportAt(extraLines[0][i],
                          std::string("the animation '") + extras[0][i] +
                              (b.extraAnimations[i].named
                                   ? "' has no #DIR_DATA block of 0, 4 or 8 directions (the pose "
                                     "would not play)"
                                   : "' is missing"));
        }
        if (extras[1][i][0] != '\0' && BindWeapon(b.weapons[i], weapons, extras[1][i]) != 0)
            file.ReportAt(extraLines[1][i], std::string("names the weapon '") + extras[1][i] +
                                                "', which is missing or not in the weapon list");
        if (extras[2][i][0] != '\0') {
            LoadUnitDef(m, fx, weapons, b.extraUnits[i], extras[2][i]);
            if (!b.extraUnits[i].opened)
                file.ReportAt(extraLines[2][i], std::string("names the extra unit '") +
                                                    extras[2][i] + "', which is missing");
        }
    }
    return 0;
}

Boss* FindBoss(BossTable& table, const char* name) {
    if (name == nullptr) return nullptr;
    for (Boss& b : table.slots) {
        if (std::strncmp(b.name, name, sizeof b.name) == 0) return &b;
    }
    return nullptr;
}

void SpawnBoss(UnitContext& cx, const Pose& pose, Boss& b) {
    b.unit = SpawnUnit(cx.media, cx.effects, cx.world, pose, &b.unitDef, b.level);
    b.pose = pose;
    const Unit* body = BossBody(cx.world, b);
    const int level = body != nullptr ? body->level : b.level;
    for (WeaponState& w : b.weapons) {
        w.targetSide = b.unitDef.kind;
        if (!w.armed || w.def == nullptr) continue;
        w.level = level;
        w.experienceValue =
            WrapAdd(WrapMul(w.def->levelExperienceGrowth, level), w.def->levelExperienceBase);
    }
}

Unit* BossBody(UnitWorld& world, Boss& b) { return world.live.Get(b.unit); }

void BossTick(BossContext& cx, Boss& b) {
    if (!b.loaded || !b.unit.IsSet()) return;  // never spawned
    UnitWorld& world = cx.units.world;
    Unit* body = BossBody(world, b);
    if (body == nullptr) {
        // The body left the field without this boss seeing it fall (killed after the bosses'
        // step, or by another boss's sweep in an earlier slot): it has fallen all the same.
        if (b.routine != nullptr && !b.defeated) {
            Defeat(cx, b);
        }
        return;
    }
    if (b.routine != nullptr) b.routine(cx, b);
    body = BossBody(world, b);  // the routine may have spawned
    if (body != nullptr && b.savedAnimation != nullptr && PosePlayedOut(body->animation)) {
        RestorePose(*body, b);
    }
}

void SwitchBossAnimation(UnitWorld& world, Boss& b, AnimationSet& set) {
    Unit* body = BossBody(world, b);
    // A pose whose pictures did not load would leave the body invisible while it "plays".
    if (body == nullptr || !set.loaded) return;
    b.savedAnimation = body->animation.set;
    body->animation.set = &set;
    body->animation.frame = 0;
    body->animation.tick = 0;
}

float RandomReal(Media& m, float x) {
    return static_cast<float>(m.random.Random(TruncToInt(x * 100000.0f))) * 0.00001f;
}

}  // namespace mf
