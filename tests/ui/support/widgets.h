// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Finding the windows and their controls by class and objectName, and driving the game's timer.

#include <QApplication>
#include <QObject>
#include <QString>
#include <QWidget>

class QPushButton;

#include <stdexcept>

namespace qelvo {
class QtTimer;
}

namespace qelvo::test {

// Throws when there is no such child, so the test fails with the name instead of crashing.
template <class T>
T* named(const QObject& root, const QString& name)
{
    T* found = root.findChild<T*>(name);
    if (found == nullptr) {
        throw std::runtime_error("no child named " + name.toStdString());
    }
    return found;
}

// The window of this class that is shown, else one that is made but hidden; null when there
// is none, as when the windows that open the side windows have not made it yet.
template <class Window>
Window* findWindow()
{
    Window* hidden = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* window = qobject_cast<Window*>(widget)) {
            if (window->isVisible()) {
                return window;
            }
            hidden = window;
        }
    }
    return hidden;
}

// The shown answer button of the main window with this caption, as the player finds it; null
// when none shows it.
QPushButton* shownAnswerButton(const QObject& form, const QString& caption);

// One timeout of the real QTimer, delivered as the event loop would. A stopped timer never
// times out, so a tick while it is stopped fails the test instead.
void fireTick(QtTimer& timer);
void fireTicks(QtTimer& timer, int count);

}  // namespace qelvo::test
