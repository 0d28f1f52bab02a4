#!/usr/bin/env bash
# The desktop window under a window manager (openbox), driven with xdotool:
#  A. a setting changed in the settings window survives SIGTERM (the window still open);
#  B. Escape closes the settings window and then the menu; F11 toggles fullscreen; after a
#     resize to a wider and to a taller window the menu button sits at the bottom centre of
#     the new layout and a click on it opens the menu; a slider moved with the wheel
#     survives a window-manager close.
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
click() { xdotool mousemove --window "$1" "$2" "$3" click 1; sleep 0.4; }

# --- A: settings window change, then SIGTERM -------------------------------------------------
cat >"$work/a.txt" <<SCRIPT
wait 2500
dump $work/a1.json
SCRIPT
"$app" --window 480x860 --documents "$docs" --seed 5 --flat never --script "$work/a.txt" >"$work/a.log" 2>&1 &
pid=$!
_pids+=($pid)
win=$(window_of $pid)
wait_for "$work/a1.json"
check "stored music volume at start" 0.85 "$(setting musicVolume)"
check "stored asteroids switch at start" True "$(setting showAsteroids)"
click "$win" 240 791   # the menu button
click "$win" 360 791   # the settings button of the bar
sleep 0.6
click "$win" 125 238   # "Create Random Asteroids"
xdotool mousemove --window "$win" 300 128 click 5   # the wheel, down, over the music volume
sleep 0.5
kill -TERM $pid
wait $pid || { echo "status $? after SIGTERM"; cat "$work/a.log"; exit 1; }
check "asteroids switch after SIGTERM" False "$(setting showAsteroids)"
check "music volume after SIGTERM (0.85 steps down to 0.8)" 0.8 "$(setting musicVolume)"

# --- B: keys, fullscreen, resizes, window-manager close ---------------------------------------
cat >"$work/b.txt" <<SCRIPT
wait 2500
dump $work/b1.json
wait 2500
dump $work/b2.json
wait 1000
dump $work/b3.json
wait 1000
dump $work/b4.json
wait 6000
dump $work/b5.json
wait 4000
dump $work/b6.json
SCRIPT
"$app" --window 480x860 --documents "$docs" --seed 5 --flat never --script "$work/b.txt" >"$work/b.log" 2>&1 &
pid=$!
_pids+=($pid)
win=$(window_of $pid)
wait_for "$work/b1.json"
click "$win" 240 791
sleep 0.6  # the bar slides in; a slow frame (a sanitizer build under load) must not make the next click miss it
click "$win" 360 791
wait_for "$work/b2.json"
check "settings window open" True "$(from_dump "$work/b2.json" 'd["state"]["Menu"]["settingsOpen"]')"
xdotool windowfocus --sync "$win"
xdotool key --window "$win" Escape
wait_for "$work/b3.json"
check "Escape closed the settings window" False "$(from_dump "$work/b3.json" 'd["state"]["Menu"]["settingsOpen"]')"
check "the menu is still open" True "$(from_dump "$work/b3.json" 'd["state"]["Menu"]["open"]')"
xdotool key --window "$win" Escape
wait_for "$work/b4.json"
check "Escape closed the menu" False "$(from_dump "$work/b4.json" 'd["state"]["Menu"]["open"]')"

xdotool key --window "$win" F11
sleep 1
check "F11: fullscreen" "1280x1024" "$(xdotool getwindowgeometry "$win" | awk '/Geometry/ {print $2}')"
xdotool key --window "$win" F11
sleep 1
check "F11 again: the window" "480x860" "$(xdotool getwindowgeometry "$win" | awk '/Geometry/ {print $2}')"

# Wider: the button is at the bottom centre of the new layout; a click there opens the menu.
xdotool windowsize "$win" 1000 700
sleep 1
# content → window pixels: the 480 × 860 content is fitted by its tighter side
scale=$(python3 -c 'print(min(1000/480, 700/860))')
bx=$(python3 -c "print(round(1000/2))")
by=$(python3 -c "print(round(0.92*700))")
click "$win" "$bx" "$by"
wait_for "$work/b5.json"
check "wider: deviceW" "$(python3 -c "print(round(1000/$scale))")" "$(from_dump "$work/b5.json" 'round(d["state"]["deviceW"])')"
check "wider: button at the centre" True "$(from_dump "$work/b5.json" 'abs(find("MENU")["x"] - d["state"]["centerX"]) < 1 and abs(find("MENU")["y"] - 92 * d["state"]["vh"]) < 1')"
check "wider: the click opened the menu" True "$(from_dump "$work/b5.json" 'd["state"]["Menu"]["open"]')"
check "wider: the click landed on the button" True "$(from_dump "$work/b5.json" 'abs(d["input"]["lastTouch"]["x"] - d["state"]["centerX"]) < 3')"

# Taller, after closing the menu.
xdotool key --window "$win" Escape
sleep 0.5
xdotool windowsize "$win" 500 1000
sleep 1
geo=$(xdotool getwindowgeometry "$win" | awk '/Geometry/ {print $2}')
w=${geo%x*}
h=${geo#*x}
click "$win" "$((w / 2))" "$(python3 -c "print(round(0.92*$h))")"
wait_for "$work/b6.json"
check "taller: deviceH" "$(python3 -c "print(round($h/min($w/480, $h/860)))")" "$(from_dump "$work/b6.json" 'round(d["state"]["deviceH"])')"
check "taller: button at the bottom centre" True "$(from_dump "$work/b6.json" 'abs(find("MENU")["x"] - d["state"]["centerX"]) < 1 and abs(find("MENU")["y"] - 92 * d["state"]["vh"]) < 1')"
check "taller: the click opened the menu" True "$(from_dump "$work/b6.json" 'd["state"]["Menu"]["open"]')"
if [ -n "${SHOTS:-}" ]; then import -window "$win" "$SHOTS/taller_menu_open.png"; fi

# The wheel over the shade slider (the menu stays open), then the window manager closes the
# window: the change is kept. The slider's track runs down the middle of its column at
# 0.83 deviceW, from 15 to 75 % of the height.
check "stored shade" 1 "$(setting shade)"
kx=$(from_dump "$work/b6.json" 'round((0.83 * d["state"]["deviceW"] + 20) * min('"$w"'/480, '"$h"'/860))')
ky=$(from_dump "$work/b6.json" 'round(45 * d["state"]["vh"] * min('"$w"'/480, '"$h"'/860))')
xdotool mousemove --window "$win" "$kx" "$ky" click 5
sleep 0.5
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
