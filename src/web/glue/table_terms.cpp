// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "web/glue/table_terms.h"

#include "screens/caption_fit.h"
#include "shared/json_text.h"

#include <string_view>

namespace qelvo::web {

const char* controlKindName(ControlKind kind)
{
    switch (kind) {
    case ControlKind::Label:
        return "label";
    case ControlKind::FittedLabel:
        return "fittedLabel";
    case ControlKind::Button:
        return "button";
    case ControlKind::Frame:
        return "frame";
    case ControlKind::Line:
        return "line";
    case ControlKind::TextBox:
        return "textBox";
    }
    // Reached by a value that is none of the kinds above. The switch has no default, so a compiler
    // can warn when a new kind is missing from it.
    return "label";
}

std::string exponentElementOf(const WindowTable& window, const Element& element)
{
    const std::string_view exponent = element.row->exponent;
    if (exponent.empty()) {
        return {};
    }
    for (const ControlRow* row : window.controls) {
        if (exponent == row->name) {
            // With two arrays, element 3 gets element 3 of the exponent's array. A single exponent
            // row is asked for index 0, whichever element refers to it.
            return elementName(*row, row->count > 1 ? element.index : 0);
        }
    }
    // A row that names an exponent the window does not have is treated like a row without one.
    return {};
}

std::string captionFitJson()
{
    using namespace caption_fit;
    // The page gets this text from two places, the main window's data-caption-fit attribute and
    // captionFit in windows().
    return JsonObject()
        .number("margin", Margin)
        .number("narrowest", NarrowestScale)
        .number("scaleRounding", ScaleRounding)
        .number("tightestLineStep", TightestLineStep)
        .number("lineStepStep", LineStepStep)
        .number("paragraphScaleStep", ParagraphScaleStep)
        .str();
}

}  // namespace qelvo::web
