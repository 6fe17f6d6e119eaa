"""The tutorial's picture book: ten pages over the hill field, the "Tutorial" logo letters,
the page dots and the Back button with its widget file.

Every page is 800x540 and drawn centred at (512, 360), so it spans x 112..912 and y 90..630
of the screen, between the logo above and the page dots below. A page is a sheet of bone
paper lying in a wooden book board: a heading at the top, one big illustration in the
middle and one to three short lines of text below it. No page number is printed on the
paper (the scene's page dots show the place, whatever the page list holds). Body text names the friends in their own colours (Vorsk teal, Tavik moss) and love
points in rose, so the words and the pictures point at the same things.

Pictures on the pages are built from the story's own characters (story.vorsk_frame,
story.tavik_walk) and from small diagram pieces below: the mouse, keycaps, arrows, food,
hearts, weapon items, meters and the love number plaque.
"""

import functools
import math
import os
import random

import cairo
import numpy as np

import draw
import effects_gfx
import kit
import palette
import scenery
import story
from draw import Look, Shape
from scenery import soft

PAGE_W, PAGE_H = 800, 540
PAGE_COUNT = 10
PAGE_NAMES = ["tutorial_page%02d" % (i + 1) for i in range(PAGE_COUNT)]
PAGE_LIST = os.path.join("data", "gameDetail", "tutorial", "pageList.txt")

BOARD = (12, 6, 776, 512)  # x, y, w, h of the wooden board
PAPER = (30, 20, 740, 476)  # the top sheet
HEADING_BASELINE = 68.0
HEADING_CAP = 25.0
BODY_SIZE = 22.0  # font size of the page text, in pixels
BODY_STEP = 29.0  # baseline to baseline
BODY_LAST = 474.0  # baseline of the last line of text
BODY_WIDEST = 700.0
ART = (44, 94, 712, 292)  # the illustration's box: x, y, w, h

LOGO_TEXT = "TUTORIAL"
LOGO_CELL = (56, 64)
DOT_CELL = 32
BUTTON = "btn_backToTitle"
BUTTON_SIZE = (140, 52)
BUTTON_FRAME = (200, 112)
WIDGET_DIR = os.path.join("data", "clickableUI")

SHEET_NOTES = {name: {"role": "tutorial page, drawn centred at (512, 360)"}
               for name in PAGE_NAMES}

OW = 2.5  # outline of the diagram pieces on a page


# ---------------------------------------------------------------------------------------------
# Small helpers


def _path(build):
    return Shape.from_path(build)


def _stamp(ctx, surface, x, y, anchor, scale=1.0, flip=False, alpha=1.0):
    """Lay a finished picture onto ctx with its anchor point at (x, y), scaled (and mirrored
    left to right with flip)."""
    ax, ay = anchor
    ctx.save()
    ctx.translate(x, y)
    ctx.scale(-scale if flip else scale, scale)
    ctx.translate(-ax, -ay)
    pattern = cairo.SurfacePattern(surface)
    pattern.set_filter(cairo.FILTER_GOOD)
    ctx.set_source(pattern)
    ctx.paint_with_alpha(alpha)
    ctx.restore()


def _layer(ctx):
    """A blank canvas the size of ctx's surface, to draw a piece on before laying it down."""
    target = ctx.get_target()
    return draw.canvas(target.get_width(), target.get_height())


def _glow(ctx, shape, colour, radius, strength=1.0, grow=0.0):
    """draw.glow, but blurred only round the shape, so it is cheap on a whole page."""
    m = soft(draw.mask_of(ctx, shape, grow=grow), radius)
    draw.paint_mask(ctx, colour, np.clip(m * strength, 0.0, 1.0))


def _solid(ctx, shape, fill, ow=OW, highlight="white_glint", offset=(0.9, 1.1), **kw):
    """A diagram piece in the house treatment: ink outline, fill, one rim highlight."""
    return draw.paint(ctx, shape, Look(fill=fill, outline_width=ow, highlight=highlight,
                                       highlight_offset=offset, **kw))


def _ink_line(ctx, points, width=2.5, colour="ink", alpha=1.0, curve=False):
    ctx.save()
    draw.set_colour(ctx, colour, alpha)
    ctx.set_line_width(width)
    ctx.move_to(*points[0])
    if curve:
        for i in range(1, len(points), 3):
            ctx.curve_to(*points[i], *points[i + 1], *points[i + 2])
    else:
        for p in points[1:]:
            ctx.line_to(*p)
    ctx.stroke()
    ctx.restore()


def _bezier(p0, p1, p2, p3, t):
    u = 1.0 - t
    return tuple(u * u * u * a + 3 * u * u * t * b + 3 * u * t * t * c + t * t * t * d
                 for a, b, c, d in zip(p0, p1, p2, p3))


# ---------------------------------------------------------------------------------------------
# Lettering on the paper

TEXT_STYLES = {
    # marker: (font, colour)
    "": (draw.SANS, "ink"),
    "*": (draw.SANS_BOLD, "ink"),
    "^": (draw.SANS_BOLD, "teal_dark"),  # Vorsk
    "%": (draw.SANS_BOLD, "moss_dark"),  # Tavik
    "~": (draw.SANS_BOLD, "rose_dark"),  # love points
}


def _segments(text):
    """Split page text into (words, marker) runs: *bold*, ^Vorsk^, %Tavik%, ~love~."""
    runs, marker, word = [], "", ""
    for ch in text:
        if ch in "*^%~":
            if word:
                runs.append((word, marker))
            word = ""
            marker = "" if marker == ch else ch
        else:
            word += ch
    if word:
        runs.append((word, marker))
    return runs


@functools.lru_cache(maxsize=None)
def _glyph(font, ch, size):
    """(outline at the origin, advance) of one character."""
    _, ctx = draw.canvas(1, 1)
    ctx.select_font_face(font.family, font.slant, font.weight)
    ctx.set_font_size(size)
    ctx.new_path()
    ctx.move_to(0, 0)
    ctx.text_path(ch)
    return Shape._from_cairo(ctx.copy_path()), ctx.text_extents(ch).x_advance


def rich_line(text, size, x, baseline, anchor="centre", widest=None):
    """A line of page text as [(shape, colour)], placed by its advance (left, centre or
    right at x). Lines wider than widest are narrowed to fit."""
    pieces, pen = [], 0.0
    for words, marker in _segments(text):
        font, colour = TEXT_STYLES[marker]
        ops = []
        for ch in words:
            glyph, advance = _glyph(font, ch, size)
            ops.extend(glyph.translated(pen, 0).ops)
            pen += advance
        pieces.append((Shape(ops), colour))
    squeeze = min(1.0, widest / pen) if widest else 1.0
    width = pen * squeeze
    left = {"left": x, "right": x - width}.get(anchor, x - width / 2.0)
    return [(s.scaled(squeeze, 1.0).translated(left, baseline), c) for s, c in pieces], width


def paint_text(ctx, text, size, x, baseline, anchor="centre", widest=None, alpha=1.0):
    pieces, width = rich_line(text, size, x, baseline, anchor, widest)
    for shape, colour in pieces:
        draw.paint_mask(ctx, colour, draw.mask_of(ctx, shape), alpha)
    return width


def label(ctx, text, x, baseline, size=21.0, colour="ink_soft", anchor="centre",
          font=draw.SERIF_BOLD):
    """A caption inside an illustration: Serif Bold in a soft ink, as a storybook would
    letter it beside a drawing."""
    shape = scenery.line_of_text(text, font, size * 0.73, x, baseline, anchor=anchor)
    draw.paint_mask(ctx, "bone", soft(draw.mask_of(ctx, shape, grow=2.5), 1.5) * 0.9)
    draw.paint_mask(ctx, colour, draw.mask_of(ctx, shape))
    return shape


# ---------------------------------------------------------------------------------------------
# The page: board, paper, heading, text


def _paper_sheet(ctx, x, y, w, h, seed):
    """The top sheet: warm bone with edges that darken a little, faint fibres, a thin
    printed border rule with knots in the corners."""
    sheet = Shape.rounded_rect(x, y, w, h, 10)
    m = draw.mask_of(ctx, sheet)
    draw.paint_mask(ctx, "ink", draw.mask_of(ctx, sheet, grow=2.0))
    draw.paint_mask(ctx, draw.vertical_gradient(y, y + h, [
        (0, "bone"), (0.6, palette.mix("bone", "cream", 0.35)),
        (1, palette.mix("bone", "cream", 0.7))]), m)
    ys = np.arange(PAGE_H, dtype=np.float32)[:, None] + 0.5
    xs = np.arange(PAGE_W, dtype=np.float32)[None, :] + 0.5
    edge = np.minimum(np.minimum(xs - x, x + w - xs), np.minimum(ys - y, y + h - ys))
    draw.paint_mask(ctx, "cream_shade", np.exp(-np.maximum(edge, 0) / 16.0) * m * 0.55)
    # Fibres: short faint strokes, the same on every page of one seed.
    rnd = random.Random(seed)
    ctx.save()
    ctx.set_line_width(0.8)
    draw.set_colour(ctx, "ink_faint", 0.09)
    for _ in range(260):
        fx, fy = rnd.uniform(x + 8, x + w - 8), rnd.uniform(y + 8, y + h - 8)
        a = rnd.uniform(0, math.pi)
        length = rnd.uniform(3, 9)
        ctx.move_to(fx, fy)
        ctx.line_to(fx + math.cos(a) * length, fy + math.sin(a) * length)
    ctx.stroke()
    ctx.restore()
    # The printed border.
    inset = 12.0
    rule = palette.mix("ink_faint", "cream_shade", 0.35)
    ctx.save()
    draw.set_colour(ctx, rule, 0.8)
    ctx.set_line_width(1.4)
    draw.rounded_rect_path(ctx, x + inset, y + inset, w - 2 * inset, h - 2 * inset, 6)
    ctx.stroke()
    ctx.set_line_width(0.8)
    draw.rounded_rect_path(ctx, x + inset + 4, y + inset + 4, w - 2 * inset - 8,
                           h - 2 * inset - 8, 4)
    ctx.stroke()
    for cx, cy in ((x + inset + 2, y + inset + 2), (x + w - inset - 2, y + inset + 2),
                   (x + inset + 2, y + h - inset - 2), (x + w - inset - 2, y + h - inset - 2)):
        draw.paint(ctx, Shape.star4(cx, cy, 6.0, waist=0.3),
                   Look(fill=palette.mix("peach", "cream_shade", 0.3), outline=rule,
                        outline_width=1.0, highlight=None))
    ctx.restore()
    return m


def _turn_hint(ctx, side):
    """A faint chevron at the middle of the paper's left or right edge: click here to turn."""
    x0, y0, w, h = PAPER
    cy = y0 + h * 0.47
    cx = x0 + 10 if side < 0 else x0 + w - 10
    pts = [(cx - side * 2, cy - 13), (cx + side * 7, cy), (cx - side * 2, cy + 13)]
    _ink_line(ctx, pts, width=4.0, colour=palette.mix("ink_faint", "cream_shade", 0.3),
              alpha=0.9)


def page_base(index, heading, seed):
    """A blank page: the board, the stack of paper, the heading and the turn chevrons.
    Returns (surface, ctx)."""
    surface, ctx = draw.canvas(PAGE_W, PAGE_H)
    bx, by, bw, bh = BOARD
    board = Shape.rounded_rect(bx, by, bw, bh, 24)
    shadow = draw.mask_of(ctx, board.translated(0, 7), grow=3.0)
    draw.paint_mask(ctx, "ink", soft(shadow, 9.0) * 0.45)
    draw.wood_board(ctx, bx, by, bw, bh, radius=24, seed=seed, outline=3.5, pegs=False,
                    shadow=None)
    # The book's thickness: older pages peeking out below the top sheet.
    x, y, w, h = PAPER
    for k, tone in ((2, "cream_shade"), (1, palette.mix("bone", "cream_shade", 0.5))):
        sheet = Shape.rounded_rect(x + 1.5 * k, y + 3.5 * k, w - 3 * k, h, 10)
        draw.paint_mask(ctx, "ink", draw.mask_of(ctx, sheet, grow=1.6))
        draw.paint_mask(ctx, tone, draw.mask_of(ctx, sheet))
    _paper_sheet(ctx, x, y, w, h, 901)

    # Heading with a swash and a leaf under it.
    words = scenery.line_of_text(heading, draw.SERIF_BOLD, HEADING_CAP, PAGE_W / 2.0,
                                 HEADING_BASELINE, tracking=0.4)
    tw = words.size()[0]
    swash, leaf = kit._flourish(PAGE_W / 2.0, HEADING_BASELINE + 12.0, tw / 2.0 + 10.0)
    draw.paint(ctx, swash, Look(fill="ink_soft", outline=None, highlight=None))
    draw.paint(ctx, leaf, Look(fill=[(0, "moss_light"), (1, "moss")], outline_width=1.5,
                               highlight_offset=(0.6, 0.8)))
    draw.paint_mask(ctx, "white_glint", draw.mask_of(ctx, words, offset=(0, 1.2)) * 0.9)
    draw.paint_mask(ctx, "ink", draw.mask_of(ctx, words))

    # No page number on the paper: the page dots under the book show the place, and they stay
    # right when a page list leaves pages out or adds its own.
    if index > 0:
        _turn_hint(ctx, -1)
    if index < PAGE_COUNT - 1:
        _turn_hint(ctx, 1)
    return surface, ctx


def page_text(ctx, lines):
    """One to three lines of text, the last on BODY_LAST."""
    for k, line in enumerate(lines):
        baseline = BODY_LAST - BODY_STEP * (len(lines) - 1 - k)
        paint_text(ctx, line, BODY_SIZE, PAGE_W / 2.0, baseline, widest=BODY_WIDEST)


def finish_page(surface):
    scenery.fade_edges(surface, 2.0)
    return surface


# ---------------------------------------------------------------------------------------------
# Our heroes, from the story's drawings


@functools.lru_cache(maxsize=None)
def _vorsk(i):
    return story.vorsk_frame(i % 8)


@functools.lru_cache(maxsize=None)
def _tavik_walk():
    return story.tavik_walk()


@functools.lru_cache(maxsize=None)
def _tavik_look():
    return story.tavik_look()


VORSK_ANCHOR = (100.0, 108.0)  # the middle of the round body
TAVIK_ANCHOR = (98.0, 242.0)  # between the feet, on the ground


def vorsk(ctx, x, y, scale=0.5, frame=1, flip=False, alpha=1.0):
    _stamp(ctx, _vorsk(frame), x, y, VORSK_ANCHOR, scale, flip, alpha)


def tavik(ctx, x, y, scale=0.5, frame=0, flip=False, alpha=1.0, look=False):
    frames = _tavik_look() if look else _tavik_walk()
    _stamp(ctx, frames[frame % len(frames)], x, y, TAVIK_ANCHOR, scale, flip, alpha)


# ---------------------------------------------------------------------------------------------
# Diagram pieces

BONE_FILL = [(0, "bone"), (0.6, "bone"), (1, "bone_shade")]
LIT_FILL = [(0, "peach_light"), (0.55, palette.mix("peach_light", "peach", 0.5)), (1, "peach")]


def mouse(ctx, cx, cy, s=1.0, lit=None, cable=True):
    """A computer mouse seen from above: two buttons, a wheel and a cable. lit is 'left' or
    'right' for a button held down (it glows)."""
    w, h = 64 * s, 92 * s
    y0 = cy - h / 2
    split = y0 + h * 0.42
    body = _path(lambda c: (
        c.move_to(cx, y0),
        c.curve_to(cx + w * 0.52, y0, cx + w * 0.5, y0 + h * 0.45, cx + w * 0.5, y0 + h * 0.62),
        c.curve_to(cx + w * 0.5, y0 + h * 0.9, cx + w * 0.28, y0 + h, cx, y0 + h),
        c.curve_to(cx - w * 0.28, y0 + h, cx - w * 0.5, y0 + h * 0.9, cx - w * 0.5,
                   y0 + h * 0.62),
        c.curve_to(cx - w * 0.5, y0 + h * 0.45, cx - w * 0.52, y0, cx, y0),
        c.close_path()))
    if cable:
        _ink_line(ctx, [(cx, y0 + 2), (cx, y0 - 18 * s), (cx + 20 * s, y0 - 16 * s),
                        (cx + 22 * s, y0 - 34 * s)], width=6.5 * s, curve=True)
        _ink_line(ctx, [(cx, y0 + 2), (cx, y0 - 18 * s), (cx + 20 * s, y0 - 16 * s),
                        (cx + 22 * s, y0 - 34 * s)], width=2.5 * s, colour="ink_faint",
                  curve=True)
    shade = draw.mask_of(ctx, body.translated(0, 4 * s), grow=OW)
    draw.paint_mask(ctx, "ink", soft(shade, 3.0) * 0.3)
    if lit:
        side = -1 if lit == "left" else 1
        button = Shape.polygon([(cx, y0 - 4), (cx + side * w, y0 - 4), (cx + side * w, split),
                                (cx, split)])
        hot = np.minimum(draw.mask_of(ctx, body), draw.mask_of(ctx, button))
        draw.paint_mask(ctx, "glow_warm", np.clip(soft(hot, 14.0 * s) * 2.2, 0, 1))
    fill = _solid(ctx, body, BONE_FILL, ow=OW)
    if lit:
        lit_fill = draw.vertical_gradient(y0, split, LIT_FILL)
        draw.paint_mask(ctx, lit_fill, hot * 0.95)
    # The seams between the buttons and the palm.
    ctx.save()
    draw.set_colour(ctx, "ink_soft")
    ctx.set_line_width(2.0)
    ctx.move_to(cx, y0 + 2)
    ctx.line_to(cx, split)
    ctx.move_to(cx - w * 0.5 + 1, split + 2)
    ctx.curve_to(cx - w * 0.2, split - 3, cx + w * 0.2, split - 3, cx + w * 0.5 - 1, split + 2)
    ctx.stroke()
    ctx.restore()
    wheel = Shape.rounded_rect(cx - 4 * s, y0 + h * 0.12, 8 * s, h * 0.2, 4 * s)
    _solid(ctx, wheel, [(0, "teal"), (1, "teal_dark")], ow=1.5, highlight=None)
    # One gloss spot on the palm.
    gloss = Shape.ellipse(cx - w * 0.2, y0 + h * 0.62, w * 0.08, h * 0.12)
    draw.paint_mask(ctx, "white_glint", soft(draw.mask_of(ctx, gloss), 1.5) * fill * 0.9)
    return body


def press_marks(ctx, cx, cy, r, start, end, count=3, colour="amber"):
    """Little strokes fanning out round (cx, cy): something is being pressed."""
    ctx.save()
    draw.set_colour(ctx, colour)
    ctx.set_line_width(3.0)
    for k in range(count):
        a = math.radians(start + (end - start) * k / max(1, count - 1))
        ctx.move_to(cx + math.cos(a) * r, cy + math.sin(a) * r)
        ctx.line_to(cx + math.cos(a) * (r + 9), cy + math.sin(a) * (r + 9))
    ctx.stroke()
    ctx.restore()


ARROW_GLYPHS = {"up": 0.0, "right": 90.0, "down": 180.0, "left": 270.0}


def keycap(ctx, x, y, w, h, text, lit=False, size=22.0, faint=False):
    """A keyboard key, (x, y) its top-left: a bone face on a darker lip, the legend in ink.
    text is a legend or one of 'up', 'down', 'left', 'right' for an arrow. lit: held down,
    glowing; faint: a key that does nothing here."""
    lip = 6.0
    sink = 2.0 if lit else 0.0
    if faint:
        ctx.save()
        draw.set_colour(ctx, palette.mix("ink_faint", "cream_shade", 0.3))
        ctx.set_line_width(2.0)
        ctx.set_dash([5.0, 5.0])
        draw.rounded_rect_path(ctx, x + 2, y + 2, w - 4, h - 4, 8)
        ctx.stroke()
        ctx.restore()
        return None
    face = Shape.rounded_rect(x, y + sink, w, h - lip, 8)
    body = Shape.rounded_rect(x, y + lip, w, h - lip, 8)
    if lit:
        _glow(ctx, face + body, "glow_warm", 12.0, strength=1.6, grow=3.0)
    shade = draw.mask_of(ctx, body.translated(0, 2.5), grow=OW)
    draw.paint_mask(ctx, "ink", soft(shade, 2.5) * 0.3)
    alpha = 1.0
    draw.paint_mask(ctx, "ink", draw.mask_of(ctx, Shape.union(face, body), grow=2.2), alpha)
    draw.paint_mask(ctx, "bone_lip", draw.mask_of(ctx, body), alpha)
    top = LIT_FILL if lit else [(0, "bone"), (0.7, "bone"), (1, "bone_shade")]
    fm = draw.mask_of(ctx, face)
    draw.paint_mask(ctx, draw.vertical_gradient(y + sink, y + sink + h - lip, top), fm, alpha)
    gloss = Shape.rounded_rect(x + 6, y + sink + 4, w - 12, 5, 2.5)
    draw.paint_mask(ctx, "white_glint", draw.mask_of(ctx, gloss) * 0.7, alpha)
    cx, cy = x + w / 2.0, y + sink + (h - lip) / 2.0
    if text in ARROW_GLYPHS:
        a = math.radians(ARROW_GLYPHS[text])
        r = min(w, h) * 0.2
        pts = [(0, -r * 1.1), (r, r * 0.7), (-r, r * 0.7)]
        tri = Shape.polygon([(cx + px * math.cos(a) - py * math.sin(a),
                              cy + px * math.sin(a) + py * math.cos(a)) for px, py in pts])
        ctx.save()
        tri.emit(ctx)
        draw.set_colour(ctx, "ink", alpha)
        ctx.set_line_width(2.0)
        ctx.fill_preserve()
        ctx.stroke()
        ctx.restore()
    elif text:
        shape = scenery.line_of_text(text, draw.SANS_BOLD, size * 0.73, cx, cy + size * 0.365)
        draw.paint_mask(ctx, "ink", draw.mask_of(ctx, shape), alpha)
    return face


KEY = 46  # a square key
GAP = 6


def key_cluster(ctx, cx, top, legends, lit=False, layout="tee"):
    """Four keys round a middle: 'tee' (up over left-down-right, like W A S D) or 'cross'
    (up, left and right beside a blank middle, down below: the keypad). legends are
    (up, left, down, right). Returns the bottom edge."""
    up, left, down, right = legends
    step = KEY + GAP
    x0 = cx - KEY / 2.0
    if layout == "tee":
        keycap(ctx, x0, top, KEY, KEY, up, lit)
        for dx, text in ((-step, left), (0, down), (step, right)):
            keycap(ctx, x0 + dx, top + step, KEY, KEY, text, lit)
        return top + step + KEY
    keycap(ctx, x0, top, KEY, KEY, up, lit)
    keycap(ctx, x0 - step, top + step, KEY, KEY, left, lit)
    keycap(ctx, x0, top + step, KEY, KEY, "", faint=True)
    keycap(ctx, x0 + step, top + step, KEY, KEY, right, lit)
    keycap(ctx, x0, top + 2 * step, KEY, KEY, down, lit)
    return top + 2 * step + KEY


def arrow(ctx, p0, p1, p2, p3, width=9.0, head=13.0, fill="peach", ow=OW, glow=None,
          alpha=1.0):
    """A chunky curved arrow along a cubic from p0 to its tip at p3."""
    # Where the head starts: step back from the tip along the curve.
    t = 1.0
    while t > 0 and math.dist(_bezier(p0, p1, p2, p3, t), p3) < head * 1.25:
        t -= 0.01
    base = _bezier(p0, p1, p2, p3, t)
    dx, dy = p3[0] - base[0], p3[1] - base[1]
    n = math.hypot(dx, dy) or 1.0
    ux, uy = dx / n, dy / n
    nx, ny = -uy, ux
    tip = Shape.polygon([(p3[0] + ux * 2, p3[1] + uy * 2),
                         (base[0] + nx * head, base[1] + ny * head),
                         (base[0] + ux * head * 0.25, base[1] + uy * head * 0.25),
                         (base[0] - nx * head, base[1] - ny * head)])
    target = ctx.get_target()
    shaft = scenery.MaskPen(target.get_width(), target.get_height())
    segs = 40
    pts = [_bezier(p0, p1, p2, p3, t * k / segs) for k in range(segs + 1)]

    def stroke(pen, wid):
        pen.ctx.set_line_width(wid)
        pen.ctx.move_to(*pts[0])
        for p in pts[1:]:
            pen.ctx.line_to(*p)
        pen.ctx.stroke()

    stroke(shaft, width)
    outer = scenery.MaskPen(shaft.w, shaft.h)
    stroke(outer, width + 2 * ow)
    tip_m = draw.mask_of(ctx, tip)
    fill_m = np.maximum(shaft.array(), tip_m)
    out_m = np.maximum(outer.array(), draw.mask_of(ctx, tip, grow=ow))
    if glow:
        draw.paint_mask(ctx, glow, np.clip(soft(out_m, 8.0) * 1.4, 0, 1), alpha)
    draw.paint_mask(ctx, "ink", out_m, alpha)
    draw.paint_mask(ctx, fill, fill_m, alpha)
    lit = soft(scenery.rim(fill_m, -1, -2), 0.6)
    draw.paint_mask(ctx, "white_glint", np.clip(lit * 1.5, 0, 1) * fill_m * 0.7 * alpha)


def speed_lines(ctx, x, y, count=3, length=26.0):
    """Short strokes trailing behind something moving right, (x, y) their right end."""
    ctx.save()
    draw.set_colour(ctx, "ink_faint")
    ctx.set_line_width(3.0)
    for k in range(count):
        dy = (k - (count - 1) / 2.0) * 12
        ctx.move_to(x - length + abs(dy) * 0.5, y + dy)
        ctx.line_to(x, y + dy)
    ctx.stroke()
    ctx.restore()


def dotted(ctx, p0, p1, p2, p3, count=8, r0=2.5, r1=5.0, colour="teal_light", ink=True):
    """A trail of dots along a cubic, growing from r0 to r1: the way something went."""
    for k in range(count):
        t = k / float(count - 1)
        x, y = _bezier(p0, p1, p2, p3, t)
        r = r0 + (r1 - r0) * t
        dot = Shape.circle(x, y, r)
        draw.paint(ctx, dot, Look(fill=colour, outline_width=1.6 if ink else 0,
                                  outline="ink" if ink else None, highlight=None))


def heart(ctx, cx, cy, s=1.0, alpha=1.0, glow=True):
    """The love heart of the game's effects, s = 1 about 26 px across."""
    shape = effects_gfx._heart_shape(cx, cy, 1.2 * s)
    layer, lctx = _layer(ctx) if alpha < 1 else (None, ctx)
    draw.paint(lctx, shape, Look(fill=[(0, palette.mix("rose", "peach_light", 0.45)),
                                       (0.5, "rose"), (1, "rose_dark")],
                                 outline_width=2.2, highlight="white_glint",
                                 highlight_offset=(0.9, 1.2),
                                 glow="glow_warm" if glow else None, glow_radius=5.0,
                                 glow_strength=1.0))
    shine = effects_gfx._heart_shape(cx - 4.5 * s, cy - 6 * s, 0.22 * s)
    draw.paint_mask(lctx, "white_glint", draw.mask_of(lctx, shine) * 0.9)
    if layer is not None:
        ctx.set_source_surface(layer, 0, 0)
        ctx.paint_with_alpha(alpha)


def sparkle(ctx, x, y, r, alpha=1.0, colour="gold_light"):
    """A twinkle that shows on paper: a gold star with an ink rim."""
    star = Shape.star4(x, y, r, waist=0.26)
    _glow(ctx, Shape.circle(x, y, r * 0.4), "glow_warm", r * 0.9, strength=alpha * 1.2)
    draw.paint_mask(ctx, "ink", draw.mask_of(ctx, star, grow=1.4), alpha)
    draw.paint_mask(ctx, colour, draw.mask_of(ctx, star), alpha)


def berries(ctx, cx, cy, s=1.0):
    """Food: three marsh berries on a sprig with a leaf."""
    leaf = _path(lambda c: (
        c.move_to(cx + 2 * s, cy - 12 * s),
        c.curve_to(cx + 10 * s, cy - 26 * s, cx + 22 * s, cy - 26 * s, cx + 28 * s, cy - 20 * s),
        c.curve_to(cx + 22 * s, cy - 10 * s, cx + 10 * s, cy - 8 * s, cx + 2 * s, cy - 12 * s),
        c.close_path()))
    _solid(ctx, leaf, [(0, "moss_light"), (1, "moss")], ow=2.0)
    _ink_line(ctx, [(cx - 8 * s, cy - 2 * s), (cx - 2 * s, cy - 12 * s),
                    (cx + 2 * s, cy - 12 * s), (cx + 8 * s, cy - 1 * s)], width=2.4)
    for bx, by in ((cx - 9 * s, cy + 3 * s), (cx + 9 * s, cy + 4 * s), (cx, cy + 12 * s)):
        berry = Shape.circle(bx, by, 9.0 * s)
        _solid(ctx, berry, [(0, palette.mix("rose", "peach_light", 0.35)), (0.5, "rose"),
                            (1, "rose_dark")], ow=2.2)
        draw.paint_mask(ctx, "white_glint",
                        draw.mask_of(ctx, Shape.circle(bx - 3 * s, by - 3.5 * s, 2.2 * s)))


def mushroom(ctx, cx, cy, s=1.0):
    """Food: a plump marsh mushroom, (cx, cy) the middle of its foot."""
    stem = _path(lambda c: (
        c.move_to(cx - 8 * s, cy), c.curve_to(cx - 10 * s, cy - 10 * s, cx - 7 * s,
                                              cy - 18 * s, cx - 6 * s, cy - 22 * s),
        c.line_to(cx + 6 * s, cy - 22 * s),
        c.curve_to(cx + 7 * s, cy - 18 * s, cx + 10 * s, cy - 10 * s, cx + 8 * s, cy),
        c.curve_to(cx + 4 * s, cy + 3 * s, cx - 4 * s, cy + 3 * s, cx - 8 * s, cy),
        c.close_path()))
    _solid(ctx, stem, BONE_FILL, ow=2.2)
    cap = _path(lambda c: (
        c.move_to(cx - 24 * s, cy - 18 * s),
        c.curve_to(cx - 24 * s, cy - 42 * s, cx + 24 * s, cy - 42 * s, cx + 24 * s, cy - 18 * s),
        c.curve_to(cx + 12 * s, cy - 13 * s, cx - 12 * s, cy - 13 * s, cx - 24 * s, cy - 18 * s),
        c.close_path()))
    fill = _solid(ctx, cap, [(0, "peach"), (0.6, "amber"), (1, "rose_dark")], ow=2.2,
                  highlight="peach_light")
    for sx, sy, r in ((-11, -28, 4.0), (4, -33, 3.2), (13, -24, 3.6), (-2, -22, 2.4)):
        draw.paint_mask(ctx, "bone", draw.mask_of(
            ctx, Shape.ellipse(cx + sx * s, cy + sy * s, r * s, r * 0.8 * s)) * fill)


def weapon_item(ctx, cx, cy, s=1.0, kind="dagger", shine=False):
    """A weapon lying on the ground: a glowing bubble with the weapon inside.
    kind 'dagger' (a thorn dagger) or 'wand' (a starry wand, the better one)."""
    r = 22.0 * s
    bubble = Shape.circle(cx, cy, r)
    _glow(ctx, bubble, "gold_light" if shine else "teal_light", 10 * s, strength=1.6,
          grow=3.0)
    m = draw.mask_of(ctx, bubble)
    draw.paint_mask(ctx, "ink", draw.mask_of(ctx, bubble, grow=2.2))
    draw.paint_mask(ctx, draw.vertical_gradient(cy - r, cy + r, [
        (0, "white_glint"), (1, palette.mix("spirit_glow", "teal_light", 0.6))]), m)
    ctx.save()
    ctx.translate(cx, cy)
    ctx.rotate(math.radians(-45))
    ctx.scale(s, s)
    if kind == "dagger":
        blade = _path(lambda c: (c.move_to(-4, -3), c.curve_to(-4, -10, -2, -15, 0, -20),
                                 c.curve_to(2, -15, 4, -10, 4, -3), c.close_path()))
        _solid(ctx, blade, [(0, "white_glint"), (1, "bone_lip")], ow=1.6)
        _solid(ctx, Shape.rounded_rect(-9, -4, 18, 4.5, 2), [(0, "gold_light"), (1, "gold")],
               ow=1.6, highlight=None)
        _solid(ctx, Shape.rounded_rect(-2.5, 0, 5, 11, 2), "wood_dark", ow=1.6, highlight=None)
        _solid(ctx, Shape.circle(0, 13.5, 3.2), "gold", ow=1.6, highlight=None)
    else:
        _solid(ctx, Shape.rounded_rect(-2.2, -4, 4.4, 20, 2), [(0, "wood_light"),
                                                                (1, "wood_dark")],
               ow=1.6, highlight=None)
        _solid(ctx, Shape.star4(0, -9, 10, waist=0.35), [(0, "gold_light"), (1, "gold")],
               ow=1.6, highlight=None)
    ctx.restore()
    # The bubble's gloss over it all.
    gloss = _path(lambda c: (c.arc(cx, cy, r - 4, math.radians(200), math.radians(260)),))
    ctx.save()
    draw.set_colour(ctx, "white_glint", 0.9)
    ctx.set_line_width(3.0 * s)
    gloss.emit(ctx)
    ctx.stroke()
    ctx.restore()


def newt(ctx, cx, cy, s=1.0, flip=False, beaten=False):
    """An enemy: a fire newt, (cx, cy) the middle of its body, facing right (or left)."""
    layer, lctx = _layer(ctx)
    lctx.translate(cx, cy)
    lctx.scale(-s if flip else s, s)
    for lx, ly, a in ((-18, 8, 30), (-10, 10, -10), (16, 9, 20), (24, 8, -20)):
        leg = Shape.rounded_rect(-3, 0, 6, 13, 3).rotated(math.radians(a)).translated(lx, ly)
        _solid(lctx, leg, "amber", ow=2.2, highlight=None)
    body = Shape.union(
        Shape.ellipse(0, 0, 30, 11),
        _path(lambda c: (c.move_to(-24, -6), c.curve_to(-40, -8, -54, -4, -66, -16),
                         c.curve_to(-60, 0, -44, 8, -22, 8), c.close_path())),
        Shape.ellipse(30, -4, 16, 12))
    fill = _solid(lctx, body, [(0, "gold"), (0.45, "amber"), (1, "rose_dark")], ow=2.6,
                  highlight="gold_light")
    for sx, sy, r in ((-12, -4, 3.2), (2, -6, 3.6), (-30, -4, 2.4), (14, -5, 2.6)):
        draw.paint_mask(lctx, "ink_soft", draw.mask_of(lctx, Shape.circle(sx, sy, r)) * fill)
    if beaten:
        for ex in (30, 39):
            _ink_line(lctx, [(ex - 3, -11), (ex + 3, -5)], width=2.2)
            _ink_line(lctx, [(ex + 3, -11), (ex - 3, -5)], width=2.2)
    else:
        for ex in (31, 40):
            draw.paint_mask(lctx, "ink", draw.mask_of(lctx, Shape.ellipse(ex, -8, 2.8, 3.6)))
            draw.paint_mask(lctx, "white_glint",
                            draw.mask_of(lctx, Shape.circle(ex - 0.8, -9.4, 1.1)))
        _ink_line(lctx, [(27, -15), (35, -12)], width=2.2)
        _ink_line(lctx, [(38, -12), (44, -15)], width=2.2)
    ctx.set_source_surface(layer, 0, 0)
    ctx.paint()


def beetle(ctx, cx, cy, s=1.0, beaten=False):
    """An enemy: a round shelled marsh beetle seen from the front and above."""
    for side in (-1, 1):
        for k, (dy, a) in enumerate(((-6, -30), (4, 0), (14, 30))):
            x0 = cx + side * 16 * s
            y0 = cy + dy * s
            x1 = x0 + side * 14 * s * math.cos(math.radians(a))
            y1 = y0 + 14 * s * math.sin(math.radians(a)) + 4 * s
            _ink_line(ctx, [(x0, y0), (x1, y1), (x1 + side * 3 * s, y1 + 5 * s)], width=3.2 * s)
    for side in (-1, 1):
        _ink_line(ctx, [(cx + side * 5 * s, cy - 20 * s), (cx + side * 9 * s, cy - 32 * s),
                        (cx + side * 15 * s, cy - 34 * s)], width=2.4 * s)
    head = Shape.ellipse(cx, cy - 16 * s, 12 * s, 9 * s)
    _solid(ctx, head, "dusk_violet", ow=2.4, highlight=None)
    shell = Shape.ellipse(cx, cy + 4 * s, 21 * s, 19 * s)
    fill = _solid(ctx, shell, [(0, "teal"), (0.5, "teal_dark"), (1, "teal_deep")], ow=2.6,
                  highlight="teal_light")
    _ink_line(ctx, [(cx, cy - 14 * s), (cx, cy + 22 * s)], width=2.2)
    for side in (-1, 1):
        draw.paint_mask(ctx, "gold", draw.mask_of(
            ctx, Shape.circle(cx + side * 9 * s, cy + 6 * s, 3.2 * s)) * fill)
    if beaten:
        for ex in (-5, 5):
            _ink_line(ctx, [(cx + ex * s - 2.5, cy - 18 * s), (cx + ex * s + 2.5, cy - 14 * s)],
                      width=1.8, colour="bone")
            _ink_line(ctx, [(cx + ex * s + 2.5, cy - 18 * s), (cx + ex * s - 2.5, cy - 14 * s)],
                      width=1.8, colour="bone")
    else:
        for ex in (-5, 5):
            draw.paint_mask(ctx, "gold_light", draw.mask_of(
                ctx, Shape.circle(cx + ex * s, cy - 17 * s, 2.4 * s)))


def puff(ctx, cx, cy, s=1.0):
    """A beaten enemy's puff of smoke, with stars."""
    blobs = [(0, 0, 15), (-15, 5, 11), (15, 5, 11), (-8, -11, 11), (9, -10, 10), (0, 9, 11)]
    cloud = Shape.union(*[Shape.circle(cx + x * s, cy + y * s, r * s) for x, y, r in blobs])
    _solid(ctx, cloud, [(0, "bone"), (0.6, "bone"), (1, "bone_shade")], ow=2.4)
    for x, y, r in ((-24, -16, 6), (24, -18, 5), (28, 10, 4)):
        sparkle(ctx, cx + x * s, cy + y * s, r * s)


def beaten(ctx, cx, cy, s=1.0, kind="beetle"):
    """A beaten enemy: a puff of smoke with the enemy, eyes crossed, tumbling in front."""
    puff(ctx, cx + 6 * s, cy - 14 * s, 0.95 * s)
    if kind == "beetle":
        beetle(ctx, cx - 8 * s, cy + 10 * s, 0.62 * s, beaten=True)
    else:
        newt(ctx, cx - 4 * s, cy + 14 * s, 0.6 * s, beaten=True)


def shot(ctx, x0, y0, x1, y1):
    """A shot flying from (x0, y0) to its head at (x1, y1): a tapering streak of warm light
    behind a little gold star."""
    d = math.hypot(x1 - x0, y1 - y0)
    ux, uy = (x1 - x0) / d, (y1 - y0) / d
    nx, ny = -uy, ux
    streak = Shape.polygon([(x0, y0), (x1 + nx * 5, y1 + ny * 5), (x1 - nx * 5, y1 - ny * 5)])
    m = draw.mask_of(ctx, streak)
    draw.paint_mask(ctx, "glow_warm", np.clip(soft(m, 4.0) * 1.2, 0, 1) * 0.8)
    draw.paint_mask(ctx, "gold_light", m * 0.8)
    star = Shape.star4(x1, y1, 10.0, waist=0.32).rotated(math.atan2(uy, ux) + math.pi / 4,
                                                          (x1, y1))
    _glow(ctx, star, "glow_warm", 9.0, strength=1.6, grow=2.0)
    _solid(ctx, star, [(0, "white_glint"), (1, "gold")], ow=1.6, highlight=None)


def meter(ctx, x, y, w, h, frac, fill, caption=None, ghost=None):
    """A bar meter, (x, y) its top-left; ghost shows where it rose from."""
    frame = Shape.rounded_rect(x, y, w, h, h / 2.0)
    draw.paint_mask(ctx, "ink", draw.mask_of(ctx, frame, grow=2.2))
    inside = draw.mask_of(ctx, frame)
    draw.paint_mask(ctx, palette.mix("ink_soft", "bone_lip", 0.4), inside)
    if ghost is not None and ghost > 0:
        g = Shape.rounded_rect(x, y, max(h, w * ghost), h, h / 2.0)
        draw.paint_mask(ctx, "bone_lip", draw.mask_of(ctx, g) * inside)
    if frac > 0:
        bar = Shape.rounded_rect(x, y, max(h, w * frac), h, h / 2.0)
        bm = draw.mask_of(ctx, bar) * inside
        draw.paint_mask(ctx, draw.vertical_gradient(y, y + h, fill), bm)
        band = Shape.rounded_rect(x + h * 0.4, y + h * 0.18, max(1, w * frac - h * 0.8),
                                  h * 0.22, h * 0.11)
        draw.paint_mask(ctx, "white_glint", draw.mask_of(ctx, band) * bm * 0.6)
    if caption:
        label(ctx, caption, x - 10, y + h / 2.0 + 7.5, size=20.0, anchor="right",
              font=draw.SANS_CONDENSED_BOLD, colour="ink")


LIFE_FILL = [(0, palette.mix("rose", "peach_light", 0.4)), (0.5, "rose"), (1, "rose_dark")]
EXP_FILL = [(0, "gold_light"), (0.5, "gold"), (1, "amber")]

HUD_CAPTION = Look(fill=[(0, "bone"), (0.6, "bone"), (1, "bone_shade")], outline_width=2.0,
                   highlight_offset=(0.8, 1.0), shadow=(0.0, 1.5), shadow_alpha=0.5)
LOVE_DIGITS = Look(fill=[(0, "peach_light"), (0.4, "peach"), (1, "rose")], outline_width=2.5,
                   highlight_offset=(1.0, 1.3), glow="glow_warm", glow_radius=5.0,
                   glow_strength=1.4, embolden=(0.8, 0.3), shadow=(0.0, 1.5),
                   shadow_alpha=0.35)


def love_plaque(ctx, cx, cy, number, w=170, h=56, seed=3):
    """The love number as the game shows it at the bottom of the screen, on a small board."""
    draw.wood_board(ctx, cx - w / 2.0, cy - h / 2.0, w, h, radius=14, seed=seed, outline=2.5,
                    pegs=False)
    cap = scenery.line_of_text("LOVE", draw.SANS_CONDENSED_BOLD, 13.0, cx - w / 2.0 + 16,
                               cy + 14, anchor="left", tracking=1.0)
    draw.paint(ctx, cap, HUD_CAPTION)
    digits = scenery.line_of_text(str(number), draw.SANS_BOLD, 28.0, cx + w / 2.0 - 16,
                                  cy + 14, anchor="right", tracking=1.5)
    draw.paint(ctx, digits, LOVE_DIGITS)


def badge(ctx, cx, cy, text, r=20.0, fill=None, size=22.0):
    """A round bone badge with lettering: step numbers, x16."""
    disc = Shape.circle(cx, cy, r)
    _solid(ctx, disc, fill or [(0, "gold_light"), (1, "gold")], ow=2.4)
    shape = scenery.line_of_text(text, draw.SERIF_BOLD, size * 0.73, cx, cy + size * 0.365)
    draw.paint_mask(ctx, "ink", draw.mask_of(ctx, shape))


def clock_ring(ctx, cx, cy, r, frac, text=None, fill="peach"):
    """A round timer filling clockwise from the top: frac of it done."""
    disc = Shape.circle(cx, cy, r)
    _solid(ctx, disc, BONE_FILL, ow=2.4, highlight=None)
    if frac > 0:
        wedge = _path(lambda c: (c.move_to(cx, cy),
                                 c.arc(cx, cy, r - 4, -math.pi / 2,
                                       -math.pi / 2 + 2 * math.pi * frac),
                                 c.close_path()))
        draw.paint_mask(ctx, fill, draw.mask_of(ctx, wedge) * 0.9)
    ctx.save()
    draw.set_colour(ctx, "ink_soft")
    ctx.set_line_width(1.6)
    for k in range(12):
        a = 2 * math.pi * k / 12
        ctx.move_to(cx + math.cos(a) * (r - 1), cy + math.sin(a) * (r - 1))
        ctx.line_to(cx + math.cos(a) * (r - 5), cy + math.sin(a) * (r - 5))
    ctx.stroke()
    ctx.restore()
    if text:
        label(ctx, text, cx, cy + 7.5, size=20.0, colour="ink")


def screen_frame(ctx, x, y, w, h):
    """A little game screen: the hill at dusk in a rounded frame."""
    box = Shape.rounded_rect(x, y, w, h, 12)
    m = draw.mask_of(ctx, box)
    draw.paint_mask(ctx, "ink", draw.mask_of(ctx, box, grow=3.0))
    draw.paint_mask(ctx, draw.vertical_gradient(y, y + h, [
        (0, palette.mix("teal", "teal_light", 0.5)), (0.55, palette.mix("teal_light", "bone",
                                                                        0.5)),
        (1, "peach_light")]), m)
    hill = _path(lambda c: (c.move_to(x - 4, y + h * 0.72),
                            c.curve_to(x + w * 0.3, y + h * 0.52, x + w * 0.7, y + h * 0.6,
                                       x + w + 4, y + h * 0.68),
                            c.line_to(x + w + 4, y + h + 4), c.line_to(x - 4, y + h + 4),
                            c.close_path()))
    hm = draw.mask_of(ctx, hill) * m
    draw.paint_mask(ctx, draw.vertical_gradient(y + h * 0.5, y + h, [
        (0, "moss_light"), (1, "moss")]), hm)
    draw.paint_mask(ctx, "white_glint", soft(scenery.rim(hm, 0, -2), 0.6) * 0.6)
    return m


def spoon(ctx, x, y, s=1.0):
    """The game's pointer, the bone spoon, its tip at (x, y)."""
    surface, sctx = draw.canvas(64, 64)
    kit.draw_spoon(sctx)
    _stamp(ctx, surface, x, y, kit.HOT_SPOT, s)


def aura(ctx, cx, cy, rx, ry, strength=1.0):
    """The warm ring of love round friends who stay close."""
    ring = Shape.ellipse(cx, cy, rx, ry)
    m = draw.mask_of(ctx, ring)
    draw.paint_mask(ctx, "glow_warm", np.clip(soft(m, 18.0) * 0.8 * strength, 0, 1))
    edge = np.clip(draw.mask_of(ctx, ring, grow=2.0) - draw.mask_of(
        ctx, Shape.ellipse(cx, cy, rx - 2, ry - 2)), 0, 1)
    draw.paint_mask(ctx, "peach", soft(edge, 1.0) * 0.8 * strength)


def padlock(ctx, cx, cy, open_=False):
    """A padlock, shackle up and swung open when open_."""
    ctx.save()
    if open_:
        pts = [(cx - 11, cy - 4), (cx - 11, cy - 28), (cx + 14, cy - 40), (cx + 16, cy - 20)]
    else:
        pts = [(cx - 11, cy - 4), (cx - 11, cy - 30), (cx + 11, cy - 30), (cx + 11, cy - 4)]
    draw.set_colour(ctx, "ink")
    ctx.set_line_width(10.0)
    ctx.move_to(*pts[0])
    ctx.curve_to(*pts[1], *pts[2], *pts[3])
    ctx.stroke()
    draw.set_colour(ctx, "bone_lip")
    ctx.set_line_width(5.0)
    ctx.move_to(*pts[0])
    ctx.curve_to(*pts[1], *pts[2], *pts[3])
    ctx.stroke()
    ctx.restore()
    body = Shape.rounded_rect(cx - 19, cy - 8, 38, 32, 7)
    _solid(ctx, body, [(0, "gold_light"), (0.5, "gold"), (1, "amber")], ow=2.6)
    hole = Shape.union(Shape.circle(cx, cy + 4, 4.0),
                       Shape.polygon([(cx - 2.4, cy + 5), (cx + 2.4, cy + 5), (cx + 3, cy + 14),
                                      (cx - 3, cy + 14)]))
    draw.paint_mask(ctx, "ink", draw.mask_of(ctx, hole))


@functools.lru_cache(maxsize=None)
def _giant():
    return story.giant_frame(0)  # eyes shut: beaten


def giant(ctx, x, y, scale=0.3):
    """The fen giant from the story, (x, y) the middle of its waterline."""
    _stamp(ctx, _giant(), x, y, (320.0, story.WATERLINE), scale)


def banner(ctx, cx, cy, text, w=150, h=40):
    """A small rose ribbon with lettering: CLEAR!"""
    tails = []
    for side in (-1, 1):
        x0 = cx + side * (w / 2.0 - 8)
        x1 = cx + side * (w / 2.0 + 18)
        tails.append(Shape.polygon([(x0, cy - h / 2.0 + 8), (x1, cy - h / 2.0 + 8),
                                    (x1 - side * 9, cy + 6), (x1, cy + h / 2.0 + 6),
                                    (x0, cy + h / 2.0 + 6)]))
    _solid(ctx, Shape.union(*tails), [(0, "rose"), (1, "rose_dark")], ow=2.4, highlight=None)
    band = Shape.rounded_rect(cx - w / 2.0, cy - h / 2.0, w, h, 6)
    _solid(ctx, band, [(0, palette.mix("rose", "peach_light", 0.4)), (0.5, "rose"),
                       (1, "rose_dark")], ow=2.6)
    shape = scenery.line_of_text(text, draw.SERIF_BOLD, 17.0, cx, cy + 8.5, tracking=1.0)
    draw.paint(ctx, shape, Look(fill=BONE_FILL, outline_width=2.0, highlight=None))


# ---------------------------------------------------------------------------------------------
# The pages, one lesson each


def page_friends(ctx):
    """1: you steer both at once, Vorsk by the mouse and Tavik by the keys; neither aims."""
    mouse(ctx, 112, 236, 1.0)
    label(ctx, "mouse", 112, 320)
    arrow(ctx, (150, 200), (176, 156), (208, 142), (246, 150), fill="teal_light")
    vorsk(ctx, 304, 196, 0.78, frame=1)
    label(ctx, "Vorsk", 300, 296, colour="teal_dark")
    # The keys stand well inside the paper: the turn chevron sits at its right edge.
    bottom = key_cluster(ctx, 652, 176, ("W", "A", "S", "D"))
    label(ctx, "keys", 652, bottom + 30)
    arrow(ctx, (600, 212), (582, 184), (562, 178), (540, 196),
          fill=palette.mix("moss_light", "bone", 0.3))
    tavik(ctx, 478, 342, 0.74, frame=2)
    label(ctx, "Tavik", 486, 374, colour="moss_dark")
    # Between them a newt; both weapons fire at it on their own.
    newt(ctx, 404, 126, 0.8, flip=True)
    weapon_item(ctx, 346, 230, 0.5)
    weapon_item(ctx, 540, 242, 0.5)
    shot(ctx, 354, 212, 376, 156)
    shot(ctx, 530, 226, 438, 150)


def page_pointer(ctx):
    """2: Vorsk flies after the pointer; off the screen it gets hurt."""
    mouse(ctx, 102, 240, 0.82)
    for side in (-1, 1):
        x = 102 + side * 44
        arrow(ctx, (x, 296), (x + side * 8, 296), (x + side * 14, 296), (x + side * 24, 296),
              width=6, head=9, fill="bone")
        y = 233 + side * 61
        arrow(ctx, (102, y), (102, y + side * 6), (102, y + side * 11), (102, y + side * 19),
              width=6, head=9, fill="bone")
    label(ctx, "move", 102, 352)
    screen_frame(ctx, 196, 108, 372, 260)
    dotted(ctx, (236, 318), (270, 300), (300, 270), (356, 250), count=7, r0=2.0, r1=4.5)
    vorsk(ctx, 392, 232, 0.62, frame=2)
    arrow(ctx, (430, 206), (448, 192), (466, 182), (484, 178), width=6, head=9,
          fill="teal_light")
    spoon(ctx, 500, 164, 1.3)
    label(ctx, "pointer", 526, 146, anchor="left", colour="ink")
    # Outside the screen: hurt.
    dotted(ctx, (520, 300), (560, 296), (596, 282), (620, 262), count=6, r0=2.0, r1=4.0,
           colour="peach_light")
    vorsk(ctx, 668, 238, 0.5, frame=5, alpha=0.75)
    for x, y, r in ((630, 196, 9), (708, 206, 7), (690, 278, 6)):
        burst = Shape.star4(x, y, r, waist=0.3).rotated(math.radians(20), (x, y))
        _solid(ctx, burst, [(0, "gold_light"), (1, "rose")], ow=1.6, highlight=None)
    label(ctx, "ouch!", 668, 176, colour="rose_dark")
    label(ctx, "off screen:", 668, 320, colour="rose_dark", size=20.0)
    label(ctx, "hurt", 668, 344, colour="rose_dark", size=20.0)


def page_keys(ctx):
    """3: Tavik walks with W A S D, the arrow keys or the keypad's 8 4 6 2."""
    cx, feet = 136, 326
    tavik(ctx, cx, feet, 0.66, frame=1)
    green = palette.mix("moss_light", "bone", 0.3)
    mid = feet - 70
    for (x0, y0), (x1, y1) in (((cx - 64, mid), (cx - 96, mid)), ((cx + 70, mid), (cx + 102, mid)),
                               ((cx, feet - 148), (cx, feet - 184)),
                               ((cx + 2, feet + 8), (cx + 2, feet + 44))):
        arrow(ctx, (x0, y0), ((2 * x0 + x1) / 3, (2 * y0 + y1) / 3),
              ((x0 + 2 * x1) / 3, (y0 + 2 * y1) / 3), (x1, y1), width=8, head=11, fill=green)
    top = 146
    key_cluster(ctx, 322, top + 26, ("W", "A", "S", "D"))
    key_cluster(ctx, 498, top + 26, ("up", "left", "down", "right"))
    key_cluster(ctx, 668, top, ("8", "4", "2", "6"), layout="cross")
    for x, text in ((322, "W A S D"), (498, "or arrows"), (668, "or keypad")):
        label(ctx, text, x, 340)


def divider(ctx, x):
    """A dotted line down the illustration between two halves of a lesson."""
    ctx.save()
    draw.set_colour(ctx, palette.mix("ink_faint", "cream_shade", 0.3))
    ctx.set_line_width(2.0)
    ctx.set_dash([2.0, 8.0])
    ctx.move_to(x, 110)
    ctx.line_to(x, 376)
    ctx.stroke()
    ctx.restore()


def _step_arrow(ctx, x, y):
    arrow(ctx, (x - 14, y), (x - 4, y), (x + 4, y), (x + 14, y), width=6, head=10,
          fill="bone")


def page_weapons(ctx):
    """4: enemies drop weapons; walk or fly over one; each friend carries one that fires by
    itself at enemies in range."""
    # 1: a beaten beetle drops a weapon.
    badge(ctx, 74, 120, "1")
    beaten(ctx, 144, 180, 1.35)
    dotted(ctx, (176, 214), (182, 234), (184, 250), (184, 262), count=4, r0=1.8, r1=3.2,
           colour="gold_light")
    weapon_item(ctx, 184, 296, 1.0)
    label(ctx, "dropped!", 150, 360)
    _step_arrow(ctx, 262, 240)
    # 2: walk or fly over it.
    badge(ctx, 300, 120, "2")
    speed_lines(ctx, 306, 300)
    tavik(ctx, 356, 352, 0.56, frame=3)
    weapon_item(ctx, 434, 330, 0.85)
    weapon_item(ctx, 456, 156, 0.85)
    dotted(ctx, (332, 196), (360, 180), (388, 178), (404, 180), count=5, r0=2.0, r1=3.5)
    vorsk(ctx, 410, 176, 0.46, frame=1)
    _step_arrow(ctx, 500, 240)
    # 3: it fires by itself at enemies in range.
    badge(ctx, 536, 120, "3")
    ring = Shape.ellipse(626, 262, 98, 86)
    ctx.save()
    draw.set_colour(ctx, "amber", 0.8)
    ctx.set_line_width(2.5)
    ctx.set_dash([9.0, 7.0])
    ring.emit(ctx)
    ctx.stroke()
    ctx.restore()
    tavik(ctx, 606, 330, 0.52, frame=0)
    weapon_item(ctx, 568, 222, 0.5)
    newt(ctx, 680, 200, 0.6, flip=True)
    shot(ctx, 582, 212, 648, 198)
    beetle(ctx, 738, 352, 0.5)
    label(ctx, "in range", 626, 158, colour="amber")


def page_food(ctx):
    """5: enemies drop food; touch it to eat it and gain love points."""
    beaten(ctx, 112, 156, 1.0, kind="newt")
    dotted(ctx, (104, 196), (100, 210), (96, 222), (96, 232), count=3, r0=1.8, r1=3.0,
           colour="peach_light")
    berries(ctx, 96, 262, 1.15)
    mushroom(ctx, 168, 300, 1.1)
    label(ctx, "food", 132, 350)
    # Tavik and Vorsk eat; hearts rise.
    tavik(ctx, 272, 352, 0.6, frame=4)
    berries(ctx, 336, 330, 0.8)
    vorsk(ctx, 364, 170, 0.54, frame=3)
    mushroom(ctx, 418, 210, 0.75)
    for x, y, s in ((330, 270, 0.8), (356, 236, 1.0), (386, 200, 0.7), (430, 150, 0.9),
                    (452, 118, 0.7)):
        heart(ctx, x, y, s)
    label(ctx, "yum!", 300, 218, colour="rose_dark")
    arrow(ctx, (446, 246), (476, 266), (502, 286), (526, 298), fill="peach")
    # The love number at the bottom of a little screen.
    screen_frame(ctx, 538, 118, 204, 236)
    love_plaque(ctx, 640, 318, 128, w=178, h=48)
    for x, y, s in ((604, 258, 0.7), (642, 238, 0.9), (682, 262, 0.6)):
        heart(ctx, x, y, s)
    label(ctx, "love points", 640, 384, colour="rose_dark")


def page_heal(ctx):
    """6: while hurt, staying close turns love points into healing for both; closer is
    faster."""
    # Far apart: slow.
    tavik(ctx, 112, 330, 0.56, frame=0)
    vorsk(ctx, 300, 160, 0.5, frame=2, flip=True)
    ctx.save()
    draw.set_colour(ctx, "ink_faint", 0.8)
    ctx.set_line_width(2.5)
    ctx.set_dash([6.0, 7.0])
    ctx.move_to(150, 246)
    ctx.line_to(268, 182)
    ctx.stroke()
    ctx.restore()
    heart(ctx, 210, 232, 0.6)
    label(ctx, "far: slow", 200, 114, colour="ink")
    meter(ctx, 180, 346, 150, 16, 0.36, LIFE_FILL, caption="LIFE", ghost=0.3)
    # The divider.
    divider(ctx, 392)
    # Close together: fast.
    aura(ctx, 570, 262, 120, 88, 1.0)
    tavik(ctx, 540, 334, 0.6, frame=0)
    vorsk(ctx, 622, 230, 0.52, frame=2, flip=True)
    for x, y, s in ((506, 176, 0.8), (580, 148, 1.0), (660, 170, 0.75), (700, 262, 0.7),
                    (470, 254, 0.65), (620, 318, 0.6)):
        heart(ctx, x, y, s)
    label(ctx, "close: fast!", 580, 114, colour="rose_dark")
    meter(ctx, 560, 346, 150, 16, 0.86, LIFE_FILL, caption="LIFE", ghost=0.3)


def page_charge(ctx):
    """7: hold the left mouse button or Shift/Q/Z to turn love points into weapon
    experience; weapons level up."""
    mouse(ctx, 92, 172, 0.78, lit="left")
    press_marks(ctx, 76, 128, 18, 200, 260)
    label(ctx, "hold", 92, 246, colour="amber")
    arrow(ctx, (134, 176), (150, 176), (166, 176), (184, 176), width=6, head=10,
          fill="teal_light")
    vorsk(ctx, 232, 178, 0.5, frame=1)
    weapon_item(ctx, 284, 150, 0.55, shine=True)
    sparkle(ctx, 300, 122, 5)
    for x, w, text in ((46, 72, "Shift"), (124, 46, "Q"), (176, 46, "Z")):
        keycap(ctx, x, 288, w, 46, text, lit=True, size=20.0 if len(text) > 1 else 22.0)
    label(ctx, "hold", 124, 366, colour="amber")
    arrow(ctx, (230, 312), (246, 312), (262, 312), (280, 312), width=6, head=10,
          fill=palette.mix("moss_light", "bone", 0.3))
    tavik(ctx, 322, 368, 0.48, frame=0)
    weapon_item(ctx, 366, 284, 0.55, shine=True)
    sparkle(ctx, 384, 256, 5)
    divider(ctx, 400)
    # Love becomes experience...
    for x, y, s in ((440, 164, 0.9), (466, 196, 0.7), (432, 210, 0.6)):
        heart(ctx, x, y, s)
    arrow(ctx, (484, 186), (498, 186), (512, 186), (526, 186), width=7, head=11, fill="gold")
    weapon_item(ctx, 572, 180, 1.0)
    meter(ctx, 620, 172, 110, 16, 0.7, EXP_FILL)
    label(ctx, "EXP", 676, 162, colour="ink", font=draw.SANS_CONDENSED_BOLD, size=20.0)
    # ... and the weapon levels up.
    for x, s, lv in ((456, 0.7, "Lv 1"), (572, 0.95, "Lv 2"), (696, 1.2, "Lv 3")):
        weapon_item(ctx, x, 300, s, shine=lv == "Lv 3")
        label(ctx, lv, x, 370, colour="ink")
    for x in (514, 632):
        _step_arrow(ctx, x, 300)
    for x, y, r in ((730, 262, 7), (662, 256, 5), (740, 326, 5)):
        sparkle(ctx, x, y, r)


def page_drop(ctx):
    """8: hold the right mouse button or Space/E/X for one second to drop the weapon."""
    mouse(ctx, 76, 172, 0.78, lit="right")
    press_marks(ctx, 92, 128, 18, 280, 340)
    clock_ring(ctx, 160, 150, 24, 0.75, None)
    label(ctx, "1 second", 160, 204, colour="amber", size=20.0)
    arrow(ctx, (200, 176), (214, 176), (228, 176), (244, 176), width=6, head=10,
          fill="teal_light")
    vorsk(ctx, 296, 160, 0.5, frame=1)
    dotted(ctx, (318, 196), (326, 212), (330, 226), (330, 236), count=4, r0=1.8, r1=3.0,
           colour="teal_light")
    weapon_item(ctx, 330, 262, 0.7)
    for x, w, text in ((28, 88, "Space"), (122, 46, "E"), (174, 46, "X")):
        keycap(ctx, x, 294, w, 46, text, lit=True, size=20.0 if len(text) > 1 else 22.0)
    clock_ring(ctx, 252, 318, 24, 0.75, None)
    label(ctx, "1 second", 252, 372, colour="amber", size=20.0)
    arrow(ctx, (286, 318), (298, 318), (310, 318), (322, 318), width=6, head=10,
          fill=palette.mix("moss_light", "bone", 0.3))
    tavik(ctx, 374, 378, 0.46, frame=0)
    weapon_item(ctx, 430, 364, 0.6)
    # A better one waits.
    divider(ctx, 478)
    weapon_item(ctx, 626, 236, 1.7, kind="wand", shine=True)
    for x, y, r in ((568, 168, 9), (690, 176, 7), (700, 300, 6), (556, 292, 5)):
        sparkle(ctx, x, y, r)
    label(ctx, "room for", 626, 322, colour="ink")
    label(ctx, "a better one!", 626, 350, colour="ink")


def hourglass(ctx, cx, cy, s=1.0):
    glass = _path(lambda c: (
        c.move_to(cx - 14 * s, cy - 22 * s), c.line_to(cx + 14 * s, cy - 22 * s),
        c.curve_to(cx + 14 * s, cy - 8 * s, cx + 3 * s, cy - 4 * s, cx + 3 * s, cy),
        c.curve_to(cx + 3 * s, cy + 4 * s, cx + 14 * s, cy + 8 * s, cx + 14 * s, cy + 22 * s),
        c.line_to(cx - 14 * s, cy + 22 * s),
        c.curve_to(cx - 14 * s, cy + 8 * s, cx - 3 * s, cy + 4 * s, cx - 3 * s, cy),
        c.curve_to(cx - 3 * s, cy - 4 * s, cx - 14 * s, cy - 8 * s, cx - 14 * s, cy - 22 * s),
        c.close_path()))
    m = _solid(ctx, glass, [(0, "white_glint"), (1, palette.mix("spirit_glow", "teal_light",
                                                                0.5))], ow=2.2)
    sand = Shape.union(
        Shape.polygon([(cx - 13 * s, cy + 22 * s), (cx + 13 * s, cy + 22 * s),
                       (cx + 8 * s, cy + 12 * s), (cx - 8 * s, cy + 12 * s)]),
        Shape.polygon([(cx - 6 * s, cy - 10 * s), (cx + 6 * s, cy - 10 * s), (cx, cy)]))
    draw.paint_mask(ctx, "gold", draw.mask_of(ctx, sand) * m)
    for y in (cy - 24 * s, cy + 24 * s):
        _solid(ctx, Shape.rounded_rect(cx - 19 * s, y - 4 * s, 38 * s, 8 * s, 3 * s),
               [(0, "wood_light"), (1, "wood_dark")], ow=2.2)


RATE_BARS = [0.2, 0.34, 0.49, 0.64, 0.81, 1.0]


def page_rate(ctx):
    """9: quick defeats one after another raise the multiplier up to x16; waiting lets it
    fall back."""
    base, tallest = 372, 170
    for k, h in enumerate(RATE_BARS):
        x = 92 + k * 70
        top = base - tallest * h
        col = palette.mix("gold_light", "rose", k / (len(RATE_BARS) - 1.0))
        bar = Shape.rounded_rect(x - 23, top, 46, base - top, 8)
        _solid(ctx, bar, [(0, palette.mix(col, "bone", 0.3)), (1, col)], ow=2.5)
        puff(ctx, x, top - 24, 0.55)
    label(ctx, "x1", 92, 366, colour="ink", size=22.0)
    ctx.save()
    draw.set_colour(ctx, "ink")
    ctx.set_line_width(3.0)
    ctx.move_to(54, base + 2)
    ctx.line_to(500, base + 2)
    ctx.stroke()
    ctx.restore()
    arrow(ctx, (62, 262), (170, 226), (300, 168), (404, 124), width=8, head=13, fill="gold",
          glow="glow_warm")
    badge(ctx, 446, 122, "x16", r=30, fill=[(0, "gold_light"), (0.5, "gold"), (1, "amber")],
          size=24.0)
    sparkle(ctx, 484, 94, 8)
    label(ctx, "quick!", 178, 186, colour="amber")
    # Too slow: it falls back.
    divider(ctx, 540)
    hourglass(ctx, 616, 172, 1.3)
    label(ctx, "too slow...", 626, 254, colour="ink")
    arrow(ctx, (674, 138), (722, 180), (728, 250), (708, 300), width=8, head=12,
          fill="bone_lip")
    badge(ctx, 690, 336, "x1", r=24, fill=BONE_FILL, size=22.0)


def page_clear(ctx):
    """10: Tavik must survive; a fallen Vorsk returns, sooner with love points; beat the
    enemies or the giant to clear a stage and open new ones."""
    # The rules for the friends, left of the line.
    tavik(ctx, 124, 306, 0.6, frame=0, look=True)
    heart(ctx, 168, 142, 1.1)
    sparkle(ctx, 70, 164, 6)
    label(ctx, "Tavik must", 122, 338, colour="moss_dark", size=20.0)
    label(ctx, "survive", 122, 362, colour="moss_dark", size=20.0)
    vorsk(ctx, 296, 160, 0.5, frame=1, alpha=0.45)
    clock_ring(ctx, 296, 256, 26, 0.6, None, fill="teal_light")
    arrow(ctx, (254, 244), (236, 204), (246, 154), (262, 140), width=6, head=9,
          fill="teal_light")
    heart(ctx, 338, 240, 0.65)
    label(ctx, "Vorsk comes", 296, 314, colour="teal_dark", size=20.0)
    label(ctx, "back", 296, 338, colour="teal_dark", size=20.0)
    divider(ctx, 384)
    # Beat them all, then a new stage opens.
    pool = Shape.ellipse(494, 300, 104, 13)
    _solid(ctx, pool, [(0, "teal_light"), (1, "teal")], ow=2.2, highlight=None)
    giant(ctx, 494, 298, 0.3)
    for x, y, r in ((410, 196, 7), (584, 180, 8), (574, 250, 5)):
        sparkle(ctx, x, y, r)
    banner(ctx, 494, 136, "CLEAR!", w=132)
    label(ctx, "beat them", 494, 348, colour="ink")
    _step_arrow(ctx, 610, 250)
    padlock(ctx, 680, 246, open_=True)
    for x, y, r in ((646, 184, 8), (720, 204, 6), (716, 290, 5)):
        sparkle(ctx, x, y, r)
    label(ctx, "new stage!", 678, 348, colour="ink")


PAGES = [
    ("Two friends, one journey", page_friends, [
        "You steer both friends at once:",
        "^Vorsk^ with the *mouse*, %Tavik% with the *keys*.",
        "Neither needs aiming: each weapon fires by itself."]),
    ("Vorsk follows your pointer", page_pointer, [
        "Move the *mouse* and ^Vorsk^ flies after the pointer.",
        "Keep ^Vorsk^ on the screen: outside it, ^Vorsk^ gets hurt."]),
    ("Tavik walks with the keys", page_keys, [
        "Walk %Tavik% with *W A S D*, the *arrow keys*",
        "or the keypad's *8 4 6 2*."]),
    ("Weapons", page_weapons, [
        "Beaten enemies sometimes drop weapons.",
        "Walk %Tavik% or fly ^Vorsk^ over one to pick it up.",
        "Each carries one: it fires by itself at enemies in range."]),
    ("Food and love points", page_food, [
        "Enemies drop food: touch it to eat it and gain",
        "~love points~, the number at the bottom of the screen."]),
    ("Stay close to heal", page_heal, [
        "While a friend is hurt, stay close together:",
        "~love points~ heal you both. The closer, the faster."]),
    ("Charge your weapons", page_charge, [
        "Hold the *left mouse button* (^Vorsk^) or *Shift*, *Q*, *Z* (%Tavik%)",
        "to turn ~love points~ into weapon experience.",
        "Weapons level up and grow stronger."]),
    ("Drop a weapon", page_drop, [
        "Hold the *right mouse button* (^Vorsk^) or *Space*, *E*, *X* (%Tavik%)",
        "for one second to drop the weapon you carry",
        "and make room for a better one."]),
    ("The increase rate", page_rate, [
        "Beat enemies quickly, one after another,",
        "and your score multiplier climbs up to *x16*.",
        "Wait too long and it falls back."]),
    ("Clearing a stage", page_clear, [
        "Beat a stage's enemies, or its giant, to clear it.",
        "%Tavik% must survive. A fallen ^Vorsk^ comes back after a while,",
        "sooner with ~love points~. Clear stages to unlock new ones."]),
]


def page(index):
    heading, draw_art, lines = PAGES[index]
    surface, ctx = page_base(index, heading, seed=910 + index)
    draw_art(ctx)
    page_text(ctx, lines)
    return finish_page(surface)


# ---------------------------------------------------------------------------------------------
# The logo letters, the page dots and the Back button

# The same lettering as the stage select's spreading logo, so the menus read as one book:
# bone Serif Bold with a thick ink outline and a soft warm glow, the initial in gold, each
# letter tipped a little as if set by hand.
LOGO = Look(fill=[(0, "bone"), (0.55, "bone"), (1, "bone_shade")], outline="ink",
            outline_width=3.5, highlight="white_glint", highlight_offset=(1.2, 1.5),
            glow="glow_warm", glow_radius=6.0, glow_strength=0.9, shadow=(0.0, 2.5),
            shadow_alpha=0.45, embolden=(0.6, 0.3))
LOGO_INITIAL = LOGO.but(fill=[(0, "gold_light"), (0.5, "gold"), (1, "peach")])
LOGO_CAP = 38.0
LOGO_TILTS = (-4, 3, -2, 4, -3)  # degrees, letter by letter


def logo_cells():
    """One cell per letter of TUTORIAL, each drawn centred; the letters share one cap
    height and baseline, so spread 49 px apart they read as one word."""
    cw, ch = LOGO_CELL
    cells = []
    for i, letter in enumerate(LOGO_TEXT):
        surface, ctx = draw.canvas(cw, ch)
        size = LOGO_CAP * (1.12 if i == 0 else 1.0)
        shape = draw.caption_shape(letter, draw.SERIF_BOLD, size, cw / 2.0,
                                   ch / 2.0 + size / 2.0 - 1, anchor="centre")
        shape = shape.rotated(math.radians(LOGO_TILTS[i % len(LOGO_TILTS)]),
                              (cw / 2.0, ch / 2.0))
        draw.paint(ctx, shape, LOGO_INITIAL if i == 0 else LOGO)
        cells.append(scenery.fade_edges(surface, 2.0))
    return cells


def dot_cells():
    """Cell 0: another page, a small hollow bone ring; cell 1: the page shown, a glowing
    peach dot. Both centred."""
    c = DOT_CELL / 2.0
    other, ctx = draw.canvas(DOT_CELL, DOT_CELL)
    ring = _path(lambda k: (k.arc(c, c, 7.5, 0, 2 * math.pi), k.close_path(),
                            k.new_sub_path(), k.arc_negative(c, c, 4.4, 2 * math.pi, 0),
                            k.close_path()))
    # Hollow right through: the field shows in the middle.
    draw.paint(ctx, ring, Look(fill=BONE_FILL, outline_width=2.0, highlight=None))
    current, ctx = draw.canvas(DOT_CELL, DOT_CELL)
    dot = Shape.circle(c, c, 9.0)
    draw.paint(ctx, dot, Look(fill=[(0, "peach_light"), (0.45, "peach"), (1, "rose")],
                              outline_width=2.0, highlight="white_glint",
                              highlight_offset=(1.0, 1.2), glow="glow_warm", glow_radius=4.5,
                              glow_strength=2.2))
    draw.paint_mask(ctx, "white_glint", soft(draw.mask_of(
        ctx, Shape.ellipse(c - 2.6, c - 3.2, 2.4, 1.6)), 0.6))
    return [scenery.fade_edges(s, 2.0) for s in (other, current)]


HOVER_PULSE = [0.0, 0.3, 0.65, 0.9, 1.0, 0.9, 0.65, 0.3]


def back_button(state, pulse=0.0, flash=0.0):
    """The Back button centred in its frame: state as draw.bone_button; pulse (0..1) swells
    the hover glow; flash rings a warm light round a button just pressed."""
    fw, fh = BUTTON_FRAME
    bw, bh = BUTTON_SIZE
    x, y = (fw - bw) / 2.0, (fh - bh) / 2.0
    surface, ctx = draw.canvas(fw, fh)
    outline = Shape.rounded_rect(x, y, bw, bh, bh * 0.42)
    if state == "hover":
        _glow(ctx, outline, "glow_warm", 10.0 + 6.0 * pulse, strength=0.5 + 0.7 * pulse,
              grow=3.0)
    if flash:
        _glow(ctx, outline, "peach_light", 12.0, strength=1.6 * flash, grow=4.0)
    draw.bone_button(ctx, x, y, bw, bh, state)
    lip = max(2.0, bh * 0.09)
    sink = lip * 0.8 if state == "pressed" else 0.0
    cy = y + sink + (bh - lip) / 2.0
    cap = (bh - lip) * 0.42
    word = draw.caption_shape("Back", draw.SERIF_BOLD, cap, 0, 0)
    ww = word.size()[0]
    aw = 18.0  # the arrow's length
    left = fw / 2.0 - (aw + 9.0 + ww) / 2.0
    word = draw.caption_shape("Back", draw.SERIF_BOLD, cap, left + aw + 9.0, cy + cap / 2.0)
    head = Shape.polygon([(left, cy), (left + 9.0, cy - 7.5), (left + 9.0, cy + 7.5)])
    shaft = Shape.rounded_rect(left + 6.0, cy - 2.6, aw - 6.0, 5.2, 2.0)
    sign = Shape.union(head, shaft)
    ink = "rose_dark" if state == "hover" else "ink"
    for shape, colour in ((sign, ink), (word, "ink")):
        draw.paint_mask(ctx, "white_glint", draw.mask_of(ctx, shape, offset=(0, 1.0)) * 0.8)
        draw.paint_mask(ctx, colour, draw.mask_of(ctx, shape))
    if state == "hover":
        # A twinkle by the arrow, with the glow.
        draw.sparkle(ctx, left - 4.0, cy - 15.0, 3.0 + 3.0 * pulse, alpha=0.35 + 0.65 * pulse)
    return scenery.fade_edges(surface, 3.0)


def widget_text(name, hit, hover_move, push_move, extend):
    """The widget file of a button with main, hover and push looks."""
    lines = ["#DATA", "KIND = 1", "HIT WIDTH = %d" % hit[0], "HIT HEIGHT = %d" % hit[1],
             "#HOVER_MOVE_DIST_DATA", "X = %d" % hover_move[0], "Y = %d" % hover_move[1],
             "#PUSH_MOVE_DIST_DATA", "X = %d" % push_move[0], "Y = %d" % push_move[1],
             "#GRAPHIC_HOVER_EXTEND_RATE_DATA", "SCALE = %g" % extend[0],
             "RATE = %g" % extend[1], "FACTOR = %g" % extend[2],
             "#ANIGRAPHIC_MAINCLICK", name + "_main",
             "#ANIGRAPHIC_MAINCLICK_HOVER", name + "_hover",
             "#ANIGRAPHIC_MAINCLICK_PUSH", name + "_push"]
    return ("\r\n".join(lines) + "\r\n").encode("ascii")


def page_list_text():
    return ("\r\n".join(PAGE_NAMES) + "\r\n").encode("ascii")


def _write_file(out, relpath, data):
    """A text file the game reads, written through out like its pictures."""
    if out.root is None:
        return
    path = os.path.join(out.root, relpath)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)
    out.written.append(relpath)


def build(out):
    """Write the tutorial's pictures, page list and Back button widget through out."""
    for i, name in enumerate(PAGE_NAMES):
        out.plain(name, page(i))
    _write_file(out, PAGE_LIST, page_list_text())

    cw, ch = LOGO_CELL
    cells = logo_cells()
    out.grid("divLogo_Tutorial", draw.assemble(cells, len(cells), cw, ch), len(cells),
             len(cells), 1, cw, ch)
    dots = dot_cells()
    out.grid("pageCheckMark", draw.assemble(dots, 2, DOT_CELL, DOT_CELL), 2, 2, 1, DOT_CELL,
             DOT_CELL)

    fw, fh = BUTTON_FRAME
    out.animation(BUTTON + "_main", back_button("normal"), 1, 1, 1, fw, fh, 60, 4)
    hover = [back_button("hover", p) for p in HOVER_PULSE]
    out.animation(BUTTON + "_hover", draw.assemble(hover, len(hover), fw, fh), len(hover),
                  len(hover), 1, fw, fh, 5, 1)
    push = [back_button("pressed", flash=1.0), back_button("pressed")]
    out.animation(BUTTON + "_push", draw.assemble(push, 2, fw, fh), 2, 2, 1, fw, fh, 4, 4)
    _write_file(out, os.path.join(WIDGET_DIR, BUTTON + ".txt"),
                widget_text(BUTTON, BUTTON_SIZE, (0, -2), (0, 2), (1.06, 0.5, 0.5)))
