// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The help window's rules: four fixed texts, and a back button that returns to the main window.

#include "screens/element_state.h"
#include "screens/window_table.h"

#include <functional>
#include <string_view>
#include <vector>

namespace qelvo {

class HelpScreen {
public:
    // `backToMain` brings the main window to the front and hides the help window.
    explicit HelpScreen(std::function<void()> backToMain);

    void click(std::string_view element);
    ScreenState state() const;

private:
    std::function<void()> backToMain_;
    std::vector<Element> elements_;
};

}  // namespace qelvo
