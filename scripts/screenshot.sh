#!/usr/bin/env bash
# Renders the main window headlessly to PNG files: idle, a question in progress with a chosen
# answer, and a finished game.
#   scripts/screenshot.sh [folder]     default: docs/screenshots (main.png is the README's)
set -euo pipefail
cd "$(dirname "$0")/.."
folder=$(realpath -m "${1:-docs/screenshots}")

scripts/install-deps.sh
cmake --preset dev >/dev/null
cmake --build --preset dev --target form1_screenshots_tests
QT_QPA_PLATFORM=offscreen QELVO_SCREENSHOT_DIR="$folder" \
  build/dev/tests/ui/form1_screenshots_tests --gtest_brief=1
echo "Screenshots in $folder"
