// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "support/widgets.h"

#include "game/quiz_game.h"
#include "ui/qt_services.h"

#include <gtest/gtest.h>
#include <QMetaObject>
#include <QPushButton>

namespace qelvo::test {

QPushButton* shownAnswerButton(const QObject& form, const QString& caption)
{
    for (int i = 0; i < AnswerSlotCount; ++i) {
        auto* button = named<QPushButton>(form, QStringLiteral("kotae_%1").arg(i));
        if (button->isVisible() && button->text() == caption) {
            return button;
        }
    }
    return nullptr;
}

void fireTick(QtTimer& timer)
{
    if (!timer.qtTimer().isActive()) {
        ADD_FAILURE() << "a tick was fired while the timer is stopped";
        return;
    }
    // timeout() is a private signal: it can only be raised through the meta-object.
    QMetaObject::invokeMethod(&timer.qtTimer(), "timeout", Qt::DirectConnection);
}

void fireTicks(QtTimer& timer, int count)
{
    for (int i = 0; i < count; ++i) {
        fireTick(timer);
    }
}

}  // namespace qelvo::test
