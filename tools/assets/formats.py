"""Writers for the picture files the game loads, and the matching readers the checks use.

Three kinds of picture live under data/graphic/:

* grid strips   div/NAME.png + div/NAME.txt         cells cut in reading order
* animations    animation/NAME.png + animation/NAME.txt
* plain images  plain/NAME.png

Description files are ASCII, one "KEY = value" per line after a "#DATA" tag line, every line
ending in CR LF (the last one too). The game reads the values by position, so the order of
the keys below is fixed; the key text is only there for people.

PNGs are 8-bit RGBA with straight alpha, written here rather than by cairo (which drops the
alpha channel from fully opaque pictures), with no timestamps or other ancillary chunks, so
the same picture always gives the same bytes.
"""

import os
import re
import struct
import zlib

import numpy as np

GRAPHIC_DIR = os.path.join("data", "graphic")
KIND_DIRS = {"grid": "div", "animation": "animation", "plain": "plain"}

MAX_NAME = 95
MAX_CELLS = 128
MAX_FRAMES = 64
LOOP_REPEAT = 1
LOOP_HOLD_LAST = 4
LOOP_MODES = (LOOP_REPEAT, LOOP_HOLD_LAST)

GRID_KEYS = ("CELL_COUNT", "COLUMNS", "ROWS", "CELL_WIDTH", "CELL_HEIGHT")
ANIMATION_KEYS = ("FRAME_COUNT", "COLUMNS", "ROWS", "FRAME_WIDTH", "FRAME_HEIGHT",
                  "TICKS_PER_FRAME", "LOOP_MODE")

_NAME_RE = re.compile(r"^[A-Za-z0-9_]+$")


def description_text(values, keys, directions=None):
    """The bytes of a description file: '#DATA' then 'KEY = value' lines, CR LF each. An
    animation set adds a '#DIR_DATA' block: its direction count, then 0 (the sector rule
    that only matters for 4 directions)."""
    lines = ["#DATA"] + ["%s = %d" % (k, v) for k, v in zip(keys, values)]
    if directions is not None:
        lines += ["#DIR_DATA", "DIRECTIONS = %d" % directions, "QUADRANTS = 0"]
    return ("\r\n".join(lines) + "\r\n").encode("ascii")


def _lines(data):
    text = data.decode("ascii")
    if not text.endswith("\r\n"):
        raise ValueError("last line must end with CR LF")
    lines = text[:-2].split("\r\n")
    if any("\n" in line or "\r" in line for line in lines):
        raise ValueError("every line must end with CR LF")
    return lines


def parse_directions(data):
    """The direction count of an animation set's '#DIR_DATA' block, or None without one."""
    lines = _lines(data)
    if "#DIR_DATA" not in lines:
        return None
    at = lines.index("#DIR_DATA")
    return int(lines[at + 1].split("=")[-1].strip())


def parse_description(data, keys):
    """Values of a description file, by position after the '#DATA' tag line (up to the next
    tag line, such as an animation set's '#DIR_DATA').

    Raises ValueError on anything the game would not read the same way."""
    lines = _lines(data)
    if lines[0] != "#DATA":
        raise ValueError("first line must be #DATA")
    for k in range(1, len(lines)):
        if lines[k].startswith("#"):
            lines = lines[:k]
            break
    if len(lines) - 1 != len(keys):
        raise ValueError("expected %d values, found %d" % (len(keys), len(lines) - 1))
    values = []
    for line in lines[1:]:
        if "=" not in line:
            raise ValueError("line without '=': %r" % line)
        values.append(int(line.split("=", 1)[1].strip()))
    return values


def check_name(name):
    if not _NAME_RE.match(name) or len(name) > MAX_NAME:
        raise ValueError("picture name %r must be 1-%d letters, digits or '_'" % (name, MAX_NAME))


def check_grid(count, columns, rows, cell_w, cell_h, image_w, image_h):
    if not 1 <= count <= MAX_CELLS:
        raise ValueError("cell count %d outside 1..%d" % (count, MAX_CELLS))
    if min(columns, rows, cell_w, cell_h) < 1:
        raise ValueError("columns, rows and cell size must be positive")
    if count > columns * rows:
        raise ValueError("%d cells do not fit %d x %d" % (count, columns, rows))
    if image_w < columns * cell_w or image_h < rows * cell_h:
        raise ValueError("image %dx%d smaller than its grid %dx%d" %
                         (image_w, image_h, columns * cell_w, rows * cell_h))


def check_animation(frames, columns, rows, frame_w, frame_h, ticks, loop, image_w, image_h):
    if not 1 <= frames <= MAX_FRAMES:
        raise ValueError("frame count %d outside 1..%d" % (frames, MAX_FRAMES))
    if ticks < 1:
        raise ValueError("ticks per frame must be at least 1")
    if loop not in LOOP_MODES:
        raise ValueError("loop mode %d is not one of %s" % (loop, LOOP_MODES))
    check_grid(frames, columns, rows, frame_w, frame_h, image_w, image_h)


MAX_LINE = 511  # bytes the game's line reader keeps of one line


def text_bytes(lines):
    """The bytes of a line-oriented data file: ASCII lines, each ending in CR LF. Raises
    ValueError on anything the game would split or misread."""
    out = []
    for line in lines:
        data = line.encode("ascii")
        if b"\r" in data or b"\n" in data:
            raise ValueError("line %r holds a line break" % line)
        if len(data) > MAX_LINE:
            raise ValueError("line of %d bytes is longer than %d" % (len(data), MAX_LINE))
        out.append(data + b"\r\n")
    return b"".join(out)


_REPO_ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def made_by(lines, script):
    """The lines of a tagged data file with its first line saying which script writes it.

    The first line of a tagged file, before its first tag line, is free text the game passes
    over; a note there tells whoever opens the file that a hand edit belongs in the script (the
    next run of the generator writes the file again). Call it with the writing module's
    __file__. The note is appended to the line, so every other line keeps its number."""
    lines = list(lines)
    if not lines or not lines[0] or lines[0].startswith("#"):
        raise ValueError("the first line %r is not free text" % (lines[0] if lines else None))
    where = os.path.relpath(os.path.abspath(script), _REPO_ROOT).replace(os.sep, "/")
    lines[0] = "%s -- made by %s; edit it there" % (lines[0], where)
    return lines


# The unit file's "#DATA" block: its lines in the order the game reads them (LoadUnitDef in
# src/combat/units.cpp), each as (key, label). The label is only for the reader (the game takes
# the number after the last "="); None marks a bare name line. This is the one place the
# generator spells out that order: every module writes its units through unit_data_block.
UNIT_DATA_FIELDS = [
    ("animation", None),
    ("kind", "KIND"),
    ("level", "LEVEL (SET BY THE SPAWN)"),  # the spawn level always replaces it
    ("life", "LIFE"),
    ("defence", "DEFENCE"),
    ("experience", "EXPERIENCE"),
    ("life_growth", "LIFE GROWTH"),
    ("defence_growth", "DEFENCE GROWTH"),
    ("experience_growth", "EXPERIENCE GROWTH"),
    ("radius", "RADIUS"),
    ("unused", "(UNUSED)"),
    ("speed", "INITIAL SPEED"),
    ("movement", "MOVEMENT ROUTINE"),
    ("weapon_routine", "WEAPON ROUTINE"),
    ("off_screen", "OFF SCREEN ROUTINE"),
    ("weapon", None),  # the weapon's name; empty for none
    ("score", "SCORE"),
    ("food", "DROP FOOD KIND"),
    ("drops", "DROP COUNT"),
]
UNIT_DATA_DEFAULTS = {"level": 1, "unused": 0}


def unit_data_block(values, notes=None):
    """The "#DATA" tag and its value lines for a unit, from a dict keyed as UNIT_DATA_FIELDS.
    `notes` adds a reader's note to a field's label, e.g. {"kind": "1 ENEMY"} writes
    "KIND (1 ENEMY) = 1". Whole numbers are written as such, other numbers in the shortest
    form."""
    notes = notes or {}
    lines = ["#DATA"]
    for key, label in UNIT_DATA_FIELDS:
        value = values[key] if key in values else UNIT_DATA_DEFAULTS[key]
        if label is None:
            lines.append(value)
            continue
        if key in notes:
            label = "%s (%s)" % (label, notes[key])
        text = "%d" % value if isinstance(value, int) else "%g" % value
        lines.append("%s = %s" % (label, text))
    return lines


def _write_bytes(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def rgba_rows(surface):
    """Straight-alpha RGBA bytes of an ARGB32 surface as an (h, w, 4) uint8 array."""
    surface.flush()
    w, h, stride = surface.get_width(), surface.get_height(), surface.get_stride()
    px = np.ndarray((h, stride // 4, 4), np.uint8, surface.get_data())[:, :w, :]
    px = px.astype(np.uint32)
    a = px[:, :, 3]
    safe = np.maximum(a, 1)
    out = np.zeros((h, w, 4), np.uint8)
    for dst, src in ((0, 2), (1, 1), (2, 0)):  # cairo keeps B, G, R, A in memory
        straight = (px[:, :, src] * 255 + safe // 2) // safe
        out[:, :, dst] = np.where(a > 0, np.minimum(straight, 255), 0)
    out[:, :, 3] = a
    return out


def _png_chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def _filter_rows(raw):
    """PNG-filter each row with whichever of the five filters leaves the smallest sum."""
    h, n = raw.shape
    bpp = 4
    cur = raw.astype(np.int16)
    up = np.vstack([np.zeros((1, n), np.int16), cur[:-1]])
    left = np.hstack([np.zeros((h, bpp), np.int16), cur[:, :-bpp]])
    upleft = np.hstack([np.zeros((h, bpp), np.int16), up[:, :-bpp]])
    p = left + up - upleft
    pa, pb, pc = np.abs(p - left), np.abs(p - up), np.abs(p - upleft)
    paeth = np.where((pa <= pb) & (pa <= pc), left, np.where(pb <= pc, up, upleft))
    candidates = [cur, cur - left, cur - up, cur - (left + up) // 2, cur - paeth]
    filtered = [(c & 0xFF).astype(np.uint8) for c in candidates]
    # Cost: bytes read as signed, summed by magnitude (the usual heuristic).
    costs = np.stack([np.abs(f.astype(np.int8).astype(np.int32)).sum(axis=1) for f in filtered])
    best = np.argmin(costs, axis=0)
    rows = []
    for y in range(h):
        rows.append(bytes([best[y]]) + filtered[best[y]][y].tobytes())
    return b"".join(rows)


def png_bytes(surface):
    """An 8-bit RGBA PNG of the surface, straight alpha, no ancillary chunks (so no
    timestamps), always with an alpha channel even when every pixel is opaque."""
    rgba = rgba_rows(surface)
    h, w, _ = rgba.shape
    header = struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0)
    data = zlib.compress(_filter_rows(rgba.reshape(h, w * 4)), 9)
    return (b"\x89PNG\r\n\x1a\n" + _png_chunk(b"IHDR", header) + _png_chunk(b"IDAT", data) +
            _png_chunk(b"IEND", b""))


def _write_png(path, surface):
    _write_bytes(path, png_bytes(surface))


class Output:
    """Where a picture module puts its pictures. Paths are relative to the repository root;
    ``written`` lists every file written, in order."""

    def __init__(self, repo_root):
        self.root = repo_root
        self.written = []

    def _path(self, *parts):
        return os.path.join(self.root, *parts)

    def _record(self, path):
        self.written.append(os.path.relpath(path, self.root))

    def grid(self, name, surface, cell_count, columns, rows, cell_w, cell_h):
        """A grid strip: data/graphic/div/NAME.png and NAME.txt."""
        check_name(name)
        check_grid(cell_count, columns, rows, cell_w, cell_h,
                   surface.get_width(), surface.get_height())
        base = self._path(GRAPHIC_DIR, KIND_DIRS["grid"], name)
        _write_png(base + ".png", surface)
        _write_bytes(base + ".txt",
                     description_text((cell_count, columns, rows, cell_w, cell_h), GRID_KEYS))
        self._record(base + ".png")
        self._record(base + ".txt")

    def animation(self, name, surface, frame_count, columns, rows, frame_w, frame_h, ticks,
                  loop, directions=None):
        """An animation: data/graphic/animation/NAME.png and NAME.txt. With directions (4 or
        8) it is an animation set whose frames split evenly among the directions."""
        check_name(name)
        check_animation(frame_count, columns, rows, frame_w, frame_h, ticks, loop,
                        surface.get_width(), surface.get_height())
        if directions is not None and (directions not in (4, 8) or frame_count % directions):
            raise ValueError("%d frames do not split among %s directions" %
                             (frame_count, directions))
        base = self._path(GRAPHIC_DIR, KIND_DIRS["animation"], name)
        _write_png(base + ".png", surface)
        _write_bytes(base + ".txt", description_text(
            (frame_count, columns, rows, frame_w, frame_h, ticks, loop), ANIMATION_KEYS,
            directions))
        self._record(base + ".png")
        self._record(base + ".txt")

    def plain(self, name, surface):
        """A plain image: data/graphic/plain/NAME.png."""
        check_name(name)
        path = self._path(GRAPHIC_DIR, KIND_DIRS["plain"], name + ".png")
        _write_png(path, surface)
        self._record(path)

    def text(self, relpath, lines):
        """A data file the game reads line by line (data/gameDetail/..., data/audio/...):
        ASCII, every line (the last too) ending in CR LF, each shorter than 512 bytes."""
        path = self._path(relpath)
        _write_bytes(path, text_bytes(lines))
        self._record(path)

    def file_png(self, relpath, surface):
        """A PNG at any other place in the repository (the window icon)."""
        path = self._path(relpath)
        _write_png(path, surface)
        self._record(path)
