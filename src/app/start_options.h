// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The command line: --help and --version answer and end the program before any window opens,
// --scale asks for a larger window (a projector), --class joins a class at start.

#include <optional>
#include <string>

namespace qelvo {

struct StartOptions {
    std::optional<double> scale;  // the factor asked for with --scale
    // The join address given with --class ("<site>/?class=CODE"), as typed.
    std::optional<std::string> classAddress;
};

// Reads the options without a window system, so `qelvo --help` works over ssh. Prints and ends
// the program for --help, --version and a wrong command line. Qt's own options (-platform,
// -display, -style, ...) are let through for QApplication.
StartOptions readStartOptions(int argc, char** argv);

}  // namespace qelvo
