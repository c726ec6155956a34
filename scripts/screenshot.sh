#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Qelvo developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Renders the windows headlessly to PNG files: the main window idle, with a question in progress
# and a chosen answer, and after a finished game; the ranking window with a placed result; help.
#   scripts/screenshot.sh [folder]     default: docs/screenshots (main.png is the README's)
set -euo pipefail
cd "$(dirname "$0")/.."
folder=$(realpath -m "${1:-docs/screenshots}")

scripts/install-deps.sh
cmake --preset dev >/dev/null
cmake --build --preset dev --target main_window_screenshots_tests windows_screenshots_tests
for program in main_window_screenshots_tests windows_screenshots_tests; do
  QT_QPA_PLATFORM=offscreen QELVO_SCREENSHOT_DIR="$folder" \
    "build/dev/tests/ui/$program" --gtest_brief=1
done
echo "Screenshots in $folder"
