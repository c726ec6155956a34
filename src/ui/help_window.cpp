// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/help_window.h"

#include "screens/help_table.h"
#include "ui/caption/draw.h"
#include "ui/control_table.h"
#include "ui/window_look.h"

#include <QLabel>
#include <QPushButton>

namespace qelvo {

HelpWindow::HelpWindow(QWidget* mainWindow)
    : mainWindow_(mainWindow), screen_([this] { backToMainWindow(); })
{
    using namespace help_table;
    const WindowTable& table = helpWindowTable();
    setObjectName(QString::fromUtf8(table.name));
    setWindowTitle(QString::fromUtf8(table.caption));
    setFont(uiFont(table.points));
    setWindowColour(this, QColor::fromRgb(table.back));
    setFixedSize(px(table.clientWidth), px(table.clientHeight));
    add<QLabel>(this, Introduction);
    auto* example = add<CaptionLabel>(this, HowToPlay);
    // Over the "ｘ" of the example in the how-to-play text, wherever the face puts it.
    example->setExponent(add<CaptionLabel>(this, ExampleExponent));
    add<QLabel>(this, Scoring);
    add<QLabel>(this, Formats);
    add<QPushButton>(this, BackButton);
    view_.bindAll(this, table);
    view_.forwardClicks(this, [this](const std::string& element) { screen_.click(element); });
    view_.show(screen_.state());
}

void HelpWindow::showHelp()
{
    // Only the first showing uses the stored place; later ones keep where the player left it.
    if (!placed_) {
        const WindowTable& table = helpWindowTable();
        placeOnPrimaryScreen(this, table.storedLeft, table.storedTop);
        placed_ = true;
    }
    show();
    raise();
    activateWindow();
}

void HelpWindow::backToMainWindow()
{
    if (mainWindow_ != nullptr) {
        mainWindow_->show();
        mainWindow_->raise();
        mainWindow_->activateWindow();
    }
    hide();
}

}  // namespace qelvo
