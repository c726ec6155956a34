// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/ranking_window.h"

#include "screens/ranking_table.h"
#include "ui/control_table.h"
#include "ui/message_boxes.h"
#include "ui/name_box.h"
#include "ui/window_look.h"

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
        screen_->textChanged(NameEntry.name, text.toStdString());
        render();
    });
    nameBox_->onComposing = [this](const QString& text) {
        screen_->composing(NameEntry.name, text.toStdString());
        render();
    };
    render();
    placeOnPrimaryScreen(this, table.storedLeft, table.storedTop);
}

RankingWindow::~RankingWindow() = default;

// Built in the order of the table's elements, row by row.
void RankingWindow::buildControls(Beeper& bell)
{
    add<QLabel>(this, ListTitle);
    QLabel* formatTitle = add<QLabel>(this, FormatTitle);
    add<QLabel>(this, FormatName);
    for (int row = 0; row < BestFiveSize; ++row) {
        addElement<QLabel>(this, Ranks, row);
        addElement<QLabel>(this, Names, row);
        addElement<QLabel>(this, Scores, row);
    }
    add<QFrame>(this, ListDividerUpper);
    add<QFrame>(this, ListDividerLower);
    add<QLabel>(this, PersonalBestTitle);
    for (int place = 0; place < PersonalBestPlaces; ++place) {
        addElement<QLabel>(this, PersonalPlaces, place);
        addElement<QLabel>(this, PersonalScores, place);
    }
    add<QLabel>(this, ThisGameTitle);
    add<QLabel>(this, ThisGameScore);
    add<QFrame>(this, EntryDivider);
    add<QLabel>(this, PromptLine);
    nameBox_ = addTextBox<NameBox>(this, NameEntry, bell);
    backButton_ = add<QPushButton>(this, BackButton);
    // Enter in the name box presses the back button, which stores the name.
    backButton_->setDefault(true);
    // Made last so that the keys reach it last, but read beside the list's title.
    clearButton_ = add<QPushButton>(this, ClearButton);
    clearButton_->stackUnder(formatTitle);
}

void RankingWindow::render()
{
    const ScreenState state = screen_->state();
    view_.show(state);
    setWindowTitle(QString::fromStdString(state.windowTitle.empty() ? rankingWindowTable().caption
                                                                    : state.windowTitle));
}

void RankingWindow::listChanged()
{
    screen_->listChanged();
    render();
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
