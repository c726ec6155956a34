#include "ui/form3.h"

#include "ranking/code_page.h"
#include "ranking/rank_record.h"
#include "shared/texts.h"
#include "ui/control_table.h"
#include "ui/layout.h"
#include "ui/message_boxes.h"

#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QValidator>

#include <functional>
#include <string>
#include <vector>

namespace qelvo {

namespace {

constexpr QRgb WindowGreen = 0xFF80FF80;
constexpr QRgb DarkGreen = 0xFF008000;
constexpr QRgb Red = 0xFFFF0000;
constexpr QRgb Cyan = 0xFF00FFFF;
constexpr QRgb Blue = 0xFF0000FF;
constexpr QRgb DarkBlue = 0xFF0000C0;
constexpr QRgb DarkCyan = 0xFF004040;
constexpr QRgb NameBoxBlue = 0xFF8080FF;

constexpr int ClientWidth = 4080;
constexpr int ClientHeight = 6270;
constexpr int StoredLeft = 195;
constexpr int StoredTop = 1470;
// Rows of a list lie this far apart, reckoned in pixels as the rows are created.
constexpr int RowSpacingPx = 30;

QString toQString(const std::string& utf8)
{
    return QString::fromStdString(utf8);
}

// Accepts only names that the ranking file stores exactly as typed: at most 10 CP932 bytes of
// characters that CP932 holds. An edit that goes past that loses the characters just typed, as
// a length-limited box would, so the name the player sees is the one saved.
class StorableNameValidator : public QValidator {
public:
    using QValidator::QValidator;

    State validate(QString& input, int& pos) const override
    {
        while (!isStorable(input) && pos > 0) {
            const int length = pos >= 2 && input.at(pos - 1).isLowSurrogate() ? 2 : 1;
            input.remove(pos - length, length);
            pos -= length;
        }
        return isStorable(input) ? Acceptable : Invalid;
    }

private:
    static bool isStorable(const QString& name)
    {
        const std::string utf8 = name.toStdString();
        return fromCp932(toCp932(utf8, NameFieldSize)) == utf8;
    }
};

}  // namespace

// The name box also reports the text being composed in the input method, so the placed row can
// show a Japanese name while it is still being converted, not only once it is committed.
class NameBox : public QLineEdit {
public:
    using QLineEdit::QLineEdit;

    std::function<void(const QString&)> onComposing;

protected:
    void inputMethodEvent(QInputMethodEvent* event) override
    {
        QLineEdit::inputMethodEvent(event);
        if (onComposing) {
            onComposing(text().insert(cursorPosition(), event->preeditString()));
        }
    }
};

namespace {

std::unique_ptr<RankFile> openRankFile(const std::optional<std::filesystem::path>& path)
{
    if (!path) {
        return nullptr;
    }
    auto file = std::make_unique<RankFile>(*path);
    return file->open() ? std::move(file) : nullptr;
}

}  // namespace

Form3::Form3(RunValues& run, MessageBoxes& boxes,
             const std::optional<std::filesystem::path>& rankFile, QWidget* parent)
    : QDialog(parent),
      run_(run),
      boxes_(boxes),
      file_(openRankFile(rankFile)),
      placement_(run, table_, file_.get())
{
    setObjectName(QStringLiteral("Form3"));
    setWindowTitle(QStringLiteral("ミルカド(Qelvo)"));
    setFont(uiFont(9));
    setColours(this, QColor::fromRgb(WindowGreen));
    setFixedSize(px(ClientWidth), px(ClientHeight));
    buildControls();
    load();
    placeOnPrimaryScreen(this, StoredLeft, StoredTop);
}

Form3::~Form3() = default;

void Form3::buildControls()
{
    struct Placed {
        QLabel** target;
        LabelRow row;
    };
    QLabel* unnamed = nullptr;  // labels that nothing changes after they are drawn
    const Placed labels[] = {
        {&unnamed, {.name = "Label1", .caption = "成績一覧", .box = {120, 120, 1695, 405},
                    .points = 20.25, .bold = true, .back = DarkGreen, .text = Red,
                    .fitToText = true}},
        {&unnamed, {.name = "Label4", .caption = "式の形", .box = {600, 600, 855, 285},
                    .points = 14.25, .back = WindowGreen, .text = DarkBlue, .fitToText = true}},
        {&enz0_, {.name = "enz0", .caption = "法", .box = {1560, 600, 1695, 255}, .points = 13.5,
                  .back = WindowGreen, .align = Align::Centre}},
        {&jyun_[0], {.name = "jyun_0", .caption = "１", .box = {240, 1200, 372, 372},
                     .points = 15.75, .bold = true, .back = WindowGreen, .align = Align::Centre}},
        {&namae_[0], {.name = "namae_0", .caption = "名前", .box = {960, 1200, 1935, 375},
                      .points = 13.5, .back = WindowGreen}},
        {&jikan_[0], {.name = "jikan_0", .caption = " 0", .box = {3120, 1200, 615, 375},
                      .points = 15.75, .bold = true, .back = WindowGreen, .align = Align::Right}},
        {&unnamed, {.name = "Label3", .caption = "あなたの記録", .box = {120, 3840, 1920, 315},
                    .points = 15.75, .bold = true, .back = Cyan, .text = Blue,
                    .fitToText = true}},
        {&jyun1_[0], {.name = "jyun1_0", .caption = "1", .box = {2400, 3840, 375, 375},
                      .points = 15.75, .bold = true, .back = WindowGreen, .align = Align::Centre}},
        {&jikan1_[0], {.name = "jikan1_0", .caption = " 0", .box = {3120, 3840, 615, 375},
                       .points = 15.75, .bold = true, .back = WindowGreen, .align = Align::Right}},
        {&unnamed, {.name = "Label2", .caption = "今回の記録", .box = {240, 4440, 972, 252},
                    .back = WindowGreen, .text = Red}},
        {&jikan9_, {.name = "jikan9", .caption = "0", .box = {480, 4800, 855, 375},
                    .points = 15.75, .bold = true, .back = WindowGreen, .align = Align::Right}},
        {&label6_, {.name = "Label6", .caption = "　１番です。名前を入力して下さい。",
                    .box = {120, 5400, 3852, 372}, .points = 12, .back = WindowGreen,
                    .text = DarkCyan}},
    };
    for (const Placed& placed : labels) {
        *placed.target = addLabel(this, placed.row);
    }

    addHorizontalLine(this, "Line2", 120, 3600, 3960);
    addHorizontalLine(this, "Line1", 120, 3720, 3960);
    addHorizontalLine(this, "Line3", 120, 5280, 3960);

    text1_ = new NameBox(this);
    text1_->setObjectName(QStringLiteral("Text1"));
    text1_->setGeometry(twipsRect(1320, 5760, 1815, 405));
    text1_->setFont(uiFont(13.5));
    setColours(text1_, QColor::fromRgb(NameBoxBlue));
    // The prompt above it changes with the rank, so it is not the box's name.
    text1_->setAccessibleName(QStringLiteral("名前"));
    text1_->setValidator(new StorableNameValidator(text1_));

    command1_ = addButton(this, {.name = "Command1", .caption = "戻る",
                                 .box = {3240, 5760, 732, 372}, .points = 10.5});
    command2_ = addButton(this, {.name = "Command2", .caption = "初期化",
                                 .box = {3240, 120, 732, 372}});
    // Enter in the name box presses the back button, which stores the name.
    command1_->setDefault(true);
    setTabOrder(text1_, command1_);
    setTabOrder(command1_, command2_);

    connect(text1_, &QLineEdit::textChanged, this, &Form3::showTypedName);
    text1_->onComposing = [this](const QString& text) { showTypedName(text); };
    connect(command1_, &QPushButton::clicked, this, &Form3::back);
    connect(command2_, &QPushButton::clicked, this, &Form3::clearList);
}

void Form3::load()
{
    if (file_) {
        file_->load(table_);
    }
    // The row shows where the result would stand, but without a file the name could not be
    // kept, so none is asked for.
    const bool placed = placement_.evaluateResult();
    const bool prompt = placed && file_ != nullptr;
    label6_->setVisible(prompt);
    text1_->setVisible(prompt);
    label6_->setText(toQString(placement_.promptText()));
    enz0_->setText(QString::fromUtf8(formatName(run_.CurrentFormat)));
    jikan9_->setText(toQString(placement_.thisGameText()));
    createRows();
    restoreReadingOrder();
    fillBestFive();
    fillPersonalBest();
    // A player who reached the best five can type a name at once and press Enter.
    if (prompt) {
        text1_->setFocus();
    } else {
        command1_->setFocus();
    }
}

void Form3::createRows()
{
    for (int i = 1; i < BestFiveSize; ++i) {
        const auto at = static_cast<std::size_t>(i);
        jyun_[at] = copyLabel(jyun_[0], "jyun", i, RowSpacingPx * i);
        namae_[at] = copyLabel(namae_[0], "namae", i, RowSpacingPx * i);
        jikan_[at] = copyLabel(jikan_[0], "jikan", i, RowSpacingPx * i);
    }
    for (int i = 1; i < PersonalBestPlaces; ++i) {
        const auto at = static_cast<std::size_t>(i);
        jyun1_[at] = copyLabel(jyun1_[0], "jyun1", i, RowSpacingPx * i);
        jikan1_[at] = copyLabel(jikan1_[0], "jikan1", i, RowSpacingPx * i);
    }
}

// A screen reader goes through the children in their order, and the rows made at load came
// last. Raising moves a control to the end of that order; nothing overlaps, so the drawing
// stays as it was.
void Form3::restoreReadingOrder()
{
    std::vector<QWidget*> order = {findChild<QWidget*>(QStringLiteral("Label1")), command2_,
                                   findChild<QWidget*>(QStringLiteral("Label4")), enz0_};
    for (std::size_t row = 0; row < jyun_.size(); ++row) {
        order.insert(order.end(), {jyun_[row], namae_[row], jikan_[row]});
    }
    order.insert(order.end(), {findChild<QWidget*>(QStringLiteral("Line2")),
                               findChild<QWidget*>(QStringLiteral("Line1")),
                               findChild<QWidget*>(QStringLiteral("Label3"))});
    for (std::size_t place = 0; place < jyun1_.size(); ++place) {
        order.insert(order.end(), {jyun1_[place], jikan1_[place]});
    }
    order.insert(order.end(), {findChild<QWidget*>(QStringLiteral("Label2")), jikan9_,
                               findChild<QWidget*>(QStringLiteral("Line3")), label6_, text1_,
                               command1_});
    for (QWidget* control : order) {
        control->raise();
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
        const int score =
            listed ? run_.PersonalBest[static_cast<std::size_t>(format)][place] : 0;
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
    placement_.back(text1_->text().toStdString());
    accept();
}

void Form3::clearList()
{
    asking_ = true;
    const bool confirmed = boxes_.confirm(this, QStringLiteral("確認"),
                                          QStringLiteral("成績一覧の名前と時間を消去しますか？"));
    asking_ = false;
    // The window may have been closed while the question was open (a game ended meanwhile and
    // its result now owns the file): then the answer no longer applies.
    if (closed_) {
        if (deleteWhenAnswered_) {
            deleteLater();
        }
        return;
    }
    placement_.clearRequested(confirmed);
    accept();
}

void Form3::done(int result)
{
    closed_ = true;
    if (file_) {
        file_->close();
    }
    // An open question goes with its window.
    for (QDialog* question : findChildren<QDialog*>(Qt::FindDirectChildrenOnly)) {
        question->reject();
    }
    QDialog::done(result);
}

bool Form3::event(QEvent* event)
{
    // Not while the question is open: its box is this window's child and lives on the stack of
    // clearList(), which still has to return through this window.
    if (event->type() == QEvent::DeferredDelete && asking_) {
        deleteWhenAnswered_ = true;
        return true;
    }
    return QDialog::event(event);
}

}  // namespace qelvo
