"""Dust motes: the little things that drift over a field, drawn centred and faded by the game.

dust_marsh  8 cells of 24x24: seed fluff, pollen, glowing specks and a tiny leaf, pale and
            soft-edged, for the marsh at dusk.
dust_pollen 8 cells of 24x24: golden pollen and petals for the tutorial's hill.

Motes are small and many, so they carry no ink outline (a dark ring would read as dirt at
this size); a soft glow and one highlight keep them in the house look.
"""

import math

import draw
import palette
import scenery
from draw import Look, Shape

CELL = 24
C = CELL / 2.0


def _halo(ctx, colour, r, strength):
    draw.glow(ctx, Shape.circle(C, C, r), colour, radius=r * 1.6, strength=strength)


def _fluff(ctx, filaments, reach, colour="bone", angle=0.0, glow="spirit_glow"):
    """A seed with a parachute of fine filaments spreading from it."""
    _halo(ctx, glow, reach * 0.45, 0.8)
    ctx.save()
    draw.set_colour(ctx, colour, 0.9)
    ctx.set_line_width(0.7)
    for k in range(filaments):
        a = angle - math.pi / 2 + (k - (filaments - 1) / 2.0) * (2.2 / max(1, filaments - 1))
        ctx.move_to(C, C + 2)
        ex, ey = C + math.cos(a) * reach, C + 2 + math.sin(a) * reach
        ctx.curve_to(C + math.cos(a) * reach * 0.4, C + 2 + math.sin(a) * reach * 0.5,
                     ex, ey + 1.0, ex, ey)
        ctx.stroke()
        draw.set_colour(ctx, "white_glint", 0.9)
        ctx.arc(ex, ey, 0.9, 0, 2 * math.pi)
        ctx.fill()
        draw.set_colour(ctx, colour, 0.9)
    ctx.restore()
    draw.paint(ctx, Shape.ellipse(C, C + 3.5, 1.3, 2.2), Look(
        fill=palette.mix("bone_lip", "wood_light", 0.3), outline=None, highlight=None))


def _soft_dot(ctx, r, core, glow, glow_r, glow_strength=1.2):
    draw.glow(ctx, Shape.circle(C, C, r), glow, radius=glow_r, strength=glow_strength)
    m = draw.blur(draw.mask_of(ctx, Shape.circle(C, C, r)), 1.0)
    draw.paint_mask(ctx, core, m)
    draw.paint_mask(ctx, "white_glint", draw.blur(draw.mask_of(
        ctx, Shape.circle(C - r * 0.35, C - r * 0.35, r * 0.4)), 0.8))


def _leaf(ctx, length, width, angle, fill, vein):
    def build(c):
        c.save()
        c.translate(C, C)
        c.rotate(angle)
        c.move_to(-length / 2, 0)
        c.curve_to(-length / 4, -width, length / 4, -width, length / 2, 0)
        c.curve_to(length / 4, width * 0.8, -length / 4, width * 0.8, -length / 2, 0)
        c.restore()
        c.close_path()

    leaf = Shape.from_path(build)
    draw.glow(ctx, leaf, "spirit_glow", radius=3.0, strength=0.5)
    draw.paint(ctx, leaf, Look(fill=fill, outline=None, highlight="white_glint",
                               highlight_offset=(0.3, 0.6)))
    ctx.save()
    ctx.translate(C, C)
    ctx.rotate(angle)
    draw.set_colour(ctx, vein, 0.6)
    ctx.set_line_width(0.6)
    ctx.move_to(-length / 2 + 1, 0)
    ctx.line_to(length / 2 - 2, -0.3)
    ctx.stroke()
    ctx.restore()


def _petal(ctx, length, width, angle, fill, curl=0.0):
    def build(c):
        c.save()
        c.translate(C, C)
        c.rotate(angle)
        c.move_to(-length / 2, 0)
        c.curve_to(-length / 3, -width, length / 3, -width * (1 + curl), length / 2, -curl * 2)
        c.curve_to(length / 3, width * 0.7, -length / 3, width * 0.9, -length / 2, 0)
        c.restore()
        c.close_path()

    petal = Shape.from_path(build)
    draw.glow(ctx, petal, "glow_warm", radius=3.0, strength=0.6)
    draw.paint(ctx, petal, Look(fill=fill, outline=None, highlight="white_glint",
                                highlight_offset=(0.3, 0.7)))


def _blossom(ctx, r, fill, heart):
    petals = Shape.union(*[Shape.ellipse(C + math.cos(a) * r * 0.75, C + math.sin(a) * r * 0.75,
                                         r * 0.55, r * 0.55)
                           for a in [k * 2 * math.pi / 5 - math.pi / 2 for k in range(5)]])
    draw.glow(ctx, petals, "glow_warm", radius=3.0, strength=0.7)
    draw.paint(ctx, petals, Look(fill=fill, outline=None, highlight="white_glint",
                                 highlight_offset=(0.3, 0.6)))
    draw.paint(ctx, Shape.circle(C, C, r * 0.35), Look(fill=heart, outline=None,
                                                       highlight=None))


def _pollen_grain(ctx, r):
    draw.glow(ctx, Shape.circle(C, C, r), "glow_warm", radius=5.0, strength=1.0)
    spikes = []
    for k in range(10):
        a = k * 2 * math.pi / 10
        spikes.append(Shape.circle(C + math.cos(a) * r, C + math.sin(a) * r, 1.0))
    grain = Shape.union(Shape.circle(C, C, r), *spikes)
    draw.paint(ctx, grain, Look(fill=[(0, "gold_light"), (1, "gold")], outline=None,
                                highlight="white_glint", highlight_offset=(0.5, 0.7)))


def _twinkle(ctx, r, colour, glow):
    draw.sparkle(ctx, C, C, r, colour=colour, glow_colour=glow)


def marsh_cells():
    makers = [
        lambda ctx: _fluff(ctx, 7, 8.0),
        lambda ctx: _soft_dot(ctx, 2.2, "cream", "glow_warm", 5.0),
        lambda ctx: _soft_dot(ctx, 1.6, "spirit", "teal_light", 5.5, 1.6),
        lambda ctx: _leaf(ctx, 13.0, 4.0, -0.5, [(0, palette.mix("moss_light", "cream", 0.55)),
                                                 (1, palette.mix("moss_light", "cream", 0.2))],
                          "moss"),
        lambda ctx: _fluff(ctx, 4, 6.0, angle=0.5),
        lambda ctx: _soft_dot(ctx, 3.0, "bone", "spirit_glow", 5.0, 0.9),
        lambda ctx: _twinkle(ctx, 6.0, "white_glint", "spirit_glow"),
        lambda ctx: _fluff(ctx, 5, 7.0, colour="cream", angle=-0.6, glow="glow_warm"),
    ]
    return makers


def pollen_cells():
    makers = [
        lambda ctx: _pollen_grain(ctx, 3.2),
        lambda ctx: _soft_dot(ctx, 2.0, "gold_light", "glow_warm", 5.5, 1.4),
        lambda ctx: _petal(ctx, 12.0, 4.5, 0.4, [(0, "peach_light"), (1, "peach")]),
        lambda ctx: _petal(ctx, 11.0, 4.0, -0.8, [(0, palette.mix("rose", "peach_light", 0.5)),
                                                  (1, "rose")], curl=0.6),
        lambda ctx: _blossom(ctx, 4.2, [(0, "bone"), (1, "peach_light")], "gold"),
        lambda ctx: _petal(ctx, 10.0, 3.6, 1.9, [(0, "bone"), (1, "cream_shade")], curl=0.4),
        lambda ctx: _twinkle(ctx, 5.5, "gold_light", "glow_warm"),
        lambda ctx: _soft_dot(ctx, 1.5, "gold", "gold_light", 4.0, 1.2),
    ]
    return makers


def _strip(out, name, makers):
    cells = []
    for make in makers:
        surface, ctx = draw.canvas(CELL, CELL)
        make(ctx)
        # Nothing may touch the cell's border: the game draws motes centred, and a hard
        # edge would show as a square when one is scaled up.
        scenery.fade_edges(surface, 2.0)
        cells.append(surface)
    out.grid(name, draw.assemble(cells, len(cells), CELL, CELL), len(cells), len(cells), 1,
             CELL, CELL)


def build(out):
    _strip(out, "dust_marsh", marsh_cells())
    _strip(out, "dust_pollen", pollen_cells())
