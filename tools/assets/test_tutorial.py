"""Checks for the tutorial's picture book: the page pictures fill the slot the scene gives
them, the page list and the Back button's widget file read as the game reads them, the logo
letters and page dots keep to their cells, and the page text stays whole and readable.
Run: /usr/bin/python3 -m unittest discover -s tools/assets -p 'test_*.py'
"""

import hashlib
import os
import subprocess
import sys
import tempfile
import unittest

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import formats  # noqa: E402
import tutorial  # noqa: E402
from test_assets import BuiltTreeTest, pixels_of  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))


def widget_value(lines, tag, index=0):
    """What the game reads: the tag's first line from the top, then the value after the
    last '=' on the index-th line below it (or the whole line, for look names)."""
    at = lines.index(tag)
    line = lines[at + 1 + index]
    return line.rsplit("=", 1)[1].strip() if "=" in line else line


def solid_box(alpha, level=200):
    """(x0, y0, x1, y1) of the pixels at least `level` opaque, inclusive."""
    ys, xs = np.nonzero(alpha >= level)
    return xs.min(), ys.min(), xs.max(), ys.max()


def border(alpha, width=1):
    return max(alpha[:width].max(), alpha[-width:].max(), alpha[:, :width].max(),
               alpha[:, -width:].max())


def build_into(root):
    out = formats.Output(root)
    tutorial.build(out)
    return out.written


def digests(root, written):
    result = {}
    for rel in written:
        with open(os.path.join(root, rel), "rb") as f:
            result[rel] = hashlib.sha256(f.read()).hexdigest()
    return result


class TutorialBookTest(BuiltTreeTest):
    build = staticmethod(build_into)  # the files written

    def path(self, *parts):
        return os.path.join(self.tmp.name, *parts)

    def layout(self, kind, name):
        keys = formats.GRID_KEYS if kind == "grid" else formats.ANIMATION_KEYS
        with open(self.graphic(kind, name, ".txt"), "rb") as f:
            return formats.parse_description(f.read(), keys)

    def test_pages_fill_the_slot_between_logo_and_dots(self):
        # Drawn centred at (512, 360): 800x540 spans y 90..630, clear of the logo above and
        # the dots below. The paper must be solid (the hill must not show through the
        # words) and the board's rounded corners clear.
        x, y, w, h = tutorial.PAPER
        for name in tutorial.PAGE_NAMES:
            with self.subTest(name):
                a = pixels_of(self.graphic("plain", name))[:, :, 3]
                self.assertEqual(a.shape, (540, 800))
                self.assertEqual(a[y + 4:y + h - 4, x + 4:x + w - 4].min(), 255)
                for cy, cx in ((0, 0), (0, -1), (-1, 0), (-1, -1)):
                    self.assertEqual(a[cy, cx], 0)
                self.assertLessEqual(border(a, 2), 8)

    def test_page_list_names_every_page_in_order(self):
        with open(self.path(tutorial.PAGE_LIST), "rb") as f:
            data = f.read()
        expected = b"".join(("tutorial_page%02d\r\n" % (i + 1)).encode("ascii")
                            for i in range(10))
        self.assertEqual(data, expected)
        for name in data.decode("ascii").split("\r\n")[:-1]:
            with self.subTest(name):
                self.assertTrue(os.path.exists(self.graphic("plain", name)))

    def test_back_button_widget_reads_as_the_game_reads_it(self):
        with open(self.path(tutorial.WIDGET_DIR, "btn_backToTitle.txt"), "rb") as f:
            data = f.read()
        self.assertTrue(data.endswith(b"\r\n"))
        lines = data.decode("ascii").split("\r\n")[:-1]
        self.assertFalse(any("\n" in line or "\r" in line for line in lines))
        cases = [("#DATA", 0, "1"), ("#DATA", 1, "140"), ("#DATA", 2, "52"),
                 ("#HOVER_MOVE_DIST_DATA", 0, "0"), ("#HOVER_MOVE_DIST_DATA", 1, "-2"),
                 ("#PUSH_MOVE_DIST_DATA", 0, "0"), ("#PUSH_MOVE_DIST_DATA", 1, "2"),
                 ("#GRAPHIC_HOVER_EXTEND_RATE_DATA", 0, "1.06"),
                 ("#GRAPHIC_HOVER_EXTEND_RATE_DATA", 1, "0.5"),
                 ("#GRAPHIC_HOVER_EXTEND_RATE_DATA", 2, "0.5"),
                 ("#ANIGRAPHIC_MAINCLICK", 0, "btn_backToTitle_main"),
                 ("#ANIGRAPHIC_MAINCLICK_HOVER", 0, "btn_backToTitle_hover"),
                 ("#ANIGRAPHIC_MAINCLICK_PUSH", 0, "btn_backToTitle_push")]
        for tag, index, value in cases:
            with self.subTest(tag=tag, line=index):
                self.assertEqual(widget_value(lines, tag, index), value)

    def test_button_looks_are_centred_on_their_hit_box(self):
        # look: (frames, loop mode). Every frame must hold the button in the middle, the
        # size of its hit box give or take the outline, with nothing touching the edges.
        looks = {"btn_backToTitle_main": (1, 4), "btn_backToTitle_hover": (8, 1),
                 "btn_backToTitle_push": (2, 4)}
        hit_w, hit_h = tutorial.BUTTON_SIZE
        for name, (frames, loop) in looks.items():
            values = self.layout("animation", name)
            self.assertEqual((values[0], values[6]), (frames, loop), name)
            fw, fh = values[3], values[4]
            px = pixels_of(self.graphic("animation", name))
            for i in range(frames):
                with self.subTest(name=name, frame=i):
                    a = px[:fh, i * fw:(i + 1) * fw, 3]
                    x0, y0, x1, y1 = solid_box(a, 250)  # the glow is never quite solid
                    self.assertAlmostEqual((x0 + x1) / 2.0, (fw - 1) / 2.0, delta=1.0)
                    self.assertAlmostEqual((y0 + y1) / 2.0, (fh - 1) / 2.0, delta=3.0)
                    self.assertLessEqual(abs((x1 - x0 + 1) - hit_w), 8)
                    self.assertLessEqual(abs((y1 - y0 + 1) - hit_h), 8)
                    self.assertLessEqual(border(a, 2), 8)

    def test_hover_look_pulses(self):
        # The glow (the part short of solid) swells and settles over the loop.
        px = pixels_of(self.graphic("animation", "btn_backToTitle_hover"))
        fw = tutorial.BUTTON_FRAME[0]
        glow = []
        for i in range(8):
            a = px[:, i * fw:(i + 1) * fw, 3].astype(np.int64)
            glow.append(int((a * (a < 250)).sum()))
        self.assertGreater(max(glow), min(glow) * 1.1)
        self.assertLess(abs(glow[0] - glow[-1]), max(glow) - min(glow), "loops smoothly")

    def test_logo_letters_share_a_baseline_and_keep_apart_when_spread(self):
        self.assertEqual(self.layout("grid", "divLogo_Tutorial"), [8, 8, 1, 56, 64])
        px = pixels_of(self.graphic("grid", "divLogo_Tutorial"))
        boxes = []
        for i, letter in enumerate(tutorial.LOGO_TEXT):
            with self.subTest(letter=letter, cell=i):
                a = px[:, i * 56:(i + 1) * 56, 3]
                boxes.append(solid_box(a))
                self.assertLessEqual(border(a, 1), 24)
        # Letters stand on one line (the big initial and the tilts allow a few pixels).
        feet = [box[3] for box in boxes]
        self.assertLessEqual(max(feet) - min(feet), 4)
        # Spread 49 px apart, neighbours' outlines may touch but never run into the fill.
        for i in range(len(boxes) - 1):
            with self.subTest(pair=tutorial.LOGO_TEXT[i:i + 2]):
                gap = 49 + boxes[i + 1][0] - boxes[i][2]
                self.assertGreaterEqual(gap, -2)

    def test_page_dots_hollow_and_filled(self):
        self.assertEqual(self.layout("grid", "pageCheckMark"), [2, 2, 1, 32, 32])
        px = pixels_of(self.graphic("grid", "pageCheckMark"))
        other, current = px[:, :32, 3], px[:, 32:, 3]
        self.assertEqual(other[16, 16], 0, "another page: a hollow ring")
        self.assertEqual(current[16, 16], 255, "the page shown: a filled dot")
        self.assertGreater(int(current.astype(int).sum()), int(other.astype(int).sum()))
        for cell in (other, current):
            self.assertLessEqual(border(cell, 1), 8)
            x0, y0, x1, y1 = solid_box(cell)
            self.assertAlmostEqual((x0 + x1) / 2.0, 15.5, delta=1.0)  # drawn centred
            self.assertAlmostEqual((y0 + y1) / 2.0, 15.5, delta=1.5)

    def test_a_fresh_process_writes_the_same_bytes(self):
        # Another string-hash seed changes set and dict orders; nothing may leak into files.
        with tempfile.TemporaryDirectory() as other:
            script = ("import sys; sys.path.insert(0, %r); import test_tutorial; "
                      "test_tutorial.build_into(%r)" % (HERE, other))
            subprocess.run([sys.executable, "-c", script], check=True,
                           env=dict(os.environ, PYTHONHASHSEED="4242"))
            self.assertEqual(digests(other, self.out), digests(self.tmp.name, self.out))


class PageTextTest(unittest.TestCase):
    def test_markup_runs(self):
        cases = [
            ("plain words", [("plain words", "")]),
            ("the *mouse* moves", [("the ", ""), ("mouse", "*"), (" moves", "")]),
            ("^Vorsk^ and %Tavik%", [("Vorsk", "^"), (" and ", ""), ("Tavik", "%")]),
            ("gain ~love points~.", [("gain ", ""), ("love points", "~"), (".", "")]),
            ("*Shift*, *Q*", [("Shift", "*"), (", ", ""), ("Q", "*")]),
        ]
        for text, runs in cases:
            with self.subTest(text):
                self.assertEqual(tutorial._segments(text), runs)

    def test_every_line_is_whole_and_unsqueezed(self):
        # An unbalanced marker would colour the rest of the line; a line wider than the
        # paper allows would be narrowed, and the book is read from the couch.
        self.assertGreaterEqual(tutorial.BODY_SIZE, 20)
        self.assertEqual(len(tutorial.PAGES), len(tutorial.PAGE_NAMES))
        for heading, _art, lines in tutorial.PAGES:
            self.assertTrue(1 <= len(lines) <= 3, heading)
            for line in lines:
                with self.subTest(line):
                    for marker in "*^%~":
                        self.assertEqual(line.count(marker) % 2, 0)
                    _, width = tutorial.rich_line(line, tutorial.BODY_SIZE, 0, 0)
                    self.assertLessEqual(width, tutorial.BODY_WIDEST)


if __name__ == "__main__":
    unittest.main()
