"""Graphic effects: short animations the game drops at a point, usually turned to face a
direction, that end when their last frame is shown.

Each is drawn centred in its frame. Every frame stays inside the frame with room to spare
(the game turns them, so nothing may reach the border), and every effect fades to nearly
nothing by its last frame so it can vanish without a pop.

    effect_sparkle   8 x 64x64    a four-point twinkle that blooms, turns and shrinks away
    effect_puff      8 x 96x96    a soft round dust puff that swells and thins out
    effect_ring      8 x 128x128  a thin glowing ring spreading out
    effect_hitSpark  6 x 64x64    a sharp impact spark pointing along +x
    effect_heart     8 x 64x64    a rose heart that pops up and fades (love points)
    effect_levelUp  12 x 160x160  a rising column of light, sparkles and a ring at its foot
    effect_shard     6 x 48x48    a bone-white shard tumbling, pointing along +x
    effect_glowOrb   8 x 96x96    a soft pulsing orb of teal-white light
"""

import math
import random

import cairo
import numpy as np

import draw
import palette
import scenery
from draw import Look, Shape
from scenery import ease_out, radial, soft

# name: (frames, size, ticks, loop)
EFFECTS = {
    "effect_sparkle": (8, 64, 3, 4),
    "effect_puff": (8, 96, 3, 4),
    "effect_ring": (8, 128, 2, 4),
    "effect_hitSpark": (6, 64, 2, 4),
    "effect_heart": (8, 64, 3, 4),
    "effect_levelUp": (12, 160, 3, 4),
    "effect_shard": (6, 48, 3, 4),
    "effect_glowOrb": (8, 96, 4, 4),
}


# ---------------------------------------------------------------------------------------------


def sparkle(i, n, size):
    surface, ctx = draw.canvas(size, size)
    c = size / 2.0
    scale = [0.35, 0.75, 1.0, 0.96, 0.82, 0.62, 0.38, 0.14][i]
    alpha = [1.0, 1.0, 1.0, 1.0, 0.9, 0.7, 0.42, 0.1][i]
    turn = math.radians(7.0 * i)
    r = 22.0 * scale
    draw.glow(ctx, Shape.circle(c, c, r * 0.35), "glow_warm", radius=r * 0.9 + 2,
              strength=1.4 * alpha)
    small = Shape.star4(c, c, r * 0.5, waist=0.22).rotated(turn + math.pi / 4, (c, c))
    draw.paint_mask(ctx, "gold_light", draw.mask_of(ctx, small) * alpha * 0.8)
    star = Shape.star4(c, c, r, waist=0.2).rotated(turn, (c, c))
    m = draw.mask_of(ctx, star)
    draw.paint_mask(ctx, palette.mix("glow_warm", "white_glint", 0.6), soft(m, 1.5) * alpha)
    draw.paint_mask(ctx, "white_glint", m * alpha)
    draw.paint_mask(ctx, "white_glint", soft(draw.mask_of(ctx, Shape.circle(c, c, r * 0.16)),
                                             1.0) * alpha)
    return surface


def puff(i, n, size):
    surface, ctx = draw.canvas(size, size)
    c = size / 2.0
    t = i / float(n - 1)
    grow = 0.45 + 0.65 * ease_out(t)
    alpha = (1.0 - t) ** 0.9
    rnd = random.Random(41)
    blobs = []
    for k in range(7):
        a = 2 * math.pi * k / 7 + rnd.uniform(-0.3, 0.3)
        d = rnd.uniform(9, 15) * grow
        r = rnd.uniform(10, 14) * grow
        blobs.append(Shape.circle(c + math.cos(a) * d, c + math.sin(a) * d * 0.8 + 2, r))
    blobs.append(Shape.circle(c, c, 16 * grow))
    cloud = Shape.union(*blobs)
    m = draw.mask_of(ctx, cloud)
    # Thins out as it swells: holes open from the middle.
    thin = np.clip(1.0 - radial(size, c, c) / (30 * grow) * t * 1.2, 0.45, 1.0) ** (1 + t)
    outer = draw.mask_of(ctx, cloud, grow=1.6)
    draw.paint_mask(ctx, "ink_soft", np.clip(outer - m, 0, 1) * alpha * (1.0 - t) * 0.55)
    draw.paint_mask(ctx, draw.vertical_gradient(c - 30 * grow, c + 30 * grow, [
        (0, "bone"), (0.55, "cream"), (1, palette.mix("cream_shade", "moss_light", 0.45))]),
        m * thin * alpha)
    shine = draw.mask_of(ctx, Shape.circle(c - 7 * grow, c - 8 * grow, 7 * grow))
    draw.paint_mask(ctx, "white_glint", soft(shine, 3.0) * m * alpha * 0.8)
    return surface


def ring(i, n, size):
    surface, ctx = draw.canvas(size, size)
    c = size / 2.0
    t = i / float(n - 1)
    radius = 10.0 + 46.0 * ease_out(t)
    width = 5.0 - 3.4 * t
    alpha = (1.0 - t) ** 1.2 * 0.95 + 0.02
    d = radial(size, c, c)
    band = np.clip(1.0 - np.abs(d - radius) / (width / 2.0), 0, 1)
    halo = np.exp(-((d - radius) / (width + 4.0)) ** 2)
    draw.paint_mask(ctx, "teal_light", halo * alpha * 0.8)
    draw.paint_mask(ctx, "spirit_glow", band * alpha)
    draw.paint_mask(ctx, "white_glint", np.clip(1.0 - np.abs(d - radius) / 0.9, 0, 1) *
                    alpha * 0.8)
    return surface


def hit_spark(i, n, size):
    surface, ctx = draw.canvas(size, size)
    c = size / 2.0
    length = [16, 28, 30, 26, 18, 11][i]
    alpha = [1.0, 1.0, 0.9, 0.62, 0.32, 0.05][i]
    cx = c - 8 + [0, 2, 4, 6, 7, 8][i]
    # A lopsided star: long spike forwards, short ones back and across.
    spike = Shape.from_path(lambda k: (
        k.move_to(cx + length, c),
        k.curve_to(cx + 5, c - 2.5, cx + 4, c - 3, cx + 2, c - length * 0.5),
        k.curve_to(cx + 0, c - 3, cx - 2, c - 3, cx - length * 0.45, c),
        k.curve_to(cx - 2, c + 3, cx + 0, c + 3, cx + 2, c + length * 0.5),
        k.curve_to(cx + 4, c + 3, cx + 5, c + 2.5, cx + length, c),
        k.close_path()))
    draw.glow(ctx, spike, "peach", radius=8.0, strength=1.8 * alpha, grow=1.0)
    m = draw.mask_of(ctx, spike)
    draw.paint_mask(ctx, "gold_light", soft(m, 1.0) * alpha)
    draw.paint_mask(ctx, "white_glint", draw.mask_of(ctx, spike.scaled(0.6, 0.6, (cx, c))) *
                    alpha)
    # Streaks flying forwards and out.
    if i >= 1:
        pen = scenery.MaskPen(size, size)
        pen.ctx.set_line_width(2.4)
        for a in (-0.6, -0.25, 0.22, 0.55):
            r0 = 8 + i * 3.0
            r1 = r0 + 11 - 1.5 * i
            pen.ctx.move_to(cx + math.cos(a) * r0, c + math.sin(a) * r0)
            pen.ctx.line_to(cx + math.cos(a) * r1, c + math.sin(a) * r1)
        pen.ctx.stroke()
        streaks = pen.array()
        draw.paint_mask(ctx, "peach", soft(streaks, 2.0) * alpha)
        draw.paint_mask(ctx, "gold_light", streaks * alpha)
    return surface


def _heart_shape(cx, cy, s):
    return Shape.from_path(lambda k: (
        k.move_to(cx, cy + 9 * s),
        k.curve_to(cx - 4 * s, cy + 5 * s, cx - 11 * s, cy + 1 * s, cx - 11 * s, cy - 4 * s),
        k.curve_to(cx - 11 * s, cy - 9 * s, cx - 7 * s, cy - 11 * s, cx - 4.5 * s, cy - 11 * s),
        k.curve_to(cx - 2 * s, cy - 11 * s, cx - 0.5 * s, cy - 9.5 * s, cx, cy - 7 * s),
        k.curve_to(cx + 0.5 * s, cy - 9.5 * s, cx + 2 * s, cy - 11 * s, cx + 4.5 * s, cy - 11 * s),
        k.curve_to(cx + 7 * s, cy - 11 * s, cx + 11 * s, cy - 9 * s, cx + 11 * s, cy - 4 * s),
        k.curve_to(cx + 11 * s, cy + 1 * s, cx + 4 * s, cy + 5 * s, cx, cy + 9 * s),
        k.close_path()))


def heart(i, n, size):
    surface, ctx = draw.canvas(size, size)
    c = size / 2.0
    scale = [0.45, 1.05, 1.18, 1.06, 1.0, 0.98, 0.95, 0.9][i]
    rise = [6, 3, 0, -2, -4, -6, -8, -10][i]
    alpha = [1.0, 1.0, 1.0, 1.0, 0.95, 0.7, 0.4, 0.08][i]
    shape = _heart_shape(c, c + rise, 1.2 * scale)
    with draw.faded(ctx, alpha) as lctx:
        draw.paint(lctx, shape, Look(fill=[(0, palette.mix("rose", "peach_light", 0.45)),
                                           (0.5, "rose"), (1, "rose_dark")],
                                     outline_width=2.5, highlight="white_glint",
                                     highlight_offset=(0.9, 1.2), glow="glow_warm",
                                     glow_radius=5.0, glow_strength=1.2))
        shine = _heart_shape(c - 4.5 * scale, c + rise - 6 * scale, 0.22 * scale)
        draw.paint_mask(lctx, "white_glint", draw.mask_of(lctx, shine) * 0.9)
    return surface


def level_up(i, n, size):
    surface, ctx = draw.canvas(size, size)
    c = size / 2.0
    t = i / float(n - 1)
    base_y = size - 34.0
    alpha = min(1.0, t * 5.0 + 0.3) * (1.0 - max(0.0, (t - 0.55) / 0.45)) ** 1.4
    alpha = max(alpha, 0.0)
    ys, xs = np.mgrid[0:size, 0:size].astype(np.float32) + 0.5
    # The column: a soft beam that shoots up and then thins away.
    top = base_y - (size - 50.0) * min(1.0, ease_out(min(1.0, t * 2.2)))
    width = 18.0 * (1.0 - 0.5 * t)
    across = np.exp(-((xs - c) / width) ** 2)
    up = np.clip((ys - top) / 24.0, 0, 1) * np.clip((base_y + 6 - ys) / 10.0, 0, 1)
    beam = across * up
    draw.paint_mask(ctx, "gold_light", beam * alpha * 0.75)
    draw.paint_mask(ctx, "white_glint", np.exp(-((xs - c) / (width * 0.3)) ** 2) * up *
                    alpha * 0.8)
    # The ring at the foot, lying flat.
    radius = 20.0 + 44.0 * ease_out(t)
    d = np.hypot((xs - c) / radius, (ys - base_y) / (radius * 0.32))
    band = np.exp(-((d - 1.0) * radius / 2.5) ** 2)
    draw.paint_mask(ctx, "gold", soft(band, 3.0) * alpha * 0.7)
    draw.paint_mask(ctx, "cream", band * alpha)
    # Sparkles rising up the column.
    rnd = random.Random(73)
    for k in range(7):
        start = rnd.uniform(0.0, 0.4)
        age = (t - start) / 0.6
        if not 0.0 <= age <= 1.0:
            continue
        x = c + rnd.uniform(-1, 1) * (12 + 18 * age)
        y = base_y - 10 - age * rnd.uniform(70, 100)
        r = rnd.uniform(3.5, 6.5) * (1.0 - 0.6 * age)
        draw.sparkle(ctx, x, y, r, alpha=min(1.0, 1.3 - age) * max(0.15, alpha))
    return surface


def shard(i, n, size):
    surface, ctx = draw.canvas(size, size)
    c = size / 2.0
    t = i / float(n - 1)
    flip = math.cos(2 * math.pi * t * 1.25)
    spin = math.radians(-18 + 36 * t)
    alpha = 1.0 if t < 0.5 else max(0.08, 1.0 - (t - 0.5) / 0.5 * 0.92)
    # A slim petal pointing along +x; tumbling squashes it across as it turns edge-on.
    petal = Shape.from_path(lambda k: (
        k.move_to(c + 14, c),
        k.curve_to(c + 6, c - 6, c - 6, c - 6, c - 12, c - 1),
        k.curve_to(c - 8, c + 3, c + 6, c + 5, c + 14, c),
        k.close_path()))
    sy = 0.25 + 0.75 * abs(flip)
    m = cairo.Matrix(1, 0, 0, sy, 0, c - sy * c)
    m = m.multiply(cairo.Matrix(x0=-c, y0=-c)).multiply(cairo.Matrix.init_rotate(spin)) \
        .multiply(cairo.Matrix(x0=c, y0=c))
    shape = petal.transformed(m)
    with draw.faded(ctx, alpha) as lctx:
        face = "bone" if flip >= 0 else "bone_shade"
        draw.paint(lctx, shape, Look(fill=[(0, face), (1, "bone_lip")], outline_width=1.8,
                                     highlight="white_glint", highlight_offset=(0.5, 0.7),
                                     glow="spirit_glow", glow_radius=3.0, glow_strength=0.8))
    return surface


def glow_orb(i, n, size):
    surface, ctx = draw.canvas(size, size)
    c = size / 2.0
    t = i / float(n - 1)
    envelope = [0.55, 0.9, 1.0, 1.0, 0.9, 0.7, 0.4, 0.08][i]
    pulse = 1.0 + 0.12 * math.sin(2 * math.pi * t * 2)
    d = radial(size, c, c)
    outer = np.exp(-(d / (30.0 * pulse)) ** 2 * 1.6)
    inner = np.exp(-(d / (12.0 * pulse)) ** 2 * 1.4)
    draw.paint_mask(ctx, "teal_light", outer * envelope * 0.75)
    draw.paint_mask(ctx, "spirit_glow", inner * envelope)
    draw.paint_mask(ctx, "white_glint", np.exp(-(d / 4.5) ** 2) * envelope)
    return surface


MAKERS = {
    "effect_sparkle": sparkle,
    "effect_puff": puff,
    "effect_ring": ring,
    "effect_hitSpark": hit_spark,
    "effect_heart": heart,
    "effect_levelUp": level_up,
    "effect_shard": shard,
    "effect_glowOrb": glow_orb,
}


def write_strip(out, name, make, frames, size, ticks, loop=4, margin=3.0):
    """Draw make(i, frames, size) for every frame, clear margin pixels round each and write
    them as one row: every effect and every shot the game draws centred is made this way."""
    cells = []
    for i in range(frames):
        surface = make(i, frames, size)
        scenery.fade_edges(surface, margin)
        cells.append(surface)
    out.animation(name, draw.assemble(cells, frames, size, size), frames, frames, 1, size, size,
                  ticks, loop)


def build(out):
    for name, (frames, size, ticks, loop) in EFFECTS.items():
        write_strip(out, name, MAKERS[name], frames, size, ticks, loop)
