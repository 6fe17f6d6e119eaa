"""Stage files (data/gameDetail/stage/NAME.txt): which heroes play, the field and music, the
creatures a stage loads, where its generators stand and the timed script that runs it.

Stage 1, the Reed Maze, comes in four difficulties built from one plan so they stay in step:
the same places and the same waves, with more generators, higher levels, shorter intervals and
faster growth the harder it gets; carnival also switches every generator on and off at random.

    stage1_easy, stage1_normal, stage1_hard, stage1_carnival

A generator block is its label (a whole line, the name script commands use), eight number lines
(x, y, spread x, spread y, heading, spawn interval, level period, units per spawn) and a list of
the creatures it spawns; one block listing two creatures is two generators sharing the label.
A script command is its time (frames at 60 a second), its number and three argument lines, read
whole (numbers from the line's start, no '=' splitting); unused ones are '-'.

Every stage ends with its boss: once the waves are over every generator stops, the music fades,
and a few seconds later the boss rises (command 70), its music starts on track 1 and the stage
is cleared once every boss is beaten (rule 2). A boss switches every generator back on now and
then (Mudjaw while it roars, the fen giant between its summonings), so just before it comes the
script sets how many creatures each generator sends (command 31) and at what level (command 11):
the fight's own small waves, feeding the heroes love points. Carnival brings two bosses at once.

``simulate`` replays a script against its generators the way the game ticks them (without the
creatures' deaths), bosses switching generators and calling minions included, so the tests and
whoever tunes a stage can see how many creatures each difficulty sends, and when.
"""

import math
import random

import boss_data
import creature_data
import formats
import hollow_data
import reedmoor
import wisphollow

STAGE_DIR = "data/gameDetail/stage"
MUSIC = "stage1_reedmoor"
WIN_STORY = "stage1_win"  # the story shown once the stage is cleared (win_stories.py)
HALF_TURN = 3.14159
QUARTER = 1.570795
RIGHT, DOWN, LEFT, UP = 0.0, QUARTER, HALF_TURN, 4.712385
END = 10800  # the waves stop at three minutes
BOSS_AT = END + 360  # then a breath while the music fades, and the boss comes
BOSS_MUSIC = "stage1_boss"
BOSS_TRACK = 1

DIFFICULTIES = ("easy", "normal", "hard", "carnival")
# Where the heroes start: vorsk above tavik, too far apart for the love aura (128 pixels), so a
# pair left standing there heals only once vorsk has been downed and comes back at tavik's side.
VORSK_START = (512, 170)
TAVIK_START = (512, 580)
STARTING_WEAPONS = {"tavik": "needleStream", "vorsk": "petalFan"}  # arsenal_data.WEAPONS


class Generator:
    def __init__(self, label, x, y, spread, heading, units):
        self.label, self.x, self.y = label, x, y
        self.spread_x, self.spread_y = spread
        self.heading = heading
        self.units = units

    def lines(self, interval, period, count):
        return (["#NEW_UNIT_GENERATOR_POSITON", self.label,
                 "X = %g" % self.x, "Y = %g" % self.y,
                 "SPREAD X = %d" % self.spread_x, "SPREAD Y = %d" % self.spread_y,
                 "HEADING = %.7g" % self.heading,
                 "SPAWN INTERVAL = %d" % interval, "LEVEL PERIOD = %d" % period,
                 "SPAWN COUNT = %d" % count,
                 "#THIS_GENERATOR_UNIT_LIST_START"] + list(self.units) +
                ["#THIS_GENERATOR_UNIT_LIST_END"])


# Every place a creature can come from on stage 1, in the table order the stages use: the ones
# whose output grows first (edges and pools), then the eels, which never grow, then the wisps.
# Edge spawns stand just off the screen; pools are open water clear of the reeds; the eels
# start off one edge heading straight across along a lane the reeds leave open
# (reedmoor.EEL_LANES).
PLACES = {
    "west": Generator("west", -20, 384, (0, 200), RIGHT, ["newt"]),
    "east": Generator("east", 1044, 384, (0, 200), LEFT, ["newt"]),
    "north": Generator("north", 512, -20, (280, 0), DOWN, ["newt"]),
    "south": Generator("south", 512, 788, (280, 0), UP, ["newt"]),
    "northWest": Generator("northWest", -20, 40, (0, 60), 0.6, ["newt"]),
    "southEast": Generator("southEast", 1044, 728, (0, 60), 3.74, ["newt"]),
    "southWest": Generator("southWest", -20, 728, (0, 60), 5.68, ["newt"]),
    "northEast": Generator("northEast", 1044, 40, (0, 60), 2.54, ["newt"]),
    "westPool": Generator("westPool", 280, 400, (80, 50), RIGHT, ["beetle"]),
    "eastPool": Generator("eastPool", 750, 390, (80, 50), LEFT, ["beetle"]),
    "northPool": Generator("northPool", 430, 180, (80, 40), DOWN, ["beetle"]),
    "southPool": Generator("southPool", 580, 580, (80, 40), UP, ["beetle"]),
    "eelWest": Generator("eelWest", -40, 300, (0, 24), RIGHT, ["eel"]),
    "eelEast": Generator("eelEast", 1064, 470, (0, 24), LEFT, ["eel"]),
    "eelNorth": Generator("eelNorth", 512, -40, (24, 0), DOWN, ["eel"]),
    "wispNorth": Generator("wispNorth", 560, 200, (60, 30), DOWN, ["wisp"]),
    "wispSouth": Generator("wispSouth", 450, 560, (60, 30), UP, ["wisp"]),
    "wispWest": Generator("wispWest", 110, 470, (40, 60), RIGHT, ["wisp"]),
    "wispEast": Generator("wispEast", 900, 330, (40, 60), LEFT, ["wisp"]),
}
FIRST_EEL = "eelWest"  # the growth stop mark goes here: nothing from it on grows


class Plan:
    """One difficulty: which places it uses, the base timing and how hard it pushes."""

    def __init__(self, places, interval, start_level, level_period, growth, kinds,
                 start_count=1, shuffle=None, table=None):
        self.table = table or PLACES  # the stage's places, in table order
        self.places = [p for p in self.table if p in places]
        self.interval = interval  # {kind: frames between spawns}
        self.start_level = start_level
        self.level_period = level_period
        # Command 55: (first time, increase, period) and the place whose generator carries the
        # growth stop mark: only the generators before it in the table grow.
        self.growth = growth[:3]
        self.growth_mark = growth[3]
        self.kinds = kinds
        self.start_count = start_count
        self.shuffle = shuffle  # (first time, period) of command 50


PLANS = {
    "easy": Plan(["west", "east", "north", "south", "westPool", "eastPool", "eelWest",
                  "eelEast"],
                 {"newt": 420, "beetle": 540, "eel": 540, "wisp": 600}, 1, 2400,
                 (8400, 1, 3600, "north"), ["newt", "beetle", "eel"]),
    "normal": Plan(["west", "east", "north", "south", "northWest", "southEast", "westPool",
                    "eastPool", "northPool", "southPool", "eelWest", "eelEast", "eelNorth",
                    "wispNorth", "wispSouth"],
                   {"newt": 360, "beetle": 480, "eel": 420, "wisp": 540}, 2, 1800,
                   (6000, 1, 2400, "north"), ["newt", "beetle", "eel", "wisp"]),
    "hard": Plan(list(PLACES), {"newt": 300, "beetle": 420, "eel": 330, "wisp": 420}, 3, 1500,
                 (6000, 1, 2400, "northWest"), ["newt", "beetle", "eel", "wisp"]),
    "carnival": Plan(list(PLACES), {"newt": 210, "beetle": 280, "eel": 240, "wisp": 300}, 5, 900,
                     (3600, 1, 3600, FIRST_EEL), ["newt", "beetle", "eel", "wisp"],
                     start_count=2, shuffle=(900, 480)),
}

# The boss fight at each difficulty: the bosses (boss file, x, y; each faces the viewer), then
# what the generators send while a boss has them running: units per spawn and their level.
# Mudjaw rises among the reeds at the top of the marsh; at the carnival a pair of them, left
# and right.
BOSS_FIGHTS = {
    "easy": ([("mudjaw_easy", 512, 150)], 1, 2),
    "normal": ([("mudjaw_normal", 512, 150)], 1, 3),
    "hard": ([("mudjaw_hard", 512, 150)], 1, 5),
    "carnival": ([("mudjaw_carnival", 300, 160), ("mudjaw_carnivalTwin", 724, 160)], 1, 7),
}

# Spots for dust bursts: the pools' middles and the open middle of the marsh.
POOL_DUST = [(280, 400), (750, 390), (430, 180), (580, 580)]


class Script:
    def __init__(self):
        self.commands = []  # (time, number, a1, a2, a3, note)

    def at(self, time, number, a1="-", a2="-", a3="-", note=None):
        self.commands.append((int(time), number, str(a1), str(a2), str(a3), note))

    def lines(self):
        out = []
        for time, number, a1, a2, a3, note in self.commands:
            if note:
                out.append(note)
            out += ["#NEW_STAGESCRIPT", "TIME = %d" % time, "COMMAND = %d" % number, a1, a2, a3]
        return out


def _pose(x, y, heading=0.0, speed=0.0):
    return "%d,%d,%.7g,%g" % (x, y, heading, speed)


def _places_of(plan, kind):
    return [p for p in plan.places if kind in plan.table[p].units]


def _start_heroes(s, plan, where, vorsk_heading, slot, pulse, starts=(VORSK_START, TAVIK_START)):
    """Frame 1 of a stage: the music, the heroes' places and weapons, the first levels and how
    fast the field's light pulses."""
    vorsk_start, tavik_start = starts
    s.at(1, 300, 0, note="The music starts, vorsk waits above tavik (who faces up the %s) "
         "and the first levels are set." % where)
    s.at(1, 100, "vorsk", _pose(*vorsk_start, heading=vorsk_heading))
    s.at(1, 100, "tavik", _pose(*tavik_start, heading=UP))
    s.at(1, 110, "tavik", STARTING_WEAPONS["tavik"],
         note="Each hero starts with a weapon: tavik a needle stream, vorsk a petal fan.")
    s.at(1, 110, "vorsk", STARTING_WEAPONS["vorsk"])
    s.at(1, 11, plan.start_level)
    s.at(1, 31, plan.start_count)
    s.at(1, 411, "bottom", slot, pulse)


def _growth(s, plan):
    """Command 55 from the plan's growth time on, with the growth stop mark at its place."""
    when, increase, period = plan.growth
    mark = plan.table[plan.growth_mark]
    grows = ", ".join(plan.places[:plan.places.index(plan.growth_mark)])
    s.at(when, 56, mark.label, mark.units[0], 1, note="Growing from here on: %s." % grows)
    s.at(when, 55, increase, period, note="Every %d frames each of them brings more." % period)


def _shuffle(s, plan):
    if plan.shuffle:
        first, period = plan.shuffle
        s.at(first, 50, period, note="Carnival: every %d frames each generator is switched on or "
             "off at random." % period)


def _ending(s, plan, end, slot, pulse):
    """Stop every generator, calm the field's light and let the music fade: the waves are over."""
    s.at(end, 4, note="The waves end: every generator stops and the marsh falls quiet.")
    s.at(end, 56, plan.places[0], plan.table[plan.places[0]].units[0], 1)
    s.at(end, 31, 0)
    s.at(end, 400, 120)
    s.at(end, 460, "chime002")
    s.at(end, 411, "bottom", slot, pulse)
    s.at(end, 410, "bottom", slot, 0.0)
    s.at(end, 310, 240)


def _boss(s, fight, at, slot, pulse, centre):
    """The boss comes: a flash and a burst of dust, its music, the generators set for the fight
    it will switch them on for, the boss itself, and the clear rule that waits for it."""
    bosses, count, level = fight
    names = " and ".join(name for name, _x, _y in bosses)
    s.at(at, 400, 220, note="The boss rises: %s." % names)
    s.at(at, 450, _pose(*centre), 2.5)
    s.at(at, 411, "bottom", slot, pulse)
    s.at(at, 300, BOSS_TRACK)
    s.at(at, 31, count, note="What the generators send whenever a boss switches them on: "
         "%d a spawn at level %d." % (count, level))
    s.at(at, 11, level)
    for name, x, y in bosses:
        s.at(at, 70, name, _pose(x, y, DOWN))
    s.at(at, 500, 2, note="Cleared once every boss is beaten.")


def _stage_file(title, flags, field, win_story, music, boss_music, plan, bosses, script):
    """A stage file: its title, flags, field, the story shown once it is cleared, its music and
    its boss's, the creatures, the bosses, the places the creatures come from and the timed
    script."""
    lines = ([title, "#OK_USE_PLAYER_TAVIK", "#OK_USE_PLAYER_VORSK"] + flags
             + ["#USE_FIELD", field, "#USE_WIN_STORYSHOW", win_story,
                "#USE_BGM", "TRACK = 0", music,
                "#USE_BGM", "TRACK = %d" % BOSS_TRACK, boss_music, "#UNIT_LIST_DATA_START"]
             + list(plan.kinds) + ["#UNIT_LIST_DATA_END", "#BOSSUNIT_LIST_DATA_START"]
             + [name for name, _x, _y in bosses] + ["#BOSSUNIT_LIST_DATA_END"])
    for place in plan.places:
        g = plan.table[place]
        lines += g.lines(plan.interval[g.units[0]], plan.level_period, 1)
    return lines + script.lines()


def script_for(difficulty):
    """The timed course of stage 1 at one difficulty."""
    plan = PLANS[difficulty]
    s = Script()
    has = set(plan.places)
    lvl = plan.start_level
    _start_heroes(s, plan, "marsh", 0.0, reedmoor.SHIMMER_SLOT, 0.012)

    # Wave 1: newts wade in from the sides; an eel cuts across.
    s.at(300, 460, "plop000", note="Wave 1: newts wade in from both sides.")
    for label in ("west", "east"):
        s.at(300, 5, label)
        s.at(300, 22, label, plan.interval["newt"] - 40)
    s.at(1200, 1, "eelWest", "eel", note="An eel cuts across the marsh.")
    s.at(1200, 9, "eelWest", "eel")
    s.at(1800, 5, "north")
    if "northWest" in has:
        s.at(1800, 5, "northWest")

    # Wave 2: beetles burst out of the pools.
    s.at(2400, 400, 110, note="Wave 2: beetles scramble out of the pools.")
    s.at(2400, 460, "chitter000")
    for place in _places_of(plan, "beetle"):
        x, y = PLACES[place].x, PLACES[place].y
        s.at(2400, 450, _pose(x, y), 1.2)
        s.at(2400, 9, place, "beetle")
    s.at(2400, 7, "beetle")
    s.at(2400, 12, "west", lvl + 1)
    s.at(3000, 6, "north")
    s.at(3600, 1, "eelEast", "eel", note="Eels both ways now.")
    s.at(3600, 20, "eelEast", "eel", plan.interval["eel"] - 60)
    if "southEast" in has:
        s.at(3600, 5, "southEast")

    # Wave 3: the shimmer quickens and the wisps rise (eels and newts where there are none).
    s.at(4800, 8, "beetle", note="Wave 3: the light on the water quickens.")
    s.at(4800, 400, 90)
    s.at(4800, 410, "bottom", reedmoor.SHIMMER_SLOT, 0.0)
    s.at(4800, 411, "bottom", reedmoor.SHIMMER_SLOT, 0.03)
    if "wisp" in plan.kinds:
        s.at(4800, 460, "chime001")
        s.at(4800, 7, "wisp")
        for place in _places_of(plan, "wisp"):
            s.at(4800, 20, place, "wisp", plan.interval["wisp"] - 30)
    else:
        s.at(4800, 460, "splash001")
        s.at(4800, 9, "eelEast", "eel")
        s.at(4800, 5, "north")
    _growth(s, plan)
    s.at(6000, 5, "south")
    s.at(6000, 13, "newt", lvl + 1)
    if "eelNorth" in has:
        s.at(6000, 1, "eelNorth", "eel")
    if "southWest" in has:
        s.at(6000, 5, "southWest")
        s.at(6000, 5, "northEast")

    # Wave 4: the whole marsh stirs.
    s.at(7200, 400, 150, note="Wave 4: the whole marsh stirs.")
    s.at(7200, 411, "bottom", reedmoor.SHIMMER_SLOT, 0.02)
    s.at(7200, 450, _pose(512, 384), 2.0)
    s.at(7200, 460, "chitter000")
    s.at(7200, 7, "beetle")
    s.at(7200, 13, "beetle", lvl + 2)
    s.at(7200, 13, "newt", lvl + 2)
    if "wisp" in plan.kinds:
        s.at(8400, 8, "wisp")
    s.at(8400, 5, "north")
    s.at(8400, 23, "eel", plan.interval["eel"] - 20)

    # The last stand: every generator, more at a time, levels up.
    s.at(9600, 400, 210, note="The last stand: everything at once.")
    s.at(9600, 460, "chime001" if "wisp" in plan.kinds else "splash001")
    s.at(9600, 411, "bottom", reedmoor.SHIMMER_SLOT, 0.05)
    for x, y in POOL_DUST:
        s.at(9600, 450, _pose(x, y), 1.5)
    s.at(9600, 3)
    s.at(9600, 11, lvl + 3)
    s.at(9600, 21, 0)

    _shuffle(s, plan)

    # The end of the waves, then Old Mudjaw.
    _ending(s, plan, END, reedmoor.SHIMMER_SLOT, 0.012)
    _boss(s, BOSS_FIGHTS[difficulty], BOSS_AT, reedmoor.SHIMMER_SLOT, 0.04, (512, 200))
    return s


def stage_lines(difficulty):
    return _stage_file("Stage 1, the Reed Maze, %s." % difficulty, [], reedmoor.NAME,
                       WIN_STORY, MUSIC, BOSS_MUSIC, PLANS[difficulty],
                       BOSS_FIGHTS[difficulty][0], script_for(difficulty))


# ---------------------------------------------------------------------------------------------
# Stage 2, Wisp Hollow: a night stage. Creatures far from the heroes fade into the dark, so it
# leans on things that come at the heroes rather than past them: grubs crawling after tavik,
# toads that sit and spit, shades hunting vorsk, and moths crossing ever faster.

MUSIC2 = "stage2_wisphollow"
WIN_STORY2 = "stage2_win"
END2 = 14400  # the waves stop at four minutes
BOSS2_AT = END2 + 360
BOSS_MUSIC2 = "stage2_boss"

# Walkers (grubs, toads) come in along the two open lanes (wisphollow.LANES) so nothing stands
# between them and the heroes; moths and shades float over the roots, so they come from
# anywhere off the screen. Moths keep their spawn heading, so theirs point across the hollow.
PLACES2 = {
    "west": Generator("west", -20, 380, (0, 60), RIGHT, ["toad"]),
    "east": Generator("east", 1044, 380, (0, 60), LEFT, ["toad"]),
    "north": Generator("north", 512, -20, (60, 0), DOWN, ["grub"]),
    "south": Generator("south", 512, 788, (60, 0), UP, ["grub"]),
    "northLeft": Generator("northLeft", 480, -20, (20, 0), DOWN, ["grub"]),
    "southRight": Generator("southRight", 544, 788, (20, 0), UP, ["grub"]),
    "mothWest": Generator("mothWest", -20, 384, (0, 560), RIGHT, ["moth"]),
    "mothEast": Generator("mothEast", 1044, 384, (0, 560), LEFT, ["moth"]),
    "mothNorth": Generator("mothNorth", 512, -20, (760, 0), DOWN, ["moth"]),
    "shadeNorthWest": Generator("shadeNorthWest", -20, 40, (0, 60), 0.6, ["shade"]),
    "shadeSouthEast": Generator("shadeSouthEast", 1044, 728, (0, 60), 3.74, ["shade"]),
    "shadeNorthEast": Generator("shadeNorthEast", 1044, 40, (0, 60), 2.54, ["shade"]),
    "shadeSouthWest": Generator("shadeSouthWest", -20, 728, (0, 60), 5.68, ["shade"]),
}
FIRST_SHADE = "shadeNorthWest"  # the growth stop mark: shades never grow in number
# The heroes start in the open middle of the hollow, where the toads' way in from both lanes is
# clear of roots, still too far apart for the love aura.
STARTS2 = ((512, 280), (512, 440))

PLANS2 = {
    "easy": Plan(["west", "east", "north", "south", "mothWest", "mothEast", "shadeNorthWest"],
                 {"grub": 600, "toad": 600, "moth": 540, "shade": 720}, 1, 3000,
                 (9600, 1, 3600, "mothWest"), ["grub", "toad", "moth", "shade"], table=PLACES2),
    "normal": Plan(["west", "east", "north", "south", "northLeft", "southRight", "mothWest",
                    "mothEast", "shadeNorthWest", "shadeSouthEast"],
                   {"grub": 640, "toad": 560, "moth": 450, "shade": 600}, 2, 2400,
                   (7200, 1, 2400, "mothWest"), ["grub", "toad", "moth", "shade"],
                   table=PLACES2),
    "hard": Plan(list(PLACES2), {"grub": 660, "toad": 720, "moth": 480, "shade": 600}, 3, 2000,
                 (7200, 1, 2400, "mothNorth"), ["grub", "toad", "moth", "shade"], table=PLACES2),
    "carnival": Plan(list(PLACES2), {"grub": 400, "toad": 420, "moth": 300, "shade": 400}, 5,
                     900, (3600, 1, 2400, FIRST_SHADE), ["grub", "toad", "moth", "shade"],
                     start_count=2, shuffle=(1200, 480), table=PLACES2),
}


# The fen giant rises in the middle of the pool: on this night stage a creature shows only near a
# hero's light, so it stands where the heroes fight round it. At the carnival Old Mudjaw comes up
# in the pool's near edge as well. The hollow's own generators send nothing while the giant fights
# on easy and normal (its mosslings are the fight's creatures), one at a time on hard and at the
# carnival.
BOSS_FIGHTS2 = {
    "easy": ([("fenGiant_easy", 512, 330)], 0, 2),
    "normal": ([("fenGiant_normal", 512, 330)], 0, 3),
    "hard": ([("fenGiant_hard", 512, 330)], 0, 4),
    "carnival": ([("fenGiant_carnival", 512, 330), ("mudjaw_hollow", 512, 560)], 1, 6),
}


def script2_for(difficulty):
    """The timed course of stage 2 at one difficulty."""
    plan = PLANS2[difficulty]
    s = Script()
    lvl = plan.start_level
    glow = wisphollow.GLOW_SLOT
    _start_heroes(s, plan, "hollow", UP, glow, 0.01, STARTS2)

    # Wave 1: grubs crawl in down the middle lane after tavik.
    s.at(300, 460, "chitter000", note="Wave 1: grubs crawl out of the roots after tavik.")
    for label in ("north", "south"):
        s.at(300, 5, label)
        s.at(300, 22, label, plan.interval["grub"] - 40)
    s.at(1500, 1, "mothWest", "moth", note="The first moths flutter across.")
    s.at(1500, 9, "mothWest", "moth")

    # Wave 2: toads hop in along the cross lane and sit to spit.
    s.at(2700, 400, 100, note="Wave 2: bog toads hop in from both sides.")
    s.at(2700, 460, "plop000")
    s.at(2700, 450, _pose(512, 400), 1.2)
    for label in ("west", "east"):
        s.at(2700, 5, label)
        s.at(2700, 9, label, "toad")
    for label in ("northLeft", "southRight"):
        if label in plan.places:
            s.at(3300, 5, label)
    s.at(3900, 1, "mothEast", "moth", note="Moths both ways now.")
    s.at(3900, 20, "mothEast", "moth", plan.interval["moth"] - 60)
    s.at(3900, 12, "north", lvl + 1)

    # Wave 3: the shades gather; the wisps' light quickens.
    s.at(5400, 400, 90, note="Wave 3: the shades come for vorsk; the wisps' light quickens.")
    s.at(5400, 410, "bottom", glow, 0.0)
    s.at(5400, 411, "bottom", glow, 0.03)
    s.at(5400, 460, "chime001")
    s.at(5400, 7, "shade")
    for place in _places_of(plan, "shade"):
        s.at(5400, 20, place, "shade", plan.interval["shade"] - 30)
    _growth(s, plan)

    # Wave 4: everything that walks levels up, the moths thicken.
    s.at(7200, 400, 140, note="Wave 4: the hollow stirs; everything walking grows stronger.")
    s.at(7200, 460, "chitter000")
    s.at(7200, 13, "grub", lvl + 2)
    s.at(7200, 13, "toad", lvl + 2)
    s.at(7200, 23, "moth", plan.interval["moth"] - 20)
    if "mothNorth" in plan.places:
        s.at(7200, 5, "mothNorth")
    s.at(8400, 8, "shade", note="A breath: the shades draw back a while.")
    s.at(9600, 7, "shade")
    s.at(9600, 13, "shade", lvl + 2)

    # Wave 5: the last stand, every generator, levels up.
    s.at(12000, 400, 210, note="The last stand: everything at once.")
    s.at(12000, 460, "chime001")
    s.at(12000, 411, "bottom", glow, 0.05)
    s.at(12000, 450, _pose(512, 400), 2.0)
    s.at(12000, 3)
    s.at(12000, 11, lvl + 2)
    s.at(12000, 21, 0)

    _shuffle(s, plan)

    # The end of the waves, then the fen giant.
    _ending(s, plan, END2, glow, 0.01)
    _boss(s, BOSS_FIGHTS2[difficulty], BOSS2_AT, glow, 0.04, (512, 400))
    return s


def stage2_lines(difficulty):
    return _stage_file("Stage 2, Wisp Hollow, %s. A night stage." % difficulty,
                       ["#OK_DARK_STAGE"], wisphollow.NAME, WIN_STORY2, MUSIC2, BOSS_MUSIC2,
                       PLANS2[difficulty], BOSS_FIGHTS2[difficulty][0],
                       script2_for(difficulty))


def build(out):
    for difficulty in DIFFICULTIES:
        out.text("%s/stage1_%s.txt" % (STAGE_DIR, difficulty),
                 formats.made_by(stage_lines(difficulty), __file__))
        out.text("%s/stage2_%s.txt" % (STAGE_DIR, difficulty),
                 formats.made_by(stage2_lines(difficulty), __file__))


# ---------------------------------------------------------------------------------------------
# Replaying a stage


class _Gen:
    def __init__(self, label, unit, interval, period, count):
        self.label, self.unit = label, unit
        self.interval, self.period, self.count = interval, period, count
        self.active = 0
        self.level, self.level_counter, self.counter = 1, 0, 0
        self.stop_mark = 0


class _BossRun:
    """A boss's routine as the game steps it, for what it does to the generators and the
    minions it calls up (its body never falls here)."""

    def __init__(self, name):
        self.routine, self.lengths, self.period = boss_data.phases_of(name)
        boss = boss_data.find(name)
        self.minion = boss.units[0] if boss.units else None
        body = boss.body_unit()
        self.minion_level = body.boss[1] if body.boss else 1
        self.phase, self.timer, self.length = 0, 0, 0

    def _count(self):
        if self.timer < self.length:
            self.timer += 1
        return self.timer >= self.length

    def tick(self, gens, now, spawns):
        p0, p1, p2 = self.lengths
        if self.routine == boss_data.POSE_ON_HURT:
            if self.phase == 0:
                self.phase, self.timer = 10, 0
            elif self.phase == 10:
                self.length, self.phase = p0, 11
                for g in gens:
                    g.active = 0
            elif self.phase == 11:
                if self._count():
                    self.phase, self.timer = 20, 0
            elif self.phase == 20:
                self.length, self.phase = p1, 21
            elif self.phase == 21:
                if self._count():
                    self.phase, self.timer = 30, 0
            elif self.phase == 30:
                self.length, self.phase = p2, 31
                for g in gens:
                    g.active = 1
            elif self.phase == 31:
                if self._count():
                    self.phase, self.timer = 10, 0
        elif self.routine == boss_data.SUMMONER:
            if self.phase == 0:
                self.timer, self.length, self.phase = 0, p0, 11
            elif self.phase == 10:
                self.timer, self.length, self.phase = 0, p1, 11
                for g in gens:
                    g.active = 1
            elif self.phase == 11:
                if self._count():
                    self.phase, self.timer = 20, 0
            elif self.phase == 20:
                self.length, self.phase = p2, 21
                for g in gens:
                    g.active = 0
            elif self.phase == 21:
                if self.period > 0 and self.timer % self.period == 0 and self.minion:
                    spawns.append((now, self.minion, self.minion_level, 1))
                if self._count():
                    self.phase, self.timer = 10, 0
                    self.minion_level += 1


def parse_stage(lines):
    """(generators, commands) of a stage file's lines, read the way the game reads them:
    generators as (label, unit, x, y, spread x, spread y, heading, interval, period, count),
    commands as (time, number, a1, a2, a3) in file order."""
    def value(line):
        return line.split("=")[-1].strip()

    gens, commands = [], []
    i = 0
    while i < len(lines):
        if lines[i] == "#NEW_UNIT_GENERATOR_POSITON":
            label = lines[i + 1]
            v = [value(x) for x in lines[i + 2:i + 10]]
            x, y, heading = float(v[0]), float(v[1]), float(v[4])
            sx, sy, interval, period, count = (int(v[2]), int(v[3]), int(v[5]), int(v[6]),
                                               int(v[7]))
            j = lines.index("#THIS_GENERATOR_UNIT_LIST_START", i + 10) + 1
            while lines[j] != "#THIS_GENERATOR_UNIT_LIST_END":
                gens.append((label, lines[j], x, y, sx, sy, heading, interval, period, count))
                j += 1
            i = j
        elif lines[i] == "#NEW_STAGESCRIPT":
            time, number = int(value(lines[i + 1])), int(value(lines[i + 2]))
            commands.append((time, number) + tuple(lines[i + 3:i + 6]))
            i += 6
        else:
            i += 1
    return gens, commands


def _num(text):
    digits = ""
    for ch in text.strip():
        if ch.isdigit() or (ch in "+-." and not digits):
            digits += ch
        elif ch == "." and "." not in digits:
            digits += ch
        else:
            break
    try:
        return float(digits)
    except ValueError:
        return 0.0


def simulate(lines, frames=END + 1200, seed=7):
    """Replay a stage file's script: the spawns it makes as (frame, unit, level, count), with
    generators ticked and script commands run as the game does them each frame. Creatures are
    never killed here; command 50's coin tosses come from a seeded generator."""
    generators, commands = parse_stage(lines)
    gens = [_Gen(label, unit, interval, period, count)
            for label, unit, _x, _y, _sx, _sy, _h, interval, period, count in generators]
    bosses = []
    rnd = random.Random(seed)
    pending = sorted(((t, k) + tuple(c[2:]) for k, c in enumerate(commands) for t in [c[0]]),
                     key=lambda c: (c[0], c[1]))
    spawns = []

    def pick(label=None, unit=None):
        return [g for g in gens if (label is None or g.label == label) and
                (unit is None or g.unit == unit)]

    def spawn(g, now):
        if g.count > 0:
            spawns.append((now, g.unit, g.level, g.count))

    for now in range(1, frames + 1):
        due = [c for c in pending if c[0] <= now]
        pending = [c for c in pending if c[0] > now]
        for time, order, a1, a2, a3 in due:
            number = commands[order][1]
            if number in (1, 2):
                for g in pick(a1, a2)[:1]:
                    g.active = int(number == 1)
            elif number in (3, 4):
                for g in gens:
                    g.active = int(number == 3)
            elif number in (5, 6):
                for g in pick(label=a1):
                    g.active = int(number == 5)
            elif number in (7, 8):
                for g in pick(unit=a1):
                    g.active = int(number == 7)
            elif number == 9:
                for g in pick(a1, a2)[:1]:
                    spawn(g, now)
            elif number == 10:
                for g in pick(a1, a2)[:1]:
                    g.level, g.level_counter = int(_num(a3)), 0
            elif number == 11:
                for g in gens:
                    g.level = int(_num(a1))
            elif number in (12, 13):
                for g in (pick(label=a1) if number == 12 else pick(unit=a1)):
                    g.level = int(_num(a2))
            elif number == 20:
                for g in pick(a1, a2)[:1]:
                    g.counter = int(_num(a3))
            elif number == 21:
                for g in gens:
                    g.counter = int(_num(a1))
            elif number in (22, 23):
                for g in (pick(label=a1) if number == 22 else pick(unit=a1)):
                    g.counter = int(_num(a2))
            elif number == 31:
                for g in gens:
                    g.count = int(_num(a1))
            elif number == 50:
                for g in gens:
                    g.active = rnd.randint(0, 1)
                pending.append((now + int(_num(a1)), order, a1, a2, a3))
            elif number == 55:
                for g in gens:
                    if g.stop_mark:
                        break
                    g.count += int(_num(a1))
                pending.append((now + int(_num(a2)), order, a1, a2, a3))
            elif number == 56:
                for g in pick(a1, a2)[:1]:
                    g.stop_mark = int(int(_num(a3)) == 1)
            elif number == 70:
                bosses.append(_BossRun(a1))
        pending.sort(key=lambda c: (c[0], c[1]))
        for g in gens:
            if not g.active:
                continue
            if g.level_counter < g.period:
                g.level_counter += 1
            if g.level_counter >= g.period:
                g.level += 1
                g.level_counter = 0
            if g.counter < g.interval:
                g.counter += 1
            if g.counter >= g.interval:
                g.counter = 0
                spawn(g, now)
        for boss in bosses:
            boss.tick(gens, now, spawns)
    return spawns


# How long a creature is assumed to stay on the field when estimating a crowd: an eel takes
# this long to cross the screen; the others until the heroes catch them.
STAY = {"newt": 720, "beetle": 720, "wisp": 720,
        "eel": int((reedmoor.W + 80) / next(u.speed for u in creature_data.UNITS if u.name == "eel")),
        # A moth speeds up as it crosses: about this long from one side to the other.
        "moth": 330, "grub": 720, "toad": 720, "shade": 720,
        # A mossling glides across from beyond the right edge and out the left.
        "mossling": int((reedmoor.W + 64 + 20) / boss_data.MINIONS[0].speed)}


def crowd(spawns, frames=END + 1200, step=60):
    """The estimated number of creatures about at each step of frames (see STAY)."""
    counts = []
    for t in range(0, frames, step):
        counts.append(sum(n for when, unit, _lvl, n in spawns if when <= t < when + STAY[unit]))
    return counts


FIGHT = 7200  # how long a boss fight is replayed for: two minutes


def fight_spawns(spawns, boss_at, frames=FIGHT):
    """The spawns of a replay that fall in the first `frames` of the boss fight."""
    return [sp for sp in spawns if boss_at <= sp[0] < boss_at + frames]


if __name__ == "__main__":
    for stage, make, end, boss_at in (("stage1", stage_lines, END, BOSS_AT),
                                      ("stage2", stage2_lines, END2, BOSS2_AT)):
        for difficulty in DIFFICULTIES:
            spawns = simulate(make(difficulty), frames=boss_at + FIGHT)
            waves = [sp for sp in spawns if sp[0] <= end]
            c = crowd(waves, frames=end + 1200)
            print(stage, end=" ")
            total = sum(n for *_x, n in waves)
            top = max(lvl for _t, _u, lvl, _n in waves)
            print("%-9s %4d creatures, crowd peak %3d, by minute %s, top level %d" % (
                difficulty, total, max(c), [max(c[k:k + 60]) for k in range(0, len(c), 60)],
                top))
            fight = fight_spawns(spawns, boss_at)
            fc = crowd(fight, frames=boss_at + FIGHT)[boss_at // 60:]
            kinds = sorted({u for _t, u, _l, _n in fight})
            print("       boss fight: %3d creatures in two minutes (%s), crowd peak %3d" % (
                sum(n for *_x, n in fight), ", ".join(kinds), max(fc) if fc else 0))
