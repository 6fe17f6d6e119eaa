"""Lettering and small pictures of the menus: the title logo and notice, the stage select's
captions, badges and spreading logo letters, and the pause menu's sound captions.

    tavikTitleLogo                  760x300, drawn centred at (512, 230), zooms in from huge
    copyrightLogo                   300x22, drawn at its top-left (720, 746)
    stageSelect_stageTitle          2 cells 640x56, centred at (512, 400)
    stageSelect_difficultyCaption   5 cells 220x44, centred: 0 at (236, 448), 1-4 at (300, 484)
    stageSelect_StageType           3 cells 240x96 at their top-left (704, 470); the seal is
                                    centred at cell (201, 47) and inks only columns
                                    162..238, right of the best score's last digit
    divLogo_StageSelect             12 cells 56x64, letter i centred at (56 + 49 i, 56) once
                                    spread
    escMenu_soundConfigCaption      3 cells 240x40 at their top-left: 0 at (600, 532), 1 at
                                    (530, 582), 2 at (538, 662); 1 and 2 keep their ink in
                                    x 0..85, left of the sliders' bands
"""

import math
import random

import cairo
import numpy as np

import draw
import fields
import icons
import palette
import scenery
import story
import widgets
from draw import Look, Shape
from scenery import soft

# The storybook lettering of the menus: bone to warm peach, thick ink, a warm glow.
STORYBOOK = Look(fill=[(0, "bone"), (0.45, "cream"), (1, palette.mix("peach_light", "gold", 0.35))],
                 outline="ink", highlight="white_glint", glow="glow_warm", shadow=(0.0, 3.0),
                 shadow_alpha=0.45)


def _paste(ctx, surface, x, y, scale=1.0, flip=False, alpha=1.0):
    scenery.paste(ctx, surface, x, y, scale, flip, alpha, cairo.FILTER_GOOD)


# ---------------------------------------------------------------------------------------------
# The title logo

LOGO_SIZE = (760, 300)


def arched_word(text, font, cap, cx, baseline, bend, first=1.0, tracking=0.0):
    """A word whose letters ride a gentle arch: baseline at the ends, bend pixels higher in
    the middle, each letter turned to follow the curve. first scales the first letter (a
    storybook initial). Returns the word and a list of each letter's shape."""
    probe = Shape.text("H", font, 100.0)
    unit = cap / (probe.extents()[3] - probe.extents()[1])
    _, ctx = draw.canvas(1, 1)
    ctx.select_font_face(font.family, font.slant, font.weight)
    ctx.set_font_size(100.0)
    glyphs, x = [], 0.0
    for i, ch in enumerate(text):
        k = unit * (first if i == 0 else 1.0)
        g = Shape.text(ch, font, 100.0).scaled(k)
        glyphs.append((g, x, ctx.text_extents(ch).x_advance * k))
        x += ctx.text_extents(ch).x_advance * k + tracking
    total = x - tracking
    half = total / 2.0
    letters = []
    for g, gx, adv in glyphs:
        mid = gx + adv / 2.0 - half  # the letter's middle, from the word's middle
        t = mid / half
        lift = bend * (1 - t * t)
        slope = bend * 2 * t / half  # d(lift)/dx, lift counts upwards
        angle = math.atan(slope)
        placed = g.translated(-adv / 2.0, 0).rotated(angle).translated(cx + mid,
                                                                       baseline - lift)
        letters.append(placed)
    word = Shape()
    for s in letters:
        word = word + s
    return word, letters


def _reed_sprays(ctx, w, h, sprays, seed):
    """Tufts of reeds and maces behind the word: moss blades, wood maces, ink outlined."""
    rnd = random.Random(seed)
    blades = scenery.MaskPen(w, h)
    maces = scenery.MaskPen(w, h)
    for fx, fy, lean, tall, count in sprays:
        for k in range(count):
            a = -math.pi / 2 + lean + (k - (count - 1) / 2.0) * 0.09 + rnd.uniform(-0.04, 0.04)
            length = tall * rnd.uniform(0.55, 1.0)
            if k % 3 == 1:
                tipx = fx + math.cos(a) * length
                tipy = fy + math.sin(a) * length
                c = blades.ctx
                c.set_line_width(2.2)
                c.move_to(fx, fy)
                c.curve_to(fx + (tipx - fx) * 0.3, fy + (tipy - fy) * 0.5,
                           tipx - math.cos(a) * 12, tipy - math.sin(a) * 12, tipx, tipy)
                c.stroke()
                m = maces.ctx
                m.save()
                m.translate(tipx - math.cos(a) * 14, tipy - math.sin(a) * 14)
                m.rotate(a)
                m.scale(11, 4.6)
                m.arc(0, 0, 1, 0, 2 * math.pi)
                m.restore()
                m.fill()
            else:
                scenery.blade(blades.ctx, fx + rnd.uniform(-4, 4), fy, length, a,
                              rnd.uniform(5.5, 8.0), bend=rnd.uniform(-0.25, 0.25) + lean * 0.4)
                blades.ctx.fill()
    b, m = blades.array(), maces.array()
    both = np.maximum(b, m)
    draw.paint_mask(ctx, "ink", scenery.grow(both, 2.5))
    draw.paint_mask(ctx, draw.vertical_gradient(30, h - 60, [(0, "moss_light"), (0.5, "moss"),
                                                             (1, "moss_dark")]), b)
    draw.paint_mask(ctx, palette.mix("moss_light", "cream", 0.5),
                    soft(scenery.rim(b, -1, -1), 0.5) * 0.7)
    draw.paint_mask(ctx, draw.vertical_gradient(30, h - 60, [(0, "wood_light"),
                                                             (1, "wood_dark")]), m)
    draw.paint_mask(ctx, palette.mix("wood_light", "cream", 0.5),
                    soft(scenery.rim(m, -1, -1), 0.5) * 0.8)


def _swash(cx, y, half):
    """A long tapering swash with curled ends under the word."""
    parts = []
    for side in (-1, 1):
        def build(c, side=side):
            x0, x1 = cx + side * 26, cx + side * half
            c.move_to(x0, y)
            c.curve_to(x0 + side * half * 0.3, y + 9, x1 - side * half * 0.3, y + 8, x1, y - 3)
            c.curve_to(x1 + side * 8, y - 10, x1 - side * 6, y - 18, x1 - side * 12, y - 10)
            c.curve_to(x1 - side * 5, y - 14, x1 + side * 2, y - 8, x1 - side * 3, y + 1)
            c.curve_to(x1 - side * half * 0.3, y + 4, x0 + side * half * 0.3, y + 4, x0, y)
            c.close_path()
        parts.append(Shape.from_path(build))
    return Shape.union(*parts)


def title_logo():
    w, h = LOGO_SIZE
    surface, ctx = draw.canvas(w, h)
    cx = w / 2.0
    baseline = 218.0
    word, letters = arched_word("Marrowfen", draw.SERIF_BOLD, 70.0, cx, baseline, 18.0,
                                first=1.25, tracking=1.5)
    x0, y0, x1, y1 = word.extents()
    # A warm hush of light behind everything.
    ys, xs = np.mgrid[0:h, 0:w].astype(np.float32) + 0.5
    u = np.clip(1.0 - ((xs - cx) / (w / 2.0 - 14)) ** 2, 0, 1)
    v = np.clip(1.0 - ((ys - 150) / 140.0) ** 2, 0, 1)
    draw.paint_mask(ctx, "glow_warm", (u * v) ** 2.2 * 0.35)
    # The moon rising behind the end of the word.
    mx, my, mr = x1 - 64, y0 + 4, 50.0
    moon = Shape.circle(mx, my, mr)
    draw.glow(ctx, moon, "glow_warm", radius=40.0, strength=1.1, grow=4.0)
    mm = draw.paint(ctx, moon, Look(fill=[(0, "white_glint"), (0.5, "bone"),
                                          (1, palette.mix("cream", "peach_light", 0.5))],
                                    outline_width=3.0, highlight=None))
    rnd = random.Random(913)
    for _ in range(6):
        a, rr = rnd.uniform(0, 2 * math.pi), mr * math.sqrt(rnd.uniform(0.05, 0.6))
        cr = rnd.uniform(5, 10)
        draw.paint_mask(ctx, "cream_shade", soft(draw.mask_of(ctx, Shape.circle(
            mx + math.cos(a) * rr, my + math.sin(a) * rr, cr)), 2.0) * mm * 0.45)
    # Reeds behind both ends of the word.
    _reed_sprays(ctx, w, h, [(x0 + 8, baseline + 28, -0.12, 160, 9),
                             (x1 - 6, baseline + 28, 0.12, 150, 8)], 914)
    # The swash and a lotus under the word.
    swash = _swash(cx, baseline + 34, (x1 - x0) * 0.38)
    draw.paint(ctx, swash, Look(fill=[(0, "gold_light"), (1, "gold")], outline_width=2.5,
                                highlight=None, glow="glow_warm", glow_radius=6.0,
                                glow_strength=0.9))
    fields.lotus(ctx, cx, baseline + 34, 20.0, opening=0.7, glow=0.9)
    # The word, on a backing of deep moss that holds the letters together.
    backing = draw.mask_of(ctx, word, grow=11.0)
    draw.paint_mask(ctx, "glow_warm", np.clip(soft(backing, 22.0) * 1.3, 0, 1))
    draw.paint_mask(ctx, "ink", draw.blur(draw.mask_of(ctx, word.translated(0, 5), grow=13.0),
                                          4.0) * 0.5)
    draw.paint_mask(ctx, "ink", scenery.grow(backing, 2.5))
    draw.paint_mask(ctx, draw.vertical_gradient(y0, y1 + 10, [
        (0, palette.mix("moss_dark", "teal_dark", 0.5)), (1, "moss_deep")]), backing)
    draw.paint_mask(ctx, palette.mix("moss_light", "teal_light", 0.4),
                    soft(scenery.rim(backing, -2, -2), 0.8) * 0.7)
    draw.paint(ctx, word, STORYBOOK.but(outline_width=4.0, highlight_offset=(1.6, 2.0),
                                        glow=None, embolden=(0.8, 0.4), shadow=(0.0, 3.0)))
    # Twinkles.
    for x, y, r in ((x0 - 6, y0 + 40, 9.0), (cx - 40, y0 - 6, 7.0), (x1 + 10, y1 - 30, 8.0)):
        draw.sparkle(ctx, x, y, r)
    # vorsk perched on the initial, wings up, looking along the word.
    m_x0, m_y0, m_x1, _ = letters[0].extents()
    spirit = story.vorsk_frame(0)
    k = 0.6
    _paste(ctx, spirit, m_x0 + 30 - 100 * k, m_y0 - 135 * k + 6, scale=k)
    return widgets.faded(surface, 6.0)


def copyright_notice():
    """Our own notice, small cream lettering ending at the right of its 300x22 box."""
    surface, ctx = draw.canvas(300, 22)
    text = scenery.line_of_text("\u00a9 2026 The Marrowfen makers", draw.SANS_CONDENSED_BOLD,
                                9.5, 296.0, 15.5, anchor="right", tracking=0.4)
    draw.paint(ctx, text, Look(fill=[(0, "cream"), (1, "cream_shade")], outline_width=1.4,
                               highlight=None, shadow=(0.0, 1.0), shadow_alpha=0.5,
                               glow="ink", glow_radius=4.0, glow_strength=0.6))
    return surface


# ---------------------------------------------------------------------------------------------
# Stage select: titles, difficulty names, record seals, the spreading logo

STAGE_TITLES = [("Stage 1", "The Reed Maze"), ("Stage 2", "Wisp Hollow")]


def stage_titles():
    cw, ch = 640, 56
    cells = []
    for number, name in STAGE_TITLES:
        surface, ctx = draw.canvas(cw, ch)
        cap = 24.0
        base = ch / 2.0 + cap / 2.0
        first = draw.caption_shape(number, draw.SERIF_BOLD, cap * 0.8, 0, base, tracking=1.0)
        dot = Shape.circle(0, 0, 3.6)
        second = draw.caption_shape(name, draw.SERIF_BOLD, cap, 0, base, tracking=1.0)
        gap = 18.0
        w1, w2 = first.size()[0], second.size()[0]
        total = w1 + gap * 2 + w2
        left = cw / 2.0 - total / 2.0
        first = first.translated(left - first.extents()[0], 0)
        dot = dot.translated(left + w1 + gap, base - cap * 0.42)
        second = second.translated(left + w1 + 2 * gap - second.extents()[0], 0)
        # A soft ribbon of shade behind the line, so it reads over board and pictures alike.
        ys, xs = np.mgrid[0:ch, 0:cw].astype(np.float32) + 0.5
        half = total / 2.0 + 70.0
        across = np.clip((half - np.abs(xs - cw / 2.0)) / 70.0, 0, 1)
        down = np.clip((22.0 - np.abs(ys - ch / 2.0)) / 8.0, 0, 1)
        ribbon = (across * across * (3 - 2 * across)) * (down * down * (3 - 2 * down))
        draw.paint_mask(ctx, "ink", ribbon * 0.5)
        for edge in (ch / 2.0 - 19.0, ch / 2.0 + 19.0):
            draw.paint_mask(ctx, "peach_light", np.exp(-((ys - edge) / 0.8) ** 2) * across *
                            0.35)
        look = STORYBOOK.but(outline_width=2.5, highlight_offset=(0.8, 1.0), glow="ink",
                             glow_radius=6.0, glow_strength=0.8, shadow=(0.0, 2.0))
        draw.paint(ctx, first, look.but(fill=[(0, "gold_light"), (1, "gold")]))
        draw.paint(ctx, dot, look.but(fill="peach", shadow=None))
        draw.paint(ctx, second, look)
        cells.append(widgets.faded(surface, 2.0))
    return draw.assemble(cells, 1, cw, ch)


# name, fill, glow
DIFFICULTIES = [
    ("Easy", [(0, palette.mix("moss_light", "cream", 0.3)), (1, "moss")], "moss_light"),
    ("Normal", [(0, "teal_light"), (1, "teal")], "teal_light"),
    ("Hard", [(0, "peach_light"), (0.5, "peach"), (1, palette.mix("peach", "rose", 0.5))],
     "peach"),
    ("Carnival", [(0, "gold_light"), (0.45, "gold"), (1, "rose")], "rose"),
]
DIFFICULTY_WIDEST = 180.0  # ink, between the arrows' faces


def difficulty_captions():
    cw, ch = 220, 44
    cells = []
    surface, ctx = draw.canvas(cw, ch)
    label = draw.caption_shape("Difficulty", draw.SERIF_BOLD, 14.0, cw / 2.0, 29.0,
                               anchor="centre", tracking=1.2)
    draw.paint(ctx, label, Look(fill=[(0, "bone"), (1, "cream_shade")], outline_width=2.0,
                                highlight=None, shadow=(0.0, 1.5), shadow_alpha=0.5))
    cells.append(surface)
    cap = 22.0
    for name, fill, glow in DIFFICULTIES:
        surface, ctx = draw.canvas(cw, ch)
        shape = draw.caption_shape(name, draw.SERIF_BOLD, cap, cw / 2.0, ch / 2.0 + cap / 2.0,
                                   anchor="centre", tracking=1.0)
        if shape.size()[0] > DIFFICULTY_WIDEST:
            shape = draw.caption_shape(name, draw.SERIF_BOLD, cap, cw / 2.0,
                                       ch / 2.0 + cap / 2.0, anchor="centre", tracking=1.0,
                                       squeeze=DIFFICULTY_WIDEST / shape.size()[0])
        if name == "Carnival":
            _confetti(ctx, shape, 4711)
        draw.paint(ctx, shape, Look(fill=fill, outline_width=2.5, highlight_offset=(0.8, 1.0),
                                    glow=glow, glow_radius=7.0, glow_strength=0.8,
                                    shadow=(0.0, 2.0), shadow_alpha=0.5, embolden=(0.4, 0.2)))
        if name == "Carnival":
            x0, y0, x1, y1 = shape.extents()
            draw.sparkle(ctx, x1 + 3, y0 + 1, 5.0)
            draw.sparkle(ctx, x0 - 2, y1 - 3, 3.5)
        cells.append(surface)
    return draw.assemble([widgets.faded(c, 2.0) for c in cells], 1, cw, ch)


CONFETTI = ("rose", "gold_light", "teal_light", "moss_light", "peach_light")


def _confetti(ctx, shape, seed, count=9, spread=(8.0, 7.0), size=1.0):
    """Little tumbling scraps of paper round a shape's ink box."""
    rnd = random.Random(seed)
    x0, y0, x1, y1 = shape.extents()
    for k in range(count):
        side = rnd.random()
        x = rnd.uniform(x0 - spread[0], x1 + spread[0])
        y = y0 - rnd.uniform(0, spread[1]) if side < 0.5 else y1 + rnd.uniform(0, spread[1])
        piece = Shape.rounded_rect(x - 3 * size, y - 1.7 * size, 6 * size, 3.4 * size,
                                   size).rotated(
            rnd.uniform(0, math.pi), (x, y))
        draw.paint(ctx, piece, Look(fill=CONFETTI[k % len(CONFETTI)], outline_width=0.9,
                                    highlight=None))


# ---------------------------------------------------------------------------------------------


def star_shape(cx, cy, r, inner=0.48, points=5, turn=0.0):
    pts = []
    for k in range(points * 2):
        a = -math.pi / 2 + turn + k * math.pi / points
        rr = r if k % 2 == 0 else r * inner
        pts.append((cx + math.cos(a) * rr, cy + math.sin(a) * rr))
    return Shape.polygon(pts)


def _scallops(cx, cy, r, bumps, depth):
    pts = []
    n = bumps * 12
    for k in range(n):
        a = 2 * math.pi * k / n
        rr = r - depth + depth * abs(math.cos(a * bumps / 2.0))
        pts.append((cx + math.cos(a) * rr, cy + math.sin(a) * rr))
    return Shape.polygon(pts)


def _banner(ctx, cx, cy, w, h, text, fill, text_fill, outline_colour="ink", tail=None):
    """A ribbon banner across a seal, its forked tails (tail long, h * 0.6 unless given)
    tucked behind, lettered."""
    tail = h * 0.6 if tail is None else tail
    for side in (-1, 1):
        x = cx + side * (w / 2.0 - 4)
        piece = Shape.polygon([(x, cy - h / 2.0 + 4), (x + side * tail, cy - h / 2.0 + 4),
                               (x + side * tail * 0.6, cy + 3), (x + side * tail, cy + h / 2.0 + 4),
                               (x, cy + h / 2.0 + 4)])
        draw.paint(ctx, piece, Look(fill=palette.mix(fill[-1][1], "ink", 0.25),
                                    outline=outline_colour, outline_width=2.0, highlight=None))
    band = Shape.from_path(lambda c: (
        c.move_to(cx - w / 2.0, cy - h / 2.0 + 2),
        c.curve_to(cx - w / 6.0, cy - h / 2.0 - 2, cx + w / 6.0, cy - h / 2.0 - 2, cx + w / 2.0,
                   cy - h / 2.0 + 2),
        c.line_to(cx + w / 2.0, cy + h / 2.0 + 2),
        c.curve_to(cx + w / 6.0, cy + h / 2.0 - 2, cx - w / 6.0, cy + h / 2.0 - 2, cx - w / 2.0,
                   cy + h / 2.0 + 2),
        c.close_path()))
    draw.paint(ctx, band, Look(fill=fill, outline=outline_colour, outline_width=2.0,
                               highlight=None))
    letters = scenery.line_of_text(text, draw.SANS_CONDENSED_BOLD, h * 0.5, cx,
                                   cy + h * 0.25, tracking=1.2)
    if letters.size()[0] > w - 10:
        letters = scenery.line_of_text(text, draw.SANS_CONDENSED_BOLD, h * 0.5, cx,
                                       cy + h * 0.25, tracking=1.2,
                                       squeeze=(w - 10) / letters.size()[0])
    draw.paint(ctx, letters, Look(fill=text_fill, outline=outline_colour, outline_width=1.4,
                                  highlight=None))


# The seal sits in the corner right of the best score: the score's last digit inks the cell's
# columns up to 157, so the seal keeps to columns SEAL_COLUMNS (4 px of wood between), and the
# panel's frame starts right of the cell.
SEAL_COLUMNS = (162, 238)
SEAL_CENTRE = (201.0, 47.0)
SEAL_R = 30.0
BANNER = dict(w=54.0, h=18.0, tail=8.0)  # the ribbon across the seal, 15 px below its centre


def _keep_to_columns(surface, x0, x1):
    """Fade out whatever soft light strays left of x0 (gone by x0 - 6) or right of x1."""
    px = draw.surface_pixels(surface)
    xs = np.arange(px.shape[1], dtype=np.float32)
    keep = np.clip((xs - (x0 - 6)) / 6.0, 0, 1) * (xs <= x1)
    px[:] = (px * keep[None, :, None]).astype(np.uint8)
    surface.mark_dirty()


def stage_seals():
    cw, ch = 240, 96
    cx, cy = SEAL_CENTRE
    r = SEAL_R
    k = r / 38.0  # the seals were first drawn at radius 38; their details scale with it
    by = cy + 15.0
    cells = []

    # 0 NEW: not cleared yet, a quiet bone seal with a sprouting leaf.
    surface, ctx = draw.canvas(cw, ch)
    disc = Shape.circle(cx, cy, r - 3)
    draw.paint(ctx, disc, Look(fill=[(0, palette.mix("bone_shade", "haze", 0.3)),
                                     (1, palette.mix("bone_lip", "haze", 0.4))],
                               outline=palette.mix("ink", "dusk_violet", 0.3), outline_width=2.5,
                               highlight=None, shadow=(0, 2.0)))
    ctx.save()
    ctx.set_dash([3.5, 3.5])
    ctx.set_line_width(1.5)
    draw.set_colour(ctx, "ink_faint", 0.9)
    ctx.arc(cx, cy, r - 8, 0, 2 * math.pi)
    ctx.stroke()
    ctx.restore()
    sy = cy - 4
    sprout = Shape.from_path(lambda c: (
        c.move_to(cx, sy + 2 * k), c.curve_to(cx - 4 * k, sy - 8 * k, cx - 16 * k, sy - 18 * k,
                                              cx - 20 * k, sy - 14 * k),
        c.curve_to(cx - 16 * k, sy - 4 * k, cx - 6 * k, sy, cx, sy + 2 * k), c.close_path()))
    sprout2 = Shape.from_path(lambda c: (
        c.move_to(cx, sy + 2 * k), c.curve_to(cx + 3 * k, sy - 10 * k, cx + 12 * k, sy - 22 * k,
                                              cx + 18 * k, sy - 20 * k),
        c.curve_to(cx + 16 * k, sy - 8 * k, cx + 8 * k, sy - 2 * k, cx, sy + 2 * k),
        c.close_path()))
    muted_leaf = Look(fill=[(0, palette.mix("moss_light", "haze", 0.5)),
                            (1, palette.mix("moss", "haze", 0.5))],
                      outline=palette.mix("ink", "dusk_violet", 0.3), outline_width=1.6,
                      highlight=None)
    draw.paint(ctx, Shape.union(sprout, sprout2), muted_leaf)
    _banner(ctx, cx, by, text="NEW", fill=[(0, palette.mix("teal_light", "haze", 0.5)),
                                           (1, palette.mix("teal", "haze", 0.5))],
            text_fill="bone", outline_colour=palette.mix("ink", "dusk_violet", 0.3), **BANNER)
    cells.append(surface)

    # 1 CLEAR: a gold rosette with a star.
    surface, ctx = draw.canvas(cw, ch)
    rosette = _scallops(cx, cy, r, 12, 3.0)
    draw.paint(ctx, rosette, Look(fill=[(0, "gold_light"), (0.5, "gold"), (1, "amber")],
                                  outline_width=2.5, highlight="white_glint",
                                  highlight_offset=(0.8, 1.0), glow="glow_warm",
                                  glow_radius=5.0, glow_strength=1.0, shadow=(0, 2.0)))
    draw.paint(ctx, Shape.circle(cx, cy, r - 8), Look(
        fill=[(0, "gold"), (1, palette.mix("gold", "amber", 0.5))], outline_width=1.6,
        highlight=None))
    star = star_shape(cx, cy - 6, 17.0 * k)
    draw.paint(ctx, star, Look(fill=[(0, "white_glint"), (1, "gold_light")], outline_width=2.0,
                               highlight=None, glow="glow_warm", glow_radius=4.0))
    _banner(ctx, cx, by, text="CLEAR", fill=[(0, "rose"), (1, "rose_dark")], text_fill="bone",
            **BANNER)
    draw.sparkle(ctx, cx + r - 5, cy - r + 6, 5.0)
    cells.append(surface)

    # 2 FEST: the carnival, rose and gold with confetti flying off it.
    surface, ctx = draw.canvas(cw, ch)
    _confetti(ctx, Shape.circle(cx + 2, cy, r - 6), 4712, count=12, spread=(0.0, 3.0),
              size=1.0)
    rosette = _scallops(cx, cy, r, 15, 2.6)
    draw.paint(ctx, rosette, Look(fill=[(0, palette.mix("rose", "peach_light", 0.4)),
                                        (1, "rose_dark")], outline_width=2.5,
                                  highlight=palette.mix("peach_light", "white_glint", 0.4),
                                  highlight_offset=(0.8, 1.0), glow="rose", glow_radius=5.0,
                                  glow_strength=0.9, shadow=(0, 2.0)))
    # Gold and rose wedges like a carnival tent's roof.
    wedges = []
    for n in range(8):
        a0 = 2 * math.pi * n / 8
        wedges.append(Shape.from_path(lambda c, a0=a0: (
            c.move_to(cx, cy), c.arc(cx, cy, r - 8, a0, a0 + math.pi / 8), c.close_path())))
    inner = Shape.circle(cx, cy, r - 8)
    draw.paint(ctx, inner, Look(fill="gold_light", outline_width=1.6, highlight=None))
    draw.paint_mask(ctx, "gold", draw.mask_of(ctx, Shape.union(*wedges)))
    star = star_shape(cx, cy - 6, 15.0 * k)
    draw.paint(ctx, star, Look(fill=[(0, "white_glint"), (1, "peach_light")],
                               outline_width=2.0, highlight=None, glow="glow_warm",
                               glow_radius=4.0))
    _banner(ctx, cx, by, text="FEST", fill=[(0, "gold_light"), (1, "gold")],
            text_fill="rose_dark", **BANNER)
    for x, y, rr in ((cx - r + 6, cy - r + 7, 5.0), (cx + r - 4, cy - r + 4, 4.5)):
        draw.sparkle(ctx, x, y, rr)
    cells.append(surface)
    for c in cells:
        _keep_to_columns(c, *SEAL_COLUMNS)
    return draw.assemble(cells, 1, cw, ch)


STAGE_SELECT_LETTERS = "STAGE SELECT"
LETTER_CELL = (56, 64)


def stage_select_letters():
    cw, ch = LETTER_CELL
    cap = 36.0
    look = STORYBOOK.but(fill=[(0, "bone"), (0.55, "bone"), (1, "bone_shade")],
                         outline_width=3.5, highlight_offset=(1.2, 1.5), glow="glow_warm",
                         glow_radius=6.0, glow_strength=0.9, shadow=(0.0, 2.5),
                         embolden=(0.6, 0.3))
    initial = look.but(fill=[(0, "gold_light"), (0.5, "gold"), (1, "peach")])
    cells = []
    for i, ch_ in enumerate(STAGE_SELECT_LETTERS):
        surface, ctx = draw.canvas(cw, ch)
        if ch_ != " ":
            first = i in (0, 6)
            size = cap * (1.1 if first else 1.0)
            shape = draw.caption_shape(ch_, draw.SERIF_BOLD, size, cw / 2.0,
                                       ch / 2.0 + size / 2.0 - 1, anchor="centre")
            tilt = math.radians((-4, 3, -2, 4, -3)[i % 5])
            shape = shape.rotated(tilt, (cw / 2.0, ch / 2.0))
            draw.paint(ctx, shape, initial if first else look)
        cells.append(widgets.faded(surface, 2.0))
    return draw.assemble(cells, 12, cw, ch)


# ---------------------------------------------------------------------------------------------
# Pause menu: the sound captions


def sound_captions():
    cw, ch = 240, 40
    cells = []
    look = Look(fill=[(0, "bone"), (1, "cream_shade")], outline_width=2.0, highlight=None,
                shadow=(0.0, 1.5), shadow_alpha=0.5, glow="ink", glow_radius=5.0,
                glow_strength=0.6)
    # 0 "Sound", centred over the sliders' bands (cell x 140 is screen x 740).
    surface, ctx = draw.canvas(cw, ch)
    heading = scenery.line_of_text("Sound", draw.SERIF_BOLD, 20.0, 150.0, 30.0, tracking=1.5)
    x0 = heading.extents()[0]
    icons.music_note(ctx, x0 - 18, 20.0, 24.0)
    draw.paint(ctx, heading, STORYBOOK.but(outline_width=2.5, glow_radius=8.0,
                                           glow_strength=0.9, highlight_offset=(0.8, 1.0),
                                           shadow=(0.0, 2.0)))
    cells.append(surface)
    # 1 and 2: an icon and a short label, all inside x 0..85.
    for text, icon in (("BGM", icons.music_note), ("SE", icons.bell)):
        surface, ctx = draw.canvas(cw, ch)
        icon(ctx, 16.0, 20.0, 24.0)
        label = scenery.line_of_text(text, draw.SANS_CONDENSED_BOLD, 14.0, 34.0, 27.0,
                                     anchor="left", tracking=1.0)
        draw.paint(ctx, label, look)
        cells.append(surface)
    return draw.assemble(cells, 1, cw, ch)


def build(out):
    out.plain("tavikTitleLogo", title_logo())
    out.plain("copyrightLogo", copyright_notice())
    out.grid("stageSelect_stageTitle", stage_titles(), 2, 1, 2, 640, 56)
    out.grid("stageSelect_difficultyCaption", difficulty_captions(), 5, 1, 5, 220, 44)
    out.grid("stageSelect_StageType", stage_seals(), 3, 1, 3, 240, 96)
    out.grid("divLogo_StageSelect", stage_select_letters(), 12, 12, 1, *LETTER_CELL)
    out.grid("escMenu_soundConfigCaption", sound_captions(), 3, 1, 3, 240, 40)
