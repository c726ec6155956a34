// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/name_box.h"

#include <QInputMethodEvent>

#include <string>

namespace qelvo {

StorableNameValidator::StorableNameValidator(const NameBoxRule& rule, QObject* parent)
    : QValidator(parent), rule_(rule)
{
}

QValidator::State StorableNameValidator::validate(QString& input, int& pos) const
{
    const std::string utf8 = input.toStdString();
    // Qt counts the cursor in UTF-16 units and the rule in UTF-8 bytes: after "名前" position 2
    // becomes byte 6, and the conversion below turns 6 back into 2.
    const auto cursor = static_cast<std::size_t>(input.left(pos).toUtf8().size());
    const FilteredName name = rule_.edited(utf8, cursor);
    input = QString::fromStdString(name.text);
    pos = static_cast<int>(
        QString::fromUtf8(name.text.data(), static_cast<qsizetype>(name.cursor)).size());
    // Unwanted input is edited out above rather than rejected, so the result is acceptable each
    // time.
    return Acceptable;
}

NameBox::NameBox(Beeper& bell, QWidget* parent) : QLineEdit(parent), rule_(bell)
{
    setValidator(new StorableNameValidator(rule_, this));
}

void NameBox::inputMethodEvent(QInputMethodEvent* event)
{
    QLineEdit::inputMethodEvent(event);
    if (onComposing) {
        // Text still being composed is not yet part of text(), so it is inserted at the cursor to
        // give the name as the player sees it.
        onComposing(text().insert(cursorPosition(), event->preeditString()));
    }
}

}  // namespace qelvo
