// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>
#include <vector>

namespace qelvo::test {

// What the fakes were asked to do, in order, across all of them.
using CallLog = std::vector<std::string>;

}  // namespace qelvo::test
