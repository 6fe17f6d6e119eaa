#include "game/autoplay.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "combat/bullets.h"
#include "combat/walls.h"
#include "game/main_game.h"
#include "game/session.h"

namespace mf {

namespace {

// Where a bullet that can hurt a character is, where it goes and how wide it is.
struct Threat {
    float x, y, vx, vy, radius;
};

struct Target {
    float x, y;
};

// A creature on the field, and how far its shots reach (0 when it never fires).
struct Enemy {
    float x, y, reach;
};

// The frames ahead at which a path is checked against the bullets, nearest first.
constexpr int kLookAhead[] = {1, 3, 6, 10, 15, 22};

constexpr float kScreenW = 1024.0f;
constexpr float kScreenH = 768.0f;

float Distance(float ax, float ay, float bx, float by) { return std::hypot(ax - bx, ay - by); }

std::vector<Threat> Threats(MainGameState& game, float cx, float cy, float reach) {
    std::vector<Threat> out;
    for (const Bullet& b : game.units.bullets.live) {
        if (b.dead || b.side == kPlayerSide || b.def == nullptr) continue;
        if (std::fabs(b.pose.x - cx) > reach || std::fabs(b.pose.y - cy) > reach) continue;
        Threat t;
        t.x = b.pose.x;
        t.y = b.pose.y;
        t.vx = std::cos(b.pose.heading) * b.pose.speed + b.pose.pushX;
        t.vy = std::sin(b.pose.heading) * b.pose.speed + b.pose.pushY;
        t.radius = b.def->radius * b.scale;
        out.push_back(t);
    }
    return out;
}

// How dangerous it is to be at pos(k) k frames from now: a hit soon counts most.
template <typename PathAt>
float Danger(const std::vector<Threat>& threats, float bodyRadius, PathAt pathAt) {
    float danger = 0.0f;
    for (const int k : kLookAhead) {
        const Target p = pathAt(k);
        const float weight = 1.0f / static_cast<float>(k);
        for (const Threat& t : threats) {
            const float qx = t.x + t.vx * static_cast<float>(k);
            const float qy = t.y + t.vy * static_cast<float>(k);
            const float gap = Distance(p.x, p.y, qx, qy) - t.radius - bodyRadius;
            if (gap < 3.0f) {
                danger += 400.0f * weight;
            } else if (gap < 36.0f) {
                danger += (36.0f - gap) * weight;
            }
        }
    }
    return danger;
}

float EdgePenalty(float x, float y, float marginX, float marginTop, float marginBottom) {
    float p = 0.0f;
    if (x < marginX) p += (marginX - x);
    if (x > kScreenW - marginX) p += (x - (kScreenW - marginX));
    if (y < marginTop) p += (marginTop - y);
    if (y > kScreenH - marginBottom) p += (y - (kScreenH - marginBottom));
    return p * 0.2f;
}

// Grows toward each corner of the field, where a crowd traps whoever it drives there.
float CornerPenalty(float x, float y) {
    const float dx = std::min(x, kScreenW - x);
    const float dy = std::min(y, kScreenH - y);
    const float d = std::hypot(dx, dy);
    return d < 260.0f ? (260.0f - d) / 260.0f * 3.0f : 0.0f;
}

bool WallAt(const WallGrid& walls, float x, float y) {
    return walls.at(static_cast<int>(x) / 8, static_cast<int>(y) / 8) != 0;
}

// The creatures on the field (or just off it).
using Enemies = std::vector<Enemy>;

Enemies FindEnemies(MainGameState& game) {
    Enemies e;
    for (const Unit& u : game.units.live) {
        if (u.dead || u.def == nullptr || u.def->kind != kUnitKindEnemy) continue;
        if (u.pose.x < -20.0f || u.pose.x > kScreenW + 20.0f || u.pose.y < -20.0f ||
            u.pose.y > kScreenH + 20.0f) {
            continue;
        }
        const bool fires = u.weaponRoutine != nullptr && u.weapon.armed && u.weapon.def != nullptr;
        e.push_back({u.pose.x, u.pose.y, fires ? u.weapon.def->range : 0.0f});
    }
    return e;
}

int EnemiesWithin(const Enemies& e, float x, float y, float range) {
    int n = 0;
    for (const Enemy& t : e) n += Distance(x, y, t.x, t.y) <= range ? 1 : 0;
    return n;
}

template <typename T>
const T* Nearest(const std::vector<T>& list, float x, float y) {
    const T* best = nullptr;
    float bestD = 0.0f;
    for (const T& t : list) {
        const float d = Distance(x, y, t.x, t.y);
        if (best == nullptr || d < bestD) {
            best = &t;
            bestD = d;
        }
    }
    return best;
}

float Range(const WeaponSlot& slot) {
    return slot.weapon.armed && slot.weapon.def != nullptr ? slot.weapon.def->range : 0.0f;
}

// The food on the field, and the weapons lying there with their levels.
std::vector<Target> FoodOnField(MainGameState& game) {
    std::vector<Target> out;
    for (const FoodItem& f : game.items.food) {
        if (!f.dead) out.push_back({f.pose.x, f.pose.y});
    }
    return out;
}

const WeaponItem* BestWeaponNear(MainGameState& game, float x, float y, float reach) {
    const WeaponItem* best = nullptr;
    for (const WeaponItem& w : game.items.weapons) {
        if (w.dead || Distance(x, y, w.pose.x, w.pose.y) > reach) continue;
        if (best == nullptr || w.weapon.level > best->weapon.level) best = &w;
    }
    return best;
}

constexpr float kSwapReach = 140.0f;     // how near a better weapon must lie to swap for it
constexpr float kWeaponSearch = 600.0f;  // how far an empty-handed tavik goes for one

const WeaponItem* BetterWeaponNear(MainGameState& game, float x, float y, const WeaponSlot& slot) {
    const WeaponItem* better = BestWeaponNear(game, x, y, kSwapReach);
    return better != nullptr && better->weapon.level >= slot.weapon.level + 2 ? better : nullptr;
}

// The nearest boss body still standing, if any.
const Unit* NearestBoss(MainGameState& game, float x, float y) {
    const Unit* best = nullptr;
    for (Boss& b : game.bosses.slots) {
        if (!b.loaded || b.defeated || !b.unit.IsSet()) continue;
        const Unit* body = BossBody(game.units, b);
        if (body == nullptr || body->dead) continue;
        if (best == nullptr || Distance(x, y, body->pose.x, body->pose.y) <
                                   Distance(x, y, best->pose.x, best->pose.y)) {
            best = body;
        }
    }
    return best;
}

bool Hurt(const Unit* u) { return u != nullptr && u->life < u->maxLife; }
float LifeShare(const Unit* u) {
    return u != nullptr && u->maxLife > 0 ? static_cast<float>(u->life) / u->maxLife : 1.0f;
}

// --- tavik: which of the nine ways to walk ---------------------------------------------------

void WalkTavik(Session& s, MainGameState& game, AutoplayMemory& mem, const Enemies& enemies,
               Unit& t, const Unit* v, AutoInput& out) {
    const float speed = t.def != nullptr ? t.def->initialSpeed : 2.0f;
    const std::vector<Threat> threats = Threats(game, t.pose.x, t.pose.y, 260.0f);
    const std::vector<Target> food = FoodOnField(game);
    const Characters& c = game.characters;
    const bool armed = c.tavik.slot.weapon.armed;
    const float range = Range(c.tavik.slot);
    // Unarmed: the best weapon lying about. Armed: one at least two levels better close by,
    // to stand on while the carried one is thrown away.
    const WeaponItem* weapon = armed ? BetterWeaponNear(game, t.pose.x, t.pose.y, c.tavik.slot)
                                     : BestWeaponNear(game, t.pose.x, t.pose.y, kWeaponSearch);
    const Enemy* prey = Nearest(enemies, t.pose.x, t.pose.y);
    const bool preyInReach =
        prey != nullptr && Distance(t.pose.x, t.pose.y, prey->x, prey->y) <= range * 0.9f;
    const bool wantsAura = v != nullptr && c.lovePoints > 0 && (Hurt(&t) || Hurt(v));
    // Healthy, tavik walks into the shooters' reach to fight them; hurt, it keeps clear.
    const float caution = 0.3f + (1.0f - LifeShare(&t)) * 2.0f;

    float bestScore = 0.0f;
    int bestX = 0, bestY = 0;
    bool first = true;
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            float ux = 0.0f, uy = 0.0f;
            if (dx != 0 || dy != 0) {
                const float a = std::atan2(static_cast<float>(dy), static_cast<float>(dx));
                ux = std::cos(a) * speed;
                uy = std::sin(a) * speed;
            }
            auto at = [&](int k) {
                return Target{t.pose.x + ux * static_cast<float>(k),
                              t.pose.y + uy * static_cast<float>(k)};
            };
            float score = -Danger(threats, t.radius, at);
            const Target end = at(20);
            score -= EdgePenalty(end.x, end.y, 40.0f, 72.0f, 72.0f);
            // Open ground round the middle leaves ways out; a corner leaves none.
            score -= Distance(end.x, end.y, kScreenW * 0.5f, kScreenH * 0.5f) / 400.0f;
            score -= CornerPenalty(end.x, end.y);
            if (WallAt(s.walls, t.pose.x + ux * 6.0f, t.pose.y + uy * 6.0f)) score -= 6.0f;
            // Crowds block the way; a creature that shoots is kept just beyond its reach.
            for (const Enemy& e : enemies) {
                const float d = Distance(end.x, end.y, e.x, e.y);
                if (d < 90.0f) score -= (90.0f - d) / 90.0f * 1.5f;
                if (e.reach > 0.0f && d < e.reach + 24.0f) {
                    score -= std::min(e.reach + 24.0f - d, 120.0f) / 120.0f * caution;
                }
            }
            if (const Target* f = Nearest(food, t.pose.x, t.pose.y)) {
                const float d = Distance(end.x, end.y, f->x, f->y);
                if (d < 320.0f) score += (320.0f - d) / 320.0f * 2.0f;
            }
            if (weapon != nullptr) {
                // The closest this way passes to it, so a step onto it beats walking past.
                float d = Distance(t.pose.x, t.pose.y, weapon->pose.x, weapon->pose.y);
                for (const int k : kLookAhead) {
                    const Target p = at(k);
                    d = std::min(d, Distance(p.x, p.y, weapon->pose.x, weapon->pose.y));
                }
                // One to swap for lies close by: the pull is as strong over its short way.
                const float reach = armed ? kSwapReach : kWeaponSearch;
                score += (reach - std::min(d, reach)) / reach * 6.0f + (d < 24.0f ? 2.0f : 0.0f);
            }
            if (prey != nullptr && !preyInReach) {
                score += (1024.0f - Distance(end.x, end.y, prey->x, prey->y)) / 1024.0f * 2.5f;
            }
            if (wantsAura && v != nullptr) {
                const float d = Distance(end.x, end.y, v->pose.x, v->pose.y);
                if (d > 90.0f) score -= std::min(d - 90.0f, 300.0f) / 300.0f * 2.0f;
            }
            if (dx == mem.walkX && dy == mem.walkY) score += 0.4f;  // no dithering
            if (first || score > bestScore) {
                bestScore = score;
                bestX = dx;
                bestY = dy;
                first = false;
            }
        }
    }
    out.walkX = bestX;
    out.walkY = bestY;
}

// --- vorsk: where the pointer goes -------------------------------------------------------------

void AimVorsk(MainGameState& game, AutoplayMemory& mem, const Enemies& enemies, Unit& v,
              const Unit* t, AutoInput& out) {
    const std::vector<Threat> threats = Threats(game, v.pose.x, v.pose.y, 320.0f);
    const Characters& c = game.characters;
    const float range = std::max(Range(c.vorsk.slot), 80.0f);
    const bool armed = c.vorsk.slot.weapon.armed;
    const WeaponItem* weapon = armed ? nullptr : BestWeaponNear(game, v.pose.x, v.pose.y, 900.0f);
    const bool wantsAura = t != nullptr && c.lovePoints > 0 && (Hurt(t) || Hurt(&v));
    const Enemy* prey = Nearest(enemies, v.pose.x, v.pose.y);

    std::vector<Target> candidates = {{v.pose.x, v.pose.y}, {mem.aimX, mem.aimY}};
    for (const float r : {45.0f, 100.0f, 170.0f}) {
        for (int i = 0; i < 12; ++i) {
            const float a = static_cast<float>(i) * 0.5235988f;
            candidates.push_back({v.pose.x + std::cos(a) * r, v.pose.y + std::sin(a) * r});
        }
    }
    if (prey != nullptr) candidates.push_back({prey->x, prey->y - range * 0.6f});
    // A boss: the places round it from which it is in reach, below and to the sides.
    const Unit* boss = NearestBoss(game, v.pose.x, v.pose.y);
    if (boss != nullptr) {
        for (int i = 0; i < 5; ++i) {
            const float a = 0.35f + static_cast<float>(i) * 0.6f;  // from right round to left
            candidates.push_back({boss->pose.x + std::cos(a) * range * 0.7f,
                                  boss->pose.y + std::sin(a) * range * 0.7f});
        }
    }
    if (t != nullptr) candidates.push_back({t->pose.x, t->pose.y - 60.0f});
    if (weapon != nullptr) candidates.push_back({weapon->pose.x, weapon->pose.y});

    float bestScore = 0.0f;
    Target best = candidates.front();
    bool first = true;
    for (Target aim : candidates) {
        aim.x = std::clamp(aim.x, 20.0f, kScreenW - 20.0f);
        aim.y = std::clamp(aim.y, 20.0f, kScreenH - 20.0f);
        auto at = [&](int k) {
            const float keep = std::pow(1.0f - kVorskEase, static_cast<float>(k));
            return Target{aim.x + (v.pose.x - aim.x) * keep, aim.y + (v.pose.y - aim.y) * keep};
        };
        float score = -Danger(threats, v.radius, at);
        score -= EdgePenalty(aim.x, aim.y, 36.0f, 36.0f, 36.0f) * 2.0f;
        const Target there = at(12);
        score +=
            static_cast<float>(std::min(EnemiesWithin(enemies, there.x, there.y, range), 5)) * 1.2f;
        if (prey != nullptr) {
            const float d = Distance(there.x, there.y, prey->x, prey->y);
            if (d < 56.0f) score -= (56.0f - d) / 56.0f * 3.0f;  // not into their faces
            if (d > range) score -= std::min(d - range, 500.0f) / 500.0f * 2.0f;
        }
        if (boss != nullptr && Distance(there.x, there.y, boss->pose.x, boss->pose.y) <= range) {
            score += 2.0f;
        }
        if (wantsAura) {
            // The worse off tavik is, the more the heal outweighs the hunt.
            const float need = 3.0f + (1.0f - LifeShare(t)) * 12.0f;
            const float d = Distance(there.x, there.y, t->pose.x, t->pose.y);
            if (d > 100.0f) score -= std::min(d - 100.0f, 400.0f) / 400.0f * need;
        }
        if (weapon != nullptr) {
            score += (900.0f - Distance(there.x, there.y, weapon->pose.x, weapon->pose.y)) /
                     900.0f * 5.0f;
        }
        score -= Distance(aim.x, aim.y, v.pose.x, v.pose.y) / 400.0f;  // calm hands
        if (first || score > bestScore) {
            bestScore = score;
            best = aim;
            first = false;
        }
    }
    out.mouseX = static_cast<int>(best.x);
    out.mouseY = static_cast<int>(best.y);
}

}  // namespace

AutoInput DecideAutoInput(Session& s, MainGameState& game, AutoplayMemory& mem) {
    AutoInput out;
    out.mouseX = static_cast<int>(mem.aimX);
    out.mouseY = static_cast<int>(mem.aimY);
    if (game.outcome != kInPlay) {
        // The result screen: hold the button to hurry it along.
        out.chargeVorsk = true;
        return out;
    }
    UnitWorld& world = game.units;
    Unit* t = LivingTavik(world);
    Unit* v = LivingVorsk(world);
    const Enemies enemies = FindEnemies(game);
    Characters& c = game.characters;

    if (v != nullptr) {
        AimVorsk(game, mem, enemies, *v, t, out);
    } else if (t != nullptr) {
        // Down: wait beside tavik for the revival.
        out.mouseX = static_cast<int>(t->pose.x);
        out.mouseY = static_cast<int>(t->pose.y - 50.0f);
    }
    if (t != nullptr) WalkTavik(s, game, mem, enemies, *t, v, out);

    // Love points pour into the weapons while both are well; they heal when someone is hurt.
    const bool well = LifeShare(t) > 0.6f && LifeShare(v) > 0.6f;
    const int keep = well ? 20 : 120;
    if (c.lovePoints > keep) {
        out.chargeTavik = t != nullptr && c.tavik.slot.weapon.armed;
        out.chargeVorsk = v != nullptr && c.vorsk.slot.weapon.armed;
    }

    // A much better weapon lying close: walk onto it, then stand there throwing the carried one
    // away, so the empty hand takes the new one at once (not the one just thrown).
    if (t != nullptr && c.tavik.slot.weapon.armed) {
        const WeaponItem* better = BetterWeaponNear(game, t->pose.x, t->pose.y, c.tavik.slot);
        const bool onIt = better != nullptr && Distance(t->pose.x, t->pose.y, better->pose.x,
                                                        better->pose.y) < t->radius * 0.5f;
        if ((onIt || mem.tavikDumping > 0) && mem.tavikDumping < 70) {
            out.dumpTavik = true;
            out.chargeTavik = false;
            out.walkX = 0;
            out.walkY = 0;
            mem.tavikDumping += 1;
        } else {
            mem.tavikDumping = 0;
        }
    } else {
        mem.tavikDumping = 0;
    }

    mem.walkX = out.walkX;
    mem.walkY = out.walkY;
    mem.aimX = static_cast<float>(out.mouseX);
    mem.aimY = static_cast<float>(out.mouseY);
    return out;
}

}  // namespace mf
