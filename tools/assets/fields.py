"""Field backgrounds: full-screen 1024x768 layers the game stacks behind and in front of the
action.

qeuCall, the opening story's marsh at dusk:
    back 0 field_qeuCall_sky        opaque sky, violet to peach, stars, clouds lit from below
    back 1 field_qeuCall_far        far shore silhouettes fading into the haze, mist bands
    back 2 field_qeuCall_water      the marsh from the horizon down: reflections, pads, stones
    back 3 field_qeuCall_glimmer    additive: the moon's path, glints and ripples
    front 0 field_qeuCall_reeds     dark reeds up the sides and along the bottom, moon-rimmed
    front 1 field_qeuCall_fireflies additive: fireflies and mist wisps

hill, the tutorial's evening hill (the book pages cover 1024x640 around (512, 360)):
    back 0 field_hill_sky      teal to cream, a few clouds, the first star
    back 1 field_hill_ground   far marsh, a mossy hill, a winding path, signpost, lantern tree
    back 2 field_hill_glow     additive: lantern light (the game pulses it)
    front 0 field_hill_grass   tufts and flowers along the bottom edge and corners

The light comes from a low moon just above the horizon at the middle of the screen
(MOON_X), so rims and the water's moon path all face that way. Additive layers are opaque
pictures on black, where black adds nothing.
"""

import math
import random

import cairo
import numpy as np

import draw
import palette
import scenery
from draw import Look, Shape
from scenery import MaskPen, soft

# How each field stacks its layers, back to front, and how each is blended.
QEU_LAYERS = [("field_qeuCall_sky", "over", "back 0"), ("field_qeuCall_far", "over", "back 1"),
              ("field_qeuCall_water", "over", "back 2"),
              ("field_qeuCall_glimmer", "add", "back 3, additive"),
              ("field_qeuCall_reeds", "over", "front 0"),
              ("field_qeuCall_fireflies", "add", "front 1, additive")]
HILL_LAYERS = [("field_hill_sky", "over", "back 0"), ("field_hill_ground", "over", "back 1"),
               ("field_hill_glow", "add", "back 2, additive"),
               ("field_hill_grass", "over", "front 0")]

# The contact sheet names each layer's place and, after the last layer of each field in its
# alphabetical listing, shows the whole field composed.
SHEET_NOTES = {name: {"role": role} for name, _mode, role in QEU_LAYERS + HILL_LAYERS}
SHEET_NOTES["field_qeuCall_water"]["stack"] = [(n, m) for n, m, _r in QEU_LAYERS]
SHEET_NOTES["field_hill_sky"]["stack"] = [(n, m) for n, m, _r in HILL_LAYERS]

W, H = 1024, 768
HORIZON = 440  # where the marsh water meets the far shore
MOON_X = 512  # the low moon (story_moon) sits above this column


# ---------------------------------------------------------------------------------------------
# qeuCall: the sky


def _cloud_mask(cx, cy, length, thickness, seed):
    """A long evening cloud: a row of puffs, heaped in the middle and trailing off into
    wisps at both ends, with a soft, nearly flat underside at y = cy."""
    rnd = random.Random(seed)
    pen = MaskPen(W, H)
    c = pen.ctx
    n = max(5, int(length / (thickness * 0.8)))
    for i in range(n):
        t = i / (n - 1)
        x = cx - length / 2 + length * t
        body = math.sin(math.pi * (0.04 + 0.92 * t)) ** 1.2
        r = thickness * (0.25 + 0.75 * body) * rnd.uniform(0.65, 1.2)
        c.save()
        c.translate(x + rnd.uniform(-8, 8), cy - r * 0.35 + rnd.uniform(-2, 2))
        c.scale(r * rnd.uniform(1.6, 2.6), r)
        c.arc(0, 0, 1, 0, 2 * math.pi)
        c.restore()
        c.fill()
        # Smaller heaps riding on top of the middle.
        if body > 0.55 and rnd.random() < 0.55:
            r2 = r * rnd.uniform(0.45, 0.7)
            c.save()
            c.translate(x + rnd.uniform(-r, r), cy - r * 0.95 - r2 * 0.3)
            c.scale(r2 * 1.7, r2)
            c.arc(0, 0, 1, 0, 2 * math.pi)
            c.restore()
            c.fill()
    # Long thin streaks that stretch the ends out.
    for k, (dy, span, thin) in enumerate(((0.1, 0.62, 0.22), (0.35, 0.5, 0.12))):
        c.save()
        c.translate(cx + rnd.uniform(-0.1, 0.1) * length, cy - thickness * dy)
        c.scale(length * span, thickness * thin)
        c.arc(0, 0, 1, 0, 2 * math.pi)
        c.restore()
        c.fill()
    m = pen.array()
    # The underside: fade out below the base line, which wanders a little.
    ys = np.arange(H, dtype=np.float32)[:, None]
    wander = scenery.smooth_noise(seed + 100, W, 90.0)[None, :] * thickness * 0.15
    m *= np.clip((cy + wander - ys) / (thickness * 0.3) + 0.5, 0, 1)
    return soft(m, 5.0, 3.0)


_T_H = HORIZON / float(H)
# The dusk sky from the top of the screen (0) to the bottom (1): night violet overhead, dusty
# rose, then peach at the horizon. Below the horizon it only shows until the water covers it.
SKY_STOPS = [
    (0.00, "dusk_deep"),
    (0.16, palette.mix("dusk_deep", "dusk_violet", 0.75)),
    (0.32, palette.mix("dusk_violet", "dusk_sky", 0.85)),
    (0.43, palette.mix("dusk_sky", "dusk_rose", 0.55)),
    (0.50, palette.mix("dusk_rose", "peach", 0.35)),
    (_T_H - 0.02, "peach"),
    (_T_H, "peach_light"),
    (_T_H + 0.03, palette.mix("peach", "dusk_rose", 0.4)),
    (0.80, palette.mix("dusk_rose", "dusk_sky", 0.6)),
    (1.00, "dusk_violet"),
]


def qeu_sky():
    surface, ctx = draw.canvas(W, H)
    ctx.set_source(draw.vertical_gradient(0, H, SKY_STOPS))
    ctx.paint()

    # The glow of the low moon, warmest at the horizon below it.
    ys = np.arange(H, dtype=np.float32)[:, None] + 0.5
    xs = np.arange(W, dtype=np.float32)[None, :] + 0.5
    d = ((xs - MOON_X) / 560.0) ** 2 + ((ys - (HORIZON - 30)) / 230.0) ** 2
    draw.paint_mask(ctx, "gold_light", np.exp(-d * 2.0) * 0.42)
    d = ((xs - MOON_X) / 300.0) ** 2 + ((ys - (HORIZON - 10)) / 80.0) ** 2
    draw.paint_mask(ctx, "white_glint", np.exp(-d * 2.0) * 0.25)

    # Stars: thick near the top, thinning and fading into the glow lower down.
    rnd = random.Random(401)
    pen = MaskPen(W, H)
    for _ in range(170):
        x = rnd.uniform(4, W - 4)
        y = 300.0 * rnd.random() ** 1.7 + 3
        fade = max(0.0, 1.0 - y / 320.0)
        r = rnd.choice((0.55, 0.7, 0.8, 0.9, 1.1, 1.3))
        pen.ctx.set_source_rgba(0, 0, 0, min(1.0, fade * rnd.uniform(0.45, 1.0)))
        pen.ctx.arc(x, y, r, 0, 2 * math.pi)
        pen.ctx.fill()
    stars = pen.array()
    draw.paint_mask(ctx, "spirit_glow", soft(stars, 3.0) * 0.8)
    draw.paint_mask(ctx, "white_glint", stars)
    # A few bright ones twinkle, four-pointed.
    for x, y, r in ((132, 58, 7.0), (302, 150, 5.0), (706, 92, 8.0), (884, 196, 5.5),
                    (560, 36, 4.5), (972, 48, 6.0), (42, 206, 4.5)):
        scenery.sparkle(ctx, x, y, r, alpha=0.9, glow_colour="spirit_glow")

    # Long soft clouds, lit from below by the glow at the horizon.
    clouds = [  # (centre x, base y, length, thickness, seed)
        (190, 268, 420, 26, 11), (820, 232, 480, 30, 12), (600, 330, 520, 20, 13),
        (80, 372, 300, 15, 14), (930, 380, 280, 14, 15), (420, 118, 360, 16, 16),
    ]
    for cx, cy, length, thick, seed in clouds:
        m = _cloud_mask(cx, cy, length, thick, seed)
        lit = 1.0 - cy / (HORIZON + 40.0)  # higher clouds catch less of the glow
        top = palette.mix("dusk_violet", "dusk_sky", 0.35 + 0.3 * (1 - lit))
        bottom = palette.mix("dusk_rose", "peach", 0.5 * (1 - lit))
        grad = draw.vertical_gradient(cy - thick * 1.3, cy + thick * 0.1,
                                      [(0, top), (0.55, palette.mix(top, bottom, 0.5)),
                                       (1, bottom)])
        draw.paint_mask(ctx, grad, m * 0.9)
        # The lit underside: a broad warm band and a brighter lip at the very edge.
        under = scenery.rim(m, 0, 10, softness=5.0)
        lip = scenery.rim(m, 0, 3, softness=1.5)
        warm = palette.mix("peach_light", "gold_light", 0.3)
        draw.paint_mask(ctx, "peach", np.clip(under * 1.4, 0, 1) * (0.35 + 0.4 * (1 - lit)))
        draw.paint_mask(ctx, warm, np.clip(lip * 1.2, 0, 1) * (0.25 + 0.5 * (1 - lit)))
    scenery.dither(surface, 402)
    return surface


# ---------------------------------------------------------------------------------------------
# qeuCall: the far shore


def _branch(ctx, rnd, x, y, angle, length, width, depth, tips, spread=0.7):
    """One gnarled limb drawn as short, wobbling stroked segments that thin as they go;
    forks into two or three smaller limbs until depth runs out. Collects the twig tips.
    Limbs are pulled gently back towards the upright so the crown spreads but never
    droops below its fork."""
    steps = 7
    for _ in range(steps):
        angle += rnd.uniform(-0.3, 0.3)
        angle += (-math.pi / 2 - angle) * 0.06
        nx = x + math.cos(angle) * length / steps
        ny = y + math.sin(angle) * length / steps
        ctx.set_line_width(max(0.8, width))
        ctx.move_to(x, y)
        ctx.line_to(nx, ny)
        ctx.stroke()
        x, y = nx, ny
        width *= 0.94
    if depth == 0:
        tips.append((x, y))
        return
    forks = 2 if rnd.random() < 0.65 else 3
    for k in range(forks):
        turn = (k - (forks - 1) / 2.0) * spread * rnd.uniform(0.8, 1.4)
        _branch(ctx, rnd, x, y, angle + turn + rnd.uniform(-0.2, 0.2),
                length * rnd.uniform(0.62, 0.85), width * 0.66, depth - 1, tips, spread)


def gnarled_tree(pen, x, y, height, lean, seed, leaves=0.6, moss=True):
    """A crooked marsh tree on the shore at (x, y): flared roots, a thick twisting trunk,
    forking limbs, clumps of leaves at a share (leaves) of the twig tips and, with moss,
    strands hanging from the branches."""
    rnd = random.Random(seed)
    c = pen.ctx
    tips = []
    # Root flare.
    for k in (-1, 1):
        c.move_to(x - k * height * 0.02, y - height * 0.16)
        c.curve_to(x + k * height * 0.05, y - height * 0.04, x + k * height * 0.1, y,
                   x + k * height * 0.2, y + 3)
        c.line_to(x - k * height * 0.03, y + 3)
        c.close_path()
        c.fill()
    _branch(c, rnd, x, y + 2, -math.pi / 2 + lean, height * 0.3, height * 0.11, 4, tips,
            spread=1.0)
    for tx, ty in tips:
        if rnd.random() < leaves:
            # A ragged clump: many small puffs rather than one smooth ball.
            spread = height * 0.07
            for _ in range(7):
                r = height * rnd.uniform(0.018, 0.04)
                c.save()
                c.translate(tx + rnd.uniform(-spread, spread) * 1.3,
                            ty + rnd.uniform(-spread * 0.7, spread * 0.3))
                c.scale(r * 1.4, r)
                c.arc(0, 0, 1, 0, 2 * math.pi)
                c.restore()
                c.fill()
    if moss:
        for tx, ty in tips:
            for _ in range(rnd.randint(1, 3)):
                if rnd.random() < 0.6:
                    hang = rnd.uniform(0.08, 0.24) * height
                    sx = tx + rnd.uniform(-6, 6)
                    c.set_line_width(rnd.uniform(1.0, 2.0))
                    c.move_to(sx, ty)
                    c.curve_to(sx + rnd.uniform(-3, 3), ty + hang * 0.4,
                               sx + rnd.uniform(-3, 3), ty + hang * 0.7,
                               sx + rnd.uniform(-2, 2), ty + hang)
                    c.stroke()
    return tips


def reed_bed(pen, x0, x1, base, height, density, seed, width=1.2):
    """A distant stand of reeds: thin pointed blades from base up to about height pixels,
    taller in the middle of the stand, a few reed maces among them."""
    rnd = random.Random(seed)
    c = pen.ctx
    n = int((x1 - x0) * density)
    for _ in range(n):
        x = rnd.uniform(x0, x1)
        t = (x - x0) / float(x1 - x0)
        h = height * (0.3 + 0.7 * math.sin(math.pi * t) ** 0.6) * rnd.uniform(0.45, 1.1)
        angle = -math.pi / 2 + rnd.uniform(-0.3, 0.3)
        tip = scenery.blade(c, x, base + 2, h, angle, width * rnd.uniform(1.2, 2.0),
                            bend=rnd.uniform(-0.15, 0.15))
        c.fill()
        if rnd.random() < 0.1:
            c.save()
            c.translate(x + (tip[0] - x) * 0.8, base + (tip[1] - base) * 0.8)
            c.scale(width * 1.3, h * 0.09 + 1.5)
            c.arc(0, 0, 1, 0, 2 * math.pi)
            c.restore()
            c.fill()


def _hills(seed, base_y, amp, scale, bottom=HORIZON + 12, bumps=()):
    """A line of low hills: a wandering top edge around base_y, plus (x, height, width)
    bumps for the rounder hills that rise out of it."""
    xs = np.arange(-4, W + 5, 4, dtype=np.float64)
    ys = base_y + scenery.smooth_noise(seed, len(xs), scale / 4.0) * amp
    for bx, bh, bw in bumps:
        ys -= bh * np.exp(-((xs - bx) / bw) ** 2)
    return scenery.ridge(xs, ys, bottom)


# The far shore from the farthest row to the nearest: each row darker and less hazy.
FAR_ROWS = [
    palette.mix(palette.mix("haze", "dusk_rose", 0.45), "peach", 0.12),
    palette.mix("dusk_sky", "haze", 0.35),
    palette.mix("dusk_violet", "dusk_sky", 0.25),
]


def _far_pieces():
    """The far shore's masks, farthest first: [(mask, colour, rim strength)]."""
    pieces = []
    # The farthest hills, barely darker than the sky behind them.
    pen = MaskPen(W, H)
    pen.shape(_hills(21, 408, 6, 260, bumps=((150, 36, 150), (640, 18, 170), (930, 46, 120))))
    pieces.append((soft(pen.array(), 1.5), FAR_ROWS[0], 0.0))
    # Nearer, rounder hills, with a stand of reeds along their feet.
    pen = MaskPen(W, H)
    pen.shape(_hills(22, 426, 4, 180, bumps=((330, 24, 120), (780, 30, 150), (30, 18, 90))))
    for x0, x1, h, seed in ((380, 560, 9, 35), (620, 740, 8, 36)):
        reed_bed(pen, x0, x1, 427, h, 0.9, seed, width=1.0)
    pieces.append((soft(pen.array(), 0.9), FAR_ROWS[1], 0.3))
    # The shore: a low bank with its reed beds and old trees.
    pen = MaskPen(W, H)
    pen.shape(_hills(23, 437, 2.0, 120, bumps=((110, 7, 170), (890, 9, 150))))
    for x0, x1, h, seed in ((0, 290, 30, 31), (320, 450, 14, 32), (610, 690, 12, 33),
                            (740, 1024, 34, 34)):
        reed_bed(pen, x0, x1, 440, h, 1.1, seed, width=1.5)
    gnarled_tree(pen, 176, 440, 176, 0.0, 42)
    gnarled_tree(pen, 880, 440, 132, 0.0, 45, leaves=0.5)
    gnarled_tree(pen, 968, 440, 62, 0.0, 50, moss=False)
    pieces.append((soft(pen.array(), 0.6), FAR_ROWS[2], 0.75))
    return pieces


def qeu_far():
    surface, ctx = draw.canvas(W, H)
    ys = np.arange(H, dtype=np.float32)[:, None]
    xs = np.arange(W, dtype=np.float32)[None, :]
    # How much of the moon's light reaches a rim, by distance from the moon's column.
    toward = np.clip(1.0 - np.abs(xs - MOON_X) / 900.0, 0.4, 1.0)
    for i, (mask, colour, rim_strength) in enumerate(_far_pieces()):
        # Each row pales towards its foot, where the mist lies.
        grad = draw.vertical_gradient(HORIZON - 170, HORIZON + 4, [
            (0, colour), (0.75, colour), (1, palette.mix(colour, FAR_ROWS[0], 0.5))])
        draw.paint_mask(ctx, grad, mask)
        if rim_strength:
            # Backlit by the moon: a warm rim along the tops, brighter nearer the moon.
            r = np.where(xs < MOON_X, scenery.rim(mask, 2, -1), scenery.rim(mask, -2, -1))
            r = np.maximum(r, scenery.rim(mask, 0, -2) * 0.6)
            draw.paint_mask(ctx, palette.mix("peach", "gold_light", 0.3),
                            np.clip(soft(r, 0.8) * 1.6 * rim_strength * toward, 0, 1) * mask)
        # A band of mist drifting across the feet of this row.
        band_y = HORIZON - 22 + i * 8
        band = np.exp(-((ys - band_y) / (4.0 + 1.5 * i)) ** 2) * \
            (0.55 + 0.45 * scenery.smooth_noise(50 + i, W, 70.0)[None, :])
        draw.paint_mask(ctx, palette.mix("peach_light", "haze", 0.3), band * 0.3)
    return surface


# ---------------------------------------------------------------------------------------------
# qeuCall: the water

# Lily pads: (x, y, width radius, notch angle in degrees, lotus flower on it).
PADS = [
    (96, 612, 50, 60, False), (188, 676, 64, 130, True), (54, 728, 70, 20, False),
    (262, 560, 34, 200, False), (150, 524, 24, 90, False), (318, 742, 40, 300, False),
    (868, 618, 54, 150, False), (950, 696, 72, 250, True), (770, 716, 58, 40, False),
    (914, 532, 28, 320, False), (748, 568, 34, 110, True), (1000, 590, 40, 10, False),
    (404, 496, 16, 230, False), (630, 512, 18, 100, False), (676, 470, 11, 200, False),
    (352, 462, 10, 0, False), (698, 746, 36, 170, False),
]
# Stepping stones leading off from the lower left towards the middle distance:
# (x, y, width radius, seed).
STONES = [(226, 744, 56, 1), (338, 676, 40, 2), (416, 610, 30, 3), (470, 560, 22, 4),
          (512, 522, 16, 5), (542, 494, 12, 6)]
# Reed clumps standing in the water at the far edge: (x0, x1, height, seed); their feet
# are all on EDGE_Y, where their reflections start.
EDGE_Y = 452
EDGE_REEDS = [(-10, 120, 92, 61), (96, 210, 58, 62), (250, 330, 30, 63), (700, 770, 28, 64),
              (800, 910, 64, 65), (900, 1034, 100, 66)]


def _depth(ys):
    """0 at the horizon, 1 at the bottom of the screen."""
    return np.clip((ys - HORIZON) / float(H - HORIZON), 0.0, 1.0)


def _streaks(seed, length=70.0, rows=300):
    """A (H, W) field of horizontal streaks in about -1..1, drawn in perspective: fine and
    close together near the horizon, long and broad at the bottom of the screen. length is
    how far a streak runs, in noise pixels."""
    rng = np.random.default_rng(seed)
    cols = 2 * W
    margin = int(length * 2)
    base = rng.random((rows + 8, cols + 2 * margin), dtype=np.float32)
    # Blur, then drop the margins, which the blur darkens.
    base = soft(base, length, 0.8)[4:-4, margin:-margin]
    base = (base - base.mean()) / (3.0 * base.std())
    ys = np.arange(H, dtype=np.float64)
    d = np.maximum(ys - HORIZON + 3.0, 1.0)
    r = (np.log(d) - math.log(3.0)) / (math.log(H - HORIZON + 3.0) - math.log(3.0))
    pos = np.clip(r * (rows - 2), 0, rows - 2)
    idx = pos.astype(int)
    frac = (pos - idx).astype(np.float32)[:, None]
    t = _depth(ys)
    xs = np.arange(W, dtype=np.float64)
    # Nearer the horizon the same streak covers less of the screen.
    stretch = 1.7 - 1.1 * t
    cx = np.clip((cols / 2.0 + (xs[None, :] - W / 2.0) * stretch[:, None]).astype(int), 0,
                 cols - 1)
    return base[idx[:, None], cx] * (1 - frac) + base[idx[:, None] + 1, cx] * frac


def _water_colour(streaks):
    """The open water: the sky mirrored, darkening into deep teal towards the viewer, broken
    into streaks of reflected light and darker ripples. Straight RGB (H, W, 3)."""
    ys = np.arange(H, dtype=np.float32)
    t = _depth(ys)
    mirrored = np.clip(2 * HORIZON - ys, 0, H) / H
    sky = scenery.ramp(SKY_STOPS, mirrored)
    deep = scenery.ramp([(0, "teal_dark"), (0.5, palette.mix("teal_dark", "teal_deep", 0.6)),
                         (1, "teal_deep")], t)
    fresnel = (0.3 + 0.62 * t ** 0.6)[:, None]
    base = sky * (1 - fresnel) + deep * fresnel
    rgb = np.repeat(base[:, None, :], W, axis=1)
    bright = scenery.ramp(SKY_STOPS, np.clip(mirrored - 0.02, 0, 1))
    bright = 0.35 * bright + 0.65 * scenery.colour_array("peach_light")[None, :]
    fade = (1 - t) ** 1.5
    # Broad, soft bands of reflected sky...
    s = streaks[0]
    lit = np.clip((s - 0.1) / 0.5, 0, 1)
    k = (lit * lit * (3 - 2 * lit) * (0.4 * fade + 0.05)[:, None])[:, :, None]
    rgb = rgb * (1 - k) + bright[:, None, :] * k
    dark = np.clip((-s - 0.2) / 0.5, 0, 1)[:, :, None] * 0.35
    rgb = rgb * (1 - dark) + scenery.colour_array("teal_deep")[None, None, :] * dark
    # ...and fine, crisp ripples of light and shade on top of them.
    s = streaks[1]
    lit = np.clip((s - 0.55) / 0.15, 0, 1)
    k = (lit * (0.35 * fade + 0.06)[:, None])[:, :, None]
    rgb = rgb * (1 - k) + bright[:, None, :] * k
    dark = np.clip((-s - 0.5) / 0.15, 0, 1)[:, :, None] * (0.15 + 0.2 * t)[:, None, None]
    rgb = rgb * (1 - dark) + scenery.colour_array("teal_deep")[None, None, :] * dark
    return rgb


def _reflect(rgb, alpha, axis_y, streaks, seed, strength=0.7, fade=140.0):
    """Mirror a picture's lower rows in the water below axis_y: wobbling sideways more the
    nearer it is, fading with distance below the axis, broken up where the streaks are
    bright. Returns (rgb, alpha) to lay over the water."""
    ys = np.arange(H)
    src = np.clip(2 * axis_y - ys, 0, H - 1)
    rnd = np.random.default_rng(seed)
    phase = rnd.random() * 6.28
    t = _depth(ys.astype(np.float32))
    wobble = (1.0 + 5.0 * t) * np.sin(ys * 0.8 + phase) + \
        (0.5 + 2.0 * t) * np.sin(ys * 0.23 + 2 * phase)
    xs = np.clip(np.arange(W)[None, :] + np.rint(wobble)[:, None].astype(int), 0, W - 1)
    r_rgb = rgb[src[:, None], xs]
    r_a = alpha[src[:, None], xs]
    below = np.clip((ys - axis_y) / 2.0, 0, 1) * np.exp(-np.maximum(ys - axis_y, 0) / fade)
    r_a = r_a * (below * strength)[:, None] * (1 - 0.6 * np.clip(streaks, 0, 1))
    r_rgb = r_rgb * 0.72 + scenery.colour_array("teal_deep")[None, None, :] * 0.28
    return soft(r_rgb, 1.5, 0.0), soft(r_a, 1.5, 0.0)


def _edge_reeds():
    pen = MaskPen(W, H)
    for x0, x1, h, seed in EDGE_REEDS:
        rnd = random.Random(seed)
        c = pen.ctx
        for _ in range(int((x1 - x0) * 0.45)):
            x = rnd.uniform(x0, x1)
            t = (x - x0) / float(x1 - x0)
            hh = h * (0.3 + 0.7 * math.sin(math.pi * min(max(t, 0.05), 0.95)) ** 0.7) * \
                rnd.uniform(0.5, 1.1)
            scenery.blade(c, x, EDGE_Y + 3, hh, -math.pi / 2 + rnd.uniform(-0.35, 0.35),
                          rnd.uniform(2.5, 4.5), bend=rnd.uniform(-0.25, 0.25))
            c.fill()
            if rnd.random() < 0.18:
                # A reed mace on a thin stalk.
                top = EDGE_Y - hh * rnd.uniform(1.0, 1.2)
                lean = rnd.uniform(-6, 6)
                c.set_line_width(1.6)
                c.move_to(x, EDGE_Y)
                c.curve_to(x, top + hh * 0.5, x + lean, top + 10, x + lean, top - 6)
                c.stroke()
                c.save()
                c.translate(x + lean, top + 6)
                c.scale(2.6, 7.5)
                c.arc(0, 0, 1, 0, 2 * math.pi)
                c.restore()
                c.fill()
    m = soft(pen.array(), 0.6)
    m *= np.clip((EDGE_Y + 3 - np.arange(H, dtype=np.float32))[:, None], 0, 1)
    return m


def _pad_shape(x, y, r, notch):
    ry = r * _pad_squash(y)
    a = math.radians(notch)

    def build(c):
        c.save()
        c.translate(x, y)
        c.scale(r, ry)
        c.move_to(0.08 * math.cos(a + math.pi), 0.08 * math.sin(a + math.pi))
        c.arc(0, 0, 1, a + 0.28, a - 0.28 + 2 * math.pi)
        c.restore()
        c.close_path()

    return Shape.from_path(build)


def _pad_squash(y):
    """How round a flat thing on the water looks at height y: thin slivers far away."""
    return 0.26 + 0.2 * float(_depth(np.float32(y)))


def lily_pad(ctx, x, y, r, notch, seed):
    rnd = random.Random(seed)
    t = float(_depth(np.float32(y)))
    ow = 1.0 + 2.2 * t
    shape = _pad_shape(x, y, r, notch)
    # A shadow on the water just below the pad.
    shadow = draw.mask_of(ctx, shape.translated(0, 1.5 + 3 * t), grow=ow)
    draw.paint_mask(ctx, "teal_deep", soft(shadow, 3.0) * 0.6)
    top = palette.mix("moss", "dusk_sky", 0.5 - 0.22 * t)
    bottom = palette.mix("moss_dark", "dusk_violet", 0.55 - 0.2 * t)
    fill = draw.paint(ctx, shape, Look(
        fill=[(0, top), (1, bottom)], outline=palette.mix("ink", "dusk_deep", 0.4),
        outline_width=ow, highlight=palette.mix("moss_light", "peach", 0.45),
        highlight_offset=(0.0, 0.8 + 1.2 * t)))
    # Veins from the stem out to the rim.
    ry = r * _pad_squash(y)
    ctx.save()
    ctx.set_line_width(0.6 + 0.8 * t)
    draw.set_colour(ctx, palette.mix("moss_deep", "dusk_violet", 0.3), 0.45)
    for k in range(9):
        a = math.radians(notch) + 0.5 + k * (2 * math.pi - 1.0) / 8 + rnd.uniform(-0.1, 0.1)
        ctx.move_to(x, y)
        ctx.line_to(x + math.cos(a) * r * 0.85, y + math.sin(a) * ry * 0.85)
    ctx.stroke()
    ctx.restore()
    del fill


def lotus(ctx, x, y, size, opening=0.4, glow=0.0):
    """A lotus flower centred at (x, y) (the middle of its cup): outer petals lying out,
    inner petals standing; opening 0 is a bud, 1 wide open. glow adds a soft halo."""
    petals = []
    ring = [(-1.0, 0.9), (-0.55, 1.0), (0.0, 1.05), (0.55, 1.0), (1.0, 0.9)]
    back = []
    for k, (side, reach) in enumerate(ring):
        ang = -math.pi / 2 + side * (0.35 + 0.75 * opening)
        length = size * reach
        petals.append(_petal(x, y + size * 0.12, ang, length, size * 0.36))
    for side in (-0.45, 0.45):
        ang = -math.pi / 2 + side * (0.15 + 0.35 * opening)
        back.append(_petal(x, y, ang, size * 0.9, size * 0.32))
    if glow:
        draw.glow(ctx, Shape.circle(x, y - size * 0.3, size * 0.5), "glow_warm",
                  radius=size * 1.4, strength=glow)
    look = Look(fill=[(0, "peach_light"), (0.5, palette.mix("peach_light", "rose", 0.45)),
                      (1, "rose")], outline_width=max(1.0, size * 0.07),
                highlight="white_glint", highlight_offset=(0.4, 0.6))
    for shape in back:
        draw.paint(ctx, shape, look)
    # The golden heart sits in the cup, half hidden by the petals in front of it.
    heart = Shape.ellipse(x, y - size * (0.1 + 0.15 * opening), size * 0.24, size * 0.13)
    draw.paint(ctx, heart, Look(fill=[(0, "gold_light"), (1, "gold")],
                                outline_width=max(0.8, size * 0.05), highlight=None))
    for shape in petals[::2] + petals[1::2]:
        draw.paint(ctx, shape, look)


def _petal(x, y, angle, length, width):
    """A pointed petal from (x, y) out along angle."""
    dx, dy = math.cos(angle), math.sin(angle)
    nx, ny = -dy, dx
    tip = (x + dx * length, y + dy * length)
    return Shape.from_path(lambda c: (
        c.move_to(x, y),
        c.curve_to(x + nx * width + dx * length * 0.3, y + ny * width + dy * length * 0.3,
                   tip[0] + nx * width * 0.4 - dx * length * 0.2,
                   tip[1] + ny * width * 0.4 - dy * length * 0.2, tip[0], tip[1]),
        c.curve_to(tip[0] - nx * width * 0.4 - dx * length * 0.2,
                   tip[1] - ny * width * 0.4 - dy * length * 0.2,
                   x - nx * width + dx * length * 0.3, y - ny * width + dy * length * 0.3,
                   x, y),
        c.close_path()))


def _stone_shape(x, y, r, seed):
    rnd = random.Random(seed)
    ry = r * (_pad_squash(y) + 0.22)
    n = 36
    wob = [rnd.uniform(-0.07, 0.07) for _ in range(6)]
    pts = []
    for i in range(n):
        a = 2 * math.pi * i / n
        k = 1.0 + sum(w * math.sin((j + 2) * a + j) for j, w in enumerate(wob))
        # Flatter on top, rounder below: a stone worn smooth.
        yk = 0.8 if math.sin(a) < 0 else 1.0
        pts.append((x + math.cos(a) * r * k, y + math.sin(a) * ry * k * yk))
    return Shape.polygon(pts), ry


def stepping_stone(ctx, x, y, r, seed):
    t = float(_depth(np.float32(y)))
    ow = 1.0 + 2.4 * t
    shape, ry = _stone_shape(x, y, r, seed)
    # Where the stone meets the water: a pale ring and a dark reflection below it.
    ring = Shape.ellipse(x, y + ry * 0.55, r * 1.18, ry * 0.62)
    rm = draw.mask_of(ctx, ring, grow=1.0 + t) - draw.mask_of(ctx, ring)
    draw.paint_mask(ctx, "teal_light", soft(np.clip(rm, 0, 1), 1.0) * 0.35)
    refl = draw.mask_of(ctx, Shape.ellipse(x, y + ry * 1.1, r * 0.9, ry * 0.9))
    draw.paint_mask(ctx, "teal_deep", soft(refl, 4.0) * 0.7)
    stone_top = palette.mix("bone_lip", "haze", 0.45)
    stone_low = palette.mix("ink_faint", "dusk_violet", 0.55)
    fill = draw.paint(ctx, shape, Look(
        fill=[(0, stone_top), (0.55, palette.mix(stone_top, stone_low, 0.5)), (1, stone_low)],
        outline=palette.mix("ink", "dusk_deep", 0.35), outline_width=ow,
        highlight=palette.mix("bone", "peach_light", 0.4), highlight_offset=(0.4, 1.0 + t)))
    # A cap of moss on the top.
    rnd = random.Random(seed + 7)
    cap = Shape.ellipse(x + rnd.uniform(-0.2, 0.2) * r, y - ry * 0.45, r * 0.6, ry * 0.42)
    moss = draw.mask_of(ctx, cap) * fill
    draw.paint_mask(ctx, palette.mix("moss", "dusk_sky", 0.3), soft(moss, 1.0 + t) * 0.85)
    draw.paint_mask(ctx, palette.mix("moss_light", "peach_light", 0.3),
                    scenery.rim(moss, 0, -1.0 - t) * 0.6)


def qeu_water(far):
    streaks = (_streaks(301, 90.0, 160), _streaks(304, 36.0, 420))
    rgb = _water_colour(streaks)
    ys = np.arange(H, dtype=np.float32)[:, None]
    alpha = np.clip(ys - HORIZON + 0.5, 0, 1) * np.ones((1, W), np.float32)

    # The far shore and its trees, mirrored.
    f_rgb, f_a = scenery.surface_rgba(far)
    r_rgb, r_a = _reflect(f_rgb, f_a, HORIZON, streaks[1], 302, strength=0.75, fade=60.0)
    k = r_a[:, :, None] * (ys >= HORIZON)[:, :, None]
    rgb = rgb * (1 - k) + r_rgb * k
    # A bright seam where the water meets the far shore.
    seam = np.exp(-((ys - HORIZON - 1.0) / 1.3) ** 2) * \
        (0.5 + 0.5 * np.clip(1.0 - np.abs(np.arange(W)[None, :] - MOON_X) / 600.0, 0, 1))
    seam = seam[:, :, None] * 0.6
    rgb = rgb * (1 - seam) + scenery.colour_array("peach_light")[None, None, :] * seam

    # Reed clumps standing at the edge, with their reflections.
    reeds = _edge_reeds()
    reed_col = palette.mix("dusk_violet", "moss_deep", 0.45)
    reed_rgb = np.broadcast_to(scenery.colour_array(reed_col), (H, W, 3))
    rr, ra = _reflect(reed_rgb, reeds, EDGE_Y + 1, streaks[1], 303, strength=0.65, fade=80.0)
    k = ra[:, :, None]
    rgb = rgb * (1 - k) + rr * k

    surface = scenery.rgba_surface(rgb, alpha)
    ctx = cairo.Context(surface)
    ctx.set_line_join(cairo.LINE_JOIN_ROUND)
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    grad = draw.vertical_gradient(EDGE_Y - 100, EDGE_Y, [
        (0, palette.mix(reed_col, "dusk_sky", 0.3)), (1, reed_col)])
    draw.paint_mask(ctx, grad, reeds)
    xs = np.arange(W, dtype=np.float32)[None, :]
    rim = np.where(xs < MOON_X, scenery.rim(reeds, 1, -1), scenery.rim(reeds, -1, -1))
    draw.paint_mask(ctx, palette.mix("peach", "gold_light", 0.3), np.clip(rim * 1.2, 0, 1))

    # Pads and stones, farthest first so nearer ones overlap them.
    things = [(y, "pad", (x, y, r, notch, flower)) for x, y, r, notch, flower in PADS]
    things += [(y, "stone", st) for st in STONES for y in [st[1]]]
    for i, (_, kind, args) in enumerate(sorted(things, key=lambda k: (k[0], k[1]))):
        if kind == "pad":
            x, y, r, notch, flower = args
            lily_pad(ctx, x, y, r, notch, seed=500 + i)
            if flower:
                lotus(ctx, x + r * 0.15, y - r * 0.08, r * 0.38, opening=0.35)
        else:
            stepping_stone(ctx, *args)
    return surface


# ---------------------------------------------------------------------------------------------
# qeuCall: light on the water (additive)


def qeu_glimmer():
    light = scenery.Light(W, H)
    rnd = random.Random(311)
    ys = np.arange(H, dtype=np.float32)[:, None]
    xs = np.arange(W, dtype=np.float32)[None, :]
    t = _depth(ys)
    below = (ys > HORIZON).astype(np.float32)

    # The moon's path: a soft column of light under the moon...
    width = 40.0 + 150.0 * t
    column = np.exp(-((xs - MOON_X) / width) ** 2) * (1 - t) ** 1.2 * below
    light.add("peach", soft(column, 4.0), 0.16)
    # ...broken into glints, thick near the horizon and spreading out nearer the viewer.
    dashes = MaskPen(W, H)
    for _ in range(520):
        u = rnd.random() ** 1.5
        y = HORIZON + 2 + u * (H - HORIZON - 40)
        tt = (y - HORIZON) / float(H - HORIZON)
        spread = 30.0 + 170.0 * tt
        dx = rnd.gauss(0.0, 1.0) * spread
        fall = math.exp(-(dx / spread) ** 2 * 0.8) * (1 - tt) ** 0.7
        length = (3.0 + 30.0 * tt) * rnd.uniform(0.4, 1.3)
        dashes.ctx.set_source_rgba(0, 0, 0, min(1.0, fall * rnd.uniform(0.35, 1.0)))
        dashes.ctx.set_line_width(0.9 + 1.6 * tt)
        dashes.ctx.move_to(MOON_X + dx - length / 2, y)
        dashes.ctx.line_to(MOON_X + dx + length / 2, y)
        dashes.ctx.stroke()
    d = dashes.array()
    light.add("glow_warm", soft(d, 6.0, 3.0), 0.8)
    light.add(palette.mix("white_glint", "gold_light", 0.4), soft(d, 0.8), 0.85)

    # A thin shine where the water meets the far shore.
    seam = np.exp(-((ys - HORIZON - 1.0) / 1.6) ** 2) * \
        np.clip(1.2 - np.abs(xs - MOON_X) / 520.0, 0.15, 1)
    light.add("peach_light", seam, 0.35)

    # Rings of ripples round the stones and the bigger pads.
    rings = MaskPen(W, H)
    for x, y, r, _seed in STONES:
        sq = _pad_squash(y) + 0.1
        for k, grow in enumerate((1.35, 1.7)):
            rings.ctx.set_source_rgba(0, 0, 0, 0.8 / (k + 1))
            rings.ctx.set_line_width(0.8 + 1.4 * float(_depth(np.float32(y))))
            rings.ctx.save()
            rings.ctx.translate(x, y + r * sq * 0.5)
            rings.ctx.scale(r * grow, r * sq * grow * 0.7)
            rings.ctx.arc(0, 0, 1, math.radians(-20), math.radians(200))
            rings.ctx.restore()
            rings.ctx.stroke()
    for x, y, r, _notch, _flower in PADS:
        if r < 40:
            continue
        sq = _pad_squash(y)
        rings.ctx.set_source_rgba(0, 0, 0, 0.5)
        rings.ctx.set_line_width(1.0 + 1.2 * float(_depth(np.float32(y))))
        rings.ctx.save()
        rings.ctx.translate(x, y + 2)
        rings.ctx.scale(r * 1.25, r * sq * 1.3)
        rings.ctx.arc(0, 0, 1, math.radians(10), math.radians(170))
        rings.ctx.restore()
        rings.ctx.stroke()
    rm = rings.array()
    light.add("teal_light", soft(rm, 1.0), 0.3)
    light.add("teal_light", soft(rm, 5.0), 0.12)

    # Long, faint streaks of light lying on the water.
    streaks = _streaks(312, 120.0, 90)
    band = np.clip((streaks - 0.45) / 0.3, 0, 1) * below * (0.4 + 0.6 * (1 - t))
    light.add(palette.mix("teal_light", "peach_light", 0.5), soft(band, 2.0, 1.0), 0.12)

    # Scattered twinkles out on the water.
    for _ in range(34):
        x = rnd.uniform(20, W - 20)
        y = HORIZON + 8 + rnd.random() ** 1.3 * (H - HORIZON - 30)
        tt = (y - HORIZON) / float(H - HORIZON)
        light.glow("teal_light", x, y, 5 + 9 * tt, strength=0.18, core=0.7,
                   core_colour="white_glint")
    for x, y, r in ((420, 470, 9), (618, 488, 11), (560, 640, 14), (300, 590, 10),
                    (736, 620, 12), (470, 712, 13)):
        star = MaskPen(W, H)
        star.shape(Shape.star4(x, y, r, waist=0.2))
        light.add("white_glint", soft(star.array(), 0.6), 0.8)
        light.glow("glow_warm", x, y, r * 1.2, strength=0.35)
    return light.surface()


# ---------------------------------------------------------------------------------------------
# qeuCall: the reeds in front


# Where the opening story shows its words (screen boxes: x0, y0, x1, y1): the caption ribbons
# along the top and the title card in the middle, with room for a blade's width and softening.
# The reeds in front are drawn over every picture of the story, so none may reach in there.
QEU_WORDS_CLEAR = [(112, 30, 912, 110), (124, 208, 900, 370)]


def _blade_points(x, y, length, angle, bend, droop, steps=14):
    """The centre line of scenery.blade's leaf with these measures."""
    dx, dy = math.cos(angle), math.sin(angle)
    nx, ny = -dy, dx
    pts = []
    for i in range(steps + 1):
        t = i / float(steps)
        off = bend * length * t * t
        pts.append((x + dx * length * t + nx * off,
                    y + dy * length * t + ny * off + droop * length * t ** 3))
    return pts


def _clear_of_words(points, margin):
    return not any(x0 - margin <= px <= x1 + margin and y0 - margin <= py <= y1 + margin
                   for px, py in points for x0, y0, x1, y1 in QEU_WORDS_CLEAR)


def _kept_clear(length, points_of, margin):
    """length, shortened in steps until the points it gives keep out of QEU_WORDS_CLEAR, then
    by a little more that varies from reed to reed, so the shortened ones do not all stop along
    the same line (a random stream of their own: the other reeds keep their draws)."""
    full = length
    while length > 20.0 and not _clear_of_words(points_of(length), margin):
        length *= 0.94
    if length < full:
        length *= random.Random(int(full * 1000.0)).uniform(0.7, 1.0)
    return length


def _reed_cluster(pen, heads, rnd, x0, x1, foot, tallest, lean_in, count, width):
    """Blades and reed maces rising from the bottom edge between x0 and x1, tallest at
    the screen's side and leaning towards the middle by lean_in (radians, signed). A reed
    that would reach into the story's words (QEU_WORDS_CLEAR) grows only as tall as keeps it
    out."""
    c = pen.ctx
    for _ in range(count):
        x = rnd.uniform(x0, x1)
        # Height falls off towards the middle of the screen.
        edge = min(x, W - x)
        reach = tallest * max(0.12, 1.0 - edge / 300.0) ** 1.2
        length = reach * rnd.uniform(0.55, 1.05)
        angle = -math.pi / 2 + lean_in * rnd.uniform(0.2, 1.2) + rnd.uniform(-0.12, 0.12)
        if rnd.random() < 0.78:
            blade_width = width * rnd.uniform(0.6, 1.3)
            bend = rnd.uniform(-0.18, 0.18) + lean_in * 0.3
            droop = rnd.uniform(0.0, 0.25) if rnd.random() < 0.3 else 0.0
            length = _kept_clear(
                length, lambda n: _blade_points(x, foot, n, angle, bend, droop),
                blade_width * 0.5 + 4.0)
            scenery.blade(c, x, foot, length, angle, blade_width, bend=bend, droop=droop)
            c.fill()
        else:
            # The stalk's tip and the spike beyond it (the head lies between the two).
            length = _kept_clear(
                length, lambda n: [(x + math.cos(angle) * n * k / 8.0,
                                    foot + math.sin(angle) * n * k / 8.0) for k in range(10)],
                min(width * 0.75, 11.0) + 4.0)
            # A reed mace: a stalk with a fat head and a fine spike.
            dx = math.cos(angle) * length
            dy = math.sin(angle) * length
            tx, ty = x + dx, foot + dy
            c.set_line_width(min(width * 0.28, 4.0))
            c.move_to(x, foot)
            c.curve_to(x + dx * 0.3, foot + dy * 0.5, x + dx * 0.8, foot + dy * 0.85, tx, ty)
            c.stroke()
            c.set_line_width(width * 0.14)
            c.move_to(tx, ty)
            c.line_to(tx + dx * 0.12, ty + dy * 0.12)
            c.stroke()
            hl = max(20.0, length * 0.14)
            hw = min(width * 0.75, 11.0)
            ang = math.atan2(dy, dx)
            hx = tx - math.cos(ang) * hl * 0.6
            hy = ty - math.sin(ang) * hl * 0.6
            c.save()
            c.translate(hx, hy)
            c.rotate(ang)
            c.scale(hl / 2.0, hw / 2.0)
            c.arc(0, 0, 1, 0, 2 * math.pi)
            c.restore()
            c.fill()
            heads.append((hx, hy, ang, hl, hw))


def _mace_heads(heads):
    pen = MaskPen(W, H)
    for hx, hy, ang, hl, hw in heads:
        pen.ctx.save()
        pen.ctx.translate(hx, hy)
        pen.ctx.rotate(ang)
        pen.ctx.scale(hl / 2.0, hw / 2.0)
        pen.ctx.arc(0, 0, 1, 0, 2 * math.pi)
        pen.ctx.restore()
        pen.ctx.fill()
    return pen.array()


def _corner_mound(pen, cx, cy, rx, ry, seed):
    """A dark heap of leaves in a bottom corner that the reeds spring from: an ellipse with
    a ragged, leafy top edge."""
    rnd = random.Random(seed)
    c = pen.ctx
    c.save()
    c.translate(cx, cy)
    c.scale(rx, ry)
    c.arc(0, 0, 1, 0, 2 * math.pi)
    c.restore()
    c.fill()
    for _ in range(40):
        a = rnd.uniform(math.pi * 1.0, math.pi * 2.0)
        fx, fy = cx + math.cos(a) * rx * 0.92, cy + math.sin(a) * ry * 0.92
        scenery.blade(c, fx, fy + 10, rnd.uniform(40, 110), a + rnd.uniform(-0.5, 0.5),
                      rnd.uniform(10, 20), bend=rnd.uniform(-0.3, 0.3), droop=0.2)
        c.fill()


def qeu_reeds():
    surface, ctx = draw.canvas(W, H)
    rnd = random.Random(321)
    ys = np.arange(H, dtype=np.float32)[:, None]
    xs = np.arange(W, dtype=np.float32)[None, :]
    rows = []
    # (x0, x1, tallest, lean towards the middle, count, width): the back row first.
    plan = [
        [(-20, 240, 640, 0.26, 30, 16), (790, 1044, 660, -0.26, 30, 16),
         (190, 840, 80, 0.0, 60, 9)],
        [(-30, 190, 560, 0.14, 26, 24), (840, 1054, 580, -0.14, 26, 24),
         (-30, 130, 300, 0.1, 16, 34), (900, 1054, 300, -0.1, 16, 34),
         (150, 880, 60, 0.0, 70, 11)],
    ]
    mounds = [[(-30, H + 70, 300, 170, 71), (W + 30, H + 70, 300, 170, 72)],
              [(-60, H + 60, 250, 120, 73), (W + 60, H + 60, 250, 120, 74)]]
    for row, row_mounds in zip(plan, mounds):
        pen = MaskPen(W, H)
        heads = []
        for cx, cy, rx, ry, seed in row_mounds:
            _corner_mound(pen, cx, cy, rx, ry, seed)
        for x0, x1, tallest, lean, count, width in row:
            _reed_cluster(pen, heads, rnd, x0, x1, H + 12, tallest, lean, count, width)
        rows.append((soft(pen.array(), 0.5), heads))
    colours = [palette.mix("ink", "dusk_violet", 0.55), palette.mix("ink", "moss_deep", 0.3)]
    heads_colours = [palette.mix("wood_dark", "dusk_violet", 0.7),
                     palette.mix("wood_dark", "ink", 0.7)]
    moonlight = palette.mix("bone", "peach_light", 0.35)
    # The moon catches the tops of the reeds far more than their feet.
    upper = np.clip((H - 60 - ys) / 360.0, 0.15, 1.0)
    for (mask, heads), colour, head_colour in zip(rows, colours, heads_colours):
        grad = draw.vertical_gradient(100, H, [(0, palette.mix(colour, "dusk_sky", 0.3)),
                                               (0.55, colour),
                                               (1, palette.mix(colour, "ink", 0.6))])
        draw.paint_mask(ctx, grad, mask)
        heads_m = _mace_heads(heads) * mask
        draw.paint_mask(ctx, head_colour, heads_m)
        # Moonlight along the edges that face the middle of the screen.
        r = np.where(xs < MOON_X, scenery.rim(mask, 2, -1), scenery.rim(mask, -2, -1))
        draw.paint_mask(ctx, moonlight, np.clip(soft(r, 0.5) * 0.75, 0, 0.7) * upper)
    return surface


# ---------------------------------------------------------------------------------------------
# qeuCall: fireflies and mist (additive)


def qeu_fireflies():
    light = scenery.Light(W, H)
    rnd = random.Random(331)
    # Wisps of mist low over the water and among the reeds.
    mist = MaskPen(W, H)
    for _ in range(12):
        side = rnd.random()
        x = rnd.uniform(80, 360) if side < 0.35 else (
            rnd.uniform(660, 940) if side < 0.7 else rnd.uniform(260, 760))
        y = rnd.uniform(470, 740)
        length = rnd.uniform(160, 380)
        mist.ctx.set_source_rgba(0, 0, 0, rnd.uniform(0.4, 1.0))
        mist.ctx.set_line_width(rnd.uniform(6, 16))
        mist.ctx.move_to(x - length / 2, y)
        mist.ctx.curve_to(x - length / 6, y - rnd.uniform(6, 22), x + length / 6,
                          y + rnd.uniform(6, 22), x + length / 2, y - rnd.uniform(-8, 8))
        mist.ctx.stroke()
    light.add(palette.mix("bone", "teal_light", 0.3), soft(mist.array(), 16.0, 8.0), 0.14)

    # Fireflies: mostly low and along the sides, a few drifting higher.
    placed = 0
    while placed < 46:
        x = rnd.uniform(10, W - 10)
        y = rnd.uniform(240, H - 10)
        side = min(x, W - x) < 260
        low = y > 470
        if not (side or low) and rnd.random() < 0.85:
            continue
        if not side and y < 420:
            continue
        # None glows over the story's caption ribbons or its title card.
        if any(x0 - 34 <= x <= x1 + 34 and y0 - 34 <= y <= y1 + 34
               for x0, y0, x1, y1 in QEU_WORDS_CLEAR):
            continue
        placed += 1
        size = rnd.uniform(5, 13)
        colour = rnd.choice(("gold_light", "gold_light", "glow_warm", "moss_light"))
        light.glow(colour, x, y, size * 2.4, strength=rnd.uniform(0.18, 0.32))
        light.glow(colour, x, y, size * 0.7, strength=rnd.uniform(0.5, 0.8), core=0.9,
                   core_colour="white_glint")
    return light.surface()


# ---------------------------------------------------------------------------------------------
# hill: the tutorial's evening hill

HILL_HORIZON = 470
# Lanterns hanging in the lantern tree: (x, y, size). The glow layer lights the same spots.
LANTERN_TREE = (812, 482)
LANTERNS = [(742, 374, 1.0), (796, 352, 0.9), (872, 368, 1.05), (880, 398, 0.85),
            (758, 402, 0.8)]


def hill_sky():
    surface, ctx = draw.canvas(W, H)
    t_h = HILL_HORIZON / float(H)
    ctx.set_source(draw.vertical_gradient(0, H, [
        (0.00, palette.mix("teal", "dusk_sky", 0.35)),
        (0.22, palette.mix("teal", "teal_light", 0.35)),
        (0.45, palette.mix("teal_light", "cream", 0.55)),
        (t_h - 0.02, "cream"),
        (t_h + 0.02, palette.mix("cream", "peach_light", 0.6)),
        (1.00, "peach_light"),
    ]))
    ctx.paint()
    ys = np.arange(H, dtype=np.float32)[:, None] + 0.5
    xs = np.arange(W, dtype=np.float32)[None, :] + 0.5
    # The last light of the day, low on the left.
    d = ((xs - 220) / 600.0) ** 2 + ((ys - HILL_HORIZON) / 200.0) ** 2
    draw.paint_mask(ctx, "peach_light", np.exp(-d * 2.5) * 0.55)
    for cx, cy, length, thick, seed in ((250, 190, 380, 30, 81), (760, 250, 440, 34, 82),
                                        (540, 110, 260, 18, 83), (960, 390, 240, 16, 84),
                                        (90, 360, 220, 14, 85)):
        m = _cloud_mask(cx, cy, length, thick, seed)
        low = cy / float(HILL_HORIZON)
        grad = draw.vertical_gradient(cy - thick * 1.3, cy + thick * 0.1, [
            (0, "bone"), (0.6, palette.mix("bone", "teal_light", 0.35 - 0.2 * low)),
            (1, palette.mix("peach_light", "teal_light", 0.25))])
        draw.paint_mask(ctx, grad, m * 0.88)
        under = scenery.rim(m, 0, 8, softness=4.0)
        draw.paint_mask(ctx, "peach", np.clip(under * 1.3, 0, 1) * (0.25 + 0.3 * low))
    # The first star, and two fainter ones.
    scenery.sparkle(ctx, 804, 84, 11.0, glow_colour="glow_warm")
    for x, y, r in ((906, 150, 3.5), (640, 40, 3.0)):
        scenery.sparkle(ctx, x, y, r, alpha=0.7, glow_colour="bone")
    scenery.dither(surface, 86)
    return surface


def _path_shape():
    """The path: from the bottom of the screen winding up over the hill to its crest,
    narrowing with distance."""
    pts = []
    for i in range(41):
        t = i / 40.0
        # Centre line: a gentle S from (540, 790) to (700, 486).
        y = 790 - t * 304
        x = 540 + 160 * t + 90 * math.sin(t * math.pi * 1.4) * (1 - t)
        half = 90 * (1 - t) ** 1.3 + 4
        pts.append((x, y, half))
    left = [(x - h, y) for x, y, h in pts]
    right = [(x + h, y) for x, y, h in reversed(pts)]
    return Shape.polygon(left + right)


def _tree_masks():
    """The lantern tree as (wood, leaves) masks, and its twig tips."""
    wood = MaskPen(W, H)
    x, y = LANTERN_TREE
    rnd = random.Random(91)
    tips = []
    c = wood.ctx
    for k in (-1, 1):
        c.move_to(x - k * 4, y - 40)
        c.curve_to(x + k * 8, y - 10, x + k * 16, y, x + k * 34, y + 6)
        c.line_to(x - k * 6, y + 6)
        c.close_path()
        c.fill()
    _branch(c, rnd, x, y + 4, -math.pi / 2 - 0.05, 70, 22, 3, tips, spread=1.05)
    # Nothing below the ground line: cut off the round foot of the trunk's first stroke.
    c.set_operator(cairo.OPERATOR_CLEAR)
    c.rectangle(0, y + 7, W, H)
    c.fill()
    c.set_operator(cairo.OPERATOR_OVER)
    leaves = MaskPen(W, H)
    rnd = random.Random(92)
    for tx, ty in tips:
        for _ in range(9):
            r = rnd.uniform(9, 18)
            leaves.ctx.save()
            leaves.ctx.translate(tx + rnd.uniform(-26, 26), ty + rnd.uniform(-22, 8))
            leaves.ctx.scale(r * 1.3, r)
            leaves.ctx.arc(0, 0, 1, 0, 2 * math.pi)
            leaves.ctx.restore()
            leaves.ctx.fill()
    return wood.array(), leaves.array(), tips


def lantern(ctx, x, y, size, lit=1.0):
    """A little hanging lantern: a string from above, a dark cap, a glowing glass body."""
    s = size
    ctx.save()
    draw.set_colour(ctx, "ink")
    ctx.set_line_width(1.2 * s)
    ctx.move_to(x, y - 30 * s)
    ctx.line_to(x, y - 9 * s)
    ctx.stroke()
    ctx.restore()
    glass = Shape.rounded_rect(x - 6 * s, y - 8 * s, 12 * s, 15 * s, 4 * s)
    draw.paint(ctx, glass, Look(fill=[(0, "white_glint"), (0.4, "gold_light"), (1, "gold")],
                                outline_width=1.8 * s, highlight=None,
                                glow="glow_warm" if lit else None, glow_radius=7 * s,
                                glow_strength=1.0 * lit))
    cap = Shape.from_path(lambda c: (
        c.move_to(x - 8 * s, y - 7 * s), c.line_to(x, y - 13 * s),
        c.line_to(x + 8 * s, y - 7 * s), c.close_path()))
    draw.paint(ctx, cap, Look(fill="wood_dark", outline_width=1.4 * s, highlight=None))
    foot = Shape.rounded_rect(x - 5 * s, y + 6 * s, 10 * s, 3 * s, 1.2 * s)
    draw.paint(ctx, foot, Look(fill="wood_dark", outline_width=1.2 * s, highlight=None))


def signpost(ctx, x, y):
    """A small wooden signpost with two arrow boards, its foot at (x, y)."""
    post = Shape.rounded_rect(x - 4, y - 74, 8, 78, 3)
    wood = Look(fill=[(0, "wood_light"), (1, "wood")], outline_width=2.5,
                highlight=palette.mix("wood_light", "cream", 0.5), highlight_offset=(0.8, 1.0))
    shadow = draw.mask_of(ctx, Shape.ellipse(x + 10, y + 2, 26, 5))
    draw.paint_mask(ctx, "moss_deep", soft(shadow, 4.0) * 0.5)
    draw.paint(ctx, post, wood)
    right = Shape.polygon([(x - 10, y - 70), (x + 30, y - 70), (x + 40, y - 61),
                           (x + 30, y - 52), (x - 10, y - 52)])
    left = Shape.polygon([(x + 10, y - 46), (x - 26, y - 46), (x - 36, y - 38),
                          (x - 26, y - 30), (x + 10, y - 30)])
    draw.paint(ctx, left, wood.but(fill=[(0, "wood"), (1, "wood_dark")]))
    draw.paint(ctx, right, wood)
    # Little painted marks standing in for lettering.
    ctx.save()
    ctx.set_line_width(1.6)
    draw.set_colour(ctx, "ink_soft", 0.8)
    for x0, x1, yy in ((x - 4, x + 8, y - 61), (x + 12, x + 24, y - 61),
                       (x - 22, x - 8, y - 38), (x - 4, x + 4, y - 38)):
        ctx.move_to(x0, yy)
        ctx.line_to(x1, yy)
    ctx.stroke()
    ctx.restore()


def _tufts(pen, rnd, x0, x1, y_of, count, height, width):
    """Grass tufts standing on the ground line y_of(x)."""
    for _ in range(count):
        x = rnd.uniform(x0, x1)
        y = y_of(x)
        for k in range(rnd.randint(3, 5)):
            scenery.blade(pen.ctx, x + rnd.uniform(-4, 4), y + 2,
                          height * rnd.uniform(0.5, 1.0),
                          -math.pi / 2 + (k - 2) * 0.3 + rnd.uniform(-0.15, 0.15),
                          width * rnd.uniform(0.7, 1.2), bend=rnd.uniform(-0.2, 0.2))
            pen.ctx.fill()


def hill_ground():
    surface, ctx = draw.canvas(W, H)
    xs_np = np.arange(W, dtype=np.float32)[None, :]
    ys_np = np.arange(H, dtype=np.float32)[:, None]

    # The far side: blue-green hills with the marsh glinting below them.
    far = MaskPen(W, H)
    far.shape(_hills(93, HILL_HORIZON - 4, 5, 200, bottom=H,
                     bumps=((120, 26, 140), (460, 14, 160), (980, 30, 130))))
    fm = soft(far.array(), 1.2)
    draw.paint_mask(ctx, palette.mix("teal", "cream", 0.55), fm)
    marsh = np.exp(-((ys_np - (HILL_HORIZON + 14)) / 7.0) ** 2) * fm
    draw.paint_mask(ctx, palette.mix("teal_light", "cream", 0.5), np.clip(marsh * 1.4, 0, 1))
    glints = np.clip(scenery.smooth_noise(94, W, 8.0)[None, :] * 3 - 1.5, 0, 1) * \
        np.exp(-((ys_np - (HILL_HORIZON + 14)) / 2.0) ** 2)
    draw.paint_mask(ctx, "white_glint", np.clip(glints, 0, 1) * fm)
    specks = MaskPen(W, H)
    reed_bed(specks, 20, 300, HILL_HORIZON + 18, 9, 0.6, 95, width=0.9)
    reed_bed(specks, 560, 760, HILL_HORIZON + 18, 8, 0.6, 96, width=0.9)
    draw.paint_mask(ctx, palette.mix("teal", "moss", 0.5), specks.array() * 0.8)

    # The left-hand hill, a little farther than the main one.
    mid = MaskPen(W, H)
    xs = np.arange(-4, W + 5, 4, dtype=np.float64)
    ys = 548 - 60 * np.exp(-((xs - 170) / 260.0) ** 2) + 40 * np.clip((xs - 420) / 200, 0, 1) \
        + scenery.smooth_noise(97, len(xs), 30) * 3
    mid.shape(scenery.ridge(xs, ys, H + 10))
    mm = mid.array()
    ow = scenery.grow(mm, 2.0)
    draw.paint_mask(ctx, palette.mix("moss_dark", "teal_dark", 0.4), ow)
    draw.paint_mask(ctx, draw.vertical_gradient(480, 700, [
        (0, palette.mix("moss", "teal", 0.35)), (1, palette.mix("moss_dark", "teal_dark", 0.3))]),
        mm)
    draw.paint_mask(ctx, palette.mix("moss_light", "cream", 0.3),
                    scenery.rim(mm, 0, -3) * 0.7)

    # The main hill.
    main = MaskPen(W, H)
    ys = 476 + 140 * ((xs - 790) / 520.0) ** 2 + scenery.smooth_noise(98, len(xs), 40) * 4
    main.shape(scenery.ridge(xs, ys, H + 10))
    hm = main.array()
    draw.paint_mask(ctx, "ink", scenery.grow(hm, 3.0))
    draw.paint_mask(ctx, draw.vertical_gradient(470, H, [
        (0, "moss_light"), (0.25, "moss"), (1, "moss_dark")]), hm)
    # Evening light along the crest, shade in the hollows.
    draw.paint_mask(ctx, palette.mix("moss_light", "cream", 0.45),
                    soft(scenery.rim(hm, 0, -4), 1.0) * 0.9)
    swell = np.exp(-((xs_np - 300) / 240.0) ** 2 - ((ys_np - 700) / 90.0) ** 2)
    draw.paint_mask(ctx, "moss_dark", swell * hm * 0.35)

    # The path, worn pale, with a few stones along it.
    path = _path_shape()
    pm = draw.mask_of(ctx, path) * hm
    draw.paint_mask(ctx, "ink_soft", np.clip(scenery.grow(pm, 1.5) - pm, 0, 1) * 0.8)
    draw.paint_mask(ctx, draw.vertical_gradient(480, H, [
        (0, palette.mix("cream", "peach_light", 0.4)), (1, "bone_shade")]), pm)
    draw.paint_mask(ctx, "bone_lip", soft(scenery.rim(pm, 0, 4), 1.5) * 0.5)
    rnd = random.Random(99)
    for _ in range(26):
        t = rnd.random()
        y = 790 - t * 300
        x = 540 + 160 * t + 90 * math.sin(t * math.pi * 1.4) * (1 - t)
        half = 90 * (1 - t) ** 1.3 + 4
        x += rnd.choice((-1, 1)) * half * rnd.uniform(0.85, 1.1)
        r = 2 + 5 * (1 - t)
        draw.paint(ctx, Shape.ellipse(x, y, r * 1.4, r * 0.8),
                   Look(fill=[(0, "bone"), (1, "bone_lip")], outline_width=0.8 + 1.2 * (1 - t),
                        highlight=None))

    # Grass tufts and flowers over the hills.
    tufts = MaskPen(W, H)
    for _ in range(90):
        x = rnd.uniform(0, W)
        top = float(np.interp(x, xs, ys))
        y = rnd.uniform(top + 10, H)
        d = (y - top) / (H - top + 1)
        scale = 0.5 + 1.2 * d
        for k in range(rnd.randint(3, 5)):
            scenery.blade(tufts.ctx, x + rnd.uniform(-3, 3) * scale, y,
                          rnd.uniform(8, 16) * scale,
                          -math.pi / 2 + (k - 2) * 0.32 + rnd.uniform(-0.1, 0.1),
                          rnd.uniform(2.0, 3.2) * scale, bend=rnd.uniform(-0.25, 0.25))
            tufts.ctx.fill()
    tm = tufts.array() * hm * (1 - pm)
    draw.paint_mask(ctx, "moss_dark", tm * 0.75)
    draw.paint_mask(ctx, "moss_light", scenery.rim(tm, 1, -1) * 0.5)
    on_path = draw.mask_of(ctx, path)
    for _ in range(60):
        x = rnd.uniform(0, W)
        top = float(np.interp(x, xs, ys))
        y = rnd.uniform(top + 6, H)
        if on_path[min(H - 1, int(y)), min(W - 1, int(x))] > 0:
            continue
        d = (y - top) / (H - top + 1)
        r = 1.5 + 3.0 * d
        colour = rnd.choice(("peach_light", "rose", "bone", "gold_light"))
        draw.paint(ctx, Shape.circle(x, y, r), Look(fill=colour, outline_width=0.6 + 0.8 * d,
                                                    highlight=None))

    # The signpost beside the path and the lantern tree on the crest.
    signpost(ctx, 650, 586)
    wood, leaves, _tips = _tree_masks()
    tree = np.maximum(wood, leaves)
    draw.paint_mask(ctx, "moss_deep", soft(draw.mask_of(ctx, Shape.ellipse(
        LANTERN_TREE[0] + 10, LANTERN_TREE[1] + 6, 70, 10)), 5.0) * 0.45)
    draw.paint_mask(ctx, "ink", scenery.grow(tree, 2.5))
    draw.paint_mask(ctx, draw.vertical_gradient(380, 500, [(0, "wood"), (1, "wood_dark")]),
                    wood)
    draw.paint_mask(ctx, draw.vertical_gradient(300, 450, [
        (0, "moss"), (1, "moss_dark")]), leaves)
    draw.paint_mask(ctx, "moss_light", soft(scenery.rim(leaves, -2, -3), 1.0) * 0.8)
    for x, y, size in LANTERNS:
        lantern(ctx, x, y, size)
    return surface


def hill_glow():
    light = scenery.Light(W, H)
    for x, y, size in LANTERNS:
        light.glow("glow_warm", x, y, 80 * size, strength=0.18)
        light.glow("gold_light", x, y + 2, 24 * size, strength=0.3, core=0.25)
    # Pools of light on the grass below the tree.
    pool = MaskPen(W, H)
    for x, y, size in LANTERNS:
        pool.ctx.save()
        pool.ctx.translate(x + 6, LANTERN_TREE[1] + 8 + (x - LANTERN_TREE[0]) * 0.12)
        pool.ctx.scale(60 * size, 12 * size)
        pool.ctx.arc(0, 0, 1, 0, 2 * math.pi)
        pool.ctx.restore()
        pool.ctx.fill()
    light.add("glow_warm", soft(pool.array(), 24.0, 10.0), 0.22)
    return light.surface()


def hill_grass():
    surface, ctx = draw.canvas(W, H)
    rnd = random.Random(111)
    pen = MaskPen(W, H)
    for _ in range(110):
        x = rnd.uniform(-10, W + 10)
        edge = min(x, W - x)
        reach = 34 + 130 * max(0.0, 1.0 - edge / 170.0) ** 1.5
        for k in range(rnd.randint(3, 6)):
            lean = (1 if x < W / 2 else -1) * (0.25 if edge < 170 else 0.0)
            scenery.blade(pen.ctx, x + rnd.uniform(-5, 5), H + 8,
                          reach * rnd.uniform(0.45, 1.0),
                          -math.pi / 2 + lean + (k - 2.5) * 0.22 + rnd.uniform(-0.1, 0.1),
                          rnd.uniform(5, 9), bend=rnd.uniform(-0.25, 0.25))
            pen.ctx.fill()
    grass = pen.array()
    draw.paint_mask(ctx, "ink", scenery.grow(grass, 2.0))
    draw.paint_mask(ctx, draw.vertical_gradient(560, H, [
        (0, "moss_light"), (0.5, "moss"), (1, "moss_dark")]), grass)
    draw.paint_mask(ctx, palette.mix("moss_light", "cream", 0.5),
                    soft(scenery.rim(grass, -1, -2), 0.6) * 0.8)
    # Flowers nodding over the grass at the corners and here and there along the edge.
    for x, y, r, colour in ((40, 640, 9, "peach_light"), (96, 676, 7, "rose"),
                            (150, 716, 6, "bone"), (22, 700, 6, "gold_light"),
                            (984, 630, 9, "rose"), (930, 668, 7, "peach_light"),
                            (880, 712, 6, "gold_light"), (1006, 706, 6, "bone"),
                            (330, 744, 5, "peach_light"), (612, 748, 5, "bone"),
                            (760, 738, 5, "rose")):
        ctx.save()
        draw.set_colour(ctx, "ink")
        ctx.set_line_width(4.0)
        ctx.move_to(x, y)
        ctx.curve_to(x + 2, y + 30, x - 2, H - 20, x, H + 4)
        ctx.stroke()
        draw.set_colour(ctx, "moss_dark")
        ctx.set_line_width(2.0)
        ctx.move_to(x, y)
        ctx.curve_to(x + 2, y + 30, x - 2, H - 20, x, H + 4)
        ctx.stroke()
        ctx.restore()
        petals = Shape.union(*[Shape.ellipse(x + math.cos(a) * r * 0.8,
                                             y + math.sin(a) * r * 0.8, r * 0.62, r * 0.62)
                               for a in [k * 2 * math.pi / 5 - math.pi / 2 for k in range(5)]])
        draw.paint(ctx, petals, Look(fill=[(0, palette.mix(colour, "white_glint", 0.4)),
                                           (1, colour)], outline_width=2.0,
                                     highlight_offset=(0.5, 0.7)))
        draw.paint(ctx, Shape.circle(x, y, r * 0.38), Look(fill="gold", outline_width=1.2,
                                                          highlight=None))
    return surface


# ---------------------------------------------------------------------------------------------
# Build


def build(out):
    out.plain("field_qeuCall_sky", qeu_sky())
    far = qeu_far()
    out.plain("field_qeuCall_far", far)
    out.plain("field_qeuCall_water", qeu_water(far))
    out.plain("field_qeuCall_glimmer", qeu_glimmer())
    out.plain("field_qeuCall_reeds", qeu_reeds())
    out.plain("field_qeuCall_fireflies", qeu_fireflies())
    out.plain("field_hill_sky", hill_sky())
    out.plain("field_hill_ground", hill_ground())
    out.plain("field_hill_glow", hill_glow())
    out.plain("field_hill_grass", hill_grass())
