/*
 * Loads effect definitions from text files into a fixed table, spawns live effects from them, and
 * advances and draws those effects each frame. A separate dust system of motes and radial pushes
 * sits alongside. Live effects keep pointers into the table, so the table must not be reset while
 * effects live, and lookups find nothing until LoadEffectTable has run. Each update advances an
 * effect's animation, then runs the motion and end routines chosen at load. Dust settings are
 * loaded per field; SpawnDust adds motes plus one push, and UpdateDust moves, fades and pushes
 * them.
 */
#include "combat/effects.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "combat/slot_list.h"
#include "media/field.h"
#include "media/media.h"
#include "media/tagged_file.h"
#include "platform/data_files.h"
#include "platform/random_source.h"
#include "platform/renderer.h"

namespace mf {

namespace {

const char kEffectDir[] = "data\\gameDetail\\effectGraphic\\";

// Motion routine chosen by a motion number of 1: one step of speed pixels along the heading per
// update. For example, heading 0 and speed 3 add 3 to x.
void MoveAlongHeading(Effect& e) {
    e.pose.x += std::cos(e.pose.heading) * e.pose.speed;
    e.pose.y += std::sin(e.pose.heading) * e.pose.speed;
}

// Default end routine: the effect is marked dead once its animation has played out, and
// UpdateEffects removes it at the start of its next call.
void EndWithAnimation(Effect& e) {
    if (AnimationPlayedOut(e.player)) e.dead = true;
}

// End routine chosen by an end number of 2: alpha drops by the animation's alphaStep every update,
// e.g. 255, 245, 235 for a step of 10. The effect still dies when its animation has played out.
void FadeAndEnd(Effect& e) {
    e.alpha -= e.graphic->animation.alphaStep;
    if (AnimationPlayedOut(e.player)) e.dead = true;
}

// A random real in 0..range, the game's way.
float RandomReal(RandomSource& random, float range) {
    // Scales to five decimal places so the integer generator can serve: a range of 2.5 asks Random
    // for 250000, and the result is multiplied back by 0.00001.
    return static_cast<float>(random.Random(TruncToInt(range * 100000.0f))) * 0.00001f;
}

}  // namespace

// --- Graphic effects -----------------------------------------------------------------------

int LoadEffectGraphic(Media& m, const char* name, EffectGraphic& e) {
    // Names read inside the block are kept here, so the animation and sound are loaded after the
    // DataFile has gone out of scope.
    char animationName[96] = {};
    char soundName[96] = {};
    {
        DataFile file(m.files, m.line, std::string(kEffectDir) + name + ".txt");
        // A missing file or #DATA tag returns -1, which makes LoadSlotList reset this slot and
        // hand it to the next listed name.
        if (!file.ok() || !file.FindTagFromStart("#DATA")) return -1;
        e.loaded = true;
        e.hasName = true;
        CopyName(e.name, name);
        file.ReadName(animationName);
        const int motion = file.ReadInt();
        const int end = file.ReadInt();
        // Only motion 1 moves the effect, and only end 2 fades it; every other end number ends it
        // with its animation.
        e.motion = motion == 1 ? &MoveAlongHeading : nullptr;
        e.end = end == 2 ? &FadeAndEnd : &EndWithAnimation;
        e.randomAngle = file.HasTag("#OK_randomAngle");
        e.fixedAngle = file.HasTag("#OK_fixAngle");
        if (file.FindTagFromStart("#EXTRA_DATA_SOUND")) file.ReadName(soundName);
        if (file.FindTagFromStart("#EXTRA_SPREAD_EFFECT")) {
            const int count = file.ReadInt();
            // Clamped to 0..kMaxSpreadCount: a count of -3 gives 0 (no spread), and 5000 gives
            // 1024.
            e.spreadCount =
                count <= 0 ? 0u : std::min(static_cast<std::uint32_t>(count), kMaxSpreadCount);
            e.spreadAngle = file.ReadFloat();
            e.spreadSpeed = file.ReadFloat();
            e.spreadExtraSpeed = file.ReadFloat();
        }
    }
    LoadAnimation(m, animationName, e.animation);
    if (soundName[0] != '\0') FindSoundEffect(m, e.sound, soundName);
    return 0;
}

void ResetEffectGraphic(Media& m, EffectGraphic& e) {
    FreeAnimation(m, e.animation);
    e = EffectGraphic{};
}

void LoadEffectTable(Media& m, EffectSystem& fx) {
    fx.live.Reserve(kEffectReserve);
    LoadSlotList(
        m, std::string(kEffectDir) + "_slotList.txt", fx.table,
        [&](EffectGraphic& slot, const char* name) { return LoadEffectGraphic(m, name, slot); },
        [](EffectGraphic& slot) { slot = EffectGraphic{}; });
}

const EffectGraphic* FindEffectGraphic(const EffectSystem& fx, const char* name) {
    for (const EffectGraphic& e : fx.table) {
        // Stops at the first unloaded slot, relying on LoadSlotList packing loaded definitions
        // from slot 0. Names compare over at most the size of the name field.
        if (!e.loaded) break;
        if (std::strncmp(e.name, name, sizeof e.name) == 0) return &e;
    }
    return nullptr;
}

EffectRef FindEffectRef(const EffectSystem& fx, const char* name) {
    EffectRef ref;
    ref.graphic = FindEffectGraphic(fx, name);
    ref.valid = ref.graphic != nullptr;
    return ref;
}

EffectHandle SpawnEffect(Media& m, EffectSystem& fx, const Pose& pose, const EffectGraphic* graphic,
                         float scatter) {
    if (graphic == nullptr) return EffectHandle{};
    Effect e;
    e.pose = pose;
    // Scatter offsets each axis by a random amount centred on the pose: a scatter of 20 adds a
    // value in 0..20 minus 10, so about -10..+10.
    if (scatter != 0.0f) {
        e.pose.x += RandomReal(m.random, scatter) - scatter * 0.5f;
        e.pose.y += RandomReal(m.random, scatter) - scatter * 0.5f;
    }
    e.graphic = graphic;
    // The player points into the table's animation, so the definition table must outlive every
    // live effect spawned from it.
    e.player = AnimationPlayer{const_cast<Animation*>(&graphic->animation), 0, 0};
    e.alpha = 255;
    e.dead = false;
    // fixedAngle wins over randomAngle; with neither set, the spawn pose's heading is kept.
    if (graphic->fixedAngle) {
        e.pose.heading = 0.0f;
    } else if (graphic->randomAngle) {
        e.pose.heading = static_cast<float>(m.random.Random(628318)) * 0.00001f;
    }
    if (graphic->spreadCount == 0) return fx.live.Add(e);
    EffectHandle last;
    for (std::uint32_t i = 0; i < graphic->spreadCount; ++i) {
        // The turns add up from copy to copy.
        e.pose.heading += RandomReal(m.random, graphic->spreadAngle) - graphic->spreadAngle * 0.5f;
        // Copies share the start position; each gets speed spreadSpeed plus up to
        // spreadExtraSpeed, e.g. 2 and 3 give 2 to 5.
        e.pose.speed = RandomReal(m.random, graphic->spreadExtraSpeed) + graphic->spreadSpeed;
        last = fx.live.Add(e);
    }
    return last;
}

void SpawnEffectRef(Media& m, EffectSystem& fx, const EffectRef& ref, const Pose& pose) {
    if (!ref.valid || ref.graphic == nullptr) return;
    SpawnEffect(m, fx, pose, ref.graphic, 0.0f);
    PlaySoundRef(m, ref.graphic->sound);
}

void UpdateEffects(EffectSystem& fx) {
    // Effects marked dead by end routines during the previous update are removed here, before this
    // pass runs.
    fx.live.RemoveDead();
    fx.live.BeginPass();
    for (Effect& e : fx.live) {
        AdvanceAnimation(e.player);
        if (e.graphic->motion != nullptr) e.graphic->motion(e);
        if (e.graphic->end != nullptr) e.graphic->end(e);
    }
    fx.live.EndPass();
}

void DrawEffects(Media& m, EffectSystem& fx) {
    m.blend.mode = kBlendAlpha;
    for (const Effect& e : fx.live) {
        SetBlend(m, kBlendAlpha, e.alpha);
        m.renderer.DrawImageRotated(TruncToInt(e.pose.x), TruncToInt(e.pose.y), 1.0, e.pose.heading,
                                    CurrentFrameHandle(e.player), true, false);
    }
}

void ClearEffects(EffectSystem& fx) { fx.live.Clear(); }

void ReleaseEffectTable(Media& m, EffectSystem& fx) {
    // Live effects point into the table, so they are cleared before the table's animations are
    // freed.
    fx.live.Clear();
    for (EffectGraphic& e : fx.table) ResetEffectGraphic(m, e);
}

void LoadField(Media& m, EffectSystem& fx, const char* name, FieldBackground& field) {
    char dustName[96];
    if (LoadFieldLayers(m, name, field, dustName)) LoadDustSettings(m, fx, dustName);
}

// --- Dust ----------------------------------------------------------------------------------

void LoadDustSettings(Media& m, EffectSystem& fx, const char* name) {
    char stripName[96] = {};
    // Values are read into a local copy, so a missing file or #DATA tag returns early and leaves
    // the current settings and strip in place.
    DustSettings loaded;
    {
        DataFile file(m.files, m.line,
                      std::string("data\\gameDetail\\effectDust\\") + name + ".txt");
        if (!file.ok() || !file.FindTagFromStart("#DATA")) return;
        file.ReadName(stripName);
        loaded.driftX = file.ReadFloat();
        loaded.driftY = file.ReadFloat();
        loaded.pushStrength = file.ReadFloat();
        loaded.pushDecay = file.ReadFloat();
        loaded.pushRadius = file.ReadFloat();
        loaded.damping = file.ReadFloat();
        loaded.particlesPerUnit = file.ReadInt();
        loaded.fade = file.ReadFloat();
    }
    DustSettings& dust = fx.dust;
    FreeGridStrip(m, dust.strip);
    loaded.strip = GridStrip{};
    dust = loaded;
    LoadGridStrip(m, dust.strip, stripName);
}

void ClearDust(EffectSystem& fx) {
    fx.particles.clear();
    fx.pushes.clear();
}

void ResetDust(Media& m, EffectSystem& fx) {
    FreeGridStrip(m, fx.dust.strip);
    fx.dust = DustSettings{};
    ClearDust(fx);
}

namespace {

int RandomCell(RandomSource& random, const EffectSystem& fx) {
    return random.Random(fx.dust.strip.count - 1);
}

}  // namespace

void SpawnDust(Media& m, EffectSystem& fx, float x, float y, float s, float k, float f) {
    if (!fx.dustEnabled) return;
    // Mote count is particlesPerUnit × strength × countFactor, truncated and clamped to
    // 0..kMaxMotesPerBurst. For example, the default 30 with strength 10 and factor 0.2 gives 60
    // motes.
    const float wanted = static_cast<float>(fx.dust.particlesPerUnit) * s * k;
    const int n = std::clamp(TruncToInt(wanted), 0, kMaxMotesPerBurst);
    float px = x;
    float py = y;
    for (int i = 0; i < n; ++i) {
        // The offsets add up, so the motes form a short random trail.
        px += static_cast<float>(m.random.Random(12) - 6);
        py += static_cast<float>(m.random.Random(12) - 6);
        DustParticle p;
        p.x = px;
        p.y = py;
        p.cell = RandomCell(m.random, fx);
        // Alpha is strength plus up to 0.4, times the alpha factor: strength 10 and factor 0.3
        // give about 3.0 to 3.12.
        p.alpha = (s + static_cast<float>(m.random.Random(40000)) * 0.00001f) * f;
        fx.particles.push_back(p);
    }
    AddDustPush(fx, x, y, s);
}

void AddDustPush(EffectSystem& fx, float x, float y, float strength) {
    DustPush p;
    p.x = x;
    p.y = y;
    p.strength = strength;
    fx.pushes.push_back(p);
}

void SpawnDustMote(Media& m, EffectSystem& fx, float x, float y) {
    // Motes made while dust is off would never be updated or drawn.
    if (!fx.dustEnabled) return;
    DustParticle p;
    p.x = x + static_cast<float>(m.random.Random(12) - 6);
    p.y = y + static_cast<float>(m.random.Random(12) - 6);
    p.cell = RandomCell(m.random, fx);
    p.alpha = 1.0f;
    fx.particles.push_back(p);
}

void UpdateDust(EffectSystem& fx) {
    if (!fx.dustEnabled) return;
    const DustSettings& d = fx.dust;
    fx.particles.erase(std::remove_if(fx.particles.begin(), fx.particles.end(),
                                      [](const DustParticle& p) { return p.dead; }),
                       fx.particles.end());
    fx.pushes.erase(std::remove_if(fx.pushes.begin(), fx.pushes.end(),
                                   [](const DustPush& p) { return p.dead; }),
                    fx.pushes.end());
    for (DustParticle& p : fx.particles) {
        // Position moves by the current velocity before the velocity is damped. With damping 0.2,
        // a push velocity of 9 moves a mote 9, then 1.8, then 0.36 pixels.
        p.x += p.velocityX;
        p.y += p.velocityY;
        p.velocityX *= d.damping;
        p.velocityY *= d.damping;
        p.x += d.driftX;
        p.y += d.driftY;
        // With fade 0.88, an alpha of 1 first drops to 0.01 or below after 37 updates.
        p.alpha *= d.fade;
        if (p.alpha <= 0.01f) p.dead = true;
    }
    for (DustPush& push : fx.pushes) {
        const float s = push.strength;
        const float reach = d.pushRadius * s;
        const float reach2 = reach * reach;
        for (DustParticle& p : fx.particles) {
            const float dx = p.x - push.x;
            const float dy = p.y - push.y;
            const float d2 = dx * dx + dy * dy;
            if (!(d2 < reach2)) continue;
            const float angle = WrapAngle(static_cast<float>(std::atan2(dy, dx)));
            // Force falls off with squared distance, full at the centre and zero at the edge. With
            // strength 1, pushStrength 12, reach 128 and a mote 64 pixels away, e = (1 -
            // 4096/16384) × 12 = 9.
            const float e = (1.0f - d2 / reach2) * s * d.pushStrength;
            p.velocityX += std::cos(angle) * e;
            p.velocityY += std::sin(angle) * e;
        }
        push.strength = s * d.pushDecay;
        // With the default decay 0.6, a push of strength 1 applies force on ten updates before it
        // is marked dead, since 0.6 to the tenth power is the first below 0.01.
        if (push.strength <= 0.01f) push.dead = true;
    }
}

void DrawDust(Media& m, EffectSystem& fx) {
    if (!fx.dustEnabled) return;
    m.blend.mode = kBlendAlpha;
    for (const DustParticle& p : fx.particles) {
        SetBlend(m, kBlendAlpha, TruncToInt(p.alpha * 255.0f));
        m.renderer.DrawImageRotated(TruncToInt(p.x), TruncToInt(p.y), 1.0, 0.0,
                                    GridCell(fx.dust.strip, p.cell), true, false);
    }
}

}  // namespace mf
