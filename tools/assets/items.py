"""What lies on the water after a fight: the food creatures drop, the ring a weapon item sits
in, and the little effects of eating, taking, dumping and losing an item.

Food reads small / better / best at a glance, by size and by colour (rose, then pearly teal,
then gold), and each bobs gently on the water so it catches the eye among the reeds. All are
drawn centred; the game draws them upright.

    food0              8 x 36x36  a glowing rose berry with a leaf (1 love point)
    food1              8 x 40x40  a cluster of pearly frog-spawn with warm hearts (5)
    food2              8 x 48x48  a golden honeycomb dripping honey, a glint wandering (10)
    weaponItemFrame    8 x 60x60  a bone ring on a dark pool of water, softly pulsing; the
                                  weapon's 32 px mark is drawn over its middle at 0.8-1.0
                                  and the level digits at (+12, +12), over the lower right

The effects are small and quick because they come many times a minute; they fade to nearly
nothing by their last frame:

    effect_eatFood          6 x 48x48  a rose-gold pop with a tiny heart rising
    effect_getWeapon        7 x 64x64  a warm ring snapping inwards and a twinkle
    effect_dumpWeapon       6 x 48x48  a small puff of marsh dust (drifts back, see items_data)
    effect_weaponItemBreak  8 x 64x64  the ring cracks and its pieces crumble away
"""

import math
import random

import numpy as np

import draw
import palette
from draw import Look, Shape
from effects_gfx import write_strip
from scenery import ease_out, radial, soft

# name: (frames, size, ticks, loop)
FOOD = {
    "food0": (8, 36, 6, 1),
    "food1": (8, 40, 6, 1),
    "food2": (8, 48, 6, 1),
}
FRAME = ("weaponItemFrame", 8, 60, 6, 1)
FRAME_INNER = 17.5  # the ring's inner edge: a 32 px mark at 0.9 sits inside it
# name: (frames, size, ticks); all hold their last frame
EFFECTS = {
    "effect_eatFood": (6, 48, 2),
    "effect_getWeapon": (7, 64, 2),
    "effect_dumpWeapon": (6, 48, 3),
    "effect_weaponItemBreak": (8, 64, 3),
}

SHEET_NOTES = {name: {"backdrop": "teal"} for name in list(FOOD) + [FRAME[0]]}


def _bob(i, n, amount):
    return amount * math.sin(2 * math.pi * i / n)


def _shadow(ctx, cx, cy, rx, ry, alpha=0.35):
    """A soft dark patch on the water under a floating thing."""
    m = draw.mask_of(ctx, Shape.ellipse(cx, cy, rx, ry))
    draw.paint_mask(ctx, "ink", soft(m, 1.5) * alpha)


# ---------------------------------------------------------------------------------------------
# Food


def berry(i, n, size):
    surface, ctx = draw.canvas(size, size)
    c = size / 2.0
    y = c + 1.5 + _bob(i, n, 1.2)
    shimmer = 0.85 + 0.15 * math.cos(2 * math.pi * i / n)
    _shadow(ctx, c, c + 8.5, 6.0, 2.0, 0.3)
    draw.glow(ctx, Shape.circle(c, y, 7.0), "glow_warm", radius=6.0, strength=1.5 * shimmer)
    draw.paint(ctx, Shape.circle(c, y, 7.5),
               Look(fill=[(0, "peach"), (0.5, "rose"), (1, "rose_dark")], outline_width=1.6,
                    highlight="peach_light", highlight_offset=(0.6, 0.8)))
    leaf = Shape.ellipse(c + 3.5, y - 8.0, 4.2, 1.9).rotated(-0.5, (c + 3.5, y - 8.0))
    draw.paint(ctx, leaf, Look(fill=[(0, "moss_light"), (1, "moss")], outline_width=1.2,
                               highlight=None))
    draw.paint_mask(ctx, "white_glint",
                    soft(draw.mask_of(ctx, Shape.circle(c - 2.2, y - 2.3, 1.5)), 0.6) * 0.95)
    return surface


def spawn(i, n, size):
    surface, ctx = draw.canvas(size, size)
    c = size / 2.0
    y0 = c + 1.0 + _bob(i, n, 1.4)
    shimmer = 0.8 + 0.2 * math.sin(2 * math.pi * i / n + 1.0)
    _shadow(ctx, c, c + 11.0, 10.0, 2.6, 0.3)
    eggs = [(-5.5, 2.5, 5.2), (5.5, 2.5, 5.2), (0.0, -4.0, 5.6), (0.0, 6.0, 4.6),
            (-8.5, -3.5, 4.2), (8.5, -3.5, 4.2)]
    blob = Shape.union(*[Shape.circle(c + x, y0 + y, r) for x, y, r in eggs])
    draw.glow(ctx, blob, "glow_warm", radius=5.0, strength=1.0 * shimmer)
    draw.paint(ctx, blob, Look(fill=[(0, "spirit"), (0.5, "spirit_glow"), (1, "teal_light")],
                               outline_width=1.8, highlight="white_glint"))
    for k, (x, y, r) in enumerate(eggs):
        beat = 0.75 + 0.25 * math.sin(2 * math.pi * i / n + k * 1.1)
        core = draw.mask_of(ctx, Shape.circle(c + x + 0.6, y0 + y + 0.8, r * 0.42))
        draw.paint_mask(ctx, "amber", core * 0.9)
        draw.paint_mask(ctx, "gold_light", soft(core, 1.2) * 0.6 * beat)
        draw.paint_mask(ctx, "white_glint", draw.mask_of(
            ctx, Shape.circle(c + x - r * 0.4, y0 + y - r * 0.45, 0.9)) * 0.9)
    return surface


def _hexagon(cx, cy, r):
    return Shape.polygon([(cx + r * math.cos(math.pi / 6 + k * math.pi / 3),
                           cy + r * math.sin(math.pi / 6 + k * math.pi / 3)) for k in range(6)])


def honeycomb(i, n, size):
    surface, ctx = draw.canvas(size, size)
    c = size / 2.0
    y0 = c + _bob(i, n, 1.5)
    t = i / float(n)
    _shadow(ctx, c, c + 15.0, 13.0, 3.0, 0.32)
    r = 5.2
    w = r * math.sqrt(3.0)
    cells = [(0, 0), (-w, 0), (w, 0), (-w / 2, -1.5 * r), (w / 2, -1.5 * r),
             (-w / 2, 1.5 * r), (w / 2, 1.5 * r)]
    comb = Shape.union(*[_hexagon(c + x, y0 + y, r + 0.6) for x, y in cells])
    drip = Shape.from_path(lambda q: (
        q.move_to(c + w / 2 - 2.2, y0 + 1.5 * r + 3.0),
        q.curve_to(c + w / 2 - 2.0, y0 + 1.5 * r + 7.5, c + w / 2 - 1.8, y0 + 1.5 * r + 8.5,
                   c + w / 2, y0 + 1.5 * r + 8.5),
        q.curve_to(c + w / 2 + 1.8, y0 + 1.5 * r + 8.5, c + w / 2 + 2.0, y0 + 1.5 * r + 7.5,
                   c + w / 2 + 2.2, y0 + 1.5 * r + 3.0),
        q.close_path()))
    whole = Shape.union(comb, drip)
    draw.glow(ctx, whole, "glow_warm", radius=6.0, strength=1.3 + 0.3 * math.sin(2 * math.pi * t))
    draw.paint(ctx, whole, Look(fill=[(0, "gold_light"), (0.45, "gold"), (1, "amber")],
                                outline_width=2.0, highlight="white_glint"))
    # The cells: deeper honey pooled in each, the walls left standing round them.
    for x, y in cells:
        m = draw.mask_of(ctx, _hexagon(c + x + 0.3, y0 + y + 0.4, r - 1.4))
        draw.paint_mask(ctx, palette.mix("amber", "gold", 0.35), m * 0.85)
        draw.paint_mask(ctx, "gold_light", draw.mask_of(
            ctx, Shape.circle(c + x - 1.2, y0 + y - 1.3, 1.1)) * 0.9)
    # A glint wandering across the comb, twinkling as it passes the middle.
    gx = c - 10 + 20 * t
    gy = y0 - 6 + 4 * t
    draw.sparkle(ctx, gx, gy, 3.0 + 2.5 * math.sin(math.pi * t), alpha=0.9)
    return surface


FOOD_MAKERS = {"food0": berry, "food1": spawn, "food2": honeycomb}


# ---------------------------------------------------------------------------------------------
# The weapon item's ring


def item_frame(i, n, size):
    surface, ctx = draw.canvas(size, size)
    c = size / 2.0
    pulse = 0.5 + 0.5 * math.cos(2 * math.pi * i / n)  # 1 at frame 0, easing down and back
    d = radial(size, c, c)
    # A dark pool under the mark so any mark reads against reeds or bright water.
    pool = np.clip((FRAME_INNER + 1.0 - d) / 3.0, 0, 1)
    draw.paint_mask(ctx, "dusk_deep", pool * 0.62)
    # The warm glow breathing round the ring.
    halo = np.exp(-((d - 20.0) / (3.5 + 1.5 * pulse)) ** 2)
    halo *= np.clip((c - 3.0 - d) / 4.0, 0, 1)
    draw.paint_mask(ctx, "glow_warm", halo * (0.45 + 0.4 * pulse))
    ring_mask = np.clip(1.0 - np.abs(d - 19.25) / 1.75, 0, 1)
    outline = np.clip(1.0 - np.abs(d - 19.25) / 3.25, 0, 1)
    draw.paint_mask(ctx, "ink", np.clip(outline * 1.6, 0, 1))
    draw.paint_mask(ctx, draw.vertical_gradient(c - 21, c + 21, [
        (0, "bone"), (0.5, "bone_shade"), (1, "bone_lip")]), np.clip(ring_mask * 1.8, 0, 1))
    # Four little gold studs, and a glint sliding round the rim.
    for k in range(4):
        a = math.pi / 4 + k * math.pi / 2
        draw.paint(ctx, Shape.circle(c + math.cos(a) * 19.25, c + math.sin(a) * 19.25, 2.1),
                   Look(fill="gold", outline_width=1.2, highlight="gold_light",
                        highlight_offset=(0.4, 0.5)))
    a = -2.4 + 2 * math.pi * i / n
    draw.paint_mask(ctx, "white_glint", soft(draw.mask_of(
        ctx, Shape.circle(c + math.cos(a) * 19.25, c + math.sin(a) * 19.25, 1.6)), 1.0) *
        (0.5 + 0.5 * pulse))
    return surface


# ---------------------------------------------------------------------------------------------
# Effects


def eat_food(i, n, size):
    surface, ctx = draw.canvas(size, size)
    c = size / 2.0
    t = i / float(n - 1)
    fade = (1.0 - t) ** 1.3
    d = radial(size, c, c)
    radius = 4.0 + 13.0 * ease_out(t)
    draw.paint_mask(ctx, "glow_warm", np.exp(-(d / (3.0 + 8.0 * t)) ** 2) * fade * 0.9)
    draw.paint_mask(ctx, "peach_light", np.clip(1.0 - np.abs(d - radius) / 1.4, 0, 1) * fade)
    # Four motes flying out, and a small heart lifting off the middle.
    for k in range(4):
        a = math.pi / 4 + k * math.pi / 2
        draw.sparkle(ctx, c + math.cos(a) * radius, c + math.sin(a) * radius,
                     2.6 * (1.0 - 0.6 * t), alpha=fade)
    hy = c - 11.0 * ease_out(t)
    s = 4.5 * (0.6 + 0.4 * min(1.0, t * 3))
    heart = Shape.from_path(lambda q: (
        q.move_to(c, hy + s * 0.9),
        q.curve_to(c - s * 1.6, hy - s * 0.1, c - s * 0.9, hy - s * 1.3, c, hy - s * 0.45),
        q.curve_to(c + s * 0.9, hy - s * 1.3, c + s * 1.6, hy - s * 0.1, c, hy + s * 0.9),
        q.close_path()))
    with draw.faded(ctx, fade) as lctx:
        draw.paint(lctx, heart, Look(fill=[(0, "peach"), (1, "rose")], outline_width=1.3,
                                     highlight="peach_light", highlight_offset=(0.4, 0.5)))
    return surface


def get_weapon(i, n, size):
    surface, ctx = draw.canvas(size, size)
    c = size / 2.0
    t = i / float(n - 1)
    fade = (1.0 - t) ** 1.2
    d = radial(size, c, c)
    # The ring snaps in on the hero while a flash blooms where the item lay.
    radius = 21.0 - 14.0 * ease_out(t)
    width = 2.6 + 1.2 * t
    band = np.clip(1.0 - np.abs(d - radius) / width, 0, 1)
    draw.paint_mask(ctx, "glow_warm", np.exp(-((d - radius) / (width + 3.0)) ** 2) * fade * 0.8 *
                    np.clip((c - 3.0 - d) / 4.0, 0, 1))
    draw.paint_mask(ctx, "gold_light", band * fade)
    draw.paint_mask(ctx, "white_glint", np.exp(-(d / (2.0 + 6.0 * t)) ** 2) * fade *
                    min(1.0, 0.4 + t * 2))
    draw.sparkle(ctx, c + 3, c - 4, 7.0 * math.sin(math.pi * min(1.0, t * 1.3)) + 0.5,
                 alpha=fade)
    return surface


def dump_weapon(i, n, size):
    surface, ctx = draw.canvas(size, size)
    c = size / 2.0
    t = i / float(n - 1)
    fade = (1.0 - t) ** 1.1
    grow = 0.5 + 0.6 * ease_out(t)
    rnd = random.Random(77)
    blobs = []
    for k in range(5):
        a = 2 * math.pi * k / 5 + rnd.uniform(-0.3, 0.3)
        dd = rnd.uniform(5, 8) * grow
        blobs.append(Shape.circle(c + math.cos(a) * dd, c + math.sin(a) * dd * 0.7 + 1,
                                  rnd.uniform(5, 7) * grow))
    blobs.append(Shape.circle(c, c, 8 * grow))
    cloud = Shape.union(*blobs)
    m = draw.mask_of(ctx, cloud)
    edge = draw.mask_of(ctx, cloud, grow=1.2)
    draw.paint_mask(ctx, "ink_soft", np.clip(edge - m, 0, 1) * fade * 0.5)
    draw.paint_mask(ctx, draw.vertical_gradient(c - 15 * grow, c + 15 * grow, [
        (0, "bone"), (0.6, "cream"), (1, palette.mix("cream_shade", "moss_light", 0.4))]),
        m * fade * (1.0 - 0.35 * t))
    return surface


def item_break(i, n, size):
    surface, ctx = draw.canvas(size, size)
    c = size / 2.0
    t = i / float(n - 1)
    fade = (1.0 - t) ** 1.1
    d = radial(size, c, c)
    # A last grey-warm flash where the ring was.
    draw.paint_mask(ctx, "bone_shade", np.exp(-(d / (6.0 + 10.0 * t)) ** 2) * fade * 0.5 *
                    max(0.0, 1.0 - t * 1.6))
    # The ring in eight arcs, drifting out, tumbling and falling as they crumble.
    rnd = random.Random(91)
    out = 6.0 * ease_out(t)
    for k in range(8):
        a0 = 2 * math.pi * k / 8 + 0.08
        a1 = a0 + 2 * math.pi / 8 - 0.16 - 0.35 * t
        spin = rnd.uniform(-1.2, 1.2) * t
        mid = (a0 + a1) / 2
        ox = math.cos(mid) * out
        oy = math.sin(mid) * out + 4.0 * t * t
        radius = 19.25 * (1.0 - 0.25 * t)
        thick = 1.7 * (1.0 - 0.45 * t)

        def arc(q, a0=a0, a1=a1, radius=radius, thick=thick, ox=ox, oy=oy):
            q.arc(c + ox, c + oy, radius + thick, a0, a1)
            q.arc_negative(c + ox, c + oy, radius - thick, a1, a0)
            q.close_path()
        piece = Shape.from_path(arc).rotated(spin, (c + ox + math.cos(mid) * radius,
                                                    c + oy + math.sin(mid) * radius))
        with draw.faded(ctx, fade) as lctx:
            draw.paint(lctx, piece, Look(fill=[(0, "bone"), (1, "bone_lip")],
                                         outline_width=1.4, highlight=None))
    # Crumbs of grit falling away.
    for k in range(10):
        a = rnd.uniform(0, 2 * math.pi)
        dist = rnd.uniform(4, 10) * ease_out(t) + 10
        x = c + math.cos(a) * dist
        y = c + math.sin(a) * dist + 6.0 * t * t
        draw.paint_mask(ctx, "bone_lip", draw.mask_of(ctx, Shape.circle(x, y, 1.2)) * fade)
    return surface


EFFECT_MAKERS = {
    "effect_eatFood": eat_food,
    "effect_getWeapon": get_weapon,
    "effect_dumpWeapon": dump_weapon,
    "effect_weaponItemBreak": item_break,
}


def build(out):
    for name, (frames, size, ticks, loop) in FOOD.items():
        write_strip(out, name, FOOD_MAKERS[name], frames, size, ticks, loop, margin=2.0)
    name, frames, size, ticks, loop = FRAME
    write_strip(out, name, item_frame, frames, size, ticks, loop, margin=2.0)
    for name, (frames, size, ticks) in EFFECTS.items():
        write_strip(out, name, EFFECT_MAKERS[name], frames, size, ticks, margin=2.0)
