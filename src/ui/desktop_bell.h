// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The desktop's own bell sound from the freedesktop sound theme, for sessions whose platform
// has no bell of its own (Wayland): QApplication::beep() is silent there.

#include <memory>

namespace qelvo {

class DesktopBell {
public:
    DesktopBell();
    ~DesktopBell();
    DesktopBell(const DesktopBell&) = delete;
    DesktopBell& operator=(const DesktopBell&) = delete;

    // Plays the theme's "bell" event without waiting for it; false when no sound could be started
    // (libcanberra, a sound device or the theme's bell missing, sounds switched off). The first
    // failure says why on standard error, once; every later ring is silent at once.
    bool ring();

private:
    // libcanberra and its context, opened at the first ring: a game that never beeps neither
    // loads the library (and the seven it depends on) nor connects to the sound server.
    struct Sound;
    std::unique_ptr<Sound> sound_;
    bool unavailable_ = false;
};

// True when the windowing platform rings a bell of its own for QApplication::beep().
bool platformHasBell();

}  // namespace qelvo
