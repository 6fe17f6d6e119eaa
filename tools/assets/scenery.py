"""Brushes for the big painted pictures: field layers, story scenes, effects and motes.

draw.py keeps the house treatment of single shapes (outline, fill, highlight); this module adds
what whole scenes need:

* ``MaskPen``: draw freely with cairo (fills, tapering strokes) into a coverage mask.
* ``soft``: a fast Gaussian-like blur for masks as large as the screen.
* ``shifted``, ``rim``: a mask moved by whole pixels, and the lit edge of a silhouette.
* ``Light``: an additive layer (black means nothing) that lights add up in, then written out
  as an opaque picture.
* ``rgba_surface``, ``surface_rgba``: between a surface and per-pixel colour fields
  (reflections, gradients bent by noise) worked on as arrays.
* ``ridge``, ``smooth_noise``: wandering outlines for hills, banks and clouds.
* ``blade``: a tapering leaf, the marsh's reeds and grasses.
* ``grow``: dilate a mask (ink outlines round stroked shapes).
* ``dither``: breaks up banding in long, quiet sky gradients.
* ``sparkle``: draw.sparkle's twinkle, cheap on a big picture.
* ``fade_edges``: clear a border so a picture drawn centred and rotated never shows a hard
  edge.
* ``radial``, ``ring``, ``ease_out``: what the effects and shots are painted from: the distance
  of every pixel from a centre, a band at some radius of it, and the curve things spread on.
* ``line_of_text``: a whole line of lettering as one shape, however long.

Everything is deterministic: randomness comes only from ``random.Random(seed)`` or
``numpy.random.default_rng(seed)`` with fixed seeds.
"""

import math
import random

import cairo
import numpy as np

import draw
import palette


# ---------------------------------------------------------------------------------------------
# Masks


class MaskPen:
    """A w x h coverage mask to draw into with an ordinary cairo context (``pen.ctx``).

    The context's source is opaque, so fill() and stroke() add coverage (a translucent
    source adds a fainter mark). ``array()`` hands back the coverage as float32 0..1."""

    def __init__(self, w, h):
        self.w, self.h = int(w), int(h)
        self.surface = cairo.ImageSurface(cairo.FORMAT_A8, self.w, self.h)
        self.ctx = cairo.Context(self.surface)
        self.ctx.set_line_join(cairo.LINE_JOIN_ROUND)
        self.ctx.set_line_cap(cairo.LINE_CAP_ROUND)
        self.ctx.set_source_rgba(0, 0, 0, 1)

    def shape(self, shape):
        """Fill a draw.Shape."""
        shape.emit(self.ctx)
        self.ctx.fill()

    def array(self):
        self.surface.flush()
        stride = self.surface.get_stride()
        data = np.ndarray((self.h, stride), np.uint8, self.surface.get_data())[:, :self.w]
        return data.astype(np.float32) / 255.0


def _box(a, r, axis):
    """Running mean of width 2r+1 along axis; beyond the edges the edge values carry on, so
    whatever runs off the picture stays as solid as it was at the border."""
    if r <= 0:
        return a
    n = a.shape[axis]
    pad = [(0, 0)] * a.ndim
    pad[axis] = (r + 1, r)
    c = np.cumsum(np.pad(a, pad, mode="edge").astype(np.float64), axis=axis)
    idx = [slice(None)] * a.ndim
    idx[axis] = slice(2 * r + 1, 2 * r + 1 + n)
    hi = c[tuple(idx)]
    idx[axis] = slice(0, n)
    lo = c[tuple(idx)]
    return ((hi - lo) / (2 * r + 1)).astype(np.float32)


def _box_radius(rad):
    sigma = rad / 2.0
    width = math.sqrt(4.0 * sigma * sigma + 1.0)
    return max(1, int(round((width - 1) / 2.0)))


def soft(mask, radius, radius_y=None):
    """Blur a mask (2-D, or 3-D with channels last) with three box passes, which looks like a
    Gaussian of about radius / 2 standard deviations (draw.blur's measure) but costs the same
    at any radius. radius_y blurs across rows by a different amount (streaks, mist).

    Only the part of the mask that holds anything (plus the blur's reach) is worked on."""
    radius_y = radius if radius_y is None else radius_y
    out = mask.astype(np.float32)
    reach_x = 3 * _box_radius(radius) + 1 if radius > 0 else 0
    reach_y = 3 * _box_radius(radius_y) + 1 if radius_y > 0 else 0
    filled = out if out.ndim == 2 else out.max(axis=2)
    rows = np.nonzero(filled.max(axis=1) > 0)[0]
    if len(rows) == 0:
        return out
    cols = np.nonzero(filled.max(axis=0) > 0)[0]
    h, w = filled.shape
    y0, y1 = max(0, rows[0] - reach_y), min(h, rows[-1] + 1 + reach_y)
    x0, x1 = max(0, cols[0] - reach_x), min(w, cols[-1] + 1 + reach_x)
    part = out[y0:y1, x0:x1]
    for rad, axis in ((radius, 1), (radius_y, 0)):
        if rad <= 0:
            continue
        r = _box_radius(rad)
        for _ in range(3):
            part = _box(part, r, axis)
    result = np.zeros_like(out)
    result[y0:y1, x0:x1] = part
    return result


def shifted(mask, dx, dy):
    """The mask moved by whole pixels (dx right, dy down); what moves in is empty."""
    dx, dy = int(round(dx)), int(round(dy))
    out = np.zeros_like(mask)
    h, w = mask.shape[:2]
    ys = slice(max(0, dy), min(h, h + dy)), slice(max(0, -dy), min(h, h - dy))
    xs = slice(max(0, dx), min(w, w + dx)), slice(max(0, -dx), min(w, w - dx))
    out[ys[0], xs[0]] = mask[ys[1], xs[1]]
    return out


def rim(mask, dx, dy, softness=0.0):
    """The edge of a silhouette that faces the light: parts of the mask whose neighbour
    (dx, dy) pixels towards the light lies outside it."""
    edge = np.clip(mask - shifted(mask, -dx, -dy), 0.0, 1.0)
    if softness:
        edge = soft(edge, softness) * mask
    return edge


def grow(mask, radius):
    """Dilate a mask by radius pixels with a round pen (for outlines round strokes)."""
    r = int(math.ceil(radius))
    out = mask.copy()
    for dy in range(-r, r + 1):
        for dx in range(-r, r + 1):
            d = math.hypot(dx, dy)
            if 0 < d <= radius + 0.5:
                k = min(1.0, radius + 0.5 - d)
                np.maximum(out, shifted(mask, dx, dy) * k, out=out)
    return out


def radial(size, cx, cy, sy=1.0):
    """Every pixel centre's distance from (cx, cy) in a size x size frame; sy squashes the
    distance up and down (rings lying flat on the water)."""
    ys, xs = np.mgrid[0:size, 0:size].astype(np.float32) + 0.5
    return np.hypot(xs - cx, (ys - cy) / sy)


def ring(d, radius, width):
    """A band of the given width centred on radius, over a field of distances from radial."""
    return np.clip(1.0 - np.abs(d - radius) / (width / 2.0), 0, 1)


def ease_out(t):
    """Fast at first, settling at 1 as t reaches 1 (how bursts and rings spread)."""
    return 1.0 - (1.0 - t) ** 2


def fade_edges(surface, margin):
    """Fade everything within margin pixels of the border to nothing, in place."""
    px = draw.surface_pixels(surface)
    h, w = px.shape[:2]
    ys = np.arange(h, dtype=np.float32) + 0.5
    xs = np.arange(w, dtype=np.float32) + 0.5
    ry = np.clip(np.minimum(ys, h - ys) / margin, 0, 1)
    rx = np.clip(np.minimum(xs, w - xs) / margin, 0, 1)
    k = (ry[:, None] * rx[None, :])
    k = k * k * (3 - 2 * k)
    px[:] = np.rint(px.astype(np.float32) * k[:, :, None]).astype(np.uint8)
    surface.mark_dirty()
    return surface


def sparkle(ctx, x, y, r, **kw):
    """draw.sparkle at (x, y), drawn on a small canvas of its own and laid onto ctx's
    surface, so a twinkle on a full-screen picture costs no more than one on an icon."""
    side = int(math.ceil(r * 6 + 8))
    ox, oy = int(math.floor(x - side / 2.0)), int(math.floor(y - side / 2.0))
    small, sctx = draw.canvas(side, side)
    draw.sparkle(sctx, x - ox, y - oy, r, **kw)
    ctx.save()
    ctx.identity_matrix()
    ctx.set_source_surface(small, ox, oy)
    ctx.paint()
    ctx.restore()


# ---------------------------------------------------------------------------------------------
# Colour fields


def colour_array(colour):
    """A palette colour as a float32 RGB triple 0..1."""
    return np.array(palette.rgb(colour), np.float32)


def ramp(stops, ts):
    """Colours along t: stops are (t, colour) pairs in order; ts any float array.
    Returns ts.shape + (3,) float32 RGB."""
    ts = np.asarray(ts, np.float32)
    at = np.array([s[0] for s in stops], np.float32)
    cols = np.array([palette.rgb(s[1]) for s in stops], np.float32)
    out = np.empty(ts.shape + (3,), np.float32)
    for ch in range(3):
        out[..., ch] = np.interp(ts, at, cols[:, ch])
    return out


def rgba_surface(rgb, alpha):
    """An ARGB32 surface from straight float RGB (h, w, 3) and alpha (h, w), both 0..1."""
    h, w = alpha.shape
    surface = cairo.ImageSurface(cairo.FORMAT_ARGB32, w, h)
    px = draw.surface_pixels(surface)
    a = np.clip(alpha, 0.0, 1.0)[:, :, None]
    pre = np.clip(rgb, 0.0, 1.0) * a
    px[:, :, 0] = np.rint(pre[:, :, 2] * 255)
    px[:, :, 1] = np.rint(pre[:, :, 1] * 255)
    px[:, :, 2] = np.rint(pre[:, :, 0] * 255)
    px[:, :, 3] = np.rint(a[:, :, 0] * 255)
    surface.mark_dirty()
    return surface


def surface_rgba(surface):
    """Straight float RGB (h, w, 3) and alpha (h, w) of a surface, 0..1."""
    px = draw.surface_pixels(surface).astype(np.float32) / 255.0
    a = px[:, :, 3]
    safe = np.maximum(a, 1e-6)[:, :, None]
    rgb = np.stack([px[:, :, 2], px[:, :, 1], px[:, :, 0]], axis=-1) / safe
    return np.clip(rgb, 0, 1), a


def dither(surface, seed, amount=1.0):
    """Add a whisper of fixed noise (about one level of 255) so long gradients don't band."""
    px = draw.surface_pixels(surface)
    rng = np.random.default_rng(seed)
    noise = (rng.random(px.shape[:2], dtype=np.float32) +
             rng.random(px.shape[:2], dtype=np.float32) - 1.0) * amount
    a = px[:, :, 3:4].astype(np.float32)
    v = px[:, :, :3].astype(np.float32) + noise[:, :, None] * (a / 255.0)
    px[:, :, :3] = np.clip(np.rint(np.minimum(v, a)), 0, 255).astype(np.uint8)
    surface.mark_dirty()


class Light:
    """An additive picture: black is nothing, colours add. Lights are accumulated in floats
    and rolled off gently at the top, so crowded glows bloom instead of clipping flat."""

    def __init__(self, w, h):
        self.w, self.h = w, h
        self.rgb = np.zeros((h, w, 3), np.float32)

    def add(self, colour, mask, strength=1.0):
        self.rgb += colour_array(colour)[None, None, :] * (mask * strength)[:, :, None]

    def glow(self, colour, cx, cy, radius, strength=1.0, core=0.0, core_colour="white_glint"):
        """A round soft glow (falling off like a Gaussian) with an optional bright core."""
        x0, x1 = int(max(0, cx - radius * 2.2)), int(min(self.w, cx + radius * 2.2 + 1))
        y0, y1 = int(max(0, cy - radius * 2.2)), int(min(self.h, cy + radius * 2.2 + 1))
        if x0 >= x1 or y0 >= y1:
            return
        ys = np.arange(y0, y1, dtype=np.float32)[:, None] + 0.5 - cy
        xs = np.arange(x0, x1, dtype=np.float32)[None, :] + 0.5 - cx
        d2 = (xs * xs + ys * ys) / (radius * radius)
        g = np.exp(-d2 * 2.2) * strength
        self.rgb[y0:y1, x0:x1] += colour_array(colour)[None, None, :] * g[:, :, None]
        if core > 0:
            c = np.exp(-d2 * 2.2 * 36.0) * core
            self.rgb[y0:y1, x0:x1] += colour_array(core_colour)[None, None, :] * c[:, :, None]

    def surface(self):
        v = self.rgb
        knee = 0.8
        over = np.maximum(v - knee, 0.0)
        v = np.where(v > knee, knee + (1 - knee) * (1 - np.exp(-over / (1 - knee))), v)
        return rgba_surface(v, np.ones((self.h, self.w), np.float32))


# ---------------------------------------------------------------------------------------------
# Wandering lines


def smooth_noise(seed, n, scale, octaves=3):
    """n samples of smooth 1-D noise in about -1..1; scale is the feature length in samples."""
    rnd = random.Random(seed)
    out = np.zeros(n, np.float64)
    amp, total = 1.0, 0.0
    for o in range(octaves):
        step = max(2.0, scale / (2 ** o))
        knots = [rnd.uniform(-1, 1) for _ in range(int(n / step) + 3)]
        xs = np.arange(n) / step
        i = np.floor(xs).astype(int)
        f = xs - i
        f = f * f * (3 - 2 * f)
        k = np.array(knots)
        out += amp * (k[i] * (1 - f) + k[i + 1] * f)
        total += amp
        amp *= 0.5
    return out / total


def ridge(xs, ys, bottom):
    """A closed shape under the line through (xs[i], ys[i]) down to y = bottom."""
    pts = [(float(x), float(y)) for x, y in zip(xs, ys)]
    pts = [(pts[0][0], bottom)] + pts + [(pts[-1][0], bottom)]
    return draw.Shape.polygon(pts)


# ---------------------------------------------------------------------------------------------
# Reeds


def blade(ctx, x, y, length, angle, width, bend=0.0, droop=0.0):
    """A tapering leaf from its foot (x, y): length along angle (radians, -pi/2 is straight
    up), width at the foot, bend curving it sideways (as a fraction of its length) and droop
    letting the tip hang. Adds the path to ctx."""
    dx, dy = math.cos(angle), math.sin(angle)
    nx, ny = -dy, dx
    pts = []
    steps = 14
    for i in range(steps + 1):
        t = i / steps
        off = bend * length * t * t
        px = x + dx * length * t + nx * off
        py = y + dy * length * t + ny * off + droop * length * t ** 3
        pts.append((px, py))
    left, right = [], []
    for i, (px, py) in enumerate(pts):
        t = i / steps
        if i < steps:
            tx, ty = pts[i + 1][0] - px, pts[i + 1][1] - py
        else:
            tx, ty = px - pts[i - 1][0], py - pts[i - 1][1]
        n = math.hypot(tx, ty) or 1.0
        qx, qy = -ty / n, tx / n
        half = width * 0.5 * (1 - t) ** 0.8
        left.append((px + qx * half, py + qy * half))
        right.append((px - qx * half, py - qy * half))
    ctx.move_to(*left[0])
    for p in left[1:]:
        ctx.line_to(*p)
    for p in reversed(right):
        ctx.line_to(*p)
    ctx.close_path()
    return pts[-1]


# ---------------------------------------------------------------------------------------------
# Lettering


def _glyph_at_origin(ctx, ch):
    ctx.new_path()
    ctx.move_to(0, 0)
    ctx.text_path(ch)
    return draw.Shape._from_cairo(ctx.copy_path())


def line_of_text(text, font, cap_height, x, baseline, anchor="centre", tracking=0.0,
                 squeeze=1.0):
    """A line of lettering with capitals cap_height tall on baseline, anchored at x by its
    ink like draw.caption_shape. Each glyph is outlined at the origin and then moved into
    place, so lines far wider than a scratch surface keep all their letters (cairo drops
    glyphs set down far outside it)."""
    _, ctx = draw.canvas(1, 1)
    ctx.select_font_face(font.family, font.slant, font.weight)
    size = 100.0
    ctx.set_font_size(size)
    _, hy0, _, hy1 = _glyph_at_origin(ctx, "H").extents()
    scale = cap_height / (hy1 - hy0)
    ops = []
    pen_x = 0.0
    for ch in text:
        ops.extend(_glyph_at_origin(ctx, ch).translated(pen_x, 0).ops)
        pen_x += ctx.text_extents(ch).x_advance + tracking / scale
    shape = draw.Shape(ops).scaled(scale * squeeze, scale)
    x0, _, x1, _ = shape.extents()
    dx = {"left": x - x0, "right": x - x1}.get(anchor, x - (x0 + x1) / 2.0)
    return shape.translated(dx, baseline)


def paste(ctx, surface, x, y, scale=1.0, flip=False, alpha=1.0, filter_=cairo.FILTER_GOOD):
    """Lay another surface onto ctx with its top-left at (x, y), scaled (and mirrored)."""
    ctx.save()
    ctx.translate(x, y)
    if flip:
        ctx.translate(surface.get_width() * scale, 0)
        ctx.scale(-scale, scale)
    else:
        ctx.scale(scale, scale)
    pattern = cairo.SurfacePattern(surface)
    pattern.set_filter(filter_)
    ctx.set_source(pattern)
    ctx.paint_with_alpha(alpha)
    ctx.restore()
