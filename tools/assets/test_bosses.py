"""Checks for the two bosses: their pictures keep the promises a pinned body makes (the same
picture every way, filling its hit circle, poses that play once), the effects that bring them and
see them off join up with the body, the boss files name only what is there and time their
routines sensibly, the shots reach the whole field and the bursts close into rings, every stage
ends with its boss and the boss grows with the difficulty, and the boss music loops.

Pictures are built into a temporary tree; the file checks read the committed tree.
Run: /usr/bin/python3 -m unittest discover -s tools/assets -p 'test_*.py'
"""

import math
import os
import shutil
import sys
import unittest

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import boss_data  # noqa: E402
import bosses  # noqa: E402
import creature_data  # noqa: E402
import formats  # noqa: E402
import stages  # noqa: E402
from test_assets import BuiltTreeTest  # noqa: E402
from test_stage1 import block, number, read_lines, repo_path  # noqa: E402

MAX_IMAGE_SIDE = 8192  # the game refuses a PNG wider or taller than this
FULL_TURN = 2 * math.pi


def build_bosses(root):
    out = formats.Output(root)
    bosses.build(out)
    return out


def body_radius(name):
    return next(b.radius for b in boss_data.BODIES if b.name == name)


class BossPicturesTest(BuiltTreeTest):
    build = staticmethod(build_bosses)

    def description(self, name):
        with open(self.graphic("animation", name, ".txt"), "rb") as f:
            data = f.read()
        return formats.parse_description(data, formats.ANIMATION_KEYS), \
            formats.parse_directions(data)

    def test_bodies_look_the_same_every_way_and_fit_the_game(self):
        for name, (per_direction, size, _ticks, loop) in bosses.SETS.items():
            with self.subTest(name):
                (count, columns, rows, fw, fh, _t, mode), directions = self.description(name)
                self.assertEqual((directions, count, fw, fh, mode),
                                 (8, 8 * per_direction, size, size, loop))
                self.assertLessEqual(columns * fw, MAX_IMAGE_SIDE)
                self.assertLessEqual(rows * fh, MAX_IMAGE_SIDE)
                frames = self.frames(name)
                # The body never turns, so whatever way the game picks shows the same.
                for d in range(1, 8):
                    for i in range(per_direction):
                        np.testing.assert_array_equal(frames[d * per_direction + i], frames[i])
                for i, f in enumerate(frames[:per_direction]):
                    self.assert_clear_border(f, where="frame %d reaches its border" % i)

    def test_idles_loop_and_poses_play_once(self):
        # The boss puts the idle back when a pose's last frame has played.
        for name in bosses.SETS:
            (_c, _co, _r, _w, _h, _t, mode), _d = self.description(name)
            pose = name.endswith(("_hurt", "_roar", "_call"))
            self.assertEqual(mode, 4 if pose else 1, name)
        names = {n for b in boss_data.BOSSES for n in b.animations}
        self.assertEqual(names, {n for n in bosses.SETS if n.endswith(("_hurt", "_roar", "_call"))})

    def test_bodies_fill_their_hit_circle(self):
        # Shots that land on the body's circle land on its picture: left, right and above the
        # middle (below it the body sinks into the water), in every frame of every pose.
        for body, sets in (("mudjaw", ("unit_mudjaw", "unit_mudjaw_hurt", "unit_mudjaw_roar")),
                           ("fenGiant", ("unit_fenGiant", "unit_fenGiant_call"))):
            r = 0.75 * body_radius(body)
            for name in sets:
                per_direction, size = bosses.SETS[name][:2]
                c = size // 2
                for i, f in enumerate(self.frames(name)[:per_direction]):
                    with self.subTest(name, frame=i):
                        for x, y in ((c, c), (c - r, c), (c + r, c), (c, c - r)):
                            self.assertGreater(int(f[int(y), int(x), 3]), 200, (x, y))
                        ys, xs = np.nonzero(f[:, :, 3] > 128)
                        self.assertLessEqual(xs.max() - xs.min(), 2.8 * body_radius(body))

    def test_effects_fade_away_and_join_the_body(self):
        for name in bosses.EFFECTS:
            with self.subTest(name):
                self.assert_fades_out(name, 150, 0.2)
        body = self.frames("unit_mudjaw")[0][:, :, 3] > 128
        rise = self.frames("effect_mudjawRise")[0][:, :, 3] > 128
        sink = self.frames("effect_mudjawSink")[0][:, :, 3] > 128
        # Mudjaw comes up under the water it heaves off, and sinks from where it stood.
        self.assertGreater((rise & body).sum() / body.sum(), 0.8)
        self.assertGreater((sink & body).sum() / body.sum(), 0.9)
        giant = self.frames("unit_fenGiant")[0][:, :, 3] > 128
        fall = self.frames("effect_giantFall")[0][:, :, 3] > 128
        self.assertGreater((fall & giant).sum() / giant.sum(), 0.9)

    def test_small_pictures_stay_inside_their_frames(self):
        for name in list(bosses.BULLETS) + [bosses.MOSSLING[0], "unit_heartLily"]:
            with self.subTest(name):
                for i, f in enumerate(self.frames(name)):
                    self.assertGreater(int(f[:, :, 3].max()), 200)
                    self.assert_clear_border(f, margin=1, where="frame %d" % i)


def boss_file(name):
    lines = read_lines(repo_path(boss_data.BOSS_DIR, name + ".txt"))
    body, routine, level = block(lines, "#DATA", 3)
    extras = {}
    for tag in ("#PLUS_EXTRA_ANIMATION_DATA", "#PLUS_EXTRA_WEAPON_DATA",
                "#PLUS_EXTRA_UNITDETAIL_DATA"):
        named = {}
        for k, line in enumerate(lines):
            if line == tag:
                named[int(number(lines[k + 1]))] = lines[k + 2]
        extras[tag] = named
    return body, int(number(routine)), int(number(level)), extras


def ai_blocks(lines):
    """The unit file's routine blocks as the game reads them: slot -> three integers."""
    out = {}
    for k, line in enumerate(lines):
        if line == "#EXTRA_DATA_AI_ROUTINE_DATA":
            slot = int(number(lines[k + 1]))
            out[slot if slot in (1, 2) else 0] = [int(number(v)) for v in lines[k + 2:k + 5]]
    return out


class BossFilesTest(unittest.TestCase):
    def exists(self, directory, name, ext=".txt"):
        return bool(name) and os.path.isfile(repo_path("data", directory, name + ext))

    def test_boss_files_name_only_what_is_there(self):
        weapons = read_lines(repo_path(boss_data.WEAPON_SLOTS))
        bullets = read_lines(repo_path(boss_data.BULLET_SLOTS))
        effects = read_lines(repo_path(creature_data.SLOT_LIST))
        for name in boss_data.BOSS_NAMES:
            with self.subTest(name):
                body, routine, level, extras = boss_file(name)
                self.assertIn(routine, (1, 10))
                self.assertGreaterEqual(level, 1)
                self.assertTrue(self.exists("gameDetail/unit", body), body)
                poses = extras["#PLUS_EXTRA_ANIMATION_DATA"]
                self.assertIn(0, poses)  # the hurt pose, or the summoner's call
                if routine == 1:
                    self.assertIn(1, poses)  # the show
                for pose in poses.values():
                    with open(repo_path("data/graphic/animation", pose + ".txt"), "rb") as f:
                        self.assertEqual(formats.parse_directions(f.read()), 8)
                shots = extras["#PLUS_EXTRA_WEAPON_DATA"]
                self.assertEqual(sorted(shots), [0, 1, 2])
                for weapon in shots.values():
                    self.assertIn(weapon, weapons)
                    bullet = block(read_lines(repo_path("data/gameDetail/weapon",
                                                        weapon + ".txt")), "#DATA", 1)[0]
                    self.assertIn(bullet, bullets)
                units = extras["#PLUS_EXTRA_UNITDETAIL_DATA"]
                self.assertEqual(sorted(units), [0, 1] if routine == 10 else [])
                for unit in units.values():
                    self.assertTrue(self.exists("gameDetail/unit", unit), unit)
                unit_lines = read_lines(repo_path("data/gameDetail/unit", body + ".txt"))
                for effect in block(unit_lines, "#EXTRA_DATA_EFFECT", 2):
                    self.assertIn(effect, effects)
                    e = read_lines(repo_path("data/gameDetail/effectGraphic", effect + ".txt"))
                    self.assertTrue(self.exists("graphic/animation", block(e, "#DATA", 1)[0]))
                    self.assertTrue(self.exists("audio/se", block(e, "#EXTRA_DATA_SOUND", 1)[0],
                                                ".wav"))

    def test_bodies_are_enemies_that_stay_put_and_time_their_routines(self):
        for name in boss_data.BOSS_NAMES:
            body, routine, _level, extras = boss_file(name)
            lines = read_lines(repo_path("data/gameDetail/unit", body + ".txt"))
            v = block(lines, "#DATA", 19)
            with self.subTest(name):
                self.assertEqual(int(number(v[1])), 1)  # the heroes' weapons seek only enemies
                self.assertTrue(48 <= number(v[9]) <= 96)
                # No walking or shooting of its own: the boss pins it and fires for it.
                self.assertEqual([int(number(x)) for x in v[12:15]], [0, 0, 0])
                self.assertIn("#OK_FLOATING_UNIT", lines)
                blocks = ai_blocks(lines)
                self.assertTrue(all(p > 0 for p in blocks[1]), blocks[1])
                heal = blocks.get(2, [0, 0, 0])[0]
                self.assertEqual(heal, 0)
                if routine == 10:
                    _heal, level, period = blocks[2]
                    self.assertGreaterEqual(level, 1)
                    # At least one minion a summoning, and not a flood.
                    self.assertTrue(0 < period <= blocks[1][2], period)
                    self.assertLessEqual(blocks[1][2] // period, 8)
                    summoned, left = (extras["#PLUS_EXTRA_UNITDETAIL_DATA"][k] for k in (0, 1))
                    kinds = {u: int(number(block(read_lines(repo_path(
                        "data/gameDetail/unit", u + ".txt")), "#DATA", 2)[1]))
                        for u in (summoned, left)}
                    # What it calls is an enemy; what it leaves is neither an enemy nor shows a
                    # life bar (16), so the stage can be cleared around it.
                    self.assertEqual((kinds[summoned], kinds[left]), (1, 16))

    def test_shots_reach_the_whole_field_from_where_the_bosses_stand(self):
        corners = [(0, 0), (1024, 0), (0, 768), (1024, 768)]
        for stage in ("stage1", "stage2"):
            for d in stages.DIFFICULTIES:
                _g, commands = stages.parse_stage(read_lines(repo_path(
                    stages.STAGE_DIR, "%s_%s.txt" % (stage, d))))
                for _t, num, name, pose, _a3 in commands:
                    if num != 70:
                        continue
                    x, y = (int(v) for v in pose.split(",")[:2])
                    far = max(math.hypot(x - cx, y - cy) for cx, cy in corners)
                    for weapon in boss_file(name)[3]["#PLUS_EXTRA_WEAPON_DATA"].values():
                        reach = number(block(read_lines(repo_path(
                            "data/gameDetail/weapon", weapon + ".txt")), "#DATA", 3)[2])
                        self.assertGreaterEqual(reach, far, (stage, d, name, weapon))

    def test_bursts_close_into_even_rings(self):
        for bullet in boss_data.BULLETS:
            if not bullet.extra:
                continue
            name, on_expiry, on_hit, ways, step = bullet.extra
            with self.subTest(bullet.name):
                self.assertTrue(on_expiry)
                self.assertFalse(on_hit)  # a burst on a hero would hit it again at once
                self.assertAlmostEqual(ways * step, FULL_TURN, places=3)
                self.assertIn(name, [b.name for b in boss_data.BULLETS])

    def test_slot_lists_keep_what_they_had(self):
        cases = [([], ["a"], ["a"]), (["x", "a", ""], ["a", "b"], ["x", "a", "b"]),
                 (["x", "y"], [], ["x", "y"])]
        for existing, ours, expected in cases:
            with self.subTest(existing=existing):
                self.assertEqual(boss_data._slot_names(existing, ours, 128), expected)
        with self.assertRaises(ValueError):
            boss_data._slot_names(["n%d" % k for k in range(128)], ["more"], 128)
        for relpath, names in ((boss_data.WEAPON_SLOTS, [w.name for w in boss_data.WEAPONS]),
                               (boss_data.BULLET_SLOTS, [b.name for b in boss_data.BULLETS]),
                               (creature_data.SLOT_LIST, [e.name for e in boss_data.EFFECTS])):
            committed = read_lines(repo_path(relpath))
            self.assertLessEqual(len(committed), 128)
            self.assertEqual(committed[-len(names):], names, relpath)


class BossStagesTest(unittest.TestCase):
    """Every stage ends with its boss, and the boss grows with the difficulty."""

    def bosses_of(self, stage, difficulty):
        lines = read_lines(repo_path(stages.STAGE_DIR, "%s_%s.txt" % (stage, difficulty)))
        start = lines.index("#BOSSUNIT_LIST_DATA_START")
        listed = lines[start + 1:lines.index("#BOSSUNIT_LIST_DATA_END")]
        _g, commands = stages.parse_stage(lines)
        spawned = [(t, name) for t, num, name, *_ in commands if num == 70]
        return listed, spawned, commands

    def test_each_stage_ends_with_its_bosses(self):
        for stage, body, at in (("stage1", "mudjaw", stages.BOSS_AT),
                                ("stage2", "fenGiant", stages.BOSS2_AT)):
            for d in stages.DIFFICULTIES:
                with self.subTest(stage, difficulty=d):
                    listed, spawned, commands = self.bosses_of(stage, d)
                    self.assertTrue(1 <= len(listed) <= 3)
                    # Every listed boss comes, once, or the stage could never be cleared.
                    self.assertEqual(sorted(n for _t, n in spawned), sorted(listed))
                    self.assertEqual({t for t, _n in spawned}, {at})
                    self.assertIn(body, [boss_file(n)[0] for n in listed])
                    self.assertEqual(len(set(listed)), len(listed))
                    self.assertEqual(len(listed), 2 if d == "carnival" else 1)

    def test_the_boss_grows_with_the_difficulty(self):
        for stage in ("stage1", "stage2"):
            strength = []
            for d in stages.DIFFICULTIES:
                listed, _s, _c = self.bosses_of(stage, d)
                strength.append(sum(boss_file(n)[2] for n in listed))
            with self.subTest(stage):
                self.assertEqual(strength, sorted(strength))
                self.assertEqual(len(set(strength)), len(strength))


@unittest.skipUnless(shutil.which("oggdec"), "vorbis-tools missing")
class BossMusicTest(unittest.TestCase):
    def test_boss_music_loops_from_its_first_downbeat(self):
        from audio import check, music
        from audio.songs import stage1_boss, stage2_boss
        for module in (stage1_boss, stage2_boss):
            song = module.compose()
            with self.subTest(song.name):
                x, rate = check.decode(repo_path("data/audio/bgm/%s.ogg" % song.name))
                ms = check.loop_start_ms(repo_path("data/audio/bgm/%s.txt" % song.name))
                start = ms * rate // 1000
                intro = song.beat_samples(song.loop_start_beat)
                self.assertEqual(start, intro + music.intro_padding(intro))
                loop = x.shape[1] - start
                self.assertEqual(loop, song.beat_samples(song.loop_bars * song.bar_beats))
                self.assertGreaterEqual(loop / rate, 60.0)
                jump, click, level, _ = check.seam(x, start)
                entry_jump, entry_click, entry_level, _ = check.seam(x, start, start)
                self.assertLess(jump, max(3.0, 1.5 * entry_jump))
                self.assertLess(click, max(3.0, 1.5 * entry_click))
                self.assertLess(abs(level), abs(entry_level) + 1.0)


if __name__ == "__main__":
    unittest.main()
