// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The game's services on Qt: the countdown timer and the beep.

#include "game/services.h"
#include "ui/desktop_bell.h"

#include <QObject>
#include <QTimer>

#include <functional>

namespace qelvo {

// The game's timer as the main window holds it: the game starts and stops it, and the window
// is called back at each tick.
class TickingTimer : public Timer {
public:
    // Replaces the handler; an empty one ignores the ticks.
    virtual void setTickHandler(std::function<void()> handler) = 0;
};

// Periodic timeouts of a QTimer, its child, delivered by the event loop.
class QtTimer : public QObject, public TickingTimer {
public:
    QtTimer();

    void start(int periodMs) override;
    void stop() override;
    void setTickHandler(std::function<void()> handler) override;

    // The countdown benchmark times this timer's own timeouts.
    QTimer& qtTimer() { return *timer_; }

private:
    QTimer* timer_;
    std::function<void()> tickHandler_;
};

// The platform's bell, or the desktop's bell sound where the platform has none.
class QtBeeper : public Beeper {
public:
    void beep() override;

private:
    DesktopBell desktopBell_;
};

}  // namespace qelvo
