#include "support/fake_message_boxes.h"

namespace qelvo::test {

void FakeMessageBoxes::inform(QWidget*, const QString& title, const QString& text)
{
    show({ShownMessage::Kind::Inform, title, text});
}

bool FakeMessageBoxes::confirm(QWidget*, const QString& title, const QString& text)
{
    show({ShownMessage::Kind::Confirm, title, text});
    return confirmAnswer;
}

void FakeMessageBoxes::show(ShownMessage message)
{
    log_.push_back("message: " + message.title.toStdString());
    shown.push_back(message);
    if (whileShowing) {
        whileShowing(message);
    }
}

}  // namespace qelvo::test
