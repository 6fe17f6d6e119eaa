"""The one palette of Marrowfen: every colour in every generated picture comes from here.

A storybook marsh at dusk: soft cream, moss, teal and peach, outlined in warm dark brown.
Colours are named by what they are (``moss``, ``bone``), never by where they are used, so a
new picture reaches for an existing name before it invents a shade. Shades in between come
from ``mix`` of two named colours, not from new literals in picture modules.

Colours are stored as 0-255 RGB tuples; ``rgb``/``rgba`` hand cairo its 0.0-1.0 floats.
"""

COLOURS = {
    # Outlines and ink: the warm dark brown that rims every shape.
    "ink": (59, 36, 24),
    "ink_soft": (104, 70, 48),  # inner detail lines, engraved shadows
    "ink_faint": (150, 112, 84),  # grain, faint seams
    # Creams and bone: lettering, buttons, the spoon.
    "bone": (252, 246, 232),
    "bone_shade": (229, 214, 186),
    "bone_lip": (196, 172, 136),
    "cream": (246, 229, 190),
    "cream_shade": (224, 196, 146),
    "white_glint": (255, 253, 244),
    # Moss greens.
    "moss_light": (176, 200, 116),
    "moss": (116, 148, 74),
    "moss_dark": (74, 102, 54),
    "moss_deep": (46, 66, 40),
    # Marsh water teals.
    "teal_light": (136, 212, 196),
    "teal": (64, 152, 146),
    "teal_dark": (38, 100, 104),
    "teal_deep": (28, 62, 68),
    # Peach, rose and gold: warmth, love, rewards, hover glows.
    "peach_light": (255, 214, 176),
    "peach": (246, 168, 124),
    "rose": (226, 112, 124),
    "rose_dark": (168, 70, 92),
    "gold_light": (255, 232, 156),
    "gold": (242, 190, 84),
    "amber": (214, 134, 58),
    "glow_warm": (255, 206, 140),
    # Wood for boards and frames.
    "wood_light": (204, 150, 96),
    "wood": (168, 112, 66),
    "wood_dark": (126, 80, 46),
    "wood_grain": (142, 92, 52),
    # Dusk sky and deep marsh: backdrops, silhouettes.
    "dusk_sky": (92, 82, 120),
    "dusk_violet": (62, 52, 86),
    "dusk_deep": (36, 32, 52),
    "dusk_rose": (190, 122, 140),  # the dusty rose band of a dusk sky
    "haze": (176, 164, 196),  # far hills fading into the evening air
    "spirit": (238, 248, 240),  # vorsk's pale body
    "spirit_glow": (214, 244, 226),
    # What the marsh creatures spit and lob: cold and sickly beside the heroes' warm shots.
    "bile": (196, 212, 86),  # a beetle's glob, yellow-green
    "bile_dark": (112, 128, 40),
    "chill_violet": (164, 148, 232),  # an eel's water bolt, cold violet-blue
    "chill_deep": (84, 70, 150),
    # Review backdrops (contact sheets only, never in game pictures).
    "sheet_light": (244, 240, 231),
    "sheet_check": (226, 219, 204),
    "sheet_label": (70, 54, 44),
}


def get(name):
    """The 0-255 RGB tuple of a named colour (KeyError names the missing colour)."""
    try:
        return COLOURS[name]
    except KeyError:
        raise KeyError("palette has no colour named %r" % name) from None


def _as_rgb255(colour):
    return get(colour) if isinstance(colour, str) else tuple(colour[:3])


def rgb(colour):
    """Cairo floats (r, g, b) for a colour name or a 0-255 tuple."""
    r, g, b = _as_rgb255(colour)
    return (r / 255.0, g / 255.0, b / 255.0)


def rgba(colour, alpha=1.0):
    """Cairo floats (r, g, b, a) for a colour name or a 0-255 tuple."""
    return rgb(colour) + (float(alpha),)


def mix(a, b, t):
    """The 0-255 colour t of the way from a to b (names or tuples), rounded."""
    ca, cb = _as_rgb255(a), _as_rgb255(b)
    return tuple(int(round(x + (y - x) * t)) for x, y in zip(ca, cb))
