#pragma once

// Finding the windows' controls by their objectName, and driving the game's timer.

#include <QObject>
#include <QString>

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

// The shown answer button of the main window with this caption, as the player finds it; null
// when none shows it.
QPushButton* shownAnswerButton(const QObject& form, const QString& caption);

// One timeout of the real QTimer, delivered as the event loop would. A stopped timer never
// times out, so a tick while it is stopped fails the test instead.
void fireTick(QtTimer& timer);
void fireTicks(QtTimer& timer, int count);

}  // namespace qelvo::test
