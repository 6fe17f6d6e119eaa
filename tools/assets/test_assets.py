"""Checks for the picture generator: the file formats the game reads, and the kit pictures'
layout promises (glyphs inside their pitch, captions inside their slots, the cursor's hot
spot). Run: /usr/bin/python3 -m unittest discover -s tools/assets -p 'test_*.py'
"""

import os
import struct
import sys
import tempfile
import unittest

import cairo
import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import draw  # noqa: E402
import formats  # noqa: E402
import kit  # noqa: E402


def pixels_of(path):
    s = cairo.ImageSurface.create_from_png(path)
    px = np.ndarray((s.get_height(), s.get_stride() // 4, 4), np.uint8, s.get_data())
    return px[:, : s.get_width(), :].copy()


def alpha_of(path):
    return pixels_of(path)[:, :, 3]


class BuiltTreeTest(unittest.TestCase):
    """Builds generator output once for the whole class into a temporary tree.

    A subclass sets `build` to staticmethod(f), f(root) -> what the build returns; that lands in
    `cls.out`, and `graphic` finds a picture (or its description) in the tree."""

    build = None

    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.TemporaryDirectory()
        cls.out = cls.build(cls.tmp.name)

    @classmethod
    def tearDownClass(cls):
        cls.tmp.cleanup()

    def graphic(self, kind, name, ext=".png"):
        return os.path.join(self.tmp.name, formats.GRAPHIC_DIR, formats.KIND_DIRS[kind],
                            name + ext)

    def frames(self, name):
        """An animation's frames, cut from its picture in reading order as its description
        file lays them out."""
        with open(self.graphic("animation", name, ".txt"), "rb") as f:
            data = f.read()
        count, columns, _rows, fw, fh, _ticks, _loop = formats.parse_description(
            data, formats.ANIMATION_KEYS)
        px = pixels_of(self.graphic("animation", name))
        return [px[(i // columns) * fh:(i // columns + 1) * fh,
                   (i % columns) * fw:(i % columns + 1) * fw] for i in range(count)]

    def assert_clear_border(self, frame, margin=2, where=""):
        """Nothing but a trace (alpha 8 at most) within margin pixels of the frame's edge."""
        a = frame[:, :, 3]
        border = np.concatenate([a[:margin].ravel(), a[-margin:].ravel(),
                                 a[:, :margin].ravel(), a[:, -margin:].ravel()])
        self.assertLessEqual(int(border.max()), 8, where)

    def direction_set(self, name, per_direction, size):
        """The frames of an 8-direction animation set, once its description says what the game
        expects: a looping row of per_direction frames, size pixels square, a direction."""
        with open(self.graphic("animation", name, ".txt"), "rb") as f:
            data = f.read()
        self.assertEqual(formats.parse_directions(data), 8)
        count, columns, rows, fw, fh, _t, loop = formats.parse_description(
            data, formats.ANIMATION_KEYS)
        self.assertEqual((count, columns, rows, fw, fh, loop),
                         (8 * per_direction, per_direction, 8, size, size, 1))
        return self.frames(name)

    def assert_fades_out(self, name, least_peak, end_share):
        """An effect shows (some frame reaches least_peak alpha), is down to end_share of its
        peak by its last frame, and never touches its border."""
        frames = self.frames(name)
        peak = max(int(f[:, :, 3].max()) for f in frames)
        self.assertGreater(peak, least_peak)
        self.assertLessEqual(int(frames[-1][:, :, 3].max()), end_share * peak)
        for i, f in enumerate(frames):
            self.assert_clear_border(f, margin=1, where="frame %d" % i)


def solid_extent(frame):
    """How far the solid part (alpha over 128) of a frame reaches, across or down, in pixels."""
    ys, xs = np.nonzero(frame[:, :, 3] > 128)
    return max(xs.max() - xs.min(), ys.max() - ys.min()) + 1


def png_header(path):
    with open(path, "rb") as f:
        data = f.read(33)
    width, height, depth, colour = struct.unpack(">IIBB", data[16:26])
    return width, height, depth, colour


class DescriptionFileTest(unittest.TestCase):
    def test_exact_bytes(self):
        cases = [
            (formats.GRID_KEYS, (10, 10, 1, 8, 16),
             b"#DATA\r\nCELL_COUNT = 10\r\nCOLUMNS = 10\r\nROWS = 1\r\nCELL_WIDTH = 8\r\n"
             b"CELL_HEIGHT = 16\r\n"),
            (formats.ANIMATION_KEYS, (8, 8, 1, 64, 64, 6, 1),
             b"#DATA\r\nFRAME_COUNT = 8\r\nCOLUMNS = 8\r\nROWS = 1\r\nFRAME_WIDTH = 64\r\n"
             b"FRAME_HEIGHT = 64\r\nTICKS_PER_FRAME = 6\r\nLOOP_MODE = 1\r\n"),
        ]
        for keys, values, expected in cases:
            with self.subTest(keys=keys[0]):
                self.assertEqual(formats.description_text(values, keys), expected)
                self.assertEqual(formats.parse_description(expected, keys), list(values))

    def test_reader_refuses_what_the_game_would_misread(self):
        good = formats.description_text((1, 1, 1, 4, 4), formats.GRID_KEYS)
        cases = {
            "bare LF endings": good.replace(b"\r\n", b"\n"),
            "no final CR LF": good[:-2],
            "missing tag": good[len(b"#DATA\r\n"):],
            "value missing": good.replace(b"ROWS = 1\r\n", b""),
            "extra line": good + b"EXTRA = 1\r\n",
        }
        for label, data in cases.items():
            with self.subTest(label):
                with self.assertRaises(ValueError):
                    formats.parse_description(data, formats.GRID_KEYS)


class LimitsTest(unittest.TestCase):
    def test_limits(self):
        # (call, should raise)
        cases = [
            (lambda: formats.check_grid(128, 16, 8, 8, 8, 128, 64), False),
            (lambda: formats.check_grid(129, 16, 9, 8, 8, 128, 72), True),
            (lambda: formats.check_grid(11, 10, 1, 8, 8, 80, 8), True),  # more cells than grid
            (lambda: formats.check_grid(10, 10, 1, 8, 8, 79, 8), True),  # image too narrow
            (lambda: formats.check_animation(64, 8, 8, 8, 8, 1, 4, 64, 64), False),
            (lambda: formats.check_animation(65, 65, 1, 8, 8, 1, 4, 520, 8), True),
            (lambda: formats.check_animation(2, 2, 1, 8, 8, 0, 1, 16, 8), True),  # no ticks
            (lambda: formats.check_animation(2, 2, 1, 8, 8, 1, 2, 16, 8), True),  # loop mode
            (lambda: formats.check_name("a" * 95), False),
            (lambda: formats.check_name("a" * 96), True),
            (lambda: formats.check_name("sub/name"), True),
        ]
        for i, (call, raises) in enumerate(cases):
            with self.subTest(case=i):
                if raises:
                    self.assertRaises(ValueError, call)
                else:
                    call()


class PngTest(unittest.TestCase):
    def test_straight_rgba_even_when_opaque(self):
        with tempfile.TemporaryDirectory() as tmp:
            for label, alpha in (("opaque", 1.0), ("translucent", 0.5)):
                surface, ctx = draw.canvas(7, 5)
                ctx.set_source(draw.vertical_gradient(0, 5, [(0, "rose"), (1, "teal")]))
                ctx.paint_with_alpha(alpha)
                path = os.path.join(tmp, label + ".png")
                with open(path, "wb") as f:
                    f.write(formats.png_bytes(surface))
                with self.subTest(label):
                    self.assertEqual(png_header(path), (7, 5, 8, 6))
                    back = cairo.ImageSurface.create_from_png(path)
                    self.assertEqual(bytes(back.get_data()), bytes(surface.get_data()))


class KitPicturesTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.TemporaryDirectory()
        cls.out = formats.Output(cls.tmp.name)
        kit.build(cls.out)

    @classmethod
    def tearDownClass(cls):
        cls.tmp.cleanup()

    def path(self, rel):
        return os.path.join(self.tmp.name, rel)

    def div(self, name):
        return alpha_of(self.path("data/graphic/div/%s.png" % name))

    def test_second_build_is_byte_identical(self):
        with tempfile.TemporaryDirectory() as other:
            again = formats.Output(other)
            kit.build(again)
            self.assertEqual(again.written, self.out.written)
            for rel in self.out.written:
                with open(self.path(rel), "rb") as a, open(os.path.join(other, rel), "rb") as b:
                    self.assertEqual(a.read(), b.read(), rel)

    def test_every_picture_covers_its_grid(self):
        for rel in self.out.written:
            if not rel.endswith(".txt"):
                continue
            with self.subTest(rel):
                keys = formats.GRID_KEYS if "/div/" in rel else formats.ANIMATION_KEYS
                with open(self.path(rel), "rb") as f:
                    values = formats.parse_description(f.read(), keys)
                _, columns, rows, cw, ch = values[:5]
                w, h, depth, colour = png_header(self.path(rel[:-4] + ".png"))
                self.assertEqual((depth, colour), (8, 6))
                self.assertGreaterEqual(w, columns * cw)
                self.assertGreaterEqual(h, rows * ch)

    def test_digits_stay_inside_the_tightest_pitch(self):
        # name: (cell count, cell width, smallest pitch the game steps it by)
        cases = {
            "num16_02": (10, 8, 6), "num16_03": (10, 10, 8), "num24_02": (10, 14, 12),
            "num32_02": (10, 20, 16), "num32to24_03": (11, 32, 16),
            "num64_01col": (10, 36, 32), "num64_02": (10, 36, 32), "num96_01": (10, 48, 34),
            "num96_01g_vPress": (10, 44, 36),
        }
        for name, (count, cw, pitch) in cases.items():
            a = self.div(name)
            for k in range(count):
                with self.subTest(name=name, cell=k):
                    cell = a[:, k * cw:(k + 1) * cw]
                    self.assertGreater(cell[:, :pitch].max(), 200, "empty cell")
                    self.assertEqual(cell[:, pitch:].max(), 0)

    def test_hud_captions_keep_to_their_slots(self):
        # cell: (first ink column allowed, last ink column allowed)
        # (cell 5 keeps clear of the weapon slot's ring on its left and the level digits on both
        # sides of the screen)
        cases = {2: (0, 74), 3: (0, 96), 4: (18, 54), 5: (29, 56), 8: (8, 127), 9: (0, 90)}
        a = self.div("mainGame_indicatorCaption")
        for cell, (lo, hi) in cases.items():
            with self.subTest(cell=cell):
                cols = np.nonzero(a[cell * 32:(cell + 1) * 32].max(axis=0))[0]
                self.assertGreaterEqual(cols.min(), lo)
                self.assertLessEqual(cols.max(), hi)
        # SCORE sits right against the score digits.
        score = np.nonzero(a[64:96].max(axis=0))[0]
        self.assertGreaterEqual(score.max(), 70)

    def test_score_captions_keep_to_their_bands(self):
        # Drawn centred over big digit rows: SCORE and BEST SCORE sit above (or beside) the
        # digits, KILLS and BEST KILLS hang under them. cell: (first ink row, last ink row)
        cases = {0: (2, 26), 1: (2, 26), 2: (30, 54), 3: (30, 54)}
        a = self.div("scoreCaption")
        for cell, (top, bottom) in cases.items():
            with self.subTest(cell=cell):
                c = a[cell * 56:(cell + 1) * 56]
                rows = np.nonzero(c.max(axis=1))[0]
                self.assertGreaterEqual(rows.min(), top)
                self.assertLessEqual(rows.max(), bottom)
                # A plate behind the lettering keeps it readable over the digits: the
                # band's middle row is covered from end to end.
                mid = c[(top + bottom) // 2]
                cols = np.nonzero(mid)[0]
                self.assertGreater(cols.max() - cols.min(), 80)
                self.assertGreater(mid[cols.min() + 8:cols.max() - 8].min(), 150)

    def test_cursor_tip_is_the_hot_spot(self):
        rest = pixels_of(self.path("data/graphic/animation/cursor_spoon.png"))
        clicked = pixels_of(self.path("data/graphic/animation/cursor_spoon_clicked.png"))
        for frame in range(8):
            with self.subTest(frame=frame):
                f = rest[:, frame * 64:(frame + 1) * 64, 3]
                self.assertGreater(f[32, 32], 200)
                self.assertEqual(f[:32, :32].max(), 0, "spoon reaches past its tip")
        self.assertTrue((clicked[:, 5 * 64:6 * 64] == rest[:, :64]).all(),
                        "click feedback must end on the resting spoon")

    def test_icon(self):
        self.assertEqual(png_header(self.path("resources/icon_1001.png")), (64, 64, 8, 6))


if __name__ == "__main__":
    unittest.main()
