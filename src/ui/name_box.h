// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The ranking window's name box. It holds only what the ranking file's 10-byte name field will
// store, shown as the list will show it once stored, and it reports the text being composed in
// the input method, so the placed row can follow a Japanese name while it is being converted.

#include <QLineEdit>
#include <QValidator>

#include <functional>

namespace qelvo {

// Keeps every character that CP932 can store, in the form it reads back as (WAVE DASH as
// FULLWIDTH TILDE, the yen sign as the byte 0x5C, which reads back as a backslash), and leaves
// out only the characters CP932 lacks, keeping what follows them. When the name grows past the
// 10 bytes, the characters typed last, just before the cursor, give way, as in a box of limited
// length.
class StorableNameValidator : public QValidator {
public:
    using QValidator::QValidator;

    State validate(QString& input, int& pos) const override;
};

class NameBox : public QLineEdit {
public:
    explicit NameBox(QWidget* parent = nullptr);

    std::function<void(const QString&)> onComposing;

protected:
    void inputMethodEvent(QInputMethodEvent* event) override;
};

}  // namespace qelvo
