#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Qelvo developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Renders the PNG sizes of the icon from qelvo.svg. The PNGs are committed, so the build needs
# no SVG renderer; run this after changing the SVG (needs rsvg-convert, Debian librsvg2-bin).
set -euo pipefail
cd "$(dirname "$0")"
for size in 16 32 48 64 128 256; do
  rsvg-convert --width "$size" --height "$size" --output "qelvo-$size.png" qelvo.svg
done
