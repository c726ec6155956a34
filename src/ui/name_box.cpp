// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/name_box.h"

#include "ranking/name_filter.h"

#include <QInputMethodEvent>

#include <string>
#include <utility>

namespace qelvo {

// Filters each change of the name through a validator, which reports refusals to
// NameBox::onRefused, and passes on the text still being composed.
StorableNameValidator::StorableNameValidator(std::function<void()> refused, QObject* parent)
    : QValidator(parent), refused_(std::move(refused))
{
}

QValidator::State StorableNameValidator::validate(QString& input, int& pos) const
{
    const std::string utf8 = input.toStdString();
    // The filter counts the cursor in UTF-8 bytes, the line edit in UTF-16 units: after one "あ",
    // position 1 becomes byte 3, and is turned back below.
    const auto cursor = static_cast<std::size_t>(input.left(pos).toUtf8().size());
    const FilteredName name = filterName(utf8, cursor);
    input = QString::fromStdString(name.text);
    pos = static_cast<int>(
        QString::fromUtf8(name.text.data(), static_cast<qsizetype>(name.cursor)).size());
    if (name.refused && refused_) {
        refused_();
    }
    return Acceptable;
}

NameBox::NameBox(QWidget* parent) : QLineEdit(parent)
{
    setValidator(new StorableNameValidator(
        [this] {
            if (onRefused) {
                onRefused();
            }
        },
        this));
}

void NameBox::inputMethodEvent(QInputMethodEvent* event)
{
    // The base runs first, so committed text is already in text(); "ab" with the cursor at 2 and
    // "か" in composition then reports "abか", leaving the box unchanged.
    QLineEdit::inputMethodEvent(event);
    if (onComposing) {
        onComposing(text().insert(cursorPosition(), event->preeditString()));
    }
}

}  // namespace qelvo
