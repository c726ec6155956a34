// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// What one element of a window shows now. A front end copies every state onto its control
// after each event; it decides nothing itself.

#include <optional>
#include <string>
#include <vector>

namespace qelvo {

struct ElementState {
    std::string name{};  // the element's name, as in the window's element list
    std::string caption{};
    bool shown = true;
    bool enabled = true;
    bool underline = false;
    bool checked = false;  // menu items
    // The character (from 0) of the caption that the element's exponent is drawn after.
    std::optional<int> exponentAfter{};
    // What a screen reader says when it differs from the caption; empty: the caption.
    std::string spoken{};
    std::string description{};

    friend bool operator==(const ElementState&, const ElementState&) = default;
};

struct ScreenState {
    std::vector<ElementState> elements;
    std::string focus;  // the element that should have the keyboard focus; empty: unchanged
    // Counts the screen's moves of the focus: a front end moves it when this or `focus` changes,
    // so the same element can be given the focus again after the player moved it away.
    int focusMoves = 0;
    // What a screen reader is told at once, politely, of the last event that changed the game (a
    // question judged, the next one put), and the count of such news: a front end speaks the
    // text again when the count changes, even if the words are the same.
    std::string announcement;
    int announcements = 0;
    // The window's title when it differs from its table's caption; empty: the caption.
    std::string windowTitle{};
};

// The state of an element as its table row draws it.
struct ControlRow;
struct Element;
ElementState drawnState(const Element& element);

// The state of the element named `name`; null when there is none.
const ElementState* find(const ScreenState& state, const std::string& name);

}  // namespace qelvo
