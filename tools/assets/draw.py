"""Shared drawing helpers for every Marrowfen picture.

The house look: flat colour, a warm dark-brown rounded outline (``ink``), one highlight, and
soft glows for anything magic. These helpers do that look so picture modules only say *what*
to draw. Everything is deterministic: no clocks, and randomness only through
``random.Random(seed)`` handed a fixed seed.

The pieces, from the bottom up:

* ``canvas(w, h)``: a transparent ARGB32 surface and a context set up for unhinted text.
* ``Shape``: a vector outline (path ops in plain floats) that can be moved, scaled, rotated,
  measured and combined; ``Shape.text`` turns DejaVu lettering into one. Picture code builds
  shapes, fits them into boxes with ``fit`` / ``fit_row``, then paints them.
* ``Look`` + ``paint``: the storybook treatment of a shape: drop shadow, glow, rounded ink
  outline, flat or gradient fill, rim highlight, optional engraving (debossed into wood).
* Masks: ``mask_of`` renders a shape's coverage as a float array; ``blur``,
  ``paint_mask`` and ``glow`` composite soft light.
* Furniture: ``wood_board``, ``bone_button`` (normal / hover / pressed), ``sparkle``,
  ``checkerboard``.
* Strips: ``glyph_cells`` lays a row of glyphs (digits, signs) out one per cell so the glyph
  sits in the first ``pitch`` pixels; ``assemble`` packs cell surfaces into a grid image.

Coordinates are pixels with (0, 0) the top-left corner of the surface; a shape painted with
``paint`` honours the context's current transform.
"""

import contextlib
import math
import random
from collections import namedtuple

import cairo
import numpy as np

import palette

# ---------------------------------------------------------------------------------------------
# Fonts and canvases

Font = namedtuple("Font", "family slant weight")

SANS = Font("DejaVu Sans", cairo.FONT_SLANT_NORMAL, cairo.FONT_WEIGHT_NORMAL)
SANS_BOLD = Font("DejaVu Sans", cairo.FONT_SLANT_NORMAL, cairo.FONT_WEIGHT_BOLD)
SANS_CONDENSED_BOLD = Font("DejaVu Sans Condensed", cairo.FONT_SLANT_NORMAL,
                           cairo.FONT_WEIGHT_BOLD)
SERIF_BOLD = Font("DejaVu Serif", cairo.FONT_SLANT_NORMAL, cairo.FONT_WEIGHT_BOLD)
SERIF_CONDENSED_BOLD = Font("DejaVu Serif Condensed", cairo.FONT_SLANT_NORMAL,
                            cairo.FONT_WEIGHT_BOLD)
MONO = Font("DejaVu Sans Mono", cairo.FONT_SLANT_NORMAL, cairo.FONT_WEIGHT_NORMAL)
MONO_BOLD = Font("DejaVu Sans Mono", cairo.FONT_SLANT_NORMAL, cairo.FONT_WEIGHT_BOLD)


def _font_options():
    # Unhinted outlines at exact sizes: the same glyph shapes at every size on every machine.
    opts = cairo.FontOptions()
    opts.set_hint_style(cairo.HINT_STYLE_NONE)
    opts.set_hint_metrics(cairo.HINT_METRICS_OFF)
    opts.set_antialias(cairo.ANTIALIAS_GRAY)
    return opts


FONT_OPTIONS = _font_options()


def canvas(width, height):
    """A transparent ARGB32 surface of the given size and a context drawing on it."""
    surface = cairo.ImageSurface(cairo.FORMAT_ARGB32, int(width), int(height))
    ctx = cairo.Context(surface)
    ctx.set_font_options(FONT_OPTIONS)
    ctx.set_line_join(cairo.LINE_JOIN_ROUND)
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    return surface, ctx


@contextlib.contextmanager
def faded(ctx, alpha):
    """A fresh layer the size of ctx's surface, laid onto ctx at `alpha` when the block ends, so
    what is painted in it fades as one piece (overlaps do not show through)."""
    target = ctx.get_target()
    layer, lctx = canvas(target.get_width(), target.get_height())
    yield lctx
    ctx.set_source_surface(layer, 0, 0)
    ctx.paint_with_alpha(alpha)


def at_alpha(surface, alpha):
    """The whole surface faded to alpha, as a new surface (the surface itself at 1 or more)."""
    if alpha >= 1.0:
        return surface
    out, ctx = canvas(surface.get_width(), surface.get_height())
    ctx.set_source_surface(surface, 0, 0)
    ctx.paint_with_alpha(max(0.0, alpha))
    return out


def set_colour(ctx, colour, alpha=1.0):
    """Use a palette colour (name or 0-255 tuple) as the source."""
    ctx.set_source_rgba(*palette.rgba(colour, alpha))


def vertical_gradient(y0, y1, stops):
    """A linear gradient from y0 (t = 0) down to y1 (t = 1); stops are (t, colour[, alpha])."""
    grad = cairo.LinearGradient(0, y0, 0, y1)
    for stop in stops:
        t, colour = stop[0], stop[1]
        alpha = stop[2] if len(stop) > 2 else 1.0
        grad.add_color_stop_rgba(t, *palette.rgba(colour, alpha))
    return grad


def radial_gradient(cx, cy, r, stops):
    """A radial gradient from the centre (t = 0) out to radius r (t = 1)."""
    grad = cairo.RadialGradient(cx, cy, 0, cx, cy, r)
    for stop in stops:
        t, colour = stop[0], stop[1]
        alpha = stop[2] if len(stop) > 2 else 1.0
        grad.add_color_stop_rgba(t, *palette.rgba(colour, alpha))
    return grad


# ---------------------------------------------------------------------------------------------
# Shapes


class Shape:
    """A closed vector outline kept as plain path ops: ('M', x, y), ('L', x, y),
    ('C', x1, y1, x2, y2, x3, y3), ('Z',), filled with the non-zero winding rule.

    ``a + b`` appends paths (holes stay holes, as in lettering); ``Shape.union(a, b)`` is
    the safe way to merge pieces that overlap."""

    def __init__(self, ops=(), parts=None):
        self.ops = list(ops)
        # A union keeps its pieces apart so overlaps never cancel whatever way they wind.
        self.parts = parts

    @classmethod
    def union(cls, *shapes):
        """The union of shapes, however each one winds (masks take the max of the parts)."""
        parts = []
        for s in shapes:
            parts.extend(s.parts if s.parts else [s])
        ops = [op for p in parts for op in p.ops]
        return cls(ops, parts)

    # --- building ----------------------------------------------------------------------------
    @classmethod
    def from_path(cls, build):
        """Record whatever path build(ctx) draws on a scratch context."""
        _, ctx = canvas(1, 1)
        ctx.new_path()
        build(ctx)
        return cls._from_cairo(ctx.copy_path())

    @classmethod
    def _from_cairo(cls, path):
        ops = []
        for kind, pts in path:
            if kind == cairo.PATH_MOVE_TO:
                ops.append(("M",) + tuple(pts))
            elif kind == cairo.PATH_LINE_TO:
                ops.append(("L",) + tuple(pts))
            elif kind == cairo.PATH_CURVE_TO:
                ops.append(("C",) + tuple(pts))
            else:
                ops.append(("Z",))
        return cls(ops)

    @classmethod
    def text(cls, text, font=SANS_BOLD, size=100.0, tracking=0.0):
        """Lettering as a shape, baseline at y = 0, starting at x = 0.

        tracking adds that many pixels (at this size) between letters."""
        _, ctx = canvas(1, 1)
        ctx.select_font_face(font.family, font.slant, font.weight)
        ctx.set_font_size(size)
        ctx.new_path()
        x = 0.0
        for ch in text:
            ctx.move_to(x, 0)
            ctx.text_path(ch)
            x += ctx.text_extents(ch).x_advance + tracking
        return cls._from_cairo(ctx.copy_path())

    @classmethod
    def rounded_rect(cls, x, y, w, h, r):
        return cls.from_path(lambda c: rounded_rect_path(c, x, y, w, h, r))

    @classmethod
    def ellipse(cls, cx, cy, rx, ry):
        def build(c):
            c.save()
            c.translate(cx, cy)
            c.scale(rx, ry)
            c.arc(0, 0, 1, 0, 2 * math.pi)
            c.restore()
            c.close_path()

        return cls.from_path(build)

    @classmethod
    def circle(cls, cx, cy, r):
        return cls.ellipse(cx, cy, r, r)

    @classmethod
    def polygon(cls, points):
        ops = [("M",) + tuple(points[0])] + [("L",) + tuple(p) for p in points[1:]] + [("Z",)]
        return cls(ops)

    @classmethod
    def star4(cls, cx, cy, r, waist=0.28):
        """A four-pointed twinkle: points at r, curved waist at r * waist."""
        ops = [("M", cx, cy - r)]
        pts = [(0, -1), (1, 0), (0, 1), (-1, 0), (0, -1)]
        for (ax, ay), (bx, by) in zip(pts, pts[1:]):
            mx, my = (ax + bx) * waist, (ay + by) * waist
            ops.append(("C", cx + mx * r, cy + my * r, cx + mx * r, cy + my * r,
                        cx + bx * r, cy + by * r))
        ops.append(("Z",))
        return cls(ops)

    # --- combining and moving ----------------------------------------------------------------
    def __add__(self, other):
        return Shape(self.ops + other.ops)

    def transformed(self, matrix):
        if self.parts:
            return Shape.union(*[p.transformed(matrix) for p in self.parts])
        out = []
        for op in self.ops:
            coords = op[1:]
            pts = []
            for i in range(0, len(coords), 2):
                pts.extend(matrix.transform_point(coords[i], coords[i + 1]))
            out.append((op[0],) + tuple(pts))
        return Shape(out)

    def translated(self, dx, dy):
        return self.transformed(cairo.Matrix(x0=dx, y0=dy))

    def scaled(self, sx, sy=None, origin=(0.0, 0.0)):
        sy = sx if sy is None else sy
        ox, oy = origin
        return self.transformed(cairo.Matrix(sx, 0, 0, sy, ox - sx * ox, oy - sy * oy))

    def rotated(self, radians, origin=(0.0, 0.0)):
        ox, oy = origin
        m = cairo.Matrix(x0=-ox, y0=-oy)
        m = m.multiply(cairo.Matrix.init_rotate(radians))
        m = m.multiply(cairo.Matrix(x0=ox, y0=oy))
        return self.transformed(m)

    # --- using -------------------------------------------------------------------------------
    def emit(self, ctx):
        """Append the outline to ctx's current path."""
        for op in self.ops:
            kind = op[0]
            if kind == "M":
                ctx.move_to(*op[1:])
            elif kind == "L":
                ctx.line_to(*op[1:])
            elif kind == "C":
                ctx.curve_to(*op[1:])
            else:
                ctx.close_path()

    def extents(self):
        """(x0, y0, x1, y1) of the filled outline."""
        _, ctx = canvas(1, 1)
        self.emit(ctx)
        return ctx.path_extents()

    def size(self):
        x0, y0, x1, y1 = self.extents()
        return x1 - x0, y1 - y0


def rounded_rect_path(ctx, x, y, w, h, r):
    """Append a rounded rectangle to ctx's path (r is clamped to fit)."""
    r = max(0.0, min(r, w / 2.0, h / 2.0))
    ctx.new_sub_path()
    ctx.arc(x + w - r, y + r, r, -math.pi / 2, 0)
    ctx.arc(x + w - r, y + h - r, r, 0, math.pi / 2)
    ctx.arc(x + r, y + h - r, r, math.pi / 2, math.pi)
    ctx.arc(x + r, y + r, r, math.pi, 3 * math.pi / 2)
    ctx.close_path()


def fit(shape, box, align=(0.5, 0.5), stretch=False, extents=None):
    """Scale and move a shape so its ink fills box = (x, y, w, h).

    Keeps the aspect ratio unless stretch is set; align places the leftover room
    (0 = left/top, 1 = right/bottom). extents overrides the shape's own measured ink."""
    x0, y0, x1, y1 = extents or shape.extents()
    bx, by, bw, bh = box
    sx, sy = bw / (x1 - x0), bh / (y1 - y0)
    if not stretch:
        sx = sy = min(sx, sy)
    w, h = (x1 - x0) * sx, (y1 - y0) * sy
    ox = bx + (bw - w) * align[0] - x0 * sx
    oy = by + (bh - h) * align[1] - y0 * sy
    return shape.transformed(cairo.Matrix(sx, 0, 0, sy, ox, oy))


# ---------------------------------------------------------------------------------------------
# Masks: coverage as float arrays, for glows, engraving and layered fills


def surface_pixels(surface):
    """The surface's pixels as a writable (h, w, 4) uint8 view in cairo's order: B, G, R, A,
    premultiplied. Call surface.mark_dirty() after writing."""
    surface.flush()
    h, stride = surface.get_height(), surface.get_stride()
    buf = np.ndarray((h, stride // 4, 4), np.uint8, surface.get_data())
    return buf[:, : surface.get_width(), :]


def mask_of(ctx, shape, offset=(0.0, 0.0), grow=0.0, grow_xy=None):
    """Coverage (0..1 float32, target-sized) of shape drawn through ctx's transform.

    offset moves it in device pixels; grow dilates it by that many pixels with a round pen
    (grow_xy = (gx, gy) for an oval pen, wider one way than the other)."""
    if shape.parts:
        masks = [mask_of(ctx, p, offset, grow, grow_xy) for p in shape.parts]
        return np.maximum.reduce(masks)
    target = ctx.get_target()
    w, h = target.get_width(), target.get_height()
    surf = cairo.ImageSurface(cairo.FORMAT_A8, w, h)
    c = cairo.Context(surf)
    c.translate(*offset)
    c.transform(ctx.get_matrix())
    shape.emit(c)
    c.set_source_rgba(0, 0, 0, 1)
    if grow_xy is None and grow > 0:
        grow_xy = (grow, grow)
    if grow_xy is not None and max(grow_xy) > 0:
        c.fill_preserve()
        gx, gy = grow_xy
        c.save()
        c.identity_matrix()
        c.translate(*offset)
        base = max(gx, gy)
        c.scale(max(gx / base, 1e-3), max(gy / base, 1e-3))
        c.set_line_width(2.0 * base)
        c.set_line_join(cairo.LINE_JOIN_ROUND)
        c.set_line_cap(cairo.LINE_CAP_ROUND)
        c.stroke()
        c.restore()
    else:
        c.fill()
    surf.flush()
    stride = surf.get_stride()
    data = np.ndarray((h, stride), np.uint8, surf.get_data())[:, :w]
    return data.astype(np.float32) / 255.0


def firm(mask, amount):
    """Steepen a coverage mask's soft edges: amount 0 leaves it, 1 nearly thresholds it."""
    if amount <= 0:
        return mask
    k = 1.0 + 5.0 * amount
    return np.clip((mask - 0.5) * k + 0.5, 0.0, 1.0).astype(np.float32)


def blur(mask, radius):
    """Gaussian blur of a float mask; radius is about two standard deviations."""
    if radius <= 0:
        return mask.copy()
    sigma = radius / 2.0
    reach = int(math.ceil(sigma * 3))
    xs = np.arange(-reach, reach + 1, dtype=np.float64)
    kernel = np.exp(-(xs * xs) / (2 * sigma * sigma))
    kernel = (kernel / kernel.sum()).astype(np.float32)
    out = mask.astype(np.float32)
    for axis in (0, 1):
        pad = [(0, 0), (0, 0)]
        pad[axis] = (reach, reach)
        padded = np.pad(out, pad)
        acc = np.zeros_like(out)
        n = out.shape[axis]
        for i, k in enumerate(kernel):
            if axis == 0:
                acc += k * padded[i:i + n, :]
            else:
                acc += k * padded[:, i:i + n]
        out = acc
    return out


def _a8_surface(mask):
    h, w = mask.shape
    stride = cairo.ImageSurface.format_stride_for_width(cairo.FORMAT_A8, w)
    buf = np.zeros((h, stride), np.uint8)
    buf[:, :w] = np.clip(np.rint(mask * 255.0), 0, 255).astype(np.uint8)
    surf = cairo.ImageSurface.create_for_data(buf, cairo.FORMAT_A8, w, h, stride)
    return surf, buf


def paint_mask(ctx, source, mask, alpha=1.0):
    """Paint source through a float mask. Both are in device pixels: source is a palette
    colour or a cairo pattern laid out on the surface's own pixel grid."""
    surf, buf = _a8_surface(np.clip(mask * alpha, 0.0, 1.0))
    ctx.save()
    ctx.identity_matrix()
    if isinstance(source, cairo.Pattern):
        ctx.set_source(source)
        ctx.mask_surface(surf, 0, 0)
    else:
        set_colour(ctx, source)
        ctx.mask_surface(surf, 0, 0)
    ctx.restore()
    del buf


def glow(ctx, shape, colour, radius, strength=1.0, grow=0.0):
    """A soft light around shape: its coverage (dilated by grow), blurred, tinted colour."""
    m = blur(mask_of(ctx, shape, grow=grow), radius)
    paint_mask(ctx, colour, np.clip(m * strength, 0.0, 1.0))


# ---------------------------------------------------------------------------------------------
# The storybook treatment of a shape


class Look:
    """How ``paint`` treats a shape. Every field has a house default; override by keyword.

    fill         palette colour, or a list of vertical gradient stops (t, colour) spanning
                 the shape's ink from top (0) to bottom (1)
    outline      outline colour; outline_width its thickness outside the fill, in pixels
    highlight    rim highlight colour on the upper-left edges (None for none);
                 highlight_offset how far the base colour is pushed down-right to reveal it
    shadow       drop shadow offset (dx, dy) in pixels or None; shadow_alpha its strength
    glow         glow colour or None; glow_radius, glow_strength; glow_span = (x0, x1)
                 fades the glow out towards those device columns (a digit's pitch)
    embolden     (gx, gy): thicken the fill by this many pixels on each side, separately
                 across and down. Squeezed lettering gets gx > gy so stems stay sturdy.
    engrave      debossed into the surface underneath: a dark inner shadow along the
                 upper-left inside edges and a pale lip below-right, instead of the outline
    crisp        0..1: firm up soft anti-aliased edges (for glyphs only a few pixels wide)
    """

    def __init__(self, **kw):
        self.fill = "cream"
        self.outline = "ink"
        self.outline_width = 2.0
        self.highlight = "white_glint"
        self.highlight_offset = (0.8, 1.0)
        self.shadow = None
        self.shadow_alpha = 0.35
        self.glow = None
        self.glow_radius = 4.0
        self.glow_strength = 1.0
        self.glow_span = None
        self.embolden = (0.0, 0.0)
        self.engrave = False
        self.engrave_depth = 2.0
        self.engrave_shadow = "ink"
        self.engrave_lip = "wood_light"
        self.crisp = 0.0
        for key, value in kw.items():
            if not hasattr(self, key):
                raise TypeError("Look has no field %r" % key)
            setattr(self, key, value)

    def but(self, **kw):
        """A copy with some fields changed."""
        other = Look()
        other.__dict__.update(self.__dict__)
        for key, value in kw.items():
            if not hasattr(other, key):
                raise TypeError("Look has no field %r" % key)
            setattr(other, key, value)
        return other


def _fill_source(ctx, shape, fill):
    if isinstance(fill, (list, tuple)) and fill and isinstance(fill[0], (list, tuple)) \
            and len(fill[0]) >= 2 and isinstance(fill[0][0], (int, float)):
        _, y0, _, y1 = shape.transformed(ctx.get_matrix()).extents()
        grad = vertical_gradient(y0, y1, fill)
        return grad
    return fill


def _pattern_for_device(ctx, source):
    # Gradients are measured in device space; hand them over with an identity transform.
    if isinstance(source, cairo.Pattern):
        return source
    pat = cairo.SolidPattern(*palette.rgba(source))
    return pat


def paint(ctx, shape, look=None, **kw):
    """Draw shape with the house treatment (see Look). Returns its fill coverage mask."""
    look = (look or Look()).but(**kw) if kw else (look or Look())
    gx, gy = look.embolden

    def cover(offset=(0.0, 0.0), grow=0.0):
        m = mask_of(ctx, shape, offset=offset, grow_xy=(gx + grow, gy + grow))
        return firm(m, look.crisp) if look.crisp else m

    fill_mask = cover()
    ow = look.outline_width if look.outline else 0.0
    outer = cover(grow=ow) if ow > 0 else fill_mask
    source = _pattern_for_device(ctx, _fill_source(ctx, shape, look.fill))

    if look.glow:
        g = blur(outer, look.glow_radius)
        if look.glow_span:
            x0, x1 = look.glow_span
            xs = np.arange(g.shape[1], dtype=np.float32) + 0.5
            ramp = np.clip(np.minimum(xs - x0, x1 - xs) / look.glow_radius, 0.0, 1.0)
            g = g * (ramp * ramp * (3 - 2 * ramp))[None, :]
        paint_mask(ctx, look.glow, np.clip(g * look.glow_strength, 0, 1))
    if look.shadow:
        shadow = cover(offset=look.shadow, grow=ow)
        paint_mask(ctx, look.outline or "ink", shadow * look.shadow_alpha)
    if ow > 0 and not look.engrave:
        paint_mask(ctx, look.outline, outer)

    if look.engrave:
        d = look.engrave_depth
        # Pale lip where the cut's lower-right wall catches the light.
        lip = cover(offset=(d * 0.6, d * 0.8))
        paint_mask(ctx, look.engrave_lip, np.clip(lip - fill_mask, 0, 1) * 0.9)
        paint_mask(ctx, source, fill_mask)
        # Inner shadow under the upper-left wall of the cut.
        inside = cover(offset=(d, d))
        wall = blur(np.clip(fill_mask - inside, 0, 1), d * 0.6)
        paint_mask(ctx, look.engrave_shadow, np.clip(wall * 0.9, 0, 1) * fill_mask)
        return fill_mask

    if look.highlight:
        ox, oy = look.highlight_offset
        shifted = cover(offset=(ox, oy))
        paint_mask(ctx, look.highlight, fill_mask)
        paint_mask(ctx, source, np.minimum(fill_mask, shifted))
    else:
        paint_mask(ctx, source, fill_mask)
    return fill_mask


# ---------------------------------------------------------------------------------------------
# Lettering


def text_shape(text, font, box, align=(0.5, 0.5), tracking=0.0, squeeze=None):
    """Lettering fitted into box = (x, y, w, h) by its ink, aspect kept.

    tracking is extra space between letters as a fraction of the font size; squeeze (0..1)
    narrows the letters to that fraction of their natural width first, for captions that
    must stay inside a tight box."""
    shape = Shape.text(text, font, 100.0, tracking * 100.0)
    if squeeze:
        shape = shape.scaled(squeeze, 1.0)
    return fit(shape, box, align)


def caption_shape(text, font, cap_height, x, baseline, anchor="left", tracking=0.0,
                  squeeze=1.0):
    """Lettering with capitals cap_height tall on baseline, anchored at x by its ink
    ('left', 'centre' or 'right'). Sizes come from the capital H, so words of one caption
    family line up whatever letters they hold."""
    probe = Shape.text("H", font, 100.0)
    _, hy0, _, hy1 = probe.extents()
    scale = cap_height / (hy1 - hy0)
    shape = Shape.text(text, font, 100.0, tracking / scale).scaled(scale * squeeze, scale)
    x0, _, x1, _ = shape.extents()
    if anchor == "left":
        dx = x - x0
    elif anchor == "right":
        dx = x - x1
    else:
        dx = x - (x0 + x1) / 2.0
    return shape.translated(dx, baseline)


# ---------------------------------------------------------------------------------------------
# Strips of glyphs (digits and friends)


def glyph_shapes(chars, font, box, ref=None, squeeze=1.0):
    """Fit glyphs into one shared box = (x, y, w, h) with one shared scale.

    The scale comes from the ref characters (default: all of chars): the widest of them
    fills the box width, the tallest ink spans its height; narrower glyphs are centred
    across. Returns one Shape per char, each already placed in cell coordinates."""
    ref = chars if ref is None else ref
    raw = {ch: Shape.text(ch, font, 100.0).scaled(squeeze, 1.0)
           for ch in sorted(set(chars) | set(ref))}
    ext = [raw[ch].extents() for ch in ref]
    max_w = max(e[2] - e[0] for e in ext)
    top = min(e[1] for e in ext)
    bottom = max(e[3] for e in ext)
    bx, by, bw, bh = box
    sx, sy = bw / max_w, bh / (bottom - top)
    out = []
    for ch in chars:
        s = raw[ch]
        x0, y0, x1, y1 = s.extents()
        # Glyphs outside ref (a '+' among digits) shrink to the box width if they must,
        # about their own middle height.
        k = min(1.0, bw / ((x1 - x0) * sx))
        gsx, gsy = sx * k, sy * k
        ox = bx + (bw - (x1 - x0) * gsx) / 2.0 - x0 * gsx
        mid = (y0 + y1) / 2.0
        oy = by + (mid - top) * sy - mid * gsy
        out.append(s.transformed(cairo.Matrix(gsx, 0, 0, gsy, ox, oy)))
    return out


def glyph_cells(shapes, cell_w, cell_h, look, pitch=None, extra=None):
    """Render one cell per shape with look; returns the cell surfaces.

    With pitch set, anything left over right of x = pitch (a glow's faint tail) is cleared,
    and a glyph whose ink strays past it raises, so the game's digit stepping never makes
    neighbours overlap. extra(ctx, index) may draw more on a cell before the glyph."""
    cells = []
    for i, shape in enumerate(shapes):
        surface, ctx = canvas(cell_w, cell_h)
        if extra:
            extra(ctx, i)
        paint(ctx, shape, look)
        if pitch is not None:
            clear_right_of(surface, pitch, strict=True)
        cells.append(surface)
    return cells


def clear_right_of(surface, x, strict=False, tolerance=24):
    """Make columns x.. transparent. strict: raise if anything there was more than faint."""
    px = surface_pixels(surface)
    spill = int(px[:, x:, 3].max()) if px.shape[1] > x else 0
    if strict and spill > tolerance:
        raise ValueError("glyph spills past x=%d (alpha %d)" % (x, spill))
    px[:, x:, :] = 0
    surface.mark_dirty()


def assemble(cells, columns, cell_w, cell_h):
    """Pack cell surfaces into one grid surface, reading order, top-left first."""
    rows = (len(cells) + columns - 1) // columns
    surface, ctx = canvas(columns * cell_w, rows * cell_h)
    for i, cell in enumerate(cells):
        x, y = (i % columns) * cell_w, (i // columns) * cell_h
        ctx.save()
        ctx.rectangle(x, y, cell_w, cell_h)
        ctx.clip()
        ctx.set_source_surface(cell, x, y)
        ctx.paint()
        ctx.restore()
    return surface


# ---------------------------------------------------------------------------------------------
# Furniture: boards, buttons, sparkles, review backdrops


def wood_board(ctx, x, y, w, h, radius=None, seed=1, tone="wood", planks=1, outline=3.0,
               pegs=True, shadow=(0.0, 4.0)):
    """A rounded wooden board: soft drop shadow, ink outline, plank seams, wavy grain, a pale
    top edge, a darker bottom edge and little pegs in the corners.

    tone picks the wood ('wood' or any palette colour; lighter and darker shades are mixed
    from it). planks > 1 splits the board horizontally. seed varies the grain."""
    rnd = random.Random(seed)
    r = min(w, h) * 0.18 if radius is None else radius
    board = Shape.rounded_rect(x, y, w, h, r)
    base = palette.get(tone)
    light = palette.mix(base, "cream", 0.35)
    dark = palette.mix(base, "ink", 0.35)
    grain = palette.mix(base, "ink", 0.22)

    if shadow:
        m = mask_of(ctx, board.translated(*shadow), grow=outline)
        paint_mask(ctx, "ink", blur(m, 4.0) * 0.45)
    paint_mask(ctx, "ink", mask_of(ctx, board, grow=outline))

    ctx.save()
    board.emit(ctx)
    ctx.clip()
    ctx.set_source(vertical_gradient(y, y + h, [(0, light), (0.18, base), (1, dark)]))
    ctx.paint()
    # Plank seams.
    plank_h = h / float(planks)
    ctx.set_line_width(max(1.0, outline * 0.5))
    for i in range(1, planks):
        py = y + plank_h * i
        set_colour(ctx, "ink", 0.55)
        ctx.move_to(x, py)
        ctx.line_to(x + w, py)
        ctx.stroke()
        set_colour(ctx, light, 0.6)
        ctx.move_to(x, py + ctx.get_line_width())
        ctx.line_to(x + w, py + ctx.get_line_width())
        ctx.stroke()
    # Grain: gentle waves along each plank.
    ctx.set_line_width(max(0.8, min(w, h) / 90.0))
    for i in range(planks):
        top = y + plank_h * i
        lines = max(2, int(plank_h / 9))
        for j in range(lines):
            gy = top + plank_h * (j + 0.5 + rnd.uniform(-0.3, 0.3)) / lines
            amp = rnd.uniform(0.6, 2.2)
            phase = rnd.uniform(0, 2 * math.pi)
            freq = rnd.uniform(1.5, 3.5) * 2 * math.pi / w
            start = x + rnd.uniform(0.05, 0.35) * w
            end = start + rnd.uniform(0.35, 0.65) * w
            steps = 24
            for k in range(steps + 1):
                gx = start + (end - start) * k / steps
                yy = gy + amp * math.sin(gx * freq + phase)
                (ctx.move_to if k == 0 else ctx.line_to)(gx, yy)
            set_colour(ctx, grain, 0.55)
            ctx.stroke()
            if rnd.random() < 0.35:
                kx, ky = rnd.uniform(x + w * 0.1, x + w * 0.9), gy
                ctx.save()
                ctx.translate(kx, ky)
                ctx.scale(1.0, 0.45)
                ctx.arc(0, 0, max(1.5, plank_h * 0.12), 0, 2 * math.pi)
                ctx.restore()
                set_colour(ctx, grain, 0.6)
                ctx.stroke()
    # Pale top edge, one highlight.
    rim = outline * 0.9
    ctx.set_line_width(rim)
    set_colour(ctx, "cream", 0.45)
    ctx.move_to(x + r, y + rim * 0.9)
    ctx.line_to(x + w - r, y + rim * 0.9)
    ctx.stroke()
    ctx.restore()

    if pegs and w > 40 and h > 30:
        pr = max(1.6, min(w, h) * 0.035)
        inset = r * 0.55 + pr
        for px, py in ((x + inset, y + inset), (x + w - inset, y + inset),
                       (x + inset, y + h - inset), (x + w - inset, y + h - inset)):
            set_colour(ctx, "ink", 0.85)
            ctx.arc(px, py, pr, 0, 2 * math.pi)
            ctx.fill()
            set_colour(ctx, light, 0.8)
            ctx.arc(px - pr * 0.3, py - pr * 0.3, pr * 0.4, 0, 2 * math.pi)
            ctx.fill()
    return board


BUTTON_STATES = ("normal", "hover", "pressed")


def bone_button(ctx, x, y, w, h, state="normal", label=None, font=SERIF_BOLD, radius=None,
                outline=2.5, label_colour="ink"):
    """A bone-white button in one of BUTTON_STATES. (x, y, w, h) is its resting box.

    normal: bone face over a darker lip. hover: the same with a warm glow around it and a
    warmer face. pressed: sunk down onto its lip, face shaded, no glow. label (optional)
    is lettered in label_colour with a pale highlight below it, centred on the face."""
    if state not in BUTTON_STATES:
        raise ValueError("button state must be one of %s" % (BUTTON_STATES,))
    lip = max(2.0, h * 0.09)
    r = h * 0.42 if radius is None else radius
    sink = lip * 0.8 if state == "pressed" else 0.0
    face = Shape.rounded_rect(x, y + sink, w, h - lip, r)
    body = Shape.rounded_rect(x, y + lip, w, h - lip, r)

    if state == "hover":
        glow(ctx, face + body, "glow_warm", radius=max(6.0, h * 0.35), strength=1.6,
             grow=outline + 1.0)
    shadow = mask_of(ctx, body.translated(0, 2.0), grow=outline)
    paint_mask(ctx, "ink", blur(shadow, 3.0) * 0.35)
    paint_mask(ctx, "ink", mask_of(ctx, face + body, grow=outline))
    paint_mask(ctx, "bone_lip", mask_of(ctx, body))

    face_top = {"normal": "bone", "hover": palette.mix("bone", "peach_light", 0.35),
                "pressed": "bone_shade"}[state]
    face_bottom = {"normal": "bone_shade", "hover": palette.mix("bone_shade", "peach", 0.25),
                   "pressed": palette.mix("bone_shade", "bone_lip", 0.4)}[state]
    fy = y + sink
    ctx.set_source(vertical_gradient(fy, fy + h - lip, [(0, face_top), (0.55, face_top),
                                                        (1, face_bottom)]))
    ctx.save()
    face.emit(ctx)
    ctx.clip()
    ctx.paint()
    if state == "pressed":
        # Pressed in: the top rim falls into shade.
        inner = blur(np.clip(mask_of(ctx, face) - mask_of(ctx, face, offset=(0, 3.0)), 0, 1),
                     2.0)
        paint_mask(ctx, "bone_lip", inner * 0.9)
    else:
        # One highlight: a soft gloss band across the upper face.
        set_colour(ctx, "white_glint", 0.75)
        rounded_rect_path(ctx, x + r * 0.5, fy + (h - lip) * 0.12, w - r, (h - lip) * 0.22,
                          (h - lip) * 0.11)
        ctx.fill()
    ctx.restore()

    if label:
        cap = (h - lip) * 0.42
        cy = fy + (h - lip) / 2.0
        text = caption_shape(label, font, cap, x + w / 2.0, cy + cap / 2.0, anchor="centre")
        tw = text.size()[0]
        if tw > w - 2 * r * 0.6:
            squeeze = (w - 2 * r * 0.6) / tw
            text = caption_shape(label, font, cap, x + w / 2.0, cy + cap / 2.0,
                                 anchor="centre", squeeze=squeeze)
        paint_mask(ctx, "white_glint", mask_of(ctx, text, offset=(0, 1.0)) * 0.8)
        paint_mask(ctx, label_colour, mask_of(ctx, text))
    return face


def sparkle(ctx, cx, cy, r, colour="white_glint", alpha=1.0, glow_colour="glow_warm"):
    """A small four-pointed twinkle with a soft halo (magic, glints)."""
    star = Shape.star4(cx, cy, r)
    if glow_colour:
        glow(ctx, Shape.circle(cx, cy, r * 0.35), glow_colour, radius=r * 0.9,
             strength=alpha * 1.2)
    paint_mask(ctx, colour, mask_of(ctx, star), alpha)


def checkerboard(ctx, x, y, w, h, size=8, light="sheet_light", dark="sheet_check"):
    """A review checkerboard so transparent parts show."""
    ctx.save()
    ctx.rectangle(x, y, w, h)
    ctx.clip()
    set_colour(ctx, light)
    ctx.paint()
    set_colour(ctx, dark)
    for j in range(int(math.ceil(h / float(size)))):
        for i in range(int(math.ceil(w / float(size)))):
            if (i + j) % 2:
                ctx.rectangle(x + i * size, y + j * size, size, size)
    ctx.fill()
    ctx.restore()
