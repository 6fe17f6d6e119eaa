"""The heroes as the game reads them: the unit files of vorsk, tavik and the corpse tavik leaves
(data/gameDetail/unit/), and the effect files of their big moments and their own little
effects (data/gameDetail/effectGraphic/). The pictures are characters.py's.

The unit files have the creatures' layout (creature_data.py). Both heroes are kind 0: nothing
aims at them as an enemy, the unit update leaves their moving to the game's hero code, and they
carry no weapon of their own (the stage hands them one). vorsk follows the pointer, so its
initial speed is 0; tavik walks by the keys at its initial speed, in pixels a frame. A hero
levels up on the experience value (line 6, growing by line 9), gaining max life (line 7); its
defence does not grow (line 8), so the creatures' shots, which grow a point a level, keep biting
as the stage goes on.

The looked-up effects (playerLevelUp, weaponLevelUp, vorskDeath, vorskComeBack, breakTavik)
go in the effect slot list; the heroes' own effects (vorskFlyingTail, loveAura0..2,
weaponExpCharge) are read by name and stay out of it.
"""

import creature_data
import formats

UNIT_DIR = creature_data.UNIT_DIR

HERO = 0


class Hero:
    def __init__(self, name, note, animation, life, experience, growth, radius, speed,
                 dust=0.2):
        self.name, self.note, self.animation = name, note, animation
        self.life, self.experience = life, experience
        self.life_growth, self.defence_growth, self.experience_growth = growth
        self.radius, self.speed, self.dust = radius, speed, dust

    def lines(self):
        return [self.note] + formats.unit_data_block(
            {"animation": self.animation, "kind": HERO, "life": self.life, "defence": 0,
             "experience": self.experience, "life_growth": self.life_growth,
             "defence_growth": self.defence_growth,
             "experience_growth": self.experience_growth, "radius": self.radius,
             "speed": self.speed, "movement": 0, "weapon_routine": 0, "off_screen": 0,
             "weapon": "",  # no weapon of its own
             "score": 0, "food": 0, "drops": 0},
            {"kind": "0 HERO", "movement": "NONE", "weapon_routine": "NONE",
             "off_screen": "NONE"}) + ["#EXTRA_DATA_DUST", "DEATH DUST = %g" % self.dust]


HEROES = [
    Hero("vorsk", "vorsk: the pale winged spirit that flies after the pointer.",
         "unit_vorsk", life=120, experience=20, growth=(12, 0, 10), radius=12, speed=0),
    Hero("tavik", "tavik: the hooded child with the lantern, walking where the keys point.",
         "unit_tavik", life=240, experience=20, growth=(20, 0, 10), radius=16, speed=2.6,
         dust=1.0),
    Hero("tavik_dead", "Where tavik fell: the cloak in a heap and the lantern gone out.",
         "unit_tavik_dead", life=100, experience=1, growth=(0, 0, 1), radius=16, speed=0),
]
HERO_NAMES = [h.name for h in HEROES]


class Effect(creature_data.Effect):
    """An effect file whose animation fades by itself (end mode 0) unless told to fade,
    with or without a sound."""

    def __init__(self, name, note, animation, sound=None, moves=False, angle="fix",
                 spread=None, fade=False):
        super().__init__(name, note, sound, moves=moves, angle=angle, spread=spread,
                         animation=animation, fade=fade)


# Looked up in the effect table, so listed in the slot list.
LOOKED_UP = [
    Effect("playerLevelUp", "A hero grows a level: a gold flash, a star and rings.",
           "effect_heroLevelUp", "levelUp000"),
    Effect("weaponLevelUp", "A weapon grows a level: sparkles fly out all round.",
           "effect_sparkle", "levelUp000", moves=True, angle="random",
           spread=(10, 6.28318, 2.5, 2.5), fade=True),
    Effect("vorskDeath", "vorsk goes down: a pale flash, its wing scales scattering.",
           "effect_vorskDown", "vorskDown000"),
    Effect("vorskComeBack", "vorsk comes back: light gathers, blooms and rings out.",
           "effect_vorskReturn", "chime000"),
    Effect("breakTavik", "tavik falls: the lantern's last flash and dark smoke.",
           "effect_tavikFall", "lanternBreak000"),
]

# The heroes' own, read by name.
OWN = [
    Effect("vorskFlyingTail", "The pale motes vorsk leaves behind as it flies.",
           "effect_vorskTail"),
    Effect("loveAura0", "Love aura, far: a faint rose mote.", "effect_loveMote"),
    Effect("loveAura1", "Love aura, near: rose motes drifting apart.", "effect_loveMote",
           moves=True, spread=(2, 6.28318, 0.4, 0.5)),
    Effect("loveAura2", "Love aura, close: a heart pops up.", "effect_heart", fade=True),
    Effect("weaponExpCharge", "Love points charging a weapon.", "effect_sparkle",
           angle="random", fade=True),
]


def build(out):
    for hero in HEROES:
        out.text("%s/%s.txt" % (UNIT_DIR, hero.name), formats.made_by(hero.lines(), __file__))
    creature_data.write_effects(out, LOOKED_UP + OWN, LOOKED_UP, __file__)
