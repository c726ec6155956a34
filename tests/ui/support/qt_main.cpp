// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// main() of every window test: one QApplication on the offscreen platform for the whole run.

#include "ui/fonts.h"

#include <gtest/gtest.h>
#include <QApplication>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    qelvo::installJapaneseFace();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
