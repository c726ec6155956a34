// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The ranking window's name box. It holds only what the ranking file's 10-byte name field will
// store, shown as the list will show it once stored (filterName()), rings the bell when a
// character is left out, and reports the text being composed in the input method, so the placed
// row can follow a Japanese name while it is being converted.

#include <QLineEdit>
#include <QValidator>

#include <functional>

namespace qelvo {

// filterName() on a line edit's text, however it arrives: typed, pasted, committed by an input
// method or set by the program. `refused` is called once for each change that left something out.
class StorableNameValidator : public QValidator {
public:
    explicit StorableNameValidator(std::function<void()> refused, QObject* parent = nullptr);

    State validate(QString& input, int& pos) const override;

private:
    std::function<void()> refused_;
};

class NameBox : public QLineEdit {
public:
    explicit NameBox(QWidget* parent = nullptr);

    std::function<void(const QString&)> onComposing;
    // Called when a typed, pasted or committed character was left out, so the player hears why
    // it did not appear; the window rings its bell here.
    std::function<void()> onRefused;

protected:
    void inputMethodEvent(QInputMethodEvent* event) override;
};

}  // namespace qelvo
