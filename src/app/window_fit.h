// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The scale the windows start at: the one asked for (QT_SCALE_FACTOR or --scale), or the largest
// smaller one at which the main window, frame included, fits the screen it opens on. The main
// window is the largest of the three, so the ranking and help windows then fit as well.

#include <optional>

class QWidget;

namespace qelvo {

struct ScaleFit {
    double asked = 1.0;          // Qt's global scale factor in use
    double platformRatio = 1.0;  // device pixels per pixel the platform gives of itself
    double windowWidth = 0;      // the main window without its frame, in pixels
    double windowHeight = 0;
    double availableWidth = 0;  // the screen's area for windows, in device pixels
    double availableHeight = 0;
};

// Qt's global scale factor to start at instead of `fit.asked`, or nothing when the asked one
// fits. Factors go down in steps of 0.05, and never below the size the layout has at 96 dpi
// (one device pixel to a pixel), so a screen too small for that gets the window at that size.
std::optional<double> smallerScaleThatFits(const ScaleFit& fit);

// The same for the main window, built but not yet shown, on the primary screen it opens on.
std::optional<double> smallerScaleThatFits(const QWidget& mainWindow);

// Qt reads its scale factor only when the application starts, so a smaller one takes a fresh
// start of the program: this one, with the same arguments, at `scale`. Returns only when the
// program could not be started again.
void restartAtScale(double scale, char* const* arguments);

// True in a program started again by restartAtScale(), which then keeps the scale it was given
// (and does not apply --scale or fit again).
bool takeRestartAtFittedScale();

}  // namespace qelvo
