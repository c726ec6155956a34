#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Qelvo developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The longest time the ranking window does not answer while another process holds the ranking
# file's lock during a save (goal: at most 50 ms), in the release build on a private Xvfb
# display, with the same save made on the GUI thread beside it for comparison.
#   bench/ranking_lock.sh [hold-ms] [rounds]      (default 1500 and 3; about half a minute)
set -euo pipefail
cd "$(dirname "$0")/.."
hold=${1:-1500}
rounds=${2:-3}
. bench/build.sh

bench_build ranking_lock

bench_display

"$build/bench/ranking_lock" "$hold" "$rounds" 2>>"$scratch/program.log" ||
  { cat "$scratch/program.log" >&2; exit 1; }
