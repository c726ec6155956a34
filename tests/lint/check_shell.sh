#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Qelvo developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Fails when shellcheck finds anything in the shell scripts of the tree: every .sh under
# scripts/, tests/, packaging/ and bench/, and the CI entry point. A check is disabled only in place,
# with its reason.
#   tests/lint/check_shell.sh <shellcheck> <source folder>
set -euo pipefail
shellcheck=$1
cd "$2"

mapfile -t scripts < <(find scripts tests packaging bench -name '*.sh' | sort)
scripts+=(.ci/run)
"$shellcheck" --external-sources "${scripts[@]}"
echo "${#scripts[@]} shell scripts pass shellcheck"
