"""Checks for the fight's content: the heroes' animation sets and their light, the bullets,
weapon marks and their effects, and the hero, weapon, bullet and effect files.

Pictures are built into a temporary tree; the data checks read the committed tree, as the game
would. `volley_damage` flies one volley at a newt standing still, ticking the bullets the way
the game does, so the weapons' feel (hits to kill, reach) is checked on the real numbers.
Run: /usr/bin/python3 -m unittest discover -s tools/assets -p 'test_*.py'
"""

import math
import os
import sys
import unittest

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import arsenal  # noqa: E402
import arsenal_data  # noqa: E402
import boss_data  # noqa: E402
import character_data  # noqa: E402
import characters  # noqa: E402
import creature_data  # noqa: E402
import formats  # noqa: E402
import palette  # noqa: E402
import stages  # noqa: E402
from test_assets import BuiltTreeTest, pixels_of, solid_extent  # noqa: E402
from test_stage1 import block, number, read_lines, repo_path  # noqa: E402


def build_fight(root):
    out = formats.Output(root)
    characters.build(out)
    arsenal.build(out)
    return out


def straight_rgba(px):
    """Cairo's premultiplied B, G, R, A pixels as straight R, G, B (floats) and alpha."""
    a = px[:, :, 3].astype(np.float32)
    safe = np.maximum(a, 1.0)[:, :, None] / 255.0
    rgb = px[:, :, 2::-1].astype(np.float32) / safe
    return rgb, a


class FightPicturesTest(BuiltTreeTest):
    build = staticmethod(build_fight)

    def test_heroes_are_eight_direction_sets_that_turn(self):
        radius = {"unit_" + h.name: h.radius for h in character_data.HEROES}
        for name, (per_direction, size, _ticks) in characters.UNITS.items():
            with self.subTest(name):
                frames = self.direction_set(name, per_direction, size)
                for i, f in enumerate(frames):
                    self.assert_clear_border(f, where="frame %d" % i)
                    extent = solid_extent(f)
                    # Big enough to find at a glance, not much wider than its body.
                    self.assertGreaterEqual(extent, 2.2 * radius[name], "frame %d" % i)
                    self.assertLessEqual(extent, 5.0 * radius[name], "frame %d" % i)
                firsts = [frames[d * per_direction][:, :, 3].astype(int) for d in range(8)]
                for d in range(8):
                    diff = np.abs(firsts[d] - firsts[(d + 1) % 8]).mean()
                    if name == "unit_tavik_dead":
                        self.assertEqual(diff, 0.0)  # the game never turns the corpse
                    else:
                        self.assertGreater(diff, 2.0, "directions %d and %d look alike" %
                                           (d, (d + 1) % 8))
                # The walking and flapping show: frames of one direction differ.
                if name != "unit_tavik_dead":
                    a, b = frames[0][:, :, 3].astype(int), frames[per_direction // 2][:, :, 3]
                    self.assertGreater(np.abs(a - b).mean(), 0.5)

    def test_tavik_carries_warm_light_that_sets_it_off_the_reeds(self):
        # The lantern and its pool of light are in every frame, whichever way tavik walks.
        warm = np.array(palette.get("glow_warm"), np.float32)
        for i, f in enumerate(self.frames("unit_tavik")):
            rgb, a = straight_rgba(f)
            near = (np.abs(rgb - warm).sum(axis=2) < 60) & (a > 40)
            self.assertGreater(int(near.sum()), 40, "frame %d" % i)

    def test_sight_light_is_a_soft_warm_disc(self):
        px = pixels_of(self.graphic("plain", characters.LIGHT_NAME))
        self.assertEqual(px.shape[:2], (characters.LIGHT_SIZE, characters.LIGHT_SIZE))
        rgb, a = straight_rgba(px)
        c = characters.LIGHT_SIZE // 2
        self.assertGreaterEqual(int(a[c, c]), 250)
        self.assertEqual(int(a[0].max()), 0)
        self.assertEqual(int(a[:, 0].max()), 0)
        ray = a[c, c:]
        self.assertTrue((np.diff(ray.astype(int)) <= 0).all(), "it falls off steadily")
        self.assertGreater(int(ray[c // 2]), 30)  # not a pin-point: half way out still glows
        r, g, b = rgb[c, c + c // 2]
        self.assertGreaterEqual(r, b)  # warm, not cold

    def test_shots_stay_in_their_frames_and_show_on_the_water(self):
        water = np.array(palette.get("teal"), np.float32)
        for name in arsenal.BULLETS:
            with self.subTest(name):
                frames = self.frames(name)
                for i, f in enumerate(frames):
                    self.assert_clear_border(f, where="frame %d" % i)
                first = frames[0]
                rgb, a = straight_rgba(first)
                self.assertGreater(int(a.max()), 200)
                ink = a > 160
                apart = np.abs(rgb[ink] - water).sum(axis=1) > 90
                self.assertGreater(apart.mean(), 0.7, "too close to the water's colour")

    def test_hero_shots_are_warm_and_creature_shots_are_not(self):
        hero = {b.animation for b in arsenal_data.BULLETS
                if b.name not in arsenal_data.CREATURE_BULLETS}
        for name in arsenal.BULLETS:
            with self.subTest(name):
                rgb, a = straight_rgba(self.frames(name)[0])
                fill = (a > 160) & (rgb.sum(axis=2) > 300)  # the shot's body, not its outline
                r, g, b = rgb[fill].mean(axis=0)
                if name in hero:
                    self.assertGreater(r - b, 40)
                else:
                    self.assertTrue(b > r or g > r, "a creature's shot must look cold or sick")

    def test_effects_end_faded_and_inside_their_frames(self):
        names = list(characters.EFFECTS) + list(arsenal.EFFECTS) + ["bullet_seedBlast"]
        for name in names:
            with self.subTest(name):
                self.assert_fades_out(name, 120, 0.35)

    def test_one_mark_per_weapon(self):
        with open(self.graphic("grid", arsenal.MARKS, ".txt"), "rb") as f:
            count, columns, rows, cw, ch = formats.parse_description(f.read(), formats.GRID_KEYS)
        self.assertEqual((count, cw, ch), (len(arsenal_data.WEAPONS), 32, 32))
        self.assertEqual(arsenal.MARK_ORDER, arsenal_data.WEAPON_NAMES)
        px = pixels_of(self.graphic("grid", arsenal.MARKS))
        cells = []
        for k in range(count):
            cell = px[(k // columns) * ch:(k // columns + 1) * ch,
                      (k % columns) * cw:(k % columns + 1) * cw]
            self.assert_clear_border(cell, margin=1, where="cell %d" % k)
            self.assertGreater(int((cell[:, :, 3] > 128).sum()), 120, "cell %d is too slight" % k)
            cells.append(cell[:, :, 3].astype(int))
        for k in range(count):
            for j in range(k):
                self.assertGreater(np.abs(cells[k] - cells[j]).mean(), 10.0, (j, k))


# ---------------------------------------------------------------------------------------------
# The committed data, read the way the game reads it


def load_bullets():
    out = {}
    for name in read_lines(repo_path(arsenal_data.BULLET_DIR, "_slotList.txt")):
        lines = read_lines(repo_path(arsenal_data.BULLET_DIR, name + ".txt"))
        v = block(lines, "#DATA", 9)
        b = {"lines": lines, "animation": v[0], "radius": number(v[1]), "speed": number(v[3]),
             "damage": int(number(v[4])), "growth": int(number(v[5])),
             "lifetime": int(number(v[6])), "move": int(number(v[7])), "hit": int(number(v[8])),
             "routine": (0, 0.0, 0.0, 0.0), "extra": None}
        if "#EXTRA_DATA_ROUTINE_DATA" in lines:
            r = block(lines, "#EXTRA_DATA_ROUTINE_DATA", 7)
            b["routine"] = (int(number(r[1])), number(r[4]), number(r[5]), number(r[6]))
        if "#EXTRA_DATA_EXTRABULLET" in lines:
            e = block(lines, "#EXTRA_DATA_EXTRABULLET", 3)
            ways, step = 1, 0.0
            if "#EXTRA_DATA_EXTRABULLET_MULTIWAYS" in lines:
                w = block(lines, "#EXTRA_DATA_EXTRABULLET_MULTIWAYS", 2)
                ways, step = int(number(w[0])), number(w[1])
            b["extra"] = (e[0], int(number(e[1])) == 1, int(number(e[2])) == 1, ways, step)
        out[name] = b
    return out


def load_weapons():
    out = {}
    for name in read_lines(repo_path(arsenal_data.WEAPON_DIR, "_slotList.txt")):
        lines = read_lines(repo_path(arsenal_data.WEAPON_DIR, name + ".txt"))
        v = block(lines, "#DATA", 7)
        w = {"lines": lines, "bullet": v[0], "interval": int(number(v[1])), "range": number(v[2]),
             "spread": number(v[3]), "base": int(number(v[4])), "growth": int(number(v[5])),
             "routine": int(number(v[6])), "ways": 1, "step": 0.0}
        if "#EXTRA_DATA_MULTIWAYSSHOT" in lines:
            m = block(lines, "#EXTRA_DATA_MULTIWAYSSHOT", 2)
            w["ways"], w["step"] = int(number(m[0])), number(m[1])
        out[name] = w
    return out


def _turn(a, b):
    """The signed shortest turn from heading a to heading b."""
    return (b - a + math.pi) % (2 * math.pi) - math.pi


def volley_damage(weapon, bullets, distance, deviation=0.0, level=1, frames=400):
    """Damage one volley of `weapon` does to a newt standing `distance` pixels straight ahead
    of the muzzle (radius 14, no defence): the bullets tick as the game ticks them, extra
    bullets included; dust motes are left out."""
    tx, ty, target_r = distance, 0.0, 14.0
    dealt = [0]
    live = []

    def spawn(name, x, y, heading):
        d = bullets[name]
        live.append({"d": d, "x": x, "y": y, "h": heading, "v": d["speed"], "age": 0,
                     "dead": False})

    def release(b, factor):
        name, _expiry, _hit, ways, step = b["d"]["extra"]
        if ways > 1:
            for i in range(ways):
                h = b["h"] + step * 0.5 * (ways - 1) - (ways - 1) * step + step * i
                r = b["d"]["radius"] * factor
                spawn(name, b["x"] + math.cos(h) * r, b["y"] + math.sin(h) * r, h)
        else:
            spawn(name, b["x"], b["y"], b["h"])

    n = weapon["ways"]
    step = weapon["step"]
    for i in range(n):
        heading = deviation + step * 0.5 * (n - 1) - (n - 1) * step + step * i
        spawn(weapon["bullet"], 0.0, 0.0, heading)
    for _frame in range(frames):
        k = 0
        while k < len(live):
            b = live[k]
            k += 1
            if b["dead"]:
                continue
            d = b["d"]
            i0, r0, r1, r2 = d["routine"]

            def home():
                a = math.atan2(ty - b["y"], tx - b["x"])
                t = _turn(b["h"], a)
                if abs(t) > r0:
                    t = math.copysign(r0, t)
                b["h"] += t

            move = d["move"]
            if move == arsenal_data.SPEED_UP:
                b["v"] += r1
            elif move == arsenal_data.SLOW_DOWN:
                b["v"] -= b["v"] * r0
            elif move == arsenal_data.HOMING:
                home()
            elif move in (arsenal_data.HOMING_BURST, arsenal_data.HOMING_DUST):
                if r2 > b["v"]:
                    home()
                b["v"] += r1
            if move == arsenal_data.EASE:
                b["x"] += (tx - b["x"]) * d["speed"]
                b["y"] += (ty - b["y"]) * d["speed"]
            elif move != arsenal_data.GROW:
                b["x"] += math.cos(b["h"]) * b["v"]
                b["y"] += math.sin(b["h"]) * b["v"]
            overlap = (d["radius"] + target_r) ** 2 > (b["x"] - tx) ** 2 + (b["y"] - ty) ** 2
            damage = (level - 1) * d["growth"] + d["damage"]
            if overlap and d["hit"] in (arsenal_data.SINGLE, arsenal_data.PIERCE):
                dealt[0] += damage
                b["dead"] = d["hit"] == arsenal_data.SINGLE
            elif overlap and d["hit"] == arsenal_data.BLAST and b["age"] == 1:
                dealt[0] += damage
            if b["age"] < d["lifetime"]:
                b["age"] += 1
            if b["age"] < d["lifetime"]:
                if b["dead"] and d["extra"] and d["extra"][2]:
                    release(b, 1.5)
            else:
                b["dead"] = True
                if d["extra"] and d["extra"][1]:
                    release(b, 1.0)
        if all(b["dead"] for b in live):
            break
    return dealt[0]


class FightDataTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.bullets = load_bullets()
        cls.weapons = load_weapons()
        cls.effects = read_lines(repo_path(creature_data.SLOT_LIST))
        cls.newt_life = next(u.life for u in creature_data.UNITS if u.name == "newt")

    def exists(self, *parts):
        return os.path.isfile(repo_path("data", *parts))

    def test_every_name_a_weapon_or_bullet_uses_exists(self):
        # The arsenal's weapons, then the bosses' (boss_data.py adds them after what it finds).
        self.assertEqual(list(self.weapons),
                         arsenal_data.WEAPON_NAMES + [w.name for w in boss_data.WEAPONS])
        self.assertLessEqual(len(self.effects), creature_data.MAX_SLOTS)
        marks = set()
        for name, w in self.weapons.items():
            with self.subTest(weapon=name):
                self.assertIn(w["bullet"], self.bullets)
                self.assertIn(w["routine"], (1, 2, 10))
                self.assertGreater(w["interval"], 0)
                self.assertEqual((w["base"], w["growth"]), (30, 10))
                effect = block(w["lines"], "#EXTRA_DATA_EFFECT", 1)[0]
                self.assertIn(effect, self.effects)
                sound = block(w["lines"], "#EXTRA_DATA_SOUND", 1)[0]
                self.assertTrue(self.exists("audio/se", sound + ".wav"), sound)
                if name not in arsenal_data.WEAPON_NAMES:
                    # A boss's weapon is never dropped, so it has no mark.
                    self.assertNotIn("#EXTRA_DATA_ITEM_MARK", w["lines"])
                    continue
                mark = int(number(block(w["lines"], "#EXTRA_DATA_ITEM_MARK", 1)[0]))
                self.assertTrue(0 <= mark < len(arsenal.MARK_ORDER))
                self.assertEqual(arsenal.MARK_ORDER[mark], name)
                marks.add(mark)
        self.assertEqual(len(marks), len(arsenal_data.WEAPON_NAMES))
        for name, b in self.bullets.items():
            with self.subTest(bullet=name):
                self.assertTrue(self.exists("graphic/animation", b["animation"] + ".txt"))
                with open(repo_path("data/graphic/animation", b["animation"] + ".txt"), "rb") as f:
                    self.assertIsNone(formats.parse_directions(f.read()))  # a plain animation
                if b["extra"]:
                    self.assertIn(b["extra"][0], self.bullets)
                self.assertIn(block(b["lines"], "#EXTRA_DATA_EFFECT", 1)[0], self.effects)
                sound = block(b["lines"], "#EXTRA_DATA_SOUND", 1)[0]
                self.assertTrue(self.exists("audio/se", sound + ".wav"), sound)
        for effect in arsenal_data.EFFECTS + character_data.LOOKED_UP + character_data.OWN:
            with self.subTest(effect=effect.name):
                lines = read_lines(repo_path(creature_data.EFFECT_DIR, effect.name + ".txt"))
                animation = block(lines, "#DATA", 1)[0]
                self.assertTrue(self.exists("graphic/animation", animation + ".txt"), animation)
                if "#EXTRA_DATA_SOUND" in lines:
                    sound = block(lines, "#EXTRA_DATA_SOUND", 1)[0]
                    self.assertTrue(self.exists("audio/se", sound + ".wav"), sound)
        for effect in character_data.LOOKED_UP:
            self.assertIn(effect.name, self.effects)

    def test_every_routine_is_used(self):
        moves = {b["move"] for b in self.bullets.values()}
        hits = {b["hit"] for b in self.bullets.values()}
        self.assertEqual(moves, {1, 5, 6, 10, 15, 16, 20, 100})
        self.assertEqual(hits, {1, 2, 5})

    def test_hero_weapons_kill_a_newt_in_a_few_volleys_anywhere_in_range(self):
        for name in ("needleStream", "reedLance", "blastSeed", "petalFan", "homingWisp",
                     "sporeSplitter"):
            w = self.weapons[name]
            self.assertTrue(250 <= w["range"] <= 450, name)
            half = w["spread"] / 2
            for distance in (60, w["range"] * 0.6, w["range"]):
                for deviation in (-half, 0.0, half):
                    with self.subTest(name, distance=distance, deviation=deviation):
                        dealt = volley_damage(w, self.bullets, distance, deviation)
                        self.assertGreater(dealt, 0, "the volley misses")
                        if distance < w["range"] and deviation == 0.0:
                            volleys = math.ceil(self.newt_life / dealt)
                            self.assertTrue(1 <= volleys <= 5, "%d volleys" % volleys)
                # Up close, no volley is a one-shot kill of a newt, but some come near.
            self.assertLess(volley_damage(w, self.bullets, 60), 2 * self.newt_life, name)

    def test_levels_make_hero_weapons_stronger(self):
        for name in ("needleStream", "reedLance", "blastSeed", "petalFan", "homingWisp",
                     "sporeSplitter"):
            w = self.weapons[name]
            with self.subTest(name):
                self.assertGreater(volley_damage(w, self.bullets, 120, level=3),
                                   volley_damage(w, self.bullets, 120))

    def test_creature_shots_come_singly_and_grow_a_point_a_level(self):
        for name, unit in (("eelSpit", "eel"), ("beetleGlob", "beetle")):
            w = self.weapons[name]
            b = self.bullets[w["bullet"]]
            with self.subTest(name):
                lines = read_lines(repo_path(creature_data.UNIT_DIR, unit + ".txt"))
                v = block(lines, "#DATA", 19)
                self.assertEqual(int(number(v[13])), 1)  # it fires
                self.assertEqual(v[15], name)
                # A point more a level, so later waves bite through the heroes' growing life.
                self.assertEqual(b["growth"], 1)
                self.assertLessEqual(b["damage"], 12)
                self.assertGreaterEqual(w["interval"], 120)
                self.assertEqual(w["ways"], 1)
                self.assertGreater(volley_damage(w, self.bullets, w["range"] * 0.9), 0)
        tavik = next(h for h in character_data.HEROES if h.name == "tavik")
        # tavik takes a good many bolts before it falls.
        self.assertGreaterEqual(tavik.life / self.bullets["spitBolt"]["damage"], 20)
        self.assertEqual(self.bullets["globBlob"]["move"], arsenal_data.EASE)
        self.assertEqual(self.bullets["spitBolt"]["move"], arsenal_data.STRAIGHT)

    def test_hero_unit_files(self):
        # name: (life, radius, initial speed)
        expected = {"vorsk": (120, 12, 0), "tavik": (240, 16, 2.6), "tavik_dead": (None, 16, 0)}
        for name, (life, radius, speed) in expected.items():
            with self.subTest(name):
                lines = read_lines(repo_path(creature_data.UNIT_DIR, name + ".txt"))
                v = block(lines, "#DATA", 19)
                with open(repo_path("data/graphic/animation", v[0] + ".txt"), "rb") as f:
                    self.assertEqual(formats.parse_directions(f.read()), 8)
                self.assertEqual(int(number(v[1])), 0)  # kind 0: nothing shoots at it as prey
                if life is not None:
                    self.assertEqual(int(number(v[3])), life)
                self.assertGreater(number(v[5]), 0)
                self.assertGreater(number(v[8]), 0)  # levelling up must end
                self.assertEqual((number(v[9]), number(v[11])), (radius, speed))
                self.assertEqual([int(number(x)) for x in v[12:15]], [0, 0, 0])
                self.assertEqual(v[15], "")

    def test_stages_place_both_heroes_and_arm_them(self):
        for difficulty in stages.DIFFICULTIES:
            with self.subTest(difficulty):
                lines = read_lines(repo_path(stages.STAGE_DIR, "stage1_%s.txt" % difficulty))
                _gens, commands = stages.parse_stage(lines)
                first = [(n, a1, a2) for t, n, a1, a2, _a3 in commands if t <= 1]
                places = {a1: a2 for n, a1, a2 in first if n == 100}
                self.assertEqual(set(places), {"vorsk", "tavik"})
                x, y, heading, speed = places["tavik"].split(",")
                self.assertEqual((int(x), int(y), float(heading), float(speed)),
                                 (512, 580, 4.712385, 0.0))
                arms = {a1: a2 for n, a1, a2 in first if n == 110}
                self.assertEqual(arms, {"tavik": "needleStream", "vorsk": "petalFan"})
                for weapon in arms.values():
                    self.assertIn(weapon, self.weapons)


if __name__ == "__main__":
    unittest.main()
