"""The two bosses, their shots, the little ones the fen giant calls up, what it leaves behind,
and the effects that bring the bosses in and see them off. boss_data.py writes the files that
use them.

A boss's body is a unit that never moves or turns: the game pins it to the place the stage
script puts it. So its animation sets show the same picture in all 8 directions (the layout
every unit set has: direction 0 right, then clockwise; frames split evenly among them in
reading order). The frames of four directions share one row of the picture, so the four
copies lie a few kilobytes apart in the PNG stream and squeeze down to about one; the picture
is 2 rows of 4 x frames cells. Every frame is drawn centred on the body's position.

    unit_mudjaw         8 x 8 frames 256x256, 8 ticks, loops   Old Mudjaw, a giant snapping
                                                               turtle risen among the reeds,
                                                               breathing, ripples spreading
    unit_mudjaw_hurt    8 x 8 frames, 4 ticks, holds last      a flinch: head jerked up, eyes
                                                               squeezed shut, a splash, then
                                                               a slow settle
    unit_mudjaw_roar    8 x 8 frames, 6 ticks, holds last      the show: rears, thrusts its
                                                               head out and bellows, beak wide
    unit_fenGiant       8 x 8 frames 256x256, 8 ticks, loops   the fen giant of the opening
                                                               story, a mossy mound risen from
                                                               the pool, eyes smouldering
    unit_fenGiant_call  8 x 8 frames, 7 ticks, holds last      it lifts its hands and calls:
                                                               eyes blazing, a green ring of
                                                               light spreading
    unit_mossling       8 x 4 frames 64x64, 5 ticks, loops     a puff of the giant's moss with
                                                               its amber eyes, trailing weed
                                                               (drawn per direction)
    unit_heartLily      8 x 6 frames 128x128, 8 ticks, loops   the glowing lily of the opening
                                                               story, left where the giant sank

The shots (drawn centred, pointing along +x, thickly outlined to read on water and roots):

    bullet_mudPellet     4 x 32x32  a clot of dark muck in a sickly green sheen
    bullet_foamCrescent  4 x 48x48  a curl of cold foam, a breaking wave's lip
    bullet_bigBubble     6 x 56x56  a big wobbling swamp bubble, violet sheen (drawn upright)
    bullet_bubbleDrop    4 x 24x24  a violet droplet from a burst bubble
    bullet_sporeClod     4 x 32x32  a clod of glowing sickly moss
    bullet_gloomLantern  6 x 40x40  a cold violet will-o'-light, flickering (drawn upright)
    bullet_moonOrb       6 x 56x56  a pale orb with a violet halo, turning (drawn upright)
    bullet_orbShard      4 x 28x28  a chill sliver of the orb

Effects (drawn centred; all fade to nothing by their last frame):

    effect_mudjawRise    12 x 256x256  the water bursts up in a column and a great ring
    effect_mudjawSink    14 x 256x256  Mudjaw sinks away, eyes shut, in bubbles and rings,
                                       and a burst of warm light
    effect_giantRise     12 x 256x256  the pool heaves: a dark swell, spray and a green ring
    effect_giantFall     16 x 256x256  the giant settles into the pool and crumbles into
                                       moss and moonlit motes
    effect_bubblePop      7 x 64x64    a big bubble bursting into a ring of spray
    effect_bossMuzzle     5 x 64x64    a cold splash ring where a boss shot leaves
"""

import math
import random

import numpy as np

import creatures
import draw
import palette
import scenery
import story
from draw import Look, Shape
from effects_gfx import write_strip
from scenery import ease_out, radial, ring, soft

DIRECTIONS = 8
BOSS_SIZE = 256

# name: (frames per direction, size, ticks, loop)
SETS = {
    "unit_mudjaw": (8, BOSS_SIZE, 8, 1),
    "unit_mudjaw_hurt": (8, BOSS_SIZE, 4, 4),
    "unit_mudjaw_roar": (8, BOSS_SIZE, 6, 4),
    "unit_fenGiant": (8, BOSS_SIZE, 8, 1),
    "unit_fenGiant_call": (8, BOSS_SIZE, 7, 4),
    "unit_heartLily": (6, 128, 8, 1),
}
MOSSLING = ("unit_mossling", 4, 64, 5)

# name: (frames, size, ticks, loop)
BULLETS = {
    "bullet_mudPellet": (4, 32, 3, 1),
    "bullet_foamCrescent": (4, 48, 4, 1),
    "bullet_bigBubble": (6, 56, 5, 1),
    "bullet_bubbleDrop": (4, 24, 3, 1),
    "bullet_sporeClod": (4, 32, 4, 1),
    "bullet_gloomLantern": (6, 40, 4, 1),
    "bullet_moonOrb": (6, 56, 5, 1),
    "bullet_orbShard": (4, 28, 3, 1),
}

# name: (frames, size, ticks); all hold their last frame
EFFECTS = {
    "effect_mudjawRise": (12, BOSS_SIZE, 4),
    "effect_mudjawSink": (14, BOSS_SIZE, 5),
    "effect_giantRise": (12, BOSS_SIZE, 4),
    "effect_giantFall": (16, BOSS_SIZE, 5),
    "effect_bubblePop": (7, 64, 3),
    "effect_bossMuzzle": (5, 64, 2),
}

OUTLINE = 3.5  # ink round the big bodies


# ---------------------------------------------------------------------------------------------
# Painting helpers


def _pen(size):
    return scenery.MaskPen(size, size)


def _mask(size, build):
    """Coverage of whatever build(ctx) fills on a fresh mask pen."""
    pen = _pen(size)
    build(pen.ctx)
    return pen.array()


def _ellipse_mask(size, cx, cy, rx, ry, angle=0.0):
    def build(c):
        c.save()
        c.translate(cx, cy)
        c.rotate(angle)
        c.scale(rx, ry)
        c.arc(0, 0, 1, 0, 2 * math.pi)
        c.restore()
        c.fill()
    return _mask(size, build)


def _poly_mask(size, points, smooth=False):
    def build(c):
        if smooth:
            _smooth_path(c, points)
        else:
            c.move_to(*points[0])
            for p in points[1:]:
                c.line_to(*p)
            c.close_path()
        c.fill()
    return _mask(size, build)


def _smooth_path(c, points):
    """A closed curve through the points (Catmull-Rom turned into Bezier pieces)."""
    n = len(points)
    c.move_to(*points[0])
    for i in range(n):
        p0, p1, p2, p3 = (points[(i - 1) % n], points[i], points[(i + 1) % n],
                          points[(i + 2) % n])
        c1 = (p1[0] + (p2[0] - p0[0]) / 6.0, p1[1] + (p2[1] - p0[1]) / 6.0)
        c2 = (p2[0] - (p3[0] - p1[0]) / 6.0, p2[1] - (p3[1] - p1[1]) / 6.0)
        c.curve_to(c1[0], c1[1], c2[0], c2[1], p2[0], p2[1])
    c.close_path()


def _gradient(y0, y1, stops):
    return draw.vertical_gradient(y0, y1, stops)


def _piece(ctx, mask, fill, ow=OUTLINE, rim=None, shade=None, alpha=1.0):
    """One piece of a body from its coverage: ink outline outside it, the fill (a colour or
    a pattern), an optional rim light (colour, dx, dy, strength) on the edge facing (dx, dy)
    and a soft core shade (colour, dx, dy, strength) away from it."""
    if ow > 0:
        draw.paint_mask(ctx, "ink", scenery.grow(mask, ow) * alpha)
    draw.paint_mask(ctx, fill, mask * alpha)
    if shade:
        colour, dx, dy, strength = shade
        inner = soft(scenery.shifted(mask, dx, dy), max(abs(dx), abs(dy)) * 0.8)
        draw.paint_mask(ctx, colour, np.clip(mask - inner, 0, 1) * mask * strength * alpha)
    if rim:
        colour, dx, dy, strength = rim
        edge = soft(scenery.rim(mask, dx, dy), 0.8)
        draw.paint_mask(ctx, colour, np.clip(edge * 1.6, 0, 1) * mask * strength * alpha)
    return mask


def _blot(size, spots):
    """A mask of soft round spots [(x, y, rx, ry)]."""
    pen = _pen(size)
    for x, y, rx, ry in spots:
        pen.ctx.save()
        pen.ctx.translate(x, y)
        pen.ctx.scale(rx, ry)
        pen.ctx.arc(0, 0, 1, 0, 2 * math.pi)
        pen.ctx.restore()
        pen.ctx.fill()
    return pen.array()


def _sink_below(surface, waterline, depth, keep=0.55):
    """Fade what lies under the waterline, as if seen down through the water: kept at
    `keep` just below it and gone `depth` pixels further down."""
    px = draw.surface_pixels(surface)
    h = px.shape[0]
    ys = np.arange(h, dtype=np.float32)[:, None] + 0.5
    k = np.where(ys < waterline, 1.0,
                 keep * np.clip(1.0 - (ys - waterline) / depth, 0, 1) ** 1.4)
    px[:] = np.rint(px * k[:, :, None]).astype(np.uint8)
    surface.mark_dirty()


def _layer(size):
    return draw.canvas(size, size)


def _lay(ctx, layer, alpha=1.0):
    ctx.set_source_surface(layer, 0, 0)
    ctx.paint_with_alpha(alpha)


def _water_rings(ctx, size, cx, cy, phase, rx0, count=3, colour="teal_light", strength=0.55,
                 squash=0.34):
    """Ripples spreading round a body sitting in the water, flattened by the view, from rx0 out
    to just inside the frame; phase 0..1 moves each ring out to where the next began, so a loop
    joins up."""
    reach = size / 2.0 - 8.0 - rx0
    for k in range(count):
        age = (k + phase) / float(count)
        r = rx0 + reach * age
        d = radial(size, cx, cy, squash)
        band = ring(d, r, 2.6 + 1.4 * age)
        a = strength * (1.0 - age) ** 1.3 * min(1.0, age * 6.0 + 0.15)
        draw.paint_mask(ctx, colour, soft(band, 1.0) * a)


# ---------------------------------------------------------------------------------------------
# Old Mudjaw, the snapping turtle of the Reed Maze

MJ_C = BOSS_SIZE / 2.0
MJ_WATER = 194.0  # where the water meets its front legs and chin

SKIN = palette.mix("moss_dark", "wood_dark", 0.45)
SKIN_LIGHT = palette.mix("moss", "cream_shade", 0.35)
SKIN_DARK = palette.mix("moss_deep", "ink_soft", 0.35)
SHELL_TOP = palette.mix("moss_dark", "teal_dark", 0.25)
SHELL_LOW = palette.mix("moss_deep", "dusk_deep", 0.3)
SHELL_RIM = palette.mix("moss_light", "cream", 0.3)
HORN = palette.mix("bone_shade", "bone_lip", 0.4)


class MudjawPose:
    """Everything that moves on Mudjaw between frames."""

    def __init__(self, phase=0.0, lift=0.0, head=(0.0, 0.0), head_scale=1.0, mouth=0.0,
                 eyes="open", brow=1.0, splash=0.0, flash=0.0, roar=0.0, sink=0.0,
                 shout=0.0):
        self.phase = phase  # 0..1 round the breathing loop
        self.lift = lift  # shell raised, pixels
        self.head = head  # head moved (dx, dy)
        self.head_scale = head_scale
        self.mouth = mouth  # 0 shut .. 1 wide open
        self.eyes = eyes  # "open", "shut" (squeezed) or "closed" (at peace)
        self.brow = brow  # 0 calm .. 1 scowling
        self.splash = splash  # spray thrown up around it, 0..1
        self.flash = flash  # a pale flash over the body (hurt), 0..1
        self.roar = roar  # rings of sound from the beak, 0..1 along their travel
        self.sink = sink  # 0 up .. 1 gone under
        self.shout = shout  # strength of those rings


def _mj_shell(ctx, pose):
    size = BOSS_SIZE
    lift = pose.lift - pose.sink * 60.0
    cx, cy = MJ_C, 94.0 - lift
    rx, ry = 104.0, 60.0
    # The dome seen from above and the south: its top, and its thick rim lowered below it.
    rnd = random.Random(1101)
    top_pts, low_pts = [], []
    for k in range(72):
        a = 2 * math.pi * k / 72
        # The rim is scalloped: a bump per marginal plate, sharper at the back.
        bump = 3.2 * abs(math.sin(a * 9)) ** 0.6 * (1.0 if math.sin(a) < 0.2 else 0.55)
        r = 1.0 + bump / rx + rnd.uniform(-0.004, 0.004)
        top_pts.append((cx + math.cos(a) * rx * r, cy + math.sin(a) * ry * r))
        low_pts.append((cx + math.cos(a) * (rx - 4) * r, cy + 16 + math.sin(a) * (ry - 2) * r))
    top = _poly_mask(size, top_pts)
    low = _poly_mask(size, low_pts)
    both = np.maximum(top, low)
    draw.paint_mask(ctx, "ink", scenery.grow(both, OUTLINE))
    draw.paint_mask(ctx, _gradient(cy - 10, cy + ry + 16, [(0, SHELL_LOW), (1, "ink_soft")]), low)
    # The marginal plates along the rim's side.
    seams = _pen(size)
    seams.ctx.set_line_width(1.6)
    for k in range(-8, 9):
        a = math.pi / 2 + k * 0.19
        x0, y0 = cx + math.cos(a) * (rx - 2), cy + math.sin(a) * (ry - 2)
        seams.ctx.move_to(x0, y0)
        seams.ctx.line_to(x0, y0 + 15)
    seams.ctx.stroke()
    draw.paint_mask(ctx, "ink", seams.array() * np.clip(low - top, 0, 1) * 0.6)
    draw.paint_mask(ctx, _gradient(cy - ry, cy + ry, [
        (0, palette.mix(SHELL_TOP, "moss", 0.35)), (0.55, SHELL_TOP), (1, SHELL_LOW)]), top)
    # The plates: a ring of big scutes round the middle, spokes out to the rim.
    plates = _pen(size)
    c = plates.ctx
    c.set_line_width(2.2)
    inner_rx, inner_ry = 58.0, 31.0
    c.save()
    c.translate(cx, cy - 4)
    c.scale(inner_rx, inner_ry)
    c.arc(0, 0, 1, 0, 2 * math.pi)
    c.restore()
    c.stroke()
    for k in range(10):
        a = 2 * math.pi * (k + 0.5) / 10
        c.move_to(cx + math.cos(a) * inner_rx, cy - 4 + math.sin(a) * inner_ry)
        c.line_to(cx + math.cos(a) * (rx - 10), cy + math.sin(a) * (ry - 8))
    for k in (-1, 1):
        c.move_to(cx + k * 20, cy - 4 - inner_ry + 1)
        c.line_to(cx + k * 20, cy - 4 + inner_ry - 1)
    c.stroke()
    plate_lines = plates.array() * top
    draw.paint_mask(ctx, SHELL_LOW, soft(plate_lines, 1.2) * 0.8)
    draw.paint_mask(ctx, palette.mix(SHELL_TOP, SHELL_RIM, 0.5),
                    scenery.shifted(plate_lines, 1, 1) * np.clip(top - plate_lines, 0, 1) * 0.5)
    # Moss lying in patches.
    moss = _blot(size, [(cx - 50, cy - 24, 24, 12), (cx + 44, cy - 30, 20, 10),
                        (cx + 60, cy + 14, 18, 9), (cx - 70, cy + 10, 14, 8),
                        (cx + 6, cy - 44, 16, 7)])
    draw.paint_mask(ctx, palette.mix("moss", "moss_light", 0.3), soft(moss, 5.0) * top * 0.55)
    # The knobbly keel down the middle and two lower ones.
    keel = []
    for k in range(5):
        t = k / 4.0
        keel.append((cx, cy - ry * 0.78 + t * ry * 1.25, 7.5 - 1.2 * abs(t - 0.4) * 3))
    for side in (-1, 1):
        for k in range(3):
            t = k / 2.0
            keel.append((cx + side * (34 + 6 * t), cy - 26 + t * 40, 5.0))
    for x, y, r in keel:
        knob = _ellipse_mask(size, x, y, r, r * 0.8)
        _piece(ctx, knob, _gradient(y - r, y + r, [(0, palette.mix(SHELL_TOP, "moss_light", 0.4)),
                                                   (1, SHELL_LOW)]), ow=1.6,
               rim=(SHELL_RIM, -1, -2, 0.8))
    # The light along the dome's upper-left edge.
    draw.paint_mask(ctx, SHELL_RIM, soft(scenery.rim(top, -2, -3), 1.0) * top * 0.85)
    return top, cy


def _mj_reeds(ctx, shell_cy, pose):
    """Reeds, two cattails and a lily growing out of the moss on its back."""
    size = BOSS_SIZE
    sway = math.sin(2 * math.pi * pose.phase) * 0.06
    rnd = random.Random(1107)
    stand = _pen(size)
    heads = []
    for x0, count, tall in ((70, 9, 54), (176, 7, 44)):
        for _ in range(count):
            x = x0 + rnd.uniform(-14, 14)
            foot = shell_cy - 30 + abs(x - MJ_C) * 0.22 + rnd.uniform(-3, 3)
            length = tall * rnd.uniform(0.55, 1.0)
            angle = -math.pi / 2 + rnd.uniform(-0.45, 0.45) + sway
            if rnd.random() < 0.25 and len(heads) < 3:
                tip = (x + math.cos(angle) * length, foot + math.sin(angle) * length)
                stand.ctx.set_line_width(2.2)
                stand.ctx.move_to(x, foot)
                stand.ctx.line_to(*tip)
                stand.ctx.stroke()
                heads.append(tip + (angle,))
            else:
                scenery.blade(stand.ctx, x, foot, length, angle, rnd.uniform(4.0, 6.0),
                              bend=rnd.uniform(-0.25, 0.25))
                stand.ctx.fill()
    m = stand.array()
    draw.paint_mask(ctx, "ink", scenery.grow(m, 2.0))
    draw.paint_mask(ctx, _gradient(shell_cy - 90, shell_cy - 20, [
        (0, palette.mix("moss_light", "bile", 0.3)), (1, "moss_dark")]), m)
    draw.paint_mask(ctx, "moss_light", soft(scenery.rim(m, -1, 0), 0.5) * m * 0.7)
    for x, y, angle in heads:
        mace = Shape.ellipse(x, y, 3.2, 8.0).rotated(angle + math.pi / 2, (x, y))
        draw.paint(ctx, mace, Look(fill=[(0, "wood_light"), (1, "wood_dark")], outline_width=1.6,
                                   highlight=None))
    # A lily bud on the right of the shell.
    fx, fy = MJ_C + 58, shell_cy - 8
    pad = Shape.ellipse(fx, fy + 3, 15, 6)
    draw.paint(ctx, pad, Look(fill=[(0, "moss_light"), (1, "moss")], outline_width=1.8,
                              highlight=None))
    for k, dx in enumerate((-5, 0, 5)):
        petal = Shape.ellipse(fx + dx, fy - 4 - (2 if k == 1 else 0), 3.6, 7.0).rotated(
            dx * 0.07, (fx + dx, fy))
        draw.paint(ctx, petal, Look(fill=[(0, "bone"), (1, palette.mix("rose", "peach", 0.4))],
                                    outline_width=1.4, highlight=None))


def _mj_leg(ctx, side, pose):
    """A front leg, thick and scaly, resting on the water with three pale claws."""
    size = BOSS_SIZE
    lift = pose.lift * 0.4 - pose.sink * 60.0
    sx = MJ_C + side * 78
    sy = 146 - lift
    fx = MJ_C + side * 98
    fy = 196 - lift * 0.5
    leg = _pen(size)
    c = leg.ctx
    c.set_line_width(30.0)
    c.move_to(sx, sy)
    c.curve_to(sx + side * 12, sy + 14, fx - side * 6, fy - 16, fx, fy)
    c.stroke()
    c.save()
    c.translate(fx, fy + 2)
    c.scale(21, 11)
    c.arc(0, 0, 1, 0, 2 * math.pi)
    c.restore()
    c.fill()
    m = leg.array()
    _piece(ctx, m, _gradient(sy - 14, fy + 12, [(0, SKIN), (1, SKIN_DARK)]),
           rim=(SKIN_LIGHT, -side, -2, 0.6))
    # Scales: a few darker crescents.
    scales = _pen(size)
    scales.ctx.set_line_width(1.6)
    for k in range(4):
        t = 0.2 + 0.2 * k
        x = sx + (fx - sx) * t + side * 2
        y = sy + (fy - sy) * t
        scales.ctx.arc(x, y, 5.5, 0.3, math.pi - 0.3)
        scales.ctx.new_sub_path()
    scales.ctx.stroke()
    draw.paint_mask(ctx, SKIN_DARK, scales.array() * m * 0.7)
    for k in range(3):
        cxk = fx + side * (-12 + 11 * k)
        claw = Shape.from_path(lambda q, x=cxk: (
            q.move_to(x - 4, fy + 6), q.curve_to(x - 3, fy + 14, x + 1, fy + 18, x + 3, fy + 19),
            q.curve_to(x + 4, fy + 14, x + 4, fy + 10, x + 4, fy + 6), q.close_path()))
        draw.paint(ctx, claw, Look(fill=[(0, "bone"), (1, HORN)], outline_width=1.8,
                                   highlight=None))


def _mj_head(ctx, pose):
    """The head, facing the viewer: a broad brow, round amber eyes under heavy lids, a hooked
    horn beak, the mouth opening into a pink roar."""
    size = BOSS_SIZE
    s = pose.head_scale * 1.15
    hx = MJ_C + pose.head[0]
    hy = 148.0 + pose.head[1] - pose.lift * 0.6 + pose.sink * 70.0
    open_ = pose.mouth

    def P(x, y):
        return (hx + x * s, hy + y * s)

    # The neck reaching back under the shell, with folds.
    neck = _poly_mask(size, [P(-34, -40), P(34, -40), P(40, -6), P(-40, -6)], smooth=True)
    _piece(ctx, neck, _gradient(hy - 44 * s, hy, [(0, SKIN_DARK), (1, SKIN)]))
    folds = _pen(size)
    folds.ctx.set_line_width(2.0)
    for k in range(3):
        y = hy + (-34 + 8 * k) * s
        folds.ctx.move_to(hx - 24 * s, y)
        folds.ctx.curve_to(hx - 8 * s, y + 4 * s, hx + 8 * s, y + 4 * s, hx + 24 * s, y)
    folds.ctx.stroke()
    draw.paint_mask(ctx, SKIN_DARK, folds.array() * neck * 0.8)
    jaw_drop = 22.0 * open_
    # The lower jaw and the open mouth behind it.
    if open_ > 0.02:
        mouth = _poly_mask(size, [P(-30, 8), P(0, 4), P(30, 8), P(24, 22 + jaw_drop),
                                  P(0, 30 + jaw_drop), P(-24, 22 + jaw_drop)], smooth=True)
        draw.paint_mask(ctx, "ink", scenery.grow(mouth, OUTLINE))
        draw.paint_mask(ctx, _gradient(hy, hy + (30 + jaw_drop) * s, [
            (0, palette.mix("rose_dark", "ink", 0.55)), (1, "rose_dark")]), mouth)
        tongue = _ellipse_mask(size, hx, hy + (20 + jaw_drop * 0.8) * s, 13 * s, 7 * s)
        draw.paint_mask(ctx, _gradient(hy + 12 * s, hy + (28 + jaw_drop) * s, [
            (0, "rose"), (1, palette.mix("rose", "peach", 0.4))]), tongue * mouth)
    jaw = _poly_mask(size, [P(-28, 14 + jaw_drop), P(0, 22 + jaw_drop * 1.05),
                            P(28, 14 + jaw_drop), P(18, 30 + jaw_drop), P(0, 36 + jaw_drop),
                            P(-18, 30 + jaw_drop)], smooth=True)
    _piece(ctx, jaw, _gradient(hy + (14 + jaw_drop) * s, hy + (36 + jaw_drop) * s, [
        (0, SKIN_LIGHT), (1, palette.mix(SKIN_LIGHT, "cream", 0.35))]))
    # The head itself: broad at the brow, narrowing to the beak.
    head_pts = [P(0, -34), P(30, -31), P(46, -16), P(44, 4), P(32, 16), P(14, 20), P(0, 22),
                P(-14, 20), P(-32, 16), P(-44, 4), P(-46, -16), P(-30, -31)]
    head = _poly_mask(size, head_pts, smooth=True)
    _piece(ctx, head, _gradient(hy - 34 * s, hy + 22 * s, [
        (0, palette.mix(SKIN, "moss", 0.3)), (0.6, SKIN),
        (1, palette.mix(SKIN, SKIN_LIGHT, 0.45))]),
           rim=(SKIN_LIGHT, -1, -2, 0.9), shade=(SKIN_DARK, -3, -4, 0.35))
    # Warts and a darker cap.
    cap = _ellipse_mask(size, hx, hy - 22 * s, 30 * s, 10 * s)
    draw.paint_mask(ctx, SKIN_DARK, soft(cap, 6.0) * head * 0.35)
    rnd = random.Random(1111)
    for _ in range(12):
        x, y = rnd.uniform(-36, 36), rnd.uniform(-28, 6)
        if abs(x) < 30 and -18 < y < 2:
            continue
        wart = _ellipse_mask(size, hx + x * s, hy + y * s, 2.2 * s, 1.7 * s)
        draw.paint_mask(ctx, SKIN_DARK, wart * head * 0.6)
    # The horn beak: a hooked upper bill.
    tip = 30 - 13 * open_  # an open beak tilts up and shows shorter
    beak = _poly_mask(size, [P(-20, 6 - 3 * open_), P(0, 2 - 4 * open_), P(20, 6 - 3 * open_),
                             P(12, 18 - 7 * open_), P(3, tip), P(0, tip + 3), P(-3, tip),
                             P(-12, 18 - 7 * open_)], smooth=True)
    _piece(ctx, beak, _gradient(hy, hy + 34 * s, [(0, HORN), (0.6, palette.mix(HORN, "wood", 0.35)),
                                                  (1, "wood_dark")]), ow=2.6,
           rim=("bone", -1, -2, 0.9))
    # The grumpy line of the mouth, dipping to the beak.
    if open_ < 0.05:
        line = _pen(size)
        line.ctx.set_line_width(2.6 * s)
        line.ctx.move_to(*P(-38, 2))
        line.ctx.curve_to(*P(-28, 10), *P(-16, 12), *P(-10, 12))
        line.ctx.move_to(*P(38, 2))
        line.ctx.curve_to(*P(28, 10), *P(16, 12), *P(10, 12))
        line.ctx.stroke()
        draw.paint_mask(ctx, "ink", line.array())
    # Nostrils.
    for side in (-1, 1):
        draw.paint_mask(ctx, "ink", _ellipse_mask(size, hx + side * 5 * s, hy + 8 * s, 1.6 * s,
                                                  1.2 * s) * 0.9)
    _mj_eyes(ctx, pose, hx, hy, s, head)
    return head


def _mj_eyes(ctx, pose, hx, hy, s, head):
    size = BOSS_SIZE
    for side in (-1, 1):
        ex, ey = hx + side * 24 * s, hy - 10 * s
        r = 11.0 * s
        if pose.eyes == "open":
            ball = _ellipse_mask(size, ex, ey, r, r * 0.95)
            _piece(ctx, ball, draw.radial_gradient(ex - 3, ey - 3, r * 1.3, [
                (0, "gold_light"), (0.6, "gold"), (1, "amber")]), ow=2.6)
            look = 1.5 * s
            pupil = _ellipse_mask(size, ex - side * look * 0.6, ey + look, r * 0.45, r * 0.55)
            draw.paint_mask(ctx, "ink", pupil * ball)
            glint = _ellipse_mask(size, ex - r * 0.35, ey - r * 0.35, r * 0.22, r * 0.2)
            draw.paint_mask(ctx, "white_glint", glint * ball)
            # A heavy lid over the top of the eye: the more it scowls, the lower and the more
            # it slants in towards the beak.
            drop = 0.12 + 0.3 * pose.brow * (1.0 - 0.6 * pose.mouth)
            slant = 0.4 * pose.brow
            lid = _poly_mask(size, [(ex - r * 1.3, ey - r * 1.4), (ex + r * 1.3, ey - r * 1.4),
                                    (ex + r * 1.3, ey - r + 2 * r * drop - side * r * slant),
                                    (ex - r * 1.3, ey - r + 2 * r * drop + side * r * slant)])
            lid = lid * ball
            draw.paint_mask(ctx, SKIN, lid)
            edge = np.clip(scenery.grow(lid, 1.6) - lid, 0, 1) * ball
            draw.paint_mask(ctx, "ink", edge)
        else:
            # Squeezed shut (a flinch) or gently closed (sinking away).
            line = _pen(size)
            line.ctx.set_line_width(3.0 * s)
            if pose.eyes == "shut":  # > <
                line.ctx.move_to(ex - side * r, ey - r * 0.55)
                line.ctx.line_to(ex + side * r * 0.35, ey)
                line.ctx.line_to(ex - side * r, ey + r * 0.55)
            else:
                line.ctx.move_to(ex - r, ey - 1)
                line.ctx.curve_to(ex - r * 0.4, ey + r * 0.5, ex + r * 0.4, ey + r * 0.5,
                                  ex + r, ey - 1)
            line.ctx.stroke()
            m = line.array()
            draw.paint_mask(ctx, "ink", m)
        # The brow ridge.
        brow = _ellipse_mask(size, ex + side * 2, ey - r * 1.15 + pose.brow * 2, r * 1.25, r * 0.42,
                             angle=-side * (0.1 + 0.3 * pose.brow))
        _piece(ctx, brow, _gradient(ey - r * 1.6, ey - r * 0.7, [(0, SKIN), (1, SKIN_DARK)]),
               ow=2.2, rim=(SKIN_LIGHT, 0, -2, 0.8))


def mudjaw_frame(pose):
    size = BOSS_SIZE
    surface, ctx = _layer(size)
    body, bctx = _layer(size)
    # The dark of the water under it.
    pool = _ellipse_mask(size, MJ_C, MJ_WATER - 6, 118, 40)
    draw.paint_mask(ctx, "teal_deep", soft(pool, 10.0) * 0.45 * (1.0 - pose.sink * 0.5))
    _water_rings(ctx, size, MJ_C, MJ_WATER - 4, pose.phase, 86.0, strength=0.5)
    _mj_leg(bctx, -1, pose)
    _mj_leg(bctx, 1, pose)
    top, shell_cy = _mj_shell(bctx, pose)
    _mj_reeds(bctx, shell_cy, pose)
    _mj_head(bctx, pose)
    if pose.flash > 0:
        px = draw.surface_pixels(body)
        a = px[:, :, 3:4].astype(np.float32) / 255.0
        tint = np.array(palette.get("peach_light")[::-1], np.float32)
        px[:, :, :3] = np.rint(px[:, :, :3] * (1 - pose.flash * 0.55) +
                               tint * a * pose.flash * 0.55).astype(np.uint8)
        body.mark_dirty()
    _sink_below(body, MJ_WATER + 4, 26.0)
    _lay(ctx, body)
    # The bright line where the water laps at it.
    covered = draw.surface_pixels(body)[:, :, 3].astype(np.float32) / 255.0
    ys = np.arange(size, dtype=np.float32)[:, None]
    lap = np.exp(-((ys - MJ_WATER - 3) / 1.8) ** 2) * scenery.grow(
        (covered > 0.4).astype(np.float32), 3.0)
    draw.paint_mask(ctx, "teal_light", lap * 0.8)
    if pose.splash > 0:
        _splash(ctx, size, MJ_C, MJ_WATER, pose.splash, 1201)
    if pose.shout > 0:
        _shout(ctx, size, MJ_C, 186.0 + pose.head[1], pose.roar, pose.shout)
    return surface


def _splash(ctx, size, cx, cy, amount, seed):
    """Spray thrown up on both sides: drops flying out and falling back."""
    rnd = random.Random(seed)
    for _ in range(16):
        side = rnd.choice((-1, 1))
        x0 = cx + side * rnd.uniform(40, 96)
        t = amount
        x = x0 + side * rnd.uniform(4, 14) * (1 - t)
        y = cy - rnd.uniform(16, 60) * math.sin(math.pi * min(1.0, 0.25 + t * 0.75)) * t
        r = rnd.uniform(2.2, 4.2)
        with draw.faded(ctx, min(1.0, t * 1.5)) as lctx:
            draw.paint(lctx, Shape.circle(x, y, r), Look(
                fill=[(0, "white_glint"), (1, "teal_light")],
                outline=palette.mix("teal_dark", "ink", 0.3), outline_width=1.2, highlight=None))


def _shout(ctx, size, cx, cy, travel, strength):
    """Rings of sound rolling out of the beak, wide and low over the water."""
    for k in range(3):
        age = (travel + k / 3.0) % 1.0
        d = radial(size, cx, cy, 0.45)
        r = 18 + 96 * age
        band = ring(d, r, 5.0 - 2.5 * age)
        below = (np.arange(size, dtype=np.float32)[:, None] > cy - 8).astype(np.float32)
        a = strength * (1.0 - age) ** 1.2
        draw.paint_mask(ctx, "bone", soft(band, 1.0) * below * a * 0.8)
        draw.paint_mask(ctx, "chill_violet", soft(band, 3.0) * below * a * 0.35)


MUDJAW_IDLE = [MudjawPose(phase=i / 8.0, lift=2.5 * math.sin(2 * math.pi * i / 8.0),
                          head=(0.0, 1.5 * math.sin(2 * math.pi * (i / 8.0 - 0.12))))
               for i in range(8)]
# A flinch, then a slow settle: hits come all the time, so the flinch starts again at most
# every 32 frames and the settle keeps it from twitching.
MUDJAW_HURT = [
    MudjawPose(phase=0.0, head=(0, -8), head_scale=0.94, eyes="shut", splash=0.3, flash=0.55,
               lift=3.0),
    MudjawPose(phase=0.06, head=(0, -7), head_scale=0.95, eyes="shut", splash=0.65, flash=0.3,
               lift=2.5),
    MudjawPose(phase=0.12, head=(0, -5), head_scale=0.97, eyes="shut", splash=1.0, flash=0.12,
               lift=2.0),
    MudjawPose(phase=0.18, head=(0, -3.5), head_scale=0.98, splash=0.0, lift=1.6),
    MudjawPose(phase=0.24, head=(0, -2.5), head_scale=0.99, lift=1.2),
    MudjawPose(phase=0.3, head=(0, -1.5), lift=0.8),
    MudjawPose(phase=0.36, head=(0, -0.8), lift=0.4),
    MudjawPose(phase=0.42, head=(0, 0), lift=0.0),
]
MUDJAW_ROAR = [
    MudjawPose(phase=0.0, lift=2, head=(0, -6), head_scale=0.96, brow=1.0),
    MudjawPose(phase=0.12, lift=5, head=(0, -10), head_scale=0.95, mouth=0.2, brow=1.0),
    MudjawPose(phase=0.25, lift=8, head=(0, 6), head_scale=1.08, mouth=0.8, brow=1.0,
               shout=0.9, roar=0.0, splash=0.5),
    MudjawPose(phase=0.37, lift=8, head=(0, 8), head_scale=1.1, mouth=1.0, brow=1.0,
               shout=1.0, roar=0.33, splash=0.9),
    MudjawPose(phase=0.5, lift=7, head=(0, 8), head_scale=1.1, mouth=1.0, brow=1.0,
               shout=1.0, roar=0.66, splash=0.6),
    MudjawPose(phase=0.62, lift=6, head=(0, 7), head_scale=1.08, mouth=0.9, brow=1.0,
               shout=0.7, roar=1.0, splash=0.3),
    MudjawPose(phase=0.75, lift=3, head=(0, 3), head_scale=1.03, mouth=0.4, brow=1.0,
               shout=0.35, roar=1.33),
    MudjawPose(phase=0.87, lift=1, head=(0, 1), mouth=0.0, brow=1.0),
]


# ---------------------------------------------------------------------------------------------
# The fen giant of Wisp Hollow

FG_C = BOSS_SIZE / 2.0
FG_WATER = 200.0

MOUND_TOP = palette.mix("moss_dark", "dusk_violet", 0.3)
MOUND_MID = palette.mix("moss_deep", "dusk_violet", 0.35)
MOUND_LOW = palette.mix("dusk_deep", "teal_deep", 0.45)
MOON_RIM = palette.mix("bone", "peach_light", 0.4)
WEED = palette.mix("moss_deep", "ink", 0.3)


class GiantPose:
    def __init__(self, phase=0.0, rise=0.0, hands=0.0, eyes=0.5, mouth=0.0, call=0.0,
                 sink=0.0, crumble=0.0):
        self.phase = phase  # 0..1 round the breathing loop
        self.rise = rise  # the whole mound raised, pixels
        self.hands = hands  # 0 resting on the water .. 1 lifted high
        self.eyes = eyes  # 0 shut .. 1 blazing
        self.mouth = mouth  # 0 shut .. 1 an open, calling O
        self.call = call  # the ring of green light spreading over the water, 0..1
        self.sink = sink  # 0 up .. 1 gone under
        self.crumble = crumble  # 0 whole .. 1 fallen apart into moss


def _lumps(size, outline, seed, count, radius, above):
    """A polygon heaped with round lumps along its edges above y = above: something grown
    over rather than carved."""
    rnd = random.Random(seed)
    pen = _pen(size)
    c = pen.ctx
    c.move_to(*outline[0])
    for p in outline[1:]:
        c.line_to(*p)
    c.close_path()
    c.fill()
    pts = []
    for (x0, y0), (x1, y1) in zip(outline, outline[1:] + outline[:1]):
        for k in range(6):
            t = k / 6.0
            pts.append((x0 + (x1 - x0) * t, y0 + (y1 - y0) * t))
    for _ in range(count):
        x, y = pts[rnd.randrange(len(pts))]
        if y > above:
            continue
        r = rnd.uniform(*radius)
        c.arc(x + rnd.uniform(-2, 2), y + r * 0.4, r, 0, 2 * math.pi)
        c.fill()
    return pen.array()


def _fg_mass(ctx, mask, top, bottom, rim=0.8):
    """A mossy mass: ink outline, dusky moss fill, a moonlit rim along its top."""
    draw.paint_mask(ctx, "ink", scenery.grow(mask, OUTLINE))
    draw.paint_mask(ctx, _gradient(top, bottom, [(0, MOUND_TOP), (0.45, MOUND_MID),
                                                 (1, MOUND_LOW)]), mask)
    edge = np.maximum(scenery.rim(mask, 0, -3), 0.6 * scenery.rim(mask, -2, -2))
    draw.paint_mask(ctx, MOON_RIM, np.clip(soft(edge, 0.8) * 1.4, 0, 1) * mask * rim)


def _fg_hands(ctx, pose, up):
    size = BOSS_SIZE
    lift = pose.hands
    out = []
    for side in (-1, 1):
        hx = FG_C + side * (86 + 4 * lift)
        hy = 180 - up - 74 * lift
        arm = _pen(size)
        c = arm.ctx
        c.set_line_width(30.0)
        c.move_to(FG_C + side * 62, 150 - up)
        c.curve_to(FG_C + side * 82, 160 - up - 20 * lift, hx - side * 6, hy + 20, hx, hy)
        c.stroke()
        hand = _lumps(size, [(hx - 24, hy + 10), (hx - 20, hy - 8), (hx, hy - 16),
                             (hx + 20, hy - 8), (hx + 24, hy + 10), (hx, hy + 16)],
                      1301 + side, 10, (4, 8), hy + 4)
        m = np.maximum(arm.array(), hand)
        _fg_mass(ctx, m, hy - 30, 200 - up, rim=0.6)
        # Knuckles, and when lifted, weed and water pouring off them.
        for k in range(3):
            kx = hx + side * (-12 + 12 * k)
            draw.paint_mask(ctx, MOUND_TOP, soft(_ellipse_mask(size, kx, hy - 6, 5, 4), 1.5) * m)
        if lift > 0.1:
            drip = _pen(size)
            rnd = random.Random(1310 + side)
            for _ in range(6):
                x = hx + rnd.uniform(-18, 18)
                scenery.blade(drip.ctx, x, hy + 8, rnd.uniform(14, 34) * lift,
                              math.pi / 2 + rnd.uniform(-0.1, 0.1), rnd.uniform(3, 5))
                drip.ctx.fill()
            d = drip.array()
            draw.paint_mask(ctx, "ink", np.clip(scenery.grow(d, 1.2) - d, 0, 1) * 0.7)
            draw.paint_mask(ctx, WEED, d)
        out.append(m)
    return out


def _fg_growth(ctx, pose, up):
    """Reeds and a crooked sapling on its crown, little glowing toadstools in the moss."""
    size = BOSS_SIZE
    sway = math.sin(2 * math.pi * pose.phase) * 0.05
    rnd = random.Random(1321)
    stand = _pen(size)
    heads = []
    for x0, x1, count, tall in ((56, 104, 10, 44), (150, 196, 8, 38)):
        for _ in range(count):
            x = rnd.uniform(x0, x1)
            foot = 58 - up + abs(x - FG_C) * 0.35 + rnd.uniform(-2, 4)
            length = tall * rnd.uniform(0.5, 1.0)
            angle = -math.pi / 2 + rnd.uniform(-0.5, 0.5) + sway
            if rnd.random() < 0.22 and len(heads) < 3:
                tip = (x + math.cos(angle) * length, foot + math.sin(angle) * length)
                stand.ctx.set_line_width(2.0)
                stand.ctx.move_to(x, foot)
                stand.ctx.line_to(*tip)
                stand.ctx.stroke()
                heads.append(tip + (angle,))
            else:
                scenery.blade(stand.ctx, x, foot, length, angle, rnd.uniform(3.5, 5.5),
                              bend=rnd.uniform(-0.3, 0.3))
                stand.ctx.fill()
    # The sapling: a crooked trunk with two branches and a few leaves.
    tx, ty = 176, 66 - up
    c = stand.ctx
    c.set_line_width(4.0)
    c.move_to(tx, ty)
    c.curve_to(tx + 4, ty - 14, tx - 4, ty - 24, tx + 6, ty - 40)
    c.stroke()
    c.set_line_width(2.4)
    c.move_to(tx + 1, ty - 22)
    c.curve_to(tx + 10, ty - 26, tx + 16, ty - 26, tx + 22, ty - 34)
    c.move_to(tx + 2, ty - 30)
    c.curve_to(tx - 6, ty - 34, tx - 10, ty - 38, tx - 14, ty - 46)
    c.stroke()
    m = stand.array()
    draw.paint_mask(ctx, "ink", scenery.grow(m, 2.0))
    draw.paint_mask(ctx, _gradient(10 - up, 70 - up, [(0, palette.mix("moss", "haze", 0.3)),
                                                       (1, MOUND_MID)]), m)
    draw.paint_mask(ctx, MOON_RIM, soft(scenery.rim(m, 1, -1), 0.5) * m * 0.55)
    leaves = _blot(size, [(tx + 22, ty - 36, 7, 4), (tx - 14, ty - 48, 6, 4),
                          (tx + 8, ty - 44, 6, 4), (tx + 14, ty - 28, 5, 3)])
    _piece(ctx, leaves, _gradient(ty - 52, ty - 24, [(0, "moss_light"), (1, "moss")]), ow=1.8,
           rim=("moss_light", -1, -1, 0.5))
    for x, y, angle in heads:
        mace = Shape.ellipse(x, y, 2.8, 7.0).rotated(angle + math.pi / 2, (x, y))
        draw.paint(ctx, mace, Look(fill=[(0, "wood"), (1, "wood_dark")], outline_width=1.5,
                                   highlight=None))


def _fg_toadstools(ctx, up, glow):
    for x, y, r in ((70, 104, 5.5), (196, 120, 4.5), (86, 150, 4.0)):
        y -= up
        draw.glow(ctx, Shape.circle(x, y - 2, r), "bile", radius=8.0, strength=0.6 * glow)
        draw.paint(ctx, Shape.rounded_rect(x - 1.5, y - 1, 3, 6, 1.5), Look(
            fill="bone_shade", outline_width=1.2, highlight=None))
        cap = Shape.from_path(lambda c, x=x, y=y, r=r: (
            c.move_to(x - r, y), c.curve_to(x - r, y - r * 1.3, x + r, y - r * 1.3, x + r, y),
            c.close_path()))
        draw.paint(ctx, cap, Look(fill=[(0, palette.mix("bile", "white_glint", 0.4)),
                                        (1, "bile")], outline_width=1.4, highlight=None))


def _fg_face(ctx, pose, up, head):
    size = BOSS_SIZE
    cx, cy = FG_C, 112 - up
    # The heavy brow shading the eyes.
    brow = _ellipse_mask(size, cx, cy - 8, 46, 14)
    draw.paint_mask(ctx, palette.mix("dusk_deep", "teal_deep", 0.2), soft(brow, 6.0) * head * 0.8)
    ridge = scenery.rim(_ellipse_mask(size, cx, cy - 14, 44, 10), 0, -2)
    draw.paint_mask(ctx, MOUND_TOP, soft(ridge, 1.0) * head)
    # The mouth: a dark crescent, opening into a round call.
    if pose.mouth > 0.05:
        mouth = _ellipse_mask(size, cx, cy + 30, 9 + 5 * pose.mouth, 4 + 11 * pose.mouth)
        draw.paint_mask(ctx, "ink", scenery.grow(mouth, 2.0))
        draw.paint_mask(ctx, _gradient(cy + 20, cy + 44, [(0, "ink"), (1, "dusk_deep")]), mouth)
        draw.glow(ctx, Shape.ellipse(cx, cy + 32, 5, 6 * pose.mouth), "amber", radius=6.0,
                  strength=0.7 * pose.mouth)
    else:
        line = _pen(size)
        line.ctx.set_line_width(3.0)
        line.ctx.move_to(cx - 16, cy + 28)
        line.ctx.curve_to(cx - 6, cy + 33, cx + 6, cy + 33, cx + 16, cy + 28)
        line.ctx.stroke()
        draw.paint_mask(ctx, "ink", line.array() * 0.9)
    # Almond eyes, smouldering amber; shut they are only seams.
    open_ = pose.eyes
    for side in (-1, 1):
        ex, ey, tilt = cx + side * 21, cy + 2, side * -0.16
        if open_ <= 0.02:
            seam = _pen(size)
            seam.ctx.set_line_width(2.6)
            seam.ctx.move_to(ex - 11, ey - 1)
            seam.ctx.curve_to(ex - 4, ey + 4, ex + 4, ey + 4, ex + 11, ey - 1)
            seam.ctx.stroke()
            draw.paint_mask(ctx, palette.mix("moss_deep", "haze", 0.5), seam.array())
            continue
        half, lid = 12.0, 1.5 + 5.0 * min(1.0, open_)
        eye = Shape.from_path(lambda c, ex=ex, ey=ey: (
            c.move_to(ex - half, ey),
            c.curve_to(ex - half * 0.4, ey - lid * 1.2, ex + half * 0.4, ey - lid * 1.2,
                       ex + half, ey),
            c.curve_to(ex + half * 0.4, ey + lid * 0.7, ex - half * 0.4, ey + lid * 0.7,
                       ex - half, ey),
            c.close_path())).rotated(tilt, (ex, ey))
        draw.glow(ctx, eye, "amber", radius=6.0 + 10.0 * open_, strength=0.5 + 0.9 * open_,
                  grow=1.0 + 3.0 * open_)
        m = draw.mask_of(ctx, eye)
        draw.paint_mask(ctx, _gradient(ey - 6, ey + 5, [(0, "gold_light"), (0.5, "gold"),
                                                         (1, "amber")]), m)
        pupil = _ellipse_mask(size, ex + side * 1.5, ey, 1.8, 4.5 * min(1.0, open_))
        draw.paint_mask(ctx, palette.mix("ink", "amber", 0.2), pupil * m)
        draw.paint_mask(ctx, "white_glint", soft(_ellipse_mask(size, ex - 4, ey - 2, 1.6, 1.4),
                                                 0.6) * m)


def _fg_weed(ctx, pose, up):
    """Weed hanging from the brow and the shoulders, swaying a little."""
    size = BOSS_SIZE
    rnd = random.Random(1331)
    hang = _pen(size)
    sway = 0.08 * math.sin(2 * math.pi * pose.phase + 0.6)
    for x0, x1, top, count, longest in ((100, 156, 100, 9, 26), (30, 70, 110, 6, 46),
                                        (186, 226, 110, 6, 46), (70, 100, 66, 4, 36),
                                        (156, 186, 66, 4, 36)):
        for _ in range(count):
            x = rnd.uniform(x0, x1)
            y = top - up + rnd.uniform(-4, 6) + abs(x - FG_C) * 0.05
            scenery.blade(hang.ctx, x, y, rnd.uniform(0.4, 1.0) * longest,
                          math.pi / 2 + rnd.uniform(-0.08, 0.08) + sway, rnd.uniform(3.0, 5.5),
                          bend=rnd.uniform(-0.15, 0.15))
            hang.ctx.fill()
    m = hang.array()
    draw.paint_mask(ctx, "ink", np.clip(scenery.grow(m, 1.2) - m, 0, 1) * 0.7)
    draw.paint_mask(ctx, palette.mix("moss_dark", "ink", 0.25), m)
    draw.paint_mask(ctx, palette.mix("moss", "haze", 0.4), soft(scenery.rim(m, -1, 0), 0.5) * 0.6)


def giant_frame(pose):
    size = BOSS_SIZE
    surface, ctx = _layer(size)
    up = pose.rise - pose.sink * 90.0
    # Its dark in the pool and the rings round it.
    pool = _ellipse_mask(size, FG_C, FG_WATER - 4, 120, 34)
    draw.paint_mask(ctx, "ink", soft(pool, 10.0) * 0.4)
    _water_rings(ctx, size, FG_C, FG_WATER - 2, pose.phase, 86.0, strength=0.45)
    if pose.call > 0:
        _call_ring(ctx, size, pose.call)
    body, bctx = _layer(size)
    hump = _lumps(size, [(22, 210), (26, 160), (40, 110), (66, 72), (100, 52), (128, 48),
                         (156, 52), (190, 72), (216, 110), (230, 160), (234, 210)],
                  1341, 46, (6, 14), 190)
    hump = scenery.shifted(hump, 0, -int(round(up)))
    _fg_mass(bctx, hump, 44 - up, FG_WATER)
    moss = _blot(size, [(70, 96 - up, 22, 9), (180, 92 - up, 20, 8), (128, 70 - up, 26, 8),
                        (58, 150 - up, 16, 10), (200, 150 - up, 16, 10)])
    draw.paint_mask(bctx, palette.mix("moss_dark", "dusk_violet", 0.15), soft(moss, 6.0) * hump *
                    0.6)
    _fg_growth(bctx, pose, up)
    head = _lumps(size, [(92, 150), (86, 118), (94, 92), (112, 80), (144, 80), (162, 92),
                         (170, 118), (164, 150), (146, 160), (110, 160)], 1351, 12, (4, 8), 100)
    head = scenery.shifted(head, 0, -int(round(up)))
    _fg_mass(bctx, head, 80 - up, 160 - up)
    _fg_toadstools(bctx, up, 0.6 + 0.4 * math.sin(2 * math.pi * pose.phase) ** 2)
    _fg_weed(bctx, pose, up)
    _fg_face(bctx, pose, up, head)
    _fg_hands(bctx, pose, up)
    if pose.crumble > 0:
        _crumble(body, pose.crumble)
    _sink_below(body, FG_WATER, 24.0)
    _lay(ctx, body)
    covered = draw.surface_pixels(body)[:, :, 3].astype(np.float32) / 255.0
    ys = np.arange(size, dtype=np.float32)[:, None]
    lap = np.exp(-((ys - FG_WATER - 2) / 1.8) ** 2) * scenery.grow(
        (covered > 0.4).astype(np.float32), 3.0)
    draw.paint_mask(ctx, "teal_light", lap * 0.7)
    mist = np.exp(-((ys - FG_WATER) / 9.0) ** 2) * np.clip(
        1.0 - np.abs(np.arange(size, dtype=np.float32)[None, :] - FG_C) / 124.0, 0, 1) ** 0.6
    draw.paint_mask(ctx, palette.mix("bone", "haze", 0.5), mist * 0.3)
    if pose.call > 0:
        _motes(ctx, size, pose.call, 1361)
    return surface


def _call_ring(ctx, size, t):
    """The giant's call: a ring of green-gold light spreading over the pool."""
    d = radial(size, FG_C, FG_WATER - 6, 0.36)
    for k, delay in enumerate((0.0, 0.3)):
        age = (t - delay) / (1.0 - delay)
        if not 0.0 < age <= 1.0:
            continue
        r = 30 + 80 * ease_out(age)
        band = ring(d, r, 6.0 - 3.0 * age)
        a = (1.0 - age) ** 1.1
        draw.paint_mask(ctx, "moss_light", np.clip(soft(band, 4.0) * 1.6, 0, 1) * a)
        draw.paint_mask(ctx, "gold_light", band * a)


def _motes(ctx, size, t, seed):
    rnd = random.Random(seed)
    for _ in range(14):
        x = FG_C + rnd.uniform(-110, 110)
        y0 = FG_WATER - rnd.uniform(0, 30)
        start = rnd.uniform(0.0, 0.5)
        age = (t - start) / 0.5
        if not 0.0 <= age <= 1.0:
            continue
        y = y0 - age * rnd.uniform(50, 110)
        r = rnd.uniform(2.0, 3.6) * (1.0 - 0.5 * age)
        a = min(1.0, (1.0 - age) * 2.0)
        draw.glow(ctx, Shape.circle(x, y, r), "moss_light", radius=5.0, strength=0.8 * a)
        draw.paint_mask(ctx, "gold_light", draw.mask_of(ctx, Shape.circle(x, y, r * 0.6)) * a)


def _crumble(surface, amount):
    """Eat the body away in ragged holes, as moss falling apart."""
    px = draw.surface_pixels(surface)
    h, w = px.shape[:2]
    rnd = np.random.default_rng(1371)
    field = rnd.random((h // 8 + 2, w // 8 + 2)).astype(np.float32)
    field = np.kron(field, np.ones((8, 8), np.float32))[:h, :w]
    field = soft(field, 6.0)
    ys = np.arange(h, dtype=np.float32)[:, None] / h
    keep = np.clip((field + 0.35 * ys - amount * 1.3) * 6.0, 0, 1)
    px[:] = np.rint(px * keep[:, :, None]).astype(np.uint8)
    surface.mark_dirty()


GIANT_IDLE = [GiantPose(phase=i / 8.0, rise=3.0 * math.sin(2 * math.pi * i / 8.0),
                        eyes=0.55 + 0.15 * math.sin(2 * math.pi * i / 8.0)) for i in range(8)]
GIANT_CALL = [
    GiantPose(phase=0.0, rise=1, hands=0.1, eyes=0.8),
    GiantPose(phase=0.1, rise=4, hands=0.45, eyes=1.0, mouth=0.4, call=0.1),
    GiantPose(phase=0.2, rise=7, hands=0.8, eyes=1.2, mouth=0.9, call=0.25),
    GiantPose(phase=0.3, rise=8, hands=1.0, eyes=1.3, mouth=1.0, call=0.4),
    GiantPose(phase=0.4, rise=8, hands=1.0, eyes=1.3, mouth=1.0, call=0.55),
    GiantPose(phase=0.5, rise=6, hands=0.8, eyes=1.1, mouth=0.7, call=0.7),
    GiantPose(phase=0.6, rise=3, hands=0.4, eyes=0.8, mouth=0.3, call=0.85),
    GiantPose(phase=0.7, rise=1, hands=0.1, eyes=0.6, mouth=0.0, call=1.0),
]


# ---------------------------------------------------------------------------------------------
# What the giant calls up and what it leaves behind


def mossling_frame(direction, i, frames=4, size=64):
    """A puff of the giant's moss, floating: amber eyes looking where it goes, a sprout on
    top, weed trailing behind."""
    surface, ctx = draw.canvas(size, size)
    heading = direction * math.pi / 4
    view = creatures.View(heading, size, lift=-4.0)
    phase = 2 * math.pi * i / frames
    z = 9.0 + 1.6 * math.sin(phase)
    creatures.shadow(ctx, view, 10.0, 10.0, strength=0.3)
    cx, cy = view.screen(0, 0, z)
    # The way back on the screen, for the trailing weed.
    bx, by = view.screen(-1, 0, z)
    bx, by = bx - cx, by - cy
    d = math.hypot(bx, by) or 1.0
    bx, by = bx / d, by / d
    trail = scenery.MaskPen(size, size)
    for k, off in enumerate((-4.0, 0.0, 4.0)):
        wob = math.sin(phase + k * 1.3)
        x0, y0 = cx + bx * 8 - by * off, cy + by * 8 + bx * off + 4
        trail.ctx.set_line_width(2.4 - 0.4 * abs(off) / 4)
        trail.ctx.move_to(x0, y0)
        trail.ctx.curve_to(x0 + bx * 6 - by * wob * 2, y0 + by * 6 + bx * wob * 2 + 2,
                           x0 + bx * 10 + by * wob * 2, y0 + by * 10 - bx * wob * 2 + 4,
                           x0 + bx * 14, y0 + by * 14 + 6)
        trail.ctx.stroke()
    tm = trail.array()
    draw.paint_mask(ctx, "ink", np.clip(scenery.grow(tm, 1.0), 0, 1) * 0.8)
    draw.paint_mask(ctx, WEED, tm)
    ball_pts = []
    rnd = random.Random(1401)
    for k in range(20):
        a = 2 * math.pi * k / 20
        r = 12.5 + (1.6 if k % 2 else 0.0) + rnd.uniform(-0.6, 0.6) + 0.5 * math.sin(phase + k)
        ball_pts.append((cx + math.cos(a) * r, cy + math.sin(a) * r * 0.92))
    ball = Shape.polygon(ball_pts)
    draw.glow(ctx, ball, "moss_light", radius=5.0, strength=0.35)
    m = draw.paint(ctx, ball, Look(fill=[(0, palette.mix("moss", "moss_light", 0.35)),
                                         (0.6, "moss_dark"), (1, MOUND_MID)],
                                   outline_width=2.2, highlight=MOON_RIM,
                                   highlight_offset=(0.8, 1.2)))
    spots = _blot(size, [(cx - 5, cy + 4, 4, 2.5), (cx + 6, cy + 6, 3.5, 2),
                         (cx + 2, cy - 6, 3, 2)])
    draw.paint_mask(ctx, MOUND_MID, soft(spots, 1.0) * m * 0.5)
    # The sprout: two leaves on a stalk.
    sx, sy = cx + 1, cy - 12
    sprout = Shape.union(Shape.ellipse(sx - 4, sy - 5, 4.2, 2.2).rotated(0.5, (sx - 4, sy - 5)),
                         Shape.ellipse(sx + 4, sy - 6, 4.2, 2.2).rotated(-0.5, (sx + 4, sy - 6)),
                         Shape.rounded_rect(sx - 0.8, sy - 6, 1.6, 7, 0.8))
    draw.paint(ctx, sprout, Look(fill=[(0, "moss_light"), (1, "moss")], outline_width=1.4,
                                 highlight=None))
    # Eyes, looking where it floats (none when it floats straight away from the viewer).
    fx, fy = view.screen(1, 0, z)
    fx, fy = fx - cx, fy - cy
    fd = math.hypot(fx, fy) or 1.0
    fx, fy = fx / fd, fy / fd
    if direction not in (5, 6, 7):
        for side in (-1, 1):
            ex = cx + fx * 4.0 + side * (3.6 + 1.2 * max(0.0, fy))
            ey = cy + fy * 2.5 - 1.0
            draw.glow(ctx, Shape.circle(ex, ey, 1.6), "amber", radius=3.0, strength=0.9)
            draw.paint(ctx, Shape.ellipse(ex, ey, 2.2, 2.6), Look(
                fill=[(0, "gold_light"), (1, "amber")], outline_width=1.0, highlight=None))
            draw.paint_mask(ctx, "ink", draw.mask_of(ctx, Shape.ellipse(ex + fx * 0.6, ey + 0.4,
                                                                     0.9, 1.5)))
    return surface


def heart_lily_frame(i, frames=6, size=128):
    """The opening story's glowing lily, smaller, opening and closing as if breathing."""
    surface, ctx = draw.canvas(size, size)
    lily = story.lily_frame(i, frames)
    scale = 0.72
    lw, lh = lily.get_width() * scale, lily.get_height() * scale
    scenery.paste(ctx, lily, (size - lw) / 2.0, (size - lh) / 2.0 - 6, scale=scale)
    return surface


# ---------------------------------------------------------------------------------------------
# The bosses' shots: cold violet and sickly green like the creatures', bigger and brighter


def _clot(cx, cy, r, t, seed, lumps=3, squash=0.9, tail=0.0):
    rnd = random.Random(seed)
    bumps = [(rnd.uniform(0, 2 * math.pi), rnd.uniform(0.06, 0.14)) for _ in range(lumps)]
    pts = []
    for k in range(36):
        a = 2 * math.pi * k / 36
        rr = r * (1.0 + sum(h * math.sin(2 * a + p + 2 * math.pi * t) for p, h in bumps))
        if tail and math.cos(a) < 0:
            rr *= 1.0 + tail * (-math.cos(a)) ** 3
        pts.append((cx + math.cos(a) * rr, cy + math.sin(a) * rr * squash))
    return Shape.polygon(pts)


def mud_pellet(i, n, size):
    """A clot of dark marsh muck in a sickly green sheen, trailing a little tail."""
    surface, ctx = draw.canvas(size, size)
    c = size / 2.0
    t = i / float(n)
    clot = _clot(c + 2, c, 7.0, t, 1501, tail=0.6)
    draw.glow(ctx, clot, "bile", radius=5.0, strength=1.6, grow=2.0)
    m = draw.paint(ctx, clot, Look(fill=[(0, "bile"), (0.5, "bile_dark"),
                                         (1, palette.mix("moss_deep", "ink", 0.3))],
                                   outline_width=2.2, highlight=None))
    for x, y, r in ((c - 1, c + 2, 1.3), (c + 4, c + 2.5, 1.0)):
        draw.paint_mask(ctx, "ink", draw.mask_of(ctx, Shape.circle(x, y, r)) * m * 0.7)
    draw.paint_mask(ctx, "bile", soft(draw.mask_of(ctx, Shape.ellipse(c + 3.5, c - 2.8, 2.8, 1.4)),
                                      0.6) * m)
    draw.paint_mask(ctx, "white_glint", draw.mask_of(ctx, Shape.circle(c + 4, c - 3, 0.9)) * m)
    return surface


def foam_crescent(i, n, size):
    """The lip of a breaking wave, curling forwards along +x."""
    surface, ctx = draw.canvas(size, size)
    c = size / 2.0
    t = i / float(n)
    wob = math.sin(2 * math.pi * t)
    r_out, r_in = 13.5 + 0.6 * wob, 10.0
    shape = Shape.from_path(lambda q: (
        q.arc(c - 4, c, r_out, -1.25, 1.25),
        q.arc_negative(c - 7.5, c, r_in, 1.15, -1.15),
        q.close_path()))
    draw.glow(ctx, shape, "chill_violet", radius=6.0, strength=1.1, grow=1.5)
    m = draw.paint(ctx, shape, Look(fill=[(0, "white_glint"), (0.5, palette.mix(
        "chill_violet", "bone", 0.55)), (1, "chill_violet")], outline_width=2.2, highlight=None))
    # Foam flecks along the crest.
    rnd = random.Random(1511)
    for k in range(5):
        a = -1.0 + 0.5 * k + 0.15 * math.sin(2 * math.pi * t + k)
        x, y = c - 4 + math.cos(a) * (r_out - 1.5), c + math.sin(a) * (r_out - 1.5)
        draw.paint_mask(ctx, "white_glint", draw.mask_of(ctx, Shape.circle(
            x, y, rnd.uniform(1.0, 1.8))) * m)
    return surface


def big_bubble(i, n, size):
    """A big swamp bubble, wobbling, with a violet-green sheen; drawn upright."""
    surface, ctx = draw.canvas(size, size)
    c = size / 2.0
    t = i / float(n)
    sx = 1.0 + 0.06 * math.sin(2 * math.pi * t)
    sy = 1.0 - 0.06 * math.sin(2 * math.pi * t)
    r = 15.0
    body = Shape.ellipse(c, c, r * sx, r * sy)
    draw.glow(ctx, body, "chill_violet", radius=7.0, strength=0.9, grow=1.0)
    m = draw.mask_of(ctx, body)
    draw.paint_mask(ctx, "ink", np.clip(draw.mask_of(ctx, body, grow=2.4), 0, 1))
    draw.paint_mask(ctx, draw.radial_gradient(c - 4, c - 5, r * 1.4, [
        (0, palette.mix("chill_violet", "bone", 0.6)), (0.6, "chill_violet"),
        (1, "chill_deep")]), m)
    # The sheen: a band of bile green sliding round the lower rim.
    d = radial(size, c, c)
    rim_band = ring(d, r - 2.5, 3.0) * m
    ys, xs = np.mgrid[0:size, 0:size].astype(np.float32) + 0.5
    ang = np.arctan2(ys - c, xs - c)
    sheen = np.clip(np.cos(ang - (0.9 + 2 * math.pi * t)), 0, 1) ** 2
    draw.paint_mask(ctx, "bile", rim_band * sheen * 0.8)
    draw.paint_mask(ctx, "white_glint", soft(draw.mask_of(ctx, Shape.ellipse(
        c - 5.5, c - 6.0, 4.2, 2.6).rotated(-0.6, (c - 5.5, c - 6))), 0.8) * m)
    draw.paint_mask(ctx, "white_glint", draw.mask_of(ctx, Shape.circle(c + 6, c + 5, 1.3)) * m)
    return surface


def bubble_drop(i, n, size):
    surface, ctx = draw.canvas(size, size)
    c = size / 2.0
    wob = math.sin(2 * math.pi * i / float(n))
    drop = Shape.from_path(lambda q: (
        q.move_to(c - 8 - wob, c), q.curve_to(c - 4, c - 2, c - 1, c - 4, c + 1, c - 4),
        q.curve_to(c + 3.5, c - 4, c + 4.5, c - 2, c + 4.5, c),
        q.curve_to(c + 4.5, c + 2, c + 3.5, c + 4, c + 1, c + 4),
        q.curve_to(c - 1, c + 4, c - 4, c + 2, c - 8 - wob, c), q.close_path()))
    draw.glow(ctx, drop, "chill_violet", radius=3.0, strength=0.9, grow=1.0)
    m = draw.paint(ctx, drop, Look(fill=[(0, palette.mix("chill_violet", "bone", 0.5)),
                                         (1, "chill_deep")], outline_width=1.8, highlight=None))
    draw.paint_mask(ctx, "white_glint", draw.mask_of(ctx, Shape.circle(c + 2, c - 1.5, 1.0)) * m)
    return surface


def spore_clod(i, n, size):
    surface, ctx = draw.canvas(size, size)
    c = size / 2.0
    t = i / float(n)
    clot = _clot(c + 1, c, 6.5, t, 1521, lumps=4, tail=0.4)
    draw.glow(ctx, clot, "bile", radius=6.0, strength=1.1, grow=1.5)
    m = draw.paint(ctx, clot, Look(fill=[(0, palette.mix("bile", "white_glint", 0.45)),
                                         (0.5, "bile"), (1, "moss_dark")], outline_width=2.2,
                                   highlight=None))
    for k in range(4):
        a = 2 * math.pi * (k / 4.0 + t)
        x, y = c + 1 + math.cos(a) * 3.2, c + math.sin(a) * 2.6
        draw.paint_mask(ctx, "bile_dark", draw.mask_of(ctx, Shape.circle(x, y, 1.1)) * m)
    draw.paint_mask(ctx, "white_glint", draw.mask_of(ctx, Shape.circle(c + 3, c - 2.5, 1.1)) * m)
    return surface


def gloom_lantern(i, n, size):
    """A cold will-o'-light: a violet flame round a pale heart, flickering upwards."""
    surface, ctx = draw.canvas(size, size)
    c = size / 2.0
    phase = 2 * math.pi * i / float(n)
    flame = creatures._flame(c, c + 2, 7.0 * (1 + 0.06 * math.sin(2 * phase)), 13.0, phase,
                             0.0, -1.0)
    draw.glow(ctx, flame, "chill_violet", radius=7.0, strength=1.0, grow=1.5)
    m = draw.paint(ctx, flame, Look(fill=[(0, palette.mix("chill_violet", "bone", 0.5)),
                                          (0.6, "chill_violet"), (1, "chill_deep")],
                                    outline_width=2.0, highlight=None))
    core = Shape.circle(c, c + 3, 3.6 + 0.5 * math.sin(phase * 2))
    draw.paint_mask(ctx, "spirit_glow", soft(draw.mask_of(ctx, core), 1.4) * m)
    draw.paint_mask(ctx, "white_glint", draw.mask_of(ctx, Shape.circle(c - 1, c + 2, 1.4)) * m)
    return surface


def moon_orb(i, n, size):
    """A pale orb in a violet halo, its speckles turning."""
    surface, ctx = draw.canvas(size, size)
    c = size / 2.0
    t = i / float(n)
    pulse = 1.0 + 0.05 * math.sin(2 * math.pi * t)
    d = radial(size, c, c)
    draw.paint_mask(ctx, "chill_violet", np.exp(-(d / (17.0 * pulse)) ** 2 * 1.2) * 0.9)
    orb = Shape.circle(c, c, 12.0)
    m = draw.paint(ctx, orb, Look(fill=[(0, "white_glint"), (0.5, "bone"),
                                        (1, palette.mix("haze", "chill_violet", 0.5))],
                                  outline_width=2.2, outline=palette.mix("ink", "chill_deep", 0.4),
                                  highlight=None))
    for k in range(5):
        a = 2 * math.pi * (k / 5.0 + t / 5.0)
        x, y = c + math.cos(a) * 6.5, c + math.sin(a) * 6.5 * 0.8
        draw.paint_mask(ctx, palette.mix("haze", "chill_violet", 0.6),
                        soft(draw.mask_of(ctx, Shape.circle(x, y, 2.0)), 0.6) * m * 0.8)
    draw.paint_mask(ctx, "white_glint", soft(draw.mask_of(ctx, Shape.ellipse(
        c - 4, c - 4.5, 3.2, 2.0)), 0.6) * m)
    return surface


def orb_shard(i, n, size):
    surface, ctx = draw.canvas(size, size)
    c = size / 2.0
    flick = 0.5 + 0.5 * math.sin(2 * math.pi * i / float(n))
    shard = Shape.polygon([(c + 9, c), (c + 1, c - 3.4), (c - 8, c), (c + 1, c + 3.4)])
    draw.glow(ctx, shard, "chill_violet", radius=4.0, strength=0.8 + 0.4 * flick, grow=1.0)
    m = draw.paint(ctx, shard, Look(fill=[(0, "bone"), (1, "chill_violet")], outline_width=1.8,
                                    highlight=None))
    draw.paint_mask(ctx, "white_glint", draw.mask_of(ctx, Shape.polygon(
        [(c + 7, c), (c + 1, c - 1.2), (c - 3, c)])) * m * (0.6 + 0.4 * flick))
    return surface


BULLET_MAKERS = {
    "bullet_mudPellet": mud_pellet,
    "bullet_foamCrescent": foam_crescent,
    "bullet_bigBubble": big_bubble,
    "bullet_bubbleDrop": bubble_drop,
    "bullet_sporeClod": spore_clod,
    "bullet_gloomLantern": gloom_lantern,
    "bullet_moonOrb": moon_orb,
    "bullet_orbShard": orb_shard,
}


# ---------------------------------------------------------------------------------------------
# Effects


def _fade(t, start=0.5):
    return max(0.0, 1.0 - max(0.0, t - start) / (1.0 - start)) ** 1.3


def _surge(ctx, size, cx, base, height, width, alpha, seed):
    """A dome of water heaving up from the surface, frothing along its top."""
    rnd = random.Random(seed)
    pen = _pen(size)
    c = pen.ctx
    c.save()
    c.translate(cx, base)
    c.scale(width, height)
    c.arc(0, 0, 1, math.pi, 2 * math.pi)
    c.restore()
    c.close_path()
    c.fill()
    for k in range(22):
        a = math.pi + math.pi * (k + rnd.uniform(0.2, 0.8)) / 22
        x = cx + math.cos(a) * width * 0.96
        y = base + math.sin(a) * height * 0.96
        c.arc(x, y, rnd.uniform(0.08, 0.15) * min(width, height * 1.6), 0, 2 * math.pi)
        c.fill()
    m = pen.array() * (np.arange(size, dtype=np.float32)[:, None] < base + 2)
    with draw.faded(ctx, alpha) as lctx:
        draw.paint_mask(lctx, palette.mix("teal_dark", "ink", 0.3), scenery.grow(m, 2.5))
        draw.paint_mask(lctx, _gradient(base - height - 12, base, [
            (0, "white_glint"), (0.35, "teal_light"), (1, "teal")]), m)
        streaks = _pen(size)
        streaks.ctx.set_line_width(2.0)
        for k in range(7):
            x = cx + (k - 3) * width * 0.22
            streaks.ctx.move_to(x, base - 4)
            streaks.ctx.line_to(x + (x - cx) * 0.15, base - height * rnd.uniform(0.4, 0.8))
        streaks.ctx.stroke()
        draw.paint_mask(lctx, "white_glint", soft(streaks.array(), 1.5) * m * 0.5)
        draw.paint_mask(lctx, "white_glint", soft(scenery.rim(m, -2, -3), 1.0) * m * 0.9)


def _drops(ctx, size, cx, cy, t, count, reach, rise, seed, alpha=1.0, colour="teal_light"):
    rnd = random.Random(seed)
    for _ in range(count):
        ang = rnd.uniform(-math.pi, 0) if rise else rnd.uniform(0, 2 * math.pi)
        dist = rnd.uniform(0.5, 1.0) * reach
        x = cx + math.cos(ang) * dist * t
        y = cy + math.sin(ang) * dist * t * 0.7 + rise * t * t
        r = rnd.uniform(2.0, 4.0) * (1 - 0.4 * t)
        with draw.faded(ctx, alpha) as lctx:
            draw.paint(lctx, Shape.circle(x, y, r), Look(
                fill=[(0, "white_glint"), (1, colour)],
                outline=palette.mix("teal_dark", "ink", 0.3), outline_width=1.2, highlight=None))


def mudjaw_rise(i, n, size):
    """The marsh bursts open where Mudjaw comes up: a column of water, spray, a great ring."""
    surface, ctx = draw.canvas(size, size)
    c = size / 2.0
    t = i / float(n - 1)
    alpha = _fade(t, 0.45)
    base = MJ_WATER - 4
    d = radial(size, c, base, 0.34)
    for k, delay in enumerate((0.0, 0.2, 0.4)):
        age = (t - delay) / (1.0 - delay)
        if age <= 0:
            continue
        band = ring(d, 20 + 90 * ease_out(age), 6.0 - 3.0 * age)
        a = (1.0 - age) ** 1.2
        draw.paint_mask(ctx, "teal_light", soft(band, 2.0) * a * 0.9)
        draw.paint_mask(ctx, "white_glint", band * a * 0.7)
    up = 1.0 - ease_out(min(1.0, t / 0.6))  # the water it rose in falls away off it
    if up > 0.02:
        _surge(ctx, size, c, base, 20 + 160 * up, 104 - 24 * t, min(1.0, up * 3.0), 1601)
    _drops(ctx, size, c, base - 20, t, 22, 96, 140, 1602, alpha=alpha)
    return surface


def mudjaw_sink(i, n, size):
    """Mudjaw, beaten, shuts its eyes and sinks away in bubbles; a warm light breaks where it
    went down."""
    surface, ctx = draw.canvas(size, size)
    c = size / 2.0
    t = i / float(n - 1)
    sink = min(1.0, ease_out(min(1.0, t * 1.25)) * 1.05)
    body = mudjaw_frame(MudjawPose(phase=t, eyes="closed", brow=0.0, sink=sink,
                                   splash=max(0.0, 0.6 - t) * 1.5, head=(0, 2)))
    _lay(ctx, body, max(0.0, 1.0 - max(0.0, t - 0.45) * 2.5))
    d = radial(size, c, MJ_WATER - 4, 0.34)
    alpha = _fade(t, 0.4)
    for k, delay in enumerate((0.1, 0.3, 0.5)):
        age = (t - delay) / (1.0 - delay)
        if age <= 0:
            continue
        band = ring(d, 40 + 70 * ease_out(age), 5.0 - 2.5 * age)
        draw.paint_mask(ctx, "teal_light", soft(band, 2.0) * (1.0 - age) * 0.8)
    rnd = random.Random(1611)
    for _ in range(18):
        start = rnd.uniform(0.05, 0.6)
        age = (t - start) / 0.4
        if not 0.0 <= age <= 1.0:
            continue
        x = c + rnd.uniform(-80, 80)
        y = MJ_WATER - 4 - age * rnd.uniform(20, 60)
        creatures._bubble(ctx, x, y, rnd.uniform(3.0, 6.0), min(1.0, (1.0 - age) * 2.0))
    # The warm light where it sank: the marsh is at peace.
    glow = max(0.0, math.sin(math.pi * min(1.0, max(0.0, (t - 0.35) / 0.65))))
    if glow > 0:
        g = np.exp(-(radial(size, c, MJ_WATER - 20, 0.6) / 70.0) ** 2)
        draw.paint_mask(ctx, "glow_warm", g * glow * 0.7)
        for k in range(5):
            a = 2 * math.pi * k / 5 + t
            r = 30 + 60 * t
            scenery.sparkle(ctx, c + math.cos(a) * r, MJ_WATER - 30 + math.sin(a) * r * 0.5,
                            5.0 * glow, alpha=glow)
    return draw.at_alpha(surface, 1.0 if t < 0.7 else alpha + 0.05)


def giant_rise(i, n, size):
    """The pool heaves where the giant comes up: a dark swell, spray and a green ring."""
    surface, ctx = draw.canvas(size, size)
    c = size / 2.0
    t = i / float(n - 1)
    alpha = _fade(t, 0.45)
    base = FG_WATER - 6
    rise = ease_out(min(1.0, t / 0.6))
    body = giant_frame(GiantPose(phase=t, eyes=min(1.3, t * 2.2), sink=1.0 - rise,
                                 mouth=max(0.0, math.sin(math.pi * min(1.0, t * 1.6))) * 0.8))
    _lay(ctx, body, 1.0 if t < 0.6 else max(0.0, 1.0 - (t - 0.6) / 0.4))
    d = radial(size, c, base, 0.36)
    for k, delay in enumerate((0.0, 0.25)):
        age = (t - delay) / (1.0 - delay)
        if age <= 0:
            continue
        band = ring(d, 30 + 80 * ease_out(age), 6.0 - 3.0 * age)
        a = (1.0 - age) ** 1.1
        draw.paint_mask(ctx, "moss_light", soft(band, 4.0) * a)
        draw.paint_mask(ctx, "gold_light", band * a * 0.8)
    swell = 1.0 - rise
    _drops(ctx, size, c, base - 30 * swell, t, 18, 96, 120, 1621, alpha=alpha)
    _motes(ctx, size, t, 1622)
    return surface


def giant_fall(i, n, size):
    """The giant closes its eyes and settles into the pool, falling apart into moss and
    motes of moonlight."""
    surface, ctx = draw.canvas(size, size)
    c = size / 2.0
    t = i / float(n - 1)
    body = giant_frame(GiantPose(phase=t, eyes=max(0.0, 0.6 - t * 3.0), sink=ease_out(t) * 0.7,
                                 crumble=min(1.0, t * 1.2)))
    _lay(ctx, body)
    alpha = _fade(t, 0.5)
    d = radial(size, c, FG_WATER - 4, 0.36)
    for k, delay in enumerate((0.05, 0.3, 0.55)):
        age = (t - delay) / (1.0 - delay)
        if age <= 0:
            continue
        band = ring(d, 40 + 70 * ease_out(age), 5.0 - 2.5 * age)
        draw.paint_mask(ctx, "teal_light", soft(band, 2.0) * (1.0 - age) * 0.7)
    light = math.sin(math.pi * min(1.0, max(0.0, (t - 0.25) / 0.75)))
    if light > 0:
        g = np.exp(-(radial(size, c, 120, 0.8) / 80.0) ** 2)
        draw.paint_mask(ctx, "spirit_glow", g * light * 0.6)
    rnd = random.Random(1631)
    for _ in range(26):
        start = rnd.uniform(0.0, 0.55)
        age = (t - start) / 0.45
        if not 0.0 <= age <= 1.0:
            continue
        x = c + rnd.uniform(-100, 100) + 10 * math.sin(age * 4)
        y = rnd.uniform(60, 190) - age * rnd.uniform(40, 90)
        r = rnd.uniform(1.8, 3.6) * (1 - 0.5 * age)
        a = min(1.0, (1.0 - age) * 2.5)
        colour = "spirit_glow" if rnd.random() < 0.5 else "moss_light"
        draw.glow(ctx, Shape.circle(x, y, r), colour, radius=5.0, strength=0.8 * a)
        draw.paint_mask(ctx, "white_glint", draw.mask_of(ctx, Shape.circle(x, y, r * 0.5)) * a)
    return draw.at_alpha(surface, 1.0 if t < 0.75 else alpha + 0.05)


def bubble_pop(i, n, size):
    """A big bubble bursting: a violet ring of spray thrown out and gone."""
    surface, ctx = draw.canvas(size, size)
    c = size / 2.0
    t = i / float(n - 1)
    alpha = (1.0 - t) ** 1.2
    d = radial(size, c, c)
    band = ring(d, 8 + 18 * ease_out(t), 3.5 - 2.0 * t)
    draw.paint_mask(ctx, "chill_violet", soft(band, 2.0) * alpha)
    draw.paint_mask(ctx, "white_glint", band * alpha * 0.8)
    rnd = random.Random(1641)
    for k in range(8):
        a = 2 * math.pi * k / 8 + rnd.uniform(-0.2, 0.2)
        r = (10 + 14 * ease_out(t)) * rnd.uniform(0.9, 1.2)
        creatures._bubble(ctx, c + math.cos(a) * r, c + math.sin(a) * r, 2.2 * (1 - 0.5 * t),
                          alpha, fill=("white_glint", "chill_violet"), rim="chill_deep")
    return surface


def boss_muzzle(i, n, size):
    """A cold splash ring where a boss shot leaves its body."""
    surface, ctx = draw.canvas(size, size)
    c = size / 2.0
    t = i / float(n - 1)
    alpha = (1.0 - t) ** 1.1
    d = radial(size, c, c)
    band = ring(d, 6 + 18 * ease_out(t), 4.0 - 2.0 * t)
    draw.paint_mask(ctx, "chill_violet", soft(band, 2.5) * alpha * 0.9)
    draw.paint_mask(ctx, "bone", band * alpha * 0.8)
    draw.paint_mask(ctx, "white_glint", np.exp(-(d / (7.0 * (1 - t) + 1)) ** 2) * alpha)
    return surface


EFFECT_MAKERS = {
    "effect_mudjawRise": mudjaw_rise,
    "effect_mudjawSink": mudjaw_sink,
    "effect_giantRise": giant_rise,
    "effect_giantFall": giant_fall,
    "effect_bubblePop": bubble_pop,
    "effect_bossMuzzle": boss_muzzle,
}


# ---------------------------------------------------------------------------------------------
# Writing


def write_facing_set(out, name, frames, size, ticks, loop):
    """An 8-direction animation set whose every direction is the same frames, laid out as
    two rows of four directions each (see the module notes)."""
    cells = []
    for surface in frames:
        scenery.fade_edges(surface, 2.0)
    for _direction in range(DIRECTIONS):
        cells.extend(frames)
    per_row = len(frames) * DIRECTIONS // 2
    out.animation(name, draw.assemble(cells, per_row, size, size), len(cells), per_row, 2,
                  size, size, ticks, loop, directions=DIRECTIONS)


def build(out):
    sets = {
        "unit_mudjaw": MUDJAW_IDLE,
        "unit_mudjaw_hurt": MUDJAW_HURT,
        "unit_mudjaw_roar": MUDJAW_ROAR,
    }
    for name, poses in sets.items():
        frames, size, ticks, loop = SETS[name]
        assert len(poses) == frames, name
        write_facing_set(out, name, [mudjaw_frame(p) for p in poses], size, ticks, loop)
    for name, poses in (("unit_fenGiant", GIANT_IDLE), ("unit_fenGiant_call", GIANT_CALL)):
        frames, size, ticks, loop = SETS[name]
        assert len(poses) == frames, name
        write_facing_set(out, name, [giant_frame(p) for p in poses], size, ticks, loop)
    name, frames, size, ticks = MOSSLING
    creatures.write_set(out, name, mossling_frame, frames, size, ticks)
    frames, size, ticks, loop = SETS["unit_heartLily"]
    write_facing_set(out, "unit_heartLily", [heart_lily_frame(i, frames, size)
                                             for i in range(frames)], size, ticks, loop)
    for name, (frames, size, ticks, loop) in BULLETS.items():
        write_strip(out, name, BULLET_MAKERS[name], frames, size, ticks, loop)
    for name, (frames, size, ticks) in EFFECTS.items():
        write_strip(out, name, EFFECT_MAKERS[name], frames, size, ticks)
