// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The ranking window on its own: its controls as drawn, the rows it builds, the name entry and
// the three ways of closing it, over a ranking file in a temporary folder.

#include "fakes/game_services.h"
#include "support/call_log.h"
#include "support/fake_message_boxes.h"
#include "support/forms_support.h"
#include "support/pixels.h"
#include "support/ranking_support.h"
#include "support/widgets.h"
#include "ui/message_boxes.h"
#include "ui/ranking_window.h"

#include <gmock/gmock.h>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <QApplication>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <cmath>
#include <memory>
#include <optional>
#include <vector>

namespace qelvo::test {
namespace {

using testing::ElementsAre;

// The face the windows were drawn with is not installed here; its metric twin stands in.
const QString FaceFamily = QStringLiteral("IPAPGothic");
// Expected wording for a result placed third, compared whole, so the blank before the digit is
// part of what is checked.
const QString Prompt3 = QStringLiteral(" 3番です。名前を入力して下さい。");

// CP932 bytes of a few names, written out by hand.
constexpr std::string_view Yamada = "\x8E\x52\x93\x63";                              // 山田
// Five characters of two bytes each fill the 10-byte name field exactly, so a record built from
// this carries no padding blanks.
constexpr std::string_view YamadaTaro = "\x82\xe2\x82\xdc\x82\xbe\x82\xbd\x82\xeb";  // やまだたろ

// Opens ranking windows over one temporary file and one set of run values. A test may open several
// windows in turn: each later one sees what earlier ones left in the file and in the personal
// list, unless the test resets them.
class RankingWindowTest : public testing::Test {
protected:
    // A score of 0 opens the window as a plain list: the view's last field becomes true and no
    // result is placed. Any other score stands for a game just finished, so open(20) offers a name
    // entry if 20 ranks among the five.
    std::unique_ptr<RankingWindow> open(std::int16_t finalScore, QuestionFormat format = 0)
    {
        const RankingView view{format, finalScore, finalScore == 0};
        // Stays empty when rankPath is empty, which opens the window with no ranking file at all.
        // That differs from a path whose folder is missing, and one test covers both.
        std::optional<RankFilePlace> place;
        if (rankPath) {
            place = RankFilePlace(*rankPath);
        }
        return openRankingWindow(run, view, boxes, place, jobs, bell);
    }

    // Looks for a label first and falls back to a button, so callers can read either kind by
    // object name alone.
    static QString text(const RankingWindow& form, const QString& name)
    {
        if (const auto* label = form.findChild<QLabel*>(name)) {
            return label->text();
        }
        return named<QAbstractButton>(form, name)->text();
    }

    // Reads a family of numbered labels from the top down: base "jikan" with count 5 gives the
    // texts of jikan_0 to jikan_4.
    static QStringList column(const RankingWindow& form, const char* base, int count)
    {
        QStringList texts;
        for (int i = 0; i < count; ++i) {
            texts << text(form, QStringLiteral("%1_%2").arg(base).arg(i));
        }
        return texts;
    }

    static QLineEdit* nameBox(const RankingWindow& form) { return named<QLineEdit>(form, "Text1"); }

    // Sends one input method event: `preedit` is the text still being composed, `commit` the text
    // to insert. Both empty ends a composition without inserting anything. sendEvent delivers at
    // once, so callers can check the result on the next line.
    static void compose(QWidget* box, const QString& preedit, const QString& commit = {})
    {
        QInputMethodEvent event(preedit, {});
        event.setCommitString(commit);
        QApplication::sendEvent(box, &event);
    }

    // Let the save or clear that the last event started end, and its answer close the window.
    void settle() { test::settle(jobs); }

    // Every window opened here is handed this object, and settle() waits on it. Declared first, it
    // is destroyed after all the other members.
    RankFileJobs jobs;
    // Outlives the single window: a finished game's score entered in PersonalBest is still there
    // for the next window of the same test.
    RunValues run;
    CountingBeeper bell;
    CallLog log;
    FakeMessageBoxes boxes{log};
    TempRankFile file;
    // The file that open() uses. A test may point it elsewhere or reset it before opening. It is
    // initialised from `file`, so it has to be declared after it.
    std::optional<std::filesystem::path> rankPath = file.path();
};

// ---- the window as drawn ----

struct ExpectedControl {
    QString name;
    int left, top, width, height;  // twips; a width of 0: sized to its text
    double points;
    bool bold;
    QString back, text;  // empty: not set
    // Compared for labels only; for the line edit and the buttons the value is not looked at.
    Qt::Alignment align;
};

// Builds the whole table: ten single controls, five rows of three for the best list and three rows
// of two for the personal list, 31 in all.
std::vector<ExpectedControl> expectedControls()
{
    const Qt::Alignment left = Qt::AlignLeft, centre = Qt::AlignHCenter, right = Qt::AlignRight;
    std::vector<ExpectedControl> rows = {
        {"Label1", 120, 120, 0, 0, 20.25, true, "#008000", "#ff0000", left},
        {"Label4", 600, 600, 0, 0, 14.25, false, "#80ff80", "#0000c0", left},
        {"enz0", 1560, 600, 1695, 255, 13.5, false, "#80ff80", "", centre},
        {"Label3", 120, 3840, 0, 0, 15.75, true, "#00ffff", "#0000ff", left},
        {"Label2", 240, 4440, 972, 252, 9, false, "#80ff80", "#ff0000", left},
        {"jikan9", 480, 4800, 855, 375, 15.75, true, "#80ff80", "", right},
        {"Label6", 120, 5400, 3852, 372, 12, false, "#80ff80", "#004040", left},
        {"Text1", 1320, 5760, 1815, 405, 13.5, false, "#8080ff", "", left},
        {"Command1", 3240, 5760, 732, 372, 10.5, false, "", "", {}},
        {"Command2", 3240, 120, 732, 372, 9, false, "", "", {}},
    };
    // The best five at tops 1200, 1650, ... 3000 and the personal three at 3840, 4290, 4740.
    for (int i = 0; i < 5; ++i) {
        const int top = 1200 + 450 * i;
        rows.push_back({QStringLiteral("jyun_%1").arg(i), 240, top, 372, 372, 15.75, true,
                        "#80ff80", "", centre});
        rows.push_back({QStringLiteral("namae_%1").arg(i), 960, top, 1935, 375, 13.5, false,
                        "#80ff80", "", left});
        rows.push_back({QStringLiteral("jikan_%1").arg(i), 3120, top, 615, 375, 15.75, true,
                        "#80ff80", "", right});
    }
    for (int i = 0; i < 3; ++i) {
        const int top = 3840 + 450 * i;
        rows.push_back({QStringLiteral("jyun1_%1").arg(i), 2400, top, 375, 375, 15.75, true,
                        "#80ff80", "", centre});
        rows.push_back({QStringLiteral("jikan1_%1").arg(i), 3120, top, 615, 375, 15.75, true,
                        "#80ff80", "", right});
    }
    return rows;
}

TEST_F(RankingWindowTest, EveryControlHasItsDrawnPlaceFontColoursAndAlignment)
{
    // A placed result is needed here: the prompt Label6 and the name box Text1 are hidden when the
    // window only shows the list, and every control in the table must be visible.
    const auto form = open(20);
    for (const ExpectedControl& expected : expectedControls()) {
        SCOPED_TRACE(expected.name.toStdString());
        const QWidget* widget = named<QWidget>(*form, expected.name);
        EXPECT_TRUE(widget->isVisible());
        EXPECT_EQ(widget->pos(), QPoint(pixels(expected.left), pixels(expected.top)));
        if (expected.width > 0) {
            EXPECT_EQ(widget->size(), QSize(pixels(expected.width), pixels(expected.height)));
        } else {
            // Such a control must be exactly as large as its font and text ask for, so no fixed
            // numbers are held against it.
            EXPECT_EQ(widget->size(), widget->sizeHint()) << "sized to its text";
        }
        EXPECT_EQ(widget->font().family(), FaceFamily);
        EXPECT_EQ(widget->font().pointSizeF(), expected.points);
        EXPECT_EQ(widget->font().bold(), expected.bold);
        // Without automatic filling, a background colour set in the palette would not be painted,
        // so the flag is checked along with the colour.
        if (!expected.back.isEmpty()) {
            EXPECT_TRUE(widget->autoFillBackground());
            // The colour is read through the widget's own role, so the check holds whichever
            // palette entry the widget paints with.
            EXPECT_EQ(widget->palette().color(widget->backgroundRole()).name(), expected.back);
        }
        if (!expected.text.isEmpty()) {
            EXPECT_EQ(widget->palette().color(widget->foregroundRole()).name(), expected.text);
        }
        if (const auto* label = qobject_cast<const QLabel*>(widget)) {
            // The mask drops the vertical bits, which the table does not describe.
            EXPECT_EQ(label->alignment() & Qt::AlignHorizontal_Mask, expected.align);
        }
    }
}

TEST_F(RankingWindowTest, WindowCaptionColourSizePlaceLinesAndTabOrder)
{
    const auto form = open(0);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("ミルカド(Qelvo)"));
    EXPECT_EQ(form->palette().color(QPalette::Window).name(), "#80ff80");
    EXPECT_EQ(form->size(), QSize(pixels(4080), pixels(6270)));
    EXPECT_EQ(form->pos(), QPoint(pixels(195), pixels(1470)));
    EXPECT_EQ(text(*form, "Label1"), "成績一覧");
    EXPECT_EQ(text(*form, "Label4"), "式の形");
    EXPECT_EQ(text(*form, "Label3"), "あなたの記録");
    EXPECT_EQ(text(*form, "Label2"), "今回の記録");
    EXPECT_EQ(text(*form, "Command1"), "戻る");
    EXPECT_EQ(text(*form, "Command2"), "初期化");
    const struct {
        const char* name;
        int y;
    } lines[] = {{"Line2", 3600}, {"Line1", 3720}, {"Line3", 5280}};
    // QRect::right() is the last column inside the rectangle, left + width - 1. A line passes only
    // if its width is pixels(3960) - pixels(120) + 1.
    for (const auto& line : lines) {
        const QWidget* widget = named<QWidget>(*form, line.name);
        EXPECT_EQ(widget->geometry().top(), pixels(line.y)) << line.name;
        EXPECT_EQ(widget->geometry().left(), pixels(120)) << line.name;
        EXPECT_EQ(widget->geometry().right(), pixels(3960)) << line.name;
    }
    // The focus chain also links hidden widgets, so the order can be checked although the name box
    // is not shown for a score of 0. The links must be direct: Text1, then Command1, then
    // Command2.
    QWidget* box = nameBox(*form);
    EXPECT_EQ(box->nextInFocusChain(), named<QWidget>(*form, "Command1"));
    EXPECT_EQ(box->nextInFocusChain()->nextInFocusChain(), named<QWidget>(*form, "Command2"));
}

// ---- what a screen reader reads ----

TEST_F(RankingWindowTest, ScreenReaderReadsTopToBottomAndNamesTheNameBox)
{
    const auto form = open(20);
    // The window's children are the order in which a screen reader reads it.
    QStringList order;
    // Child objects that are not widgets are skipped. A widget without an object name would add an
    // empty entry and fail the comparison, so a new control must be named and given its place in
    // the list below.
    for (const QObject* child : form->children()) {
        if (child->isWidgetType()) {
            order << child->objectName();
        }
    }
    // Command2 is read second, next to the title it stands beside, although it comes after
    // Command1 in the tab order. Reading order and tab order are set apart from each other and
    // must both be kept.
    QStringList expected = {"Label1", "Command2", "Label4", "enz0"};
    for (int i = 0; i < 5; ++i) {
        expected << QStringLiteral("jyun_%1").arg(i) << QStringLiteral("namae_%1").arg(i)
                 << QStringLiteral("jikan_%1").arg(i);
    }
    expected << "Line2"
             << "Line1"
             << "Label3";
    for (int i = 0; i < 3; ++i) {
        expected << QStringLiteral("jyun1_%1").arg(i) << QStringLiteral("jikan1_%1").arg(i);
    }
    expected << "Label2"
             << "jikan9"
             << "Line3"
             << "Label6"
             << "Text1"
             << "Command1";
    EXPECT_EQ(order, expected);

    // The prompt above the box changes with the rank; the box's own name does not.
    EXPECT_EQ(nameBox(*form)->accessibleName(), "名前");
}

// ---- what the rows show ----

TEST_F(RankingWindowTest, EachFormatShowsItsOwnFiveRecordsAndPersonalBest)
{
    // Ten records scored 60 - 5n: 55 down to 35 for n = 1 to 5, then 30 down to 10. The window for
    // format 0 must show the first five and format 1 the next five. Record 6, the first of the
    // second group, has its own name, so an offset that is wrong by one shows up in the names too.
    QByteArray records;
    for (int n = 1; n <= 10; ++n) {
        records += rankRecord(n == 6 ? Yamada : std::string_view("P"),
                              static_cast<std::int16_t>(60 - 5 * n));
    }
    file.write(records);
    // The first index is the question format, the second the place in the personal list. The two
    // rows differ in every value, so showing the wrong format's row fails.
    run.PersonalBest[0] = {40, 20, 0};
    run.PersonalBest[1] = {35, 8, 2};
    const struct {
        QuestionFormat format;
        QString formatName;
        // Stored names are shown with the blanks that pad them to ten bytes. 山田 takes four bytes
        // and so is followed by six blanks, P by nine.
        QStringList names, scores, personal;
    } cases[] = {
        {0,
         "(x+a)(x+b)",
         {"P         ", "P         ", "P         ", "P         ", "P         "},
         {"55", "50", "45", "40", "35"},
         {"40", "20", "0"}},
        {1,
         "すべて",
         {"山田      ", "P         ", "P         ", "P         ", "P         "},
         {"30", "25", "20", "15", "10"},
         {"35", "8", "2"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        const auto form = open(0, c.format);
        EXPECT_EQ(text(*form, "enz0"), c.formatName);
        EXPECT_EQ(column(*form, "jyun", 5), QStringList({" 1", " 2", " 3", " 4", " 5"}));
        EXPECT_EQ(column(*form, "namae", 5), c.names);
        EXPECT_EQ(column(*form, "jikan", 5), c.scores);
        // The first place has no leading blank here, unlike the second and third and unlike " 1"
        // in the list of five. The difference is part of the expected texts.
        EXPECT_EQ(column(*form, "jyun1", 3), QStringList({"1", " 2", " 3"}));
        EXPECT_EQ(column(*form, "jikan1", 3), c.personal);
        EXPECT_EQ(text(*form, "jikan9"), " 0");
        EXPECT_FALSE(named<QWidget>(*form, "Label6")->isVisible());
        EXPECT_FALSE(nameBox(*form)->isVisible());
    }
}

// ---- a placed result and its name ----

TEST_F(RankingWindowTest, ResultAtRankThreeTakesTheTypedNameAndEnterSavesIt)
{
    // 20 belongs between 25 and 10, so it takes rank 3, Cho and Dan move down one and Eri drops
    // out. F1 is record 6, the first of the next format's five, and must not move even though its
    // score of 9 is lower than the 20 being placed.
    file.write(rankRecord("Aki", 30) + rankRecord("Ben", 25) + rankRecord("Cho", 10) +
               rankRecord("Dan", 5) + rankRecord("Eri", 0) + rankRecord("F1", 9));
    const auto form = open(20);

    // The placed row shows a marker until a name is typed. The other rows keep their padded names.
    EXPECT_EQ(column(*form, "namae", 5),
              QStringList({"Aki       ", "Ben       ", "ここです！", "Cho       ", "Dan       "}));
    EXPECT_EQ(column(*form, "jikan", 5), QStringList({"30", "25", "20", "10", "5"}));
    EXPECT_EQ(text(*form, "jikan9"), " 20");
    // The personal list already holds the new score while the window is open, before any name has
    // been entered.
    EXPECT_EQ(text(*form, "jikan1_0"), "20");
    EXPECT_EQ(text(*form, "Label6"), Prompt3);
    EXPECT_TRUE(named<QWidget>(*form, "Label6")->isVisible());
    EXPECT_TRUE(nameBox(*form)->isVisible());
    EXPECT_EQ(form->focusWidget(), nameBox(*form));

    QString typed;
    // Checked after every key, because a row that caught up only at the end would pass a single
    // check after the loop. The row shows the typed text without padding.
    for (const QChar letter : QStringLiteral("Taro")) {
        QTest::keyClick(nameBox(*form), letter.toLatin1());
        typed += letter;
        EXPECT_EQ(text(*form, "namae_2"), typed);
    }
    // Enter only starts the save. The file may be read, and the window expected to be closed,
    // after settle() has let the job end.
    QTest::keyClick(nameBox(*form), Qt::Key_Return);
    settle();

    EXPECT_FALSE(form->isVisible());
    // The file began with 6 records of 12 bytes, 72 in all. The save brings it to the full 75
    // records, 900 bytes, and fills the added ones with blank names and a score of 0, as record 75
    // shows.
    EXPECT_EQ(file.bytes().size(), 900);
    EXPECT_EQ(file.record(2), rankRecord("Ben", 25));
    EXPECT_EQ(file.record(3), rankRecord("Taro", 20));
    EXPECT_EQ(file.record(4), rankRecord("Cho", 10));
    EXPECT_EQ(file.record(5), rankRecord("Dan", 5));
    EXPECT_EQ(file.record(6), rankRecord("F1", 9));
    EXPECT_EQ(file.record(75), rankRecord("", 0));
}

TEST_F(RankingWindowTest, BackWithAnEmptyNameStoresBlanks)
{
    // Nothing has been written to the file, so 7 ranks first. The marker shown in the placed row
    // must not reach the file: an untouched name is stored as ten blanks.
    const auto form = open(7);
    QTest::mouseClick(named<QWidget>(*form, "Command1"), Qt::LeftButton);
    settle();
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(file.record(1), rankRecord("", 7));
}

TEST_F(RankingWindowTest, ResultBelowTheBestFiveShowsNoPromptAndEnterSavesNothing)
{
    // The lowest of these scores is 10, so a result of 5 finds no place and the list must stay as
    // it is.
    const QByteArray five = scoreRecords({30, 25, 20, 15, 10});
    file.write(five);
    const auto form = open(5);
    EXPECT_FALSE(named<QWidget>(*form, "Label6")->isVisible());
    EXPECT_FALSE(nameBox(*form)->isVisible());
    EXPECT_EQ(form->focusWidget(), named<QWidget>(*form, "Command1"));
    EXPECT_EQ(column(*form, "jikan", 5), QStringList({"30", "25", "20", "15", "10"}));
    EXPECT_EQ(text(*form, "jikan9"), " 5");
    EXPECT_EQ(text(*form, "jikan1_0"), "5") << "the personal list takes every finished game";

    // The key goes to the window itself and not to a button. No save is started, so the window is
    // closed as soon as the key returns and there is nothing to settle.
    QTest::keyClick(form.get(), Qt::Key_Return);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(file.bytes(), five);
}

// What the player can type is what the 10-byte name field stores.
TEST_F(RankingWindowTest, NameBoxKeepsOnlyWhatTheNameFieldCanHold)
{
    // The limit counts CP932 bytes, not characters. In the third case "ab" takes 2 and four kana
    // take 8, which makes 10; the fifth kana would end at byte 12 and is left out with what
    // follows it.
    const struct {
        const char* typed;     // typed letter by letter
        const char* composed;  // then committed through the input method
        const char* shown;
    } cases[] = {
        {"abcdefghijkl", "", "abcdefghij"},
        {"", "やまだたろう", "やまだたろ"},
        {"ab", "やまだたろう", "abやまだた"},
        {"abcdefghi", "や", "abcdefghi"},  // a double-byte character would straddle byte 10
        {"a", "😀", "a"},                   // no CP932 form: it could not be stored as seen
        {"", "①Ⅱ～", "①Ⅱ～"},              // CP932's own extensions are kept
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed + std::string(" + ") + c.composed);
        const auto form = open(20);
        QTest::keyClicks(nameBox(*form), QString::fromUtf8(c.typed));
        if (*c.composed != '\0') {
            compose(nameBox(*form), {}, QString::fromUtf8(c.composed));
        }
        // The box and the placed row must agree, so the player sees the very name that will be
        // stored.
        EXPECT_EQ(nameBox(*form)->text(), QString::fromUtf8(c.shown));
        EXPECT_EQ(text(*form, "namae_0"), QString::fromUtf8(c.shown));
        form->reject();
    }
}

TEST_F(RankingWindowTest, StoredJapaneseNameIsItsCp932Bytes)
{
    const auto form = open(20);
    // Six kana need 12 bytes. The sixth is refused on entry, so the stored name ends on a whole
    // character and not in the middle of one.
    compose(nameBox(*form), {}, QStringLiteral("やまだたろう"));
    QTest::keyClick(nameBox(*form), Qt::Key_Return);
    settle();
    EXPECT_EQ(file.record(1), rankRecord(YamadaTaro, 20));
}

TEST_F(RankingWindowTest, PlacedRowFollowsTheNameWhileItIsBeingComposed)
{
    const auto form = open(20);
    // Text being composed is not yet part of the box's text(), which stays empty. The row
    // therefore has to follow the composition itself as well as changes of the text.
    compose(nameBox(*form), QStringLiteral("やま"));
    EXPECT_EQ(text(*form, "namae_0"), "やま");
    EXPECT_EQ(nameBox(*form)->text(), "");
    compose(nameBox(*form), {}, QStringLiteral("山"));
    EXPECT_EQ(text(*form, "namae_0"), "山");
    // With 山 already committed, the row shows the committed text and the composition together.
    compose(nameBox(*form), QStringLiteral("だ"));
    EXPECT_EQ(text(*form, "namae_0"), "山だ");
    compose(nameBox(*form), {}, {});  // composition cancelled
    EXPECT_EQ(text(*form, "namae_0"), "山");
}

// ---- closing without saving ----

TEST_F(RankingWindowTest, ClearAsksFirstAndClosesEitherWayWithoutSavingTheResult)
{
    // A full file of 75 records whose scores run from 1 to 75, so any record that is lost, moved
    // or changed alters the bytes compared below.
    QByteArray full;
    for (int n = 1; n <= 75; ++n) {
        full += rankRecord("Old", static_cast<std::int16_t>(n));
    }
    // Clearing is expected to blank the first 11 records, 132 bytes, and to leave the other 64,
    // 768 bytes, untouched.
    QByteArray cleared = scoreRecords(std::vector<std::int16_t>(11, 0)) + full.mid(12 * 11);
    const struct {
        bool answer;
        QByteArray after;
    } cases[] = {{false, full}, {true, cleared}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        // The file, the recorded messages and the answer are set anew for each case, since the
        // case before may have changed the file and added a message.
        file.write(full);
        boxes.shown.clear();
        boxes.confirmAnswer = c.answer;
        // The first five scores are 1 to 5, so 20 would take rank 1. Comparing the whole file
        // afterwards proves that it is stored after neither answer.
        const auto form = open(20);
        QTest::mouseClick(named<QWidget>(*form, "Command2"), Qt::LeftButton);
        settle();
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].kind, ShownMessage::Kind::Confirm);
        EXPECT_EQ(boxes.shown[0].title, "確認");
        EXPECT_EQ(boxes.shown[0].text, "成績一覧の名前と時間を消去しますか？");
        EXPECT_FALSE(form->isVisible());
        EXPECT_EQ(file.bytes(), c.after);
    }
}

TEST_F(RankingWindowTest, RealConfirmationAsksWithCancelAsTheDefault)
{
    const QByteArray five = scoreRecords({30, 25, 20, 15, 10});
    file.write(five);
    QtMessageBoxes realBoxes;
    // Opened directly, since open() always passes the fake message boxes and this test needs the
    // real dialog.
    const auto opened = openRankingWindow(run, RankingView{}, realBoxes, file.path(), jobs, bell);
    RankingWindow& form = *opened;
    // The click does not return while the confirmation is open, so the checks are passed in first
    // and run while the dialog is up; the second function is what opens it.
    actInModal(
        [] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->windowTitle(), "確認");
            EXPECT_EQ(box->text(), "成績一覧の名前と時間を消去しますか？");
            EXPECT_EQ(box->icon(), QMessageBox::Question);
            EXPECT_EQ(box->standardButtons(), QMessageBox::Ok | QMessageBox::Cancel);
            // Must hold before Enter is pressed: the unchanged file at the end shows a cancelled
            // clear only if Enter answered Cancel.
            ASSERT_EQ(box->defaultButton(), box->button(QMessageBox::Cancel));
            QTest::keyClick(box, Qt::Key_Return);  // Enter answers with the default
        },
        [&] { QTest::mouseClick(named<QWidget>(form, "Command2"), Qt::LeftButton); });
    settle();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(file.bytes(), five);
}

// Closing the window is leaving it: a result the player saw placed in its row is stored as the
// back button stores it, with the name typed so far or none; a list only viewed writes nothing.
TEST_F(RankingWindowTest, CloseControlAndEscapeStoreAPlacedResultAsBackDoes)
{
    // 22 ranks third here: 20 and 15 move down to places 4 and 5, and 10 drops out. Record 5 is
    // checked below to show that the rows really moved.
    const QByteArray five = scoreRecords({30, 25, 20, 15, 10});
    const std::function<void(RankingWindow&)> closings[] = {
        [](RankingWindow& form) { form.close(); },
        [](RankingWindow& form) { QTest::keyClick(&form, Qt::Key_Escape); },
    };
    const struct {
        const char* typed;
        QByteArray stored;
    } names[] = {{"Kim", rankRecord("Kim", 22)}, {"", rankRecord("", 22)}};
    for (const auto& closeWindow : closings) {
        for (const auto& name : names) {
            SCOPED_TRACE(name.typed);
            file.write(five);
            // `run` is shared by all four turns. Without this reset, the 22 left by an earlier
            // turn would satisfy the personal list check below even if this turn had entered
            // nothing.
            run.PersonalBest = {};
            auto form = open(22);
            QTest::keyClicks(nameBox(*form), name.typed);
            closeWindow(*form);
            settle();
            EXPECT_FALSE(form->isVisible());
            EXPECT_EQ(file.record(3), name.stored);
            EXPECT_EQ(file.record(5), scoreRecords({15}));

            // Opens a second window on the file just saved, this time only to view it. The new
            // window is made before the assignment destroys the old one.
            form = open(0);
            EXPECT_EQ(column(*form, "jikan", 5), QStringList({"30", "25", "22", "20", "15"}));
            EXPECT_EQ(text(*form, "jikan1_0"), "22");
            // Taken after the save, so it already holds the placed 22; closing the viewing window
            // in the same way must leave these bytes alone.
            const QByteArray before = file.bytes();
            closeWindow(*form);
            EXPECT_FALSE(form->isVisible());
            EXPECT_EQ(file.bytes(), before) << "viewing writes nothing";
        }
    }
}

// ---- a ranking file that cannot be used ----

// The result shows where it would stand, but no name is asked for that could not be kept, and
// the prompt line says why.
TEST_F(RankingWindowTest, WithoutAUsableFileTheListIsEmptyNoNameIsAskedAndNothingIsWritten)
{
    // The folder "gone" is never created, so this path names a file that can be neither read nor
    // made. The second case has no path at all, and both must look the same to the player.
    const std::filesystem::path missingFolder = file.path().parent_path() / "gone" / "86725.rnk";
    for (const auto& path :
         {std::optional(missingFolder), std::optional<std::filesystem::path>()}) {
        rankPath = path;
        const auto form = open(12);
        EXPECT_EQ(column(*form, "namae", 5), QStringList({"ここです！", "", "", "", ""}));
        EXPECT_EQ(column(*form, "jikan", 5), QStringList({"12", "0", "0", "0", "0"}));
        EXPECT_FALSE(nameBox(*form)->isVisible());
        const auto* prompt = named<QLabel>(*form, "Label6");
        EXPECT_TRUE(prompt->isVisible());
        EXPECT_EQ(prompt->text(), "この記録は保存できません。");
        // This label has a fixed width, so a longer wording would be cut off without any other
        // check failing.
        EXPECT_LE(prompt->sizeHint().width(), prompt->width()) << "the text fits its line";
        EXPECT_EQ(form->focusWidget(), named<QWidget>(*form, "Command1"));
        QTest::keyClick(named<QWidget>(*form, "Command1"), Qt::Key_Return);
        EXPECT_FALSE(form->isVisible());
    }
    // Neither opening nor closing the window may create the missing folder on its way to the file.
    EXPECT_FALSE(std::filesystem::exists(missingFolder.parent_path()));
}

// ---- the shared support for modal windows ----

TEST(ActInModal, WithoutAModalWindowItFailsAndLeavesNoTimerBehind)
{
    int acted = 0;
    // The second function opens nothing, so the helper must report a failure. The macro catches
    // that failure and passes only if there is exactly one and its message contains the given
    // words.
    EXPECT_NONFATAL_FAILURE(actInModal([&acted] { ++acted; }, [] {}),
                            "closed before the test could act");
    // A timer left behind would fire here, on the locals of a call that has returned.
    QCoreApplication::processEvents();
    // Covers both moments: the action must not have run during the call, nor late, from the events
    // just processed.
    EXPECT_EQ(acted, 0);
}

}  // namespace
}  // namespace qelvo::test
