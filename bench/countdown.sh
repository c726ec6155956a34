#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Qelvo developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Countdown accuracy with the game's real Qt timer: one game of five unanswered questions on an
# idle machine, then with one core kept busy, then with every core kept busy.
#   bench/countdown.sh [questions]        (default 5; about 22 s each, three times over)
# Builds in build/release (or $QELVO_BENCH_BUILD).
set -euo pipefail
cd "$(dirname "$0")/.."
questions=${1:-5}
. bench/build.sh

bench_build countdown

load_pids=()
stop_load() {
  [ "${#load_pids[@]}" -eq 0 ] || kill "${load_pids[@]}" 2>/dev/null || true
  load_pids=()
}
trap stop_load EXIT

# run <label> <busy processes>
run() {
  local i
  for ((i = 0; i < $2; i++)); do
    yes >/dev/null &
    load_pids+=($!)
  done
  echo "== $1"
  "$build/bench/countdown" "$questions" || echo "(outside the target)"
  stop_load
}

run "idle" 0
run "one core busy" 1
run "all $(nproc) cores busy" "$(nproc)"
