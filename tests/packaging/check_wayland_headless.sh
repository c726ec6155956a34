#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Qelvo developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The game on a Wayland compositor with no display at all: weston's headless back end, started
# and stopped here. The program, given no X display, must start on Qt's Wayland plugin and paint
# its main window, seen in the compositor's own screenshot (its yellow result list). The headless
# back end has no keyboard; packaging.wayland_keyboard_game plays a whole game on Wayland.
#   check_wayland_headless.sh <program>
set -euo pipefail
program=$1

# The result list of the main window, 430 × 120 pixels of pure yellow; a few thousand pixels
# of it mean the window is painted, not just mapped.
readonly yellow='#FFFF00' least_yellow=20000

fail() { echo "FAIL: $*" >&2; exit 1; }

work=$(mktemp -d -p /tmp qelvo-wayland.XXXXXX)
weston_pid='' app_pid=''
# shellcheck disable=SC2317 # run by the EXIT trap
cleanup() {
  [ -z "$app_pid" ] || kill "$app_pid" 2>/dev/null || true
  [ -z "$weston_pid" ] || kill "$weston_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
# --debug offers the screenshot protocol weston-screenshooter uses.
weston --backend=headless-backend.so --use-pixman --socket=qelvo-headless --width=1024 \
  --height=768 --idle-time=0 --debug >"$work/weston.log" 2>&1 &
weston_pid=$!
for _ in $(seq 200); do [ -S "$XDG_RUNTIME_DIR/qelvo-headless" ] && break; sleep 0.05; done
[ -S "$XDG_RUNTIME_DIR/qelvo-headless" ] || { cat "$work/weston.log" >&2; fail "weston did not start"; }
export WAYLAND_DISPLAY=qelvo-headless

mkdir "$work/app"
cp "$program" "$work/app/qelvo"
(cd "$work" && exec env -u DISPLAY QT_QPA_PLATFORM=wayland ASAN_OPTIONS=detect_leaks=0 \
   "$work/app/qelvo") >"$work/program.log" 2>&1 &
app_pid=$!

painted() {
  local shots shot count
  kill -0 "$app_pid" 2>/dev/null || { cat "$work/program.log" >&2; fail "the program ended"; }
  rm -f "$work"/wayland-screenshot-*.png
  (cd "$work" && weston-screenshooter) >/dev/null 2>&1 || return 1
  shots=("$work"/wayland-screenshot-*.png)
  shot=${shots[0]}
  [ -f "$shot" ] || return 1
  count=$(convert "$shot" -fill black +opaque "$yellow" -fill white -opaque "$yellow" \
            -colorspace gray -format '%[fx:round(mean*w*h)]' info:)
  [ "$count" -ge "$least_yellow" ]
}

for _ in $(seq 60); do
  if painted; then
    echo "the main window is painted on weston's headless back end"
    exit 0
  fi
  sleep 0.5
done
cat "$work/program.log" >&2
fail "no painted main window on the headless compositor after 30 s"
