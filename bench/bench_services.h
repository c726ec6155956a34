// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The game's services as the benchmarks play with them: the same questions on every run, no
// sound, and a player who answers every message at once.

#include "game/services.h"
#include "ui/message_boxes.h"

#include <cstdint>
#include <random>

namespace qelvo::bench {

class SeededRandom : public RandomSource {
public:
    explicit SeededRandom(std::uint64_t seed) : engine_(seed) {}
    double next() override { return std::uniform_real_distribution<double>(0, 1)(engine_); }

private:
    std::mt19937_64 engine_;
};

class SilentBeeper : public Beeper {
public:
    void beep() override {}
};

// Informing boxes with OK; the question whether to clear the list with Cancel.
class AnsweringBoxes : public MessageBoxes {
protected:
    void open(QWidget*, Kind kind, const QString&, const QString&, Answered answered) override
    {
        answered(kind == Kind::Inform);
    }
};

}  // namespace qelvo::bench
