// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The windows ask every question through this object, so tests can answer the message boxes.
// A box is modal for the whole program and does not block: the call returns while it is open
// (the game's timer ticks on), and what follows the answer is handed over as `then`.

#include <QString>

#include <functional>

class QWidget;

namespace qelvo {

class MessageBoxes {
public:
    enum class Kind {
        Inform,   // exclamation icon, one OK button
        Confirm,  // question icon, OK and Cancel with Cancel the default
    };
    // Called once with true for OK when the box is answered.
    using Answered = std::function<void(bool ok)>;

    virtual ~MessageBoxes() = default;

    // `then` follows the answer only while `parent` is still open: a question left open when
    // its window closes goes with the window, unanswered. This is the one place that rule
    // lives: the real boxes close themselves when their window is hidden.
    void inform(QWidget* parent, const QString& title, const QString& text,
                std::function<void()> then = {});
    void confirm(QWidget* parent, const QString& title, const QString& text,
                 std::function<void(bool)> then);

protected:
    virtual void open(QWidget* parent, Kind kind, const QString& title, const QString& text,
                      Answered answered) = 0;
};

class QtMessageBoxes : public MessageBoxes {
protected:
    void open(QWidget* parent, Kind kind, const QString& title, const QString& text,
              Answered answered) override;
};

}  // namespace qelvo
