#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Qelvo developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The browser edition. Installs missing Debian packages, builds the page and its WebAssembly
# module into build/web/site/, and serves that folder on this machine.
#   scripts/web.sh           build and serve on http://127.0.0.1:8080/ (PORT=8000 to change)
#   scripts/web.sh build     build only
# The site is static: any web server can host the folder as it is.
set -euo pipefail
cd "$(dirname "$0")/.."
mode=${1:-serve}
case "$mode" in
  serve | build) ;;
  *) echo "usage: $0 [build]" >&2; exit 2 ;;
esac

scripts/install-deps.sh web
cmake --preset web
cmake --build --preset web --target qelvo_site
echo "The site is in build/web/site/"

if [ "$mode" = serve ]; then
  port=${PORT:-8080}
  echo "Serving on http://127.0.0.1:$port/ (Ctrl+C to stop)"
  exec /usr/bin/python3 -m http.server "$port" --bind 127.0.0.1 --directory build/web/site
fi
