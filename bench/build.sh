# shellcheck shell=bash
# SPDX-FileCopyrightText: 2026 Qelvo developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the benchmark scripts: bench_build <target>... configures the release build in
# $build (build/release unless QELVO_BENCH_BUILD says otherwise) with the benchmark programs,
# which a plain release build leaves out, and builds the targets; bench_display gives the
# programs a private Xvfb display and empty per-user folders in $scratch, gone at exit. The
# screen is 1024x768 unless QELVO_BENCH_SCREEN says otherwise (2560x1600 holds the window at
# QT_SCALE_FACTOR=2, where a smaller screen makes the game start again at a scale that fits).
build=${QELVO_BENCH_BUILD:-build/release}

# bench_in_private_bus <script> [args]: runs the script again inside a private D-Bus session bus,
# as on a desktop, where one is always running; in that second run it returns at once.
bench_in_private_bus() {
  [ -z "${QELVO_BENCH_PRIVATE_BUS:-}" ] || return 0
  command -v dbus-run-session >/dev/null || { echo "$(basename "$1"): needs dbus-run-session (package dbus)" >&2; exit 1; }
  exec env QELVO_BENCH_PRIVATE_BUS=1 dbus-run-session -- "$@"
}

bench_build() {
  cmake --preset release -B "$build" -DQELVO_BUILD_BENCH=ON >/dev/null
  cmake --build "$build" --target "$@" >/dev/null
}

bench_display() {
  scratch=$(mktemp -d)
  xvfb_pid=
  trap '[ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true; rm -rf "$scratch"' EXIT
  Xvfb -displayfd 3 -nolisten tcp -screen 0 "${QELVO_BENCH_SCREEN:-1024x768}x24" 3>"$scratch/display" 2>"$scratch/xvfb.log" &
  xvfb_pid=$!
  for _ in $(seq 100); do [ -s "$scratch/display" ] && break; sleep 0.1; done
  [ -s "$scratch/display" ] || { echo "$(basename "$0"): Xvfb did not start" >&2; exit 1; }
  DISPLAY=:$(cat "$scratch/display")
  export DISPLAY QT_QPA_PLATFORM=xcb
  # Every program starts from the same empty per-user folders.
  export HOME=$scratch/home XDG_RUNTIME_DIR=$scratch/runtime
  unset XDG_DATA_HOME XDG_CONFIG_HOME XDG_CACHE_HOME
  mkdir -p "$HOME" && mkdir -m 700 "$XDG_RUNTIME_DIR"
}
