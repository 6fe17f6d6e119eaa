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
           "page000": 0.6, "page001": 0.6, "glass004": 1.2}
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
                  "voice_ready", "voice_go", "voice_unh"}
        self.assertLessEqual(wanted, set(effects.EFFECTS))


if __name__ == "__main__":
    unittest.main()
