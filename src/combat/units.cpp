/*
 * Holds the game's creatures: definitions read from unit files into world.defs, live units spawned
 * from them into world.live, and their per-frame update, damage and drawing. UpdateUnits removes
 * units marked dead and ticks each unit: push, wall correction and screen entry, then movement,
 * weapon and off-screen routines for non-characters. It then sorts the list by y, rebuilds the
 * band index and adds separation pushes that the next tick applies. DamageUnit leads to KillUnit,
 * which spawns dust and the death effect, passes score, food and weapon drops to the world's hooks
 * and gives experience to the killing character.
 */
#include "combat/units.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "combat/geometry.h"
#include "combat/walls.h"
#include "core/routine_table.h"
#include "media/media.h"
#include "media/meters.h"
#include "media/tagged_file.h"
#include "platform/data_files.h"
#include "platform/random_source.h"
#include "platform/renderer.h"

namespace mf {

namespace {

constexpr std::uint32_t kOffScreenLimit = 1200;  // 20 seconds to walk onto the screen
constexpr int kMaxDropsPerDeath = 256;

// The sort key of a unit: its y, with a broken (NaN) y after every other.
float SortKey(const Unit& u) {
    return std::isnan(u.pose.y) ? std::numeric_limits<float>::infinity() : u.pose.y;
}

int KindOf(const Unit& u) { return u.def != nullptr ? u.def->kind : 0; }

float RandomReal(RandomSource& p, float range) {
    return static_cast<float>(p.Random(TruncToInt(range * 100000.0f))) * 0.00001f;
}

void Face(Unit& unit, const Unit& target) {
    unit.pose.heading = AngleBetween(target.pose.x, target.pose.y, unit.pose.x, unit.pose.y);
}

// --- Movement routines ----------------------------------------------------------------------

void MoveStraight(UnitContext&, Unit& u) { AdvancePose(u.pose); }

void MoveSlowing(UnitContext&, Unit& u) {
    // reals[0] of block 0 is the per-frame speed factor: 0.9 turns a speed of 4 into 3.6, then
    // 3.24.
    u.pose.speed *= u.def->aiData[0].reals[0];
    AdvancePose(u.pose);
}

// Bursts: when it has nearly stopped it kicks off again at its first speed, turned by a random
// amount within half the range either way, then slows down.
void MoveInBursts(UnitContext& cx, Unit& u) {
    // Block 0 holds the parameters: reals[0] is the turn range, reals[1] the per-frame slow
    // factor, and reals[2] the speed at or below which it restarts. The step is taken before
    // slowing.
    const AiRoutineData& ai = u.def->aiData[0];
    if (u.pose.speed <= ai.reals[2]) {
        u.pose.speed = u.def->initialSpeed;
        u.pose.heading += RandomReal(cx.media.random, ai.reals[0]) - ai.reals[0] * 0.5f;
    }
    AdvancePose(u.pose);
    u.pose.speed *= ai.reals[1];
}

void ChaseNearest(UnitContext& cx, Unit& u) {
    const Unit* p = NearestPlayer(cx.world, u.pose.x, u.pose.y);
    // With no living character, the unit stands still for this frame.
    if (p == nullptr) return;
    Face(u, *p);
    AdvancePose(u.pose);
}

// Walks in, but backs away from the target while its weapon fires (and only while it stands
// well inside the screen, so it never backs out of it).
void ChaseThenBackOff(UnitContext& cx, Unit& u) {
    const Unit* p = NearestPlayer(cx.world, u.pose.x, u.pose.y);
    if (p == nullptr) return;
    if (u.weapon.firing) {
        const float r = u.radius;
        // The rectangle is the screen inset by the radius on every side, so a unit of radius 16
        // only backs off while its centre is at least 16 pixels inside each edge.
        if (PointInRect(r, r, kScreenWidth - 2.0f * r, kScreenHeight - 2.0f * r, u.pose.x,
                        u.pose.y)) {
            // Stepping with the heading turned half a turn moves it straight away from the target;
            // turning back afterwards leaves it facing the target again.
            u.pose.heading = AngleBetween(p->pose.x, p->pose.y, u.pose.x, u.pose.y) - kHalfTurn;
            AdvancePose(u.pose);
            u.pose.heading += kHalfTurn;
        }
        return;
    }
    Face(u, *p);
    AdvancePose(u.pose);
}

void ChaseStopToFire(UnitContext& cx, Unit& u) {
    const Unit* p = NearestPlayer(cx.world, u.pose.x, u.pose.y);
    if (p == nullptr) return;
    Face(u, *p);
    // It always turns to face the target, but only walks while its weapon is not firing.
    if (!u.weapon.firing) AdvancePose(u.pose);
}

void ChaseTavik(UnitContext& cx, Unit& u) {
    const Unit* t = LivingTavik(cx.world);
    if (t == nullptr) return;
    Face(u, *t);
    AdvancePose(u.pose);
}

void ChaseVorsk(UnitContext& cx, Unit& u) {
    const Unit* v = LivingVorsk(cx.world);
    if (v == nullptr) return;
    Face(u, *v);
    AdvancePose(u.pose);
}

void ChaseVorskFirst(UnitContext& cx, Unit& u) {
    const Unit* target = LivingVorsk(cx.world);
    if (target == nullptr) target = LivingTavik(cx.world);
    if (target == nullptr) return;
    Face(u, *target);
    AdvancePose(u.pose);
}

void FireUnitWeapon(UnitContext& cx, Unit& u) { WeaponTick(cx, u.weapon, u); }

// --- Life bars and darkness ---------------------------------------------------------------

float SquaredDistance(const Unit& a, float x, float y) {
    const float dx = a.pose.x - x;
    const float dy = a.pose.y - y;
    return dx * dx + dy * dy;
}

}  // namespace

// --- Definitions -----------------------------------------------------------------------------

void ClearUnitDef(Media& m, UnitDef& def) {
    // Every field back to its declared default, the routine blocks included: a unit loaded into
    // this slot later must not inherit what the previous one's file said.
    FreeAnimationSet(m, def.animationSet);
    def = UnitDef{};
}

// The movement routines a unit file may name; 0 and any other number: none.
constexpr NumberedRoutine<UnitRoutine> kMovementRoutines[] = {
    {1, &MoveStraight},  {2, &MoveSlowing},       {5, &MoveInBursts},
    {10, &ChaseNearest}, {11, &ChaseThenBackOff}, {12, &ChaseStopToFire},
    {20, &ChaseTavik},   {30, &ChaseVorsk},       {40, &ChaseVorskFirst},
};

UnitRoutine MovementRoutineFor(int number) {
    // Returns nullptr for a number not in kMovementRoutines, which LoadUnitDef reports unless the
    // number is 0.
    return RoutineOf<UnitRoutine>(kMovementRoutines, number);
}

std::vector<int> MovementRoutineNumbers() { return NumbersOf<UnitRoutine>(kMovementRoutines); }

UnitRoutine WeaponFiringRoutine() { return &FireUnitWeapon; }
UnitRoutine LeaveScreenRoutine() { return &RemoveWhenLeftScreen; }

int LoadUnitDef(Media& m, const EffectSystem& fx, const WeaponTable& weapons, UnitDef& def,
                const char* name) {
    // The slot is cleared first. opened and the name are set once the file opens, but loaded is
    // set only at the end, so a file without #DATA leaves a named slot that FindUnitDef ignores.
    ClearUnitDef(m, def);
    DataFile file(m.files, m.line, std::string("data\\gameDetail\\unit\\") + name + ".txt");
    if (!file.NeedOpen()) return -1;
    def.opened = true;
    CopyName(def.name, name);
    if (!file.NeedTag("#DATA")) return -1;
    def.startExperience = 0;

    char animationName[96];
    file.ReadName(animationName);
    // Line numbers are remembered because the animation and weapon are resolved after the file is
    // closed, and their reports must point back to these lines.
    const int animationLine = file.lineNumber();
    def.kind = file.ReadInt();
    file.ReadInt();  // a base level: the spawn level always replaces it
    // One figure sets both starting life and max life; likewise, one growth figure sets both life
    // growths.
    def.baseLife = def.baseMaxLife = file.ReadInt();
    def.baseDefence = file.ReadInt();
    def.baseExperience = file.ReadInt();
    def.lifeGrowth = def.maxLifeGrowth = file.ReadInt();
    def.defenceGrowth = file.ReadInt();
    def.experienceGrowth = file.ReadInt();
    def.radius = file.ReadFloat();
    file.ReadFloat();  // unused
    def.initialSpeed = file.ReadFloat();
    const int movement = file.ReadInt();
    def.movementRoutine = MovementRoutineFor(movement);
    if (movement != 0 && def.movementRoutine == nullptr)  // 0: a unit that does not move itself
        file.Report("movement routine " + std::to_string(movement) + " does not exist (" +
                    NumberChoice(MovementRoutineNumbers()) + ")");
    def.weaponRoutine = file.ReadInt() == 1 ? WeaponFiringRoutine() : nullptr;
    def.offScreenRoutine = file.ReadInt() == 1 ? LeaveScreenRoutine() : nullptr;
    char weaponName[96];
    file.ReadName(weaponName);
    const int weaponLine = file.lineNumber();
    def.scoreValue = file.ReadInt();
    def.dropFoodKind = file.ReadInt();
    def.dropCount = file.ReadInt();

    // Routine parameters: blocks 1 and 2 by number, anything else is block 0; a later block
    // for the same slot wins.
    file.Rewind();
    while (file.FindTag("#EXTRA_DATA_AI_ROUTINE_DATA")) {
        const int slot = file.ReadInt();
        AiRoutineData& ai = def.aiData[(slot == 1 || slot == 2) ? slot : 0];
        for (int& v : ai.ints) v = file.ReadInt();
        for (float& v : ai.reals) v = file.ReadFloat();
        NameField quad;
        file.ReadName(quad);
        ParseValueQuad(quad, ai.pose);
    }
    // These single blocks are searched from the start, so their position relative to the routine
    // blocks does not matter.
    if (file.FindTagFromStart("#EXTRA_DATA_EFFECT")) {
        char appear[96];
        char death[96];
        file.ReadName(appear);
        file.ReadName(death);
        def.appearEffect = FindEffectRef(fx, appear);
        def.deathEffect = FindEffectRef(fx, death);
        if (file.Reporting()) {
            for (const char* effect : {appear, death}) {
                if (effect[0] != '\0' && !FindEffectRef(fx, effect).valid)
                    file.Report(std::string("the effect '") + effect +
                                "' is not in the effect list _slotList.txt");
            }
        }
    }
    if (file.FindTagFromStart("#EXTRA_DATA_DUST")) def.deathDust = file.ReadFloat();
    if (file.FindTagFromStart("#EXTRA_WEAPON_DROP_UNIT")) {
        def.dropsWeapon = true;
        def.weaponDropChance = file.ReadFloat();
    }
    if (file.FindTagFromStart("#OK_FLOATING_UNIT")) def.floating = true;

    // loaded is set before the animation and weapon are bound, so their failures are only
    // reported; the definition still counts as loaded and the result is 0.
    def.loaded = true;
    file.Close();
    if (LoadAnimationSet(m, def.animationSet, animationName) != 0) {
        // A set that was named opened its file: the directions block is what failed.
        file.ReportAt(animationLine,
                      std::string("the animation '") + animationName +
                          (def.animationSet.named ? "' has no #DIR_DATA block of 0, 4 or 8 "
                                                    "directions (the unit would have no pictures)"
                                                  : "' is missing"));
    }
    // A name not loaded leaves the unit unarmed.
    if (BindWeapon(def.weapon, weapons, weaponName) != 0 && weaponName[0] != '\0')
        file.ReportAt(weaponLine, std::string("names the weapon '") + weaponName +
                                      "', which is missing or not in the weapon list");
    return 0;
}

const UnitDef* FindUnitDef(const UnitWorld& world, const char* name) {
    if (name == nullptr) return nullptr;
    for (const UnitDef& def : world.defs) {
        // A slot that kept the name of a failed load is not a definition.
        if (def.loaded && std::strncmp(def.name, name, sizeof def.name) == 0) return &def;
    }
    return nullptr;
}

// Returns the first slot not marked loaded, including one that a failed load left named, or
// nullptr when all slots are taken.
UnitDef* FreeUnitDefSlot(UnitWorld& world) {
    for (UnitDef& def : world.defs) {
        if (!def.loaded) return &def;
    }
    return nullptr;
}

// --- Live units ------------------------------------------------------------------------------

void InitUnit(const UnitDef* def, int level, Unit& unit) {
    // A null definition only sets unit.def to null; every other field keeps what the caller put
    // there.
    unit.def = def;
    if (def == nullptr) return;
    unit.animation.set = const_cast<AnimationSet*>(&def->animationSet);
    unit.used = true;
    unit.weapon = def->weapon;
    if (unit.weapon.armed && unit.weapon.def != nullptr) {
        unit.weapon.level = level;
        // Weapon experience scales with the full level (growth × level + base), whereas the unit's
        // own values below use level − 1.
        unit.weapon.experienceValue =
            WrapAdd(WrapMul(unit.weapon.def->levelExperienceGrowth, level),
                    unit.weapon.def->levelExperienceBase);
    }
    unit.movementRoutine = def->movementRoutine;
    unit.weaponRoutine = def->weaponRoutine;
    unit.offScreenRoutine = def->offScreenRoutine;
    const int steps = WrapSub(level, 1);
    unit.level = level;
    // Each stat is base + growth × (level − 1), with wrapping arithmetic: baseLife 50 and
    // lifeGrowth 10 at level 3 give 70.
    unit.life = WrapAdd(def->baseLife, WrapMul(def->lifeGrowth, steps));
    unit.maxLife = WrapAdd(def->baseMaxLife, WrapMul(def->maxLifeGrowth, steps));
    unit.defence = WrapAdd(def->baseDefence, WrapMul(def->defenceGrowth, steps));
    unit.experience = def->startExperience;
    unit.experienceValue = WrapAdd(def->baseExperience, WrapMul(def->experienceGrowth, steps));
    unit.radius = def->radius;
    unit.pose.speed = def->initialSpeed;
    // Score grows by a tenth of its base per level, using integer division: a base of 200 at level
    // 3 gives 200 + 20 × 2 = 240.
    unit.scoreValue = WrapAdd(def->scoreValue, WrapMul(def->scoreValue / 10, steps));
    unit.dropFoodKind = def->dropFoodKind;
    unit.dropCount = def->dropCount;
    unit.dropsWeapon = def->dropsWeapon;
    unit.weaponDropChance = def->weaponDropChance;
    unit.alpha = 255;
    unit.notYetOnScreen = true;
    unit.framesOffScreen = 0;
    unit.wallContact = false;
    unit.damagedThisFrame = false;
}

Handle SpawnUnit(Media& m, EffectSystem& fx, UnitWorld& world, const Pose& pose, const UnitDef* def,
                 int level) {
    // A name that matched no loaded definition spawns nothing (an empty unit would sit in the
    // list forever with no picture and no routine).
    if (def == nullptr || !def->loaded) return Handle{};
    // Characters have their own cap of kUnitReserve; all other kinds stop at kMaxLiveUnits. Both
    // caps are checked against the size of the whole list.
    const std::size_t limit = def->kind == kUnitKindPlayer ? kUnitReserve : kMaxLiveUnits;
    if (world.live.size() >= limit) return Handle{};
    Unit unit;
    unit.pose = pose;
    InitUnit(def, level, unit);
    const Handle h = world.live.Add(unit);
    if (def->kind != kUnitKindPlayer) world.spawned += 1;
    SpawnEffectRef(m, fx, def->appearEffect, unit.pose);
    return h;
}

void ClearUnits(Media& m, UnitWorld& world) {
    world.live.Clear();
    world.bands = BandIndex{};
    world.spawned = 0;
    // Definitions are cleared along with the live units, so they must be loaded again before the
    // next spawn.
    for (UnitDef& def : world.defs) ClearUnitDef(m, def);
}

Unit* LivingVorsk(UnitWorld& world) {
    PlayerUnits& p = world.players;
    // Vorsk lives in the players block rather than the live list; Tavik is reached through a
    // handle into the live list.
    return (p.vorskPresent && !p.vorskDown) ? &p.vorsk : nullptr;
}

Unit* LivingTavik(UnitWorld& world) {
    PlayerUnits& p = world.players;
    return (p.tavikPresent && !p.tavikDead) ? world.live.Get(p.tavik) : nullptr;
}

Unit* NearestPlayer(UnitWorld& world, float x, float y) {
    Unit* vorsk = LivingVorsk(world);
    Unit* tavik = LivingTavik(world);
    if (vorsk == nullptr) return tavik;
    if (tavik == nullptr) return vorsk;
    return SquaredDistance(*vorsk, x, y) <= SquaredDistance(*tavik, x, y) ? vorsk : tavik;
}

// --- Behaviour -------------------------------------------------------------------------------

void PushOutOfWalls(const WallGrid& walls, Unit& u) {
    // Floating units and units with no definition pass through walls.
    if (u.def == nullptr || u.def->floating) return;
    const float r = u.def->radius;
    // Walls sit on an 8-pixel grid: x 100 is in column 12, whose right edge is 104. With radius 6,
    // 100 + 6 > 104, so a wall in column 13 puts x back at 98.
    const int col = TruncToInt(u.pose.x * 0.125f);
    const int row = TruncToInt(u.pose.y * 0.125f);
    // Only the four side neighbours of the centre's cell are tested, and no wall test runs when
    // the centre lies outside the grid.
    if (row >= 0 && col >= 0 && col < kWallColumns && row < kWallRows) {
        if (col + 1 < kWallColumns && walls.cells[row][col + 1] == 1 &&
            static_cast<float>(col * 8 + 8) < u.pose.x + r) {
            u.pose.x = static_cast<float>(col * 8 + 8) - r;
            u.wallContact = true;
        }
        if (col - 1 >= 0 && walls.cells[row][col - 1] == 1 &&
            static_cast<float>(col * 8) > u.pose.x - r) {
            u.pose.x = static_cast<float>(col * 8) + r;
            u.wallContact = true;
        }
        if (row + 1 < kWallRows && walls.cells[row + 1][col] == 1 &&
            static_cast<float>(row * 8 + 8) < u.pose.y + r) {
            u.pose.y = static_cast<float>(row * 8 + 8) - r;
            u.wallContact = true;
        }
        if (row - 1 >= 0 && walls.cells[row - 1][col] == 1 &&
            static_cast<float>(row * 8) > u.pose.y - r) {
            u.pose.y = static_cast<float>(row * 8) + r;
            u.wallContact = true;
        }
    }
    // A character is nudged back onto the screen, also from beyond the grid's edge (where no
    // wall test can reach it).
    if (u.def->kind == kUnitKindPlayer) {
        // The nudge is 8 pixels per frame on each axis that pokes past the screen, so a character
        // far off screen returns over several frames.
        if (u.pose.x + r > kScreenWidth) u.pose.x -= 8.0f;
        if (u.pose.y + r > kScreenHeight) u.pose.y -= 8.0f;
        if (u.pose.x - r < 0.0f) u.pose.x += 8.0f;
        if (u.pose.y - r < 0.0f) u.pose.y += 8.0f;
    }
}

void RemoveWhenLeftScreen(UnitContext&, Unit& u) {
    // A unit that has never been on screen is not removed here; UnitTick's frame count handles
    // those.
    if (u.notYetOnScreen) return;
    const float r = u.radius;
    // The test rectangle is the screen grown by the radius on every side, so the unit dies only
    // once it is fully outside.
    if (!PointInRect(-r, -r, kScreenWidth + 2.0f * r, kScreenHeight + 2.0f * r, u.pose.x,
                     u.pose.y)) {
        u.dead = true;
    }
}

int DarknessAlpha(UnitWorld& world, float x, float y) {
    // With no living character this value is kept, and 36864 − 9999.9 is above 4096, so the result
    // is 255.
    float d = 9999.9f;
    if (const Unit* v = LivingVorsk(world)) d = SquaredDistance(*v, x, y);
    if (const Unit* t = LivingTavik(world)) {
        const float dt = SquaredDistance(*t, x, y);
        if (LivingVorsk(world) == nullptr || dt < d) d = dt;
    }
    // Squared distance sets the alpha: above 36864 it is 0, at or below 32768 it is 255, and it is
    // linear in between. For example, d = 36000 gives e = 864, and 864 / 4096 × 255 = 53.
    if (d > 36864.0f) return 0;
    const float e = 36864.0f - d;
    if (e > 4096.0f) return 255;
    return TruncToInt(e / 4096.0f * 255.0f);
}

void UnitTick(UnitContext& cx, Unit& u) {
    u.wallContact = false;
    Pose& p = u.pose;
    // Pushes beyond ±4 are cut to ±3.9 before use; a value between 3.9 and 4 stays as it is.
    if (p.pushX > 4.0f) p.pushX = 3.9f;
    if (p.pushX < -4.0f) p.pushX = -3.9f;
    if (p.pushY > 4.0f) p.pushY = 3.9f;
    if (p.pushY < -4.0f) p.pushY = -3.9f;
    p.x += p.pushX;
    p.y += p.pushY;
    // Halving makes a push fade out: a push of 3.9 moves the unit 3.9, then 1.95, then 0.975
    // pixels.
    p.pushX *= 0.5f;
    p.pushY *= 0.5f;
    PushOutOfWalls(cx.walls, u);
    if (u.notYetOnScreen) {
        if (p.y >= 0.0f && p.y <= kScreenHeight && p.x >= 0.0f && p.x <= kScreenWidth) {
            u.notYetOnScreen = false;
        } else {
            u.framesOffScreen += 1;
            // Characters never time out; other units die after kOffScreenLimit frames without
            // reaching the screen.
            if (u.framesOffScreen >= kOffScreenLimit && KindOf(u) != kUnitKindPlayer) u.dead = true;
        }
    }
    if (KindOf(u) == kUnitKindPlayer) return;  // the characters' own update drives them
    // Routines run in this order: movement, weapon, then off-screen removal. The animation then
    // follows the heading they left.
    if (u.movementRoutine != nullptr) u.movementRoutine(cx, u);
    if (u.weaponRoutine != nullptr) u.weaponRoutine(cx, u);
    if (u.offScreenRoutine != nullptr) u.offScreenRoutine(cx, u);
    AdvanceAnimationSet(u.animation, p.heading);
    // In a dark world, the unit's alpha comes from its distance to the nearest living character.
    if (cx.world.dark) u.alpha = DarknessAlpha(cx.world, p.x, p.y);
    u.damagedThisFrame = false;
}

void UpdateUnits(Media& m, EffectSystem& fx, const WallGrid& walls, UnitWorld& world) {
    LiveList<Unit>& live = world.live;
    // Units marked dead during the previous frame are removed before the tick.
    live.RemoveDead();
    UnitContext cx{m, fx, walls, world};
    live.BeginPass();
    for (Unit& u : live) UnitTick(cx, u);
    live.EndPass();
    // Sorting after the tick orders drawing by this frame's y; the band index is rebuilt after the
    // sort, before the separation scan uses it.
    live.StableSortBy([](const Unit& u) { return SortKey(u); });
    RebuildBandIndex(world);

    // Separation: every unit pushes the overlapping units it finds away from itself and is
    // pushed back, each by a share of the other's radius. A floating unit is never the one
    // pushed, nor one held by a wall this frame.
    const std::size_t n = live.size();
    for (std::size_t i = 0; i < n; ++i) {
        Unit& v = live[i];
        BeginBandScan(world, v.pose.x, v.pose.y);
        while (Unit* u = NextOverlappingUnit(world, v.radius, v.pose.x, v.pose.y)) {
            if (u == &v || u->def == nullptr || u->def->floating || u->wallContact) continue;
            // a points from v to u, and b, half a turn less, points from u to v. Each unit
            // receives 0.16 of the other's radius (1.6 for a radius of 10) as a push applied on
            // the next tick.
            const float a = std::atan2(u->pose.y - v.pose.y, u->pose.x - v.pose.x);
            const float b = a - kHalfTurn;
            v.pose.pushX += std::cos(b) * u->radius * 0.16f;
            v.pose.pushY += std::sin(b) * u->radius * 0.16f;
            u->pose.pushX += std::cos(a) * v.radius * 0.16f;
            u->pose.pushY += std::sin(a) * v.radius * 0.16f;
        }
    }
}

// --- Damage, death and experience ------------------------------------------------------------

void DamageUnit(Media& m, EffectSystem& fx, UnitWorld& world, int attack, Unit& unit, int player) {
    // Damage is attack minus defence, but at least 1: attack 5 against defence 8 still takes 1
    // life.
    int damage = WrapSub(attack, unit.defence);
    if (damage <= 0) damage = 1;
    unit.life = WrapSub(unit.life, damage);
    unit.damagedThisFrame = true;
    // The kill happens before the hurt hook. The hook is only called for the two characters,
    // matched by address for Vorsk and by handle for Tavik.
    if (unit.life <= 0) KillUnit(m, fx, world, unit, player);
    if (&unit == &world.players.vorsk) {
        if (world.hooks.characterHurt) world.hooks.characterHurt(kPlayerVorsk);
    } else if (world.players.tavik.IsSet() && world.live.Get(world.players.tavik) == &unit) {
        if (world.hooks.characterHurt) world.hooks.characterHurt(kPlayerTavik);
    }
}

namespace {

void DropOnDeath(Media& m, UnitWorld& world, const Unit& unit) {
    const UnitHooks& hooks = world.hooks;
    if (hooks.awardScore) hooks.awardScore(unit.pose, unit.scoreValue);
    // A single drop lands still at the unit. Several drops scatter, each with a random heading and
    // a speed of 0 to about 32, which becomes its push.
    if (unit.dropCount == 1) {
        Pose at = unit.pose;
        at.pushX = at.pushY = 0.0f;
        if (hooks.spawnFood) hooks.spawnFood(unit.dropFoodKind, at);
    } else if (unit.dropCount > 1) {
        // A broken unit file may ask for millions; a death never scatters more than this.
        const int count = std::min(unit.dropCount, kMaxDropsPerDeath);
        for (int i = 0; i < count; ++i) {
            Pose at = unit.pose;
            at.heading = static_cast<float>(m.random.Random(628318)) * 0.00001f;
            at.speed = static_cast<float>(m.random.Random(3200000)) * 0.00001f;
            at.pushX = std::cos(at.heading) * at.speed;
            at.pushY = std::sin(at.heading) * at.speed;
            if (hooks.spawnFood) hooks.spawnFood(unit.dropFoodKind, at);
        }
    }
    // The chance is compared with a random value from 0 to about 1, so a chance of 0.25 drops the
    // unit's weapon about a quarter of the time.
    if (unit.dropsWeapon &&
        static_cast<float>(m.random.Random(100000)) * 0.00001f <= unit.weaponDropChance) {
        Pose at = unit.pose;
        at.pushX = at.pushY = at.speed = 0.0f;
        if (hooks.spawnWeapon) hooks.spawnWeapon(unit.weapon, at);
    }
}

}  // namespace

void KillUnit(Media& m, EffectSystem& fx, UnitWorld& world, Unit& unit, int player) {
    SpawnDust(m, fx, unit.pose.x, unit.pose.y, unit.def != nullptr ? unit.def->deathDust : 0.2f,
              1.0f, 1.0f);
    if (KindOf(unit) == kUnitKindPlayer) return;  // a character's fall is the characters' own
    if (unit.def != nullptr) SpawnEffectRef(m, fx, unit.def->deathEffect, unit.pose);
    DropOnDeath(m, world, unit);
    if (world.hooks.countKill) world.hooks.countKill();
    // The unit is only marked dead here; UpdateUnits removes it at the start of its next call.
    unit.dead = true;
    Unit* killer = nullptr;
    // Experience goes to the killing character if it is living; any other player value gives none.
    if (player == kPlayerVorsk) killer = LivingVorsk(world);
    if (player == kPlayerTavik) killer = LivingTavik(world);
    if (killer != nullptr) AddUnitExperience(m, fx, world, unit.experienceValue, *killer);
}

void AddUnitExperience(Media& m, EffectSystem& fx, UnitWorld& world, int amount, Unit& unit) {
    // A creature of an absurd level (only broken data makes one) is worth billions of experience:
    // one kill must not level a character up for seconds, nor bury the field in bursts of dust
    // that every later frame has to push around. What one gain does not take stays for the next.
    constexpr int kMaxLevelsAtOnce = 1 << 16;
    constexpr int kShownLevelUps = 100;  // a boss falling on level 1 gives a handful
    // Example: experience 90 with experienceValue 100 and growth 20 gains 250, reaching 340. Then
    // 340 − 100 = 240 (next value 120), and 240 − 120 = 120 (next value 140). Since 120 < 140, it
    // stops after two levels.
    unit.experience = WrapAdd(unit.experience, amount);
    // A level needs a positive amount of experience; without one the unit stays where it is
    // (a value of 0 would otherwise level it up forever).
    for (int levels = 0; levels < kMaxLevelsAtOnce && unit.experienceValue > 0 &&
                         unit.experience >= unit.experienceValue;
         ++levels) {
        unit.experience -= unit.experienceValue;
        const UnitDef* def = unit.def;
        unit.experienceValue = WrapAdd(unit.experienceValue, def ? def->experienceGrowth : 0);
        // Only characters show the level-up effect and dust, and only for the first 100 levels of
        // one gain.
        if (KindOf(unit) == kUnitKindPlayer && levels < kShownLevelUps) {
            SpawnEffectRef(m, fx, world.players.levelUpEffect, unit.pose);
            SpawnDust(m, fx, unit.pose.x, unit.pose.y, 10.0f, 0.2f, 0.3f);
        }
        unit.level = WrapAdd(unit.level, 1);
        unit.maxLife = WrapAdd(unit.maxLife, def ? def->maxLifeGrowth : 0);
        unit.defence = WrapAdd(unit.defence, def ? def->defenceGrowth : 0);
    }
}

Unit* FindNearestEnemy(UnitWorld& world, const Unit& self) {
    Unit* best = nullptr;
    int bestDistance = 0;
    for (Unit& u : world.live) {
        // Only enemies already seen on screen count. Distances are squared and truncated to int,
        // and the first unit found wins a tie.
        if (&u == &self || KindOf(u) != kUnitKindEnemy || u.notYetOnScreen) continue;
        const float dx = u.pose.x - self.pose.x;
        const float dy = u.pose.y - self.pose.y;
        const int d = TruncToInt(dx * dx + dy * dy);
        if (best == nullptr || d < bestDistance) {
            best = &u;
            bestDistance = d;
        }
    }
    return best;
}

bool AnyEnemyAlive(const UnitWorld& world) {
    for (const Unit& u : world.live) {
        // Counts units already marked dead, unlike CountLiveEnemies.
        if (KindOf(u) == kUnitKindEnemy) return true;
    }
    return false;
}

int CountLiveEnemies(const UnitWorld& world) {
    int count = 0;
    for (const Unit& u : world.live) {
        if (KindOf(u) == kUnitKindEnemy && !u.dead) ++count;
    }
    return count;
}

Unit* FindTavikUnit(UnitWorld& world) {
    for (Unit& u : world.live) {
        if (u.def != nullptr && std::strcmp(u.def->name, "tavik") == 0) return &u;
    }
    return nullptr;
}

// --- Drawing ---------------------------------------------------------------------------------

void DrawUnits(Media& m, UnitWorld& world) {
    // Opaque blending is set before the loop and restored after it, so later drawing is not left
    // at the last unit's alpha.
    SetBlend(m, kBlendAlpha, 255);
    for (const Unit& u : world.live) {
        SetBlend(m, kBlendAlpha, u.alpha);
        DrawAnimationSetPlayer(m, u.animation, u.pose.x, u.pose.y);
    }
    SetBlend(m, kBlendAlpha, 255);
}

void DrawUnitLifeBars(Media& m, UnitWorld& world) {
    SetBlend(m, kBlendAlpha, 255);
    const int red = m.renderer.MakeColor(255, 0, 0);
    for (const Unit& u : world.live) {
        // Bars appear only for units that are hurt but not below zero life, and never for
        // kUnitKindNoLifeBar. Each bar sits 8 pixels left of the centre and 1.5 radii above it.
        if (u.life >= u.maxLife || u.life < 0 || KindOf(u) == kUnitKindNoLifeBar) continue;
        SetBlend(m, kBlendAlpha, u.alpha);
        DrawLifeBar(m, 0, TruncToInt(u.pose.x - 8.0f), TruncToInt(u.pose.y - u.radius * 1.5f), red,
                    u.life, u.maxLife);
    }
}

}  // namespace mf
