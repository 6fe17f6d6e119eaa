/*
 * Runs the two player characters through a stage: loading their definitions and effects, placing
 * them, then each frame measuring the pair, spending love points on weapons, moving vorsk after
 * the pointer and tavik by the direction keys, healing them when close, and drawing them. The
 * units and the present, down and dead flags live in game.units.players, while game.characters
 * holds slots, revival, love points and the pair measures. The header's frame order matters:
 * UpdatePairMeasures reads the position UpdateVorsk saved before easing on the previous frame, and
 * LoveAuraHeal uses the distance measured at the start of the frame. Love points drain through
 * loveTicks, which both the revival and the aura add to.
 */
#include "game/characters.h"

#include <cmath>

#include "combat/geometry.h"
#include "game/items.h"
#include "game/main_game.h"
#include "game/session.h"
#include "media/meters.h"
#include "platform/input.h"
#include "platform/random_source.h"
#include "platform/renderer.h"

namespace mf {

namespace {

// vorsk is hurt while its centre is out beyond this margin around the screen.
constexpr float kOffScreenMargin = 42.0f;
// Counted once per HoldToDump call, and HoldToDump runs once per character update.
constexpr int kDumpHoldFrames = 60;

// Bundles what WeaponTick needs to find targets and spawn shots.
UnitContext Context(Session& s, MainGameState& game) {
    return UnitContext{s, s.effects, s.walls, game.units};
}

// Clears the weapon and restores the default pulse, so a freshly loaded character starts with an
// empty slot.
void EmptySlot(WeaponSlot& slot) {
    ResetWeaponState(slot.weapon);
    slot.pulse = Pulse{};
}

// Moves the pointer (the system one, or the input script's) and what this frame's input read
// of it, so vorsk follows from there at once.
void MovePointer(Session& s, int x, int y) {
    // Both the raw and the processed coordinates are overwritten, so an UpdateVorsk later in this
    // frame eases toward the new point instead of the one read at frame start.
    s.devices.SetMousePosition(x, y);
    s.input.rawX = s.input.mouseX = x;
    s.input.rawY = s.input.mouseY = y;
}

// Checks only presence and the handle, not life, so CharacterHurt and TavikDies can still reach a
// unit whose life has fallen to zero.
Unit* TavikLiveUnit(MainGameState& game) {
    PlayerUnits& p = game.units.players;
    return p.tavikPresent ? game.units.live.Get(p.tavik) : nullptr;
}

// Null for a graphic that failed to load, so SpawnEffect is handed nothing to show.
const EffectGraphic* Own(const EffectGraphic& graphic) {
    return graphic.loaded ? &graphic : nullptr;
}

// Resetting first drops whatever the previous stage loaded into this graphic; a non-zero result
// resets it again so a failed load is left unloaded rather than half filled.
void LoadOwnEffect(Session& s, const char* name, EffectGraphic& graphic) {
    ResetEffectGraphic(s, graphic);
    if (LoadEffectGraphic(s, name, graphic) != 0) ResetEffectGraphic(s, graphic);
}

// Frees the five owned graphics and the dark-stage light, and copies the effect references from a
// default-constructed struct. The combat world's levelUpEffect is not touched here;
// ReleaseCharacters clears that one.
void ReleaseEffects(Session& s, CharacterEffects& e) {
    for (EffectGraphic* g :
         {&e.auraNear, &e.auraMiddle, &e.auraFar, &e.weaponCharge, &e.vorskTail}) {
        ResetEffectGraphic(s, *g);
    }
    FreePlainImage(s, e.darkLight);
    const CharacterEffects blank;
    e.weaponLevelUp = blank.weaponLevelUp;
    e.vorskDown = blank.vorskDown;
    e.vorskRevived = blank.vorskRevived;
    e.foodEaten = blank.foodEaten;
    e.weaponPickedUp = blank.weaponPickedUp;
    e.weaponDumped = blank.weaponDumped;
    e.tavikBreaks = blank.tavikBreaks;
}

// Releases before loading, so calling this once per stage replaces the previous stage's graphics
// instead of piling them up.
void ResolveEffects(Session& s, MainGameState& game) {
    CharacterEffects& e = game.characters.effects;
    ReleaseEffects(s, e);
    LoadOwnEffect(s, "loveAura2", e.auraNear);
    LoadOwnEffect(s, "loveAura1", e.auraMiddle);
    LoadOwnEffect(s, "loveAura0", e.auraFar);
    LoadOwnEffect(s, "weaponExpCharge", e.weaponCharge);
    LoadOwnEffect(s, "vorskFlyingTail", e.vorskTail);
    const EffectSystem& fx = s.effects;
    game.units.players.levelUpEffect = FindEffectRef(fx, "playerLevelUp");
    e.weaponLevelUp = FindEffectRef(fx, "weaponLevelUp");
    e.vorskDown = FindEffectRef(fx, "vorskDeath");
    e.vorskRevived = FindEffectRef(fx, "vorskComeBack");
    e.foodEaten = FindEffectRef(fx, "eatFood");
    e.weaponPickedUp = FindEffectRef(fx, "getWeaponItem");
    e.weaponDumped = FindEffectRef(fx, "dumpWeaponItem");
    e.tavikBreaks = FindEffectRef(fx, "breakTavik");
    LoadPlainImage(s, e.darkLight, "playerDarkStageSightLight");
}

// The added random alpha makes the light flicker from frame to frame.
void DrawLight(Session& s, const CharacterEffects& e, float x, float y) {
    SetBlend(s, kBlendAdd, 32 + s.random.Random(16));
    DrawPlainImage(s, e.darkLight, x, y, 1.0f);
}

bool Armed(const WeaponSlot& slot) { return slot.weapon.armed; }

// Holding a dump control for a second throws the carried weapon away.
void HoldToDump(Session& s, MainGameState& game, WeaponSlot& slot, std::uint32_t& hold,
                HoldCounter control, const Unit& owner) {
    // Letting go resets the count, so the control must be held without a break; while the slot is
    // empty the count neither grows nor resets.
    if (control < 1) {
        hold = 0;
        return;
    }
    if (!Armed(slot)) return;
    hold += 1;
    // Example: held for 60 calls while armed, the weapon is dumped on the 60th and the count
    // restarts at 0.
    if (hold >= kDumpHoldFrames) {
        DumpWeapon(s, game, slot, owner);
        hold = 0;
    }
}

// One love point into the slot's weapon, with its sparkle.
void ChargeSlot(Session& s, MainGameState& game, WeaponSlot& slot, const Unit& owner) {
    // Callers check that a love point is left and that the slot is armed; one point goes in per
    // frame the control is held.
    AddWeaponExperience(s, game, slot, owner);
    game.characters.lovePoints -= 1;
    SpawnEffect(s, s.effects, owner.pose, Own(game.characters.effects.weaponCharge), 32.0f);
}

// The love aura's tiers: up to a squared distance, the share of maxLife healed per frame, the
// extra life, the love ticks spent, and the aura shown.
struct AuraTier {
    // Compared against pair.distanceSquared: 2304, 9216 and 16384 are 48, 96 and 128 pixels
    // squared. Tiers run nearest first, and LoveAuraHeal uses the first whose reach covers the
    // distance.
    float reachSquared;
    double share;
    int extra;
    int ticks;
    // Member pointer choosing which of the three aura graphics this tier spawns.
    const EffectGraphic CharacterEffects::*aura;
};
constexpr AuraTier kAuraTiers[] = {
    {2304.0f, 0.001, 1, 10, &CharacterEffects::auraNear},
    {9216.0f, 0.0005, 0, 5, &CharacterEffects::auraMiddle},
    {16384.0f, 0.0001, 0, 1, &CharacterEffects::auraFar},
};

// Example: maxLife 1000 in the near tier heals trunc(1000 × 0.001) + 1 = 2 per frame. In the
// middle tier trunc(0.5) is 0 and extra is 0, so nothing is healed until maxLife reaches 2000. The
// result is clamped into 0..maxLife.
void Heal(Unit& u, const AuraTier& tier) {
    u.life = WrapAdd(u.life, WrapAdd(TruncToInt(u.maxLife * tier.share), tier.extra));
    if (u.life > u.maxLife) u.life = u.maxLife;
    if (u.life < 0) u.life = 0;
}

}  // namespace

// --- Set-up -------------------------------------------------------------------------------------

void LoadVorsk(Session& s, MainGameState& game) {
    // Presence is cleared here; only PlaceCharacters turns it back on for a stage.
    VorskCharacter& v = game.characters.vorsk;
    PlayerUnits& p = game.units.players;
    p.vorskPresent = false;
    v.revivalCounter = 0;
    // Frames a downed vorsk needs to come back, at one count per frame without love points.
    v.revivalFrames = 1200;
    EmptySlot(v.slot);
    v.dumpHold = 0;
    ClearUnitDef(s, v.definition);
    LoadUnitDef(s, s.effects, game.units.weapons, v.definition, "vorsk");
    // The place is kept: vorsk starts from wherever it last was until it flies to the pointer
    // or a script places it.
    InitUnit(&v.definition, 1, p.vorsk);
    p.vorsk.dead = false;
    v.currentSlot = 0;
    v.slotCount = 1;
}

// The corpse definition is what TavikDies spawns where tavik falls.
void LoadTavik(Session& s, MainGameState& game) {
    TavikCharacter& t = game.characters.tavik;
    game.units.players.tavikPresent = false;
    ClearUnitDef(s, t.definition);
    ClearUnitDef(s, t.corpseDefinition);
    LoadUnitDef(s, s.effects, game.units.weapons, t.definition, "tavik");
    LoadUnitDef(s, s.effects, game.units.weapons, t.corpseDefinition, "tavik_dead");
    EmptySlot(t.slot);
    t.dumpHold = 0;
    t.currentSlot = 0;
    t.slotCount = 1;
}

void PlaceCharacters(Session& s, MainGameState& game, bool tavikAllowed, bool vorskAllowed) {
    Characters& c = game.characters;
    PlayerUnits& p = game.units.players;

    // Absent vorsk is also flagged down, so any code that checks only the down flag skips it.
    p.vorskPresent = vorskAllowed;
    // A stage always starts with vorsk up when it plays (the last stage may have ended with it
    // down).
    p.vorskDown = !vorskAllowed;
    if (vorskAllowed) {
        p.vorsk.notYetOnScreen = false;
        // Starting the previous position at the current one makes the first measured move zero, so
        // no tail is spawned for the stage start.
        c.vorsk.previousX = p.vorsk.pose.x;
        c.vorsk.previousY = p.vorsk.pose.y;
        c.vorsk.previousReserved = p.vorsk.pose.reserved;
    }

    p.tavikPresent = tavikAllowed;
    p.tavikDead = !tavikAllowed;
    // An existing tavik unit in the live list is reused, found by address to recover its handle.
    // Otherwise a new one is spawned at (512, 384).
    p.tavik = Handle{};
    if (tavikAllowed) {
        Unit* unit = FindTavikUnit(game.units);
        if (unit != nullptr) {
            for (std::size_t i = 0; i < game.units.live.size(); ++i) {
                if (&game.units.live[i] == unit) p.tavik = game.units.live.HandleAt(i);
            }
        } else {
            Pose at;
            at.x = 512.0f;
            at.y = 384.0f;
            p.tavik = SpawnUnit(s, s.effects, game.units, at, &c.tavik.definition, 1);
        }
        // This snapshot is what TavikUnitOrSnapshot returns if tavik is dead before TavikDies
        // takes a new one.
        if (const Unit* placed = game.units.live.Get(p.tavik)) c.tavik.snapshot = *placed;
    }

    ResolveEffects(s, game);
    LoadCharacterHud(s, game.hud);

    c.lovePoints = 0;
    c.loveTicks = 0;
    c.pair = CharacterPair{};
    // With tavik playing, losing tavik fails the stage; otherwise losing vorsk does.
    game.failRule = p.tavikPresent ? kTavikMustSurvive : kVorskMustSurvive;
}

void ReleaseCharacters(Session& s, MainGameState& game) {
    Characters& c = game.characters;
    ReleaseEffects(s, c.effects);
    game.units.players.levelUpEffect = EffectRef{};
    ClearUnitDef(s, c.vorsk.definition);
    ClearUnitDef(s, c.tavik.definition);
    ClearUnitDef(s, c.tavik.corpseDefinition);
}

// --- Slots --------------------------------------------------------------------------------------

WeaponSlot* CharacterSlot(MainGameState& game, int player) {
    // vorsk's slot is returned even while vorsk is down; null only for an absent character or
    // another number.
    const PlayerUnits& p = game.units.players;
    if (player == kPlayerVorsk && p.vorskPresent) return &game.characters.vorsk.slot;
    if (player == kPlayerTavik && p.tavikPresent) return &game.characters.tavik.slot;
    return nullptr;
}

// vorsk's unit is returned while down; tavik's falls back to the snapshot after death.
const Unit* CharacterUnit(MainGameState& game, int player) {
    const PlayerUnits& p = game.units.players;
    if (player == kPlayerVorsk && p.vorskPresent) return &p.vorsk;
    if (player == kPlayerTavik) return TavikUnitOrSnapshot(game);
    return nullptr;
}

const Unit* TavikUnitOrSnapshot(const MainGameState& game) {
    const PlayerUnits& p = game.units.players;
    if (!p.tavikPresent) return nullptr;
    if (p.tavikDead) return &game.characters.tavik.snapshot;
    return game.units.live.Get(p.tavik);
}

// The owner is told apart by address. A unit that is neither vorsk nor tavik's live unit still
// gets the weapon, marked kPlayerNone.
bool EquipWeapon(MainGameState& game, WeaponSlot& slot, const Unit& owner,
                 const WeaponState& weapon) {
    // A full slot takes nothing; nor does an empty one take a weapon that is no weapon (the item
    // would vanish into a slot that still reads empty).
    if (Armed(slot) || !weapon.armed || weapon.def == nullptr) return false;
    slot.weapon = weapon;
    slot.weapon.targetSide = kPlayerSide;
    const PlayerUnits& p = game.units.players;
    if (&owner == &p.vorsk) {
        slot.weapon.ownerPlayer = kPlayerVorsk;
    } else if (&owner == game.units.live.Get(p.tavik)) {
        slot.weapon.ownerPlayer = kPlayerTavik;
    } else {
        slot.weapon.ownerPlayer = kPlayerNone;
    }
    return true;
}

// Example: experience 9 of 10 becomes 10, so it drops to 0, the level rises, and the threshold
// becomes growth × new level + base. At most one level is gained per call; with no def the
// threshold stays as it was.
void AddWeaponExperience(Session& s, MainGameState& game, WeaponSlot& slot, const Unit& owner) {
    WeaponState& w = slot.weapon;
    if (!w.armed) return;
    w.experience = WrapAdd(w.experience, 1);
    if (w.experience < w.experienceValue) return;
    w.experience -= w.experienceValue;
    w.level = WrapAdd(w.level, 1);
    if (w.def != nullptr) {
        w.experienceValue =
            WrapAdd(WrapMul(w.def->levelExperienceGrowth, w.level), w.def->levelExperienceBase);
    }
    FirePulse(slot.pulse);
    SpawnEffectRef(s, s.effects, game.characters.effects.weaponLevelUp, owner.pose);
    SpawnDust(s, s.effects, owner.pose.x, owner.pose.y, 5.0f, 0.3f, 0.3f);
}

void FirePlayerWeapons(Session& s, MainGameState& game, WeaponSlot& slot, const Unit& owner) {
    UnitContext cx = Context(s, game);
    WeaponTick(cx, slot.weapon, owner);
    StepPulse(slot.pulse);
}

// --- The frame ----------------------------------------------------------------------------------

void UpdatePairMeasures(Session& s, MainGameState& game) {
    // equippedCount is rebuilt from zero each frame. distanceSquared is updated only while both
    // play, so otherwise it keeps its last value.
    Characters& c = game.characters;
    CharacterPair& pair = c.pair;
    PlayerUnits& p = game.units.players;
    pair.equippedCount = 0;
    if (p.vorskPresent) {
        Unit& v = p.vorsk;
        if (p.tavikPresent) {
            if (const Unit* t = TavikUnitOrSnapshot(game)) {
                const float dx = v.pose.x - t->pose.x;
                const float dy = v.pose.y - t->pose.y;
                pair.distanceSquared = dx * dx + dy * dy;
            }
        }
        pair.mouseX = s.input.mouseX;
        pair.mouseY = s.input.mouseY;
        // previousX/Y were saved by UpdateVorsk before last frame's ease, so this is the length of
        // that step squared.
        const float mx = c.vorsk.previousX - v.pose.x;
        const float my = c.vorsk.previousY - v.pose.y;
        pair.vorskMoveSquared = mx * mx + my * my;
        // A step of 8 pixels or more leaves a tail at the spot vorsk moved from.
        if (!p.vorskDown && pair.vorskMoveSquared >= 64.0f) {
            Pose at;
            at.x = c.vorsk.previousX;
            at.y = c.vorsk.previousY;
            at.reserved = c.vorsk.previousReserved;
            SpawnEffect(s, s.effects, at, Own(c.effects.vorskTail), 0.0f);
        }
        if (Armed(c.vorsk.slot)) pair.equippedCount += 1;
        // Hurt pulses settle only while their character plays.
        StepPulse(pair.vorskHurtPulse);
    }
    if (p.tavikPresent) {
        if (Armed(c.tavik.slot)) pair.equippedCount += 1;
        StepPulse(pair.tavikHurtPulse);
    }
    StepPulse(pair.foodPulse);
}

void UpdateVorsk(Session& s, MainGameState& game) {
    Characters& c = game.characters;
    VorskCharacter& vc = c.vorsk;
    PlayerUnits& p = game.units.players;
    if (!p.vorskPresent) return;
    Unit& v = p.vorsk;

    // A downed vorsk revives only while tavik lives. The counter stops at revivalFrames.
    if (p.vorskDown) {
        StepPulse(vc.slot.pulse);
        if (LivingTavik(game.units) == nullptr) return;
        if (vc.revivalCounter < vc.revivalFrames) vc.revivalCounter += 1;
        // Love points add a second count, so revival takes about 600 frames instead of 1200. The
        // 60 ticks go over 180 on the fourth frame here; LoveAuraHeal, later in the frame, spends
        // at 180, on the third.
        if (c.lovePoints > 0) {
            // Love points make the revival twice as fast while they last.
            if (vc.revivalCounter < vc.revivalFrames) vc.revivalCounter += 1;
            c.loveTicks += 60;
            if (c.loveTicks > 180) {
                c.lovePoints -= 1;
                c.loveTicks -= 180;
            }
        }
        // vorsk comes back on tavik's spot, and the pointer is moved there too; otherwise vorsk
        // would ease straight back to the old pointer.
        if (vc.revivalCounter >= vc.revivalFrames) {
            const Unit* t = LivingTavik(game.units);
            v.life = v.maxLife;
            vc.revivalCounter = 0;
            p.vorskDown = false;
            v.pose.x = t->pose.x;
            v.pose.y = t->pose.y;
            v.pose.reserved = t->pose.reserved;
            MovePointer(s, TruncToInt(v.pose.x), TruncToInt(v.pose.y));
            SpawnEffectRef(s, s.effects, c.effects.vorskRevived, v.pose);
            AddDustPush(s.effects, v.pose.x, v.pose.y, 10.0f);
        }
        return;
    }

    // Saved before moving; the next frame's UpdatePairMeasures measures the move from here.
    vc.previousX = v.pose.x;
    vc.previousY = v.pose.y;
    vc.previousReserved = v.pose.reserved;
    // Example: pointer at x 600, vorsk at 500: vorsk moves 24 to 524, and each later step is
    // smaller.
    v.pose.x += (static_cast<float>(s.input.mouseX) - v.pose.x) * kVorskEase;
    v.pose.y += (static_cast<float>(s.input.mouseY) - v.pose.y) * kVorskEase;
    // Turned by the last move (measured this frame), so a hovering vorsk keeps its facing.
    if (c.pair.vorskMoveSquared >= 12.0f) {
        v.pose.heading = AngleBetween(v.pose.x, v.pose.y, vc.previousX, vc.previousY);
    }
    AdvanceAnimationSet(v.animation, v.pose.heading);
    FirePlayerWeapons(s, game, vc.slot, v);
    // The right button is vorsk's dump control.
    HoldToDump(s, game, vc.slot, vc.dumpHold, s.input.right, v);
    // A badly hurt character fires twice per frame.
    if (v.life < v.maxLife / 2) FirePlayerWeapons(s, game, vc.slot, v);

    const float x = v.pose.x;
    const float y = v.pose.y;
    // Out beyond the margin, vorsk loses 0.5% of maxLife each frame. With maxLife under 200 this
    // truncates to 0, yet the hurt pulse still fires.
    if (x < -kOffScreenMargin || x > kScreenWidth + kOffScreenMargin || y < -kOffScreenMargin ||
        y > kScreenHeight + kOffScreenMargin) {
        DamageUnit(s, s.effects, game.units, TruncToInt(v.maxLife * 0.005), v, kPlayerVorsk);
        FirePulse(c.pair.vorskHurtPulse);
        if (v.life <= 0) {
            v.life = 0;
            // The damage itself may have put vorsk down already; it goes down once.
            if (!p.vorskDown) VorskDown(s, game);
        }
    }
}

void UpdateTavik(Session& s, MainGameState& game) {
    TavikCharacter& tc = game.characters.tavik;
    Unit* t = LivingTavik(game.units);
    if (t == nullptr) return;
    // The heading follows the keys' angle every frame, moving or not.
    t->pose.heading = s.input.moveKeyAngle;
    // A unit with no definition does not move.
    const float speed = t->def != nullptr ? t->def->initialSpeed : 0.0f;
    if (s.input.moveKeyActive) {
        t->pose.x += std::cos(t->pose.heading) * speed;
        t->pose.y += std::sin(t->pose.heading) * speed;
    } else {
        StepPulse(tc.slot.pulse);
    }
    FirePlayerWeapons(s, game, tc.slot, *t);
    HoldToDump(s, game, tc.slot, tc.dumpHold, s.input.actionCounterB, *t);
    if (t->life < t->maxLife / 2) FirePlayerWeapons(s, game, tc.slot, *t);
    // When tavik stands still, the animation is passed -1 instead of a heading.
    AdvanceAnimationSet(t->animation, s.input.moveKeyActive ? t->pose.heading : -1.0f);
}

// --- Love points ------------------------------------------------------------------------------

void ChargeWeapons(Session& s, MainGameState& game) {
    // Each charge takes its own point, so with one point left only tavik is charged; with two or
    // more both are charged in the same frame.
    Characters& c = game.characters;
    if (Unit* t = LivingTavik(game.units);
        t != nullptr && s.input.actionCounterA >= 1 && c.lovePoints > 0 && Armed(c.tavik.slot)) {
        ChargeSlot(s, game, c.tavik.slot, *t);
    }
    if (Unit* v = LivingVorsk(game.units);
        v != nullptr && s.input.left >= 1 && c.lovePoints > 0 && Armed(c.vorsk.slot)) {
        ChargeSlot(s, game, c.vorsk.slot, *v);
    }
}

void LoveAuraHeal(Session& s, MainGameState& game) {
    Characters& c = game.characters;
    Unit* v = LivingVorsk(game.units);
    Unit* t = LivingTavik(game.units);
    // Healing needs both alive, at least one hurt, and a love point in hand.
    if (c.lovePoints > 0 && v != nullptr && t != nullptr &&
        (v->life < v->maxLife || t->life < t->maxLife)) {
        for (const AuraTier& tier : kAuraTiers) {
            if (c.pair.distanceSquared > tier.reachSquared) continue;
            Heal(*v, tier);
            Heal(*t, tier);
            // Example: the near tier adds 10 ticks a frame, so a love point lasts 18 frames; the
            // far tier adds 1, lasting 180.
            c.loveTicks += tier.ticks;
            // On frames where Random(4) returns 0, an aura is shown on each character.
            if (s.random.Random(4) == 0) {
                const EffectGraphic* aura = Own(c.effects.*tier.aura);
                Pose at = v->pose;
                at.heading = 0.0f;
                SpawnEffect(s, s.effects, at, aura, 64.0f);
                at = t->pose;
                at.heading = 0.0f;
                SpawnEffect(s, s.effects, at, aura, 64.0f);
            }
            break;
        }
    }
    // Runs even when no tier matched, so ticks added by the revival are also spent here.
    if (c.loveTicks >= 180) {
        c.lovePoints -= 1;
        c.loveTicks -= 180;
    }
}

// --- Hurt, down and death
// -------------------------------------------------------------------------

void CharacterHurt(Session& s, MainGameState& game, int player) {
    // Life is clamped to 0 first. The down and dead flags keep a further hit from repeating the
    // down or death effects.
    PlayerUnits& p = game.units.players;
    CharacterPair& pair = game.characters.pair;
    if (player == kPlayerVorsk) {
        FirePulse(pair.vorskHurtPulse);
        if (p.vorsk.life <= 0) {
            p.vorsk.life = 0;
            if (!p.vorskDown) VorskDown(s, game);
        }
    } else if (player == kPlayerTavik) {
        FirePulse(pair.tavikHurtPulse);
        Unit* t = TavikLiveUnit(game);
        if (t != nullptr && t->life <= 0) {
            t->life = 0;
            if (!p.tavikDead) TavikDies(s, game);
        }
    }
}

void VorskDown(Session& s, MainGameState& game) {
    PlayerUnits& p = game.units.players;
    p.vorskDown = true;
    SpawnEffectRef(s, s.effects, game.characters.effects.vorskDown, p.vorsk.pose);
}

// The snapshot is copied before the unit is flagged dead, so it keeps the pose and state tavik
// fell with.
void TavikDies(Session& s, MainGameState& game) {
    Characters& c = game.characters;
    PlayerUnits& p = game.units.players;
    Unit* t = TavikLiveUnit(game);
    p.tavikDead = true;
    if (t != nullptr) {
        c.tavik.snapshot = *t;
        t->dead = true;  // removed by the next unit update
    }
    // tavik's death also takes vorsk down; with tavik dead, UpdateVorsk never revives it.
    if (p.vorskPresent && !p.vorskDown) VorskDown(s, game);
    // The corpse and break effect appear at the snapshot's pose, which is the placement snapshot
    // if no live unit was found.
    const Pose at = c.tavik.snapshot.pose;
    SpawnUnit(s, s.effects, game.units, at, &c.tavik.corpseDefinition, 1);
    SpawnEffectRef(s, s.effects, c.effects.tavikBreaks, at);
}

void PlaceCharacter(Session& s, MainGameState& game, int player, const Pose& pose) {
    Characters& c = game.characters;
    PlayerUnits& p = game.units.players;
    if (player == kPlayerVorsk) {
        // A script cannot place an absent or downed vorsk.
        if (!p.vorskPresent || p.vorskDown) return;
        Unit& v = p.vorsk;
        v.pose = pose;
        AdvanceAnimationSet(v.animation, v.pose.heading);
        // The pointer is moved with vorsk and the previous position set to the new one, so vorsk
        // neither eases back nor trails a tail across the jump.
        MovePointer(s, TruncToInt(v.pose.x), TruncToInt(v.pose.y));
        c.vorsk.previousX = v.pose.x;
        c.vorsk.previousY = v.pose.y;
        c.vorsk.previousReserved = v.pose.reserved;
        c.pair.mouseX = TruncToInt(v.pose.x);
        c.pair.mouseY = TruncToInt(v.pose.y);
        c.pair.vorskMoveSquared = 0.0f;  // no tail for the jump
    } else if (player == kPlayerTavik) {
        Unit* t = LivingTavik(game.units);
        if (t == nullptr) return;
        t->pose = pose;
        AdvanceAnimationSet(t->animation, t->pose.heading);
    }
}

// --- Drawing ------------------------------------------------------------------------------------

void DrawCharacters(Session& s, MainGameState& game) {
    const Characters& c = game.characters;
    const PlayerUnits& p = game.units.players;
    const bool dark = game.units.dark;
    SetBlend(s, kBlendAlpha, 255);
    if (p.vorskPresent && !p.vorskDown) {
        const Unit& v = p.vorsk;
        DrawAnimationSetPlayer(s, v.animation, v.pose.x, v.pose.y);
        // The life bar shows only while vorsk is hurt and its life is not negative.
        if (v.life < v.maxLife && v.life >= 0) {
            DrawLifeBar(s, 0, TruncToInt(v.pose.x - 8.0f), TruncToInt(v.pose.y - v.radius * 1.5f),
                        s.renderer.MakeColor(255, 0, 0), v.life, v.maxLife);
        }
        if (dark) DrawLight(s, c.effects, v.pose.x, v.pose.y);
    }
    const Unit* t = TavikUnitOrSnapshot(game);
    // A held dump control with a weapon in tavik's slot draws tavik's light twice, making it
    // brighter, and adds the flicker further down.
    const bool tavikDumping = s.input.actionCounterB > 0 && Armed(c.tavik.slot);
    if (dark && t != nullptr) {
        DrawLight(s, c.effects, t->pose.x, t->pose.y);
        if (tavikDumping) DrawLight(s, c.effects, t->pose.x, t->pose.y);
    }
    // A held dump control makes the character flicker, announcing the throw.
    if (s.input.right > 0 && p.vorskPresent && !p.vorskDown && Armed(c.vorsk.slot)) {
        // Redrawn with an additive blend at a random strength, laid over the normal picture so
        // vorsk flickers.
        SetBlend(s, kBlendAdd, s.random.Random(255));
        DrawAnimationSetPlayer(s, p.vorsk.animation, p.vorsk.pose.x, p.vorsk.pose.y);
    }
    if (tavikDumping) {
        if (const Unit* living = LivingTavik(game.units)) {
            SetBlend(s, kBlendAdd, s.random.Random(255));
            DrawAnimationSetPlayer(s, living->animation, living->pose.x, living->pose.y);
        }
    }
    // Restores the plain alpha blend for whatever is drawn next.
    SetBlend(s, kBlendAlpha, 255);
}

}  // namespace mf
