#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# packages.sh BUILD_DIR VERSION
# Builds the zip and the Debian package from the build folder as it is; the
# zip must hold the portable folder, the package the installed layout; the
# package is unpacked into a scratch root and the program run from there.
set -eu
build=$1 version=$2
work=$(mktemp -d "${TMPDIR:-/tmp}/selvane-deb.XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
for tool in lintian hardening-check; do
    command -v "$tool" >/dev/null || fail "$tool is missing (./dev installs it)"
done

cpack -G DEB -B "$work/out" --config "$build/CPackConfig.cmake" >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log"; fail "cpack -G DEB"; }
deb=$(ls "$work"/out/*.deb)
echo "package: $(basename "$deb")"
dpkg-deb -f "$deb" Package Version Depends
depends=$(dpkg-deb -f "$deb" Depends)
echo "$depends" | grep -Eq 'libqt[56]core|libqt6core6|libqt5core5' || fail "no Qt in the dependencies: $depends"
echo "$depends" | grep -q 'libc6' || fail "dependencies not worked out from the program: $depends"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "version"
dpkg-deb -c "$deb" >"$work/contents"
for f in ./usr/bin/selvane ./usr/share/selvane/config/StyleSheets.qss \
         ./usr/share/applications/org.selvane.Selvane.desktop \
         ./usr/share/metainfo/org.selvane.Selvane.metainfo.xml \
         ./usr/share/icons/hicolor/256x256/apps/org.selvane.Selvane.png \
         ./usr/share/man/man1/selvane.1.gz ./usr/share/doc/selvane/copyright \
         ./usr/share/doc/selvane/changelog.gz; do
    grep -q " $f\$" "$work/contents" || fail "the package lacks $f"
done
! grep -Eq ' ./usr/(config|log|temp)/' "$work/contents" || fail "portable folders in the package"

dpkg -x "$deb" "$work/root"
# Debian's own checks: lintian finds no error in the package, and the program
# carries the hardening of dpkg-buildflags (PIE, stack protector, fortify,
# full RELRO; control-flow protection is not among Debian 12's defaults).
lintian --fail-on error --tag-display-limit 0 "$deb" >"$work/lintian.log" 2>&1 ||
    { cat "$work/lintian.log"; fail "lintian"; }
grep -v '^running with root privileges' "$work/lintian.log" || true
hardening-check --nocfprotection "$work/root/usr/bin/selvane" ||
    fail "hardening-check: the program lacks the distribution's hardening"
# The description is one paragraph: no line of its own made of a full stop.
! dpkg-deb -f "$deb" Description | grep -qx ' \.' || fail "the description is split into paragraphs"
out=$(env -u DISPLAY -u WAYLAND_DISPLAY TMPDIR="$work" "$work/root/usr/bin/selvane" --version)
[ "$out" = "selvane $version" ] || fail "selvane --version printed '$out'"
echo "$out"

cpack -G ZIP -B "$work/zip" --config "$build/CPackConfig.cmake" >"$work/cpack-zip.log" 2>&1 ||
    { cat "$work/cpack-zip.log"; fail "cpack -G ZIP"; }
zip=$(ls "$work"/zip/*.zip)
top=$(basename "$zip" .zip)
(cd "$work/zip" && cmake -E tar xf "$zip")
for f in selvane config/port.xml config/StyleSheets.qss translations/english.qm image/yes.png \
         copyright.ini LICENSE temp log; do
    [ -e "$work/zip/$top/$f" ] || fail "the zip lacks $top/$f"
done
[ ! -e "$work/zip/$top/share" ] && [ ! -e "$work/zip/$top/bin" ] || fail "installed layout in the zip"
echo "zip: $(basename "$zip")"
