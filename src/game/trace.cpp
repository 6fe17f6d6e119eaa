/*
 * Builds one JSON line per frame describing the main game: frame and stage clock, stage name,
 * outcome, live counts of enemies, generators, bullets, items and bosses, score, and the state of
 * the two player characters. MainGameTraceLine writes the keys in a fixed order. It relies on
 * three helpers: AppendNumber for floats, AppendString for quoted text and AppendCharacter for
 * each character's object. The function only reads the game state.
 */
#include "game/trace.h"

#include <cmath>
#include <cstdio>

#include "game/main_game.h"

namespace mf {

namespace {

// Floats are written with three decimals, so 1.23456 becomes 1.235.
void AppendNumber(std::string& out, float value) {
    if (!std::isfinite(value)) {
        out += "null";  // JSON has no NaN or infinity
        return;
    }
    char text[48];
    std::snprintf(text, sizeof text, "%.3f", static_cast<double>(value));
    out += text;
}

void AppendString(std::string& out, const char* text) {
    out += '"';
    // The input is treated as single bytes; a multi-byte character is escaped one byte at a time.
    for (const char* p = text; *p != '\0'; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20 || c >= 0x7f) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            out += escaped;
        } else {
            out += static_cast<char>(c);
        }
    }
    out += '"';
}

// Writes a character as an object with position, life, level, a boolean under the key the caller
// names ("down" or "dead"), and weapon fields, or the bare value null when there is no unit.
void AppendCharacter(std::string& out, const Unit* unit, const char* flag, bool flagValue,
                     const WeaponSlot& slot) {
    if (unit == nullptr) {
        out += "null";
        return;
    }
    out += "{\"x\":";
    AppendNumber(out, unit->pose.x);
    out += ",\"y\":";
    AppendNumber(out, unit->pose.y);
    out += ",\"life\":" + std::to_string(unit->life);
    out += ",\"level\":" + std::to_string(unit->level);
    out += ",\"";
    out += flag;
    out += flagValue ? "\":true" : "\":false";
    // The carried weapon and its level, or null.
    out += ",\"weapon\":";
    // A weapon counts only when the slot is armed and has a definition; otherwise the name is null
    // and the level 0.
    if (slot.weapon.armed && slot.weapon.def != nullptr) {
        AppendString(out, slot.weapon.def->name);
        out += ",\"weaponLevel\":" + std::to_string(slot.weapon.level);
    } else {
        out += "null,\"weaponLevel\":0";
    }
    out += '}';
}

}  // namespace

std::string MainGameTraceLine(const MainGameState& game, int frame) {
    const UnitWorld& units = game.units;
    const PlayerUnits& players = units.players;
    std::string out = "{\"frame\":" + std::to_string(frame);
    out += ",\"clock\":" + std::to_string(game.script.stageClock);
    out += ",\"stage\":";
    AppendString(out, game.stage.name.text);
    out += ",\"outcome\":" + std::to_string(game.outcome);
    out += ",\"clearRule\":" + std::to_string(game.clearRule);
    out += ",\"units\":" + std::to_string(CountLiveEnemies(units));
    out += ",\"spawned\":" + std::to_string(units.spawned);
    out += ",\"generators\":" + std::to_string(CountRunningGenerators(game.generators));
    // Dead bullets, food, weapons and bosses may still sit in their containers, so each count
    // skips them instead of using the container size.
    int bullets = 0;
    for (const Bullet& b : units.bullets.live) bullets += b.dead ? 0 : 1;
    out += ",\"bullets\":" + std::to_string(bullets);
    int food = 0;
    for (const FoodItem& f : game.items.food) food += f.dead ? 0 : 1;
    int weapons = 0;
    for (const WeaponItem& w : game.items.weapons) weapons += w.dead ? 0 : 1;
    out += ",\"food\":" + std::to_string(food);
    out += ",\"weapons\":" + std::to_string(weapons);
    out += ",\"score\":" + std::to_string(game.play.score);
    out += ",\"kills\":" + std::to_string(game.play.killCount);
    out += ",\"rate\":" + std::to_string(game.play.rateLevel);
    out += ",\"vorsk\":";
    // Vorsk is written as null when not present, even if the slot still holds a weapon.
    AppendCharacter(out, players.vorskPresent ? &players.vorsk : nullptr, "down", players.vorskDown,
                    game.characters.vorsk.slot);
    out += ",\"tavik\":";
    AppendCharacter(out, TavikUnitOrSnapshot(game), "dead", players.tavikDead,
                    game.characters.tavik.slot);
    int bosses = 0;
    // A boss counts while it is loaded and not yet defeated.
    for (const Boss& b : game.bosses.slots) bosses += b.loaded && !b.defeated ? 1 : 0;
    out += ",\"bosses\":" + std::to_string(bosses);
    out += ",\"love\":" + std::to_string(game.characters.lovePoints);
    out += '}';
    return out;
}

}  // namespace mf
