#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# atspi_run.sh BIN_DIR WALKER [WALKER OPTIONS...]
# Runs the screen-reader walk (WALKER, Python with pyatspi) against the tool in
# BIN_DIR on a virtual screen of its own, inside a D-Bus session of its own, with
# private temporary, configuration, cache and runtime folders. Fails, never skips,
# when something it needs is missing.
set -eu
bin=$1 walker=$2
shift 2
fail() { echo "FAIL: $*" >&2; exit 1; }

python=""
for p in /usr/bin/python3 python3; do
    if command -v "$p" >/dev/null 2>&1 && "$p" -c 'import pyatspi' 2>/dev/null; then
        python=$p
        break
    fi
done
[ -n "$python" ] || fail "no Python with pyatspi (install python3-pyatspi: ./dev installs it)"
for tool in Xvfb dbus-run-session dbus-send xdotool; do
    command -v "$tool" >/dev/null 2>&1 || fail "$tool is missing (./dev installs it)"
done
launcher=""
for l in /usr/libexec/at-spi-bus-launcher /usr/lib/at-spi2-core/at-spi-bus-launcher; do
    [ -x "$l" ] && launcher=$l && break
done
[ -n "$launcher" ] || fail "the AT-SPI bus launcher is missing (at-spi2-core)"

work=$(mktemp -d "${TMPDIR:-/tmp}/selvane-atspi.XXXXXX")
xvfb_pid=""
cleanup() {
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM
mkdir -p "$work/tmp" "$work/config" "$work/cache" "$work/data" "$work/runtime"
chmod 700 "$work/runtime"

# The tool writes beside itself (a port it connected to goes into config/port.xml),
# and the build's folder is shared with the tests that read the shipped files: the
# walk runs a copy of its own, the programs and config/ copied, the rest linked.
app="$work/app"
mkdir -p "$app"
for entry in "$bin"/*; do
    name=${entry##*/}
    case $name in
        selvane | selvane-handset-sim) cp "$entry" "$app/$name" ;;
        config) cp -R "$entry" "$app/config" ;;
        log | temp | tst_* | fuzz_* | selvane-*) ;;
        *) ln -s "$entry" "$app/$name" ;;
    esac
done

# -noreset: the server must outlive the bus launcher's connection, or it resets and
# drops what the launcher left on the root window.
: >"$work/display"
Xvfb -noreset -nolisten tcp -displayfd 3 -screen 0 1920x1080x24 3>"$work/display" \
    >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
display=""
i=0
while [ $i -lt 100 ]; do
    display=$(cat "$work/display")
    [ -n "$display" ] && break
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.1
    i=$((i + 1))
done
[ -n "$display" ] || { cat "$work/xvfb.log" >&2; fail "Xvfb did not start"; }

env -u SESSION_MANAGER -u DBUS_SESSION_BUS_ADDRESS -u AT_SPI_BUS_ADDRESS \
    DISPLAY=":$display" TMPDIR="$work/tmp" XDG_CONFIG_HOME="$work/config" \
    XDG_CACHE_HOME="$work/cache" XDG_DATA_HOME="$work/data" XDG_RUNTIME_DIR="$work/runtime" \
    NO_AT_BRIDGE=0 \
    dbus-run-session -- "$python" "$walker" --bin "$app" --work "$work" --launcher "$launcher" "$@"
