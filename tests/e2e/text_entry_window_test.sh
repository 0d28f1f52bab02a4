#!/usr/bin/env bash
# Typing in a real X window (Xvfb, no window manager): xdotool clicks the gallery's name field,
# which opens the text-entry overlay, selects all, types German text and an emoji and
# presses Return; the field must hold exactly those characters and report them.
# Usage: text_entry_window_test.sh GALLERY_BINARY [SCREENSHOT_DIR]
set -euo pipefail
gallery=$1
shots=${2:-}
. "$(dirname "$0")/xsession.sh"
start_x
for _ in $(seq 50); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done
xdotool getmouselocation >/dev/null 2>&1 || { echo "display $DISPLAY does not answer"; cat "$work/xvfb.log"; exit 1; }

# Where the field lies (content units are window pixels in a 480 × 860 window).
SDL_AUDIODRIVER=dummy "$gallery" --headless --page text --dump-state "$work/layout.json" >/dev/null 2>&1
read -r fx fy < <(python3 -c '
import json, sys
s = json.load(open(sys.argv[1]))["state"]["widgets"]["GAL_NAME"]["screen"]
print(int(s["x"] + s["w"] / 2), int(s["y"] + s["h"] / 2))' "$work/layout.json")

win=""
for attempt in 1 2; do
  SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=x11 "$gallery" --page text --window 480x860 --seconds 18 \
    --dump-state "$work/state.json" >"$work/gallery.log" 2>&1 &
  pid=$!
  for _ in $(seq 100); do
    win=$(xdotool search --classname '^gallery$' 2>/dev/null | head -n 1 || true)
    [ -n "$win" ] && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  [ -n "$win" ] && break
  # A server that has only just come up may refuse the first client on a loaded machine.
  echo "attempt $attempt: no window appeared on $DISPLAY"; cat "$work/gallery.log"
  kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true
done
[ -n "$win" ] || { echo "no window appeared"; cat "$work/xvfb.log"; exit 1; }
sleep 1.5
xdotool windowfocus "$win"
sleep 0.2
xdotool mousemove --window "$win" "$fx" "$fy" click 1
sleep 0.6
xdotool key --window "$win" ctrl+a BackSpace
# xdotool maps a spare key to each character the keymap lacks and maps it back after the
# delay: the app must read the key (at its next frame) before that, so the delay is long.
xdotool type --delay 400 "Größe über Maß 🚀"
sleep 0.6
[ -n "$shots" ] && import -window root "$shots/xvfb_typing.png"
xdotool key --window "$win" Return
sleep 0.6
[ -n "$shots" ] && import -window root "$shots/xvfb_done.png"
wait $pid || { echo "the gallery failed"; cat "$work/gallery.log"; exit 1; }

python3 - "$work/state.json" <<'PY'
import json, sys
w = json.load(open(sys.argv[1]))["state"]["widgets"]
name, event = w["GAL_NAME"]["props"]["caption"], w["GAL_TEXT_EVENT"]["props"]["caption"]
print("field:", repr(name), "event:", repr(event))
want = "Größe über Maß 🚀"
sys.exit(0 if name == want and event == "done: " + want else 1)
PY
