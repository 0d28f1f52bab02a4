#!/usr/bin/env bash
# The real program meets bad input: strict numbers, a resource folder without resources, odd
# script and settings files, and an automated run that must not launch a browser.
# Usage: program_input_test.sh ORBITARIUM_BINARY
set -uo pipefail
app=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# expect STATUS PATTERN ARGS...: the run ends with STATUS and its one stderr line matches PATTERN.
expect() {
  local want=$1 pattern=$2
  shift 2
  timeout -k 5 60 "$app" --documents "$work/docs" "$@" >"$work/out" 2>"$work/err"
  local got=$?
  [ "$got" = "$want" ] || fail "$* ended with $got, not $want"
  [ "$(wc -l <"$work/err")" = 1 ] || fail "$* wrote $(wc -l <"$work/err") lines, not one: $(cat "$work/err")"
  grep -q -- "$pattern" "$work/err" || fail "$* said: $(cat "$work/err")"
}

for bad in "--seconds nan" "--seconds inf" "--frames 1e30" "--seed 1e20" "--window nanxnan" \
           "--window 1e10x5" "--window infx860" "--window 3000000000x860"; do
  set -- $bad
  expect 2 "^$1 wants" $bad
done

mkdir -p "$work/empty" "$work/folder"
mkfifo "$work/fifo"
expect 1 "does not hold the app's resources" --resources "$work/empty" --headless --frames 1
expect 1 "does not exist" --resources "$work/nowhere" --headless --frames 1
expect 2 "script: cannot open /dev/zero: not a regular file" --headless --virtual-clock --script /dev/zero
expect 2 "a folder, not a file" --headless --virtual-clock --script "$work/folder"
expect 2 "not a regular file" --headless --virtual-clock --script "$work/fifo"

# A FIFO in place of the settings file: the start does not wait on it and leaves it there.
mkdir -p "$work/fifodocs"
mkfifo "$work/fifodocs/settings_free"
timeout -k 5 60 "$app" --documents "$work/fifodocs" --headless --virtual-clock --frames 5 >"$work/out" 2>&1 ||
  fail "a FIFO settings file: the run ended with $?"
[ -p "$work/fifodocs/settings_free" ] || fail "the FIFO settings file was replaced"
grep -q "loadTable(): FILE ERROR: not a regular file" "$work/fifodocs/log.txt" || fail "no line about the FIFO"

# A FIFO in place of the log: every line still reaches the console and the run ends.
mkdir -p "$work/fifolog"
mkfifo "$work/fifolog/log.txt"
timeout -k 5 60 "$app" --documents "$work/fifolog" --headless --virtual-clock --frames 5 >"$work/out" 2>&1 ||
  fail "a FIFO log: the run ended with $?"
grep -q "saveTable(): OK" "$work/out" || fail "a FIFO log: the console missed lines"

# The exit dialog's buttons in a scripted run, tapped from the bottom up so the first one hit
# ("Remove Ads", then "Rate App") opens an address wherever the layout puts them: logged, and
# no browser (a stand-in xdg-open on the PATH would leave a mark).
mkdir -p "$work/bin"
cat >"$work/bin/xdg-open" <<SH
#!/bin/sh
echo "\$@" >>"$work/launched"
SH
chmod +x "$work/bin/xdg-open"
{
  printf 'wait 5000\nkey back\nwait 600\n'
  for y in $(seq 700 -12 380); do printf 'tap 240 %s\n' "$y"; done
  printf 'wait 1000\nquit\n'
} >"$work/rate.txt"
PATH="$work/bin:$PATH" timeout -k 5 60 "$app" --documents "$work/ratedocs" --headless --virtual-clock \
  --platform Android --seed 3 --script "$work/rate.txt" >"$work/out" 2>&1 || fail "the rate run ended with $?"
grep -q "openURL: .* (automated run: not launched)" "$work/ratedocs/log.txt" || fail "the address was not logged"
sleep 0.5  # a launched opener would run detached
[ ! -e "$work/launched" ] || fail "a browser was launched: $(cat "$work/launched")"

[ "$failures" = 0 ] && echo "all program input checks passed"
exit "$failures"
