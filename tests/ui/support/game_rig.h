// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The game as the window tests drive it: scripted draws, the real Qt timer, a counted beep and
// message boxes that record and answer.

#include "fakes/game_services.h"
#include "game/quiz_game.h"
#include "shared/run_values.h"
#include "support/call_log.h"
#include "support/fake_message_boxes.h"
#include "ui/qt_services.h"

namespace qelvo::test {

struct GameRig {
    RunValues run;
    ScriptedRandom random;
    QtTimer timer;
    CountingBeeper beeper;
    CallLog log;
    FakeMessageBoxes messages{log};
    QuizGame game{random, timer, beeper};
};

}  // namespace qelvo::test
