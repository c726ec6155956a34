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

bench_display

for program in bench/bare_window src/app/qelvo; do
  profile=$build/callgrind/$(basename "$program").out
  # The programs do not end by themselves; callgrind writes its profile when they are stopped.
  timeout -s TERM "$seconds" valgrind --tool=callgrind --callgrind-out-file="$profile" \
    "$build/$program" >/dev/null 2>>"$scratch/valgrind.log" || true
  total=$(callgrind_annotate "$profile" | awk '/PROGRAM TOTALS/ {print $1}')
  printf '%-12s %14s instructions   %s\n' "$(basename "$program")" "$total" "$profile"
done
