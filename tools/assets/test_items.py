"""Checks for the items on the field and the heads-up display's pictures: the layouts the game
draws them with, clear borders on everything it draws centred or scaled, the meters' files
against their pictures, and the item effects in the slot list with their sounds.
Run: /usr/bin/python3 -m unittest discover -s tools/assets -p 'test_*.py'
"""

import os
import sys
import unittest

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import creature_data  # noqa: E402
import formats  # noqa: E402
import hud  # noqa: E402
import items  # noqa: E402
import items_data  # noqa: E402
from test_assets import BuiltTreeTest, pixels_of  # noqa: E402

REPO = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

# name: (frames, frame width, frame height, ticks, loop mode)
ANIMATIONS = {
    "food0": (8, 36, 36, 6, 1),
    "food1": (8, 40, 40, 6, 1),
    "food2": (8, 48, 48, 6, 1),
    "weaponItemFrame": (8, 60, 60, 6, 1),
    "effect_eatFood": (6, 48, 48, 2, 4),
    "effect_getWeapon": (7, 64, 64, 2, 4),
    "effect_dumpWeapon": (6, 48, 48, 3, 4),
    "effect_weaponItemBreak": (8, 64, 64, 3, 4),
}
# name: (cells, columns, rows, cell width, cell height)
GRIDS = {
    "mainGame_inventoryWeaponItemFrame": (2, 2, 1, 64, 64),
    "mainGame_IncreaseRate": (16, 4, 4, 96, 64),
}
# The meters' sizes the display is laid out for: (width, height, fills from)
METERS = {
    "lifeMeter_yellow": (24, 360, 3), "lifeMeter_red": (24, 360, 3),
    "revivalMeter": (24, 360, 3),
    "expMeter_tavik": (120, 12, 0), "expMeter_vorsk": (120, 12, 2),
    "weaponExpMeter_tavik": (80, 8, 0), "weaponExpMeter_vorsk": (80, 8, 2),
    "increaseRateMeter": (72, 8, 0),
}


def build_all(root):
    out = formats.Output(root)
    for module in (items, hud, items_data):
        module.build(out)
    return out


def ink_width(cell):
    cols = np.nonzero(cell[:, :, 3].max(axis=0) > 40)[0]
    return cols.max() - cols.min() + 1


class ItemsAndDisplayTest(BuiltTreeTest):
    build = staticmethod(build_all)

    def test_layouts(self):
        for name, (count, fw, fh, ticks, loop) in ANIMATIONS.items():
            with self.subTest(name):
                with open(self.graphic("animation", name, ".txt"), "rb") as f:
                    values = formats.parse_description(f.read(), formats.ANIMATION_KEYS)
                self.assertEqual(values, [count, count, 1, fw, fh, ticks, loop])
        for name, layout in GRIDS.items():
            with self.subTest(name):
                with open(self.graphic("grid", name, ".txt"), "rb") as f:
                    self.assertEqual(formats.parse_description(f.read(), formats.GRID_KEYS),
                                     list(layout))
        back = pixels_of(self.graphic("plain", "playerIndicatorSymbolBack"))
        self.assertEqual(back.shape[:2], (96, 256))

    def test_centred_and_scaled_pictures_keep_clear_borders(self):
        # Items and effects are drawn centred, slot and badge scaled up to twice their size:
        # anything touching a cell's edge would show as a hard line.
        for name in ANIMATIONS:
            for i, frame in enumerate(self.frames(name)):
                with self.subTest(name=name, frame=i):
                    self.assert_clear_border(frame)
            if name.startswith("effect_"):  # quick and gone: nearly nothing at the end
                with self.subTest(name=name, end=True):
                    self.assertLessEqual(int(self.frames(name)[-1][:, :, 3].max()), 60)
        for name, (count, columns, _rows, cw, ch) in GRIDS.items():
            px = pixels_of(self.graphic("grid", name))
            for k in range(count):
                cell = px[(k // columns) * ch:(k // columns + 1) * ch,
                          (k % columns) * cw:(k % columns + 1) * cw]
                with self.subTest(name=name, cell=k):
                    self.assert_clear_border(cell, margin=1)
                    self.assertGreater(int(cell[:, :, 3].max()), 100)

    def test_food_reads_small_better_best(self):
        widths = [ink_width(self.frames(name)[0]) for name in ("food0", "food1", "food2")]
        self.assertEqual(widths, sorted(widths))
        self.assertTrue(16 <= widths[0] and widths[2] <= 40, widths)

    def test_rate_badge_grows_with_the_level(self):
        px = pixels_of(self.graphic("grid", "mainGame_IncreaseRate"))
        first, last = px[:64, :96], px[192:256, 288:384]
        self.assertLess(ink_width(first), ink_width(last))

    def test_weapon_mark_fits_inside_the_ring(self):
        # A 32 px mark at scale 1 over the item's ring: the ring starts outside its middle.
        frame = self.frames("weaponItemFrame")[0]
        a = frame[:, :, 3].astype(int)
        c = 30
        row = a[c, :]
        self.assertLess(row[c - 12:c + 13].max(), 200)  # the dark pool, not the ring
        self.assertEqual(row[c - 20:c - 17].max(), 255)  # the ring itself

    def test_backing_is_even_for_both_sides(self):
        # tavik's half shows on the left edge, vorsk's on the right: the same board mirrored.
        a = pixels_of(self.graphic("plain", "playerIndicatorSymbolBack"))[:, :, 3].astype(int)
        self.assertLessEqual(np.abs(a - a[:, ::-1]).max(), 64)
        self.assertEqual(a[12:, 128].min(), 255)  # solid at the screen's edge

    def test_meters(self):
        for name, (w, h, direction) in METERS.items():
            with self.subTest(name):
                path = os.path.join(self.tmp.name, items_data.METER_DIR, name + ".txt")
                with open(path, "rb") as f:
                    lines = f.read().decode("ascii").split("\r\n")
                self.assertEqual(lines[-1], "")
                at = lines.index("#DATA")
                frame, bar = lines[at + 1:at + 3]
                right, bottom, left, top, fill = [int(v.split("=")[-1])
                                                  for v in lines[at + 3:at + 8]]
                self.assertEqual(fill, direction)
                f = pixels_of(self.graphic("plain", frame))
                self.assertEqual(f.shape[:2], (h, w))
                b = pixels_of(self.graphic("plain", bar))
                self.assertEqual(b[:, :, 3].min(), 255)
                inner_w, inner_h = w - left - right, h - top - bottom
                self.assertTrue(inner_w > 0 and inner_h > 0)
                # The bar's cross-section matches the inner rectangle's, so it is not blurred
                # across; its length is stretched anyway.
                self.assertEqual(b.shape[1] if h > w else b.shape[0],
                                 inner_w if h > w else inner_h)


class CommittedItemDataTest(unittest.TestCase):
    def test_item_effects_are_looked_up_and_sound(self):
        with open(os.path.join(REPO, creature_data.SLOT_LIST), "rb") as f:
            slots = f.read().decode("ascii").split("\r\n")
        self.assertLessEqual(len([s for s in slots if s]), creature_data.MAX_SLOTS)
        for effect in items_data.EFFECTS:
            with self.subTest(effect.name):
                self.assertIn(effect.name, slots)
                self.assertTrue(os.path.isfile(os.path.join(
                    REPO, "data/graphic/animation", effect.animation + ".txt")))
                self.assertTrue(os.path.isfile(os.path.join(REPO, "data/audio/se",
                                                            effect.sound + ".wav")))


if __name__ == "__main__":
    unittest.main()
