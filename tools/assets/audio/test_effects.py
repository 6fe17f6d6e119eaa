import os
import shutil
import sys
import unittest

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

from audio import effects  # noqa: E402
from audio import synth as s  # noqa: E402

# longest each effect may run, in seconds (the ones that repeat fast must stay tiny)
LONGEST = {"shot002": 0.05, "paku001": 0.09, "glass000": 0.3, "glass001": 0.15, "glass003": 0.25,
           "break003": 1.5, "break008": 0.2, "pansBottom000": 0.5, "pansBottom001": 0.3,
           "page000": 0.6, "page001": 0.6, "glass004": 1.2,
           "wind000": 4.2, "chime000": 2.2, "rumble000": 3.2, "levelUp000": 1.0, "splash000": 0.6,
           "wing000": 0.45, "heart000": 0.35, "sparkle000": 0.35, "pop000": 0.25, "hit000": 0.18,
           # creatures appearing and dying: heard over and over in a stage
           "plop000": 0.35, "bloop000": 0.4, "chitter000": 0.35, "clack000": 0.4,
           "splash001": 0.55, "gurgle000": 0.65, "chime001": 0.85, "chime002": 0.85,
           # the fight: shots fire every few frames, hits land all the time
           "needle000": 0.06, "lance000": 0.3, "seedPop000": 0.2, "burst000": 0.45,
           "petal000": 0.25, "wisp000": 0.35, "spore000": 0.25, "spit000": 0.25,
           "glob000": 0.3, "splat000": 0.25, "vorskDown000": 1.0, "lanternBreak000": 1.2,
           # items: eaten, taken, dumped and lost many times a minute
           "munch000": 0.2, "pickUp000": 0.3, "dump000": 0.25, "crumble000": 0.4,
           # the bosses: their coming and going heard once, their volleys over and over
           "mudjawRise000": 2.5, "mudjawSink000": 2.9, "giantRise000": 2.9,
           "giantFall000": 3.1, "lilyBloom000": 1.7, "mudjawSpit000": 0.25,
           "mudjawWave000": 0.5, "mudjawBubble000": 0.35, "bubblePop000": 0.3,
           "giantSpore000": 0.2, "giantLantern000": 0.45, "giantOrb000": 0.65,
           "giantCall000": 0.6}
VOICES = ("voice_ready", "voice_go", "voice_unh")


class EffectsTest(unittest.TestCase):
    def test_every_effect(self):
        for name, (_, peak_db) in effects.EFFECTS.items():
            if name in VOICES and not shutil.which("espeak-ng"):
                continue
            with self.subTest(name):
                x = effects.render(name)
                again = effects.render(name)
                np.testing.assert_array_equal(x, again)  # no unseeded randomness
                self.assertAlmostEqual(20 * np.log10(s.peak(x)), peak_db, places=2)
                self.assertLessEqual(peak_db, -6.0)
                self.assertLessEqual(x.shape[-1] / s.SR, LONGEST.get(name, 1.6))
                # start and end at rest: no click when the game starts or cuts it
                self.assertLess(np.abs(x[..., 0]).max(), 1e-3)
                self.assertLess(np.abs(x[..., -1]).max(), 1e-3)
                self.assertLess(np.abs(x.mean(axis=-1)).max(), 2e-3)

    def test_table_covers_the_names_the_game_loads(self):
        wanted = {"glass000", "glass001", "glass003", "glass004", "pansBottom000", "pansBottom001",
                  "break003", "break008", "shot002", "paku001", "page000", "page001",
                  "voice_ready", "voice_go", "voice_unh",
                  "wind000", "chime000", "wing000", "splash000", "rumble000", "sparkle000", "pop000",
                  "heart000", "levelUp000", "hit000",
                  "plop000", "bloop000", "chitter000", "clack000", "splash001", "gurgle000",
                  "chime001", "chime002",
                  "needle000", "lance000", "seedPop000", "burst000", "petal000", "wisp000",
                  "spore000", "spit000", "glob000", "splat000", "vorskDown000",
                  "lanternBreak000", "munch000", "pickUp000", "dump000", "crumble000"}
        self.assertLessEqual(wanted, set(effects.EFFECTS))

    def test_energy_sits_where_the_speakers_and_ears_need_it(self):
        # name -> [(low Hz, high Hz, least share, most share)] of the spectrum's energy
        bands = {
            # the giant's rumble: below 36 Hz is wasted headroom, the body is 40-120 Hz,
            # and a laptop speaker that cannot play that still needs 200-400 Hz to sound it
            "rumble000": [(0, 36, 0.0, 0.05), (40, 120, 0.5, 1.0), (200, 400, 0.03, 0.3)],
            # hits repeat all through a fight: nothing sharp up top
            "hit000": [(4000, 22050, 0.0, 0.005)],
            "pop000": [(6000, 22050, 0.0, 0.02)],
            # the creatures' sounds come with every spawn and death: soft, nothing sharp
            "plop000": [(4000, 22050, 0.0, 0.01)],
            "bloop000": [(4000, 22050, 0.0, 0.01)],
            "clack000": [(4000, 22050, 0.0, 0.01)],
            "gurgle000": [(4000, 22050, 0.0, 0.01)],
            "chitter000": [(8000, 22050, 0.0, 0.02)],
            "splash001": [(8000, 22050, 0.0, 0.02)],
            "chime001": [(8000, 22050, 0.0, 0.01)],
            "chime002": [(8000, 22050, 0.0, 0.01)],
            # shots and splats come many times a second in a fight: nothing sharp
            "needle000": [(8000, 22050, 0.0, 0.02)],
            "petal000": [(8000, 22050, 0.0, 0.03)],
            "spit000": [(4000, 22050, 0.0, 0.02)],
            "glob000": [(4000, 22050, 0.0, 0.02)],
            "splat000": [(4000, 22050, 0.0, 0.02)],
            # a boss's volleys and its minions' calls come all through the fight: soft on top
            "mudjawSpit000": [(4000, 22050, 0.0, 0.01)],
            "giantSpore000": [(4000, 22050, 0.0, 0.01)],
            "bubblePop000": [(6000, 22050, 0.0, 0.01)],
            "giantCall000": [(4000, 22050, 0.0, 0.01)],
            # the boss's coming rumbles low: most of it under 200 Hz
            "mudjawRise000": [(40, 200, 0.5, 1.0)],
            "giantRise000": [(40, 200, 0.5, 1.0)],
            # item sounds come with every bite and every weapon: soft on top
            "munch000": [(4000, 22050, 0.0, 0.01)],
            "pickUp000": [(8000, 22050, 0.0, 0.01)],
            "dump000": [(4000, 22050, 0.0, 0.01)],
            "crumble000": [(4000, 22050, 0.0, 0.02)],
        }
        for name, limits in bands.items():
            x = s.as_stereo(effects.render(name)).mean(axis=0)
            power = np.abs(np.fft.rfft(x)) ** 2
            freq = np.fft.rfftfreq(x.size, 1.0 / s.SR)
            for lo, hi, least, most in limits:
                with self.subTest(name, band=(lo, hi)):
                    share = power[(freq >= lo) & (freq < hi)].sum() / power.sum()
                    self.assertGreaterEqual(share, least)
                    self.assertLessEqual(share, most)

    def test_wind_eases_in_and_out(self):
        # the story re-triggers the wind as it ends: each end must be a slow
        # ramp, not merely a click-free edge, or the repeats pump audibly
        x = s.as_stereo(effects.render("wind000"))
        block = s.n_samples(0.05)
        rms = np.sqrt(np.mean(x[:, : x.shape[1] // block * block].reshape(2, -1, block) ** 2, axis=(0, 2)))
        body = np.median(rms)
        self.assertLess(rms[0], 0.1 * body)
        self.assertLess(rms[-1], 0.1 * body)
        self.assertGreater(rms[6], 0.3 * body)  # ...and within 0.3-0.35 s it is up to strength
        self.assertGreater(rms[-7], 0.3 * body)


if __name__ == "__main__":
    unittest.main()
