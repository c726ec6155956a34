#pragma once

// The game's services on Qt: the countdown timer, the beep and the random source.

#include "game/services.h"
#include "ui/desktop_bell.h"

#include <QTimer>

#include <cstdint>
#include <random>

namespace qelvo {

class QtTimer : public Timer {
public:
    QtTimer();

    void start(int periodMs) override;
    void stop() override;

    // The window connects its tick handler to this timer's timeout; tests fire it.
    QTimer& qtTimer() { return timer_; }

private:
    QTimer timer_;
};

// The platform's bell, or the desktop's bell sound where the platform has none.
class QtBeeper : public Beeper {
public:
    void beep() override;

private:
    DesktopBell desktopBell_;
};

// Seeded from the clock when it is made, as every run must draw different questions.
class ClockRandomSource : public RandomSource {
public:
    ClockRandomSource();

    double next() override;

    // The top 53 bits of a draw as a double in [0, 1): every value is exact, 1.0 never comes.
    static double unitInterval(std::uint64_t bits);

private:
    std::mt19937_64 engine_;
};

}  // namespace qelvo
