#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Qelvo developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Fails when a C++ source of the tree differs from what clang-format makes of it.
#   tests/format/check_format.sh <clang-format> <source folder>
set -euo pipefail
clang_format=$1
cd "$2"

mapfile -t sources < <(find src tests bench fuzz -name '*.cpp' -o -name '*.h' | sort)
"$clang_format" --dry-run -Werror "${sources[@]}"
echo "${#sources[@]} files keep the house style"
