"""Contact sheets: one review picture per picture directory, for people to look at.

Every picture found in data/graphic/div, data/graphic/animation and data/graphic/plain is
shown with its name and layout, every cell or frame apart on a light checkerboard, the same
again on a dusk backdrop (and on any backdrop the picture module's SHEET_NOTES asks for),
small cells also enlarged, and digit strips as the game would print a number (pitch from
SHEET_NOTES). Full-screen pictures are shown at half size; a plain picture whose note has a
"stack" (a list of (name, "over" or "add")) is followed by those layers composed, and a
"role" note is printed after its name. The sheets read the
written files back, so they show exactly what the game will load.

Two more sheets: resources.png (the window icon at its real sizes) and style.png (the
palette and the shared furniture from draw.py, for whoever draws the next picture set).
"""

import os

import cairo

import draw
import formats
import palette

# Where `contact_sheets.py` writes them unless told otherwise: an ignored directory, since the
# sheets are large, change with every picture and are made again whenever wanted.
SHEET_DIR = os.path.join("out", "contact_sheets")
SHEET_WIDTH = 1280
MARGIN = 16
GAP = 6
LABEL_SIZE = 13.0
DARK = "dusk_violet"
TALL = 20000  # scratch height; the finished sheet is cropped to what was drawn
PAGE = 16000  # a directory's sheet goes on to another page once it is this tall


class Sheet:
    def __init__(self, title):
        self.surface, self.ctx = draw.canvas(SHEET_WIDTH, TALL)
        draw.set_colour(self.ctx, "sheet_light")
        self.ctx.paint()
        self.y = MARGIN
        self.label(title, size=20.0, font=draw.SANS_BOLD)
        self.y += 6

    def label(self, text, size=LABEL_SIZE, font=draw.SANS, x=MARGIN, colour="sheet_label"):
        ctx = self.ctx
        ctx.select_font_face(font.family, font.slant, font.weight)
        ctx.set_font_size(size)
        draw.set_colour(ctx, colour)
        ctx.move_to(x, self.y + size)
        ctx.show_text(text)
        self.y += size + 6

    def row(self, tiles, backdrop, zoom=1):
        """Tiles (surfaces) side by side on backdrop ('check' or a palette colour), wrapped
        to the sheet width, each framed; enlarged tiles keep their pixels sharp."""
        sharp = cairo.FILTER_NEAREST if zoom > 1 else cairo.FILTER_GOOD
        self._lay_out([(tile, backdrop) for tile in tiles], zoom, sharp, framed=True)

    def row_pairs(self, tiles, backdrops, zoom):
        """Each tile once per backdrop, side by side, scaled by zoom."""
        for tile in tiles:
            self.row_mixed([(tile, b) for b in backdrops], zoom)

    def row_mixed(self, pairs, zoom):
        """(tile, backdrop) pairs in one row, scaled by zoom."""
        self._lay_out(pairs, zoom, cairo.FILTER_GOOD, framed=False)

    def _lay_out(self, pairs, zoom, filter_, framed):
        ctx = self.ctx
        x = MARGIN
        row_h = 0
        for tile, backdrop in pairs:
            w, h = tile.get_width() * zoom, tile.get_height() * zoom
            if x + w > SHEET_WIDTH - MARGIN and x > MARGIN:
                x = MARGIN
                self.y += row_h + GAP
                row_h = 0
            if backdrop == "check":
                draw.checkerboard(ctx, x, self.y, w, h, size=8)
            else:
                draw.set_colour(ctx, backdrop)
                ctx.rectangle(x, self.y, w, h)
                ctx.fill()
            ctx.save()
            ctx.translate(x, self.y)
            ctx.scale(zoom, zoom)
            pattern = cairo.SurfacePattern(tile)
            pattern.set_filter(filter_)
            ctx.set_source(pattern)
            ctx.paint()
            ctx.restore()
            if framed:
                draw.set_colour(ctx, "sheet_check")
                ctx.set_line_width(1.0)
                ctx.rectangle(x - 0.5, self.y - 0.5, w + 1, h + 1)
                ctx.stroke()
            x += w + GAP
            row_h = max(row_h, h)
        self.y += row_h + GAP

    def finish(self, path):
        height = int(self.y + MARGIN)
        out, ctx = draw.canvas(SHEET_WIDTH, height)
        ctx.set_source_surface(self.surface, 0, 0)
        ctx.paint()
        os.makedirs(os.path.dirname(path), exist_ok=True)
        out.write_to_png(path)
        return path


def _cut(image, count, columns, cell_w, cell_h):
    cells = []
    for i in range(count):
        surface, ctx = draw.canvas(cell_w, cell_h)
        ctx.set_source_surface(image, -(i % columns) * cell_w, -(i // columns) * cell_h)
        ctx.paint()
        cells.append(surface)
    return cells


def _sample_number(cells, pitch, sample, suffix=None):
    """The sample text as the game prints it: last character at the right, stepping left."""
    cw, ch = cells[0].get_width(), cells[0].get_height()
    extra = cw if suffix is None else 2 * cw
    surface, ctx = draw.canvas(pitch * (len(sample) - 1) + extra, ch)
    x = pitch * (len(sample) - 1)
    for c in reversed(sample):
        index = 10 if c == "+" else int(c)
        ctx.set_source_surface(cells[index], x, 0)
        ctx.paint()
        x -= pitch
    if suffix is not None:
        ctx.set_source_surface(cells[suffix], pitch * (len(sample) - 1) + pitch + 8, 0)
        ctx.paint()
    return surface


def _show(sheet, cells, note):
    note = note or {}
    backdrops = ["check", DARK] + ([note["backdrop"]] if "backdrop" in note else [])
    height = max(c.get_height() for c in cells)
    width = max(c.get_width() for c in cells)
    zoom = 3 if height <= 32 else 2 if height <= 64 else 1
    # Full-screen pictures are shown at half size, the two backdrops side by side.
    if width > SHEET_WIDTH / 2:
        sheet.row_pairs(cells, backdrops, 0.5)
        return
    for backdrop in backdrops:
        sheet.row(cells, backdrop)
    if zoom > 1:
        sheet.row(cells, "check", zoom=zoom)
    if "pitch" in note:
        sample = note.get("sample", "1234567890")
        number = _sample_number(cells, note["pitch"], sample, note.get("suffix"))
        sheet.label("as the game prints it, pitch %d:" % note["pitch"])
        for backdrop in backdrops:
            sheet.row([number], backdrop)
        if zoom == 3:
            sheet.row([number], DARK, zoom=zoom)


def _stack(directory, layers):
    """Layers (name, 'over' or 'add') painted in order onto one picture."""
    first = cairo.ImageSurface.create_from_png(os.path.join(directory, layers[0][0] + ".png"))
    out, ctx = draw.canvas(first.get_width(), first.get_height())
    for name, mode in layers:
        layer = cairo.ImageSurface.create_from_png(os.path.join(directory, name + ".png"))
        ctx.set_operator(cairo.OPERATOR_ADD if mode == "add" else cairo.OPERATOR_OVER)
        ctx.set_source_surface(layer, 0, 0)
        ctx.paint()
    return out


def _names(directory):
    if not os.path.isdir(directory):
        return []
    return sorted(f[:-4] for f in os.listdir(directory) if f.endswith(".png"))


def directory_sheet(repo_root, kind, notes, out_dir):
    """The sheets of one picture directory: graphic_KIND.png, then graphic_KIND_2.png and so
    on when the pictures fill more than a page. Returns the paths written."""
    sub = formats.KIND_DIRS[kind]
    directory = os.path.join(repo_root, formats.GRAPHIC_DIR, sub)
    names = _names(directory)
    if not names:
        return []
    title = "data/graphic/%s/ (%d pictures)" % (sub, len(names))
    pages = []

    def page_path():
        suffix = "" if not pages else "_%d" % (len(pages) + 1)
        return os.path.join(out_dir, "graphic_%s%s.png" % (sub, suffix))

    sheet = Sheet(title)
    for name in names:
        if sheet.y > PAGE:
            pages.append(sheet.finish(page_path()))
            sheet = Sheet("%s, page %d" % (title, len(pages) + 1))
        image = cairo.ImageSurface.create_from_png(os.path.join(directory, name + ".png"))
        if kind == "plain":
            note = notes.get(name) or {}
            sheet.label("%s   %dx%d%s" % (name, image.get_width(), image.get_height(),
                                          "   " + note["role"] if "role" in note else ""),
                        font=draw.SANS_BOLD)
            _show(sheet, [image], None)
            if "stack" in note:
                sheet.label("the layers above as the game stacks them (additive ones add "
                            "light):")
                sheet.row_pairs([_stack(directory, note["stack"])], ["check"], 0.75)
            continue
        with open(os.path.join(directory, name + ".txt"), "rb") as f:
            data = f.read()
        if kind == "grid":
            count, columns, rows, cw, ch = formats.parse_description(data, formats.GRID_KEYS)
            info = "%d cells, %dx%d grid of %dx%d" % (count, columns, rows, cw, ch)
        else:
            count, columns, rows, cw, ch, ticks, loop = formats.parse_description(
                data, formats.ANIMATION_KEYS)
            info = "%d frames of %dx%d, %d ticks each, %s" % (
                count, cw, ch, ticks, "loops" if loop == formats.LOOP_REPEAT else "holds last")
        sheet.label("%s   %s" % (name, info), font=draw.SANS_BOLD)
        _show(sheet, _cut(image, count, columns, cw, ch), notes.get(name))
        sheet.y += 8
    pages.append(sheet.finish(page_path()))
    return pages


def resources_sheet(repo_root, out_dir):
    path = os.path.join(repo_root, "resources", "icon_1001.png")
    if not os.path.exists(path):
        return None
    icon = cairo.ImageSurface.create_from_png(path)
    sheet = Sheet("resources/ (window icon)")
    tiles = []
    for size in (64, 32, 16):
        surface, ctx = draw.canvas(size, size)
        ctx.scale(size / 64.0, size / 64.0)
        pattern = cairo.SurfacePattern(icon)
        pattern.set_filter(cairo.FILTER_GOOD)
        ctx.set_source(pattern)
        ctx.paint()
        tiles.append(surface)
    sheet.label("icon_1001.png at 64, 32 and 16 pixels")
    sheet.row(tiles, "check")
    sheet.row(tiles, DARK)
    sheet.row(tiles, "check", zoom=3)
    return sheet.finish(os.path.join(out_dir, "resources.png"))


def style_sheet(repo_root, out_dir):
    """The palette and the furniture, so new picture sets start from the same look."""
    sheet = Sheet("house style: palette and draw.py furniture")
    names = [n for n in palette.COLOURS if not n.startswith("sheet_")]
    tiles = []
    for name in names:
        surface, ctx = draw.canvas(96, 48)
        draw.set_colour(ctx, name)
        ctx.rectangle(0, 0, 96, 30)
        ctx.fill()
        ctx.select_font_face(draw.SANS.family, draw.SANS.slant, draw.SANS.weight)
        ctx.set_font_size(11)
        draw.set_colour(ctx, "sheet_label")
        ctx.move_to(2, 44)
        ctx.show_text(name)
        tiles.append(surface)
    sheet.label("palette.py")
    sheet.row(tiles, "sheet_light")

    sheet.label("wood_board (planks 1 and 3, tones wood and wood_light) and bone_button "
                "(normal, hover, pressed)")
    surface, ctx = draw.canvas(1240, 150)
    draw.wood_board(ctx, 10, 10, 260, 110, seed=3)
    draw.wood_board(ctx, 290, 10, 200, 110, seed=4, planks=3, tone="wood_light")
    for i, state in enumerate(draw.BUTTON_STATES):
        draw.bone_button(ctx, 530 + i * 230, 40, 200, 56, state, label="START")
    sheet.row([surface], "check")
    sheet.row([surface], DARK)

    sheet.label("Look examples: default, glow, engrave (on a board), sparkle")
    surface, ctx = draw.canvas(640, 120)
    word = draw.text_shape("Fen", draw.SERIF_BOLD, (10, 20, 130, 80))
    draw.paint(ctx, word, draw.Look(shadow=(0, 2.0), outline_width=3.0))
    word = draw.text_shape("Fen", draw.SERIF_BOLD, (160, 20, 130, 80))
    draw.paint(ctx, word, draw.Look(fill=[(0, "peach_light"), (1, "rose")], glow="glow_warm",
                                    glow_radius=8.0, outline_width=3.0))
    draw.wood_board(ctx, 310, 6, 170, 108, seed=7, pegs=False, shadow=None)
    word = draw.text_shape("Fen", draw.SERIF_BOLD, (330, 20, 130, 80))
    draw.paint(ctx, word, draw.Look(fill="wood_dark", outline=None, engrave=True,
                                    engrave_depth=3.0))
    for i in range(3):
        draw.sparkle(ctx, 520 + i * 40, 60 + (i % 2) * 14 - 7, 8 + i * 3)
    sheet.row([surface], "check")
    sheet.row([surface], DARK)
    return sheet.finish(os.path.join(out_dir, "style.png"))


def write_all(repo_root, notes, out_dir=None):
    """Write every sheet into out_dir (default: SHEET_DIR under repo_root); returns the paths
    written."""
    out_dir = out_dir or os.path.join(repo_root, SHEET_DIR)
    written = []
    for kind in ("grid", "animation", "plain"):
        written.extend(directory_sheet(repo_root, kind, notes, out_dir))
    for make in (resources_sheet, style_sheet):
        path = make(repo_root, out_dir)
        if path:
            written.append(path)
    return written
