"""Full-screen pictures of the menus (1024x768, drawn at (0, 0)).

    titleMenu_background     the title's twilight marsh: brighter and calmer than the
                             story's, the sky over the middle left open for the logo
                             (centred (512, 230), about 760x300) and the water at the lower
                             right open for the buttons (x 480-980, y 440-740); tavik and
                             vorsk rest on a mossy stone at the lower left.
    stageSelectBG_noonBase   the stage select's marsh vista on a golden afternoon (opaque)
    stageSelectBG_nightBase  the same vista by moonlight (opaque); the game cross-fades them
    stageSelectBG_noonLight  additive: sun shafts and glints (the game pulses it)
    stageSelectBG_nightLight additive: moon glow and fireflies (pulsed too)
    stageSelect_board        the wooden board over the lower screen: the difficulty panel at
                             the left, the record panel at the right, a pedestal for the
                             start button in the middle; clear above y 368

Both marshes put their horizon at fields.HORIZON so the water brushes of fields.py fit.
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

W, H = 1024, 768
HORIZON = fields.HORIZON

SHEET_NOTES = {
    "titleMenu_background": {"role": "title, under the logo and buttons"},
    "stageSelectBG_noonBase": {"role": "stage select, day",
                               "stack": [("stageSelectBG_noonBase", "over"),
                                         ("stageSelectBG_noonLight", "add"),
                                         ("stageSelect_board", "over")]},
    "stageSelectBG_nightBase": {"role": "stage select, night",
                                "stack": [("stageSelectBG_nightBase", "over"),
                                          ("stageSelectBG_nightLight", "add"),
                                          ("stageSelect_board", "over")]},
    "stageSelectBG_noonLight": {"role": "additive, pulses"},
    "stageSelectBG_nightLight": {"role": "additive, pulses"},
}


def _grid():
    ys = np.arange(H, dtype=np.float32)[:, None] + 0.5
    xs = np.arange(W, dtype=np.float32)[None, :] + 0.5
    return ys, xs


def _paste(ctx, surface, x, y, scale=1.0, flip=False, alpha=1.0):
    scenery.paste(ctx, surface, x, y, scale, flip, alpha, cairo.FILTER_BEST)


# ---------------------------------------------------------------------------------------------
# The stage select's board

BOARD_TOP = 394.0
ARCH = (250.0, 774.0, 374.0)  # the raised middle of the top edge: x from, x to, top y
LEFT_PANEL = (96.0, 420.0, 392.0, 232.0)  # x, y, w, h: difficulty and mode
RIGHT_PANEL = (508.0, 436.0, 480.0, 218.0)  # the record panel
PEDESTAL = (346.0, 570.0, 332.0, 124.0)  # under the start button at (512, 630)


def _board_outline():
    """The board's silhouette: a broad plank across the screen from BOARD_TOP down past the
    bottom edge, its top edge rising in a gentle arch in the middle."""
    x0, x1, top = ARCH

    def build(c):
        r = 26.0
        c.move_to(10, H + 20)
        c.line_to(10, BOARD_TOP + r)
        c.arc(10 + r, BOARD_TOP + r, r, math.pi, 1.5 * math.pi)
        c.line_to(x0 - 40, BOARD_TOP)
        c.curve_to(x0 - 10, BOARD_TOP, x0 + 10, top, x0 + 50, top)
        c.line_to(x1 - 50, top)
        c.curve_to(x1 - 10, top, x1 + 10, BOARD_TOP, x1 + 40, BOARD_TOP)
        c.line_to(W - 10 - r, BOARD_TOP)
        c.arc(W - 10 - r, BOARD_TOP + r, r, 1.5 * math.pi, 2 * math.pi)
        c.line_to(W - 10, H + 20)
        c.close_path()

    return Shape.from_path(build)


def _inset(ctx, box, radius, tone):
    """A panel sunk into the board: darker wood, shaded under its upper rim, a pale lip
    along its lower edge, fine ink edge."""
    x, y, w, h = box
    panel = Shape.rounded_rect(x, y, w, h, radius)
    m = draw.mask_of(ctx, panel)
    draw.paint_mask(ctx, "ink", np.clip(draw.mask_of(ctx, panel, grow=2.0) - m, 0, 1) * 0.9)
    draw.paint_mask(ctx, draw.vertical_gradient(y, y + h, [
        (0, palette.mix(tone, "ink", 0.45)), (0.3, palette.mix(tone, "ink", 0.3)),
        (1, palette.mix(tone, "ink", 0.2))]), m)
    wall = soft(np.clip(m - scenery.shifted(m, 5, 7), 0, 1), 5.0) * m
    draw.paint_mask(ctx, "ink", wall * 0.75)
    lip = np.clip(draw.mask_of(ctx, panel, offset=(0, 2.5)) - m, 0, 1)
    draw.paint_mask(ctx, palette.mix("wood_light", "cream", 0.3), lip * 0.8)
    return m


def _stud(ctx, x, y, r=4.5):
    draw.paint(ctx, Shape.circle(x, y, r), Look(
        fill=[(0, "gold_light"), (1, "amber")], outline_width=1.6,
        highlight="white_glint", highlight_offset=(0.6, 0.8)))


def _leaf_sprig(ctx, x, y, side, scale=1.0, seed=0):
    """A sprig of ivy hanging over the board's edge from (x, y), leaves turned to side."""
    rnd = random.Random(seed)
    pts = []
    ctx.save()
    draw.set_colour(ctx, "ink")
    ctx.set_line_width(4.0 * scale)
    ctx.move_to(x, y)
    cx, cy = x, y
    for k in range(5):
        nx = cx + side * rnd.uniform(12, 20) * scale
        ny = cy + rnd.uniform(6, 14) * scale
        ctx.curve_to(cx + side * 6 * scale, cy + 8 * scale, nx - side * 4 * scale, ny - 6 * scale,
                     nx, ny)
        pts.append((nx, ny))
        cx, cy = nx, ny
    path = ctx.copy_path()
    ctx.stroke()
    ctx.append_path(path)
    draw.set_colour(ctx, "moss_dark")
    ctx.set_line_width(2.0 * scale)
    ctx.stroke()
    ctx.restore()
    for k, (px, py) in enumerate(pts):
        size = (11 - k * 1.2) * scale
        a = rnd.uniform(-0.6, 0.6) + (math.pi / 2 if k % 2 else -0.2) * side
        leaf = Shape.from_path(lambda c, px=px, py=py, size=size, a=a: (
            c.save(), c.translate(px, py), c.rotate(a),
            c.move_to(0, 0), c.curve_to(size * 0.5, -size * 0.6, size * 1.2, -size * 0.4,
                                        size * 1.5, 0),
            c.curve_to(size * 1.2, size * 0.4, size * 0.5, size * 0.6, 0, 0),
            c.restore(), c.close_path()))
        draw.paint(ctx, leaf, Look(fill=[(0, "moss_light"), (1, "moss")], outline_width=2.0,
                                   highlight=palette.mix("moss_light", "cream", 0.5),
                                   highlight_offset=(0.5, 0.8)))


def stage_board():
    surface, ctx = draw.canvas(W, H)
    board = _board_outline()
    m = draw.mask_of(ctx, board)
    # Shadow cast up onto the scene, the ink rim, the planks.
    shadow = draw.mask_of(ctx, board.translated(0, -4), grow=4.0)
    draw.paint_mask(ctx, "ink", soft(shadow, 10.0) * 0.35)
    draw.paint_mask(ctx, "ink", draw.mask_of(ctx, board, grow=3.5))
    top = ARCH[2]
    draw.paint_mask(ctx, draw.vertical_gradient(top, H, [
        (0, palette.mix("wood", "wood_light", 0.6)), (0.12, "wood"),
        (1, palette.mix("wood", "wood_dark", 0.7))]), m)
    ys, xs = _grid()
    # Seams between planks, each with a pale edge below.
    seams = [470.0, 560.0, 668.0]
    for sy in seams:
        line = np.exp(-((ys - sy) / 0.9) ** 2) * m
        draw.paint_mask(ctx, "ink", line * 0.6)
        draw.paint_mask(ctx, palette.mix("wood_light", "cream", 0.3),
                        np.exp(-((ys - sy - 2.2) / 0.8) ** 2) * m * 0.45)
    # Grain: long wavy lines along each plank, a knot here and there.
    rnd = random.Random(561)
    grain = MaskPen(W, H)
    g = grain.ctx
    g.set_line_width(1.2)
    bands = [top + 4] + seams + [H]
    for a, b in zip(bands, bands[1:]):
        for _ in range(int((b - a) / 7)):
            gy = rnd.uniform(a + 3, b - 3)
            gx = rnd.uniform(-60, W * 0.7)
            length = rnd.uniform(180, 520)
            amp, freq, ph = rnd.uniform(0.8, 2.6), rnd.uniform(0.008, 0.02), rnd.uniform(0, 6)
            for k in range(41):
                px = gx + length * k / 40.0
                (g.move_to if k == 0 else g.line_to)(px, gy + amp * math.sin(px * freq + ph))
            g.stroke()
        for _ in range(2):
            kx, ky = rnd.uniform(60, W - 60), rnd.uniform(a + 10, b - 10)
            g.save()
            g.translate(kx, ky)
            g.scale(1.0, 0.4)
            g.arc(0, 0, rnd.uniform(5, 9), 0, 2 * math.pi)
            g.restore()
            g.stroke()
    draw.paint_mask(ctx, palette.mix("wood", "ink", 0.25), grain.array() * m * 0.6)
    # The one highlight: a pale band along the top edge.
    edge = scenery.rim(m, 0, -3)
    draw.paint_mask(ctx, palette.mix("wood_light", "cream", 0.5), soft(edge, 1.0) * 0.9)
    # The panels and the pedestal.
    _inset(ctx, LEFT_PANEL, 18.0, "wood")
    _inset(ctx, RIGHT_PANEL, 18.0, "wood_light")
    px, py, pw, ph = PEDESTAL
    pedestal = Shape.rounded_rect(px, py, pw, ph, ph / 2.0)
    pm = draw.mask_of(ctx, pedestal)
    draw.paint_mask(ctx, "ink", soft(draw.mask_of(ctx, pedestal.translated(0, 4), grow=3.0),
                                     6.0) * 0.5)
    draw.paint_mask(ctx, "ink", draw.mask_of(ctx, pedestal, grow=3.0))
    draw.paint_mask(ctx, draw.vertical_gradient(py, py + ph, [
        (0, palette.mix("wood_light", "cream", 0.25)), (0.5, "wood_light"), (1, "wood")]), pm)
    inner = Shape.rounded_rect(px + 12, py + 12, pw - 24, ph - 24, (ph - 24) / 2.0)
    im = draw.mask_of(ctx, inner)
    draw.paint_mask(ctx, "ink", np.clip(draw.mask_of(ctx, inner, grow=1.5) - im, 0, 1) * 0.7)
    draw.paint_mask(ctx, draw.vertical_gradient(py + 12, py + ph - 12, [
        (0, palette.mix("wood_dark", "ink", 0.3)), (1, "wood_dark")]), im)
    draw.paint_mask(ctx, palette.mix("wood_light", "cream", 0.4),
                    soft(scenery.rim(pm, 0, -2), 0.8) * pm * 0.8)
    for sx in (px + 26, px + pw - 26):
        _stud(ctx, sx, py + ph / 2.0, 5.0)
    # Studs at the panels' corners.
    for bx, by, bw, bh in (LEFT_PANEL, RIGHT_PANEL):
        for sx, sy in ((bx - 12, by - 8), (bx + bw + 12, by - 8)):
            if m[int(sy), int(sx)] > 0.5:
                _stud(ctx, sx, sy)
    # Moss and ivy along the top edge, hanging from the corners of the arch.
    moss = MaskPen(W, H)
    rnd = random.Random(562)
    for x0, x1, y0 in ((14, 230, BOARD_TOP), (794, 1010, BOARD_TOP)):
        for _ in range(26):
            x = rnd.uniform(x0, x1)
            r = rnd.uniform(4, 10)
            moss.ctx.save()
            moss.ctx.translate(x, y0 + rnd.uniform(-1, 3))
            moss.ctx.scale(r * 1.6, r)
            moss.ctx.arc(0, 0, 1, 0, 2 * math.pi)
            moss.ctx.restore()
            moss.ctx.fill()
    mm = moss.array() * (ys < BOARD_TOP + 16)
    draw.paint_mask(ctx, "ink", np.clip(scenery.grow(mm, 2.0) - mm, 0, 1) * 0.9)
    draw.paint_mask(ctx, draw.vertical_gradient(BOARD_TOP - 10, BOARD_TOP + 12, [
        (0, "moss_light"), (1, "moss")]), mm)
    draw.paint_mask(ctx, palette.mix("moss_light", "cream", 0.5), soft(scenery.rim(mm, 0, -2),
                                                                       0.6) * 0.8)
    _leaf_sprig(ctx, 60, BOARD_TOP + 4, 1, 1.0, 563)
    _leaf_sprig(ctx, 966, BOARD_TOP + 4, -1, 1.0, 564)
    fields.lotus(ctx, 196, BOARD_TOP - 4, 16.0, opening=0.6)
    fields.lotus(ctx, 836, BOARD_TOP - 4, 13.0, opening=0.5)
    return surface


# ---------------------------------------------------------------------------------------------
# The stage select's vista, by day and by night

VISTA_HORIZON = 318.0
SUN = (884.0, 70.0)  # the afternoon sun, and where the moon hangs at night


class Lighting:
    """The colours one time of day paints the vista with."""

    def __init__(self, **kw):
        self.__dict__.update(kw)


NOON = Lighting(
    sky=[(0.0, palette.mix("teal", "teal_light", 0.6)),
         (0.2, palette.mix("teal_light", "cream", 0.55)),
         (0.33, "cream"),
         (0.41, palette.mix("peach_light", "gold_light", 0.55)),
         (1.0, "peach_light")],
    rows=[palette.mix("haze", "peach_light", 0.55),
          palette.mix(palette.mix("moss_light", "teal", 0.3), "peach_light", 0.25),
          palette.mix("moss", "moss_dark", 0.2)],
    rim=palette.mix("gold_light", "cream", 0.3), rim_strength=1.0,
    water_top=palette.mix("gold_light", "peach_light", 0.5),
    water_mid=palette.mix("teal_light", "peach", 0.25),
    water_deep=palette.mix("teal", "teal_dark", 0.3),
    reed=palette.mix("moss", "moss_dark", 0.5), reed_rim=palette.mix("moss_light", "gold_light",
                                                                     0.4),
    pad=("moss_light", "moss"), cloud=("bone", palette.mix("bone", "peach_light", 0.4)),
    cloud_under="peach", mist=palette.mix("cream", "gold_light", 0.3), outline=0.8)

NIGHT = Lighting(
    sky=[(0.0, "dusk_deep"), (0.25, palette.mix("dusk_deep", "dusk_violet", 0.7)),
         (0.38, palette.mix("dusk_violet", "dusk_sky", 0.6)),
         (0.41, palette.mix("dusk_sky", "haze", 0.25)),
         (1.0, "dusk_violet")],
    rows=[palette.mix("dusk_sky", "haze", 0.3),
          palette.mix("dusk_violet", "teal_dark", 0.35),
          palette.mix("dusk_deep", "moss_deep", 0.5)],
    rim=palette.mix("spirit_glow", "bone", 0.5), rim_strength=0.8,
    water_top=palette.mix("dusk_sky", "haze", 0.3), water_mid=palette.mix("teal_dark",
                                                                          "dusk_violet", 0.5),
    water_deep=palette.mix("teal_deep", "dusk_deep", 0.5),
    reed=palette.mix("dusk_deep", "moss_deep", 0.6), reed_rim=palette.mix("spirit_glow",
                                                                          "teal_light", 0.5),
    pad=(palette.mix("moss", "dusk_sky", 0.5), palette.mix("moss_dark", "dusk_violet", 0.5)),
    cloud=(palette.mix("dusk_violet", "dusk_sky", 0.5), "dusk_violet"),
    cloud_under=palette.mix("haze", "spirit_glow", 0.3), mist=palette.mix("haze", "teal_light",
                                                                          0.3),
    outline=0.7)


def _vista_shapes():
    """The vista's masks, back to front: (far hills, nearer hills, shore with trees),
    edge reeds, and the clouds."""
    hz = VISTA_HORIZON
    rows = []
    pen = MaskPen(W, H)
    pen.shape(fields._hills(71, hz - 20, 6, 240, bottom=hz + 4,
                            bumps=((230, 40, 150), (560, 22, 180), (820, 48, 140))))
    rows.append(pen.array())
    pen = MaskPen(W, H)
    pen.shape(fields._hills(72, hz - 8, 4, 180, bottom=hz + 4,
                            bumps=((90, 30, 140), (420, 16, 120), (700, 26, 150))))
    for x0, x1, h, seed in ((300, 520, 12, 73), (600, 760, 10, 74)):
        fields.reed_bed(pen, x0, x1, hz - 6, h, 0.9, seed, width=1.2)
    rows.append(pen.array())
    pen = MaskPen(W, H)
    pen.shape(fields._hills(75, hz - 1, 2.0, 120, bottom=hz + 4,
                            bumps=((60, 12, 160), (980, 14, 140))))
    for x0, x1, h, seed in ((0, 240, 34, 76), (250, 420, 16, 77), (640, 760, 14, 78),
                            (800, 1024, 36, 79)):
        fields.reed_bed(pen, x0, x1, hz, h, 1.0, seed, width=1.6)
    fields.gnarled_tree(pen, 92, hz, 250, 0.08, 80, leaves=0.65)
    fields.gnarled_tree(pen, 948, hz, 210, -0.06, 81, leaves=0.6)
    fields.gnarled_tree(pen, 1010, hz, 90, 0.0, 82, moss=False)
    rows.append(pen.array())
    return rows


def _vista_reeds():
    """Tall reeds up both edges, from the bottom of the screen (the board hides their feet)."""
    pen = MaskPen(W, H)
    rnd = random.Random(83)
    heads = []
    for x0, x1, lean in ((-20, 70, 0.12), (954, 1044, -0.12)):
        fields._reed_cluster(pen, heads, rnd, x0, x1, H + 10, 560, lean, 22, 14)
    return pen.array(), fields._mace_heads(heads)


def vista_base(light):
    surface, ctx = draw.canvas(W, H)
    ys, xs = _grid()
    hz = VISTA_HORIZON
    t = ys / H
    sky = scenery.ramp(light.sky, np.broadcast_to(t, (H, W)))
    # Water: the sky mirrored near the horizon, deepening towards the viewer.
    d = np.clip((ys - hz) / (H - hz), 0, 1)
    water = scenery.ramp([(0, light.water_top), (0.25, light.water_mid),
                          (1, light.water_deep)], np.broadcast_to(d, (H, W)))
    streaks = fields._streaks(84, 80.0, 200)
    shifted_streaks = np.clip(scenery.shifted(streaks, 0, int(hz - HORIZON)), -1, 1)
    water = water * (1 + 0.06 * shifted_streaks[:, :, None])
    below = (ys >= hz).astype(np.float32)
    rgb = sky * (1 - below[:, :, None]) + water * below[:, :, None]
    surface = scenery.rgba_surface(rgb, np.ones((H, W), np.float32))
    ctx = widgets.context_of(surface)
    if light is NIGHT:
        paint_stars(ctx, random.Random(85), 150, band=260.0, power=1.5, fade=280.0)
        mx, my = SUN
        moon = Shape.circle(mx, my, 34)
        draw.paint(ctx, moon, Look(fill=[(0, "white_glint"), (0.6, "bone"),
                                         (1, palette.mix("bone", "haze", 0.3))], outline=None,
                                   highlight=None))
        rnd = random.Random(86)
        mm = draw.mask_of(ctx, moon)
        for _ in range(6):
            a, rr = rnd.uniform(0, 2 * math.pi), 34 * math.sqrt(rnd.uniform(0.05, 0.6))
            draw.paint_mask(ctx, palette.mix("bone_shade", "haze", 0.4), soft(draw.mask_of(
                ctx, Shape.circle(mx + math.cos(a) * rr, my + math.sin(a) * rr,
                                  rnd.uniform(4, 8))), 2.0) * mm * 0.6)
    # Clouds.
    for cx, cy, length, thick, seed in ((300, 190, 420, 26, 87), (760, 236, 380, 22, 88),
                                        (540, 110, 300, 16, 89), (90, 270, 240, 14, 90)):
        m = fields._cloud_mask(cx, cy, length, thick, seed)
        top, bottom = light.cloud
        draw.paint_mask(ctx, draw.vertical_gradient(cy - thick * 1.3, cy, [
            (0, top), (1, bottom)]), m * 0.9)
        under = scenery.rim(m, 0, 8, softness=4.0)
        draw.paint_mask(ctx, light.cloud_under, np.clip(under * 1.3, 0, 1) * 0.5)
    # The far shore, row by row, lit along the tops from the sun's (moon's) side.
    toward = np.clip(1.0 - np.abs(xs - SUN[0]) / 1100.0, 0.35, 1.0)
    for i, (mask, colour) in enumerate(zip(_vista_shapes(), light.rows)):
        if i == 2:
            draw.paint_mask(ctx, "ink", np.clip(scenery.grow(mask, 1.6) - mask, 0, 1) *
                            light.outline * (ys < hz - 1))
        draw.paint_mask(ctx, draw.vertical_gradient(hz - 260, hz + 4, [
            (0, colour), (0.8, colour), (1, palette.mix(colour, light.rows[0], 0.4))]), mask)
        r = np.maximum(scenery.rim(mask, -2, -1), scenery.rim(mask, 0, -2) * 0.6)
        draw.paint_mask(ctx, light.rim, np.clip(soft(r, 0.8) * 1.5, 0, 1) * mask * toward *
                        light.rim_strength * (0.4 + 0.3 * i))
        band = np.exp(-((ys - hz + 14 - 5 * i) / (3.0 + 1.5 * i)) ** 2) * \
            (0.55 + 0.45 * scenery.smooth_noise(91 + i, W, 70.0)[None, :])
        draw.paint_mask(ctx, light.mist, band * 0.3)
    # A bright seam where the water meets the shore.
    draw.paint_mask(ctx, light.water_top, np.exp(-((ys - hz - 1) / 1.2) ** 2) * 0.8)
    # Lily pads out on the water, and reeds up the edges.
    rnd = random.Random(92)
    for x, y, r in ((180, 346, 26), (330, 368, 30), (610, 352, 24), (780, 376, 34),
                    (470, 388, 28), (60, 392, 40), (930, 360, 26)):
        squash = 0.22 + 0.3 * (y - hz) / (H - hz)
        pad = Shape.from_path(lambda c, x=x, y=y, r=r, squash=squash: (
            c.save(), c.translate(x, y), c.scale(r, r * squash), c.move_to(0.05, 0.05),
            c.arc(0, 0, 1, 0.35, 2 * math.pi - 0.35), c.restore(), c.close_path()))
        draw.paint(ctx, pad, Look(fill=[(0, light.pad[0]), (1, light.pad[1])],
                                  outline_width=1.6, outline=palette.mix("ink", light.pad[1],
                                                                         0.3),
                                  highlight=None))
        if rnd.random() < 0.4:
            fields.lotus(ctx, x + r * 0.2, y - 3, r * 0.35, opening=0.4)
    reeds, heads = _vista_reeds()
    draw.paint_mask(ctx, "ink", np.clip(scenery.grow(reeds, 2.0) - reeds, 0, 1) * light.outline)
    draw.paint_mask(ctx, draw.vertical_gradient(200, H, [
        (0, palette.mix(light.reed, light.rows[1], 0.3)), (1, light.reed)]), reeds)
    draw.paint_mask(ctx, palette.mix("wood_dark", light.reed, 0.4), heads * reeds)
    r = np.where(xs < W / 2, scenery.rim(reeds, 2, -1), scenery.rim(reeds, -2, -1))
    draw.paint_mask(ctx, light.reed_rim, np.clip(soft(r, 0.5) * 0.8, 0, 0.8))
    scenery.dither(surface, 93)
    return surface


def paint_stars(ctx, rnd, count, band, power, fade):
    """Small soft stars in the top `band` pixels of the sky, crowded and bright near the top,
    fading out by y = fade."""
    pen = MaskPen(W, H)
    for _ in range(count):
        x, y = rnd.uniform(4, W - 4), band * rnd.random() ** power + 3
        pen.ctx.set_source_rgba(0, 0, 0, max(0.0, 1.0 - y / fade) * rnd.uniform(0.4, 1.0))
        pen.ctx.arc(x, y, rnd.choice((0.6, 0.8, 1.0, 1.2)), 0, 2 * math.pi)
        pen.ctx.fill()
    stars = pen.array()
    draw.paint_mask(ctx, "spirit_glow", soft(stars, 3.0) * 0.7)
    draw.paint_mask(ctx, "white_glint", stars)


def water_streaks(rnd, cx, power, spread, slope, reach, width_div, alpha):
    """110 short level strokes on the water around x = cx, longer, wider and more scattered the
    nearer they are: the sun's glints by day, the moon's path by night. Returns the mask."""
    hz = VISTA_HORIZON
    pen = MaskPen(W, H)
    for _ in range(110):
        y = hz + 3 + rnd.random() ** power * (H - hz - 10)
        x = cx + rnd.gauss(0, spread + (y - hz) * slope)
        length = 3 + reach * (y - hz) / (H - hz)
        pen.ctx.set_source_rgba(0, 0, 0, rnd.uniform(*alpha))
        pen.ctx.set_line_width(1.0 + (y - hz) / width_div)
        pen.ctx.move_to(x - length / 2, y)
        pen.ctx.line_to(x + length / 2, y)
        pen.ctx.stroke()
    return pen.array()


def noon_light():
    light = scenery.Light(W, H)
    ys, xs = _grid()
    sx, sy = SUN
    light.glow("glow_warm", sx, sy, 260, strength=0.35)
    light.glow("gold_light", sx, sy, 70, strength=0.6, core=0.8)
    # Shafts fanning down and to the left from the sun, soft and slow.
    rnd = random.Random(94)
    shafts = MaskPen(W, H)
    for k in range(7):
        a = math.radians(118 + k * 11 + rnd.uniform(-3, 3))
        spread = math.radians(rnd.uniform(2.5, 5.0))
        reach = 1300
        shafts.ctx.set_source_rgba(0, 0, 0, rnd.uniform(0.4, 1.0))
        shafts.ctx.move_to(sx, sy)
        shafts.ctx.line_to(sx + math.cos(a - spread) * reach, sy + math.sin(a - spread) * reach)
        shafts.ctx.line_to(sx + math.cos(a + spread) * reach, sy + math.sin(a + spread) * reach)
        shafts.ctx.close_path()
        shafts.ctx.fill()
    d = np.hypot(xs - sx, ys - sy)
    fall = np.exp(-d / 520.0) * np.clip(d / 80.0, 0, 1)
    light.add(palette.mix("gold_light", "cream", 0.4), soft(shafts.array(), 10.0) * fall, 0.22)
    # Glints on the water.
    g = water_streaks(rnd, sx, power=1.8, spread=60, slope=0.5, reach=14, width_div=200.0,
                      alpha=(0.2, 0.8))
    light.add("glow_warm", soft(g, 5.0, 2.0), 0.7)
    light.add("gold_light", soft(g, 1.0), 0.4)
    for x, y, r in ((840, 340, 8), (706, 362, 6), (930, 380, 7), (620, 330, 5)):
        star = MaskPen(W, H)
        star.shape(Shape.star4(x, y, r, waist=0.22))
        light.add("white_glint", soft(star.array(), 0.6), 0.8)
    return light.surface()


def night_light():
    light = scenery.Light(W, H)
    mx, my = SUN
    light.glow("spirit_glow", mx, my, 200, strength=0.28)
    light.glow("bone", mx, my, 60, strength=0.4)
    # The moon's path on the water.
    rnd = random.Random(95)
    p = water_streaks(rnd, mx, power=1.6, spread=24, slope=0.35, reach=18, width_div=220.0,
                      alpha=(0.3, 1.0))
    light.add(palette.mix("spirit_glow", "teal_light", 0.5), soft(p, 4.0, 2.0), 0.6)
    light.add("bone", soft(p, 1.0), 0.35)
    # Fireflies: over the reeds at the edges, along the shore and in the trees.
    placed = 0
    while placed < 44:
        x = rnd.uniform(8, W - 8)
        y = rnd.uniform(120, 740)
        edge = min(x, W - x) < 120
        shore = abs(y - VISTA_HORIZON) < 70
        if not (edge or shore):
            continue
        placed += 1
        size = rnd.uniform(4, 10)
        colour = rnd.choice(("gold_light", "gold_light", "glow_warm", "moss_light"))
        light.glow(colour, x, y, size * 2.4, strength=rnd.uniform(0.15, 0.28))
        light.glow(colour, x, y, size * 0.7, strength=rnd.uniform(0.5, 0.8), core=0.9)
    return light.surface()


# ---------------------------------------------------------------------------------------------
# The title's twilight marsh

TITLE_SKY = [
    (0.00, palette.mix("dusk_sky", "teal", 0.4)),
    (0.18, palette.mix("dusk_sky", "haze", 0.3)),
    (0.34, palette.mix("dusk_sky", "dusk_rose", 0.45)),
    (0.46, palette.mix("dusk_rose", "peach", 0.55)),
    (0.55, palette.mix("peach", "peach_light", 0.5)),
    (HORIZON / float(H) - 0.01, palette.mix("peach_light", "gold_light", 0.5)),
    (HORIZON / float(H), "gold_light"),
    (1.00, palette.mix("peach", "dusk_rose", 0.5)),
]
GLOW_X = 560.0  # where the sun went down
STONE = (190.0, 652.0)  # the mossy stone the heroes rest on (top middle)


def _title_far():
    """The far shore's masks and colours, farthest first."""
    pieces = []
    pen = MaskPen(W, H)
    pen.shape(fields._hills(101, HORIZON - 26, 6, 260, bumps=((140, 36, 150), (700, 20, 160),
                                                               (960, 40, 120))))
    pieces.append((pen.array(), palette.mix(palette.mix("haze", "dusk_rose", 0.45), "peach",
                                            0.3), 0.0))
    pen = MaskPen(W, H)
    pen.shape(fields._hills(102, HORIZON - 10, 4, 180, bumps=((320, 20, 120),
                                                               (860, 26, 150))))
    for x0, x1, h, seed in ((380, 520, 9, 103), (620, 760, 8, 104)):
        fields.reed_bed(pen, x0, x1, HORIZON - 12, h, 0.9, seed, width=1.0)
    pieces.append((pen.array(), palette.mix("dusk_sky", "haze", 0.5), 0.4))
    pen = MaskPen(W, H)
    pen.shape(fields._hills(105, HORIZON - 2, 2.0, 120, bumps=((90, 8, 160), (930, 10, 150))))
    for x0, x1, h, seed in ((0, 260, 28, 106), (300, 420, 12, 107), (700, 780, 10, 108),
                            (820, 1024, 30, 109)):
        fields.reed_bed(pen, x0, x1, HORIZON, h, 1.1, seed, width=1.5)
    fields.gnarled_tree(pen, 120, HORIZON, 190, 0.05, 110)
    fields.gnarled_tree(pen, 918, HORIZON, 150, -0.05, 111, leaves=0.5)
    pieces.append((pen.array(), palette.mix("dusk_violet", "dusk_sky", 0.45), 0.8))
    return pieces


def _mossy_stone(ctx, cx, top, seed):
    """A big rounded stone in the shallows with a cushion of moss on top. Returns the
    y of its top at cx."""
    rnd = random.Random(seed)
    pts = []
    n = 60
    for k in range(n):
        a = 2 * math.pi * k / n
        wob = 1 + 0.04 * math.sin(3 * a + 1) + 0.03 * math.sin(5 * a + 2) + \
            rnd.uniform(-0.01, 0.01)
        pts.append((cx + math.cos(a) * 168 * wob, top + 92 + math.sin(a) * 92 * wob *
                    (0.85 if math.sin(a) < 0 else 1.2)))
    stone = Shape.polygon(pts)
    stone_top = palette.mix("bone_lip", "haze", 0.35)
    stone_low = palette.mix("ink_faint", "dusk_violet", 0.6)
    m = draw.paint(ctx, stone, Look(fill=[(0, stone_top), (0.5, palette.mix(stone_top,
                                                                             stone_low, 0.5)),
                                          (1, stone_low)], outline_width=3.5,
                                    highlight=palette.mix("bone", "peach_light", 0.5),
                                    highlight_offset=(1.5, 2.5)))
    # The moss cushion, lumpy along its lower edge.
    moss = MaskPen(W, H)
    moss.ctx.save()
    moss.ctx.translate(cx - 6, top + 30)
    moss.ctx.scale(150, 40)
    moss.ctx.arc(0, 0, 1, 0, 2 * math.pi)
    moss.ctx.restore()
    moss.ctx.fill()
    for _ in range(30):
        a = rnd.uniform(0.1, math.pi - 0.1)
        x, y = cx - 6 + math.cos(a) * 146, top + 30 + math.sin(a) * 38
        moss.ctx.arc(x, y, rnd.uniform(6, 14), 0, 2 * math.pi)
        moss.ctx.fill()
    mm = moss.array() * m
    draw.paint_mask(ctx, "ink", np.clip(scenery.grow(mm, 2.0) - mm, 0, 1) * m * 0.8)
    draw.paint_mask(ctx, draw.vertical_gradient(top, top + 80, [(0, "moss_light"),
                                                                (1, "moss")]), mm)
    draw.paint_mask(ctx, palette.mix("moss_light", "gold_light", 0.4),
                    soft(scenery.rim(mm, 2, -2), 0.8) * 0.8)
    # Little flowers in the moss.
    for x, y, col in ((cx - 100, top + 24, "peach_light"), (cx + 90, top + 30, "rose"),
                      (cx - 40, top + 46, "bone"), (cx + 124, top + 44, "gold_light")):
        draw.paint(ctx, Shape.circle(x, y, 4.0), Look(fill=col, outline_width=1.4,
                                                       highlight=None))
    # Where it stands in the water: a ring of light and a dark reflection.
    ring = Shape.ellipse(cx, top + 176, 190, 20)
    rm = np.clip(draw.mask_of(ctx, ring, grow=1.5) - draw.mask_of(ctx, ring), 0, 1)
    draw.paint_mask(ctx, "peach_light", soft(rm, 1.0) * 0.5 * (1 - m))


def title_background():
    ys, xs = _grid()
    streaks = (fields._streaks(121, 90.0, 160), fields._streaks(122, 36.0, 420))
    t = np.broadcast_to(ys / H, (H, W))
    sky = scenery.ramp(TITLE_SKY, t)
    # Water: the sky mirrored, deepening to teal towards the viewer, lightly streaked.
    depth = fields._depth(ys[:, 0])[:, None]
    mirrored = np.clip(2 * HORIZON - ys, 0, H) / H
    water_sky = scenery.ramp(TITLE_SKY, np.broadcast_to(mirrored, (H, W)))
    deep = scenery.ramp([(0, palette.mix("teal", "dusk_sky", 0.4)), (0.6, "teal_dark"),
                         (1, palette.mix("teal_dark", "teal_deep", 0.5))],
                        np.broadcast_to(depth, (H, W)))
    fres = (0.25 + 0.6 * depth ** 0.7)[:, :, None]
    water = water_sky * (1 - fres) + deep * fres
    lit = np.clip((streaks[0] - 0.1) / 0.5, 0, 1)[:, :, None] * (0.25 * (1 - depth))[:, :, None]
    water = water * (1 - lit) + scenery.colour_array("peach_light")[None, None, :] * lit
    below = (ys >= HORIZON).astype(np.float32)[:, :, None]
    rgb = sky * (1 - below) + water * below
    surface = scenery.rgba_surface(rgb, np.ones((H, W), np.float32))
    ctx = widgets.context_of(surface)
    # The glow where the sun went down, and the first stars.
    d = ((xs - GLOW_X) / 520.0) ** 2 + ((ys - HORIZON) / 210.0) ** 2
    draw.paint_mask(ctx, "gold_light", np.exp(-d * 2.2) * 0.5)
    paint_stars(ctx, random.Random(123), 90, band=220.0, power=1.6, fade=240.0)
    for x, y, r in ((64, 52, 6.0), (972, 86, 7.0), (40, 250, 4.0), (996, 300, 4.5)):
        scenery.sparkle(ctx, x, y, r, alpha=0.9, glow_colour="spirit_glow")
    # Long soft clouds low over the horizon, lit from below.
    for cx, cy, length, thick, seed in ((150, 352, 360, 20, 124), (880, 330, 420, 24, 125),
                                        (520, 400, 600, 12, 126), (60, 160, 260, 14, 127),
                                        (990, 190, 240, 14, 128)):
        m = fields._cloud_mask(cx, cy, length, thick, seed)
        low = cy / float(HORIZON)
        top = palette.mix("dusk_sky", "dusk_rose", 0.3 + 0.4 * low)
        draw.paint_mask(ctx, draw.vertical_gradient(cy - thick * 1.3, cy, [
            (0, top), (1, palette.mix("dusk_rose", "peach", 0.3 + 0.5 * low))]), m * 0.9)
        draw.paint_mask(ctx, palette.mix("peach_light", "gold_light", 0.3),
                        np.clip(scenery.rim(m, 0, 8, softness=4.0) * 1.3, 0, 1) *
                        (0.3 + 0.5 * low))
    # The far shore and its reflection.
    far, fctx = draw.canvas(W, H)
    toward = np.clip(1.0 - np.abs(xs - GLOW_X) / 900.0, 0.4, 1.0)
    for i, (mask, colour, rim_strength) in enumerate(_title_far()):
        draw.paint_mask(fctx, draw.vertical_gradient(HORIZON - 190, HORIZON + 4, [
            (0, colour), (0.75, colour), (1, palette.mix(colour, "peach", 0.3))]), mask)
        if rim_strength:
            r = np.where(xs < GLOW_X, scenery.rim(mask, 2, -1), scenery.rim(mask, -2, -1))
            r = np.maximum(r, scenery.rim(mask, 0, -2) * 0.6)
            draw.paint_mask(fctx, palette.mix("peach", "gold_light", 0.4),
                            np.clip(soft(r, 0.8) * 1.6 * rim_strength * toward, 0, 1) * mask)
        band = np.exp(-((ys - HORIZON + 20 - i * 7) / (4.0 + 1.5 * i)) ** 2) * \
            (0.55 + 0.45 * scenery.smooth_noise(130 + i, W, 70.0)[None, :])
        draw.paint_mask(fctx, palette.mix("peach_light", "haze", 0.3), band * 0.3)
    ctx.set_source_surface(far, 0, 0)
    ctx.paint()
    f_rgb, f_a = scenery.surface_rgba(far)
    r_rgb, r_a = fields._reflect(f_rgb, f_a, HORIZON, streaks[1], 131, strength=0.7, fade=60.0)
    draw.paint_mask(ctx, "ink", np.zeros((H, W), np.float32))
    refl = scenery.rgba_surface(r_rgb, r_a * (ys >= HORIZON))
    ctx.set_source_surface(refl, 0, 0)
    ctx.paint()
    seam = np.exp(-((ys - HORIZON - 1.0) / 1.3) ** 2)
    draw.paint_mask(ctx, "peach_light", seam * 0.7)
    # The sunset's path on the water: soft, so the buttons over it stay easy to read.
    column = np.exp(-((xs - GLOW_X) / (60.0 + 200.0 * depth)) ** 2) * (1 - depth) ** 1.5 * \
        (ys > HORIZON)
    draw.paint_mask(ctx, "gold_light", soft(column, 4.0) * 0.3)
    # Lily pads on the left half, a few far ones further right.
    pads = [(262, 470, 26, 40, False), (420, 492, 34, 200, True), (96, 520, 44, 120, False),
            (356, 560, 50, 300, False), (620, 462, 20, 100, False), (760, 476, 24, 10, False),
            (1000, 520, 36, 250, False), (424, 748, 44, 60, True)]
    for i, (x, y, r, notch, flower) in enumerate(sorted(pads, key=lambda p: p[1])):
        fields.lily_pad(ctx, x, y, r, notch, seed=140 + i)
        if flower:
            fields.lotus(ctx, x + r * 0.15, y - r * 0.08, r * 0.4, opening=0.45, glow=0.4)
    # The mossy stone with the two heroes on it.
    cx, top = STONE
    _mossy_stone(ctx, cx, top, 150)
    tavik = story.tavik_look()[0]
    _paste(ctx, tavik, cx - 110, top - 200, scale=0.86)
    spirit = story.vorsk_frame(2)
    _paste(ctx, spirit, cx + 10, top - 290, scale=0.62, flip=True)
    # Reeds up the left edge and a wisp of them at the far right.
    pen = MaskPen(W, H)
    rnd = random.Random(151)
    heads = []
    fields._reed_cluster(pen, heads, rnd, -30, 60, H + 10, 560, 0.16, 18, 20)
    fields._reed_cluster(pen, heads, rnd, 990, 1050, H + 10, 380, -0.16, 9, 16)
    reeds = pen.array()
    draw.paint_mask(ctx, "ink", np.clip(scenery.grow(reeds, 2.0) - reeds, 0, 1) * 0.9)
    draw.paint_mask(ctx, draw.vertical_gradient(150, H, [
        (0, palette.mix("moss_dark", "dusk_sky", 0.35)), (1, palette.mix("moss_deep", "ink",
                                                                         0.2))]), reeds)
    draw.paint_mask(ctx, palette.mix("wood_dark", "dusk_violet", 0.4),
                    fields._mace_heads(heads) * reeds)
    r = np.where(xs < W / 2, scenery.rim(reeds, 2, -1), scenery.rim(reeds, -2, -1))
    draw.paint_mask(ctx, palette.mix("peach", "gold_light", 0.4), np.clip(soft(r, 0.5) * 0.8,
                                                                          0, 0.8))
    # Fireflies, mostly about the stone and the reeds.
    glow = scenery.Light(W, H)
    placed = 0
    while placed < 26:
        x, y = rnd.uniform(10, W - 10), rnd.uniform(300, H - 10)
        if not (x < 440 or (x > 980)) and rnd.random() < 0.9:
            continue
        placed += 1
        size = rnd.uniform(4, 9)
        colour = rnd.choice(("gold_light", "glow_warm", "moss_light"))
        glow.glow(colour, x, y, size * 2.4, strength=rnd.uniform(0.15, 0.28))
        glow.glow(colour, x, y, size * 0.7, strength=rnd.uniform(0.5, 0.8), core=0.9)
    ctx.save()
    ctx.set_operator(cairo.OPERATOR_ADD)
    ctx.set_source_surface(glow.surface(), 0, 0)
    ctx.paint()
    ctx.restore()
    scenery.dither(surface, 152)
    return surface


def build(out):
    out.plain("titleMenu_background", title_background())
    out.plain("stageSelectBG_noonBase", vista_base(NOON))
    out.plain("stageSelectBG_nightBase", vista_base(NIGHT))
    out.plain("stageSelectBG_noonLight", noon_light())
    out.plain("stageSelectBG_nightLight", night_light())
    out.plain("stageSelect_board", stage_board())
