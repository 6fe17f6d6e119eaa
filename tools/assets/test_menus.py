"""Checks for the menus' pictures and widget files: the widget file format the game reads, that
every widget names looks that exist and fit its hit box, and the layout promises the title,
stage select and pause menu screens rely on (what stays clear, what lines up where).
Run: /usr/bin/python3 -m unittest discover -s tools/assets -p 'test_*.py'
"""

import hashlib
import json
import os
import subprocess
import sys
import tempfile
import unittest

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import draw  # noqa: E402
import formats  # noqa: E402
import menu_art  # noqa: E402
import menu_portraits  # noqa: E402
import menu_scenes  # noqa: E402
import menu_widgets  # noqa: E402
import widgets  # noqa: E402
from test_assets import BuiltTreeTest, pixels_of  # noqa: E402

MODULES = (menu_widgets, menu_art, menu_portraits, menu_scenes)


def build_all(root):
    out = formats.Output(root)
    for module in MODULES:
        module.build(out)
    return out


def fingerprints(root, written):
    prints = {}
    for rel in written:
        with open(os.path.join(root, rel), "rb") as f:
            prints[rel] = hashlib.sha256(f.read()).hexdigest()
    return prints


def _anim(frames=1, size=(8, 8)):
    return widgets.Anim([draw.canvas(*size)[0] for _ in range(frames)])


class WidgetFileTest(unittest.TestCase):
    def test_exact_bytes(self):
        # The game reads each block's values by position after its tag, and a look's name
        # as the whole line after its tag.
        button = widgets.Widget("btn_x", widgets.BUTTON, (120, 40),
                                {"main": _anim(), "hover": _anim(), "push": _anim()},
                                hover_move=(0, -3), push_move=(0, 2),
                                hover_scale=(1.06, 0.5, 0.5))
        slider = widgets.Widget("slider_x", widgets.SLIDER, (34, 44),
                                {"main": _anim(), "band": _anim(), "bandUnable": _anim()},
                                hover_scale=(1.1, 0.5, 0.5), band_range=200)
        cases = [
            (button,
             b"#DATA\r\nKIND = 1\r\nHIT WIDTH = 120\r\nHIT HEIGHT = 40\r\n"
             b"#HOVER_MOVE_DIST_DATA\r\nX = 0\r\nY = -3\r\n"
             b"#PUSH_MOVE_DIST_DATA\r\nX = 0\r\nY = 2\r\n"
             b"#GRAPHIC_HOVER_EXTEND_RATE_DATA\r\nSCALE = 1.06\r\nRATE = 0.5\r\nFACTOR = 0.5\r\n"
             b"#ANIGRAPHIC_MAINCLICK\r\nbtn_x_main\r\n"
             b"#ANIGRAPHIC_MAINCLICK_HOVER\r\nbtn_x_hover\r\n"
             b"#ANIGRAPHIC_MAINCLICK_PUSH\r\nbtn_x_push\r\n"),
            (slider,
             b"#DATA\r\nKIND = 10\r\nHIT WIDTH = 34\r\nHIT HEIGHT = 44\r\n"
             b"#GRAPHIC_HOVER_EXTEND_RATE_DATA\r\nSCALE = 1.1\r\nRATE = 0.5\r\nFACTOR = 0.5\r\n"
             b"#SLIDER_BAND_RANGE\r\nRANGE = 200\r\n"
             b"#ANIGRAPHIC_MAINCLICK\r\nslider_x_main\r\n"
             b"#ANIGRAPHIC_SLIDERBAND\r\nslider_x_band\r\n"
             b"#ANIGRAPHIC_SLIDERBAND_UNABLE\r\nslider_x_bandUnable\r\n"),
        ]
        for widget, expected in cases:
            with self.subTest(widget.name):
                self.assertEqual(widgets.widget_text(widget), expected)
                parsed = widgets.parse_widget(expected)
                self.assertEqual(parsed["#DATA"], [widget.kind, *widget.hit])

    def test_reader_refuses_what_the_game_would_misread(self):
        good = (b"#DATA\r\nKIND = 1\r\nHIT WIDTH = 10\r\nHIT HEIGHT = 10\r\n"
                b"#ANIGRAPHIC_MAINCLICK\r\nbtn_main\r\n")
        cases = {
            "bare LF endings": good.replace(b"\r\n", b"\n"),
            "no final CR LF": good[:-2],
            "no #DATA": good[good.index(b"#ANI"):],
            "a value missing": good.replace(b"HIT HEIGHT = 10\r\n", b""),
        }
        for label, data in cases.items():
            with self.subTest(label):
                with self.assertRaises(ValueError):
                    widgets.parse_widget(data)

    def test_widgets_refuse_incomplete_looks(self):
        cases = {
            "no main look": (widgets.BUTTON, {"hover": _anim()}, None),
            "unknown look": (widgets.BUTTON, {"main": _anim(), "glow": _anim()}, None),
            "slider without band": (widgets.SLIDER, {"main": _anim()}, 200),
            "slider without range": (widgets.SLIDER, {"main": _anim(), "band": _anim()}, None),
            "toggle without on": (widgets.TOGGLE, {"main": _anim()}, None),
        }
        for label, (kind, looks, band_range) in cases.items():
            with self.subTest(label):
                with self.assertRaises(ValueError):
                    widgets.Widget("w", kind, (10, 10), looks, band_range=band_range)

    def test_looks_of_one_widget_share_a_frame_size(self):
        odd = widgets.Anim([draw.canvas(8, 8)[0], draw.canvas(9, 8)[0]])
        w = widgets.Widget("w", widgets.BUTTON, (8, 8), {"main": odd})
        with tempfile.TemporaryDirectory() as tmp:
            with self.assertRaises(ValueError):
                widgets.write(formats.Output(tmp), w)


class MenuPicturesTest(BuiltTreeTest):
    build = staticmethod(build_all)

    def alpha(self, kind, name):
        return pixels_of(self.graphic(kind, name))[:, :, 3]

    def grid(self, name):
        with open(self.graphic("grid", name, ".txt"), "rb") as f:
            count, columns, _rows, cw, ch = formats.parse_description(f.read(),
                                                                      formats.GRID_KEYS)
        px = pixels_of(self.graphic("grid", name))
        return [px[(i // columns) * ch:(i // columns + 1) * ch,
                   (i % columns) * cw:(i % columns + 1) * cw] for i in range(count)]

    def frames(self, name):
        with open(self.graphic("animation", name, ".txt"), "rb") as f:
            values = formats.parse_description(f.read(), formats.ANIMATION_KEYS)
        count, columns, _rows, fw, fh, ticks, loop = values
        px = pixels_of(self.graphic("animation", name))
        return [px[:fh, i * fw:(i + 1) * fw] for i in range(count)], ticks, loop

    def widget_files(self):
        folder = os.path.join(self.tmp.name, widgets.WIDGET_DIR)
        found = {}
        for name in sorted(os.listdir(folder)):
            with open(os.path.join(folder, name), "rb") as f:
                found[name[:-4]] = widgets.parse_widget(f.read())
        return found

    def test_a_fresh_process_builds_the_same_files(self):
        # Another interpreter with another string-hash seed: anything that lets set or dict
        # order leak into a picture shows up as a difference.
        env = dict(os.environ, PYTHONHASHSEED="777")
        with tempfile.TemporaryDirectory() as other:
            result = subprocess.run([sys.executable, os.path.abspath(__file__), "--build", other],
                                    env=env, capture_output=True, text=True, check=True)
            again = json.loads(result.stdout)
        mine = fingerprints(self.tmp.name, self.out.written)
        self.assertEqual(sorted(again), sorted(mine))
        for rel, digest in mine.items():
            with self.subTest(rel):
                self.assertEqual(again[rel], digest)

    def test_every_widget_names_looks_that_exist_and_fit_its_hit_box(self):
        files = self.widget_files()
        self.assertEqual(sorted(files), sorted(w.name for w in menu_widgets.all_widgets()))
        for name, blocks in files.items():
            kind, hit_w, hit_h = blocks["#DATA"]
            looks = {tag: value[0] for tag, value in blocks.items() if tag.startswith("#ANI")}
            for tag, look in looks.items():
                with self.subTest(widget=name, look=look):
                    frames, _ticks, _loop = self.frames(look)
                    for f in frames:
                        a = f[:, :, 3]
                        # Drawn centred and scaled: nothing may touch the frame's edge.
                        self.assertEqual(max(a[0].max(), a[-1].max(), a[:, 0].max(),
                                             a[:, -1].max()), 0)
                    if tag not in ("#ANIGRAPHIC_MAINCLICK", "#ANIGRAPHIC_MAINCLICK_UNABLE",
                                   "#ANIGRAPHIC_MAINCLICK_TOGGLEON"):
                        continue  # glowing, pressed and band looks are another size
                    # The solid part of the resting look is the hit box, give or take the
                    # outline: a click lands where the player sees the widget.
                    solid = frames[0][:, :, 3] > 200
                    rows, cols = np.nonzero(solid.any(axis=1))[0], np.nonzero(solid.any(axis=0))[0]
                    w, h = cols[-1] - cols[0] + 1, rows[-1] - rows[0] + 1
                    self.assertLessEqual(abs(w - hit_w), 12, "width %d, hit %d" % (w, hit_w))
                    self.assertLessEqual(abs(h - hit_h), 12, "height %d, hit %d" % (h, hit_h))

    def test_looks_animate_the_way_their_state_needs(self):
        for name, blocks in self.widget_files().items():
            for tag, values in blocks.items():
                if not tag.startswith("#ANI"):
                    continue
                look = values[0]
                frames, ticks, loop = self.frames(look)
                with self.subTest(look=look):
                    if tag == "#ANIGRAPHIC_MAINCLICK_HOVER" and len(frames) > 1:
                        self.assertEqual(loop, formats.LOOP_REPEAT)
                    if tag == "#ANIGRAPHIC_MAINCLICK_PUSH":
                        self.assertLessEqual(len(frames), 3)
                        self.assertEqual(loop, formats.LOOP_HOLD_LAST)

    def test_widgets_that_are_often_disabled_look_greyed(self):
        # (widget, the look shown when disabled)
        cases = ["btn_stageSelectNext", "btn_stageSelectPrev", "btn_difficultySelectNext",
                 "btn_difficultySelectPrev", "tgl_switchCombiOrAlone"]
        files = self.widget_files()

        def colourfulness(f):
            # The median, so a small badge left in colour on purpose (the toggle's padlock)
            # does not count.
            a = f[:, :, 3] > 200
            rgb = f[:, :, :3].astype(float)
            return float(np.median((rgb.max(axis=2) - rgb.min(axis=2))[a]))

        for name in cases:
            with self.subTest(name):
                self.assertIn("#ANIGRAPHIC_MAINCLICK_UNABLE", files[name])
                main = self.frames(files[name]["#ANIGRAPHIC_MAINCLICK"][0])[0][0]
                unable = self.frames(files[name]["#ANIGRAPHIC_MAINCLICK_UNABLE"][0])[0][0]
                self.assertLess(colourfulness(unable), colourfulness(main) * 0.7)
        toggle = files["tgl_switchCombiOrAlone"]
        self.assertIn("#ANIGRAPHIC_MAINCLICK_TOGGLEON", toggle)

    def test_pause_buttons_fit_between_their_neighbours(self):
        # They sit 70 px apart; grown by the hover scale a look must still leave a gap.
        files = self.widget_files()
        for name in ("btn_escMenu_menu_returnToGame", "btn_escMenu_menu_goBackToStageSelect",
                     "btn_escMenu_menu_goBackToTitle", "btn_escMenu_menu_GameShutDown"):
            with self.subTest(name):
                scale = files[name]["#GRAPHIC_HOVER_EXTEND_RATE_DATA"][0]
                for tag in ("#ANIGRAPHIC_MAINCLICK", "#ANIGRAPHIC_MAINCLICK_HOVER"):
                    frames, _t, _l = self.frames(files[name][tag][0])
                    self.assertLess(frames[0].shape[0], 66)
                    self.assertLess(frames[0].shape[0] * scale, 68)

    def test_slider_band_holds_the_knobs_travel(self):
        blocks = self.widget_files()["slider_soundVol"]
        self.assertEqual(blocks["#DATA"][0], widgets.SLIDER)
        reach = blocks["#SLIDER_BAND_RANGE"][0]
        band = self.frames(blocks["#ANIGRAPHIC_SLIDERBAND"][0])[0][0][:, :, 3]
        cols = np.nonzero(band.max(axis=0) > 200)[0]
        # The groove runs at least from one end of the knob's travel to the other.
        self.assertGreaterEqual(cols[-1] - cols[0], reach)
        self.assertEqual(int(round((cols[0] + cols[-1]) / 2.0)), band.shape[1] // 2)

    def test_full_screen_pictures(self):
        # name: "opaque", "additive" (opaque, mostly black) or "alpha"
        cases = {"titleMenu_background": "opaque", "stageSelectBG_noonBase": "opaque",
                 "stageSelectBG_nightBase": "opaque", "stageSelectBG_noonLight": "additive",
                 "stageSelectBG_nightLight": "additive", "stageSelect_board": "alpha"}
        for name, blend in cases.items():
            with self.subTest(name):
                px = pixels_of(self.graphic("plain", name))
                self.assertEqual(px.shape[:2], (768, 1024))
                if blend in ("opaque", "additive"):
                    self.assertEqual(px[:, :, 3].min(), 255)
                if blend == "additive":
                    self.assertGreater((px[:, :, :3].max(axis=2) < 24).mean(), 0.4)

    def test_board_leaves_the_top_open_and_covers_the_bottom(self):
        a = self.alpha("plain", "stageSelect_board")
        # Stage pictures, their title and the spreading logo live above the board.
        self.assertLessEqual(a[:340].max(), 2)
        # The panels, the pedestal and the heads' bottom edge sit on solid wood.
        self.assertEqual(a[420:, 20:1004].min(), 255)

    def test_title_background_keeps_logo_and_buttons_clear(self):
        px = pixels_of(self.graphic("plain", "titleMenu_background")).astype(float)
        lum = px[:, :, 2] * 0.3 + px[:, :, 1] * 0.55 + px[:, :, 0] * 0.15
        gy, gx = np.gradient(lum)
        busy = np.hypot(gx, gy)
        overall = busy.mean()
        for label, (x0, y0, x1, y1) in {"logo": (132, 80, 892, 380),
                                        "buttons": (480, 440, 980, 740)}.items():
            with self.subTest(label):
                self.assertLess(busy[y0:y1, x0:x1].mean(), overall * 0.75)

    def test_centred_pictures_have_clear_borders(self):
        plain = ["tavikTitleLogo", "head_tavik", "head_vorsk"]
        grids = ["stageImage", "stageSelect_stageTitle", "stageSelect_difficultyCaption",
                 "divLogo_StageSelect"]
        cells = [(name, self.alpha("plain", name)) for name in plain]
        for name in grids:
            cells += [("%s %d" % (name, i), c[:, :, 3]) for i, c in enumerate(self.grid(name))]
        for label, a in cells:
            with self.subTest(label):
                self.assertEqual(max(a[0].max(), a[-1].max(), a[:, 0].max(), a[:, -1].max()), 0)

    def test_sizes(self):
        # name: (width, height) exactly, for the ones other pictures are placed against
        cases = {"tavikTitleLogo": (760, 300), "head_tavik": (220, 260),
                 "head_vorsk": (220, 260)}
        for name, (w, h) in cases.items():
            with self.subTest(name):
                self.assertEqual(self.alpha("plain", name).shape, (h, w))
        a = self.alpha("plain", "copyrightLogo")
        self.assertLessEqual(a.shape[1], 300)
        self.assertLessEqual(a.shape[0], 22)
        self.assertGreater(a.max(), 200)

    def test_difficulty_names_fit_between_the_arrows(self):
        cells = self.grid("stageSelect_difficultyCaption")
        for i, cell in enumerate(cells):
            with self.subTest(cell=i):
                a = cell[:, :, 3]
                cols = np.nonzero(a.max(axis=0) > 8)[0]
                self.assertGreater(a.max(), 200)
                if i > 0:
                    # Arrows at 172 and 428 around 300, their faces 48 wide.
                    self.assertLessEqual(cols[-1] - cols[0] + 1, 190)
                    self.assertLessEqual(abs((cols[0] + cols[-1]) / 2.0 - 110), 4)

    def test_record_seals_sit_right_of_the_digits(self):
        for i, cell in enumerate(self.grid("stageSelect_StageType")):
            with self.subTest(cell=i):
                a = cell[:, :, 3]
                # The best score's digits end at screen x 862 (cell x 158); the seal is
                # centred at cell (196, 48) and nothing else is drawn.
                self.assertEqual(a[:, :140].max(), 0)
                solid = a > 200
                rows, cols = np.nonzero(solid.any(axis=1))[0], np.nonzero(solid.any(axis=0))[0]
                self.assertLessEqual(abs((cols[0] + cols[-1]) / 2.0 - 196), 6)
                self.assertLessEqual(abs((rows[0] + rows[-1]) / 2.0 - 48), 6)

    def test_stage_select_letters_spread_without_touching(self):
        for i, cell in enumerate(self.grid("divLogo_StageSelect")):
            with self.subTest(cell=i):
                a = cell[:, :, 3]
                if menu_art.STAGE_SELECT_LETTERS[i] == " ":
                    self.assertEqual(a.max(), 0)
                    continue
                solid = a > 128
                cols = np.nonzero(solid.any(axis=0))[0]
                rows = np.nonzero(solid.any(axis=1))[0]
                # Spread letters stand 49 px apart.
                self.assertLessEqual(cols[-1] - cols[0] + 1, 49)
                self.assertLessEqual(abs((cols[0] + cols[-1]) / 2.0 - 28), 4)
                self.assertLessEqual(abs((rows[0] + rows[-1]) / 2.0 - 32), 5)

    def test_sound_labels_stop_before_the_sliders(self):
        cells = self.grid("escMenu_soundConfigCaption")
        self.assertGreater(cells[0][:, :, 3].max(), 200)
        for i in (1, 2):
            with self.subTest(cell=i):
                a = cells[i][:, :, 3]
                self.assertGreater(a.max(), 200)
                self.assertEqual(a[:, 86:].max(), 0)

    def test_heads_peek_over_the_bottom_edge(self):
        # At rest (y 648) rows 0..249 of the picture are on screen: the hero starts a way
        # down (only head and shoulders show) and reaches the bottom edge, not floating.
        for name in ("head_tavik", "head_vorsk"):
            with self.subTest(name):
                a = self.alpha("plain", name)
                rows = np.nonzero(a.max(axis=1) > 60)[0]
                self.assertGreaterEqual(rows[0], 40)
                self.assertLessEqual(rows[0], 130)
                self.assertGreater(a[249].max(), 200)


if __name__ == "__main__":
    if sys.argv[1:2] == ["--build"]:
        out = build_all(sys.argv[2])
        print(json.dumps(fingerprints(sys.argv[2], out.written)))
    else:
        unittest.main()
