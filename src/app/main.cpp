// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Start-up: the application with its Japanese face and texts, the game's real services, and the
// main window. Everything else happens in the windows' event handlers.

#include "app/start_options.h"
#include "app/window_fit.h"
#include "game/clock_random_source.h"
#include "game/quiz_game.h"
#include "ranking/rank_location.h"
#include "ranking/ranking_setting.h"
#include "shared/run_values.h"
#include "ui/application.h"
#include "ui/child_windows.h"
#include "ui/class/desktop_class.h"
#include "ui/main_window.h"
#include "ui/message_boxes.h"
#include "ui/qt_services.h"

#include <QApplication>
#include <QByteArray>
#include <QFile>
#include <QStandardPaths>

#include <filesystem>
#include <optional>
#include <vector>

namespace {

// In the folder that the system-wide setting names, for a lab that shares one ranking; else
// beside the program when that folder can hold the ranking file and is not where installed
// programs live; else in the user's data folder, which is only made when it is needed.
std::optional<qelvo::RankFilePlace> rankFileLocation()
{
    const QString dataFolder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    const std::filesystem::path userData =
        dataFolder.isEmpty() ? std::filesystem::path()
                             : std::filesystem::path(QFile::encodeName(dataFolder).toStdString());
    if (const std::optional<std::filesystem::path> labFolder =
            qelvo::readRankingFolder(qelvo::SystemSettingsFile)) {
        return qelvo::locateRankFile(*labFolder, userData);
    }
    std::filesystem::path programFolder = qelvo::executableFolder();
    if (qelvo::isInstalledProgramFolder(programFolder, QELVO_INSTALL_BINDIR)) {
        programFolder.clear();
    }
    return qelvo::locateRankFile(programFolder, userData);
}

}  // namespace

int main(int argc, char** argv)
{
    const qelvo::StartOptions options = qelvo::readStartOptions(argc, argv);
    const bool atFittedScale = qelvo::takeRestartAtFittedScale();
    if (options.scale && !atFittedScale) {
        qputenv("QT_SCALE_FACTOR", QByteArray::number(*options.scale));
    }
    // QApplication takes its own options out of argv; a restart passes them on again.
    const std::vector<char*> arguments(argv, argv + argc + 1);
    QApplication app(argc, argv);
    qelvo::setUpApplication(app);
    // Lets Wayland docks match the window to the installed menu entry.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.qelvo.qelvo"));

    qelvo::RunValues run;
    qelvo::ClockRandomSource random;
    qelvo::QtTimer timer;
    qelvo::QtBeeper beeper;
    qelvo::QtMessageBoxes messages;
    qelvo::QuizGame game(random, timer, beeper);

    qelvo::ChildWindows sideWindows(run, messages, rankFileLocation, beeper);
    qelvo::MainWindow window(game, timer, messages, sideWindows);
    sideWindows.setMainWindow(&window);
    if (!atFittedScale) {
        if (const std::optional<double> scale = qelvo::smallerScaleThatFits(window)) {
            qelvo::restartAtScale(*scale, arguments.data());
        }
    }
    // Its files beside the per-user ranking file.
    qelvo::DesktopClass desktopClass(
        window, sideWindows, messages,
        QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    window.show();
    desktopClass.start(options.classAddress);
    return QApplication::exec();
}
