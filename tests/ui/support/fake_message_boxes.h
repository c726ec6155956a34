#pragma once

// Message boxes that a test answers: each call is recorded, and `whileShowing` runs while the
// box would be open (timer ticks still arrive then).

#include "support/call_log.h"
#include "ui/message_boxes.h"

#include <QString>

#include <functional>
#include <vector>

namespace qelvo::test {

struct ShownMessage {
    enum class Kind { Inform, Confirm };
    Kind kind;
    QString title;
    QString text;
};

class FakeMessageBoxes : public MessageBoxes {
public:
    explicit FakeMessageBoxes(CallLog& log) : log_(log) {}

    void inform(QWidget* parent, const QString& title, const QString& text) override;
    bool confirm(QWidget* parent, const QString& title, const QString& text) override;

    std::vector<ShownMessage> shown;
    std::function<void(const ShownMessage&)> whileShowing;
    bool confirmAnswer = false;

private:
    void show(ShownMessage message);

    CallLog& log_;
};

}  // namespace qelvo::test
