// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/ranking_window.h"

#include "screens/ranking_table.h"
#include "ui/control_table.h"
#include "ui/layout.h"
#include "ui/message_boxes.h"
#include "ui/name_box.h"

#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

namespace qelvo {

using namespace ranking_table;

RankingWindow::RankingWindow(RunValues& run, const RankingView& view, MessageBoxes& boxes,
                             std::unique_ptr<RankingStore> store, Beeper& bell, QWidget* parent)
    : QDialog(parent), messages_(boxes, this), store_(std::move(store))
{
    const WindowTable& table = rankingWindowTable();
    setObjectName(QString::fromUtf8(table.name));
    setWindowTitle(QString::fromUtf8(table.caption));
    setFont(uiFont(table.points));
    setWindowColour(this, QColor::fromRgb(table.back));
    setFixedSize(px(table.clientWidth), px(table.clientHeight));
    buildControls(bell);
    view_.bindAll(this, table);
    view_.orderTabs(table);

    // The store's answers come later, from the event loop; each is drawn when it has come. The
    // window stays until its deletion runs, after the answer that closed it.
    screen_ = std::make_unique<RankingScreen>(
        run, view, *store_, messages_, [this] { done(Accepted); }, [this] { render(); });
    // The window may be gone once the screen has closed it: what a box answered inside the click
    // can have let its deletion run.
    view_.forwardClicks(this, [this](const std::string& element) {
        const QPointer<RankingWindow> alive(this);
        screen_->click(element);
        if (alive) {
            render();
        }
    });
    connect(nameBox_, &QLineEdit::textChanged, this, [this](const QString& text) {
        screen_->textChanged("Text1", text.toStdString());
        render();
    });
    nameBox_->onComposing = [this](const QString& text) {
        screen_->composing("Text1", text.toStdString());
        render();
    };
    render();
    placeOnPrimaryScreen(this, table.storedLeft, table.storedTop);
}

RankingWindow::~RankingWindow() = default;

// Built in the order of the table's elements, row by row.
void RankingWindow::buildControls(Beeper& bell)
{
    add<QLabel>(this, Label1);
    QLabel* formatTitle = add<QLabel>(this, Label4);
    add<QLabel>(this, Enz0);
    for (int row = 0; row < BestFiveSize; ++row) {
        const auto at = static_cast<std::size_t>(row);
        ranks_[at] = addElement<QLabel>(this, Jyun, row);
        names_[at] = addElement<QLabel>(this, Namae, row);
        scores_[at] = addElement<QLabel>(this, Jikan, row);
    }
    add<QFrame>(this, Line2);
    add<QFrame>(this, Line1);
    add<QLabel>(this, Label3);
    for (int place = 0; place < PersonalBestPlaces; ++place) {
        const auto at = static_cast<std::size_t>(place);
        personalPlaces_[at] = addElement<QLabel>(this, Jyun1, place);
        personalScores_[at] = addElement<QLabel>(this, Jikan1, place);
    }
    add<QLabel>(this, Label2);
    add<QLabel>(this, Jikan9);
    add<QFrame>(this, Line3);
    add<QLabel>(this, Label6);
    nameBox_ = addTextBox<NameBox>(this, Text1, bell);
    backButton_ = add<QPushButton>(this, Command1);
    // Enter in the name box presses the back button, which stores the name.
    backButton_->setDefault(true);
    // Made last so that the keys reach it last, but read beside the list's title.
    clearButton_ = add<QPushButton>(this, Command2);
    clearButton_->stackUnder(formatTitle);
}

void RankingWindow::render()
{
    view_.show(screen_->state());
}

void RankingWindow::reject()
{
    if (screen_->isOpen()) {
        screen_->closed();
        render();
    }
}

void RankingWindow::discard()
{
    screen_->discard();
    done(Rejected);
}

}  // namespace qelvo
