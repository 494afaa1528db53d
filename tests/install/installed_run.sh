#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# installed_run.sh BUILD_DIR HARNESS LSAN_SUPPRESSIONS
# Installs the build into a temporary prefix, makes it read-only and runs a
# session (tst_installed, copied into the prefix's bin/) as an unprivileged
# user with a home of its own: nobody when run as root, else this user.
# Then nothing in the prefix may have changed, and the user's folders hold
# what the session wrote.
set -eu
build=$1 harness=$2 supp=$3
fail() { echo "FAIL: $*" >&2; exit 1; }

as_user=""
if [ "$(id -u)" -eq 0 ]; then
    as_user="setpriv --reuid=$(id -u nobody) --regid=$(id -g nobody) --clear-groups"
fi
# Whether the session's user may enter the folder (and every folder above it).
reachable() {
    # shellcheck disable=SC2086
    [ -z "$as_user" ] || $as_user test -x "$1"
}
# The highest folder above $1 that the session's user may not enter.
closed_above() {
    p=$1 closed=""
    while [ "$p" != / ] && [ "$p" != . ]; do
        p=$(dirname "$p")
        reachable "$p" || closed=$p
    done
    echo "$closed"
}

# The work folder holds the prefix and the user's home: the session's user
# must reach it. A TMPDIR closed to others (mktemp -d makes mode 700) cannot
# hold it; the system's /tmp is open to every user.
work=$(mktemp -d "${TMPDIR:-/tmp}/selvane-installed.XXXXXX")
trap 'chmod -R u+w "$work" 2>/dev/null || true; rm -rf "$work"' EXIT
chmod 755 "$work"
if ! reachable "$work"; then
    closed=$(closed_above "$work")
    rmdir "$work"
    echo "nobody may not enter $closed (from TMPDIR); working in /tmp instead"
    work=$(mktemp -d /tmp/selvane-installed.XXXXXX)
    chmod 755 "$work"
    reachable "$work" ||
        fail "the session's user may not enter $(closed_above "$work"), above the work folder $work; set TMPDIR to a folder every user may enter"
fi
prefix=$work/prefix home=$work/home

cmake --install "$build" --prefix "$prefix" >"$work/install.log" || { cat "$work/install.log"; exit 1; }
for f in bin/selvane share/selvane/config/StyleSheets.qss share/selvane/config/AlderConfig.xml \
         share/selvane/translations/chinese.qm share/selvane/image/yes.png share/selvane/copyright.ini \
         share/applications/org.selvane.Selvane.desktop share/metainfo/org.selvane.Selvane.metainfo.xml \
         share/icons/hicolor/48x48/apps/org.selvane.Selvane.png \
         share/icons/hicolor/scalable/apps/org.selvane.Selvane.svg share/man/man1/selvane.1.gz share/doc/selvane/copyright; do
    [ -e "$prefix/$f" ] || fail "the install lacks $f"
done
for f in config log temp selvane bin/config; do
    [ ! -e "$prefix/$f" ] || fail "the install has $f straight in the prefix"
done
cp "$harness" "$prefix/bin/"
cp "$supp" "$work/lsan.supp"
chmod -R a-w "$prefix"
mkdir -p "$home/tmp"
listing() { (cd "$prefix" && find . -printf '%p %s %T@ %m\n' | LC_ALL=C sort); }
before=$(listing)

[ -z "$as_user" ] || chown -R nobody "$home"
run() {
    # shellcheck disable=SC2086
    (cd "$home" && env -i PATH="$PATH" HOME="$home" TMPDIR="$home/tmp" LANG=C.UTF-8 \
        QT_QPA_PLATFORM=offscreen ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}" \
        LSAN_OPTIONS="suppressions=$work/lsan.supp:print_suppressions=0" \
        UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}" \
        $as_user "$@")
}
echo "running as $(run id -un) with HOME=$home; the prefix is read-only"
version=$(run "$prefix/bin/selvane" --version) || fail "selvane --version failed"
echo "$version"
run "$prefix/bin/$(basename "$harness")" || fail "the session failed"

[ "$before" = "$(listing)" ] || fail "the prefix changed: $(listing | diff - /dev/null | head)"
for f in .local/share/selvane/config/lastAddr.tmp .config/selvane/selvane.conf sets/alder.cfg; do
    [ -s "$home/$f" ] || fail "the user's folders lack $f"
done
ls "$home"/.local/share/selvane/log/log_*.txt >/dev/null 2>&1 || fail "no link log in the user's folder"
echo "installed session: nothing written into the prefix; the user's folders hold:"
(cd "$home" && find .local .config sets -type f | LC_ALL=C sort)
