"""The interface kit: the mouse cursor, every digit strip, the HUD and score captions, and the
window icon.

Digit strips hold the digit k in cell k. The game prints a number from its last digit
leftwards, stepping back by a pitch that is usually narrower than the cell, so each glyph is
drawn inside the first ``pitch`` pixels of its cell and the rest stays clear (draw.glyph_cells
refuses a glyph that strays). Glyph boxes below are the fill's box; the outline, shadow and
glow sit around it, inside the pitch.
"""

import math

import cairo
import numpy as np

import draw
import palette
from draw import Look, Shape

DIGITS = "0123456789"

# How the game steps each strip, for the contact sheet's sample numbers.
SHEET_NOTES = {
    "num16_02": {"pitch": 6},
    "num16_03": {"pitch": 8},
    "num24_02": {"pitch": 12},
    "num32_02": {"pitch": 18},
    "num32to24_03": {"pitch": 16, "sample": "1234567890+", "suffix": 11},
    "num64_01col": {"pitch": 32},
    "num64_02": {"pitch": 32},
    "num96_01": {"pitch": 34},
    "num96_01g_vPress": {"pitch": 36, "backdrop": "wood"},
}


# ---------------------------------------------------------------------------------------------
# Digit strips

# The house digit looks. Small strips get crisp edges so the counters of 0, 6, 8, 9 stay open.
CREAM_SMALL = Look(fill=[(0, "cream"), (1, "cream_shade")], outline_width=1.0,
                   highlight="white_glint", highlight_offset=(0.5, 0.7), crisp=1.0)
TEAL_SMALL = Look(fill=[(0, "teal_light"), (1, "teal")], outline_width=1.0,
                  highlight="white_glint", highlight_offset=(0.5, 0.7), crisp=0.7)
CREAM = Look(fill=[(0, "cream"), (0.6, "cream"), (1, "cream_shade")], outline_width=1.5,
             highlight_offset=(0.7, 0.9), shadow=(0.0, 1.0), shadow_alpha=0.45, crisp=0.3)
BONE = Look(fill=[(0, "bone"), (0.6, "bone"), (1, "bone_shade")], outline_width=2.0,
            highlight_offset=(0.9, 1.1), shadow=(0.0, 1.5), shadow_alpha=0.45,
            embolden=(0.5, 0.2))
GOLD = Look(fill=[(0, "gold_light"), (0.45, "gold"), (1, "peach")], outline_width=2.0,
            highlight_offset=(0.9, 1.1), shadow=(0.0, 1.5), shadow_alpha=0.45)
LOVE = Look(fill=[(0, "peach_light"), (0.4, "peach"), (1, "rose")], outline_width=2.5,
            highlight_offset=(1.2, 1.5), glow="glow_warm", glow_radius=5.0, glow_strength=1.6,
            glow_span=(0.0, 32.0), embolden=(1.4, 0.5), shadow=(0.0, 1.5), shadow_alpha=0.35)
BONE_BIG = Look(fill=[(0, "bone"), (0.6, "bone"), (1, "bone_shade")], outline_width=3.5,
                highlight_offset=(1.4, 1.8), shadow=(0.0, 2.5), shadow_alpha=0.5,
                embolden=(1.2, 0.4))
CREAM_HUGE = Look(fill=[(0, "cream"), (0.55, "cream"), (1, "cream_shade")], outline_width=4.0,
                  highlight_offset=(1.8, 2.2), shadow=(0.0, 3.0), shadow_alpha=0.5,
                  embolden=(1.8, 0.5))
# The best kill count under the best score: teal, so it reads as its own number on the brown
# board beside the bone score digits (and on the result screen's darkened field), with the same
# thick ink rim and drop shadow as the other big digits.
TEAL_BIG = Look(fill=[(0, palette.mix("teal_light", "white_glint", 0.25)), (0.5, "teal_light"),
                      (1, palette.mix("teal_light", "teal", 0.55))], outline_width=3.5,
                highlight="white_glint", highlight_offset=(1.2, 1.5), shadow=(0.0, 2.5),
                shadow_alpha=0.5, embolden=(1.2, 0.4))

# The rows of its 96 px cell the best kill count may ink. On the stage select the score row's
# ink ends 17 px into them and BEST KILLS starts 85 px down (the same 85 on the result screen),
# so the digits are only 48 tall and sit low in the cell.
KILLS_ROWS = (24, 82)

# name: (cell w, cell h, pitch, fill box (x, y, w, h), font, look)
DIGIT_STRIPS = {
    "num16_02": (8, 16, 6, (1.0, 3.0, 4.0, 10.0), draw.SANS_CONDENSED_BOLD, CREAM_SMALL),
    "num16_03": (10, 16, 8, (1.0, 3.0, 6.0, 10.0), draw.SANS_CONDENSED_BOLD, TEAL_SMALL),
    "num24_02": (14, 24, 12, (1.5, 3.0, 9.0, 16.0), draw.SANS_CONDENSED_BOLD, CREAM),
    "num32_02": (20, 32, 16, (2.5, 4.2, 11.0, 21.6), draw.SANS_CONDENSED_BOLD, BONE),
    "num64_01col": (36, 64, 32, (7.4, 8.5, 17.2, 41.0), draw.SANS_BOLD, LOVE),
    "num64_02": (36, 64, 32, (5.2, 6.4, 21.6, 47.2), draw.SANS_BOLD, BONE_BIG),
    # Ink 1..33 across, so the kill count's tightest 34 px step still leaves a hair between.
    "num96_01": (48, 96, 34, (6.8, 10.5, 20.4, 59.0), draw.SANS_CONDENSED_BOLD, CREAM_HUGE),
    "num96_01g_vPress": (44, 96, 36, (5.0, 28.0, 24.0, 48.0), draw.SANS_CONDENSED_BOLD,
                         TEAL_BIG),
}


def digit_strip(out, name):
    cw, ch, pitch, box, font, look = DIGIT_STRIPS[name]
    shapes = draw.glyph_shapes(DIGITS, font, box)
    cells = draw.glyph_cells(shapes, cw, ch, look, pitch=pitch)
    out.grid(name, draw.assemble(cells, 10, cw, ch), 10, 10, 1, cw, ch)


def record_gain_strip(out):
    """num32to24_03: gold digits about 24 px tall in 32 px cells, then '+' and 'UP'."""
    cw = ch = 32
    pitch = 16
    box = (2.0, 6.0, 12.0, 19.0)
    shapes = draw.glyph_shapes(DIGITS + "+", draw.SANS_CONDENSED_BOLD, box, ref=DIGITS)
    cells = draw.glyph_cells(shapes, cw, ch, GOLD, pitch=pitch)
    up = draw.text_shape("UP", draw.SANS_BOLD, (2.0, 6.0, 26.0, 19.0), align=(0.0, 0.5))
    surface, ctx = draw.canvas(cw, ch)
    draw.paint(ctx, up, GOLD)
    cells.append(surface)
    out.grid("num32to24_03", draw.assemble(cells, 12, cw, ch), 12, 12, 1, cw, ch)


# ---------------------------------------------------------------------------------------------
# Captions

CAPTION = Look(fill=[(0, "bone"), (0.6, "bone"), (1, "bone_shade")], outline_width=2.0,
               highlight_offset=(0.8, 1.0), shadow=(0.0, 1.5), shadow_alpha=0.5)

HUD_CAP = 13.0
HUD_BASELINE = 22.5
# cell: (text, anchor, x, baseline). Anchors are for the fill; the outline adds 2 px round it.
HUD_CAPTIONS = [
    ("LIFE", "left", 4.0, HUD_BASELINE),
    ("EXP", "left", 4.0, HUD_BASELINE),
    ("SCORE", "right", 72.0, HUD_BASELINE),  # ink within 0..74, against the score digits
    ("BEST", "right", 94.0, HUD_BASELINE),  # ink within 0..96
    ("LV", "centre", 36.0, HUD_BASELINE),  # ink within 18..54
    # The weapon level sits between the slot ring (up to 28 right of the slot's centre, where
    # the left slot's cell starts) and the level digits (64 on; 58..82 on the right slot).
    ("LV", "centre", 43.0, HUD_BASELINE),  # ink within 29..56
    ("NEXT", "left", 4.0, HUD_BASELINE),
    ("RATE", "left", 4.0, HUD_BASELINE),
    ("LOVE", "left", 10.0, 27.0),  # ink from 8, low, under the love number's last digit
    ("KILLS", "centre", 45.0, HUD_BASELINE),  # ink within 0..90
]


def hud_captions(out):
    cw, ch = 128, 32
    cells = []
    for text, anchor, x, baseline in HUD_CAPTIONS:
        surface, ctx = draw.canvas(cw, ch)
        shape = draw.caption_shape(text, draw.SANS_CONDENSED_BOLD, HUD_CAP, x, baseline,
                                   anchor=anchor, tracking=1.0)
        draw.paint(ctx, shape, CAPTION)
        cells.append(surface)
    out.grid("mainGame_indicatorCaption", draw.assemble(cells, 1, cw, ch), 10, 1, 10, cw, ch)


SCORE_CAPTIONS = ["SCORE", "BEST SCORE", "KILLS", "BEST KILLS"]


def _flourish(cx, y, half):
    """A tapered swash under a caption with a curl at each end and a leaf in the middle."""
    parts = []

    def swash(c):
        # Upper edge then lower edge: a thin crescent, widest at the middle.
        c.move_to(cx - half, y)
        c.curve_to(cx - half * 0.5, y + 3.2, cx + half * 0.5, y + 3.2, cx + half, y)
        c.curve_to(cx + half * 0.5, y + 1.2, cx - half * 0.5, y + 1.2, cx - half, y)
        c.close_path()

    parts.append(Shape.from_path(swash))
    for side in (-1, 1):
        ex = cx + side * half
        parts.append(Shape.circle(ex + side * 1.8, y - 1.6, 2.0))
    leaf = Shape.from_path(lambda c: (
        c.move_to(cx - 7, y + 2.2),
        c.curve_to(cx - 3, y - 3.5, cx + 3, y - 3.5, cx + 7, y + 2.2),
        c.curve_to(cx + 3, y + 6.5, cx - 3, y + 6.5, cx - 7, y + 2.2),
        c.close_path()))
    return Shape.union(*parts), leaf


# Each caption is drawn centred near a row of big digits and overlaps it: SCORE and BEST
# SCORE sit above or beside the digits, so their ink keeps to the upper band of the cell;
# KILLS and BEST KILLS hang under the digits, so theirs keeps to the lower band. A dark plate
# behind the lettering keeps it readable where it crosses the digits.
SCORE_CAPTION_BANDS = [(2, 26), (2, 26), (30, 54), (30, 54)]  # ink rows, first to last


def score_captions(out):
    cw, ch = 256, 56
    cap = 12.5
    font = draw.SERIF_BOLD
    cells = []
    for text, (top, bottom) in zip(SCORE_CAPTIONS, SCORE_CAPTION_BANDS):
        surface, ctx = draw.canvas(cw, ch)
        mid = (top + bottom + 1) / 2.0
        shape = draw.caption_shape(text, font, cap, cw / 2.0, mid + cap / 2.0, anchor="centre",
                                   tracking=1.6)
        half = shape.size()[0] / 2.0 + 16.0
        plate_h = bottom - top - 1.0
        plate = Shape.rounded_rect(cw / 2.0 - half, top + 0.5, 2 * half, plate_h, plate_h / 2.0)
        draw.paint_mask(ctx, "ink", draw.mask_of(ctx, plate) * 0.7)
        # A hairline of warm light just inside the plate's rim, and a bead at each end.
        inner = Shape.rounded_rect(cw / 2.0 - half + 2.5, top + 3.0, 2 * half - 5.0,
                                   plate_h - 5.0, (plate_h - 5.0) / 2.0)
        ring = np.clip(draw.mask_of(ctx, inner, grow=0.7) - draw.mask_of(ctx, inner), 0, 1)
        draw.paint_mask(ctx, "peach_light", ring * 0.35)
        for side in (-1, 1):
            bead = Shape.circle(cw / 2.0 + side * (half - 8.0), mid, 2.2)
            draw.paint(ctx, bead, Look(fill="peach", outline=None, highlight=None))
        draw.paint(ctx, shape, CAPTION.but(outline_width=1.5, highlight_offset=(0.5, 0.7)))
        # Nothing strays out of the band.
        px = draw.surface_pixels(surface)
        px[:top] = 0
        px[bottom + 1:] = 0
        surface.mark_dirty()
        cells.append(surface)
    out.grid("scoreCaption", draw.assemble(cells, 1, cw, ch), 4, 1, 4, cw, ch)


# ---------------------------------------------------------------------------------------------
# The cursor: a bone-white spoon, bowl tip on the hot spot at the centre

HOT_SPOT = (32.0, 32.0)
SPOON_ANGLE = math.radians(50.0)  # handle direction, measured down from the +x axis

SPOON = Look(fill=[(0, "bone"), (1, "bone_shade")], outline_width=1.6,
             highlight="white_glint", highlight_offset=(0.8, 0.8))


def _spoon_local():
    """The spoon along +u with the bowl's tip at the origin: (bowl, handle, hollow)."""
    bowl = Shape.ellipse(8.2, 0.0, 8.2, 5.6)
    handle = Shape.from_path(lambda c: (
        c.move_to(14.0, -2.2),
        c.curve_to(17.0, -1.0, 19.0, -1.3, 22.0, -1.6),
        c.line_to(34.5, -2.6),
        c.curve_to(37.6, -2.8, 37.6, 2.8, 34.5, 2.6),
        c.line_to(22.0, 1.6),
        c.curve_to(19.0, 1.3, 17.0, 1.0, 14.0, 2.2),
        c.close_path()))
    hollow = Shape.ellipse(8.8, 0.6, 5.6, 3.6)
    return bowl, handle, hollow


def _place(shape, squash=1.0, angle=SPOON_ANGLE):
    """Local spoon space to the picture: shorten along the axis by squash (a dip), turn,
    and put the tip on the hot spot."""
    m = cairo.Matrix(squash, 0, 0, 1.0, 0, 0)
    m = m.multiply(cairo.Matrix.init_rotate(angle))
    # The outline's outermost point, not the fill's, lands on the hot spot.
    reach = SPOON.outline_width
    m = m.multiply(cairo.Matrix(x0=HOT_SPOT[0] + reach * math.cos(angle),
                                y0=HOT_SPOT[1] + reach * math.sin(angle)))
    return shape.transformed(m)


def draw_spoon(ctx, squash=1.0, lift=1.0, glint=None):
    """The spoon. lift scales the drop shadow's distance (0 = touching the ground);
    glint = u (pixels from the tip along the spoon) for a moving shine band, or None."""
    bowl, handle, hollow = [_place(s, squash) for s in _spoon_local()]
    spoon = Shape.union(bowl, handle)
    offset = (1.5 * lift + 0.4, 2.5 * lift + 0.4)
    shadow = draw.mask_of(ctx, spoon, offset=offset, grow=SPOON.outline_width)
    draw.paint_mask(ctx, "ink", draw.blur(shadow, 1.6 + lift) * 0.4)
    fill = draw.paint(ctx, spoon, SPOON)
    # The bowl's hollow: a soft shade with one bright glint near the tip.
    hollow_m = draw.blur(draw.mask_of(ctx, hollow), 1.2) * fill
    draw.paint_mask(ctx, "bone_lip", hollow_m * 0.55)
    spot = _place(Shape.ellipse(4.2, -1.4, 1.8, 1.1), squash)
    draw.paint_mask(ctx, "white_glint", draw.mask_of(ctx, spot) * fill)
    if glint is not None:
        band = _place(Shape.polygon([(glint - 1.2, -8), (glint + 1.2, -8), (glint + 3.2, 8),
                                     (glint + 0.8, 8)]), squash)
        shine = draw.blur(draw.mask_of(ctx, band), 0.8) * fill
        draw.paint_mask(ctx, "white_glint", shine * 0.95)
        # A wink of light where the shine crosses the middle of the spoon.
        if 2.0 <= glint <= 32.0:
            _, sx, sy = _place(Shape([("M", glint + 1.0, 0.0)]), squash).ops[0]
            twinkle = 1.0 - abs(glint - 16.0) / 24.0
            draw.sparkle(ctx, sx, sy, 2.2 + 1.6 * twinkle, alpha=0.6 + 0.4 * twinkle)


def _ripple(ctx, radius, alpha):
    cx, cy = HOT_SPOT
    ring = Shape.from_path(lambda c: (c.arc(cx, cy, radius + 1.1, 0, 2 * math.pi),
                                      c.close_path(), c.new_sub_path(),
                                      c.arc_negative(cx, cy, max(radius - 1.1, 0.1),
                                                     2 * math.pi, 0), c.close_path()))
    m_ring = draw.mask_of(ctx, ring)
    draw.paint_mask(ctx, "glow_warm", draw.blur(m_ring, 3.0) * alpha * 1.4)
    draw.paint_mask(ctx, "ink", draw.mask_of(ctx, ring, grow=0.9) * alpha * 0.45)
    draw.paint_mask(ctx, "peach_light", m_ring * alpha)


CURSOR_GLINTS = [None, 2.0, 9.0, 16.0, 23.0, 30.0, 37.0, None]
# Clicked: (squash, shadow lift, [(ripple radius, alpha), ...]); the last frame is the rest pose.
CURSOR_TAP = [
    (0.90, 0.5, [(3.0, 1.0)]),
    (0.84, 0.0, [(8.0, 1.0)]),
    (0.90, 0.4, [(13.0, 0.85), (4.0, 0.8)]),
    (0.96, 0.8, [(18.0, 0.6), (9.0, 0.6)]),
    (1.00, 1.0, [(23.0, 0.3), (14.0, 0.35)]),
    (1.00, 1.0, []),
]


def cursors(out):
    frames = []
    for g in CURSOR_GLINTS:
        surface, ctx = draw.canvas(64, 64)
        draw_spoon(ctx, glint=g)
        frames.append(surface)
    out.animation("cursor_spoon", draw.assemble(frames, 8, 64, 64), 8, 8, 1, 64, 64, 6, 1)

    frames = []
    for squash, lift, ripples in CURSOR_TAP:
        surface, ctx = draw.canvas(64, 64)
        for radius, alpha in ripples:
            _ripple(ctx, radius, alpha)
        draw_spoon(ctx, squash=squash, lift=lift)
        frames.append(surface)
    out.animation("cursor_spoon_clicked", draw.assemble(frames, 6, 64, 64), 6, 6, 1, 64, 64,
                  3, 4)


# ---------------------------------------------------------------------------------------------
# Window icon: vorsk over tavik in a moss roundel


def _tavik():
    """tavik in silhouette: a hooded child, the hood's point flopping back, face turned up
    towards vorsk. Returns (cloak, face opening)."""
    cloak = Shape.from_path(lambda c: (
        c.move_to(12.5, 57.0),
        c.curve_to(14.0, 50.0, 15.5, 44.0, 18.5, 38.5),  # back, up to the nape
        c.curve_to(18.0, 34.0, 18.5, 30.5, 20.0, 28.5),  # back of the hood
        c.curve_to(18.0, 27.0, 16.5, 25.0, 15.5, 21.5),  # out to the flopping point
        c.curve_to(20.0, 22.0, 24.5, 23.0, 27.5, 25.8),  # over the crown
        c.curve_to(30.8, 28.5, 33.0, 32.0, 32.4, 36.0),  # round the face
        c.curve_to(32.0, 38.5, 31.0, 40.0, 30.8, 42.0),  # under the chin
        c.curve_to(32.5, 47.0, 34.0, 52.0, 35.5, 57.0),  # the cloak's front
        c.curve_to(28.0, 58.4, 19.0, 58.4, 12.5, 57.0),  # hem
        c.close_path()))
    face = Shape.ellipse(27.2, 34.0, 3.2, 3.6).rotated(math.radians(-25), (27.2, 34.0))
    return cloak, face


def _vorsk(cx, cy):
    """vorsk: a round pale body trailing a wisp of tail, two petal wings raised behind.
    Returns (wings, body, eyes)."""
    wings = []
    for side in (-1, 1):
        wing = Shape.from_path(lambda c, side=side: (
            c.move_to(cx + side * 1.0, cy - 1.0),
            c.curve_to(cx + side * 3.0, cy - 8.5, cx + side * 8.0, cy - 11.5,
                       cx + side * 10.8, cy - 10.2),
            c.curve_to(cx + side * 11.4, cy - 5.6, cx + side * 7.5, cy - 1.0,
                       cx + side * 1.0, cy + 1.0),
            c.close_path()))
        wings.append(wing)
    head = Shape.circle(cx, cy, 5.0)
    tail = Shape.from_path(lambda c: (
        c.move_to(cx - 4.4, cy + 1.8),
        c.curve_to(cx - 4.0, cy + 6.5, cx - 5.5, cy + 8.5, cx - 8.0, cy + 10.0),
        c.curve_to(cx - 3.0, cy + 10.0, cx + 1.5, cy + 7.5, cx + 3.4, cy + 3.8),
        c.close_path()))
    eyes = Shape.union(Shape.ellipse(cx - 1.5, cy + 0.2, 0.85, 1.15),
                       Shape.ellipse(cx + 2.1, cy - 0.2, 0.85, 1.15))
    return Shape.union(*wings), Shape.union(head, tail), eyes


def icon(out):
    surface, ctx = draw.canvas(64, 64)
    disc = Shape.circle(32, 32, 29.0)
    draw.paint(ctx, disc, Look(fill=[(0, "moss_light"), (0.4, "moss"), (1, "moss_dark")],
                               outline_width=2.5, highlight=None))
    inside = draw.mask_of(ctx, disc)
    # Warm dusk light behind the spirit; reeds and a dark bank along the bottom.
    light = draw.blur(draw.mask_of(ctx, Shape.circle(44, 20, 8.0)), 12.0)
    draw.paint_mask(ctx, "gold_light", np.clip(light * 1.3, 0, 1) * inside * 0.85)
    reeds = []
    for x, top, lean in ((8, 42, -2), (41, 40, 1), (50, 36, 2), (55, 43, 1), (46, 45, -1)):
        reeds.append(Shape.from_path(lambda c, x=x, top=top, lean=lean: (
            c.move_to(x - 1.3, 64), c.curve_to(x - 1.0, 52, x + lean, top + 6, x + lean, top),
            c.curve_to(x + lean + 1.4, top + 6, x + 1.4, 52, x + 1.5, 64), c.close_path())))
    bank = Shape.ellipse(32, 63, 31, 9)
    low = np.maximum(draw.mask_of(ctx, Shape.union(*reeds)), draw.mask_of(ctx, bank))
    draw.paint_mask(ctx, "moss_deep", low * inside)

    cloak, face = _tavik()
    draw.paint(ctx, cloak, Look(fill=[(0, "teal"), (0.5, "teal_dark"), (1, "teal_deep")],
                                outline_width=1.6, highlight="teal_light",
                                highlight_offset=(1.1, 0.9)))
    draw.paint(ctx, face, Look(fill=[(0, "peach_light"), (1, "peach")], outline_width=1.0,
                               highlight=None))
    for ex, ey in ((26.4, 33.8), (28.9, 32.8)):
        draw.paint_mask(ctx, "ink", draw.mask_of(ctx, Shape.ellipse(ex, ey, 0.7, 0.95)))

    wings, body, eyes = _vorsk(42.5, 23.5)
    halo = draw.blur(draw.mask_of(ctx, Shape.union(wings, body), grow=1.5), 6.0)
    draw.paint_mask(ctx, "spirit_glow", np.clip(halo * 1.5, 0, 1) * 0.9 * inside)
    draw.paint(ctx, wings, Look(fill=[(0, "white_glint"), (1, "spirit_glow")], outline_width=1.3,
                                highlight=None))
    draw.paint(ctx, body, Look(fill=[(0, "white_glint"), (1, "spirit")], outline_width=1.4,
                               highlight=None))
    draw.paint_mask(ctx, "ink", draw.mask_of(ctx, eyes))
    # One highlight: a pale arc along the roundel's upper left.
    ctx.set_line_width(1.6)
    draw.set_colour(ctx, "moss_light", 0.9)
    ctx.arc(32, 32, 26.4, math.radians(190), math.radians(250))
    ctx.stroke()
    out.file_png("resources/icon_1001.png", surface)


def build(out):
    """Write every kit picture through out (a formats.Output)."""
    cursors(out)
    for name in DIGIT_STRIPS:
        digit_strip(out, name)
    record_gain_strip(out)
    hud_captions(out)
    score_captions(out)
    icon(out)
