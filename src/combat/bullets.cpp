/*
 * Runs bullets from their definitions to their deaths. LoadBulletDefs fills the BulletTable from
 * the slot list, with each LoadBulletDef turning its movement and hit routine numbers into
 * functions through the two numbered tables, and then binds extra bullets by name. SpawnBullet
 * copies a definition's speed, lifetime and routines into a Bullet appended to the BulletList.
 * Each UpdateBullets drops the dead, resets the release count and ticks every bullet, running its
 * movement routine before its hit routine. When a hit routine kills a bullet (with extraOnHit) or
 * it outlives its lifetime (with extraOnExpire), Release appends its extra bullets to the same
 * list, so the same walk ticks them, up to kMaxReleasesPerUpdate.
 */
#include "combat/bullets.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "combat/geometry.h"
#include "combat/slot_list.h"
#include "combat/units.h"
#include "core/routine_table.h"
#include "media/media.h"
#include "media/tagged_file.h"
#include "platform/data_files.h"
#include "platform/random_source.h"
#include "platform/renderer.h"

namespace mf {

namespace {

constexpr const char* kBulletDir = "data\\gameDetail\\bullet\\";
// A released fan never has more bullets than this, whatever a bullet file asks for.
constexpr int kMaxReleaseWays = 1024;

// A unit without a definition counts as kind 0.
int KindOf(const Unit& u) { return u.def != nullptr ? u.def->kind : 0; }

// Compares squared distances with a strict test, so touching circles miss: radii 2 and 3 with
// centres 5 apart give 25 > 25, which is false.
bool CirclesOverlap(float ax, float ay, float ar, float bx, float by, float br) {
    const float dx = ax - bx;
    const float dy = ay - by;
    const float reach = ar + br;
    return reach * reach > dx * dx + dy * dy;
}

// --- Movement routines ----------------------------------------------------------------------

const BulletRoutineData& Params(const Bullet& b) { return b.def->routineData[0]; }

void Fly(UnitContext&, Bullet& b) { AdvancePose(b.pose); }

// Adds real 1 to the speed every tick before moving, so the change is linear and a negative real 1
// slows the bullet down.
void Accelerate(UnitContext&, Bullet& b) {
    b.pose.speed += Params(b).reals[1];
    AdvancePose(b.pose);
}

// Sheds the fraction real 0 of the current speed each tick: with 0.1, a speed of 10 becomes 9,
// then 8.1, so it shrinks toward 0 without changing sign.
void Decelerate(UnitContext&, Bullet& b) {
    b.pose.speed -= b.pose.speed * Params(b).reals[0];
    AdvancePose(b.pose);
}

// Turns toward the target point by at most real 0 radians (a target straight behind is turned
// to in the positive direction).
void TurnToTarget(Bullet& b) {
    const float limit = Params(b).reals[0];
    const float a = AngleBetween(b.targetX, b.targetY, b.pose.x, b.pose.y);
    float d = AngleDelta(b.pose.heading, a);
    if (std::fabs(d) > limit) d = d >= 0.0f ? limit : -limit;
    b.pose.heading += d;
}

void Home(UnitContext&, Bullet& b) {
    TurnToTarget(b);
    AdvancePose(b.pose);
}

// Homes while slow, then stops turning once it has sped past real 2.
void HomeThenRush(UnitContext&, Bullet& b) {
    const BulletRoutineData& p = Params(b);
    // The turn happens only while the speed is still below real 2, so once acceleration passes it
    // the heading stays fixed.
    if (p.reals[2] > b.pose.speed) TurnToTarget(b);
    b.pose.speed += p.reals[1];
    AdvancePose(b.pose);
}

// The same, shedding a dust mote now and then (int 0 in 100).
void HomeThenRushShedding(UnitContext& cx, Bullet& b) {
    if (Params(b).ints[0] >= cx.media.random.Random(100)) {
        SpawnDustMote(cx.media, cx.effects, b.pose.x, b.pose.y);
    }
    HomeThenRush(cx, b);
}

// Moves the fraction def.speed of the remaining distance each tick and ignores heading and pose
// speed: with 0.1 and a target 100 away, it steps 10, then 9, and closes in without landing
// exactly.
void EaseToTarget(UnitContext&, Bullet& b) {
    b.pose.x += (b.targetX - b.pose.x) * b.def->speed;
    b.pose.y += (b.targetY - b.pose.y) * b.def->speed;
}

// Only the drawn scale grows; the hit radius stays def.radius.
void Grow(UnitContext&, Bullet& b) { b.scale += b.def->speed; }

// --- Hit routines -----------------------------------------------------------------------------

// The bullet's hit effect (without the effect's own sound) and its hit sound at a pose.
void ShowHit(UnitContext& cx, const BulletDef& def, const Pose& where) {
    // The effect is skipped when the reference is invalid, but the sound is played in every case.
    if (def.effect.valid) SpawnEffect(cx.media, cx.effects, where, def.effect.graphic, 0.0f);
    PlaySoundRef(cx.media, def.sound);
}

Unit* FirstHit(UnitContext& cx, const Bullet& b) {
    const float r = b.def->radius;
    // Player-side bullets look among the field's units; any other side looks only at the two
    // characters.
    if (b.side == kPlayerSide) return FirstOverlappingUnit(cx.world, r, b.pose.x, b.pose.y);
    return FirstOverlappingPlayer(cx.world, r, b.pose.x, b.pose.y);
}

// Damages the first unit it overlaps, unless that one is on the bullet's own side. Returns
// whether it struck.
bool Strike(UnitContext& cx, Bullet& b) {
    Unit* u = FirstHit(cx, b);
    if (u == nullptr || KindOf(*u) == b.side) return false;
    const BulletDef& def = *b.def;
    // The damage may spawn (tavik's corpse) and so move the live units: nothing of u is read
    // after it.
    DamageUnit(cx.media, cx.effects, cx.world, BulletDamage(def, b.level), *u, b.ownerPlayer);
    ShowHit(cx, def, b.pose);
    return true;
}

// Only a bullet that actually struck is marked dead; one that misses flies on.
void HitOnce(UnitContext& cx, Bullet& b) {
    if (Strike(cx, b)) b.dead = true;
}

// Never dies on a hit, so it can strike again on every later tick it still overlaps someone.
void Pierce(UnitContext& cx, Bullet& b) { Strike(cx, b); }

// One victim of a blast: the damage, then the effect turned away from the blast's centre.
void BlastVictim(UnitContext& cx, const Bullet& b, Unit& victim) {
    // A copy of the victim's pose, taken before DamageUnit, because the damage may move the live
    // units.
    Pose where = victim.pose;
    where.heading = AngleBetween(victim.pose.x, victim.pose.y, b.pose.x, b.pose.y);
    DamageUnit(cx.media, cx.effects, cx.world, BulletDamage(*b.def, b.level), victim,
               b.ownerPlayer);
    ShowHit(cx, *b.def, where);
}

bool BlastReaches(const Bullet& b, const Unit& u) {
    return !u.dead && u.def != nullptr &&
           CirclesOverlap(u.pose.x, u.pose.y, u.def->radius, b.pose.x, b.pose.y, b.def->radius);
}

// Hurts everything in reach once, on its second update; never dies of it.
void Blast(UnitContext& cx, Bullet& b) {
    // Age is raised only after the hit routine runs, so the blast fires on the second tick. With a
    // lifetime of 1 or less, the bullet expires before its age reaches 1.
    if (b.age != 1) return;
    UnitWorld& w = cx.world;
    if (b.side != kPlayerSide) {
        if (Unit* v = LivingVorsk(w); v != nullptr && BlastReaches(b, *v)) BlastVictim(cx, b, *v);
        if (Unit* t = LivingTavik(w); t != nullptr && BlastReaches(b, *t)) BlastVictim(cx, b, *t);
        return;
    }
    BeginBandScan(w, b.pose.x, b.pose.y);
    while (Unit* u = NextOverlappingUnit(w, b.def->radius, b.pose.x, b.pose.y)) {
        // Player-kind units are skipped even when the scan finds them.
        if (KindOf(*u) != kUnitKindPlayer) BlastVictim(cx, b, *u);
    }
}

// --- Releases ---------------------------------------------------------------------------------

// The extra bullets of a dying bullet: one where it stands, or a fan centred on its heading,
// each `factor` radii out.
void Release(BulletList& list, const Bullet& b, float factor) {
    const BulletDef& def = *b.def;
    const BulletDef* extra = def.extraBullet;
    auto spawn = [&](float x, float y, float heading) {
        // The count grows before SpawnBullet runs, so a spawn it refuses (no definition, list
        // full) still uses up one of this update's releases.
        if (list.releasedThisUpdate >= kMaxReleasesPerUpdate) return;
        list.releasedThisUpdate += 1;
        // Released bullets inherit the dying bullet's target, level, side and owner.
        SpawnBullet(list, extra, b.targetX, b.targetY, b.targetReserved, x, y, b.pose.reserved,
                    heading, b.level, b.side, b.ownerPlayer);
    };
    if (!def.extraMultiway) {
        spawn(b.pose.x, b.pose.y, b.pose.heading);
        return;
    }
    // A way count of 0 or below spawns nothing, because the loop never runs.
    const int ways = std::min(def.extraWays, kMaxReleaseWays);
    const float n = static_cast<float>(ways - 1);
    const float step = def.extraWayStep;
    // This equals heading minus half the spread: 3 ways with a step of 0.2 give n = 2 and first =
    // heading - 0.2, so the bullets go out at -0.2, 0 and +0.2 around the heading.
    const float first = b.pose.heading + step * 0.5f * n - n * step;
    for (int i = 0; i < ways; ++i) {
        const float a = first + step * static_cast<float>(i);
        spawn(b.pose.x + std::cos(a) * def.radius * factor,
              b.pose.y + std::sin(a) * def.radius * factor, a);
    }
}

}  // namespace

void ResetBulletDef(Media& m, BulletDef& def) {
    // The picture is freed before the defaults are assigned, since the assignment overwrites the
    // animation that holds it.
    FreeAnimation(m, def.animation);
    def = BulletDef{};
}

int BulletDamage(const BulletDef& def, int level) {
    // Level 3 with growth 5 and base 10 gives (3 - 1) x 5 + 10 = 20; level 1 gives just the base.
    return WrapAdd(WrapMul(WrapSub(level, 1), def.damageGrowth), def.baseDamage);
}

// The movement routines a bullet file may name; any other number: none.
constexpr NumberedRoutine<BulletRoutine> kBulletMoveRoutines[] = {
    {1, &Fly},           {5, &Accelerate},    {6, &Decelerate},
    {10, &Home},         {15, &HomeThenRush}, {16, &HomeThenRushShedding},
    {20, &EaseToTarget}, {100, &Grow},
};

BulletRoutine BulletMoveRoutineFor(int number) {
    // Any number that is not listed, including 0, gives null, and the bullet then skips that phase
    // of its tick.
    return RoutineOf<BulletRoutine>(kBulletMoveRoutines, number);
}

std::vector<int> BulletMoveRoutineNumbers() {
    return NumbersOf<BulletRoutine>(kBulletMoveRoutines);
}

// The hit routines a bullet file may name; any other number: none.
constexpr NumberedRoutine<BulletRoutine> kBulletHitRoutines[] = {
    {1, &HitOnce},
    {2, &Pierce},
    {5, &Blast},
};

BulletRoutine BulletHitRoutineFor(int number) {
    return RoutineOf<BulletRoutine>(kBulletHitRoutines, number);
}

std::vector<int> BulletHitRoutineNumbers() { return NumbersOf<BulletRoutine>(kBulletHitRoutines); }

// --- Definitions ------------------------------------------------------------------------------

void ClearBullets(Media& m, BulletTable& table, BulletList& bullets) {
    // Live bullets are dropped before the definitions are reset, because each bullet points at its
    // definition and plays its animation.
    bullets.live.Clear();
    bullets.releasedThisUpdate = 0;
    for (BulletDef& def : table.defs) ResetBulletDef(m, def);
}

int LoadBulletDef(Media& m, const EffectSystem& fx, BulletDef& def, const char* name) {
    ResetBulletDef(m, def);
    DataFile file(m.files, m.line, std::string(kBulletDir) + name + ".txt");
    if (!file.NeedOpen()) return -1;
    if (!file.NeedTag("#DATA")) return -1;
    // The slot counts as loaded from here, even if later fields in the file are malformed.
    def.opened = true;
    CopyName(def.name, name);
    def.loaded = true;

    // Only the name is read now; the picture is loaded after the file is closed, and the line is
    // kept so a failure can be reported where the name appears.
    char animationName[96];
    file.ReadName(animationName);
    const int animationLine = file.lineNumber();
    def.radius = file.ReadFloat();
    file.ReadFloat();  // unused
    def.speed = file.ReadFloat();
    def.baseDamage = file.ReadInt();
    def.damageGrowth = file.ReadInt();
    def.lifetime = file.ReadInt();
    const int move = file.ReadInt();
    def.moveRoutine = BulletMoveRoutineFor(move);
    // Reading these fields depends on their fixed order in the file, so one missing field shifts
    // every value read after it.
    if (move != 0 && def.moveRoutine == nullptr)  // 0: a bullet that stays where it is fired
        file.Report("movement routine " + std::to_string(move) + " does not exist (" +
                    NumberChoice(BulletMoveRoutineNumbers()) + ")");
    const int hit = file.ReadInt();
    def.hitRoutine = BulletHitRoutineFor(hit);
    if (hit != 0 && def.hitRoutine == nullptr)
        file.Report("hit routine " + std::to_string(hit) + " does not exist (" +
                    NumberChoice(BulletHitRoutineNumbers()) + ")");

    if (file.HasTag("#OK_fixedDispAngle")) def.fixedDisplayAngle = true;
    // Routine parameters: block 1 by number, anything else is block 0; a later block for the
    // same slot wins.
    file.Rewind();
    while (file.FindTag("#EXTRA_DATA_ROUTINE_DATA")) {
        BulletRoutineData& data = def.routineData[file.ReadInt() == 1 ? 1 : 0];
        for (int& v : data.ints) v = file.ReadInt();
        for (float& v : data.reals) v = file.ReadFloat();
    }
    if (file.FindTagFromStart("#EXTRA_DATA_EXTRABULLET")) {
        file.ReadName(def.extraBulletName);
        def.extraBulletLine = file.lineNumber();
        // Only the value 1 enables release; any other number leaves it off.
        def.extraOnExpire = file.ReadInt() == 1;
        def.extraOnHit = file.ReadInt() == 1;
        if (file.FindTagFromStart("#EXTRA_DATA_EXTRABULLET_MULTIWAYS")) {
            def.extraMultiway = true;
            def.extraWays = file.ReadInt();
            def.extraWayStep = file.ReadFloat();
        }
    }
    if (file.FindTagFromStart("#EXTRA_DATA_EFFECT")) {
        char effect[96];
        file.ReadName(effect);
        def.effect = FindEffectRef(fx, effect);
        if (!def.effect.valid && effect[0] != '\0')
            file.Report(std::string("the effect '") + effect +
                        "' is not in the effect list _slotList.txt");
    }
    char sound[96] = {};
    if (file.FindTagFromStart("#EXTRA_DATA_SOUND")) file.ReadName(sound);
    file.Close();
    // A failed animation is only reported: the definition stays loaded and the function still
    // returns 0.
    if (LoadAnimation(m, animationName, def.animation) != 0)
        file.ReportAt(animationLine,
                      std::string("the animation '") + animationName +
                          (def.animation.named ? "' has no #DATA block" : "' is missing"));
    FindSoundEffect(m, def.sound, sound);
    return 0;
}

void LoadBulletDefs(Media& m, const EffectSystem& fx, BulletTable& table) {
    const int count = LoadSlotList(
        m, std::string(kBulletDir) + "_slotList.txt", table.defs,
        [&](BulletDef& def, const char* name) { return LoadBulletDef(m, fx, def, name); },
        [&](BulletDef& def) { ResetBulletDef(m, def); });
    // Extra bullets are bound only after the whole list is loaded, so a bullet may name one that
    // appears later in the list.
    for (int i = 0; i < std::min(count, kBulletSlots); ++i) {
        BulletDef& def = table.defs[i];
        if (def.extraBulletName.isSet)
            def.extraBullet = FindBulletDef(table, def.extraBulletName.text);
        if (def.extraBulletName.isSet && def.extraBullet == nullptr && m.line.diagnostics)
            m.line.diagnostics->Report(
                std::string(kBulletDir) + def.name + ".txt", def.extraBulletLine,
                std::string("releases the bullet '") + def.extraBulletName.text +
                    "', which is not in the bullet list (it releases nothing)");
    }
}

const BulletDef* FindBulletDef(const BulletTable& table, const char* name) {
    if (name == nullptr) return nullptr;
    for (const BulletDef& def : table.defs) {
        // The search stops at the first free slot, which works because loaded slots fill the table
        // from the front and a failed load takes no slot.
        if (!def.loaded) break;
        // The bound of sizeof def.name keeps the comparison inside the 96-byte field.
        if (std::strncmp(def.name, name, sizeof def.name) == 0) return &def;
    }
    return nullptr;
}

// --- Live bullets -----------------------------------------------------------------------------

Bullet* SpawnBullet(BulletList& bullets, const BulletDef* def, float targetX, float targetY,
                    std::uint32_t targetReserved, float x, float y, std::uint32_t reserved,
                    float heading, int level, int side, int ownerPlayer) {
    if (def == nullptr || !def->loaded) return nullptr;
    if (bullets.live.size() >= kMaxLiveBullets) return nullptr;
    Bullet b;
    b.def = def;
    // The player points into the definition, so the definition must stay loaded for as long as the
    // bullet lives.
    b.animation.animation = const_cast<Animation*>(&def->animation);
    b.side = side;
    b.ownerPlayer = ownerPlayer;
    b.pose.x = x;
    b.pose.y = y;
    b.pose.reserved = reserved;
    b.pose.heading = heading;
    // Every bullet starts at its definition's speed; the movement routines change it afterwards.
    b.pose.speed = def->speed;
    b.targetX = targetX;
    b.targetY = targetY;
    b.targetReserved = targetReserved;
    b.level = level;
    // A negative lifetime in the file becomes a very large unsigned count here.
    b.lifetime = static_cast<std::uint32_t>(def->lifetime);
    b.moveRoutine = def->moveRoutine;
    b.hitRoutine = def->hitRoutine;
    const Handle h = bullets.live.Add(b);
    return bullets.live.Get(h);
}

void BulletTick(UnitContext& cx, std::size_t index) {
    BulletList& list = cx.world.bullets;
    {
        Bullet& b = list.live[index];
        AdvanceAnimation(b.animation);
        if (b.moveRoutine != nullptr) b.moveRoutine(cx, b);
        if (b.hitRoutine != nullptr) b.hitRoutine(cx, b);
    }
    // Releasing appends to the list, which may move it: work on the bullet by position until
    // then, and on a copy after.
    Bullet& b = list.live[index];
    // Age stops at the lifetime, so a lifetime of 0 makes the bullet die on its first tick, after
    // its routines have run once.
    if (b.age < b.lifetime) b.age += 1;
    float factor = 0.0f;
    if (b.age < b.lifetime) {
        // A release on hit needs the bullet to have been killed during this tick by its hit
        // routine, since earlier dead bullets were removed before the walk.
        if (!b.dead || !b.def->extraOnHit || b.def->extraBullet == nullptr) return;
        // On a hit the fan opens 1.5 radii out; on expiry it opens 1 radius out.
        factor = 1.5f;
    } else {
        b.dead = true;
        if (!b.def->extraOnExpire || b.def->extraBullet == nullptr) return;
        factor = 1.0f;
    }
    const Bullet dying = b;
    Release(list, dying, factor);
    // The hit effect and sound play once per release, at the dying bullet's pose.
    ShowHit(cx, *dying.def, dying.pose);
}

void UpdateBullets(UnitContext& cx) {
    BulletList& list = cx.world.bullets;
    // Dead bullets are removed before the walk, so indices stay stable while ticking.
    list.live.RemoveDead();
    list.releasedThisUpdate = 0;
    // This must run before the ticks, because Blast starts band scans on the world.
    PrepareBandScans(cx.world);
    // size() is read again on every pass, so bullets released during the walk are ticked in this
    // same update.
    for (std::size_t i = 0; i < list.live.size(); ++i) BulletTick(cx, i);
}

void DrawBullets(Media& m, const BulletList& bullets) {
    // The alpha blend is set once for all bullets.
    SetBlend(m, kBlendAlpha, 255);
    for (const Bullet& b : bullets.live) {
        // A fixed display angle draws the bullet upright whatever its heading, while movement
        // still uses the heading.
        const float angle = b.def->fixedDisplayAngle ? 0.0f : b.pose.heading;
        DrawAnimationPlayerAt(m, b.animation, TruncToInt(b.pose.x), TruncToInt(b.pose.y), angle,
                              b.scale);
    }
}

Unit* FirstOverlappingPlayer(UnitWorld& world, float radius, float x, float y) {
    // A null, dead or definition-less character never counts as overlapping.
    auto reaches = [&](const Unit* u) {
        return u != nullptr && !u->dead && u->def != nullptr &&
               CirclesOverlap(u->pose.x, u->pose.y, u->def->radius, x, y, radius);
    };
    if (Unit* v = LivingVorsk(world); reaches(v)) return v;
    if (Unit* t = LivingTavik(world); reaches(t)) return t;
    return nullptr;
}

}  // namespace mf
