// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "support/fake_message_boxes.h"

namespace qelvo::test {

void FakeMessageBoxes::open(QWidget*, Kind kind, const QString& title, const QString& text,
                            Answered answered)
{
    const ShownMessage message{kind, title, text};
    log_.push_back("message: " + title.toStdString());
    // Recorded before `whileShowing` runs, so the callback already finds this message in `shown`.
    shown.push_back(message);
    if (whileShowing) {
        whileShowing(message);
    }
    // The answer is given before open() returns, so the caller's continuation runs inside its own
    // call.
    answered(kind == Kind::Confirm ? confirmAnswer : true);
}

}  // namespace qelvo::test
