"""Small icons for the menus' buttons and captions, each drawn centred on (cx, cy) about s
pixels across, in the house look (ink outline, flat fill, one highlight)."""

import math

import draw
import palette
from draw import Look, Shape


def _ow(s):
    return max(1.5, s * 0.07)


def leaf_arrow(ctx, cx, cy, s, fill=None):
    """A plump leaf pointing right, a vein down its middle: 'go on'."""
    fill = fill or [(0, "moss_light"), (1, "moss")]
    leaf = Shape.from_path(lambda c: (
        c.move_to(cx - s * 0.42, cy - s * 0.46),
        c.curve_to(cx - s * 0.05, cy - s * 0.44, cx + s * 0.36, cy - s * 0.2, cx + s * 0.5, cy),
        c.curve_to(cx + s * 0.36, cy + s * 0.2, cx - s * 0.05, cy + s * 0.44,
                   cx - s * 0.42, cy + s * 0.46),
        c.curve_to(cx - s * 0.3, cy + s * 0.2, cx - s * 0.3, cy - s * 0.2,
                   cx - s * 0.42, cy - s * 0.46),
        c.close_path()))
    draw.paint(ctx, leaf, Look(fill=fill, outline_width=_ow(s),
                               highlight=palette.mix("moss_light", "cream", 0.5),
                               highlight_offset=(s * 0.03, s * 0.04)))
    ctx.save()
    draw.set_colour(ctx, "moss_dark", 0.8)
    ctx.set_line_width(max(1.0, s * 0.045))
    ctx.move_to(cx - s * 0.3, cy)
    ctx.curve_to(cx - s * 0.05, cy - s * 0.02, cx + s * 0.2, cy, cx + s * 0.4, cy)
    ctx.stroke()
    ctx.restore()


def book(ctx, cx, cy, s):
    """An open picture book: teal cover, cream pages with a few lines."""
    cover = Shape.from_path(lambda c: (
        c.move_to(cx - s * 0.52, cy - s * 0.28),
        c.curve_to(cx - s * 0.3, cy - s * 0.34, cx - s * 0.1, cy - s * 0.3, cx, cy - s * 0.22),
        c.curve_to(cx + s * 0.1, cy - s * 0.3, cx + s * 0.3, cy - s * 0.34, cx + s * 0.52,
                   cy - s * 0.28),
        c.line_to(cx + s * 0.52, cy + s * 0.36),
        c.curve_to(cx + s * 0.3, cy + s * 0.3, cx + s * 0.1, cy + s * 0.33, cx, cy + s * 0.42),
        c.curve_to(cx - s * 0.1, cy + s * 0.33, cx - s * 0.3, cy + s * 0.3, cx - s * 0.52,
                   cy + s * 0.36),
        c.close_path()))
    draw.paint(ctx, cover, Look(fill=[(0, "teal"), (1, "teal_dark")], outline_width=_ow(s),
                                highlight=None))
    for side in (-1, 1):
        page = Shape.from_path(lambda c, side=side: (
            c.move_to(cx, cy - s * 0.3),
            c.curve_to(cx + side * s * 0.12, cy - s * 0.4, cx + side * s * 0.3, cy - s * 0.42,
                       cx + side * s * 0.46, cy - s * 0.36),
            c.line_to(cx + side * s * 0.46, cy + s * 0.26),
            c.curve_to(cx + side * s * 0.3, cy + s * 0.2, cx + side * s * 0.12, cy + s * 0.22,
                       cx, cy + s * 0.32),
            c.close_path()))
        draw.paint(ctx, page, Look(fill=[(0, "bone"), (1, "cream")],
                                   outline_width=max(1.0, s * 0.045), highlight=None))
        ctx.save()
        draw.set_colour(ctx, "ink_faint", 0.9)
        ctx.set_line_width(max(0.8, s * 0.035))
        for k in range(3):
            y = cy - s * 0.2 + k * s * 0.13
            ctx.move_to(cx + side * s * 0.1, y)
            ctx.line_to(cx + side * s * 0.36, y - s * 0.03)
        ctx.stroke()
        ctx.restore()


def crescent_shape(cx, cy, r, bite=0.5, tilt=-0.35):
    """A crescent: the disc of radius r at (cx, cy) with a disc bitten out of its right
    side (bite is how far across the bite's centre sits, in radii), turned by tilt."""
    bx, br = r * bite, r * 0.8
    n = 240
    # The rim outside the bite runs from the bite's lower end round the left to its upper
    # end (angles grow clockwise on screen); the bite's edge inside the disc leads back.
    outer, inner = [], []
    for k in range(n):
        a = 2 * math.pi * k / n
        x, y = math.cos(a) * r, math.sin(a) * r
        if math.hypot(x - bx, y) >= br:
            outer.append((a, x, y))
        x, y = bx + math.cos(a) * br, math.sin(a) * br
        if math.hypot(x, y) < r:
            inner.append((a, x, y))
    pts = [(x, y) for _a, x, y in sorted(outer)] + \
        [(x, y) for _a, x, y in sorted(inner, reverse=True)]
    shape = Shape.polygon(pts)
    return shape.rotated(tilt).translated(cx, cy)


def crescent(ctx, cx, cy, s, glow=0.8):
    """A crescent moon leaning back, gold with a soft glow: 'good night'."""
    moon = crescent_shape(cx + s * 0.06, cy, s * 0.44)
    if glow:
        draw.glow(ctx, moon, "glow_warm", radius=s * 0.35, strength=glow)
    draw.paint(ctx, moon, Look(fill=[(0, "gold_light"), (1, "gold")], outline_width=_ow(s),
                               highlight="white_glint", highlight_offset=(s * 0.03, s * 0.03)))


def signpost(ctx, cx, cy, s):
    """A little signpost with two arrow boards: 'choose where to go'."""
    wood = Look(fill=[(0, "wood_light"), (1, "wood")], outline_width=_ow(s) * 0.9,
                highlight=palette.mix("wood_light", "cream", 0.5),
                highlight_offset=(s * 0.02, s * 0.03))
    post = Shape.rounded_rect(cx - s * 0.07, cy - s * 0.46, s * 0.14, s * 0.94, s * 0.05)
    draw.paint(ctx, post, wood.but(fill=[(0, "wood"), (1, "wood_dark")]))
    right = Shape.polygon([(cx - s * 0.3, cy - s * 0.4), (cx + s * 0.34, cy - s * 0.4),
                           (cx + s * 0.5, cy - s * 0.25), (cx + s * 0.34, cy - s * 0.1),
                           (cx - s * 0.3, cy - s * 0.1)])
    left = Shape.polygon([(cx + s * 0.3, cy - s * 0.02), (cx - s * 0.34, cy - s * 0.02),
                          (cx - s * 0.5, cy + s * 0.13), (cx - s * 0.34, cy + s * 0.28),
                          (cx + s * 0.3, cy + s * 0.28)])
    draw.paint(ctx, left, wood.but(fill=[(0, "wood"), (1, "wood_dark")]))
    draw.paint(ctx, right, wood)
    tuft = Shape.ellipse(cx, cy + s * 0.46, s * 0.26, s * 0.08)
    draw.paint(ctx, tuft, Look(fill="moss", outline_width=_ow(s) * 0.8, highlight=None))


def cottage(ctx, cx, cy, s):
    """A round-roofed little house with a lit window: 'home' (the title screen)."""
    walls = Shape.rounded_rect(cx - s * 0.34, cy - s * 0.08, s * 0.68, s * 0.52, s * 0.06)
    draw.paint(ctx, walls, Look(fill=[(0, "cream"), (1, "cream_shade")], outline_width=_ow(s),
                                highlight=None))
    roof = Shape.from_path(lambda c: (
        c.move_to(cx - s * 0.5, cy - s * 0.02),
        c.curve_to(cx - s * 0.4, cy - s * 0.34, cx - s * 0.2, cy - s * 0.5, cx, cy - s * 0.5),
        c.curve_to(cx + s * 0.2, cy - s * 0.5, cx + s * 0.4, cy - s * 0.34, cx + s * 0.5,
                   cy - s * 0.02),
        c.close_path()))
    draw.paint(ctx, roof, Look(fill=[(0, "moss_light"), (1, "moss")], outline_width=_ow(s),
                               highlight=palette.mix("moss_light", "cream", 0.5),
                               highlight_offset=(0, s * 0.04)))
    door = Shape.rounded_rect(cx - s * 0.1, cy + s * 0.12, s * 0.2, s * 0.32, s * 0.09)
    draw.paint(ctx, door, Look(fill="wood_dark", outline_width=max(1.0, s * 0.04),
                               highlight=None))
    window = Shape.circle(cx + s * 0.22, cy + s * 0.1, s * 0.07)
    draw.paint(ctx, window, Look(fill="gold_light", outline_width=max(1.0, s * 0.04),
                                 highlight=None, glow="glow_warm", glow_radius=s * 0.12))


def door(ctx, cx, cy, s):
    """An arched wooden door standing ajar, warm light in the gap: 'leave'."""
    frame = Shape.from_path(lambda c: (
        c.move_to(cx - s * 0.3, cy + s * 0.46), c.line_to(cx - s * 0.3, cy - s * 0.12),
        c.curve_to(cx - s * 0.3, cy - s * 0.52, cx + s * 0.3, cy - s * 0.52, cx + s * 0.3,
                   cy - s * 0.12),
        c.line_to(cx + s * 0.3, cy + s * 0.46), c.close_path()))
    draw.paint(ctx, frame, Look(fill=[(0, "gold_light"), (1, "glow_warm")],
                                outline_width=_ow(s), highlight=None, glow="glow_warm",
                                glow_radius=s * 0.2, glow_strength=0.7))
    leaf = Shape.from_path(lambda c: (
        c.move_to(cx - s * 0.3, cy + s * 0.46), c.line_to(cx - s * 0.3, cy - s * 0.12),
        c.curve_to(cx - s * 0.3, cy - s * 0.4, cx, cy - s * 0.46, cx + s * 0.12, cy - s * 0.38),
        c.line_to(cx + s * 0.12, cy + s * 0.52), c.close_path()))
    draw.paint(ctx, leaf, Look(fill=[(0, "wood_light"), (1, "wood")], outline_width=_ow(s),
                               highlight=palette.mix("wood_light", "cream", 0.5),
                               highlight_offset=(s * 0.02, s * 0.03)))
    knob = Shape.circle(cx + s * 0.02, cy + s * 0.08, s * 0.045)
    draw.paint(ctx, knob, Look(fill="gold", outline_width=max(0.8, s * 0.03), highlight=None))


def padlock(ctx, cx, cy, s):
    """A little brass padlock: 'locked'."""
    shackle = Shape.from_path(lambda c: (
        c.arc(cx, cy - s * 0.12, s * 0.24, math.pi, 2 * math.pi),
        c.line_to(cx + s * 0.24, cy + s * 0.02),
        c.line_to(cx + s * 0.13, cy + s * 0.02),
        c.line_to(cx + s * 0.13, cy - s * 0.12),
        c.arc_negative(cx, cy - s * 0.12, s * 0.13, 2 * math.pi, math.pi),
        c.line_to(cx - s * 0.13, cy + s * 0.02),
        c.line_to(cx - s * 0.24, cy + s * 0.02),
        c.close_path()))
    draw.paint(ctx, shackle, Look(fill=[(0, "bone_shade"), (1, "bone_lip")],
                                  outline_width=_ow(s), highlight=None))
    body = Shape.rounded_rect(cx - s * 0.36, cy - s * 0.04, s * 0.72, s * 0.54, s * 0.12)
    draw.paint(ctx, body, Look(fill=[(0, "gold_light"), (0.5, "gold"), (1, "amber")],
                               outline_width=_ow(s), highlight="white_glint",
                               highlight_offset=(s * 0.03, s * 0.04), shadow=(0, s * 0.04)))
    hole = Shape.union(Shape.circle(cx, cy + s * 0.16, s * 0.07),
                       Shape.polygon([(cx - s * 0.035, cy + s * 0.17),
                                      (cx + s * 0.035, cy + s * 0.17),
                                      (cx + s * 0.05, cy + s * 0.34),
                                      (cx - s * 0.05, cy + s * 0.34)]))
    draw.paint(ctx, hole, Look(fill="ink", outline=None, highlight=None))


def music_note(ctx, cx, cy, s):
    """Two quavers joined by a beam."""
    ink = Look(fill=[(0, "bone"), (1, "cream_shade")], outline_width=_ow(s), highlight=None,
               shadow=(0, s * 0.05), shadow_alpha=0.5)
    heads = Shape.union(
        Shape.ellipse(cx - s * 0.26, cy + s * 0.3, s * 0.17, s * 0.13).rotated(
            -0.4, (cx - s * 0.26, cy + s * 0.3)),
        Shape.ellipse(cx + s * 0.26, cy + s * 0.22, s * 0.17, s * 0.13).rotated(
            -0.4, (cx + s * 0.26, cy + s * 0.22)))
    stems = Shape.union(
        Shape.rounded_rect(cx - s * 0.13, cy - s * 0.36, s * 0.08, s * 0.68, s * 0.03),
        Shape.rounded_rect(cx + s * 0.39, cy - s * 0.44, s * 0.08, s * 0.68, s * 0.03),
        Shape.polygon([(cx - s * 0.13, cy - s * 0.36), (cx + s * 0.47, cy - s * 0.5),
                       (cx + s * 0.47, cy - s * 0.32), (cx - s * 0.13, cy - s * 0.18)]))
    draw.paint(ctx, Shape.union(heads, stems), ink)


def bell(ctx, cx, cy, s):
    """A little hand bell with its clapper: sound effects."""
    body = Shape.from_path(lambda c: (
        c.move_to(cx - s * 0.42, cy + s * 0.26),
        c.curve_to(cx - s * 0.3, cy + s * 0.16, cx - s * 0.3, cy - s * 0.02, cx - s * 0.28,
                   cy - s * 0.12),
        c.curve_to(cx - s * 0.24, cy - s * 0.42, cx + s * 0.24, cy - s * 0.42, cx + s * 0.28,
                   cy - s * 0.12),
        c.curve_to(cx + s * 0.3, cy - s * 0.02, cx + s * 0.3, cy + s * 0.16, cx + s * 0.42,
                   cy + s * 0.26),
        c.close_path()))
    look = Look(fill=[(0, "gold_light"), (0.6, "gold"), (1, "amber")], outline_width=_ow(s),
                highlight="white_glint", highlight_offset=(s * 0.03, s * 0.04),
                shadow=(0, s * 0.05), shadow_alpha=0.5)
    draw.paint(ctx, Shape.circle(cx, cy + s * 0.34, s * 0.1), look)
    draw.paint(ctx, body, look)
    draw.paint(ctx, Shape.circle(cx, cy - s * 0.4, s * 0.08), look.but(highlight=None))


def vorsk_head(ctx, cx, cy, s, alpha_wings=0.8):
    """vorsk as an icon: the pale round head with big eyes, wing tips behind."""
    for side in (-1, 1):
        wing = Shape.ellipse(cx + side * s * 0.3, cy - s * 0.3, s * 0.2, s * 0.32).rotated(
            side * 0.6, (cx + side * s * 0.3, cy - s * 0.3))
        draw.paint(ctx, wing, Look(fill=[(0, "white_glint"), (1, "teal_light")],
                                   outline_width=_ow(s) * 0.8, highlight=None))
    head = Shape.circle(cx, cy + s * 0.06, s * 0.36)
    draw.glow(ctx, head, "spirit_glow", radius=s * 0.2, strength=0.8)
    draw.paint(ctx, head, Look(fill=[(0, "white_glint"), (1, "spirit_glow")],
                               outline_width=_ow(s), highlight=None))
    for ex in (cx - s * 0.12, cx + s * 0.14):
        draw.paint(ctx, Shape.ellipse(ex, cy + s * 0.06, s * 0.07, s * 0.1),
                   Look(fill="ink", outline=None, highlight=None))
        draw.paint_mask(ctx, "white_glint", draw.mask_of(
            ctx, Shape.circle(ex - s * 0.02, cy + s * 0.02, s * 0.03)))


def tavik_head(ctx, cx, cy, s):
    """tavik as an icon: the green hood with its floppy point, a round peach face."""
    hood = Shape.from_path(lambda c: (
        c.move_to(cx - s * 0.36, cy + s * 0.42),
        c.curve_to(cx - s * 0.46, cy + s * 0.1, cx - s * 0.4, cy - s * 0.24, cx - s * 0.18,
                   cy - s * 0.36),
        c.curve_to(cx - s * 0.3, cy - s * 0.42, cx - s * 0.46, cy - s * 0.4, cx - s * 0.54,
                   cy - s * 0.3),
        c.curve_to(cx - s * 0.4, cy - s * 0.56, cx - s * 0.1, cy - s * 0.56, cx + s * 0.08,
                   cy - s * 0.48),
        c.curve_to(cx + s * 0.36, cy - s * 0.38, cx + s * 0.46, cy - s * 0.06, cx + s * 0.4,
                   cy + s * 0.42),
        c.close_path()))
    draw.paint(ctx, hood, Look(fill=[(0, "moss_light"), (0.5, "moss"), (1, "moss_dark")],
                               outline_width=_ow(s), highlight=None))
    face = Shape.ellipse(cx + s * 0.03, cy + s * 0.06, s * 0.25, s * 0.27)
    draw.paint(ctx, face, Look(fill=[(0, "peach_light"), (1, palette.mix("peach_light",
                                                                          "peach", 0.6))],
                               outline_width=max(1.0, s * 0.05), highlight=None))
    for ex in (cx - s * 0.06, cx + s * 0.12):
        draw.paint(ctx, Shape.ellipse(ex, cy + s * 0.06, s * 0.04, s * 0.06),
                   Look(fill="ink", outline=None, highlight=None))
    for bx in (cx - s * 0.13, cx + s * 0.19):
        draw.paint_mask(ctx, "rose", draw.blur(draw.mask_of(
            ctx, Shape.ellipse(bx, cy + s * 0.16, s * 0.05, s * 0.03)), 1.0) * 0.7)
