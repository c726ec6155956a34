// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The help window: four fixed texts about the game and a back button to the main window.
// It is created once and then only shown and hidden, so it reopens where it was left.

#include "screens/help_screen.h"
#include "ui/screen_view.h"

#include <QDialog>
#include <QPointer>

namespace qelvo {

class HelpWindow : public QDialog {
    Q_OBJECT

public:
    // `mainWindow` is brought to the front by the back button; it may be null.
    explicit HelpWindow(QWidget* mainWindow);

    // Shows the window, or brings it to the front when it is already shown.
    void showHelp();

private:
    void backToMainWindow();

    QPointer<QWidget> mainWindow_;
    HelpScreen screen_;
    ScreenView view_;
    bool placed_ = false;
};

}  // namespace qelvo
