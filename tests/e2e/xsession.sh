# Sourced by the real-window tests: a private Xvfb display (a free number picked by the
# server itself, so tests running at the same time never share one), optionally with the
# openbox window manager, and a scratch folder; everything goes at exit.
#   start_x [--wm]      sets DISPLAY and $work
#   wait_for FILE [S]   waits up to S seconds (default 20) for FILE to appear
set -euo pipefail
work=$(mktemp -d)
_pids=()
_cleanup() {
  local p
  for p in "${_pids[@]}"; do kill "$p" 2>/dev/null || true; done
  for p in "${_pids[@]}"; do wait "$p" 2>/dev/null || true; done
  rm -rf "$work"
}
trap _cleanup EXIT

start_x() {
  exec {fd}>"$work/displayfd"
  Xvfb -displayfd "$fd" -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
  _pids+=($!)
  exec {fd}>&-
  local n=""
  for _ in $(seq 100); do
    n=$(tr -d '\n' <"$work/displayfd" 2>/dev/null || true)
    [ -n "$n" ] && break
    sleep 0.1
  done
  [ -n "$n" ] || { echo "Xvfb did not start"; cat "$work/xvfb.log"; exit 1; }
  export DISPLAY=":$n"
  if [ "${1:-}" = "--wm" ]; then
    openbox >"$work/openbox.log" 2>&1 &
    _pids+=($!)
    for _ in $(seq 50); do wmctrl -m >/dev/null 2>&1 && break; sleep 0.1; done
  fi
}

wait_for() {
  local f=$1 limit=${2:-20}
  for _ in $(seq $((limit * 10))); do
    [ -s "$f" ] && return 0
    sleep 0.1
  done
  echo "timed out waiting for $f"
  return 1
}

# The share (0..1) of pixels that are not pure black in a PNG, or in a region WxH+X+Y of it:
# a host window's own background is pure black, a drawn scene almost nowhere.
drawn_share() {
  if [ -n "${2:-}" ]; then convert "$1" -crop "$2" +repage -colorspace Gray -threshold 0 -format "%[fx:mean]" info:
  else convert "$1" -colorspace Gray -threshold 0 -format "%[fx:mean]" info:; fi
}
