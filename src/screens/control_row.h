// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The vocabulary of the window tables: each row describes one control or one control array
// as it was drawn, in twips. Plain data, so every front end builds its controls from it.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace qelvo {

// 0xRRGGBB; nothing means "not set: the container's colour shows".
using Colour = std::optional<std::uint32_t>;

// The colours the windows are drawn with.
namespace colours {
inline constexpr std::uint32_t Black = 0x000000;
inline constexpr std::uint32_t White = 0xFFFFFF;
inline constexpr std::uint32_t Red = 0xFF0000;
inline constexpr std::uint32_t DarkRed = 0xC00000;
inline constexpr std::uint32_t Orange = 0xFF8000;
inline constexpr std::uint32_t Yellow = 0xFFFF00;
inline constexpr std::uint32_t Green = 0x00FF00;
inline constexpr std::uint32_t DarkGreen = 0x008000;
inline constexpr std::uint32_t DeepGreen = 0x004000;
inline constexpr std::uint32_t PaleGreen = 0x80FF80;
inline constexpr std::uint32_t Cyan = 0x00FFFF;
inline constexpr std::uint32_t DarkCyan = 0x004040;
inline constexpr std::uint32_t Blue = 0x0000FF;
inline constexpr std::uint32_t DarkBlue = 0x0000C0;
inline constexpr std::uint32_t Navy = 0x000080;
inline constexpr std::uint32_t LightBlue = 0x8080FF;
}  // namespace colours

enum class ControlKind {
    Label,
    FittedLabel,  // a label sized to its caption, keeping its top-left corner
    Button,
    Frame,    // a group box holding other controls
    Line,     // a thin black horizontal line from (left, top) over `width`
    TextBox,  // a one-line edit box
};

enum class Align { Left, Centre, Right };

// How the elements of a control array are placed.
enum class Arrangement {
    Column,      // each `step` twips below the one before
    AnswerGrid,  // the answer buttons: two columns in each of two blocks of six rows
};

struct TwipsBox {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;

    friend bool operator==(const TwipsBox&, const TwipsBox&) = default;
};

struct ControlRow {
    // The control's own name; an array's elements are named "<name>_<index>".
    const char* name = "";
    ControlKind kind = ControlKind::Label;
    const char* caption = "";  // UTF-8
    // Relative to the container's client area.
    TwipsBox box{};
    double points = 0;  // 0: the container's own face
    bool bold = false;
    bool italic = false;
    Colour back{};
    Colour text{};  // only with `back`: a control that paints no background keeps its container's
    Align align = Align::Left;
    bool wrap = false;
    // An exponent, drawn over the text it belongs to: it leaves its background unpainted.
    bool isExponent = false;
    // A control array of `count` elements placed by `arrangement`.
    int count = 1;
    int step = 0;
    Arrangement arrangement = Arrangement::Column;
    // Neighbouring interleaved rows of one count are listed element by element, row by row:
    // the rank, name and score of one place are read together.
    bool interleaved = false;
    // Each element's caption is its number from 1 instead of `caption`.
    bool numbered = false;
    // The element this control sits in (a frame), or empty for the window's client area.
    const char* container = "";
    // What a screen reader says instead of the caption (empty: the caption), and what it adds.
    const char* spoken = "";
    const char* description = "";
    // A caption a screen reader speaks at each change without being moved to it, politely, as it
    // speaks the steps of a countdown.
    bool spokenAtEachChange = false;
    // The row of the exponent control drawn after a character of this caption, element by
    // element for arrays; empty when there is none. For a fixed caption `exponentAfter` names
    // that character (from 0); for a caption the screen writes (-1 here) its state names it.
    int exponentAfter = -1;
    const char* exponent = "";
    // Where the lines after the first of a wrapped fixed caption begin (characters from 0), as
    // the desktop breaks it in its face at its box's width: a front end whose face lays the
    // same text a fraction of a pixel wider or breaks by other rules draws these lines. Empty:
    // the front end breaks the caption itself.
    std::span<const int> lineStarts{};
};

// Whether a front end can draw the row as written: a text colour needs a background of the
// control's own (the container's palette would otherwise take it), bold or italic needs a size
// of its own (the container's face is used whole), and a fixed exponent needs its control.
constexpr bool isHonoured(const ControlRow& row)
{
    if (row.text && !row.back) {
        return false;
    }
    if ((row.bold || row.italic) && row.points <= 0) {
        return false;
    }
    if (row.exponentAfter >= 0 && std::string_view(row.exponent).empty()) {
        return false;
    }
    return row.count >= 1 &&
           (row.count == 1 || row.arrangement == Arrangement::AnswerGrid || row.step > 0);
}

}  // namespace qelvo
