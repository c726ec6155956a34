// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "screens/spoken_text.h"

#include "shared/texts.h"

#include <cstdlib>

namespace qelvo {

namespace {

// Turns captions laid out for the eye, and judged result rows, into lines a screen reader can
// speak. Every caption goes through collapseBlanks; a problem caption first gets its "²" from
// spokenWithSquare, because the place is counted in characters of the caption as shown, blanks
// included. Verdicts are built from the question's own numbers, not from a caption. Nothing is
// kept between calls, so their order does not matter.
constexpr std::string_view IdeographicSpace = "\u3000";

// In UTF-8 every byte of a character after its first has the top bits 10.
bool isContinuationByte(char byte)
{
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

// The byte offset just past character `index` (from 0) of a UTF-8 text, or its end.
std::size_t afterCharacter(std::string_view text, int index)
{
    std::size_t at = 0;
    // Each round takes one lead byte and the continuation bytes behind it: with "ｘ" (3 bytes) in
    // front, index 0 gives 3. An index past the last character gives the text's size, a negative
    // one gives 0.
    for (int i = 0; i <= index && at < text.size(); ++i) {
        ++at;
        while (at < text.size() && isContinuationByte(text[at])) {
            ++at;
        }
    }
    return at;
}

// "(x + 2)" or "(x - 1)", as the result rows write a factor.
std::string spokenFactor(int value)
{
    return "(x" + std::string(SignText(value < 0 ? -1 : 1)) + " " + PlainNumber(std::abs(value)) +
           ")";
}

std::string rightAnswer(const Question& question)
{
    return spokenFactor(question.signA * question.a) + spokenFactor(question.signB * question.b);
}

std::string collapseBlanks(std::string_view text)
{
    std::string out;
    bool pendingBlank = false;
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] == ' ') {
            pendingBlank = true;
            ++i;
            continue;
        }
        if (text.substr(i, IdeographicSpace.size()) == IdeographicSpace) {
            pendingBlank = true;
            i += IdeographicSpace.size();
            continue;
        }
        // A blank is written only once something follows it, so blanks at the end vanish, and
        // those at the start find `out` still empty.
        if (pendingBlank && !out.empty()) {
            out += ' ';
        }
        pendingBlank = false;
        out += text[i++];
    }
    return out;
}

}  // namespace

std::string spokenWithSquare(std::string_view shown, int exponentAfter)
{
    std::string squared(shown);
    squared.insert(afterCharacter(shown, exponentAfter), "²");
    return collapseBlanks(squared);
}

std::string spokenVerdict(const ResultRow& row)
{
    switch (row.verdict) {
    // A question not yet judged has nothing to announce.
    case Verdict::Open:
        return {};
    case Verdict::Right:
        return "正解";
    case Verdict::Wrong:
        return "不正解。正しくは " + rightAnswer(row.question);
    case Verdict::TimedOut:
        return "時間切れ。正しくは " + rightAnswer(row.question);
    }
    return {};
}

std::string spokenQuestion(std::string_view numberText, std::string_view problemText)
{
    return collapseBlanks(numberText) + " " + spokenWithSquare(problemText, ProblemExponentAfter);
}

std::string spokenTotal(std::string_view totalText)
{
    return "得点 " + collapseBlanks(totalText);
}

}  // namespace qelvo
