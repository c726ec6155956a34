// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/qt_services.h"

#include <QApplication>
#include <QTimer>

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

}  // namespace qelvo
