// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The game's only contacts with the world. The app hands in real ones; tests script them.

namespace qelvo {

class RandomSource {
public:
    virtual ~RandomSource() = default;
    // The next value, uniform on [0, 1).
    virtual double next() = 0;
};

class Timer {
public:
    virtual ~Timer() = default;
    // (Re)starts the periodic timer; the first period is counted from this call.
    virtual void start(int periodMs) = 0;
    virtual void stop() = 0;
};

class Beeper {
public:
    virtual ~Beeper() = default;
    virtual void beep() = 0;
};

}  // namespace qelvo
