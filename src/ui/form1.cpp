// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/form1.h"

#include "shared/texts.h"
#include "ui/control_table.h"
#include "ui/layout.h"
#include "ui/message_boxes.h"
#include "ui/qt_services.h"
#include "ui/side_windows.h"
#include "ui/text_fit.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QMenuBar>
#include <QPushButton>

#include <optional>
#include <string_view>
#include <vector>

namespace qelvo {

namespace {

const QString WindowCaption = QStringLiteral("ミルカド（Qelvo)");
const QString FormatCaptionPrefix = QStringLiteral("出題：");
const QString FormatMessageTitle = QStringLiteral("式の形の変更");
const QString RestartTitle = QStringLiteral("再スタート");
// The messages break their lines with a carriage return, which QMessageBox shows as a new line.
const QString RestartText = QStringLiteral("再スタートは，\r「スタート」ボタンをクリック!!");

constexpr int ClientWidthTwips = 8955;
constexpr int ClientHeightTwips = 7155;
constexpr int StoredLeftTwips = 495;
constexpr int StoredTopTwips = 1005;
constexpr double WindowPointSize = 13.5;
constexpr QRgb WindowBack = colours::DarkGreen;
// The game's problem and result texts begin "  ｘ": the exponent follows the character at 2.
constexpr int XOfQuestionText = 2;

std::optional<int> exponentAfter(bool shown)
{
    return shown ? std::optional<int>(XOfQuestionText) : std::nullopt;
}

using enum ControlKind;
using namespace colours;

// One control or control array to a row, laid out by hand as in a table. The texts that
// render() writes at once (the counters, the problem, the total, the format button) start empty
// here; the game's display state holds their first captions.
// clang-format off
const ControlRow Sikiyo = {.name = "sikiyo", .box = {480, 120, 6495, 375}, .points = 15.75,
                           .bold = true, .back = Yellow, .count = QuestionsPerGame, .step = 360};
const ControlRow Bango = {.name = "bango", .box = {120, 120, 255, 375}, .points = 20.25,
                          .bold = true, .back = Navy, .text = White,
                          .count = QuestionsPerGame, .step = 360, .numbered = true};
const ControlRow Nijyo2 = {.name = "nijyo2", .caption = "2", .box = {950, 120, 255, 255},
                           .points = 9.75, .bold = true, .back = Yellow, .raised = true,
                           .count = QuestionsPerGame, .step = 360};
const ControlRow Tokuten = {.name = "tokuten", .box = {120, 2040, 2655, 2415}, .points = 120,
                            .bold = true, .back = DeepGreen, .text = Green};
const ControlRow Label1 = {.name = "Label1", .caption = "  x +(a+b)x+ab=(x+a)(x+b)",
                           .box = {3000, 2040, 5775, 495}, .points = 24, .bold = true,
                           .italic = true, .back = DarkRed, .text = Green};
const ControlRow Label2 = {.name = "Label2", .caption = "2", .box = {3600, 2040, 135, 255},
                           .points = 12, .bold = true, .back = DarkRed, .text = Green,
                           .raised = true};
const ControlRow Monbang = {.name = "monbang", .kind = FittedLabel,
                            .box = {3000, 2640, 1215, 435}, .points = 21.75, .bold = true,
                            .back = Red, .text = Blue};
const ControlRow Mondai = {.name = "mondai", .box = {4560, 2640, 4215, 615}, .points = 27.75,
                           .bold = true, .back = Blue, .text = White};
const ControlRow Nijyo = {.name = "nijyo", .kind = FittedLabel, .caption = "2",
                          .box = {5160, 2640, 180, 285}, .points = 14.25, .bold = true,
                          .back = Blue, .text = White, .raised = true};
// A control array of one element, hence its index.
const ControlRow Frame1 = {.name = "Frame1_0", .kind = Frame, .caption = "ａ，ｂの値は？",
                           .box = {3000, 3360, 5775, 3615}, .points = 20.25, .bold = true,
                           .back = Orange, .text = DarkBlue};
const ControlRow Command1 = {.name = "Command1", .kind = Button, .caption = "スタート",
                             .box = {120, 4560, 1935, 735}, .points = 21.75, .bold = true};
const ControlRow Tokutenyo = {.name = "tokutenyo", .kind = Button,
                              .box = {120, 5640, 2655, 1335}, .points = 48};
const ControlRow Command3 = {.name = "Command3", .kind = Button,
                             .box = {7080, 1440, 1815, 495}, .points = 12};
const ControlRow Helpyo = {.name = "helpyo", .kind = Button, .caption = "説明",
                           .box = {7920, 840, 975, 495}};
const ControlRow Command5 = {.name = "Command5", .kind = Button, .caption = "終了",
                             .box = {7560, 120, 1335, 615}, .points = 18, .bold = true};
// clang-format on

// Answer button i sits in block i / 12, row (i % 12) / 2, column i % 2, inside Frame1.
constexpr std::array<int, 4> AnswerColumnLefts = {360, 1680, 3240, 4440};
constexpr int AnswerTopTwips = 600;
constexpr int AnswerRowStepTwips = 480;
constexpr int AnswerWidthTwips = 1095;
constexpr int AnswerHeightTwips = 375;
constexpr int AnswersPerBlock = 12;

QRect answerButtonRect(int i)
{
    const int block = i / AnswersPerBlock;
    const int row = (i % AnswersPerBlock) / 2;
    const int column = i % 2;
    return twipsRect(AnswerColumnLefts[static_cast<std::size_t>(block * 2 + column)],
                     AnswerTopTwips + AnswerRowStepTwips * row, AnswerWidthTwips,
                     AnswerHeightTwips);
}

struct MenuRow {
    const char* name;
    const char* caption;
    bool separator = false;
};

const MenuRow M1 = {"m1", "ゲーム"};
const MenuRow M1a = {"m1a", "スタート"};
const MenuRow S1 = {.name = "s1", .caption = "", .separator = true};
const MenuRow M1c = {"m1c", "一覧"};
const MenuRow S2 = {.name = "s2", .caption = "", .separator = true};
const MenuRow M1d = {"m1d", "終了"};
const MenuRow M4 = {"m4", "出題形式"};
const std::array<MenuRow, UsedFormatCount> En = {{
    {"en_0", FormatNames[0].data()},
    {"en_1", FormatNames[1].data()},
}};
const MenuRow M5 = {"m5", "ヘルプ"};
const MenuRow M5c = {"m5c", "説明"};

QMenu* addMenu(QMenuBar* bar, const MenuRow& row)
{
    QMenu* menu = bar->addMenu(QString::fromUtf8(row.caption));
    menu->setObjectName(QString::fromUtf8(row.name));
    return menu;
}

QAction* addItem(QMenu* menu, const MenuRow& row)
{
    QAction* action =
        row.separator ? menu->addSeparator() : menu->addAction(QString::fromUtf8(row.caption));
    action->setObjectName(QString::fromUtf8(row.name));
    return action;
}

QString fromUtf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Words a screen reader says with controls that show bare numbers or mark a state by looks alone.
const QString RuleSpoken = QStringLiteral("x²+(a+b)x+ab=(x+a)(x+b)");
const QString TotalDescription = QStringLiteral("得点");
const QString CountdownDescription = QStringLiteral("この問題の点数");
const QString ChosenDescription = QStringLiteral("選択中");

// The square of an expression is a label of its own, drawn over the blanks after the first
// "ｘ"; a screen reader gets it in the text, with the layout's runs of blanks read as one.
QString spokenWithSquare(const QString& shown)
{
    QString spoken = shown.simplified();
    const qsizetype x = spoken.indexOf(QStringLiteral("ｘ"));
    if (x >= 0) {
        spoken.insert(x + 1, QStringLiteral("²"));
    }
    return spoken;
}

// Empty leaves the label read as it is shown. Each change is announced to a screen reader,
// so only a real one is made.
void setSpokenText(QLabel* label, bool squared)
{
    const QString name = squared ? spokenWithSquare(label->text()) : QString();
    if (label->accessibleName() != name) {
        label->setAccessibleName(name);
    }
}

void setDescription(QWidget* widget, const QString& description)
{
    if (widget->accessibleDescription() != description) {
        widget->setAccessibleDescription(description);
    }
}

QString formatMessage(QuestionFormat format)
{
    return QStringLiteral("式を ") + fromUtf8(formatName(format)) +
           QStringLiteral(" の形で出題します。\rＯＫボタン でスタートです。");
}

}  // namespace

Form1::Form1(QuizGame& game, RunValues& run, TickingTimer& timer, MessageBoxes& messages,
             SideWindows& sideWindows, QWidget* parent)
    : QMainWindow(parent),
      game_(game),
      run_(run),
      timer_(timer),
      messages_(messages),
      sideWindows_(sideWindows)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(WindowCaption);

    // The client area carries the window's face and colour; the menu bar keeps the desktop's.
    auto* client = new QWidget(this);
    client->setFixedSize(px(ClientWidthTwips), px(ClientHeightTwips));
    client->setFont(uiFont(WindowPointSize));
    setColours(client, QColor::fromRgb(WindowBack));
    setCentralWidget(client);
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    buildControls(client);
    buildAnswerButtons();
    buildMenus();
    orderTabs();
    describeForScreenReaders();
    connectEvents();

    game_.initialize();
    showFormat(run_.CurrentFormat);
    render();

    adjustSize();
    placeOnPrimaryScreen(this, StoredLeftTwips, StoredTopTwips);
}

Form1::~Form1()
{
    // The game outlives the window in tests; it must not call back into a destroyed one.
    game_.setGameEndedHandler({});
    timer_.setTickHandler({});
    game_.stopCountdown();
}

void Form1::buildControls(QWidget* client)
{
    sikiyo_ = addArray<CaptionLabel, QuestionsPerGame>(client, Sikiyo);
    addArray<QLabel, QuestionsPerGame>(client, Bango);
    nijyo2_ = addArray<CaptionLabel, QuestionsPerGame>(client, Nijyo2);
    tokuten_ = add<CaptionLabel>(client, Tokuten);
    label1_ = add<CaptionLabel>(client, Label1);
    label2_ = add<CaptionLabel>(client, Label2);
    monbang_ = add<CaptionLabel>(client, Monbang);
    mondai_ = add<CaptionLabel>(client, Mondai);
    nijyo_ = add<CaptionLabel>(client, Nijyo);
    frame1_ = add<QGroupBox>(client, Frame1);
    command1_ = add<QPushButton>(client, Command1);
    tokutenyo_ = add<QPushButton>(client, Tokutenyo);
    command3_ = add<QPushButton>(client, Command3);
    helpyo_ = add<QPushButton>(client, Helpyo);
    command5_ = add<QPushButton>(client, Command5);
    // The exponents are drawn above everything they overlap, just after the x they belong to.
    for (std::size_t i = 0; i < QuestionsPerGame; ++i) {
        nijyo2_[i]->raise();
        sikiyo_[i]->setExponent(nijyo2_[i]);
    }
    label2_->raise();
    label1_->setExponent(label2_, static_cast<int>(QString::fromUtf8(Label1.caption).indexOf('x')));
    nijyo_->raise();
    mondai_->setExponent(nijyo_);
}

void Form1::buildAnswerButtons()
{
    for (int i = 0; i < AnswerSlotCount; ++i) {
        auto* button = new CaptionButton(QString(), frame1_);
        button->setObjectName(QStringLiteral("kotae_%1").arg(i));
        button->setGeometry(answerButtonRect(i));
        // The frame's large bold face does not fit a 25-pixel button.
        button->setFont(uiFont(WindowPointSize));
        kotae_[static_cast<std::size_t>(i)] = button;
    }
}

// The format items show a check mark, not the bullet of an exclusive group, so the window
// keeps exactly one of them checked itself.
void Form1::buildMenus()
{
    QMenu* game = addMenu(menuBar(), M1);
    m1a_ = addItem(game, M1a);
    addItem(game, S1);
    m1c_ = addItem(game, M1c);
    addItem(game, S2);
    m1d_ = addItem(game, M1d);
    QMenu* formats = addMenu(menuBar(), M4);
    for (std::size_t i = 0; i < En.size(); ++i) {
        en_[i] = addItem(formats, En[i]);
        en_[i]->setCheckable(true);
    }
    m5c_ = addItem(addMenu(menuBar(), M5), M5c);
}

// The answers follow the start button, so a player reaches them before the other commands.
void Form1::orderTabs()
{
    QWidget* previous = command1_;
    for (QPushButton* button : kotae_) {
        setTabOrder(previous, button);
        previous = button;
    }
}

void Form1::describeForScreenReaders()
{
    label1_->setAccessibleName(RuleSpoken);
    tokutenyo_->setAccessibleDescription(TotalDescription);
    tokuten_->setAccessibleDescription(CountdownDescription);
}

void Form1::connectEvents()
{
    for (int i = 0; i < AnswerSlotCount; ++i) {
        connect(kotae_[static_cast<std::size_t>(i)], &QPushButton::clicked, this,
                [this, i] { answer(i); });
    }
    for (int i = 0; i < UsedFormatCount; ++i) {
        connect(en_[static_cast<std::size_t>(i)], &QAction::triggered, this,
                [this, i] { changeFormatByMenu(i); });
    }
    timer_.setTickHandler([this] { tick(); });
    connect(command1_, &QPushButton::clicked, this, &Form1::startGame);
    connect(m1a_, &QAction::triggered, this, &Form1::startGame);
    connect(command3_, &QPushButton::clicked, this, &Form1::changeFormatByButton);
    connect(tokutenyo_, &QPushButton::clicked, this, &Form1::openList);
    connect(m1c_, &QAction::triggered, this, &Form1::openList);
    connect(helpyo_, &QPushButton::clicked, this, &Form1::openHelp);
    connect(m5c_, &QAction::triggered, this, &Form1::openHelp);
    connect(command5_, &QPushButton::clicked, this, &Form1::close);
    connect(m1d_, &QAction::triggered, this, &Form1::close);
    game_.setGameEndedHandler([this](const GameEnded& ended) { gameEnded(ended); });
}

void Form1::answer(int button)
{
    game_.answerClicked(button);
    render();
}

void Form1::tick()
{
    game_.tick();
    render();
}

void Form1::startGame()
{
    game_.start();
    render();
}

// The button stops the countdown before its message; the menu below does not.
void Form1::changeFormatByButton()
{
    game_.stopCountdown();
    render();
    changeFormat(run_.CurrentFormat == 0 ? 1 : 0);
}

// A running game keeps counting down while the message is open, and may even end.
void Form1::changeFormatByMenu(int format)
{
    if (format == run_.CurrentFormat) {
        showFormat(run_.CurrentFormat);  // keeps the item checked; the game goes on
        return;
    }
    changeFormat(static_cast<QuestionFormat>(format));
}

void Form1::changeFormat(QuestionFormat format)
{
    run_.CurrentFormat = format;
    showFormat(format);
    messages_.inform(this, FormatMessageTitle, formatMessage(format), [this] { startGame(); });
}

// Exactly one format item is checked.
void Form1::showFormat(QuestionFormat format)
{
    for (std::size_t i = 0; i < en_.size(); ++i) {
        en_[i]->setChecked(static_cast<int>(i) == format);
    }
    command3_->setText(FormatCaptionPrefix + fromUtf8(formatName(format)));
}

void Form1::openList()
{
    run_.FinalScore = 0;
    sideWindows_.showList();
}

void Form1::openHelp()
{
    sideWindows_.showHelp();
}

// Called from inside the game's click or tick handling: the board shows the last row first.
void Form1::gameEnded(const GameEnded& ended)
{
    render();
    // A game that ends under the menu's format message was started before the format changed;
    // its result belongs to the lists of the format it was started in, which the ranking window
    // reads as it opens.
    const QuestionFormat chosen = run_.CurrentFormat;
    run_.CurrentFormat = ended.format;
    sideWindows_.showResult([this, byAnswer = ended.byAnswer] {
        if (byAnswer) {
            messages_.inform(this, RestartTitle, RestartText);
        }
    });
    run_.CurrentFormat = chosen;
}

void Form1::closeEvent(QCloseEvent* event)
{
    game_.stopCountdown();
    sideWindows_.closeAll();
    event->accept();
    QCoreApplication::quit();
}

void Form1::render()
{
    const DisplayState& state = game_.display();
    tokuten_->setCaption(fromUtf8(state.countdownText));
    monbang_->setCaption(fromUtf8(state.questionNumberText));
    mondai_->setCaption(fromUtf8(state.problemText), exponentAfter(state.problemExponentShown));
    setSpokenText(mondai_, state.problemExponentShown);
    nijyo_->setVisible(state.problemExponentShown);
    tokutenyo_->setText(fromUtf8(state.totalText));
    renderRows(state);
    renderAnswerSlots(state);
}

void Form1::renderRows(const DisplayState& state)
{
    for (std::size_t i = 0; i < QuestionsPerGame; ++i) {
        sikiyo_[i]->setCaption(fromUtf8(state.rows[i].text),
                               exponentAfter(state.rows[i].exponentShown));
        setSpokenText(sikiyo_[i], state.rows[i].exponentShown);
        nijyo2_[i]->setVisible(state.rows[i].exponentShown);
    }
}

void Form1::renderAnswerSlots(const DisplayState& state)
{
    for (std::size_t i = 0; i < AnswerSlotCount; ++i) {
        const AnswerSlot& slot = state.slots[i];
        QPushButton* button = kotae_[i];
        button->setText(fromUtf8(slot.caption));
        QFont font = button->font();
        font.setUnderline(slot.underlined);
        button->setFont(font);
        setDescription(button, slot.underlined ? ChosenDescription : QString());
        button->setVisible(slot.visible);
    }
}

}  // namespace qelvo
