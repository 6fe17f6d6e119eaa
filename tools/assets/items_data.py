"""Items and the heads-up display as the game reads them: the effect files of eating food,
taking, dumping and losing a weapon item (data/gameDetail/effectGraphic/), and the stretch meter
files (data/indicator/stretchMeter/). The pictures are items.py's and hud.py's.

These effects come many times a minute, so each is small, quick and soft-voiced. The game looks
all four up in its effect table, so they are in the slot list (weaponItemBreak added at its end).
dumpWeaponItem is spawned turned back from the hero at speed 0.3, so it drifts behind.

A stretch meter file is '#DATA', the frame and bar picture names, then the right, bottom, left
and top margins of the rectangle the bar is stretched over and the side it grows from (0 left,
1 top, 2 right with the bar mirrored, 3 bottom).
"""

import creature_data
import hud

METER_DIR = "data/indicator/stretchMeter"
LEFT, TOP, RIGHT, BOTTOM = 0, 1, 2, 3

EFFECTS = [
    creature_data.Effect("eatFood", "Food eaten: a rose-gold pop and a tiny heart.", "munch000",
                         animation="effect_eatFood", fade=False),
    creature_data.Effect("getWeaponItem", "A weapon taken: a warm ring snaps in.", "pickUp000",
                         animation="effect_getWeapon", fade=False),
    creature_data.Effect("dumpWeaponItem", "A weapon thrown down: a puff of dust drifting back.",
                         "dump000", moves=True, angle=None, animation="effect_dumpWeapon",
                         fade=False),
    creature_data.Effect("weaponItemBreak", "A weapon left too long crumbles away.",
                         "crumble000", animation="effect_weaponItemBreak", fade=False),
]

# name: (frame picture, bar picture, the frame's kind in hud.METER_PICTURES, direction)
METERS = {
    "lifeMeter_yellow": ("meter_life_frame", "meter_life_yellowBar", "life", BOTTOM),
    "lifeMeter_red": ("meter_life_frame", "meter_life_redBar", "life", BOTTOM),
    "revivalMeter": ("meter_life_frame", "meter_revival_bar", "life", BOTTOM),
    # Each hero's bottom row grows away from its portrait.
    "expMeter_tavik": ("meter_exp_frame", "meter_exp_tavikBar", "exp", LEFT),
    "expMeter_vorsk": ("meter_exp_frame", "meter_exp_vorskBar", "exp", RIGHT),
    "weaponExpMeter_tavik": ("meter_weaponExp_frame", "meter_weaponExp_tavikBar", "weaponExp",
                             LEFT),
    "weaponExpMeter_vorsk": ("meter_weaponExp_frame", "meter_weaponExp_vorskBar", "weaponExp",
                             RIGHT),
    "increaseRateMeter": ("meter_rate_frame", "meter_rate_bar", "rate", LEFT),
}


def meter_lines(name):
    frame, bar, kind, direction = METERS[name]
    right, bottom, left, top = hud.METER_PICTURES[kind][2]
    return ["#DATA", frame, bar, "RIGHT MARGIN = %d" % right, "BOTTOM MARGIN = %d" % bottom,
            "LEFT MARGIN = %d" % left, "TOP MARGIN = %d" % top,
            "FILL FROM (0 LEFT, 1 TOP, 2 RIGHT, 3 BOTTOM) = %d" % direction]


def build(out):
    creature_data.write_effects(out, EFFECTS, EFFECTS, __file__)
    for name in METERS:
        out.text("%s/%s.txt" % (METER_DIR, name), meter_lines(name))
