"""Checks for stage 1's content: the creatures' animation sets and effects, the Reed Maze field
and its wall grid, the stage-title strips, the unit, effect and stage files, and the music.

Pictures are built into a temporary tree; the name checks look at the committed tree, since a
stage file may name anything the generator makes (sounds and music included).
Run: /usr/bin/python3 -m unittest discover -s tools/assets -p 'test_*.py'
"""

import math
import os
import shutil
import statistics
import sys
import unittest

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import creature_data  # noqa: E402
import creatures  # noqa: E402
import formats  # noqa: E402
import reedmoor  # noqa: E402
import stage_title  # noqa: E402
import stages  # noqa: E402
from test_assets import BuiltTreeTest, pixels_of, solid_extent  # noqa: E402

REPO = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def repo_path(*parts):
    return os.path.join(REPO, *parts)


def read_lines(path):
    with open(path, "rb") as f:
        data = f.read()
    text = data.decode("ascii")
    assert text.endswith("\r\n") and "\n" not in text.replace("\r\n", ""), path
    return text[:-2].split("\r\n")


def block(lines, tag, count):
    """The value lines after a tag searched from the top, as the game reads a block."""
    at = lines.index(tag)
    return lines[at + 1:at + 1 + count]


def number(line):
    return float(line.split("=")[-1])


def build_stage1(root):
    out = formats.Output(root)
    for module in (creatures, reedmoor, stage_title, creature_data, stages):
        module.build(out)
    return out


class Stage1PicturesTest(BuiltTreeTest):
    build = staticmethod(build_stage1)

    def test_creatures_are_eight_direction_sets_of_their_size(self):
        radius = {u.animation: u.radius for u in creature_data.UNITS}
        for name, (per_direction, size, _ticks) in creatures.UNITS.items():
            with self.subTest(name):
                frames = self.direction_set(name, per_direction, size)
                self.assertIn(per_direction, range(4, 7))
                for i, f in enumerate(frames):
                    self.assert_clear_border(f, where="frame %d reaches its border" % i)
                    # The creature's solid body is about two to three and a half radii
                    # across, whichever way it faces.
                    extent = solid_extent(f)
                    self.assertGreaterEqual(extent, 1.6 * radius[name], "frame %d" % i)
                    self.assertLessEqual(extent, 3.6 * radius[name], "frame %d" % i)
                # Each direction is its own picture: turning shows.
                firsts = [frames[d * per_direction][:, :, 3].astype(int) for d in range(8)]
                for d in range(8):
                    diff = np.abs(firsts[d] - firsts[(d + 1) % 8]).mean()
                    self.assertGreater(diff, 2.0, "directions %d and %d look alike" %
                                       (d, (d + 1) % 8))

    def test_creature_effects_end_faded_and_inside_their_frames(self):
        for name in creatures.EFFECTS:
            with self.subTest(name):
                self.assert_fades_out(name, 150, 0.2)

    def test_reeds_stand_exactly_on_the_wall_grid(self):
        grid = np.array([[int(v) for v in line.split(",")] for line in read_lines(
            os.path.join(self.tmp.name, "data/gameDetail/field/stage1_reedmoor.matData"))])
        self.assertEqual(grid.shape, (96, 128))
        self.assertEqual(set(np.unique(grid)), {0, 1})
        reeds = pixels_of(self.graphic("plain", "field_stage1_reedmoor_reeds"))[:, :, 3] / 255.0
        cells = reeds.reshape(96, 8, 128, 8).mean(axis=(1, 3))
        walls = grid == 1
        # Every wall cell is covered by the island's mud and reeds...
        self.assertGreaterEqual(cells[walls].min(), 0.9)
        # ...and there are no reeds away from the walls: nothing more than 3 cells to the
        # side or below a wall cell, or 6 above it (reeds lean up the screen).
        near = np.zeros_like(walls)
        rows, cols = np.nonzero(walls)
        for r, c in zip(rows, cols):
            near[max(0, r - 6):r + 4, max(0, c - 3):c + 4] = True
        self.assertLessEqual(reeds.reshape(96, 8, 128, 8).max(axis=(1, 3))[~near].max(), 0.01)
        # Several separate islands.
        self.assertGreaterEqual(len(reedmoor.ISLANDS), 5)

    def test_title_reads_on_the_board_beside_the_plaque(self):
        board = pixels_of(self.graphic("grid", "mainGame_stageTitle_background"))[:, :, 3]
        title = pixels_of(self.graphic("grid", "mainGame_stageTitle"))[:, :, 3]
        plaque = pixels_of(self.graphic("grid", "mainGame_stageTitle_difficulty"))[:, :, 3]
        bw, bh = stage_title.BOARD_CELL
        tw, th = stage_title.TITLE_CELL
        dw, dh = stage_title.DIFFICULTY_CELL
        self.assertEqual(board.shape, (2 * bh, bw))
        self.assertEqual(title.shape, (th * len(stage_title.menu_art.STAGE_TITLES), tw))
        self.assertEqual(plaque.shape, (4 * dh, dw))
        # Where the three settle, on one screen: the title's offset and the plaque's.
        tx, ty = stage_title.TITLE_OFFSET
        px = stage_title.DIFFICULTY_AT[0] - stage_title.PANEL[0]
        py = stage_title.DIFFICULTY_AT[1] - stage_title.PANEL[1]
        for b in range(2):
            for t in range(title.shape[0] // th):
                for d in range(4):
                    with self.subTest(board=b, title=t, difficulty=d):
                        screen = np.zeros((bh + 200, bw + 200, 3), np.int32)
                        screen[:bh, :bw, 0] = board[b * bh:(b + 1) * bh]
                        screen[ty:ty + th, tx:tx + tw, 1] = title[t * th:(t + 1) * th]
                        screen[py:py + dh, px:px + dw, 2] = plaque[d * dh:(d + 1) * dh]
                        lettering = screen[:, :, 1] > 128
                        # The lettering is on the board, not out over the water...
                        self.assertTrue((screen[:, :, 0][lettering] >= 250).all())
                        # ...and the plaque never covers it.
                        self.assertEqual(int((lettering & (screen[:, :, 2] > 24)).sum()), 0)
        for name, strip, w, h in (("background", board, bw, bh), ("title", title, tw, th),
                                  ("difficulty", plaque, dw, dh)):
            for k in range(strip.shape[0] // h):
                with self.subTest(strip=name, cell=k):
                    cell = strip[k * h:(k + 1) * h]
                    self.assertLessEqual(max(cell[0].max(), cell[-1].max(), cell[:, 0].max(),
                                             cell[:, -1].max()), 8)
                    self.assertGreater(cell.max(), 200)


class FieldTest(unittest.TestCase):
    """The wall grid's promises to the stages, from the islands themselves."""

    @classmethod
    def setUpClass(cls):
        cls.grid = reedmoor.wall_grid()

    def wall_near(self, x, y, reach):
        c0, c1 = int((x - reach) // 8), int((x + reach) // 8)
        r0, r1 = int((y - reach) // 8), int((y + reach) // 8)
        c0, r0 = max(c0, 0), max(r0, 0)
        c1, r1 = min(c1, 127), min(r1, 95)
        if c0 > c1 or r0 > r1:
            return False
        return bool(self.grid[r0:r1 + 1, c0:c1 + 1].any())

    def test_the_middle_is_open_water(self):
        cx, cy, r = reedmoor.CLEARING
        self.assertFalse(self.wall_near(cx, cy, r / math.sqrt(2)))
        ys, xs = np.nonzero(self.grid)
        d = np.hypot(xs * 8 + 4 - cx, ys * 8 + 4 - cy)
        self.assertGreater(d.min(), r)

    def test_generators_spawn_clear_of_the_reeds(self):
        radius = {u.name: u.radius for u in creature_data.UNITS}
        for g in stages.PLACES.values():
            for unit in g.units:
                with self.subTest(g.label, unit=unit):
                    reach = radius[unit] + 4
                    for x in (g.x - g.spread_x / 2, g.x, g.x + g.spread_x / 2):
                        for y in (g.y - g.spread_y / 2, g.y, g.y + g.spread_y / 2):
                            self.assertFalse(self.wall_near(x, y, reach), (x, y))

    def test_eels_glide_across_without_meeting_a_wall(self):
        # An eel keeps its heading whatever is in its way, so its whole path across the screen
        # (with the spawn spread, its radius and some jostling) must stay clear of the reeds.
        radius = next(u.radius for u in creature_data.UNITS if u.name == "eel")
        for g in stages.PLACES.values():
            if "eel" not in g.units:
                continue
            with self.subTest(g.label):
                dx, dy = math.cos(g.heading), math.sin(g.heading)
                for off in (-g.spread_x / 2 - g.spread_y / 2, 0, g.spread_x / 2 + g.spread_y / 2):
                    x, y = g.x + off * abs(dy), g.y + off * abs(dx)
                    steps = 0
                    while -60 <= x <= 1084 and -60 <= y <= 828:
                        self.assertFalse(self.wall_near(x, y, radius + 10), (x, y))
                        x, y = x + dx * 4, y + dy * 4
                        steps += 1
                    self.assertGreater(steps, 200)  # it really crossed the screen

    def test_field_file(self):
        lines = reedmoor.field_lines()
        used = set()
        for k in [i for i, line in enumerate(lines) if line == "#LAYER_DATA"]:
            group, slot, name, blend, speed, phase = lines[k + 1:k + 7]
            used.add((int(number(group)), int(number(slot))))
            self.assertIn(int(number(blend)), (1, 2))
            self.assertTrue(0 <= number(slot) <= 4)
        self.assertEqual(len(used), len(reedmoor.LAYERS))  # no slot given twice
        moving = [layer for layer in reedmoor.LAYERS if layer[4] != 0]
        self.assertTrue(any(layer[3] == 2 for layer in moving), "an additive layer that moves")
        self.assertIn((0, reedmoor.SHIMMER_SLOT), used)


class DataFilesTest(unittest.TestCase):
    """The committed unit, effect and stage files: read as the game reads them, and every name
    in them present in the tree."""

    def exists(self, directory, name, ext):
        return bool(name) and os.path.isfile(repo_path("data", directory, name + ext))

    def test_unit_files(self):
        # name: (movement routine, leaves the screen, floats, weapon, fires it, food kind)
        expected = {"newt": (10, 0, False, "reedLance", False, 0),
                    "beetle": (5, 1, False, "beetleGlob", True, 1),
                    "eel": (1, 1, False, "eelSpit", True, 2),
                    "wisp": (40, 0, True, "homingWisp", False, 1)}
        for name, (routine, leaves, floats, weapon, fires, food) in expected.items():
            with self.subTest(name):
                lines = read_lines(repo_path("data/gameDetail/unit", name + ".txt"))
                values = block(lines, "#DATA", 19)
                self.assertEqual(len(values), 19)
                self.assertTrue(self.exists("graphic/animation", values[0], ".txt"))
                with open(repo_path("data/graphic/animation", values[0] + ".txt"), "rb") as f:
                    self.assertEqual(formats.parse_directions(f.read()), 8)
                kind, _lvl, life, defence, exp, life_g, def_g, exp_g = map(number, values[1:9])
                self.assertEqual(kind, 1)
                self.assertGreaterEqual(life, 10)
                self.assertTrue(0 <= defence <= 3)
                self.assertGreater(exp, 0)
                self.assertGreater(exp_g, 0)  # levelling up must end
                self.assertGreater(life_g, 0)
                self.assertGreaterEqual(def_g, 0)
                self.assertEqual(int(number(values[12])), routine)
                self.assertEqual(int(number(values[13])), int(fires))
                self.assertEqual(int(number(values[14])), leaves)
                self.assertEqual(values[15], weapon)
                if weapon:
                    self.assertTrue(self.exists("gameDetail/weapon", weapon, ".txt"), weapon)
                self.assertTrue(10 <= number(values[16]) <= 40)
                self.assertEqual(number(values[17]), food)
                self.assertTrue(1 <= number(values[18]) <= 3)
                self.assertEqual("#OK_FLOATING_UNIT" in lines, floats)
                slots = read_lines(repo_path(creature_data.SLOT_LIST))
                for effect in block(lines, "#EXTRA_DATA_EFFECT", 2):
                    self.assertIn(effect, slots)
                    self.check_effect(effect)
                self.assertGreater(number(block(lines, "#EXTRA_DATA_DUST", 1)[0]), 0)
                if "#EXTRA_WEAPON_DROP_UNIT" in lines:
                    # Only a carried weapon can drop, and only now and then.
                    self.assertTrue(weapon)
                    chance = number(block(lines, "#EXTRA_WEAPON_DROP_UNIT", 1)[0])
                    self.assertTrue(0.0 < chance <= 0.2, chance)
        beetle = read_lines(repo_path("data/gameDetail/unit/beetle.txt"))
        ai = block(beetle, "#EXTRA_DATA_AI_ROUTINE_DATA", 8)
        self.assertEqual(int(number(ai[0])), 0)
        turn, keep, burst = map(number, ai[4:7])
        self.assertTrue(0 < turn < 3.2 and 0 < keep < 1 and 0 < burst < 3.0)
        self.assertEqual(len(ai[7].split(",")), 4)
        self.assertEqual(number(block(beetle, "#EXTRA_WEAPON_DROP_UNIT", 1)[0]), 0.05)

    def check_effect(self, name):
        lines = read_lines(repo_path("data/gameDetail/effectGraphic", name + ".txt"))
        animation = block(lines, "#DATA", 3)[0]
        self.assertTrue(self.exists("graphic/animation", animation, ".txt"), animation)
        sound = block(lines, "#EXTRA_DATA_SOUND", 1)[0]
        self.assertTrue(self.exists("audio/se", sound, ".wav"), sound)

    def test_slot_list_keeps_what_it_had(self):
        cases = [
            ([], [e.name for e in creature_data.EFFECTS]),
            (["sparkle", "puff", ""], ["sparkle", "puff"] + [e.name for e in creature_data.EFFECTS]),
            (["puff", "eelDeath", "ring"],
             ["puff", "eelDeath", "ring"] + [e.name for e in creature_data.EFFECTS
                                            if e.name != "eelDeath"]),
        ]
        for existing, expected in cases:
            with self.subTest(existing=existing):
                self.assertEqual(creature_data.slot_list(existing), expected)
                self.assertEqual(creature_data.slot_list(expected), expected)
        committed = read_lines(repo_path(creature_data.SLOT_LIST))
        self.assertLessEqual(len(committed), 128)
        for effect in creature_data.EFFECTS:
            self.assertIn(effect.name, committed)
            self.check_effect(effect.name)

    def test_every_name_a_stage_uses_exists(self):
        for difficulty in stages.DIFFICULTIES:
            with self.subTest(difficulty):
                lines = read_lines(repo_path(stages.STAGE_DIR, "stage1_%s.txt" % difficulty))
                for line in lines:
                    self.assertLess(len(line), 512)
                self.assertIn("#OK_USE_PLAYER_TAVIK", lines)
                self.assertIn("#OK_USE_PLAYER_VORSK", lines)
                story = block(lines, "#USE_WIN_STORYSHOW", 1)[0]
                self.assertEqual(story, stages.WIN_STORY)
                self.assertTrue(self.exists("storyShow", story, ".txt"))
                field = block(lines, "#USE_FIELD", 1)[0]
                self.assertTrue(self.exists("gameDetail/field", field, ".txt"))
                self.assertTrue(self.exists("gameDetail/field", field, ".matData"))
                field_lines = read_lines(repo_path("data/gameDetail/field", field + ".txt"))
                layers = {}
                for k, line in enumerate(field_lines):
                    if line == "#LAYER_DATA":
                        group, slot, image = field_lines[k + 1:k + 4]
                        layers[(int(number(group)) != 0, int(number(slot)))] = image
                        self.assertTrue(self.exists("graphic/plain", image, ".png"), image)
                dust = block(field_lines, "#EFFECTDUST_DATA", 1)[0]
                self.assertTrue(self.exists("gameDetail/effectDust", dust, ".txt"))
                tracks = {}
                for k, line in enumerate(lines):
                    if line == "#USE_BGM":
                        tracks[int(number(lines[k + 1]))] = lines[k + 2]
                self.assertEqual(tracks, {0: stages.MUSIC, stages.BOSS_TRACK: stages.BOSS_MUSIC})
                for music in tracks.values():
                    self.assertTrue(self.exists("audio/bgm", music, ".ogg"))
                    self.assertTrue(self.exists("audio/bgm", music, ".txt"))
                start = lines.index("#UNIT_LIST_DATA_START")
                units = lines[start + 1:lines.index("#UNIT_LIST_DATA_END")]
                for unit in units:
                    self.assertTrue(self.exists("gameDetail/unit", unit, ".txt"), unit)
                start = lines.index("#BOSSUNIT_LIST_DATA_START")
                bosses = lines[start + 1:lines.index("#BOSSUNIT_LIST_DATA_END")]
                self.assertTrue(1 <= len(bosses) <= 3)
                for boss in bosses:
                    self.assertTrue(self.exists("gameDetail/bossUnit", boss, ".txt"), boss)
                gens, commands = stages.parse_stage(lines)
                pairs = {(g[0], g[1]) for g in gens}
                labels = {g[0] for g in gens}
                for label, unit, *_rest in gens:
                    self.assertIn(unit, units)
                    self.assertLessEqual(len(label), 95)
                self.assertLessEqual(len(gens), 256)
                self.assertLessEqual(len(commands), 512)
                for time, num, a1, a2, a3 in commands:
                    where = "command %d at %d" % (num, time)
                    if num in (1, 2, 9, 10, 20, 56):
                        self.assertIn((a1, a2), pairs, where)
                    elif num in (5, 6, 12, 22):
                        self.assertIn(a1, labels, where)
                    elif num in (7, 8, 13, 23):
                        self.assertIn(a1, units, where)
                    elif num == 460:
                        self.assertTrue(self.exists("audio/se", a1, ".wav"), where)
                    elif num in (410, 411):
                        self.assertIn(a1, ("top", "bottom"), where)
                        self.assertIn((a1 == "top", int(a2)), layers, where)
                    elif num in (100, 110):
                        self.assertIn(a1, ("vorsk", "tavik"))
                        if num == 110:
                            self.assertTrue(self.exists("gameDetail/weapon", a2, ".txt"), where)
                    elif num == 70:
                        self.assertIn(a1, bosses, where)  # FindBoss finds only listed ones
                        self.assertEqual(len(a2.split(",")), 4, where)
                    elif num == 300:
                        self.assertIn(int(a1), tracks, where)
                    self.assertIn(num, (1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 20, 21, 22, 23,
                                        31, 50, 55, 56, 70, 100, 110, 300, 310, 400, 410, 411,
                                        450, 460, 500),
                                  where)


class StageCourseTest(unittest.TestCase):
    """What the four scripts do over a play, replayed by stages.simulate."""

    @classmethod
    def setUpClass(cls):
        cls.lines = {d: stages.stage_lines(d) for d in stages.DIFFICULTIES}
        cls.runs = {d: [stages.simulate(cls.lines[d], seed=s) for s in range(3)]
                    for d in stages.DIFFICULTIES}

    def test_three_minutes_of_waves_then_the_boss(self):
        for difficulty, lines in self.lines.items():
            with self.subTest(difficulty):
                _gens, commands = stages.parse_stage(lines)
                times = {}
                for time, num, a1, _a2, _a3 in commands:
                    times.setdefault(num, []).append((time, a1))
                self.assertIn((1, "0"), times[300])
                # The waves stop at three minutes and the music fades...
                last_stop = max(t for t, _a in times[4])
                self.assertEqual(last_stop, stages.END)
                self.assertIn((stages.END, "240"), times[310])
                # ...then the boss comes with its music, and only beating it clears the stage.
                boss_at = stages.BOSS_AT
                self.assertGreater(boss_at, last_stop)
                self.assertEqual(times[500], [(boss_at, "2")])
                self.assertIn((boss_at, str(stages.BOSS_TRACK)), times[300])
                self.assertEqual({t for t, _a in times[70]}, {boss_at})
                self.assertEqual(max(t for t, *_ in commands), boss_at)
                for needed in (1, 5, 7, 8, 9, 11, 12, 13, 20, 22, 23, 31, 55, 56, 400, 410, 411,
                               450, 460):
                    self.assertIn(needed, times, "command %d" % needed)
                self.assertEqual(50 in times, difficulty == "carnival")

    def test_nothing_spawns_between_the_waves_and_the_boss(self):
        for difficulty, runs in self.runs.items():
            for spawns in runs:
                with self.subTest(difficulty):
                    self.assertTrue(spawns)
                    self.assertFalse([sp for sp in spawns if stages.END < sp[0] < stages.BOSS_AT])

    def test_the_boss_fight_is_calmer_than_the_waves(self):
        # The generators Mudjaw switches on while it roars send a trickle, at the fight's level
        # (a level or two more if they run long enough to grow), never the waves' crowd. At the
        # carnival the coin tosses keep switching generators on as well, so they grow on.
        for difficulty in stages.DIFFICULTIES:
            _bosses, count, level = stages.BOSS_FIGHTS[difficulty]
            for seed in range(2):
                spawns = stages.simulate(self.lines[difficulty],
                                         frames=stages.BOSS_AT + stages.FIGHT, seed=seed)
                waves = [sp for sp in spawns if sp[0] <= stages.END]
                fight = stages.fight_spawns(spawns, stages.BOSS_AT)
                with self.subTest(difficulty, seed=seed):
                    self.assertTrue(fight, "the boss lets the marsh send a few")
                    self.assertEqual({n for *_x, n in fight}, {count})
                    top = level + 2 if difficulty != "carnival" else level + 10
                    self.assertTrue(all(level <= lvl <= top for _t, _u, lvl, _n in fight))
                    peak = max(stages.crowd(waves, frames=stages.END + 1200))
                    calm = max(stages.crowd(fight, frames=stages.BOSS_AT + stages.FIGHT))
                    self.assertLessEqual(calm, peak * 0.6)

    def test_difficulty_rises(self):
        order = stages.DIFFICULTIES
        gens = [len(stages.parse_stage(self.lines[d])[0]) for d in order]
        totals = [statistics.mean(sum(n for *_x, n in s) for s in self.runs[d]) for d in order]
        levels = [statistics.mean(statistics.mean(lvl for _t, _u, lvl, _n in s)
                                  for s in self.runs[d]) for d in order]
        for k in range(3):
            with self.subTest(order[k + 1]):
                self.assertLessEqual(gens[k], gens[k + 1])
                self.assertLess(totals[k], totals[k + 1])
                self.assertLess(levels[k], levels[k + 1])
                for kind, interval in stages.PLANS[order[k + 1]].interval.items():
                    self.assertLessEqual(interval, stages.PLANS[order[k]].interval[kind])
        self.assertEqual(stages.PLANS["carnival"].kinds, ["newt", "beetle", "eel", "wisp"])

    def test_crowds_stay_playable(self):
        # (most creatures about at once, on average over the coin tosses): a few dozen on
        # normal, a hundred and more at carnival's peak.
        limits = {"easy": (8, 30), "normal": (20, 48), "hard": (35, 90), "carnival": (90, 190)}
        for difficulty, (least, most) in limits.items():
            with self.subTest(difficulty):
                peak = statistics.mean(max(stages.crowd(s)) for s in self.runs[difficulty])
                self.assertGreaterEqual(peak, least)
                self.assertLessEqual(peak, most)


@unittest.skipUnless(shutil.which("oggdec"), "vorbis-tools missing")
class StageMusicTest(unittest.TestCase):
    def test_loops_seamlessly_from_its_loop_start(self):
        sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
        from audio import check, music
        from audio.songs import stage1_reedmoor as song_module
        song = song_module.compose()
        x, rate = check.decode(repo_path("data/audio/bgm/stage1_reedmoor.ogg"))
        ms = check.loop_start_ms(repo_path("data/audio/bgm/stage1_reedmoor.txt"))
        self.assertGreaterEqual(x.shape[1] / rate, 90.0)
        # The loop starts on the loop's first downbeat and runs whole bars to the end.
        start = ms * rate // 1000
        self.assertEqual(ms * rate % 1000, 0)
        intro = song.beat_samples(song.loop_start_beat)
        self.assertEqual(start, intro + music.intro_padding(intro))
        self.assertEqual(x.shape[1] - start, song.beat_samples(song.loop_bars * song.bar_beats))
        jump, click, level, _ = check.seam(x, start)
        entry_jump, entry_click, entry_level, _ = check.seam(x, start, start)
        self.assertLess(jump, max(3.0, 1.5 * entry_jump))
        self.assertLess(click, max(3.0, 1.5 * entry_click))
        # The level may step with the music (a fill into a downbeat) but no more than where
        # the intro first enters the loop.
        self.assertLess(abs(level), abs(entry_level) + 1.0)


if __name__ == "__main__":
    unittest.main()
