#!/usr/bin/env bash
# The app as an xscreensaver hack: a host window made here (as xscreensaver makes one) gets
# the scene drawn into it through -window-id and through $XSCREENSAVER_WINDOW, follows the
# host's resize, and SIGTERM ends the program within a second with nothing written.
# When the host window goes away the hack ends by itself. Without a display at all the
# program says so and exits 1.
# Usage: hack_mode_test.sh ORBITARIUM_BINARY HOST_WINDOW_BINARY
app=$1
host=$2
source "$(dirname "$0")/xsession.sh"
start_x
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=x11
docs="$work/docs"

# The host window, driven through a pipe; its first line is the window id.
mkfifo "$work/host.in"
"$host" 400 300 <"$work/host.in" >"$work/host.out" &
_pids+=($!)
exec 7>"$work/host.in"
wait_for "$work/host.out" 5
wid=$(head -n 1 "$work/host.out")
echo "host window $wid"

# run_hack LABEL ARGS...: starts the hack, checks the host window shows the scene, ends it
# with SIGTERM and checks it went at once and wrote nothing into the documents folder.
run_hack() {
  local label=$1
  shift
  "$@" --documents "$docs" >"$work/$label.log" 2>&1 &
  local pid=$!
  _pids+=($pid)
  local b
  # A loaded machine (the sanitized build) may take seconds for the first frames: look again
  # until the window is drawn or the time is up.
  for _ in $(seq 20); do
    sleep 0.5
    import -window "$wid" "$work/$label.png"
    b=$(drawn_share "$work/$label.png")
    awk -v b="$b" 'BEGIN { exit !(b > 0.9) }' && break
  done
  echo "$label: share of the host window drawn $b"
  awk -v b="$b" 'BEGIN { exit !(b > 0.9) }' || { echo "$label: the host window stayed dark"; cat "$work/$label.log"; exit 1; }
  if [ "$label" = "window-id" ]; then
    # The host grows wider: the new strip on the right is drawn too.
    echo "resize 800 300" >&7
    for _ in $(seq 16); do
      sleep 0.5
      import -window "$wid" "$work/resized.png"
      b=$(drawn_share "$work/resized.png" 300x300+500+0)
      awk -v b="$b" 'BEGIN { exit !(b > 0.9) }' && break
    done
    identify -format "%wx%h\n" "$work/resized.png"
    echo "after the resize, share of the new right part drawn $b"
    awk -v b="$b" 'BEGIN { exit !(b > 0.9) }' || { echo "the hack did not follow the resize"; exit 1; }
    echo "resize 400 300" >&7
    sleep 0.5
  fi
  local t0 t1
  t0=$(date +%s%N)
  kill -TERM "$pid"
  wait "$pid" || { echo "$label: exit status $? after SIGTERM"; cat "$work/$label.log"; exit 1; }
  t1=$(date +%s%N)
  echo "$label: ended $(((t1 - t0) / 1000000)) ms after SIGTERM"
  [ $(((t1 - t0) / 1000000)) -lt 1000 ] || { echo "$label: too slow to end"; exit 1; }
  if [ "$(ls -l --time-style=full-iso "$docs")" != "$before" ]; then
    echo "$label: the hack wrote into its documents folder:"; ls -la "$docs"; exit 1
  fi
}

# A documents folder as a windowed run leaves it: settings and log. The hack reads the
# settings and must leave both files as they are.
SDL_VIDEODRIVER=offscreen "$app" --headless --virtual-clock --frames 5 --documents "$docs" >/dev/null 2>&1
[ -s "$docs/settings_free" ] && [ -s "$docs/log.txt" ] || { echo "no documents to start from"; exit 1; }
before=$(ls -l --time-style=full-iso "$docs")

run_hack window-id "$app" -window-id "$wid" -fps -no-asteroids
XSCREENSAVER_WINDOW=$wid run_hack env "$app" -root

# The host window goes away (xscreensaver tore it down): the hack ends by itself, cleanly.
"$host" 200 150 </dev/zero >"$work/host2.out" &
host2=$!
_pids+=($host2)
wait_for "$work/host2.out" 5
"$app" -window-id "$(head -n 1 "$work/host2.out")" --documents "$docs" >"$work/gone.log" 2>&1 &
pid=$!
_pids+=($pid)
sleep 2
kill "$host2"
for _ in $(seq 30); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$pid" 2>/dev/null; then echo "the hack outlived its window"; exit 1; fi
wait "$pid" || { echo "status $? after the window went"; cat "$work/gone.log"; exit 1; }
grep -q "end of run: window gone" "$work/gone.log" || { tail -3 "$work/gone.log"; exit 1; }
echo "window gone: the hack ended"

# No display and no --headless: one clear line and status 1, at once.
set +e
env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout 10 "$app" --documents "$docs" >"$work/nodisplay.log" 2>&1
rc=$?
set -e
cat "$work/nodisplay.log" | tail -n 2
[ $rc -eq 1 ] || { echo "without a display the exit status was $rc"; exit 1; }
grep -q "cannot open display" "$work/nodisplay.log" || { echo "no 'cannot open display' line"; exit 1; }
if [ -n "${SHOTS:-}" ]; then cp "$work/window-id.png" "$work/resized.png" "$work/env.png" "$SHOTS/"; fi
echo "hack mode: all good"
