#pragma once

// The desktop's own bell sound from the freedesktop sound theme, for sessions whose platform
// has no bell of its own (Wayland): QApplication::beep() is silent there.

struct ca_context;

namespace qelvo {

class DesktopBell {
public:
    DesktopBell() = default;
    ~DesktopBell();
    DesktopBell(const DesktopBell&) = delete;
    DesktopBell& operator=(const DesktopBell&) = delete;

    // Plays the theme's "bell" event without waiting for it; false when no sound could be started
    // (no sound server, sound themes disabled).
    bool ring();

private:
    // Created at the first ring, so a game that never beeps never connects to the sound server.
    ca_context* context_ = nullptr;
    bool unavailable_ = false;
};

// True when the windowing platform rings a bell of its own for QApplication::beep().
bool platformHasBell();

}  // namespace qelvo
