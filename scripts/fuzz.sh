#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Qelvo developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the fuzz preset and runs each fuzz target in turn for a share of a bounded time: the
# ranking file, the name box's filter, the ranking file the page takes from a player and the class
# server's bodies.
#   scripts/fuzz.sh [seconds]   total fuzzing time, 60 unless given, shared evenly
# Each target runs on a copy of its committed corpus in fuzz/corpus/<target>, so the seeds stay
# as committed. An input that crashes is kept in build/fuzz/artifacts/ and the script exits
# non-zero.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
targets=(rank_file name_filter uploaded_ranking class_body)
share=$((seconds / ${#targets[@]}))
[ "$share" -ge 1 ] || share=1

cmake --preset fuzz
cmake --build --preset fuzz --target "${targets[@]/%/_fuzzer}"

work=$(mktemp -d)
# Every save of the ranking file is flushed to disk; tmpfs keeps that fast.
scratch=$(if [ -d /dev/shm ]; then mktemp -d -p /dev/shm; else mktemp -d; fi)
trap 'rm -rf "$work" "$scratch"' EXIT
artifacts=build/fuzz/artifacts
mkdir -p "$artifacts"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:strict_string_checks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export TMPDIR=$scratch
for target in "${targets[@]}"; do
  mkdir "$work/$target"
  cp -R "fuzz/corpus/$target/." "$work/$target/"
  echo "Fuzzing $target for $share s"
  "build/fuzz/fuzz/${target}_fuzzer" -max_total_time="$share" -print_final_stats=1 \
    -artifact_prefix="$artifacts/${target}-" "$work/$target"
done
