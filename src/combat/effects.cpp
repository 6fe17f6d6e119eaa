#include "combat/effects.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "media/tagged_file.h"
#include "platform/platform.h"
#include "shell/game.h"

namespace mf {

namespace {

const char kEffectDir[] = "data\\gameDetail\\effectGraphic\\";

void MoveAlongHeading(Effect& e) {
    e.pose.x += std::cos(e.pose.heading) * e.pose.speed;
    e.pose.y += std::sin(e.pose.heading) * e.pose.speed;
}

bool AnimationOver(const Effect& e) {
    const Animation& a = e.graphic->animation;
    return e.player.frame >= a.lastFrame && e.player.tick >= a.ticksPerFrame - 2;
}

void EndWithAnimation(Effect& e) {
    if (AnimationOver(e)) e.dead = 1;
}

void FadeAndEnd(Effect& e) {
    e.alpha -= e.graphic->animation.alphaStep;
    if (AnimationOver(e)) e.dead = 1;
}

// A random real in 0..range, the game's way.
float RandomReal(Game& g, float range) {
    return static_cast<float>(g.platform.Random(TruncToInt(range * 100000.0f))) * 0.00001f;
}

}  // namespace

// --- Graphic effects -----------------------------------------------------------------------

int LoadEffectGraphic(Game& g, const char* name, EffectGraphic& e) {
    char animationName[96] = {};
    char soundName[96] = {};
    {
        DataFile file(g.platform, g.line, std::string(kEffectDir) + name + ".txt");
        if (!file.ok() || !file.FindTagFromStart("#DATA")) return -1;
        e.loaded = 1;
        e.hasName = 1;
        CopyName(e.name, name);
        file.ReadName(animationName);
        const int motion = file.ReadInt();
        const int end = file.ReadInt();
        e.motion = motion == 1 ? &MoveAlongHeading : nullptr;
        e.end = end == 2 ? &FadeAndEnd : &EndWithAnimation;
        e.randomAngle = file.HasTag("#OK_randomAngle") ? 1 : 0;
        e.fixedAngle = file.HasTag("#OK_fixAngle") ? 1 : 0;
        if (file.FindTagFromStart("#EXTRA_DATA_SOUND")) file.ReadName(soundName);
        if (file.FindTagFromStart("#EXTRA_SPREAD_EFFECT")) {
            const int count = file.ReadInt();
            e.spreadCount =
                count <= 0 ? 0u : std::min(static_cast<std::uint32_t>(count), kMaxSpreadCount);
            e.spreadAngle = file.ReadFloat();
            e.spreadSpeed = file.ReadFloat();
            e.spreadExtraSpeed = file.ReadFloat();
        }
    }
    LoadAnimation(g, animationName, e.animation);
    if (soundName[0] != '\0') FindSoundEffect(g, e.sound, soundName);
    return 0;
}

void ResetEffectGraphic(Game& g, EffectGraphic& e) {
    FreeAnimation(g, e.animation);
    e = EffectGraphic{};
}

void LoadEffectTable(Game& g) {
    NameField names[kEffectSlots];
    ReadListFile(g.platform, g.line, std::string(kEffectDir) + "_slotList.txt", names,
                 kEffectSlots);
    int next = 0;
    for (int i = 0; i < kEffectSlots && names[i].isSet && next < kEffectSlots; ++i) {
        EffectGraphic& slot = g.effects.table[next];
        if (LoadEffectGraphic(g, names[i].text, slot) == 0) {
            ++next;
        } else {
            slot = EffectGraphic{};  // a file that fails takes no slot
        }
    }
}

const EffectGraphic* FindEffectGraphic(const Game& g, const char* name) {
    for (const EffectGraphic& e : g.effects.table) {
        if (!e.loaded) break;
        if (std::strncmp(e.name, name, sizeof e.name) == 0) return &e;
    }
    return nullptr;
}

EffectRef FindEffectRef(const Game& g, const char* name) {
    EffectRef ref;
    ref.graphic = FindEffectGraphic(g, name);
    ref.valid = ref.graphic != nullptr ? 1 : 0;
    return ref;
}

Effect* SpawnEffect(Game& g, const Pose& pose, const EffectGraphic* graphic, float scatter) {
    if (graphic == nullptr) return nullptr;
    Effect e;
    e.pose = pose;
    if (scatter != 0.0f) {
        e.pose.x += RandomReal(g, scatter) - scatter * 0.5f;
        e.pose.y += RandomReal(g, scatter) - scatter * 0.5f;
    }
    e.graphic = graphic;
    e.player = AnimationPlayer{const_cast<Animation*>(&graphic->animation), 0, 0};
    e.alpha = 255;
    e.dead = 0;
    if (graphic->fixedAngle) {
        e.pose.heading = 0.0f;
    } else if (graphic->randomAngle) {
        e.pose.heading = static_cast<float>(g.platform.Random(628318)) * 0.00001f;
    }
    std::list<Effect>& live = g.effects.live;
    if (graphic->spreadCount == 0) {
        live.push_back(e);
        return &live.back();
    }
    for (std::uint32_t i = 0; i < graphic->spreadCount; ++i) {
        // The turns add up from copy to copy.
        e.pose.heading += RandomReal(g, graphic->spreadAngle) - graphic->spreadAngle * 0.5f;
        e.pose.speed = RandomReal(g, graphic->spreadExtraSpeed) + graphic->spreadSpeed;
        live.push_back(e);
    }
    return &live.back();
}

void SpawnEffectRef(Game& g, const EffectRef& ref, const Pose& pose) {
    if (!ref.valid || ref.graphic == nullptr) return;
    SpawnEffect(g, pose, ref.graphic, 0.0f);
    PlaySoundRef(g, ref.graphic->sound);
}

void UpdateEffects(Game& g) {
    std::list<Effect>& live = g.effects.live;
    live.remove_if([](const Effect& e) { return e.dead != 0; });
    for (Effect& e : live) {
        const Animation& a = e.graphic->animation;
        e.player.tick += 1;
        if (e.player.tick >= a.ticksPerFrame) {
            e.player.tick = 0;
            if (a.loopMode == 1) {
                e.player.frame += 1;
                if (e.player.frame > a.lastFrame) e.player.frame = 0;
            } else if (a.loopMode == 4) {
                e.player.frame += 1;
                if (e.player.frame > a.lastFrame) e.player.frame = a.lastFrame;
            }
        }
        if (e.graphic->motion != nullptr) e.graphic->motion(e);
        if (e.graphic->end != nullptr) e.graphic->end(e);
    }
}

void DrawEffects(Game& g) {
    g.blend.mode = kBlendAlpha;
    for (const Effect& e : g.effects.live) {
        SetBlend(g, kBlendAlpha, e.alpha);
        g.platform.DrawImageRotated(TruncToInt(e.pose.x), TruncToInt(e.pose.y), 1.0, e.pose.heading,
                                    CurrentFrameHandle(e.player), true, false);
    }
}

void ClearEffects(Game& g) { g.effects.live.clear(); }

void ReleaseEffectTable(Game& g) {
    g.effects.live.clear();
    for (EffectGraphic& e : g.effects.table) ResetEffectGraphic(g, e);
}

// --- Dust ----------------------------------------------------------------------------------

void LoadDustSettings(Game& g, const char* name) {
    char stripName[96] = {};
    DustSettings loaded;
    {
        DataFile file(g.platform, g.line,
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
    DustSettings& dust = g.effects.dust;
    FreeGridStrip(g, dust.strip);
    loaded.strip = GridStrip{};
    dust = loaded;
    LoadGridStrip(g, dust.strip, stripName);
}

void ClearDust(Game& g) {
    g.effects.particles.clear();
    g.effects.pushes.clear();
}

void ResetDust(Game& g) {
    FreeGridStrip(g, g.effects.dust.strip);
    g.effects.dust = DustSettings{};
    ClearDust(g);
}

namespace {

int RandomCell(Game& g) { return g.platform.Random(g.effects.dust.strip.count - 1); }

}  // namespace

void SpawnDust(Game& g, float x, float y, float s, float k, float f) {
    if (!g.effects.dustEnabled) return;
    const float wanted = static_cast<float>(g.effects.dust.particlesPerUnit) * s * k;
    const int n = std::clamp(TruncToInt(wanted), 0, kMaxMotesPerBurst);
    float px = x;
    float py = y;
    for (int i = 0; i < n; ++i) {
        // The offsets add up, so the motes form a short random trail.
        px += static_cast<float>(g.platform.Random(12) - 6);
        py += static_cast<float>(g.platform.Random(12) - 6);
        DustParticle p;
        p.x = px;
        p.y = py;
        p.cell = RandomCell(g);
        p.alpha = (s + static_cast<float>(g.platform.Random(40000)) * 0.00001f) * f;
        g.effects.particles.push_back(p);
    }
    AddDustPush(g, x, y, s);
}

void AddDustPush(Game& g, float x, float y, float strength) {
    DustPush p;
    p.x = x;
    p.y = y;
    p.strength = strength;
    g.effects.pushes.push_back(p);
}

void SpawnDustMote(Game& g, float x, float y) {
    // Motes made while dust is off would never be updated or drawn.
    if (!g.effects.dustEnabled) return;
    DustParticle p;
    p.x = x + static_cast<float>(g.platform.Random(12) - 6);
    p.y = y + static_cast<float>(g.platform.Random(12) - 6);
    p.cell = RandomCell(g);
    p.alpha = 1.0f;
    g.effects.particles.push_back(p);
}

void UpdateDust(Game& g) {
    if (!g.effects.dustEnabled) return;
    EffectSystem& fx = g.effects;
    const DustSettings& d = fx.dust;
    fx.particles.erase(std::remove_if(fx.particles.begin(), fx.particles.end(),
                                      [](const DustParticle& p) { return p.dead != 0; }),
                       fx.particles.end());
    fx.pushes.erase(std::remove_if(fx.pushes.begin(), fx.pushes.end(),
                                   [](const DustPush& p) { return p.dead != 0; }),
                    fx.pushes.end());
    for (DustParticle& p : fx.particles) {
        p.x += p.velocityX;
        p.y += p.velocityY;
        p.velocityX *= d.damping;
        p.velocityY *= d.damping;
        p.x += d.driftX;
        p.y += d.driftY;
        p.alpha *= d.fade;
        if (p.alpha <= 0.01f) p.dead = 1;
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
            const float e = (1.0f - d2 / reach2) * s * d.pushStrength;
            p.velocityX += std::cos(angle) * e;
            p.velocityY += std::sin(angle) * e;
        }
        push.strength = s * d.pushDecay;
        if (push.strength <= 0.01f) push.dead = 1;
    }
}

void DrawDust(Game& g) {
    if (!g.effects.dustEnabled) return;
    g.blend.mode = kBlendAlpha;
    for (const DustParticle& p : g.effects.particles) {
        SetBlend(g, kBlendAlpha, TruncToInt(p.alpha * 255.0f));
        g.platform.DrawImageRotated(TruncToInt(p.x), TruncToInt(p.y), 1.0, 0.0,
                                    GridCell(g.effects.dust.strip, p.cell), true, false);
    }
}

}  // namespace mf
