// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Where an arrow key takes the focus in a grid of buttons laid out by their boxes, some of them
// hidden.

#include "screens/control_row.h"

#include <cstddef>
#include <optional>
#include <span>

namespace qelvo {

enum class Arrow { Left, Right, Up, Down };

// The shown box an arrow moves to from boxes[from]: Left and Right the nearest one along the
// same row, Up and Down the nearest row above or below and, in it, the closest column. Hidden
// boxes are passed over; nothing at the grid's edge.
std::optional<std::size_t> neighbourInGrid(std::span<const TwipsBox> boxes,
                                           std::span<const bool> shown, std::size_t from,
                                           Arrow arrow);

}  // namespace qelvo
