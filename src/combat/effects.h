// Eye candy: graphic effects (an animation played once at a pose, optionally moving, fading,
// spread into copies, with a sound) and dust (small motes blown apart by radial pushes).
#pragma once

#include <cstdint>
#include <vector>

#include "core/live_list.h"
#include "core/types.h"
#include "media/graphics.h"
#include "media/sound.h"

namespace mf {

struct Media;
struct Effect;
struct FieldBackground;

using EffectRoutine = void (*)(Effect&);

struct EffectGraphic {
    bool loaded = false;
    bool hasName = false;
    char name[96] = {};
    Animation animation;
    EffectRoutine motion = nullptr;
    EffectRoutine end = nullptr;
    bool randomAngle = false;
    bool fixedAngle = false;
    std::uint32_t spreadCount = 0;
    float spreadAngle = 0.0f;
    float spreadSpeed = 0.0f;
    float spreadExtraSpeed = 0.0f;
    SoundRef sound;
};

constexpr int kEffectSlots = 128;

struct EffectRef {
    bool valid = false;
    const EffectGraphic* graphic = nullptr;
};

struct Effect {
    bool dead = false;
    const EffectGraphic* graphic = nullptr;
    AnimationPlayer player;
    int alpha = 255;
    Pose pose;
};

struct DustSettings {
    GridStrip strip;
    float driftX = 0.0f;
    float driftY = 0.0f;
    float pushStrength = 12.0f;
    float pushDecay = 0.6f;
    float pushRadius = 128.0f;
    float damping = 0.2f;
    int particlesPerUnit = 30;
    float fade = 0.88f;
};

struct DustParticle {
    bool used = true;
    bool dead = false;
    float x = 0.0f;
    float y = 0.0f;
    float velocityX = 0.0f;
    float velocityY = 0.0f;
    int cell = 0;
    float alpha = 1.0f;
};

struct DustPush {
    bool used = true;
    bool dead = false;
    float x = 0.0f;
    float y = 0.0f;
    float strength = 0.0f;
};

struct EffectSystem {
    EffectGraphic table[kEffectSlots];
    LiveList<Effect> live;  // in spawn order, which is the drawing order
    DustSettings dust;
    std::vector<DustParticle> particles;
    std::vector<DustPush> pushes;
    bool dustEnabled = true;
};

// A single burst never makes more motes than this, whatever a data file asks for.
constexpr int kMaxMotesPerBurst = 20000;
// Nor does one spawn spread into more copies.
constexpr std::uint32_t kMaxSpreadCount = 1024;

// A reference to a live effect that reads as gone once the effect was removed.
using EffectHandle = Handle;

// Room made for live effects when a scene or stage loads its effects.
constexpr std::size_t kEffectReserve = 1024;

int LoadEffectGraphic(Media& m, const char* name, EffectGraphic& graphic);
void ResetEffectGraphic(Media& m, EffectGraphic& graphic);
void LoadEffectTable(Media& m, EffectSystem& fx);
const EffectGraphic* FindEffectGraphic(const EffectSystem& fx, const char* name);
EffectRef FindEffectRef(const EffectSystem& fx, const char* name);
// Spawns the effect (or its spread copies); the handle is that of the last copy.
EffectHandle SpawnEffect(Media& m, EffectSystem& fx, const Pose& pose, const EffectGraphic* graphic,
                         float scatter);
void SpawnEffectRef(Media& m, EffectSystem& fx, const EffectRef& ref, const Pose& pose);
void UpdateEffects(EffectSystem& fx);
void DrawEffects(Media& m, EffectSystem& fx);
void ClearEffects(EffectSystem& fx);
void ReleaseEffectTable(Media& m, EffectSystem& fx);

// Loads a field's layers and, when it names them, its dust settings.
void LoadField(Media& m, EffectSystem& fx, const char* name, FieldBackground& field);

void LoadDustSettings(Media& m, EffectSystem& fx, const char* name);
void ResetDust(Media& m, EffectSystem& fx);
void ClearDust(EffectSystem& fx);
void SpawnDust(Media& m, EffectSystem& fx, float x, float y, float strength, float countFactor,
               float alphaFactor);
void AddDustPush(EffectSystem& fx, float x, float y, float strength);
void SpawnDustMote(Media& m, EffectSystem& fx, float x, float y);
void UpdateDust(EffectSystem& fx);
void DrawDust(Media& m, EffectSystem& fx);

}  // namespace mf
