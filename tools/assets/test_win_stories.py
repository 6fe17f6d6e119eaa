"""Checks for the win stories: their scripts read as the story show reads them, name only what
the tree holds and hand over to the stage select; captions are never drawn over; the music
turns where the story does and lasts it out.
Run: /usr/bin/python3 -m unittest discover -s tools/assets -p 'test_*.py'
"""

import os
import sys
import unittest

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import formats  # noqa: E402
import win_stories  # noqa: E402
from audio.songs import story_stage1_win, story_stage2_win  # noqa: E402
from test_assets import pixels_of  # noqa: E402
from test_stage1 import number, read_lines, repo_path  # noqa: E402

KNOWN_COMMANDS = {1, 10, 300, 310, 400, 410, 411, 450, 460, 461, 500}
# story: (how its script is written, song module, its bar in frames, its parts in bars)
STORIES = {
    "stage1_win": (win_stories.stage1_script, story_stage1_win, win_stories.STAGE1_BAR,
                   win_stories.STAGE1_PARTS),
    "stage2_win": (win_stories.stage2_script, story_stage2_win, win_stories.STAGE2_BAR,
                   win_stories.STAGE2_PARTS),
}
# The lettering and ribbon of a caption placed at (512, 70) at scale 0.9.
CAPTION_BOX = (512 - 400, 70 - 30, 512 + 400, 70 + 30)


def parse_script(lines):
    """The story show's reading: the music and field names, and every command block as
    (time, number, four argument lines), in file order."""
    music = lines[lines.index("#USE_BGM") + 2]
    field = lines[lines.index("#USE_FIELD") + 1]
    blocks = []
    for k, line in enumerate(lines):
        if line == "#NEW_STORYSHOWSCRIPT":
            body = lines[k + 1:k + 7]
            blocks.append((int(number(body[0])), int(number(body[1])), body[2:6]))
    return music, field, blocks


def exists(directory, name, ext):
    return bool(name) and os.path.isfile(repo_path("data", directory, name + ext))


_solid = {}
_edges = {}


def frames_of(name):
    with open(repo_path("data/graphic/animation", name + ".txt"), "rb") as f:
        count, columns, _r, fw, fh, _t, _l = formats.parse_description(
            f.read(), formats.ANIMATION_KEYS)
    px = pixels_of(repo_path("data/graphic/animation", name + ".png"))
    return [px[(i // columns) * fh:(i // columns + 1) * fh,
               (i % columns) * fw:(i % columns + 1) * fw] for i in range(count)], fw, fh


def inked_edges(name, margin=2):
    """The sides of an animation's frames ("left", "right", "top", "bottom") that have more
    than a trace of ink within margin pixels of the frame's edge."""
    if name not in _edges:
        frames, _fw, _fh = frames_of(name)
        a = np.max([f[:, :, 3] for f in frames], axis=0)
        strips = {"left": a[:, :margin], "right": a[:, -margin:], "top": a[:margin],
                  "bottom": a[-margin:]}
        _edges[name] = {side for side, strip in strips.items() if strip.max() > 8}
    return _edges[name]


def edge_on_screen(name, pose_text, side):
    """Whether any of a frame's side can be seen with the picture at a pose."""
    _frames, fw, fh = frames_of(name)
    x, y, angle, scale = (float(v) for v in pose_text.split(","))
    hw, hh = fw / 2.0, fh / 2.0
    ends = {"left": ((-hw, -hh), (-hw, hh)), "right": ((hw, -hh), (hw, hh)),
            "top": ((-hw, -hh), (hw, -hh)), "bottom": ((-hw, hh), (hw, hh))}[side]
    c, s = np.cos(angle), np.sin(angle)
    pts = [(x + (u * c - v * s) * scale, y + (u * s + v * c) * scale) for u, v in ends]
    xs, ys = [p[0] for p in pts], [p[1] for p in pts]
    return max(xs) > 0 and min(xs) < 1024 and max(ys) > 0 and min(ys) < 768


def solid_box(name):
    """Where any frame of an animation has more than a trace of ink, relative to the frame's
    centre: (x0, y0, x1, y1)."""
    if name not in _solid:
        with open(repo_path("data/graphic/animation", name + ".txt"), "rb") as f:
            count, columns, _r, fw, fh, _t, _l = formats.parse_description(
                f.read(), formats.ANIMATION_KEYS)
        px = pixels_of(repo_path("data/graphic/animation", name + ".png"))
        ink = np.zeros((fh, fw), bool)
        for i in range(count):
            r, c = divmod(i, columns)
            ink |= px[r * fh:(r + 1) * fh, c * fw:(c + 1) * fw, 3] > 8
        ys, xs = np.nonzero(ink)
        _solid[name] = (xs.min() - fw / 2.0, ys.min() - fh / 2.0, xs.max() + 1 - fw / 2.0,
                        ys.max() + 1 - fh / 2.0)
    return _solid[name]


def reach(name, pose_text):
    """The screen box a picture can cover at a pose, turned any way its angle allows."""
    x, y, angle, scale = (float(v) for v in pose_text.split(","))
    x0, y0, x1, y1 = solid_box(name)
    if abs(angle) > 1e-6:
        r = max(abs(x0), abs(x1), abs(y0), abs(y1)) * 1.42
        x0, y0, x1, y1 = -r, -r, r, r
    return (x + x0 * scale, y + y0 * scale, x + x1 * scale, y + y1 * scale)


def overlaps(a, b):
    return a[0] < b[2] and b[0] < a[2] and a[1] < b[3] and b[1] < a[3]


class WinStoryScriptsTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.lines = {name: read_lines(repo_path("data/storyShow", name + ".txt"))
                     for name in STORIES}
        cls.parsed = {name: parse_script(lines) for name, lines in cls.lines.items()}

    def test_committed_scripts_are_the_plan(self):
        for name, (script, _song, _bar, _parts) in STORIES.items():
            with self.subTest(name):
                self.assertEqual(self.lines[name],
                                 formats.made_by(script().text(), win_stories.__file__))
                self.assertTrue(all(len(line) < 512 for line in self.lines[name]))

    def test_blocks_read_as_the_story_show_reads_them(self):
        for name, (music, field, blocks) in self.parsed.items():
            with self.subTest(name):
                lines = self.lines[name]
                starts = [k for k, line in enumerate(lines) if line == "#NEW_STORYSHOWSCRIPT"]
                # Six lines to each block: no block runs into the next tag.
                for k in starts:
                    self.assertFalse(any(line.startswith("#") for line in lines[k + 1:k + 7]))
                self.assertLessEqual(len(blocks), 1024)
                self.assertTrue({n for _t, n, _a in blocks} <= KNOWN_COMMANDS)
                pictures = {a[0] for _t, n, a in blocks if n == 1}
                self.assertLessEqual(len(pictures), 256)
                self.assertTrue(exists("audio/bgm", music, ".ogg"))
                self.assertTrue(exists("audio/bgm", music, ".txt"))
                self.assertTrue(exists("gameDetail/field", field, ".txt"))
                self.assertTrue(exists("gameDetail/field", field, ".matData"))
                for time, command, args in blocks:
                    where = "%s at %d" % (command, time)
                    if command == 1:
                        self.assertTrue(exists("graphic/animation", args[0], ".txt"), where)
                        self.assertGreater(number(args[1]), 0, where)
                        for pose in args[2:4]:
                            self.assertEqual(len(pose.split(",")), 4, where)
                    if command in (460, 461):
                        self.assertTrue(exists("audio/se", args[0], ".wav"), where)
                    if command in (410, 411):
                        self.assertIn(args[0], ("bottom", "top"), where)
                        self.assertIn(int(number(args[1])), range(5), where)

    def test_each_ends_on_the_stage_select_in_time(self):
        for name, (_music, _field, blocks) in self.parsed.items():
            with self.subTest(name):
                ends = [(t, a) for t, n, a in blocks if n == 500]
                self.assertEqual(len(ends), 1)
                end, args = ends[0]
                self.assertEqual(int(number(args[0])), win_stories.STAGE_SELECT)
                self.assertEqual(end, max(t for t, _n, _a in blocks))
                self.assertTrue(1250 <= end <= 2400, "%d frames" % end)

    def test_field_layers_exist_and_keep_the_caption_band_clear(self):
        x0, y0, x1, y1 = win_stories.CAPTION_BAND
        for name, (_music, field, _blocks) in self.parsed.items():
            lines = read_lines(repo_path("data/gameDetail/field", field + ".txt"))
            for k, line in enumerate(lines):
                if line != "#LAYER_DATA":
                    continue
                group, _slot, image, blend = lines[k + 1:k + 5]
                with self.subTest(story=name, layer=image):
                    self.assertTrue(exists("graphic/plain", image, ".png"))
                    if int(number(group)) == 0:
                        continue
                    px = pixels_of(repo_path("data/graphic/plain", image + ".png"))[y0:y1, x0:x1]
                    if int(number(blend)) == 2:
                        self.assertLessEqual(int(px[:, :, :3].max()), 12)
                    else:
                        self.assertLessEqual(int(px[:, :, 3].max()), 2)

    def test_no_picture_is_cut_off_at_its_frame(self):
        # Ink running into a frame's edge shows as a hard cut, unless that side stays off the
        # screen wherever the script puts the picture (the reed curtains' outer sides).
        for name, (_music, _field, blocks) in self.parsed.items():
            for time, command, args in blocks:
                if command != 1:
                    continue
                for side in sorted(inked_edges(args[0])):
                    with self.subTest(story=name, picture=args[0], at=time, side=side):
                        for pose in args[2:4]:
                            self.assertFalse(edge_on_screen(args[0], pose, side))

    def test_nothing_is_drawn_over_a_caption(self):
        # Pictures are drawn in the order they are made; none made after a caption may cover
        # the ribbon while the caption is up.
        for name, (_music, _field, blocks) in self.parsed.items():
            shown = [(t, k, a) for k, (t, n, a) in enumerate(blocks) if n == 1]
            shown.sort(key=lambda p: (p[0], p[1]))  # the show's stable sort by time
            for i, (start, _k, args) in enumerate(shown):
                if "_caption_" not in args[0]:
                    continue
                until = start + number(args[1])
                for later, _k2, other in shown[i + 1:]:
                    if later > until:
                        break
                    if "_caption_" in other[0]:
                        continue
                    with self.subTest(story=name, caption=args[0], over=other[0], at=later):
                        for pose in other[2:4]:
                            self.assertFalse(overlaps(reach(other[0], pose), CAPTION_BOX))

    def test_captions_take_turns(self):
        for name, (_music, _field, blocks) in self.parsed.items():
            spans = sorted((t, t + number(a[1])) for t, n, a in blocks
                           if n == 1 and ("_caption_" in a[0] or a[0].endswith("_title")))
            with self.subTest(name):
                for (_s0, e0), (s1, _e1) in zip(spans, spans[1:]):
                    self.assertLess(e0, s1)


class WinStoryMusicTest(unittest.TestCase):
    def test_music_turns_where_the_story_does_and_lasts_it_out(self):
        for name, (script, song_module, bar, parts) in STORIES.items():
            song = song_module.compose()
            bar_s = song.bar_beats * song.beat_s
            with self.subTest(name):
                self.assertAlmostEqual(bar_s * 60.0, bar, places=6)
                self.assertEqual(set(song_module.CUES), set(parts))
                for part, (song_bar, seconds) in song_module.CUES.items():
                    self.assertEqual(song_bar, parts[part], part)
                    self.assertLess(abs(parts[part] * bar / 60.0 - seconds), 0.05, part)
                end = script().end_time / 60.0
                last = max(n.start + n.dur for t in song.tracks for n in t.notes) * song.beat_s
                self.assertGreater(last, end - 4.0, "the music ends well before the story")
                self.assertLess(last + song.tail, end + 4.0, "and does not run on long after")


if __name__ == "__main__":
    unittest.main()
