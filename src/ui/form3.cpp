// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/form3.h"

#include "shared/texts.h"
#include "ui/control_table.h"
#include "ui/layout.h"
#include "ui/message_boxes.h"
#include "ui/name_box.h"
#include "ui/qt_services.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>

#include <string>

namespace qelvo {

namespace {

constexpr int ClientWidth = 4080;
constexpr int ClientHeight = 6270;
constexpr int StoredLeft = 195;
constexpr int StoredTop = 1470;
constexpr QRgb WindowBack = colours::PaleGreen;
// Rows of a list lie 30 pixels apart.
constexpr int RowStep = 450;

using enum ControlKind;
using namespace colours;

// One control or control array to a row, laid out by hand as in a table.
// clang-format off
// The rows below the first of each list are made as copies of it each time the window loads,
// which is each time it is made.
const ControlRow Label1 = {.name = "Label1", .kind = FittedLabel, .caption = "成績一覧",
                           .box = {120, 120, 1695, 405}, .points = 20.25, .bold = true,
                           .back = DarkGreen, .text = Red};
const ControlRow Command2 = {.name = "Command2", .kind = Button, .caption = "初期化",
                             .box = {3240, 120, 732, 372}};
const ControlRow Label4 = {.name = "Label4", .kind = FittedLabel, .caption = "式の形",
                           .box = {600, 600, 855, 285}, .points = 14.25, .back = WindowBack,
                           .text = DarkBlue};
const ControlRow Enz0 = {.name = "enz0", .caption = "法", .box = {1560, 600, 1695, 255},
                         .points = 13.5, .back = WindowBack, .align = Align::Centre};
const ControlRow Jyun = {.name = "jyun", .caption = "１", .box = {240, 1200, 372, 372},
                         .points = 15.75, .bold = true, .back = WindowBack,
                         .align = Align::Centre, .count = BestFiveSize, .step = RowStep};
const ControlRow Namae = {.name = "namae", .caption = "名前", .box = {960, 1200, 1935, 375},
                          .points = 13.5, .back = WindowBack, .count = BestFiveSize,
                          .step = RowStep};
const ControlRow Jikan = {.name = "jikan", .caption = " 0", .box = {3120, 1200, 615, 375},
                          .points = 15.75, .bold = true, .back = WindowBack,
                          .align = Align::Right, .count = BestFiveSize, .step = RowStep};
const ControlRow Line2 = {.name = "Line2", .kind = Line, .box = {120, 3600, 3840}};
const ControlRow Line1 = {.name = "Line1", .kind = Line, .box = {120, 3720, 3840}};
const ControlRow Label3 = {.name = "Label3", .kind = FittedLabel, .caption = "あなたの記録",
                           .box = {120, 3840, 1920, 315}, .points = 15.75, .bold = true,
                           .back = Cyan, .text = Blue};
const ControlRow Jyun1 = {.name = "jyun1", .caption = "1", .box = {2400, 3840, 375, 375},
                          .points = 15.75, .bold = true, .back = WindowBack,
                          .align = Align::Centre, .count = PersonalBestPlaces, .step = RowStep};
const ControlRow Jikan1 = {.name = "jikan1", .caption = " 0", .box = {3120, 3840, 615, 375},
                           .points = 15.75, .bold = true, .back = WindowBack,
                           .align = Align::Right, .count = PersonalBestPlaces, .step = RowStep};
const ControlRow Label2 = {.name = "Label2", .caption = "今回の記録", .box = {240, 4440, 972, 252},
                           .back = WindowBack, .text = Red};
const ControlRow Jikan9 = {.name = "jikan9", .caption = "0", .box = {480, 4800, 855, 375},
                           .points = 15.75, .bold = true, .back = WindowBack,
                           .align = Align::Right};
const ControlRow Line3 = {.name = "Line3", .kind = Line, .box = {120, 5280, 3840}};
const ControlRow Label6 = {.name = "Label6", .caption = "　１番です。名前を入力して下さい。",
                           .box = {120, 5400, 3852, 372}, .points = 12, .back = WindowBack,
                           .text = DarkCyan};
const ControlRow Text1 = {.name = "Text1", .kind = TextBox, .box = {1320, 5760, 1815, 405},
                          .points = 13.5, .back = LightBlue};
const ControlRow Command1 = {.name = "Command1", .kind = Button, .caption = "戻る",
                             .box = {3240, 5760, 732, 372}, .points = 10.5};

QString toQString(const std::string& utf8)
{
    return QString::fromStdString(utf8);
}

// clang-format on

std::unique_ptr<RankFile> openRankFile(const std::optional<RankFilePlace>& place)
{
    if (!place) {
        return nullptr;
    }
    auto file = std::make_unique<RankFile>(place->file);
    return file->open() ? std::move(file) : nullptr;
}

}  // namespace

Form3::Form3(RunValues& run, MessageBoxes& boxes, const std::optional<RankFilePlace>& rankFile,
             QWidget* parent)
    : QDialog(parent),
      run_(run),
      boxes_(boxes),
      file_(openRankFile(rankFile)),
      placement_(run, table_, file_.get(), rankFile ? rankFile->fallback : std::filesystem::path())
{
    setObjectName(QStringLiteral("Form3"));
    setWindowTitle(SideWindowCaption);
    setFont(uiFont(9));
    setWindowColour(this, QColor::fromRgb(WindowBack));
    setFixedSize(px(ClientWidth), px(ClientHeight));
    buildControls();
    load();
    placeOnPrimaryScreen(this, StoredLeft, StoredTop);
}

Form3::~Form3() = default;

// Built in the order a screen reader goes through the controls, row by row, which is also the
// order of drawing: nothing overlaps.
void Form3::buildControls()
{
    add<QLabel>(this, Label1);
    QLabel* label4 = add<QLabel>(this, Label4);
    enz0_ = add<QLabel>(this, Enz0);
    buildBestFive();
    add<QFrame>(this, Line2);
    add<QFrame>(this, Line1);
    add<QLabel>(this, Label3);
    buildPersonalBest();
    add<QLabel>(this, Label2);
    jikan9_ = add<QLabel>(this, Jikan9);
    add<QFrame>(this, Line3);
    label6_ = add<QLabel>(this, Label6);
    buildNameEntry();
    // Made last so that the keys reach it last, but read beside the list's title.
    command2_ = add<QPushButton>(this, Command2);
    command2_->stackUnder(label4);
    setTabOrder(text1_, command1_);
    setTabOrder(command1_, command2_);
    connect(command2_, &QPushButton::clicked, this, &Form3::clearList);
}

void Form3::buildBestFive()
{
    for (int row = 0; row < BestFiveSize; ++row) {
        const auto at = static_cast<std::size_t>(row);
        jyun_[at] = addElement<QLabel>(this, Jyun, row);
        namae_[at] = addElement<QLabel>(this, Namae, row);
        jikan_[at] = addElement<QLabel>(this, Jikan, row);
    }
}

void Form3::buildPersonalBest()
{
    for (int place = 0; place < PersonalBestPlaces; ++place) {
        const auto at = static_cast<std::size_t>(place);
        jyun1_[at] = addElement<QLabel>(this, Jyun1, place);
        jikan1_[at] = addElement<QLabel>(this, Jikan1, place);
    }
}

void Form3::buildNameEntry()
{
    text1_ = addTextBox<NameBox>(this, Text1);
    // The prompt above it changes with the rank, so it is not the box's name.
    text1_->setAccessibleName(QStringLiteral("名前"));
    command1_ = add<QPushButton>(this, Command1);
    // Enter in the name box presses the back button, which stores the name.
    command1_->setDefault(true);

    connect(text1_, &QLineEdit::textChanged, this, &Form3::showTypedName);
    text1_->onComposing = [this](const QString& text) { showTypedName(text); };
    text1_->onRefused = [] { programBell().beep(); };
    connect(command1_, &QPushButton::clicked, this, &Form3::back);
}

void Form3::load()
{
    if (file_) {
        file_->load(table_);
    }
    const bool placed = placement_.evaluateResult();
    const bool prompt = placement_.asksForName();
    label6_->setVisible(placed);
    text1_->setVisible(prompt);
    label6_->setText(toQString(placement_.promptText()));
    enz0_->setText(QString::fromUtf8(formatName(run_.CurrentFormat)));
    jikan9_->setText(toQString(placement_.thisGameText()));
    fillBestFive();
    fillPersonalBest();
    // A player who reached the best five can type a name at once and press Enter.
    if (prompt) {
        text1_->setFocus();
    } else {
        command1_->setFocus();
    }
}

void Form3::fillBestFive()
{
    const std::optional<int> first = bestFiveFirstSlot(run_.CurrentFormat);
    for (std::size_t row = 0; row < jyun_.size(); ++row) {
        const int rank = static_cast<int>(row) + 1;
        jyun_[row]->setText(toQString(NumberText(rank)));
        const RankEntry entry =
            first ? table_[static_cast<std::size_t>(*first) + row] : RankEntry{};
        namae_[row]->setText(toQString(entry.name));
        jikan_[row]->setText(toQString(PlainNumber(entry.score)));
    }
}

void Form3::fillPersonalBest()
{
    const int format = run_.CurrentFormat;
    const bool listed = format >= 0 && format < PersonalBestFormats;
    for (std::size_t place = 0; place < jikan1_.size(); ++place) {
        // The first place keeps its drawn "1"; the created ones are numbered like the ranks.
        if (place > 0) {
            jyun1_[place]->setText(toQString(NumberText(static_cast<int>(place) + 1)));
        }
        const int score = listed ? run_.PersonalBest[static_cast<std::size_t>(format)][place] : 0;
        jikan1_[place]->setText(toQString(PlainNumber(score)));
    }
}

void Form3::showTypedName(const QString& text)
{
    if (const std::optional<NameRow> row = placement_.nameTyped(text.toStdString())) {
        namae_[static_cast<std::size_t>(row->row)]->setText(toQString(row->name));
    }
}

void Form3::back()
{
    if (placement_.back(text1_->text().toStdString()) == SaveOutcome::Failed) {
        boxes_.inform(this, QStringLiteral("成績一覧"),
                      QStringLiteral("成績一覧を保存できませんでした。\n"
                                     "今回の名前と時間は記録されていません。"),
                      [this] { accept(); });
        return;
    }
    accept();
}

// The list may close while its question is open (a game ended meanwhile and its result now
// owns the file): the question goes with it, and its answer no longer applies.
void Form3::clearList()
{
    boxes_.confirm(this, QStringLiteral("確認"),
                   QStringLiteral("成績一覧の名前と時間を消去しますか？"), [this](bool confirmed) {
                       placement_.clearRequested(confirmed);
                       accept();
                   });
}

void Form3::done(int result)
{
    if (file_) {
        file_->close();
    }
    QDialog::done(result);
    // An open question goes with its window, after the window has closed, so that its answer
    // finds the window closed.
    for (QDialog* question : findChildren<QDialog*>(Qt::FindDirectChildrenOnly)) {
        if (question->isVisible()) {
            question->reject();
        }
    }
}

}  // namespace qelvo
