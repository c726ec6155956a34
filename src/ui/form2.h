// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The help window: four fixed texts about the game and a back button to the main window.
// It is created once and then only shown and hidden, so it reopens where it was left.

#include <QDialog>
#include <QPointer>

class QPushButton;

namespace qelvo {

class Form2 : public QDialog {
    Q_OBJECT

public:
    // `mainWindow` is brought to the front by the back button; it may be null.
    explicit Form2(QWidget* mainWindow);

    // Shows the window, or brings it to the front when it is already shown.
    void showHelp();

private:
    void backToMainWindow();

    QPointer<QWidget> mainWindow_;
    QPushButton* command1_ = nullptr;
    bool placed_ = false;
};

}  // namespace qelvo
