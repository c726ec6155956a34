// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "screens/element_state.h"

#include "screens/spoken_text.h"
#include "screens/window_table.h"

namespace qelvo {

ElementState drawnState(const Element& element)
{
    const ControlRow& row = *element.row;
    ElementState state{.name = element.name, .caption = element.caption};
    if (row.exponentAfter >= 0) {
        state.exponentAfter = row.exponentAfter;
    }
    state.spoken = row.spoken;
    // A fixed caption with a square of its own is read with it, as the screens read the
    // captions they write.
    if (state.spoken.empty() && row.exponentAfter >= 0) {
        state.spoken = spokenWithSquare(element.caption, row.exponentAfter);
    }
    state.description = row.description;
    return state;
}

const ElementState* find(const ScreenState& state, const std::string& name)
{
    for (const ElementState& element : state.elements) {
        if (element.name == name) {
            // Points into `state.elements`, so it dangles once that vector reallocates; the first
            // of equal names wins.
            return &element;
        }
    }
    return nullptr;
}

}  // namespace qelvo
