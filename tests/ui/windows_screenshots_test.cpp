// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Renders the ranking window with a placed result and the help window to PNG files, for the
// README and for a look by eye, and checks that the drawn colours are the ones asked for.
// The files go to $QELVO_SCREENSHOT_DIR when it is set, else to a scratch folder.

#include "fakes/game_services.h"
#include "ranking/rank_record.h"
#include "support/call_log.h"
#include "support/fake_message_boxes.h"
#include "support/forms_support.h"
#include "support/pixels.h"
#include "support/ranking_support.h"
#include "support/widgets.h"
#include "ui/help_window.h"
#include "ui/ranking_window.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdlib>

namespace qelvo::test {
namespace {

class Screenshots : public testing::Test {
protected:
    QString outputPath(const char* file) const
    {
        const QByteArray folder = qgetenv("QELVO_SCREENSHOT_DIR");
        const QString dir = folder.isEmpty() ? scratch.path() : QString::fromLocal8Bit(folder);
        QDir().mkpath(dir);
        return QDir(dir).filePath(QString::fromUtf8(file));
    }

    // The colour a control's area shows two pixels in from its top-left corner.
    static QColor colourInside(const QImage& image, const QWidget& control)
    {
        return image.pixelColor(control.mapTo(control.window(), QPoint(2, 2)));
    }

    QTemporaryDir scratch;
};

TEST_F(Screenshots, RankingWindowWithAResultAtRankThree)
{
    TempRankFile file;
    const RankEntry listed[] = {
        {"さくら", 46}, {"たける", 38}, {"みどり", 21}, {"ゆう", 12}, {"けん", 5}};
    QByteArray records;
    for (const RankEntry& entry : listed) {
        const RecordBytes bytes = encodeRecord(entry);
        records.append(reinterpret_cast<const char*>(bytes.data()), RecordSize);
    }
    file.write(records);
    RunValues run;
    run.PersonalBest[0] = {19, 8, 0};
    CallLog log;
    FakeMessageBoxes boxes{log};
    RankFileJobs jobs;
    CountingBeeper bell;
    const auto opened =
        openRankingWindow(run, RankingView{0, 27, false}, boxes, file.path(), jobs, bell);
    RankingWindow& form = *opened;
    QInputMethodEvent typed;
    typed.setCommitString(QStringLiteral("やまだ"));
    QApplication::sendEvent(named<QLineEdit>(form, "Text1"), &typed);

    const QImage image = form.grab().toImage();
    EXPECT_TRUE(looksLike(image.pixelColor(2, 2), "#80ff80"));
    EXPECT_TRUE(looksLike(colourInside(image, *named<QLabel>(form, "Label1")), "#008000"));
    EXPECT_TRUE(looksLike(colourInside(image, *named<QLabel>(form, "Label3")), "#00ffff"));
    EXPECT_TRUE(looksLike(colourInside(image, *named<QLineEdit>(form, "Text1")), "#8080ff"));
    EXPECT_TRUE(image.save(outputPath("ranking.png")));
    form.reject();
}

TEST_F(Screenshots, HelpWindow)
{
    HelpWindow form(nullptr);
    form.showHelp();
    const QImage image = form.grab().toImage();
    EXPECT_TRUE(looksLike(image.pixelColor(2, 2), "#0000ff"));
    EXPECT_TRUE(looksLike(colourInside(image, *named<QLabel>(form, "Label2")), "#00ffff"));
    for (const char* name : {"Label3", "Label4", "Label6"}) {
        EXPECT_TRUE(looksLike(colourInside(image, *named<QLabel>(form, name)), "#00ff00")) << name;
    }
    EXPECT_TRUE(image.save(outputPath("help.png")));
}

}  // namespace
}  // namespace qelvo::test
