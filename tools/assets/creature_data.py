"""The marsh creatures as the game reads them: unit files (data/gameDetail/unit/), the effect
files of their appear and death effects (data/gameDetail/effectGraphic/) and their places in
the effect slot list.

A unit file is a '#DATA' block of 19 value lines read by position (the key before '=' is for
people), then optional blocks: '#EXTRA_DATA_AI_ROUTINE_DATA' (a movement routine's numbers),
'#EXTRA_DATA_EFFECT' (appear and death effect names), '#EXTRA_DATA_DUST' (how much dust a death
raises), '#EXTRA_WEAPON_DROP_UNIT' (the chance of dropping its weapon) and the bare tag
'#OK_FLOATING_UNIT' (flies over walls).

Movement routines used here: 1 glides straight on along the spawn heading, 5 skitters in
bursts (real 0 = the random turn range in radians, real 1 = the speed kept each frame, real 2 =
the speed below which it bursts again at its initial speed), 10 walks at the nearest hero, 40
drifts at vorsk (or tavik when vorsk is down).

Line 16 names the creature's weapon (arsenal_data.py). The eel and the beetle fire theirs at
the nearest hero (weapon routine, line 14, = 1): slow water bolts, globs lobbed at close range.
Newts and wisps carry a hero's weapon without using it (routine 0) and now and then drop it
when they die ('#EXTRA_WEAPON_DROP_UNIT'), which is where the heroes find new weapons: a newt
a reed lance, a wisp a homing wisp. The game drops only a weapon the unit carries.

Food keeps the love loop going: every newt leaves a berry (kind 0, 1 love point), beetles and
wisps frog-spawn (kind 1, 5), eels a honeycomb (kind 2, 10).
"""

import os

import formats

UNIT_DIR = "data/gameDetail/unit"
EFFECT_DIR = "data/gameDetail/effectGraphic"
SLOT_LIST = EFFECT_DIR + "/_slotList.txt"
MAX_SLOTS = 128  # the game reads no more effect names than this

ENEMY = 1
GLIDE, SKITTER, SEEK, SEEK_VORSK = 1, 5, 10, 40


class Unit:
    def __init__(self, name, note, life, defence, experience, growth, radius, speed, routine,
                 score, food, drops, dust, leaves_screen=False, floating=False, ai=None,
                 weapon_drop=None, weapon="", fires=True):
        self.name = name
        self.note = note
        self.animation = "unit_" + name
        self.life, self.defence, self.experience = life, defence, experience
        self.life_growth, self.defence_growth, self.experience_growth = growth
        self.radius, self.speed, self.routine = radius, speed, routine
        self.score, self.food, self.drops, self.dust = score, food, drops, dust
        self.leaves_screen, self.floating = leaves_screen, floating
        self.ai = ai  # (turn range, speed kept per frame, burst below)
        self.weapon_drop = weapon_drop
        self.weapon = weapon
        self.fires = fires and bool(weapon)  # at the nearest hero once on the screen
        self.appear = name + "Appear"
        self.death = name + "Death"

    def lines(self):
        lines = [self.note] + formats.unit_data_block(
            {"animation": self.animation, "kind": ENEMY, "life": self.life,
             "defence": self.defence, "experience": self.experience,
             "life_growth": self.life_growth, "defence_growth": self.defence_growth,
             "experience_growth": self.experience_growth, "radius": self.radius,
             "speed": self.speed, "movement": self.routine, "weapon_routine": int(self.fires),
             "off_screen": int(self.leaves_screen), "weapon": self.weapon,
             "score": self.score, "food": self.food, "drops": self.drops},
            {"kind": "1 ENEMY", "weapon_routine": "1 FIRES",
             "off_screen": "1 REMOVED ONCE IT LEAVES"})
        if self.ai:
            turn, keep, burst = self.ai
            lines += ["#EXTRA_DATA_AI_ROUTINE_DATA", "BLOCK = 0", "INT 0 = 0", "INT 1 = 0",
                      "INT 2 = 0", "TURN RANGE = %g" % turn, "SPEED KEPT = %g" % keep,
                      "BURST BELOW = %g" % burst, "0,0,0,0"]
        lines += ["#EXTRA_DATA_EFFECT", self.appear, self.death,
                  "#EXTRA_DATA_DUST", "DEATH DUST = %g" % self.dust]
        if self.weapon_drop is not None:
            lines += ["#EXTRA_WEAPON_DROP_UNIT", "CHANCE = %g" % self.weapon_drop]
        if self.floating:
            lines += ["#OK_FLOATING_UNIT"]
        return lines


UNITS = [
    Unit("newt", "A marsh newt: waddles slowly straight at the nearest hero.",
         life=30, defence=0, experience=4, growth=(6, 0, 1), radius=14, speed=0.9,
         routine=SEEK, score=10, food=0, drops=1, dust=0.4, weapon="reedLance", fires=False,
         weapon_drop=0.04),
    Unit("beetle", "A shelled beetle: skitters in bursts, turning at random, lobs a glob at a "
         "hero who comes close, and leaves once it wanders off the screen.",
         life=40, defence=2, experience=6, growth=(8, 0, 2), radius=16, speed=3.0,
         routine=SKITTER, score=20, food=1, drops=2, dust=0.5, leaves_screen=True,
         ai=(1.6, 0.96, 0.25), weapon_drop=0.05, weapon="beetleGlob"),
    Unit("eel", "A marsh eel: glides straight across the water the way it came in, spitting "
         "slow water bolts at the heroes, and is gone once it is out the other side.",
         life=50, defence=1, experience=8, growth=(10, 0, 2), radius=18, speed=1.6,
         routine=GLIDE, score=30, food=2, drops=2, dust=0.6, leaves_screen=True,
         weapon="eelSpit"),
    Unit("wisp", "A will-o'-wisp: drifts over reeds and water after vorsk, or tavik when vorsk "
         "is down.",
         life=24, defence=3, experience=10, growth=(5, 0, 2), radius=12, speed=1.2,
         routine=SEEK_VORSK, score=40, food=1, drops=2, dust=0.6, floating=True,
         weapon="homingWisp", fires=False, weapon_drop=0.12),
]
UNIT_NAMES = [u.name for u in UNITS]


class Effect:
    """An effect file: its animation (effect_NAME unless named), moving along its heading or
    lying still, faded out by the game (end mode 2) or left to its last frame (0), turned
    "fix" (heading 0), "random" or as the game places it (None), with a sound if it has one
    and a spread of copies."""

    def __init__(self, name, note, sound, moves=False, angle="fix", spread=None,
                 animation=None, fade=True):
        self.name, self.note, self.sound = name, note, sound
        self.animation = animation or "effect_" + name
        self.moves, self.angle, self.spread = moves, angle, spread
        self.fade = fade

    def lines(self):
        lines = [self.note, "#DATA", self.animation,
                 "MOTION (1 ALONG HEADING) = %d" % int(self.moves),
                 "END (2 FADE OUT) = %d" % (2 if self.fade else 0)]
        if self.angle:
            lines.append("#OK_fixAngle" if self.angle == "fix" else "#OK_randomAngle")
        if self.sound:
            lines += ["#EXTRA_DATA_SOUND", self.sound]
        if self.spread:
            count, angle, speed, extra = self.spread
            lines += ["#EXTRA_SPREAD_EFFECT", "COUNT = %d" % count, "ANGLE = %g" % angle,
                      "SPEED = %g" % speed, "EXTRA SPEED = %g" % extra]
        return lines


# Ripples, splashes and blooms lie flat on the water, so they keep heading 0; the pieces a
# beetle or a wisp breaks into fly off every way.
EFFECTS = [
    Effect("newtAppear", "A newt surfaces.", "plop000"),
    Effect("newtDeath", "A newt bursts into bubbles.", "bloop000"),
    Effect("beetleAppear", "A beetle scrambles out of the mud.", "chitter000"),
    Effect("beetleDeath", "A beetle's shell flies apart.", "clack000", moves=True,
           angle="random", spread=(5, 6.28318, 1.5, 2.0)),
    Effect("eelAppear", "An eel slips into the water.", "splash001"),
    Effect("eelDeath", "An eel sinks in a string of bubbles.", "gurgle000"),
    Effect("wispAppear", "A will-o'-wisp kindles.", "chime001"),
    Effect("wispDeath", "A will-o'-wisp goes out in drifting motes.", "chime002", moves=True,
           angle="random", spread=(7, 6.28318, 0.8, 1.6)),
]


def slot_list(existing, effects=None):
    """The effect slot list with every name it had, in its order, then those of `effects`
    (ours by default) that are missing."""
    names = [n for n in existing if n]
    for effect in EFFECTS if effects is None else effects:
        if effect.name not in names:
            names.append(effect.name)
    if len(names) > MAX_SLOTS:
        raise ValueError("the effect slot list holds at most %d names" % MAX_SLOTS)
    return names


def read_slot_list(root):
    path = os.path.join(root, SLOT_LIST)
    if not os.path.exists(path):
        return []
    with open(path, "rb") as f:
        return f.read().decode("ascii").split("\r\n")


def write_effects(out, effects, looked_up, script):
    """Write the effect files (their first line naming script, the module that defines them),
    then add those the game looks up in its table to the slot list (after what the list
    already holds)."""
    for effect in effects:
        out.text("%s/%s.txt" % (EFFECT_DIR, effect.name), formats.made_by(effect.lines(), script))
    out.text(SLOT_LIST, slot_list(read_slot_list(out.root), looked_up))


def build(out):
    for unit in UNITS:
        out.text("%s/%s.txt" % (UNIT_DIR, unit.name), formats.made_by(unit.lines(), __file__))
    write_effects(out, EFFECTS, EFFECTS, __file__)

