#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# closed_tmpdir.sh COMMAND [ARGS...]
# Runs the command with TMPDIR a fresh folder that only this user may enter
# (mode 700, as mktemp -d makes it), and removes the folder afterwards.
set -eu
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
chmod 700 "$dir"
TMPDIR=$dir "$@"
