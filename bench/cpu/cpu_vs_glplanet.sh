#!/usr/bin/env bash
# Process CPU of the app in a real X window at 30 frames a second, side by side with
# xscreensaver's glplanet at the same size and the same real frame rate, both on Mesa's
# software rasteriser with two threads, measured over the same seconds. Needs Xvfb, a C
# compiler and xscreensaver-gl-extra.
#
# glplanet sleeps its -delay after each frame, so -delay 33333 gives it about 21 frames a
# second, not 30: the script first finds the delay at which it presents 30 frames a second
# (counted by a preloaded swap counter) and then compares CPU per second and per frame.
# glplanet picks its projection at random (a flat map costs it a third of a globe), so it
# is held to the globe, the look that compares with the app's sphere.
#
# The app is the premium edition: the free one's advert covers the scene after a minute.
# The default two minutes of seed 1 show seven bodies, the first three flat (the app shows
# one in four flat at random): `--flat never` compares the sphere alone with the globe,
# `--flat always` the flat view.
#
#   bench/cpu/cpu_vs_glplanet.sh [SECONDS] [extra app options...]   (default 120 s)
#   bench/cpu/cpu_vs_glplanet.sh 30 --flat never
#   BUILD=build-other bench/cpu/cpu_vs_glplanet.sh 30 --flat always
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${BUILD:-build}
secs=${1:-120}
shift || true
app="$build/bin/orbitarium-premium"
glplanet=/usr/libexec/xscreensaver/glplanet
[ -x "$app" ] || { echo "cpu_vs_glplanet: build the app first ($app)" >&2; exit 1; }
[ -x "$glplanet" ] || { echo "cpu_vs_glplanet: glplanet is missing (apt-get install xscreensaver-gl-extra)" >&2; exit 1; }

tmp=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$tmp"
}
trap cleanup EXIT

cc -shared -fPIC -O2 -o "$tmp/swap_counter.so" bench/cpu/swap_counter.c -ldl

Xvfb -displayfd 5 -screen 0 1280x1024x24 -nolisten tcp 5>"$tmp/display" 2>/dev/null &
pids+=($!)
for _ in $(seq 50); do [ -s "$tmp/display" ] && break; sleep 0.1; done
[ -s "$tmp/display" ] || { echo "cpu_vs_glplanet: Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(cat "$tmp/display")"
export LP_NUM_THREADS=2 SDL_AUDIODRIVER=dummy

ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
frames() { [ -s "$1" ] && echo $((10#$(cat "$1"))) || echo 0; }
now() { date +%s.%N; }

start_glplanet() {  # DELAY_US
  : >"$tmp/glplanet.frames"
  SWAP_COUNT_FILE="$tmp/glplanet.frames" LD_PRELOAD="$tmp/swap_counter.so" \
    "$glplanet" -window -mode globe -geometry 480x860+500+0 -delay "$1" >"$tmp/glplanet.log" 2>&1 &
  gl_pid=$!
  pids+=($gl_pid)
}

# Find glplanet's delay for 30 frames a second: its frame time plus the delay is the period.
delay=33333
for _ in 1 2 3 4; do
  start_glplanet "$delay"
  sleep 2
  f0=$(frames "$tmp/glplanet.frames"); t0=$(now)
  sleep 4
  f1=$(frames "$tmp/glplanet.frames"); t1=$(now)
  kill "$gl_pid"; wait "$gl_pid" 2>/dev/null || true
  fps=$(awk -v f=$((f1 - f0)) -v t0="$t0" -v t1="$t1" 'BEGIN { printf "%.2f", f / (t1 - t0) }')
  [ "$(awk -v f="$fps" 'BEGIN { print (f > 0) }')" = 1 ] || { echo "cpu_vs_glplanet: glplanet shows no frames" >&2; exit 1; }
  next=$(awk -v d="$delay" -v f="$fps" 'BEGIN { n = d + (1e6 / 30 - 1e6 / f); printf "%d", n < 0 ? 0 : n }')
  close=$(awk -v f="$fps" 'BEGIN { print (f > 29.4 && f < 30.6) }')
  [ "$close" = 1 ] && break
  delay=$next
done

"$app" --window 480x860 --documents "$tmp/docs" --seed 1 --fps "$@" >"$tmp/app.log" 2>&1 &
app_pid=$!
pids+=($app_pid)
start_glplanet "$delay"

sleep 6  # past the app's splash; both are drawing
a0=$(ticks $app_pid); g0=$(ticks $gl_pid); f0=$(frames "$tmp/glplanet.frames"); t0=$(now)
lines0=$(grep -c '^fps: ' "$tmp/app.log" || true)
sleep "$secs"
a1=$(ticks $app_pid); g1=$(ticks $gl_pid); f1=$(frames "$tmp/glplanet.frames"); t1=$(now)
# The app prints its rate every 5 seconds; the lines from the measured seconds.
app_fps=$(grep '^fps: ' "$tmp/app.log" | tail -n +"$((lines0 + 1))" | awk '{ s += $2; n++ } END { if (n) printf "%.1f", s / n; else print 0 }')
hz=$(getconf CLK_TCK)
awk -v a=$((a1 - a0)) -v g=$((g1 - g0)) -v gf=$((f1 - f0)) -v af="$app_fps" -v hz="$hz" \
    -v t0="$t0" -v t1="$t1" -v delay="$delay" 'BEGIN {
  s = t1 - t0
  gfps = gf / s
  printf "over %.1f s, 480 x 860, LP_NUM_THREADS=2, %s; glplanet -delay %d\n", s, ENVIRON["DISPLAY"], delay
  printf "| process | frames a second | CPU, %% of one core | CPU ms a frame |\n|---|---|---|---|\n"
  ams = af > 0 ? 1000 * a / hz / s / af : 0
  gms = gfps > 0 ? 1000 * g / hz / s / gfps : 0
  printf "| orbitarium | %.1f | %.0f | %.1f |\n", af, 100 * a / hz / s, ams
  printf "| glplanet | %.1f | %.0f | %.1f |\n", gfps, 100 * g / hz / s, gms
}'
