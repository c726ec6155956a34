// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The name box of the ranking window: what a player types, pastes or commits through an input
// method, what the box and the placed row then show, the bytes the ranking file stores for it,
// and the bell that tells a character was left out.

#include "fakes/game_services.h"
#include "support/call_log.h"
#include "support/fake_message_boxes.h"
#include "support/forms_support.h"
#include "support/ranking_support.h"
#include "support/widgets.h"
#include "ui/name_box.h"
#include "ui/ranking_window.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace qelvo::test {
namespace {

struct Step {
    enum class Kind { Keys, Commit, Paste, SetText, Home };
    Kind kind;
    const char* text = "";
};

Step keys(const char* text)
{
    return {Step::Kind::Keys, text};
}
Step commit(const char* text)
{
    return {Step::Kind::Commit, text};
}
Step paste(const char* text)
{
    return {Step::Kind::Paste, text};
}
Step setText(const char* text)
{
    return {Step::Kind::SetText, text};
}
const Step Home{Step::Kind::Home};

struct NameCase {
    const char* what;
    std::vector<Step> steps;
    const char* shown;       // in the box and the placed row
    std::string_view cp932;  // the name field, before its padding
};

void PrintTo(const NameCase& c, std::ostream* out)
{
    *out << c.what;
}

void play(QLineEdit* box, const Step& step)
{
    switch (step.kind) {
    case Step::Kind::Keys:
        // One key for each character, carrying its text, as a keyboard layout would send it;
        // QTest's own key clicks know only ASCII.
        for (const QChar character : QString::fromUtf8(step.text)) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, character);
            QApplication::sendEvent(box, &press);
        }
        break;
    case Step::Kind::Commit: {
        QInputMethodEvent event(QString(), {});
        event.setCommitString(QString::fromUtf8(step.text));
        QApplication::sendEvent(box, &event);
        break;
    }
    case Step::Kind::Paste:
        QGuiApplication::clipboard()->setText(QString::fromUtf8(step.text));
        box->paste();
        break;
    case Step::Kind::SetText:
        box->setText(QString::fromUtf8(step.text));
        break;
    case Step::Kind::Home:
        QTest::keyClick(box, Qt::Key_Home);
        break;
    }
}

class NameBoxTest : public testing::TestWithParam<NameCase> {
protected:
    RankFileJobs jobs;
    CountingBeeper bell;
    RunValues run;
    CallLog log;
    FakeMessageBoxes boxes{log};
    TempRankFile file;
};

TEST_P(NameBoxTest, ShowsAndStoresEveryCharacterCp932Holds)
{
    const NameCase& c = GetParam();
    const auto opened =
        openRankingWindow(run, RankingView{0, 20, false}, boxes, file.path(), jobs, bell);
    RankingWindow& form = *opened;
    auto* box = named<QLineEdit>(form, QStringLiteral("Text1"));
    for (const Step& step : c.steps) {
        play(box, step);
    }
    const QString shown = QString::fromUtf8(c.shown);
    EXPECT_EQ(box->text(), shown);
    EXPECT_EQ(named<QLabel>(form, QStringLiteral("namae_0"))->text(), shown);

    QTest::keyClick(box, Qt::Key_Return);
    settle(jobs);
    EXPECT_EQ(file.record(1), rankRecord(c.cp932, 20));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Names, NameBoxTest,
    testing::Values(
        // Input methods give U+301C for 〜; CP932 stores it as the bytes of ～ U+FF5E.
        NameCase{"wave dash after a kanji", {commit("山〜")}, "山～", "\x8E\x52\x81\x60"},
        NameCase{"minus sign between digits", {commit("１−２")}, "１－２",
                 "\x82\x50\x81\x7C\x82\x51"},
        NameCase{"minus sign typed key by key, then more", {keys("1−2"), keys("3")}, "1－23",
                 "1\x81\x7C" "23"},
        // The yen sign is stored as 0x5C, which reads back as a backslash.
        NameCase{"yen sign and overline", {keys("¥‾100")}, "\\~100", "\\~100"},
        NameCase{"signs CP932 keeps under other code points", {commit("‖—¢£¬")}, "∥―￠￡￢",
                 "\x81\x61\x81\x5C\x81\x91\x81\x92\x81\xCA"},
        NameCase{"kana and kanji filling the ten bytes", {commit("山田はなこ")}, "山田はなこ",
                 "\x8E\x52\x93\x63\x82\xCD\x82\xC8\x82\xB1"},
        NameCase{"a double-byte character that would end at byte eleven",
                 {keys("abc"), commit("山田はな")}, "abc山田は",
                 "abc\x8E\x52\x93\x63\x82\xCD"},
        NameCase{"a single byte still fits after it", {keys("abc"), commit("山田はな"), keys("xy")},
                 "abc山田はx", "abc\x8E\x52\x93\x63\x82\xCDx"},
        NameCase{"half-width kana at the boundary", {commit("やまだたｶﾅ"), keys("ﾀ")},
                 "やまだたｶﾅ", "\x82\xE2\x82\xDC\x82\xBE\x82\xBD\xB6\xC5"},
        NameCase{"a character CP932 lacks is left out and what follows is kept",
                 {commit("a😀b"), keys("c")}, "abc", "abc"},
        NameCase{"text typed after a refused character is kept", {keys("a"), commit("𠮷"), keys("b")},
                 "ab", "ab"},
        NameCase{"tag characters are left out", {commit("x\U000E0001y")}, "xy", "xy"},
        NameCase{"typing at the start of a full box changes nothing",
                 {keys("abcdefghij"), Home, keys("Z")}, "abcdefghij", "abcdefghij"},
        NameCase{"a pasted line keeps no tab, carriage return or line feed",
                 {paste("A\tnn\r\n")}, "Ann", "Ann"},
        NameCase{"control characters committed by an input method are left out",
                 {commit("山\x1b田\x7f")}, "山田", "\x8E\x52\x93\x63"},
        NameCase{"a name set by the program is filtered too", {setText("Bo\nb\x01")}, "Bob", "Bob"}),
    [](const auto& row) { return "Case" + std::to_string(row.index); });
// clang-format on

// How many times the bell rings: once for each change that left something out, however
// many characters it left out, and never for a change that kept everything.
struct BellCase {
    const char* what;
    std::vector<Step> steps;
    int rings;
};

void PrintTo(const BellCase& c, std::ostream* out)
{
    *out << c.what;
}

class NameBoxBellTest : public testing::TestWithParam<BellCase> {};

TEST_P(NameBoxBellTest, RingsOnceForEachRefusal)
{
    const BellCase& c = GetParam();
    CountingBeeper bell;
    NameBox box(bell);
    box.show();
    for (const Step& step : c.steps) {
        play(&box, step);
    }
    EXPECT_EQ(bell.count, c.rings);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Refusals, NameBoxBellTest,
    testing::Values(
        BellCase{"a name that fits", {keys("山田"), commit("はなこ")}, 0},
        BellCase{"the eleventh byte typed", {commit("山田たろう"), keys("こ")}, 1},
        BellCase{"each key past the ten bytes", {keys("abcdefghij"), keys("kl")}, 2},
        BellCase{"a commit that runs past the ten bytes rings once", {commit("山田たろうこさん")}, 1},
        BellCase{"an emoji committed", {commit("a😀")}, 1},
        BellCase{"a paste with two refused characters rings once", {paste("a\tb😀c")}, 1},
        BellCase{"a control character set by the program", {setText("a\nb")}, 1},
        BellCase{"Home in a full box, then a key", {keys("abcdefghij"), Home, keys("Z")}, 1}),
    [](const auto& row) { return "Case" + std::to_string(row.index); });
// clang-format on

TEST(NameBoxInRankingWindow, RingsTheBellItIsHanded)
{
    RunValues run;
    CallLog log;
    FakeMessageBoxes boxes{log};
    TempRankFile file;
    RankFileJobs jobs;
    CountingBeeper bell;
    const auto opened =
        openRankingWindow(run, RankingView{0, 20, false}, boxes, file.path(), jobs, bell);
    RankingWindow& form = *opened;
    auto* box = static_cast<NameBox*>(named<QLineEdit>(form, QStringLiteral("Text1")));
    play(box, commit("山田たろうこ"));
    EXPECT_EQ(bell.count, 1);
    EXPECT_EQ(named<QLabel>(form, QStringLiteral("namae_0"))->text(), QStringLiteral("山田たろう"));
}

}  // namespace
}  // namespace qelvo::test
