// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/application.h"

#include "ui/fonts.h"

#include <QApplication>
#include <QThreadPool>

namespace qelvo {

void setUpApplication(QApplication& app)
{
    QApplication::setApplicationName(QStringLiteral("qelvo"));
    // Qt's raster engine splits every large fill across the global thread pool, which would
    // start a thread for each core; for windows this small one helper is as fast, and each
    // thread more costs memory for nothing.
    QThreadPool::globalInstance()->setMaxThreadCount(1);
    installJapaneseFace();
    installJapaneseTranslation(app);
}

}  // namespace qelvo
