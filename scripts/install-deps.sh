#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Qelvo developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs every Debian package the project needs to build, run, test, package and benchmark,
# skipping what is already installed. Uses sudo only when not running as root.
#   scripts/install-deps.sh        the desktop program
#   scripts/install-deps.sh web    the same, the browser edition's build and the browsers it is
#                                  tested in, and the pinned JavaScript linter and formatter
#                                  (npm ci into node_modules)
set -euo pipefail

packages=(
  # toolchain
  build-essential cmake ninja-build pkg-config clang libclang-rt-14-dev clang-format
  # Qt 6 Widgets and Test, platform plugins (X11 and Wayland), Japanese translations of Qt's
  # own dialogs
  qt6-base-dev qt6-qpa-plugins qt6-wayland qt6-translations-l10n
  # the rasteriser of the captions drawn from their outlines
  libfreetype-dev
  # tests
  libgtest-dev libgmock-dev
  # the Japanese face the layout was drawn for
  fonts-ipafont-gothic
  # window tests, screenshots and benchmarks under a virtual X display
  xvfb xauth x11-utils xdotool imagemagick libxcb-damage0-dev libxcb1-dev
  # the desktop bell sound where the platform has no bell
  libcanberra-dev sound-theme-freedesktop
  # desktop integration checks and packaging: the validators, lintian, REUSE, the manual page
  desktop-file-utils appstream dpkg-dev file librsvg2-bin valgrind lintian reuse man-db
  # the keyboard game on a Wayland compositor; the installed package tested in a private mount
  # namespace (unshare, findmnt, setpriv)
  weston util-linux mount
  # end-to-end tests through the accessibility bus
  at-spi2-core python3-pyatspi python3-gi gir1.2-atspi-2.0 dbus dbus-x11
  # linters of the shell scripts and the Python tests and scripts
  shellcheck flake8
  # the class server: HTTP and event streams, its embedded database, the join QR code;
  # systemd-analyze checks its unit file
  libboost1.81-dev libsqlite3-dev libqrencode-dev systemd
  # a district's class server on PostgreSQL: its C library (which brings OpenSSL's, for the
  # teacher keys' hash), and the server its tests start in a temporary folder
  libpq-dev postgresql-15
)
if [ "${1:-}" = web ]; then
  packages+=(
    # the browser edition: WebAssembly compiler (with node, which runs its unit tests) and
    # GoogleTest's sources to build for it; the page's web font and icons made at build time
    emscripten googletest fonttools python3-brotli
    # the page's tests in the engines of ChromeOS and iPadOS, driven by Selenium
    chromium chromium-driver webkit2gtk-driver python3-selenium xvfb
  )
  # npm, for the JavaScript linter and formatter, unless the installed node brings its own
  if ! command -v npm >/dev/null; then
    packages+=(npm)
  fi
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -ne 0 ]; then
  sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    sudo=(sudo)
  fi
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  if ! "${sudo[@]}" apt-get install -y --no-install-recommends "${missing[@]}"; then
    "${sudo[@]}" apt-get update
    "${sudo[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
  fi
fi

# ESLint and Prettier at the versions package-lock.json pins, into node_modules; again only
# when the lock file has changed since the last install.
if [ "${1:-}" = web ]; then
  cd "$(dirname "$0")/.."
  if ! cmp -s package-lock.json node_modules/.installed-lock.json; then
    npm ci --no-audit --no-fund
    cp package-lock.json node_modules/.installed-lock.json
  fi
fi
