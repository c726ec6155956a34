// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// What a program showing the game's windows sets up once, before its first window: the
// program's name, the Japanese face and Qt's Japanese texts, and how many threads Qt draws with.
// The game and the benchmarks that time its windows share it, so both draw alike.

class QApplication;

namespace qelvo {

void setUpApplication(QApplication& app);

}  // namespace qelvo
