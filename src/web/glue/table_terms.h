// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The words and figures of the window tables that the page meets twice: in the markup the build
// writes (src/web/prerender) and in the JSON the core gives the page (screen_bindings.cpp). One
// definition, so the elements the page binds and the state it applies to them always agree.

#include "screens/window_table.h"

#include <string>

namespace qelvo::web {

// A control's kind as the page names it: the class of its element and the `kind` of its row.
const char* controlKindName(ControlKind kind);

// The element drawn as `element`'s exponent, or empty when it has none: element i of an array
// goes with element i of its exponent's array.
std::string exponentElementOf(const WindowTable& window, const Element& element);

// How every caption is fitted to its box in the face drawn, as a JSON object.
std::string captionFitJson();

}  // namespace qelvo::web
