"""Widget files and the looks of the menus' buttons, toggles and sliders.

A widget file (data/clickableUI/NAME.txt) tells the game what kind of widget NAME is, how big
its hit box is, how it moves and grows under the pointer and which animations are its looks.
``Widget`` holds all of that; ``write`` writes the looks through a formats.Output and then the
widget file, so the file always names looks that exist and hit boxes that match them.

Every look is an animation drawn centred on the widget's position, so each frame keeps its
glow inside the frame and fades to nothing before the border (``frames_of`` sees to it).

The painters here draw the house's bone button in every state the menus need: resting, hovered
(with a warm glow that can breathe), pressed part or all of the way, and greyed out for a
widget that cannot be used. Content (an icon, a label) is drawn by a callback onto the face,
wherever the state puts it.
"""

import math
import os

import cairo
import numpy as np

import draw
import formats
import palette
import scenery
from draw import Shape

WIDGET_DIR = os.path.join("data", "clickableUI")

BUTTON, TOGGLE, SLIDER, INERT = 1, 5, 10, 15

# Look names end in these; each belongs under this tag of the widget file.
LOOK_TAGS = [
    ("main", "#ANIGRAPHIC_MAINCLICK"),
    ("unable", "#ANIGRAPHIC_MAINCLICK_UNABLE"),
    ("hover", "#ANIGRAPHIC_MAINCLICK_HOVER"),
    ("push", "#ANIGRAPHIC_MAINCLICK_PUSH"),
    ("on", "#ANIGRAPHIC_MAINCLICK_TOGGLEON"),
    ("band", "#ANIGRAPHIC_SLIDERBAND"),
    ("bandUnable", "#ANIGRAPHIC_SLIDERBAND_UNABLE"),
]
LOOK_SUFFIXES = [suffix for suffix, _tag in LOOK_TAGS]


class Anim:
    """One look: its frames (surfaces of one size), ticks per frame and loop mode."""

    def __init__(self, frames, ticks=60, loop=formats.LOOP_HOLD_LAST):
        self.frames = list(frames)
        self.ticks = ticks
        self.loop = loop

    @property
    def size(self):
        return self.frames[0].get_width(), self.frames[0].get_height()


class Widget:
    """A clickable widget: kind, hit box (w, h) centred on its position, optional moves and
    hover growth, a slider's band range, and its looks by suffix ('main', 'hover', ...)."""

    def __init__(self, name, kind, hit, looks, hover_move=None, push_move=None,
                 hover_scale=None, band_range=None):
        formats.check_name(name)
        if "main" not in looks:
            raise ValueError("%s: a widget needs a main look" % name)
        unknown = set(looks) - set(LOOK_SUFFIXES)
        if unknown:
            raise ValueError("%s: unknown looks %s" % (name, sorted(unknown)))
        if kind == SLIDER and (band_range is None or "band" not in looks):
            raise ValueError("%s: a slider needs a band look and a range" % name)
        if kind == TOGGLE and "on" not in looks:
            raise ValueError("%s: a toggle needs an 'on' look" % name)
        self.name = name
        self.kind = kind
        self.hit = hit
        self.looks = looks
        self.hover_move = hover_move
        self.push_move = push_move
        self.hover_scale = hover_scale  # (scale, rate, factor)
        self.band_range = band_range

    def look_name(self, suffix):
        return "%s_%s" % (self.name, suffix)


def _number(v):
    if isinstance(v, int):
        return "%d" % v
    return ("%.3f" % v).rstrip("0").rstrip(".")


def widget_text(widget):
    """The bytes of a widget file: ASCII, CR LF after every line, tags in a fixed order."""
    lines = ["#DATA", "KIND = %d" % widget.kind, "HIT WIDTH = %d" % widget.hit[0],
             "HIT HEIGHT = %d" % widget.hit[1]]
    if widget.hover_move is not None:
        lines += ["#HOVER_MOVE_DIST_DATA", "X = %d" % widget.hover_move[0],
                  "Y = %d" % widget.hover_move[1]]
    if widget.push_move is not None:
        lines += ["#PUSH_MOVE_DIST_DATA", "X = %d" % widget.push_move[0],
                  "Y = %d" % widget.push_move[1]]
    if widget.hover_scale is not None:
        scale, rate, factor = widget.hover_scale
        lines += ["#GRAPHIC_HOVER_EXTEND_RATE_DATA", "SCALE = " + _number(scale),
                  "RATE = " + _number(rate), "FACTOR = " + _number(factor)]
    if widget.band_range is not None:
        lines += ["#SLIDER_BAND_RANGE", "RANGE = %d" % widget.band_range]
    for suffix, tag in LOOK_TAGS:
        if suffix in widget.looks:
            lines += [tag, widget.look_name(suffix)]
    return ("\r\n".join(lines) + "\r\n").encode("ascii")


def parse_widget(data):
    """Read a widget file the way the game does: each tag is looked for from the top, its
    values are the lines right after it (after the last '='), a look is a whole line.
    Returns {tag: [values]} for the tags present."""
    text = data.decode("ascii")
    if not text.endswith("\r\n") or "\n" in text.replace("\r\n", ""):
        raise ValueError("every line must end with CR LF")
    lines = text[:-2].split("\r\n")
    counts = {"#DATA": 3, "#HOVER_MOVE_DIST_DATA": 2, "#PUSH_MOVE_DIST_DATA": 2,
              "#GRAPHIC_HOVER_EXTEND_RATE_DATA": 3, "#SLIDER_BAND_RANGE": 1}
    counts.update({tag: 1 for _suffix, tag in LOOK_TAGS})
    found = {}
    for tag, n in counts.items():
        if tag not in lines:
            continue
        at = lines.index(tag)
        values = lines[at + 1:at + 1 + n]
        if len(values) < n or any(v.startswith("#") for v in values):
            raise ValueError("%s: expected %d value lines" % (tag, n))
        if tag.startswith("#ANIGRAPHIC"):
            found[tag] = values
        else:
            found[tag] = [float(v.rsplit("=", 1)[1]) for v in values]
    if "#DATA" not in found:
        raise ValueError("no #DATA block")
    return found


def write(out, widget):
    """Write the widget's looks (animations) and its widget file through out."""
    for suffix in LOOK_SUFFIXES:
        if suffix not in widget.looks:
            continue
        anim = widget.looks[suffix]
        fw, fh = anim.size
        for f in anim.frames:
            if (f.get_width(), f.get_height()) != (fw, fh):
                raise ValueError("%s: frames of one look must share a size" %
                                 widget.look_name(suffix))
        n = len(anim.frames)
        out.animation(widget.look_name(suffix), draw.assemble(anim.frames, n, fw, fh), n, n, 1,
                      fw, fh, anim.ticks, anim.loop)
    path = os.path.join(out.root, WIDGET_DIR, widget.name + ".txt")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(widget_text(widget))
    out.written.append(os.path.relpath(path, out.root))


# ---------------------------------------------------------------------------------------------
# Painting buttons

def context_of(surface):
    """A house-style context drawing on an existing surface."""
    ctx = cairo.Context(surface)
    ctx.set_font_options(draw.FONT_OPTIONS)
    ctx.set_line_join(cairo.LINE_JOIN_ROUND)
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    return ctx


def clear_border(surface, width=1):
    """Make the outermost pixels of a picture fully transparent."""
    px = draw.surface_pixels(surface)
    px[:width] = 0
    px[-width:] = 0
    px[:, :width] = 0
    px[:, -width:] = 0
    surface.mark_dirty()
    return surface


def faded(surface, margin=3.0):
    """Fade a picture drawn centred (and perhaps turned or scaled) to nothing at its border,
    so it never shows an edge."""
    return clear_border(scenery.fade_edges(surface, margin))


def frames_of(surfaces, margin=3.0):
    """Looks are drawn centred (and scaled): every frame fades out before its border."""
    for s in surfaces:
        faded(s, margin)
    return surfaces


FACE_TONES = {
    # tone: (top of the face, bottom of the face)
    "normal": ("bone", "bone_shade"),
    "hover": (palette.mix("bone", "peach_light", 0.35),
              palette.mix("bone_shade", "peach", 0.25)),
    "pressed": ("bone_shade", palette.mix("bone_shade", "bone_lip", 0.4)),
}


def bone_face(ctx, x, y, w, h, tone="normal", sink=0.0, glow=0.0, glow_radius=None,
              glow_grow=None, radius=None, outline=2.5, gloss=True, shine=None):
    """The house bone button in its resting box (x, y, w, h), like draw.bone_button but with
    the in-between states the looks animate: sink 0..1 presses the face down onto its lip,
    glow scales the warm hover glow, shine = u (0..1 across the face) runs a soft glint
    band over it. Returns the face's box (x, y, w, h) where content belongs."""
    lip = max(2.0, h * 0.09)
    r = h * 0.42 if radius is None else radius
    s = lip * 0.8 * sink
    face = Shape.rounded_rect(x, y + s, w, h - lip, r)
    body = Shape.rounded_rect(x, y + lip, w, h - lip, r)
    if glow > 0:
        gr = max(6.0, h * 0.35) if glow_radius is None else glow_radius
        gg = outline + 1.0 if glow_grow is None else glow_grow
        draw.glow(ctx, face + body, "glow_warm", radius=gr, strength=1.6 * glow, grow=gg)
    shadow = draw.mask_of(ctx, body.translated(0, 2.0), grow=outline)
    draw.paint_mask(ctx, "ink", draw.blur(shadow, 3.0) * 0.35)
    draw.paint_mask(ctx, "ink", draw.mask_of(ctx, face + body, grow=outline))
    draw.paint_mask(ctx, "bone_lip", draw.mask_of(ctx, body))
    top, bottom = FACE_TONES[tone]
    fy = y + s
    fh = h - lip
    face_m = draw.mask_of(ctx, face)
    draw.paint_mask(ctx, draw.vertical_gradient(fy, fy + fh, [(0, top), (0.55, top),
                                                              (1, bottom)]), face_m)
    if sink > 0:
        # Pressed in: the top rim falls into shade.
        inner = draw.blur(np.clip(face_m - draw.mask_of(ctx, face, offset=(0, 3.0 * sink)),
                                  0, 1), 2.0)
        draw.paint_mask(ctx, "bone_lip", inner * 0.9)
    elif gloss:
        # One highlight: a soft gloss band across the upper face.
        band = Shape.rounded_rect(x + r * 0.5, fy + fh * 0.12, w - r, fh * 0.22, fh * 0.11)
        draw.paint_mask(ctx, "white_glint", draw.mask_of(ctx, band) * 0.75)
    if shine is not None:
        sx = x - w * 0.2 + w * 1.4 * shine
        slant = fh * 0.5
        band = Shape.polygon([(sx - 6, fy - 2), (sx + 10, fy - 2), (sx + 10 - slant, fy + fh + 2),
                              (sx - 6 - slant, fy + fh + 2)])
        draw.paint_mask(ctx, "white_glint", draw.blur(draw.mask_of(ctx, band), 3.0) * face_m *
                        0.55)
    return (x, fy, w, fh)


def label_shape(text, cap, cx, cy, font=draw.SERIF_BOLD, widest=None, tracking=0.0):
    """Lettering with capitals cap tall, centred on (cx, cy) by its capitals; squeezed if it
    would run wider than widest."""
    shape = scenery.line_of_text(text, font, cap, cx, cy + cap / 2.0, tracking=tracking)
    if widest is not None and shape.size()[0] > widest:
        shape = scenery.line_of_text(text, font, cap, cx, cy + cap / 2.0, tracking=tracking,
                                     squeeze=widest / shape.size()[0])
    return shape


def paint_label(ctx, shape, colour="ink", under="white_glint"):
    """A button's lettering: ink, with a pale line under it as if cut into the bone."""
    draw.paint_mask(ctx, under, draw.mask_of(ctx, shape, offset=(0, 1.0)) * 0.8)
    draw.paint_mask(ctx, colour, draw.mask_of(ctx, shape))


def greyed(surface, alpha=0.92):
    """A look greyed out: every colour mapped by its lightness onto a muted ramp of dusky
    greys, slightly see-through. Flat and quiet, it reads as 'not now'."""
    rgb, a = scenery.surface_rgba(surface)
    lum = rgb[:, :, 0] * 0.3 + rgb[:, :, 1] * 0.55 + rgb[:, :, 2] * 0.15
    ramp = scenery.ramp([(0.0, palette.mix("ink", "dusk_violet", 0.35)),
                         (0.35, palette.mix("ink_soft", "dusk_sky", 0.5)),
                         (0.75, palette.mix("haze", "bone_shade", 0.45)),
                         (1.0, palette.mix("bone_shade", "haze", 0.25))], lum)
    return scenery.rgba_surface(ramp, a * alpha)


def breathing(i, n):
    """0..1 and back once over n frames, starting from the middle (a seamless loop)."""
    return 0.5 - 0.5 * math.cos(2 * math.pi * (i + 0.5) / n)
