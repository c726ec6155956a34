#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Qelvo developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Start-up and idle cost of the game against a bare Qt window program, under Xvfb.
#   bench/startup.sh [rounds]        (default 10)
# Builds in build/release (or $QELVO_BENCH_BUILD). Each round starts both programs one after
# the other, in alternating order, and for each measures: time from start to the top-level
# window being mapped and to its first paint, peak resident memory, and CPU time used in
# 10 idle seconds after start-up. Prints the medians and the game ÷ bare ratios of each round.
# Both programs share one private D-Bus session bus, as on a desktop, where one is always
# running: without it each start would spend its time autolaunching a bus of its own.
set -euo pipefail
self=$(realpath "$0")
cd "$(dirname "$self")/.."
. bench/build.sh
bench_in_private_bus "$self" "$@"
rounds=${1:-10}
readonly idle_seconds=10 settle_seconds=1

fail() { echo "startup.sh: $*" >&2; exit 1; }

bench_build qelvo bare_window window_timer
game=$build/src/app/qelvo bare=$build/bench/bare_window timer=$build/bench/window_timer

bench_display

clock_ticks=$(getconf CLK_TCK)
# utime + stime of a process in clock ticks (fields 14 and 15, counted after the command name).
cpu_ticks() { sed 's/^.*) //' "/proc/$1/stat" | awk '{print $12 + $13}'; }

# measure <label> <program>: appends "label mapped_ms painted_ms peak_rss_kib idle_cpu_ms".
measure() {
  local line pid mapped painted before after rss
  line=$("$timer" "$2" 2>>"$scratch/programs.log") || fail "$1 did not show its window"
  # shellcheck disable=SC2001 # a pattern of names, which ${line//...} cannot spell
  read -r pid mapped painted <<<"$(sed 's/[a-z_]*=//g' <<<"$line")"
  sleep "$settle_seconds"
  before=$(cpu_ticks "$pid")
  sleep "$idle_seconds"
  after=$(cpu_ticks "$pid")
  rss=$(awk '/^VmHWM:/ {print $2}' "/proc/$pid/status")
  kill "$pid"
  while [ -e "/proc/$pid" ]; do sleep 0.05; done
  echo "$1 $mapped $painted $rss $(((after - before) * 1000 / clock_ticks))" >>"$scratch/results"
}

for round in $(seq "$rounds"); do
  if [ $((round % 2)) -eq 1 ]; then
    measure bare "$bare"; measure game "$game"
  else
    measure game "$game"; measure bare "$bare"
  fi
  echo "round $round of $rounds done" >&2
done

awk -v rounds="$rounds" -v idle="$idle_seconds" '
  function median(values, n,    sorted, i, j, t) {
    for (i = 1; i <= n; i++) sorted[i] = values[i]
    for (i = 2; i <= n; i++)
      for (j = i; j > 1 && sorted[j - 1] > sorted[j]; j--) { t = sorted[j]; sorted[j] = sorted[j - 1]; sorted[j - 1] = t }
    return n % 2 ? sorted[(n + 1) / 2] : (sorted[n / 2] + sorted[n / 2 + 1]) / 2
  }
  { count[$1]++; for (m = 2; m <= 5; m++) value[$1, m, count[$1]] = $m }
  END {
    name[2] = "mapped (ms)"; name[3] = "first paint (ms)"; name[4] = "peak RSS (KiB)"
    name[5] = "idle CPU over " idle " s (ms)"
    target[2] = "<= 1.10"; target[3] = "<= 1.20"; target[4] = "<= 1.15"; target[5] = "game 0"
    printf "%-26s %10s %10s %12s  %s\n", "", "bare", "game", "game/bare", "target"
    for (m = 2; m <= 5; m++) {
      pairs = ""
      for (r = 1; r <= rounds; r++) {
        bare[r] = value["bare", m, r]; gamev[r] = value["game", m, r]
        ratio[r] = bare[r] > 0 ? gamev[r] / bare[r] : 0
        pairs = pairs sprintf(" %.2f", ratio[r])
      }
      printf "%-26s %10.1f %10.1f %12s  %s\n", name[m], median(bare, rounds), median(gamev, rounds),
             m < 5 ? sprintf("%.3f", median(ratio, rounds)) : "-", target[m]
      if (m < 5) printf "%-26s %s\n", "  ratio by round", pairs
      else {
        line = ""; for (r = 1; r <= rounds; r++) line = line " " gamev[r]
        printf "%-26s %s\n", "  game by round", line
      }
    }
  }' "$scratch/results"
