"""Stage 2, Wisp Hollow: its creatures, its field and its four stage files keep their promises
(every name a stage uses is there, the walkers can reach the heroes, the scripts run four
minutes and then ask for a clear)."""

import math
import os
import shutil
import statistics
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import hollow_creatures  # noqa: E402
import hollow_data  # noqa: E402
import stages  # noqa: E402
import wisphollow  # noqa: E402
from test_stage1 import block, number, read_lines, repo_path  # noqa: E402
import formats  # noqa: E402

STAGE1_ROUTINES = {1, 5, 10, 40}


class HollowFieldTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.grid = wisphollow.wall_grid()

    def wall_near(self, x, y, reach):
        c0, c1 = max(int((x - reach) // 8), 0), min(int((x + reach) // 8), 127)
        r0, r1 = max(int((y - reach) // 8), 0), min(int((y + reach) // 8), 95)
        if c0 > c1 or r0 > r1:
            return False
        return bool(self.grid[r0:r1 + 1, c0:c1 + 1].any())

    def test_committed_grid_is_the_willows(self):
        lines = read_lines(repo_path("data/gameDetail/field", wisphollow.NAME + ".matData"))
        self.assertEqual(lines, formats_grid(self.grid))
        self.assertEqual(self.grid.shape, (96, 128))
        self.assertTrue(0.03 < self.grid.mean() < 0.3, "roots cover a fair part, not all")

    def test_heroes_start_in_the_open(self):
        for x, y in stages.STARTS2:
            self.assertFalse(self.wall_near(x, y, 40), (x, y))
        cx, cy, r = wisphollow.CLEARING
        import numpy as np
        ys, xs = np.nonzero(self.grid)
        self.assertGreater(np.hypot(xs * 8 + 4 - cx, ys * 8 + 4 - cy).min(), r)

    def test_lanes_stay_open(self):
        for axis, centre, half in wisphollow.LANES:
            with self.subTest(axis=axis, centre=centre):
                lo, hi = (centre - half) // 8, (centre + half) // 8
                band = self.grid[lo:hi + 1, :] if axis == "y" else self.grid[:, lo:hi + 1]
                self.assertFalse(band.any())

    def test_walkers_reach_the_heroes(self):
        # Grubs and toads walk straight at a hero; from where they appear to where the heroes
        # start, nothing may stand in their way.
        radius = {u.name: u.radius for u in hollow_data.UNITS}
        floating = {u.name for u in hollow_data.UNITS if u.floating}
        for g in stages.PLACES2.values():
            for unit in g.units:
                if unit in floating:
                    continue
                for tx, ty in stages.STARTS2:
                    with self.subTest(g.label, unit=unit, target=(tx, ty)):
                        for dx in (-g.spread_x / 2, 0, g.spread_x / 2):
                            for dy in (-g.spread_y / 2, 0, g.spread_y / 2):
                                x0, y0 = g.x + dx, g.y + dy
                                steps = int(math.hypot(tx - x0, ty - y0) / 4)
                                for k in range(steps + 1):
                                    t = k / max(steps, 1)
                                    x, y = x0 + (tx - x0) * t, y0 + (ty - y0) * t
                                    self.assertFalse(self.wall_near(x, y, radius[unit] + 2),
                                                     (x, y))

    def test_field_file_names_its_layers_and_dust(self):
        lines = wisphollow.field_lines()
        used = set()
        for k in [i for i, line in enumerate(lines) if line == "#LAYER_DATA"]:
            group, slot, name = lines[k + 1:k + 4]
            used.add((int(number(group)), int(number(slot))))
            self.assertTrue(os.path.isfile(repo_path("data/graphic/plain", name + ".png")), name)
        self.assertEqual(len(used), len(wisphollow.LAYERS))
        self.assertIn((0, wisphollow.GLOW_SLOT), used)
        dust = block(lines, "#EFFECTDUST_DATA", 1)[0]
        dust_lines = read_lines(repo_path("data/gameDetail/effectDust", dust + ".txt"))
        self.assertTrue(os.path.isfile(repo_path("data/graphic/div",
                                                 block(dust_lines, "#DATA", 1)[0] + ".txt")))


def formats_grid(grid):
    return [",".join(str(int(v)) for v in row) for row in grid]


class HollowCreaturesTest(unittest.TestCase):
    def test_unit_files(self):
        # name: (movement routine, fires its weapon, weapon, floats)
        expected = {"moth": (2, False, "sporeSplitter", True),
                    "toad": (12, True, "toadBubble", False),
                    "grub": (20, False, "blastSeed", False),
                    "shade": (30, True, "shadeChill", True)}
        self.assertEqual(set(expected), set(hollow_data.UNIT_NAMES))
        slots = read_lines(repo_path("data/gameDetail/effectGraphic/_slotList.txt"))
        self.assertLessEqual(len(slots), 128)
        for name, (routine, fires, weapon, floats) in expected.items():
            with self.subTest(name):
                lines = read_lines(repo_path("data/gameDetail/unit", name + ".txt"))
                v = block(lines, "#DATA", 19)
                self.assertNotIn(routine, STAGE1_ROUTINES)
                self.assertEqual(int(number(v[12])), routine)
                self.assertEqual(int(number(v[13])), int(fires))
                self.assertEqual(v[15], weapon)
                self.assertTrue(os.path.isfile(repo_path("data/gameDetail/weapon",
                                                         weapon + ".txt")))
                self.assertIn(int(number(v[17])), (0, 1, 2))  # every kind leaves food
                self.assertGreaterEqual(int(number(v[18])), 1)
                self.assertEqual("#OK_FLOATING_UNIT" in lines, floats)
                with open(repo_path("data/graphic/animation", v[0] + ".txt"), "rb") as f:
                    self.assertEqual(formats.parse_directions(f.read()), 8)
                self.assertIn(v[0], hollow_creatures.UNITS)
                if not fires:  # a hero's weapon, carried to be dropped now and then
                    chance = number(block(lines, "#EXTRA_WEAPON_DROP_UNIT", 1)[0])
                    self.assertTrue(0.05 <= chance <= 0.15, chance)
                for effect in block(lines, "#EXTRA_DATA_EFFECT", 2):
                    self.assertIn(effect, slots)
                    e = read_lines(repo_path("data/gameDetail/effectGraphic", effect + ".txt"))
                    anim = block(e, "#DATA", 1)[0]
                    self.assertTrue(os.path.isfile(repo_path("data/graphic/animation",
                                                             anim + ".txt")), anim)
        moth = read_lines(repo_path("data/gameDetail/unit/moth.txt"))
        factor = number(block(moth, "#EXTRA_DATA_AI_ROUTINE_DATA", 8)[4])
        self.assertTrue(1.0 < factor < 1.02, "a moth speeds up, but not without bound soon")


class HollowStagesTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.lines = {d: read_lines(repo_path(stages.STAGE_DIR, "stage2_%s.txt" % d))
                     for d in stages.DIFFICULTIES}
        cls.runs = {d: [stages.simulate(cls.lines[d], frames=stages.END2 + 1200, seed=s)
                        for s in range(2)] for d in stages.DIFFICULTIES}

    def test_committed_files_are_the_plan(self):
        for d in stages.DIFFICULTIES:
            self.assertEqual(self.lines[d],
                             formats.made_by(stages.stage2_lines(d), stages.__file__))

    def test_stage_header_and_names(self):
        for d, lines in self.lines.items():
            with self.subTest(d):
                for tag in ("#OK_USE_PLAYER_TAVIK", "#OK_USE_PLAYER_VORSK", "#OK_DARK_STAGE"):
                    self.assertIn(tag, lines)
                story = block(lines, "#USE_WIN_STORYSHOW", 1)[0]
                self.assertEqual(story, stages.WIN_STORY2)
                self.assertTrue(os.path.isfile(repo_path("data/storyShow", story + ".txt")))
                self.assertEqual(block(lines, "#USE_FIELD", 1)[0], wisphollow.NAME)
                track, music = block(lines, "#USE_BGM", 2)
                self.assertEqual((int(number(track)), music), (0, "stage2_wisphollow"))
                self.assertTrue(os.path.isfile(repo_path("data/audio/bgm", music + ".ogg")))
                start = lines.index("#UNIT_LIST_DATA_START")
                units = lines[start + 1:lines.index("#UNIT_LIST_DATA_END")]
                for unit in units:
                    self.assertTrue(os.path.isfile(repo_path("data/gameDetail/unit",
                                                             unit + ".txt")), unit)
                gens, commands = stages.parse_stage(lines)
                pairs = {(g[0], g[1]) for g in gens}
                for g in gens:
                    self.assertIn(g[1], units)
                    x, y = g[2], g[3]
                    self.assertTrue(x < 0 or x > 1024 or y < 0 or y > 768, "spawns off screen")
                first = [(n, a1, a2) for t, n, a1, a2, _a3 in commands if t <= 1]
                self.assertIn((300, "0", "-"), first)
                places = {a1: a2 for n, a1, a2 in first if n == 100}
                self.assertEqual(places, {"vorsk": "512,280,4.712385,0",
                                          "tavik": "512,440,4.712385,0"})
                arms = {a1: a2 for n, a1, a2 in first if n == 110}
                self.assertEqual(arms, {"tavik": "needleStream", "vorsk": "petalFan"})
                for time, num, a1, a2, _a3 in commands:
                    if num in (1, 2, 9, 10, 20, 56):
                        self.assertIn((a1, a2), pairs, "command %d at %d" % (num, time))
                    elif num == 460:
                        self.assertTrue(os.path.isfile(repo_path("data/audio/se", a1 + ".wav")))
                self.assertLessEqual(len(commands), 512)

    def test_four_minutes_of_waves_then_the_fen_giant(self):
        for d, lines in self.lines.items():
            with self.subTest(d):
                _gens, commands = stages.parse_stage(lines)
                clear = [(t, a1) for t, n, a1, *_ in commands if n == 500]
                self.assertEqual(clear, [(stages.BOSS2_AT, "2")])
                last_stop = max(t for t, n, *_ in commands if n == 4)
                self.assertGreaterEqual(last_stop, 4 * 60 * 60)
                self.assertGreater(stages.BOSS2_AT, last_stop)
                self.assertEqual(max(t for t, *_ in commands), stages.BOSS2_AT)
                self.assertEqual({t for t, n, *_ in commands if n == 70}, {stages.BOSS2_AT})
                tracks = {int(number(lines[k + 1])): lines[k + 2]
                          for k, line in enumerate(lines) if line == "#USE_BGM"}
                self.assertEqual(tracks, {0: stages.MUSIC2, stages.BOSS_TRACK: stages.BOSS_MUSIC2})
                self.assertTrue(os.path.isfile(repo_path("data/audio/bgm",
                                                         stages.BOSS_MUSIC2 + ".ogg")))
                for spawns in self.runs[d]:
                    waves = [sp for sp in spawns if sp[0] <= stages.END2]
                    self.assertFalse([sp for sp in spawns if stages.END2 < sp[0] < stages.BOSS2_AT])
                    kinds = {u for _t, u, _l, _n in waves}
                    self.assertEqual(kinds, set(hollow_data.UNIT_NAMES))
                self.assertEqual(any(n == 50 for _t, n, *_ in commands), d == "carnival")

    def test_the_giant_brings_its_own_creatures(self):
        # While the giant fights, the hollow's generators send nothing but at the carnival: the
        # mosslings it calls are the fight's creatures, a round of them each summoning.
        for d in stages.DIFFICULTIES:
            spawns = stages.simulate(self.lines[d], frames=stages.BOSS2_AT + stages.FIGHT)
            fight = stages.fight_spawns(spawns, stages.BOSS2_AT)
            kinds = {u for _t, u, _l, _n in fight}
            with self.subTest(d):
                self.assertIn("mossling", kinds)
                self.assertEqual(kinds == {"mossling"}, d != "carnival")
                levels = [lvl for _t, u, lvl, _n in fight if u == "mossling"]
                self.assertEqual(levels, sorted(levels))  # each round a level stronger
                self.assertGreater(levels[-1], levels[0])

    def test_difficulty_rises(self):
        order = stages.DIFFICULTIES
        totals = [statistics.mean(sum(n for *_x, n in s) for s in self.runs[d]) for d in order]
        peaks = [statistics.mean(max(stages.crowd(s, frames=stages.END2 + 1200))
                                 for s in self.runs[d]) for d in order]
        for k in range(3):
            with self.subTest(order[k + 1]):
                self.assertLess(totals[k], totals[k + 1])
                self.assertLess(peaks[k], peaks[k + 1])
        self.assertLessEqual(peaks[0], 40)  # easy stays gentle


@unittest.skipUnless(shutil.which("oggdec"), "vorbis-tools missing")
class HollowMusicTest(unittest.TestCase):
    def test_loops_seamlessly_and_differs_from_stage_1(self):
        from audio import check, music
        from audio.songs import stage1_reedmoor, stage2_wisphollow
        song = stage2_wisphollow.compose()
        x, rate = check.decode(repo_path("data/audio/bgm/stage2_wisphollow.ogg"))
        ms = check.loop_start_ms(repo_path("data/audio/bgm/stage2_wisphollow.txt"))
        self.assertGreaterEqual(x.shape[1] / rate, 90.0)
        start = ms * rate // 1000
        intro = song.beat_samples(song.loop_start_beat)
        self.assertEqual(start, intro + music.intro_padding(intro))
        self.assertEqual(x.shape[1] - start, song.beat_samples(song.loop_bars * song.bar_beats))
        other = stage1_reedmoor.compose()
        self.assertNotEqual(song.bpm, other.bpm)


if __name__ == "__main__":
    unittest.main()
