"""The stage-title fly-in of the main game: a wooden board sweeps in from the right with the
stage's number and name on it, while the difficulty's plaque sweeps in from the left and comes
to rest on the board's lower right corner.

    mainGame_stageTitle_background  2 cells 640x224, top-left at PANEL when settled: 0 for
                                    both heroes (their heads peek over the board), 1 for one
                                    hero alone (a lone lantern hangs from its corner)
    mainGame_stageTitle             one cell per stage, 480x96, at PANEL + TITLE_OFFSET: the
                                    number above the name, the name kept left of the plaque
    mainGame_stageTitle_difficulty  4 cells 256x96 (Easy, Normal, Hard, Carnival), top-left at
                                    DIFFICULTY_AT when settled

The three are drawn one over the other, additively as well as normally while they fade, over a
dark marsh; the board carries the lettering, the plaque is pale bone so it stands off both the
board and the water. Stage names and difficulty colours are the stage select's (menu_art), so
the two screens name things the same way.
"""

import math

import numpy as np

import draw
import fields
import menu_art
import menu_portraits
import palette
import scenery
import widgets
from draw import Look, Shape
from scenery import soft

BOARD_CELL = (640, 224)
TITLE_CELL = (480, 96)
DIFFICULTY_CELL = (256, 96)
PANEL = (180, 212)  # where the board's cell comes to rest
TITLE_OFFSET = (80, 64)  # the title cell, from the board's cell
DIFFICULTY_AT = (600, 320)  # where the plaque's cell comes to rest

BOARD_BOX = (22, 44, 580, 164)  # the wooden board inside its cell
PLAQUE_BOX = (18, 16, 220, 66)  # the bone plaque inside its cell
# The plaque, seen from the title cell when both have settled: the title keeps its second line
# left of this column (with room for the plaque's outline and shadow).
PLAQUE_LEFT_IN_TITLE = (DIFFICULTY_AT[0] + PLAQUE_BOX[0] - PANEL[0] - TITLE_OFFSET[0] - 8)
TITLE_SECOND_LINE = 42  # title-cell rows from here down hold the stage's name


def _scaled(surface, k):
    w, h = surface.get_width(), surface.get_height()
    out, ctx = draw.canvas(int(math.ceil(w * k)), int(math.ceil(h * k)))
    scenery.paste(ctx, surface, 0, 0, k)
    return out


def board(alone):
    w, h = BOARD_CELL
    surface, ctx = draw.canvas(w, h)
    bx, by, bw, bh = BOARD_BOX
    # A soft dark halo so the board lifts off whatever is behind it.
    halo = soft(draw.mask_of(ctx, Shape.rounded_rect(bx, by, bw, bh, 30), grow=8.0), 14.0)
    draw.paint_mask(ctx, "ink", halo * 0.45)
    if not alone:
        # Both heroes peek over the top edge at the right, looking left at the title.
        k = 0.3
        # (portrait, left, the portrait row of the eyes): eyes about 26 px into the cell.
        for head, x, eyes in ((menu_portraits.vorsk_head(), 478, 192),
                              (menu_portraits.tavik_head(), 404, 160)):
            scenery.paste(ctx, _scaled(head, k), x, 26 - eyes * k)
    draw.wood_board(ctx, bx, by, bw, bh, radius=28, seed=61, planks=2, outline=3.5)
    # A thin inlaid frame of paler wood round the lettering.
    inset = Shape.rounded_rect(bx + 14, by + 14, bw - 28, bh - 28, 18)
    edge = np.clip(draw.mask_of(ctx, inset, grow=1.2) - draw.mask_of(ctx, inset, grow=-0.0),
                   0, 1)
    draw.paint_mask(ctx, palette.mix("wood_light", "cream", 0.3), edge * 0.55)
    # Reed sprigs tucked into the board's left end.
    pen = scenery.MaskPen(w, h)
    for k in range(6):
        scenery.blade(pen.ctx, bx + 18 + k * 3, by + bh - 6, 34 + 10 * (k % 3),
                      -math.pi / 2 - 0.55 + k * 0.12, 5.0, bend=0.15)
        pen.ctx.fill()
    sprig = pen.array()
    draw.paint_mask(ctx, "ink", scenery.grow(sprig, 1.6))
    draw.paint_mask(ctx, draw.vertical_gradient(by - 40, by + bh, [(0, "moss_light"),
                                                                   (1, "moss_dark")]), sprig)
    draw.paint_mask(ctx, palette.mix("moss_light", "cream", 0.5),
                    soft(scenery.rim(sprig, -1, -1), 0.5) * 0.8)
    if alone:
        # One lantern hanging from the board's top right corner: one hero, one light.
        x, y = bx + bw - 64, by + 6
        ctx.save()
        draw.set_colour(ctx, "ink")
        ctx.set_line_width(2.0)
        ctx.move_to(x, y - 54)
        ctx.curve_to(x - 4, y - 60, x - 14, y - 62, x - 20, y - 56)
        ctx.stroke()
        ctx.restore()
        fields.lantern(ctx, x, y + 4, 2.0)
    return widgets.faded(surface, 3.0)


def title(number, name):
    w, h = TITLE_CELL
    surface, ctx = draw.canvas(w, h)
    look = menu_art.STORYBOOK.but(outline_width=2.8, highlight_offset=(0.8, 1.0), glow="ink",
                                  glow_radius=6.0, glow_strength=0.7, shadow=(0.0, 2.5))
    first = scenery.line_of_text(number, draw.SERIF_BOLD, 19.0, 6.0, 30.0, anchor="left",
                                 tracking=2.0)
    draw.paint(ctx, first, look.but(fill=[(0, "gold_light"), (1, "gold")]))
    x0, y0, x1, y1 = first.extents()
    ctx.save()
    ctx.set_line_width(2.0)
    draw.set_colour(ctx, palette.mix("gold", "wood_dark", 0.3), 0.9)
    ctx.move_to(x1 + 12, (y0 + y1) / 2.0)
    ctx.line_to(x1 + 150, (y0 + y1) / 2.0)
    ctx.stroke()
    ctx.restore()
    widest = PLAQUE_LEFT_IN_TITLE - 10.0
    second = scenery.line_of_text(name, draw.SERIF_BOLD, 30.0, 6.0, 80.0, anchor="left",
                                  tracking=1.0)
    if second.size()[0] > widest:
        second = scenery.line_of_text(name, draw.SERIF_BOLD, 30.0, 6.0, 80.0, anchor="left",
                                      tracking=1.0, squeeze=widest / second.size()[0])
    draw.paint(ctx, second, look.but(embolden=(0.4, 0.2)))
    return widgets.faded(surface, 2.0)


def difficulty(name, fill, glow):
    w, h = DIFFICULTY_CELL
    surface, ctx = draw.canvas(w, h)
    px, py, pw, ph = PLAQUE_BOX
    # The plaque hangs a little askew, pinned at its left end.
    ctx.save()
    ctx.translate(px + 10, py + ph / 2.0)
    ctx.rotate(math.radians(-3.0))
    ctx.translate(-(px + 10), -(py + ph / 2.0))
    draw.bone_button(ctx, px, py, pw, ph, "normal")
    shape = draw.caption_shape(name, draw.SERIF_BOLD, 26.0, px + pw / 2.0 + 4,
                               py + ph / 2.0 + 11.0, anchor="centre", tracking=1.0)
    widest = pw - 46.0
    if shape.size()[0] > widest:
        shape = draw.caption_shape(name, draw.SERIF_BOLD, 26.0, px + pw / 2.0 + 4,
                                   py + ph / 2.0 + 11.0, anchor="centre", tracking=1.0,
                                   squeeze=widest / shape.size()[0])
    if name == "Carnival":
        menu_art._confetti(ctx, shape, 4712, count=7, spread=(6.0, 5.0))
    draw.paint(ctx, shape, Look(fill=fill, outline_width=2.6, highlight_offset=(0.8, 1.0),
                                glow=glow, glow_radius=6.0, glow_strength=0.7,
                                embolden=(0.4, 0.2)))
    # The pin.
    pin = Shape.circle(px + 14, py + ph / 2.0 - 2, 4.0)
    draw.paint(ctx, pin, Look(fill=[(0, "gold_light"), (1, "amber")], outline_width=1.6,
                              highlight="white_glint", highlight_offset=(0.6, 0.6)))
    ctx.restore()
    return widgets.faded(surface, 2.0)


def build(out):
    bw, bh = BOARD_CELL
    out.grid("mainGame_stageTitle_background",
             draw.assemble([board(False), board(True)], 1, bw, bh), 2, 1, 2, bw, bh)
    tw, th = TITLE_CELL
    titles = [title(number, name) for number, name in menu_art.STAGE_TITLES]
    out.grid("mainGame_stageTitle", draw.assemble(titles, 1, tw, th), len(titles), 1,
             len(titles), tw, th)
    dw, dh = DIFFICULTY_CELL
    plaques = [difficulty(name, fill, glow) for name, fill, glow in menu_art.DIFFICULTIES]
    out.grid("mainGame_stageTitle_difficulty", draw.assemble(plaques, 1, dw, dh), len(plaques),
             1, len(plaques), dw, dh)
