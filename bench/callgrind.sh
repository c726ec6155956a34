#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Qelvo developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Instructions the game and the bare Qt window run from start to a few seconds after their first
# paint, counted by callgrind under Xvfb; unlike times, the counts repeat to within 0.1 %.
#   bench/callgrind.sh [seconds]      (default 12: valgrind runs the programs about 50x slower)
# Builds in build/release (or $QELVO_BENCH_BUILD); leaves the profiles in build/.../callgrind/
# for callgrind_annotate.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-12}
. bench/build.sh

bench_build qelvo bare_window
mkdir -p "$build/callgrind"

scratch=$(mktemp -d)
xvfb_pid=
cleanup() { [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true; rm -rf "$scratch"; }
trap cleanup EXIT

Xvfb -displayfd 3 -nolisten tcp -screen 0 1024x768x24 3>"$scratch/display" 2>/dev/null &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$scratch/display" ] && break; sleep 0.1; done
[ -s "$scratch/display" ] || { echo "callgrind.sh: Xvfb did not start" >&2; exit 1; }
export DISPLAY=:$(cat "$scratch/display") QT_QPA_PLATFORM=xcb
export HOME=$scratch/home XDG_RUNTIME_DIR=$scratch/runtime
unset XDG_DATA_HOME XDG_CONFIG_HOME XDG_CACHE_HOME
mkdir -p "$HOME" && mkdir -m 700 "$XDG_RUNTIME_DIR"

for program in bench/bare_window src/app/qelvo; do
  profile=$build/callgrind/$(basename "$program").out
  # The programs do not end by themselves; callgrind writes its profile when they are stopped.
  timeout -s TERM "$seconds" valgrind --tool=callgrind --callgrind-out-file="$profile" \
    "$build/$program" >/dev/null 2>>"$scratch/valgrind.log" || true
  total=$(callgrind_annotate "$profile" | awk '/PROGRAM TOTALS/ {print $1}')
  printf '%-12s %14s instructions   %s\n' "$(basename "$program")" "$total" "$profile"
done
