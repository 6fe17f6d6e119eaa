"""The result screen's lettering: the logo that springs in when a stage is won or lost, and
the badge that pops onto a number that beat its record.

    resultLogo      2 cells 640x160, one column: 0 "STAGE CLEAR!", 1 "GAME OVER". Drawn
                    centred at the screen's centre, turned and scaled (springing in from
                    almost nothing, or shrinking in from ten times its size), then rising to
                    y 178 above the darkened panel of numbers. Both words share one cap
                    height and sit on the cell's middle, so the two read as one family.
    newRecordLogo   8 frames 176x88, 5 ticks, loops: a rose ribbon lettered NEW RECORD! over
                    a pulsing gold burst, a glint sweeping across; drawn centred on the
                    number it praises, turned a little, springing up from nothing.

Everything is drawn centred and turned and scaled with smooth filtering by the game, so every
cell and frame fades to nothing well before its border (FADE).
"""

import math
import random

import numpy as np

import draw
import fields
import palette
import scenery
from draw import Look, Shape
from scenery import soft

LOGO_CELL = (640, 160)
BADGE_FRAME = (176, 88)
BADGE_FRAMES = 8
BADGE_TICKS = 5
FADE = 6.0  # pixels round every cell and frame that fade to nothing

# The two result words share one cap height; the arch lifts or sags their middles.
LOGO_CAP = 44.0
LOGO_BASELINE = 96.0

SHEET_NOTES = {"resultLogo": {"backdrop": "dusk_deep"},
               "newRecordLogo": {"backdrop": "dusk_deep"}}


# ---------------------------------------------------------------------------------------------
# Lettering along a curve


def _letters(text, font, cap, cx, baseline, lift, tilt=None, tracking=0.0):
    """Capitals cap tall, centred on cx. Each letter's middle is raised by lift(t) pixels
    (t from -1 at the word's left end to 1 at its right) and turned to follow that curve,
    plus tilt(i) radians of its own. Returns the whole word and the list of letters."""
    probe = Shape.text("H", font, 100.0)
    unit = cap / (probe.extents()[3] - probe.extents()[1])
    _, ctx = draw.canvas(1, 1)
    ctx.select_font_face(font.family, font.slant, font.weight)
    ctx.set_font_size(100.0)
    placed, x = [], 0.0
    for ch in text:
        adv = ctx.text_extents(ch).x_advance * unit
        placed.append((ch, x, adv))
        x += adv + tracking
    half = (x - tracking) / 2.0
    letters = []
    for i, (ch, gx, adv) in enumerate(placed):
        if ch == " ":
            continue
        mid = gx + adv / 2.0 - half
        t = mid / half
        dt = 0.01
        slope = (lift(t + dt) - lift(t - dt)) / (2 * dt * half)
        angle = -math.atan(slope) + (tilt(i) if tilt else 0.0)
        g = Shape.text(ch, font, 100.0).scaled(unit)
        g = g.translated(-adv / 2.0, cap * 0.5).rotated(angle)
        letters.append(g.translated(cx + mid, baseline - cap * 0.5 - lift(t)))
    word = Shape()
    for s in letters:
        word = word + s
    return word, letters


def _fade_out(surface):
    scenery.fade_edges(surface, FADE)
    return surface


# ---------------------------------------------------------------------------------------------
# Reeds behind the words' ends


def _reeds(ctx, w, h, sprays, seed, blade_fill, mace_fill, outline, droop=0.0):
    """Tufts of reeds and maces from (foot x, foot y, lean, height, count): filled with the
    two gradients (stops, top to bottom), ink outlined. droop lets the blades' tips hang."""
    rnd = random.Random(seed)
    blades = scenery.MaskPen(w, h)
    maces = scenery.MaskPen(w, h)
    top = min(fy - tall for _fx, fy, _l, tall, _c in sprays)
    bottom = max(fy for _fx, fy, _l, _t, _c in sprays)
    for fx, fy, lean, tall, count in sprays:
        for k in range(count):
            a = -math.pi / 2 + lean + (k - (count - 1) / 2.0) * 0.1 + rnd.uniform(-0.04, 0.04)
            length = tall * rnd.uniform(0.55, 1.0)
            if k % 3 == 1:
                tipx = fx + math.cos(a) * length
                tipy = fy + math.sin(a) * length
                c = blades.ctx
                c.set_line_width(1.8)
                c.move_to(fx, fy)
                c.curve_to(fx + (tipx - fx) * 0.3, fy + (tipy - fy) * 0.5,
                           tipx - math.cos(a) * 10, tipy - math.sin(a) * 10, tipx, tipy)
                c.stroke()
                m = maces.ctx
                m.save()
                m.translate(tipx - math.cos(a) * 11, tipy - math.sin(a) * 11)
                m.rotate(a)
                m.scale(8.5, 3.6)
                m.arc(0, 0, 1, 0, 2 * math.pi)
                m.restore()
                m.fill()
            else:
                side = 1.0 if math.cos(a) >= 0 else -1.0
                scenery.blade(blades.ctx, fx + rnd.uniform(-3, 3), fy, length, a,
                              rnd.uniform(5.0, 7.0),
                              bend=rnd.uniform(-0.12, 0.12) + side * droop * 0.3,
                              droop=droop * rnd.uniform(0.6, 1.0))
                blades.ctx.fill()
    b, m = blades.array(), maces.array()
    draw.paint_mask(ctx, outline, scenery.grow(np.maximum(b, m), 2.0))
    draw.paint_mask(ctx, draw.vertical_gradient(top, bottom, blade_fill), b)
    draw.paint_mask(ctx, palette.mix(blade_fill[0][1], "cream", 0.4),
                    soft(scenery.rim(b, -1, -1), 0.5) * 0.6)
    draw.paint_mask(ctx, draw.vertical_gradient(top, bottom, mace_fill), m)
    draw.paint_mask(ctx, palette.mix(mace_fill[0][1], "cream", 0.4),
                    soft(scenery.rim(m, -1, -1), 0.5) * 0.7)


def _swash(cx, y, half, gap=18.0, curl=1.0):
    """A tapering swash each side of cx, curling up at its outer end (curl < 0 hangs it)."""
    parts = []
    for side in (-1, 1):
        def build(c, side=side):
            x0, x1 = cx + side * gap, cx + side * half
            k = curl
            c.move_to(x0, y)
            c.curve_to(x0 + side * half * 0.3, y + 7, x1 - side * half * 0.3, y + 6 * k,
                       x1, y - 2 * k)
            c.curve_to(x1 + side * 6, y - 8 * k, x1 - side * 5, y - 14 * k, x1 - side * 9,
                       y - 8 * k)
            c.curve_to(x1 - side * 4, y - 11 * k, x1 + side * 1.5, y - 6 * k, x1 - side * 2.5,
                       y + 1 * k)
            c.curve_to(x1 - side * half * 0.3, y + 3 * k, x0 + side * half * 0.3, y + 3.2,
                       x0, y)
            c.close_path()
        parts.append(Shape.from_path(build))
    return Shape.union(*parts)


# ---------------------------------------------------------------------------------------------
# STAGE CLEAR!

CLEAR_FILL = [(0, "bone"), (0.35, "cream"), (0.7, "gold_light"), (1, "gold")]
CLEAR_BACKING = [(0, palette.mix("moss_dark", "teal_dark", 0.5)), (1, "moss_deep")]


def stage_clear():
    w, h = LOGO_CELL
    surface, ctx = draw.canvas(w, h)
    cx = w / 2.0
    word, letters = _letters("STAGE CLEAR!", draw.SERIF_BOLD, LOGO_CAP, cx, LOGO_BASELINE,
                             lambda t: 12.0 * (1 - t * t), tracking=2.0)
    x0, y0, x1, y1 = word.extents()
    ys, xs = np.mgrid[0:h, 0:w].astype(np.float32) + 0.5
    # A warm hush of light behind everything, and rays fanning out from under the word.
    u = np.clip(1.0 - ((xs - cx) / (w / 2.0 - FADE - 4)) ** 2, 0, 1)
    v = np.clip(1.0 - ((ys - h / 2.0) / (h / 2.0 - FADE)) ** 2, 0, 1)
    draw.paint_mask(ctx, "glow_warm", (u * v) ** 2.0 * 0.4)
    ang = np.arctan2(ys - (y1 + 10), (xs - cx) * 0.45)
    rays = np.clip(np.cos(ang * 14.0) * 1.6 - 0.6, 0, 1) * (u * v) ** 1.5
    draw.paint_mask(ctx, "gold_light", soft(rays, 2.0) * 0.28)
    # Reeds behind both ends of the word.
    _reeds(ctx, w, h, [(x0 + 18, y1 + 16, -0.22, 96, 9), (x1 - 18, y1 + 16, 0.22, 96, 9)],
           5101,
           [(0, "moss_light"), (0.5, "moss"), (1, "moss_dark")],
           [(0, "wood_light"), (1, "wood_dark")], "ink")
    # The swash and a lotus under the word.
    base = y1 + 14
    swash = _swash(cx, base, (x1 - x0) * 0.36)
    draw.paint(ctx, swash, Look(fill=[(0, "gold_light"), (1, "gold")], outline_width=2.2,
                                highlight=None, glow="glow_warm", glow_radius=6.0,
                                glow_strength=0.9))
    fields.lotus(ctx, cx, base + 1, 15.0, opening=0.75, glow=0.9)
    # The word on a backing of deep moss that holds the letters together.
    backing = draw.mask_of(ctx, word, grow=8.0)
    draw.paint_mask(ctx, "glow_warm", np.clip(soft(backing, 18.0) * 1.2, 0, 1))
    draw.paint_mask(ctx, "ink", draw.blur(draw.mask_of(ctx, word.translated(0, 4), grow=10.0),
                                          4.0) * 0.5)
    draw.paint_mask(ctx, "ink", scenery.grow(backing, 2.2))
    draw.paint_mask(ctx, draw.vertical_gradient(y0, y1 + 8, CLEAR_BACKING), backing)
    draw.paint_mask(ctx, palette.mix("moss_light", "teal_light", 0.4),
                    soft(scenery.rim(backing, -2, -2), 0.8) * 0.7)
    draw.paint(ctx, word, Look(fill=CLEAR_FILL, outline_width=3.5, highlight="white_glint",
                               highlight_offset=(1.4, 1.8), shadow=(0.0, 2.5),
                               shadow_alpha=0.45, embolden=(0.8, 0.4)))
    # Twinkles round the word.
    for x, y, r in ((x0 + 6, y0 + 2, 8.0), (cx - 70, y0 - 8, 6.0), (cx + 120, y0 - 2, 7.0),
                    (x1 - 2, y1 - 6, 7.5)):
        draw.sparkle(ctx, x, y, r)
    return _fade_out(surface)


# ---------------------------------------------------------------------------------------------
# GAME OVER

COLD_INK = palette.mix("ink", "dusk_deep", 0.6)
OVER_FILL = [(0, palette.mix("haze", "bone", 0.35)), (0.45, "haze"),
             (1, palette.mix("chill_violet", "dusk_sky", 0.45))]
OVER_BACKING = [(0, "dusk_violet"), (1, "dusk_deep")]
# Each letter hangs a little askew, as if the word had wilted.
OVER_TILT = [-0.05, 0.04, -0.03, 0.06, 0.0, -0.06, 0.03, -0.04, 0.08]
# Cracks through some letters: polylines across each letter's ink box (0..1 each way).
OVER_CRACKS = [
    [(-0.02, 0.0), (0.35, 0.42), (0.2, 0.6), (0.55, 1.02)],
    [(0.6, -0.02), (0.42, 0.35), (0.62, 0.5), (0.4, 1.02)],
    [(0.25, -0.02), (0.5, 0.3), (0.32, 0.55), (0.7, 0.8), (0.6, 1.02)],
]
OVER_CRACKED = {1: 0, 4: 1, 7: 2}  # letter (spaces not counted): crack


def game_over():
    w, h = LOGO_CELL
    surface, ctx = draw.canvas(w, h)
    cx = w / 2.0
    word, letters = _letters("GAME OVER", draw.SERIF_BOLD, LOGO_CAP, cx, LOGO_BASELINE - 6,
                             lambda t: -10.0 * (1 - t * t) - 4.0 * t,
                             tilt=lambda i: OVER_TILT[i], tracking=3.0)
    x0, y0, x1, y1 = word.extents()
    ys, xs = np.mgrid[0:h, 0:w].astype(np.float32) + 0.5
    u = np.clip(1.0 - ((xs - cx) / (w / 2.0 - FADE - 30)) ** 2, 0, 1)
    v = np.clip(1.0 - ((ys - h / 2.0) / (h / 2.0 - FADE)) ** 2, 0, 1)
    draw.paint_mask(ctx, "chill_deep", (u * v) ** 2.0 * 0.45)
    # Wilted reeds at both ends, their blades hanging.
    _reeds(ctx, w, h, [(x0 + 4, y1 + 18, -0.25, 96, 8), (x1 - 4, y1 + 18, 0.25, 96, 8)], 5105,
           [(0, palette.mix("moss_light", "haze", 0.45)),
            (1, palette.mix("moss_dark", "dusk_violet", 0.45))],
           [(0, palette.mix("wood", "haze", 0.4)),
            (1, palette.mix("wood_dark", "dusk_deep", 0.4))], COLD_INK, droop=0.55)
    # A swash whose ends hang down, and a faded lily petal dropping from it.
    base = y1 + 12
    swash = _swash(cx, base, (x1 - x0) * 0.34, curl=-0.8)
    draw.paint(ctx, swash, Look(fill=[(0, "haze"), (1, palette.mix("haze", "dusk_sky", 0.6))],
                                outline=COLD_INK, outline_width=2.2, highlight=None))
    petal = Shape.from_path(lambda c: (
        c.move_to(cx, base - 2),
        c.curve_to(cx + 9, base + 2, cx + 9, base + 14, cx + 2, base + 22),
        c.curve_to(cx - 6, base + 14, cx - 7, base + 4, cx, base - 2),
        c.close_path())).rotated(0.35, (cx, base - 2))
    draw.paint(ctx, petal, Look(fill=[(0, palette.mix("peach_light", "haze", 0.6)),
                                    (1, palette.mix("rose", "dusk_violet", 0.55))],
                              outline=COLD_INK, outline_width=1.8, highlight=None))
    # The word on a backing of dusk.
    backing = draw.mask_of(ctx, word, grow=8.0)
    draw.paint_mask(ctx, "chill_deep", np.clip(soft(backing, 18.0) * 1.0, 0, 1))
    draw.paint_mask(ctx, "ink", draw.blur(draw.mask_of(ctx, word.translated(0, 4), grow=10.0),
                                          4.0) * 0.5)
    draw.paint_mask(ctx, COLD_INK, scenery.grow(backing, 2.2))
    draw.paint_mask(ctx, draw.vertical_gradient(y0, y1 + 8, OVER_BACKING), backing)
    draw.paint_mask(ctx, "dusk_sky", soft(scenery.rim(backing, -2, -2), 0.8) * 0.7)
    fill = draw.paint(ctx, word, Look(fill=OVER_FILL, outline=COLD_INK, outline_width=3.5,
                                      highlight=palette.mix("bone", "spirit_glow", 0.5),
                                      highlight_offset=(1.4, 1.8), shadow=(0.0, 2.5),
                                      shadow_alpha=0.45, embolden=(0.8, 0.4)))
    # Cracks: dark seams through the fill with a pale chipped edge below them.
    pen = scenery.MaskPen(w, h)
    for index, crack in OVER_CRACKED.items():
        lx0, ly0, lx1, ly1 = letters[index].extents()
        pts = [(lx0 + (lx1 - lx0) * px, ly0 + (ly1 - ly0) * py) for px, py in OVER_CRACKS[crack]]
        pen.ctx.set_line_width(2.0)
        pen.ctx.move_to(*pts[0])
        for p in pts[1:]:
            pen.ctx.line_to(*p)
        pen.ctx.stroke()
    seam = pen.array()
    draw.paint_mask(ctx, "white_glint", scenery.shifted(seam, 1, 1) * fill * 0.55)
    draw.paint_mask(ctx, COLD_INK, seam * fill)
    # Cold drips hanging from a few letters.
    for index, dx in ((2, 0.3), (5, 0.5), (6, 0.4)):
        lx0, _ly0, lx1, ly1 = letters[index].extents()
        x = lx0 + (lx1 - lx0) * dx
        drop = Shape.from_path(lambda c, x=x, y=ly1 - 2: (
            c.move_to(x - 2.6, y),
            c.curve_to(x - 2.4, y + 6, x - 4.0, y + 10, x - 4.0, y + 12.5),
            c.curve_to(x - 4.0, y + 17.5, x + 4.0, y + 17.5, x + 4.0, y + 12.5),
            c.curve_to(x + 4.0, y + 10, x + 2.4, y + 6, x + 2.6, y),
            c.close_path()))
        draw.paint(ctx, drop, Look(fill=[(0, "haze"), (1, "chill_violet")], outline=COLD_INK,
                                   outline_width=1.6, highlight="white_glint",
                                   highlight_offset=(0.6, 0.8)))
    return _fade_out(surface)


def result_logo():
    w, h = LOGO_CELL
    return draw.assemble([stage_clear(), game_over()], 1, w, h)


# ---------------------------------------------------------------------------------------------
# NEW RECORD!

RIBBON_FILL = [(0, palette.mix("rose", "peach_light", 0.15)), (0.5, "rose"), (1, "rose_dark")]
BADGE_LETTERS = [(0, "white_glint"), (0.4, "gold_light"), (1, "gold")]


def _ribbon(cx, cy, w, h, sag):
    """A banner band w x h centred at (cx, cy), its middle sagging by sag, and its two forked
    tails (tucked behind) as separate shapes."""
    def band(c):
        c.move_to(cx - w / 2.0, cy - h / 2.0 - sag)
        c.curve_to(cx - w / 6.0, cy - h / 2.0 + sag, cx + w / 6.0, cy - h / 2.0 + sag,
                   cx + w / 2.0, cy - h / 2.0 - sag)
        c.line_to(cx + w / 2.0, cy + h / 2.0 - sag)
        c.curve_to(cx + w / 6.0, cy + h / 2.0 + sag, cx - w / 6.0, cy + h / 2.0 + sag,
                   cx - w / 2.0, cy + h / 2.0 - sag)
        c.close_path()
    tails = []
    tail = h * 0.75
    for side in (-1, 1):
        x = cx + side * (w / 2.0 - 6)
        top, bottom = cy - h / 2.0 + 5 - sag, cy + h / 2.0 + 5 - sag
        tails.append(Shape.polygon([(x, top), (x + side * tail, top),
                                    (x + side * tail * 0.62, (top + bottom) / 2.0),
                                    (x + side * tail, bottom), (x, bottom)]))
    return Shape.from_path(band), tails


def badge_frame(i, n):
    w, h = BADGE_FRAME
    surface, ctx = draw.canvas(w, h)
    cx = w / 2.0
    band_y = 55.0  # the ribbon's middle; NEW rides above it
    phase = 2 * math.pi * i / n
    pulse = 0.5 + 0.5 * math.cos(phase)
    ys, xs = np.mgrid[0:h, 0:w].astype(np.float32) + 0.5
    bx, by = cx, 42.0
    dx, dy = (xs - bx) / 1.8, ys - by
    d = np.hypot(dx, dy)
    # A gold star burst behind it all, sixteen points long and short, turning one point a loop
    # and breathing.
    turn = (2 * math.pi / 16) * i / n
    pts = []
    for k in range(32):
        a = turn + math.pi * k / 16
        r = (37.0 if k % 4 == 0 else 28.0 if k % 2 == 0 else 14.0) * (0.92 + 0.1 * pulse)
        pts.append((bx + math.cos(a) * r * 1.9, by + math.sin(a) * r))
    burst = draw.mask_of(ctx, Shape.polygon(pts))
    fall = np.clip(1.0 - 0.75 * d / 40.0, 0, 1)
    draw.paint_mask(ctx, "glow_warm", soft(burst, 4.0) * 0.6)
    draw.paint_mask(ctx, draw.radial_gradient(bx, by, 70.0, [(0, "gold_light"), (0.5, "gold"),
                                                             (1, "amber")]),
                    soft(burst, 0.6) * fall * (0.7 + 0.2 * pulse))
    draw.paint_mask(ctx, "white_glint", np.exp(-(d / (12.0 + 4 * pulse)) ** 2) * 0.6)
    # The ribbon with its tails.
    band, tails = _ribbon(cx, band_y, 126.0, 27.0, 2.5)
    for t in tails:
        draw.paint(ctx, t, Look(fill=[(0, "rose_dark"),
                                      (1, palette.mix("rose_dark", "ink", 0.3))],
                                outline_width=2.0, highlight=None, shadow=(0, 1.5)))
    face = draw.paint(ctx, band, Look(fill=RIBBON_FILL, outline_width=2.2,
                                      highlight=palette.mix("peach_light", "rose", 0.3),
                                      highlight_offset=(0.0, 1.5), shadow=(0, 2.0),
                                      shadow_alpha=0.45))
    # A stitched hem along the band.
    for edge in (-1, 1):
        ctx.save()
        ctx.set_dash([3.0, 2.5])
        ctx.set_line_width(1.0)
        draw.set_colour(ctx, "peach_light", 0.55)
        y = band_y + edge * 10.0
        ctx.move_to(cx - 58, y - 2.5)
        ctx.curve_to(cx - 20, y + 2.5, cx + 20, y + 2.5, cx + 58, y - 2.5)
        ctx.stroke()
        ctx.restore()
    # RECORD! on the band, riding its curve; NEW arched above it.
    record, _ = _letters("RECORD!", draw.SANS_CONDENSED_BOLD, 17.0, cx, band_y + 8.5,
                         lambda t: -2.5 * (1 - t * t), tracking=1.0)
    new, _ = _letters("NEW", draw.SANS_CONDENSED_BOLD, 14.0, cx, 34.0,
                      lambda t: 2.0 * (1 - t * t), tracking=2.0)
    look = Look(fill=BADGE_LETTERS, outline_width=2.2, highlight=None, shadow=(0.0, 1.5),
                shadow_alpha=0.5, embolden=(0.4, 0.2))
    fill = np.maximum(draw.paint(ctx, record, look), draw.paint(ctx, new, look))
    # The glint: a slanted band of light sweeping left to right, then resting off the end.
    gx = -30.0 + (w + 60.0) * i / (n - 2) if i < n - 1 else w + 80.0
    slant = np.clip(1.0 - np.abs((xs - gx) + (ys - band_y) * 0.45) / 7.0, 0, 1) ** 0.7
    draw.paint_mask(ctx, "white_glint", slant * fill)
    draw.paint_mask(ctx, "peach_light", slant * np.clip(face - fill, 0, 1) * 0.45)
    # Twinkles taking turns beside NEW and under the ribbon.
    a = 0.5 + 0.5 * math.cos(phase)
    b = 1.0 - a
    draw.sparkle(ctx, cx - 34, 24.0, 3.5 + 3.0 * a, alpha=0.3 + 0.7 * a)
    draw.sparkle(ctx, cx + 35, 22.0, 3.5 + 3.0 * b, alpha=0.3 + 0.7 * b)
    draw.sparkle(ctx, cx + 52, band_y + 18, 2.5 + 2.0 * a, alpha=0.2 + 0.6 * a)
    draw.sparkle(ctx, cx - 50, band_y + 18, 2.5 + 2.0 * b, alpha=0.2 + 0.6 * b)
    return _fade_out(surface)


def new_record_badge():
    w, h = BADGE_FRAME
    frames = [badge_frame(i, BADGE_FRAMES) for i in range(BADGE_FRAMES)]
    return draw.assemble(frames, BADGE_FRAMES, w, h)


def build(out):
    w, h = LOGO_CELL
    out.grid("resultLogo", result_logo(), 2, 1, 2, w, h)
    fw, fh = BADGE_FRAME
    out.animation("newRecordLogo", new_record_badge(), BADGE_FRAMES, BADGE_FRAMES, 1, fw, fh,
                  BADGE_TICKS, 1)
