#!/usr/bin/env bash
# The desktop window under a window manager (openbox), driven with xdotool:
#  A. a setting changed in the settings window survives SIGTERM (the window still open);
#  B. Escape closes the settings window and then the menu; F11 toggles fullscreen; after a
#     resize to a wider and to a taller window the menu button sits at the bottom centre of
#     the new layout and a click on it opens the menu; a slider moved with the wheel
#     survives a window-manager close.
# Each step waits for what the app shows (its state, dumped every 250 ms) rather than for a
# pause, so a slow machine (a sanitizer build under a full test run) cannot outrun it.
# Usage: desktop_window_test.sh ORBITARIUM_BINARY
app=$1
source "$(dirname "$0")/xsession.sh"
start_x --wm
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=x11
docs="$work/docs"
settings="$docs/settings_free"

# The settings file as JSON (its text is stored rot13'd).
setting() {
  python3 -c 'import codecs, json, sys; print(json.loads(codecs.decode(open(sys.argv[1]).read(), "rot13"))[sys.argv[2]])' "$settings" "$1"
}
# A value from a dump: a Python expression over `d` (the dump) and `find(name)` (a node).
from_dump() {
  python3 - "$1" "$2" <<'PY'
import json, sys
d = json.load(open(sys.argv[1]))
def find(name, node=None):
    node = node or d["tree"]
    if node.get("name") == name:
        return node
    for c in node.get("children", []):
        f = find(name, c)
        if f:
            return f
    return None
print(eval(sys.argv[2]))
PY
}
check() {  # check DESCRIPTION EXPECTED ACTUAL
  if [ "$2" != "$3" ]; then echo "FAIL: $1: expected $2, got $3"; exit 1; fi
  echo "ok: $1 ($3)"
}
window_of() {
  local pid=$1 win=""
  for _ in $(seq 100); do
    win=$(xdotool search --pid "$pid" --name '^Orbitarium' 2>/dev/null | head -n 1 || true)
    [ -n "$win" ] && break
    sleep 0.1
  done
  [ -n "$win" ] || { echo "no window appeared"; exit 1; }
  echo "$win"
}
click() { xdotool mousemove --window "$1" "$2" "$3" click 1; }
# A run's script that dumps the app's state every 250 ms, into PREFIX-NNN.json.
live_script() {  # live_script PREFIX
  local i
  for i in $(seq -w 1 400); do printf 'dump %s-%s.json\nwait 250\n' "$1" "$i"; done
}
# Waits until the Python expression (as in from_dump) holds in a dump begun after the call,
# up to S seconds (default 20): the test steps on what the app shows, not on pauses that a
# slow machine outruns. The dump it held in is left in $state.
state=""
await() {  # await PREFIX DESCRIPTION EXPRESSION [S]
  local prefix=$1 what=$2 expr=$3 limit=${4:-20} before n files
  before=$(compgen -G "$prefix-*.json" | wc -l)
  for _ in $(seq $((limit * 10))); do
    mapfile -t files < <(compgen -G "$prefix-*.json" | sort)
    n=${#files[@]}
    # The newest dump may be half written; the one before it is whole.
    if [ "$n" -ge $((before + 2)) ] && [ "$(from_dump "${files[n - 2]}" "$expr")" = True ]; then
      state=${files[n - 2]}
      echo "ok: $what"
      return 0
    fi
    sleep 0.1
  done
  echo "FAIL: $what: not within $limit s"
  exit 1
}
# Waits until the window's geometry is WxH, up to 10 s.
await_geometry() {  # await_geometry WINDOW WxH DESCRIPTION
  local geo=""
  for _ in $(seq 100); do
    geo=$(xdotool getwindowgeometry "$1" | awk '/Geometry/ {print $2}')
    [ "$geo" = "$2" ] && { echo "ok: $3 ($geo)"; return 0; }
    sleep 0.1
  done
  echo "FAIL: $3: expected $2, got $geo"
  exit 1
}

# --- A: settings window change, then SIGTERM -------------------------------------------------
live_script "$work/a" >"$work/a.txt"
"$app" --window 480x860 --documents "$docs" --seed 5 --flat never --script "$work/a.txt" >"$work/a.log" 2>&1 &
pid=$!
_pids+=($pid)
win=$(window_of $pid)
await "$work/a" "the scene is up" 'd["state"]["clock"] >= 2500'
check "stored music volume at start" 0.85 "$(setting musicVolume)"
check "stored asteroids switch at start" True "$(setting showAsteroids)"
click "$win" 240 791   # the menu button
# The bar slides in: its settings button is clicked where it comes to rest.
await "$work/a" "the menu opened, its bar in place" 'd["state"]["Menu"]["open"] and abs(find("OPTIONS")["x"] - 360) < 1'
click "$win" 360 791   # the settings button of the bar
await "$work/a" "the settings window opened" 'd["state"]["Menu"]["settingsOpen"]'
click "$win" 125 238   # "Create Random Asteroids"
await "$work/a" "the click turned the asteroids off" 'not d["state"]["Options"]["showAsteroids"]'
xdotool mousemove --window "$win" 300 128 click 5   # the wheel, down, over the music volume
await "$work/a" "the wheel turned the music down" 'abs(d["state"]["Options"]["musicVolume"] - 0.8) < 1e-6'
kill -TERM $pid
wait $pid || { echo "status $? after SIGTERM"; cat "$work/a.log"; exit 1; }
check "asteroids switch after SIGTERM" False "$(setting showAsteroids)"
check "music volume after SIGTERM (0.85 steps down to 0.8)" 0.8 "$(setting musicVolume)"

# --- B: keys, fullscreen, resizes, window-manager close ---------------------------------------
live_script "$work/b" >"$work/b.txt"
"$app" --window 480x860 --documents "$docs" --seed 5 --flat never --script "$work/b.txt" >"$work/b.log" 2>&1 &
pid=$!
_pids+=($pid)
win=$(window_of $pid)
await "$work/b" "the scene is up" 'd["state"]["clock"] >= 2500'
click "$win" 240 791
await "$work/b" "the menu opened, its bar in place" 'd["state"]["Menu"]["open"] and abs(find("OPTIONS")["x"] - 360) < 1'
click "$win" 360 791
await "$work/b" "settings window open" 'd["state"]["Menu"]["settingsOpen"]'
xdotool windowfocus --sync "$win"
xdotool key --window "$win" Escape
await "$work/b" "Escape closed the settings window" 'not d["state"]["Menu"]["settingsOpen"]'
check "the menu is still open" True "$(from_dump "$state" 'd["state"]["Menu"]["open"]')"
xdotool key --window "$win" Escape
await "$work/b" "Escape closed the menu" 'not d["state"]["Menu"]["open"]'

xdotool key --window "$win" F11
await_geometry "$win" 1280x1024 "F11: fullscreen"
xdotool key --window "$win" F11
await_geometry "$win" 480x860 "F11 again: the window"

# Wider: the button is at the bottom centre of the new layout; a click there opens the menu.
xdotool windowsize "$win" 1000 700
# content → window pixels: the 480 × 860 content is fitted by its tighter side
scale=$(python3 -c 'print(min(1000/480, 700/860))')
await "$work/b" "wider: deviceW" 'round(d["state"]["deviceW"]) == '"$(python3 -c "print(round(1000/$scale))")"
bx=$(python3 -c "print(round(1000/2))")
by=$(python3 -c "print(round(0.92*700))")
click "$win" "$bx" "$by"
await "$work/b" "wider: the click opened the menu" 'd["state"]["Menu"]["open"]'
check "wider: button at the centre" True "$(from_dump "$state" 'abs(find("MENU")["x"] - d["state"]["centerX"]) < 1 and abs(find("MENU")["y"] - 92 * d["state"]["vh"]) < 1')"
check "wider: the click landed on the button" True "$(from_dump "$state" 'abs(d["input"]["lastTouch"]["x"] - d["state"]["centerX"]) < 3')"

# Taller, after closing the menu.
xdotool key --window "$win" Escape
await "$work/b" "Escape closed the menu again" 'not d["state"]["Menu"]["open"]'
xdotool windowsize "$win" 500 1000
# The window manager may trim the height to the screen: whatever it gives, once it changed.
geo=1000x700
for _ in $(seq 100); do
  geo=$(xdotool getwindowgeometry "$win" | awk '/Geometry/ {print $2}')
  [ "$geo" != 1000x700 ] && break
  sleep 0.1
done
w=${geo%x*}
h=${geo#*x}
await "$work/b" "taller: deviceH" 'round(d["state"]["deviceH"]) == '"$(python3 -c "print(round($h/min($w/480, $h/860)))")"
click "$win" "$((w / 2))" "$(python3 -c "print(round(0.92*$h))")"
await "$work/b" "taller: the click opened the menu" 'd["state"]["Menu"]["open"]'
check "taller: button at the bottom centre" True "$(from_dump "$state" 'abs(find("MENU")["x"] - d["state"]["centerX"]) < 1 and abs(find("MENU")["y"] - 92 * d["state"]["vh"]) < 1')"
if [ -n "${SHOTS:-}" ]; then import -window "$win" "$SHOTS/taller_menu_open.png"; fi

# The wheel over the shade slider (the menu stays open), then the window manager closes the
# window: the change is kept. The slider's track runs down the middle of its column at
# 0.83 deviceW, from 15 to 75 % of the height.
check "stored shade" 1 "$(setting shade)"
kx=$(from_dump "$state" 'round((0.83 * d["state"]["deviceW"] + 20) * min('"$w"'/480, '"$h"'/860))')
ky=$(from_dump "$state" 'round(45 * d["state"]["vh"] * min('"$w"'/480, '"$h"'/860))')
xdotool mousemove --window "$win" "$kx" "$ky" click 5
await "$work/b" "the wheel moved the shade" 'abs(d["state"]["Options"]["shade"] - 0.95) < 1e-6'
wmctrl -i -c "$win"
wait $pid || { echo "status $? after the window-manager close"; cat "$work/b.log"; exit 1; }
grep -q "end of run: window closed" "$work/b.log" || { echo "the run did not end by the window close"; tail "$work/b.log"; exit 1; }
check "shade after the window-manager close" 0.95 "$(setting shade)"

# --- C: SIGINT and SIGHUP end a run in order too -----------------------------------------------
for sig in INT HUP; do
  cat >"$work/c.txt" <<SCRIPT
wait 1500
dump $work/c-$sig.json
SCRIPT
  "$app" --window 240x430 --documents "$work/docs-$sig" --script "$work/c.txt" >"$work/c-$sig.log" 2>&1 &
  pid=$!
  _pids+=($pid)
  wait_for "$work/c-$sig.json"
  kill -s $sig $pid
  wait $pid || { echo "status $? after SIG$sig"; exit 1; }
  num=$(kill -l $sig)
  grep -q "end of run: signal $num" "$work/c-$sig.log" || { echo "SIG$sig: no orderly end"; tail -3 "$work/c-$sig.log"; exit 1; }
  [ "$(tail -n 3 "$work/c-$sig.log" | grep -c "saveTable(): OK")" = 1 ] || { echo "SIG$sig: not saved at the end"; exit 1; }
  echo "ok: SIG$sig ends the run in order and saves"
done
echo "desktop window: all good"
