// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The yardstick for the game's start-up: the least a Qt Widgets program with a main window
// does before its first paint (a menu bar and one label, the same window size as the game).

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("bare window"));
    window.menuBar()
        ->addMenu(QStringLiteral("Game"))
        ->addAction(QStringLiteral("Quit"), &app, &QApplication::quit);
    window.setCentralWidget(new QLabel(QStringLiteral("bare window")));
    window.resize(597, 477 + window.menuBar()->sizeHint().height());
    window.show();
    return QApplication::exec();
}
