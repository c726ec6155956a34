// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/main_window.h"

#include "screens/main_table.h"
#include "ui/caption/draw.h"
#include "ui/control_table.h"
#include "ui/qt_services.h"
#include "ui/window_look.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLayout>
#include <QMenuBar>
#include <QPushButton>

#include <optional>

namespace qelvo {

namespace {

using namespace main_table;

void addMenus(QMenuBar* bar, const WindowTable& table)
{
    for (const MenuRow& row : table.menus) {
        QMenu* menu = bar->addMenu(QString::fromUtf8(row.caption));
        menu->setObjectName(QString::fromUtf8(row.name));
        for (const MenuItemRow& item : row.items) {
            // The desktop keeps the ranking file on disk, where the player reaches it already.
            if (item.exchangesFiles) {
                continue;
            }
            // A separator is a QAction too, so the settings below apply to both kinds.
            QAction* action = item.separator ? menu->addSeparator()
                                             : menu->addAction(QString::fromUtf8(item.caption));
            action->setObjectName(QString::fromUtf8(item.name));
            action->setCheckable(item.checkable);
            // The table spells shortcuts in Qt's portable form, so they parse alike whatever
            // language the desktop uses.
            action->setShortcut(
                QKeySequence(QString::fromUtf8(item.shortcut), QKeySequence::PortableText));
        }
    }
}

// Gives a value only for an arrow pressed on its own; for any other key the result is empty and
// eventFilter() lets the key through.
std::optional<Arrow> arrowOf(const QKeyEvent& key)
{
    // The keypad's arrows are arrows too; with Ctrl, Alt or Shift they are someone else's.
    if ((key.modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) {
        return std::nullopt;
    }
    switch (key.key()) {
    case Qt::Key_Left:
        return Arrow::Left;
    case Qt::Key_Right:
        return Arrow::Right;
    case Qt::Key_Up:
        return Arrow::Up;
    case Qt::Key_Down:
        return Arrow::Down;
    default:
        return std::nullopt;
    }
}

}  // namespace

// The order matters: controls and menus are made before the view binds to them, and the screen is
// made before the handlers that call it and before the first render().
MainWindow::MainWindow(QuizGame& game, TickingTimer& timer, MessageBoxes& messages,
                       SideWindows& sideWindows, QWidget* parent)
    : QMainWindow(parent), timer_(timer), messages_(messages, this)
{
    const WindowTable& table = mainWindowTable();
    setObjectName(QString::fromUtf8(table.name));
    setWindowTitle(QString::fromUtf8(table.caption));

    // The client area carries the window's face and colour; the menu bar keeps the desktop's.
    auto* client = new QWidget(this);
    client->setFixedSize(px(table.clientWidth), px(table.clientHeight));
    client->setFont(uiFont(table.points));
    setColours(client, QColor::fromRgb(table.back));
    setCentralWidget(client);
    // Holds the window at its size hint, so the player cannot resize it and it fits the fixed
    // client area plus the menu bar.
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    shareTitleEngines(table);
    buildControls(client);
    addMenus(menuBar(), table);
    view_.bindAll(this, table);
    view_.orderTabs(table);
    // The window has to see arrow keys before the buttons do, because a QPushButton uses them
    // itself to move the focus.
    for (QPushButton* answer : answers_) {
        answer->installEventFilter(this);
    }

    screen_ = std::make_unique<MainScreen>(
        game, messages_, sideWindows, nullptr, [this] { close(); }, [this] { render(); });
    view_.forwardClicks(this, [this](const std::string& element) {
        screen_->click(element);
        render();
    });
    // The timer lives outside this window and keeps a handler that captures it, so the destructor
    // has to take the handler back.
    timer_.setTickHandler([this] {
        screen_->tick();
        render();
    });
    render();

    // The size is settled before the window is placed.
    adjustSize();
    placeOnPrimaryScreen(this, table.storedLeft, table.storedTop);
}

MainWindow::~MainWindow()
{
    // The timer is only referenced here and may outlive the window; a tick after this point must
    // not reach a destroyed screen.
    timer_.setTickHandler({});
    // The screen's callbacks use view_, which is declared after screen_ and so would be destroyed
    // before it. Releasing the screen here means it goes while the view still exists.
    screen_.reset();
}

// Siblings made later are drawn above earlier ones, so the order of these calls is also the
// stacking order until the raise() calls at the end.
void MainWindow::buildControls(QWidget* client)
{
    resultRows_ = addArray<CaptionLabel, QuestionsPerGame>(client, ResultRows);
    addArray<QLabel, QuestionsPerGame>(client, RowNumbers);
    rowExponents_ = addArray<CaptionLabel, QuestionsPerGame>(client, RowExponents);
    add<CaptionLabel>(client, Countdown);
    rule_ = add<CaptionLabel>(client, Rule);
    ruleExponent_ = add<CaptionLabel>(client, RuleExponent);
    add<CaptionLabel>(client, QuestionNumber);
    problem_ = add<CaptionLabel>(client, Problem);
    problemExponent_ = add<CaptionLabel>(client, ProblemExponent);
    answerFrame_ = add<QGroupBox>(client, AnswerFrame);
    add<QPushButton>(client, StartButton);
    add<QPushButton>(client, TotalButton);
    add<QPushButton>(client, FormatButton);
    add<QPushButton>(client, HelpButton);
    add<QPushButton>(client, QuitButton);
    // These are children of the frame, not of the client area, so Qt places them relative to the
    // frame's corner.
    answers_ = addArray<QPushButton, AnswerSlotCount>(answerFrame_, AnswerButtons);
    // The exponents are drawn above everything they overlap, just after the x they belong to.
    for (std::size_t i = 0; i < QuestionsPerGame; ++i) {
        rowExponents_[i]->raise();
        resultRows_[i]->setExponent(rowExponents_[i]);
    }
    ruleExponent_->raise();
    rule_->setExponent(ruleExponent_);
    problemExponent_->raise();
    problem_->setExponent(problemExponent_);
}

// Rendering at once shows the menu's new state without waiting for the next click or tick.
void MainWindow::setClassMenu(ClassMenu* menu)
{
    screen_->setClassMenu(menu);
    render();
}

// Hands over the whole state each time, so callers need not say what changed. It needs screen_, so
// it can run only once the constructor has made it.
void MainWindow::render()
{
    view_.show(screen_->state());
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    // The filter is installed before the screen is made, so an event may arrive while screen_ is
    // still null.
    if (event->type() == QEvent::KeyPress && screen_ != nullptr) {
        const std::optional<Arrow> arrow = arrowOf(*static_cast<QKeyEvent*>(event));
        // The button is identified to the screen by its object name. Returning true stops the key
        // here, and that happens only when the screen reports that it used the arrow; otherwise
        // the button handles it as usual.
        if (arrow && screen_->arrowKey(*arrow, watched->objectName().toStdString())) {
            render();
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    screen_->closed();
    event->accept();
    // Side windows may still be open, and Qt by default ends the program only when the last window
    // closes, so the quit is requested here.
    QCoreApplication::quit();
}

}  // namespace qelvo
