// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "screens/window_table.h"

#include <array>
#include <string_view>

namespace qelvo {

namespace {

// Answer button i sits in block i / 12, row (i % 12) / 2, column i % 2 of its frame; the row's
// box is the first button's.
constexpr std::array<int, 4> AnswerColumnLefts = {360, 1680, 3240, 4440};
constexpr int AnswerRowStep = 480;
constexpr int AnswersPerBlock = 12;

// Only `first.left` goes unused. Button 15 is in block 1, row 1, column 1: left 4440, top 480
// below the first button's. The four lefts cover i from 0 to 23.
TwipsBox answerGridBox(const TwipsBox& first, int i)
{
    const int block = i / AnswersPerBlock;
    const int row = (i % AnswersPerBlock) / 2;
    const int column = i % 2;
    return {AnswerColumnLefts[static_cast<std::size_t>(block * 2 + column)],
            first.top + AnswerRowStep * row, first.width, first.height};
}

}  // namespace

std::string elementName(const ControlRow& row, int index)
{
    std::string name = row.name;
    return row.count == 1 ? name : name + "_" + std::to_string(index);
}

// Compares against the names elementName makes, so the two cannot drift apart; an index written
// with a leading zero, or one past the row's count, is not found.
std::optional<int> elementIndex(const ControlRow& row, std::string_view element)
{
    for (int i = 0; i < row.count; ++i) {
        if (element == elementName(row, i)) {
            return i;
        }
    }
    return std::nullopt;
}

// Numbered captions count from 1 while indexes count from 0: element 0 shows "1".
std::string elementCaption(const ControlRow& row, int index)
{
    return row.numbered ? std::to_string(index + 1) : std::string(row.caption);
}

TwipsBox elementBox(const ControlRow& row, int index)
{
    if (row.arrangement == Arrangement::AnswerGrid) {
        return answerGridBox(row.box, index);
    }
    // Other arrays run straight down, `step` twips from one top to the next; element 0 has the
    // row's own box.
    TwipsBox box = row.box;
    box.top += row.step * index;
    return box;
}

std::vector<Element> elements(const WindowTable& window)
{
    std::vector<Element> all;
    const std::span<const ControlRow* const> rows = window.controls;
    for (std::size_t first = 0; first < rows.size();) {
        std::size_t end = first + 1;
        // Neighbouring interleaved rows of equal count form one run, drawn index by index: rows a
        // and b of 2 give a_0, b_0, a_1, b_1. Any other row is a run of one. The equal count keeps
        // `i` valid for every row of the run.
        while (rows[first]->interleaved && end < rows.size() && rows[end]->interleaved &&
               rows[end]->count == rows[first]->count) {
            ++end;
        }
        for (int i = 0; i < rows[first]->count; ++i) {
            for (std::size_t r = first; r < end; ++r) {
                all.push_back({elementName(*rows[r], i), rows[r], i, elementCaption(*rows[r], i),
                               elementBox(*rows[r], i)});
            }
        }
        first = end;
    }
    return all;
}

std::vector<std::string> menuElementNames(const WindowTable& window)
{
    std::vector<std::string> names;
    for (const MenuRow& menu : window.menus) {
        names.emplace_back(menu.name);
        for (const MenuItemRow& item : menu.items) {
            names.emplace_back(item.name);
        }
    }
    return names;
}

std::vector<std::string> tabOrder(const WindowTable& window)
{
    std::vector<std::string> names;
    // Arrays are walked one after the other here, even those that elements() interleaves.
    for (const ControlRow* row : window.tabOrder) {
        for (int i = 0; i < row->count; ++i) {
            names.push_back(elementName(*row, i));
        }
    }
    return names;
}

}  // namespace qelvo
