"""Weapons and bullets as the game reads them: data/gameDetail/weapon/NAME.txt and
data/gameDetail/bullet/NAME.txt with a _slotList.txt in each folder, and the effect files of the
muzzle flashes and the hits (added to the effect slot list). The pictures are arsenal.py's.

A weapon file is a '#DATA' block of 7 value lines read by position (bullet name, interval in
frames, range in pixels, spread in radians, experience for the first level-up, its growth per
level, shot routine: 1 aimed, 2 away, 10 a fan), then optional blocks: '#EXTRA_DATA_USE_RELOAD'
(reload frames, shots per magazine), '#EXTRA_DATA_MULTIWAYSSHOT' (ways, radians between them),
'#EXTRA_DATA_EFFECT' (muzzle effect), '#EXTRA_DATA_SOUND' (shot sound) and
'#EXTRA_DATA_ITEM_MARK' (its cell in the itemMarks strip).

A bullet file is a '#DATA' block of 9 value lines (animation, hit radius, unused, speed, damage,
damage per weapon level, lifetime in frames, movement routine, hit routine), the bare tag
'#OK_fixedDispAngle' (drawn upright), '#EXTRA_DATA_ROUTINE_DATA' (block, three integers, three
reals for the movement routine), '#EXTRA_DATA_EXTRABULLET' (bullet released, on expiry 1/0, on
hit 1/0) with '#EXTRA_DATA_EXTRABULLET_MULTIWAYS' (ways, radians between them) for a fan, and
'#EXTRA_DATA_EFFECT' / '#EXTRA_DATA_SOUND' for where it lands.

Movement routines: 1 straight; 5 speeds up by real 1 a frame; 6 slows by the fraction real 0;
10 turns at most real 0 a frame toward the point it was aimed at; 15 the same while slower than
real 2, speeding up by real 1; 16 as 15, shedding a dust mote when int 0 >= a roll of 0..100;
20 eases the fraction 'speed' of the way to that point each frame; 100 stays and grows by
'speed' in scale a frame. Hit routines: 1 hits once and is gone, 2 pierces (hurts on every
frame it overlaps), 5 a blast (hurts everything it covers on its second frame).

The heroes' weapons rise a level every LEVEL_BASE + LEVEL_GROWTH x level love points charged;
their damage grows with the level. The creatures' shots keep one damage at every level, so a
harder stage bites harder only by sending more shooters.
"""

import creature_data
import formats

WEAPON_DIR = "data/gameDetail/weapon"
BULLET_DIR = "data/gameDetail/bullet"

LEVEL_BASE, LEVEL_GROWTH = 30, 10

# Movement and hit routine numbers.
STRAIGHT, SPEED_UP, SLOW_DOWN, HOMING, HOMING_BURST, HOMING_DUST, EASE, GROW = \
    1, 5, 6, 10, 15, 16, 20, 100
SINGLE, PIERCE, BLAST = 1, 2, 5
AIMED, FAN = 1, 10


class Bullet:
    def __init__(self, name, note, animation, radius, speed, damage, growth, lifetime, move, hit,
                 effect, sound, routine=None, extra=None, upright=False):
        self.name, self.note, self.animation = name, note, animation
        self.radius, self.speed, self.damage, self.growth = radius, speed, damage, growth
        self.lifetime, self.move, self.hit = lifetime, move, hit
        self.effect, self.sound = effect, sound
        self.routine = routine  # (int 0, real 0, real 1, real 2)
        self.extra = extra  # (bullet, on expiry, on hit, ways, way step)
        self.upright = upright

    def lines(self):
        lines = [self.note, "#DATA", self.animation,
                 "RADIUS = %g" % self.radius,
                 "(UNUSED) = 0",
                 "SPEED = %g" % self.speed,
                 "DAMAGE = %d" % self.damage,
                 "DAMAGE PER WEAPON LEVEL = %d" % self.growth,
                 "LIFETIME = %d" % self.lifetime,
                 "MOVEMENT ROUTINE = %d" % self.move,
                 "HIT ROUTINE (1 ONCE, 2 PIERCE, 5 BLAST) = %d" % self.hit]
        if self.upright:
            lines += ["#OK_fixedDispAngle"]
        if self.routine:
            i0, r0, r1, r2 = self.routine
            lines += ["#EXTRA_DATA_ROUTINE_DATA", "BLOCK = 0", "INT 0 = %d" % i0, "INT 1 = 0",
                      "INT 2 = 0", "REAL 0 = %g" % r0, "REAL 1 = %g" % r1, "REAL 2 = %g" % r2]
        if self.extra:
            name, on_expiry, on_hit, ways, step = self.extra
            lines += ["#EXTRA_DATA_EXTRABULLET", name,
                      "ON EXPIRY (1 YES) = %d" % int(on_expiry),
                      "ON HIT (1 YES) = %d" % int(on_hit)]
            if ways > 1:
                lines += ["#EXTRA_DATA_EXTRABULLET_MULTIWAYS", "WAYS = %d" % ways,
                          "WAY STEP = %g" % step]
        lines += ["#EXTRA_DATA_EFFECT", self.effect, "#EXTRA_DATA_SOUND", self.sound]
        return lines


class Weapon:
    def __init__(self, name, note, bullet, interval, range_, spread, routine, effect, sound,
                 mark, reload=None, fan=None, player=True):
        self.name, self.note, self.bullet = name, note, bullet
        self.interval, self.range, self.spread, self.routine = interval, range_, spread, routine
        self.effect, self.sound, self.mark = effect, sound, mark
        self.reload = reload  # (frames, shots per magazine)
        self.fan = fan  # (ways, radians between them)
        self.player = player

    def lines(self):
        lines = [self.note, "#DATA", self.bullet,
                 "INTERVAL = %d" % self.interval,
                 "RANGE = %g" % self.range,
                 "SPREAD = %g" % self.spread,
                 "LEVEL EXPERIENCE BASE = %d" % LEVEL_BASE,
                 "LEVEL EXPERIENCE GROWTH = %d" % LEVEL_GROWTH,
                 "SHOT ROUTINE (1 AIMED, 10 FAN) = %d" % self.routine]
        if self.reload:
            frames, magazine = self.reload
            lines += ["#EXTRA_DATA_USE_RELOAD", "RELOAD TIME = %d" % frames,
                      "MAGAZINE = %d" % magazine]
        if self.fan:
            ways, step = self.fan
            lines += ["#EXTRA_DATA_MULTIWAYSSHOT", "WAYS = %d" % ways, "WAY STEP = %g" % step]
        lines += ["#EXTRA_DATA_EFFECT", self.effect, "#EXTRA_DATA_SOUND", self.sound,
                  "#EXTRA_DATA_ITEM_MARK", "MARK = %d" % self.mark]
        return lines


BULLETS = [
    # The heroes'.
    Bullet("needle", "A gold needle: small, fast, gone on the first hit.",
           "bullet_needle", radius=4, speed=9, damage=7, growth=2, lifetime=40, move=STRAIGHT,
           hit=SINGLE, effect="hitSpark", sound="hit000"),
    Bullet("reedShaft", "A reed lance: leaves slowly, speeds up, and runs through everything "
           "in its way, hurting on every frame it is inside a creature.",
           "bullet_reedLance", radius=6, speed=3, damage=3, growth=1, lifetime=40, move=SPEED_UP,
           hit=PIERCE, effect="hitSpark", sound="hit000", routine=(0, 0, 0.45, 0)),
    Bullet("seedPod", "A seed pod: flung hard, slows as it flies, and bursts where it hits or "
           "where it comes to rest.",
           "bullet_blastSeed", radius=7, speed=12, damage=4, growth=1, lifetime=44,
           move=SLOW_DOWN, hit=SINGLE, effect="seedBurst", sound="burst000",
           routine=(0, 0.045, 0, 0), extra=("seedBlast", True, True, 1, 0)),
    Bullet("seedBlast", "A seed pod's burst: hurts everything within its reach once, then "
           "spreads and fades.",
           "bullet_seedBlast", radius=44, speed=0.06, damage=12, growth=3, lifetime=18,
           move=GROW, hit=BLAST, effect="hitSpark", sound="hit000", upright=True),
    Bullet("petal", "A rose petal: one of a fan, gone on the first hit.",
           "bullet_petal", radius=5, speed=6.5, damage=6, growth=1, lifetime=50, move=STRAIGHT,
           hit=SINGLE, effect="petalHit", sound="hit000"),
    Bullet("wispMote", "A warm wisp: starts slow, curls round toward where its target stood, "
           "stops turning once fast, and sheds motes of light as it goes.",
           "bullet_wispMote", radius=6, speed=2, damage=10, growth=2, lifetime=80,
           move=HOMING_DUST, hit=SINGLE, effect="wispHit", sound="hit000",
           routine=(30, 0.12, 0.12, 7.0)),
    Bullet("sporePod", "A puffball: drifts out curving toward its target and, unless it hits "
           "first, splits into a fan of spores.",
           "bullet_sporePod", radius=7, speed=3, damage=8, growth=2, lifetime=32,
           move=HOMING_BURST, hit=SINGLE, effect="sporeBurst", sound="pop000",
           routine=(0, 0.08, 0.15, 5.0), extra=("sporelet", True, False, 5, 0.32)),
    Bullet("sporelet", "A spore: one of a puffball's fan, bending back toward the target.",
           "bullet_sporelet", radius=4, speed=4.5, damage=5, growth=1, lifetime=45,
           move=HOMING, hit=SINGLE, effect="sporeBurst", sound="hit000",
           routine=(0, 0.05, 0, 0)),
    # The creatures'.
    Bullet("spitBolt", "An eel's water bolt: slow and straight, easy to step aside from.",
           "bullet_eelSpit", radius=6, speed=2.6, damage=12, growth=1, lifetime=170,
           move=STRAIGHT, hit=SINGLE, effect="spitSplash", sound="splat000"),
    Bullet("globBlob", "A beetle's glob: lobbed onto the spot where the hero stood, where it "
           "lies a moment before it soaks away.",
           "bullet_beetleGlob", radius=7, speed=0.06, damage=10, growth=1, lifetime=70,
           move=EASE, hit=SINGLE, effect="globSplat", sound="splat000", upright=True),
    # Wisp Hollow's creatures'.
    Bullet("bogBubble", "A bog toad's bubble: spat out quickly, it slows as it floats and "
           "soaks away where it comes to rest.",
           "bullet_beetleGlob", radius=7, speed=4.0, damage=8, growth=1, lifetime=150,
           move=SLOW_DOWN, hit=SINGLE, effect="globSplat", sound="splat000",
           routine=(0, 0.008, 0, 0)),
    Bullet("chillMote", "A shade's chill mote: slow and cold, bending a little toward where "
           "the hero stood.",
           "bullet_eelSpit", radius=6, speed=2.2, damage=10, growth=1, lifetime=180,
           move=HOMING, hit=SINGLE, effect="spitSplash", sound="splat000",
           routine=(0, 0.012, 0, 0)),
]
# The creatures' shots: cold or sickly, a point stronger with each level of the creature.
CREATURE_BULLETS = ("spitBolt", "globBlob", "bogBubble", "chillMote")

WEAPONS = [
    Weapon("needleStream", "Needle stream: a quick patter of gold needles, eight to a "
           "handful, then a breath to gather more.",
           "needle", interval=7, range_=320, spread=0.1, routine=AIMED, effect="muzzleWarm",
           sound="needle000", mark=0, reload=(40, 8)),
    Weapon("reedLance", "Reed lance: a slow throw that pierces a whole line of creatures.",
           "reedShaft", interval=48, range_=400, spread=0.03, routine=AIMED,
           effect="muzzleWarm", sound="lance000", mark=1),
    Weapon("blastSeed", "Blast seed: a heavy pod that bursts among the creatures.",
           "seedPod", interval=66, range_=260, spread=0.05, routine=AIMED, effect="muzzleWarm",
           sound="seedPop000", mark=2),
    Weapon("petalFan", "Petal fan: five petals fanned out, strongest up close.",
           "petal", interval=38, range_=300, spread=0.06, routine=FAN, effect="muzzlePetal",
           sound="petal000", mark=3, fan=(5, 0.18)),
    Weapon("homingWisp", "Homing wisp: flung out wide, it curls back onto the creature.",
           "wispMote", interval=45, range_=420, spread=1.4, routine=AIMED, effect="muzzleWisp",
           sound="wisp000", mark=4),
    Weapon("sporeSplitter", "Spore splitter: a puffball that splits into five spores.",
           "sporePod", interval=62, range_=380, spread=0.1, routine=AIMED, effect="muzzleWisp",
           sound="spore000", mark=5),
    Weapon("eelSpit", "An eel's spit: a slow water bolt now and then.",
           "spitBolt", interval=150, range_=420, spread=0.12, routine=AIMED, effect="muzzleSpit",
           sound="spit000", mark=6, player=False),
    Weapon("beetleGlob", "A beetle's glob: lobbed at a hero who comes close.",
           "globBlob", interval=180, range_=190, spread=0, routine=AIMED, effect="muzzleGlob",
           sound="glob000", mark=7, player=False),
    Weapon("toadBubble", "A bog toad's bubble: spat at a hero in reach while it sits still.",
           "bogBubble", interval=160, range_=330, spread=0.1, routine=AIMED, effect="muzzleGlob",
           sound="glob000", mark=8, player=False),
    Weapon("shadeChill", "A shade's chill: a slow cold mote now and then as it hunts vorsk.",
           "chillMote", interval=170, range_=360, spread=0.15, routine=AIMED,
           effect="muzzleSpit", sound="spit000", mark=9, player=False),
]


class Effect(creature_data.Effect):
    """An effect file for a muzzle flash or a hit: no sound of its own (the weapon's shot
    sound and the bullet's hit sound play instead), lying still and left to fade by its last
    frame (end mode 0)."""

    def __init__(self, name, note, angle="fix"):
        super().__init__(name, note, None, angle=angle, fade=False)


# Muzzle flashes are round and lie still; splashes lie flat on the water (heading 0); hits
# that burst every way start at a random turn.
EFFECTS = [
    Effect("muzzleWarm", "A small warm flash where a hero's shot leaves."),
    Effect("muzzlePetal", "A twirl of petals as a fan is thrown.", angle="random"),
    Effect("muzzleWisp", "A soft gold bloom as a wisp or a puffball is loosed."),
    Effect("muzzleSpit", "A ring of water where an eel spits."),
    Effect("muzzleGlob", "A sickly puff as a beetle lobs its glob.", angle="random"),
    Effect("seedBurst", "A seed pod bursts: a flash and husks flying.", angle="random"),
    Effect("petalHit", "Petals scattering onward from a hit.", angle=None),
    Effect("wispHit", "A wisp pops against a creature."),
    Effect("sporeBurst", "A puff of spores.", angle="random"),
    Effect("spitSplash", "An eel's bolt splashes."),
    Effect("globSplat", "A beetle's glob splats.", angle="random"),
]

BULLET_NAMES = [b.name for b in BULLETS]
WEAPON_NAMES = [w.name for w in WEAPONS]


def build(out):
    for bullet in BULLETS:
        out.text("%s/%s.txt" % (BULLET_DIR, bullet.name), formats.made_by(bullet.lines(), __file__))
    out.text(BULLET_DIR + "/_slotList.txt", BULLET_NAMES)
    for weapon in WEAPONS:
        out.text("%s/%s.txt" % (WEAPON_DIR, weapon.name), formats.made_by(weapon.lines(), __file__))
    out.text(WEAPON_DIR + "/_slotList.txt", WEAPON_NAMES)
    creature_data.write_effects(out, EFFECTS, EFFECTS, __file__)
