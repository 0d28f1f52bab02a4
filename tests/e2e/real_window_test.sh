#!/usr/bin/env bash
# The app in a real X window (Xvfb, no window manager): mouse clicks from xdotool must reach
# the body on screen as touches, at the right content coordinates of a scaled window.
# Usage: real_window_test.sh ORBITARIUM_BINARY
app=$1
source "$(dirname "$0")/xsession.sh"
start_x

# Half size window: content units are two pixels apart from window pixels.
cat >"$work/script.txt" <<SCRIPT
wait 6500
dump $work/state.json
quit
SCRIPT
SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=x11 "$app" --window 240x430 --documents "$work/docs" \
  --flat never --seed 3 --script "$work/script.txt" >"$work/app.log" 2>&1 &
pid=$!
_pids+=($pid)

win=""
for _ in $(seq 100); do
  win=$(xdotool search --name '^Orbitarium' 2>/dev/null | head -n 1 || true)
  [ -n "$win" ] && break
  sleep 0.1
done
[ -n "$win" ] || { echo "no window appeared"; cat "$work/app.log"; exit 1; }

# After the splash and the body's move in, tap the body in the middle of the window a few
# times (each tap asks for an asteroid; the layer takes at most ten objects).
sleep 3
for _ in 1 2 3 4; do
  xdotool mousemove --window "$win" 120 215 click 1
  sleep 0.3
done
wait $pid || { echo "the app failed"; cat "$work/app.log"; exit 1; }

# The clicks landed at the middle of the content (window pixels are half content units), and
# the dump shows asteroids in flight, launched by those taps.
python3 - "$work/state.json" <<'PY'
import json, sys
dump = json.load(open(sys.argv[1]))
touch = dump["input"]["lastTouch"]
print("last touch:", touch, "of", dump["input"]["touches"])
if dump["input"]["touches"] != 8 or abs(touch["x"] - 240) > 2 or abs(touch["y"] - 430) > 2:
    sys.exit(1)
tree = dump["tree"]
def find(node, name):
    if node.get("name") == name:
        return node
    for c in node.get("children", []):
        f = find(c, name)
        if f:
            return f
scene = find(tree, "GrpAsteroids")
asteroids = [c for c in scene.get("children", []) if c.get("isAsteroid")]
print("asteroids in flight:", len(asteroids))
sys.exit(0 if asteroids else 1)
PY
