"""What the heroes and the creatures shoot: the bullets' animations, the weapons' marks and the
little effects at the muzzle and where a shot lands. The weapon and bullet files that use them
are written by arsenal_data.py.

Bullets are drawn centred and pointing along +x (the game turns them to their heading, except
the beetle's glob, which it draws upright). The heroes' shots are warm (cream, gold, peach,
rose); the creatures' are cold or sickly (a violet water bolt, a yellow-green glob), thickly
outlined so they stand out on the water and the reeds.

    bullet_needle      4 x 32x32  a slim gold thorn with a warm glint running along it
    bullet_reedLance   4 x 72x72  a reed spear, cream point, a warm shimmer down the shaft
    bullet_blastSeed   6 x 32x32  a ribbed seed pod turning over, glowing hotter
    bullet_seedBlast   6 x 88x88  the pod's burst: a warm ring of light spreading and thinning
                                  (the game also grows it to twice its size as it plays)
    bullet_petal       4 x 32x32  a rose petal fluttering
    bullet_wispMote    4 x 48x48  a gold-peach wisp of light with a short flickering tail
    bullet_sporePod    4 x 32x32  a cream puffball, breathing
    bullet_sporelet    4 x 24x24  a small glowing gold spore
    bullet_eelSpit     4 x 32x32  a cold violet water bolt, wobbling
    bullet_beetleGlob  4 x 32x32  a wobbling yellow-green glob

    itemMarks          8 cells 32x32 (4 x 2): one mark per weapon, in arsenal_data.WEAPONS order

Effects (fade by their last frame; muzzle flashes are round, since the game turns them to the
shooter's heading, not the shot's):

    effect_muzzleWarm   5 x 32x32  a small warm flash
    effect_muzzlePetal  5 x 40x40  a twirl of tiny petals
    effect_muzzleWisp   5 x 40x40  a soft gold bloom
    effect_muzzleSpit   5 x 32x32  a small cold splash ring
    effect_muzzleGlob   5 x 32x32  a small sickly puff
    effect_seedBurst    8 x 96x96  a flash and husk pieces flying
    effect_petalHit     6 x 48x48  petals scattering
    effect_wispHit      6 x 48x48  a warm pop and ring
    effect_sporeBurst   7 x 64x64  a puff of spores
    effect_spitSplash   6 x 48x48  cold violet droplets
    effect_globSplat    6 x 48x48  a yellow-green splat
"""

import math
import random

import numpy as np

import draw
import palette
import scenery
from draw import Look, Shape
from effects_gfx import write_strip
from scenery import ease_out, radial, ring, soft

# name: (frames, size, ticks, loop)
BULLETS = {
    "bullet_needle": (4, 32, 2, 1),
    "bullet_reedLance": (4, 72, 3, 1),
    "bullet_blastSeed": (6, 32, 3, 1),
    "bullet_seedBlast": (6, 88, 3, 4),
    "bullet_petal": (4, 32, 4, 1),
    "bullet_wispMote": (4, 48, 3, 1),
    "bullet_sporePod": (4, 32, 4, 1),
    "bullet_sporelet": (4, 24, 3, 1),
    "bullet_eelSpit": (4, 32, 4, 1),
    "bullet_beetleGlob": (4, 32, 5, 1),
}

# name: (frames, size, ticks); all hold their last frame
EFFECTS = {
    "effect_muzzleWarm": (5, 32, 2),
    "effect_muzzlePetal": (5, 40, 2),
    "effect_muzzleWisp": (5, 40, 2),
    "effect_muzzleSpit": (5, 32, 2),
    "effect_muzzleGlob": (5, 32, 2),
    "effect_seedBurst": (8, 96, 2),
    "effect_petalHit": (6, 48, 2),
    "effect_wispHit": (6, 48, 2),
    "effect_sporeBurst": (7, 64, 3),
    "effect_spitSplash": (6, 48, 3),
    "effect_globSplat": (6, 48, 3),
}

MARKS = "itemMarks"
MARK_CELL = 32
MARK_COLUMNS = 4
# The marks in cell order (the weapons' #EXTRA_DATA_ITEM_MARK numbers).
MARK_ORDER = ["needleStream", "reedLance", "blastSeed", "petalFan", "homingWisp",
              "sporeSplitter", "eelSpit", "beetleGlob", "toadBubble", "shadeChill"]

SHEET_NOTES = {name: {"backdrop": "teal"} for name in BULLETS}
SHEET_NOTES[MARKS] = {"backdrop": "wood"}

WARM_GLOW = "glow_warm"


def _petal(cx, cy, length, width, angle):
    """A petal pointing along angle from (cx, cy): round at its outer end, pinched in."""
    ca, sa = math.cos(angle), math.sin(angle)

    def at(u, v):
        return cx + u * ca - v * sa, cy + u * sa + v * ca

    return Shape.from_path(lambda c: (
        c.move_to(*at(-length / 2, 0)),
        c.curve_to(*at(-length * 0.2, -width), *at(length * 0.45, -width), *at(length / 2, 0)),
        c.curve_to(*at(length * 0.45, width), *at(-length * 0.2, width), *at(-length / 2, 0)),
        c.close_path()))


def _drop(cx, cy, length, radius, angle=0.0):
    """A droplet: round head at (cx, cy), tail streaming back along -angle."""
    ca, sa = math.cos(angle), math.sin(angle)

    def at(u, v):
        return cx + u * ca - v * sa, cy + u * sa + v * ca

    return Shape.from_path(lambda c: (
        c.move_to(*at(-length, 0)),
        c.curve_to(*at(-length * 0.5, -radius * 0.5), *at(-radius * 0.2, -radius),
                   *at(0, -radius)),
        c.curve_to(*at(radius * 0.56, -radius), *at(radius, -radius * 0.56), *at(radius, 0)),
        c.curve_to(*at(radius, radius * 0.56), *at(radius * 0.56, radius), *at(0, radius)),
        c.curve_to(*at(-radius * 0.2, radius), *at(-length * 0.5, radius * 0.5),
                   *at(-length, 0)),
        c.close_path()))


# ---------------------------------------------------------------------------------------------
# The heroes' shots


def needle(i, n, size):
    surface, ctx = draw.canvas(size, size)
    c = size / 2.0
    thorn = Shape.from_path(lambda k: (
        k.move_to(c + 8.5, c), k.curve_to(c + 2, c - 1.8, c - 4, c - 2.2, c - 7.5, c - 1.2),
        k.line_to(c - 7.5, c + 1.2), k.curve_to(c - 4, c + 2.2, c + 2, c + 1.8, c + 8.5, c),
        k.close_path()))
    draw.paint(ctx, thorn, Look(fill=[(0, "white_glint"), (0.5, "gold_light"), (1, "gold")],
                                outline_width=1.2, highlight=None, glow=WARM_GLOW,
                                glow_radius=3.0, glow_strength=1.4))
    x = c - 5 + 4.0 * i
    draw.paint_mask(ctx, "white_glint", soft(draw.mask_of(ctx, Shape.circle(x, c - 0.4, 1.3)),
                                             0.6) * draw.mask_of(ctx, thorn))
    return surface


def reed_lance(i, n, size):
    surface, ctx = draw.canvas(size, size)
    c = size / 2.0
    x0, x1 = c - 22, c + 12
    shaft = Shape.rounded_rect(x0, c - 1.8, x1 - x0, 3.6, 1.8)
    point = Shape.from_path(lambda k: (
        k.move_to(c + 23, c), k.curve_to(c + 18, c - 3.5, c + 12, c - 4.5, c + 9, c - 3.2),
        k.line_to(c + 10.5, c), k.line_to(c + 9, c + 3.2),
        k.curve_to(c + 12, c + 4.5, c + 18, c + 3.5, c + 23, c), k.close_path()))
    fletch = Shape.polygon([(x0 + 1, c), (x0 - 4, c - 4.5), (x0 + 5, c - 1.5),
                            (x0 + 5, c + 1.5), (x0 - 4, c + 4.5)])
    whole = Shape.union(shaft, point, fletch)
    draw.glow(ctx, whole, WARM_GLOW, radius=4.0, strength=1.3, grow=1.0)
    draw.paint(ctx, fletch, Look(fill=[(0, "moss_light"), (1, "moss")], outline_width=1.5,
                                 highlight=None))
    draw.paint(ctx, shaft, Look(fill=[(0, "cream"), (1, palette.mix("wood_light", "moss_light",
                                                                      0.4))],
                                outline_width=1.5, highlight=None))
    draw.paint(ctx, point, Look(fill=[(0, "white_glint"), (0.5, "bone"), (1, "gold_light")],
                                outline_width=1.5, highlight=None))
    # Knots in the reed and a shimmer running forward along it.
    for x in (c - 12, c + 1):
        draw.paint_mask(ctx, "wood_dark", draw.mask_of(ctx, Shape.rounded_rect(
            x, c - 1.8, 1.2, 3.6, 0.5)) * 0.8)
    sx = x0 + 6 + (x1 - x0) * i / float(n)
    draw.paint_mask(ctx, "white_glint", soft(draw.mask_of(ctx, Shape.ellipse(sx, c - 0.6, 4, 1)),
                                             0.8) * draw.mask_of(ctx, shaft))
    return surface


def blast_seed(i, n, size):
    surface, ctx = draw.canvas(size, size)
    c = size / 2.0
    t = i / float(n)
    heat = 0.5 + 0.5 * math.sin(2 * math.pi * t)
    turn = 2 * math.pi * t / 2
    pod = Shape.ellipse(c, c, 8.5, 7.0).rotated(turn, (c, c))
    draw.glow(ctx, pod, "peach", radius=4.0, strength=0.9 + 0.6 * heat, grow=1.0)
    m = draw.paint(ctx, pod, Look(fill=[(0, palette.mix("amber", "gold", 0.5)), (1, "wood")],
                                  outline_width=1.8, highlight="gold_light"))
    # Ribs that roll round as the pod turns.
    ribs = scenery.MaskPen(size, size)
    ribs.ctx.set_line_width(1.1)
    for k in range(3):
        a = turn + k * math.pi / 3
        off = 5.5 * math.cos(a + t * 4)
        ribs.ctx.move_to(c + off - 1, c - 7)
        ribs.ctx.curve_to(c + off + 2, c - 2, c + off + 2, c + 2, c + off - 1, c + 7)
    ribs.ctx.stroke()
    draw.paint_mask(ctx, "wood_dark", ribs.array() * m * 0.7)
    draw.paint_mask(ctx, "gold_light", soft(draw.mask_of(ctx, Shape.circle(c, c, 3.0)), 1.5) *
                    m * heat)
    return surface


def seed_blast(i, n, size):
    surface, ctx = draw.canvas(size, size)
    c = size / 2.0
    t = i / float(n - 1)
    d = radial(size, c, c)
    fade = (1.0 - t) ** 1.1
    radius = 10 + 14 * ease_out(t)
    draw.paint_mask(ctx, "peach", np.exp(-(d / (radius + 4)) ** 2) * fade * 0.75)
    draw.paint_mask(ctx, "gold_light", np.exp(-(d / (radius * 0.6)) ** 2) * fade *
                    max(0.0, 1.0 - t * 1.6))
    band = ring(d, radius + 3, 5.0 * (1 - 0.5 * t))
    draw.paint_mask(ctx, "glow_warm", soft(band, 2.0) * fade)
    draw.paint_mask(ctx, "white_glint", band * fade * 0.9)
    # A few sparks riding out on the ring.
    rnd = random.Random(211)
    for k in range(8):
        a = 2 * math.pi * k / 8 + rnd.uniform(-0.2, 0.2)
        r = radius + 5 + rnd.uniform(0, 4)
        draw.sparkle(ctx, c + math.cos(a) * r, c + math.sin(a) * r, 2.6 * (1 - 0.5 * t),
                     colour="gold_light", alpha=fade)
    return surface


def petal(i, n, size):
    surface, ctx = draw.canvas(size, size)
    c = size / 2.0
    flip = math.cos(2 * math.pi * i / n)
    w = 2.6 + 3.0 * abs(flip)
    shape = _petal(c, c, 17.0, w, 0.15 * math.sin(2 * math.pi * i / n))
    fill = [(0, palette.mix("peach_light", "rose", 0.3)), (1, "rose")] if flip >= 0 else \
        [(0, "rose"), (1, "rose_dark")]
    draw.paint(ctx, shape, Look(fill=fill, outline_width=1.2, highlight="peach_light",
                                highlight_offset=(0.5, 0.7), glow=WARM_GLOW, glow_radius=3.5,
                                glow_strength=2.0))
    return surface


def wisp_mote(i, n, size):
    surface, ctx = draw.canvas(size, size)
    c = size / 2.0
    t = i / float(n)
    flick = 1.0 + 0.12 * math.sin(2 * math.pi * t * 2)
    tail = _drop(c + 3, c, 13 + 2 * math.sin(2 * math.pi * t), 5.0 * flick)
    draw.glow(ctx, tail, "peach", radius=5.0, strength=1.4, grow=1.5)
    m = draw.mask_of(ctx, tail)
    draw.paint_mask(ctx, palette.mix("peach", "gold_light", 0.4), soft(m, 0.8))
    draw.paint_mask(ctx, "gold_light", soft(draw.mask_of(ctx, Shape.circle(c + 3, c, 3.6)), 1.0))
    draw.paint_mask(ctx, "white_glint", soft(draw.mask_of(ctx, Shape.circle(c + 3.5, c - 0.5,
                                                                            1.8)), 0.6))
    return surface


def spore_pod(i, n, size):
    surface, ctx = draw.canvas(size, size)
    c = size / 2.0
    breathe = 1.0 + 0.08 * math.sin(2 * math.pi * i / n)
    bumps = [Shape.circle(c + math.cos(a) * 4.5 * breathe, c + math.sin(a) * 4.5 * breathe,
                          4.2 * breathe) for a in np.linspace(0, 2 * math.pi, 7)[:-1]]
    ball = Shape.union(Shape.circle(c, c, 6.5 * breathe), *bumps)
    m = draw.paint(ctx, ball, Look(fill=[(0, "bone"), (0.6, "cream"), (1, "cream_shade")],
                                   outline_width=1.6, highlight="white_glint",
                                   glow=WARM_GLOW, glow_radius=4.0, glow_strength=1.0))
    rnd = random.Random(223)
    for k in range(6):
        x, y = c + rnd.uniform(-6, 6), c + rnd.uniform(-6, 6)
        draw.paint_mask(ctx, "amber", draw.mask_of(ctx, Shape.circle(x, y, 1.0)) * m * 0.9)
    return surface


def sporelet(i, n, size):
    surface, ctx = draw.canvas(size, size)
    c = size / 2.0
    r = 3.8 + 0.4 * math.sin(2 * math.pi * i / n)
    draw.paint(ctx, Shape.circle(c, c, r), Look(fill=[(0, "white_glint"), (0.5, "gold_light"),
                                                      (1, "gold")],
                                                outline_width=1.2, highlight="white_glint",
                                                highlight_offset=(0.5, 0.6), glow=WARM_GLOW,
                                                glow_radius=3.5, glow_strength=2.2))
    return surface


# ---------------------------------------------------------------------------------------------
# The creatures' shots


def eel_spit(i, n, size):
    surface, ctx = draw.canvas(size, size)
    c = size / 2.0
    t = i / float(n)
    wob = math.sin(2 * math.pi * t)
    bolt = _drop(c + 4, c, 12 + 1.5 * wob, 5.6 + 0.4 * wob)
    draw.glow(ctx, bolt, "chill_violet", radius=4.0, strength=1.0, grow=1.0)
    m = draw.paint(ctx, bolt, Look(fill=[(0, palette.mix("chill_violet", "bone", 0.45)),
                                         (0.6, "chill_violet"), (1, "chill_deep")],
                                   outline_width=2.0, highlight=None))
    draw.paint_mask(ctx, "white_glint", soft(draw.mask_of(ctx, Shape.ellipse(
        c + 4.5, c - 2.4, 2.2, 1.2)), 0.5) * m)
    # Rings of water spinning inside.
    draw.paint_mask(ctx, "chill_deep", ring(radial(size, c + 3, c), 2.6 + wob * 0.6, 1.0) *
                    m * 0.6)
    return surface


def beetle_glob(i, n, size):
    surface, ctx = draw.canvas(size, size)
    c = size / 2.0
    t = i / float(n)
    pts = []
    for k in range(32):
        a = 2 * math.pi * k / 32
        r = 7.2 + 0.9 * math.sin(3 * a + 2 * math.pi * t) + 0.5 * math.sin(5 * a - 4 * math.pi * t)
        pts.append((c + math.cos(a) * r, c + math.sin(a) * r * 0.9))
    glob = Shape.polygon(pts)
    draw.glow(ctx, glob, "bile_dark", radius=3.0, strength=0.7, grow=1.0)
    m = draw.paint(ctx, glob, Look(fill=[(0, palette.mix("bile", "bone", 0.3)), (0.55, "bile"),
                                         (1, "bile_dark")], outline_width=2.0, highlight=None))
    for x, y, r in ((c - 2.5, c + 1.5, 1.4), (c + 3, c + 2.5, 1.0), (c + 1, c - 1, 0.9)):
        draw.paint_mask(ctx, "bile_dark", draw.mask_of(ctx, Shape.circle(x, y, r)) * m * 0.8)
    draw.paint_mask(ctx, "white_glint", soft(draw.mask_of(ctx, Shape.ellipse(
        c - 2.5, c - 3.5, 2.4, 1.3)), 0.5) * m)
    return surface


BULLET_MAKERS = {
    "bullet_needle": needle,
    "bullet_reedLance": reed_lance,
    "bullet_blastSeed": blast_seed,
    "bullet_seedBlast": seed_blast,
    "bullet_petal": petal,
    "bullet_wispMote": wisp_mote,
    "bullet_sporePod": spore_pod,
    "bullet_sporelet": sporelet,
    "bullet_eelSpit": eel_spit,
    "bullet_beetleGlob": beetle_glob,
}


# ---------------------------------------------------------------------------------------------
# Effects


def _fade(t, start=0.3):
    return max(0.0, 1.0 - max(0.0, t - start) / (1.0 - start)) ** 1.2


def _flash(size, t, core, halo, scale):
    surface, ctx = draw.canvas(size, size)
    c = size / 2.0
    d = radial(size, c, c)
    fade = (1.0 - t) ** 1.3
    r = scale * (0.5 + 0.5 * ease_out(t))
    draw.paint_mask(ctx, halo, np.exp(-(d / (r * 1.1)) ** 2) * fade)
    draw.paint_mask(ctx, core, np.exp(-(d / (r * 0.45)) ** 2) * fade)
    return surface, ctx, fade


def muzzle_warm(i, n, size):
    t = i / float(n - 1)
    surface, ctx, fade = _flash(size, t, "white_glint", WARM_GLOW, 9.0)
    c = size / 2.0
    if t < 0.7:
        draw.paint_mask(ctx, "gold_light", draw.mask_of(ctx, Shape.star4(
            c, c, 8 * (1 - t) + 2, waist=0.2).rotated(0.4 * t, (c, c))) * fade)
    return surface


def muzzle_petal(i, n, size):
    surface, ctx = draw.canvas(size, size)
    c = size / 2.0
    t = i / float(n - 1)
    fade = (1.0 - t) ** 1.2
    for k in range(5):
        a = 2 * math.pi * k / 5 + t * 2.0
        r = 4 + 10 * ease_out(t)
        with draw.faded(ctx, fade) as lctx:
            draw.paint(lctx, _petal(c + math.cos(a) * r, c + math.sin(a) * r, 7.0, 2.4, a + 1.2),
                       Look(fill=[(0, "peach_light"), (1, "rose")], outline_width=1.0,
                            highlight=None))
    return surface


def muzzle_wisp(i, n, size):
    t = i / float(n - 1)
    surface, ctx, fade = _flash(size, t, "gold_light", "peach", 11.0)
    c = size / 2.0
    draw.sparkle(ctx, c, c, 6 * (1 - t) + 1.5, alpha=fade)
    return surface


def _splash_ring(size, t, colour, rim, radius):
    surface, ctx = draw.canvas(size, size)
    c = size / 2.0
    d = radial(size, c, c)
    fade = (1.0 - t) ** 1.2
    band = ring(d, 3 + radius * ease_out(t), 2.4 * (1 - 0.4 * t))
    draw.paint_mask(ctx, rim, soft(band, 1.0) * fade)
    draw.paint_mask(ctx, colour, band * fade)
    return surface, ctx, fade


def muzzle_spit(i, n, size):
    t = i / float(n - 1)
    surface, _ctx, _f = _splash_ring(size, t, "chill_violet", "chill_deep", 10.0)
    return surface


def muzzle_glob(i, n, size):
    surface, ctx = draw.canvas(size, size)
    c = size / 2.0
    t = i / float(n - 1)
    fade = (1.0 - t) ** 1.2
    pen = scenery.MaskPen(size, size)
    for k in range(5):
        a = 2 * math.pi * k / 5 + 0.3
        r = 2 + 7 * ease_out(t)
        pen.ctx.arc(c + math.cos(a) * r, c + math.sin(a) * r, 3.5 - 1.5 * t, 0, 2 * math.pi)
        pen.ctx.fill()
    m = soft(pen.array(), 1.0)
    draw.paint_mask(ctx, "bile_dark", np.clip(scenery.grow(m, 1.0) - m, 0, 1) * fade)
    draw.paint_mask(ctx, "bile", m * fade * 0.9)
    return surface


def seed_burst(i, n, size):
    surface, ctx = draw.canvas(size, size)
    c = size / 2.0
    t = i / float(n - 1)
    d = radial(size, c, c)
    fade = _fade(t, 0.25)
    flash = max(0.0, 1.0 - t * 2.5)
    draw.paint_mask(ctx, "glow_warm", np.exp(-(d / (10 + 18 * t)) ** 2) * (0.4 + 0.6 * flash) *
                    fade)
    draw.paint_mask(ctx, "white_glint", np.exp(-(d / 6) ** 2) * flash)
    rnd = random.Random(227)
    for k in range(8):
        a = 2 * math.pi * k / 8 + rnd.uniform(-0.3, 0.3)
        reach = rnd.uniform(16, 34) * ease_out(t)
        x, y = c + math.cos(a) * reach, c + math.sin(a) * reach + 8 * t * t
        piece = Shape.ellipse(x, y, 3.4, 1.8).rotated(a + t * 5, (x, y))
        with draw.faded(ctx, fade) as lctx:
            draw.paint(lctx, piece, Look(fill=[(0, "amber"), (1, "wood")], outline_width=1.2,
                                         highlight=None))
    return surface


def petal_hit(i, n, size):
    surface, ctx = draw.canvas(size, size)
    c = size / 2.0
    t = i / float(n - 1)
    fade = _fade(t, 0.2)
    rnd = random.Random(229)
    for k in range(4):
        a = rnd.uniform(-1.2, 1.2)  # mostly onwards, the way the petal flew
        reach = rnd.uniform(8, 16) * ease_out(t)
        x, y = c + math.cos(a) * reach, c + math.sin(a) * reach
        with draw.faded(ctx, fade) as lctx:
            draw.paint(lctx, _petal(x, y, 7.0, 2.2 * abs(math.cos(t * 6 + k)) + 0.8, a + t * 4),
                       Look(fill=[(0, "peach_light"), (1, "rose")], outline_width=1.0,
                            highlight=None))
    if t < 0.5:
        draw.sparkle(ctx, c, c, 6 * (1 - 2 * t) + 1, alpha=1 - 2 * t)
    return surface


def wisp_hit(i, n, size):
    t = i / float(n - 1)
    surface, ctx, fade = _flash(size, t, "white_glint", "peach", 8.0)
    c = size / 2.0
    d = radial(size, c, c)
    band = ring(d, 4 + 14 * ease_out(t), 2.0)
    draw.paint_mask(ctx, "gold_light", band * fade)
    return surface


def spore_burst(i, n, size):
    surface, ctx = draw.canvas(size, size)
    c = size / 2.0
    t = i / float(n - 1)
    fade = _fade(t, 0.3)
    pen = scenery.MaskPen(size, size)
    rnd = random.Random(233)
    for k in range(7):
        a = 2 * math.pi * k / 7 + rnd.uniform(-0.3, 0.3)
        r = rnd.uniform(4, 10) * (0.4 + ease_out(t))
        pen.ctx.arc(c + math.cos(a) * r, c + math.sin(a) * r, (4 + 6 * t) * rnd.uniform(0.8, 1.1),
                    0, 2 * math.pi)
        pen.ctx.fill()
    m = soft(pen.array(), 1.5)
    draw.paint_mask(ctx, "cream", m * fade * 0.8)
    draw.paint_mask(ctx, "white_glint", soft(scenery.rim(m, -1, -2), 0.8) * fade * 0.7)
    for k in range(9):
        a = rnd.uniform(0, 2 * math.pi)
        r = rnd.uniform(10, 24) * ease_out(t)
        draw.paint(ctx, Shape.circle(c + math.cos(a) * r, c + math.sin(a) * r, 1.4),
                   Look(fill="gold", outline=None, highlight=None, glow="peach",
                        glow_radius=2.0, glow_strength=fade))
    return draw.at_alpha(surface, fade)


def spit_splash(i, n, size):
    t = i / float(n - 1)
    surface, ctx, fade = _splash_ring(size, t, "chill_violet", "chill_deep", 16.0)
    c = size / 2.0
    rnd = random.Random(239)
    for k in range(6):
        a = 2 * math.pi * k / 6 + rnd.uniform(-0.3, 0.3)
        r = rnd.uniform(8, 16) * ease_out(t)
        with draw.faded(ctx, fade) as lctx:
            draw.paint(lctx, Shape.circle(c + math.cos(a) * r, c + math.sin(a) * r - 6 * t,
                                          2.0 * (1 - 0.4 * t)),
                       Look(fill=[(0, "bone"), (1, "chill_violet")], outline="chill_deep",
                            outline_width=1.0, highlight=None))
    return surface


def glob_splat(i, n, size):
    surface, ctx = draw.canvas(size, size)
    c = size / 2.0
    t = i / float(n - 1)
    fade = _fade(t, 0.3)
    pts = []
    rnd = random.Random(241)
    spikes = [rnd.uniform(0.7, 1.5) for _ in range(9)]
    for k in range(72):
        a = 2 * math.pi * k / 72
        s = spikes[int(k / 8) % 9]
        r = (6 + 10 * ease_out(t)) * (0.75 + 0.25 * s * max(0.0, math.cos(9 * a)) ** 2 + 0.2)
        pts.append((c + math.cos(a) * r, c + math.sin(a) * r * 0.85))
    with draw.faded(ctx, fade) as lctx:
        draw.paint(lctx, Shape.polygon(pts), Look(fill=[(0, "bile"), (1, "bile_dark")],
                                                  outline_width=1.5, highlight=None))
    return surface


EFFECT_MAKERS = {
    "effect_muzzleWarm": muzzle_warm,
    "effect_muzzlePetal": muzzle_petal,
    "effect_muzzleWisp": muzzle_wisp,
    "effect_muzzleSpit": muzzle_spit,
    "effect_muzzleGlob": muzzle_glob,
    "effect_seedBurst": seed_burst,
    "effect_petalHit": petal_hit,
    "effect_wispHit": wisp_hit,
    "effect_sporeBurst": spore_burst,
    "effect_spitSplash": spit_splash,
    "effect_globSplat": glob_splat,
}


# ---------------------------------------------------------------------------------------------
# The weapons' marks


def _mark_needles(ctx, c):
    for k, dy in enumerate((-7, 0, 7)):
        x0 = c - 10 + 3 * (k % 2)
        thorn = Shape.from_path(lambda q, dy=dy, x0=x0: (
            q.move_to(x0 + 20, c + dy), q.curve_to(x0 + 8, c + dy - 2.5, x0, c + dy - 2.6, x0,
                                                   c + dy),
            q.curve_to(x0, c + dy + 2.6, x0 + 8, c + dy + 2.5, x0 + 20, c + dy), q.close_path()))
        draw.paint(ctx, thorn, Look(fill=[(0, "white_glint"), (1, "gold")], outline_width=1.6,
                                    highlight=None))


def _mark_lance(ctx, c):
    ctx.save()
    ctx.translate(c, c)
    ctx.rotate(-math.pi / 4)
    ctx.translate(-c, -c)
    draw.paint(ctx, Shape.rounded_rect(c - 10, c - 2, 17, 4, 2),
               Look(fill=[(0, "cream"), (1, "wood_light")], outline_width=1.8, highlight=None))
    draw.paint(ctx, Shape.polygon([(c + 12, c), (c + 4, c - 5), (c + 6, c), (c + 4, c + 5)]),
               Look(fill=[(0, "white_glint"), (1, "gold_light")], outline_width=1.8,
                    highlight=None))
    draw.paint(ctx, Shape.polygon([(c - 9, c), (c - 13, c - 4.5), (c - 6, c - 2), (c - 6, c + 2),
                                   (c - 13, c + 4.5)]),
               Look(fill="moss_light", outline_width=1.6, highlight=None))
    ctx.restore()


def _mark_seed(ctx, c):
    pen = scenery.MaskPen(MARK_CELL, MARK_CELL)
    pen.ctx.set_line_width(2.2)
    for k in range(8):
        a = 2 * math.pi * k / 8 + 0.4
        pen.ctx.move_to(c + math.cos(a) * 9.5, c + math.sin(a) * 9.5)
        pen.ctx.line_to(c + math.cos(a) * 13.5, c + math.sin(a) * 13.5)
    pen.ctx.stroke()
    lines = pen.array()
    draw.paint_mask(ctx, "ink", scenery.grow(lines, 1.0))
    draw.paint_mask(ctx, "gold_light", lines)
    draw.paint(ctx, Shape.ellipse(c, c, 7.5, 6.5).rotated(0.5, (c, c)),
               Look(fill=[(0, "gold"), (1, "wood")], outline_width=1.8, highlight="gold_light"))


def _mark_fan(ctx, c):
    for k in range(5):
        a = -math.pi / 2 + (k - 2) * 0.42
        draw.paint(ctx, _petal(c + math.cos(a) * 8, c + 6 + math.sin(a) * 8, 12.0, 3.4, a),
                   Look(fill=[(0, "peach_light"), (1, "rose")], outline_width=1.4,
                        highlight=None))


def _mark_wisp(ctx, c):
    tail = _drop(c + 5, c + 3, 15, 6.5, math.radians(-35))
    draw.paint(ctx, tail, Look(fill=[(0, "gold_light"), (1, "peach")], outline_width=1.8,
                               highlight="white_glint", glow="peach", glow_radius=3.0))
    draw.paint_mask(ctx, "white_glint", soft(draw.mask_of(ctx, Shape.circle(c + 5, c + 3, 2.4)),
                                             0.8))


def _mark_spore(ctx, c):
    bumps = [Shape.circle(c - 2 + math.cos(a) * 4.5, c - 2 + math.sin(a) * 4.5, 4.2)
             for a in np.linspace(0, 2 * math.pi, 7)[:-1]]
    draw.paint(ctx, Shape.union(Shape.circle(c - 2, c - 2, 6.5), *bumps),
               Look(fill=[(0, "bone"), (1, "cream_shade")], outline_width=1.8,
                    highlight="white_glint"))
    for x, y in ((c + 9, c + 6), (c + 4, c + 11), (c + 11, c - 2)):
        draw.paint(ctx, Shape.circle(x, y, 2.2), Look(fill="gold", outline_width=1.3,
                                                      highlight=None))


def _mark_spit(ctx, c):
    draw.paint(ctx, _drop(c + 4, c + 2, 16, 7.5, math.radians(-30)),
               Look(fill=[(0, palette.mix("chill_violet", "bone", 0.4)), (1, "chill_deep")],
                    outline_width=2.0, highlight="white_glint"))


def _mark_glob(ctx, c):
    pts = [(c + math.cos(a) * (10 + 1.6 * math.sin(3 * a)),
            c + math.sin(a) * (9 + 1.6 * math.sin(3 * a))) for a in np.linspace(0, 2 * math.pi, 40)]
    draw.paint(ctx, Shape.polygon(pts[:-1]), Look(fill=[(0, "bile"), (1, "bile_dark")],
                                                  outline_width=2.0, highlight="white_glint"))


def _mark_bubble(ctx, c):
    draw.paint(ctx, Shape.circle(c, c, 10.5),
               Look(fill=[(0, palette.mix("bile", "bone", 0.5)), (1, "bile_dark")],
                    outline_width=2.0, highlight="white_glint"))
    draw.paint(ctx, Shape.circle(c - 3.5, c - 3.5, 2.6), Look(fill="white_glint", outline=None,
                                                              highlight=None))


def _mark_mote(ctx, c):
    draw.paint(ctx, capsule_mark(c), Look(fill=[(0, palette.mix("chill_violet", "spirit", 0.4)),
                                                (1, "chill_deep")],
                                          outline_width=2.0, highlight="white_glint"))


def capsule_mark(c):
    return Shape.union(Shape.circle(c + 4, c - 4, 7.5), Shape.circle(c - 3, c + 3, 5.0),
                       Shape.circle(c - 8, c + 8, 3.0))


MARK_MAKERS = {
    "needleStream": _mark_needles,
    "reedLance": _mark_lance,
    "blastSeed": _mark_seed,
    "petalFan": _mark_fan,
    "homingWisp": _mark_wisp,
    "sporeSplitter": _mark_spore,
    "eelSpit": _mark_spit,
    "beetleGlob": _mark_glob,
    "toadBubble": _mark_bubble,
    "shadeChill": _mark_mote,
}


def item_marks():
    cells = []
    for name in MARK_ORDER:
        surface, ctx = draw.canvas(MARK_CELL, MARK_CELL)
        MARK_MAKERS[name](ctx, MARK_CELL / 2.0)
        scenery.fade_edges(surface, 1.0)
        cells.append(surface)
    rows = (len(cells) + MARK_COLUMNS - 1) // MARK_COLUMNS
    return draw.assemble(cells, MARK_COLUMNS, MARK_CELL, MARK_CELL), len(cells), rows


def build(out):
    for name, (frames, size, ticks, loop) in BULLETS.items():
        write_strip(out, name, BULLET_MAKERS[name], frames, size, ticks, loop, margin=2.0)
    for name, (frames, size, ticks) in EFFECTS.items():
        write_strip(out, name, EFFECT_MAKERS[name], frames, size, ticks, margin=2.0)
    marks, count, rows = item_marks()
    out.grid(MARKS, marks, count, MARK_COLUMNS, rows, MARK_CELL, MARK_CELL)
