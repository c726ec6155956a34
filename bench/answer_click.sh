#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Qelvo developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Answer click → repaint of the main window, and the CPU of a countdown, under Xvfb.
#   bench/answer_click.sh [rounds] [other build folder...]
# Builds bench/answer_click in build/release (or $QELVO_BENCH_BUILD). Each round runs it once
# for 126 clicks and once for 10 s of countdown; with other build folders (each holding its own
# bench/answer_click, e.g. an older tree's), every round runs them all, one after the other in
# turn, so the trees are compared under the same load. With QELVO_BENCH_CALLGRIND=1 it counts
# instructions instead (once, under callgrind: only the timed clicks and the countdown's seconds).
set -euo pipefail
cd "$(dirname "$0")/.."
rounds=${1:-5}
shift || true
. bench/build.sh

bench_build answer_click
builds=("$build" "$@")
bench_display

run() {  # run <build> <mode> <amount>
  if [ -n "${QELVO_BENCH_CALLGRIND:-}" ]; then
    local profile
    profile=$(mktemp "$scratch/callgrind.XXXXXX")
    valgrind --tool=callgrind --collect-atstart=no --callgrind-out-file="$profile" \
      "$1/bench/answer_click" "$2" "$3" 2>>"$scratch/valgrind.log"
    echo "  instructions: $(callgrind_annotate "$profile" | awk '/PROGRAM TOTALS/ {print $1}')"
    callgrind_annotate --inclusive=yes "$profile" 2>/dev/null |
      grep -E '::render\(\)|paintAndFlush|QWidgetRepaintManager::sync\(' | head -4 | sed 's/^/  /' || true
  else
    "$1/bench/answer_click" "$2" "$3" 2>>"$scratch/programs.log"
  fi
}

[ -n "${QELVO_BENCH_CALLGRIND:-}" ] && rounds=1
for round in $(seq "$rounds"); do
  for ((i = 0; i < ${#builds[@]}; i++)); do
    # Each round starts with a different tree.
    b=${builds[$(((i + round) % ${#builds[@]}))]}
    echo "round $round  $b"
    run "$b" clicks 126
    run "$b" countdown 10
  done
done
