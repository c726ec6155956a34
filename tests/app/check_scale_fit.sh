#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Qelvo developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The projector start on classroom screens: on a private X server of each size the program,
# asked for double size (the menu entry's action, and QT_SCALE_FACTOR from a shell), opens its
# main window whole on the screen at the largest scale in steps of 0.05 that fits; a scale that
# fits is kept as asked. There is no window manager, so the frame allowance stays free.
#   check_scale_fit.sh <qelvo>
set -euo pipefail
qelvo=$1

readonly main_title='ミルカド（Qelvo)' client_width=597
# What the program keeps free for a frame, as FrameAllowance in src/ui/window_look.h.
readonly frame_height=48

fail() { echo "FAIL: $*" >&2; exit 1; }

work=$(mktemp -d -p /tmp)
app_pid='' xvfb_pid=''
stop() {
  [ -z "$app_pid" ] || { kill "$app_pid" 2>/dev/null || true; wait "$app_pid" 2>/dev/null || true; }
  [ -z "$xvfb_pid" ] || { kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; }
  app_pid='' xvfb_pid=''
}
trap 'stop; rm -rf "$work"' EXIT

start_display() {
  rm -f "$work/display"
  Xvfb -displayfd 3 -nolisten tcp -screen 0 "$1x24" 3>"$work/display" 2>"$work/xvfb.log" &
  xvfb_pid=$!
  for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
  [ -s "$work/display" ] || { cat "$work/xvfb.log" >&2; fail "Xvfb did not start"; }
  DISPLAY=:$(cat "$work/display")
  export DISPLAY
}

# window_geometry: "left top width height" of the main window once it is mapped.
window_geometry() {
  local id=
  for _ in $(seq 100); do
    id=$(xdotool search --onlyvisible --name "$main_title" 2>/dev/null | head -n1) && [ -n "$id" ] && break
    sleep 0.1
  done
  [ -n "$id" ] || { cat "$work/game.log" >&2; fail "no main window"; }
  sleep 0.3  # the window settles at its place
  xwininfo -id "$id" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
    /Width:/ {w=$NF} /Height:/ {h=$NF} END {print x, y, w, h}'
}

# check <screen WxH> <asked scale> [NAME=VALUE...] -- [program arguments...]
check() {
  local screen=$1 asked=$2; shift 2
  local screen_width=${screen%x*} screen_height=${screen#*x} environment=()
  while [ "$1" != -- ]; do environment+=("$1"); shift; done
  shift
  start_display "$screen"
  env HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime" QT_QPA_PLATFORM=xcb \
    "${environment[@]}" "$qelvo" "$@" >"$work/game.log" 2>&1 &
  app_pid=$!
  local left top width height
  read -r left top width height < <(window_geometry)
  stop
  # The client area is scaled as a whole, so its width tells the scale.
  local scale
  scale=$(awk -v w="$width" -v b="$client_width" 'BEGIN { printf "%.2f", w / b }')
  echo "$screen ${environment[*]} $*: scale $scale, window ${width}x$height at $left,$top"
  if ! { [ "$left" -ge 0 ] && [ "$top" -ge 0 ] && [ $((left + width)) -le "$screen_width" ] &&
    [ $((top + height + frame_height)) -le "$screen_height" ]; }; then
    fail "$screen: the window is not whole on the screen with room for its frame"
  fi
  awk -v s="$scale" -v a="$asked" -v h="$height" -v H="$screen_height" -v f="$frame_height" '
    BEGIN {
      steps = s / 0.05
      if (s > a + 0.001 || steps - int(steps + 0.5) > 0.02 || int(steps + 0.5) - steps > 0.02) exit 1
      # As asked, or one step larger would not have fitted.
      exit !(s > a - 0.001 || h / s * (s + 0.05) + f > H)
    }' || fail "$screen: scale $scale is not the largest up to $asked that fits"
}

mkdir -p "$work/home" "$work/runtime"
chmod 700 "$work/runtime"
for screen in 1024x768 1280x800 1280x1024; do
  check "$screen" 2 -- --scale 2               # the menu entry's action
  check "$screen" 2 QT_SCALE_FACTOR=2 --       # from a shell
done
check 1280x1024 1.5 -- --scale 1.5             # fits: kept as asked
check 1024x768 1 --                            # an ordinary start
echo "scale fit: ok"
