// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The ranking window's name box, for every front end: it holds only what the ranking file's
// name field will store, shown as the list will show it once stored, and the bell tells the
// player when something typed, pasted or committed was left out.

#include "game/services.h"
#include "ranking/name_filter.h"

#include <cstddef>
#include <string_view>

namespace qelvo {

class NameBoxRule {
public:
    explicit NameBoxRule(Beeper& bell);

    // The box's text after a change, `caret` a byte offset into it: what the box must hold
    // and where its caret goes. Rings the bell once when the change lost anything, however
    // much it lost.
    FilteredName edited(std::string_view text, std::size_t caret) const;

private:
    Beeper& bell_;
};

}  // namespace qelvo
