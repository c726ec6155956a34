#pragma once

// The windows ask every question through this object, so tests can answer the message boxes.

#include <QString>

class QWidget;

namespace qelvo {

class MessageBoxes {
public:
    virtual ~MessageBoxes() = default;
    // Exclamation icon, one OK button; returns when it is answered.
    virtual void inform(QWidget* parent, const QString& title, const QString& text) = 0;
    // Question icon, OK and Cancel with Cancel the default; true for OK.
    virtual bool confirm(QWidget* parent, const QString& title, const QString& text) = 0;
};

class QtMessageBoxes : public MessageBoxes {
public:
    void inform(QWidget* parent, const QString& title, const QString& text) override;
    bool confirm(QWidget* parent, const QString& title, const QString& text) override;
};

}  // namespace qelvo
