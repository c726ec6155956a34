# SPDX-FileCopyrightText: 2026 Qelvo developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the benchmark scripts: bench_build <target>... configures the release build in
# $build (build/release unless QELVO_BENCH_BUILD says otherwise) with the benchmark programs,
# which a plain release build leaves out, and builds the targets.
build=${QELVO_BENCH_BUILD:-build/release}

bench_build() {
  cmake --preset release -B "$build" -DQELVO_BUILD_BENCH=ON >/dev/null
  cmake --build "$build" --target "$@" >/dev/null
}
