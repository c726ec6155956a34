#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Qelvo developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Resident memory of the game over 1,000 ranking-window openings and then 1,000 games in one
# process of the release build, with every window painted on a private Xvfb display.
#   bench/memory.sh [openings] [games]        (default 1000 and 1000; about two minutes)
# Builds in build/release (or $QELVO_BENCH_BUILD). Prints VmRSS and the live heap every 100
# rounds and each phase's growth from its 100th round to its last.
set -euo pipefail
cd "$(dirname "$0")/.."
openings=${1:-1000}
games=${2:-1000}
. bench/build.sh

bench_build memory_use

bench_display

"$build/bench/memory_use" "$openings" "$games" 2>>"$scratch/program.log" ||
  { cat "$scratch/program.log" >&2; exit 1; }
