#include "ui/qt_services.h"

#include <QApplication>

#include <chrono>

namespace qelvo {

QtTimer::QtTimer()
{
    // A coarse timer may shift each timeout by up to 5 % to bundle wake-ups, which would move
    // the time-out of a question by more than a second over its eleven ticks.
    timer_.setTimerType(Qt::PreciseTimer);
}

void QtTimer::start(int periodMs)
{
    if (periodMs <= 0) {
        stop();
        return;
    }
    timer_.start(periodMs);
}

void QtTimer::stop()
{
    timer_.stop();
}

void QtBeeper::beep()
{
    if (platformHasBell()) {
        QApplication::beep();
    } else {
        desktopBell_.ring();
    }
}

ClockRandomSource::ClockRandomSource()
    : engine_(static_cast<std::uint64_t>(
          std::chrono::high_resolution_clock::now().time_since_epoch().count()))
{
}

double ClockRandomSource::next()
{
    return unitInterval(engine_());
}

double ClockRandomSource::unitInterval(std::uint64_t bits)
{
    constexpr double TwoToMinus53 = 1.0 / 9007199254740992.0;
    return static_cast<double>(bits >> 11) * TwoToMinus53;
}

}  // namespace qelvo
