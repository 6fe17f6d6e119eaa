/*
 * Runs the items lying on the field: food that characters draw in and eat for love points, and
 * weapons they pick up, throw away or leave to break. Items live in two LiveLists inside
 * ItemWorld; UpdateItems first erases those marked dead in the last update and counts the weapons,
 * then steps each item, and DrawItems draws what is listed. Each item's animation points into
 * ItemGraphics, so LoadItemGraphics comes before any spawn, and ClearItems empties both lists in
 * the same call that frees those pictures. DumpWeapon turns a character's slot back into a weapon
 * item.
 */
#include "game/items.h"

#include <cmath>
#include <string>

#include "combat/geometry.h"
#include "game/main_game.h"
#include "game/session.h"
#include "media/meters.h"
#include "platform/renderer.h"

namespace mf {

namespace {

constexpr float kPullInSquared = 4096.0f;  // food is pulled in from 64 pixels
constexpr float kEatSquared = 100.0f;      // and eaten within 10
constexpr float kPullShare = 0.18f;
constexpr float kPickUpSquared = 576.0f;  // a weapon is taken within 24 pixels
constexpr float kCreepSpeed = 0.5f;       // the last weapon's pace toward the nearest character
// Love points for eating each kind, indexed by FoodItem::kind, which SpawnFoodItem keeps in 0..2.
constexpr int kLovePointsByKind[kFoodKinds] = {1, 5, 10};
// No play comes near these; a broken unit file (a drop count in the millions) stops here.
constexpr std::size_t kMaxFoodItems = 20000;
constexpr std::size_t kMaxWeaponItems = 2000;

// The character whose unit this is: 1 vorsk, 2 tavik, 0 neither.
int PlayerOf(MainGameState& game, const Unit* unit) {
    // Matching is by address, so only the very unit objects held for the characters count, not
    // copies of them.
    if (unit == nullptr) return kPlayerNone;
    if (unit == &game.units.players.vorsk) return kPlayerVorsk;
    if (unit == LivingTavik(game.units)) return kPlayerTavik;
    return kPlayerNone;
}

// The character pulling a food item, while it is still in the fight.
Unit* Puller(MainGameState& game, int attachment) {
    // Going through the Living lookups means a character out of the fight gives null, and
    // UpdateFood then lets its food go.
    if (attachment == kPlayerVorsk) return LivingVorsk(game.units);
    if (attachment == kPlayerTavik) return LivingTavik(game.units);
    return nullptr;
}

float SquaredDistance(const Pose& a, const Pose& b) {
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    return dx * dx + dy * dy;
}

void Eat(Session& s, MainGameState& game, FoodItem& food) {
    Characters& c = game.characters;
    FirePulse(c.pair.foodPulse);
    c.lovePoints = WrapAdd(c.lovePoints, kLovePointsByKind[food.kind]);
    // Alone, vorsk has nobody to heal it: food does a little.
    if (!game.stage.tavikAllowed) {
        Unit& v = game.units.players.vorsk;
        // The heal is 0.15 percent of maxLife, truncated: 1000 gives 1 life a meal and anything
        // under 667 gives none; the result is then held in 0..maxLife.
        v.life = WrapAdd(v.life, TruncToInt(v.maxLife * 0.0015));
        if (v.life > v.maxLife) v.life = v.maxLife;
        if (v.life < 0) v.life = 0;
    }
    // The item is only marked; it stays in the list until the next UpdateItems erases it.
    SpawnEffectRef(s, s.effects, c.effects.foodEaten, food.pose);
    food.dead = true;
}

void UpdateFood(Session& s, MainGameState& game, FoodItem& food) {
    AdvanceAnimation(food.animation);
    Pose& p = food.pose;
    p.x += p.pushX;
    p.y += p.pushY;
    // The push halves each frame, so a push of 16 carries the food 16, 8, 4 and so on, about 32
    // pixels in all.
    p.pushX *= 0.5f;
    p.pushY *= 0.5f;
    if (game.stage.flowItems) {
        p.x += game.stage.flowValueA;
        p.y += game.stage.flowValueB;
        // Flowing food dies once it is more than 64 pixels off the top or left edge, or past the
        // right or bottom edge.
        if (p.y < -64.0f || p.y > kScreenHeight || p.x < -64.0f || p.x > kScreenWidth)
            food.dead = true;
    }
    if (food.attachment == kPlayerNone) {
        Unit* nearest = NearestPlayer(game.units, p.x, p.y);
        if (nearest != nullptr && SquaredDistance(nearest->pose, p) <= kPullInSquared) {
            food.attachment = PlayerOf(game, nearest);
        }
        // Attaching only records who pulls; the pull itself starts on the next frame.
        return;
    }
    const Unit* puller = Puller(game, food.attachment);
    if (puller == nullptr) {
        food.attachment = kPlayerNone;
        return;
    }
    // Each frame closes 18 percent of the gap: from 64 pixels to a still character it runs 52.5,
    // 43, 35.3 and so on, falling under 10 on the tenth frame, when the food is eaten.
    p.x += (puller->pose.x - p.x) * kPullShare;
    p.y += (puller->pose.y - p.y) * kPullShare;
    if (SquaredDistance(puller->pose, p) < kEatSquared) Eat(s, game, food);
}

void UpdateWeaponItem(Session& s, MainGameState& game, WeaponItem& item) {
    AdvanceAnimation(item.animation);
    AdvancePoseWithPush(item.pose);
    // The spin only drives the mark's pulse in DrawItems; subtracting a full turn keeps it within
    // one turn.
    item.spin += 0.1f;
    if (item.spin > kFullTurn) item.spin -= kFullTurn;

    Unit* nearest = NearestPlayer(game.units, item.pose.x, item.pose.y);
    if (nearest != nullptr && SquaredDistance(nearest->pose, item.pose) <= kPickUpSquared) {
        WeaponSlot* slot = CharacterSlot(game, PlayerOf(game, nearest));
        // EquipWeapon may refuse, and then the item goes on to the break or creep rule as if
        // nobody stood near.
        if (slot != nullptr && EquipWeapon(game, *slot, *nearest, item.weapon)) {
            SpawnEffectRef(s, s.effects, game.characters.effects.weaponPickedUp, item.pose);
            item.dead = true;
            return;  // taken: it neither breaks nor creeps any more
        }
    }
    // weaponItemCount was taken at the update's start; while equipped weapons plus those on the
    // ground number more than one, each item counts toward breakTime, 600 frames by default, and
    // breaks there.
    if (game.characters.pair.equippedCount + game.items.weaponItemCount > 1) {
        if (item.breakCounter < item.breakTime) item.breakCounter += 1;
        if (item.breakCounter >= item.breakTime) {
            SpawnEffectRef(s, s.effects, game.items.graphics.breakEffect, item.pose);
            item.dead = true;
        }
    } else if (nearest != nullptr) {
        // The last weapon in the game never breaks; it comes to the nearest character.
        item.pose.heading =
            AngleBetween(nearest->pose.x, nearest->pose.y, item.pose.x, item.pose.y);
        item.pose.speed = kCreepSpeed;
    }
}

}  // namespace

void LoadItemGraphics(Session& s, MainGameState& game) {
    ItemGraphics& g = game.items.graphics;
    for (int kind = 0; kind < kFoodKinds; ++kind) {
        // The food animations are named food0, food1 and food2, one per kind.
        LoadAnimation(s, ("food" + std::to_string(kind)).c_str(), g.food[kind]);
    }
    LoadAnimation(s, "weaponItemFrame", g.weaponFrame);
    LoadGridStrip(s, g.inventoryFrame, "mainGame_inventoryWeaponItemFrame");
    LoadGridStrip(s, g.itemMarks, "itemMarks");
    LoadGridStrip(s, g.digits, "num16_02");
    // Only a reference to the break effect is kept; ClearItems resets it to an empty EffectRef.
    g.breakEffect = FindEffectRef(s.effects, "weaponItemBreak");
}

void ClearItems(Session& s, MainGameState& game) {
    ItemWorld& items = game.items;
    ItemGraphics& g = items.graphics;
    for (Animation& a : g.food) FreeAnimation(s, a);
    FreeAnimation(s, g.weaponFrame);
    FreeGridStrip(s, g.inventoryFrame);
    FreeGridStrip(s, g.itemMarks);
    FreeGridStrip(s, g.digits);
    g.breakEffect = EffectRef{};
    // The lists are emptied along with the pictures because every item's animation points into
    // ItemGraphics.
    items.food.Clear();
    items.weapons.Clear();
    items.weaponItemCount = 0;
}

void SpawnFoodItem(MainGameState& game, int kind, const Pose& where) {
    ItemWorld& items = game.items;
    // Only the three kinds of food exist; a unit file naming another drops nothing.
    if (kind < 0 || kind >= kFoodKinds || items.food.size() >= kMaxFoodItems) return;
    FoodItem food;
    food.pose = where;
    food.kind = kind;
    // The item points at the shared animation for its kind rather than owning a copy.
    food.animation.animation = &items.graphics.food[kind];
    items.food.Add(food);
}

void SpawnWeaponItem(MainGameState& game, const Pose& where, const WeaponState& weapon) {
    ItemWorld& items = game.items;
    // An unarmed weapon is nothing to lie on the ground.
    if (!weapon.armed || weapon.def == nullptr || items.weapons.size() >= kMaxWeaponItems) return;
    WeaponItem item;
    item.pose = where;
    // The weapon's whole state, level and experience included, travels with the item and can go
    // back into a slot through EquipWeapon.
    item.weapon = weapon;
    item.animation.animation = &items.graphics.weaponFrame;
    items.weapons.Add(item);
}

void DumpWeapon(Session& s, MainGameState& game, WeaponSlot& slot, const Unit& owner) {
    Pose at = owner.pose;
    // Behind the owner is its heading turned half a turn; the item is placed two radii back and
    // pushed 16 pixels further that way.
    const float behind = owner.pose.heading - kHalfTurn;
    at.x += std::cos(behind) * owner.radius * 2.0f;
    at.y += std::sin(behind) * owner.radius * 2.0f;
    at.pushX = std::cos(behind) * 16.0f;
    at.pushY = std::sin(behind) * 16.0f;
    at.speed = 0.0f;
    // The weapon is spawned before the slot is reset; afterwards it would be unarmed and
    // SpawnWeaponItem would drop nothing.
    SpawnWeaponItem(game, at, slot.weapon);
    ResetWeaponState(slot.weapon);
    slot.weapon.targetSide = kPlayerSide;
    slot.pulse = Pulse{};
    Pose effect = at;
    // The effect faces back toward the owner and drifts at 0.3.
    effect.heading += kHalfTurn;
    effect.speed = 0.3f;
    SpawnEffectRef(s, s.effects, game.characters.effects.weaponDumped, effect);
}

void UpdateItems(Session& s, MainGameState& game) {
    ItemWorld& items = game.items;
    // Items marked dead during the previous update, some of them drawn since, are erased here,
    // before the weapon count the break rule reads.
    items.food.RemoveDead();
    items.weapons.RemoveDead();
    items.weaponItemCount = static_cast<int>(items.weapons.size());
    // Nothing an item does spawns another item, so the lists stay put while they are walked.
    for (FoodItem& food : items.food) UpdateFood(s, game, food);
    for (WeaponItem& item : items.weapons) UpdateWeaponItem(s, game, item);
}

void DrawItems(Session& s, MainGameState& game) {
    const ItemWorld& items = game.items;
    const ItemGraphics& g = items.graphics;
    SetBlend(s, kBlendAlpha, 255);
    for (const FoodItem& food : items.food) {
        DrawAnimationPlayerAt(s, food.animation, TruncToInt(food.pose.x), TruncToInt(food.pose.y),
                              0.0f, 1.0f);
    }
    for (const WeaponItem& item : items.weapons) {
        const int x = TruncToInt(item.pose.x);
        const int y = TruncToInt(item.pose.y);
        DrawAnimationPlayerAt(s, item.animation, x, y, 0.0f, 1.0f);
        const WeaponDef* def = item.weapon.def;
        if (def != nullptr && def->itemMark != -1) {
            // The mark's scale swings between 0.8 and 1.0 with the spin.
            DrawGridCellRotated(s, g.itemMarks, def->itemMark, item.pose.x, item.pose.y, 0.0f,
                                0.9f + 0.1f * std::sin(item.spin));
        }
        // Level 1 weapons show no number; higher levels are drawn 12 pixels right of and below the
        // item's centre.
        if (item.weapon.level > 1) {
            DrawNumber(s, item.weapon.level, static_cast<float>(TruncToInt(item.pose.x + 12.0f)),
                       static_cast<float>(TruncToInt(item.pose.y + 12.0f)), 7, g.digits, false);
        }
    }
}

}  // namespace mf
