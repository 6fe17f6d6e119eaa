// Small data files the main-game tests write into their data roots: plain units, empty effects
// and a gun that fires peas.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "combat/units.h"
#include "testkit/testkit.h"

namespace mf::test {

// A unit file: kind, life, experience value (growing by 5 a level), radius and speed; no routines.
inline std::string UnitFile(int kind, int life, int experience = 10, float radius = 8.0f,
                            float speed = 0.0f) {
    return CrLf({"#DATA",
                 "none",
                 "KIND = " + std::to_string(kind),
                 "LEVEL = 1",
                 "LIFE = " + std::to_string(life),
                 "DEFENCE = 0",
                 "EXP = " + std::to_string(experience),
                 "LIFE UP = 20",
                 "DEFENCE UP = 1",
                 "EXP UP = 5",
                 "RADIUS = " + std::to_string(radius),
                 "UNUSED = 0",
                 "SPEED = " + std::to_string(speed),
                 "MOVE = 0",
                 "WEAPON = 0",
                 "OFFSCREEN = 0",
                 "",
                 "SCORE = 10",
                 "FOOD = 0",
                 "DROPS = 0"});
}

// The two characters, 100 life each (vorsk radius 10; tavik radius 8, walking 2 a frame), and
// the shell tavik leaves.
template <class Root>
void WriteCharacters(const Root& root) {
    WriteFile(root, "data\\gameDetail\\unit\\vorsk.txt",
              UnitFile(kUnitKindPlayer, 100, 10, 10.0f, 0.0f));
    WriteFile(root, "data\\gameDetail\\unit\\tavik.txt",
              UnitFile(kUnitKindPlayer, 100, 10, 8.0f, 2.0f));
    WriteFile(root, "data\\gameDetail\\unit\\tavik_dead.txt",
              UnitFile(kUnitKindNoLifeBar, 1, 1, 8.0f, 0.0f));
}

// Effects with no picture, and the effect list naming them.
template <class Root>
void WriteEffects(const Root& root, std::initializer_list<const char*> names) {
    std::vector<std::string> list;
    for (const char* name : names) {
        WriteFile(root, std::string("data\\gameDetail\\effectGraphic\\") + name + ".txt",
                  CrLf({"#DATA", "none", "0", "0"}));
        list.push_back(name);
    }
    WriteFile(root, "data\\gameDetail\\effectGraphic\\_slotList.txt", CrLf(list));
}

// A bullet "pea" (radius 4, a lifetime of 300 frames, single hits) and a weapon "gun" firing it
// every frame at up to 1000 pixels, its levels needing 3 plus 2 a level of experience.
template <class Root>
void WriteGun(const Root& root) {
    WriteFile(root, "data\\gameDetail\\bullet\\pea.txt",
              CrLf({"#DATA", "none", "4", "0", "0", "1000", "0", "300", "0", "1"}));
    WriteFile(root, "data\\gameDetail\\bullet\\_slotList.txt", CrLf({"pea"}));
    WriteFile(root, "data\\gameDetail\\weapon\\gun.txt",
              CrLf({"#DATA", "pea", "1", "1000", "0", "3", "2", "1"}));
    WriteFile(root, "data\\gameDetail\\weapon\\_slotList.txt", CrLf({"gun"}));
}

}  // namespace mf::test
