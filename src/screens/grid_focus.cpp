// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "screens/grid_focus.h"

#include <cstdlib>
#include <tuple>

namespace qelvo {

namespace {

bool horizontal(Arrow arrow)
{
    return arrow == Arrow::Left || arrow == Arrow::Right;
}

// Whether `to` lies the arrow's way from `from`: on the same row for Left and Right, on
// another row for Up and Down.
bool liesTowards(const TwipsBox& from, const TwipsBox& to, Arrow arrow)
{
    switch (arrow) {
    case Arrow::Left:
        return to.top == from.top && to.left < from.left;
    case Arrow::Right:
        return to.top == from.top && to.left > from.left;
    case Arrow::Up:
        return to.top < from.top;
    case Arrow::Down:
        return to.top > from.top;
    }
    return false;
}

// Smaller is nearer: along the arrow first, then across it.
std::tuple<int, int> distance(const TwipsBox& from, const TwipsBox& to, Arrow arrow)
{
    const int dx = std::abs(to.left - from.left);
    const int dy = std::abs(to.top - from.top);
    return horizontal(arrow) ? std::tuple{dx, dy} : std::tuple{dy, dx};
}

}  // namespace

std::optional<std::size_t> neighbourInGrid(std::span<const TwipsBox> boxes,
                                           std::span<const bool> shown, std::size_t from,
                                           Arrow arrow)
{
    if (from >= boxes.size() || boxes.size() != shown.size()) {
        return std::nullopt;
    }
    const TwipsBox& start = boxes[from];
    std::optional<std::size_t> best;
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        if (!shown[i] || !liesTowards(start, boxes[i], arrow)) {
            continue;
        }
        if (!best || distance(start, boxes[i], arrow) < distance(start, boxes[*best], arrow)) {
            best = i;
        }
    }
    return best;
}

}  // namespace qelvo
