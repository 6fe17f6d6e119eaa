// Bullets: what weapons fire. A bullet is a small animated picture that moves by a movement
// routine, tests for hits by a hit routine, damages units and, when it expires or hits, may
// release further bullets of another definition, singly or as a fan. Definitions come from
// data\gameDetail\bullet\ and are loaded once when the main game starts, before the weapons.
#pragma once

#include <cstdint>
#include <vector>

#include "combat/effects.h"
#include "core/live_list.h"
#include "core/types.h"
#include "media/graphics.h"
#include "media/sound.h"

namespace mf {

struct Bullet;
struct Media;
struct Unit;
struct UnitContext;
struct UnitWorld;

using BulletRoutine = void (*)(UnitContext& cx, Bullet& bullet);

// Parameters of the movement routines: they read block 0.
struct BulletRoutineData {
    int ints[3] = {};
    float reals[3] = {};
};

struct BulletDef {
    bool loaded = false;  // a slot is free while this is false
    bool opened = false;
    char name[96] = {};
    Animation animation;
    float radius = 0.0f;  // hit radius; also how far from the centre fan bullets are released
    float speed = 0.0f;   // start speed; the ease fraction of routine 20, the growth of 100
    int baseDamage = 0;
    int damageGrowth = 0;  // added per weapon level above 1
    int lifetime = 0;
    BulletRoutine moveRoutine = nullptr;
    BulletRoutine hitRoutine = nullptr;
    BulletRoutineData routineData[2];
    const BulletDef* extraBullet = nullptr;  // bound by name once every bullet is loaded
    NameField extraBulletName;
    int extraBulletLine = 0;  // where the file names it, for the diagnostics
    bool extraOnExpire = false;
    bool extraOnHit = false;
    bool extraMultiway = false;
    int extraWays = 1;
    float extraWayStep = 0.0f;
    bool fixedDisplayAngle = false;
    EffectRef effect;  // on a hit and on a release, shown without the effect's own sound
    SoundRef sound;
};

constexpr int kBulletSlots = 128;

struct BulletTable {
    BulletDef defs[kBulletSlots];
};

struct Bullet {
    bool used = true;
    bool dead = false;  // removed at the start of the next update
    const BulletDef* def = nullptr;
    AnimationPlayer animation;
    float scale = 1.0f;
    int side = 0;  // the firing weapon's: 0 hurts non-player units, others the characters
    int ownerPlayer = 0;
    Pose pose;
    float targetX = 0.0f;  // the target's centre when the bullet was fired
    float targetY = 0.0f;
    std::uint32_t targetReserved = 0;
    int level = 1;
    std::uint32_t age = 0;
    std::uint32_t lifetime = 0;
    BulletRoutine moveRoutine = nullptr;
    BulletRoutine hitRoutine = nullptr;
};

// Live bullets in spawn order. Bullets spawned while the update walks the list are appended at
// once and reached by the same walk.
struct BulletList {
    LiveList<Bullet> live;
    // Extra bullets released in the current update; see kMaxReleasesPerUpdate.
    std::uint32_t releasedThisUpdate = 0;
};

// Extra bullets released by one update at most. A bullet whose extra bullet is itself (or a
// chain of them that comes back round) with no lifetime, or one that hits again where it was
// released, would otherwise release without end within the frame.
constexpr std::uint32_t kMaxReleasesPerUpdate = 4096;
// No play comes near this; a broken weapon file (an interval of 0 and a fan of thousands) stops
// here instead of eating memory.
constexpr std::size_t kMaxLiveBullets = 200000;

// (level - 1) x growth + base.
int BulletDamage(const BulletDef& def, int level);

// Every slot back to its defaults, pictures freed, and the live bullets dropped.
void ClearBullets(Media& m, BulletTable& table, BulletList& bullets);
// Reads data\gameDetail\bullet\_slotList.txt, loads each name into the next free slot (a failed
// load takes no slot), then binds every extra bullet by name.
void LoadBulletDefs(Media& m, const EffectSystem& fx, BulletTable& table);
// One slot back to its defaults, its picture freed.
void ResetBulletDef(Media& m, BulletDef& def);
// 0, or -1 when the file is missing or has no "#DATA".
int LoadBulletDef(Media& m, const EffectSystem& fx, BulletDef& def, const char* name);
const BulletDef* FindBulletDef(const BulletTable& table, const char* name);
// The routines of a number, or null for a number outside the tables.
BulletRoutine BulletMoveRoutineFor(int number);
BulletRoutine BulletHitRoutineFor(int number);
// The numbers the two lookups above know, for the data checker.
std::vector<int> BulletMoveRoutineNumbers();
std::vector<int> BulletHitRoutineNumbers();

// Appends a bullet; nothing without a loaded definition or once kMaxLiveBullets live.
Bullet* SpawnBullet(BulletList& bullets, const BulletDef* def, float targetX, float targetY,
                    std::uint32_t targetReserved, float x, float y, std::uint32_t reserved,
                    float heading, int level, int side, int ownerPlayer);
// Removes the dead, then ticks every bullet in list order (those spawned meanwhile included).
void UpdateBullets(UnitContext& cx);
void BulletTick(UnitContext& cx, std::size_t index);
void DrawBullets(Media& m, const BulletList& bullets);

// vorsk's unit when it is up and overlaps the circle, else tavik's when it is alive and
// overlaps, else null.
Unit* FirstOverlappingPlayer(UnitWorld& world, float radius, float x, float y);

}  // namespace mf
