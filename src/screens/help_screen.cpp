// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "screens/help_screen.h"

#include "screens/help_table.h"

#include <utility>

namespace qelvo {

// Expands the help table into elements once; every state is then drawn from those rows alone, so
// clicks never alter it.
HelpScreen::HelpScreen(std::function<void()> backToMain)
    : backToMain_(std::move(backToMain)), elements_(elements(helpWindowTable()))
{
}

void HelpScreen::click(std::string_view element)
{
    // Calling an empty std::function would throw, so without a callback the button does nothing.
    if (element == help_table::BackButton.name && backToMain_) {
        backToMain_();
    }
}

ScreenState HelpScreen::state() const
{
    ScreenState screen;
    for (const Element& element : elements_) {
        screen.elements.push_back(drawnState(element));
    }
    return screen;
}

}  // namespace qelvo
