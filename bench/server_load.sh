#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Qelvo developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Loopback load on the class server from the C++ client (bench/server_load.cpp), release
# build: open event streams and their memory, post → event times on every stream, and result
# posts from classes of 40 saving at once. The server runs on a free 127.0.0.1 port with a
# scratch database and is stopped by its PID. With QELVO_BENCH_PYTHON=1 the Python client
# (bench/server_load.py) measures the same server after it, for comparison.
#   bench/server_load.sh [streams] [classes] [posts] [client threads]   (default 10000 10 20 4)
set -euo pipefail
cd "$(dirname "$0")/.."
streams=${1:-10000}
classes=${2:-10}
posts=${3:-20}
threads=${4:-4}
. bench/build.sh

bench_build qelvo-server server_load

server=$build/src/server/qelvo-server
"$build/bench/server_load" "$server" "$streams" "$classes" "$posts" "$threads"
if [ -n "${QELVO_BENCH_PYTHON:-}" ]; then
  echo "-- the Python client:"
  /usr/bin/python3 bench/server_load.py "$server" "$streams" "$classes"
fi
