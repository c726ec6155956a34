// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// A question answered with a line of text (a class's name, its code). Like a message box it
// does not block: `answered` follows once, with the text, or nothing when the person cancelled.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace qelvo {

struct TextPrompt {
    std::string_view title;
    std::string_view prompt;  // lines broken by "\n"
    std::string initial;      // the text the box starts with
};

class TextPrompts {
public:
    using Answered = std::function<void(std::optional<std::string> text)>;  // nullopt: cancelled
    virtual ~TextPrompts() = default;
    virtual void ask(const TextPrompt& prompt, Answered answered) = 0;
};

}  // namespace qelvo
