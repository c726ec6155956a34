#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Qelvo developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds and runs every test. Installs missing Debian packages first.
#   scripts/test.sh          the CI build: AddressSanitizer, UBSan, -Werror, plus a bounded fuzz run
#   scripts/test.sh dev      a plain debug build, no fuzzing
#   scripts/test.sh unit     the unit tests alone: seconds, no display, no browser edition
# Otherwise the browser edition is built too (the web preset) and its tests run: the
# WebAssembly core's under node, the page's in the browsers.
set -euo pipefail
cd "$(dirname "$0")/.."
preset=${1:-ci}

scripts/install-deps.sh web
cmake --preset "$preset"
cmake --build --preset "$preset"
ctest --preset "$preset" -j "$(nproc)"
[ "$preset" != unit ] || exit 0

# The page's class tests start the class server the build above made.
cmake --preset web -DQELVO_SERVER_BINARY="$PWD/build/$preset/src/server/qelvo-server"
cmake --build --preset web
ctest --preset web -j "$(nproc)"

if [ "$preset" = ci ]; then
  scripts/fuzz.sh "${QELVO_FUZZ_SECONDS:-60}"
fi
