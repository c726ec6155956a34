// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The main window driven as a player would: its controls as drawn, whole games played through
// the answer buttons and the real timer's timeouts, the format switch and the closing sequence.

#include "game/quiz_game.h"
#include "shared/texts.h"
#include "support/fake_side_windows.h"
#include "support/forms_support.h"
#include "support/game_rig.h"
#include "support/pixels.h"
#include "support/widgets.h"
#include "ui/main_window.h"
#include "ui/qt_services.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QGroupBox>
#include <QImage>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QStyleOptionMenuItem>
#include <QTest>

#include <cmath>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace qelvo::test {
namespace {

using testing::ElementsAre;

// The face the windows were drawn with is not installed here; its metric twin stands in.
const QString FaceFamily = QStringLiteral("IPAPGothic");
// Padding between the problem and the × in a result row when a question ran out of time, where an
// answered question would show its two factors.
const QString Blanks24 = QString(24, QLatin1Char(' '));

// Tries the three widget kinds the tests read text from. Another kind, or a null pointer, fails
// all three casts and gives a null string, which compares equal to "".
QString captionOf(const QWidget* widget)
{
    if (const auto* label = qobject_cast<const QLabel*>(widget)) {
        return label->text();
    }
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
        return button->text();
    }
    if (const auto* frame = qobject_cast<const QGroupBox*>(widget)) {
        return frame->title();
    }
    return {};
}

// GameRig brings the game, timer, message boxes, beeper, random source and log that the tests
// share; this class adds the window and helpers that find its controls by object name. The helpers
// are public because the quit test calls them through a MainWindowTest reference, which a derived
// test class could not do with protected members.
class MainWindowTest : public testing::Test, protected GameRig {
public:
    void SetUp() override { open(&sideWindows); }

    // Builds and shows a window on the rig's game and timer. A null boxes means the rig's
    // recording message boxes. Tests call it again to replace the window SetUp made, for example
    // after closing it or to use real message boxes.
    void open(SideWindows* side, MessageBoxes* boxes = nullptr)
    {
        // Assigning alone is not enough: make_unique would finish the new window before the
        // assignment destroyed the old one, and for a while both would be attached to the same
        // game.
        form.reset();  // one window per game: the old one lets go of the game first
        form =
            std::make_unique<MainWindow>(game, timer, boxes != nullptr ? *boxes : messages, *side);
        form->show();
        // Visibility checks and mouse clicks need a window that is really on screen. A failure
        // here returns from open, not from the calling test.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }

    template <class T = QWidget>
    T* control(const QString& name) const
    {
        return named<T>(*form, name);
    }

    QString caption(const QString& name) const { return captionOf(control(name)); }

    // Finds a button by slot, shown or hidden. Use the caption overload to pick an answer as the
    // player sees it, since the number in a slot changes with the question.
    QPushButton* answerButton(int i) const
    {
        return control<QPushButton>(QStringLiteral("kotae_%1").arg(i));
    }

    // The caption must match exactly, including the leading blank of a positive number: " 2", "
    // 15", "-3".
    QPushButton* answerButton(const QString& shownCaption) const
    {
        QPushButton* button = shownAnswerButton(*form, shownCaption);
        // Throwing ends the test with the caption that was missing; a null pointer passed on would
        // crash in the click or the font check that follows.
        if (button == nullptr) {
            throw std::runtime_error("no answer button shows " + shownCaption.toStdString());
        }
        return button;
    }

    void clickAnswer(const QString& shownCaption)
    {
        QTest::mouseClick(answerButton(shownCaption), Qt::LeftButton);
    }

    void click(const QString& name) { QTest::mouseClick(control(name), Qt::LeftButton); }

    // Goes straight to the action, as picking the menu item would, without opening the menu.
    void trigger(const QString& name) { control<QAction>(name)->trigger(); }

    // Result rows count from 0, so row(0) belongs to the question announced as 第 1問.
    QString row(int i) const { return caption(QStringLiteral("sikiyo_%1").arg(i)); }

    // The square of a row is a label of its own, so the row's text has a gap there and this must
    // be checked separately.
    bool rowExponentShown(int i) const
    {
        return control(QStringLiteral("nijyo2_%1").arg(i))->isVisible();
    }

    // Counts over all slots. isVisible is also false when a parent is hidden, so the count means
    // something only while the window is shown.
    int shownAnswerCount() const
    {
        int shown = 0;
        for (int i = 0; i < AnswerSlotCount; ++i) {
            shown += answerButton(i)->isVisible() ? 1 : 0;
        }
        return shown;
    }

    // Writes to the same log as the message boxes, so one ElementsAre can check the order of
    // windows and messages together.
    FakeSideWindows sideWindows{log};
    // Declared after sideWindows so that it is destroyed first, while the fake it was given and
    // the rig's parts still exist.
    std::unique_ptr<MainWindow> form;
};

// ---- the window as drawn ----

struct ExpectedControl {
    QString name;
    // twips; a width of 0: sized to its text; a left of -1: an exponent placed just after the x
    // of its text, measured in the face drawn (typography_test.cpp checks where)
    int left, top, width, height;
    QString caption;
    double points;
    bool bold, italic;
    QColor back, text;  // invalid: not set
};

// Positions are relative to the parent widget, as QWidget::pos gives them. Most rows are plain
// data; the repeated controls are generated below from their spacing.
std::vector<ExpectedControl> expectedControls()
{
    std::vector<ExpectedControl> rows = {
        {"tokuten", 120, 2040, 2655, 2415, "点", 120, true, false, "#004000", "#00FF00"},
        {"Label1", 3000, 2040, 5775, 495, "  x +(a+b)x+ab=(x+a)(x+b)", 24, true, true, "#C00000",
         "#00FF00"},
        {"Label2", -1, 2040, 135, 255, "2", 12, true, false, "#C00000", "#00FF00"},
        {"monbang", 3000, 2640, 0, 0, "番  号", 21.75, true, false, "#FF0000", "#0000FF"},
        {"mondai", 4560, 2640, 4215, 615, "問題の表示欄！", 27.75, true, false, "#0000FF",
         "#FFFFFF"},
        {"nijyo", 5160, 2640, 0, 0, "2", 14.25, true, false, "#0000FF", "#FFFFFF"},
        {"Frame1_0", 3000, 3360, 5775, 3615, "ａ，ｂの値は？", 20.25, true, false, "#FF8000",
         "#0000C0"},
        {"Command1", 120, 4560, 1935, 735, "スタート", 21.75, true, false, {}, {}},
        {"tokutenyo", 120, 5640, 2655, 1335, "得点", 48, false, false, {}, {}},
        {"Command3", 7080, 1440, 1815, 495, "出題：(x+a)(x+b)", 12, false, false, {}, {}},
        {"helpyo", 7920, 840, 975, 495, "説明", 13.5, false, false, {}, {}},
        {"Command5", 7560, 120, 1335, 615, "終了", 18, true, false, {}, {}},
    };
    // Rows lie 360 twips apart but are 375 high, so neighbours overlap by 15 twips. Row 4 starts
    // at 120 + 360 * 4 = 1560.
    for (int i = 0; i < 5; ++i) {
        const int top = 120 + 360 * i;
        rows.push_back({QStringLiteral("sikiyo_%1").arg(i),
                        480,
                        top,
                        6495,
                        375,
                        "",
                        15.75,
                        true,
                        false,
                        "#FFFF00",
                        {}});
        rows.push_back({QStringLiteral("bango_%1").arg(i), 120, top, 255, 375,
                        QString::number(i + 1), 20.25, true, false, "#000080", "#FFFFFF"});
        // The exponent shares the top of its row and lies within the row's width, in the same
        // yellow.
        rows.push_back({QStringLiteral("nijyo2_%1").arg(i),
                        950,
                        top,
                        255,
                        255,
                        "2",
                        9.75,
                        true,
                        false,
                        "#FFFF00",
                        {}});
    }
    // Corners of both blocks of answer buttons, inside the frame; none has a font of its own.
    const struct {
        // Places count from the frame's corner. Each block has two columns and six rows 480 twips
        // apart, numbered across and then down: slot 11 is the right column of the sixth row, 600
        // + 5 * 480 = 3000. Slot 12 begins the second block back at 600.
        int index, left, top;
    } answers[] = {{0, 360, 600},   {1, 1680, 600},  {2, 360, 1080},   {11, 1680, 3000},
                   {12, 3240, 600}, {13, 4440, 600}, {22, 3240, 3000}, {23, 4440, 3000}};
    for (const auto& answer : answers) {
        rows.push_back({QStringLiteral("kotae_%1").arg(answer.index),
                        answer.left,
                        answer.top,
                        1095,
                        375,
                        "",
                        13.5,
                        false,
                        false,
                        {},
                        {}});
    }
    return rows;
}

// Compares the freshly opened window with the table, before any game changes a caption or a size.
TEST_F(MainWindowTest, EveryControlHasItsDrawnPlaceCaptionFontAndColours)
{
    for (const ExpectedControl& expected : expectedControls()) {
        SCOPED_TRACE(expected.name.toStdString());
        QWidget* widget = control(expected.name);
        // An exponent's left edge depends on measured text, so here its height on the window is
        // checked and its x is left to the typography test.
        if (expected.left >= 0) {
            EXPECT_EQ(widget->pos(), QPoint(pixels(expected.left), pixels(expected.top)));
        } else {
            EXPECT_EQ(widget->y(), pixels(expected.top));
        }
        if (expected.width > 0) {
            EXPECT_EQ(widget->size(), QSize(pixels(expected.width), pixels(expected.height)));
        } else {
            EXPECT_EQ(widget->size(), widget->sizeHint()) << "sized to its text";
        }
        EXPECT_EQ(captionOf(widget), expected.caption);
        EXPECT_EQ(widget->font().family(), FaceFamily);
        // Exact comparison of doubles works because all sizes in the table are multiples of a
        // quarter point, which binary represents without rounding.
        EXPECT_EQ(widget->font().pointSizeF(), expected.points);
        EXPECT_EQ(widget->font().bold(), expected.bold);
        EXPECT_EQ(widget->font().italic(), expected.italic);
        // Asking for the widget's own background role reads the colour from whichever palette
        // entry that widget paints with. An invalid expected colour skips the check, as for the
        // plain buttons.
        if (expected.back.isValid()) {
            EXPECT_EQ(widget->palette().color(widget->backgroundRole()), expected.back);
        }
        if (expected.text.isValid()) {
            EXPECT_EQ(widget->palette().color(widget->foregroundRole()), expected.text);
        }
    }
}

// At 15 twips to a pixel the drawn sizes are 81 by 29 for monbang and 12 by 19 for nijyo. The
// tolerances leave room for small metric differences between faces, while the previous test ties
// the size to the text itself.
TEST_F(MainWindowTest, LabelsSizedToTheirTextComeCloseToTheirDrawnSize)
{
    // The drawn sizes were taken from the original face: a face with other metrics shows here.
    EXPECT_NEAR(control("monbang")->width(), pixels(1215), 8);
    EXPECT_NEAR(control("monbang")->height(), pixels(435), 4);
    EXPECT_NEAR(control("nijyo")->width(), pixels(180), 4);
    EXPECT_NEAR(control("nijyo")->height(), pixels(285), 4);
}

TEST_F(MainWindowTest, ExponentsAreDrawnAboveTheTextTheyBelongTo)
{
    // Only the digit of an exponent covers the text: its background is the text's own.
    for (const char* exponent : {"Label2", "nijyo", "nijyo2_0", "nijyo2_4"}) {
        // If an exponent filled its background, its box would blot out part of the letters beside
        // the digit.
        EXPECT_FALSE(control(exponent)->autoFillBackground()) << exponent;
    }
    for (const char* painted : {"Label1", "mondai", "sikiyo_0", "tokuten", "Frame1_0"}) {
        EXPECT_TRUE(control(painted)->autoFillBackground()) << painted;
    }
    // Qt keeps a parent's children in stacking order, later ones on top, so a higher index means
    // drawn above. This compares two children of the same parent.
    const auto isAbove = [this](const QString& upper, const QString& lower) {
        const QObjectList siblings = control(upper)->parent()->children();
        return siblings.indexOf(control(upper)) > siblings.indexOf(control(lower));
    };
    EXPECT_TRUE(isAbove("Label2", "Label1"));
    EXPECT_TRUE(isAbove("nijyo", "mondai"));
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(
            isAbove(QStringLiteral("nijyo2_%1").arg(i), QStringLiteral("sikiyo_%1").arg(i)));
    }
}

// ---- what a screen reader reads ----

TEST_F(MainWindowTest, ScreenReaderHearsTheRuleAndWhatTheBareNumbersMean)
{
    // The caption leaves a gap after the blanks where the separate Label2 draws the 2, so read
    // aloud it would lose the square. The accessible name carries the whole rule.
    EXPECT_EQ(control("Label1")->accessibleName(), "x²+(a+b)x+ab=(x+a)(x+b)");
    EXPECT_EQ(control("tokutenyo")->accessibleDescription(), "得点");
    EXPECT_EQ(control("tokuten")->accessibleDescription(), "この問題の点数");
    // Before a game the problem box is read as it is shown.
    EXPECT_EQ(control("mondai")->accessibleName(), "");
}

// The spoken text joins what the screen splits between a caption with a gap and an exponent label.
// The cases cover a plain coefficient (2 + 3 = 5), a coefficient of 1 that is left out (2 - 1 = 1,
// written as ｘ alone) and a negative sum (-4 + 1 = -3).
TEST_F(MainWindowTest, ProblemAndResultRowsAreReadWithTheirSquare)
{
    const struct {
        int first, second;
        QString problem, row;
    } questions[] = {
        {2, 3, "ｘ² + 5ｘ + 6", "ｘ² + 5ｘ + 6 = (x + 2)(x + 3) ○"},
        {2, -1, "ｘ² + ｘ - 2", "ｘ² + ｘ - 2 = (x + 2)(x - 1) ○"},
        {-4, 1, "ｘ² - 3ｘ - 4", "ｘ² - 3ｘ - 4 = (x - 4)(x + 1) ○"},
    };
    for (const auto& question : questions) {
        // The first argument is the question format the numbers are queued for. Questions are
        // consumed in the order added, so the queue must match the order in which the test makes
        // the game ask for them.
        random.addQuestion(0, question.first, question.second);
    }
    // Judging the third answer brings up the next question at once, so one more must be queued
    // although it is not answered.
    random.addQuestion(0, 2, 6);  // the fourth question
    random.addQuestion(0, 2, 3);  // the first of the new game below
    click("Command1");
    // Taken now because judging the first answer replaces the problem with the next one.
    const QString shownBefore = caption("mondai");
    for (int i = 0; i < 3; ++i) {
        const auto& question = questions[i];
        SCOPED_TRACE(question.problem.toStdString());
        EXPECT_EQ(control("mondai")->accessibleName(), question.problem);
        EXPECT_EQ(control(QStringLiteral("sikiyo_%1").arg(i))->accessibleName(), "");
        // NumberText gives the caption form with its leading blank, which clickAnswer needs to
        // find the button.
        clickAnswer(QString::fromStdString(NumberText(question.first)));
        clickAnswer(QString::fromStdString(NumberText(question.second)));
        EXPECT_EQ(control(QStringLiteral("sikiyo_%1").arg(i))->accessibleName(), question.row);
    }
    EXPECT_EQ(shownBefore, "  ｘ   + 5ｘ + 6") << "the caption on screen keeps its layout";
    EXPECT_EQ(row(0), "  ｘ   + 5ｘ + 6  =  (x + 2)(x + 3)      ○");

    click("Command1");  // a new game clears the rows and their spoken text
    EXPECT_EQ(control("sikiyo_0")->accessibleName(), "");
}

TEST_F(MainWindowTest, ChosenAnswerIsDescribedWhileItIsUnderlined)
{
    // Two questions are needed: the pair 3, 2 at the end is judged and the window moves on to the
    // second.
    random.addQuestion(0, 2, 3);
    random.addQuestion(0, -4, 1);
    click("Command1");
    // Lists the captions described as chosen and, on the way, checks for all slots, hidden ones
    // included, that a description is present exactly when the caption is underlined. A player who
    // cannot see the underline then gets the same information.
    const auto describedAsChosen = [this] {
        QStringList chosen;
        for (int i = 0; i < AnswerSlotCount; ++i) {
            const QPushButton* button = answerButton(i);
            EXPECT_EQ(button->accessibleDescription().isEmpty(), !button->font().underline())
                << button->objectName().toStdString();
            if (button->accessibleDescription() == "選択中") {
                chosen << button->text();
            }
        }
        return chosen;
    };
    EXPECT_EQ(describedAsChosen(), QStringList());
    clickAnswer(" 2");
    EXPECT_EQ(describedAsChosen(), QStringList({" 2"}));
    clickAnswer(" 2");  // taken back
    EXPECT_EQ(describedAsChosen(), QStringList());
    clickAnswer(" 3");
    EXPECT_EQ(describedAsChosen(), QStringList({" 3"}));
    clickAnswer(" 2");  // judged: the next question starts with no choice
    EXPECT_EQ(describedAsChosen(), QStringList());
}

TEST_F(MainWindowTest, TabGoesFromStartThroughTheAnswersToTheOtherButtons)
{
    QStringList order;
    QWidget* start = control("Command1");
    // The focus chain is a ring that also holds labels, frames and hidden widgets, so widgets that
    // do not take Tab are filtered out and the walk ends back at the start button. Hidden answers
    // stay in the chain, which lets the idle window show the order of all slots.
    for (QWidget* widget = start->nextInFocusChain(); widget != start;
         widget = widget->nextInFocusChain()) {
        if ((widget->focusPolicy() & Qt::TabFocus) != 0) {
            order << widget->objectName();
        }
    }
    QStringList expected;
    for (int i = 0; i < AnswerSlotCount; ++i) {
        expected << QStringLiteral("kotae_%1").arg(i);
    }
    expected << "tokutenyo"
             << "Command3"
             << "helpyo"
             << "Command5";
    EXPECT_EQ(order, expected);
}

TEST_F(MainWindowTest, WindowHasItsCaptionAndAClientAreaOfItsDrawnSizeBelowTheMenuBar)
{
    EXPECT_EQ(form->windowTitle(), QStringLiteral("ミルカド（Qelvo)"));
    QWidget* client = form->centralWidget();
    // The drawn size covers the area under the menu bar, so the bar's height is added to the
    // window instead of being taken from the client area.
    EXPECT_EQ(client->size(), QSize(597, 477));
    EXPECT_EQ(client->palette().color(client->backgroundRole()), QColor("#008000"));
    EXPECT_EQ(client->font().family(), FaceFamily);
    EXPECT_EQ(client->font().pointSizeF(), 13.5);
    EXPECT_EQ(client->y(), form->menuBar()->height());
    EXPECT_EQ(form->size(), QSize(597, 477 + form->menuBar()->height()));
    // At 15 twips to a pixel, 495 / 15 = 33 and 1005 / 15 = 67.
    EXPECT_EQ(form->pos(), QPoint(33, 67)) << "its stored place, 495, 1005 twips";
}

TEST_F(MainWindowTest, MenusHaveTheirItemsSeparatorsAndOneCheckedFormat)
{
    // The menus are copied into plain structs with generated comparison, so one check covers
    // names, captions, order, separators and the absence of extra items.
    struct Item {
        std::string name, caption;  // caption "-": a separator
        bool operator==(const Item&) const = default;
    };
    struct Menu {
        std::string name, title;
        std::vector<Item> items;
        bool operator==(const Menu&) const = default;
    };
    std::vector<Menu> menus;
    for (QAction* menuAction : form->menuBar()->actions()) {
        const QMenu* menu = menuAction->menu();
        // Stops here if an entry of the bar has no menu, since the next lines dereference it.
        ASSERT_NE(menu, nullptr);
        Menu shown{menu->objectName().toStdString(), menu->title().toStdString(), {}};
        for (const QAction* item : menu->actions()) {
            shown.items.push_back({item->objectName().toStdString(),
                                   item->isSeparator() ? "-" : item->text().toStdString()});
        }
        menus.push_back(shown);
    }
    // No ranking-file items: the desktop's player reaches the file on disk.
    EXPECT_EQ(
        menus,
        (std::vector<Menu>{
            {"m1",
             "ゲーム",
             {{"m1a", "スタート"}, {"s1", "-"}, {"m1c", "一覧"}, {"s2", "-"}, {"m1d", "終了"}}},
            {"m4", "出題形式", {{"en_0", "(x+a)(x+b)"}, {"en_1", "すべて"}}},
            {"mClass",
             "クラス",
             {{"classCreate", "クラスを作る…"},
              {"classJoin", "クラスに入る…"},
              {"sClass", "-"},
              {"classLeave", "クラスから出る"}}},
            {"m5", "ヘルプ", {{"m5c", "説明"}}},
        }));

    auto* en0 = control<QAction>("en_0");
    auto* en1 = control<QAction>("en_1");
    EXPECT_TRUE(en0->isCheckable() && en1->isCheckable());
    EXPECT_TRUE(en0->isChecked());
    EXPECT_FALSE(en1->isChecked());
    for (const char* plain : {"m1a", "m1c", "m1d", "m5c"}) {
        EXPECT_FALSE(control<QAction>(plain)->isCheckable()) << plain;
    }
}

// A menu draws the check of an item in an exclusive group as a radio bullet.
QStyleOptionMenuItem::CheckType checkDrawnFor(QAction* item)
{
    // initStyleOption is protected in QMenu; the using-declaration opens it so the test can ask
    // how an item would be drawn without painting it.
    struct Probe : QMenu {
        using QMenu::initStyleOption;
    } probe;
    // Adding an existing action to a second menu neither changes its owner nor takes it out of the
    // first; the probe lets go of it when it is destroyed.
    probe.addAction(item);
    QStyleOptionMenuItem option;
    probe.initStyleOption(&option, item);
    return option.checkType;
}

// The items are to look like check marks, which rules out an exclusive action group, so keeping
// exactly one checked falls to the window. The test goes through the ways a format can be picked.
TEST_F(MainWindowTest, FormatItemsShowACheckMarkWithExactlyOneChecked)
{
    auto* en0 = control<QAction>("en_0");
    auto* en1 = control<QAction>("en_1");
    EXPECT_EQ(checkDrawnFor(en0), QStyleOptionMenuItem::NonExclusive);
    EXPECT_EQ(checkDrawnFor(en1), QStyleOptionMenuItem::NonExclusive);
    const auto checked = [&] { return std::pair(en0->isChecked(), en1->isChecked()); };

    // Outside an exclusive group, triggering a checked action unchecks it, so the window has to
    // put the check back.
    trigger("en_0");  // the checked one: stays checked, and nothing else happens
    EXPECT_EQ(checked(), std::pair(true, false));
    EXPECT_TRUE(messages.shown.empty());

    // Switching the format starts a new game, which draws a question, so one is queued before each
    // real switch. None is queued for the repeated trigger below, because that must not start a
    // game.
    random.addQuestion(1, 2, 3);
    trigger("en_1");
    EXPECT_EQ(checked(), std::pair(false, true));
    trigger("en_1");
    EXPECT_EQ(checked(), std::pair(false, true));

    random.addQuestion(0, 2, 3);
    click("Command3");
    EXPECT_EQ(checked(), std::pair(true, false));
    // One message for the switch to en_1 and one for the button back; picking the checked item
    // added none.
    EXPECT_EQ(messages.shown.size(), 2U);
}

// The row numbers and the frame stay visible while idle. The exponents are hidden because there is
// no square to show yet.
TEST_F(MainWindowTest, OpensIdleWithTheGameControlsHidden)
{
    EXPECT_EQ(shownAnswerCount(), 0);
    EXPECT_FALSE(control("nijyo")->isVisible());
    for (int i = 0; i < 5; ++i) {
        EXPECT_FALSE(rowExponentShown(i)) << i;
        EXPECT_TRUE(control(QStringLiteral("bango_%1").arg(i))->isVisible());
    }
    EXPECT_TRUE(control("Frame1_0")->isVisible());
    // Idle burns no time: nothing runs until the player starts.
    EXPECT_FALSE(timer.qtTimer().isActive());
    // Qt's default timer type may drift by about 5 percent, roughly a tenth of a second on a tick
    // of 2 s.
    EXPECT_EQ(timer.qtTimer().timerType(), Qt::PreciseTimer);
}

// ---- playing ----

TEST_F(MainWindowTest, GamePlayedByAnswersScoresTheCountdownAndEndsWithResultAndRestartMessage)
{
    // The score is the sum of the countdown values left at each correct answer: 10 at once, 7
    // after three ticks, 0 for the wrong third answer, 10 again, and 0 for the fifth after ten
    // ticks, 27 in all.
    random.addQuestion(0, 2, 3);   // x² + 5x + 6
    random.addQuestion(0, -4, 1);  // x² - 3x - 4
    random.addQuestion(0, 3, 5);   // x² + 8x + 15
    random.addQuestion(0, 2, 6);   // x² + 8x + 12
    random.addQuestion(0, 1, -9);  // x² - 8x - 9
    click("Command1");

    EXPECT_EQ(caption("monbang"), "第 1問");
    // The label was sized for its idle caption, so it must be sized again when the question number
    // replaces that text.
    EXPECT_EQ(control("monbang")->size(), control("monbang")->sizeHint());
    EXPECT_EQ(caption("mondai"), "  ｘ   + 5ｘ + 6");
    EXPECT_TRUE(control("nijyo")->isVisible());
    EXPECT_EQ(caption("tokuten"), "10");
    EXPECT_EQ(caption("tokutenyo"), " 0");
    // 6 has the divisors 1, 2, 3 and 6, each offered with both signs: eight buttons in slots 0 to
    // 7, the rest hidden.
    EXPECT_EQ(shownAnswerCount(), 8);
    EXPECT_EQ(answerButton(0)->text(), " 1");
    EXPECT_EQ(answerButton(7)->text(), "-3");
    EXPECT_FALSE(answerButton(8)->isVisible());

    // The first click only marks a choice; the second click on another button completes the pair
    // and has it judged.
    clickAnswer(" 2");
    EXPECT_TRUE(answerButton(" 2")->font().underline());
    EXPECT_FALSE(answerButton(" 3")->font().underline());
    clickAnswer(" 3");
    EXPECT_EQ(row(0), "  ｘ   + 5ｘ + 6  =  (x + 2)(x + 3)      ○");
    EXPECT_TRUE(rowExponentShown(0));
    EXPECT_FALSE(rowExponentShown(1));
    EXPECT_EQ(caption("tokutenyo"), " 10");
    EXPECT_EQ(caption("monbang"), "第 2問");
    for (int i = 0; i < AnswerSlotCount; ++i) {
        EXPECT_FALSE(answerButton(i)->font().underline()) << "a new question clears the choice";
    }

    fireTicks(timer, 3);
    EXPECT_EQ(caption("tokuten"), " 7");
    clickAnswer("-4");
    clickAnswer(" 1");
    EXPECT_EQ(row(1), "  ｘ   - 3ｘ - 4  =  (x - 4)(x + 1)      ○");
    EXPECT_EQ(caption("tokutenyo"), " 17");

    // 1 * 15 gives the right constant, but 1 + 15 = 16 is not 8. A pair is right only when both
    // its sum and its product fit, and a wrong one adds nothing to the score.
    clickAnswer(" 1");
    clickAnswer(" 15");
    EXPECT_EQ(row(2), "  ｘ   + 8ｘ + 15  =  (x + 1)(x + 15)      ×");
    EXPECT_EQ(caption("tokutenyo"), " 17");

    clickAnswer(" 2");
    // A second click on the same button cancels the choice; it is not judged as the pair 2, 2, so
    // row 3 stays empty.
    clickAnswer(" 2");  // taken back
    EXPECT_FALSE(answerButton(" 2")->font().underline());
    EXPECT_EQ(row(3), "");
    // The larger factor first is just as correct, and the row shows the factors in the order they
    // were clicked.
    clickAnswer(" 6");
    clickAnswer(" 2");
    EXPECT_EQ(row(3), "  ｘ   + 8ｘ + 12  =  (x + 6)(x + 2)      ○");
    EXPECT_EQ(caption("tokutenyo"), " 27");

    // Ten ticks bring the countdown to 0 but the question is still open; the timeout comes with
    // the next tick. A correct answer now earns its ○ and 0 points.
    fireTicks(timer, 10);
    EXPECT_EQ(caption("tokuten"), " 0");
    EXPECT_TRUE(log.empty());
    // Runs inside the showResult call, the one moment at which the state of the board during the
    // result window can be checked.
    sideWindows.whileResultShown = [&] {
        // The board already shows the last row while the result window is open.
        EXPECT_EQ(row(4), "  ｘ   - 8ｘ - 9  =  (x + 1)(x - 9)      ○");
        ASSERT_EQ(sideWindows.results.size(), 1u);
        EXPECT_EQ(sideWindows.results[0], (RankingView{0, 27, false}));
    };
    clickAnswer(" 1");
    clickAnswer("-9");

    // The result comes first, and the restart message follows once it has been closed.
    EXPECT_THAT(log, ElementsAre("showResult", "message: 再スタート"));
    EXPECT_EQ(messages.shown.back().text, "再スタートは，\r「スタート」ボタンをクリック!!");
    EXPECT_EQ(caption("tokutenyo"), " 27");
    EXPECT_EQ(beeper.count, 5);
    EXPECT_FALSE(timer.qtTimer().isActive());
    EXPECT_EQ(random.remaining(), 0u);

    // The finished game stays on the board; further clicks change nothing.
    clickAnswer(" 3");
    clickAnswer("-3");
    EXPECT_EQ(row(4), "  ｘ   - 8ｘ - 9  =  (x + 1)(x - 9)      ○");
    EXPECT_EQ(log.size(), 2u);
}

// Times out all five questions with no answer given. The restart message belongs to games finished
// by an answer, so here the log holds the result alone.
TEST_F(MainWindowTest, GameLeftAloneTimesOutEveryQuestionAndShowsNoRestartMessage)
{
    const int factors[5][2] = {{2, 3}, {-1, 4}, {5, -6}, {7, 8}, {-9, -2}};
    for (const auto& pair : factors) {
        random.addQuestion(0, pair[0], pair[1]);
    }
    trigger("m1a");
    const QString firstProblem = caption("mondai");

    fireTick(timer);
    EXPECT_EQ(caption("tokuten"), " 9");
    fireTicks(timer, 9);
    EXPECT_EQ(caption("tokuten"), " 0");
    EXPECT_EQ(row(0), "");
    fireTick(timer);  // the eleventh tick, 22 s after the question was shown
    EXPECT_EQ(row(0), firstProblem + Blanks24 + "×");
    EXPECT_TRUE(rowExponentShown(0));
    EXPECT_EQ(caption("monbang"), "第 2問");
    EXPECT_EQ(caption("tokuten"), "10");

    // Four questions remain, and each takes ten ticks to reach 0 and an eleventh to time out.
    fireTicks(timer, 4 * 11);
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(row(i).endsWith(Blanks24 + "×")) << i;
    }
    EXPECT_EQ(caption("tokutenyo"), " 0");
    EXPECT_THAT(log, ElementsAre("showResult"));
    EXPECT_EQ(beeper.count, 5);
    EXPECT_FALSE(timer.qtTimer().isActive());
    // 18 has six divisors, 1, 2, 3, 6, 9 and 18, each with both signs.
    EXPECT_EQ(shownAnswerCount(), 12) << "the fifth question's buttons (for 18) stay";
}

TEST_F(MainWindowTest, StartInTheMiddleOfAGameBeginsAgainAtQuestionOne)
{
    // The first game uses two of these, since its first answer brings up the second question; the
    // restart draws the third, x² + 3x + 2.
    random.addQuestion(0, 2, 3);
    random.addQuestion(0, 4, 5);
    random.addQuestion(0, 1, 2);
    click("Command1");
    clickAnswer(" 2");
    clickAnswer(" 3");
    fireTicks(timer, 4);
    clickAnswer(" 4");  // a pending first choice

    // Restarting must drop the row, the 10 points, the four ticks and the choice of 4. A choice
    // left over would pair with the first click of the new game.
    click("Command1");
    EXPECT_EQ(row(0), "");
    EXPECT_FALSE(rowExponentShown(0));
    EXPECT_EQ(caption("tokutenyo"), " 0");
    EXPECT_EQ(caption("monbang"), "第 1問");
    EXPECT_EQ(caption("tokuten"), "10");
    EXPECT_EQ(caption("mondai"), "  ｘ   + 3ｘ + 2");
    for (int i = 0; i < AnswerSlotCount; ++i) {
        EXPECT_FALSE(answerButton(i)->font().underline());
    }
}

// ---- the question format ----

TEST_F(MainWindowTest, FormatButtonStopsTheCountdownAnnouncesTheFormatAndStartsAFreshGame)
{
    // One question for each of the three games that follow: the start, the switch to format 1 and
    // the switch back. The first argument has to match the format of the game that draws it.
    random.addQuestion(0, 2, 3);
    random.addQuestion(1, 3, 3);
    random.addQuestion(0, 1, 2);
    click("Command1");
    fireTicks(timer, 2);

    // Called while the message is open. The menu checks and the button's caption must already show
    // the new format, although the new game starts only after OK.
    messages.whileShowing = [&](const ShownMessage&) {
        EXPECT_FALSE(timer.qtTimer().isActive()) << "the button stops the countdown first";
        EXPECT_TRUE(control<QAction>("en_1")->isChecked());
        EXPECT_FALSE(control<QAction>("en_0")->isChecked());
        EXPECT_EQ(caption("Command3"), "出題：すべて");
    };
    click("Command3");
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].kind, ShownMessage::Kind::Inform);
    EXPECT_EQ(messages.shown[0].title, "式の形の変更");
    EXPECT_EQ(messages.shown[0].text,
              "式を すべて の形で出題します。\rＯＫボタン でスタートです。");
    EXPECT_EQ(game.format(), 1);
    EXPECT_EQ(caption("monbang"), "第 1問");
    EXPECT_EQ(caption("tokuten"), "10");
    EXPECT_EQ(caption("mondai"), "  ｘ   + 6ｘ + 9");
    EXPECT_TRUE(timer.qtTimer().isActive());

    // The checks in the callback hold for the switch to すべて and would fail on the way back.
    messages.whileShowing = nullptr;
    click("Command3");
    ASSERT_EQ(messages.shown.size(), 2u);
    EXPECT_EQ(messages.shown[1].text,
              "式を (x+a)(x+b) の形で出題します。\rＯＫボタン でスタートです。");
    EXPECT_EQ(game.format(), 0);
    EXPECT_TRUE(control<QAction>("en_0")->isChecked());
    EXPECT_FALSE(control<QAction>("en_1")->isChecked());
    EXPECT_EQ(caption("Command3"), "出題：(x+a)(x+b)");
    EXPECT_EQ(caption("mondai"), "  ｘ   + 3ｘ + 2");
}

// Unlike the button, the menu item leaves the countdown running. The game behind the message can
// therefore time out and move on, until closing the message replaces it with a new game.
TEST_F(MainWindowTest, FormatMenuKeepsCountingDownWhileItsMessageIsOpen)
{
    random.addQuestion(0, 2, 3);
    random.addQuestion(0, 4, 5);  // shown while the message is open, in the game's format
    random.addQuestion(1, -2, 7);
    click("Command1");
    const QString firstProblem = caption("mondai");

    messages.whileShowing = [&](const ShownMessage&) {
        EXPECT_TRUE(timer.qtTimer().isActive());
        EXPECT_EQ(caption("Command3"), "出題：すべて");
        // Eleven ticks use up the first question, so its row fills in and the second appears
        // behind the message.
        fireTicks(timer, 11);
        EXPECT_EQ(row(0), firstProblem + Blanks24 + "×");
        EXPECT_EQ(caption("monbang"), "第 2問");
    };
    trigger("en_1");

    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text,
              "式を すべて の形で出題します。\rＯＫボタン でスタートです。");
    EXPECT_EQ(caption("Command3"), "出題：すべて");
    EXPECT_TRUE(control<QAction>("en_1")->isChecked());
    EXPECT_FALSE(control<QAction>("en_0")->isChecked());
    EXPECT_EQ(row(0), "") << "the new game replaces the one that ran on";
    EXPECT_EQ(caption("monbang"), "第 1問");
    // The new game's question: -2 + 7 = 5 and -2 * 7 = -14.
    EXPECT_EQ(caption("mondai"), "  ｘ   + 5ｘ - 14");
}

TEST_F(MainWindowTest, GameThatEndsWhileTheFormatMessageIsOpenShowsItsResultButNoRestartMessage)
{
    random.addQuestion(0, 2, 3);
    for (int i = 0; i < 5; ++i) {
        random.addQuestion(1, 2, 3);  // questions 2..5 and the new game's first
    }
    click("Command1");
    // The title check keeps the ticks to the format message; 5 * 11 ticks run the whole game out
    // while it is open.
    messages.whileShowing = [&](const ShownMessage& shown) {
        if (shown.title == "式の形の変更") {
            fireTicks(timer, 5 * 11);
        }
    };
    trigger("en_1");

    // The message is logged when it opens, so it stands before the result of the game that ended
    // behind it.
    EXPECT_THAT(log, ElementsAre("message: 式の形の変更", "showResult"));
    EXPECT_EQ(caption("monbang"), "第 1問");
    EXPECT_TRUE(timer.qtTimer().isActive());
}

// No second question is queued, since no new game may start. The countdown goes on from where it
// was: 10 - 2 = 8, then 7.
TEST_F(MainWindowTest, ChoosingTheCheckedFormatInTheMenuChangesNothing)
{
    random.addQuestion(0, 2, 3);
    click("Command1");
    fireTicks(timer, 2);

    trigger("en_0");
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_TRUE(control<QAction>("en_0")->isChecked());
    EXPECT_FALSE(control<QAction>("en_1")->isChecked());
    EXPECT_EQ(game.format(), 0);
    EXPECT_EQ(caption("tokuten"), " 8");
    EXPECT_TRUE(timer.qtTimer().isActive());
    fireTick(timer);
    EXPECT_EQ(caption("tokuten"), " 7");
}

// ---- the keyboard ----

class MainWindowKeyboardTest : public MainWindowTest {
public:
    // Keyboard focus belongs to the active window, so being exposed, which is enough for mouse
    // tests, is not enough here.
    void SetUp() override
    {
        MainWindowTest::SetUp();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }

    QWidget* focused() const { return QApplication::focusWidget(); }
    QString focusedName() const { return focused() != nullptr ? focused()->objectName() : ""; }

    // A key where the focus is, as a player presses it.
    void press(Qt::Key key)
    {
        ASSERT_NE(focused(), nullptr);
        QTest::keyClick(focused(), key);
    }
    // Looks up the focus again for each key, because the key before may have moved it.
    void press(std::initializer_list<Qt::Key> keys)
    {
        for (const Qt::Key key : keys) {
            press(key);
        }
    }
};

TEST_F(MainWindowKeyboardTest, AQuestionPlayedWithSpaceArrowsAndTab)
{
    random.addQuestion(0, 2, 3);  // answers 1 6 -1 -6 / 2 3 -2 -3: four rows of the left block
    random.addQuestion(0, 1, 5);  // answers 1 5 -1 -5: the first two rows only
    EXPECT_EQ(focusedName(), "Command1");
    press(Qt::Key_Space);
    EXPECT_EQ(caption("monbang"), "第 1問");
    EXPECT_EQ(focusedName(), "kotae_0") << "off the start button";

    press(Qt::Key_Space);  // a second Space chooses, it does not restart
    EXPECT_TRUE(answerButton(0)->font().underline());
    // The second question's four numbers are still queued; a restart would have used them.
    EXPECT_EQ(random.remaining(), 4u) << "no second game drew a question";
    press(Qt::Key_Space);  // taken back

    press({Qt::Key_Up, Qt::Key_Left});
    EXPECT_EQ(focusedName(), "kotae_0") << "the grid's edge keeps the focus";
    // The first Right goes from slot 0 to 1. The second would enter the right block, whose buttons
    // are hidden for this question, so the focus stays.
    press({Qt::Key_Right, Qt::Key_Right});
    EXPECT_EQ(focusedName(), "kotae_1") << "the right block is hidden";
    // Down moves by two slots: 1 to 3 to 5, then Left to 4.
    press({Qt::Key_Down, Qt::Key_Down, Qt::Key_Left});
    EXPECT_EQ(focusedName(), "kotae_4");
    EXPECT_EQ(focused()->property("text").toString(), " 2");
    press(Qt::Key_Space);
    press(Qt::Key_Tab);
    EXPECT_EQ(focusedName(), "kotae_5");
    QStringList focusedOnTheWay;
    // Qt moves the focus on by itself when the focused button is hidden, which a screen reader
    // would announce. Recording each change shows whether there was such a stop in between, which
    // the final focus alone would not reveal.
    const QMetaObject::Connection recording = QObject::connect(
        qApp, &QApplication::focusChanged, [&focusedOnTheWay](QWidget*, QWidget* now) {
            focusedOnTheWay << (now != nullptr ? now->objectName() : "");
        });
    press(Qt::Key_Space);  // " 3": judged, and question 2 hides this button
    // The lambda refers to a local list, so the connection must not outlive this test.
    QObject::disconnect(recording);
    EXPECT_EQ(focusedOnTheWay, QStringList{"kotae_0"})
        << "straight to the new question, not " << focusedOnTheWay.join(",").toStdString();

    EXPECT_TRUE(row(0).endsWith("○")) << row(0).toStdString();
    EXPECT_EQ(caption("monbang"), "第 2問");
    EXPECT_FALSE(answerButton(5)->isVisible());
    EXPECT_EQ(focusedName(), "kotae_0") << "not the score button after the grid";
    // Question 2 shows slots 0 to 3: Down goes from 0 to 2, the next Down finds no shown row, and
    // Right ends on 3.
    press({Qt::Key_Down, Qt::Key_Down, Qt::Key_Right});
    EXPECT_EQ(focusedName(), "kotae_3") << "the last shown row";
}

TEST_F(MainWindowKeyboardTest, FocusWaitsOnStartWhenTheGameEnds)
{
    for (int i = 0; i < QuestionsPerGame; ++i) {
        random.addQuestion(0, 2, 3);
    }
    press(Qt::Key_Space);
    press(Qt::Key_Tab);  // the player's focus on the second answer
    // Each question takes CountdownStart ticks to reach 0 and one more to time out. The answers go
    // out of use with the game, so the focus is expected on the button that starts the next one.
    fireTicks(timer, QuestionsPerGame * (CountdownStart + 1));
    EXPECT_THAT(log, testing::Contains("showResult"));
    EXPECT_EQ(focusedName(), "Command1");
}

TEST_F(MainWindowKeyboardTest, FocusedButtonCarriesAThickDarkRing)
{
    random.addQuestion(0, 2, 3);
    // The answer buttons are hidden until a game runs, and a hidden button cannot take the focus.
    press(Qt::Key_Space);
    // One answer on the orange frame, one command on the green window, with and without focus.
    for (const char* name : {"kotae_0", "Command3"}) {
        SCOPED_TRACE(name);
        QWidget* button = control(name);
        button->setFocus();
        const QImage marked = button->grab().toImage();
        // Takes the focus away, so the second picture shows the same button without its ring.
        // kotae_1 is neither of the two buttons under test.
        control("kotae_1")->setFocus();
        const QImage plain = button->grab().toImage();
        const qreal ratio = button->devicePixelRatioF();
        // Points just inside the middle of the left, top and right edges, where the ring runs and
        // no caption is expected.
        for (const QPoint edge : {QPoint(2, button->height() / 2), QPoint(button->width() / 2, 2),
                                  QPoint(button->width() - 3, button->height() / 2)}) {
            // The grabbed image is in device pixels, so on a scaled display the widget's
            // coordinates must be multiplied by the ratio.
            const QPoint at = (QPointF(edge) * ratio).toPoint();
            // Lightness runs from 0 to 255: nearly black with the ring, clearly lighter without
            // it.
            EXPECT_LT(marked.pixelColor(at).lightness(), 40) << edge.x() << "," << edge.y();
            EXPECT_GT(plain.pixelColor(at).lightness(), 120) << edge.x() << "," << edge.y();
        }
    }
}

TEST_F(MainWindowKeyboardTest, MenuShortcutsPickTheirItems)
{
    // Order matters: Ctrl+Q closes the window, so it comes last.
    const struct {
        const char* item;
        const char* shortcut;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    } cases[] = {
        {"m1a", "Ctrl+N", Qt::Key_N, Qt::ControlModifier},
        {"m1c", "Ctrl+L", Qt::Key_L, Qt::ControlModifier},
        {"m5c", "F1", Qt::Key_F1, Qt::NoModifier},
        {"m1d", "Ctrl+Q", Qt::Key_Q, Qt::ControlModifier},
    };
    random.addQuestion(0, 2, 3);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        auto* action = control<QAction>(c.item);
        EXPECT_EQ(action->shortcut(), QKeySequence(QString::fromUtf8(c.shortcut)));
        int picked = 0;
        const QMetaObject::Connection counting =
            QObject::connect(action, &QAction::triggered, [&picked] { ++picked; });
        // Sent to the window and not to a particular control, to show that the shortcut works from
        // the window as a whole.
        QTest::keyClick(form.get(), c.key, c.modifiers);
        QObject::disconnect(counting);
        EXPECT_EQ(picked, 1);
    }
    EXPECT_EQ(caption("monbang"), "第 1問");
    // Ctrl+N leaves no entry in the log; its effect is the first question checked above.
    EXPECT_THAT(log, ElementsAre("showList", "showHelp", "closeAll"));
}

// ---- the other windows and quitting ----

TEST_F(MainWindowTest, ListAndHelpCommandsOpenTheirWindows)
{
    const struct {
        const char* control;
        bool isMenuItem;
        const char* opened;
    } cases[] = {
        {"tokutenyo", false, "showList"},
        {"m1c", true, "showList"},
        {"helpyo", false, "showHelp"},
        {"m5c", true, "showHelp"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.control);
        // The log is shared by all cases, so it is emptied to check one command at a time.
        log.clear();
        if (c.isMenuItem) {
            trigger(c.control);
        } else {
            click(c.control);
        }
        EXPECT_THAT(log, ElementsAre(c.opened));
    }
}

TEST_F(MainWindowTest, QuitClosesTheSideWindowsAndStopsTheCountdown)
{
    // The fixture is passed in because the window is replaced for each case; the functions must
    // act on the current one.
    const struct {
        const char* how;
        std::function<void(MainWindowTest&)> quit;
    } cases[] = {
        {"Command5", [](MainWindowTest& t) { t.click("Command5"); }},
        {"m1d", [](MainWindowTest& t) { t.trigger("m1d"); }},
        {"close control", [](MainWindowTest& t) { t.form->close(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        // The case before closed its window, so each starts with a new one and a running game.
        open(&sideWindows);
        log.clear();
        random.addQuestion(0, 2, 3);
        click("Command1");
        c.quit(*this);
        // Exactly one entry: the way the window is closed must not make the side windows close
        // twice.
        EXPECT_THAT(log, ElementsAre("closeAll"));
        EXPECT_FALSE(form->isVisible());
        EXPECT_FALSE(timer.qtTimer().isActive());
    }
}

// ---- the real message box ----

TEST_F(MainWindowTest, FormatMessageIsARealExclamationBoxWithOneOkButton)
{
    QtMessageBoxes realBoxes;
    // Replaces the window from SetUp, which reports to the recording fake, by one that opens real
    // boxes.
    open(&sideWindows, &realBoxes);
    random.addQuestion(1, 2, 3);

    // What was seen in the box, copied out to be checked after it has closed. found starts as
    // false and timerActive as true, so the checks fail if the first function below never fills it
    // in.
    struct Seen {
        bool found = false;
        QString title, text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QMessageBox::StandardButtons buttons;
        QString okText;
        bool timerActive = true;
    } seen;
    // A real message box blocks the click that opened it until it is answered. The first function
    // therefore acts while the box is open, and the second opens it.
    actInModal(
        [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            // Values are listed in the order of Seen's fields, so a new field has to be added in
            // both places.
            seen = {true,
                    box->windowTitle(),
                    box->text(),
                    box->icon(),
                    box->standardButtons(),
                    box->button(QMessageBox::Ok) != nullptr ? box->button(QMessageBox::Ok)->text()
                                                            : QString(),
                    timer.qtTimer().isActive()};
            QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
        },
        [&] { click("Command3"); });

    ASSERT_TRUE(seen.found);
    EXPECT_EQ(seen.title, "式の形の変更");
    EXPECT_EQ(seen.text, "式を すべて の形で出題します。\rＯＫボタン でスタートです。");
    // QMessageBox's Warning icon is the exclamation mark.
    EXPECT_EQ(seen.icon, QMessageBox::Warning);
    EXPECT_EQ(seen.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    EXPECT_EQ(seen.okText, "OK");
    EXPECT_FALSE(seen.timerActive);
    EXPECT_EQ(caption("monbang"), "第 1問") << "the game starts once the box is answered";
    EXPECT_TRUE(timer.qtTimer().isActive());
}

}  // namespace
}  // namespace qelvo::test
