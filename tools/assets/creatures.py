"""The marsh creatures the stages send in, and the little effects that bring them and see them
off.

Each creature is an animation set: 8 directions of the same number of frames, one row per
direction in the picture, direction 0 facing right and the rest turning clockwise on the
screen in 45-degree steps (down-right, down, down-left, left, up-left, up, up-right), as the
game picks them from a unit's heading. Every frame is drawn centred on the unit's position.

    unit_newt    8 x 6 frames 64x64   a moss-green newt with a peach belly, waddling
    unit_beetle  8 x 4 frames 56x56   a round shelled beetle with a glossy sheen, skittering
    unit_eel     8 x 6 frames 80x80   a long teal eel with a frilled back, swimming in S-curves
    unit_wisp    8 x 6 frames 64x64   a pale will-o'-wisp bobbing along, its flame and trail
                                      streaming behind it

The view is the fields' three-quarter view from the south (reedmoor.SQUASH): each creature is
modelled as a few shapes lying on the ground plane with heights, turned to face its direction,
then flattened onto the screen; the side that faces the viewer shows as a darker band under
the back, and parts nearer the viewer are drawn over farther ones.

Effects (each fades to nothing by its last frame, drawn centred, turned by the game):

    effect_newtAppear    8 x 64x64  rings of ripples and a few drops: a newt surfaces
    effect_newtDeath     8 x 64x64  a burst of bubbles popping away in moss and teal
    effect_beetleAppear  7 x 64x64  a puff of mud clods and dust kicked up
    effect_beetleDeath   6 x 32x32  one piece of shell tumbling along +x (the effect file
                                    spreads several)
    effect_eelAppear     8 x 96x96  a splash: a ring of spray and a stretched ripple
    effect_eelDeath      8 x 64x64  bubbles rising through a spreading ring
    effect_wispAppear    8 x 96x96  a bloom of pale light with a twinkle at its heart
    effect_wispDeath     6 x 32x32  one pale mote drifting along +x (spread into several)
"""

import math
import random

import numpy as np

import draw
import palette
import scenery
from draw import Look, Shape
from effects_gfx import write_strip
from scenery import ease_out, radial, ring, soft

SQUASH = 0.8  # the fields' three-quarter view: round things on the ground are this flat
DIRECTIONS = 8

# name: (frames per direction, frame size, ticks per frame)
UNITS = {
    "unit_newt": (6, 64, 6),
    "unit_beetle": (4, 56, 3),
    "unit_eel": (6, 80, 4),
    "unit_wisp": (6, 64, 5),
}

# name: (frames, size, ticks); all hold their last frame
EFFECTS = {
    "effect_newtAppear": (8, 64, 3),
    "effect_newtDeath": (8, 64, 3),
    "effect_beetleAppear": (7, 64, 3),
    "effect_beetleDeath": (6, 32, 3),
    "effect_eelAppear": (8, 96, 3),
    "effect_eelDeath": (8, 64, 4),
    "effect_wispAppear": (8, 96, 3),
    "effect_wispDeath": (6, 32, 4),
}


# ---------------------------------------------------------------------------------------------
# The three-quarter puppet


class View:
    """Ground-plane coordinates of a creature facing `heading` (radians, 0 = right, turning
    clockwise on the screen) onto a frame of `size` pixels: u is forward, v to the creature's
    right, z up off the ground; (0, 0, 0) is the frame's centre."""

    def __init__(self, heading, size, lift=0.0):
        self.cos, self.sin = math.cos(heading), math.sin(heading)
        self.c = size / 2.0
        self.lift = lift

    def ground(self, u, v):
        return u * self.cos - v * self.sin, u * self.sin + v * self.cos

    def screen(self, u, v, z=0.0):
        gx, gy = self.ground(u, v)
        return self.c + gx, self.c + gy * SQUASH - z - self.lift

    def depth(self, u, v):
        """Nearer the viewer (lower on the screen) is larger."""
        return self.ground(u, v)[1]


def normals(points):
    """Unit normals along a polyline, each a quarter turn from the way the line runs there
    (along a creature's spine in (u, v), to its right)."""
    out = []
    n = len(points)
    for i in range(n):
        a = points[min(i + 1, n - 1)]
        b = points[max(i - 1, 0)]
        tu, tv = a[0] - b[0], a[1] - b[1]
        d = math.hypot(tu, tv) or 1.0
        out.append((-tv / d, tu / d))
    return out


def body_outline(view, spine, half_widths, z):
    """The outline of a body lying along spine [(u, v)] with half widths and heights per
    point, as seen on the screen (a closed Shape)."""
    across = normals(spine)
    left, right = [], []
    for (u, v), (nu, nv), w, h in zip(spine, across, half_widths, z):
        left.append(view.screen(u - nu * w, v - nv * w, h))
        right.append(view.screen(u + nu * w, v + nv * w, h))
    return Shape.polygon(left + right[::-1])


def ground_ellipse(view, u, v, ru, rv, z=0.0, steps=40):
    pts = []
    for k in range(steps):
        a = 2 * math.pi * k / steps
        pts.append(view.screen(u + math.cos(a) * ru, v + math.sin(a) * rv, z))
    return Shape.polygon(pts)


def shadow(ctx, view, ru, rv, strength=0.35, u=0.0):
    m = draw.mask_of(ctx, ground_ellipse(view, u, 0, ru, rv))
    draw.paint_mask(ctx, "ink", soft(m, 2.0) * strength)


def slab(ctx, top, side, top_fill, side_fill, ow, highlight, shine=(0.8, 1.0)):
    """Paint a body seen from above and the south: its top shape and the same shape lowered
    by its thickness (the side), one ink outline round both, the side's colour, then the top
    with the rim highlight along its upper-left edge. Returns (top mask, both masks)."""
    tm = draw.mask_of(ctx, top)
    sm = draw.mask_of(ctx, side)
    both = np.maximum(tm, sm)
    draw.paint_mask(ctx, "ink", scenery.grow(both, ow))
    draw.paint_mask(ctx, _source(ctx, side, side_fill), sm)
    fill = _source(ctx, top, top_fill)
    if highlight:
        draw.paint_mask(ctx, highlight, tm)
        lit = np.minimum(tm, scenery.shifted(tm, *shine))
        draw.paint_mask(ctx, fill, lit)
    else:
        draw.paint_mask(ctx, fill, tm)
    return tm, both


def _source(ctx, shape, fill):
    if isinstance(fill, (list, tuple)) and fill and isinstance(fill[0], (list, tuple)):
        _, y0, _, y1 = shape.extents()
        return draw.vertical_gradient(y0, y1, fill)
    return fill


def capsule(p, q, r):
    (x0, y0), (x1, y1) = p, q
    d = math.hypot(x1 - x0, y1 - y0) or 1e-3
    nx, ny = -(y1 - y0) / d * r, (x1 - x0) / d * r
    bar = Shape.polygon([(x0 + nx, y0 + ny), (x1 + nx, y1 + ny), (x1 - nx, y1 - ny),
                         (x0 - nx, y0 - ny)])
    return Shape.union(bar, Shape.circle(x0, y0, r), Shape.circle(x1, y1, r))


def eye(ctx, x, y, r, glint=True, colour="ink"):
    draw.paint(ctx, Shape.circle(x, y, r), Look(fill=colour, outline=None, highlight=None))
    if glint:
        draw.paint_mask(ctx, "white_glint", draw.mask_of(
            ctx, Shape.circle(x - r * 0.35, y - r * 0.35, max(0.6, r * 0.42))))


# ---------------------------------------------------------------------------------------------
# The newt

NEWT_LENGTH = 38.0


def _wriggle(n, length, head, sway, waves, base, growth, t):
    """A swimming body's spine at n points from the snout (s = 0) to the tail tip (s = 1):
    (the s values, spine_at), where spine_at(s) is (u along the body, v across it) on a wave
    that runs tailwards at phase t and swings wider toward the tail."""
    ss = [k / (n - 1.0) for k in range(n)]

    def spine_at(s):
        u = length * (head - s)
        v = sway * math.sin(2 * math.pi * (waves * s - t)) * (base + growth * s)
        return u, v

    return ss, spine_at


def _body(ctx, view, spine, widths, z_top, z_low, top_fill, side_fill, outline, highlight):
    """A long body as a slab between its back (at z_top) and its belly line (at z_low)."""
    return slab(ctx, body_outline(view, spine, widths, z_top),
                body_outline(view, spine, widths, z_low), top_fill, side_fill, outline, highlight)


def _newt_width(s):
    """Half width along the newt from snout (0) to tail tip (1)."""
    if s < 0.16:  # the round head
        return 5.2 * math.sqrt(max(0.0, 1.0 - ((s - 0.1) / 0.1) ** 2)) if s < 0.1 else 5.2
    if s < 0.22:  # the neck
        return 5.2 - (s - 0.16) / 0.06 * 1.2
    if s < 0.58:  # the body, fullest in the middle
        return 4.0 + 2.0 * math.sin(math.pi * (s - 0.22) / 0.36)
    return max(0.4, 4.0 * max(0.0, 1.0 - (s - 0.58) / 0.42) ** 0.9)  # the tail


def newt_frame(direction, i, frames=6, size=64):
    surface, ctx = draw.canvas(size, size)
    view = View(direction * math.pi / 4, size, lift=-3.0)
    t = i / float(frames)
    n = 34
    ss, spine_at = _wriggle(n, NEWT_LENGTH, 0.36, 2.6, 1.1, 0.25, 1.1, t)
    spine = [spine_at(s) for s in ss]
    widths = [_newt_width(s) for s in ss]
    z_top = [4.0 - 2.0 * max(0.0, s - 0.58) for s in ss]
    z_low = [z - (3.0 if s < 0.6 else 2.0) for s, z in zip(ss, z_top)]

    shadow(ctx, view, 14.0, 6.0, u=-2.0)
    # Legs: splayed out sideways, stepping in diagonal pairs.
    legs = []
    for s_hip, side, phase, reach in ((0.26, 1, 0.0, 1.0), (0.26, -1, 0.5, 1.0),
                                      (0.56, 1, 0.5, 0.9), (0.56, -1, 0.0, 0.9)):
        hu, hv = spine_at(s_hip)
        swing = math.sin(2 * math.pi * (t + phase))
        lift = max(0.0, math.cos(2 * math.pi * (t + phase))) * 1.5
        fu = hu + 3.5 * swing * (1 if s_hip < 0.4 else -1) + (2.0 if s_hip < 0.4 else -2.5)
        fv = hv + side * 9.0 * reach
        hip = view.screen(hu, hv + side * 3.0, 2.5)
        foot = view.screen(fu, fv, lift)
        legs.append((view.depth(fu, fv), hip, foot))
    leg_look = Look(fill=[(0, "moss"), (1, "moss_dark")], outline_width=1.4, highlight=None)
    for _d, hip, foot in sorted(legs):
        draw.paint(ctx, Shape.union(capsule(hip, foot, 1.5), Shape.circle(foot[0], foot[1], 2.2)),
                   leg_look)
    tm, both = _body(ctx, view, spine, widths, z_top, z_low,
                     [(0, palette.mix("moss", "teal", 0.25)),
                      (1, palette.mix("moss_dark", "teal_dark", 0.3))],
                     [(0, "peach"), (1, palette.mix("peach", "amber", 0.5))], 1.6,
                     palette.mix("moss_light", "cream", 0.45))
    # Gold spots in a row down the back.
    for k, s in enumerate((0.3, 0.4, 0.5, 0.63, 0.75)):
        u, v = spine_at(s)
        side_v = (1.6, -1.6)[k % 2] if s < 0.58 else 0.0
        x, y = view.screen(u, v + side_v, z_top[int(s * (n - 1))] + 0.2)
        r = 1.2 if s < 0.58 else 0.9
        draw.paint_mask(ctx, "gold_light", draw.mask_of(ctx, Shape.circle(x, y, r)) * tm)
    # Bulging eyes on top of the head.
    hu, hv = spine_at(0.09)
    for side_v in (-3.0, 3.0):
        x, y = view.screen(hu, hv + side_v, 5.2)
        draw.paint(ctx, Shape.circle(x, y, 1.9), Look(fill="gold_light", outline_width=1.0,
                                                       highlight=None))
        draw.paint_mask(ctx, "ink", draw.mask_of(ctx, Shape.circle(x, y, 1.0)))
    return surface


# ---------------------------------------------------------------------------------------------
# The beetle


def beetle_frame(direction, i, frames=4, size=56):
    surface, ctx = draw.canvas(size, size)
    view = View(direction * math.pi / 4, size, lift=-2.0)
    t = i / float(frames)
    bob = 0.6 * math.sin(2 * math.pi * t * 2)
    shadow(ctx, view, 15.0, 12.0, strength=0.4)

    parts = []  # (depth, painter)

    # Six legs in two tripods.
    def legs():
        for k, (u0, side, phase) in enumerate(((6.0, 1, 0.0), (0.0, -1, 0.0), (-6.0, 1, 0.0),
                                               (6.0, -1, 0.5), (0.0, 1, 0.5), (-6.0, -1, 0.5))):
            swing = math.sin(2 * math.pi * (t + phase))
            knee_u = u0 + 2.0 * swing + (2.0 if u0 > 0 else -2.0 if u0 < 0 else 0.0)
            foot_u = u0 + 4.0 * swing + (5.0 if u0 > 0 else -5.0 if u0 < 0 else 0.0)
            hip = view.screen(u0, side * 7.0, 4.0)
            knee = view.screen(knee_u, side * 13.0, 5.0)
            foot = view.screen(foot_u, side * 15.5, 0.0)
            ctx.save()
            draw.set_colour(ctx, "ink")
            ctx.set_line_width(2.4)
            ctx.move_to(*hip)
            ctx.line_to(*knee)
            ctx.line_to(*foot)
            ctx.stroke()
            draw.set_colour(ctx, palette.mix("ink_soft", "dusk_violet", 0.3))
            ctx.set_line_width(1.0)
            ctx.move_to(*hip)
            ctx.line_to(*knee)
            ctx.line_to(*foot)
            ctx.stroke()
            ctx.restore()

    def head():
        hu = 14.5
        top = ground_ellipse(view, hu, 0, 4.5, 4.5, 5.0 + bob)
        low = ground_ellipse(view, hu, 0, 4.5, 4.5, 2.0 + bob)
        slab(ctx, top, low, "ink_soft", "ink", 1.2, None)
        # Antennae sweeping forward and out.
        for side in (-1, 1):
            base = view.screen(hu + 2.5, side * 2.0, 6.0 + bob)
            mid = view.screen(hu + 7.0, side * 4.5, 8.0 + bob)
            tip = view.screen(hu + 9.0, side * 8.0, 7.0 + bob)
            ctx.save()
            draw.set_colour(ctx, "ink")
            ctx.set_line_width(1.3)
            ctx.move_to(*base)
            ctx.curve_to(mid[0], mid[1], mid[0], mid[1], tip[0], tip[1])
            ctx.stroke()
            ctx.restore()
            draw.paint(ctx, Shape.circle(tip[0], tip[1], 1.4), Look(fill="ink_soft",
                                                                     outline_width=0.8,
                                                                     highlight=None))

    def pronotum():
        top = ground_ellipse(view, 9.0, 0, 4.5, 7.5, 7.0 + bob)
        low = ground_ellipse(view, 9.0, 0, 4.5, 7.5, 3.0 + bob)
        slab(ctx, top, low, [(0, palette.mix("teal_dark", "dusk_violet", 0.5)), (1, "dusk_deep")],
             "dusk_deep", 1.4, palette.mix("teal_light", "dusk_sky", 0.3))

    def shell():
        top = ground_ellipse(view, -2.0, 0, 12.0, 11.0, 9.0 + bob)
        low = ground_ellipse(view, -2.0, 0, 12.0, 11.0, 3.0 + bob)
        tm, _both = slab(ctx, top, low,
                         [(0, palette.mix("teal", "dusk_violet", 0.35)),
                          (0.6, palette.mix("teal_dark", "dusk_violet", 0.55)),
                          (1, "dusk_violet")],
                         [(0, "dusk_violet"), (1, "dusk_deep")], 1.6,
                         palette.mix("teal_light", "dusk_sky", 0.25))
        # The seam between the wing cases, and one glossy sheen up to the left.
        a = view.screen(8.5, 0, 9.2 + bob)
        b = view.screen(-13.0, 0, 9.0 + bob)
        ctx.save()
        draw.set_colour(ctx, "ink", 0.85)
        ctx.set_line_width(1.2)
        ctx.move_to(*a)
        ctx.line_to(*b)
        ctx.stroke()
        ctx.restore()
        _, y0, _, y1 = top.extents()
        x0, _, x1, _ = top.extents()
        gx, gy = x0 + (x1 - x0) * 0.34, y0 + (y1 - y0) * 0.3
        gloss = Shape.ellipse(gx, gy, (x1 - x0) * 0.16, (y1 - y0) * 0.1).rotated(-0.5, (gx, gy))
        draw.paint_mask(ctx, "white_glint", soft(draw.mask_of(ctx, gloss), 1.0) * tm * 0.9)
        draw.paint_mask(ctx, "teal_light", soft(draw.mask_of(ctx, gloss, grow=2.0), 2.5) * tm * 0.5)

    parts = [(view.depth(14.5, 0), head), (view.depth(9.0, 0) - 0.5, pronotum),
             (view.depth(-2.0, 0), shell)]
    legs()
    for _d, paint_part in sorted(parts, key=lambda p: p[0]):
        paint_part()
    return surface


# ---------------------------------------------------------------------------------------------
# The eel

EEL_LENGTH = 60.0


def _eel_width(s):
    if s < 0.09:  # blunt, rounded snout
        return 6.2 * math.sqrt(max(0.0, 1.0 - ((s - 0.09) / 0.09) ** 2))
    if s < 0.2:  # a broad head narrowing a little at the gills
        return 6.2 - (s - 0.09) * 8.0
    return max(0.6, 5.4 * max(0.0, 1.0 - (s - 0.2) / 0.8) ** 0.75)


def eel_frame(direction, i, frames=6, size=80):
    surface, ctx = draw.canvas(size, size)
    view = View(direction * math.pi / 4, size)
    t = i / float(frames)
    n = 48
    ss, spine_at = _wriggle(n, EEL_LENGTH, 0.42, 4.0, 1.4, 0.2, 0.9, t)
    spine = [spine_at(s) for s in ss]
    widths = [_eel_width(s) for s in ss]
    # A wake of ripples trailing from the tail.
    wake = scenery.MaskPen(size, size)
    for k in range(3):
        age = (k + t) / 3.0
        su, sv = spine_at(0.55 + 0.2 * age)
        r = 4.0 + 10.0 * age
        pts = [view.screen(su - 2 + math.cos(a) * r * 0.5, sv + math.sin(a) * r, 0.0)
               for a in np.linspace(-2.2, 2.2, 16)]
        wake.ctx.set_source_rgba(0, 0, 0, 1.0 - age)
        wake.ctx.set_line_width(1.6)
        wake.ctx.move_to(*pts[0])
        for p in pts[1:]:
            wake.ctx.line_to(*p)
        wake.ctx.stroke()
    draw.paint_mask(ctx, "teal_light", soft(wake.array(), 0.6) * 0.7)
    shadow(ctx, view, 20.0, 5.0, strength=0.3, u=-2.0)

    z_top = [3.0 for _ in ss]
    z_low = [0.5 for _ in ss]
    back = palette.mix("teal_dark", "moss_dark", 0.35)
    fin_pts_top, fin_pts_base = [], []
    for k, s in enumerate(ss):
        if 0.22 <= s <= 0.97:
            u, v = spine[k]
            h = 3.6 * math.sin(math.pi * (s - 0.22) / 0.75) ** 0.6 * \
                (0.8 + 0.2 * math.sin(s * 40 - t * 6.28))
            fin_pts_top.append(view.screen(u, v, z_top[k] + h))
            fin_pts_base.append(view.screen(u, v, z_top[k] - 0.5))
    fin = Shape.polygon(fin_pts_top + fin_pts_base[::-1])
    # The frill stands on the far side of the back when the eel swims across the screen
    # towards the viewer, so it is painted first then; otherwise over the back.
    fin_look = Look(fill=[(0, palette.mix("teal", "teal_light", 0.4)), (1, "teal_dark")],
                    outline_width=1.2, highlight=None)
    tm, both = _body(ctx, view, spine, widths, z_top, z_low,
                     [(0, palette.mix("teal", "moss", 0.3)), (1, back)],
                     [(0, palette.mix("teal_light", "bone", 0.5)), (1, "teal_light")], 1.6,
                     palette.mix("teal_light", "cream", 0.3))
    draw.paint(ctx, fin, fin_look)
    # Pale speckles along the back, and the eye: a glowing gold bead.
    rnd = random.Random(61)
    for s in (0.3, 0.4, 0.5, 0.6, 0.7, 0.8):
        u, v = spine_at(s + rnd.uniform(-0.02, 0.02))
        x, y = view.screen(u, v + rnd.uniform(-1.5, 1.5), 3.2)
        draw.paint_mask(ctx, palette.mix("teal_light", "bone", 0.4),
                        draw.mask_of(ctx, Shape.circle(x, y, 0.8)) * tm)
    hu, hv = spine_at(0.1)
    for side_v in (-3.4, 3.4):
        x, y = view.screen(hu, hv + side_v, 3.6)
        if draw.mask_of(ctx, Shape.circle(x, y, 0.5)).max() <= 0:
            continue
        draw.glow(ctx, Shape.circle(x, y, 1.2), "gold_light", radius=3.5, strength=0.9)
        draw.paint(ctx, Shape.circle(x, y, 1.6), Look(fill="gold_light", outline_width=0.9,
                                                       highlight=None))
        draw.paint_mask(ctx, "ink", draw.mask_of(ctx, Shape.circle(x, y, 0.7)))
    return surface


# ---------------------------------------------------------------------------------------------
# The will-o'-wisp


def _flame(cx, cy, radius, reach, phase, lean_x, lean_y):
    """A round flame whose tongues stream away along (lean_x, lean_y) (a unit vector on the
    screen): the opposite way to where the wisp is going."""
    pts = []
    n = 96
    back = math.atan2(lean_y, lean_x)
    for k in range(n):
        a = 2 * math.pi * k / n
        r = radius * (1.0 + 0.06 * math.sin(3 * a + phase) + 0.04 * math.sin(5 * a - 2 * phase))
        rel = (a - back + math.pi) % (2 * math.pi) - math.pi
        tongues = 0.0
        for centre, width, height, beat in ((0.0, 0.38, 1.0, 0.0), (-0.7, 0.22, 0.5, 1.7),
                                            (0.72, 0.22, 0.45, 3.1)):
            bump = math.exp(-((rel - centre) / width) ** 2)
            tongues += bump * height * (reach - radius) * (1.0 + 0.2 * math.sin(2 * phase + beat))
        rr = r + tongues
        pts.append((cx + math.cos(a) * rr, cy + math.sin(a) * rr))
    return Shape.polygon(pts)


def wisp_frame(direction, i, frames=6, size=64):
    surface, ctx = draw.canvas(size, size)
    heading = direction * math.pi / 4
    view = View(heading, size, lift=-5.0)
    phase = 2 * math.pi * i / frames
    bob = 1.5 * math.sin(phase)
    z = 8.0 + bob
    # Its light on the water below.
    pool = draw.mask_of(ctx, ground_ellipse(view, 0, 0, 11.0, 11.0, -6.0))
    draw.paint_mask(ctx, "teal_light", soft(pool, 4.0) * 0.35)
    cx, cy = view.screen(0, 0, z)
    # The flame streams behind: away from the heading on the screen, and a little upward.
    bx, by = view.screen(-1, 0, 0)
    bx, by = bx - view.c, by - view.c + view.lift
    d = math.hypot(bx, by) or 1.0
    lx, ly = bx / d * 0.8, by / d * 0.8 - 0.45
    k = math.hypot(lx, ly)
    lx, ly = lx / k, ly / k
    # The trail: a ribbon of pale light curling away behind.
    trail = scenery.MaskPen(size, size)
    pts = []
    for j in range(16):
        s = j / 15.0
        wob = 2.5 * math.sin(phase + s * 5.0) * s
        pts.append((cx + lx * 18 * s - ly * wob, cy + ly * 18 * s + lx * wob,
                    5.0 * (1 - s) ** 1.2 + 0.6))
    for (x0, y0, w0), (x1, y1, _w1) in zip(pts, pts[1:]):
        trail.ctx.set_line_width(w0)
        trail.ctx.move_to(x0, y0)
        trail.ctx.line_to(x1, y1)
        trail.ctx.stroke()
    tm = trail.array()
    draw.paint_mask(ctx, "teal_light", soft(tm, 3.0) * 0.6)
    draw.paint_mask(ctx, "spirit_glow", soft(tm, 1.0) * 0.5)
    flicker = 1.0 + 0.08 * math.sin(phase * 2 + 0.5)
    halo = soft(draw.mask_of(ctx, Shape.circle(cx, cy, 9.0 * flicker)), 12.0)
    draw.paint_mask(ctx, "teal_light", np.clip(halo * 1.4, 0, 1) * 0.8)
    outer = _flame(cx, cy, 9.0 * flicker, 17.0, phase, lx, ly)
    draw.paint_mask(ctx, "teal", soft(draw.mask_of(ctx, outer, grow=1.0), 1.5) * 0.5)
    draw.paint_mask(ctx, draw.vertical_gradient(cy - 14, cy + 10, [
        (0, palette.mix("teal_light", "spirit_glow", 0.5)), (1, "teal_light")]),
        soft(draw.mask_of(ctx, outer), 0.8) * 0.95)
    inner = _flame(cx - lx * 1.5, cy - ly * 1.5, 5.5 * flicker, 9.5, phase + 1.3, lx, ly)
    draw.paint_mask(ctx, "spirit_glow", soft(draw.mask_of(ctx, inner), 1.0))
    draw.paint_mask(ctx, "white_glint", soft(draw.mask_of(ctx, Shape.circle(
        cx - lx * 2.5, cy - ly * 2.5, 3.2)), 1.2))
    # Two small dark eyes looking where it goes (hidden when it flies straight away).
    fx, fy = view.screen(1, 0, 0)
    fx, fy = fx - view.c, fy - view.c
    fd = math.hypot(fx, fy) or 1.0
    fx, fy = fx / fd, fy / fd
    if direction not in (5, 6, 7):
        sep = 1.5 + 1.3 * max(0.0, fy)
        for side in (-1, 1):
            ex, ey = cx + fx * 3.6 + side * sep, cy + fy * 2.4 - 0.6
            draw.paint(ctx, Shape.ellipse(ex, ey, 1.1, 1.6), Look(
                fill=palette.mix("ink", "teal_deep", 0.3), outline=None, highlight=None))
    # A spark drifting off the tip.
    s = (i % frames) / float(frames)
    draw.sparkle(ctx, cx + lx * (10 + 10 * s), cy + ly * (10 + 10 * s) - 4 * s,
                 2.4 * (1 - s) + 0.6, colour="white_glint", alpha=1.0 - s,
                 glow_colour="teal_light")
    return surface


# ---------------------------------------------------------------------------------------------
# Effects


def _fade(t, start=0.45):
    return max(0.0, 1.0 - max(0.0, t - start) / (1.0 - start)) ** 1.3


def newt_appear(i, n, size):
    """Ripples ring out where a newt surfaces, and a few drops fall back."""
    surface, ctx = draw.canvas(size, size)
    c = size / 2.0
    t = i / float(n - 1)
    alpha = _fade(t, 0.3)
    for k, delay in enumerate((0.0, 0.22, 0.44)):
        age = (t - delay) / (1.0 - delay)
        if age < 0:
            continue
        r = 5.0 + 22.0 * ease_out(age)
        d = radial(size, c, c + 4, SQUASH)
        band = ring(d, r, 2.8)
        a = (1.0 - age) ** 1.2 * alpha
        draw.paint_mask(ctx, "teal_light", soft(band, 1.5) * a * 0.8)
        draw.paint_mask(ctx, "white_glint", band * a * 0.6)
    rnd = random.Random(81)
    for k in range(6):
        ang = rnd.uniform(0, 2 * math.pi)
        reach = rnd.uniform(8, 16)
        x = c + math.cos(ang) * reach * t * 1.4
        y = c + 4 + math.sin(ang) * reach * t * SQUASH - 16 * math.sin(math.pi * min(1, t * 1.3))
        r = 1.8 * (1 - t) + 0.4
        draw.paint(ctx, Shape.circle(x, y, r), Look(fill=[(0, "white_glint"), (1, "teal_light")],
                                                    outline=palette.mix("teal_dark", "ink", 0.3),
                                                    outline_width=0.8, highlight=None))
        del x, y
    # The first frames: a moss-green swirl where it came up.
    if t < 0.5:
        swirl = Shape.ellipse(c, c + 4, 8 * (1 - t), 8 * (1 - t) * SQUASH)
        draw.paint_mask(ctx, "moss", soft(draw.mask_of(ctx, swirl), 2.0) * (0.8 - 1.6 * t))
    return draw.at_alpha(surface, alpha if t > 0.3 else 1.0)


def _bubble(ctx, x, y, r, alpha, fill=("white_glint", "teal_light"), rim="teal_dark"):
    with draw.faded(ctx, alpha) as lctx:
        draw.paint(lctx, Shape.circle(x, y, r), Look(fill=[(0, fill[0]), (1, fill[1])], outline=rim,
                                                     outline_width=max(0.8, r * 0.25),
                                                     highlight=None))
        draw.paint_mask(lctx, "white_glint", draw.mask_of(lctx, Shape.circle(x - r * 0.35,
                                                                             y - r * 0.35,
                                                                             r * 0.3)))


def newt_death(i, n, size):
    """Bubbles burst out in moss and teal and pop away."""
    surface, ctx = draw.canvas(size, size)
    c = size / 2.0
    t = i / float(n - 1)
    rnd = random.Random(83)
    glow = soft(draw.mask_of(ctx, Shape.circle(c, c, 10 * (1 - t) + 2)), 6.0)
    draw.paint_mask(ctx, "moss_light", glow * (1 - t) * 0.6)
    for k in range(9):
        ang = 2 * math.pi * k / 9 + rnd.uniform(-0.3, 0.3)
        reach = rnd.uniform(12, 24)
        grow = ease_out(t)
        x = c + math.cos(ang) * reach * grow
        y = c + math.sin(ang) * reach * grow * SQUASH - 6 * t
        r = rnd.uniform(2.5, 4.5) * (1.0 - 0.5 * t)
        pop = rnd.uniform(0.5, 0.95)
        if t > pop:
            continue
        a = 1.0 if t < pop - 0.2 else (pop - t) / 0.2
        fill = ("moss_light", "moss") if k % 2 else ("white_glint", "teal_light")
        _bubble(ctx, x, y, r, a, fill=fill, rim=palette.mix("moss_dark", "ink", 0.3))
    return surface


def beetle_appear(i, n, size):
    """A puff of mud clods and dust kicked up as a beetle scrambles out."""
    surface, ctx = draw.canvas(size, size)
    c = size / 2.0
    t = i / float(n - 1)
    alpha = _fade(t, 0.35)
    rnd = random.Random(85)
    dust = scenery.MaskPen(size, size)
    for k in range(7):
        ang = 2 * math.pi * k / 7 + rnd.uniform(-0.3, 0.3)
        d = (6 + 12 * t) * rnd.uniform(0.7, 1.1)
        dust.ctx.arc(c + math.cos(ang) * d, c + math.sin(ang) * d * SQUASH + 2,
                     (5 + 7 * t) * rnd.uniform(0.7, 1.1), 0, 2 * math.pi)
        dust.ctx.fill()
    m = soft(dust.array(), 1.5)
    draw.paint_mask(ctx, palette.mix("cream_shade", "wood_light", 0.4), m * alpha * 0.75)
    draw.paint_mask(ctx, "bone_shade", soft(scenery.rim(m, -1, -2), 1.0) * alpha * 0.6)
    for k in range(6):
        ang = rnd.uniform(0, 2 * math.pi)
        reach = rnd.uniform(14, 24)
        x = c + math.cos(ang) * reach * t
        y = c + math.sin(ang) * reach * t * SQUASH - 12 * math.sin(math.pi * min(1.0, t * 1.2))
        r = rnd.uniform(1.6, 2.6)
        clod = Shape.ellipse(x, y, r * 1.2, r).rotated(rnd.uniform(0, 3), (x, y))
        with draw.faded(ctx, alpha) as lctx:
            draw.paint(lctx, clod, Look(fill=[(0, "wood"), (1, "wood_dark")], outline_width=1.0,
                                        highlight=None))
    return surface


def beetle_death(i, n, size):
    """A piece of wing case tumbling along +x, its gloss flashing as it turns."""
    surface, ctx = draw.canvas(size, size)
    c = size / 2.0
    t = i / float(n - 1)
    flip = math.cos(2 * math.pi * t * 1.2)
    spin = -0.4 + 1.2 * t
    alpha = 1.0 if t < 0.4 else max(0.05, 1.0 - (t - 0.4) / 0.6 * 0.95)
    sy = 0.3 + 0.7 * abs(flip)
    piece = Shape.from_path(lambda k: (
        k.move_to(c + 8, c - 1),
        k.curve_to(c + 4, c - 7 * sy, c - 6, c - 7 * sy, c - 8, c - 1),
        k.curve_to(c - 5, c + 3 * sy, c + 5, c + 3 * sy, c + 8, c - 1),
        k.close_path())).rotated(spin, (c, c))
    with draw.faded(ctx, alpha) as lctx:
        face = [(0, palette.mix("teal", "dusk_violet", 0.35)), (1, "dusk_violet")] if flip >= 0 \
            else [(0, "dusk_violet"), (1, "dusk_deep")]
        m = draw.paint(lctx, piece, Look(fill=face, outline_width=1.3, highlight=None))
        if flip >= 0:
            gloss = Shape.ellipse(c - 2, c - 3 * sy, 3.0, 1.2 * sy + 0.3).rotated(spin, (c, c))
            draw.paint_mask(lctx, "white_glint", draw.mask_of(lctx, gloss) * m * 0.9)
    return surface


def eel_appear(i, n, size):
    """A splash where an eel slips in: spray thrown up in a ring and a stretched ripple."""
    surface, ctx = draw.canvas(size, size)
    c = size / 2.0
    t = i / float(n - 1)
    alpha = _fade(t, 0.35)
    d = radial(size, c, c + 8, SQUASH * 0.8)
    r = 8 + 28 * ease_out(t)
    band = ring(d, r, 4.0)
    draw.paint_mask(ctx, "teal_light", soft(band, 2.0) * alpha * 0.8)
    draw.paint_mask(ctx, "white_glint", band * alpha * 0.5)
    rnd = random.Random(87)
    for k in range(12):
        ang = -math.pi + math.pi * (k + 0.5) / 12 + rnd.uniform(-0.1, 0.1)  # upward fan
        reach = rnd.uniform(18, 30)
        rise = math.sin(math.pi * min(1.0, t * 1.1))
        x = c + math.cos(ang) * reach * t * 1.2
        y = c + 8 + math.sin(ang) * reach * rise * 0.9
        rr = rnd.uniform(1.4, 2.6) * (1 - 0.5 * t)
        drop = Shape.circle(x, y, rr)
        with draw.faded(ctx, alpha) as lctx:
            draw.paint(lctx, drop, Look(fill=[(0, "white_glint"), (1, "teal_light")],
                                        outline=palette.mix("teal_dark", "ink", 0.3),
                                        outline_width=0.8, highlight=None))
    return surface


def eel_death(i, n, size):
    """Bubbles rising up through a ring spreading on the water."""
    surface, ctx = draw.canvas(size, size)
    c = size / 2.0
    t = i / float(n - 1)
    alpha = _fade(t, 0.4)
    d = radial(size, c, c + 10, SQUASH)
    r = 4 + 20 * ease_out(t)
    band = ring(d, r, 3.0)
    draw.paint_mask(ctx, "teal_light", soft(band, 1.5) * alpha * 0.7)
    rnd = random.Random(89)
    for k in range(8):
        start = rnd.uniform(0.0, 0.4)
        age = (t - start) / 0.6
        if not 0.0 <= age <= 1.0:
            continue
        x = c + rnd.uniform(-10, 10) + 2 * math.sin(age * 8 + k)
        y = c + 8 - age * rnd.uniform(18, 26)
        rr = rnd.uniform(1.6, 3.2) * (0.6 + 0.4 * age)
        _bubble(ctx, x, y, rr, min(1.0, (1.0 - age) * 2.0) * max(alpha, 0.2))
    return surface


def wisp_appear(i, n, size):
    """A bloom of pale light, a ring spreading out of it and a twinkle at its heart."""
    surface, ctx = draw.canvas(size, size)
    c = size / 2.0
    t = i / float(n - 1)
    swell = math.sin(math.pi * min(1.0, t * 1.6)) if t < 0.62 else 0.0
    alpha = _fade(t, 0.3)
    d = radial(size, c, c)
    bloom = np.exp(-(d / (10 + 16 * t)) ** 2 * 1.5)
    draw.paint_mask(ctx, "teal_light", bloom * (0.35 + 0.55 * swell) * alpha)
    draw.paint_mask(ctx, "spirit_glow", np.exp(-(d / (5 + 4 * swell)) ** 2) * alpha)
    r = 6 + 34 * ease_out(t)
    band = ring(d, r, 3.2)
    draw.paint_mask(ctx, "spirit_glow", soft(band, 2.0) * alpha * 0.8)
    draw.paint_mask(ctx, "white_glint", band * alpha * 0.6)
    if t < 0.8:
        draw.sparkle(ctx, c, c, 10 * (1 - t) + 3, colour="white_glint", alpha=alpha,
                     glow_colour="teal_light")
    return surface


def wisp_death(i, n, size):
    """A pale mote of the wisp's light drifting away along +x and going out."""
    surface, ctx = draw.canvas(size, size)
    c = size / 2.0
    t = i / float(n - 1)
    alpha = (1.0 - t) ** 1.3 if t < 1.0 else 0.02
    d = radial(size, c, c)
    r = 4.5 * (1 - 0.5 * t)
    draw.paint_mask(ctx, "teal_light", np.exp(-(d / (r * 2.0)) ** 2) * alpha * 0.9)
    draw.paint_mask(ctx, "spirit_glow", np.exp(-(d / r) ** 2 * 1.5) * alpha)
    draw.paint_mask(ctx, "white_glint", np.exp(-(d / (r * 0.45)) ** 2) * alpha)
    return surface


EFFECT_MAKERS = {
    "effect_newtAppear": newt_appear,
    "effect_newtDeath": newt_death,
    "effect_beetleAppear": beetle_appear,
    "effect_beetleDeath": beetle_death,
    "effect_eelAppear": eel_appear,
    "effect_eelDeath": eel_death,
    "effect_wispAppear": wisp_appear,
    "effect_wispDeath": wisp_death,
}

UNIT_MAKERS = {
    "unit_newt": newt_frame,
    "unit_beetle": beetle_frame,
    "unit_eel": eel_frame,
    "unit_wisp": wisp_frame,
}


def write_set(out, name, make, frames, size, ticks):
    """Draw make(direction, i, frames, size) for every frame of every direction, clear a
    2-pixel border round each and write them as a looping animation set, one row of frames a
    direction."""
    cells = []
    for direction in range(DIRECTIONS):
        for i in range(frames):
            surface = make(direction, i, frames, size)
            scenery.fade_edges(surface, 2.0)
            cells.append(surface)
    out.animation(name, draw.assemble(cells, frames, size, size), frames * DIRECTIONS, frames,
                  DIRECTIONS, size, size, ticks, 1, directions=DIRECTIONS)


def build(out):
    for name, (frames, size, ticks) in UNITS.items():
        write_set(out, name, UNIT_MAKERS[name], frames, size, ticks)
    for name, (frames, size, ticks) in EFFECTS.items():
        write_strip(out, name, EFFECT_MAKERS[name], frames, size, ticks)
