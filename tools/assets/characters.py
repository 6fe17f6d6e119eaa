"""The two heroes on the field, what tavik leaves when it falls, the light they carry on dark
stages, and the effects that mark their big moments.

The heroes are animation sets like the creatures (creatures.py): 8 directions of the same
number of frames, one row per direction, direction 0 facing right and the rest turning
clockwise in 45-degree steps, every frame drawn centred on the unit's position, in the fields'
three-quarter view. They are the opening story's characters (story.py) made small: the same
colours, the same pieces, redrawn as puppets that can turn every way.

    unit_vorsk       8 x 6 frames 80x80  the pale winged spirit, flapping; its wisp of a tail
                                         streams behind, the wings rise over its back when
                                         it flies away from us
    unit_tavik       8 x 6 frames 80x80  the hooded child walking, lantern in the near hand;
                                         frame 0 has both feet down (the game shows it while
                                         tavik stands). A warm pool of lantern light on the
                                         ground keeps the moss cloak apart from the reeds.
    unit_tavik_dead  8 x 4 frames 72x72  the cloak in a heap, the lantern tipped over and
                                         out, a thread of smoke curling up; every direction
                                         alike (the game never turns it)

    playerDarkStageSightLight  384x384  a soft round light, warm white at the heart, drawn
                                        additively round each hero on dark stages

Effects (drawn centred, each fading to nothing by its last frame):

    effect_heroLevelUp  12 x 128x128  a gold flash and star, a double ring and sparks rising
    effect_vorskDown    10 x 128x128  a pale flash; wing scales scatter and a ring fades out
    effect_vorskReturn  12 x 128x128  pale light gathers in, blooms, and rings out
    effect_tavikFall    12 x 160x160  the lantern's flash, glass glints flying, dark smoke
    effect_vorskTail     6 x 32x32    one pale mote of vorsk's trail fading where it flew
    effect_loveMote      8 x 48x48    a rose-gold mote of love rising and fading
"""

import math
import random

import numpy as np

import creatures
import draw
import palette
import scenery
import story
from creatures import SQUASH
from draw import Look, Shape
from effects_gfx import write_strip
from scenery import ease_out, radial, ring, soft

SS = 2  # every hero frame is drawn at twice its size, then shrunk: finer curves, even lines

# name: (frames per direction, frame size, ticks per frame)
UNITS = {
    "unit_vorsk": (6, 80, 4),
    "unit_tavik": (6, 80, 5),
    "unit_tavik_dead": (4, 72, 10),
}

# name: (frames, size, ticks); all hold their last frame
EFFECTS = {
    "effect_heroLevelUp": (12, 128, 2),
    "effect_vorskDown": (10, 128, 3),
    "effect_vorskReturn": (12, 128, 3),
    "effect_tavikFall": (12, 160, 3),
    "effect_vorskTail": (6, 32, 3),
    "effect_loveMote": (8, 48, 4),
}

LIGHT_NAME = "playerDarkStageSightLight"
LIGHT_SIZE = 384

SHEET_NOTES = {name: {"backdrop": "teal"} for name in UNITS}

INK_W = 1.7 * SS  # outline width of the heroes' parts, before the shrink
CLOAK = story.CLOAK
SPIRIT = [(0, "white_glint"), (0.55, "spirit"), (1, palette.mix("spirit", "teal_light", 0.35))]
WING = [(0, "white_glint"), (0.6, "spirit_glow"), (1, palette.mix("spirit_glow", "teal_light", 0.6))]


class Puppet:
    """Screen places of a hero facing `heading` (0 = right, clockwise on the screen) drawn at
    SS times its size in a frame of `size` pixels: u forward, v to its right, z up, all in
    final pixels; (0, 0, 0) is the point on the ground `ground` pixels below the centre."""

    def __init__(self, heading, size, ground):
        self.h = heading
        self.fx, self.fy = math.cos(heading), math.sin(heading) * SQUASH
        self.rx, self.ry = -math.sin(heading), math.cos(heading) * SQUASH
        self.c = size / 2.0
        self.ground = ground

    def at(self, u, v, z=0.0):
        return (SS * (self.c + u * self.fx + v * self.rx),
                SS * (self.c + self.ground + u * self.fy + v * self.ry - z))

    @property
    def facing_us(self):
        """1 facing straight down the screen, -1 facing straight up."""
        return math.sin(self.h)


def _shrink(big, size):
    surface, ctx = draw.canvas(size, size)
    scenery.paste(ctx, big, 0, 0, scale=1.0 / SS)
    return surface


def _hull(points):
    pts = sorted(set((round(x, 3), round(y, 3)) for x, y in points))

    def cross(o, a, b):
        return (a[0] - o[0]) * (b[1] - o[1]) - (a[1] - o[1]) * (b[0] - o[0])

    lower, upper = [], []
    for p in pts:
        while len(lower) >= 2 and cross(lower[-2], lower[-1], p) <= 0:
            lower.pop()
        lower.append(p)
    for p in reversed(pts):
        while len(upper) >= 2 and cross(upper[-2], upper[-1], p) <= 0:
            upper.pop()
        upper.append(p)
    return lower[:-1] + upper[:-1]


def _ring_points(p, u, v, radius, z, steps=36, ru=None):
    ru = radius if ru is None else ru
    return [p.at(u + math.cos(2 * math.pi * k / steps) * ru,
                 v + math.sin(2 * math.pi * k / steps) * radius, z) for k in range(steps)]


def _ribbon(points, widths):
    """A tapering band along a polyline of screen points."""
    left, right = [], []
    for (x, y), (nx, ny), w in zip(points, creatures.normals(points), widths):
        left.append((x + nx * w, y + ny * w))
        right.append((x - nx * w, y - ny * w))
    return Shape.polygon(left + right[::-1])


def _eye(ctx, x, y, rx, ry):
    draw.paint(ctx, Shape.ellipse(x, y, rx, ry), Look(
        fill=[(0, palette.mix("ink", "dusk_violet", 0.3)), (1, "ink")], outline=None,
        highlight=None))
    draw.paint_mask(ctx, "white_glint", draw.mask_of(ctx, Shape.circle(
        x - rx * 0.3, y - ry * 0.35, rx * 0.45)))


# ---------------------------------------------------------------------------------------------
# tavik


def _boot(ctx, p, u, v, lift):
    x, y = p.at(u + 1.0, v, lift + 1.2)
    shape = Shape.ellipse(x, y, 3.2 * SS, 2.6 * SS)
    story.part(ctx, shape, palette.mix("wood_dark", "ink", 0.35), ow=INK_W,
               rim=(palette.mix("wood_light", "glow_warm", 0.5), 0, -1, 0.6))


def _hood_point(p, head, wiggle):
    """The hood's point, flopping away from where tavik looks."""
    bx, by = -p.fx, -p.fy
    d = math.hypot(bx, by) or 1.0
    bx, by = bx / d, by / d
    nx, ny = -by, bx
    hx, hy = head
    k = SS
    base = (hx + bx * 3 * k, hy + by * 3 * k - 4 * k)
    tip = (hx + bx * 15 * k + nx * wiggle * k, hy + by * 12 * k - 3 * k + ny * wiggle * k)
    mid = ((base[0] + tip[0]) / 2, (base[1] + tip[1]) / 2 - 2 * k)
    return Shape.from_path(lambda c: (
        c.move_to(base[0] + nx * 6 * k, base[1] + ny * 6 * k),
        c.curve_to(mid[0] + nx * 3 * k, mid[1] + ny * 3 * k, tip[0] + nx * 1.5 * k,
                   tip[1] + ny * 1.5 * k, tip[0], tip[1]),
        c.curve_to(tip[0] - nx * 1.5 * k, tip[1] - ny * 1.5 * k, mid[0] - nx * 3 * k,
                   mid[1] - ny * 3 * k, base[0] - nx * 6 * k, base[1] - ny * 6 * k),
        c.close_path()))


def _lantern(ctx, hand, swing, lit=1.0):
    hx, hy = hand
    k = SS
    gx, gy = hx + math.sin(swing) * 6 * k, hy + math.cos(swing) * 6 * k
    if lit > 0:
        draw.glow(ctx, Shape.circle(gx, gy, 4 * k), "glow_warm", radius=7.0 * k,
                  strength=1.3 * lit)
    ctx.save()
    draw.set_colour(ctx, "ink")
    ctx.set_line_width(1.0 * k)
    ctx.move_to(hx, hy)
    ctx.line_to(gx - math.sin(swing) * 3 * k, gy - math.cos(swing) * 3 * k)
    ctx.stroke()
    ctx.restore()
    glass = Shape.rounded_rect(gx - 3.0 * k, gy - 2.6 * k, 6.0 * k, 6.4 * k, 1.8 * k) \
        .rotated(-swing, (gx, gy))
    cap = Shape.polygon([(gx - 3.8 * k, gy - 2.2 * k), (gx, gy - 5.0 * k),
                         (gx + 3.8 * k, gy - 2.2 * k)]).rotated(-swing, (gx, gy))
    fill = [(0, "white_glint"), (0.45, "gold_light"), (1, "gold")] if lit > 0 else \
        [(0, "bone_shade"), (1, "bone_lip")]
    story.part(ctx, glass, fill, ow=INK_W * 0.9)
    story.part(ctx, cap, [(0, "wood_light"), (1, "wood_dark")], ow=INK_W * 0.9)
    if lit > 0:
        draw.paint_mask(ctx, "white_glint", soft(draw.mask_of(
            ctx, Shape.ellipse(gx, gy + 0.8 * k, 1.2 * k, 2.0 * k)), 1.0) * lit)


def tavik_frame(direction, i, frames=6, size=72):
    big, ctx = draw.canvas(size * SS, size * SS)
    p = Puppet(direction * math.pi / 4, size, 17.0)
    k = SS
    phase = 2 * math.pi * i / frames
    step = math.sin(phase)
    bob = -0.9 * abs(step)
    # The lantern is held in whichever hand is nearer us, so it is never hidden.
    side = 1.0 if p.ry >= -0.05 else -1.0
    hand = p.at(5.0, side * 8.5, 16.0 + bob)
    swing = 0.25 * math.sin(phase + 0.9) * (1 if p.rx >= 0 else -1)

    # The lantern's warm pool on the ground, then the shadow.
    lx, ly = p.at(4.0, side * 8.0, 0.0)
    pool = draw.mask_of(ctx, Shape.ellipse(lx, ly, 14 * k, 8 * k))
    draw.paint_mask(ctx, "glow_warm", soft(pool, 5.0 * k) * 0.6)
    sx, sy = p.at(0, 0, 0)
    draw.paint_mask(ctx, "ink", soft(draw.mask_of(ctx, Shape.ellipse(sx, sy, 12 * k, 5 * k)),
                                     2.0 * k) * 0.4)

    # Boots, stepping in turn.
    for foot, sign in ((1.0, 1.0), (-1.0, -1.0)):
        _boot(ctx, p, 2.0 + 3.5 * step * sign, foot * 4.2, 2.6 * max(0.0, step * sign))

    # The scarf's tail streams behind; it is behind the cloak unless tavik walks away from us.
    wave = phase
    tail_pts = []
    for j in range(8):
        s = j / 7.0
        tail_pts.append(p.at(-2.5 - 10.0 * s, 2.0 * s + 1.2 * math.sin(wave + 3 * s) * s,
                             27.0 + bob - 8.0 * s - 1.5 * math.sin(wave + 2 * s) * s))
    tail = _ribbon(tail_pts, [1.6 * k] * 7 + [1.3 * k])

    def paint_tail():
        m = story.part(ctx, tail, [(0, "peach_light"), (1, "peach")], ow=INK_W * 0.85)
        stripes = scenery.MaskPen(size * SS, size * SS)
        stripes.ctx.set_line_width(1.4 * k)
        for s in (0.45, 0.75):
            x, y = tail_pts[int(s * 7)]
            stripes.ctx.arc(x, y, 1.9 * k, 0, 2 * math.pi)
            stripes.ctx.fill()
        draw.paint_mask(ctx, "rose", stripes.array() * m * 0.9)

    away = p.facing_us < -0.3
    if not away:
        paint_tail()

    # The cloak: a bell from the neck to the hem, the hem swinging back as tavik walks.
    hem_u = -1.2 - 0.6 * abs(step)
    hem = _ring_points(p, hem_u, 0.0, 12.0, 6.0 + bob * 0.3)
    neck = _ring_points(p, 0.2, 0.0, 5.0, 27.0 + bob)
    cloak = Shape.polygon(_hull(hem + neck))
    lamp_dx = 2 if hand[0] >= SS * p.c else -2
    story.part(ctx, cloak, CLOAK, ow=INK_W, rim=("glow_warm", lamp_dx, 1, 0.8),
               shade=(palette.mix("moss_dark", "moss_deep", 0.5), -3, -3, 0.45))
    # Two folds down the front.
    folds = scenery.MaskPen(size * SS, size * SS)
    folds.ctx.set_line_width(1.1 * k)
    for v in (-4.0, 4.0):
        x0, y0 = p.at(3.0, v * 0.5, 24.0 + bob)
        x1, y1 = p.at(hem_u + 7.0, v * 1.6, 5.0)
        folds.ctx.move_to(x0, y0)
        folds.ctx.line_to(x1, y1)
    folds.ctx.stroke()
    cloak_m = draw.mask_of(ctx, cloak)
    draw.paint_mask(ctx, "moss_deep", folds.array() * cloak_m * 0.5 *
                    max(0.0, 0.3 + 0.7 * p.facing_us))

    # The scarf's band round the neck.
    nx, ny = p.at(0.6, 0.0, 27.5 + bob)
    story.part(ctx, Shape.ellipse(nx, ny, 7.2 * k, 3.4 * k), [(0, "peach_light"), (1, "peach")],
               ow=INK_W * 0.9, rim=("glow_warm", 0, -1, 0.5))

    # The head: the hood, the face in its opening, the point flopping behind.
    head = p.at(0.8, 0.0, 36.0 + bob)
    wiggle = 1.6 * math.sin(phase * 2 + 0.5)
    point = _hood_point(p, head, wiggle)
    hood = Shape.circle(head[0], head[1], 9.3 * k)
    point_in_front = p.fy < -0.3  # walking away: the point hangs down our side of the hood
    if not point_in_front:
        story.part(ctx, point, CLOAK, ow=INK_W)
    hood_m = story.part(ctx, hood, CLOAK, ow=INK_W,
                        shade=(palette.mix("moss_dark", "moss_deep", 0.4), -3, -3, 0.45))
    sheen = Shape.ellipse(head[0] - 3 * k, head[1] - 5.5 * k, 4.5 * k, 1.8 * k) \
        .rotated(-0.4, (head[0] - 3 * k, head[1] - 5.5 * k))
    draw.paint_mask(ctx, palette.mix("moss_light", "cream", 0.4),
                    soft(draw.mask_of(ctx, sheen), 1.5 * k) * hood_m * 0.75)
    if point_in_front:
        story.part(ctx, point, CLOAK, ow=INK_W)
    seen = max(0.0, min(1.0, (p.facing_us + 0.45) / 0.4))
    if seen > 0:
        fx, fy = head[0] + p.fx * 4.0 * k, head[1] + p.fy * 4.0 * k + 1.4 * k
        lining = draw.mask_of(ctx, Shape.ellipse(fx, fy, 6.8 * k, 7.3 * k)) * hood_m
        draw.paint_mask(ctx, palette.mix("moss_deep", "ink", 0.3), lining * seen)
        face = Shape.ellipse(fx + p.fx * 0.6 * k, fy + 0.5 * k, 5.4 * k, 5.9 * k)
        fm = draw.mask_of(ctx, face) * hood_m
        fill = draw.vertical_gradient(fy - 6 * k, fy + 6 * k, [
            (0, "peach_light"), (1, palette.mix("peach_light", "peach", 0.6))])
        draw.paint_mask(ctx, fill, fm * seen)
        # The fringe under the hood's brim.
        fringe = Shape.ellipse(fx + p.fx * 0.6 * k, fy - 4.4 * k, 5.0 * k, 2.0 * k)
        draw.paint_mask(ctx, "wood_dark", draw.mask_of(ctx, fringe) * fm * seen)
        if seen > 0.5:
            spread = (1.2 + 1.3 * abs(math.sin(p.h))) * k
            ex = fx + p.fx * 1.9 * k
            for e in (-1, 1):
                x = ex + e * spread
                if abs(x - (fx + p.fx * 0.6 * k)) < 4.4 * k:
                    _eye(ctx, x, fy + 0.6 * k, 0.95 * k, 1.35 * k)
            for e in (-1, 1):
                draw.paint_mask(ctx, "rose", soft(draw.mask_of(ctx, Shape.ellipse(
                    ex + e * (spread + 1.4 * k), fy + 3.0 * k, 1.4 * k, 0.9 * k)), 0.8 * k) *
                    fm * 0.6)

    if away:
        paint_tail()

    # The arm in its sleeve and the lantern, always on our side.
    shoulder = p.at(1.5, side * 6.0, 20.0 + bob)
    elbow = ((shoulder[0] * 2 + hand[0]) / 3.0, (shoulder[1] * 2 + hand[1]) / 3.0)
    story.part(ctx, Shape.union(Shape.circle(elbow[0], elbow[1], 2.9 * k),
                                Shape.circle(hand[0], hand[1], 2.2 * k),
                                _ribbon([elbow, hand], [2.6 * k, 2.2 * k])),
               CLOAK, ow=INK_W * 0.9, rim=("glow_warm", 0, 1, 0.7))
    story.part(ctx, Shape.circle(hand[0], hand[1], 1.8 * k), [(0, "peach_light"), (1, "peach")],
               ow=INK_W * 0.7)
    _lantern(ctx, hand, swing)
    surface = _shrink(big, size)
    return surface


def tavik_dead_frame(i, frames=4, size=72):
    """The fallen tavik: the cloak in a heap, hood and point to one side, the lantern tipped
    over and dark, a thread of smoke curling up from it."""
    big, ctx = draw.canvas(size * SS, size * SS)
    k = SS
    c = size * SS / 2.0
    cy = c + 6 * k
    draw.paint_mask(ctx, "ink", soft(draw.mask_of(ctx, Shape.ellipse(c, cy + 6 * k, 22 * k,
                                                                      7 * k)), 2.0 * k) * 0.4)
    # Boots poking out at one end.
    for dx, dy in ((12.5, 3.0), (14.5, -0.5)):
        story.part(ctx, Shape.ellipse(c + dx * k, cy + dy * k, 3.2 * k, 2.3 * k),
                   palette.mix("wood_dark", "ink", 0.35), ow=INK_W)
    heap = Shape.from_path(lambda q: (
        q.move_to(c - 12 * k, cy + 4 * k),
        q.curve_to(c - 14 * k, cy - 6 * k, c - 2 * k, cy - 11 * k, c + 6 * k, cy - 8 * k),
        q.curve_to(c + 14 * k, cy - 5 * k, c + 16 * k, cy + 3 * k, c + 11 * k, cy + 6 * k),
        q.curve_to(c + 4 * k, cy + 8 * k, c - 6 * k, cy + 8 * k, c - 12 * k, cy + 4 * k),
        q.close_path()))
    story.part(ctx, heap, CLOAK, ow=INK_W,
               shade=(palette.mix("moss_dark", "moss_deep", 0.5), -3, -3, 0.5))
    # The scarf's tail trailing out from under it.
    tail = _ribbon([(c - 4 * k, cy + 5 * k), (c - 9 * k, cy + 8 * k), (c - 15 * k, cy + 8.5 * k),
                    (c - 19 * k, cy + 7 * k)], [1.6 * k, 1.6 * k, 1.5 * k, 1.2 * k])
    m = story.part(ctx, tail, [(0, "peach_light"), (1, "peach")], ow=INK_W * 0.85)
    draw.paint_mask(ctx, "rose", draw.mask_of(ctx, Shape.circle(c - 13 * k, cy + 8.5 * k,
                                                                1.8 * k)) * m * 0.9)
    # The hood, face down, its point lying out to the side.
    hx, hy = c - 11 * k, cy - 3 * k
    point = Shape.from_path(lambda q: (
        q.move_to(hx - 2 * k, hy - 7 * k),
        q.curve_to(hx - 10 * k, hy - 10 * k, hx - 15 * k, hy - 6 * k, hx - 18 * k, hy - 2 * k),
        q.curve_to(hx - 13 * k, hy - 3 * k, hx - 8 * k, hy + 1 * k, hx - 4 * k, hy + 3 * k),
        q.close_path()))
    story.part(ctx, point, CLOAK, ow=INK_W)
    story.part(ctx, Shape.ellipse(hx, hy, 8.5 * k, 7.5 * k), CLOAK, ow=INK_W,
               shade=(palette.mix("moss_dark", "moss_deep", 0.4), -3, -3, 0.45))
    # The lantern on its side, out.
    lx, ly = c + 10 * k, cy - 11 * k
    _lantern(ctx, (lx - 5 * k, ly), math.pi / 2 - 0.2, lit=0.0)
    # Smoke curling up from it, drifting on.
    t = i / float(frames)
    smoke = scenery.MaskPen(size * SS, size * SS)
    for j in range(3):
        age = (j + t) / 3.0
        x = lx + 1.5 * k + 4 * k * math.sin(age * 5.0 + 0.5) * age
        y = ly - 3 * k - age * 20 * k
        smoke.ctx.set_source_rgba(0, 0, 0, (1 - age) * 0.9)
        smoke.ctx.arc(x, y, (1.6 + 3.0 * age) * k, 0, 2 * math.pi)
        smoke.ctx.fill()
    sm = soft(smoke.array(), 1.2 * k)
    draw.paint_mask(ctx, palette.mix("bone_shade", "dusk_sky", 0.45), sm * 0.8)
    return _shrink(big, size)


# ---------------------------------------------------------------------------------------------
# vorsk


def _wing(p, shoulder, side, span, lift, width):
    """One wing from the shoulder out to the given side (+1 right, -1 left) and up by lift
    (radians, raised positive), as a forewing shape and its eye-spot."""
    dx = side * p.rx * math.cos(lift) - 0.35 * p.fx
    dy = side * p.ry * math.cos(lift) - math.sin(lift) - 0.35 * p.fy
    d = math.hypot(dx, dy) or 1.0
    angle = math.atan2(dy, dx)
    length = span * max(0.45, min(1.0, d))
    flip = 1.0 if (math.cos(angle) >= 0) else -1.0
    sx, sy = shoulder
    wing = story._local(story._forewing, sx, sy, angle, length * SS / 70.0,
                        width * SS / 20.0 * -flip)
    hind = story._local(story._hindwing, sx, sy, angle + 0.4 * flip, length * SS / 95.0,
                        width * SS / 22.0 * -flip)
    spot = story._wing_spot(sx, sy, angle, length * SS / 70.0, 46, 0, 2.4 * SS)
    return wing, hind, spot


def vorsk_frame(direction, i, frames=6, size=80):
    big, ctx = draw.canvas(size * SS, size * SS)
    p = Puppet(direction * math.pi / 4, size, 21.0)
    k = SS
    phase = 2 * math.pi * i / frames
    lift = math.radians(20 + 45 * math.cos(phase))  # raised at frame 0, swept down mid-cycle
    hover = 2.0 + 1.6 * math.sin(phase)
    z = 17.0 + hover
    bx, by = p.at(0, 0, z)
    r = 10.5 * k

    # Its glow on the water below and a faint shadow.
    gx, gy = p.at(0, 0, 0)
    ground = draw.mask_of(ctx, Shape.ellipse(gx, gy, 9 * k, 4 * k))
    draw.paint_mask(ctx, "spirit_glow", soft(ground, 3.0 * k) * 0.35)
    halo = soft(draw.mask_of(ctx, Shape.circle(bx, by, 15 * k)), 9.0 * k)
    draw.paint_mask(ctx, "spirit_glow", np.clip(halo * 0.8, 0, 1))

    # The wisp of a tail streaming behind.
    sway = math.sin(phase + 1.0)
    pts = []
    for j in range(9):
        s = j / 8.0
        pts.append(p.at(-4.0 - 16.0 * s, 3.5 * sway * s * s, z - 2.0 - 9.0 * s))
    tail = _ribbon(pts, [r * 0.62 * (1 - s / 8.0 * 0.85) for s in range(9)])

    away = p.facing_us < -0.3
    shoulder = p.at(-1.5, 0, z + 6.0)
    wings = [(side, _wing(p, shoulder, side, 19.0, lift, 13.0)) for side in (-1, 1)]
    # The far wing first; a wing on our side of the body goes over it when vorsk flies away.
    wings.sort(key=lambda w: w[0] * p.ry)

    def paint_wings(near):
        for _side, (wing, hind, spot) in wings:
            draw.glow(ctx, Shape.union(wing, hind), "teal_light", radius=3.5 * k, strength=0.7,
                      grow=1.0 * k)
            for piece in (hind, wing):
                story.part(ctx, piece, WING, ow=INK_W * 0.8, alpha=0.78 if near else 0.7)
            cx, cy, rr = spot
            draw.paint(ctx, Shape.circle(cx, cy, rr), Look(fill="teal", outline=None,
                                                           highlight=None))
            draw.paint_mask(ctx, "white_glint", draw.mask_of(ctx, Shape.circle(
                cx - rr * 0.25, cy - rr * 0.25, rr * 0.45)))

    if not away:
        paint_wings(False)
    body = Shape.union(Shape.circle(bx, by, r), tail)
    draw.glow(ctx, body, "spirit_glow", radius=4.0 * k, strength=1.1, grow=1.5 * k)
    story.part(ctx, body, SPIRIT, ow=INK_W,
               shade=(palette.mix("spirit_glow", "teal_light", 0.45), -3, -3, 0.6))
    gloss = Shape.ellipse(bx - 3.5 * k, by - 5.5 * k, 3.6 * k, 1.9 * k) \
        .rotated(-0.5, (bx - 3.5 * k, by - 5.5 * k))
    draw.paint_mask(ctx, "white_glint", soft(draw.mask_of(ctx, gloss), 0.6 * k) * 0.95)

    # Antennae: fine stalks rising from the crown, leaning the way it flies, plumes glowing.
    sw = 1.0 * math.sin(phase - 0.6)
    for e in (-1, 1):
        base = (bx + (p.fx * 2.5 + e * 3.2) * k, by - 8.5 * k + p.fy * 2.0 * k)
        tip = (base[0] + (p.fx * 5.0 + e * 3.0 + sw) * k, base[1] - 10.0 * k + p.fy * 2.5 * k)
        ctx.save()
        draw.set_colour(ctx, "ink")
        ctx.set_line_width(1.1 * k)
        ctx.move_to(*base)
        ctx.curve_to(base[0], base[1] - 5 * k, tip[0] - p.fx * 2 * k, tip[1] + 3 * k, *tip)
        ctx.stroke()
        ctx.restore()
        plume = Shape.ellipse(tip[0], tip[1], 2.6 * k, 1.6 * k).rotated(-0.6 * e, tip)
        draw.glow(ctx, plume, "teal_light", radius=2.5 * k, strength=1.0)
        story.part(ctx, plume, [(0, "white_glint"), (1, "spirit_glow")], ow=INK_W * 0.7)

    # The face, toward where it flies (hidden when it flies away from us).
    seen = max(0.0, min(1.0, (p.facing_us + 0.45) / 0.4))
    if seen > 0.5:
        spread = (1.6 + 1.6 * abs(math.sin(p.h))) * k
        cx, cy = bx + p.fx * 4.2 * k, by + 1.0 * k + p.fy * 2.0 * k
        for e in (-1, 1):
            x = cx + e * spread
            if (x - bx) ** 2 + (cy - by) ** 2 < (r - 2.2 * k) ** 2:
                _eye(ctx, x, cy, 1.7 * k, 2.4 * k)
                draw.paint_mask(ctx, "peach", soft(draw.mask_of(ctx, Shape.ellipse(
                    x + e * 0.8 * k, cy + 3.3 * k, 1.5 * k, 0.9 * k)), 0.6 * k) * 0.6)
        ctx.save()
        draw.set_colour(ctx, "ink")
        ctx.set_line_width(0.8 * k)
        ctx.arc(cx, cy + 2.6 * k, 1.1 * k, math.radians(20), math.radians(160))
        ctx.stroke()
        ctx.restore()
    if away:
        paint_wings(True)
    return _shrink(big, size)


# ---------------------------------------------------------------------------------------------
# The light on dark stages


def sight_light(size=LIGHT_SIZE):
    c = size / 2.0
    ys, xs = np.mgrid[0:size, 0:size].astype(np.float32) + 0.5
    d = np.hypot(xs - c, ys - c) / c  # 0 at the heart, 1 at the rim
    fall = np.clip(1.0 - d, 0.0, 1.0)
    alpha = fall * fall * (3 - 2 * fall)  # smooth to nothing at the rim
    alpha = alpha ** 1.3
    warmth = np.clip(d * 1.6, 0.0, 1.0)[:, :, None]
    white = scenery.colour_array("white_glint")[None, None, :]
    warm = scenery.colour_array("glow_warm")[None, None, :]
    rgb = white * (1 - warmth) + warm * warmth
    return scenery.rgba_surface(rgb, alpha)


# ---------------------------------------------------------------------------------------------
# Effects


def hero_level_up(i, n, size):
    """A gold flash and a four-point star, a double ring spreading, sparks rising."""
    surface, ctx = draw.canvas(size, size)
    c = size / 2.0
    t = i / float(n - 1)
    fade = (1.0 - max(0.0, t - 0.4) / 0.6) ** 1.4 if t > 0.4 else 1.0
    d = radial(size, c, c)
    flash = max(0.0, 1.0 - t * 2.5)
    draw.paint_mask(ctx, "glow_warm", np.exp(-(d / (14 + 30 * t)) ** 2) * (0.5 + 0.5 * flash) *
                    fade)
    for delay, colour, width in ((0.0, "gold", 4.0), (0.18, "cream", 2.6)):
        age = (t - delay) / (1.0 - delay)
        if age < 0:
            continue
        rad = 10 + 46 * ease_out(age)
        band = ring(d, rad, width * (1 - 0.5 * age))
        draw.paint_mask(ctx, "gold_light", soft(band, 2.5) * fade * 0.8)
        draw.paint_mask(ctx, colour, band * fade)
    star_r = 26 * math.sin(math.pi * min(1.0, t * 1.6)) if t < 0.62 else 0.0
    if star_r > 1:
        star = Shape.star4(c, c, star_r, waist=0.18).rotated(t * 0.8, (c, c))
        m = draw.mask_of(ctx, star)
        draw.paint_mask(ctx, "gold_light", soft(m, 2.0) * fade)
        draw.paint_mask(ctx, "white_glint", m * fade)
    rnd = random.Random(131)
    for kk in range(9):
        start = rnd.uniform(0.0, 0.35)
        age = (t - start) / 0.65
        if not 0.0 <= age <= 1.0:
            continue
        a = 2 * math.pi * kk / 9 + rnd.uniform(-0.2, 0.2)
        reach = rnd.uniform(18, 40) * ease_out(age)
        x = c + math.cos(a) * reach
        y = c + math.sin(a) * reach * 0.8 - 22 * age
        draw.sparkle(ctx, x, y, rnd.uniform(3.0, 5.0) * (1 - 0.5 * age),
                     alpha=(1 - age) * fade)
    return surface


def vorsk_down(i, n, size):
    """A pale flash; scales of vorsk's wings scatter, tumbling, and a ring fades out."""
    surface, ctx = draw.canvas(size, size)
    c = size / 2.0
    t = i / float(n - 1)
    fade = (1.0 - t) ** 1.2
    d = radial(size, c, c)
    flash = max(0.0, 1.0 - t * 3.0)
    draw.paint_mask(ctx, "spirit_glow", np.exp(-(d / (10 + 22 * t)) ** 2) * (0.4 + 0.6 * flash) *
                    fade)
    draw.paint_mask(ctx, "white_glint", np.exp(-(d / 7) ** 2) * flash)
    band = ring(d, 8 + 48 * ease_out(t), 3.0 * (1 - 0.5 * t))
    draw.paint_mask(ctx, "teal_light", soft(band, 2.0) * fade * 0.8)
    draw.paint_mask(ctx, "white_glint", band * fade * 0.7)
    rnd = random.Random(137)
    for kk in range(10):
        a = 2 * math.pi * kk / 10 + rnd.uniform(-0.25, 0.25)
        reach = rnd.uniform(20, 44) * ease_out(t)
        x = c + math.cos(a) * reach
        y = c + math.sin(a) * reach + 10 * t * t  # they drift down as they fade
        turn = a + t * rnd.uniform(2, 5)
        sy = 0.35 + 0.65 * abs(math.cos(t * 7 + kk))
        petal = Shape.ellipse(x, y, 6.0, 3.4 * sy).rotated(turn, (x, y))
        with draw.faded(ctx, fade) as lctx:
            draw.paint(lctx, petal, Look(fill=[(0, "white_glint"), (1, "teal_light")],
                                         outline_width=1.2, highlight=None))
    return surface


def vorsk_return(i, n, size):
    """Motes of pale light swirl in, bloom into vorsk's glow, and a ring rings out."""
    surface, ctx = draw.canvas(size, size)
    c = size / 2.0
    t = i / float(n - 1)
    d = radial(size, c, c)
    gather = min(1.0, t / 0.4)
    fade = 1.0 if t < 0.5 else (1.0 - (t - 0.5) / 0.5) ** 1.3
    bloom = math.sin(math.pi * min(1.0, t / 0.7))
    draw.paint_mask(ctx, "teal_light", np.exp(-(d / (10 + 14 * bloom)) ** 2) * 0.7 * fade)
    draw.paint_mask(ctx, "spirit_glow", np.exp(-(d / (4 + 8 * bloom)) ** 2) * fade)
    for kk in range(8):
        a = 2 * math.pi * kk / 8 + gather * 2.2
        reach = 44 * (1 - gather) + 4
        if gather < 1.0:
            draw.sparkle(ctx, c + math.cos(a) * reach, c + math.sin(a) * reach, 3.5,
                         glow_colour="teal_light", alpha=0.5 + 0.5 * gather)
    if t > 0.35:
        age = (t - 0.35) / 0.65
        band = ring(d, 8 + 50 * ease_out(age), 4.0 * (1 - 0.6 * age))
        a = (1 - age) ** 1.2
        draw.paint_mask(ctx, "teal_light", soft(band, 2.5) * a * 0.8)
        draw.paint_mask(ctx, "white_glint", band * a)
        if age < 0.6:
            draw.sparkle(ctx, c, c, 14 * (1 - age / 0.6) + 2, glow_colour="teal_light",
                         alpha=1 - age / 0.6)
    return surface


def tavik_fall(i, n, size):
    """The lantern's last flash, glints of its glass flying, and dark smoke rolling up."""
    surface, ctx = draw.canvas(size, size)
    c = size / 2.0
    t = i / float(n - 1)
    d = radial(size, c, c)
    fade = (1.0 - t) ** 1.1
    flash = max(0.0, 1.0 - t * 2.2)
    draw.paint_mask(ctx, "glow_warm", np.exp(-(d / (22 + 34 * t)) ** 2) * flash)
    draw.paint_mask(ctx, "white_glint", np.exp(-(d / 11) ** 2) * flash)
    # Smoke: dark puffs rolling up and out.
    rnd = random.Random(139)
    smoke = scenery.MaskPen(size, size)
    grow = ease_out(t)
    for kk in range(7):
        a = -math.pi / 2 + rnd.uniform(-1.3, 1.3)
        reach = rnd.uniform(8, 28) * grow
        x = c + math.cos(a) * reach
        y = c + 10 + math.sin(a) * reach - 22 * t
        smoke.ctx.arc(x, y, (8 + 14 * grow) * rnd.uniform(0.8, 1.1), 0, 2 * math.pi)
        smoke.ctx.fill()
    sm = soft(smoke.array(), 3.0)
    smoke_a = min(1.0, t * 4.0) * fade
    draw.paint_mask(ctx, palette.mix("dusk_deep", "moss_deep", 0.4), sm * smoke_a * 0.75)
    draw.paint_mask(ctx, palette.mix("dusk_sky", "haze", 0.3),
                    soft(scenery.rim(sm, -2, -3), 1.5) * smoke_a * 0.6)
    # Glints of glass flying out and falling.
    for kk in range(10):
        a = 2 * math.pi * kk / 10 + rnd.uniform(-0.3, 0.3)
        reach = rnd.uniform(26, 60) * ease_out(t)
        x = c + math.cos(a) * reach
        y = c + math.sin(a) * reach * 0.8 + 24 * t * t
        draw.sparkle(ctx, x, y, rnd.uniform(4.0, 6.0) * (1 - 0.4 * t),
                     colour="gold_light", alpha=fade)
    return surface


def vorsk_tail(i, n, size):
    surface, ctx = draw.canvas(size, size)
    c = size / 2.0
    t = i / float(n - 1)
    a = (1.0 - t) ** 1.3
    d = radial(size, c, c)
    r = 6.0 * (1.0 - 0.5 * t)
    draw.paint_mask(ctx, "teal_light", np.exp(-(d / (r * 1.6)) ** 2) * a * 0.55)
    draw.paint_mask(ctx, "spirit_glow", np.exp(-(d / r) ** 2 * 1.5) * a * 0.9)
    draw.paint_mask(ctx, "white_glint", np.exp(-(d / (r * 0.4)) ** 2) * a)
    return surface


def love_mote(i, n, size):
    surface, ctx = draw.canvas(size, size)
    c = size / 2.0
    t = i / float(n - 1)
    a = min(1.0, 0.5 + t * 3) * (1.0 - t) ** 1.2
    cy = c + 6 - 14 * t
    d = radial(size, c, cy)
    draw.paint_mask(ctx, "rose", np.exp(-(d / 9.0) ** 2) * a * 0.6)
    draw.paint_mask(ctx, "peach_light", np.exp(-(d / 4.5) ** 2) * a)
    draw.sparkle(ctx, c, cy, 3.5 * (1 - 0.4 * t), glow_colour="peach", alpha=a)
    return surface


EFFECT_MAKERS = {
    "effect_heroLevelUp": hero_level_up,
    "effect_vorskDown": vorsk_down,
    "effect_vorskReturn": vorsk_return,
    "effect_tavikFall": tavik_fall,
    "effect_vorskTail": vorsk_tail,
    "effect_loveMote": love_mote,
}


UNIT_MAKERS = {
    "unit_vorsk": vorsk_frame,
    "unit_tavik": tavik_frame,
    # The heap looks the same whichever way tavik fell.
    "unit_tavik_dead": lambda _direction, i, frames, size: tavik_dead_frame(i, frames, size),
}


def build(out):
    for name, (frames, size, ticks) in UNITS.items():
        creatures.write_set(out, name, UNIT_MAKERS[name], frames, size, ticks)
    out.plain(LIGHT_NAME, sight_light())
    for name, (frames, size, ticks) in EFFECTS.items():
        write_strip(out, name, EFFECT_MAKERS[name], frames, size, ticks)
