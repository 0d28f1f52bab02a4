#!/usr/bin/env bash
# Resident memory of the real app drawing headless on the virtual clock (Mesa's software
# rasteriser keeps textures and targets in ordinary memory), minute by simulated minute, and
# the peak of the whole run. Flat minutes mean nothing piles up.
#
#   bench/memory/memory_run.sh [MINUTES] [extra app options...]   (default 10)
#   bench/memory/memory_run.sh 1 --flat never
#   APP=orbitarium BUILD=build-other LP_NUM_THREADS=1 bench/memory/memory_run.sh 3
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${BUILD:-build}
minutes=${1:-10}
shift || true
app="$build/bin/${APP:-orbitarium-premium}"
[ -x "$app" ] || { echo "memory_run: build the app first ($app)" >&2; exit 1; }
[[ "$minutes" =~ ^[1-9][0-9]*$ ]] || { echo "memory_run: MINUTES must be a whole number from 1" >&2; exit 2; }

tmp=$(mktemp -d)
pid=
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$tmp"
}
trap cleanup EXIT

# A dump at the end of every simulated minute marks it; the run stops soon after the last.
for m in $(seq "$minutes"); do printf 'wait 60000\ndump %s/minute-%d.json\n' "$tmp" "$m"; done >"$tmp/script"
printf 'wait 2000\nquit\n' >>"$tmp/script"  # time to read the last minute
mkdir "$tmp/docs"

SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy \
  "$app" --headless --virtual-clock --documents "$tmp/docs" --seed 1 --script "$tmp/script" "$@" \
  >"$tmp/app.log" 2>&1 &
pid=$!

kb() { awk -v k="$1:" '$1 == k {print $2}' "/proc/$pid/status" 2>/dev/null || true; }
printf 'memory_run: %s, %d simulated minutes, LP_NUM_THREADS=%s %s\n' \
  "$(basename "$app")" "$minutes" "${LP_NUM_THREADS:-all}" "$*"
printf '| minute | resident at its end, MB | highest in the minute, MB | of it anonymous, MB | peak so far, MB |\n'
printf '|---|---|---|---|---|\n'
m=1 high=0 hwm=0 start=$(date +%s.%N)
while kill -0 "$pid" 2>/dev/null; do
  rss=$(kb VmRSS); [ -n "$rss" ] || break
  h=$(kb VmHWM); [ -n "$h" ] && hwm=$h
  (( rss > high )) && high=$rss
  if [ -e "$tmp/minute-$m.json" ]; then
    anon=$(kb RssAnon)
    awk -v m="$m" -v r="$rss" -v h="$high" -v a="${anon:-0}" -v p="$hwm" \
      'BEGIN { printf "| %d | %.1f | %.1f | %.1f | %.1f |\n", m, r / 1024, h / 1024, a / 1024, p / 1024 }'
    m=$((m + 1)) high=0
  fi
  sleep 0.05
done
status=0
wait "$pid" || status=$?
pid=
end=$(date +%s.%N)
if (( m <= minutes )); then
  echo "memory_run: the app ended after $((m - 1)) of $minutes minutes (status $status):" >&2
  tail -5 "$tmp/app.log" >&2
  exit 1
fi
awk -v p="$hwm" -v s0="$start" -v s1="$end" \
  'BEGIN { printf "peak resident (VmHWM): %.1f MB; wall time %.0f s\n", p / 1024, s1 - s0 }'
