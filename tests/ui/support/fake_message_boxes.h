// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Message boxes that a test answers: each call is recorded, `whileShowing` runs while the box
// would be open (timer ticks still arrive then), and then the box is answered: OK, or
// `confirmAnswer` for a question.

#include "support/call_log.h"
#include "ui/message_boxes.h"

#include <QString>

#include <functional>
#include <vector>

namespace qelvo::test {

struct ShownMessage {
    using Kind = MessageBoxes::Kind;
    Kind kind;
    QString title;
    QString text;
};

class FakeMessageBoxes : public MessageBoxes {
public:
    explicit FakeMessageBoxes(CallLog& log) : log_(log) {}

    std::vector<ShownMessage> shown;
    std::function<void(const ShownMessage&)> whileShowing;
    bool confirmAnswer = false;

protected:
    void open(QWidget* parent, Kind kind, const QString& title, const QString& text,
              Answered answered) override;

private:
    CallLog& log_;
};

}  // namespace qelvo::test
