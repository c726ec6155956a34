#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Qelvo developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The command line as a teacher checking an install uses it: --help and --version (and -h, -v)
# print and end the program without opening a window, so they work without any display; a
# wrong option or scale is refused with a message and a failing exit status.
#   check_command_line.sh <qelvo> <version>
set -euo pipefail
qelvo=$1 version=$2

fail() { echo "FAIL: $*" >&2; exit 1; }

# No display at all: a program that tried to open a window would fail here.
run() { env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb "$qelvo" "$@"; }

for option in --help -h; do
  out=$(run "$option") || fail "$option exited with $?"
  for word in 'Usage:' '--help' '--version' '--scale <factor>' '--class <address>'; do
    grep -qF -- "$word" <<<"$out" || fail "$option does not mention $word: $out"
  done
  # Qt's own options are accepted but not listed.
  ! grep -qF -- '-platform' <<<"$out" || fail "$option lists Qt's options: $out"
done
for option in --version -v; do
  out=$(run "$option") || fail "$option exited with $?"
  [ "$out" = "qelvo $version" ] || fail "$option printed '$out'"
done

# refused <what the message says> <arguments...>
refused() {
  local expected=$1; shift
  local err status=0
  err=$(run "$@" 2>&1 >/dev/null) || status=$?
  [ "$status" -ne 0 ] || fail "$* was accepted"
  grep -qF -- "$expected" <<<"$err" || fail "$*: no '$expected' in: $err"
}
refused "Unknown option 'bogus'" --bogus
refused "--scale takes a number from 1 to 4, not '9'" --scale 9
refused "not 'big'" --scale big
refused "Missing value after '--scale'" --scale
refused "unexpected argument 'extra'" extra
refused "--class takes a class's join address (http://server/?class=CODE), not 'AB1100'" \
  --class AB1100
refused "not 'http://server/?class=AB'" --class 'http://server/?class=AB'
echo "command line: ok"
