#!/usr/bin/env bash
# The game in a real window on a virtual X server: it opens a window titled "Marrowfen ver1.0 Limited", a click
# through xdotool reaches the title menu (as pictures the game saves with F12 show), and the
# window's close button (WM_DELETE_WINDOW, as a desktop sends it) shuts it down in order with
# both saved files written. Exits 77 (skipped) where Xvfb, xdotool or python3-xlib is missing.
#
#   window_test.sh GAME DATA_DIR
set -euo pipefail
game=$1
data=$2
for tool in Xvfb xdotool; do
    command -v "$tool" >/dev/null || { echo "no $tool: skipped"; exit 77; }
done
/usr/bin/python3 -c 'import Xlib' 2>/dev/null || { echo "no python3-xlib: skipped"; exit 77; }

root=$(mktemp -d)
ln -s "$data" "$root/data"
printf '#CONFIG_DATA\r\nSE VOL    = 0\r\nBGM VOL   = 0\r\nFULLSCREENMODE   = 0\r\nUSE_DUST_EFFECT   = 1\r\n' \
    >"$root/config.ini"
xvfb_pid=""
game_pid=""
cleanup() {
    [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$root"
}
trap cleanup EXIT

# A free display number.
for n in $(seq 90 140); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || { display=":$n"; break; }
done
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
export DISPLAY=$display
for _ in $(seq 50); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done

# A real window brings in the desktop's libraries (D-Bus among them), whose own leftovers at exit
# are not the game's: leak checking stays with the headless tests.
ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" SDL_AUDIODRIVER=dummy \
    "$game" --root "$root" --seed 1 >"$root/out.txt" 2>&1 &
game_pid=$!

window=$(timeout 20 xdotool search --sync --name '^Marrowfen ver1\.0 Limited$' | head -n 1) || {
    echo "no window titled Marrowfen ver1.0 Limited"; cat "$root/out.txt"; exit 1; }
[ "$(xdotool getwindowname "$window")" = "Marrowfen ver1.0 Limited" ]

# A key held for a few frames: the game reads its devices once a frame.
tap() { xdotool keydown "$1"; sleep 0.15; xdotool keyup "$1"; }
shots() { find "$root" -maxdepth 1 -name 'marrowfen-screenshot-*.png' | sort; }
shoot() {  # F12, then wait for the picture
    local before
    before=$(shots | wc -l)
    tap F12
    for _ in $(seq 50); do
        [ "$(shots | wc -l)" -gt "$before" ] && return 0
        sleep 0.1
    done
    echo "F12 saved no picture"; exit 1
}

# Keys and clicks go through the X server's test extension, as from real devices, to the
# focused window.
xdotool windowfocus --sync "$window" 2>/dev/null || xdotool windowfocus "$window"
# The story: Escape skips it to the title.
xdotool mousemove --window "$window" 10 10
sleep 1
tap Escape
sleep 4
shoot
# A click on the title brings up its menu.
geometry=$(xdotool getwindowgeometry --shell "$window")
eval "$geometry"
xdotool mousemove --window "$window" $((WIDTH / 2)) $((HEIGHT * 2 / 3))
sleep 0.3
xdotool mousedown 1
sleep 0.15
xdotool mouseup 1
# The menu flies in: wait (a slow build may take a while) until the screen shows it.
first=$(shots | head -n 1)
changed=""
for _ in $(seq 10); do
    sleep 1
    shoot
    second=$(shots | tail -n 1)
    if ! cmp -s "$first" "$second"; then changed=1; break; fi
done
[ -n "$changed" ] || { echo "the click changed nothing on the screen"; exit 1; }

# The close button: WM_DELETE_WINDOW, as a desktop's title bar sends it.
/usr/bin/python3 - "$window" <<'PY'
import sys
from Xlib import X, display, protocol
d = display.Display()
w = d.create_resource_object("window", int(sys.argv[1]))
protocols = d.intern_atom("WM_PROTOCOLS")
delete = d.intern_atom("WM_DELETE_WINDOW")
event = protocol.event.ClientMessage(window=w, client_type=protocols, data=(32, [delete, X.CurrentTime, 0, 0, 0]))
w.send_event(event, event_mask=X.NoEventMask)
d.flush()
PY
status=0
for _ in $(seq 100); do
    kill -0 "$game_pid" 2>/dev/null || break
    sleep 0.1
done
if kill -0 "$game_pid" 2>/dev/null; then echo "the close button did not end the game"; exit 1; fi
wait "$game_pid" || status=$?
game_pid=""
[ "$status" -eq 0 ] || { echo "the game exited with $status"; cat "$root/out.txt"; exit 1; }
[ -s "$root/config.ini" ] && [ -s "$root/scoreNote.dat" ] || { echo "the saved files are missing"; exit 1; }
grep -q 'FULLSCREENMODE   = 0' "$root/config.ini"
echo "window test ok"
