#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Qelvo developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Fails when a C++ source of the tree differs from what clang-format makes of it.
#   tests/format/check_format.sh <clang-format> <source folder>
set -euo pipefail
clang_format=$1
cd "$2"

# Files of other branches that are formatted when those branches come in; drop them from here
# then.
not_yet=(
  bench/bare_window.cpp
  bench/countdown.cpp
  bench/window_timer.cpp
)

mapfile -t sources < <(find src tests bench fuzz -name '*.cpp' -o -name '*.h' | sort)
checked=()
for source in "${sources[@]}"; do
  skip=false
  for file in "${not_yet[@]}"; do
    [ "$source" = "$file" ] && skip=true
  done
  $skip || checked+=("$source")
done
"$clang_format" --dry-run -Werror "${checked[@]}"
echo "${#checked[@]} files keep the house style"
