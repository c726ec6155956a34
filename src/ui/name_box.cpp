// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/name_box.h"

#include "ranking/code_page.h"
#include "ranking/rank_record.h"

#include <QInputMethodEvent>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace qelvo {
namespace {

// One character of the box as the file will store it.
struct StoredCharacter {
    QString shown;          // what it reads back as
    std::size_t bytes = 0;  // its CP932 length
    bool beforeCursor = false;
};

std::vector<StoredCharacter> storedCharacters(const QString& input, int pos)
{
    std::vector<StoredCharacter> characters;
    for (qsizetype at = 0; at < input.size();) {
        const qsizetype length = input.at(at).isHighSurrogate() && at + 1 < input.size() &&
                                         input.at(at + 1).isLowSurrogate()
                                     ? 2
                                     : 1;
        const std::optional<std::string> bytes =
            cp932Character(input.mid(at, length).toStdString());
        if (bytes) {
            characters.push_back(
                {QString::fromStdString(fromCp932(*bytes)), bytes->size(), at + length <= pos});
        }
        at += length;
    }
    return characters;
}

// Index of the character to give way: the last one before the cursor, else the last one.
std::size_t lastTyped(const std::vector<StoredCharacter>& characters)
{
    for (std::size_t i = characters.size(); i > 0; --i) {
        if (characters[i - 1].beforeCursor) {
            return i - 1;
        }
    }
    return characters.size() - 1;
}

}  // namespace

QValidator::State StorableNameValidator::validate(QString& input, int& pos) const
{
    std::vector<StoredCharacter> characters = storedCharacters(input, pos);
    std::size_t bytes = 0;
    for (const StoredCharacter& character : characters) {
        bytes += character.bytes;
    }
    while (bytes > NameFieldSize) {
        const std::size_t giving = lastTyped(characters);
        bytes -= characters[giving].bytes;
        characters.erase(characters.begin() + static_cast<std::ptrdiff_t>(giving));
    }
    input.clear();
    pos = 0;
    for (const StoredCharacter& character : characters) {
        input += character.shown;
        if (character.beforeCursor) {
            pos = static_cast<int>(input.size());
        }
    }
    return Acceptable;
}

NameBox::NameBox(QWidget* parent) : QLineEdit(parent)
{
    setValidator(new StorableNameValidator(this));
}

void NameBox::inputMethodEvent(QInputMethodEvent* event)
{
    QLineEdit::inputMethodEvent(event);
    if (onComposing) {
        onComposing(text().insert(cursorPosition(), event->preeditString()));
    }
}

}  // namespace qelvo
