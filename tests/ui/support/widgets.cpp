#include "support/widgets.h"

#include "ui/qt_services.h"

#include <QMetaObject>
#include <gtest/gtest.h>

namespace qelvo::test {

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
