#!/usr/bin/env bash
# Process CPU of the app in a real X window at 30 frames a second, side by side with
# xscreensaver's glplanet at the same size and rate, both on Mesa's software rasteriser with
# two threads, measured over the same seconds. Needs Xvfb and xscreensaver-gl-extra.
#
#   bench/cpu/cpu_vs_glplanet.sh [SECONDS] [extra app options...]   (default 30 s)
#   BUILD=build-other bench/cpu/cpu_vs_glplanet.sh 20 --flat always
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${BUILD:-build}
secs=${1:-30}
shift || true
app="$build/bin/orbitarium"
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

Xvfb -displayfd 5 -screen 0 1280x1024x24 -nolisten tcp 5>"$tmp/display" 2>/dev/null &
pids+=($!)
for _ in $(seq 50); do [ -s "$tmp/display" ] && break; sleep 0.1; done
[ -s "$tmp/display" ] || { echo "cpu_vs_glplanet: Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(cat "$tmp/display")"
export LP_NUM_THREADS=2 SDL_AUDIODRIVER=dummy

"$app" --window 480x860 --documents "$tmp/docs" --seed 1 "$@" >"$tmp/app.log" 2>&1 &
app_pid=$!
pids+=($app_pid)
"$glplanet" -window -geometry 480x860+500+0 -delay 33333 >"$tmp/glplanet.log" 2>&1 &
gl_pid=$!
pids+=($gl_pid)

sleep 6  # past the app's splash; both are drawing
ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
a0=$(ticks $app_pid); g0=$(ticks $gl_pid); t0=$(date +%s.%N)
sleep "$secs"
a1=$(ticks $app_pid); g1=$(ticks $gl_pid); t1=$(date +%s.%N)
hz=$(getconf CLK_TCK)
awk -v a=$((a1 - a0)) -v g=$((g1 - g0)) -v hz="$hz" -v t0="$t0" -v t1="$t1" 'BEGIN {
  s = t1 - t0
  printf "over %.1f s, 480 x 860, LP_NUM_THREADS=2, %s\n", s, ENVIRON["DISPLAY"]
  printf "| process | CPU, %% of one core |\n|---|---|\n"
  printf "| orbitarium | %.0f |\n| glplanet | %.0f |\n", 100 * a / hz / s, 100 * g / hz / s
}'
