"""Checks for the field layers, story pictures, dust motes and graphic effects: the names and
layouts the game and the story script ask for, the promises each kind of picture makes about
where it may be drawn, and the scene brushes they are painted with.
Run: /usr/bin/python3 -m unittest discover -s tools/assets -p 'test_*.py'
"""

import hashlib
import json
import os
import subprocess
import sys
import tempfile
import unittest

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import draw  # noqa: E402
import dust  # noqa: E402
import effects_gfx  # noqa: E402
import fields  # noqa: E402
import formats  # noqa: E402
import scenery  # noqa: E402
import story  # noqa: E402
from test_assets import BuiltTreeTest, pixels_of  # noqa: E402

MODULES = (fields, dust, story, effects_gfx)

# name: (frames, frame width, frame height, ticks, loop mode)
ANIMATIONS = {
    "story_moon": (1, 320, 320, 60, 4),
    "story_vorsk": (8, 192, 192, 4, 1),
    "story_tavik": (8, 192, 256, 7, 1),
    "story_tavik_look": (4, 192, 256, 12, 1),
    "story_wisp": (6, 128, 128, 5, 1),
    "story_giant": (4, 640, 480, 20, 4),
    "story_lily": (6, 160, 120, 8, 1),
    "story_caption_1": (6, 900, 120, 5, 4),
    "story_caption_2": (6, 900, 120, 5, 4),
    "story_caption_3": (6, 900, 120, 5, 4),
    "story_caption_4": (6, 900, 120, 5, 4),
    "story_caption_5": (6, 900, 120, 5, 4),
    "story_title": (6, 800, 220, 6, 4),
    "effect_sparkle": (8, 64, 64, 3, 4),
    "effect_puff": (8, 96, 96, 3, 4),
    "effect_ring": (8, 128, 128, 2, 4),
    "effect_hitSpark": (6, 64, 64, 2, 4),
    "effect_heart": (8, 64, 64, 3, 4),
    "effect_levelUp": (12, 160, 160, 3, 4),
    "effect_shard": (6, 48, 48, 3, 4),
    "effect_glowOrb": (8, 96, 96, 4, 4),
}
GRIDS = {"dust_marsh": (8, 8, 1, 24, 24), "dust_pollen": (8, 8, 1, 24, 24)}
# name: how it is blended ("opaque" back layer, "alpha", or "additive" on black)
FIELD_LAYERS = {
    "field_qeuCall_sky": "opaque", "field_qeuCall_far": "alpha",
    "field_qeuCall_water": "alpha", "field_qeuCall_glimmer": "additive",
    "field_qeuCall_reeds": "alpha", "field_qeuCall_fireflies": "additive",
    "field_hill_sky": "opaque", "field_hill_ground": "alpha", "field_hill_glow": "additive",
    "field_hill_grass": "alpha",
}


class Fingerprinting(formats.Output):
    """Writes the pictures like formats.Output and also keeps a fingerprint of each one's
    pixels and layout; with root None it only keeps the fingerprints (a quick second build
    to compare against)."""

    def __init__(self, root):
        super().__init__(root)
        self.prints = {}

    def _keep(self, name, surface, layout):
        pixels = formats.rgba_rows(surface).tobytes()
        self.prints[name] = (layout, hashlib.sha256(pixels).hexdigest())

    def grid(self, name, surface, *layout):
        self._keep(name, surface, layout)
        if self.root:
            super().grid(name, surface, *layout)

    def animation(self, name, surface, *layout, **directions):
        self._keep(name, surface, layout + tuple(directions.values()))
        if self.root:
            super().animation(name, surface, *layout, **directions)

    def plain(self, name, surface):
        self._keep(name, surface, ())
        if self.root:
            super().plain(name, surface)


def build_all(root):
    out = Fingerprinting(root)
    for module in MODULES:
        module.build(out)
    return out


class PicturesTest(BuiltTreeTest):
    build = staticmethod(build_all)

    def frames(self, name):
        count, fw, fh = ANIMATIONS[name][:3]
        px = pixels_of(self.graphic("animation", name))
        return [px[:fh, i * fw:(i + 1) * fw] for i in range(count)]

    def test_a_fresh_process_builds_the_same_pictures(self):
        # Another interpreter with another string-hash seed: set and dict orders differ
        # there, so anything that leaks them into a picture shows up.
        env = dict(os.environ, PYTHONHASHSEED="4242")
        result = subprocess.run([sys.executable, os.path.abspath(__file__), "--fingerprints"],
                                env=env, capture_output=True, text=True, check=True)
        again = {name: (tuple(layout), digest)
                 for name, (layout, digest) in json.loads(result.stdout).items()}
        self.assertEqual(sorted(again), sorted(self.out.prints))
        for name, fingerprint in self.out.prints.items():
            with self.subTest(name):
                self.assertEqual(again[name], fingerprint)

    def test_layouts_are_the_ones_asked_for(self):
        for name, (count, fw, fh, ticks, loop) in ANIMATIONS.items():
            with self.subTest(name):
                with open(self.graphic("animation", name, ".txt"), "rb") as f:
                    values = formats.parse_description(f.read(), formats.ANIMATION_KEYS)
                self.assertEqual(values, [count, count, 1, fw, fh, ticks, loop])
                self.assertEqual(pixels_of(self.graphic("animation", name)).shape[:2],
                                 (fh, fw * count))
        for name, layout in GRIDS.items():
            with self.subTest(name):
                with open(self.graphic("grid", name, ".txt"), "rb") as f:
                    values = formats.parse_description(f.read(), formats.GRID_KEYS)
                self.assertEqual(values, list(layout))
        for name in FIELD_LAYERS:
            with self.subTest(name):
                self.assertEqual(pixels_of(self.graphic("plain", name)).shape[:2], (768, 1024))

    def test_field_layers_blend_as_their_slot_expects(self):
        for name, blend in FIELD_LAYERS.items():
            with self.subTest(name):
                px = pixels_of(self.graphic("plain", name))
                if blend in ("opaque", "additive"):
                    self.assertEqual(px[:, :, 3].min(), 255)
                if blend == "additive":
                    # Mostly black: an additive layer adds only where it has light.
                    dark = px[:, :, :3].max(axis=2) < 24
                    self.assertGreater(dark.mean(), 0.4)
                if blend == "alpha":
                    self.assertEqual(px[:, :, 3].min(), 0)

    def test_layers_keep_to_their_part_of_the_screen(self):
        # name: ((x0, y0, x1, y1) that must stay clear, (x0, y0, x1, y1) that must be filled)
        # name: (boxes (x0, y0, x1, y1) that must stay clear, boxes that must be solid)
        h = fields.HORIZON
        cases = {
            # The water starts at the horizon, only its edge reeds standing above it.
            "field_qeuCall_water": ([(0, 0, 1024, 300), (340, 0, 690, h - 2)],
                                    [(0, h + 2, 1024, 768)]),
            "field_qeuCall_far": ([(0, 0, 1024, 200)], [(0, h - 2, 1024, h)]),
            # The story happens in the middle: the reeds keep to the edges.
            # ... and out of the opening story's caption ribbons and title card, which they
            # are drawn over.
            "field_qeuCall_reeds": ([(280, 0, 744, 640)] + fields.QEU_WORDS_CLEAR,
                                    [(0, 700, 60, 768)]),
            # The tutorial book covers 1024x640 round (512, 360); grass only below and
            # in the corners.
            "field_hill_grass": ([(180, 0, 844, 690)], []),
        }
        for name, (clear, solid) in cases.items():
            a = pixels_of(self.graphic("plain", name))[:, :, 3]
            for x0, y0, x1, y1 in clear:
                with self.subTest(name=name, clear=(x0, y0, x1, y1)):
                    self.assertLessEqual(a[y0:y1, x0:x1].max(), 2)
            for x0, y0, x1, y1 in solid:
                with self.subTest(name=name, solid=(x0, y0, x1, y1)):
                    self.assertEqual(a[y0:y1, x0:x1].min(), 255)

    def test_centred_pictures_fade_out_before_their_border(self):
        # Story pictures and effects are drawn centred and turned: nothing may reach the
        # frame's edge, where it would show as a hard line.
        for name in ANIMATIONS:
            frames = self.frames(name)
            for i, f in enumerate(frames):
                with self.subTest(name=name, frame=i):
                    a = f[:, :, 3]
                    border = np.concatenate([a[:2].ravel(), a[-2:].ravel(), a[:, :2].ravel(),
                                             a[:, -2:].ravel()])
                    self.assertLessEqual(border.max(), 8)
                    fading_out = name.startswith("effect_") and i == len(frames) - 1
                    # Captions and the title card ease in from nearly nothing.
                    fading_in = name.startswith(("story_caption", "story_title")) and i == 0
                    if not fading_out and not fading_in:
                        self.assertGreater(a.max(), 20, "empty frame")
        for name in GRIDS:
            px = pixels_of(self.graphic("grid", name))
            for k in range(8):
                with self.subTest(name=name, cell=k):
                    a = px[:, k * 24:(k + 1) * 24, 3]
                    self.assertEqual(max(a[0].max(), a[-1].max(), a[:, 0].max(),
                                         a[:, -1].max()), 0)
                    self.assertGreater(a.max(), 60)

    def test_effects_fade_away_by_their_last_frame(self):
        for name in ANIMATIONS:
            if not name.startswith("effect_"):
                continue
            with self.subTest(name):
                frames = self.frames(name)
                peak = max(int(f[:, :, 3].max()) for f in frames)
                last = frames[-1][:, :, 3].astype(np.float32)
                self.assertGreater(peak, 150)
                self.assertLessEqual(last.max(), 0.2 * peak)

    def test_giant_opens_its_eyes(self):
        def ember(f):
            r, g, b, a = (f[:, :, k].astype(int) for k in (2, 1, 0, 3))
            return int(((r > 180) & (g > 90) & (b < 110) & (a > 200)).sum())

        glow = [ember(f) for f in self.frames("story_giant")]
        self.assertEqual(glow[0], 0, "frame 0: the eyes are shut")
        self.assertEqual(glow, sorted(glow))
        self.assertGreater(glow[-1], 200)

    def test_walk_cycle_moves_the_feet(self):
        # The lowest rows (boots on the ground) differ between the two halves of the stride.
        frames = self.frames("story_tavik")
        feet = [f[200:250, :, 3] > 128 for f in frames]
        self.assertGreater(np.logical_xor(feet[0], feet[2]).sum(), 100)
        self.assertGreater(np.logical_xor(feet[2], feet[6]).sum(), 100)


class BrushesTest(unittest.TestCase):
    def test_soft_matches_a_gaussian_of_the_same_radius(self):
        mask = np.zeros((120, 160), np.float32)
        mask[60, 110] = 1.0
        mask[40:60, 40:60] = 1.0
        for radius in (6.0, 12.0, 24.0):
            with self.subTest(radius=radius):
                ours, ref = scenery.soft(mask, radius), draw.blur(mask, radius)
                self.assertAlmostEqual(float(ours.sum()), float(ref.sum()), delta=0.5)
                self.assertLess(float(np.abs(ours - ref).max()), 0.08)

    def test_soft_only_working_on_the_filled_part_changes_nothing(self):
        rnd = np.random.default_rng(5)
        cases = {
            "middle": (slice(40, 60), slice(50, 70)),
            "touching the border": (slice(0, 30), slice(90, 120)),
        }
        for label, (ys, xs) in cases.items():
            with self.subTest(label):
                mask = np.zeros((100, 120), np.float32)
                mask[ys, xs] = rnd.random((ys.stop - ys.start, xs.stop - xs.start))
                whole = mask.copy()
                for rad, axis in ((7.0, 1), (3.0, 0)):
                    for _ in range(3):
                        whole = scenery._box(whole, scenery._box_radius(rad), axis)
                np.testing.assert_allclose(scenery.soft(mask, 7.0, 3.0), whole, atol=1e-5)

    def test_long_lines_keep_every_letter(self):
        # Cairo drops glyphs set far outside a scratch surface; a caption must not lose the
        # end of its line however long it is.
        line = "At dusk, the marsh of Marrowfen hums with old magic."
        whole = scenery.line_of_text(line, draw.SERIF_BOLD, 21.0, 0, 0, anchor="left")
        half = scenery.line_of_text(line[:26], draw.SERIF_BOLD, 21.0, 0, 0, anchor="left")
        rest = scenery.line_of_text(line[26:], draw.SERIF_BOLD, 21.0, 0, 0, anchor="left")
        self.assertGreater(whole.size()[0], half.size()[0] + rest.size()[0] * 0.95)

    def test_rim_lights_the_edge_facing_the_light(self):
        mask = np.zeros((20, 20), np.float32)
        mask[5:15, 5:15] = 1.0
        lit = scenery.rim(mask, 2, 0)  # light from the right
        self.assertEqual(lit[:, 13:15].min(axis=1)[5:15].tolist(), [1.0] * 10)
        self.assertEqual(lit[:, :13].max(), 0.0)


if __name__ == "__main__":
    if sys.argv[1:] == ["--fingerprints"]:
        print(json.dumps(build_all(None).prints))
    else:
        unittest.main()
