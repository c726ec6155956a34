// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// A window as data: its own look, its control rows in drawing order, its menus and tab order,
// and the list of its elements with their resolved names and boxes.

#include "screens/control_row.h"
#include "screens/twips.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qelvo {

// The face every window was drawn with.
inline constexpr const char* WindowFontFamily = "ＭＳ Ｐゴシック";

struct MenuItemRow {
    const char* name = "";
    const char* caption = "";
    bool separator = false;
    bool checkable = false;
    // A key that picks the item, shown beside its caption, in the portable spelling "Ctrl+N",
    // "F1"; empty: none.
    const char* shortcut = "";
    // The key that picks the item in a browser tab, in the same spelling; empty: none. A tab
    // keeps many of the desktop's keys for itself (Ctrl+N opens a browser window) and a
    // Chromebook has no F1, so the page has keys of its own.
    const char* pageShortcut = "";
    // The item hands files to and from the player: only a front end that keeps the ranking
    // file out of the player's reach (the page, in the browser's storage) offers it.
    bool exchangesFiles = false;
};

struct MenuRow {
    const char* name = "";
    const char* caption = "";
    std::span<const MenuItemRow> items{};
    // The menu reaches a class server: a front end that has none to reach (the page served
    // without one) leaves the whole menu out.
    bool needsClassServer = false;
};

struct WindowTable {
    const char* name = "";
    const char* caption = "";  // UTF-8
    int clientWidth = 0;       // twips, without menu bar and frame
    int clientHeight = 0;
    std::uint32_t back = 0;
    double points = 0;  // the window's default face, regular, of WindowFontFamily
    // Where the window's client area was stored, in twips from the screen's corner.
    int storedLeft = 0;
    int storedTop = 0;
    std::span<const ControlRow* const> controls{};
    std::span<const MenuRow> menus{};
    // An array's row stands for all its elements in order.
    std::span<const ControlRow* const> tabOrder{};
};

// One control as drawn: element `index` of `row`.
struct Element {
    std::string name;  // "kotae_3"; a single control keeps the row's name
    const ControlRow* row = nullptr;
    int index = 0;
    std::string caption;  // the caption it is drawn with before any state is applied
    TwipsBox box;         // in its container
};

std::string elementName(const ControlRow& row, int index);
// The index of the row's element named `element`, or nothing when it is not one of them.
std::optional<int> elementIndex(const ControlRow& row, std::string_view element);
std::string elementCaption(const ControlRow& row, int index);
// The one place where array elements are placed.
TwipsBox elementBox(const ControlRow& row, int index);

// Every element of the window in drawing order (rows in table order, each array in index
// order).
std::vector<Element> elements(const WindowTable& window);
// Every menu and menu item in menu-bar order, e.g. "m1", "m1a", "s1", ... .
std::vector<std::string> menuElementNames(const WindowTable& window);
// The tab order resolved to element names.
std::vector<std::string> tabOrder(const WindowTable& window);

const WindowTable& mainWindowTable();
const WindowTable& helpWindowTable();
const WindowTable& rankingWindowTable();

}  // namespace qelvo
