"""Pictures for the opening story, "The Call of the Fen": the moon, vorsk and tavik, a
will-o'-wisp, the fen giant, a glowing lily, the caption ribbons and the title card.

Every one is an animation the story script places by its centre (and may turn or scale), so
each frame keeps its glow inside the frame and fades to nothing before the border.

Characters face right. Light comes from the low moon behind the scene and, for tavik, from
the lantern in front of him; rims are painted on the edges that face those lights.
"""

import math
import random

import cairo
import numpy as np

import draw
import fields
import palette
import scenery
from draw import Look, Shape
from scenery import soft

INK = 3.5  # outline width for the story's characters (64-96 px features)


def _frames(out, name, frames, fw, fh, ticks, loop):
    for f in frames:
        scenery.fade_edges(f, 3.0)
    out.animation(name, draw.assemble(frames, len(frames), fw, fh), len(frames), len(frames), 1,
                  fw, fh, ticks, loop)


def _fading_in(surface, steps=6):
    """The picture as frames that fade in over `steps` frames, then hold (loop mode 4): the
    story show has no per-picture opacity, so captions and cards ease in through their frames."""
    frames = []
    base = draw.surface_pixels(surface).copy()
    for k in range(1, steps + 1):
        w, h = surface.get_width(), surface.get_height()
        frame, _ = draw.canvas(w, h)
        px = draw.surface_pixels(frame)
        level = (k / float(steps)) ** 1.5
        px[:] = np.rint(base * level).astype(np.uint8)  # premultiplied: every channel scales
        frame.mark_dirty()
        frames.append(frame)
    return frames


def _path(build):
    return Shape.from_path(build)


# ---------------------------------------------------------------------------------------------
# The moon


def moon():
    size = 320
    c = size / 2.0
    r = 100.0
    surface, ctx = draw.canvas(size, size)
    ys, xs = np.mgrid[0:size, 0:size].astype(np.float32) + 0.5
    d = np.hypot(xs - c, ys - c)
    # The halo: a wide faint veil and a brighter ring hugging the disc, both gone by the edge.
    veil = np.clip(1.0 - (d - r) / (c - r - 4), 0, 1) ** 2.2
    draw.paint_mask(ctx, "glow_warm", veil * 0.55)
    draw.paint_mask(ctx, "white_glint", np.exp(-np.maximum(d - r, 0) / 9.0) * 0.5 * (d > r - 2))
    disc = Shape.circle(c, c, r)
    fill = draw.paint(ctx, disc, Look(
        fill=[(0, "white_glint"), (0.45, "bone"), (1, palette.mix("cream", "peach_light", 0.5))],
        outline=None, highlight=None))
    # Seas: broad soft patches; craters: small rings, shaded on the side away from the light.
    rnd = random.Random(601)
    seas = scenery.MaskPen(size, size)
    for sx, sy, sr in ((c - 30, c - 28, 34), (c + 22, c - 40, 22), (c + 30, c + 14, 30),
                       (c - 16, c + 38, 26), (c - 48, c + 8, 18)):
        for _ in range(5):
            seas.ctx.arc(sx + rnd.uniform(-10, 10), sy + rnd.uniform(-10, 10),
                         sr * rnd.uniform(0.5, 0.9), 0, 2 * math.pi)
            seas.ctx.fill()
    draw.paint_mask(ctx, palette.mix("cream_shade", "bone_shade", 0.5),
                    soft(seas.array(), 10.0) * fill * 0.5)
    for _ in range(16):
        a = rnd.uniform(0, 2 * math.pi)
        rr = r * math.sqrt(rnd.uniform(0.0, 0.8))
        x, y = c + math.cos(a) * rr, c + math.sin(a) * rr
        cr = rnd.uniform(3.0, 9.0)
        pit = draw.mask_of(ctx, Shape.circle(x, y, cr))
        lip = draw.mask_of(ctx, Shape.circle(x + cr * 0.25, y + cr * 0.3, cr))
        draw.paint_mask(ctx, "cream_shade", soft(pit, 1.5) * fill * 0.45)
        draw.paint_mask(ctx, "white_glint", soft(np.clip(lip - pit, 0, 1), 1.0) * fill * 0.6)
    # The lit limb: brightest along the upper left.
    draw.paint_mask(ctx, "white_glint", soft(scenery.rim(fill, -3, -3), 2.0) * fill * 0.8)
    return surface


# ---------------------------------------------------------------------------------------------
# Caption ribbons and the title card

CAPTIONS = [
    "At dusk, the marsh of Marrowfen hums with old magic.",
    "Vorsk, a small winged spirit, wakes among the reeds.",
    "Tavik hears the call across the water.",
    "But something old stirs beneath the fen...",
    "Together, they set out into the night.",
]
CAPTION_SIZE = (900, 120)
CAPTION_CAP = 21.0
CAPTION_WIDEST = 760.0  # lettering never runs wider than this

LETTERING = Look(fill=[(0, "bone"), (0.55, "bone"), (1, "cream")], outline="ink",
                 outline_width=1.6, highlight="white_glint", highlight_offset=(0.5, 0.7),
                 glow="ink", glow_radius=7.0, glow_strength=1.1, shadow=(0.0, 2.0),
                 shadow_alpha=0.4)


def _caption_squeeze():
    widest = max(scenery.line_of_text(t, draw.SERIF_BOLD, CAPTION_CAP, 0, 0, tracking=0.6)
                 .size()[0] for t in CAPTIONS)
    return min(1.0, CAPTION_WIDEST / widest)


def _ribbon(ctx, w, h, cx, cy, half_w, half_h):
    """The ink ribbon behind a caption: 45% ink, softened towards both ends and a little
    at its long edges."""
    ys, xs = np.mgrid[0:h, 0:w].astype(np.float32) + 0.5
    across = np.clip((half_w - np.abs(xs - cx)) / 90.0, 0, 1)
    across = across * across * (3 - 2 * across)
    down = np.clip((half_h - np.abs(ys - cy)) / 10.0, 0, 1)
    down = down * down * (3 - 2 * down)
    draw.paint_mask(ctx, "ink", across * down * 0.45)
    # A hairline of warm light along the ribbon's top and bottom edges.
    for edge in (cy - half_h + 2.0, cy + half_h - 2.0):
        line = np.exp(-((ys - edge) / 0.8) ** 2) * across
        draw.paint_mask(ctx, "peach_light", line * 0.25)


def _sprig(ctx, x, y, side):
    """A small leaf and dot at the end of a caption, pointing outwards (side = -1 or 1)."""
    leaf = _path(lambda c: (
        c.move_to(x, y),
        c.curve_to(x + side * 5, y - 6, x + side * 12, y - 6, x + side * 16, y),
        c.curve_to(x + side * 12, y + 6, x + side * 5, y + 6, x, y),
        c.close_path()))
    draw.paint(ctx, leaf, Look(fill=[(0, "moss_light"), (1, "moss")], outline_width=1.4,
                               highlight=None, glow="ink", glow_radius=4.0, glow_strength=0.6))
    dot = Shape.circle(x + side * 22, y, 2.4)
    draw.paint(ctx, dot, Look(fill="peach_light", outline_width=1.2, highlight=None))


def caption(text, squeeze):
    w, h = CAPTION_SIZE
    surface, ctx = draw.canvas(w, h)
    baseline = h / 2.0 + CAPTION_CAP / 2.0
    shape = scenery.line_of_text(text, draw.SERIF_BOLD, CAPTION_CAP, w / 2.0, baseline,
                                 tracking=0.6, squeeze=squeeze)
    tw = shape.size()[0]
    _ribbon(ctx, w, h, w / 2.0, h / 2.0 + 1.0, tw / 2.0 + 90.0, 27.0)
    for side in (-1, 1):
        _sprig(ctx, w / 2.0 + side * (tw / 2.0 + 14.0), h / 2.0 - 1.0, side)
    draw.paint(ctx, shape, LETTERING)
    return surface


def _title_flourish(cx, y, half):
    """Two tapering swashes that curl at their outer ends, meeting under a little lotus."""
    parts = []
    for side in (-1, 1):
        def swash(c, side=side):
            x0 = cx + side * 22
            x1 = cx + side * half
            c.move_to(x0, y)
            c.curve_to(x0 + side * half * 0.3, y + 7, x1 - side * half * 0.3, y + 7,
                       x1, y - 2)
            c.curve_to(x1 + side * 6, y - 8, x1 - side * 6, y - 14, x1 - side * 10, y - 8)
            c.curve_to(x1 - side * 4, y - 11, x1 + side * 2, y - 6, x1 - side * 2, y + 1)
            c.curve_to(x1 - side * half * 0.3, y + 3.2, x0 + side * half * 0.3, y + 3.2,
                       x0, y)
            c.close_path()
        parts.append(_path(swash))
    return Shape.union(*parts)


def title():
    w, h = 800, 220
    surface, ctx = draw.canvas(w, h)
    words = scenery.line_of_text("The Call of the Fen", draw.SERIF_BOLD, 58.0, w / 2.0, 118.0,
                                 tracking=1.5)
    tw = words.size()[0]
    if tw > 680:
        words = scenery.line_of_text("The Call of the Fen", draw.SERIF_BOLD, 58.0, w / 2.0,
                                     118.0, tracking=1.5, squeeze=680.0 / tw)
        tw = 680.0
    # A warm hush of light behind the words.
    ys, xs = np.mgrid[0:h, 0:w].astype(np.float32) + 0.5
    u = np.clip(1.0 - ((xs - w / 2.0) / (w / 2.0 - 12)) ** 2, 0, 1)
    v = np.clip(1.0 - ((ys - 104) / 96.0) ** 2, 0, 1)
    hush = (u * v) ** 2.5
    draw.paint_mask(ctx, "glow_warm", hush * 0.4)
    swash = _title_flourish(w / 2.0, 156.0, tw * 0.36)
    draw.paint(ctx, swash, Look(fill=[(0, "gold_light"), (1, "gold")], outline_width=2.0,
                                highlight=None, glow="glow_warm", glow_radius=6.0,
                                glow_strength=0.9))
    fields.lotus(ctx, w / 2.0, 156.0, 17.0, opening=0.7, glow=0.9)
    # A twinkle over each end of the lettering.
    for x, y, r in ((w / 2.0 - tw / 2.0 - 18, 62, 9.0), (w / 2.0 + tw / 2.0 + 16, 70, 7.0)):
        draw.sparkle(ctx, x, y, r, glow_colour="glow_warm")
    draw.paint(ctx, words, Look(
        fill=[(0, "bone"), (0.45, "cream"), (1, palette.mix("peach_light", "gold", 0.35))],
        outline="ink", outline_width=3.5, highlight="white_glint", highlight_offset=(1.2, 1.6),
        glow="glow_warm", glow_radius=14.0, glow_strength=1.3, shadow=(0.0, 3.0),
        shadow_alpha=0.45, embolden=(0.6, 0.3)))
    return surface


# ---------------------------------------------------------------------------------------------
# Painting parts of a character


def _fill_pattern(ctx, shape, fill):
    if isinstance(fill, (list, tuple)) and fill and isinstance(fill[0], (list, tuple)):
        _, y0, _, y1 = shape.extents()
        return draw.vertical_gradient(y0, y1, fill)
    return fill


def part(ctx, shape, fill, ow=INK, outline="ink", alpha=1.0, rim=None, shade=None):
    """One piece of a character: ink outline outside the fill (always solid), the fill
    (alpha < 1 lets what is behind show through, for wings), then an optional rim light
    rim = (colour, dx, dy, strength): the edge facing (dx, dy), and an optional shade =
    (colour, dx, dy, strength): a soft core shadow on the side away from (dx, dy).
    Returns the fill's coverage."""
    m = draw.mask_of(ctx, shape)
    if ow > 0:
        outer = draw.mask_of(ctx, shape, grow=ow)
        draw.paint_mask(ctx, outline, np.clip(outer - m * alpha, 0, 1) if alpha < 1 else outer)
    draw.paint_mask(ctx, _fill_pattern(ctx, shape, fill), m * alpha)
    if shade:
        colour, dx, dy, strength = shade
        inner = soft(scenery.shifted(m, dx, dy), max(abs(dx), abs(dy)) * 0.8)
        draw.paint_mask(ctx, colour, np.clip(m - inner, 0, 1) * m * strength * alpha)
    if rim:
        colour, dx, dy, strength = rim
        edge = soft(scenery.rim(m, dx, dy), 0.8)
        draw.paint_mask(ctx, colour, np.clip(edge * 1.6, 0, 1) * m * strength)
    return m


def _ellipse_rot(cx, cy, rx, ry, angle):
    return Shape.ellipse(cx, cy, rx, ry).rotated(angle, (cx, cy))


def _local(shape_points_fn, ox, oy, angle, sx=1.0, sy=1.0):
    """A shape drawn in wing-local coordinates (u along the wing, v across), scaled, turned
    to angle and set at (ox, oy)."""
    m = cairo.Matrix(sx, 0, 0, sy, 0, 0)
    m = m.multiply(cairo.Matrix.init_rotate(angle))
    m = m.multiply(cairo.Matrix(x0=ox, y0=oy))
    return _path(shape_points_fn).transformed(m)


# ---------------------------------------------------------------------------------------------
# vorsk: a small pale winged spirit


def _forewing(c):
    c.move_to(0, -2)
    c.curve_to(16, -16, 44, -20, 66, -12)
    c.curve_to(76, -8, 76, 4, 66, 8)
    c.curve_to(52, 16, 34, 22, 20, 22)
    c.curve_to(10, 20, 2, 10, 0, 4)
    c.close_path()


def _hindwing(c):
    c.move_to(0, 2)
    c.curve_to(12, 6, 30, 12, 40, 24)
    c.curve_to(46, 32, 40, 42, 30, 40)
    c.curve_to(18, 38, 6, 24, 0, 8)
    c.close_path()


def _wing_veins(ctx, ox, oy, angle, sx, alpha):
    ctx.save()
    ctx.translate(ox, oy)
    ctx.rotate(angle)
    ctx.scale(sx, 1.0)
    draw.set_colour(ctx, "teal", 0.45 * alpha)
    ctx.set_line_width(1.3)
    for (x1, y1, x2, y2, x3, y3) in ((20, -8, 40, -12, 60, -9), (18, 0, 40, 2, 62, 2),
                                     (14, 6, 26, 12, 34, 18), (10, 8, 22, 20, 30, 32)):
        ctx.move_to(2, 0)
        ctx.curve_to(x1, y1, x2, y2, x3, y3)
    ctx.stroke()
    ctx.restore()


def _wing_spot(ox, oy, angle, sx, u, v, r):
    cx = ox + (u * sx) * math.cos(angle) - v * math.sin(angle)
    cy = oy + (u * sx) * math.sin(angle) + v * math.cos(angle)
    return cx, cy, r


def _vorsk_wings(ctx, sx0, sy0, angle, length, far):
    """One pair of wings (fore and hind) at the shoulder, turned to angle; far wings are
    dimmer and a little smaller."""
    k = 0.88 if far else 1.0
    fill_fore = [(0, "white_glint"), (0.6, "spirit_glow"),
                 (1, palette.mix("spirit_glow", "teal_light", 0.6))]
    if far:
        fill_fore = [(0, palette.mix("spirit_glow", "teal_light", 0.4)),
                     (1, palette.mix("teal_light", "teal", 0.3))]
    fore = _local(_forewing, sx0, sy0, angle, length * k, k)
    hind = _local(_hindwing, sx0, sy0 + 2, angle + 0.35, length * k * 0.95, k)
    draw.glow(ctx, Shape.union(fore, hind), "teal_light", radius=9.0,
              strength=0.5 if far else 0.8, grow=2.0)
    alpha = 0.62 if far else 0.74
    for wing in (hind, fore):
        part(ctx, wing, fill_fore, ow=2.6, alpha=alpha)
    _wing_veins(ctx, sx0, sy0, angle, length * k, 0.6 if far else 1.0)
    # An eye-spot on the forewing, as moths have.
    cx, cy, r = _wing_spot(sx0, sy0, angle, length * k, 46, -2, 6.0 * k)
    draw.paint(ctx, Shape.circle(cx, cy, r), Look(fill="teal" if not far else "teal_dark",
                                                   outline=None, highlight=None))
    draw.paint(ctx, Shape.circle(cx - r * 0.2, cy - r * 0.2, r * 0.45),
               Look(fill="white_glint", outline=None, highlight=None))


def vorsk_frame(i, frames=8, size=192):
    surface, ctx = draw.canvas(size, size)
    phase = 2 * math.pi * i / frames
    f = (1 - math.cos(phase)) / 2.0  # 0 = wings raised, 1 = wings lowered
    bob = 3.0 * math.cos(phase)
    bx, by = 100.0, 108.0 + bob
    r = 27.0
    # Wings: from raised up-and-back to swept back and a little down; foreshortened at
    # mid-stroke, when they are edge-on to us.
    angle = math.radians(-88 - 100 * f)
    length = 0.78 + 0.22 * abs(math.cos(phase))
    shoulder = (bx - 8, by - 17)

    body = Shape.circle(bx, by, r)
    sway = 4.0 * math.sin(phase + 1.2)
    tail = _path(lambda c: (
        c.move_to(bx - 22, by + 6),
        c.curve_to(bx - 34, by + 22, bx - 50, by + 30 + sway, bx - 62, by + 24 + sway),
        c.curve_to(bx - 56, by + 36 + sway, bx - 38, by + 40, bx - 20, by + 32),
        c.curve_to(bx - 12, by + 28, bx - 6, by + 26, bx, by + 26),
        c.close_path()))
    silhouette = Shape.union(body, tail)

    # A faint glow round the whole spirit.
    halo = draw.blur(draw.mask_of(ctx, Shape.circle(bx - 10, by - 14, 46)), 26.0)
    draw.paint_mask(ctx, "spirit_glow", np.clip(halo * 0.7, 0, 1))
    # Both pairs sit behind the body so the face stays clear: the far pair a beat behind.
    _vorsk_wings(ctx, shoulder[0] + 4, shoulder[1] - 3, angle + math.radians(-16), length, True)
    _vorsk_wings(ctx, shoulder[0], shoulder[1], angle, length, False)

    draw.glow(ctx, silhouette, "spirit_glow", radius=10.0, strength=1.2, grow=3.0)
    part(ctx, silhouette, [(0, "white_glint"), (0.55, "spirit"),
                           (1, palette.mix("spirit", "teal_light", 0.35))],
         shade=(palette.mix("spirit_glow", "teal_light", 0.45), -5, -6, 0.6))
    # The one highlight: a gloss spot on the upper right of the head.
    gloss = _ellipse_rot(bx + 9, by - 16, 7.0, 3.6, math.radians(-25))
    draw.paint_mask(ctx, "white_glint", soft(draw.mask_of(ctx, gloss), 1.2) * 0.95)

    # Antennae: fine stalks curving back, each ending in a little glowing plume.
    sw = 2.0 * math.sin(phase - 0.6)
    for base_x, tip_x, tip_y in ((bx + 6, bx + 2, by - 58), (bx + 15, bx + 20, by - 55)):
        tx, ty = tip_x + sw, tip_y - sw * 0.5
        base_y = by - math.sqrt(r * r - (base_x - bx) ** 2) + 3
        ctx.save()
        draw.set_colour(ctx, "ink")
        ctx.set_line_width(2.4)
        ctx.move_to(base_x, base_y)
        ctx.curve_to(base_x + 6, base_y - 14, tx + 8, ty + 8, tx, ty)
        ctx.stroke()
        ctx.restore()
        plume = _ellipse_rot(tx - 2, ty - 1, 6.0, 3.2, math.radians(-35))
        draw.glow(ctx, plume, "teal_light", radius=6.0, strength=1.0)
        part(ctx, plume, [(0, "white_glint"), (1, "spirit_glow")], ow=2.0)

    # The face, turned to the right: big dark eyes with a highlight, a little blush.
    for ex, ey, rx, ry in ((bx + 8, by - 1, 6.6, 9.0), (bx + 22, by - 2, 5.4, 8.2)):
        eye = Shape.ellipse(ex, ey, rx, ry)
        draw.paint(ctx, eye, Look(fill=[(0, palette.mix("ink", "dusk_violet", 0.3)),
                                        (1, "ink")], outline=None, highlight=None))
        draw.paint_mask(ctx, "white_glint", draw.mask_of(ctx, Shape.circle(
            ex - rx * 0.3, ey - ry * 0.35, rx * 0.42)))
        draw.paint_mask(ctx, "white_glint", draw.mask_of(ctx, Shape.circle(
            ex + rx * 0.3, ey + ry * 0.35, rx * 0.18)) * 0.8)
    for cx, cy in ((bx, by + 10), (bx + 23, by + 10)):
        draw.paint_mask(ctx, "peach", soft(draw.mask_of(ctx, Shape.ellipse(cx, cy, 3.8, 2.2)),
                                            1.5) * 0.6)
    ctx.save()
    draw.set_colour(ctx, "ink")
    ctx.set_line_width(1.8)
    ctx.arc(bx + 15, by + 7, 2.6, math.radians(20), math.radians(160))
    ctx.stroke()
    ctx.restore()
    return surface


# ---------------------------------------------------------------------------------------------
# tavik: a hooded child with a lantern

TAVIK_SIZE = (192, 256)
GROUND = 242.0
CLOAK = [(0, palette.mix("moss", "moss_light", 0.25)), (0.5, "moss"), (1, "moss_dark")]
LANTERN_LIGHT = ("glow_warm", 3, 1, 1.0)  # rim: the lantern is in front, to the right


class Pose:
    """Where tavik's parts are in one frame."""

    def __init__(self, **kw):
        self.bob = 0.0  # whole body up (negative) or down
        self.feet = ((86.0, 0.0), (104.0, 0.0))  # (x, lift) of the far and near foot
        self.hem = 0.0  # the cloak's hem swinging back (negative) or forward
        self.tip = 0.0  # the hood's point bouncing
        self.scarf = 0.0  # phase of the scarf tail's wave
        self.tilt = 0.0  # head turned up (negative radians)
        self.look_up = 0.0  # eyes raised, 0..1
        self.hand = (150.0, 160.0)  # the near hand, holding the lantern's ring
        self.swing = 0.0  # lantern swing (radians)
        self.breath = 0.0  # chest rising, 0..1
        self.__dict__.update(kw)


def _head_matrix(pose):
    """Turn the head (hood, face, scarf knot) about the neck."""
    nx, ny = 98.0, 128.0 + pose.bob
    m = cairo.Matrix(x0=-nx, y0=-ny)
    m = m.multiply(cairo.Matrix.init_rotate(pose.tilt))
    return m.multiply(cairo.Matrix(x0=nx, y0=ny))


def _leg(ctx, hip, foot, lift, far):
    """A short leg from under the cloak to a rounded boot pointing right."""
    fx, fy = foot, GROUND - lift
    colour = palette.mix("wood_dark", "ink", 0.45 if far else 0.2)
    boot_colour = palette.mix("wood_dark", "ink", 0.6 if far else 0.35)
    leg = _path(lambda c: (c.move_to(hip[0] - 5, hip[1]), c.line_to(hip[0] + 5, hip[1]),
                           c.line_to(fx + 4.5, fy - 8), c.line_to(fx - 4.5, fy - 8),
                           c.close_path()))
    part(ctx, leg, colour, ow=3.0)
    boot = _path(lambda c: (
        c.move_to(fx - 7, fy - 10),
        c.curve_to(fx - 2, fy - 13, fx + 6, fy - 11, fx + 8, fy - 6),
        c.curve_to(fx + 14, fy - 5, fx + 15, fy, fx + 11, fy),
        c.line_to(fx - 7, fy),
        c.curve_to(fx - 10, fy, fx - 10, fy - 9, fx - 7, fy - 10),
        c.close_path()))
    part(ctx, boot, boot_colour, ow=3.0,
         rim=(palette.mix("wood_light", "glow_warm", 0.5), 2, -1, 0.7))


def _cloak(pose):
    b = pose.bob
    h = pose.hem
    breath = 1.5 * pose.breath
    return _path(lambda c: (
        c.move_to(76 - breath * 0.5, 126 + b),
        c.curve_to(70, 146 + b, 58 + h * 0.3, 184 + b, 50 + h, 212 + b),  # the back
        c.curve_to(58 + h, 218 + b, 68 + h * 0.6, 214 + b, 78 + h * 0.4, 218 + b),  # hem
        c.curve_to(90, 222 + b, 104, 216 + b, 116 + h * 0.4, 220 + b),
        c.curve_to(128 + h * 0.6, 222 + b, 138 + h, 216 + b, 146 + h, 212 + b),
        c.curve_to(140 + h * 0.5, 186 + b, 130 + breath, 152 + b, 122 + breath * 0.5, 126 + b),
        c.close_path()))


def _cloak_folds(ctx, pose):
    b, h = pose.bob, pose.hem
    ctx.save()
    draw.set_colour(ctx, "moss_deep", 0.55)
    ctx.set_line_width(2.2)
    for x0, x1, y1 in ((88, 80 + h * 0.6, 214), (104, 108 + h * 0.4, 216)):
        ctx.move_to(x0, 150 + b)
        ctx.curve_to(x0 - 2, 170 + b, x1, 196 + b, x1, y1 + b)
    ctx.stroke()
    ctx.restore()


def _hood(pose):
    b, t = pose.bob, pose.tip
    return _path(lambda c: (
        c.move_to(128, 126 + b),
        c.curve_to(142, 112 + b, 144, 82 + b, 130, 66 + b),  # round the front of the hood
        c.curve_to(118, 52 + b, 96, 48 + b, 80, 56 + b),  # over the crown
        c.curve_to(68, 60 + b + t * 0.5, 56, 66 + b + t, 44, 80 + b + t),  # out to the point
        c.curve_to(40, 84 + b + t, 40, 90 + b + t, 46, 90 + b + t),
        c.curve_to(56, 90 + b + t, 62, 90 + b, 64, 96 + b),  # back under the point
        c.curve_to(62, 110 + b, 66, 122 + b, 72, 128 + b),  # the back of the hood
        c.close_path()))


def _scarf(pose):
    """The scarf: a band wrapped round the neck, sagging a little at the front, and a tail
    from the back of the neck streaming out behind."""
    b = pose.bob
    band = _path(lambda c: (
        c.move_to(72, 121 + b),
        c.curve_to(88, 127 + b, 112, 127 + b, 131, 118 + b),
        c.curve_to(136, 122 + b, 136, 130 + b, 131, 133 + b),
        c.curve_to(112, 143 + b, 88, 143 + b, 72, 136 + b),
        c.curve_to(67, 132 + b, 67, 124 + b, 72, 121 + b),
        c.close_path()))
    w = pose.scarf
    tail = _path(lambda c: (
        c.move_to(80, 124 + b),
        c.curve_to(66, 128 + b + 3 * math.sin(w), 52, 130 + b + 5 * math.sin(w + 1.0),
                   36, 140 + b + 6 * math.sin(w + 1.8)),
        c.curve_to(34, 146 + b + 6 * math.sin(w + 1.8), 36, 152 + b + 6 * math.sin(w + 1.8),
                   40, 153 + b + 6 * math.sin(w + 1.8)),
        c.curve_to(54, 146 + b + 5 * math.sin(w + 1.0), 68, 144 + b + 3 * math.sin(w),
                   82, 138 + b),
        c.close_path()))
    return band, tail


def _tail_stripes(ctx, pose, tail):
    """Two rose stripes across the scarf's tail."""
    b, w = pose.bob, pose.scarf
    stripes = scenery.MaskPen(*TAVIK_SIZE)
    stripes.ctx.set_line_width(3.0)
    for x in (62, 50):
        t = (80 - x) / 44.0
        y = 124 + b + t * 18 + 5 * math.sin(w + 1.8 * t) * t
        stripes.ctx.move_to(x + 2, y - 6)
        stripes.ctx.line_to(x - 2, y + 14)
    stripes.ctx.stroke()
    inside = draw.mask_of(ctx, tail)
    draw.paint_mask(ctx, "rose", stripes.array() * inside * 0.9)


def _face(ctx, pose):
    b = pose.bob
    opening = _ellipse_rot(119, 98 + b, 20, 23, math.radians(-8))
    face = _ellipse_rot(122, 100 + b, 16.5, 19, math.radians(-8))
    # The hood's dark lining shows round the face.
    part(ctx, opening, palette.mix("moss_deep", "ink", 0.3), ow=0)
    m = part(ctx, face, [(0, "peach_light"), (1, palette.mix("peach_light", "peach", 0.6))],
             ow=2.4, rim=("white_glint", 2, 0, 0.5))
    # A fringe of hair under the hood.
    fringe = _path(lambda c: (
        c.move_to(104, 88 + b), c.curve_to(110, 76 + b, 130, 74 + b, 140, 86 + b),
        c.curve_to(134, 84 + b, 130, 88 + b, 128, 92 + b),
        c.curve_to(124, 86 + b, 118, 86 + b, 114, 92 + b),
        c.curve_to(112, 88 + b, 108, 88 + b, 104, 88 + b), c.close_path()))
    part(ctx, fringe, [(0, "wood"), (1, "wood_dark")], ow=2.0)
    up = -3.0 * pose.look_up
    for ex, ey in ((118, 101), (131, 100)):
        eye = Shape.ellipse(ex, ey + b + up, 2.7, 3.8 + 0.6 * pose.look_up)
        draw.paint_mask(ctx, "ink", draw.mask_of(ctx, eye))
        draw.paint_mask(ctx, "white_glint", draw.mask_of(
            ctx, Shape.circle(ex - 0.8, ey + b + up - 1.4, 1.1)))
    for cx, cy in ((113, 110), (134, 109)):
        draw.paint_mask(ctx, "rose", soft(draw.mask_of(
            ctx, Shape.ellipse(cx, cy + b, 3.6, 2.2)), 1.5) * m * 0.55)
    ctx.save()
    draw.set_colour(ctx, "ink")
    ctx.set_line_width(1.6)
    ctx.arc(126, 109 + b + up * 0.3, 2.4, math.radians(30), math.radians(150))
    ctx.stroke()
    ctx.restore()


def _arm(ctx, pose):
    """The near arm in its sleeve, reaching to the hand that holds the lantern."""
    sx, sy = 118.0, 136.0 + pose.bob
    hx, hy = pose.hand
    dx, dy = hx - sx, hy - sy
    n = math.hypot(dx, dy)
    px, py = -dy / n, dx / n
    sleeve = _path(lambda c: (
        c.move_to(sx + px * 9, sy + py * 9),
        c.curve_to(sx + dx * 0.5 + px * 9, sy + dy * 0.5 + py * 9, hx - dx * 0.15 + px * 8,
                   hy - dy * 0.15 + py * 8, hx - dx * 0.08 + px * 7.5, hy - dy * 0.08 + py * 7.5),
        c.line_to(hx - dx * 0.08 - px * 7.5, hy - dy * 0.08 - py * 7.5),
        c.curve_to(hx - dx * 0.15 - px * 8, hy - dy * 0.15 - py * 8, sx + dx * 0.5 - px * 9,
                   sy + dy * 0.5 - py * 9, sx - px * 9, sy - py * 9),
        c.close_path()))
    part(ctx, sleeve, CLOAK, rim=LANTERN_LIGHT)
    part(ctx, Shape.circle(hx, hy, 5.8), [(0, "peach_light"), (1, "peach")], ow=2.5)


def _lantern(ctx, pose, glow=1.0):
    """The lantern hanging from tavik's hand by its ring, swinging."""
    hx, hy = pose.hand
    a = pose.swing

    def at(u, v):
        return (hx + u * math.cos(a) - v * math.sin(a), hy + u * math.sin(a) + v * math.cos(a))

    k = 1.3
    m = cairo.Matrix(k * math.cos(a), k * math.sin(a), -k * math.sin(a), k * math.cos(a), hx, hy)
    glass = Shape.rounded_rect(-8, 14, 16, 19, 5).transformed(m)
    cap = _path(lambda c: (c.move_to(-11, 15), c.line_to(0, 6), c.line_to(11, 15),
                           c.close_path())).transformed(m)
    foot = Shape.rounded_rect(-9, 31, 18, 5, 2).transformed(m)
    gx, gy = at(0, 24 * k)
    halo = draw.blur(draw.mask_of(ctx, Shape.circle(gx, gy, 12)), 26.0)
    draw.paint_mask(ctx, "glow_warm", np.clip(halo * 1.7 * glow, 0, 1))
    ctx.save()
    draw.set_colour(ctx, "ink")
    ctx.set_line_width(2.2)
    rx, ry = at(0, 6 * k)
    ctx.move_to(hx, hy)
    ctx.line_to(rx, ry)
    ctx.stroke()
    ctx.restore()
    part(ctx, glass, [(0, "white_glint"), (0.45, "gold_light"), (1, "gold")], ow=2.6)
    flame = _ellipse_rot(gx, gy + 1, 3.6, 6.0, a)
    draw.paint_mask(ctx, "white_glint", soft(draw.mask_of(ctx, flame), 1.5))
    part(ctx, cap, [(0, "wood_light"), (1, "wood_dark")], ow=2.4)
    part(ctx, foot, "wood_dark", ow=2.4)


def tavik_frame(pose):
    w, h = TAVIK_SIZE
    surface, ctx = draw.canvas(w, h)
    # A soft shadow on the ground.
    shadow = draw.mask_of(ctx, Shape.ellipse(100, GROUND, 48, 7))
    draw.paint_mask(ctx, "ink", soft(shadow, 6.0) * 0.35)
    (fx0, lift0), (fx1, lift1) = pose.feet
    _leg(ctx, (90, 208 + pose.bob), fx0, lift0, far=True)
    band, tail = _scarf(pose)
    part(ctx, tail, [(0, "peach_light"), (1, "peach")])
    _tail_stripes(ctx, pose, tail)
    _leg(ctx, (104, 208 + pose.bob), fx1, lift1, far=False)
    cloak = _cloak(pose)
    part(ctx, cloak, CLOAK, rim=LANTERN_LIGHT,
         shade=(palette.mix("moss_dark", "moss_deep", 0.5), -4, -3, 0.5))
    _cloak_folds(ctx, pose)
    # The head turns as one: hood, face and the scarf's band.
    ctx.save()
    ctx.transform(_head_matrix(pose))
    part(ctx, _hood(pose), CLOAK, rim=LANTERN_LIGHT,
         shade=(palette.mix("moss_dark", "moss_deep", 0.4), -4, -4, 0.45))
    # The one highlight: a soft sheen over the crown of the hood.
    sheen = _ellipse_rot(104, 62 + pose.bob, 18, 5, math.radians(-14))
    draw.paint_mask(ctx, palette.mix("moss_light", "cream", 0.4),
                    soft(draw.mask_of(ctx, sheen), 2.5) * 0.7)
    _face(ctx, pose)
    ctx.restore()
    part(ctx, band, [(0, "peach_light"), (1, "peach")], rim=("glow_warm", 3, 0, 0.7))
    # The lantern's light spilling warm over the front of the cloak, the scarf and the face.
    hx, hy = pose.hand
    body = np.clip(draw.mask_of(ctx, cloak) + draw.mask_of(ctx, band) +
                   draw.mask_of(ctx, _hood(pose).transformed(_head_matrix(pose))), 0, 1)
    ys, xs = np.mgrid[0:h, 0:w].astype(np.float32)
    spill = np.exp(-(((xs - hx - 4) / 46.0) ** 2 + ((ys - hy - 24) / 62.0) ** 2))
    draw.paint_mask(ctx, "glow_warm", spill * body * 0.4)
    _arm(ctx, pose)
    _lantern(ctx, pose)
    return surface


def tavik_walk(frames=8):
    out = []
    for i in range(frames):
        p = 2 * math.pi * i / frames
        stride = 15.0
        near = (96 + stride * math.sin(p), 7.0 * max(0.0, math.cos(p)))
        far = (94 - stride * math.sin(p), 7.0 * max(0.0, -math.cos(p)))
        bob = -1.5 - 1.5 * math.cos(2 * p)
        pose = Pose(bob=bob, feet=(far, near), hem=-3.0 - 2.5 * math.cos(2 * p + 0.6),
                    tip=2.5 * math.sin(2 * p + 0.5), scarf=p,
                    hand=(150 + 2.0 * math.sin(p), 160 + bob),
                    swing=math.radians(13) * math.sin(p + 0.9))
        out.append(tavik_frame(pose))
    return out


def tavik_look(frames=4):
    out = []
    for i in range(frames):
        p = 2 * math.pi * i / frames
        breath = 0.5 - 0.5 * math.cos(p)
        pose = Pose(bob=-1.0 * breath, feet=((88, 0.0), (104, 0.0)), hem=-1.0,
                    tip=1.2 * math.sin(p), scarf=0.6 + 0.5 * math.sin(p), tilt=math.radians(-20),
                    look_up=1.0, hand=(156, 110 - 1.0 * breath),
                    swing=math.radians(3) * math.sin(p), breath=breath)
        out.append(tavik_frame(pose))
    return out


# ---------------------------------------------------------------------------------------------
# A will-o'-wisp


def _flame(cx, cy, radius, reach, phase, lean):
    """A flame: a round orb below, licking up into three flickering tongues. reach is how
    far the tallest tongue rises above the centre; lean sways the tongues (pixels)."""
    pts = []
    n = 120
    for k in range(n):
        a = 2 * math.pi * k / n  # 0 at the top, clockwise
        up = max(0.0, math.cos(a))
        r = radius * (1.0 + 0.05 * math.sin(3 * a + phase) + 0.04 * math.sin(5 * a - 2 * phase))
        x = cx + math.sin(a) * r
        y = cy - math.cos(a) * r
        # Tongues: a tall middle one and two shorter ones either side, each flickering.
        wrapped = (a + math.pi) % (2 * math.pi) - math.pi
        tongues = 0.0
        for centre, width, height, beat in ((0.0, 0.42, 1.0, 0.0), (-0.72, 0.24, 0.5, 1.7),
                                            (0.74, 0.24, 0.42, 3.1)):
            bump = math.exp(-((wrapped - centre) / width) ** 2)
            tongues += bump * height * (reach - radius) * (1.0 + 0.22 * math.sin(2 * phase + beat))
        y -= tongues * up ** 0.5
        x += lean * (tongues / max(1.0, reach - radius)) ** 1.5
        pts.append((x, y))
    return Shape.polygon(pts)


def wisp_frame(i, frames=6, size=128):
    surface, ctx = draw.canvas(size, size)
    phase = 2 * math.pi * i / frames
    cx, cy = 70.0, 74.0 + 2.0 * math.sin(phase)
    # The trailing wisp: a ribbon of pale light curling away behind and below.
    trail = scenery.MaskPen(size, size)
    c = trail.ctx
    pts = []
    for k in range(24):
        t = k / 23.0
        x = cx - 10 - 50 * t
        y = cy + 10 + 34 * t ** 1.3 + 5 * math.sin(phase + t * 5.0) * t
        pts.append((x, y, 9.0 * (1 - t) ** 1.2 + 0.8))
    for (x0, y0, w0), (x1, y1, w1) in zip(pts, pts[1:]):
        c.set_line_width(w0)
        c.move_to(x0, y0)
        c.line_to(x1, y1)
        c.stroke()
    tm = trail.array()
    fade = np.clip((np.arange(size, dtype=np.float32)[None, :] - 12) / 50.0, 0, 1)
    draw.paint_mask(ctx, "teal_light", soft(tm, 6.0) * fade * 0.7)
    draw.paint_mask(ctx, "spirit_glow", soft(tm, 1.5) * fade * 0.6)
    # The glow, the flame, its pale heart and a white core.
    flicker = 1.0 + 0.08 * math.sin(phase * 2 + 0.5)
    halo = draw.blur(draw.mask_of(ctx, Shape.circle(cx, cy - 6, 22 * flicker)), 30.0)
    draw.paint_mask(ctx, "teal_light", np.clip(halo * 1.5, 0, 1) * 0.9)
    lean = 5.0 * math.sin(phase)
    outer = _flame(cx, cy, 20.0 * flicker, 48.0, phase, lean)
    draw.paint_mask(ctx, "teal", soft(draw.mask_of(ctx, outer, grow=1.5), 2.0) * 0.45)
    draw.paint_mask(ctx, draw.vertical_gradient(cy - 46, cy + 17, [
        (0, palette.mix("teal_light", "spirit_glow", 0.4)), (1, "teal_light")]),
        soft(draw.mask_of(ctx, outer), 1.0) * 0.9)
    inner = _flame(cx + 1, cy + 3, 11.0 * flicker, 26.0, phase + 1.3, lean * 0.7)
    draw.paint_mask(ctx, "spirit_glow", soft(draw.mask_of(ctx, inner), 1.5))
    core = Shape.circle(cx + 1, cy + 5, 5.5)
    draw.paint_mask(ctx, "white_glint", soft(draw.mask_of(ctx, core), 2.0))
    # Two sparks drifting off the tip.
    for k in range(2):
        t = ((i + 3 * k) % frames) / float(frames)
        sx = cx + lean - 6 + 10 * k + 4 * math.sin(phase + k)
        sy = cy - 40 - 16 * t
        draw.sparkle(ctx, sx, sy, 3.2 * (1 - t) + 0.8, colour="white_glint",
                     alpha=1.0 - t, glow_colour="teal_light")
    return surface


# ---------------------------------------------------------------------------------------------
# A lily with a lotus that opens and glows


def lily_frame(i, frames=6):
    w, h = 160, 120
    surface, ctx = draw.canvas(w, h)
    phase = 2 * math.pi * i / frames
    open_ = 0.5 - 0.5 * math.cos(phase)  # breathing open and closed, seamless in a loop
    cx, cy = 80.0, 86.0
    # A ring of water round the pad.
    ring = Shape.ellipse(cx, cy + 4, 72, 22)
    rm = np.clip(draw.mask_of(ctx, ring, grow=1.2) - draw.mask_of(ctx, ring), 0, 1)
    draw.paint_mask(ctx, "teal_light", soft(rm, 1.2) * (0.35 + 0.25 * open_))
    pad = _path(lambda c: (
        c.save(), c.translate(cx, cy), c.scale(64, 23),
        c.move_to(0.05, 0.05), c.arc(0, 0, 1, math.radians(72), math.radians(52) + 2 * math.pi),
        c.restore(), c.close_path()))
    shadow = draw.mask_of(ctx, pad.translated(0, 3), grow=3.0)
    draw.paint_mask(ctx, "teal_deep", soft(shadow, 3.0) * 0.5)
    pm = part(ctx, pad, [(0, palette.mix("moss_light", "moss", 0.5)), (1, "moss_dark")],
              ow=3.0, rim=(palette.mix("moss_light", "cream", 0.4), 0, -2, 0.8))
    ctx.save()
    draw.set_colour(ctx, "moss_deep", 0.4)
    ctx.set_line_width(1.3)
    for k in range(9):
        a = math.radians(72) + 0.3 + k * (2 * math.pi - 0.95) / 8
        ctx.move_to(cx, cy)
        ctx.line_to(cx + math.cos(a) * 56, cy + math.sin(a) * 20)
    ctx.stroke()
    ctx.restore()
    # The flower's light on the pad.
    glow = np.exp(-(((np.arange(w)[None, :] - cx) / 40.0) ** 2 +
                    ((np.arange(h)[:, None] - cy + 4) / 14.0) ** 2))
    draw.paint_mask(ctx, "glow_warm", glow * pm * (0.25 + 0.35 * open_))
    fields.lotus(ctx, cx + 4, cy - 16, 34.0, opening=0.15 + 0.85 * open_,
                 glow=0.5 + 0.8 * open_)
    if open_ > 0.6:
        for x, y, r in ((cx - 20, cy - 54, 4.5), (cx + 30, cy - 48, 3.5)):
            draw.sparkle(ctx, x, y, r * open_, alpha=(open_ - 0.6) / 0.4)
    return surface


# ---------------------------------------------------------------------------------------------
# The fen giant


GIANT_SIZE = (640, 480)
WATERLINE = 428.0
GIANT_EYES = ((294, 250, 0.14), (350, 249, -0.14))  # (x, y, tilt) before rising


def _lumpy(pen, outline, seed, bumps, size, above=400):
    """Fill a polygon, then heap round lumps (moss, stones, clods) along its edges higher
    than y = above, so the silhouette reads as something grown over rather than carved."""
    rnd = random.Random(seed)
    c = pen.ctx
    c.move_to(*outline[0])
    for p in outline[1:]:
        c.line_to(*p)
    c.close_path()
    c.fill()
    pts = []
    for (x0, y0), (x1, y1) in zip(outline, outline[1:]):
        if y1 < 430 or y0 < 430:
            for k in range(8):
                t = k / 8.0
                pts.append((x0 + (x1 - x0) * t, y0 + (y1 - y0) * t))
    for _ in range(bumps):
        x, y = pts[rnd.randrange(len(pts))]
        if y > above:
            continue
        r = rnd.uniform(*size)
        c.arc(x + rnd.uniform(-3, 3), y + r * 0.35, r, 0, 2 * math.pi)
        c.fill()


def _giant_parts(rise):
    """The giant as masks, raised by rise pixels: (hump, hands, head)."""
    w, h = GIANT_SIZE
    r = -rise
    wl = WATERLINE + 40

    def lift(points):
        return [(x, y + (r if y < WATERLINE + 20 else 0)) for x, y in points]

    hump = scenery.MaskPen(w, h)
    _lumpy(hump, lift([(70, wl), (82, 370), (104, 300), (150, 220), (206, 156), (262, 122),
                       (318, 112), (376, 124), (430, 158), (484, 214), (530, 292), (556, 370),
                       (570, wl)]), 801, 70, (8, 22))
    hands = scenery.MaskPen(w, h)
    for side, cx in ((-1, 118), (1, 520)):
        # A great forearm lying along the water, knuckles breaking the surface.
        _lumpy(hands, lift([(cx - 78, wl), (cx - 74, 396), (cx - 48, 362), (cx - 4, 346),
                            (cx + 44, 352), (cx + 74, 380), (cx + 82, wl)]), 810 + side,
               16, (6, 12))
        for k in range(4):
            kx = cx + side * (-30 + k * 20) + 10
            hands.ctx.arc(kx, WATERLINE - 6 + r * 0.5, 11, 0, 2 * math.pi)
            hands.ctx.fill()
    head = scenery.MaskPen(w, h)
    _lumpy(head, lift([(262, 300), (248, 252), (256, 210), (284, 186), (322, 180),
                       (360, 186), (388, 210), (394, 252), (380, 300), (350, 318), (320, 322),
                       (290, 318)]), 820, 14, (5, 10), above=230 + r)
    return hump.array(), hands.array(), head.array()


def _giant_growth(rise):
    """Reeds and a crooked sapling standing on the hump, weed hanging from the brow and the
    hump: (standing, hanging) masks."""
    w, h = GIANT_SIZE
    r = -rise
    stand = scenery.MaskPen(w, h)
    rnd = random.Random(702)
    for x0, x1, base, count, tall in ((170, 250, 150, 16, 72), (380, 450, 150, 12, 60),
                                      (290, 330, 120, 6, 40)):
        for _ in range(count):
            x = rnd.uniform(x0, x1)
            top = base + r + 10 - 30 * math.exp(-((x - 318) / 90.0) ** 2)
            if rnd.random() < 0.8:
                scenery.blade(stand.ctx, x, top, tall * rnd.uniform(0.45, 1.05),
                              -math.pi / 2 + rnd.uniform(-0.45, 0.45), rnd.uniform(4, 7),
                              bend=rnd.uniform(-0.3, 0.3),
                              droop=0.2 if rnd.random() < 0.3 else 0.0)
                stand.ctx.fill()
            else:
                length = tall * rnd.uniform(0.8, 1.2)
                lean = rnd.uniform(-10, 10)
                stand.ctx.set_line_width(2.4)
                stand.ctx.move_to(x, top)
                stand.ctx.curve_to(x, top - length * 0.5, x + lean, top - length * 0.8,
                                   x + lean, top - length)
                stand.ctx.stroke()
                stand.ctx.save()
                stand.ctx.translate(x + lean, top - length * 0.82)
                stand.ctx.scale(4.0, 11.0)
                stand.ctx.arc(0, 0, 1, 0, 2 * math.pi)
                stand.ctx.restore()
                stand.ctx.fill()
    fields.gnarled_tree(stand, 470, 196 + r, 92, 0.25, 45, leaves=0.7, moss=True)
    hang = scenery.MaskPen(w, h)
    rnd = random.Random(703)
    c = hang.ctx
    # (x range, top, count, longest)
    for x0, x1, top, count, longest in ((268, 376, 300, 18, 80), (96, 190, 262, 12, 100),
                                        (450, 544, 262, 12, 100), (190, 250, 170, 7, 90),
                                        (390, 450, 172, 7, 90)):
        for _ in range(count):
            x = rnd.uniform(x0, x1)
            y = top + r + rnd.uniform(-6, 8)
            # Weed hangs as tapering ribbons that curl a little at the ends.
            scenery.blade(c, x, y - 4, rnd.uniform(0.35, 1.0) * longest,
                          math.pi / 2 + rnd.uniform(-0.08, 0.08), rnd.uniform(3.5, 7.0),
                          bend=rnd.uniform(-0.15, 0.15))
            c.fill()
    return stand.array(), hang.array()


def _giant_eyes(ctx, open_, rise):
    """Two almond eyes under a heavy brow: shut lids (open_ 0) to wide and burning (1)."""
    r = -rise
    if open_ <= 0.0:
        # Shut: only the seams of the lids, catching a little light.
        ctx.save()
        draw.set_colour(ctx, palette.mix("moss_deep", "haze", 0.5))
        ctx.set_line_width(3.0)
        for ex, ey, tilt in GIANT_EYES:
            ctx.save()
            ctx.translate(ex, ey + r)
            ctx.rotate(tilt)
            ctx.move_to(-17, -1)
            ctx.curve_to(-8, 6, 8, 6, 17, -1)
            ctx.restore()
        ctx.stroke()
        ctx.restore()
        return
    shapes = []
    for ex, ey, tilt in GIANT_EYES:
        half = 18.0
        lid = 1.0 + 8.0 * open_
        shapes.append(_path(lambda c, ex=ex, ey=ey: (
            c.move_to(ex - half, ey + r),
            c.curve_to(ex - half * 0.4, ey + r - lid * 1.2, ex + half * 0.4, ey + r - lid * 1.2,
                       ex + half, ey + r),
            c.curve_to(ex + half * 0.4, ey + r + lid * 0.6, ex - half * 0.4, ey + r + lid * 0.6,
                       ex - half, ey + r),
            c.close_path())).rotated(tilt, (ex, ey + r)))
    eyes = Shape.union(*shapes)
    draw.glow(ctx, eyes, "amber", radius=10.0 + 24.0 * open_, strength=0.6 + 1.3 * open_,
              grow=2.0 + 4.0 * open_)
    draw.glow(ctx, eyes, "gold_light", radius=6.0, strength=0.7 * open_, grow=1.0)
    m = draw.mask_of(ctx, eyes)
    draw.paint_mask(ctx, draw.vertical_gradient(220 + r, 240 + r, [
        (0, "gold_light"), (0.5, "gold"), (1, "amber")]), m)
    if open_ > 0.3:
        for ex, ey, _tilt in GIANT_EYES:
            pupil = Shape.ellipse(ex + 2, ey + r, 2.6, 6.5 * open_)
            draw.paint_mask(ctx, palette.mix("ink", "amber", 0.25),
                            draw.mask_of(ctx, pupil) * m)
            draw.paint_mask(ctx, "white_glint", soft(draw.mask_of(
                ctx, Shape.circle(ex - 6, ey + r - 3 * open_, 2.4)), 1.0) * m)


def giant_frame(i, frames=4):
    w, h = GIANT_SIZE
    surface, ctx = draw.canvas(w, h)
    t = i / float(frames - 1)
    rise = 16.0 * t
    hump, hands, head = _giant_parts(rise)
    stand, hang = _giant_growth(rise)
    ys = np.arange(h, dtype=np.float32)[:, None]
    xs = np.arange(w, dtype=np.float32)[None, :]
    moon = palette.mix("bone", "peach_light", 0.4)
    dark = palette.mix("dusk_deep", "moss_deep", 0.4)
    lit = palette.mix("moss_deep", "dusk_violet", 0.45)
    deep = palette.mix("dusk_deep", "teal_deep", 0.4)

    def mass(lctx, mask, top, ow=4.0, rim=0.8):
        """A dark mass with an ink outline, lit faintly on top and rimmed by the moon."""
        draw.paint_mask(lctx, "ink", scenery.grow(mask, ow))
        draw.paint_mask(lctx, draw.vertical_gradient(top, WATERLINE, [
            (0, lit), (0.35, dark), (1, deep)]), mask)
        edge = np.maximum(scenery.rim(mask, 0, -3), 0.6 * scenery.rim(mask, 2, -2))
        edge = np.maximum(edge, 0.6 * scenery.rim(mask, -2, -2))
        draw.paint_mask(lctx, moon, np.clip(soft(edge, 0.8) * 1.4, 0, 1) * mask * rim)

    layer, lctx = draw.canvas(w, h)
    # Back to front: reeds and sapling, the hump, the forearms, the head, hanging weed.
    draw.paint_mask(lctx, "ink", scenery.grow(stand, 2.5))
    draw.paint_mask(lctx, palette.mix("dusk_deep", "moss_deep", 0.6), stand)
    draw.paint_mask(lctx, moon, soft(scenery.rim(stand, 1, -2), 0.6) * 0.55)
    mass(lctx, hump, 110 - rise)
    # Moss lying in the hollows of the hump, barely lighter than the dark.
    rnd = random.Random(711)
    moss = scenery.MaskPen(w, h)
    for _ in range(30):
        x = rnd.uniform(120, 520)
        y = rnd.uniform(140, 320) - rise
        moss.ctx.save()
        moss.ctx.translate(x, y)
        moss.ctx.scale(rnd.uniform(16, 36), rnd.uniform(6, 12))
        moss.ctx.arc(0, 0, 1, 0, 2 * math.pi)
        moss.ctx.restore()
        moss.ctx.fill()
    draw.paint_mask(lctx, palette.mix("moss_dark", "dusk_violet", 0.5),
                    soft(moss.array(), 8.0) * hump * 0.35)
    mass(lctx, hands, 340 - rise, rim=0.6)
    mass(lctx, head, 180 - rise)
    # A heavy brow shading the eyes.
    brow = draw.mask_of(lctx, Shape.ellipse(322, 236 - rise, 64, 20))
    draw.paint_mask(lctx, palette.mix("dusk_deep", "teal_deep", 0.2), soft(brow, 8.0) * head *
                    0.9)
    ridge = scenery.rim(draw.mask_of(lctx, Shape.ellipse(322, 226 - rise, 60, 12)), 0, -2)
    draw.paint_mask(lctx, lit, soft(ridge, 1.0) * head * 0.9)
    draw.paint_mask(lctx, "ink", np.clip(scenery.grow(hang, 1.2) - hang, 0, 1) * 0.7)
    draw.paint_mask(lctx, palette.mix("moss_deep", "ink", 0.35), hang)
    draw.paint_mask(lctx, palette.mix("moss_dark", "dusk_sky", 0.4),
                    soft(scenery.rim(hang, -1, 0), 0.5) * 0.45)
    _giant_eyes(lctx, [0.0, 0.2, 0.55, 1.0][i], rise)
    # Below the waterline it sinks into the dark and is gone before the frame's foot.
    below = np.clip((h - 10 - ys) / (h - 10 - WATERLINE), 0, 1)
    keep = np.where(ys < WATERLINE, 1.0, 0.55 * below ** 1.5)
    px = draw.surface_pixels(layer)
    px[:] = np.rint(px * keep[:, :, None]).astype(np.uint8)
    layer.mark_dirty()
    ctx.set_source_surface(layer, 0, 0)
    ctx.paint()
    # The water breaking round it: a bright line, rings spreading and a band of mist.
    body = np.clip(scenery.grow(np.maximum(hump, hands), 4.0), 0, 1)
    line = np.exp(-((ys - WATERLINE) / 1.6) ** 2) * body
    draw.paint_mask(ctx, "teal_light", line * 0.8)
    for k in range(3):
        grow = (k + t) * 22.0
        ring = Shape.ellipse(w / 2.0, WATERLINE + 6, 250 + grow, 12 + grow * 0.14)
        rmask = np.clip(draw.mask_of(ctx, ring, grow=1.0) - draw.mask_of(ctx, ring), 0, 1)
        draw.paint_mask(ctx, "teal_light", soft(rmask, 1.0) * (0.5 - 0.14 * (k + t)))
    mist = np.exp(-((ys - WATERLINE - 2) / 12.0) ** 2) * \
        np.clip(1.0 - np.abs(xs - w / 2.0) / (w / 2.0 - 10), 0, 1) ** 0.6
    draw.paint_mask(ctx, palette.mix("bone", "haze", 0.5), mist * 0.4)
    return surface


# ---------------------------------------------------------------------------------------------
# Build


def build(out):
    _frames(out, "story_moon", [moon()], 320, 320, 60, 4)
    _frames(out, "story_vorsk", [vorsk_frame(i) for i in range(8)], 192, 192, 4, 1)
    _frames(out, "story_tavik", tavik_walk(), 192, 256, 7, 1)
    _frames(out, "story_tavik_look", tavik_look(), 192, 256, 12, 1)
    _frames(out, "story_wisp", [wisp_frame(i) for i in range(6)], 128, 128, 5, 1)
    _frames(out, "story_giant", [giant_frame(i) for i in range(4)], 640, 480, 20, 4)
    _frames(out, "story_lily", [lily_frame(i) for i in range(6)], 160, 120, 8, 1)
    squeeze = _caption_squeeze()
    for i, text in enumerate(CAPTIONS):
        _frames(out, "story_caption_%d" % (i + 1), _fading_in(caption(text, squeeze)),
                *CAPTION_SIZE, 5, 4)
    _frames(out, "story_title", _fading_in(title()), 800, 220, 6, 4)
