#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Qelvo developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the fuzz preset and fuzzes the ranking file for a bounded time.
#   scripts/fuzz.sh [seconds]   total fuzzing time, 60 unless given
# Runs on a copy of the committed corpus in fuzz/corpus, so the seeds stay as committed. An input
# that crashes is kept in build/fuzz/artifacts/ and the script exits non-zero.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}

cmake --preset fuzz
cmake --build --preset fuzz --target rank_file_fuzzer

work=$(mktemp -d)
# Every save is flushed to disk; tmpfs keeps that fast.
scratch=$(if [ -d /dev/shm ]; then mktemp -d -p /dev/shm; else mktemp -d; fi)
trap 'rm -rf "$work" "$scratch"' EXIT
cp -R fuzz/corpus/. "$work/"
artifacts=build/fuzz/artifacts
mkdir -p "$artifacts"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:strict_string_checks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export TMPDIR=$scratch
build/fuzz/fuzz/rank_file_fuzzer -max_total_time="$seconds" -print_final_stats=1 \
  -artifact_prefix="$artifacts/" "$work"
