#include "game/characters.h"

namespace mf {

const Unit* NearestPlayer(const Characters& c, float x, float y) {
    const bool vorskUp = c.vorsk.present && !c.vorsk.down;
    const Unit* tavik = (c.tavik.present && !c.tavik.dead) ? c.tavik.unit : nullptr;
    if (vorskUp) {
        if (tavik == nullptr) return &c.vorsk.unit;
        const float dvx = c.vorsk.unit.pose.x - x;
        const float dvy = c.vorsk.unit.pose.y - y;
        const float dtx = tavik->pose.x - x;
        const float dty = tavik->pose.y - y;
        return (dvx * dvx + dvy * dvy) <= (dtx * dtx + dty * dty) ? &c.vorsk.unit : tavik;
    }
    return tavik;
}

}  // namespace mf
