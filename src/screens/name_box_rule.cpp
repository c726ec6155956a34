// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "screens/name_box_rule.h"

namespace qelvo {

// Runs each edit through the name filter and rings the bell if anything was refused; the bell must
// outlive the rule.
NameBoxRule::NameBoxRule(Beeper& bell) : bell_(bell) {}

FilteredName NameBoxRule::edited(std::string_view text, std::size_t caret) const
{
    FilteredName kept = filterName(text, caret);
    if (kept.refused) {
        bell_.beep();
    }
    return kept;
}

}  // namespace qelvo
