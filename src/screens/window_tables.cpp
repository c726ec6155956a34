// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "screens/help_table.h"
#include "screens/main_table.h"
#include "screens/ranking_table.h"
#include "screens/window_table.h"

#include <algorithm>

namespace qelvo {

namespace {

// Builds the tables of the three windows from the constants in their table headers, and checks
// their control rows at compile time. A row that isHonoured rejects stops the build, so such a
// table never reaches a running program. Each accessor fills a static table on its first call and
// returns that same object from then on. Controls, menus and tab order are held as spans, which
// view the header's arrays without copying them.
template <class Rows>
constexpr bool allHonoured(const Rows& rows)
{
    return std::all_of(rows.begin(), rows.end(),
                       [](const ControlRow* row) { return isHonoured(*row); });
}

static_assert(allHonoured(main_table::Controls));
static_assert(allHonoured(help_table::Controls));
static_assert(allHonoured(ranking_table::Controls));

}  // namespace

const WindowTable& mainWindowTable()
{
    // Designated initializers must follow the order in which WindowTable declares its members. The
    // family is left out, so it stays at WindowFontFamily.
    static const WindowTable table = {
        .name = "Form1",
        .caption = main_table::Caption,
        .clientWidth = main_table::ClientWidth,
        .clientHeight = main_table::ClientHeight,
        .back = main_table::Back,
        .points = main_table::Points,
        .storedLeft = main_table::StoredLeft,
        .storedTop = main_table::StoredTop,
        .controls = main_table::Controls,
        .menus = main_table::Menus,
        .tabOrder = main_table::TabOrder,
    };
    return table;
}

const WindowTable& helpWindowTable()
{
    // With no menus and no tab order given, both spans stay empty, and menuElementNames and
    // tabOrder return empty lists for this window.
    static const WindowTable table = {
        .name = "Form2",
        .caption = help_table::Caption,
        .clientWidth = help_table::ClientWidth,
        .clientHeight = help_table::ClientHeight,
        .back = help_table::Back,
        .points = help_table::Points,
        .storedLeft = help_table::StoredLeft,
        .storedTop = help_table::StoredTop,
        .controls = help_table::Controls,
    };
    return table;
}

const WindowTable& rankingWindowTable()
{
    // Has a tab order but no menus.
    static const WindowTable table = {
        .name = "Form3",
        .caption = ranking_table::Caption,
        .clientWidth = ranking_table::ClientWidth,
        .clientHeight = ranking_table::ClientHeight,
        .back = ranking_table::Back,
        .points = ranking_table::Points,
        .storedLeft = ranking_table::StoredLeft,
        .storedTop = ranking_table::StoredTop,
        .controls = ranking_table::Controls,
        .tabOrder = ranking_table::TabOrder,
    };
    return table;
}

}  // namespace qelvo
