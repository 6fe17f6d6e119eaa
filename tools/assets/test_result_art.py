"""Checks for the result screen's pictures: the layouts the screen is drawn with, and that the
logo and the record badge, both turned and scaled about their middles, fade out before their
borders and keep their ink centred.
Run: /usr/bin/python3 -m unittest discover -s tools/assets -p 'test_*.py'
"""

import os
import sys

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import formats  # noqa: E402
import result_art  # noqa: E402
from test_assets import BuiltTreeTest, pixels_of  # noqa: E402


def build(root):
    out = formats.Output(root)
    result_art.build(out)
    return out


def ink_middle(picture):
    """The middle (x, y) of a picture's ink box (alpha over 40)."""
    ys, xs = np.nonzero(picture[:, :, 3] > 40)
    return (xs.min() + xs.max()) / 2.0, (ys.min() + ys.max()) / 2.0


class ResultArtTest(BuiltTreeTest):
    build = staticmethod(build)

    def logo_cells(self):
        px = pixels_of(self.graphic("grid", "resultLogo"))
        return [px[:160], px[160:]]

    def test_layouts(self):
        with open(self.graphic("grid", "resultLogo", ".txt"), "rb") as f:
            self.assertEqual(formats.parse_description(f.read(), formats.GRID_KEYS),
                             [2, 1, 2, 640, 160])
        with open(self.graphic("animation", "newRecordLogo", ".txt"), "rb") as f:
            self.assertEqual(formats.parse_description(f.read(), formats.ANIMATION_KEYS),
                             [8, 8, 1, 176, 88, 5, 1])

    def test_turned_and_scaled_pictures_fade_out_and_stay_centred(self):
        pictures = [("resultLogo", k, cell) for k, cell in enumerate(self.logo_cells())]
        pictures += [("newRecordLogo", k, frame)
                     for k, frame in enumerate(self.frames("newRecordLogo"))]
        for name, k, picture in pictures:
            with self.subTest(name=name, index=k):
                self.assert_clear_border(picture, margin=3)
                self.assertEqual(int(picture[:, :, 3].max()), 255)
                h, w = picture.shape[:2]
                mx, my = ink_middle(picture)
                # Spun about the picture's middle: lopsided ink would wobble as it turns.
                self.assertLessEqual(abs(mx - w / 2.0), w * 0.03)
                self.assertLessEqual(abs(my - h / 2.0), h * 0.08)


if __name__ == "__main__":
    import unittest
    unittest.main()
