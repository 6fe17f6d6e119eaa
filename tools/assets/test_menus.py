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
import kit  # noqa: E402
import menu_art  # noqa: E402
import menu_portraits  # noqa: E402
import menu_scenes  # noqa: E402
import menu_widgets  # noqa: E402
import widgets  # noqa: E402
from test_assets import BuiltTreeTest, pixels_of  # noqa: E402

MODULES = (menu_widgets, menu_art, menu_portraits, menu_scenes)


# The kit's pieces the stage select's record panel (and the result screen) are laid out with.
KIT_PIECES = ("num64_02", "num32_02", "num96_01g_vPress")


def build_all(root):
    out = formats.Output(root)
    for module in MODULES:
        module.build(out)
    for name in KIT_PIECES:
        kit.digit_strip(out, name)
    kit.score_captions(out)
    return out


def luminance(bgr):
    """Relative luminance of 0-255 sRGB colours given as (..., B, G, R), as cairo stores them."""
    c = np.asarray(bgr, dtype=float)[..., ::-1] / 255.0
    lin = np.where(c <= 0.04045, c / 12.92, ((c + 0.055) / 1.055) ** 2.4)
    return lin @ np.array([0.2126, 0.7152, 0.0722])


def contrast(a, b):
    hi, lo = max(a, b), min(a, b)
    return (hi + 0.05) / (lo + 0.05)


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

    def union(self, name):
        """Every cell of a strip laid over each other: what any one of them may cover."""
        return np.max([c[:, :, 3] for c in self.grid(name)], axis=0)

    def scaled(self, a, scale):
        n = lambda size: int(round(size * scale))  # noqa: E731
        ys = np.minimum((np.arange(n(a.shape[0])) + 0.5) / scale, a.shape[0] - 1).astype(int)
        xs = np.minimum((np.arange(n(a.shape[1])) + 0.5) / scale, a.shape[1] - 1).astype(int)
        return a[ys][:, xs]

    def screen(self, pieces):
        """Where the pieces ink a 1024 x 768 screen: (alpha, x, y, centred, scale) each."""
        out = np.zeros((768, 1024), bool)
        for a, x, y, centred, scale in pieces:
            a = self.scaled(a, scale) if scale != 1.0 else a
            if centred:
                x, y = int(x - a.shape[1] / 2.0), int(y - a.shape[0] / 2.0)
            ink = a > 24
            x0, y0 = max(x, 0), max(y, 0)
            x1, y1 = min(x + a.shape[1], 1024), min(y + a.shape[0], 768)
            out[y0:y1, x0:x1] |= ink[y0 - y:y1 - y, x0 - x:x1 - x]
        return out

    def test_record_panel_pieces_keep_apart(self):
        # The stage select's record panel at rest (panel x 640) and the heads at their highest
        # (the tween only approaches y 648), and the result screen's previous bests. Pieces are
        # placed where the game draws them; none may ink over another, whatever the digits.
        score, kills = self.union("num64_02"), self.union("num96_01g_vPress")
        small = self.union("num32_02")
        caption = [c[:, :, 3] for c in self.grid("scoreCaption")]
        seal = self.union("stageSelect_StageType")  # one of its cells at a time
        heads = {name: self.alpha("plain", name) for name in ("head_tavik", "head_vorsk")}

        def row(strip, last_x, y, pitch, count):
            return [(strip, last_x - pitch * i, y, False, 1.0) for i in range(count)]

        panel = {"best score": row(score, 830, 490, 32, 10),
                 "BEST SCORE": [(caption[1], 640, 490, True, 1.0)],
                 "BEST KILLS": [(caption[3], 814, 616, True, 0.8)],
                 "tavik": [(heads["head_tavik"], 920, 648, True, 1.0)],
                 "vorsk": [(heads["head_vorsk"], 760, 648, True, 1.0)],
                 "seal": [(seal, 704, 470, False, 1.0)]}
        # Up to four kill digits stay right of the start button.
        for n in (1, 4):
            panel["%d kill digits" % n] = row(kills, 830, 532, 36, n)
        result = {"best score": row(small, 696, 448, 18, 10),
                  "BEST SCORE": [(caption[1], 470, 464, True, 0.62)],
                  "4 kill digits": row(kills, 658, 512, 36, 4),
                  "BEST KILLS": [(caption[3], 642, 596, True, 0.8)]}
        for screen_name, pieces in (("stage select", panel), ("result screen", result)):
            masks = {name: self.screen(p) for name, p in pieces.items()}
            for name, mask in masks.items():
                self.assertTrue(mask.any(), name)
            names = sorted(masks)
            for i, a in enumerate(names):
                for b in names[i + 1:]:
                    if "kill digits" in a and "kill digits" in b:
                        continue
                    with self.subTest(screen=screen_name, pair=(a, b)):
                        where = np.argwhere(masks[a] & masks[b])
                        self.assertEqual(len(where), 0, "overlap at (y, x) %s" % (
                            where[0].tolist() if len(where) else ""))

    def test_best_kill_count_stands_out_from_the_board(self):
        # The count is drawn straight onto the record panel's wood. A digit reads when its rim
        # stands off the wood and its fill stands off its rim (3:1 at least, as for any large
        # lettering); digits that sink into the board (brown on brown) fail. The score's digits
        # beside it are held to the same.
        board = pixels_of(self.graphic("plain", "stageSelect_board"))
        behind = float(np.median(luminance(board[556:614, 758:866, :3].reshape(-1, 3))))

        def eroded(mask, steps):
            m = mask.copy()
            for _ in range(steps):
                m[1:-1, 1:-1] &= m[:-2, 1:-1] & m[2:, 1:-1] & m[1:-1, :-2] & m[1:-1, 2:]
                m[[0, -1], :] = False
                m[:, [0, -1]] = False
            return m

        for name in ("num96_01g_vPress", "num64_02"):
            for i, cell in enumerate(self.grid(name)):
                with self.subTest(strip=name, digit=i):
                    solid = cell[:, :, 3] == 255
                    rim = solid & ~eroded(solid, 2)
                    fill = eroded(solid, 4)  # past the outline
                    self.assertGreater(fill.sum(), 20)
                    rim_l = float(np.median(luminance(cell[:, :, :3][rim])))
                    fill_l = float(np.median(luminance(cell[:, :, :3][fill])))
                    self.assertGreaterEqual(contrast(rim_l, behind), 3.0)
                    self.assertGreaterEqual(contrast(fill_l, rim_l), 3.0)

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
        # At rest (y 648) rows 0..249 of the picture are on screen: the hero shows from
        # HEAD_TOP (clear of the record panel above) for a good hundred rows and reaches the
        # bottom edge, not floating.
        for name in ("head_tavik", "head_vorsk"):
            with self.subTest(name):
                a = self.alpha("plain", name)
                self.assertEqual(a[:menu_portraits.HEAD_TOP].max(), 0)
                rows = np.nonzero(a.max(axis=1) > 60)[0]
                self.assertLessEqual(rows[0], 150)
                self.assertGreater(a[249].max(), 200)


if __name__ == "__main__":
    if sys.argv[1:2] == ["--build"]:
        out = build_all(sys.argv[2])
        print(json.dumps(fingerprints(sys.argv[2], out.written)))
    else:
        unittest.main()
