#include "ui/form1.h"

#include "shared/texts.h"
#include "ui/layout.h"
#include "ui/message_boxes.h"
#include "ui/qt_services.h"
#include "ui/side_windows.h"

#include <QActionGroup>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QMenuBar>
#include <QPushButton>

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
constexpr int NoColour = -1;
const QColor WindowBack(0x00, 0x80, 0x00);

enum class Kind { Label, FittedLabel, Button, Frame };

// One control, or one control array whose elements stand `step` twips below each other.
// Arrays are named name_i; "%1" in an array's caption is the element's number from 1.
struct ControlRow {
    const char* name;
    Kind kind;
    const char* caption;
    int left, top, width, height;  // twips
    double points;                 // 0: the window's own face
    bool bold, italic;
    int back, text;                // 0xRRGGBB or NoColour
    bool raised;                   // an exponent, drawn above the text it belongs to
    int count = 1;
    int step = 0;
};

// clang-format off
const ControlRow ControlTable[] = {
    {"sikiyo",    Kind::Label,       "",                          480,  120, 6495,  375, 15.75, true,  false, 0xFFFF00, NoColour, false, QuestionsPerGame, 360},
    {"bango",     Kind::Label,       "%1",                        120,  120,  255,  375, 20.25, true,  false, 0x000080, 0xFFFFFF, false, QuestionsPerGame, 360},
    {"nijyo2",    Kind::Label,       "2",                         950,  120,  255,  255,  9.75, true,  false, 0xFFFF00, NoColour, true,  QuestionsPerGame, 360},
    {"tokuten",   Kind::Label,       "点",                        120, 2040, 2655, 2415, 120,   true,  false, 0x004000, 0x00FF00, false},
    {"Label1",    Kind::Label,       "  x +(a+b)x+ab=(x+a)(x+b)", 3000, 2040, 5775,  495, 24,    true,  true,  0xC00000, 0x00FF00, false},
    {"Label2",    Kind::Label,       "2",                        3600, 2040,  135,  255, 12,    true,  false, 0xC00000, 0x00FF00, true},
    {"monbang",   Kind::FittedLabel, "番  号",                   3000, 2640, 1215,  435, 21.75, true,  false, 0xFF0000, 0x0000FF, false},
    {"mondai",    Kind::Label,       "問題の表示欄！",           4560, 2640, 4215,  615, 27.75, true,  false, 0x0000FF, 0xFFFFFF, false},
    {"nijyo",     Kind::FittedLabel, "2",                        5160, 2640,  180,  285, 14.25, true,  false, 0x0000FF, 0xFFFFFF, true},
    // A control array of one element, hence its index.
    {"Frame1_0",  Kind::Frame,       "ａ，ｂの値は？",           3000, 3360, 5775, 3615, 20.25, true,  false, 0xFF8000, 0x0000C0, false},
    {"Command1",  Kind::Button,      "スタート",                  120, 4560, 1935,  735, 21.75, true,  false, NoColour, NoColour, false},
    {"tokutenyo", Kind::Button,      "得点",                      120, 5640, 2655, 1335, 48,    false, false, NoColour, NoColour, false},
    {"Command3",  Kind::Button,      "出題形式",                 7080, 1440, 1815,  495, 12,    false, false, NoColour, NoColour, false},
    {"helpyo",    Kind::Button,      "説明",                     7920,  840,  975,  495, 0,     false, false, NoColour, NoColour, false},
    {"Command5",  Kind::Button,      "終了",                     7560,  120, 1335,  615, 18,    true,  false, NoColour, NoColour, false},
};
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

// A menu item, or a separator when its caption is "-".
struct MenuItemRow {
    const char* name;
    const char* caption;
};

struct MenuRow {
    const char* name;
    const char* title;
    std::vector<MenuItemRow> items;
};

const std::vector<MenuRow>& menuTable()
{
    static const std::vector<MenuRow> menus = {
        {"m1", "ゲーム", {{"m1a", "スタート"}, {"s1", "-"}, {"m1c", "一覧"}, {"s2", "-"},
                          {"m1d", "終了"}}},
        {"m4", "出題形式", {{"en_0", FormatNames[0].data()}, {"en_1", FormatNames[1].data()}}},
        {"m5", "ヘルプ", {{"m5c", "説明"}}},
    };
    return menus;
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

QWidget* createControl(const ControlRow& row, QWidget* parent)
{
    const QString caption = QString::fromUtf8(row.caption);
    QWidget* widget = nullptr;
    switch (row.kind) {
    case Kind::Label:
    case Kind::FittedLabel: {
        auto* label = new QLabel(caption, parent);
        // Captions start at the top left, as the layout was drawn.
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        widget = label;
        break;
    }
    case Kind::Button:
        widget = new QPushButton(caption, parent);
        break;
    case Kind::Frame:
        widget = new QGroupBox(caption, parent);
        break;
    }
    widget->setGeometry(twipsRect(row.left, row.top, row.width, row.height));
    if (row.points > 0) {
        widget->setFont(uiFont(row.points, row.bold, row.italic));
    }
    if (row.back != NoColour) {
        setColours(widget, QColor::fromRgb(static_cast<QRgb>(row.back)),
                   row.text == NoColour ? QColor() : QColor::fromRgb(static_cast<QRgb>(row.text)));
    }
    if (row.raised) {
        // An exponent has the background of the text it sits on. Left unpainted, it cannot
        // hide that text's next sign where the face draws blanks narrower than the layout's.
        widget->setAutoFillBackground(false);
    }
    if (row.kind == Kind::FittedLabel) {
        fitToText(static_cast<QLabel*>(widget));
    }
    return widget;
}

std::vector<QWidget*> createRow(const ControlRow& row, QWidget* parent)
{
    if (row.count == 1) {
        QWidget* widget = createControl(row, parent);
        widget->setObjectName(QString::fromUtf8(row.name));
        return {widget};
    }
    std::vector<QWidget*> widgets;
    for (int i = 0; i < row.count; ++i) {
        ControlRow element = row;
        element.top = row.top + row.step * i;
        QWidget* widget = createControl(element, parent);
        widget->setObjectName(QStringLiteral("%1_%2").arg(QString::fromUtf8(row.name)).arg(i));
        auto* label = qobject_cast<QLabel*>(widget);
        if (label != nullptr && label->text().contains(QLatin1String("%1"))) {
            label->setText(label->text().arg(i + 1));
        }
        widgets.push_back(widget);
    }
    return widgets;
}

template <class Widget>
Widget* child(const QObject* parent, const QString& name)
{
    auto* widget = parent->findChild<Widget*>(name);
    Q_ASSERT_X(widget != nullptr, "Form1", qPrintable(name));
    return widget;
}

}  // namespace

Form1::Form1(QuizGame& game, RunValues& run, QtTimer& timer, MessageBoxes& messages,
             SideWindows* sideWindows, QWidget* parent)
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
    setColours(client, WindowBack);
    setCentralWidget(client);
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    buildControls(client);
    buildMenus();
    findControls();
    orderTabs();
    describeForScreenReaders();
    connectEvents();

    game_.initialize();
    setFormat(run_.CurrentFormat);
    render();

    adjustSize();
    placeOnPrimaryScreen(this, StoredLeftTwips, StoredTopTwips);
}

Form1::~Form1()
{
    // The game outlives the window in tests; it must not call back into a destroyed one.
    game_.setGameEndedHandler({});
    game_.stopTimer();
}

void Form1::buildControls(QWidget* client)
{
    std::vector<QWidget*> exponents;
    for (const ControlRow& row : ControlTable) {
        const std::vector<QWidget*> widgets = createRow(row, client);
        if (row.raised) {
            exponents.insert(exponents.end(), widgets.begin(), widgets.end());
        }
    }
    auto* frame = child<QGroupBox>(client, QStringLiteral("Frame1_0"));
    for (int i = 0; i < AnswerSlotCount; ++i) {
        auto* button = new QPushButton(frame);
        button->setObjectName(QStringLiteral("kotae_%1").arg(i));
        button->setGeometry(answerButtonRect(i));
        // The frame's large bold face does not fit a 25-pixel button.
        button->setFont(uiFont(WindowPointSize));
        kotae_[static_cast<std::size_t>(i)] = button;
    }
    for (QWidget* exponent : exponents) {
        exponent->raise();
    }
}

void Form1::buildMenus()
{
    auto* formats = new QActionGroup(this);
    formats->setExclusive(true);
    for (const MenuRow& menuRow : menuTable()) {
        QMenu* menu = menuBar()->addMenu(QString::fromUtf8(menuRow.title));
        menu->setObjectName(QString::fromUtf8(menuRow.name));
        for (const MenuItemRow& item : menuRow.items) {
            const QString caption = QString::fromUtf8(item.caption);
            QAction* action = caption == QLatin1String("-") ? menu->addSeparator()
                                                            : menu->addAction(caption);
            action->setObjectName(QString::fromUtf8(item.name));
        }
    }
    for (int i = 0; i < UsedFormatCount; ++i) {
        QAction* action = child<QAction>(this, QStringLiteral("en_%1").arg(i));
        action->setCheckable(true);
        formats->addAction(action);
        en_[static_cast<std::size_t>(i)] = action;
    }
}

void Form1::findControls()
{
    for (std::size_t i = 0; i < QuestionsPerGame; ++i) {
        sikiyo_[i] = child<QLabel>(this, QStringLiteral("sikiyo_%1").arg(i));
        nijyo2_[i] = child<QLabel>(this, QStringLiteral("nijyo2_%1").arg(i));
    }
    tokuten_ = child<QLabel>(this, QStringLiteral("tokuten"));
    monbang_ = child<QLabel>(this, QStringLiteral("monbang"));
    mondai_ = child<QLabel>(this, QStringLiteral("mondai"));
    nijyo_ = child<QLabel>(this, QStringLiteral("nijyo"));
    Command1_ = child<QPushButton>(this, QStringLiteral("Command1"));
    tokutenyo_ = child<QPushButton>(this, QStringLiteral("tokutenyo"));
    Command3_ = child<QPushButton>(this, QStringLiteral("Command3"));
    helpyo_ = child<QPushButton>(this, QStringLiteral("helpyo"));
    Command5_ = child<QPushButton>(this, QStringLiteral("Command5"));
    m1a_ = child<QAction>(this, QStringLiteral("m1a"));
    m1c_ = child<QAction>(this, QStringLiteral("m1c"));
    m1d_ = child<QAction>(this, QStringLiteral("m1d"));
    m5c_ = child<QAction>(this, QStringLiteral("m5c"));
}

// The answers follow the start button, so a player reaches them before the other commands.
void Form1::orderTabs()
{
    QWidget* previous = Command1_;
    for (QPushButton* button : kotae_) {
        setTabOrder(previous, button);
        previous = button;
    }
}

void Form1::describeForScreenReaders()
{
    child<QLabel>(this, QStringLiteral("Label1"))->setAccessibleName(RuleSpoken);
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
    connect(&timer_.qtTimer(), &QTimer::timeout, this, &Form1::tick);
    connect(Command1_, &QPushButton::clicked, this, &Form1::startGame);
    connect(m1a_, &QAction::triggered, this, &Form1::startGame);
    connect(Command3_, &QPushButton::clicked, this, &Form1::changeFormatByButton);
    connect(tokutenyo_, &QPushButton::clicked, this, &Form1::openList);
    connect(m1c_, &QAction::triggered, this, &Form1::openList);
    connect(helpyo_, &QPushButton::clicked, this, &Form1::openHelp);
    connect(m5c_, &QAction::triggered, this, &Form1::openHelp);
    connect(Command5_, &QPushButton::clicked, this, &Form1::close);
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
    game_.stopTimer();
    render();
    setFormat(run_.CurrentFormat == 0 ? 1 : 0);
    announceFormatAndStart();
}

// A running game keeps counting down while the message is open, and may even end.
void Form1::changeFormatByMenu(int format)
{
    if (format == run_.CurrentFormat) {
        return;  // the exclusive group keeps the item checked; the game goes on
    }
    setFormat(static_cast<QuestionFormat>(format));
    announceFormatAndStart();
}

void Form1::setFormat(QuestionFormat format)
{
    run_.CurrentFormat = format;
    en_[static_cast<std::size_t>(format)]->setChecked(true);
    Command3_->setText(FormatCaptionPrefix + fromUtf8(formatName(format)));
}

void Form1::announceFormatAndStart()
{
    messages_.inform(this, FormatMessageTitle, formatMessage(run_.CurrentFormat));
    startGame();
}

void Form1::openList()
{
    run_.FinalScore = 0;
    if (sideWindows_ != nullptr) {
        sideWindows_->showList();
    }
}

void Form1::openHelp()
{
    if (sideWindows_ != nullptr) {
        sideWindows_->showHelp();
    }
}

// Called from inside the game's click or tick handling: the board shows the last row first.
void Form1::gameEnded(const GameEnded& ended)
{
    render();
    if (sideWindows_ != nullptr) {
        sideWindows_->showResult();
    }
    if (ended.byAnswer) {
        messages_.inform(this, RestartTitle, RestartText);
    }
}

void Form1::closeEvent(QCloseEvent* event)
{
    game_.stopTimer();
    if (sideWindows_ != nullptr) {
        sideWindows_->closeAll();
    }
    event->accept();
    QCoreApplication::quit();
}

void Form1::render()
{
    const DisplayState& state = game_.display();
    tokuten_->setText(fromUtf8(state.countdownText));
    monbang_->setText(fromUtf8(state.questionNumberText));
    fitToText(monbang_);
    mondai_->setText(fromUtf8(state.problemText));
    setSpokenText(mondai_, state.problemExponentShown);
    nijyo_->setVisible(state.problemExponentShown);
    tokutenyo_->setText(fromUtf8(state.totalText));
    renderRows(state);
    renderAnswerSlots(state);
}

void Form1::renderRows(const DisplayState& state)
{
    for (std::size_t i = 0; i < QuestionsPerGame; ++i) {
        sikiyo_[i]->setText(fromUtf8(state.rows[i].text));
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
