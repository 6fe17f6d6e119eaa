"""Pictures of the heroes and the stages for the stage select.

    head_tavik, head_vorsk  220x260, drawn centred. They wait below the screen (y 888) and
                            rise to y 648 when the pointer is on the start button, so only
                            the lower half of each picture shows: it starts at HEAD_TOP (124
                            px down, the screen's y 642), below the record panel's BEST KILLS
                            caption (which ends at y 637) and the best kill count above it.
                            tavik peeks up at x 920 and vorsk at x 760, both turned left,
                            towards the button; vorsk's wings spread sideways, not up.
    stageImage              2 cells 360x240, drawn centred at (512, 260), slightly turned:
                            the stages as little framed paintings.

Both heroes are drawn with the opening story's pieces (story.py), larger and happier.
"""

import math
import random

import cairo
import numpy as np

import draw
import fields
import palette
import scenery
import story
import widgets
from draw import Look, Shape
from scenery import MaskPen, soft

HEAD_SIZE = (220, 260)
HEAD_TOP = 124  # the first row either head may ink


# ---------------------------------------------------------------------------------------------
# tavik peeking up


def _tavik_matrix(scale=1.4, tilt=-0.1, centre=(104.0, 164.0)):
    """Story space (tavik facing right) to the head picture: mirrored to face left, scaled,
    the head tipped a little, the middle of the head at centre."""
    m = cairo.Matrix(x0=-96.0, y0=-100.0)  # the middle of the head
    m = m.multiply(cairo.Matrix(-scale, 0, 0, scale, 0, 0))
    m = m.multiply(cairo.Matrix.init_rotate(tilt))
    return m.multiply(cairo.Matrix(x0=centre[0], y0=centre[1]))


def _happy_face(ctx, m, b=0.0):
    """tavik's face, beaming: eyes squeezed shut in a smile, mouth open, cheeks pink."""
    def t(shape):
        return shape.transformed(m)

    k = math.hypot(m.xx, m.yx)
    opening = t(story._ellipse_rot(119, 98 + b, 20, 23, math.radians(-8)))
    face = t(story._ellipse_rot(122, 100 + b, 16.5, 19, math.radians(-8)))
    story.part(ctx, opening, palette.mix("moss_deep", "ink", 0.3), ow=0)
    fm = story.part(ctx, face, [(0, "peach_light"), (1, palette.mix("peach_light", "peach", 0.6))],
                    ow=2.4 * k, rim=("white_glint", -2, 0, 0.5))
    fringe = t(Shape.from_path(lambda c: (
        c.move_to(104, 88 + b), c.curve_to(110, 76 + b, 130, 74 + b, 140, 86 + b),
        c.curve_to(134, 84 + b, 130, 88 + b, 128, 92 + b),
        c.curve_to(124, 86 + b, 118, 86 + b, 114, 92 + b),
        c.curve_to(112, 88 + b, 108, 88 + b, 104, 88 + b), c.close_path())))
    story.part(ctx, fringe, [(0, "wood"), (1, "wood_dark")], ow=2.0 * k)
    # Smiling eyes: little arches.
    pen = MaskPen(*HEAD_SIZE)
    c = pen.ctx
    c.save()
    c.transform(m)
    c.set_line_width(2.3)
    for ex, ey in ((117, 101), (131, 100)):
        c.move_to(ex - 3.6, ey + 1.2 + b)
        c.curve_to(ex - 2.0, ey - 3.0 + b, ex + 2.0, ey - 3.0 + b, ex + 3.6, ey + 1.2 + b)
    c.restore()
    c.stroke()
    draw.paint_mask(ctx, "ink", pen.array())
    for cx, cy in ((112, 108), (134, 107)):
        draw.paint_mask(ctx, "rose", soft(draw.mask_of(
            ctx, t(Shape.ellipse(cx, cy + b, 4.2, 2.6))), 2.0) * fm * 0.7)
    mouth = t(Shape.from_path(lambda c: (
        c.move_to(121, 107 + b), c.curve_to(123, 106 + b, 129, 106 + b, 131, 107 + b),
        c.curve_to(130, 113 + b, 122, 113 + b, 121, 107 + b), c.close_path())))
    mm = story.part(ctx, mouth, palette.mix("rose_dark", "ink", 0.3), ow=1.2 * k)
    tongue = t(Shape.ellipse(126, 111 + b, 2.6, 1.5))
    draw.paint_mask(ctx, "rose", draw.mask_of(ctx, tongue) * mm)


def _peeking(surface):
    """A head finished: faded at its border, and the faint tail of its glow cut off above
    HEAD_TOP so nothing at all reaches the record panel."""
    surface = widgets.faded(surface, 3.0)
    px = draw.surface_pixels(surface)
    px[:HEAD_TOP] = 0
    surface.mark_dirty()
    return surface


def _capsule(x0, y0, x1, y1, r):
    """A rounded bar from (x0, y0) to (x1, y1), r thick either side: a sleeve."""
    d = math.hypot(x1 - x0, y1 - y0)
    nx, ny = -(y1 - y0) / d * r, (x1 - x0) / d * r
    bar = Shape.polygon([(x0 + nx, y0 + ny), (x1 + nx, y1 + ny), (x1 - nx, y1 - ny),
                         (x0 - nx, y0 - ny)])
    return Shape.union(bar, Shape.circle(x0, y0, r), Shape.circle(x1, y1, r))


# Where tavik's head sits in its picture and how large: the hood's crown just below HEAD_TOP,
# the mittens at the bottom edge.
TAVIK_CENTRE = (TAVIK_X, TAVIK_Y) = (122.0, 191.0)
TAVIK_SCALE = 1.12


def tavik_head():
    w, h = HEAD_SIZE
    surface, ctx = draw.canvas(w, h)
    m = _tavik_matrix(scale=TAVIK_SCALE, centre=TAVIK_CENTRE)
    k = TAVIK_SCALE / 1.4  # the mittens were placed for a head drawn at 1.4

    def at(x, y):  # a point placed against a head at 1.4 centred at (104, 164)
        return TAVIK_X + (x - 104.0) * k, TAVIK_Y + (y - 164.0) * k

    pose = story.Pose(bob=0.0, tip=-3.0, scarf=0.8)
    cloak = story._cloak(pose).transformed(m)
    band, tail = [s.transformed(m) for s in story._scarf(pose)]
    hood = story._hood(pose).transformed(m)
    # A soft glow behind, so the dark hood stands off the board.
    halo = soft(draw.mask_of(ctx, Shape.union(hood, cloak), grow=4.0), 10.0)
    draw.paint_mask(ctx, "glow_warm", np.clip(halo * 0.8, 0, 1) * 0.6)
    story.part(ctx, cloak, story.CLOAK, ow=3.0,
               shade=(palette.mix("moss_dark", "moss_deep", 0.5), 4, -3, 0.5))
    story.part(ctx, hood, story.CLOAK, ow=3.0, rim=("glow_warm", -3, 0, 0.6),
               shade=(palette.mix("moss_dark", "moss_deep", 0.4), 4, -4, 0.45))
    sheen = story._ellipse_rot(104, 62, 18, 5, math.radians(-14)).transformed(m)
    draw.paint_mask(ctx, palette.mix("moss_light", "cream", 0.4),
                    soft(draw.mask_of(ctx, sheen), 2.5) * 0.7)
    _happy_face(ctx, m)
    story.part(ctx, band, [(0, "peach_light"), (1, "peach")], ow=3.0,
               rim=("glow_warm", -3, 0, 0.7))
    # Both mittens up by the chin, clutching the edge of the world in delight.
    for (sx, sy), (hx, hy) in (((96.0, 262.0), (66.0, 236.0)),
                               ((132.0, 264.0), (150.0, 240.0))):
        story.part(ctx, _capsule(*at(sx, sy), *at(hx, hy + 4), 13.0 * k), story.CLOAK, ow=3.0,
                   rim=("glow_warm", -2, -1, 0.5))
    for hx, hy, turn in ((66.0, 236.0, 0.3), (150.0, 240.0, -0.3)):
        (mx, my), (tx, ty) = at(hx, hy), at(hx + 12 * (1 if turn < 0 else -1) * -1, hy - 8)
        mitten = Shape.union(Shape.ellipse(mx, my, 14.0 * k, 12.5 * k),
                             Shape.ellipse(tx, ty, 5.0 * k, 7.0 * k).rotated(turn, (mx, my)))
        story.part(ctx, mitten, [(0, "peach_light"), (1, "peach")], ow=2.6,
                   rim=("white_glint", 0, -2, 0.6))
    return _peeking(surface)


# ---------------------------------------------------------------------------------------------
# vorsk peeking up


def vorsk_head():
    """vorsk bobbing up below the record panel, wings spread wide rather than raised, so
    nothing of him reaches above HEAD_TOP."""
    w, h = HEAD_SIZE
    surface, ctx = draw.canvas(w, h)
    r = 47.0
    k = r / 60.0  # his face was first drawn on a body of radius 60; the details scale with it
    bx, by = 110.0, h - 4.0 - r * 1.1
    body = Shape.circle(bx, by, r)
    halo = soft(draw.mask_of(ctx, Shape.circle(bx, by - 6, r + 6)), 12.0)
    draw.paint_mask(ctx, "spirit_glow", np.clip(halo * 0.8, 0, 1))
    # Wings spread out either side of the head, tips lifted a little.
    fill = [(0, "white_glint"), (0.6, "spirit_glow"),
            (1, palette.mix("spirit_glow", "teal_light", 0.6))]
    wing = 1.1 * k / 0.78
    for side, angle in ((-1, math.radians(-150)), (1, math.radians(-30))):
        ox, oy = bx + side * 20 * k, by - 30 * k
        fore = story._local(story._forewing, ox, oy, angle, wing, wing * -side)
        hind = story._local(story._hindwing, ox, oy + 8 * k, angle + side * 0.5, wing * 0.9,
                            wing * 0.9 * -side)
        draw.glow(ctx, Shape.union(fore, hind), "teal_light", radius=6.0, strength=0.7,
                  grow=1.5)
        for piece in (hind, fore):
            story.part(ctx, piece, fill, ow=2.6, alpha=0.9)
        story._wing_veins(ctx, ox, oy, angle, wing, 1.0)
        cx, cy, rr = story._wing_spot(ox, oy, angle, wing, 50, -2 * -side, 6.5)
        draw.paint(ctx, Shape.circle(cx, cy, rr), Look(fill="teal", outline=None,
                                                       highlight=None))
        draw.paint(ctx, Shape.circle(cx - rr * 0.2, cy - rr * 0.2, rr * 0.45),
                   Look(fill="white_glint", outline=None, highlight=None))
    # Short antennae with glowing plumes.
    for base_dx, tip_dx in ((-16, -28), (14, 22)):
        base_x, tip_x = bx + base_dx * k, bx + tip_dx * k
        base_y = by - math.sqrt(r * r - (base_x - bx) ** 2) + 4
        tip_y = by - r - 22.0
        ctx.save()
        draw.set_colour(ctx, "ink")
        ctx.set_line_width(2.8)
        ctx.move_to(base_x, base_y)
        ctx.curve_to(base_x, base_y - 12, tip_x + (5 if tip_x > bx else -5), tip_y + 10,
                     tip_x, tip_y)
        ctx.stroke()
        ctx.restore()
        plume = story._ellipse_rot(tip_x, tip_y - 1, 7.5, 4.2,
                                   math.radians(-60 if tip_x > bx else -120))
        draw.glow(ctx, plume, "teal_light", radius=5.0, strength=1.0)
        story.part(ctx, plume, [(0, "white_glint"), (1, "spirit_glow")], ow=2.4)
    draw.glow(ctx, body, "spirit_glow", radius=8.0, strength=1.2, grow=2.0)
    story.part(ctx, body, [(0, "white_glint"), (0.55, "spirit"),
                           (1, palette.mix("spirit", "teal_light", 0.35))], ow=3.5,
               shade=(palette.mix("spirit_glow", "teal_light", 0.45), 5, -6, 0.6))
    gloss = story._ellipse_rot(bx - 22 * k, by - 36 * k, 14.0 * k, 7.0 * k, math.radians(25))
    draw.paint_mask(ctx, "white_glint", soft(draw.mask_of(ctx, gloss), 2.0) * 0.95)
    # Big bright eyes looking left and a little up, an open smile.
    for ex, ey, rx, ry in ((-26, -4, 12.5, 17.0), (4, -6, 11.5, 16.0)):
        ex, ey, rx, ry = bx + ex * k, by + ey * k, rx * k, ry * k
        draw.paint(ctx, Shape.ellipse(ex, ey, rx, ry), Look(
            fill=[(0, palette.mix("ink", "dusk_violet", 0.3)), (1, "ink")], outline=None,
            highlight=None))
        draw.paint_mask(ctx, "white_glint", draw.mask_of(ctx, Shape.circle(
            ex - rx * 0.3, ey - ry * 0.38, rx * 0.42)))
        draw.paint_mask(ctx, "white_glint", draw.mask_of(ctx, Shape.circle(
            ex + rx * 0.3, ey + ry * 0.35, rx * 0.18)) * 0.8)
    for cx, cy in ((-40, 18), (16, 17)):
        draw.paint_mask(ctx, "peach", soft(draw.mask_of(ctx, Shape.ellipse(
            bx + cx * k, by + cy * k, 8.0 * k, 4.5 * k)), 2.0) * 0.7)

    def at(u, v):
        return bx + u * k, by + v * k

    mouth = Shape.from_path(lambda c: (
        c.move_to(*at(-20, 16)), c.curve_to(*at(-16, 15), *at(-6, 15), *at(-2, 16)),
        c.curve_to(*at(-4, 27), *at(-18, 27), *at(-20, 16)), c.close_path()))
    mm = story.part(ctx, mouth, palette.mix("rose_dark", "ink", 0.3), ow=1.8)
    draw.paint_mask(ctx, "rose", draw.mask_of(ctx, Shape.ellipse(
        *at(-11, 23), 4.5 * k, 2.6 * k)) * mm)
    return _peeking(surface)


# ---------------------------------------------------------------------------------------------
# The stage pictures

THUMB = (360, 240)
FRAME_BOX = (10.0, 8.0, 340.0, 222.0)  # the frame's outer edge; the cell is drawn turned
FRAME_WOOD = 13.0  # width of the wooden frame


def newt(ctx, x, y, s, facing=1, colour=("moss", "moss_dark"), belly="peach", seed=0):
    """A marsh newt seen from above and a little to the side: long body, four splayed legs,
    a wavy tail and a round head with bright eyes. (x, y) is the middle of its back."""
    rnd = random.Random(seed)
    f = facing
    ow = max(1.2, s * 0.08)

    def pt(u, v):
        return (x + f * u * s, y + v * s)

    legs = []
    for u, v, du, dv in ((0.55, 0.1, 0.25, 0.42), (0.55, -0.1, 0.3, -0.36),
                         (-0.45, 0.12, -0.22, 0.42), (-0.45, -0.1, -0.3, -0.34)):
        a, b = pt(u, v), pt(u + du, v + dv)
        legs.append(_capsule(a[0], a[1], b[0], b[1], s * 0.09))
        legs.append(Shape.circle(b[0], b[1], s * 0.13))
    look = Look(fill=[(0, palette.mix(colour[0], "moss_light", 0.3)), (1, colour[1])],
                outline_width=ow, highlight=None)
    draw.paint(ctx, Shape.union(*legs), look)
    tail = Shape.from_path(lambda c: (
        c.move_to(*pt(-0.7, -0.2)),
        c.curve_to(*(pt(-1.2, -0.3) + pt(-1.5, 0.3) + pt(-2.0, 0.1))),
        c.curve_to(*(pt(-1.6, 0.45) + pt(-1.2, 0.15) + pt(-0.7, 0.22))),
        c.close_path()))
    body = Shape.ellipse(x, y, s * 0.95, s * 0.32)
    head = Shape.ellipse(x + f * s * 1.05, y - s * 0.05, s * 0.38, s * 0.32)
    whole = Shape.union(tail, body, head)
    m = draw.paint(ctx, whole, look.but(highlight=palette.mix(colour[0], "cream", 0.5),
                                        highlight_offset=(0.0, ow * 0.8)))
    # A peach belly showing along the lower edge, gold spots down the back.
    low = draw.mask_of(ctx, whole, offset=(0, -s * 0.16))
    draw.paint_mask(ctx, belly, np.clip(m - low, 0, 1) * 0.95)
    for k in range(5):
        u = -0.6 + k * 0.3 + rnd.uniform(-0.05, 0.05)
        cx, cy = pt(u, -0.05 + rnd.uniform(-0.06, 0.06))
        draw.paint_mask(ctx, "gold_light", draw.mask_of(ctx, Shape.circle(cx, cy, s * 0.07)) * m)
    for v in (-0.16, 0.08):
        ex, ey = pt(1.2, v - 0.05)
        draw.paint(ctx, Shape.circle(ex, ey, s * 0.1), Look(fill="ink", outline=None,
                                                             highlight=None))
        draw.paint_mask(ctx, "white_glint", draw.mask_of(
            ctx, Shape.circle(ex - s * 0.03, ey - s * 0.03, s * 0.04)))


def _frame(surface):
    """A wooden frame with a bone inner lip round the painting; a soft shadow below."""
    x, y, w, h = FRAME_BOX
    fw = FRAME_WOOD
    outer = Shape.rounded_rect(x, y, w, h, 14)
    hole = Shape.rounded_rect(x + fw, y + fw, w - 2 * fw, h - 2 * fw, 6)
    out, octx = draw.canvas(*THUMB)
    shadow = draw.mask_of(octx, outer.translated(0, 4), grow=2.0)
    draw.paint_mask(octx, "ink", soft(shadow, 5.0) * 0.45)
    # The painting inside the frame's opening.
    octx.save()
    hole.emit(octx)
    octx.clip()
    octx.set_source_surface(surface, 0, 0)
    octx.paint()
    octx.restore()
    # A little inner shadow where the frame overhangs the painting.
    hm = draw.mask_of(octx, hole)
    inner = soft(np.clip(hm - scenery.shifted(hm, 3, 4), 0, 1), 3.0) * hm
    draw.paint_mask(octx, "ink", inner * 0.6)
    ring = np.clip(draw.mask_of(octx, outer) - hm, 0, 1)
    draw.paint_mask(octx, "ink", np.clip(draw.mask_of(octx, outer, grow=2.5) - hm, 0, 1))
    draw.paint_mask(octx, draw.vertical_gradient(y, y + h, [(0, "wood_light"), (0.2, "wood"),
                                                            (1, "wood_dark")]), ring)
    # Grain along the frame, a pale rim on its top edges, the bone lip inside.
    rnd = random.Random(77)
    grain = MaskPen(*THUMB)
    grain.ctx.set_line_width(0.8)
    for _ in range(40):
        gy = rnd.uniform(y, y + h)
        gx = rnd.uniform(x, x + w * 0.7)
        grain.ctx.move_to(gx, gy)
        grain.ctx.curve_to(gx + 20, gy + rnd.uniform(-2, 2), gx + 40, gy + rnd.uniform(-2, 2),
                           gx + rnd.uniform(50, 110), gy + rnd.uniform(-1, 1))
    grain.ctx.stroke()
    draw.paint_mask(octx, "wood_grain", grain.array() * ring * 0.7)
    draw.paint_mask(octx, palette.mix("wood_light", "cream", 0.5),
                    soft(scenery.rim(ring, -2, -2), 0.6) * ring * 0.8)
    lip = np.clip(draw.mask_of(octx, hole, grow=3.0) - hm, 0, 1)
    draw.paint_mask(octx, "ink", np.clip(draw.mask_of(octx, hole, grow=4.2) - hm, 0, 1) * 0.8)
    draw.paint_mask(octx, draw.vertical_gradient(y, y + h, [(0, "bone"), (1, "bone_shade")]),
                    lip)
    # Corner pegs.
    for px, py in ((x + fw / 2, y + fw / 2), (x + w - fw / 2, y + fw / 2),
                   (x + fw / 2, y + h - fw / 2), (x + w - fw / 2, y + h - fw / 2)):
        draw.paint(octx, Shape.circle(px, py, 2.6), Look(fill="bone_shade", outline_width=1.2,
                                                         highlight=None))
    return widgets.faded(out, 2.0)


def reed_maze():
    """Stage 1: channels of still water winding between walls of reeds at dusk; two newts
    bask on a mud bank in front."""
    w, h = THUMB
    surface, ctx = draw.canvas(w, h)
    horizon = 92.0
    ctx.set_source(draw.vertical_gradient(0, horizon + 4, [
        (0, palette.mix("dusk_violet", "dusk_sky", 0.5)), (0.45, "dusk_rose"),
        (0.85, "peach"), (1, "peach_light")]))
    ctx.paint()
    ys, xs = np.mgrid[0:h, 0:w].astype(np.float32) + 0.5
    draw.paint_mask(ctx, "gold_light", np.exp(-(((xs - 172) / 90.0) ** 2 +
                                                ((ys - horizon) / 30.0) ** 2)) * 0.7)
    sun = Shape.circle(172, horizon - 6, 15)
    draw.paint(ctx, sun, Look(fill=[(0, "white_glint"), (1, "gold_light")], outline=None,
                              highlight=None, glow="glow_warm", glow_radius=14.0))
    # Water from the horizon down, mirroring the sky.
    water = draw.vertical_gradient(horizon, h, [(0, palette.mix("peach", "dusk_rose", 0.4)),
                                                (0.35, palette.mix("dusk_sky", "teal", 0.5)),
                                                (1, "teal_dark")])
    draw.paint_mask(ctx, water, (ys > horizon).astype(np.float32))
    draw.paint_mask(ctx, "white_glint", np.exp(-((xs - 172) / 10.0) ** 2) *
                    (ys > horizon) * np.clip(1 - (ys - horizon) / 60.0, 0, 1) *
                    (np.sin(ys * 1.7) > 0.3) * 0.5)
    # Walls of reeds: rows at three depths, leaving winding channels between.
    rows = [  # (foot y, height, x spans, colour, outline strength, seed)
        (horizon + 3, 24, [(0, 150), (196, 360)], palette.mix("dusk_sky", "dusk_rose", 0.3),
         0.0, 1),
        (horizon + 30, 42, [(0, 100), (150, 240), (286, 360)],
         palette.mix("moss_dark", "dusk_sky", 0.45), 0.5, 2),
        (horizon + 68, 64, [(0, 64), (112, 176), (236, 360)], "moss", 1.0, 3),
    ]
    for foot, tall, spans, colour, ink, seed in rows:
        pen = MaskPen(w, h)
        rnd = random.Random(seed + 30)
        for x0, x1 in spans:
            pen.ctx.save()
            pen.ctx.translate((x0 + x1) / 2.0, foot)
            pen.ctx.scale((x1 - x0) / 2.0 + 6, 5 + tall * 0.08)
            pen.ctx.arc(0, 0, 1, math.pi, 2 * math.pi)
            pen.ctx.restore()
            pen.ctx.fill()
            bold = 1.0 + 0.8 * (seed - 1)
            for _ in range(int((x1 - x0) * 0.32)):
                x = rnd.uniform(x0, x1)
                scenery.blade(pen.ctx, x, foot + 2, tall * rnd.uniform(0.5, 1.05),
                              -math.pi / 2 + rnd.uniform(-0.25, 0.25),
                              rnd.uniform(1.8, 3.0) * bold, bend=rnd.uniform(-0.2, 0.2))
                pen.ctx.fill()
                if rnd.random() < 0.12:
                    pen.ctx.save()
                    pen.ctx.translate(x, foot - tall * rnd.uniform(0.8, 1.0))
                    pen.ctx.scale(1.4 * bold, 4.0 * bold)
                    pen.ctx.arc(0, 0, 1, 0, 2 * math.pi)
                    pen.ctx.restore()
                    pen.ctx.fill()
        m = pen.array()
        # Reflections in the channel below each wall.
        refl = np.flipud(m)
        shift = int(2 * foot - h)
        refl = scenery.shifted(refl, 0, shift) * (ys > foot) * np.exp(-(ys - foot) / 14.0)
        draw.paint_mask(ctx, colour, np.clip(refl, 0, 1) * 0.4)
        if ink:
            draw.paint_mask(ctx, "ink", np.clip(scenery.grow(m, 1.2) * ink, 0, 1))
        draw.paint_mask(ctx, draw.vertical_gradient(foot - tall, foot, [
            (0, palette.mix(colour, "peach", 0.25)), (1, palette.mix(colour, "ink", 0.2))]), m)
        draw.paint_mask(ctx, palette.mix("peach_light", "gold_light", 0.4),
                        soft(scenery.rim(m, 1, -1), 0.4) * 0.55)
    # A mud bank in front with lily pads off it, and the newts.
    for sx, sy, sr in ((206, 168, 9), (230, 178, 10), (262, 172, 8)):
        stone = Shape.ellipse(sx, sy, sr, sr * 0.5)
        draw.paint(ctx, stone, Look(fill=[(0, palette.mix("bone_lip", "haze", 0.4)),
                                          (1, palette.mix("ink_faint", "dusk_violet", 0.4))],
                                    outline_width=1.5, highlight=None))
    bank = Shape.from_path(lambda c: (
        c.move_to(40, h + 4), c.curve_to(60, 186, 130, 176, 190, 180),
        c.curve_to(240, 184, 280, 196, 300, h + 4), c.close_path()))
    draw.paint(ctx, bank, Look(fill=[(0, palette.mix("wood_light", "moss", 0.4)),
                                     (1, "wood_dark")], outline_width=2.0,
                               highlight=palette.mix("moss_light", "peach_light", 0.4),
                               highlight_offset=(0, 1.5)))
    for px, py, pr in ((330, 206, 18), (22, 214, 16), (96, 160, 11)):
        pad = Shape.from_path(lambda c, px=px, py=py, pr=pr: (
            c.save(), c.translate(px, py), c.scale(pr, pr * 0.4),
            c.move_to(0.05, 0.05), c.arc(0, 0, 1, 0.3, 2 * math.pi - 0.3), c.restore(),
            c.close_path()))
        draw.paint(ctx, pad, Look(fill=[(0, "moss_light"), (1, "moss")], outline_width=1.5,
                                  highlight=None))
    fields.lotus(ctx, 330, 200, 9.0, opening=0.6)
    newt(ctx, 126, 196, 22.0, facing=1, seed=5)
    newt(ctx, 236, 204, 18.0, facing=-1, colour=("teal", "teal_dark"), seed=6)
    # Fireflies over the maze.
    for x, y, r in ((70, 70, 3.0), (292, 118, 2.6), (200, 140, 2.2), (120, 108, 2.4)):
        draw.sparkle(ctx, x, y, r, colour="gold_light")
    return _frame(surface)


def eel(ctx, points, width):
    """A marsh eel along points (head first): a blunt head with a grin and a glowing eye, a
    long body tapering to the tail, a frilled fin along its back and a pale belly."""
    n = len(points)
    left, right, fin = [], [], []
    for i, (px, py) in enumerate(points):
        a = points[min(i + 1, n - 1)]
        b = points[max(i - 1, 0)]
        tx, ty = a[0] - b[0], a[1] - b[1]
        d = math.hypot(tx, ty) or 1.0
        nx, ny = -ty / d, tx / d
        t = i / (n - 1.0)
        half = width * 0.5 * (1 - t) ** 0.7
        left.append((px + nx * half, py + ny * half))
        right.append((px - nx * half, py - ny * half))
        frill = half + width * 0.3 * (1 - t) * (0.75 + 0.25 * math.sin(i * 1.4))
        fin.append((px + nx * frill, py + ny * frill))
    body = Shape.polygon(left + right[::-1])
    # The head: a rounded wedge along the first stretch of the body.
    hx, hy = points[0]
    kx, ky = points[4]
    ang = math.atan2(hy - ky, hx - kx)
    head = Shape.ellipse(0, 0, width * 0.95, width * 0.62).rotated(ang).translated(
        hx - math.cos(ang) * width * 0.2, hy - math.sin(ang) * width * 0.2)
    dark = palette.mix("teal_dark", "dusk_deep", 0.3)
    look = Look(fill=[(0, palette.mix("teal", "teal_light", 0.3)), (1, dark)],
                outline_width=2.2, highlight="teal_light", highlight_offset=(0.0, 1.4))
    draw.paint(ctx, Shape.polygon(fin[3:] + left[3:][::-1]),
               look.but(fill=[(0, "teal"), (1, dark)], highlight=None, outline_width=1.6))
    m = draw.paint(ctx, Shape.union(body, head), look)
    belly = draw.mask_of(ctx, Shape.polygon(right[2:]), grow=width * 0.14)
    draw.paint_mask(ctx, palette.mix("teal_light", "bone", 0.45), belly * m * 0.75)

    def at(u, v):  # head space: u forward, v to the head's left (its top, here)
        return (hx + math.cos(ang) * u - math.sin(ang) * v,
                hy + math.sin(ang) * u + math.cos(ang) * v)

    # A long grin along the snout, and one glowing eye above it.
    ctx.save()
    draw.set_colour(ctx, "ink")
    ctx.set_line_width(1.8)
    ctx.move_to(*at(width * 0.72, width * 0.05))
    ctx.curve_to(*(at(width * 0.4, width * 0.18) + at(0, width * 0.16) +
                   at(-width * 0.3, width * 0.02)))
    ctx.stroke()
    ctx.restore()
    ex, ey = at(width * 0.25, -width * 0.26)
    draw.glow(ctx, Shape.circle(ex, ey, 3.0), "gold_light", radius=9.0, strength=1.4)
    draw.paint(ctx, Shape.circle(ex, ey, 3.6), Look(fill="gold_light", outline_width=1.4,
                                                     highlight=None))
    draw.paint_mask(ctx, "ink", draw.mask_of(ctx, Shape.ellipse(ex + 0.4, ey, 1.0, 2.6)))


def wisp_hollow():
    """Stage 2: a hollow among old trees at night, will-o'-wisps drifting over a dark pool
    where an eel breaks the surface."""
    w, h = THUMB
    surface, ctx = draw.canvas(w, h)
    ys, xs = np.mgrid[0:h, 0:w].astype(np.float32) + 0.5
    ctx.set_source(draw.vertical_gradient(0, h, [(0, "dusk_deep"), (0.5, "dusk_violet"),
                                                 (1, palette.mix("dusk_violet", "teal_deep",
                                                                 0.5))]))
    ctx.paint()
    rnd = random.Random(12)
    for _ in range(40):
        x, y = rnd.uniform(0, w), rnd.uniform(0, 90)
        draw.paint_mask(ctx, "white_glint", draw.mask_of(
            ctx, Shape.circle(x, y, rnd.choice((0.5, 0.7, 0.9)))) * rnd.uniform(0.4, 1.0))
    moon = Shape.circle(244, 40, 16)
    draw.paint(ctx, moon, Look(fill=[(0, "white_glint"), (1, "bone")], outline=None,
                               highlight=None, glow="spirit_glow", glow_radius=16.0))
    # The hollow's banks rising on both sides, old trees leaning in over the pool.
    banks = MaskPen(w, h)
    banks.shape(Shape.from_path(lambda c: (
        c.move_to(-4, 70), c.curve_to(50, 76, 96, 128, 150, 152), c.line_to(-4, 160),
        c.close_path())))
    banks.shape(Shape.from_path(lambda c: (
        c.move_to(w + 4, 84), c.curve_to(310, 90, 262, 132, 214, 152), c.line_to(w + 4, 160),
        c.close_path())))
    fields.reed_bed(banks, 96, 150, 146, 14, 0.6, 63, width=1.4)
    fields.reed_bed(banks, 226, 280, 146, 12, 0.6, 64, width=1.4)
    bm = banks.array()
    trees = MaskPen(w, h)
    fields.gnarled_tree(trees, 58, 98, 96, 0.28, 61, leaves=0.55)
    fields.gnarled_tree(trees, 318, 108, 84, -0.32, 62, leaves=0.45)
    tm = trees.array()
    for mask, colour in ((tm, palette.mix("dusk_violet", "moss_deep", 0.45)),
                         (bm, palette.mix("moss_deep", "dusk_violet", 0.35))):
        draw.paint_mask(ctx, "ink", np.clip(scenery.grow(mask, 1.4) - mask, 0, 1))
        draw.paint_mask(ctx, draw.vertical_gradient(0, 160, [
            (0, palette.mix(colour, "dusk_sky", 0.3)), (1, colour)]), mask)
        moonlit = np.where(xs < 244, scenery.rim(mask, 1, -1), scenery.rim(mask, -1, -1))
        draw.paint_mask(ctx, palette.mix("spirit_glow", "teal_light", 0.4), moonlit * 0.75)
    # Glowing toadstools along the banks' feet.
    for x, y, r in ((78, 136, 5.0), (92, 142, 3.6), (286, 138, 4.6), (272, 144, 3.2)):
        draw.paint(ctx, Shape.rounded_rect(x - r * 0.25, y - r * 0.2, r * 0.5, r * 1.3, r * 0.2),
                   Look(fill="bone", outline_width=1.2, highlight=None))
        cap = Shape.from_path(lambda c, x=x, y=y, r=r: (
            c.arc(x, y, r, math.pi, 2 * math.pi), c.close_path()))
        draw.paint(ctx, cap, Look(fill=[(0, "teal_light"), (1, "teal")], outline_width=1.2,
                                  highlight=None, glow="teal_light", glow_radius=6.0))
    # The pool.
    pool_top = 150.0
    pool = (ys > pool_top).astype(np.float32)
    draw.paint_mask(ctx, draw.vertical_gradient(pool_top, h, [
        (0, palette.mix("teal_deep", "dusk_violet", 0.4)), (1, "dusk_deep")]), pool)
    draw.paint_mask(ctx, "teal_light", np.exp(-((ys - pool_top - 1) / 1.2) ** 2) * 0.5)
    # The moon's reflection broken into ripples, and two dark pads.
    ripple = np.exp(-((xs - 244) / 10.0) ** 2) * (ys > pool_top + 2) * \
        (np.sin(ys * 1.3) > 0.2) * np.clip(1 - (ys - pool_top) / 60.0, 0, 1)
    draw.paint_mask(ctx, "bone", ripple * 0.6)
    for px, py, pr in ((70, 196, 24), (300, 206, 20)):
        pad = Shape.from_path(lambda c, px=px, py=py, pr=pr: (
            c.save(), c.translate(px, py), c.scale(pr, pr * 0.35), c.move_to(0.05, 0.05),
            c.arc(0, 0, 1, 0.3, 2 * math.pi - 0.3), c.restore(), c.close_path()))
        draw.paint(ctx, pad, Look(fill=[(0, palette.mix("moss", "dusk_sky", 0.5)),
                                        (1, palette.mix("moss_dark", "dusk_deep", 0.4))],
                                  outline_width=1.4, highlight=None))
    # Wisps: their light on the water, then the wisps themselves.
    wisps = ((100, 110, 0.42, 0), (196, 84, 0.5, 2), (270, 128, 0.36, 4))
    for x, y, k, frame in wisps:
        draw.paint_mask(ctx, "teal_light", np.exp(-(((xs - x) / 30.0) ** 2 +
                                                    ((ys - pool_top - 20) / 6.0) ** 2)) * 0.45)
        draw.paint_mask(ctx, "teal_light", np.exp(-(((xs - x) / 50.0) ** 2 +
                                                    ((ys - y) / 50.0) ** 2)) * 0.25)
    # The eel rearing up out of the pool, head turned towards the wisps.
    pts = []
    for i in range(40):
        t = i / 39.0
        pts.append((150 + 44 * t - 16 * math.sin(t * math.pi * 1.6),
                    96 + 110 * t - 10 * math.sin(t * math.pi)))
    eel(ctx, pts, 22.0)
    surface_y = pool_top + 22
    water_line = (ys > surface_y).astype(np.float32)
    draw.paint_mask(ctx, palette.mix("teal_deep", "dusk_deep", 0.3), soft(water_line, 0.8) *
                    np.clip(0.55 + (ys - surface_y) / 40.0, 0, 1))
    # Rings where it breaks the surface.
    for k, grow_ in enumerate((0, 12, 26)):
        ring = Shape.ellipse(190, surface_y + 1, 16 + grow_, 4 + grow_ * 0.2)
        rm = np.clip(draw.mask_of(ctx, ring, grow=1.0) - draw.mask_of(ctx, ring), 0, 1)
        draw.paint_mask(ctx, "teal_light", rm * (0.7 - 0.2 * k))
    for x, y, k, frame in wisps:
        wisp = story.wisp_frame(frame)
        size = wisp.get_width()
        _paste_scaled(ctx, wisp, x - size * k / 2.0, y - size * k / 2.0, k)
    return _frame(surface)


def _paste_scaled(ctx, surface, x, y, k):
    ctx.save()
    ctx.translate(x, y)
    ctx.scale(k, k)
    pattern = cairo.SurfacePattern(surface)
    pattern.set_filter(cairo.FILTER_GOOD)
    ctx.set_source(pattern)
    ctx.paint()
    ctx.restore()


def build(out):
    out.plain("head_tavik", tavik_head())
    out.plain("head_vorsk", vorsk_head())
    out.grid("stageImage", draw.assemble([reed_maze(), wisp_hollow()], 2, *THUMB), 2, 2, 1,
             *THUMB)
