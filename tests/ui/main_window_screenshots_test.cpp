// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Renders the main window in its three typical states to PNG files, for the README and for a
// look by eye: idle, a question in progress with a chosen answer, and a finished game.
// The files go to $QELVO_SCREENSHOT_DIR (scripts/screenshot.sh sets it), else to a scratch folder.

#include "game/quiz_game.h"
#include "support/fake_side_windows.h"
#include "support/game_rig.h"
#include "support/pixels.h"
#include "support/widgets.h"
#include "ui/main_window.h"
#include "ui/qt_services.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QImage>
#include <QMenuBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace qelvo::test {
namespace {

class MainWindowScreenshotTest : public testing::Test, protected GameRig {
protected:
    void SetUp() override
    {
        const QString wanted = qEnvironmentVariable("QELVO_SCREENSHOT_DIR");
        folder = wanted.isEmpty() ? scratch.path() : wanted;
        ASSERT_TRUE(QDir().mkpath(folder));
        form = std::make_unique<MainWindow>(game, timer, messages, sideWindows);
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }

    void clickAnswer(const QString& caption)
    {
        QPushButton* button = shownAnswerButton(*form, caption);
        ASSERT_NE(button, nullptr) << "no answer button shows " << caption.toStdString();
        QTest::mouseClick(button, Qt::LeftButton);
    }

    // Saves the window as drawn and reads the file back.
    QImage save(const QString& fileName)
    {
        const QString path = QDir(folder).filePath(fileName);
        EXPECT_TRUE(form->grab().save(path)) << path.toStdString();
        return QImage(path);
    }

    // A point of the client area, below the menu bar.
    QColor clientPixel(const QImage& image, int x, int y) const
    {
        return image.pixelColor(x * image.width() / form->width(),
                                (form->menuBar()->height() + y) * image.width() / form->width());
    }

    QTemporaryDir scratch;
    QString folder;
    FakeSideWindows sideWindows{log};
    std::unique_ptr<MainWindow> form;
};

TEST_F(MainWindowScreenshotTest, RendersEachStateOfTheMainWindow)
{
    const QImage idle = save(QStringLiteral("main-idle.png"));
    ASSERT_FALSE(idle.isNull());
    EXPECT_EQ(idle.size(), form->size() * form->devicePixelRatio());
    EXPECT_TRUE(looksLike(clientPixel(idle, 3, 3), QColor("#008000"))) << "window background";
    EXPECT_TRUE(looksLike(clientPixel(idle, 10, 140), QColor("#004000"))) << "countdown label";
    EXPECT_TRUE(looksLike(clientPixel(idle, 210, 300), QColor("#FF8000"))) << "empty answer frame";

    random.addQuestion(0, 2, 3);
    random.addQuestion(0, -4, 1);
    random.addQuestion(0, 3, 5);
    random.addQuestion(0, 2, 6);
    random.addQuestion(0, 1, -9);
    named<QPushButton>(*form, QStringLiteral("Command1"))->click();
    clickAnswer(" 2");
    clickAnswer(" 3");
    fireTicks(timer, 3);
    clickAnswer("-4");
    const QImage question = save(QStringLiteral("main.png"));
    EXPECT_FALSE(looksLike(clientPixel(question, 240, 276), QColor("#FF8000")))
        << "first answer button";

    clickAnswer(" 1");
    clickAnswer(" 1");
    clickAnswer(" 15");
    clickAnswer(" 6");
    clickAnswer(" 2");
    fireTicks(timer, 11);
    const QImage finished = save(QStringLiteral("main-finished.png"));
    EXPECT_TRUE(looksLike(clientPixel(finished, 300, 80), QColor("#FFFF00"))) << "a result row";
}

}  // namespace
}  // namespace qelvo::test
