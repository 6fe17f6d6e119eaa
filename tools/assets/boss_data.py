"""The two bosses as the game reads them: their boss files (data/gameDetail/bossUnit/), the unit
files of their bodies, of what the fen giant calls up and of what it leaves behind, their
weapons and bullets (added to those folders' slot lists) and their effect files (added to the
effect slot list). The pictures are bosses.py's.

A boss file is '#DATA', the body's unit name, the boss routine (1 or 10) and the body's level,
then blocks read by slot (0..2): '#PLUS_EXTRA_ANIMATION_DATA' (a pose played once over the
body), '#PLUS_EXTRA_WEAPON_DATA' (a weapon the boss fires) and '#PLUS_EXTRA_UNITDETAIL_DATA' (a
unit it summons or leaves behind).

The routine's timing is the body's: in its unit file, '#EXTRA_DATA_AI_ROUTINE_DATA' block 1
holds the three phase lengths and block 2 the life it heals a frame, the summoned units' first
level and how many frames apart they come.

Old Mudjaw (routine 1), the Reed Maze's boss, pauses with every generator stopped, fires a
volley from all three weapons, then rears up and roars while the generators run again; hit
outside the roar it flinches:

    mudjawSpit    bursts of six mud pellets straight at the nearest hero
    mudjawWave    a wide fan of nine curls of foam that speed up as they roll out
    mudjawBubble  a big bubble flung out wide that curls round to where the hero stood and
                  bursts into a ring of eight droplets

The fen giant (routine 10), Wisp Hollow's boss, lets the hollow's generators run, then lifts
its hands and calls a mossling in from beyond the right edge every SUMMON_PERIOD frames, each
round of them a level stronger; they sweep across the hollow and out the far side. Its weapons
never rest:

    giantSpores    clods of glowing moss, five at a time, at the nearest hero
    giantLanterns  a fan of seven cold will-o'-lights that slow to a hover, a curtain to slip
                   through
    giantOrb       a slow moon orb that curls after the hero, speeds off and bursts into a ring
                   of ten shards

When it falls it leaves the glowing lily of the opening story where it sank (kind 16: no
life bar, not an enemy, it only sits and shines).

Each difficulty has its own boss files with the body's level rising (life, and the weapons'
level, which adds damage); carnival brings two at once. A boss's fall brings down every enemy
on the field, the other boss's body included, so a pair falls together.
"""

import os

import arsenal_data
import creature_data
import formats
from arsenal_data import (AIMED, FAN, HOMING, HOMING_BURST, SINGLE, SLOW_DOWN, SPEED_UP,
                          STRAIGHT, Bullet, Weapon)
from creature_data import Effect

BOSS_DIR = "data/gameDetail/bossUnit"
UNIT_DIR = creature_data.UNIT_DIR
WEAPON_SLOTS = arsenal_data.WEAPON_DIR + "/_slotList.txt"
BULLET_SLOTS = arsenal_data.BULLET_DIR + "/_slotList.txt"
MAX_WEAPONS = MAX_BULLETS = 128

POSE_ON_HURT, SUMMONER = 1, 10
DOWN = 1.570795  # bodies face the viewer
HURT, SHOW = 0, 1  # the extra animation slots routine 1 uses; routine 10 plays slot 0
SUMMONED, LEFT_BEHIND = 0, 1  # the extra unit slots routine 10 uses

# Phase lengths in frames (P0, P1, P2). Mudjaw: pause, volley, roar. The giant: its first calm,
# the generators' turn, the summoning.
MUDJAW_PHASES = (150, 330, 100)
GIANT_PHASES = (240, 480, 300)
SUMMON_PERIOD = 60  # five mosslings a summoning
FIRST_MINION_LEVEL = 1


class BodyUnit:
    """A unit file for a boss body or anything else that neither walks nor shoots by itself
    (the boss fires its weapons). Life, defence and experience are (base, growth per level)."""

    def __init__(self, name, note, animation, life, defence, experience, radius, score, food,
                 drops, dust, effects, kind=1, phases=None, boss=None):
        self.name, self.note, self.animation = name, note, animation
        self.life, self.defence, self.experience = life, defence, experience
        self.radius, self.score, self.food, self.drops, self.dust = radius, score, food, drops, dust
        self.effects, self.kind = effects, kind
        self.phases = phases  # (P0, P1, P2) of the boss routine
        self.boss = boss  # (life healed a frame, first minion level, minion period)

    def lines(self):
        lines = [self.note] + formats.unit_data_block(
            {"animation": self.animation, "kind": self.kind, "life": self.life[0],
             "defence": self.defence[0], "experience": self.experience[0],
             "life_growth": self.life[1], "defence_growth": self.defence[1],
             "experience_growth": self.experience[1], "radius": self.radius, "speed": 0,
             "movement": 0, "weapon_routine": 0, "off_screen": 0, "weapon": "",
             "score": self.score, "food": self.food, "drops": self.drops},
            {"kind": "1 ENEMY, 16 NO LIFE BAR", "movement": "NONE: IT STAYS PUT",
             "weapon_routine": "NONE", "off_screen": "NONE"})
        if self.phases:
            lines += ["#EXTRA_DATA_AI_ROUTINE_DATA", "BLOCK = 1"]
            lines += ["PHASE %d FRAMES = %d" % (k, p) for k, p in enumerate(self.phases)]
            lines += ["REAL 0 = 0", "REAL 1 = 0", "REAL 2 = 0", "0,0,0,0"]
        if self.boss:
            heal, level, period = self.boss
            lines += ["#EXTRA_DATA_AI_ROUTINE_DATA", "BLOCK = 2",
                      "LIFE HEALED A FRAME = %d" % heal, "SUMMONED LEVEL = %d" % level,
                      "SUMMON EVERY (FRAMES) = %d" % period,
                      "REAL 0 = 0", "REAL 1 = 0", "REAL 2 = 0", "0,0,0,0"]
        appear, death = self.effects
        lines += ["#EXTRA_DATA_EFFECT", appear, death,
                  "#EXTRA_DATA_DUST", "DEATH DUST = %g" % self.dust,
                  "#OK_FLOATING_UNIT"]
        return lines


BODIES = [
    BodyUnit("mudjaw", "Old Mudjaw: a giant snapping turtle risen among the reeds, moss and reeds "
             "on its back. It never moves; the boss fires its weapons.",
             "unit_mudjaw", life=(5000, 2000), defence=(1, 0), experience=(300, 60), radius=92,
             score=5000, food=2, drops=12, dust=4.0, effects=("mudjawRise", "mudjawSink"),
             phases=MUDJAW_PHASES),
    BodyUnit("fenGiant", "The fen giant: the old mossy giant of the opening story, risen from the "
             "hollow's pool. It never moves; the boss fires its weapons and calls mosslings.",
             "unit_fenGiant", life=(5000, 2000), defence=(0, 0), experience=(400, 80),
             radius=96, score=8000, food=2, drops=14, dust=4.5,
             effects=("giantRise", "giantFall"), phases=GIANT_PHASES,
             boss=(0, FIRST_MINION_LEVEL, SUMMON_PERIOD)),
    BodyUnit("heartLily", "The glowing lily the fen giant leaves where it sank: not an enemy, no "
             "life bar, it only sits and shines.",
             "unit_heartLily", life=(9999, 0), defence=(999, 0), experience=(1, 0), radius=18,
             score=0, food=0, drops=0, dust=0.0, effects=("heartLilyBloom", "heartLilyBloom"),
             kind=16),
]

MINIONS = [
    creature_data.Unit(
        "mossling", "A mossling: a puff of the fen giant's moss with its amber eyes, called in "
        "from beyond the right edge of the hollow. It floats straight across, over roots and "
        "water, spitting moss clods at the nearest hero, and is gone out the other side.",
        life=26, defence=0, experience=8, growth=(6, 0, 2), radius=13, speed=1.9,
        routine=creature_data.GLIDE, score=30, food=1, drops=1, dust=0.5, floating=True,
        leaves_screen=True, weapon="mosslingSpit"),
]

BULLETS = [
    Bullet("mudPellet", "A clot of marsh mud: quick and straight, one of a burst.",
           "bullet_mudPellet", radius=6, speed=4.4, damage=9, growth=1, lifetime=220,
           move=STRAIGHT, hit=SINGLE, effect="globSplat", sound="splat000"),
    Bullet("foamCrescent", "A curl of cold foam: rolls out slowly and speeds up, one of a wide "
           "fan.",
           "bullet_foamCrescent", radius=9, speed=2.0, damage=11, growth=1, lifetime=240,
           move=SPEED_UP, hit=SINGLE, effect="spitSplash", sound="splat000",
           routine=(0, 0, 0.018, 0)),
    Bullet("bigBubble", "A big swamp bubble: flung out wide, it curls round to where the hero "
           "stood and bursts into a ring of droplets unless it hits first.",
           "bullet_bigBubble", radius=14, speed=1.7, damage=14, growth=2, lifetime=150,
           move=HOMING, hit=SINGLE, effect="bubblePop", sound="bubblePop000",
           routine=(0, 0.022, 0, 0), extra=("bubbleDrop", True, False, 8, 0.785398),
           upright=True),
    Bullet("bubbleDrop", "A droplet from a burst bubble.",
           "bullet_bubbleDrop", radius=5, speed=2.6, damage=7, growth=1, lifetime=130,
           move=STRAIGHT, hit=SINGLE, effect="spitSplash", sound="splat000"),
    Bullet("sporeClod", "A clod of glowing moss: straight at the hero, one of a handful.",
           "bullet_sporeClod", radius=6, speed=3.8, damage=9, growth=1, lifetime=240,
           move=STRAIGHT, hit=SINGLE, effect="sporeBurst", sound="splat000"),
    Bullet("gloomLantern", "A cold will-o'-light: floats out and slows to a hover, one of a fan "
           "that hangs in the air a while.",
           "bullet_gloomLantern", radius=8, speed=3.4, damage=10, growth=1, lifetime=220,
           move=SLOW_DOWN, hit=SINGLE, effect="spitSplash", sound="splat000",
           routine=(0, 0.014, 0, 0), upright=True),
    Bullet("moonOrb", "A moon orb: drifts out slowly, curls toward where the hero stood, speeds "
           "off once fast and bursts into a ring of shards unless it hits first.",
           "bullet_moonOrb", radius=13, speed=1.2, damage=16, growth=2, lifetime=190,
           move=HOMING_BURST, hit=SINGLE, effect="bubblePop", sound="bubblePop000",
           routine=(0, 0.03, 0.014, 3.0), extra=("orbShard", True, False, 10, 0.628319),
           upright=True),
    Bullet("orbShard", "A sliver of a burst moon orb.",
           "bullet_orbShard", radius=5, speed=2.8, damage=8, growth=1, lifetime=140,
           move=STRAIGHT, hit=SINGLE, effect="spitSplash", sound="splat000"),
]


class BossWeapon(Weapon):
    """A weapon only creatures and bosses carry: never dropped, so no item mark."""

    def __init__(self, *args, **kw):
        super().__init__(*args, mark=-1, player=False, **kw)

    def lines(self):
        lines = super().lines()
        at = lines.index("#EXTRA_DATA_ITEM_MARK")
        return lines[:at]


REACH = 1100  # the whole field
WEAPONS = [
    BossWeapon("mudjawSpit", "Mudjaw's spit: bursts of six mud pellets at the nearest hero.",
               "mudPellet", interval=9, range_=REACH, spread=0.14, routine=AIMED,
               effect="bossMuzzle", sound="mudjawSpit000", reload=(50, 6)),
    BossWeapon("mudjawWave", "Mudjaw's wave: a fan of nine curls of foam.",
               "foamCrescent", interval=75, range_=REACH, spread=0.12, routine=FAN,
               effect="bossMuzzle", sound="mudjawWave000", fan=(9, 0.2)),
    BossWeapon("mudjawBubble", "Mudjaw's bubble: flung out wide, curling back at the hero.",
               "bigBubble", interval=100, range_=REACH, spread=1.8, routine=AIMED,
               effect="bossMuzzle", sound="mudjawBubble000"),
    BossWeapon("giantSpores", "The giant's spores: five clods of glowing moss, then a breath.",
               "sporeClod", interval=11, range_=REACH, spread=0.12, routine=AIMED,
               effect="bossMuzzle", sound="giantSpore000", reload=(110, 5)),
    BossWeapon("giantLanterns", "The giant's lanterns: a fan of seven will-o'-lights.",
               "gloomLantern", interval=200, range_=REACH, spread=0.1, routine=FAN,
               effect="bossMuzzle", sound="giantLantern000", fan=(7, 0.28)),
    BossWeapon("giantOrb", "The giant's moon orb: slow, curling, bursting into shards.",
               "moonOrb", interval=240, range_=REACH, spread=0.7, routine=AIMED,
               effect="bossMuzzle", sound="giantOrb000"),
    BossWeapon("mosslingSpit", "A mossling's spit: a moss clod now and then.",
               "sporeClod", interval=200, range_=320, spread=0.2, routine=AIMED,
               effect="muzzleGlob", sound="glob000"),
]

EFFECTS = [
    Effect("mudjawRise", "Old Mudjaw comes up: the water heaves up over it and falls away.",
           "mudjawRise000", fade=False),
    Effect("mudjawSink", "Old Mudjaw, beaten, shuts its eyes and sinks in bubbles; a warm light "
           "breaks where it went down.", "mudjawSink000", fade=False),
    Effect("giantRise", "The fen giant rises from the pool, its eyes kindling.", "giantRise000",
           fade=False),
    Effect("giantFall", "The fen giant settles into the pool and falls apart into moss and "
           "moonlit motes.", "giantFall000", fade=False),
    Effect("mosslingAppear", "A mossling is called: the giant's call, heard as it comes in from "
           "beyond the edge.", "giantCall000", animation="effect_wispAppear"),
    Effect("mosslingDeath", "A mossling bursts into a puff of moss.", "bloop000",
           animation="effect_puff"),
    Effect("heartLilyBloom", "The lily opens where the giant sank: a column of warm light.",
           "lilyBloom000", animation="effect_levelUp", fade=False),
    Effect("bubblePop", "A big bubble or a moon orb bursts into a ring of spray.", None,
           angle="random", fade=False),
    Effect("bossMuzzle", "A cold splash ring where a boss shot leaves its body.", None,
           fade=False),
]

ANIMATIONS = {"mudjaw": ("unit_mudjaw_hurt", "unit_mudjaw_roar"),
              "fenGiant": ("unit_fenGiant_call",)}


class Boss:
    """One boss file: a body at a level with its poses, weapons and extra units."""

    def __init__(self, name, note, body, routine, level, weapons, units=()):
        self.name, self.note, self.body = name, note, body
        self.routine, self.level = routine, level
        self.weapons, self.units = weapons, units
        self.animations = ANIMATIONS[body]

    def lines(self):
        lines = [self.note, "#DATA", self.body,
                 "ROUTINE (1 POSE ON HURT, 10 SUMMONER) = %d" % self.routine,
                 "LEVEL = %d" % self.level]
        for tag, names in (("#PLUS_EXTRA_ANIMATION_DATA", self.animations),
                           ("#PLUS_EXTRA_WEAPON_DATA", self.weapons),
                           ("#PLUS_EXTRA_UNITDETAIL_DATA", self.units)):
            for slot, name in enumerate(names):
                lines += [tag, "SLOT = %d" % slot, name]
        return lines

    def body_unit(self):
        return next(b for b in BODIES if b.name == self.body)


MUDJAW_WEAPONS = ("mudjawSpit", "mudjawWave", "mudjawBubble")
GIANT_WEAPONS = ("giantSpores", "giantLanterns", "giantOrb")
GIANT_UNITS = ("mossling", "heartLily")


def _mudjaw(name, level, note):
    return Boss(name, "Old Mudjaw, %s." % note, "mudjaw", POSE_ON_HURT, level, MUDJAW_WEAPONS)


def _giant(name, level, note):
    return Boss(name, "The fen giant, %s." % note, "fenGiant", SUMMONER, level, GIANT_WEAPONS,
                GIANT_UNITS)


BOSSES = [
    _mudjaw("mudjaw_easy", 1, "the Reed Maze's boss on easy"),
    _mudjaw("mudjaw_normal", 2, "the Reed Maze's boss on normal"),
    _mudjaw("mudjaw_hard", 3, "the Reed Maze's boss on hard"),
    _mudjaw("mudjaw_carnival", 4, "one of the Reed Maze's two bosses at the carnival"),
    _mudjaw("mudjaw_carnivalTwin", 4, "the other of the Reed Maze's two bosses at the carnival"),
    _giant("fenGiant_easy", 1, "Wisp Hollow's boss on easy"),
    _giant("fenGiant_normal", 2, "Wisp Hollow's boss on normal"),
    _giant("fenGiant_hard", 3, "Wisp Hollow's boss on hard"),
    _giant("fenGiant_carnival", 4, "Wisp Hollow's boss at the carnival"),
    _mudjaw("mudjaw_hollow", 3, "come up in Wisp Hollow's pool beside the giant at the carnival"),
]
BOSS_NAMES = [b.name for b in BOSSES]


def find(name):
    return next(b for b in BOSSES if b.name == name)


def phases_of(name):
    """(routine, (P0, P1, P2), minion period) of a boss file, as the game times it."""
    boss = find(name)
    body = boss.body_unit()
    return boss.routine, body.phases, body.boss[2] if body.boss else 0


def _slot_names(existing, ours, limit):
    """A slot list holding what it had, in its order, then ours that are missing."""
    names = [n for n in existing if n]
    for name in ours:
        if name not in names:
            names.append(name)
    if len(names) > limit:
        raise ValueError("a slot list holds at most %d names" % limit)
    return names


def _read_list(root, relpath):
    path = os.path.join(root, relpath)
    if not os.path.exists(path):
        return []
    with open(path, "rb") as f:
        return f.read().decode("ascii").split("\r\n")


def build(out):
    for unit in BODIES + MINIONS:
        out.text("%s/%s.txt" % (UNIT_DIR, unit.name), formats.made_by(unit.lines(), __file__))
    for bullet in BULLETS:
        out.text("%s/%s.txt" % (arsenal_data.BULLET_DIR, bullet.name),
                 formats.made_by(bullet.lines(), __file__))
    out.text(BULLET_SLOTS, _slot_names(_read_list(out.root, BULLET_SLOTS),
                                       [b.name for b in BULLETS], MAX_BULLETS))
    for weapon in WEAPONS:
        out.text("%s/%s.txt" % (arsenal_data.WEAPON_DIR, weapon.name),
                 formats.made_by(weapon.lines(), __file__))
    out.text(WEAPON_SLOTS, _slot_names(_read_list(out.root, WEAPON_SLOTS),
                                       [w.name for w in WEAPONS], MAX_WEAPONS))
    for boss in BOSSES:
        out.text("%s/%s.txt" % (BOSS_DIR, boss.name), formats.made_by(boss.lines(), __file__))
    creature_data.write_effects(out, EFFECTS, EFFECTS, __file__)
