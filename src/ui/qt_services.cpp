// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/qt_services.h"

#include <QApplication>
#include <QTimer>

#include <chrono>
#include <utility>

namespace qelvo {

QtTimer::QtTimer() : timer_(new QTimer(this))
{
    // A coarse timer may shift each timeout by up to 5 % to bundle wake-ups, which would move
    // the time-out of a question by more than a second over its eleven ticks.
    timer_->setTimerType(Qt::PreciseTimer);
    connect(timer_, &QTimer::timeout, this, [this] {
        if (tickHandler_) {
            tickHandler_();
        }
    });
}

void QtTimer::start(int periodMs)
{
    if (periodMs <= 0) {
        stop();
        return;
    }
    timer_->start(periodMs);
}

void QtTimer::stop()
{
    timer_->stop();
}

void QtTimer::setTickHandler(std::function<void()> handler)
{
    tickHandler_ = std::move(handler);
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
