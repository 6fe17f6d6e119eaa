"""The heads-up display's own pictures: the weapon slot, the score multiplier badge, the
portrait backing and the stretch meters' frames and bars. The captions and digits are kit.py's.

The game places them at fixed points, so their sizes are part of the layout:

    mainGame_inventoryWeaponItemFrame  grid, 2 cells 64x64: 0 the slot frame (a 56 px bone
                                       ring round a dark well), drawn centred at (108, 704) and
                                       (916, 704) under the weapon mark; 1 a warm glow laid on
                                       additively over a slot that holds a weapon
    mainGame_IncreaseRate              grid, 16 cells 96x64 (4 x 4): "x1".."x16", cell = rate
                                       level - 1, drawn centred at (48, 32) (so cell 0..96 x
                                       0..64 of the screen), warming from cool teal through
                                       gold to a hot rose and growing as the level climbs
    playerIndicatorSymbolBack          plain 256x96, drawn at (-128, 672) for tavik (its right
                                       half shows) and (896, 672) for vorsk (its left half):
                                       a mirror-even board with a portrait well at x 80 and
                                       x 176 (the portraits' centres, 48 and 976 on the screen)
                                       and a dark strip along the bottom for the level

Stretch meters (plain images, described by items_data.METERS): a frame, and a bar the game
stretches over the frame's inner rectangle. The bars are even along their length, since the
game squeezes them to the value.

    meter_life_frame     24x360  life and revival: a bone-rimmed well, notches every quarter
    meter_life_yellowBar 16x64   gold life         meter_life_redBar  16x64  rose, low life
    meter_revival_bar    16x64   pale spirit light, filling while vorsk is down
    meter_exp_frame      120x12  experience        meter_exp_tavikBar / _vorskBar  8x6
    meter_weaponExp_frame 80x8   weapon experience meter_weaponExp_tavikBar / _vorskBar 8x4
    meter_rate_frame     72x8    the multiplier's countdown, meter_rate_bar 8x4
"""

import math

import numpy as np

import draw
import palette
from draw import Look, Shape
from scenery import radial, soft

SLOT = "mainGame_inventoryWeaponItemFrame"
SLOT_CELL = 64
SLOT_RING = 28.0  # outer radius of the slot's ring (56 px across)
RATE = "mainGame_IncreaseRate"
RATE_W, RATE_H = 96, 64
RATE_LEVELS = 16
BACK = "playerIndicatorSymbolBack"
BACK_W, BACK_H = 256, 96
PORTRAIT_X = (80, 176)  # the portrait centres in the backing (976 - 896, 48 + 128)
PORTRAIT_Y = 44  # 716 - 672

# name: (width, height, margins (right, bottom, left, top), direction, bar picture size)
# Directions: 0 grows from the left, 2 from the right (the bar mirrored), 3 from the bottom.
METER_PICTURES = {
    "life": (24, 360, (4, 4, 4, 4)),
    "exp": (120, 12, (3, 3, 3, 3)),
    "weaponExp": (80, 8, (2, 2, 2, 2)),
    "rate": (72, 8, (2, 2, 2, 2)),
}
# bar name: (frame it sits in, colour stops across it (t, colour), glow?)
BARS = {
    "meter_life_yellowBar": ("life", [(0, "gold"), (0.35, "gold_light"), (1, "amber")]),
    "meter_life_redBar": ("life", [(0, "rose"), (0.35, "peach"), (1, "rose_dark")]),
    "meter_revival_bar": ("life", [(0, "teal_light"), (0.35, "spirit"), (1, "teal")]),
    "meter_exp_tavikBar": ("exp", [(0, "gold_light"), (0.5, "peach_light"), (1, "peach")]),
    "meter_exp_vorskBar": ("exp", [(0, "spirit"), (0.5, "spirit_glow"), (1, "teal_light")]),
    "meter_weaponExp_tavikBar": ("weaponExp", [(0, "peach_light"), (1, "rose")]),
    "meter_weaponExp_vorskBar": ("weaponExp", [(0, "peach_light"), (1, "rose")]),
    "meter_rate_bar": ("rate", [(0, "gold_light"), (1, "amber")]),
}

SHEET_NOTES = {
    BACK: {"role": "portrait backing, half off the screen"},
    SLOT: {"backdrop": "teal"},
}


# ---------------------------------------------------------------------------------------------
# The weapon slot


def slot_frame():
    surface, ctx = draw.canvas(SLOT_CELL, SLOT_CELL)
    c = SLOT_CELL / 2.0
    d = radial(SLOT_CELL, c, c)
    well = np.clip((SLOT_RING - 3.0 - d) / 2.0, 0, 1)
    draw.paint_mask(ctx, "dusk_deep", well * 0.7)
    draw.paint_mask(ctx, "teal_deep", np.clip((SLOT_RING - 8.0 - d) / 8.0, 0, 1) * 0.5)
    ring = Shape.from_path(lambda q: (q.arc(c, c, SLOT_RING - 2.0, 0, 2 * math.pi),
                                      q.close_path(), q.new_sub_path(),
                                      q.arc_negative(c, c, SLOT_RING - 7.0, 2 * math.pi, 0),
                                      q.close_path()))
    draw.paint(ctx, ring, Look(fill=[(0, "bone"), (0.5, "bone_shade"), (1, "bone_lip")],
                               outline_width=2.0, highlight="white_glint",
                               shadow=(0.0, 1.5), shadow_alpha=0.4))
    for k in range(4):
        a = k * math.pi / 2 - math.pi / 2
        r = SLOT_RING - 4.5
        draw.paint(ctx, Shape.circle(c + math.cos(a) * r, c + math.sin(a) * r, 2.0),
                   Look(fill="gold", outline_width=1.2, highlight="gold_light",
                        highlight_offset=(0.4, 0.5)))
    return surface


def slot_glow():
    surface, ctx = draw.canvas(SLOT_CELL, SLOT_CELL)
    c = SLOT_CELL / 2.0
    d = radial(SLOT_CELL, c, c)
    ring = np.exp(-((d - (SLOT_RING - 4.5)) / 4.0) ** 2)
    inner = np.exp(-(d / 14.0) ** 2) * 0.35
    fade = np.clip((c - 1.5 - d) / 4.0, 0, 1)
    draw.paint_mask(ctx, "glow_warm", np.clip(ring * 0.8 + inner, 0, 1) * fade)
    return surface


# ---------------------------------------------------------------------------------------------
# The multiplier badge

RATE_HEAT = ["teal_light", "moss_light", "gold_light", "gold", "peach", "rose"]


def _heat(level):
    """The badge's colour at a level: cool at x1, hot at x16."""
    u = (level - 1) / float(RATE_LEVELS - 1) * (len(RATE_HEAT) - 1)
    k = min(int(u), len(RATE_HEAT) - 2)
    return palette.mix(RATE_HEAT[k], RATE_HEAT[k + 1], u - k)


def rate_badge(level):
    surface, ctx = draw.canvas(RATE_W, RATE_H)
    u = (level - 1) / float(RATE_LEVELS - 1)
    colour = _heat(level)
    light = palette.mix(colour, "white_glint", 0.55)
    deep = palette.mix(colour, "ink", 0.3)
    cap = 22.0 + 8.0 * u  # the lettering's cap height grows with the level
    cx, baseline = RATE_W / 2.0, RATE_H / 2.0 + cap / 2.0
    x = draw.caption_shape("x", draw.SANS_CONDENSED_BOLD, cap * 0.62, 0, 0, anchor="left")
    digits = draw.caption_shape(str(level), draw.SANS_BOLD, cap, 0, 0, anchor="left")
    (xx0, _, xx1, _), (dx0, _, dx1, _) = x.extents(), digits.extents()
    gap = 1.5
    width = (xx1 - xx0) + gap + (dx1 - dx0)
    left = cx - width / 2.0
    x = x.translated(left - xx0, baseline)
    digits = digits.translated(left + (xx1 - xx0) + gap - dx0, baseline)
    word = x + digits
    look = Look(fill=[(0, light), (0.5, colour), (1, deep)], outline_width=2.5 + 1.0 * u,
                highlight="white_glint", highlight_offset=(0.9, 1.1), shadow=(0.0, 2.0),
                shadow_alpha=0.5, embolden=(0.6 + 0.6 * u, 0.3),
                glow=("glow_warm" if level >= 4 else None), glow_radius=3.0 + 5.0 * u,
                glow_strength=0.6 + 1.2 * u)
    draw.paint(ctx, word, look)
    if level >= 10:  # the hottest levels throw off a spark
        draw.sparkle(ctx, cx + width / 2.0 - 2.0, baseline - cap + 1.0, 2.5 + 2.5 * u)
    return surface


# ---------------------------------------------------------------------------------------------
# The portrait backing


def symbol_back():
    surface, ctx = draw.canvas(BACK_W, BACK_H)
    draw.wood_board(ctx, 4, 6, BACK_W - 8, BACK_H + 24, radius=22, seed=23, planks=1,
                    outline=3.0, pegs=False, shadow=None)
    for px in PORTRAIT_X:
        well = Shape.circle(px, PORTRAIT_Y, 33.0)
        draw.paint(ctx, well, Look(fill=[(0, palette.mix("teal_deep", "dusk_deep", 0.5)),
                                         (1, "teal_dark")], outline_width=2.5,
                                   highlight=None))
        m = draw.mask_of(ctx, well)
        light = draw.mask_of(ctx, Shape.circle(px, PORTRAIT_Y - 8.0, 18.0))
        draw.paint_mask(ctx, "teal", soft(light, 8.0) * m * 0.7)
        rim = draw.mask_of(ctx, Shape.circle(px, PORTRAIT_Y, 30.5))
        draw.paint_mask(ctx, "gold", np.clip(m - rim, 0, 1) * 0.9)
    # The strip the level and its caption sit on.
    strip = draw.mask_of(ctx, Shape.rounded_rect(10, 66, BACK_W - 20, 26, 10))
    draw.paint_mask(ctx, "ink", soft(strip, 1.0) * 0.55)
    return surface


# ---------------------------------------------------------------------------------------------
# Meters


def meter_frame(kind):
    w, h, (right, bottom, left, top) = METER_PICTURES[kind]
    surface, ctx = draw.canvas(w, h)
    r = min(w, h) / 2.0
    outer = Shape.rounded_rect(0.5, 0.5, w - 1.0, h - 1.0, r - 0.5)
    draw.paint(ctx, outer, Look(fill=[(0, "bone_shade"), (1, "bone_lip")], outline_width=0.0,
                                outline=None, highlight=None))
    draw.paint_mask(ctx, "ink", draw.mask_of(ctx, outer) -
                    draw.mask_of(ctx, Shape.rounded_rect(1.5, 1.5, w - 3.0, h - 3.0, r - 1.5)))
    inner = Shape.rounded_rect(left, top, w - left - right, h - top - bottom,
                               max(0.5, min(w - left - right, h - top - bottom) / 2.0 - 0.5))
    draw.paint(ctx, inner, Look(fill=palette.mix("dusk_deep", "teal_deep", 0.4),
                                outline="ink_soft", outline_width=0.0, highlight=None))
    if kind == "life":
        # Notches at each quarter so a glance tells how much is left.
        for q in (0.25, 0.5, 0.75):
            y = top + (h - top - bottom) * q
            draw.paint(ctx, Shape.rounded_rect(1.0, y - 1.0, left - 1.0, 2.0, 0.8),
                       Look(fill="ink", outline=None, outline_width=0.0, highlight=None))
            draw.paint(ctx, Shape.rounded_rect(w - right, y - 1.0, right - 1.0, 2.0, 0.8),
                       Look(fill="ink", outline=None, outline_width=0.0, highlight=None))
    return surface


def meter_bar(kind, stops):
    """A bar the game stretches along its length: only its cross-section matters, shaded
    across (light near the top or left edge, deeper at the other)."""
    w, h, (right, bottom, left, top) = METER_PICTURES[kind]
    vertical = h > w
    across = w - left - right if vertical else h - top - bottom
    along = 64 if vertical else 8
    bw, bh = (across, along) if vertical else (along, across)
    surface, ctx = draw.canvas(bw, bh)
    px = np.zeros((bh, bw, 4))
    ramp = np.linspace(0.0, 1.0, across)
    colours = np.array([_stop_colour(stops, t) for t in ramp])
    if vertical:
        px[:, :, :3] = colours[None, :, :]
    else:
        px[:, :, :3] = colours[:, None, :]
    px[:, :, 3] = 255
    data = surface.get_data()
    buf = np.ndarray((bh, surface.get_stride() // 4, 4), np.uint8, data)
    rgba = np.rint(px).astype(np.uint8)
    buf[:, :bw, 0] = rgba[:, :, 2]
    buf[:, :bw, 1] = rgba[:, :, 1]
    buf[:, :bw, 2] = rgba[:, :, 0]
    buf[:, :bw, 3] = 255
    surface.mark_dirty()
    return surface


def _stop_colour(stops, t):
    for (t0, c0), (t1, c1) in zip(stops, stops[1:]):
        if t <= t1:
            return palette.mix(c0, c1, (t - t0) / (t1 - t0) if t1 > t0 else 0.0)
    return palette.get(stops[-1][1])


def build(out):
    out.grid(SLOT, draw.assemble([slot_frame(), slot_glow()], 2, SLOT_CELL, SLOT_CELL), 2, 2, 1,
             SLOT_CELL, SLOT_CELL)
    cells = [rate_badge(level) for level in range(1, RATE_LEVELS + 1)]
    out.grid(RATE, draw.assemble(cells, 4, RATE_W, RATE_H), RATE_LEVELS, 4, 4, RATE_W, RATE_H)
    out.plain(BACK, symbol_back())
    for kind in METER_PICTURES:
        out.plain("meter_%s_frame" % kind, meter_frame(kind))
    for name, (kind, stops) in BARS.items():
        out.plain(name, meter_bar(kind, stops))
