// Eye candy: graphic effects (an animation played once at a pose, optionally moving, fading,
// spread into copies, with a sound) and dust (small motes blown apart by radial pushes).
#pragma once

#include <cstdint>
#include <list>
#include <vector>

#include "media/graphics.h"
#include "media/sound.h"
#include "shell/types.h"

namespace mf {

struct Game;
struct Effect;

using EffectRoutine = void (*)(Effect&);

struct EffectGraphic {
    std::uint8_t loaded = 0;
    std::uint8_t hasName = 0;
    char name[96] = {};
    Animation animation;
    EffectRoutine motion = nullptr;
    EffectRoutine end = nullptr;
    std::uint8_t randomAngle = 0;
    std::uint8_t fixedAngle = 0;
    std::uint32_t spreadCount = 0;
    float spreadAngle = 0.0f;
    float spreadSpeed = 0.0f;
    float spreadExtraSpeed = 0.0f;
    SoundRef sound;
};

constexpr int kEffectSlots = 128;

struct EffectRef {
    std::uint8_t valid = 0;
    const EffectGraphic* graphic = nullptr;
};

struct Effect {
    std::uint8_t dead = 0;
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
    std::uint8_t used = 1;
    std::uint8_t dead = 0;
    float x = 0.0f;
    float y = 0.0f;
    float velocityX = 0.0f;
    float velocityY = 0.0f;
    int cell = 0;
    float alpha = 1.0f;
};

struct DustPush {
    std::uint8_t used = 1;
    std::uint8_t dead = 0;
    float x = 0.0f;
    float y = 0.0f;
    float strength = 0.0f;
};

struct EffectSystem {
    EffectGraphic table[kEffectSlots];
    std::list<Effect> live;  // references to an effect stay valid while it lives
    DustSettings dust;
    std::vector<DustParticle> particles;
    std::vector<DustPush> pushes;
    std::uint8_t dustEnabled = 1;
};

// A single burst never makes more motes than this, whatever a data file asks for.
constexpr int kMaxMotesPerBurst = 20000;
// Nor does one spawn spread into more copies.
constexpr std::uint32_t kMaxSpreadCount = 1024;

int LoadEffectGraphic(Game& g, const char* name, EffectGraphic& graphic);
void ResetEffectGraphic(Game& g, EffectGraphic& graphic);
void LoadEffectTable(Game& g);
const EffectGraphic* FindEffectGraphic(const Game& g, const char* name);
EffectRef FindEffectRef(const Game& g, const char* name);
Effect* SpawnEffect(Game& g, const Pose& pose, const EffectGraphic* graphic, float scatter);
void SpawnEffectRef(Game& g, const EffectRef& ref, const Pose& pose);
void UpdateEffects(Game& g);
void DrawEffects(Game& g);
void ClearEffects(Game& g);
void ReleaseEffectTable(Game& g);

void LoadDustSettings(Game& g, const char* name);
void ResetDust(Game& g);
void ClearDust(Game& g);
void SpawnDust(Game& g, float x, float y, float strength, float countFactor, float alphaFactor);
void AddDustPush(Game& g, float x, float y, float strength);
void SpawnDustMote(Game& g, float x, float y);
void UpdateDust(Game& g);
void DrawDust(Game& g);

}  // namespace mf
