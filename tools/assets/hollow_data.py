"""Wisp Hollow's creatures as the game reads them: their unit files, the effect files of their
appear and death effects and those effects' places in the effect slot list. Written like the
marsh creatures' (creature_data.py); their pictures are hollow_creatures.py's and their
weapons arsenal_data.py's.

Movement routines used here (stage 1 uses none of them): 2 keeps the spawn heading and
multiplies the speed each frame by real 0 (the moth speeds up as it crosses), 12 faces the
nearest hero and walks at it only while its weapon has no one in reach (the toad sits and
spits), 20 crawls after tavik alone (the grub), 30 hunts vorsk alone (the shade).

Moths carry a spore splitter and grubs a blast seed they never fire (weapon routine 0) and
now and then drop (10 % and 8 %); toads and shades shoot cold or sickly shots at the nearest
hero. Every kind leaves food: a grub a berry, moths and shades frog-spawn, toads honeycombs.
"""

import creature_data
import formats
from creature_data import Effect, Unit

ACCELERATE, STOP_TO_SHOOT, SEEK_TAVIK, SEEK_VORSK = 2, 12, 20, 30


class HollowUnit(Unit):
    """A unit whose routine reads one number of its own: routine 2's speed factor."""

    def __init__(self, name, note, factor=None, **kw):
        super().__init__(name, note, **kw)
        self.factor = factor

    def lines(self):
        lines = super().lines()
        if self.factor is not None:
            at = lines.index("#EXTRA_DATA_EFFECT")
            lines[at:at] = ["#EXTRA_DATA_AI_ROUTINE_DATA", "BLOCK = 0", "INT 0 = 0",
                            "INT 1 = 0", "INT 2 = 0", "SPEED FACTOR = %g" % self.factor,
                            "REAL 1 = 0", "REAL 2 = 0", "0,0,0,0"]
        return lines


UNITS = [
    HollowUnit("moth", "A ghost moth: flutters in from the edge of the hollow and speeds up "
               "as it crosses, over roots and water alike, and is gone out the other side.",
               life=24, defence=1, experience=6, growth=(5, 0, 1), radius=14, speed=0.9,
               routine=ACCELERATE, score=20, food=1, drops=1, dust=0.5, leaves_screen=True,
               floating=True, factor=1.006, weapon="sporeSplitter", fires=False,
               weapon_drop=0.1),
    HollowUnit("toad", "A bog toad: hops toward the nearest hero and sits to spit bubbles "
               "once one is in reach.",
               life=45, defence=2, experience=10, growth=(8, 0, 2), radius=17, speed=0.7,
               routine=STOP_TO_SHOOT, score=30, food=2, drops=2, dust=0.6,
               weapon="toadBubble"),
    HollowUnit("grub", "A root grub: humps out of the roots and crawls after tavik alone.",
               life=28, defence=0, experience=5, growth=(5, 0, 1), radius=13, speed=1.0,
               routine=SEEK_TAVIK, score=10, food=0, drops=2, dust=0.4, weapon="blastSeed",
               fires=False, weapon_drop=0.08),
    HollowUnit("shade", "A shade: a cold hooded wisp that drifts after vorsk alone, through "
               "roots and over water, loosing chill motes at the nearest hero.",
               life=26, defence=3, experience=12, growth=(5, 0, 2), radius=13, speed=1.1,
               routine=SEEK_VORSK, score=40, food=1, drops=2, dust=0.6, floating=True,
               weapon="shadeChill"),
]
UNIT_NAMES = [u.name for u in UNITS]

# The effects borrow the marsh creatures' pictures with sounds of their own kind.
EFFECTS = [
    Effect("mothAppear", "A ghost moth flickers into the light.", "chime001",
           animation="effect_wispAppear"),
    Effect("mothDeath", "A ghost moth falls apart in pale dust.", "chime002", moves=True,
           angle="random", spread=(6, 6.28318, 0.8, 1.4), animation="effect_wispDeath"),
    Effect("toadAppear", "A bog toad heaves out of the mud.", "plop000",
           animation="effect_newtAppear"),
    Effect("toadDeath", "A bog toad bursts into bubbles.", "gurgle000",
           animation="effect_newtDeath"),
    Effect("grubAppear", "A root grub wriggles up from the roots.", "chitter000",
           animation="effect_beetleAppear"),
    Effect("grubDeath", "A root grub is gone in a spatter.", "clack000", moves=True,
           angle="random", spread=(4, 6.28318, 1.2, 1.6), animation="effect_beetleDeath"),
    Effect("shadeAppear", "A shade gathers out of the dark.", "chime001",
           animation="effect_wispAppear"),
    Effect("shadeDeath", "A shade thins away.", "bloop000", animation="effect_eelDeath"),
]


def build(out):
    for unit in UNITS:
        out.text("%s/%s.txt" % (creature_data.UNIT_DIR, unit.name),
                 formats.made_by(unit.lines(), __file__))
    creature_data.write_effects(out, EFFECTS, EFFECTS, __file__)
