// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The captions as a player sees them, measured from the drawn pixels: no caption is cut at its
// control's edges, every exponent stands just after its x without touching another glyph, and
// bold captions are bold at every size. Each window is drawn in the states that put the longest
// texts on it. The same tests run at Qt's scale factors 1.5 and 2 (see CMakeLists.txt).
//
// A caption's ink is what drawing it changes: the control (or the window) is grabbed with its
// caption and again with the caption cleared, and the pixels that differ are its ink. Nothing
// here asks the windows where they meant to put a glyph.

#include "game/quiz_game.h"
#include "ranking/code_page.h"
#include "support/fake_message_boxes.h"
#include "support/fake_side_windows.h"
#include "support/forms_support.h"
#include "support/game_rig.h"
#include "support/ranking_support.h"
#include "support/widgets.h"
#include "ui/help_window.h"
#include "ui/main_window.h"
#include "ui/qt_services.h"
#include "ui/ranking_window.h"

#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QAction>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace qelvo::test {
namespace {

// A pixel is ink when drawing the caption changed one of its channels by more than this.
constexpr int InkThreshold = 48;

struct Ink {
    QImage strength;    // per pixel, the largest change of a channel (grayscale)
    QRect box;          // the pixels above the threshold, in the grabbed image's pixels
    qint64 amount = 0;  // the sum of all changes: how much ink there is
};

QImage grabbed(QWidget* widget)
{
    return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

Ink difference(const QImage& with, const QImage& without)
{
    Ink ink;
    ink.strength = QImage(with.size(), QImage::Format_Grayscale8);
    ink.strength.fill(0);
    int left = with.width(), top = with.height(), right = -1, bottom = -1;
    for (int y = 0; y < with.height(); ++y) {
        const auto* a = reinterpret_cast<const QRgb*>(with.constScanLine(y));
        const auto* b = reinterpret_cast<const QRgb*>(without.constScanLine(y));
        uchar* out = ink.strength.scanLine(y);
        for (int x = 0; x < with.width(); ++x) {
            const int change =
                std::max({std::abs(qRed(a[x]) - qRed(b[x])), std::abs(qGreen(a[x]) - qGreen(b[x])),
                          std::abs(qBlue(a[x]) - qBlue(b[x]))});
            out[x] = static_cast<uchar>(change);
            ink.amount += change;
            if (change > InkThreshold) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    if (right >= 0) {
        ink.box = QRect(QPoint(left, top), QPoint(right, bottom));
    }
    return ink;
}

bool isInk(const Ink& ink, int x, int y)
{
    return ink.strength.valid(x, y) && ink.strength.constScanLine(y)[x] > InkThreshold;
}

QString captionOf(const QWidget* widget)
{
    if (const auto* label = qobject_cast<const QLabel*>(widget)) {
        return label->text();
    }
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
        return button->text();
    }
    return {};
}

// Sets the text as it stands, through the widget's own setter, so nothing is refitted or moved.
void setRawCaption(QWidget* widget, const QString& text)
{
    if (auto* label = qobject_cast<QLabel*>(widget)) {
        label->setText(text);
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        button->setText(text);
    }
}

// The ink of `control`'s caption as `canvas` (the control or a window holding it) shows it.
Ink inkOf(QWidget* control, QWidget* canvas)
{
    const QString caption = captionOf(control);
    const QImage with = grabbed(canvas);
    setRawCaption(control, QString());
    const QImage without = grabbed(canvas);
    setRawCaption(control, caption);
    return difference(with, without);
}

// Every caption shown on a window, labels and buttons alike, whole inside its control: its ink
// stays off the control's outermost pixels, where a caption cut by the edge would end.
void expectCaptionsInside(QWidget& window)
{
    std::vector<QWidget*> controls;
    for (QLabel* label : window.findChildren<QLabel*>()) {
        controls.push_back(label);
    }
    for (QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
        controls.push_back(button);
    }
    for (QWidget* control : controls) {
        if (!control->isVisibleTo(&window) || captionOf(control).trimmed().isEmpty()) {
            continue;
        }
        const Ink ink = inkOf(control, control);
        const QSize size = ink.strength.size();
        SCOPED_TRACE(control->objectName().toStdString() + " \"" +
                     captionOf(control).toStdString() + "\"");
        ASSERT_FALSE(ink.box.isEmpty()) << "the caption leaves no ink";
        EXPECT_GE(ink.box.left(), 1);
        EXPECT_GE(ink.box.top(), 1);
        EXPECT_LE(ink.box.right(), size.width() - 2) << "of " << size.width() << " pixels";
        EXPECT_LE(ink.box.bottom(), size.height() - 2) << "of " << size.height() << " pixels";
    }
}

// The ink of one character drawn alone in `font`, at the window's scale: what the x looks like.
QSize referenceInkSize(const QFont& font, const QString& character, qreal ratio)
{
    const QFontMetricsF metrics(font);
    const int side = static_cast<int>(metrics.height() * 2);
    const QSize logical(side, side);
    QImage blank(logical * ratio, QImage::Format_RGB32);
    blank.setDevicePixelRatio(ratio);
    blank.fill(Qt::white);
    QImage drawn = blank;
    QPainter painter(&drawn);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QPointF(metrics.height() / 2, metrics.ascent() + metrics.height() / 2),
                     character);
    painter.end();
    return difference(drawn, blank).box.size();
}

struct InkRun {
    int left = 0, right = -1, top = 0, bottom = -1;
    int width() const { return right - left + 1; }
    int height() const { return bottom - top + 1; }
};

// The columns of `ink` inside `band` that hold ink, in runs of adjoining columns.
std::vector<InkRun> columnRuns(const Ink& ink, const QRect& band)
{
    std::vector<InkRun> runs;
    std::optional<InkRun> open;
    for (int x = band.left(); x <= band.right() + 1; ++x) {
        int top = band.bottom() + 1, bottom = band.top() - 1;
        for (int y = band.top(); x <= band.right() && y <= band.bottom(); ++y) {
            if (isInk(ink, x, y)) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
        if (bottom >= top) {
            if (!open) {
                open = InkRun{x, x, top, bottom};
            }
            open->right = x;
            open->top = std::min(open->top, top);
            open->bottom = std::max(open->bottom, bottom);
        } else if (open) {
            runs.push_back(*open);
            open.reset();
        }
    }
    return runs;
}

// `exponent` stands on `base`: its ink starts 0 to 3 pixels after the right edge of the ink of
// the x it belongs to, and shares no pixel with any glyph of base. The x is found in the
// drawing: the run of ink nearest to the left of the exponent, which must be shaped like the
// face's x (and, where `xComesFirst`, be the first glyph of base's line).
void expectExponentOnItsX(QLabel* base, QLabel* exponent, bool xComesFirst)
{
    SCOPED_TRACE(base->objectName().toStdString() + " \"" + base->text().toStdString() + "\"");
    ASSERT_TRUE(exponent->isVisible());
    QWidget* canvas = base->parentWidget();
    const qreal ratio = canvas->devicePixelRatioF();
    const QString baseText = base->text();
    const QString exponentText = exponent->text();

    const QImage all = grabbed(canvas);
    setRawCaption(exponent, QString());
    const QImage baseOnly = grabbed(canvas);
    setRawCaption(base, QString());
    const QImage neither = grabbed(canvas);
    setRawCaption(base, baseText);
    setRawCaption(exponent, exponentText);
    const Ink exponentInk = difference(all, baseOnly);
    const Ink baseInk = difference(baseOnly, neither);
    ASSERT_FALSE(exponentInk.box.isEmpty()) << "the exponent leaves no ink";

    // The band of base's lines that the exponent stands on, in the canvas's pixels.
    const QRect exponentRect = exponent->geometry();
    const QRect baseRect(QPointF(base->geometry().topLeft() * ratio).toPoint(),
                         QSizeF(base->size() * ratio).toSize());
    // The exponent's top down to one em of base's face below it: the line it stands on.
    const QRect band =
        QRect(baseRect.left(), static_cast<int>(exponentRect.top() * ratio), baseRect.width(),
              static_cast<int>(QFontInfo(base->font()).pixelSize() * ratio))
            .intersected(baseRect);
    const std::vector<InkRun> runs = columnRuns(baseInk, band);
    const auto after = std::find_if(runs.begin(), runs.end(), [&](const InkRun& run) {
        return run.right >= exponentInk.box.left();
    });
    ASSERT_NE(after, runs.begin()) << "no glyph of base stands left of the exponent";
    const InkRun& letter = *std::prev(after);
    if (xComesFirst) {
        EXPECT_EQ(std::prev(after), runs.begin()) << "the exponent is not after the first glyph";
    }

    const qsizetype full = baseText.indexOf(QStringLiteral("ｘ"));
    const qsizetype half = baseText.indexOf(QLatin1Char('x'));
    const QString x =
        (full >= 0 && (half < 0 || full < half)) ? QStringLiteral("ｘ") : QStringLiteral("x");
    // The x in regular weight: a bold one is up to a 12th of an em larger, a narrowed one
    // narrower; the glyphs around an x differ from it far more (digits are half as tall again).
    QFont regular = base->font();
    regular.setBold(false);
    const QSize reference = referenceInkSize(regular, x, ratio);
    const qreal bolder = QFontInfo(regular).pixelSize() / 12.0 + 1;
    EXPECT_GE(letter.height(), reference.height() - ratio) << "not shaped like an x";
    EXPECT_LE(letter.height(), reference.height() + bolder * ratio) << "not shaped like an x";
    EXPECT_GE(letter.width(), reference.width() * 0.6 - ratio) << "not shaped like an x";
    EXPECT_LE(letter.width(), reference.width() + bolder * ratio) << "not shaped like an x";

    const qreal gap = (exponentInk.box.left() - letter.right - 1) / ratio;
    EXPECT_GE(gap, 0) << "the exponent touches its x";
    EXPECT_LE(gap, 3) << "the exponent stands away from its x";

    int shared = 0;
    for (int y = exponentInk.box.top(); y <= exponentInk.box.bottom(); ++y) {
        for (int xPixel = exponentInk.box.left(); xPixel <= exponentInk.box.right(); ++xPixel) {
            shared += isInk(exponentInk, xPixel, y) && isInk(baseInk, xPixel, y) ? 1 : 0;
        }
    }
    EXPECT_EQ(shared, 0) << "the exponent is drawn over another glyph";
}

// Whether `ink` holds an underline: a row in its lower half whose ink runs unbroken across
// nearly the whole caption. No glyph of an answer (digits and a minus) reaches that far alone.
bool hasUnderline(const Ink& ink)
{
    const QRect& box = ink.box;
    for (int y = box.center().y(); y <= box.bottom(); ++y) {
        int run = 0;
        for (int x = box.left(); x <= box.right(); ++x) {
            run = isInk(ink, x, y) ? run + 1 : 0;
            if (run >= box.width() * 9 / 10) {
                return true;
            }
        }
    }
    return false;
}

// How much more ink `control`'s caption has than the same caption in regular weight.
double boldInkRatio(QWidget* control)
{
    const qint64 drawn = inkOf(control, control).amount;
    const QFont font = control->font();
    QFont regular = font;
    regular.setBold(false);
    control->setFont(regular);
    const qint64 asRegular = inkOf(control, control).amount;
    control->setFont(font);
    return asRegular > 0 ? static_cast<double>(drawn) / static_cast<double>(asRegular) : 0;
}

// ---- the main window ----

class MainWindowTypography : public testing::Test, protected GameRig {
protected:
    void open()
    {
        form = std::make_unique<MainWindow>(game, timer, messages, sideWindows);
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }

    QLabel* label(const QString& name) const { return named<QLabel>(*form, name); }

    void start() { named<QPushButton>(*form, QStringLiteral("Command1"))->click(); }
    // A game of `format`: the format item's message (answered at once) starts it.
    void startIn(QuestionFormat format)
    {
        if (format == 0) {
            start();
            return;
        }
        form->findChild<QAction*>(QStringLiteral("en_%1").arg(format))->trigger();
    }

    void clickAnswer(const QString& caption)
    {
        QPushButton* button = shownAnswerButton(*form, caption);
        ASSERT_NE(button, nullptr) << "no answer button shows " << caption.toStdString();
        QTest::mouseClick(button, Qt::LeftButton);
    }

    int shownAnswers() const
    {
        int shown = 0;
        for (int i = 0; i < AnswerSlotCount; ++i) {
            shown += named<QPushButton>(*form, QStringLiteral("kotae_%1").arg(i))->isVisible();
        }
        return shown;
    }

    void expectRuleExponent()
    {
        expectExponentOnItsX(label(QStringLiteral("Label1")), label(QStringLiteral("Label2")),
                             true);
    }

    FakeSideWindows sideWindows{log};
    std::unique_ptr<MainWindow> form;
};

TEST_F(MainWindowTypography, AtStart)
{
    open();
    expectCaptionsInside(*form);
    expectRuleExponent();
}

TEST_F(MainWindowTypography, QuestionOfEachFormatWithTwentyFourAnswers)
{
    // 72 has six divisor pairs: all 24 answer buttons show.
    const struct {
        QuestionFormat format;
        int first, second;
    } questions[] = {{0, -8, -9}, {1, 8, -9}, {0, 9, -8}};
    for (const auto& question : questions) {
        SCOPED_TRACE(std::to_string(question.format) + ": " + std::to_string(question.first) +
                     ", " + std::to_string(question.second));
        random.addQuestion(question.format, question.first, question.second);
        open();
        startIn(question.format);
        ASSERT_EQ(shownAnswers(), AnswerSlotCount);
        expectCaptionsInside(*form);
        expectExponentOnItsX(label(QStringLiteral("mondai")), label(QStringLiteral("nijyo")), true);
        expectRuleExponent();
        form.reset();
    }
}

TEST_F(MainWindowTypography, FinishedGameWithTheLongestResultLines)
{
    open();
    for (int i = 0; i < QuestionsPerGame; ++i) {
        random.addQuestion(0, -8, -9);
    }
    start();
    for (int i = 0; i < QuestionsPerGame; ++i) {
        // The widest answers, both wrong: "(x - 72)(x - 36)" and a cross.
        clickAnswer(QStringLiteral("-72"));
        clickAnswer(QStringLiteral("-36"));
    }
    ASSERT_TRUE(
        label(QStringLiteral("sikiyo_4"))->text().contains(QStringLiteral("(x - 72)(x - 36)")));
    // "10" of the next question never shows after the last; the countdown's widest text is
    // checked in the question states.
    expectCaptionsInside(*form);
    for (int i = 0; i < QuestionsPerGame; ++i) {
        expectExponentOnItsX(label(QStringLiteral("sikiyo_%1").arg(i)),
                             label(QStringLiteral("nijyo2_%1").arg(i)), true);
    }
    expectRuleExponent();
}

TEST_F(MainWindowTypography, BoldCaptionsHaveVisiblyMoreInkThanRegular)
{
    random.addQuestion(0, -8, -9);
    open();
    start();
    ASSERT_EQ(label(QStringLiteral("tokuten"))->text(), QStringLiteral("10"));
    for (const char* name :
         {"tokuten", "Label1", "Label2", "mondai", "monbang", "bango_0", "Command1", "Command5"}) {
        SCOPED_TRACE(name);
        EXPECT_GE(boldInkRatio(named<QWidget>(*form, QString::fromUtf8(name))), 1.3);
    }
    // The countdown's other caption, 120 points as well.
    label(QStringLiteral("tokuten"))->setText(QStringLiteral("点"));
    EXPECT_GE(boldInkRatio(label(QStringLiteral("tokuten"))), 1.3) << "点";
}

// The answer chosen first is underlined until the second is chosen; no other answer is.
TEST_F(MainWindowTypography, OnlyTheChosenAnswerIsUnderlined)
{
    random.addQuestion(0, -4, 1);
    open();
    start();
    clickAnswer(QStringLiteral("-4"));
    int checked = 0;
    for (int i = 0; i < AnswerSlotCount; ++i) {
        auto* button = named<QPushButton>(*form, QStringLiteral("kotae_%1").arg(i));
        const QString caption = button->text().trimmed();
        // A single digit could hold a row as wide as itself.
        if (!button->isVisible() || caption.size() < 2) {
            continue;
        }
        SCOPED_TRACE(caption.toStdString());
        const Ink ink = inkOf(button, button);
        ASSERT_FALSE(ink.box.isEmpty());
        EXPECT_EQ(hasUnderline(ink), caption == QStringLiteral("-4"));
        ++checked;
    }
    EXPECT_GE(checked, 3);
}

// ---- the ranking and help windows ----

// Ten bytes of CP932: five of the widest full-width letters.
const std::string WideName = toCp932("ＷＷＷＷＷ", 10);

TEST(SideWindowTypography, RankingWindowWithWideNamesAndAPlacedResult)
{
    TempRankFile file;
    QByteArray records;
    for (const std::int16_t score : {std::int16_t{46}, std::int16_t{38}, std::int16_t{21},
                                     std::int16_t{12}, std::int16_t{5}}) {
        records += rankRecord(WideName, score);
    }
    file.write(records);
    RunValues run;
    run.PersonalBest[0] = {27, 19, 8};
    CallLog log;
    FakeMessageBoxes boxes{log};
    RankFileJobs jobs;
    CountingBeeper bell;
    const auto opened =
        openRankingWindow(run, RankingView{0, 27, false}, boxes, file.path(), jobs, bell);
    RankingWindow& form = *opened;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    ASSERT_EQ(named<QLabel>(form, "namae_0")->text(), QStringLiteral("ＷＷＷＷＷ"));
    ASSERT_EQ(named<QLabel>(form, "namae_2")->text(), QStringLiteral("ここです！"));
    expectCaptionsInside(form);

    for (const char* name : {"Label1", "Label3", "jyun_0", "jikan_0", "jikan9"}) {
        SCOPED_TRACE(name);
        EXPECT_GE(boldInkRatio(named<QWidget>(form, QString::fromUtf8(name))), 1.3);
    }
    form.reject();
}

TEST(SideWindowTypography, HelpWindow)
{
    HelpWindow form(nullptr);
    form.showHelp();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    expectCaptionsInside(form);
    expectExponentOnItsX(named<QLabel>(form, "Label3"), named<QLabel>(form, "Label7"), false);
    EXPECT_GE(boldInkRatio(named<QWidget>(form, "Label2")), 1.3);
}

// Regular captions stay regular: drawn with as much ink as Qt's own label draws them.
TEST(SideWindowTypography, RegularCaptionsKeepTheirWeight)
{
    HelpWindow form(nullptr);
    form.showHelp();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    for (const char* name : {"Label3", "Label7"}) {
        SCOPED_TRACE(name);
        QLabel* fitted = named<QLabel>(form, QString::fromUtf8(name));
        QLabel plain(fitted->text(), &form);
        plain.setFont(fitted->font());
        plain.setWordWrap(fitted->wordWrap());
        plain.setGeometry(fitted->geometry());
        plain.setPalette(fitted->palette());
        plain.setAutoFillBackground(true);
        const double ratio = static_cast<double>(inkOf(fitted, fitted).amount) /
                             static_cast<double>(inkOf(&plain, &plain).amount);
        EXPECT_NEAR(ratio, 1.0, 0.12);
    }
}

}  // namespace
}  // namespace qelvo::test
