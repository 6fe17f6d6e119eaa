"""The creatures of Wisp Hollow, stage 2: night things of the old willows, in cool and sickly
colours so they read apart from the heroes' warm light. Drawn like the marsh creatures
(creatures.py): 8-direction animation sets, direction 0 facing right and turning clockwise,
every frame centred, in the fields' three-quarter view.

    unit_moth   8 x 4 frames 64x64  a ghost moth, pale violet wings beating, glowing softly
    unit_toad   8 x 4 frames 64x64  a squat bog toad, bile-green and warty, throat puffing
    unit_grub   8 x 4 frames 56x56  a pale root grub humping along, segment by segment
    unit_shade  8 x 4 frames 64x64  a cold violet shade, a hooded wisp with a trailing tail
                                    and two pale eyes

Their appear and death effects reuse the marsh creatures' pictures (hollow_data.py names
them), so only the sets are drawn here.
"""

import math

import numpy as np

import draw
import palette
import scenery
from creatures import View, eye, ground_ellipse, shadow, write_set
from draw import Look, Shape
from scenery import soft

# name: (frames per direction, frame size, ticks per frame)
UNITS = {
    "unit_moth": (4, 64, 3),
    "unit_toad": (4, 64, 6),
    "unit_grub": (4, 56, 6),
    "unit_shade": (4, 64, 5),
}


def _forward(view):
    """The unit vector on the screen pointing where the creature faces."""
    fx, fy = view.screen(1, 0, 0)
    fx, fy = fx - view.c, fy - view.c + view.lift
    d = math.hypot(fx, fy) or 1.0
    return fx / d, fy / d


def moth_frame(direction, i, frames=4, size=64):
    surface, ctx = draw.canvas(size, size)
    view = View(direction * math.pi / 4, size, lift=0.0)
    phase = 2 * math.pi * i / frames
    beat = 0.55 + 0.45 * math.cos(phase)  # how far the wings are spread
    z = 12.0 + 2.0 * math.sin(phase)
    pool = draw.mask_of(ctx, ground_ellipse(view, 0, 0, 12.0, 10.0))
    draw.paint_mask(ctx, "ink", soft(pool, 3.0) * 0.3)
    wings = []
    for side in (-1, 1):
        for u0, reach, width in ((2.0, 19.0, 10.0), (-6.0, 13.0, 7.0)):
            pts = []
            for k in range(24):
                a = math.pi * k / 23.0
                u = u0 + math.cos(a) * width * 0.9 - 2.0
                v = side * (2.5 + math.sin(a) * reach * beat)
                pts.append(view.screen(u, v, z + math.sin(a) * 5.0 * (1.0 - beat)))
            wings.append(Shape.polygon(pts))
    wing_look = Look(fill=[(0, palette.mix("spirit", "chill_violet", 0.25)),
                           (1, "chill_violet")], outline_width=2.0,
                     highlight=palette.mix("spirit", "white_glint", 0.5),
                     highlight_offset=(0.7, 0.9), glow="spirit_glow", glow_radius=5.0, glow_strength=0.35)
    draw.paint(ctx, Shape.union(*wings), wing_look)
    # Eye spots on the fore wings.
    for side in (-1, 1):
        x, y = view.screen(0.0, side * (4 + 10 * beat), z)
        draw.paint(ctx, Shape.circle(x, y, 2.2), Look(fill="chill_deep", outline=None,
                                                      highlight=None))
    body = Shape.union(*[Shape.circle(*view.screen(u, 0, z + 1.5), r)
                         for u, r in ((7, 4.0), (2, 4.6), (-4, 4.0), (-9, 3.0))])
    draw.paint(ctx, body, Look(fill=[(0, "bone"), (1, palette.mix("bone_shade", "chill_violet",
                                                                   0.4))],
                               outline_width=1.8, highlight="white_glint",
                               highlight_offset=(0.5, 0.6)))
    fx, fy = _forward(view)
    hx, hy = view.screen(9.5, 0, z + 2.0)
    for side in (-1, 1):
        ax, ay = hx + fx * 6 - fy * side * 4, hy + fy * 6 + fx * side * 4 - 2
        ctx.save()
        draw.set_colour(ctx, "ink")
        ctx.set_line_width(1.3)
        ctx.move_to(hx, hy)
        ctx.line_to(ax, ay)
        ctx.stroke()
        ctx.restore()
    return surface


def toad_frame(direction, i, frames=4, size=64):
    surface, ctx = draw.canvas(size, size)
    view = View(direction * math.pi / 4, size, lift=-2.0)
    phase = 2 * math.pi * i / frames
    hop = max(0.0, math.sin(phase)) * 4.0
    puff = 1.0 + 0.12 * max(0.0, -math.sin(phase))
    shadow(ctx, view, 16.0, 13.0, strength=0.45)
    legs = []
    for side in (-1, 1):
        legs.append(Shape.polygon([view.screen(u, side * v, hop * 0.3) for u, v in
                                   ((-10, 8), (-4, 19), (-13, 20), (-17, 12))]))
        fx, fy = view.screen(7, side * 12, hop * 0.5)
        legs.append(Shape.ellipse(fx, fy, 3.4, 2.6))
    leg_look = Look(fill=[(0, "bile"), (1, "bile_dark")], outline_width=2.0, highlight=None)
    draw.paint(ctx, Shape.union(*legs), leg_look)
    pts = []
    for k in range(48):
        a = 2 * math.pi * k / 48
        r_u, r_v = 15.0, 13.0 * puff
        pts.append(view.screen(math.cos(a) * r_u - 1, math.sin(a) * r_v, 7.0 + hop))
    back = Shape.polygon(pts)
    draw.paint(ctx, back, Look(fill=[(0, palette.mix("bile", "moss_light", 0.3)),
                                     (1, palette.mix("bile_dark", "moss_deep", 0.4))],
                               outline_width=2.6, highlight=palette.mix("bile", "cream", 0.5),
                               highlight_offset=(0.8, 1.0)))
    # Warts, and the eyes bulging at the front.
    for u, v in ((-6, -5), (-2, 6), (-9, 3), (3, -2), (-4, 0)):
        x, y = view.screen(u, v, 11.0 + hop)
        draw.paint(ctx, Shape.circle(x, y, 1.6), Look(fill="bile_dark", outline=None,
                                                      highlight=None))
    eyes = sorted(((view.depth(8, side * 6), side) for side in (-1, 1)))
    for _d, side in eyes:
        x, y = view.screen(8, side * 6, 13.0 + hop)
        draw.paint(ctx, Shape.circle(x, y, 3.6), Look(fill=[(0, "gold_light"), (1, "bile")],
                                                      outline_width=1.6, highlight=None))
        eye(ctx, x, y + 0.3, 1.6, colour="ink")
    return surface


def grub_frame(direction, i, frames=4, size=56):
    surface, ctx = draw.canvas(size, size)
    view = View(direction * math.pi / 4, size, lift=-1.0)
    phase = 2 * math.pi * i / frames
    shadow(ctx, view, 16.0, 8.0, strength=0.4)
    segs = []
    for k in range(6):
        s = k / 5.0
        squeeze = 1.0 + 0.18 * math.sin(phase - s * 4.0)
        u = 12.0 - 24.0 * s * (1.0 + 0.08 * math.sin(phase))
        r = (7.2 - 2.2 * s) * squeeze
        hump = 3.0 + 2.5 * max(0.0, math.sin(phase - s * 4.0))
        segs.append((view.depth(u, 0), u, r, hump))
    # Farther segments first so nearer ones overlap them.
    for _d, u, r, hump in sorted(segs):
        x, y = view.screen(u, 0, hump)
        draw.paint(ctx, Shape.ellipse(x, y, r, r * 0.85),
                   Look(fill=[(0, palette.mix("bone", "bile", 0.25)),
                              (1, palette.mix("bone_shade", "bile_dark", 0.45))],
                        outline_width=2.0, highlight="white_glint",
                        highlight_offset=(0.6, 0.7)))
    # The dark head cap and its little pincers.
    hx, hy = view.screen(14.5, 0, 4.0)
    draw.paint(ctx, Shape.ellipse(hx, hy, 5.0, 4.2), Look(
        fill=[(0, "wood"), (1, "wood_dark")], outline_width=1.8, highlight=None))
    fx, fy = _forward(view)
    for side in (-1, 1):
        px, py = hx + fx * 4.5 - fy * side * 2.5, hy + fy * 4.5 + fx * side * 2.5
        draw.paint(ctx, Shape.circle(px, py, 1.4), Look(fill="ink", outline=None,
                                                        highlight=None))
    return surface


def shade_frame(direction, i, frames=4, size=64):
    surface, ctx = draw.canvas(size, size)
    view = View(direction * math.pi / 4, size, lift=-4.0)
    phase = 2 * math.pi * i / frames
    z = 10.0 + 1.5 * math.sin(phase)
    pool = draw.mask_of(ctx, ground_ellipse(view, 0, 0, 10.0, 10.0, -4.0))
    draw.paint_mask(ctx, "chill_deep", soft(pool, 4.0) * 0.4)
    cx, cy = view.screen(0, 0, z)
    fx, fy = _forward(view)
    # The tail streams behind and a little down.
    tail = scenery.MaskPen(size, size)
    for j in range(14):
        s = j / 13.0
        wob = 3.0 * math.sin(phase + s * 4.5) * s
        x = cx - fx * 20 * s - fy * wob
        y = cy - fy * 20 * s + fx * wob + 4 * s
        tail.ctx.arc(x, y, 7.5 * (1 - s) + 1.0, 0, 2 * math.pi)
        tail.ctx.fill()
    hood = Shape.circle(cx, cy - 1.0, 10.5)
    m = np.maximum(tail.array(), draw.mask_of(ctx, hood))
    draw.paint_mask(ctx, "chill_violet", soft(m, 5.0) * 0.55)
    draw.paint_mask(ctx, "ink", scenery.grow(m, 2.0))
    draw.paint_mask(ctx, draw.vertical_gradient(cy - 12, cy + 16, [
        (0, palette.mix("chill_violet", "spirit", 0.35)), (1, "chill_deep")]), m)
    draw.paint_mask(ctx, palette.mix("spirit", "white_glint", 0.4),
                    soft(scenery.rim(m, -1, -1), 0.6) * 0.8)
    # The dark face in the hood and two pale eyes, hidden when it turns away.
    if direction not in (5, 6, 7):
        face = Shape.ellipse(cx + fx * 3.0, cy + fy * 2.0 + 0.5, 6.0, 5.0)
        draw.paint(ctx, face, Look(fill=palette.mix("ink", "chill_deep", 0.3), outline=None,
                                   highlight=None))
        for side in (-1, 1):
            ex, ey = cx + fx * 4.0 + side * 2.6, cy + fy * 2.0
            draw.paint(ctx, Shape.ellipse(ex, ey, 1.3, 1.8), Look(
                fill="spirit", outline=None, highlight=None, glow="spirit_glow", glow_radius=2.0,
                glow_strength=0.8))
    return surface


UNIT_MAKERS = {
    "unit_moth": moth_frame,
    "unit_toad": toad_frame,
    "unit_grub": grub_frame,
    "unit_shade": shade_frame,
}


def build(out):
    for name, (frames, size, ticks) in UNITS.items():
        write_set(out, name, UNIT_MAKERS[name], frames, size, ticks)
