"""The menus' widgets: every button, arrow, toggle and slider of the title screen, the stage
select and the pause menu, with their looks and widget files (see widgets.py).

Where each sits on the 1024x768 screen (its centre), for the mock-ups and for whoever moves
them:

    title        btn_titleMenu_gameStart (640, 492)  btn_titleMenu_tutorial (840, 612)
                 btn_titleMenu_exit (620, 692)
    stage select btn_stageSelectPrev (272, 260)      btn_stageSelectNext (752, 260)
                 btn_difficultySelectPrev (172, 480) btn_difficultySelectNext (428, 480)
                 tgl_switchCombiOrAlone (240, 600)   btn_startMainGame (512, 630)
    pause menu   btn_escMenu_menu_returnToGame (250, 340), ..._goBackToStageSelect and
                 ..._goBackToTitle (250, 490), ..._GameShutDown (250, 560)
                 slider_soundVol, homes (740, 600) and (740, 680)

Hover looks breathe (a loop of the warm glow swelling and a glint crossing the face), push
looks sink in over two frames and hold, unable looks are greyed and flat.
"""

import math

import draw
import formats
import icons
import palette
import scenery
import widgets
from draw import Look, Shape
from widgets import Anim, Widget

HOVER_FRAMES = 8
HOVER_TICKS = 6
PUSH_TICKS = 3


# ---------------------------------------------------------------------------------------------
# Bone buttons with content


def _button_frame(size, pad, state, content, i=0, n=1, glow=1.0, glow_radius=None,
                  glow_grow=None, radius=None, sparkles=()):
    """One frame of a bone button of size (w, h) in a frame padded by pad = (px, py).
    state: 'main', 'hover' (frame i of n), 'push' (frame i of 2) or 'unable'.
    content(ctx, (x, y, w, h) of the face, tone) draws the icon and label."""
    w, h = size
    px, py = pad
    surface, ctx = draw.canvas(w + 2 * px, h + 2 * py)
    kw = dict(radius=radius, glow_radius=glow_radius, glow_grow=glow_grow)
    if state == "hover":
        breath = widgets.breathing(i, n)
        # The glint crosses the face in the first part of the loop, then rests.
        u = i / (n * 0.5)
        face = widgets.bone_face(ctx, px, py, w, h, "hover", glow=glow * (0.8 + 0.35 * breath),
                                 shine=u if u <= 1.0 else None, **kw)
        content(ctx, face, "hover")
        for k, (sx, sy, r) in enumerate(sparkles):
            t = (i / float(n) + k * 0.5) % 1.0
            twinkle = max(0.0, math.sin(math.pi * t * 2.0)) if t < 0.5 else 0.0
            if twinkle > 0.05:
                draw.sparkle(ctx, px + sx, py + sy, r * (0.5 + 0.5 * twinkle), alpha=twinkle)
    elif state == "push":
        face = widgets.bone_face(ctx, px, py, w, h, "pressed", sink=(0.55, 1.0)[i], **kw)
        content(ctx, face, "pressed")
    else:
        face = widgets.bone_face(ctx, px, py, w, h, "normal", gloss=state != "unable", **kw)
        content(ctx, face, "normal")
    if state == "unable":
        surface = widgets.greyed(surface)
    return surface


def bone_looks(size, pad, content, glow=1.0, glow_radius=None, glow_grow=None, radius=None,
               sparkles=(), unable=False, extra_unable=None):
    """main, hover, push (and unable) looks of a bone button."""
    args = dict(glow=glow, glow_radius=glow_radius, glow_grow=glow_grow, radius=radius)
    looks = {
        "main": Anim(widgets.frames_of([_button_frame(size, pad, "main", content, **args)])),
        "hover": Anim(widgets.frames_of([
            _button_frame(size, pad, "hover", content, i, HOVER_FRAMES, sparkles=sparkles,
                          **args) for i in range(HOVER_FRAMES)]), HOVER_TICKS,
            formats.LOOP_REPEAT),
        "push": Anim(widgets.frames_of([_button_frame(size, pad, "push", content, i, **args)
                                        for i in range(2)]), PUSH_TICKS,
                     formats.LOOP_HOLD_LAST),
    }
    if unable:
        frame = _button_frame(size, pad, "unable", content, **args)
        if extra_unable:
            extra_unable(frame)
        looks["unable"] = Anim(widgets.frames_of([frame]))
    return looks


def labelled(text, cap, icon=None, icon_size=None, gap=None, label_colour="ink",
             font=draw.SERIF_BOLD, widest_share=0.8, reserve=0.0):
    """Content: an icon (icons.* function) followed by lettering, centred as a group on the
    face (less reserve pixels kept free at its right end); the pressed tone darkens the
    lettering a touch."""

    def content(ctx, face, tone):
        x, y, w, h = face
        w -= reserve
        cx, cy = x + w / 2.0, y + h / 2.0
        isz = icon_size or h * 0.62
        g = gap if gap is not None else isz * 0.25
        widest = w * widest_share - (isz + g if icon else 0)
        shape = widgets.label_shape(text, cap, 0, cy, font, widest=widest)
        tw = shape.size()[0]
        group = tw + (isz + g if icon else 0)
        left = cx - group / 2.0
        if icon:
            icon(ctx, left + isz / 2.0, cy, isz)
            left += isz + g
        x0 = shape.extents()[0]
        shape = shape.translated(left - x0, 0)
        colour = label_colour if tone != "pressed" else palette.mix(label_colour, "ink", 0.3)
        widgets.paint_label(ctx, shape, colour)

    return content


def bone_button(name, size, pad, content, hover_move=(0, -2), push_move=(0, 2),
                hover_scale=(1.04, 0.5, 0.5), **kw):
    return Widget(name, widgets.BUTTON, size, bone_looks(size, pad, content, **kw),
                  hover_move=hover_move, push_move=push_move, hover_scale=hover_scale)


# ---------------------------------------------------------------------------------------------
# The title screen

TITLE_SCALE = (1.06, 0.5, 0.5)


def title_buttons():
    buttons = [
        ("btn_titleMenu_gameStart", (300, 84), "Start", 30.0, icons.leaf_arrow),
        ("btn_titleMenu_tutorial", (260, 72), "Tutorial", 25.0, icons.book),
        ("btn_titleMenu_exit", (220, 64), "Exit", 23.0, icons.crescent),
    ]
    out = []
    for name, size, text, cap, icon in buttons:
        w, h = size
        sparkles = ((w - h * 0.3, h * 0.12, h * 0.14), (h * 0.32, h * 0.86, h * 0.1))
        out.append(bone_button(name, size, (30, 30), labelled(text, cap, icon),
                               hover_move=(0, -3), push_move=(0, 2), hover_scale=TITLE_SCALE,
                               sparkles=sparkles))
    return out


# ---------------------------------------------------------------------------------------------
# Stage select

def _arrow_shape(cx, cy, w, h, direction):
    """A chunky rounded arrowhead pointing right (direction 1) or left (-1)."""
    tip = (cx + direction * w * 0.5, cy)
    back_top = (cx - direction * w * 0.5, cy - h * 0.5)
    back_bottom = (cx - direction * w * 0.5, cy + h * 0.5)
    notch = (cx - direction * w * 0.22, cy)
    shape = Shape.polygon([back_top, tip, back_bottom, notch])
    return shape


def arrow_content(direction, arrow_w, arrow_h, fill=None, rounding=None):
    fill = fill or [(0, "teal_light"), (0.5, "teal"), (1, "teal_dark")]

    def content(ctx, face, tone):
        x, y, w, h = face
        cx, cy = x + w / 2.0 + direction * w * 0.04, y + h / 2.0
        shape = _arrow_shape(cx, cy, arrow_w, arrow_h, direction)
        r = rounding if rounding is not None else arrow_w * 0.1
        look = Look(fill=fill, outline_width=max(2.0, arrow_w * 0.09),
                    highlight=palette.mix("teal_light", "white_glint", 0.5),
                    highlight_offset=(arrow_w * 0.04, arrow_w * 0.05), embolden=(r, r))
        draw.paint(ctx, shape, look)

    return content


def arrow_button(name, size, pad, direction, arrow_w, arrow_h, hover_scale=(1.08, 0.5, 0.5)):
    w, h = size
    return Widget(name, widgets.BUTTON, size,
                  bone_looks(size, pad, arrow_content(direction, arrow_w, arrow_h),
                             radius=w * 0.5, glow_radius=max(8.0, w * 0.3), unable=True),
                  hover_move=(direction * 2, 0), push_move=(direction, 1),
                  hover_scale=hover_scale)


def _toggle_content(on, reserve=0.0):
    if on:
        def icon(ctx, cx, cy, s):
            icons.vorsk_head(ctx, cx, cy, s * 0.95)
        return labelled("Alone", 20.0, icon, icon_size=34.0)

    def pair(ctx, cx, cy, s):
        icons.tavik_head(ctx, cx - s * 0.3, cy + s * 0.04, s * 0.82)
        icons.vorsk_head(ctx, cx + s * 0.36, cy - s * 0.02, s * 0.72)

    return labelled("Together", 20.0, pair, icon_size=38.0, gap=18.0, reserve=reserve)


def mode_toggle():
    size, pad = (220, 56), (16, 16)
    main = _button_frame(size, pad, "main", _toggle_content(False))
    on = _button_frame(size, pad, "main", _toggle_content(True))
    unable = _button_frame(size, pad, "unable", _toggle_content(False, reserve=30.0))
    # Locked: a brass padlock at the button's right end, in full colour.
    ctx = widgets.context_of(unable)
    icons.padlock(ctx, pad[0] + size[0] - 28, pad[1] + size[1] * 0.46, 30.0)
    looks = {"main": Anim(widgets.frames_of([main])), "on": Anim(widgets.frames_of([on])),
             "unable": Anim(widgets.frames_of([unable]))}
    return Widget("tgl_switchCombiOrAlone", widgets.TOGGLE, size, looks, hover_move=(0, -2),
                  push_move=(0, 2), hover_scale=(1.04, 0.5, 0.5))


def stage_select_widgets():
    out = [
        arrow_button("btn_stageSelectNext", (72, 96), (24, 24), 1, 32, 40),
        arrow_button("btn_stageSelectPrev", (72, 96), (24, 24), -1, 32, 40),
        arrow_button("btn_difficultySelectNext", (48, 56), (14, 14), 1, 20, 24,
                     hover_scale=(1.1, 0.5, 0.5)),
        arrow_button("btn_difficultySelectPrev", (48, 56), (14, 14), -1, 20, 24,
                     hover_scale=(1.1, 0.5, 0.5)),
        mode_toggle(),
    ]
    w, h = 280, 88
    sparkles = ((w - 34, 10, 12), (30, h - 10, 9))
    out.append(bone_button("btn_startMainGame", (w, h), (36, 36),
                           labelled("Start!", 32.0, icons.leaf_arrow), glow=1.35,
                           glow_radius=34.0, glow_grow=6.0, hover_move=(0, -3),
                           push_move=(0, 2), hover_scale=(1.06, 0.5, 0.5),
                           sparkles=sparkles))
    return out


# ---------------------------------------------------------------------------------------------
# The pause menu

PAUSE_SIZE = (316, 53)
PAUSE_PAD = (14, 6)


def pause_buttons():
    buttons = [
        ("btn_escMenu_menu_returnToGame", "Back to the game", icons.leaf_arrow),
        ("btn_escMenu_menu_goBackToStageSelect", "Stage select", icons.signpost),
        ("btn_escMenu_menu_goBackToTitle", "Title screen", icons.cottage),
        ("btn_escMenu_menu_GameShutDown", "Quit the game", icons.crescent),
    ]
    out = []
    for name, text, icon in buttons:
        content = _pause_content(text, icon)
        looks = bone_looks(PAUSE_SIZE, PAUSE_PAD, content, glow=0.9, glow_radius=7.0,
                           glow_grow=2.0)
        out.append(Widget(name, widgets.BUTTON, (320, 60), looks, hover_move=(0, -2),
                          push_move=(0, 2), hover_scale=(1.03, 0.5, 0.5)))
    return out


def _pause_content(text, icon):
    """Icon at the left end of the face, lettering centred in what is left."""

    def content(ctx, face, tone):
        x, y, w, h = face
        cy = y + h / 2.0
        isz = h * 0.72
        icon(ctx, x + 16 + isz / 2.0, cy, isz)
        left = x + 16 + isz + 10
        shape = widgets.label_shape(text, 17.0, (left + x + w - 18) / 2.0, cy,
                                    widest=x + w - 18 - left)
        colour = "ink" if tone != "pressed" else palette.mix("ink", "ink_soft", 0.3)
        widgets.paint_label(ctx, shape, colour)

    return content


# The volume slider: a wooden groove the knob runs along, RANGE pixels from end to end.
SLIDER_RANGE = 200
BAND_SIZE = (240, 32)
KNOB_SIZE = (34, 44)
KNOB_PAD = (12, 12)


def slider_band():
    w, h = BAND_SIZE
    surface, ctx = draw.canvas(w, h)
    cx, cy = w / 2.0, h / 2.0
    half = SLIDER_RANGE / 2.0 + 10
    groove = Shape.rounded_rect(cx - half, cy - 5, 2 * half, 10, 5)
    # Tick marks every tenth of the range, taller at the ends and the middle.
    ticks = []
    for k in range(11):
        x = cx - SLIDER_RANGE / 2.0 + k * SLIDER_RANGE / 10.0
        tall = 4.0 if k in (0, 5, 10) else 2.5
        ticks.append(Shape.rounded_rect(x - 1.1, cy - 8 - tall, 2.2, tall + 2, 1.1))
        ticks.append(Shape.rounded_rect(x - 1.1, cy + 6, 2.2, tall + 2, 1.1))
    draw.paint(ctx, Shape.union(*ticks), Look(fill="bone_shade", outline_width=1.2,
                                               highlight=None))
    draw.paint(ctx, groove, Look(fill=[(0, palette.mix("wood_dark", "ink", 0.5)),
                                       (1, "wood_dark")], outline_width=2.0, highlight=None))
    # The groove's lower lip catches the light.
    m = draw.mask_of(ctx, groove)
    draw.paint_mask(ctx, "wood_light", scenery.rim(m, 0, 2) * 0.8)
    # A warm thread of light along the first half, hinting the level fills from the left.
    return surface


def slider_knob(state, i=0, n=1):
    w, h = KNOB_SIZE
    px, py = KNOB_PAD
    surface, ctx = draw.canvas(w + 2 * px, h + 2 * py)
    sink = {"main": 0.0, "hover": 0.0, "push": 1.0, "unable": 0.0}[state]
    tone = {"main": "normal", "hover": "hover", "push": "pressed", "unable": "normal"}[state]
    glow = 0.9 + 0.4 * widgets.breathing(i, n) if state == "hover" else 0.0
    face = widgets.bone_face(ctx, px, py, w, h, tone, sink=sink, glow=glow, glow_radius=10.0,
                             glow_grow=2.0, radius=12.0, gloss=state != "unable")
    x, y, fw, fh = face
    # Three grip grooves across the knob and a little peach gem at its heart.
    ctx.save()
    ctx.set_line_width(2.0)
    for k in (-1, 1):
        draw.set_colour(ctx, "bone_lip")
        ctx.move_to(x + 10, y + fh / 2.0 + k * 8)
        ctx.line_to(x + fw - 10, y + fh / 2.0 + k * 8)
        ctx.stroke()
    ctx.restore()
    gem = Shape.circle(x + fw / 2.0, y + fh / 2.0, 5.0)
    draw.paint(ctx, gem, Look(fill=[(0, "peach_light"), (1, "rose")], outline_width=1.6,
                              highlight="white_glint", highlight_offset=(0.8, 1.0),
                              glow="glow_warm" if state == "hover" else None,
                              glow_radius=5.0))
    if state == "unable":
        surface = widgets.greyed(surface)
    return surface


def volume_slider():
    band = slider_band()
    looks = {
        "main": Anim(widgets.frames_of([slider_knob("main")])),
        "hover": Anim(widgets.frames_of([slider_knob("hover", i, HOVER_FRAMES)
                                         for i in range(HOVER_FRAMES)]), HOVER_TICKS,
                      formats.LOOP_REPEAT),
        "push": Anim(widgets.frames_of([slider_knob("push")])),
        "unable": Anim(widgets.frames_of([slider_knob("unable")])),
        "band": Anim(widgets.frames_of([band], 2.0)),
        "bandUnable": Anim(widgets.frames_of([widgets.greyed(band)], 2.0)),
    }
    return Widget("slider_soundVol", widgets.SLIDER, KNOB_SIZE, looks, hover_move=None,
                  push_move=None, hover_scale=(1.1, 0.5, 0.5), band_range=SLIDER_RANGE)


def all_widgets():
    return title_buttons() + stage_select_widgets() + pause_buttons() + [volume_slider()]


def build(out):
    for widget in all_widgets():
        widgets.write(out, widget)
