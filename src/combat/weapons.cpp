/*
 * Loads weapon definitions into the weapon table, binds them to carried weapon states, and runs
 * each carried weapon frame by frame. WeaponTick counts cooldown and reload, asks FindWeaponTarget
 * for the nearest opposing unit in range, and calls the definition's shot routine, which spawns
 * bullets through FireOne at the owner's edge. Bullet definitions and effects must be loaded
 * first, since LoadWeaponDef resolves names against them.
 */
#include "combat/weapons.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "combat/bullets.h"
#include "combat/geometry.h"
#include "combat/slot_list.h"
#include "combat/units.h"
#include "core/routine_table.h"
#include "media/media.h"
#include "media/tagged_file.h"
#include "platform/data_files.h"
#include "platform/random_source.h"

namespace mf {

namespace {

constexpr const char* kWeaponDir = "data\\gameDetail\\weapon\\";
// A fan never has more bullets than this, whatever a weapon file asks for.
constexpr int kMaxFanWays = 1024;

// A shot's own stray: up to half the spread either way (none for a spread of 0).
float Stray(RandomSource& p, float spread) {
    // The spread is scaled to hundred-thousandths for the integer draw and back, then shifted down
    // by half: a spread of 0.2 draws over 20000 steps, scales by 0.00001 and subtracts 0.1.
    return static_cast<float>(p.Random(TruncToInt(spread * 100000.0f))) * 0.00001f - spread * 0.5f;
}

// One bullet at angle b from the owner's edge, and the muzzle flash there.
void FireOne(UnitContext& cx, const WeaponState& w, const Unit& owner, float tx, float ty, float b,
             bool muzzleTakesAngle) {
    const WeaponDef& def = *w.def;
    // An owner without a definition fires from its centre, as the radius is then 0.
    const float r = owner.def != nullptr ? owner.def->radius : 0.0f;
    Pose muzzle = owner.pose;
    muzzle.x += std::cos(b) * r;
    muzzle.y += std::sin(b) * r;
    // Only fan shots turn the muzzle flash to each bullet's own angle; single shots keep the
    // owner's heading.
    if (muzzleTakesAngle) muzzle.heading = b;
    SpawnBullet(cx.world.bullets, def.bullet, tx, ty, 0, muzzle.x, muzzle.y, muzzle.reserved, b,
                w.level, w.targetSide, w.ownerPlayer);
    SpawnEffectRef(cx.media, cx.effects, def.fireEffect, muzzle);
}

float AimAngle(const Unit& owner, float tx, float ty) {
    return AngleBetween(tx, ty, owner.pose.x, owner.pose.y);
}

void ShootAtTarget(UnitContext& cx, const WeaponState& w, const Unit& owner, float tx, float ty) {
    const float b = AimAngle(owner, tx, ty) + Stray(cx.media.random, w.def->spread);
    FireOne(cx, w, owner, tx, ty, b, false);
}

void ShootAway(UnitContext& cx, const WeaponState& w, const Unit& owner, float tx, float ty) {
    // Turning the aim by a half turn sends the bullet out on the far side from the target.
    const float b = AimAngle(owner, tx, ty) + Stray(cx.media.random, w.def->spread) - kHalfTurn;
    FireOne(cx, w, owner, tx, ty, b, false);
}

// A fan of `ways` bullets centred on the aim, wayStep apart, each with its own stray.
void ShootFan(UnitContext& cx, const WeaponState& w, const Unit& owner, float tx, float ty) {
    const WeaponDef& def = *w.def;
    const float a = AimAngle(owner, tx, ty);
    // A count of 0 or less fires nothing, as the loop below never runs.
    const int ways = std::min(def.ways, kMaxFanWays);
    const float n = static_cast<float>(ways - 1);
    // This is the aim minus half the fan's width: 3 ways 0.2 apart give n = 2, first = a - 0.2,
    // and bullets at a - 0.2, a and a + 0.2.
    const float first = a + def.wayStep * 0.5f * n - n * def.wayStep;
    for (int i = 0; i < ways; ++i) {
        const float b =
            Stray(cx.media.random, def.spread) + first + def.wayStep * static_cast<float>(i);
        FireOne(cx, w, owner, tx, ty, b, true);
    }
}

}  // namespace

void ResetWeaponDef(WeaponDef& def) { def = WeaponDef{}; }

// The shot routines a weapon file may name; any other number: it never fires.
constexpr NumberedRoutine<ShotRoutine> kShotRoutines[] = {
    {1, &ShootAtTarget},
    {2, &ShootAway},
    {10, &ShootFan},
};

ShotRoutine ShotRoutineFor(int number) { return RoutineOf<ShotRoutine>(kShotRoutines, number); }

std::vector<int> ShotRoutineNumbers() { return NumbersOf<ShotRoutine>(kShotRoutines); }

void ClearWeaponDefs(WeaponTable& table) {
    for (WeaponDef& def : table.defs) ResetWeaponDef(def);
}

int LoadWeaponDef(Media& m, const EffectSystem& fx, const BulletTable& bullets, WeaponDef& def,
                  const char* name) {
    ResetWeaponDef(def);
    DataFile file(m.files, m.line, std::string(kWeaponDir) + name + ".txt");
    if (!file.NeedOpen()) return -1;
    if (!file.NeedTag("#DATA")) return -1;
    // The slot counts as loaded only once the file opened and has its data tag; an unknown bullet
    // or shot routine is reported but still leaves the slot loaded.
    def.opened = true;
    CopyName(def.name, name);
    def.loaded = true;

    char bulletName[96];
    file.ReadName(bulletName);
    def.bullet = FindBulletDef(bullets, bulletName);
    if (def.bullet == nullptr)
        file.Report(std::string("fires the bullet '") + bulletName +
                    "', which is not in the bullet list (it would fire nothing)");
    def.interval = file.ReadInt();
    def.range = file.ReadFloat();
    def.spread = file.ReadFloat();
    def.levelExperienceBase = file.ReadInt();
    def.levelExperienceGrowth = file.ReadInt();
    const int shot = file.ReadInt();
    def.shotRoutine = ShotRoutineFor(shot);
    if (def.shotRoutine == nullptr)
        file.Report("shot routine " + std::to_string(shot) + " does not exist (" +
                    NumberChoice(ShotRoutineNumbers()) + ")");

    // Each optional block is looked for by its tag; when it is absent the WeaponDef defaults stay,
    // such as one way and a magazine of 16.
    if (file.FindTagFromStart("#EXTRA_DATA_USE_RELOAD")) {
        def.usesReload = true;
        def.reloadTime = file.ReadInt();
        def.magazine = file.ReadInt();
    }
    if (file.FindTagFromStart("#EXTRA_DATA_MULTIWAYSSHOT")) {
        def.ways = file.ReadInt();
        def.wayStep = file.ReadFloat();
    }
    if (file.FindTagFromStart("#EXTRA_DATA_EFFECT")) {
        char effect[96];
        file.ReadName(effect);
        def.fireEffect = FindEffectRef(fx, effect);
        if (!def.fireEffect.valid && effect[0] != '\0')
            file.Report(std::string("the effect '") + effect +
                        "' is not in the effect list _slotList.txt");
    }
    char sound[96] = {};
    bool hasSound = false;
    if (file.FindTagFromStart("#EXTRA_DATA_SOUND")) {
        file.ReadName(sound);
        hasSound = true;
    }
    if (file.FindTagFromStart("#EXTRA_DATA_ITEM_MARK")) def.itemMark = file.ReadInt();
    file.Close();
    // The sound name is kept and looked up only after the file has been closed.
    if (hasSound) FindSoundEffect(m, def.sound, sound);
    return 0;
}

void LoadWeaponDefs(Media& m, const EffectSystem& fx, const BulletTable& bullets,
                    WeaponTable& table) {
    LoadSlotList(
        m, std::string(kWeaponDir) + "_slotList.txt", table.defs,
        [&](WeaponDef& def, const char* name) { return LoadWeaponDef(m, fx, bullets, def, name); },
        ResetWeaponDef);
}

const WeaponDef* FindWeaponDef(const WeaponTable& table, const char* name) {
    if (name == nullptr) return nullptr;
    for (const WeaponDef& def : table.defs) {
        // The search stops at the first unloaded slot, whereas BindWeapon walks every slot.
        if (!def.loaded) break;
        if (std::strncmp(def.name, name, sizeof def.name) == 0) return &def;
    }
    return nullptr;
}

void BindWeaponDef(WeaponState& state, const WeaponDef& def) {
    state.armed = true;
    state.def = &def;
    state.experienceValue = def.levelExperienceBase;
    // A cooldown of 0 means the first shot waits a full interval of on-screen frames; shotsFired
    // is left as it was.
    state.cooldown = 0;
    state.reloadTimer = 0;
    state.hasTarget = false;
    state.interval = static_cast<std::uint32_t>(def.interval);
    state.reloadTime = static_cast<std::uint32_t>(def.reloadTime);
    state.shotRoutine = def.shotRoutine;
}

int BindWeapon(WeaponState& state, const WeaponTable& table, const char* name) {
    if (name == nullptr) return -1;
    for (const WeaponDef& def : table.defs) {
        if (def.loaded && std::strncmp(def.name, name, sizeof def.name) == 0) {
            BindWeaponDef(state, def);
            return 0;
        }
    }
    return -1;
}

Unit* FindWeaponTarget(UnitContext& cx, const WeaponState& w, const Unit& owner) {
    if (w.def == nullptr) return nullptr;
    // Side 0 seeks enemies; every other side (a boss body of some other kind included) seeks
    // the player characters.
    Unit* candidate = w.targetSide == kPlayerSide
                          ? FindNearestEnemy(cx.world, owner)
                          : NearestPlayer(cx.world, owner.pose.x, owner.pose.y);
    if (candidate == nullptr) return nullptr;
    const float dx = candidate->pose.x - owner.pose.x;
    const float dy = candidate->pose.y - owner.pose.y;
    const float range = w.def->range;
    // Squared distances are compared, so a target exactly at the range still counts.
    return dx * dx + dy * dy <= range * range ? candidate : nullptr;
}

void WeaponTick(UnitContext& cx, WeaponState& w, const Unit& owner) {
    if (!w.armed || w.def == nullptr) return;
    const WeaponDef& def = *w.def;
    // Cooldown climbs only once the owner is no longer flagged notYetOnScreen, and stops at the
    // interval.
    if (!owner.notYetOnScreen && w.cooldown < w.interval) w.cooldown += 1;
    if (def.usesReload) {
        if (w.reloadTimer > 0) w.reloadTimer -= 1;
        // Full again once the reload time passed without a shot (at once for a time of 0).
        if (w.reloadTimer == 0) w.shotsFired = 0;
    }
    // Until the weapon is ready, hasTarget, the target centre and firing keep what the last ready
    // tick left.
    if (w.cooldown < w.interval) return;
    w.cooldown = 0;
    const Unit* target = FindWeaponTarget(cx, w, owner);
    w.hasTarget = target != nullptr;
    if (target == nullptr || w.shotRoutine == nullptr) {
        w.firing = false;
        return;
    }
    w.targetX = target->pose.x;
    w.targetY = target->pose.y;
    const bool loaded = !def.usesReload || w.shotsFired < def.magazine;
    // A weapon whose bullet never loaded goes through the motions but fires nothing.
    if (loaded && def.bullet != nullptr) {
        w.shotRoutine(cx, w, owner, w.targetX, w.targetY);
        PlaySoundRef(cx.media, def.sound);
    }
    // Set even when the magazine is empty or the bullet is missing.
    w.firing = true;
    // Each shot restarts the reload timer, so the magazine refills only after reloadTime frames
    // without one: with a time of 60 and a magazine of 3, three shots empty it and it is full
    // again 60 frames after the last; with a time of 1 the timer is back at 0 on the next tick, so
    // it never empties.
    if (def.usesReload && w.shotsFired < def.magazine) {
        w.shotsFired += 1;
        w.reloadTimer = w.reloadTime;
    }
}

}  // namespace mf
