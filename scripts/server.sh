#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Qelvo developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the class server (release, in build/server) and runs it in the foreground on
# http://127.0.0.1:$PORT/ with its database in $DATA, serving the page from build/web/site when
# it has been built (scripts/web.sh build). Installs missing Debian packages first.
#   scripts/server.sh [more qelvo-server options]
#   PORT=8091 DATA=/srv/qelvo scripts/server.sh
set -euo pipefail
cd "$(dirname "$0")/.."

port=${PORT:-8090}
data=${DATA:-build/server-data}

scripts/install-deps.sh
if [ ! -f build/server/CMakeCache.txt ]; then
  cmake -S . -B build/server -G Ninja -DCMAKE_BUILD_TYPE=Release -DQELVO_BUILD_UI=OFF \
    -DQELVO_BUILD_TESTS=OFF -DQELVO_BUILD_SERVER=ON >/dev/null
fi
cmake --build build/server --target qelvo-server

site=()
if [ -f build/web/site/index.html ]; then
  site=(--site build/web/site)
fi
exec build/server/src/server/qelvo-server --port "$port" --data "$data" "${site[@]}" "$@"
