"""The two win stories the story show plays after a cleared stage, in the opening story's
manner: the same marsh seen from its edge, the same characters and wisp, captions on ink
ribbons and a title card, each with a field of its own and its script.

stage1_win, after the Reed Maze: dawn over the marsh.
    back 0  field_stage1_win_sky      opaque: the dawn sky, the sun just clearing the hills
    back 1  field_stage1_win_far      the far shore, with two willows leaning into a hollow
    back 2  field_stage1_win_water    the marsh (the opening's water, mirroring this shore)
    back 3  field_stage1_win_night    the night still lying over it all: starry sky, dark
                                      water; the script fades it away as the sun comes up
    back 4  field_stage1_win_sunrise  additive: the sun's glow and its path on the water,
                                      faded in by the script
    front 0 field_stage1_win_reeds    the opening's reeds, kept out of the caption band
    front 1 field_qeuCall_fireflies   the opening's fireflies, put out at dawn

stage2_win, after Wisp Hollow: a still night pool among the willows.
    back 0  field_stage2_win_sky      opaque: night sky, stars, thin clouds silvered by the moon
    back 1  field_stage2_win_far      willows round the pool, a cottage window on the far shore
    back 2  field_stage2_win_pool     the pool: the sky and the willows mirrored, pads
    back 3  field_qeuCall_glimmer     additive: the opening's moon path (same moon column)
    back 4  field_stage2_win_gloom    the shades' cold murk over the pool, faded out
    front 0 field_stage2_win_fronds   willow fronds hanging in at the sides, roots below
    front 1 field_stage2_win_wisplight additive: the wisps' path of light and the window,
                                      faded in by the script

Both keep the opening's geometry (fields.HORIZON, fields.MOON_X), so its water, reeds and moon
path fit. The caption band at the top (CAPTION_BAND) stays clear of every front layer, so
captions are never drawn over.

The scripts (data/storyShow/stage1_win.txt, stage2_win.txt) are written here too, by
stage1_script and stage2_script, so picture names, times and the music's bars stay in one place.
"""

import math
import random

import cairo
import numpy as np

import draw
import fields
import formats
import palette
import scenery
import story
from draw import Look, Shape
from scenery import MaskPen, soft

W, H = fields.W, fields.H
HORIZON = fields.HORIZON
MOON_X = fields.MOON_X
SUN = (MOON_X, 392, 42)  # the rising sun's disc: centre and radius, half behind the hills
HOLLOW = (742, 414)  # where the wisps gather on the far shore of the marsh
STAGE_SELECT = 10  # the scene the stories hand over to
CAPTION_BAND = (120, 0, 904, 120)  # x0, y0, x1, y1 kept clear of front layers for captions


# ---------------------------------------------------------------------------------------------
# Willows


def _strand(c, x, y, length, sway, width):
    """A hanging strand from (x, y): length down, drifting sideways by sway at its end,
    thinning to a third of its width."""
    prev = (x, y)
    for i in range(1, 9):
        t = i / 8.0
        p = (x + sway * t * t, y + length * t)
        c.set_line_width(width * (1.0 - 0.65 * t))
        c.move_to(*prev)
        c.line_to(*p)
        c.stroke()
        prev = p


def willow(pen, x, base, height, lean, seed, strands=1.0, width=1.0, gap=None):
    """A weeping willow standing at (x, base) as a coverage silhouette: a short thick trunk
    leaning by lean, limbs rising from its fork and arching over like a fountain, a thin
    band of leaves along each arch and curtains of strands falling from the arches nearly to
    the ground. Strands over gap = (x0, x1) stop short, leaving a way in under the arches."""
    rnd = random.Random(seed)
    c = pen.ctx
    fork_x = x + lean * height * 0.5
    fork_y = base - height * 0.4
    w0, w1 = height * 0.055 * width, height * 0.03 * width
    # The trunk, flaring into roots at its foot.
    c.move_to(x - w0 * 1.9, base + 2)
    c.curve_to(x - w0, base - height * 0.05, x - w0 * 0.9, base - height * 0.2,
               fork_x - w1, fork_y)
    c.line_to(fork_x + w1, fork_y)
    c.curve_to(x + w0 * 0.9, base - height * 0.2, x + w0, base - height * 0.05,
               x + w0 * 1.9, base + 2)
    c.close_path()
    c.fill()
    arches = []
    n = 6
    for k in range(n):
        side = (k - (n - 1) / 2.0) / ((n - 1) / 2.0)
        reach = height * (0.22 + 0.2 * abs(side)) * rnd.uniform(0.85, 1.1)
        top = fork_y - height * (0.5 - 0.16 * abs(side)) * rnd.uniform(0.9, 1.05)
        p0 = (fork_x + side * w1, fork_y)
        p1 = (fork_x + side * reach * 0.35 + lean * height * 0.2, top - height * 0.08)
        p2 = (fork_x + side * reach * 0.8 + lean * height * 0.15, top)
        p3 = (fork_x + side * reach * 1.15 + lean * height * 0.1,
              top + height * rnd.uniform(0.08, 0.16))
        pts = []
        for i in range(17):
            t = i / 16.0
            u = 1 - t
            pts.append((u ** 3 * p0[0] + 3 * u * u * t * p1[0] + 3 * u * t * t * p2[0]
                        + t ** 3 * p3[0],
                        u ** 3 * p0[1] + 3 * u * u * t * p1[1] + 3 * u * t * t * p2[1]
                        + t ** 3 * p3[1]))
        for i in range(16):
            t = i / 16.0
            c.set_line_width(max(0.8, w1 * 1.2 * (1 - 0.8 * t)))
            c.move_to(*pts[i])
            c.line_to(*pts[i + 1])
            c.stroke()
        arches.append(pts)
    # Leaves along each arch: flat clumps, heaped thicker towards the top of the crown.
    for pts in arches:
        for px, py in pts[3:]:
            if rnd.random() < 0.75:
                r = height * rnd.uniform(0.035, 0.065)
                c.save()
                c.translate(px + rnd.uniform(-3, 3), py + rnd.uniform(-1, 3))
                c.scale(r * 1.7, r)
                c.arc(0, 0, 1, 0, 2 * math.pi)
                c.restore()
                c.fill()
    # Strands: tapering curtains falling from the arches in bunches, sweeping lowest at the
    # outside of the crown, shorter over the trunk.
    bunches = int(len(arches) * 11 * strands)
    for _ in range(bunches):
        pts = arches[rnd.randrange(len(arches))]
        bx, by = pts[rnd.randrange(5, len(pts))]
        out = min(1.0, abs(bx - fork_x) / (height * 0.45))
        fall = (base - by) * (0.45 + 0.55 * out) * rnd.uniform(0.7, 1.0)
        if gap and gap[0] < bx < gap[1]:
            fall *= rnd.uniform(0.2, 0.4)
        for _k in range(rnd.randint(3, 5)):
            sx = bx + rnd.uniform(-0.03, 0.03) * height
            length = fall * rnd.uniform(0.75, 1.0)
            if length < 4:
                continue
            sway = ((sx - fork_x) * 0.12 + rnd.uniform(-0.04, 0.04) * height)
            w = max(1.0, height * 0.016 * width * rnd.uniform(0.7, 1.2))
            _strand(c, sx, by - 1, length, sway, w)


# ---------------------------------------------------------------------------------------------
# stage1_win: dawn over the marsh

_T_H = HORIZON / float(H)
DAWN_STOPS = [
    (0.00, palette.mix("dusk_sky", "teal_dark", 0.45)),
    (0.16, palette.mix("dusk_sky", "haze", 0.45)),
    (0.32, palette.mix("haze", "dusk_rose", 0.35)),
    (0.44, palette.mix("dusk_rose", "peach", 0.55)),
    (_T_H - 0.05, palette.mix("peach", "gold_light", 0.45)),
    (_T_H, palette.mix("gold_light", "white_glint", 0.55)),
    (_T_H + 0.03, palette.mix("peach_light", "dusk_rose", 0.3)),
    (1.00, palette.mix("dusk_rose", "dusk_sky", 0.5)),
]


def dawn_sky():
    surface, ctx = draw.canvas(W, H)
    ctx.set_source(draw.vertical_gradient(0, H, DAWN_STOPS))
    ctx.paint()
    ys = np.arange(H, dtype=np.float32)[:, None] + 0.5
    xs = np.arange(W, dtype=np.float32)[None, :] + 0.5
    sx, sy, sr = SUN
    # The sun's light spreading along the horizon and up into the sky.
    d = ((xs - sx) / 620.0) ** 2 + ((ys - sy) / 250.0) ** 2
    draw.paint_mask(ctx, "gold_light", np.exp(-d * 2.0) * 0.5)
    d = ((xs - sx) / 260.0) ** 2 + ((ys - sy) / 120.0) ** 2
    draw.paint_mask(ctx, "white_glint", np.exp(-d * 2.5) * 0.25)
    # Long thin clouds, lavender above, gilded underneath by the sun below them.
    clouds = [(230, 300, 460, 18, 121), (810, 262, 500, 22, 122), (560, 350, 420, 12, 123),
              (120, 176, 380, 16, 124), (900, 140, 320, 14, 125), (470, 96, 300, 12, 126)]
    for cx, cy, length, thick, seed in clouds:
        m = fields._cloud_mask(cx, cy, length, thick, seed)
        near = 1.0 - min(1.0, math.hypot((cx - sx) / 700.0, (cy - sy) / 400.0))
        top = palette.mix(palette.mix("haze", "dusk_sky", 0.4), "dusk_rose", 0.3 + 0.3 * near)
        bottom = palette.mix("peach", "gold_light", 0.3 + 0.5 * near)
        grad = draw.vertical_gradient(cy - thick * 1.3, cy + thick * 0.1,
                                      [(0, top), (0.6, palette.mix(top, bottom, 0.5)),
                                       (1, bottom)])
        draw.paint_mask(ctx, grad, m * 0.9)
        under = scenery.rim(m, 0, 8, softness=4.0)
        lip = scenery.rim(m, 0, 3, softness=1.5)
        draw.paint_mask(ctx, "gold_light", np.clip(under * 1.4, 0, 1) * (0.3 + 0.4 * near))
        draw.paint_mask(ctx, "white_glint", np.clip(lip * 1.2, 0, 1) * (0.2 + 0.5 * near))
    # The sun itself, a pale gold disc with a white heart; the hills hide its lower half.
    disc = Shape.circle(sx, sy, sr)
    draw.glow(ctx, disc, "gold_light", radius=40.0, strength=0.9, grow=6.0)
    draw.paint(ctx, disc, Look(fill=[(0, "white_glint"), (0.6, palette.mix(
        "white_glint", "gold_light", 0.6)), (1, "gold_light")], outline=None, highlight=None))
    # The last few stars, fading out high up.
    for x, y, r in ((160, 48, 4.5), (842, 70, 5.0), (598, 30, 3.5)):
        scenery.sparkle(ctx, x, y, r, alpha=0.55, glow_colour="bone")
    scenery.dither(surface, 127)
    return surface


# The far shore by dawn: hazy rows, paler than at dusk, gilded along their tops.
DAWN_ROWS = [
    palette.mix(palette.mix("haze", "peach_light", 0.4), "dusk_rose", 0.15),
    palette.mix("haze", "dusk_sky", 0.45),
    palette.mix("dusk_violet", "dusk_sky", 0.45),
]


def _hollow_willows(pen):
    """Two willows leaning together over a dark hollow on the far shore, and a third."""
    hx, hy = HOLLOW
    gap = (hx - 22, hx + 22)
    willow(pen, hx - 58, HORIZON, 124, 0.3, 141, gap=gap)
    willow(pen, hx + 58, HORIZON, 136, -0.3, 142, gap=gap)
    willow(pen, hx + 160, HORIZON, 80, 0.05, 143)


def dawn_far():
    surface, ctx = draw.canvas(W, H)
    ys = np.arange(H, dtype=np.float32)[:, None]
    xs = np.arange(W, dtype=np.float32)[None, :]
    pieces = fields._far_pieces()
    pen = MaskPen(W, H)
    _hollow_willows(pen)
    mask, _colour, rim_strength = pieces[-1]
    pieces[-1] = (np.maximum(mask, soft(pen.array(), 0.6)), None, rim_strength)
    toward = np.clip(1.0 - np.abs(xs - MOON_X) / 900.0, 0.4, 1.0)
    for i, ((mask, _c, rim_strength), colour) in enumerate(zip(pieces, DAWN_ROWS)):
        grad = draw.vertical_gradient(HORIZON - 170, HORIZON + 4, [
            (0, colour), (0.75, colour), (1, palette.mix(colour, DAWN_ROWS[0], 0.5))])
        draw.paint_mask(ctx, grad, mask)
        if rim_strength:
            r = np.where(xs < MOON_X, scenery.rim(mask, 2, -1), scenery.rim(mask, -2, -1))
            r = np.maximum(r, scenery.rim(mask, 0, -2) * 0.6)
            draw.paint_mask(ctx, palette.mix("gold_light", "peach_light", 0.3),
                            np.clip(soft(r, 0.8) * 1.7 * rim_strength * toward, 0, 1) * mask)
        band_y = HORIZON - 22 + i * 8
        band = np.exp(-((ys - band_y) / (4.0 + 1.5 * i)) ** 2) * \
            (0.55 + 0.45 * scenery.smooth_noise(150 + i, W, 70.0)[None, :])
        draw.paint_mask(ctx, palette.mix("peach_light", "gold_light", 0.3), band * 0.35)
    return surface


def night_veil(far, water):
    """The night over the dawn scene: above the land a starry night sky, over the land and
    the water a deep blue dusk that leaves their shapes showing. Faded out by the script."""
    _, far_a = scenery.surface_rgba(far)
    _, water_a = scenery.surface_rgba(water)
    land = np.maximum(far_a, water_a)
    # The far shore sinks deeper into the night than the water, which keeps some sky.
    land_a = 0.6 + 0.22 * far_a * (1 - water_a)
    ys = np.arange(H, dtype=np.float32)
    night = scenery.ramp([(0.0, "dusk_deep"), (0.3, palette.mix("dusk_deep", "dusk_violet", 0.6)),
                          (_T_H, palette.mix("dusk_violet", "dusk_sky", 0.6)),
                          (1.0, "dusk_deep")], ys / H)
    night = np.repeat(night[:, None, :], W, axis=1)
    shade = scenery.colour_array(palette.mix("dusk_deep", "teal_deep", 0.35))
    sky_a = 0.97
    alpha = sky_a * (1 - land) + land_a * land
    rgb = (night * (sky_a * (1 - land))[:, :, None] +
           shade[None, None, :] * (land_a * land)[:, :, None]) / alpha[:, :, None]
    surface = scenery.rgba_surface(rgb, alpha)
    ctx = cairo.Context(surface)
    # Stars over the sky only.
    rnd = random.Random(131)
    pen = MaskPen(W, H)
    for _ in range(190):
        x = rnd.uniform(4, W - 4)
        y = 380.0 * rnd.random() ** 1.6 + 3
        r = rnd.choice((0.55, 0.7, 0.8, 0.9, 1.1, 1.3))
        pen.ctx.set_source_rgba(0, 0, 0, max(0.0, 1.0 - y / 400.0) * rnd.uniform(0.45, 1.0))
        pen.ctx.arc(x, y, r, 0, 2 * math.pi)
        pen.ctx.fill()
    stars = pen.array() * (1 - land)
    draw.paint_mask(ctx, "spirit_glow", soft(stars, 3.0) * 0.8)
    draw.paint_mask(ctx, "white_glint", stars)
    for x, y, r in ((132, 58, 7.0), (706, 92, 8.0), (884, 196, 5.5), (302, 150, 5.0),
                    (972, 48, 6.0)):
        scenery.sparkle(ctx, x, y, r, alpha=0.9, glow_colour="spirit_glow")
    scenery.dither(surface, 132)
    return surface


def sunrise():
    """The additive light of the rising sun: a broad glow round it, a bright path across the
    water beneath it, and warm glints on the ripples."""
    light = scenery.Light(W, H)
    rnd = random.Random(135)
    ys = np.arange(H, dtype=np.float32)[:, None]
    xs = np.arange(W, dtype=np.float32)[None, :]
    t = fields._depth(ys)
    below = (ys > HORIZON).astype(np.float32)
    sx, sy, sr = SUN
    light.glow("glow_warm", sx, sy - 20, 340, strength=0.12)
    light.glow("peach_light", sx, sy + 30, 160, strength=0.1)
    # The sun's path: a column of light narrowing to the horizon...
    width = 30.0 + 170.0 * t
    column = np.exp(-((xs - sx) / width) ** 2) * (1 - t) ** 1.1 * below
    light.add("gold_light", soft(column, 4.0), 0.3)
    # ...broken into dashes of light on the ripples.
    dashes = MaskPen(W, H)
    for _ in range(700):
        u = rnd.random() ** 1.4
        y = HORIZON + 2 + u * (H - HORIZON - 30)
        tt = (y - HORIZON) / float(H - HORIZON)
        spread = 26.0 + 190.0 * tt
        dx = rnd.gauss(0.0, 1.0) * spread
        fall = math.exp(-(dx / spread) ** 2 * 0.8) * (1 - tt) ** 0.6
        length = (4.0 + 34.0 * tt) * rnd.uniform(0.4, 1.3)
        dashes.ctx.set_source_rgba(0, 0, 0, min(1.0, fall * rnd.uniform(0.4, 1.0)))
        dashes.ctx.set_line_width(1.0 + 1.8 * tt)
        dashes.ctx.move_to(sx + dx - length / 2, y)
        dashes.ctx.line_to(sx + dx + length / 2, y)
        dashes.ctx.stroke()
    d = dashes.array()
    light.add("glow_warm", soft(d, 6.0, 3.0), 0.7)
    light.add(palette.mix("white_glint", "gold_light", 0.3), soft(d, 0.8), 0.9)
    # Warm light lying along the horizon.
    seam = np.exp(-((ys - HORIZON) / 10.0) ** 2) * np.clip(1.1 - np.abs(xs - sx) / 560.0, 0, 1)
    light.add("peach_light", seam, 0.3)
    return light.surface()


def clear_band(surface, fade=18.0):
    """A front layer with nothing left in the caption band (CAPTION_BAND), fading out over
    fade pixels round it, so a caption is never drawn over."""
    x0, y0, x1, y1 = CAPTION_BAND
    ys = np.arange(H, dtype=np.float32)[:, None] + 0.5
    xs = np.arange(W, dtype=np.float32)[None, :] + 0.5
    out = np.maximum(np.maximum(x0 - xs, xs - x1), np.maximum(y0 - ys, ys - y1))
    keep = np.clip(out / fade, 0, 1)
    keep = keep * keep * (3 - 2 * keep)
    px = draw.surface_pixels(surface)
    px[:] = np.rint(px * keep[:, :, None]).astype(np.uint8)  # premultiplied: all channels
    surface.mark_dirty()
    return surface


def layer_file(intro, layers, dust, flash):
    """A field's layer file: a line about it, its layers (name, group 0 back / 1 front, slot,
    blend 1 alpha / 2 add, phase speed, phase), its dust and its flash."""
    lines = [intro]
    for name, group, slot, blend, speed, phase in layers:
        lines += ["#LAYER_DATA", "GROUP (0 BACK, 1 FRONT) = %d" % group, "SLOT = %d" % slot, name,
                  "BLEND (1 ALPHA, 2 ADD) = %d" % blend, "PHASE SPEED = %g" % speed,
                  "PHASE = %g" % phase]
    step, r, g, b, blend = flash
    lines += ["", "#EFFECTDUST_DATA", dust, "", "#TOP_FLASH_DATA", "STEP = %d" % step,
              "RED = %d" % r, "GREEN = %d" % g, "BLUE = %d" % b,
              "BLEND (1 ALPHA, 2 ADD) = %d" % blend]
    return lines


def open_grid():
    """A wall grid with no walls: nothing walks in a story."""
    return [",".join(["0"] * (W // 8))] * (H // 8)


# ---------------------------------------------------------------------------------------------
# stage2_win: the night pool among the willows

MOON = (MOON_X, 180)  # where the script hangs story_moon, over the moon path
NIGHT_STOPS = [
    (0.00, "dusk_deep"),
    (0.22, palette.mix("dusk_deep", "teal_deep", 0.45)),
    (0.42, palette.mix("dusk_violet", "teal_dark", 0.3)),
    (_T_H - 0.04, palette.mix("dusk_sky", "haze", 0.3)),
    (_T_H, palette.mix("haze", "spirit_glow", 0.3)),
    (_T_H + 0.03, palette.mix("dusk_sky", "teal_dark", 0.3)),
    (1.00, palette.mix("dusk_deep", "teal_deep", 0.5)),
]
# Stepping stones from the near bank to the cottage on the far shore: (x, y, radius). The
# wisps kindle over them and tavik walks them home.
PATH = [(176, 716, 54), (312, 646, 40), (424, 596, 31), (524, 558, 25), (612, 528, 20),
        (684, 504, 16), (742, 486, 13), (788, 472, 10)]
COTTAGE = (836, HORIZON)  # the cottage's door, on the far shore
WINDOW = (850, HORIZON - 22)


def night_sky():
    surface, ctx = draw.canvas(W, H)
    ctx.set_source(draw.vertical_gradient(0, H, NIGHT_STOPS))
    ctx.paint()
    ys = np.arange(H, dtype=np.float32)[:, None] + 0.5
    xs = np.arange(W, dtype=np.float32)[None, :] + 0.5
    mx, my = MOON
    # Moonlight washing the sky round the moon, and a pale band along the horizon.
    d = ((xs - mx) / 420.0) ** 2 + ((ys - my) / 300.0) ** 2
    draw.paint_mask(ctx, palette.mix("haze", "spirit_glow", 0.5), np.exp(-d * 2.2) * 0.3)
    band = np.exp(-((ys - HORIZON + 20) / 60.0) ** 2) * \
        np.clip(1.1 - np.abs(xs - mx) / 700.0, 0.3, 1)
    draw.paint_mask(ctx, palette.mix("haze", "teal_light", 0.3), band * 0.25)
    rnd = random.Random(211)
    pen = MaskPen(W, H)
    for _ in range(230):
        x = rnd.uniform(4, W - 4)
        y = 380.0 * rnd.random() ** 1.4 + 3
        # Fewer near the moon, whose light drowns them.
        near = math.exp(-(((x - mx) / 200.0) ** 2 + ((y - my) / 160.0) ** 2))
        r = rnd.choice((0.55, 0.7, 0.8, 0.9, 1.1, 1.3))
        pen.ctx.set_source_rgba(0, 0, 0, max(0.0, 1.0 - y / 420.0) * (1 - near) *
                                rnd.uniform(0.45, 1.0))
        pen.ctx.arc(x, y, r, 0, 2 * math.pi)
        pen.ctx.fill()
    stars = pen.array()
    draw.paint_mask(ctx, "spirit_glow", soft(stars, 3.0) * 0.8)
    draw.paint_mask(ctx, "white_glint", stars)
    for x, y, r in ((118, 72, 7.0), (262, 188, 4.5), (780, 64, 8.0), (930, 210, 5.0),
                    (396, 40, 4.0), (990, 120, 4.5), (40, 260, 4.0)):
        scenery.sparkle(ctx, x, y, r, alpha=0.9, glow_colour="spirit_glow")
    # Thin clouds drifting past the moon, silvered along their edges.
    for cx, cy, length, thick, seed in ((300, 250, 420, 14, 221), (760, 300, 460, 16, 222),
                                        (640, 140, 300, 10, 223), (140, 352, 260, 10, 224)):
        m = fields._cloud_mask(cx, cy, length, thick, seed)
        near = math.exp(-(((cx - mx) / 420.0) ** 2 + ((cy - my) / 260.0) ** 2))
        draw.paint_mask(ctx, draw.vertical_gradient(cy - thick * 1.3, cy + thick * 0.1, [
            (0, palette.mix("dusk_violet", "haze", 0.25 + 0.3 * near)),
            (1, palette.mix("dusk_violet", "teal_dark", 0.4))]), m * 0.85)
        lip = scenery.rim(m, 0, -3, softness=1.5)
        draw.paint_mask(ctx, palette.mix("bone", "spirit_glow", 0.5),
                        np.clip(lip * 1.3, 0, 1) * (0.25 + 0.5 * near))
    scenery.dither(surface, 225)
    return surface


def cottage(pen):
    """A little round cottage on the far shore: a thatched dome, a chimney, a round door."""
    x, base = COTTAGE
    c = pen.ctx
    c.move_to(x - 34, base + 2)
    c.line_to(x - 30, base - 22)
    c.curve_to(x - 30, base - 58, x + 30, base - 62, x + 36, base - 24)
    c.line_to(x + 38, base + 2)
    c.close_path()
    c.fill()
    c.rectangle(x + 12, base - 66, 8, 18)
    c.fill()


def night_far():
    surface, ctx = draw.canvas(W, H)
    ys = np.arange(H, dtype=np.float32)[:, None]
    xs = np.arange(W, dtype=np.float32)[None, :]
    rows = []
    pen = MaskPen(W, H)
    pen.shape(fields._hills(231, 414, 6, 240, bumps=((260, 26, 160), (700, 34, 180))))
    rows.append((soft(pen.array(), 1.2), palette.mix("dusk_violet", "haze", 0.35), 0.3))
    pen = MaskPen(W, H)
    pen.shape(fields._hills(232, 436, 2.0, 120, bumps=((120, 6, 150), (900, 8, 160))))
    for x0, x1, h, seed in ((330, 470, 16, 233), (560, 700, 14, 234)):
        fields.reed_bed(pen, x0, x1, HORIZON, h, 1.0, seed, width=1.3)
    for x, height, lean, seed in ((70, 236, 0.1, 241), (196, 176, -0.05, 242),
                                  (300, 112, 0.08, 243), (712, 124, -0.1, 244),
                                  (930, 214, -0.12, 245), (1010, 150, 0.0, 246)):
        willow(pen, x, HORIZON, height, lean, seed, strands=1.1)
    cottage(pen)
    rows.append((soft(pen.array(), 0.6), palette.mix("dusk_deep", "teal_deep", 0.45), 1.0))
    moonlight = palette.mix("bone", "spirit_glow", 0.4)
    toward = np.clip(1.0 - np.abs(xs - MOON_X) / 800.0, 0.35, 1.0)
    for i, (mask, colour, rim_strength) in enumerate(rows):
        draw.paint_mask(ctx, draw.vertical_gradient(HORIZON - 240, HORIZON + 4, [
            (0, palette.mix(colour, "dusk_sky", 0.2)), (0.7, colour),
            (1, palette.mix(colour, "haze", 0.3))]), mask)
        r = np.where(xs < MOON_X, scenery.rim(mask, 2, -2), scenery.rim(mask, -2, -2))
        draw.paint_mask(ctx, moonlight, np.clip(soft(r, 0.7) * 1.4 * rim_strength * toward,
                                                0, 0.85) * mask)
        band = np.exp(-((ys - HORIZON + 14 - 6 * i) / 5.0) ** 2) * \
            (0.5 + 0.5 * scenery.smooth_noise(250 + i, W, 80.0)[None, :])
        draw.paint_mask(ctx, palette.mix("haze", "spirit_glow", 0.4), band * 0.25)
    # The cottage's round window, lit warm from inside, and its door.
    wx, wy = WINDOW
    draw.paint(ctx, Shape.circle(wx, wy, 6.5), Look(
        fill=[(0, "gold_light"), (1, "amber")], outline_width=1.6, highlight=None,
        glow="glow_warm", glow_radius=10.0, glow_strength=0.9))
    ctx.save()
    draw.set_colour(ctx, "ink", 0.8)
    ctx.set_line_width(1.2)
    ctx.move_to(wx - 6, wy)
    ctx.line_to(wx + 6, wy)
    ctx.move_to(wx, wy - 6)
    ctx.line_to(wx, wy + 6)
    ctx.stroke()
    ctx.restore()
    dx, base = COTTAGE
    door = Shape.from_path(lambda c: (c.move_to(dx - 16, base), c.line_to(dx - 16, base - 14),
                                      c.curve_to(dx - 16, base - 24, dx - 2, base - 24,
                                                 dx - 2, base - 14),
                                      c.line_to(dx - 2, base), c.close_path()))
    draw.paint(ctx, door, Look(fill=palette.mix("amber", "wood_dark", 0.5), outline_width=1.2,
                               highlight=None))
    return surface


def _water(stops, far, seeds):
    """Open water mirroring a sky (stops) and a shore (far): deepening towards the viewer,
    streaked with reflected light and ripples. Returns straight RGB, the shore mirrored in
    it, and the streak fields."""
    streaks = (fields._streaks(seeds, 90.0, 160), fields._streaks(seeds + 3, 36.0, 420))
    ys = np.arange(H, dtype=np.float32)
    t = fields._depth(ys)
    mirrored = np.clip(2 * HORIZON - ys, 0, H) / H
    sky = scenery.ramp(stops, mirrored)
    deep = scenery.ramp([(0, "teal_deep"), (1, palette.mix("teal_deep", "dusk_deep", 0.5))], t)
    fresnel = (0.35 + 0.6 * t ** 0.6)[:, None]
    rgb = np.repeat((sky * (1 - fresnel) + deep * fresnel)[:, None, :], W, axis=1)
    bright = 0.5 * scenery.ramp(stops, np.clip(mirrored - 0.02, 0, 1)) + \
        0.5 * scenery.colour_array(palette.mix("haze", "spirit_glow", 0.4))[None, :]
    fade = (1 - t) ** 1.5
    for s, lo, width, strength in ((streaks[0], 0.1, 0.5, 0.35), (streaks[1], 0.55, 0.15, 0.3)):
        lit = np.clip((s - lo) / width, 0, 1)
        k = (lit * (strength * fade + 0.04)[:, None])[:, :, None]
        rgb = rgb * (1 - k) + bright[:, None, :] * k
        dark = np.clip((-s - lo) / width, 0, 1)[:, :, None] * 0.3
        rgb = rgb * (1 - dark) + scenery.colour_array("dusk_deep")[None, None, :] * dark
    f_rgb, f_a = scenery.surface_rgba(far)
    r_rgb, r_a = fields._reflect(f_rgb, f_a, HORIZON, streaks[1], seeds + 1, strength=0.8,
                                 fade=90.0)
    k = r_a[:, :, None] * (ys >= HORIZON)[:, None, None]
    return rgb * (1 - k) + r_rgb * k


NIGHT_PADS = [(92, 600, 46, 60, False), (248, 560, 30, 200, True), (60, 716, 66, 20, False),
              (412, 700, 52, 130, False), (560, 640, 36, 300, True), (858, 610, 50, 150, False),
              (960, 690, 70, 250, True), (720, 720, 56, 40, False), (920, 540, 30, 320, False),
              (380, 500, 16, 230, False), (650, 470, 12, 100, False), (160, 484, 14, 0, False)]


def night_pool(far):
    rgb = _water(NIGHT_STOPS, far, 261)
    ys = np.arange(H, dtype=np.float32)[:, None]
    xs = np.arange(W, dtype=np.float32)[None, :]
    seam = np.exp(-((ys - HORIZON - 1.0) / 1.3) ** 2) * \
        np.clip(1.0 - np.abs(xs - MOON_X) / 700.0, 0.3, 1)
    seam = seam[:, :, None] * 0.5
    rgb = rgb * (1 - seam) + scenery.colour_array(palette.mix("haze", "spirit_glow", 0.5)) * seam
    alpha = np.clip(ys - HORIZON + 0.5, 0, 1) * np.ones((1, W), np.float32)
    surface = scenery.rgba_surface(rgb, alpha)
    ctx = cairo.Context(surface)
    ctx.set_line_join(cairo.LINE_JOIN_ROUND)
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    things = [(y, 0, (x, y, r, notch, flower)) for x, y, r, notch, flower in NIGHT_PADS]
    things += [(y, 1, (x, y, r)) for x, y, r in PATH]
    for i, (_, kind, args) in enumerate(sorted(things)):
        if kind == 0:
            x, y, r, notch, flower = args
            fields.lily_pad(ctx, x, y, r, notch, seed=270 + i)
            if flower:
                fields.lotus(ctx, x + r * 0.15, y - r * 0.08, r * 0.38, opening=0.2)
        else:
            x, y, r = args
            fields.stepping_stone(ctx, x, y, r, seed=280 + i)
    # Night lies over the pads and stones too.
    draw.paint_mask(ctx, palette.mix("dusk_deep", "teal_deep", 0.4),
                    0.28 * (ys > HORIZON) * np.ones((1, W), np.float32))
    return surface


def gloom():
    """The shades' cold murk over the pool: violet mist, dark and curdled, and the rings of
    their uneasy ripples. The script pulses it, then lets it fade."""
    ys = np.arange(H, dtype=np.float32)[:, None] + 0.5
    xs = np.arange(W, dtype=np.float32)[None, :] + 0.5
    rnd = np.random.default_rng(291)
    noise = soft(rnd.random((H, W), dtype=np.float32), 40.0, 18.0)
    noise = (noise - noise.mean()) / (3.0 * noise.std())
    low = np.clip((ys - HORIZON + 40) / 120.0, 0, 1) * np.clip((H + 60 - ys) / 200.0, 0, 1)
    mist = np.clip(0.5 + noise * 1.4, 0, 1) * low
    alpha = np.clip(mist * 0.55 + 0.12 * low, 0, 0.6)
    rgb = scenery.ramp([(0, palette.mix("chill_deep", "dusk_deep", 0.4)),
                        (1, palette.mix("chill_violet", "dusk_violet", 0.5))], mist)
    surface = scenery.rgba_surface(rgb, alpha * np.ones_like(xs))
    ctx = cairo.Context(surface)
    rings = MaskPen(W, H)
    for x, y, r in ((330, 560, 70), (650, 520, 60), (860, 600, 80), (480, 660, 90),
                    (180, 620, 50)):
        for k in range(3):
            rings.ctx.set_source_rgba(0, 0, 0, 0.8 - 0.22 * k)
            rings.ctx.set_line_width(1.6)
            rings.ctx.save()
            rings.ctx.translate(x, y)
            rr = r * (0.5 + 0.35 * k)
            rings.ctx.scale(rr, rr * fields._pad_squash(y))
            rings.ctx.arc(0, 0, 1, 0, 2 * math.pi)
            rings.ctx.restore()
            rings.ctx.stroke()
    draw.paint_mask(ctx, palette.mix("chill_violet", "haze", 0.4), soft(rings.array(), 0.8) * 0.6)
    return surface


def night_fronds():
    """Willows close by on either side: a trunk at each edge with its roots in the water,
    fronds hanging in from the top corners and reeds at the feet. The caption band and the
    middle stay open."""
    surface, ctx = draw.canvas(W, H)
    rnd = random.Random(301)
    pen = MaskPen(W, H)
    c = pen.ctx
    for side in (-1, 1):
        x = -6 if side < 0 else W + 6
        # The trunk: up the edge, bulging a little and leaning out of the picture.
        c.move_to(x - 96, H + 10)
        c.curve_to(x - 50, 560, x - 40, 240, x + side * 20 - 50, -10)
        c.line_to(x + side * 20 + 50, -10)
        c.curve_to(x + 66, 240, x + 58, 560, x + 96, H + 10)
        c.close_path()
        c.fill()
        # Roots arching into the water at its foot.
        for k in range(4):
            rx = x - side * (40 + 34 * k)
            ry = H - 30 + 12 * k
            c.set_line_width(18 - 3 * k)
            c.move_to(x - side * 20, ry - 90 + 10 * k)
            c.curve_to(rx + side * 10, ry - 80, rx - side * 10, ry - 30, rx - side * 16, ry + 30)
            c.stroke()
        # Fronds: strands hanging from above the top edge, longest at the edge, kept out of
        # the caption band in the middle.
        for _ in range(60):
            edge = rnd.random() ** 1.8 * 140.0
            sx = (edge - 20) if side < 0 else (W + 20 - edge)
            length = rnd.uniform(0.5, 1.0) * (460 - edge * 2.2)
            sway = side * rnd.uniform(4, 26)
            c.set_line_width(rnd.uniform(2.0, 4.5))
            c.move_to(sx, -10)
            c.curve_to(sx - sway * 0.2, length * 0.4, sx - sway, length * 0.7, sx - sway * 0.8,
                       length)
            c.stroke()
            for k in range(int(length / 22)):
                t = (k + 0.5) * 22 / length
                lx = sx - sway * t * 0.9
                ly = length * t
                scenery.blade(c, lx, ly, rnd.uniform(10, 16), math.pi / 2 + side *
                              rnd.uniform(0.2, 0.6), 4.5)
                c.fill()
        # Reeds at the foot, by the roots.
        for _ in range(24):
            bx = (rnd.uniform(0, 200)) if side < 0 else (W - rnd.uniform(0, 200))
            scenery.blade(c, bx, H + 10, rnd.uniform(60, 170), -math.pi / 2 - side *
                          rnd.uniform(-0.1, 0.35), rnd.uniform(8, 14),
                          bend=rnd.uniform(-0.2, 0.2))
            c.fill()
    m = soft(pen.array(), 0.5)
    xs = np.arange(W, dtype=np.float32)[None, :]
    draw.paint_mask(ctx, "ink", scenery.grow(m, 1.5))
    draw.paint_mask(ctx, draw.vertical_gradient(0, H, [
        (0, palette.mix("moss_deep", "dusk_deep", 0.5)), (0.5, palette.mix("ink", "teal_deep",
                                                                           0.4)),
        (1, palette.mix("ink", "dusk_deep", 0.5))]), m)
    # Bark: dark furrows running up the trunks.
    bark = MaskPen(W, H)
    for side in (-1, 1):
        for k in range(7):
            x0 = (8 + k * 9) if side < 0 else (W - 8 - k * 9)
            bark.ctx.set_line_width(rnd.uniform(1.5, 3.0))
            bark.ctx.move_to(x0 + rnd.uniform(-6, 6), H)
            bark.ctx.curve_to(x0 + rnd.uniform(-14, 14), 520, x0 + rnd.uniform(-14, 14), 260,
                              x0 + side * 14 + rnd.uniform(-8, 8), 0)
            bark.ctx.stroke()
    draw.paint_mask(ctx, palette.mix("ink", "dusk_deep", 0.3), soft(bark.array(), 1.0) * m * 0.8)
    rim = np.where(xs < W / 2, scenery.rim(m, 2, -1), scenery.rim(m, -2, -1))
    draw.paint_mask(ctx, palette.mix("spirit_glow", "haze", 0.4), np.clip(soft(rim, 0.6), 0, 0.7))
    return clear_band(surface)


def wisplight():
    """Additive: the light the wisps lay on the way home, pools of warm light on the stones
    and their reflections, and the cottage window shining across the water."""
    light = scenery.Light(W, H)
    for x, y, r in PATH:
        depth = float(fields._depth(np.float32(y)))
        light.glow("teal_light", x, y - 10 - 60 * depth, 40 + 60 * depth, strength=0.14)
        light.glow("glow_warm", x, y, 30 + 70 * depth, strength=0.16)
        # The wisp's reflection, a streak down the water under it.
        pen = MaskPen(W, H)
        pen.shape(Shape.ellipse(x, y + 14 + 30 * depth, 6 + 10 * depth, 18 + 40 * depth))
        light.add("teal_light", soft(pen.array(), 6.0, 10.0), 0.25)
    wx, wy = WINDOW
    light.glow("glow_warm", wx, wy, 60, strength=0.45)
    light.glow("gold_light", wx, wy, 16, strength=0.7, core=0.6)
    pen = MaskPen(W, H)
    pen.shape(Shape.ellipse(wx, 2 * HORIZON - wy + 10, 7, 26))
    light.add("glow_warm", soft(pen.array(), 3.0, 8.0), 0.6)
    return light.surface()

# ---------------------------------------------------------------------------------------------
# Pictures shared by both stories: captions that fade out, title cards

CAPTION_SIZE = story.CAPTION_SIZE


def _write(out, name, frames, fw, fh, ticks, loop):
    """Frames in a row (or in rows of 8 when there are many), each faded out before its
    border; written as one animation."""
    for f in frames:
        scenery.fade_edges(f, 3.0)
    columns = min(len(frames), 8)
    rows = (len(frames) + columns - 1) // columns
    out.animation(name, draw.assemble(frames, columns, fw, fh), len(frames), columns, rows,
                  fw, fh, ticks, loop)


def _fading(surface, levels):
    """The picture as frames at each opacity in levels (the story show has no per-picture
    opacity, so pictures come and go through their frames)."""
    base = draw.surface_pixels(surface).copy()
    frames = []
    for level in levels:
        frame, _ = draw.canvas(surface.get_width(), surface.get_height())
        px = draw.surface_pixels(frame)
        px[:] = np.rint(base * level).astype(np.uint8)  # premultiplied: every channel scales
        frame.mark_dirty()
        frames.append(frame)
    return frames


FADE_IN = [(k / 6.0) ** 1.5 for k in range(1, 7)]  # as the opening's captions
FADE_OUT = [(1.0 - k / 6.0) ** 1.3 for k in range(1, 7)]  # ends on nothing


def caption_squeeze(texts):
    """One squeeze for a family of captions, no wider than the opening's allow."""
    widest = max(scenery.line_of_text(t, draw.SERIF_BOLD, story.CAPTION_CAP, 0, 0,
                                      tracking=0.6).size()[0] for t in texts)
    return min(1.0, story.CAPTION_WIDEST / widest)


def title_card(text, seed):
    """A storybook title card like the opening's: large lettering in a warm hush of light,
    a gilded swash with a lotus beneath and a twinkle at either end."""
    w, h = 800, 220
    surface, ctx = draw.canvas(w, h)
    words = scenery.line_of_text(text, draw.SERIF_BOLD, 54.0, w / 2.0, 118.0, tracking=1.5)
    tw = words.size()[0]
    if tw > 680:
        words = scenery.line_of_text(text, draw.SERIF_BOLD, 54.0, w / 2.0, 118.0,
                                     tracking=1.5, squeeze=680.0 / tw)
        tw = 680.0
    ys, xs = np.mgrid[0:h, 0:w].astype(np.float32) + 0.5
    u = np.clip(1.0 - ((xs - w / 2.0) / (w / 2.0 - 12)) ** 2, 0, 1)
    v = np.clip(1.0 - ((ys - 104) / 96.0) ** 2, 0, 1)
    draw.paint_mask(ctx, "glow_warm", (u * v) ** 2.5 * 0.4)
    swash = story._title_flourish(w / 2.0, 156.0, tw * 0.36)
    draw.paint(ctx, swash, Look(fill=[(0, "gold_light"), (1, "gold")], outline_width=2.0,
                                highlight=None, glow="glow_warm", glow_radius=6.0,
                                glow_strength=0.9))
    fields.lotus(ctx, w / 2.0, 156.0, 17.0, opening=0.7, glow=0.9)
    rnd = random.Random(seed)
    for x, y, r in ((w / 2.0 - tw / 2.0 - 18, 62 + rnd.uniform(-4, 4), 9.0),
                    (w / 2.0 + tw / 2.0 + 16, 70 + rnd.uniform(-4, 4), 7.0)):
        draw.sparkle(ctx, x, y, r, glow_colour="glow_warm")
    draw.paint(ctx, words, Look(
        fill=[(0, "bone"), (0.45, "cream"), (1, palette.mix("peach_light", "gold", 0.35))],
        outline="ink", outline_width=3.5, highlight="white_glint", highlight_offset=(1.2, 1.6),
        glow="glow_warm", glow_radius=14.0, glow_strength=1.3, shadow=(0.0, 3.0),
        shadow_alpha=0.45, embolden=(0.6, 0.3)))
    return surface


def write_captions(out, prefix, texts):
    """Each caption twice: NAME fades in and holds, NAME_out fades away."""
    squeeze = min(caption_squeeze(texts), caption_squeeze(story.CAPTIONS))
    for i, text in enumerate(texts):
        ribbon = story.caption(text, squeeze)
        name = "%s_caption_%d" % (prefix, i + 1)
        _write(out, name, _fading(ribbon, FADE_IN), *CAPTION_SIZE, 5, 4)
        _write(out, name + "_out", _fading(ribbon, FADE_OUT), *CAPTION_SIZE, 4, 4)


def _soft_glow_frames(size, colour, core, levels, sy=0.75, sparkles=()):
    """A round soft light (an alpha picture: it lights what is behind it by covering it with
    its colour) at each level in levels, with a few twinkles in it."""
    w, h = size
    frames = []
    for k, level in enumerate(levels):
        surface, ctx = draw.canvas(w, h)
        ys, xs = np.mgrid[0:h, 0:w].astype(np.float32) + 0.5
        d = np.hypot((xs - w / 2.0) / (w / 2.0 - 6), (ys - h / 2.0) / ((h / 2.0 - 6)))
        halo = np.clip(1.0 - d, 0, 1) ** 2.2
        draw.paint_mask(ctx, colour, halo * 0.75 * level)
        draw.paint_mask(ctx, core, np.clip(1.0 - d * 2.6, 0, 1) ** 1.5 * 0.9 * level)
        for j, (x, y, r) in enumerate(sparkles):
            twinkle = 0.6 + 0.4 * math.sin(k * 1.3 + j * 2.1)
            draw.sparkle(ctx, x, y, r * twinkle, alpha=level * twinkle, glow_colour=colour)
        frames.append(surface)
    return frames


# ---------------------------------------------------------------------------------------------
# stage1_win pictures: the reeds that part, the eels that sink, tavik at rest

CURTAIN_SIZE = (760, 860)  # the reeds keep to the outer 600 pixels, leaning in


def reed_curtain(side, seed):
    """A wall of tall reeds close to the eye, rooted below the frame and reaching past its top
    on the outer side; side -1 is the left curtain (its ragged inner edge on the right), 1 the
    right one. The moon rims the inner edge."""
    w, h = CURTAIN_SIZE
    surface, ctx = draw.canvas(w, h)
    rnd = random.Random(seed)
    ys = np.arange(h, dtype=np.float32)[:, None]
    xs = np.arange(w, dtype=np.float32)[None, :]
    inward = 1 if side < 0 else -1  # +x points inward for the left curtain
    rows = []
    for row, (count, width) in enumerate(((110, 22), (80, 30))):
        pen = MaskPen(w, h)
        heads = []
        for _ in range(count):
            u = rnd.random() ** (0.7 if row else 0.9)  # 0 at the outer edge, 1 inner
            x = (u * (w - 200) + 10) if inward > 0 else (w - 10 - u * (w - 200))
            length = h * (1.05 - 0.45 * u ** 2) * rnd.uniform(0.75, 1.05)
            angle = -math.pi / 2 + inward * rnd.uniform(-0.06, 0.16)
            if rnd.random() < 0.82:
                scenery.blade(pen.ctx, x, h + 20, length, angle, width * rnd.uniform(0.6, 1.2),
                              bend=inward * rnd.uniform(-0.04, 0.12),
                              droop=rnd.uniform(0.0, 0.2) if rnd.random() < 0.3 else 0.0)
                pen.ctx.fill()
            else:
                tx = x + math.cos(angle) * length
                ty = h + 20 + math.sin(angle) * length
                pen.ctx.set_line_width(width * 0.22)
                pen.ctx.move_to(x, h + 20)
                pen.ctx.curve_to(x, h - length * 0.4, tx, ty + length * 0.3, tx, ty)
                pen.ctx.stroke()
                hl, hw = length * 0.11, width * 0.55
                heads.append((tx, ty + hl * 0.8, hl, hw))
                pen.ctx.save()
                pen.ctx.translate(tx, ty + hl * 0.8)
                pen.ctx.scale(hw / 2.0, hl / 2.0)
                pen.ctx.arc(0, 0, 1, 0, 2 * math.pi)
                pen.ctx.restore()
                pen.ctx.fill()
        rows.append((soft(pen.array(), 0.6), heads))
    colours = [palette.mix("ink", "dusk_violet", 0.5), palette.mix("ink", "moss_deep", 0.35)]
    rim_light = palette.mix("bone", "haze", 0.4)
    for (mask, heads), colour in zip(rows, colours):
        draw.paint_mask(ctx, "ink", scenery.grow(mask, 1.5))
        draw.paint_mask(ctx, draw.vertical_gradient(0, h, [
            (0, palette.mix(colour, "dusk_sky", 0.35)), (0.6, colour),
            (1, palette.mix(colour, "ink", 0.6))]), mask)
        pen = MaskPen(w, h)
        for hx, hy, hl, hw in heads:
            pen.shape(Shape.ellipse(hx, hy, hw / 2.0, hl / 2.0))
        draw.paint_mask(ctx, palette.mix("wood_dark", "ink", 0.5), pen.array() * mask)
        r = np.maximum(scenery.rim(mask, -inward * 2, -1), 0.5 * scenery.rim(mask, 0, -2))
        draw.paint_mask(ctx, rim_light, np.clip(soft(r, 0.6) * 1.2, 0, 0.9) *
                        np.clip((h - 60 - ys) / 360.0, 0.15, 1.0))
    # Deep shade towards the outer edge, where the reeds stand thickest.
    outer = (1.0 - xs / w) if inward > 0 else (xs / w)
    px = draw.surface_pixels(surface)
    a = px[:, :, 3].astype(np.float32) / 255.0
    draw.paint_mask(ctx, palette.mix("ink", "dusk_deep", 0.5),
                    a * np.clip(outer * 1.4 - 0.3, 0, 0.75) * np.ones_like(ys))
    return surface


EEL_FRAME = (300, 200)
EEL_WATER = 126.0  # the waterline in an eel frame
EEL_DIVE = 10  # frames of the dive; then the rings spread and fade
EEL_FRAMES = 15
EEL_TICKS = 5


def _eel_half_width(s):
    """Half the eel's width at s (0 snout, 1 tail tip)."""
    if s < 0.07:
        return 11.0 * math.sqrt(max(0.0, 1.0 - ((s - 0.07) / 0.07) ** 2))
    if s < 0.18:
        return 11.0 - (s - 0.07) * 12.0
    return max(1.0, 9.6 * max(0.0, 1.0 - (s - 0.18) / 0.82) ** 0.8)


def eel_frame(i):
    """An eel arching over the water and sliding head first back into it, frame i of
    EEL_FRAMES; the last frames are the rings it leaves."""
    w, h = EEL_FRAME
    surface, ctx = draw.canvas(w, h)
    cx, cy, radius = w / 2.0, EEL_WATER + 20.0, 68.0
    length = 2.2  # radians of arc the body covers
    t = min(i, EEL_DIVE) / float(EEL_DIVE)
    head = -0.55 + t * (length + 1.45)  # the snout's angle from the top, clockwise
    ys = np.arange(h, dtype=np.float32)[:, None]
    above = np.clip(EEL_WATER - ys + 0.5, 0, 1)

    def at(s):
        a = head - s * length
        return (cx + radius * math.sin(a), cy - radius * math.cos(a), a)

    # Rings where it broke the surface and where it dives, spreading after it is gone.
    rings = MaskPen(w, h)
    for k, (x0, born) in enumerate(((cx - radius * 0.86, 0.0), (cx + radius * 0.86, 0.35))):
        age = (i / float(EEL_FRAMES - 1) - born) / (1.0 - born)
        if age <= 0:
            continue
        for j in range(2):
            r = 10 + 60 * scenery.ease_out(min(1.0, age * (1.0 - 0.3 * j)))
            rings.ctx.set_source_rgba(0, 0, 0, max(0.0, 1.0 - age) * (0.9 - 0.35 * j))
            rings.ctx.set_line_width(2.2 - j * 0.6)
            rings.ctx.save()
            rings.ctx.translate(x0, EEL_WATER + 2)
            rings.ctx.scale(r, r * 0.2)
            rings.ctx.arc(0, 0, 1, 0, 2 * math.pi)
            rings.ctx.restore()
            rings.ctx.stroke()
    rm = soft(rings.array(), 0.7)
    draw.paint_mask(ctx, "teal_deep", soft(rm, 3.0) * 0.4)
    draw.paint_mask(ctx, "teal_light", rm * 0.85)
    if i >= EEL_DIVE:
        return surface
    # The body: a ribbon along the arc, thick at the head, pinched to a finned tail.
    n = 40
    left, right, spine = [], [], []
    for k in range(n + 1):
        s = k / float(n)
        x, y, a = at(s)
        nx, ny = math.sin(a), -math.cos(a)  # outward from the arc's centre
        hw = _eel_half_width(s)
        left.append((x + nx * hw, y + ny * hw))
        right.append((x - nx * hw, y - ny * hw))
        spine.append((x, y, nx, ny, hw))
    body = Shape.polygon(left + right[::-1])
    fin_top = [(x + nx * (hw + 7 * math.sin(math.pi * min(1, (k / n - 0.3) / 0.7)) ** 0.7),
                y + ny * (hw + 7 * math.sin(math.pi * min(1, (k / n - 0.3) / 0.7)) ** 0.7))
               for k, (x, y, nx, ny, hw) in enumerate(spine) if k / n >= 0.3]
    fin_base = [(x + nx * (hw - 2), y + ny * (hw - 2))
                for k, (x, y, nx, ny, hw) in enumerate(spine) if k / n >= 0.3]
    fin = Shape.polygon(fin_top + fin_base[::-1])
    layer, lctx = draw.canvas(w, h)
    draw.paint(lctx, fin, Look(fill=[(0, palette.mix("teal", "teal_light", 0.5)),
                                     (1, "teal_dark")], outline_width=2.0, highlight=None))
    m = draw.paint(lctx, body, Look(
        fill=[(0, palette.mix("teal", "moss", 0.3)), (0.6, palette.mix("teal_dark", "moss_dark",
                                                                        0.35)),
              (1, "teal_deep")], outline_width=3.0, highlight=palette.mix("teal_light", "cream",
                                                                         0.3),
        highlight_offset=(0.6, 1.2)))
    # A pale belly along the inner side of the arc and speckles along the back.
    inner = Shape.polygon([(x - nx * hw * 0.15, y - ny * hw * 0.15) for x, y, nx, ny, hw in spine]
                          + [(x - nx * hw * 0.9, y - ny * hw * 0.9)
                             for x, y, nx, ny, hw in spine[::-1]])
    draw.paint_mask(lctx, palette.mix("teal_light", "bone", 0.5),
                    soft(draw.mask_of(lctx, inner), 1.2) * m * 0.75)
    for s in (0.24, 0.34, 0.44, 0.54, 0.64, 0.74):
        x, y, a = at(s)
        draw.paint_mask(lctx, palette.mix("teal_light", "bone", 0.4), soft(draw.mask_of(
            lctx, Shape.circle(x + math.sin(a) * 4, y - math.cos(a) * 4, 1.6)), 0.6) * m)
    # The eye: a glowing gold bead near the snout.
    x, y, a = at(0.06)
    ex, ey = x + math.sin(a) * 3.5, y - math.cos(a) * 3.5
    draw.glow(lctx, Shape.circle(ex, ey, 2.5), "gold_light", radius=6.0, strength=0.9)
    draw.paint(lctx, Shape.circle(ex, ey, 3.4), Look(fill="gold_light", outline_width=1.4,
                                                     highlight=None))
    draw.paint_mask(lctx, "ink", draw.mask_of(lctx, Shape.circle(ex + 0.6, ey, 1.5)))
    # Only what is above the water shows; under it, a dim shape sinking into the dark.
    px = draw.surface_pixels(layer)
    depth = np.clip((ys - EEL_WATER) / 24.0, 0, 1)
    keep = above + (1 - above) * 0.25 * (1 - depth)
    px[:] = np.rint(px * keep[:, :, None]).astype(np.uint8)
    layer.mark_dirty()
    ctx.set_source_surface(layer, 0, 0)
    ctx.paint()
    # Water streaming off the body and a splash where it goes in.
    if i > 0:
        x, y, a = at(0.0)
        splash = MaskPen(w, h)
        rnd = random.Random(170 + i)
        dx = cx + radius * 0.86
        for _ in range(7):
            sx = dx + rnd.uniform(-14, 14)
            sy = EEL_WATER - rnd.uniform(2, 22) * (1.0 - abs(t - 0.5))
            splash.ctx.arc(sx, sy, rnd.uniform(1.2, 2.6), 0, 2 * math.pi)
            splash.ctx.fill()
        sm = splash.array() * (1.0 if head > 1.0 else 0.0)
        draw.paint_mask(ctx, "teal_dark", scenery.grow(sm, 1.0))
        draw.paint_mask(ctx, palette.mix("teal_light", "white_glint", 0.5), sm)
    return surface


def tavik_rest():
    """tavik sitting down to rest, the lantern set on the ground beside him, breathing."""
    frames = []
    for i in range(4):
        p = 2 * math.pi * i / 4
        breath = 0.5 - 0.5 * math.cos(p)
        pose = story.Pose(bob=20.0 - 1.2 * breath, feet=((112, 0.0), (126, 0.0)), hem=5.0,
                          tip=1.0 * math.sin(p), scarf=0.4 + 0.4 * math.sin(p),
                          tilt=math.radians(6), look_up=0.0, hand=(154, 184),
                          swing=0.0, breath=breath)
        frames.append(story.tavik_frame(pose))
    return frames


HOLLOW_GLOW = (220, 160)


def hollow_glow():
    """The light kindling in the willows' hollow as the wisps gather: teal with a warm heart,
    brightening over its frames and holding."""
    levels = [(k / 7.0) ** 1.3 for k in range(1, 8)]
    return _soft_glow_frames(HOLLOW_GLOW, "teal_light", palette.mix("gold_light", "spirit_glow",
                                                                   0.5), levels,
                             sparkles=((84, 62, 5.0), (138, 74, 4.0), (110, 100, 3.5)))


# ---------------------------------------------------------------------------------------------
# stage2_win pictures: the shades, and the light at home

SHADE_SIZE = (200, 200)
SHADE_FRAMES = 6
MELT_FRAMES = 14


def _shade_masks(ctx, phase, melt):
    """A shade's hood and streaming tail as a coverage mask, and its hood's centre; melt 0..1
    eats it away from the tail up."""
    w, h = SHADE_SIZE
    cx, cy = 104.0, 90.0 + 4.0 * math.sin(phase)
    tail = MaskPen(w, h)
    for j in range(22):
        s = j / 21.0
        wob = 9.0 * math.sin(phase + s * 4.2) * s
        x = cx - 52 * s + wob * 0.4
        y = cy + 20 + 64 * s ** 1.2 + wob
        tail.ctx.arc(x, y, 30 * (1 - s) ** 1.1 + 2.0, 0, 2 * math.pi)
        tail.ctx.fill()
    m = np.maximum(tail.array(), draw.mask_of(ctx, Shape.circle(cx, cy, 36)))
    if melt > 0:
        ys = np.arange(h, dtype=np.float32)[:, None]
        line = cy + 110 - melt * 190  # the dissolving edge climbs from the tail tip
        rng = np.random.default_rng(311)
        grain = soft(rng.random((h, w), dtype=np.float32), 3.0)
        m = m * np.clip((line - ys) / 24.0 + (grain - 0.5) * 1.6, 0, 1)
    return m, (cx, cy)


def shade_frame(i, melt=0.0, frames=SHADE_FRAMES):
    """A shade of the hollow floating over the pool: a cold violet hood with a dark face and
    two pale eyes, its tail streaming away behind. While it melts (melt > 0) it comes apart
    from the tail up into motes of moonlight and its eyes close, at peace."""
    w, h = SHADE_SIZE
    surface, ctx = draw.canvas(w, h)
    phase = 2 * math.pi * i / frames
    m, (cx, cy) = _shade_masks(ctx, phase, melt)
    draw.paint_mask(ctx, "chill_violet", soft(m, 10.0) * 0.5 * (1 - melt))
    draw.paint_mask(ctx, "ink", scenery.grow(m, 3.0) * (1 - 0.6 * melt))
    draw.paint_mask(ctx, draw.vertical_gradient(cy - 36, cy + 110, [
        (0, palette.mix("chill_violet", "spirit", 0.3 + 0.5 * melt)),
        (0.5, palette.mix("chill_violet", "chill_deep", 0.4 - 0.3 * melt)),
        (1, palette.mix("chill_deep", "dusk_deep", 0.3))]), m)
    draw.paint_mask(ctx, palette.mix("spirit", "white_glint", 0.4),
                    soft(scenery.rim(m, -2, -2), 0.8) * 0.85)
    # The face: a dark hollow in the hood, two pale eyes; closing to calm arcs as it melts.
    face = Shape.ellipse(cx + 10, cy + 4, 21, 17)
    fm = draw.mask_of(ctx, face) * m
    draw.paint_mask(ctx, palette.mix("ink", "chill_deep", 0.3), soft(fm, 1.0))
    for ex in (cx + 2, cx + 20):
        if melt < 0.35:
            eye = Shape.ellipse(ex, cy + 4, 4.2, 6.0 * (1 - melt * 2))
            draw.paint(ctx, eye, Look(fill="spirit", outline=None, highlight=None,
                                      glow="spirit_glow", glow_radius=5.0, glow_strength=0.9))
        else:
            ctx.save()
            draw.set_colour(ctx, "spirit_glow", min(1.0, max(0.0, (0.85 - melt) / 0.3)))
            ctx.set_line_width(2.2)
            ctx.arc(ex, cy + 2, 4.2, math.radians(20), math.radians(160))
            ctx.stroke()
            ctx.restore()
    if melt > 0:
        # Motes of moonlight rising off the dissolving edge.
        rnd = random.Random(321)
        for k in range(24):
            born = rnd.uniform(0.0, 0.8)
            age = (melt - born) / 0.35
            if not 0 < age < 1:
                continue
            x = cx + rnd.uniform(-40, 30)
            y = cy + 110 - born * 190 - age * 70
            r = rnd.uniform(2.0, 4.0) * (1 - age * 0.6)
            # Motes fade as they rise out of the frame's upper part.
            fade = min(1.0, max(0.0, (y - 12.0) / 30.0))
            if fade > 0:
                draw.sparkle(ctx, x, y, r, alpha=(1 - age) * fade, glow_colour="spirit_glow")
        glow = np.exp(-(((np.arange(w)[None, :] - cx) / 56.0) ** 2 +
                        ((np.arange(h)[:, None] - cy) / 46.0) ** 2))
        draw.paint_mask(ctx, palette.mix("spirit_glow", "bone", 0.5),
                        glow * math.sin(math.pi * melt) * 0.5)
    if melt >= 1.0:
        return draw.at_alpha(surface, 0.0)
    return surface


def shade_melt():
    return [shade_frame(i % SHADE_FRAMES, melt=(i + 1) / float(MELT_FRAMES))
            for i in range(MELT_FRAMES)]


HOME_GLOW = (160, 120)


def home_glow():
    """The cottage window's light swelling as the two reach home."""
    levels = [(k / 6.0) ** 1.2 for k in range(1, 7)]
    return _soft_glow_frames(HOME_GLOW, "glow_warm", "gold_light", levels,
                             sparkles=((52, 40, 4.0), (112, 48, 3.5)))

# ---------------------------------------------------------------------------------------------
# Story scripts


def _num(v):
    return ("%.4f" % v).rstrip("0").rstrip(".") if isinstance(v, float) else str(v)


def pose(x, y, angle=0.0, scale=1.0):
    return ",".join(_num(v) for v in (x, y, angle, scale))


class Script:
    """A story script being written: blocks in the order they are added (the story show
    sorts them by time), each the tag and exactly six lines."""

    def __init__(self, about, music, field):
        self.lines = list(about) + ["", "#USE_BGM", "SLOT = 0", music, "", "#USE_FIELD", field,
                                    ""]
        self.blocks = []  # (time, number, args) for checks

    def note(self, text):
        self.lines.append("; " + text)

    def at(self, time, number, *args):
        args = [_num(a) for a in args] + [""] * (4 - len(args))
        self.lines += ["#NEW_STORYSHOWSCRIPT", "TIME = %d" % time, "COMMAND = %d" % number] + args
        self.blocks.append((time, number, args))

    def picture(self, time, name, life, start, end=None):
        """A picture gliding from start to end (x, y, angle, scale) over life frames.
        Returns the frame after its last, where a following picture takes over without
        either overlapping it or leaving a gap."""
        self.at(time, 1, name, "LIFE = %d" % life, pose(*start), pose(*(end or start)))
        return time + life + 1

    def glide(self, time, name, stops):
        """One picture carried through stops [(frames, pose), ...] in turn, the first pose
        being where it starts; returns the frame after it ends."""
        here = stops[0][1]
        for frames, there in stops[1:]:
            time = self.picture(time, name, frames, here, there)
            here = there
        return time

    def caption(self, time, name, life):
        """A caption fading in at the top, holding, then fading away."""
        after = self.picture(time, name, life, (512, 74, 0.0, 0.88), (512, 70, 0.0, 0.9))
        self.picture(after, name + "_out", 24, (512, 70, 0.0, 0.9), (512, 68, 0.0, 0.9))

    def sound(self, time, name):
        self.at(time, 460, name)

    def hold_sound(self, time, name, frames):
        self.at(time, 461, name, "FRAMES = %d" % frames)

    def flash(self, time, level):
        self.at(time, 400, "LEVEL = %d" % level)

    def dust(self, time, x, y, strength):
        self.at(time, 450, pose(x, y, 0.0, 0.0), "STRENGTH = %s" % _num(float(strength)))

    def layer(self, time, group, slot, phase=None, speed=None):
        """Set a field layer's opacity phase and its speed (|cos| of the phase is its
        opacity: 0 shows it whole, 1.5708 hides it)."""
        if phase is not None:
            self.at(time, 410, group, "SLOT = %d" % slot, "PHASE = %s" % _num(float(phase)))
        if speed is not None:
            self.at(time, 411, group, "SLOT = %d" % slot, "SPEED = %s" % _num(float(speed)))

    def fade_layer(self, time, group, slot, frames, appear):
        """Fade a layer out (appear False) or in over frames, then hold it."""
        quarter = math.pi / 2
        self.layer(time, group, slot, phase=quarter if appear else 0.0, speed=quarter / frames)
        self.layer(time + frames, group, slot, phase=0.0 if appear else 1.5708, speed=0.0)

    def music(self, time):
        self.at(time, 300, "SLOT = 0")

    def fade_music(self, time, frames):
        self.at(time, 310, "FRAMES = %d" % frames)

    def end(self, time, scene=STAGE_SELECT):
        self.at(time, 500, "SCENE = %d" % scene)
        self.end_time = time

    def text(self):
        return self.lines + [""]


# ---------------------------------------------------------------------------------------------
# stage1_win: the script

STAGE1_CAPTIONS = [
    "The reeds part, and the Reed Maze falls quiet.",
    "One by one, the eels sink back into the deep.",
    "Dawn comes softly over the marsh.",
    "Vorsk and Tavik rest, warm in the first light.",
    "But far off, the wisps gather in a willow hollow...",
]
STAGE1_TITLE = "Onward to Wisp Hollow"
# The music (audio/songs/story_stage1_win.py) is 80 beats a minute in bars of four: a bar is
# 180 frames, and each part of the story starts on a bar line.
STAGE1_BAR = 180
STAGE1_PARTS = {"reeds": 0, "eels": 2, "dawn": 4, "rest": 6, "wisps": 8, "title": 10}
STAGE1_END = 2040

LAYERS_1 = [  # (name, group 0 back / 1 front, slot, blend 1 alpha / 2 add, phase speed, phase)
    ("field_stage1_win_sky", 0, 0, 1, 0, 0),
    ("field_stage1_win_far", 0, 1, 1, 0, 0),
    ("field_stage1_win_water", 0, 2, 1, 0, 0),
    ("field_stage1_win_night", 0, 3, 1, 0, 0),
    ("field_stage1_win_sunrise", 0, 4, 2, 0, 1.5708),
    ("field_stage1_win_reeds", 1, 0, 1, 0, 0),
    ("field_qeuCall_fireflies", 1, 1, 2, 0.02, 0.3),
]
NIGHT_SLOT, SUNRISE_SLOT, FIREFLY_SLOT = 3, 4, 1

TAVIK_AT = (370, 575, 0.0, 0.9)  # on the big stepping stone, as in the opening
# Eels diving: (frame, x of the frame's centre, waterline y, scale)
EELS = [(400, 640, 580, 1.3), (470, 820, 520, 1.0), (560, 560, 486, 0.7), (630, 570, 700, 1.3)]
# Wisps drifting to the hollow: (frame, from x, from y, from scale, frames on the way)
WISPS_1 = [(1450, 60, 560, 0.9, 380), (1480, 980, 600, 0.85, 360), (1530, 640, 690, 0.95, 340),
           (1580, 230, 470, 0.7, 310), (1620, 900, 480, 0.65, 290), (1660, 470, 600, 0.8, 260),
           (1700, 120, 420, 0.6, 240), (1730, 1000, 420, 0.6, 220)]


def stage1_script():
    bar = STAGE1_BAR
    part = {k: v * bar for k, v in STAGE1_PARTS.items()}
    s = Script(["The first win story.",
                "After the Reed Maze, dawn comes over the marsh and the wisps gather in a willow",
                "hollow. Times are frames of 16 ms; pictures move from their first pose (x, y,",
                "angle, scale) to their second over their life."], "story_stage1_win",
               "stage1_win")

    s.note("night in the maze: the reeds stand close, then part")
    s.music(1)
    s.hold_sound(1, "wind000", 560)
    tavik = s.picture(1, "story_tavik_look", part["rest"] - 1, TAVIK_AT)
    vorsk = s.glide(1, "story_vorsk", [(0, (420, 440, -0.1, 0.85)),
                                       (part["dawn"], (440, 420, 0.05, 0.85)),
                                       (180, (420, 440, -0.1, 0.85))])
    # The reeds come after the two, so they stand in front of them, and before the caption,
    # which stays over them: one glide each.
    s.picture(1, "story_reeds_left", 470, (330, 384, 0.0, 1.0), (-350, 384, -0.05, 1.0))
    s.picture(1, "story_reeds_right", 470, (694, 384, 0.0, 1.0), (1374, 384, 0.05, 1.0))
    s.sound(150, "petal000")
    s.sound(230, "page000")
    s.caption(30, "stage1_win_caption_1", 300)

    s.note("the eels slip away under the water")
    s.caption(part["eels"] + 30, "stage1_win_caption_2", 300)
    for time, x, water, scale in EELS:
        centre = water - (EEL_WATER - EEL_FRAME[1] / 2.0) * scale
        s.picture(time, "story_eel", EEL_FRAMES * EEL_TICKS, (x, centre, 0.0, scale),
                  (x + 24 * scale, centre, 0.0, scale))
        s.sound(time, "splash001")
        s.sound(time + 34, "gurgle000")
        s.dust(time + 36, x + 82 * scale, water, 0.6 * scale)

    s.note("dawn: the night lifts, the sun rises, the fireflies go to sleep")
    s.fade_layer(part["dawn"], "bottom", NIGHT_SLOT, 360, appear=False)
    s.fade_layer(part["dawn"] + 60, "bottom", SUNRISE_SLOT, 300, appear=True)
    s.fade_layer(part["dawn"] + 140, "top", FIREFLY_SLOT, 220, appear=False)
    s.caption(part["dawn"] + 30, "stage1_win_caption_3", 300)
    s.sound(part["dawn"] + 300, "chime000")
    s.flash(part["dawn"] + 300, 70)
    s.picture(part["dawn"] + 240, "story_sunrays", STAGE1_END - part["dawn"] - 240,
              (SUN[0], SUN[1], 0.0, 1.0), (SUN[0], SUN[1], 0.3, 1.05))

    s.note("the two of them rest")
    s.caption(part["rest"] + 30, "stage1_win_caption_4", 300)
    s.sound(tavik - 10, "splash000")
    tavik = s.picture(tavik, "story_tavik_rest", part["wisps"] - tavik + 30, TAVIK_AT)
    s.sound(vorsk, "wing000")
    vorsk = s.glide(vorsk, "story_vorsk", [(0, (420, 440, -0.1, 0.85)),
                                           (200, (440, 470, 0.0, 0.8)),
                                           (part["wisps"] - vorsk - 170, (452, 462, 0.06, 0.8))])

    s.note("the wisps drift off to a hollow in the willows")
    s.caption(part["wisps"] + 30, "stage1_win_caption_5", 300)
    s.sound(tavik, "splash000")
    tavik = s.picture(tavik, "story_tavik_look", part["title"] - tavik, TAVIK_AT)
    s.sound(vorsk, "wing000")
    vorsk = s.glide(vorsk, "story_vorsk", [(0, (452, 462, 0.06, 0.8)),
                                           (part["title"] - vorsk - 1, (430, 430, -0.12, 0.85))])
    hx, hy = HOLLOW
    for k, (time, x, y, scale, frames) in enumerate(WISPS_1):
        mid = (x + (hx - x) * 0.55, y + (hy - y) * 0.45 - 30, scale * 0.6)
        s.glide(time, "story_wisp", [(0, (x, y, 0.0, scale)),
                                     (frames // 2, (mid[0], mid[1], 0.3, mid[2])),
                                     (frames - frames // 2, (hx, hy - 6, 0.0, 0.14))])
        if k % 2 == 0:
            s.sound(time + 10, "chime001")
    s.picture(1540, "story_hollow_glow", STAGE1_END - 1540, (hx, hy - 8, 0.0, 0.8),
              (hx, hy - 8, 0.0, 1.0))

    s.note("the title card, the two set off, then on to the stage select")
    s.sound(part["title"], "chime000")
    s.flash(part["title"] + 2, 110)
    s.picture(part["title"] + 2, "stage1_win_title", STAGE1_END - part["title"],
              (512, 292, 0.0, 0.9), (512, 284, 0.0, 1.0))
    s.dust(part["title"] + 2, 512, 292, 1.6)
    s.picture(tavik, "story_tavik", 560, TAVIK_AT, (1130, 560, 0.0, 0.9))
    s.picture(vorsk, "story_vorsk", 540, (430, 430, -0.12, 0.85), (1180, 360, -0.2, 0.85))
    s.sound(tavik + 60, "splash000")
    s.sound(tavik + 150, "splash000")
    s.sound(vorsk + 10, "wing000")
    s.fade_music(STAGE1_END - 60, 60)
    s.end(STAGE1_END)
    return s


SUNRAYS = 560


def sunrays():
    """Long soft rays fanning up out of the sun, fading in; the script turns the picture
    slowly about the sun. They fade out well short of the caption band above."""
    size = SUNRAYS
    c = size / 2.0
    ys, xs = np.mgrid[0:size, 0:size].astype(np.float32) + 0.5
    d = np.hypot(xs - c, ys - c)
    a = np.arctan2(ys - c, xs - c)
    rnd = random.Random(191)
    beams = np.zeros_like(d)
    for _ in range(11):
        centre = rnd.uniform(-math.pi + 0.55, -0.55)  # only up into the sky
        width = rnd.uniform(0.04, 0.11)
        strength = rnd.uniform(0.4, 1.0)
        off = np.angle(np.exp(1j * (a - centre)))
        beams = np.maximum(beams, np.exp(-(off / width) ** 2) * strength)
    reach = np.clip(1.0 - d / (c - 8), 0, 1) ** 1.6 * np.clip((d - 30) / 40.0, 0, 1)
    reach *= np.clip(-np.sin(a) / 0.35, 0, 1)  # nothing along or below the horizon
    base, ctx = draw.canvas(size, size)
    draw.paint_mask(ctx, "gold_light", beams * reach * 0.3)
    draw.paint_mask(ctx, "white_glint", beams * reach ** 3 * 0.2)
    return _fading(base, [(k / 8.0) ** 1.4 for k in range(1, 9)])


def build_stage1(out):
    sky = dawn_sky()
    far = dawn_far()
    water = fields.qeu_water(far)
    out.plain("field_stage1_win_sky", sky)
    out.plain("field_stage1_win_far", far)
    out.plain("field_stage1_win_water", water)
    out.plain("field_stage1_win_night", night_veil(far, water))
    out.plain("field_stage1_win_sunrise", sunrise())
    out.plain("field_stage1_win_reeds", clear_band(fields.qeu_reeds()))
    out.text("data/gameDetail/field/stage1_win.txt", formats.made_by(layer_file(
        "Dawn over the marsh, behind the first win story.", LAYERS_1, "marsh_motes",
        (4, 255, 240, 206, 2)), __file__))
    out.text("data/gameDetail/field/stage1_win.matData", open_grid())
    _write(out, "story_reeds_left", [reed_curtain(-1, 181)], *CURTAIN_SIZE, 60, 4)
    _write(out, "story_reeds_right", [reed_curtain(1, 182)], *CURTAIN_SIZE, 60, 4)
    _write(out, "story_eel", [eel_frame(i) for i in range(EEL_FRAMES)], *EEL_FRAME, EEL_TICKS,
           4)
    _write(out, "story_tavik_rest", tavik_rest(), *story.TAVIK_SIZE, 12, 1)
    _write(out, "story_hollow_glow", hollow_glow(), *HOLLOW_GLOW, 12, 4)
    _write(out, "story_sunrays", sunrays(), SUNRAYS, SUNRAYS, 20, 4)
    write_captions(out, "stage1_win", STAGE1_CAPTIONS)
    _write(out, "stage1_win_title", _fading(title_card(STAGE1_TITLE, 193), FADE_IN),
           800, 220, 6, 4)
    out.text("data/storyShow/stage1_win.txt", formats.made_by(stage1_script().text(), __file__))




# ---------------------------------------------------------------------------------------------
# stage2_win: the script

STAGE2_CAPTIONS = [
    "At last, the night pool of the hollow lies still.",
    "The shades melt away into the moonlight.",
    "One by one, the wisps light the way home.",
    "Vorsk and Tavik follow them across the water.",
    "At home, a warm light waits in the window.",
]
STAGE2_TITLE = "Home at Last"
# The music (audio/songs/story_stage2_win.py) is 72 beats a minute in bars of four: a bar is
# 200 frames.
STAGE2_BAR = 200
STAGE2_PARTS = {"still": 0, "melt": 2, "kindle": 4, "walk": 5, "follow": 6, "home": 8,
                "title": 10}
STAGE2_END = 2240

LAYERS_2 = [
    ("field_stage2_win_sky", 0, 0, 1, 0, 0),
    ("field_stage2_win_far", 0, 1, 1, 0, 0),
    ("field_stage2_win_pool", 0, 2, 1, 0, 0),
    ("field_qeuCall_glimmer", 0, 3, 2, 0.012, 0.6),
    ("field_stage2_win_gloom", 0, 4, 1, 0.03, 0),
    ("field_stage2_win_fronds", 1, 0, 1, 0, 0),
    ("field_stage2_win_wisplight", 1, 1, 2, 0, 1.5708),
]
GLOOM_SLOT, WISPLIGHT_SLOT = 4, 1
# Shades over the pool: (x, y, scale, frame it melts)
SHADES = [(392, 512, 0.75, 430), (660, 466, 0.6, 510), (866, 566, 0.85, 590)]
WISP_BEAT = 50  # frames in a beat of the music: the wisps kindle on its beats
WALK_SPEED = 1.5  # screen pixels a frame at full size, slowing (less than perspective would)
# as the two go off into the distance


def depth_scale(y):
    """How big a character standing at y on the water is drawn (0.9 near the bottom)."""
    return 0.08 + 0.9 * float(fields._depth(np.float32(y))) ** 1.1


def on_stone(x, y, r, lift=114.0):
    """The pose of a character of the opening's size standing on a stone of PATH."""
    s = depth_scale(y)
    return (x, y - r * 0.1 - lift * s, 0.0, s)


def stage2_script():
    bar = STAGE2_BAR
    part = {k: int(v * bar) for k, v in STAGE2_PARTS.items()}
    s = Script(["The second win story.",
                "After Wisp Hollow, the night pool stills, the shades melt into moonlight and",
                "the wisps light vorsk and tavik home. Times are frames of 16 ms; pictures move",
                "from their first pose (x, y, angle, scale) to their second over their life."],
               "story_stage2_win", "stage2_win")

    s.note("the hollow at night: the shades drift over the troubled pool, then it stills")
    s.music(1)
    s.hold_sound(1, "wind000", 420)
    s.picture(1, "story_moon", STAGE2_END, (MOON[0], MOON[1] + 10, 0.0, 0.7),
              (MOON[0], MOON[1], 0.03, 0.74))
    x, y, r = PATH[0]
    start = on_stone(x, y, r)
    tavik = s.picture(1, "story_tavik_look", part["walk"] - 1, start)
    vorsk_at = (x + 90, y - 222, -0.05, 0.8)
    vorsk = s.glide(1, "story_vorsk", [(0, vorsk_at), (part["kindle"], (x + 110, y - 240, 0.08,
                                                                        0.8))])
    for k, (sx, sy, scale, melt) in enumerate(SHADES):
        drift = 26 * (1 if k % 2 else -1)
        s.picture(1, "story_shade", melt - 1, (sx - drift, sy + 8, 0.0, scale),
                  (sx, sy, 0.04 * (1 if k % 2 else -1), scale))
    s.fade_layer(60, "bottom", GLOOM_SLOT, 340, appear=False)
    s.caption(30, "stage2_win_caption_1", 300)

    s.note("the shades melt away into the moonlight")
    s.caption(part["melt"] + 30, "stage2_win_caption_2", 300)
    for k, (sx, sy, scale, melt) in enumerate(SHADES):
        s.picture(melt, "story_shade_melt", MELT_FRAMES * 5, (sx, sy, 0.0, scale),
                  (sx, sy - 40 * scale, 0.0, scale * 1.05))
        s.sound(melt, "chime002")
        s.flash(melt + 20, 50)
        s.dust(melt + 24, sx, sy, 0.8)
    s.sound(SHADES[-1][3] + 60, "sparkle000")

    s.note("the wisps kindle over the stones, one after another, out to the cottage")
    s.caption(part["kindle"] + 30, "stage2_win_caption_3", 300)
    s.fade_layer(part["kindle"] + 40, "top", WISPLIGHT_SLOT, 320, appear=True)
    s.sound(vorsk, "wing000")
    vorsk = s.glide(vorsk, "story_vorsk", [(0, (x + 110, y - 240, 0.08, 0.8)),
                                           (part["walk"] - vorsk + 20, vorsk_at)])
    for k, (wx, wy, wr) in enumerate(PATH[1:]):  # tavik's lantern lights the first stone
        time = part["kindle"] + WISP_BEAT * (k + 1)  # on the beats the music rings them
        scale = 0.2 + 0.55 * depth_scale(wy)
        above = (wx + 4, wy - wr * 0.1 - 64 * depth_scale(wy) - 14, 0.0, scale)
        lit = s.picture(time, "story_wisp", 24, (above[0], above[1] + 10, 0.0, 0.04), above)
        s.picture(lit, "story_wisp", STAGE2_END - lit, above,
                  (above[0] + 3, above[1] - 4, 0.0, scale))
        s.sound(time, "chime001" if k % 2 == 0 else "sparkle000")

    s.note("tavik walks the stones home, vorsk close behind")
    s.caption(part["follow"] + 30, "stage2_win_caption_4", 300)
    s.sound(tavik, "splash000")
    stops = [(0, start)]
    for (x0, y0, r0), (x1, y1, r1) in zip(PATH, PATH[1:]):
        near = depth_scale((y0 + y1) / 2.0)
        frames = int(math.hypot(x1 - x0, y1 - y0) / (WALK_SPEED * math.sqrt(near)))
        stops.append((frames, on_stone(x1, y1, r1)))
    door_x, door_y = COTTAGE
    stops.append((60, (door_x - 8, door_y - 2 - 114 * depth_scale(door_y + 24),
                       0.0, depth_scale(door_y + 24))))
    home = s.glide(tavik, "story_tavik", stops)
    time = tavik
    for frames, _pose in stops[1:]:
        time += frames + 1
        s.sound(time, "splash000")
    # vorsk keeps a little behind tavik and above his hood all the way.
    flight = [(0, vorsk_at)] + [(frames, (p[0] - 46 * p[3], p[1] - 150 * p[3], 0.05, p[3]))
                                for frames, p in stops[1:]]
    flight[1] = (flight[1][0] + 40, flight[1][1])
    s.sound(vorsk, "wing000")
    s.glide(vorsk, "story_vorsk", flight)

    s.note("home: the window brightens as they go in")
    s.caption(part["home"] + 30, "stage2_win_caption_5", 300)
    wx, wy = WINDOW
    s.picture(home - 40, "story_home_glow", STAGE2_END - home + 40, (wx, wy, 0.0, 0.7),
              (wx, wy, 0.0, 1.0))
    s.sound(home - 30, "chime001")

    s.note("the title card, then on to the stage select")
    s.sound(part["title"], "chime000")
    s.flash(part["title"] + 2, 90)
    s.picture(part["title"] + 2, "stage2_win_title", STAGE2_END - part["title"],
              (512, 300, 0.0, 0.9), (512, 292, 0.0, 1.0))
    s.dust(part["title"] + 2, 512, 300, 1.6)
    s.fade_music(STAGE2_END - 60, 60)
    s.end(STAGE2_END)
    return s


def build_stage2(out):
    far = night_far()
    out.plain("field_stage2_win_sky", night_sky())
    out.plain("field_stage2_win_far", far)
    out.plain("field_stage2_win_pool", night_pool(far))
    out.plain("field_stage2_win_gloom", gloom())
    out.plain("field_stage2_win_fronds", night_fronds())
    out.plain("field_stage2_win_wisplight", wisplight())
    out.text("data/gameDetail/field/stage2_win.txt", formats.made_by(layer_file(
        "The still night pool among the willows, behind the second win story.", LAYERS_2,
        "hollow_motes", (4, 214, 236, 255, 2)), __file__))
    out.text("data/gameDetail/field/stage2_win.matData", open_grid())
    _write(out, "story_shade", [shade_frame(i) for i in range(SHADE_FRAMES)], *SHADE_SIZE, 7, 1)
    _write(out, "story_shade_melt", shade_melt(), *SHADE_SIZE, 5, 4)
    _write(out, "story_home_glow", home_glow(), *HOME_GLOW, 10, 4)
    write_captions(out, "stage2_win", STAGE2_CAPTIONS)
    _write(out, "stage2_win_title", _fading(title_card(STAGE2_TITLE, 293), FADE_IN),
           800, 220, 6, 4)
    out.text("data/storyShow/stage2_win.txt", formats.made_by(stage2_script().text(), __file__))


def build(out):
    build_stage1(out)
    build_stage2(out)
