#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Qelvo developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Where the game's peak resident memory at start-up goes beyond the bare Qt window's, under Xvfb.
#   bench/startup_memory.sh [lines]        (default 15)
# Builds in build/release (or $QELVO_BENCH_BUILD). Starts the bare window and then the game, and
# a second after each first paint reads its peak (VmHWM), its resident pages by mapping
# (/proc/PID/smaps) and its threads' names. Prints the mappings whose resident size differs
# most between the two, each program's threads, and both peaks. File mappings are counted as
# the kernel maps them: a read fault maps up to 64 KiB of the file around it, so a font or a
# library costs every 64 KiB window of it that anything reads.
set -euo pipefail
self=$(realpath "$0")
cd "$(dirname "$self")/.."
. bench/build.sh
bench_in_private_bus "$self" "$@"
lines=${1:-15}

bench_build qelvo bare_window window_timer
bench_display

# snapshot <label> <program>: leaves label.smaps, label.threads and label.peak in $scratch.
snapshot() {
  local line pid
  line=$("$build/bench/window_timer" "$2" 2>>"$scratch/programs.log") || {
    echo "startup_memory.sh: $1 did not show its window" >&2; exit 1; }
  pid=${line#pid=}
  pid=${pid%% *}
  sleep 1
  cp "/proc/$pid/smaps" "$scratch/$1.smaps"
  cat /proc/"$pid"/task/*/comm | sort | uniq -c | awk '{$1 = $1 "×"; print}' | paste -sd ' ' >"$scratch/$1.threads"
  awk '/^VmHWM:/ {print $2}' "/proc/$pid/status" >"$scratch/$1.peak"
  kill "$pid"
  while [ -e "/proc/$pid" ]; do sleep 0.05; done
}

snapshot bare "$build/bench/bare_window"
snapshot game "$build/src/app/qelvo"

# Resident KiB by mapping name (anonymous mappings other than the heap and stack as one).
by_mapping() {
  awk '/^[0-9a-f]+-[0-9a-f]+ / { name = NF >= 6 ? $6 : "[anonymous]" }
       /^Rss:/ { rss[name] += $2 }
       END { for (n in rss) print n, rss[n] }' "$1"
}
printf '%10s %10s %10s  %s\n' "bare KiB" "game KiB" "game-bare" "mapping"
join -a1 -a2 -e0 -o 0,1.2,2.2 <(by_mapping "$scratch/bare.smaps" | sort) \
  <(by_mapping "$scratch/game.smaps" | sort) |
  awk '{d = $3 - $2; print (d < 0 ? -d : d), $2, $3, d, $1}' | sort -k1,1nr | head -n "$lines" |
  awk '{printf "%10d %10d %+10d  %s\n", $2, $3, $4, $5}'
echo "threads, bare: $(cat "$scratch/bare.threads")"
echo "threads, game: $(cat "$scratch/game.threads")"
bare=$(cat "$scratch/bare.peak") game=$(cat "$scratch/game.peak")
awk -v b="$bare" -v g="$game" 'BEGIN { printf "peak (VmHWM): bare %d KiB, game %d KiB, game/bare %.3f\n", b, g, g / b }'
