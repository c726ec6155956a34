// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The ranking window's name box. It keeps the name box's rule (NameBoxRule) on whatever
// arrives, and reports the text being composed in the input method, so the placed row can
// follow a Japanese name while it is being converted.

#include "game/services.h"
#include "screens/name_box_rule.h"

#include <QLineEdit>
#include <QValidator>

#include <functional>

namespace qelvo {

// The rule on a line edit's text, however it arrives: typed, pasted, committed by an input
// method or set by the program.
class StorableNameValidator : public QValidator {
public:
    explicit StorableNameValidator(const NameBoxRule& rule, QObject* parent = nullptr);

    State validate(QString& input, int& pos) const override;

private:
    const NameBoxRule& rule_;
};

class NameBox : public QLineEdit {
public:
    // `bell` rings when a character is left out, so the player hears why it did not appear.
    explicit NameBox(Beeper& bell, QWidget* parent = nullptr);

    std::function<void(const QString&)> onComposing;

protected:
    void inputMethodEvent(QInputMethodEvent* event) override;

private:
    NameBoxRule rule_;
};

}  // namespace qelvo
