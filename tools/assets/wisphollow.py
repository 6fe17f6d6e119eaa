"""Stage 2's field, Wisp Hollow: a hollow among old willows at night, seen from above, a dark
pool in its middle and will-o'-wisps drifting over the water.

    back 0  field_stage2_wisphollow_pool     opaque: night moss and mud, the dark pool with the
                                             moon's pale smear on it, fallen leaves
    back 1  field_stage2_wisphollow_willows  the willow trunks and their roots, drawn exactly
                                             over the wall cells
    back 2  field_stage2_wisphollow_glow     additive: the wisps' drifting lights, glints on
                                             the pool, pale fungus on the roots (pulsed)
    front 0 field_stage2_wisphollow_fronds   willow fronds hanging in over the screen's edges
    front 1 field_stage2_wisphollow_mist     a cold mist breathing round the edges

The willows (WILLOWS) are the one source of both the wall grid (stage2_wisphollow.matData, 128
x 96 cells of 8 px, 1 = trunk or root) and the trunks and roots of back 1. A willow is its
trunk's footprint and roots running out from it, each root a chain of shrinking footprints, so
what is drawn is what the creatures walk round. Two lanes (LANES) stay open across the hollow,
one each way through the middle, and the clearing round the pool's heart, where the heroes
start, has no roots at all.

It is a night stage (the stage files say so): creatures far from the heroes fade into the dark,
so the layers keep their brightest light near the middle and the wisps.
"""

import math
import random

import numpy as np

import draw
import formats
import palette
import reedmoor
import scenery
from draw import Look, Shape
from reedmoor import _noise_field, scenery_context
from scenery import MaskPen, soft

W, H = reedmoor.W, reedmoor.H
CELL = reedmoor.CELL
COLUMNS, ROWS = W // CELL, H // CELL
SQUASH = reedmoor.SQUASH
NAME = "stage2_wisphollow"
LAYER = "field_" + NAME + "_"

# The willows: name, trunk (centre x, centre y, radius), roots as (angle in degrees, length,
# root width at the trunk), seed. Angles turn clockwise on the screen from +x.
WILLOWS = [
    ("northWest", (150, 130, 64), [(20, 150, 24), (75, 120, 22), (125, 70, 16)], 21),
    ("northEast", (880, 118, 56), [(160, 140, 22), (100, 110, 20), (45, 70, 16)], 22),
    ("southWest", (128, 650, 58), [(-30, 140, 22), (-85, 90, 18), (10, 80, 16)], 23),
    ("southEast", (900, 650, 66), [(200, 150, 24), (250, 100, 20), (160, 80, 16)], 24),
    ("west", (250, 470, 30), [(150, 60, 12), (60, 46, 11)], 25),
    ("east", (770, 262, 32), [(-20, 60, 12), (-130, 52, 12)], 26),
    ("north", (360, 120, 34), [(60, 56, 13), (160, 52, 12)], 27),
    ("south", (660, 680, 34), [(-60, 56, 13), (20, 48, 12)], 28),
]

# Open bands across the hollow: (axis, centre, half width); 'y' bands run across the screen at
# that height, 'x' bands down it at that column.
LANES = [("y", 380, 50), ("x", 512, 56)]

# Where the heroes start: no roots within this radius of the middle.
CLEARING = (512, 384, 170)
POOL = (512, 400, 300, 190)  # the dark pool: centre, radii

LAYERS = [  # (name, group 0 back / 1 front, slot, blend 1 alpha / 2 add, phase speed, phase)
    (LAYER + "pool", 0, 0, 1, 0.0, 0.0),
    (LAYER + "willows", 0, 1, 1, 0.0, 0.0),
    (LAYER + "glow", 0, 2, 2, 0.01, 0.0),
    (LAYER + "fronds", 1, 0, 1, 0.0, 0.0),
    (LAYER + "mist", 1, 1, 1, 0.005, 1.2),
]
GLOW_SLOT = 2  # the back layer the stage scripts pulse faster or slower
DUST = "hollow_motes"
FLASH = (10, 196, 236, 255, 2)  # step, red, green, blue, blend: a cold additive flash

SHEET_NOTES = {
    LAYER + "pool": {"role": "back 0"},
    LAYER + "willows": {"role": "back 1 (the wall grid's willows)"},
    LAYER + "glow": {"role": "back 2, additive, pulses"},
    LAYER + "fronds": {"role": "front 0"},
    LAYER + "mist": {"role": "front 1, breathes"},
}
SHEET_NOTES[LAYER + "pool"]["stack"] = [
    (LAYER + "pool", "over"), (LAYER + "willows", "over"), (LAYER + "glow", "add"),
    (LAYER + "fronds", "over"), (LAYER + "mist", "over")]


# ---------------------------------------------------------------------------------------------
# Footprints and the wall grid


def root_chain(trunk, angle, length, width):
    """A root as a chain of footprints (x, y, radius x, radius y) from the trunk's rim outward,
    thinning towards its tip and lying a little squashed on the ground."""
    cx, cy, r = trunk
    a = math.radians(angle)
    out = []
    steps = max(3, int(length / 9))
    for k in range(steps + 1):
        t = k / steps
        d = r * 0.7 + length * t
        w = width * (1.0 - 0.7 * t)
        # Roots wander a little as they go.
        wob = math.sin(t * 3.2 + angle) * 0.12
        out.append((cx + math.cos(a + wob) * d, cy + math.sin(a + wob) * d * SQUASH,
                    w, w * SQUASH))
    return out


def footprints(willow):
    _name, trunk, roots, _seed = willow
    cx, cy, r = trunk
    prints = [(cx, cy, r, r * SQUASH)]
    for angle, length, width in roots:
        prints += root_chain(trunk, angle, length, width)
    return prints


def wall_grid():
    """The 96 x 128 wall grid (rows of columns): 1 under a trunk or a root."""
    return reedmoor.cells_under([e for willow in WILLOWS for e in footprints(willow)])


def field_lines():
    return reedmoor.layer_file("Wisp Hollow: a dark pool among old willows at night, wisps "
                               "drifting over it.", LAYERS, DUST, FLASH)


def _willow_mask(grow=0.0, only=None):
    pen = MaskPen(W, H)
    for willow in WILLOWS:
        if only is not None and willow[0] != only:
            continue
        for cx, cy, rx, ry in footprints(willow):
            pen.shape(Shape.ellipse(cx, cy, rx + grow, ry + grow))
    return pen.array()


# ---------------------------------------------------------------------------------------------
# The pool and the ground


def _pool_shape():
    cx, cy, rx, ry = POOL
    rnd = random.Random(801)
    wob = [(rnd.uniform(-0.06, 0.06), rnd.uniform(0, 6.28)) for _ in range(4)]
    pts = []
    for i in range(96):
        a = 2 * math.pi * i / 96
        k = 1.0 + sum(w * math.sin((j + 2) * a + p) for j, (w, p) in enumerate(wob))
        pts.append((cx + math.cos(a) * rx * k, cy + math.sin(a) * ry * k))
    return Shape.polygon(pts)


def pool():
    ys = np.arange(H, dtype=np.float32)[:, None]
    xs = np.arange(W, dtype=np.float32)[None, :]
    # Night moss: dark green-blue, patchy.
    t = np.clip(0.5 + 0.6 * _noise_field(811, 140.0), 0.0, 1.0)
    rgb = scenery.ramp([(0.0, palette.mix("moss_deep", "teal_deep", 0.5)),
                        (0.6, palette.mix("moss_deep", "ink", 0.35)),
                        (1.0, palette.mix("teal_deep", "dusk_deep", 0.5))], t)
    surface = scenery.rgba_surface(rgb, np.ones((H, W), np.float32))
    ctx = scenery_context(surface)
    # Speckles of lighter moss and mud.
    speck = np.clip(_noise_field(812, 24.0) * 2.2 - 0.6, 0, 1)
    draw.paint_mask(ctx, palette.mix("moss_dark", "teal_dark", 0.4), speck * 0.45)

    # The pool: an ink rim, a dark bank, the water deepening to its middle.
    shape = _pool_shape()
    m = draw.mask_of(ctx, shape)
    draw.paint_mask(ctx, palette.mix("wood_dark", "ink", 0.4), scenery.grow(m, 9.0) * 0.9)
    draw.paint_mask(ctx, "ink", scenery.grow(m, 2.5))
    cx, cy, rx, ry = POOL
    d = np.sqrt(((xs - cx) / rx) ** 2 + ((ys - cy) / ry) ** 2)
    deep = np.clip(1.0 - d, 0, 1)
    water = scenery.ramp([(0.0, palette.mix("teal_dark", "teal_deep", 0.5)),
                          (0.5, "teal_deep"), (1.0, palette.mix("teal_deep", "ink", 0.45))],
                         deep)
    # The moon's pale smear, long across the water, and faint ripples.
    smear = np.exp(-(((xs - 560) / 170.0) ** 2 + ((ys - 330) / 42.0) ** 2)) * 0.35
    ripple = np.sin(ys * 0.25 + _noise_field(813, 110.0) * 12.0)
    lines = np.clip((ripple - 0.86) / 0.14, 0, 1) * 0.12
    moon = scenery.colour_array(palette.mix("spirit", "teal_light", 0.5))
    water = water * (1 - smear[:, :, None]) + moon[None, None, :] * smear[:, :, None]
    water = water * (1 - lines[:, :, None]) + moon[None, None, :] * lines[:, :, None]
    pool_layer = scenery.rgba_surface(water, m)
    ctx.set_source_surface(pool_layer, 0, 0)
    ctx.paint()
    # A pale lip where the bank meets the water, lit from the upper left.
    draw.paint_mask(ctx, palette.mix("teal_light", "spirit", 0.4),
                    soft(scenery.rim(m, 2, 2), 0.8) * 0.35)

    # Mud under the willows, darker round their feet.
    draw.paint_mask(ctx, "ink", soft(_willow_mask(14.0), 14.0) * 0.5)

    # Fallen willow leaves on the ground and floating on the pool.
    rnd = random.Random(814)
    for _ in range(70):
        x, y = rnd.uniform(8, W - 8), rnd.uniform(8, H - 8)
        length = rnd.uniform(5, 9)
        leaf = Shape.ellipse(x, y, length, length * 0.3).rotated(rnd.uniform(0, math.pi),
                                                                (x, y))
        tone = rnd.choice((palette.mix("moss", "gold", 0.35), palette.mix("moss_dark", "gold",
                                                                          0.25),
                           palette.mix("amber", "wood_dark", 0.4)))
        draw.paint(ctx, leaf, Look(fill=tone, outline_width=1.0, highlight=None))
    scenery.dither(surface, 815)
    return surface


# ---------------------------------------------------------------------------------------------
# The willows


def willows():
    surface, ctx = draw.canvas(W, H)
    base = _willow_mask()
    draw.paint_mask(ctx, "ink", soft(scenery.shifted(base, 7, 9), 7.0) * 0.7)
    bark = draw.vertical_gradient(0, H, [(0, palette.mix("wood", "dusk_violet", 0.35)),
                                         (1, palette.mix("wood_dark", "ink", 0.3))])
    # Roots first, trunks over them, each with its own outline so roots read as ridges.
    for willow in WILLOWS:
        name, trunk, roots, seed = willow
        rnd = random.Random(seed)
        pen = MaskPen(W, H)
        for angle, length, width in roots:
            for cx, cy, rx, ry in root_chain(trunk, angle, length, width):
                pen.shape(Shape.ellipse(cx, cy, rx, ry))
        rm = pen.array()
        draw.paint_mask(ctx, "ink", scenery.grow(rm, 2.5))
        draw.paint_mask(ctx, bark, rm)
        draw.paint_mask(ctx, palette.mix("wood_light", "spirit", 0.35),
                        soft(scenery.rim(rm, -2, -2), 0.8) * 0.7)
        # Moss along the roots' tops.
        moss = np.clip(_noise_field(seed, 20.0) * 2.0, 0, 1) * rm
        draw.paint_mask(ctx, palette.mix("moss", "teal", 0.3), moss * 0.5)

        cx, cy, r = trunk
        top = Shape.ellipse(cx, cy, r, r * SQUASH)
        tm = draw.mask_of(ctx, top)
        draw.paint_mask(ctx, "ink", scenery.grow(tm, 3.0))
        draw.paint_mask(ctx, bark, tm)
        # The broken-off trunk seen from above: bark ring, pale heartwood, growth rings, and a
        # dark hollow in the biggest.
        inner = Shape.ellipse(cx - r * 0.05, cy - r * 0.06, r * 0.78, r * 0.78 * SQUASH)
        draw.paint(ctx, inner, Look(fill=[(0, palette.mix("wood_light", "bone", 0.3)),
                                          (1, palette.mix("wood", "dusk_violet", 0.2))],
                                    outline_width=1.8,
                                    highlight=palette.mix("bone", "spirit", 0.4),
                                    highlight_offset=(1.0, 1.2)))
        ctx.save()
        ctx.set_line_width(1.1)
        draw.set_colour(ctx, "wood_dark", 0.6)
        for k in range(1, 4):
            f = k / 4.0 * 0.7
            ctx.save()
            ctx.translate(cx - r * 0.05 + rnd.uniform(-1, 1), cy - r * 0.06)
            ctx.scale(r * f, r * f * SQUASH)
            ctx.arc(0, 0, 1, 0, 2 * math.pi)
            ctx.restore()
            ctx.stroke()
        ctx.restore()
        if r >= 50:
            hollow = Shape.ellipse(cx + r * 0.1, cy, r * 0.3, r * 0.22)
            draw.paint(ctx, hollow, Look(fill=[(0, "ink"), (1, palette.mix("ink", "chill_deep",
                                                                              0.4))],
                                         outline_width=1.5, highlight=None))
        # Bark furrows round the rim.
        ctx.save()
        ctx.set_line_width(1.4)
        draw.set_colour(ctx, "ink", 0.5)
        for k in range(18):
            a = 2 * math.pi * k / 18 + rnd.uniform(-0.1, 0.1)
            ctx.move_to(cx + math.cos(a) * r * 0.82, cy + math.sin(a) * r * 0.82 * SQUASH)
            ctx.line_to(cx + math.cos(a) * r * 0.97, cy + math.sin(a) * r * 0.97 * SQUASH)
        ctx.stroke()
        ctx.restore()
    return surface


# ---------------------------------------------------------------------------------------------
# Light (additive)

# The wisps drifting over the hollow: (x, y, radius).
WISPS = [(420, 300, 16), (640, 470, 14), (300, 380, 11), (720, 360, 12), (540, 540, 10),
         (480, 220, 9), (860, 420, 10), (170, 330, 10), (600, 160, 9), (380, 600, 10)]


def glow():
    light = scenery.Light(W, H)
    rnd = random.Random(831)
    # Glints on the pool.
    pen = MaskPen(W, H)
    cx, cy, rx, ry = POOL
    for _ in range(160):
        a, d = rnd.uniform(0, 2 * math.pi), math.sqrt(rnd.random()) * 0.9
        x, y = cx + math.cos(a) * rx * d, cy + math.sin(a) * ry * d
        length = rnd.uniform(4, 12)
        pen.ctx.set_source_rgba(0, 0, 0, rnd.uniform(0.3, 0.9))
        pen.ctx.set_line_width(rnd.uniform(0.9, 1.6))
        pen.ctx.move_to(x - length / 2, y)
        pen.ctx.line_to(x + length / 2, y)
        pen.ctx.stroke()
    glints = pen.array()
    light.add("teal_light", soft(glints, 3.0, 1.5), 0.25)
    light.add("spirit", glints, 0.35)
    # The wisps and their reflections.
    for x, y, r in WISPS:
        light.glow("spirit_glow", x, y, r * 2.6, strength=0.45, core=0.8, core_colour="spirit")
        light.glow("teal_light", x, y + r * 2.5, r * 1.6, strength=0.12)
    # Pale fungus on the roots.
    for willow in WILLOWS:
        r2 = random.Random(willow[3] + 500)
        prints = footprints(willow)[1:]
        for _ in range(4):
            fx, fy, frx, _fry = r2.choice(prints)
            light.glow(palette.mix("spirit", "bile", 0.4), fx + r2.uniform(-frx, frx) * 0.5,
                       fy, 5.0, strength=0.35, core=0.7, core_colour="spirit")
    return light.surface()


# ---------------------------------------------------------------------------------------------
# In front: willow fronds, mist


def fronds():
    surface, ctx = draw.canvas(W, H)
    rnd = random.Random(841)
    for count, fill, rim_strength in ((90, palette.mix("moss_deep", "ink", 0.4), 0.3),
                                      (110, palette.mix("moss_dark", "teal_dark", 0.4), 0.6)):
        pen = MaskPen(W, H)
        for _ in range(count):
            side = rnd.random()
            if side < 0.5:  # hanging down from the top edge and the upper corners
                x, y = rnd.uniform(-30, W + 30), -10
                reach = rnd.uniform(30, 90) * (1.6 if x < 200 or x > W - 200 else 1.0)
                angle = math.pi / 2 + rnd.uniform(-0.35, 0.35)
            elif side < 0.75:
                x, y = rnd.choice((-12, W + 12)), rnd.uniform(0, H)
                reach = rnd.uniform(24, 64)
                angle = (0.0 if x < 0 else math.pi) + rnd.uniform(-0.3, 0.6)
            else:
                x, y = rnd.uniform(0, W), H + 12
                reach = rnd.uniform(20, 50)
                angle = -math.pi / 2 + rnd.uniform(-0.5, 0.5)
            scenery.blade(pen.ctx, x, y, reach, angle, rnd.uniform(5, 10),
                          bend=rnd.uniform(-0.3, 0.3), droop=rnd.uniform(0.0, 0.3))
            pen.ctx.fill()
        m = soft(pen.array(), 0.4)
        draw.paint_mask(ctx, "ink", scenery.grow(m, 2.0))
        draw.paint_mask(ctx, fill, m)
        draw.paint_mask(ctx, palette.mix("moss", "spirit", 0.35),
                        soft(scenery.rim(m, -1, -2), 0.6) * rim_strength)
    return surface


def mist():
    surface, ctx = draw.canvas(W, H)
    ys = np.arange(H, dtype=np.float32)[:, None] + 0.5
    xs = np.arange(W, dtype=np.float32)[None, :] + 0.5
    edge = np.minimum(np.minimum(xs, W - xs) / 240.0, np.minimum(ys, H - ys) / 190.0)
    edge = np.clip(1.0 - edge, 0.0, 1.0) ** 1.5
    curls = np.clip(0.5 + 0.9 * _noise_field(851, 150.0), 0, 1)
    alpha = np.clip(edge * curls * 0.45, 0, 0.45)
    rgb = scenery.ramp([(0, palette.mix("haze", "chill_violet", 0.35)),
                        (1, palette.mix("haze", "teal_dark", 0.45))],
                       ys.repeat(W, axis=1) / H)
    out = scenery.rgba_surface(rgb, alpha)
    ctx.set_source_surface(out, 0, 0)
    ctx.paint()
    return surface


def dust_lines():
    """The dust settings: cold glowing specks and seed fluff, drifting slowly up through the
    still night air and hanging longer than the marsh's."""
    return ["Cold glowing specks drifting up through the hollow.", "#DATA", "dust_marsh",
            "DRIFT X = 0.08", "DRIFT Y = -0.2", "PUSH STRENGTH = 8.0", "PUSH DECAY = 0.6",
            "PUSH RADIUS = 110.0", "DAMPING = 0.2", "PARTICLES PER UNIT = 20", "FADE = 0.972"]


def build(out):
    out.text("data/gameDetail/effectDust/%s.txt" % DUST, formats.made_by(dust_lines(), __file__))
    out.plain(LAYER + "pool", pool())
    out.plain(LAYER + "willows", willows())
    out.plain(LAYER + "glow", glow())
    out.plain(LAYER + "fronds", fronds())
    out.plain(LAYER + "mist", mist())
    out.text("data/gameDetail/field/%s.txt" % NAME, formats.made_by(field_lines(), __file__))
    out.text("data/gameDetail/field/%s.matData" % NAME, reedmoor.grid_lines(wall_grid()))
