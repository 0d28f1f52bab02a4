#!/usr/bin/env bash
# The Debian package: cpack builds it from this build, it unpacks into a scratch root, and
# the program there prints its version and draws a frame with the resources it finds next
# to itself (no --resources, run from elsewhere). The hack link and the data files are where
# Debian's xscreensaver and desktops look for them.
# Usage: package_test.sh BUILD_DIR PACKAGING_DIR
set -euo pipefail
build=$1
packaging=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

(cd "$work" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1) ||
  { cat "$work/cpack.log"; exit 1; }
deb=$(ls "$work"/out/orbitarium_*.deb)
echo "package: $(basename "$deb")"
dpkg-deb -f "$deb" Package Version Depends
dpkg-deb -x "$deb" "$work/root"
root="$work/root"

for f in usr/bin/orbitarium usr/bin/orbitarium-premium usr/share/orbitarium/gfx/splash.jpg \
         usr/share/orbitarium/themes/theme_1/theme_1.json usr/share/applications/app.orbitarium.Orbitarium.desktop \
         usr/share/metainfo/app.orbitarium.Orbitarium.metainfo.xml usr/share/icons/hicolor/256x256/apps/orbitarium.png \
         usr/share/icons/hicolor/16x16/apps/orbitarium.png usr/share/man/man6/orbitarium.6 \
         usr/share/xscreensaver/config/orbitarium.xml; do
  [ -e "$root/$f" ] || { echo "missing in the package: $f"; exit 1; }
done
[ "$(readlink -f "$root/usr/libexec/xscreensaver/orbitarium")" = "$(readlink -f "$root/usr/bin/orbitarium")" ] ||
  { echo "the xscreensaver hack does not lead to the program"; exit 1; }

version=$(cd / && "$root/usr/bin/orbitarium" --version)
echo "installed program: $version"
[ "$version" = "Orbitarium 1.0.0 (free edition)" ] || exit 1
(cd / && "$root/usr/bin/orbitarium-premium" --version) | grep -q "premium edition"
(cd / && SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$root/usr/libexec/xscreensaver/orbitarium" --headless \
   --virtual-clock --seconds 2 --documents "$work/docs" --screenshot "$work/shot.png" >"$work/run.log" 2>&1) ||
  { cat "$work/run.log"; exit 1; }
if grep -q "missing\|cannot read\|FILE ERROR: .*gfx" "$work/run.log"; then
  echo "the installed program did not find its resources:"; grep "missing\|cannot read" "$work/run.log" | head; exit 1
fi
[ -s "$work/shot.png" ] || { echo "no frame drawn"; exit 1; }

# The packaged data files pass their validators where those are installed.
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$root/usr/share/applications/app.orbitarium.Orbitarium.desktop"
fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$root/usr/share/metainfo/app.orbitarium.Orbitarium.metainfo.xml"
fi
if command -v xmllint >/dev/null; then xmllint --noout "$root/usr/share/xscreensaver/config/orbitarium.xml"; fi
if command -v man >/dev/null; then
  MANWIDTH=80 man -l "$root/usr/share/man/man6/orbitarium.6" 2>&1 >/dev/null | (! grep .) || { echo "man page warnings"; exit 1; }
fi
echo "package: all good"
