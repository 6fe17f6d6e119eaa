"""Stage 1's field, the Reed Maze: a still marsh seen from above at dusk, with islands of reeds
that the creatures must walk round.

    back 0  field_stage1_reedmoor_water    opaque: dark water, mud banks in the corners, lily
                                           pads and lotus flowers, floating leaves
    back 1  field_stage1_reedmoor_reeds    the reed islands, drawn exactly over the wall cells
    back 2  field_stage1_reedmoor_shimmer  additive: glints on the water, lotus glow, fireflies
                                           over the reeds (the game pulses it)
    front 0 field_stage1_reedmoor_reedTips reed tips leaning in over the screen's edges
    front 1 field_stage1_reedmoor_mist     a thin mist drifting round the edges

The islands (ISLANDS) are the one source of both the wall grid (stage1_reedmoor.matData, 128 x
96 cells of 8 px, 1 = reeds) and the reed clumps of back 1, so what the player sees is what
the creatures bump into. Three lanes across the water stay clear of every island for the eels,
which glide straight and would stick against a wall in their way (EEL_LANES); the middle of the
screen, where tavik starts, is open water.

The view is a storybook three-quarter view from the south: round things are a little squashed
up and down (SQUASH) and reeds lean up the screen from their roots.
"""

import math
import random

import cairo
import numpy as np

import draw
import formats
import palette
import scenery
from draw import Look, Shape
from scenery import MaskPen, soft

W, H = 1024, 768
CELL = 8
COLUMNS, ROWS = W // CELL, H // CELL
SQUASH = 0.8  # height over width of a round thing lying on the water
NAME = "stage1_reedmoor"
LAYER = "field_" + NAME + "_"

# The reed islands: name, footprint ellipses (centre x, centre y, radius x, radius y) whose union
# is the island, and a seed for its reeds. A wall cell is one whose centre lies in a footprint.
ISLANDS = [
    ("northWest", [(196, 150, 62, 32), (240, 168, 40, 26), (148, 136, 30, 20)], 11),
    ("north", [(656, 104, 54, 28), (702, 118, 34, 22)], 12),
    ("northEast", [(872, 196, 50, 34), (906, 176, 30, 22)], 13),
    ("southWest", [(188, 600, 64, 36), (232, 624, 40, 24)], 14),
    ("south", [(372, 690, 52, 26)], 15),
    ("southEast", [(820, 606, 66, 38), (770, 628, 34, 22)], 16),
    ("southMiddle", [(644, 700, 42, 22)], 17),
]

# Bands of open water the eels swim along: (axis, centre, half width). 'y' lanes run across the
# screen at that height, 'x' lanes down it at that column. The half width leaves room for the
# spawn spread, an eel's radius and a little drift from being jostled.
EEL_LANES = [("y", 300, 46), ("y", 470, 46), ("x", 512, 46)]

# Where tavik starts and the stage opens: no reeds within this radius of the middle.
CLEARING = (512, 384, 170)

LAYERS = [  # (name, group 0 back / 1 front, slot, blend 1 alpha / 2 add, phase speed, phase)
    (LAYER + "water", 0, 0, 1, 0.0, 0.0),
    (LAYER + "reeds", 0, 1, 1, 0.0, 0.0),
    (LAYER + "shimmer", 0, 2, 2, 0.012, 0.0),
    (LAYER + "reedTips", 1, 0, 1, 0.0, 0.0),
    (LAYER + "mist", 1, 1, 1, 0.004, 0.6),
]
SHIMMER_SLOT = 2  # back layer the stage scripts pulse faster or slower
DUST = "marsh_motes"
FLASH = (12, 255, 236, 196, 2)  # step, red, green, blue, blend: a warm additive flash

SHEET_NOTES = {
    LAYER + "water": {"role": "back 0"},
    LAYER + "reeds": {"role": "back 1 (the wall grid's islands)"},
    LAYER + "shimmer": {"role": "back 2, additive, pulses"},
    LAYER + "reedTips": {"role": "front 0"},
    LAYER + "mist": {"role": "front 1, breathes"},
}
SHEET_NOTES[LAYER + "water"]["stack"] = [
    (LAYER + "water", "over"), (LAYER + "reeds", "over"), (LAYER + "shimmer", "add"),
    (LAYER + "reedTips", "over"), (LAYER + "mist", "over")]


# ---------------------------------------------------------------------------------------------
# The wall grid


def cells_under(ellipses):
    """A wall grid (rows of columns) with 1 in each cell whose centre lies in an ellipse
    (centre x, centre y, radius x, radius y)."""
    grid = np.zeros((ROWS, COLUMNS), np.int32)
    ys = (np.arange(ROWS) * CELL + CELL / 2.0)[:, None]
    xs = (np.arange(COLUMNS) * CELL + CELL / 2.0)[None, :]
    for cx, cy, rx, ry in ellipses:
        grid[((xs - cx) / rx) ** 2 + ((ys - cy) / ry) ** 2 <= 1.0] = 1
    return grid


def wall_grid():
    """The 96 x 128 wall grid (rows of columns): 1 where an island's reeds stand."""
    return cells_under([e for _name, ellipses, _seed in ISLANDS for e in ellipses])


def grid_lines(grid):
    return [",".join(str(int(v)) for v in row) for row in grid]


def layer_file(intro, layers, dust, flash):
    """A field's layer file: a line about it, its layers (LAYERS), its dust and its flash."""
    lines = [intro]
    for name, group, slot, blend, speed, phase in layers:
        lines += ["#LAYER_DATA", "GROUP (0 BACK, 1 FRONT) = %d" % group, "SLOT = %d" % slot, name,
                  "BLEND (1 ALPHA, 2 ADD) = %d" % blend, "PHASE SPEED = %g" % speed,
                  "PHASE = %g" % phase]
    step, r, g, b, blend = flash
    lines += ["#EFFECTDUST_DATA", dust,
              "#TOP_FLASH_DATA", "STEP = %d" % step, "RED = %d" % r, "GREEN = %d" % g,
              "BLUE = %d" % b, "BLEND (1 ALPHA, 2 ADD) = %d" % blend]
    return lines


def field_lines():
    """The field's layer file."""
    return layer_file("The Reed Maze: still water at dusk, islands of reeds, lily pads and "
                      "fireflies.", LAYERS, DUST, FLASH)


# ---------------------------------------------------------------------------------------------
# Water


def _noise_field(seed, scale, w=W, h=H):
    """Smooth 2-D noise in about -1..1 with features about scale pixels across."""
    rng = np.random.default_rng(seed)
    small = rng.random((h // 4 + 8, w // 4 + 8), dtype=np.float32)
    small = soft(small, scale / 4.0)[4:-4, 4:-4]
    # soft() works on coverage (0 and up), so the field is blurred before it is centred.
    big = soft(np.repeat(np.repeat(small, 4, axis=0), 4, axis=1)[:h, :w], 3.0)
    return (big - big.mean()) / (3.0 * big.std() + 1e-6)


def _island_mask(grow=0.0):
    pen = MaskPen(W, H)
    for _name, ellipses, _seed in ISLANDS:
        for cx, cy, rx, ry in ellipses:
            pen.shape(Shape.ellipse(cx, cy, rx + grow, ry + grow))
    return pen.array()


# Mud banks lying into the water from the corners and edges: (centre x, centre y, radius x,
# radius y, seed); units walk over them like the rest of the field.
BANKS = [(-30, -20, 180, 100, 1), (W + 20, 40, 150, 90, 2), (-40, H + 10, 200, 110, 3),
         (W + 30, H + 20, 190, 120, 4), (520, H + 40, 150, 60, 5)]

# Lily pads: (x, y, radius, notch angle in degrees, lotus on it).
PADS = [(330, 420, 22, 40, True), (360, 448, 14, 200, False), (300, 262, 18, 120, False),
        (720, 300, 20, 300, True), (748, 322, 12, 80, False), (560, 220, 16, 10, False),
        (452, 560, 24, 160, False), (486, 590, 13, 260, True), (86, 420, 20, 70, False),
        (950, 430, 22, 250, True), (928, 458, 13, 20, False), (640, 520, 15, 330, False),
        (110, 300, 14, 100, False), (980, 300, 16, 190, False), (258, 700, 14, 60, False),
        (712, 160, 12, 240, False), (400, 110, 18, 300, True), (880, 700, 14, 150, False)]

# Floating leaves: (x, y, length, angle in degrees).
LEAVES = [(420, 330, 9, 30), (612, 440, 8, 140), (560, 300, 7, 260), (270, 500, 9, 200),
          (800, 470, 8, 80), (150, 380, 7, 320), (880, 340, 9, 10), (470, 250, 7, 100),
          (690, 620, 8, 220), (340, 600, 7, 300)]


def _bank_shape(cx, cy, rx, ry, seed):
    rnd = random.Random(seed)
    wob = [(rnd.uniform(-0.08, 0.08), rnd.uniform(0, 6.28)) for _ in range(5)]
    pts = []
    for i in range(72):
        a = 2 * math.pi * i / 72
        k = 1.0 + sum(w * math.sin((j + 2) * a + p) for j, (w, p) in enumerate(wob))
        pts.append((cx + math.cos(a) * rx * k, cy + math.sin(a) * ry * k))
    return Shape.polygon(pts)


def lily_pad(ctx, x, y, r, notch, seed):
    """A lily pad seen from above and a little south: a squashed round leaf with a notch, ink
    rim, veins and a pale edge where the dusk catches it."""
    rnd = random.Random(seed)
    a = math.radians(notch)
    ry = r * SQUASH

    def build(c):
        c.save()
        c.translate(x, y)
        c.scale(r, ry)
        c.move_to(0.06 * math.cos(a + math.pi), 0.06 * math.sin(a + math.pi))
        c.arc(0, 0, 1, a + 0.3, a - 0.3 + 2 * math.pi)
        c.restore()
        c.close_path()

    pad = Shape.from_path(build)
    shadow = draw.mask_of(ctx, pad.translated(2.0, 3.0), grow=1.5)
    draw.paint_mask(ctx, "teal_deep", soft(shadow, 2.5) * 0.7)
    fill = draw.paint(ctx, pad, Look(fill=[(0, "moss_light"), (0.5, "moss"), (1, "moss_dark")],
                                     outline_width=1.8, highlight=palette.mix("moss_light",
                                                                              "cream", 0.5),
                                     highlight_offset=(0.8, 1.0)))
    ctx.save()
    ctx.set_line_width(0.9)
    draw.set_colour(ctx, "moss_dark", 0.55)
    for k in range(7):
        b = a + 0.6 + k * (2 * math.pi - 1.2) / 6 + rnd.uniform(-0.08, 0.08)
        ctx.move_to(x, y)
        ctx.line_to(x + math.cos(b) * r * 0.8, y + math.sin(b) * ry * 0.8)
    ctx.stroke()
    ctx.restore()
    del fill


def lotus_top(ctx, x, y, r):
    """A lotus flower seen from above: two rings of pointed petals round a golden heart."""
    for ring, (count, reach, turn, fill) in enumerate((
            (8, 1.0, 0.0, [(0, "peach_light"), (1, palette.mix("peach", "rose", 0.5))]),
            (6, 0.68, 0.4, [(0, "bone"), (1, "peach_light")]))):
        petals = []
        for k in range(count):
            ang = turn + 2 * math.pi * k / count
            petals.append(_petal(x, y, ang, r * reach, r * 0.32 * reach))
        draw.paint(ctx, Shape.union(*petals), Look(fill=fill, outline_width=1.4,
                                                   highlight="white_glint",
                                                   highlight_offset=(0.5, 0.6)))
    draw.paint(ctx, Shape.ellipse(x, y, r * 0.26, r * 0.26 * SQUASH),
               Look(fill=[(0, "gold_light"), (1, "gold")], outline_width=1.0, highlight=None))


def _petal(x, y, angle, length, width):
    dx, dy = math.cos(angle), math.sin(angle) * SQUASH
    nx, ny = -math.sin(angle) * SQUASH, math.cos(angle)
    tip = (x + dx * length, y + dy * length)
    return Shape.from_path(lambda c: (
        c.move_to(x, y),
        c.curve_to(x + nx * width + dx * length * 0.4, y + ny * width * SQUASH + dy * length * 0.4,
                   tip[0] + nx * width * 0.3 - dx * length * 0.15,
                   tip[1] + ny * width * 0.3 * SQUASH - dy * length * 0.15, tip[0], tip[1]),
        c.curve_to(tip[0] - nx * width * 0.3 - dx * length * 0.15,
                   tip[1] - ny * width * 0.3 * SQUASH - dy * length * 0.15,
                   x - nx * width + dx * length * 0.4, y - ny * width * SQUASH + dy * length * 0.4,
                   x, y),
        c.close_path()))


def water():
    ys = np.arange(H, dtype=np.float32)[:, None]
    xs = np.arange(W, dtype=np.float32)[None, :]
    depth = _noise_field(701, 220.0)
    # Shallower (lighter) round the islands and the banks, deepest in the open.
    near = soft(_island_mask(26.0), 40.0)
    banks = MaskPen(W, H)
    for cx, cy, rx, ry, seed in BANKS:
        banks.shape(_bank_shape(cx, cy, rx + 40, ry + 40, seed))
    near = np.maximum(near, soft(banks.array(), 50.0))
    t = np.clip(0.5 + 0.5 * depth - 0.6 * near, 0.0, 1.0)
    rgb = scenery.ramp([(0.0, palette.mix("teal", "teal_dark", 0.45)), (0.45, "teal_dark"),
                        (1.0, palette.mix("teal_deep", "dusk_violet", 0.35))], t)
    # The dusk sky mirrored in broad, soft patches of rose and peach.
    sheen = np.clip(_noise_field(702, 300.0) * 1.6 - 0.35, 0.0, 1.0) * 0.22
    rose = scenery.colour_array(palette.mix("dusk_rose", "peach", 0.3))
    rgb = rgb * (1 - sheen[:, :, None]) + rose[None, None, :] * sheen[:, :, None]
    # Long faint ripples lying across the water.
    ripple = np.sin(ys * 0.21 + _noise_field(703, 120.0) * 14.0 + xs * 0.006)
    patches = np.clip(_noise_field(707, 160.0) * 1.5 + 0.2, 0, 1)
    lines = np.clip((ripple - 0.88) / 0.12, 0, 1) * patches * 0.12
    light = scenery.colour_array(palette.mix("teal_light", "cream", 0.3))
    rgb = rgb * (1 - lines[:, :, None]) + light[None, None, :] * lines[:, :, None]
    surface = scenery.rgba_surface(rgb, np.ones((H, W), np.float32))
    ctx = scenery_context(surface)

    # A dark ring of mud and shadow in the water round each island, under its reeds.
    ring = soft(_island_mask(10.0), 10.0)
    draw.paint_mask(ctx, "teal_deep", np.clip(ring * 1.4, 0, 1) * 0.55)

    # Mud banks: ink rim, brown mud with a mossy fringe, pebbles.
    bank_mask = np.zeros((H, W), np.float32)
    for cx, cy, rx, ry, seed in BANKS:
        bank_mask = np.maximum(bank_mask, draw.mask_of(ctx, _bank_shape(cx, cy, rx, ry, seed)))
    draw.paint_mask(ctx, "teal_deep", soft(scenery.shifted(bank_mask, 3, 5), 5.0) * 0.5)
    draw.paint_mask(ctx, "ink", scenery.grow(bank_mask, 2.5))
    mud = draw.vertical_gradient(0, H, [(0, palette.mix("wood_dark", "moss_dark", 0.3)),
                                        (1, palette.mix("wood_dark", "ink", 0.25))])
    draw.paint_mask(ctx, mud, bank_mask)
    speckle = np.clip(_noise_field(704, 30.0) * 2.0, 0, 1)
    draw.paint_mask(ctx, palette.mix("wood", "moss_dark", 0.4), speckle * bank_mask * 0.5)
    fringe = np.clip(bank_mask - scenery.shifted(bank_mask, -3, -3), 0, 1)
    fringe[:4, :] = fringe[-4:, :] = 0  # the bank runs on past the screen's edge
    fringe[:, :4] = fringe[:, -4:] = 0
    draw.paint_mask(ctx, palette.mix("moss_light", "peach_light", 0.3), soft(fringe, 1.0) * 0.8)
    rnd = random.Random(705)
    for cx, cy, rx, ry, _seed in BANKS:
        for _ in range(7):
            a = rnd.uniform(0, 2 * math.pi)
            d = rnd.uniform(0.2, 0.8)
            px, py = cx + math.cos(a) * rx * d, cy + math.sin(a) * ry * d
            if not (6 < px < W - 6 and 6 < py < H - 6):
                continue
            pr = rnd.uniform(3.0, 6.0)
            draw.paint(ctx, Shape.ellipse(px, py, pr, pr * 0.7),
                       Look(fill=[(0, palette.mix("bone_lip", "haze", 0.4)),
                                  (1, palette.mix("ink_faint", "dusk_violet", 0.4))],
                            outline_width=1.2, highlight=None))

    # Floating leaves, then the pads and their flowers.
    for x, y, length, angle in LEAVES:
        leaf = Shape.ellipse(x, y, length, length * 0.38).rotated(math.radians(angle), (x, y))
        draw.paint(ctx, leaf, Look(fill=[(0, palette.mix("gold", "wood_light", 0.5)),
                                         (1, "amber")], outline_width=1.2, highlight=None))
    for i, (x, y, r, notch, flower) in enumerate(sorted(PADS, key=lambda p: p[1])):
        lily_pad(ctx, x, y, r, notch, seed=720 + i)
        if flower:
            lotus_top(ctx, x + r * 0.1, y - r * 0.1, r * 0.55)
    scenery.dither(surface, 706)
    return surface


def scenery_context(surface):
    ctx = cairo.Context(surface)
    ctx.set_line_join(cairo.LINE_JOIN_ROUND)
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    return ctx


# ---------------------------------------------------------------------------------------------
# The reed islands


def _clump_blades(ellipses, seed):
    """The blades of one island as (root x, root y, length, angle, width, bend, mace):
    rooted all over the footprint, leaning up the screen, the middle ones tallest."""
    rnd = random.Random(seed)
    blades = []
    area = sum(math.pi * rx * ry for _cx, _cy, rx, ry in ellipses)
    count = int(area / 28.0)
    for _ in range(count):
        cx, cy, rx, ry = rnd.choice(ellipses)
        a = rnd.uniform(0, 2 * math.pi)
        d = math.sqrt(rnd.random()) * 0.92
        x, y = cx + math.cos(a) * rx * d, cy + math.sin(a) * ry * d
        middle = 1.0 - d
        length = (12 + 26 * middle) * rnd.uniform(0.7, 1.15)
        # Lean outwards from the middle and up the screen.
        out = (x - cx) / rx
        angle = -math.pi / 2 + out * 0.55 + rnd.uniform(-0.25, 0.25)
        mace = rnd.random() < 0.07 and middle > 0.3
        blades.append((x, y, length, angle, rnd.uniform(3.0, 5.0), rnd.uniform(-0.25, 0.25),
                       mace))
    blades.sort(key=lambda b: b[1])
    return blades


def reeds():
    surface, ctx = draw.canvas(W, H)
    base = _island_mask(5.0)
    # Shadows cast down-right onto the water.
    draw.paint_mask(ctx, "teal_deep", soft(scenery.shifted(base, 6, 8), 6.0) * 0.6)
    draw.paint_mask(ctx, "ink", scenery.grow(base, 2.5))
    draw.paint_mask(ctx, draw.vertical_gradient(0, H, [
        (0, palette.mix("moss_deep", "wood_dark", 0.4)),
        (1, palette.mix("moss_deep", "ink", 0.3))]), base)
    # The reeds in two passes: the back half of each island darker, the front half lit.
    for front in (False, True):
        blades_pen = MaskPen(W, H)
        maces = []
        for _name, ellipses, seed in ISLANDS:
            cy_mid = sum(e[1] for e in ellipses) / len(ellipses)
            for x, y, length, angle, width, bend, mace in _clump_blades(ellipses, seed):
                if (y >= cy_mid) != front:
                    continue
                tip = scenery.blade(blades_pen.ctx, x, y, length, angle, width, bend=bend)
                blades_pen.ctx.fill()
                if mace:
                    maces.append((x, y, tip))
        m = blades_pen.array()
        draw.paint_mask(ctx, "ink", np.clip(scenery.grow(m, 1.4) - m, 0, 1))
        if front:
            fill = draw.vertical_gradient(0, H, [(0, "moss_light"), (1, "moss")])
            rim_colour = palette.mix("moss_light", "cream", 0.55)
        else:
            fill = draw.vertical_gradient(0, H, [(0, "moss"), (1, "moss_dark")])
            rim_colour = palette.mix("moss_light", "peach_light", 0.25)
        draw.paint_mask(ctx, fill, m)
        # Blades lower down the picture are darker at their roots.
        draw.paint_mask(ctx, "moss_deep", m * np.clip(base * 0.6, 0, 1) * 0.55)
        draw.paint_mask(ctx, rim_colour, soft(scenery.rim(m, -1, -1), 0.5) * 0.85)
        for x, y, (tx, ty) in maces:
            ctx.save()
            draw.set_colour(ctx, "ink")
            ctx.set_line_width(2.6)
            ctx.move_to(x, y)
            ctx.line_to(tx, ty)
            ctx.stroke()
            ctx.restore()
            ang = math.atan2(ty - y, tx - x)
            head = Shape.ellipse(0, 0, 6.0, 2.6).rotated(ang).translated(
                tx - math.cos(ang) * 4, ty - math.sin(ang) * 4)
            draw.paint(ctx, head, Look(fill=[(0, "wood"), (1, "wood_dark")], outline_width=1.4,
                                       highlight=palette.mix("wood_light", "peach_light", 0.5),
                                       highlight_offset=(0.6, 0.8)))
    return surface


# ---------------------------------------------------------------------------------------------
# Light on the water (additive)


def shimmer():
    light = scenery.Light(W, H)
    rnd = random.Random(731)
    walls = soft(_island_mask(14.0), 4.0)
    open_water = 1.0 - np.clip(walls * 2, 0, 1)
    # Short glints lying across the open water.
    dashes = MaskPen(W, H)
    for _ in range(260):
        x, y = rnd.uniform(10, W - 10), rnd.uniform(10, H - 10)
        length = rnd.uniform(4, 14)
        dashes.ctx.set_source_rgba(0, 0, 0, rnd.uniform(0.3, 0.9))
        dashes.ctx.set_line_width(rnd.uniform(0.9, 1.8))
        dashes.ctx.move_to(x - length / 2, y)
        dashes.ctx.line_to(x + length / 2, y + rnd.uniform(-0.6, 0.6))
        dashes.ctx.stroke()
    d = dashes.array() * open_water
    light.add("teal_light", soft(d, 3.0, 1.5), 0.35)
    light.add(palette.mix("white_glint", "teal_light", 0.4), d, 0.45)
    # The lotus flowers glow softly.
    for x, y, r, _notch, flower in PADS:
        if flower:
            light.glow("glow_warm", x, y, r * 2.2, strength=0.28, core=0.3)
    # Rings of light round the islands' feet.
    edge = np.clip(scenery.grow(_island_mask(9.0), 2.0) - _island_mask(9.0), 0, 1)
    light.add("teal_light", soft(edge, 1.5), 0.18)
    # Fireflies hanging over the reeds and drifting over the water.
    for _name, ellipses, seed in ISLANDS:
        r2 = random.Random(seed + 900)
        cx, cy, rx, ry = ellipses[0]
        for _ in range(3):
            fx = cx + r2.uniform(-rx, rx)
            fy = cy - r2.uniform(10, 50)
            light.glow("gold_light", fx, fy, 9.0, strength=0.35, core=0.9,
                       core_colour="white_glint")
    for _ in range(14):
        x, y = rnd.uniform(40, W - 40), rnd.uniform(40, H - 40)
        light.glow("gold_light", x, y, 7.0, strength=0.25, core=0.7, core_colour="white_glint")
    return light.surface()


# ---------------------------------------------------------------------------------------------
# In front: reed tips at the edges, mist


def _edge_blades(pen, rnd, count, corner_share):
    """Blades rooted just off the screen's edges, leaning in towards the middle; a share of
    them crowd the corners, longer there."""
    maces = []
    for _ in range(count):
        if rnd.random() < corner_share:
            cx, cy = rnd.choice(((0, 0), (W, 0), (0, H), (W, H)))
            x, y = cx + rnd.uniform(-40, 40), cy + rnd.uniform(-40, 40)
            reach = rnd.uniform(70, 170)
        else:
            side = rnd.choice(("left", "right", "top", "bottom"))
            if side in ("left", "right"):
                x, y = (-14 if side == "left" else W + 14), rnd.uniform(0, H)
                reach = rnd.uniform(28, 72)
            else:
                x, y = rnd.uniform(0, W), (-14 if side == "top" else H + 14)
                reach = rnd.uniform(24, 60)
        angle = math.atan2(H / 2 - y, W / 2 - x) + rnd.uniform(-0.5, 0.5)
        tip = scenery.blade(pen.ctx, x, y, reach, angle, rnd.uniform(7, 14),
                            bend=rnd.uniform(-0.3, 0.3), droop=rnd.uniform(0.0, 0.25))
        pen.ctx.fill()
        if rnd.random() < 0.07:
            maces.append(tip)
    return maces


def reed_tips():
    surface, ctx = draw.canvas(W, H)
    rnd = random.Random(741)
    for count, fill, rim_strength in ((110, palette.mix("moss_deep", "ink", 0.35), 0.4),
                                      (120, palette.mix("moss_dark", "moss_deep", 0.4), 0.8)):
        pen = MaskPen(W, H)
        maces = _edge_blades(pen, rnd, count, 0.45)
        m = soft(pen.array(), 0.4)
        draw.paint_mask(ctx, "ink", scenery.grow(m, 2.0))
        draw.paint_mask(ctx, fill, m)
        draw.paint_mask(ctx, palette.mix("moss", "peach_light", 0.25),
                        soft(scenery.rim(m, -1, -2), 0.6) * rim_strength)
        for tx, ty in maces:
            draw.paint(ctx, Shape.ellipse(tx, ty, 4.0, 9.0),
                       Look(fill=[(0, "wood"), (1, "wood_dark")], outline_width=1.8,
                            highlight=None))
    return surface


def mist():
    surface, ctx = draw.canvas(W, H)
    ys = np.arange(H, dtype=np.float32)[:, None] + 0.5
    xs = np.arange(W, dtype=np.float32)[None, :] + 0.5
    # Thickest at the edges of the screen, thinning to almost nothing over the middle.
    edge = np.minimum(np.minimum(xs, W - xs) / 260.0, np.minimum(ys, H - ys) / 200.0)
    edge = np.clip(1.0 - edge, 0.0, 1.0) ** 1.6
    wisps = np.clip(0.55 + 0.9 * _noise_field(751, 160.0), 0, 1)
    alpha = np.clip(edge * wisps * 0.42, 0, 0.42)
    rgb = scenery.ramp([(0, palette.mix("haze", "bone", 0.5)), (1, palette.mix("haze",
                                                                              "teal_light",
                                                                              0.4))],
                       ys.repeat(W, axis=1) / H)
    out = scenery.rgba_surface(rgb, alpha)
    ctx.set_source_surface(out, 0, 0)
    ctx.paint()
    return surface


# ---------------------------------------------------------------------------------------------
# Build


def build(out):
    out.plain(LAYER + "water", water())
    out.plain(LAYER + "reeds", reeds())
    out.plain(LAYER + "shimmer", shimmer())
    out.plain(LAYER + "reedTips", reed_tips())
    out.plain(LAYER + "mist", mist())
    out.text("data/gameDetail/field/%s.txt" % NAME, formats.made_by(field_lines(), __file__))
    out.text("data/gameDetail/field/%s.matData" % NAME, grid_lines(wall_grid()))
