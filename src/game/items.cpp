#include "game/items.h"

#include "game/main_game.h"
#include "game/session.h"

namespace mf {

void LoadItemGraphics(Session&, MainGameState&) {}
void ClearItems(Session&, MainGameState& game) {
    game.items.food.Clear();
    game.items.weapons.Clear();
}
void SpawnFoodItem(MainGameState&, int, const Pose&) {}
void SpawnWeaponItem(MainGameState&, const Pose&, const WeaponState&) {}
void DumpWeapon(Session&, MainGameState&, WeaponSlot&, const Unit&) {}
void UpdateItems(Session&, MainGameState&) {}
void DrawItems(Session&, MainGameState&) {}

}  // namespace mf
