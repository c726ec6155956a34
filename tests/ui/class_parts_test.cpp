// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The desktop's class parts on their own: the event stream's lines, the outbox and the class
// kept in files, the server's paths below its site.

#include "ui/class/class_files.h"
#include "ui/class/event_stream_parser.h"
#include "ui/class/qt_class_transport.h"
#include "ui/message_boxes.h"

#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>

#include <string>
#include <vector>

namespace qelvo::test {
namespace {

// Drives four things without a class server: EventStreamParser with hand-cut pieces of a stream,
// FileOutbox and the remembered class with files in a scratch folder, urlBelow with fixed
// addresses, and QtMessageBoxes with a real box. The stream tests keep one parser across pieces,
// because a half-read event lives in it between calls to feed. The outbox tests open the same path
// with a new object, so what they compare has gone through the disk.
struct StreamCase {
    const char* what;
    std::vector<std::string> pieces;
    // Each holds the data and then the id, which is nullopt when the event had no id line; the
    // list is empty when no blank line has come.
    std::vector<StreamEvent> events;
};

TEST(EventStreamParser, EventsEndAtABlankLineHoweverTheBytesArrive)
{
    const std::vector<StreamCase> cases = {
        {"one event", {"id: 1\ndata: {\"a\":1}\n\n"}, {{"{\"a\":1}", "1"}}},
        {"split anywhere", {"id: 7\nda", "ta: {\"a\"", ":1}\n", "\n"}, {{"{\"a\":1}", "7"}}},
        {"CR LF split between pieces", {"data: x\r", "\n\r\n"}, {{"x", std::nullopt}}},
        {"CR alone", {"data: x\r\r"}, {{"x", std::nullopt}}},
        {"heartbeats and other fields skipped",
         {": keep-alive\n\nevent: state\nretry: 5\ndata: y\n\n"},
         {{"y", std::nullopt}}},
        {"data lines joined", {"data: a\ndata:b\n\n"}, {{"a\nb", std::nullopt}}},
        {"no blank line yet", {"data: a\n"}, {}},
        {"two at once", {"id: 1\ndata: a\n\nid: 2\ndata: b\n\n"}, {{"a", "1"}, {"b", "2"}}},
    };
    for (const StreamCase& row : cases) {
        // A parser of its own for each row: "no blank line yet" leaves "a" unfinished, and a
        // shared parser would carry it into "two at once".
        EventStreamParser parser;
        std::vector<StreamEvent> events;
        for (const std::string& piece : row.pieces) {
            for (StreamEvent& event : parser.feed(piece)) {
                events.push_back(std::move(event));
            }
        }
        EXPECT_EQ(events, row.events) << row.what;
    }
}

TEST(EventStreamParser, AnEventTooLargeIsDroppedAndTheNextOneRead)
{
    EventStreamParser parser;
    const std::string huge(LargestStreamEvent, 'x');
    EXPECT_TRUE(parser.feed("data: " + huge).empty());
    // The second piece continues the same data line, now twice LargestStreamEvent long, and "more"
    // belongs to that event too; the blank line ends it without handing anything over.
    EXPECT_TRUE(parser.feed(huge + "\ndata: more\n\n").empty());
    EXPECT_EQ(parser.feed("data: small\n\n"), (std::vector<StreamEvent>{{"small", std::nullopt}}));
}

TEST(EventStreamParser, ANewConnectionForgetsAHalfReadEvent)
{
    EventStreamParser parser;
    // No line end yet: without the reset the next piece would run on in this line, as "olddata:
    // new".
    EXPECT_TRUE(parser.feed("data: old").empty());
    parser.reset();
    EXPECT_EQ(parser.feed("data: new\n\n"), (std::vector<StreamEvent>{{"new", std::nullopt}}));
}

class ClassFilesTest : public testing::Test {
protected:
    QString path(const char* name) const { return QDir(folder.path()).filePath(name); }
    // The ASSERT leaves only this helper, so a failed open is recorded but the calling test runs
    // on.
    void write(const QString& file, const QByteArray& bytes) const
    {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
    }
    QTemporaryDir folder;
};

// Class code, then result id, format, score and name. The same values stand in the JSON of the
// damaged-outbox test; change both together.
const classlist::WaitingResult Waiting{"AB1100", {"abcdefgh-_12", 1, 30, "みな"}};

TEST_F(ClassFilesTest, TheOutboxIsReadBackAsItWasWrittenAcrossInstances)
{
    // The folder sub does not exist yet, so the outbox has to make it before it can write.
    const QString file = path("sub/class-outbox.json");
    {
        FileOutbox outbox(file);
        outbox.add(Waiting);
        outbox.add({"CD2200", {"ijklmnop", 0, 12, ""}});
        outbox.add({"AB1100", {"qrstuvwx", 0, 5, "x"}});
        // Another AB1100 entry must survive this, so the class alone does not pick what goes.
        outbox.remove("AB1100", "qrstuvwx");
        EXPECT_TRUE(outbox.written());
    }
    FileOutbox again(file);
    EXPECT_EQ(again.entries(), (std::vector<classlist::WaitingResult>{
                                   Waiting, {"CD2200", {"ijklmnop", 0, 12, ""}}}));
    again.removeClass("CD2200");
    // Read by a new object while again is still alive: the removal has to be in the file at once,
    // not at destruction.
    EXPECT_EQ(FileOutbox(file).entries(), std::vector<classlist::WaitingResult>{Waiting});
}

TEST_F(ClassFilesTest, ADamagedOutboxLosesOnlyWhatCannotBeRead)
{
    const QByteArray good =
        R"({"class": "AB1100", "id": "abcdefgh-_12", "format": 1, "score": 30, "name": "みな"})";
    const struct {
        const char* what;
        QByteArray bytes;
        // The long row breaks one thing per entry, such as format 2, a score of 51, an extra
        // field, or no object at all; only the good entry is left, hence 1.
        std::size_t kept;
    } cases[] = {
        {"not JSON", "{\"results\": [" + good, 0},
        {"not an object", "[" + good + "]", 0},
        {"empty", "", 0},
        {"bad entries beside a good one",
         "{\"results\": [" + good +
             R"(, {"class": "AB1100", "id": "short", "format": 1, "score": 30, "name": ""},
                  {"class": "AB11U0", "id": "abcdefgh", "format": 1, "score": 30, "name": ""},
                  {"class": "AB1100", "id": "abcdefgh", "format": 2, "score": 30, "name": ""},
                  {"class": "AB1100", "id": "abcdefgh", "format": 0, "score": "30", "name": ""},
                  {"class": "AB1100", "id": "abcdefgh", "format": 0, "score": 51, "name": ""},
                  {"class": "AB1100", "id": "abcdefgh", "format": 0, "score": 1, "name": 3},
                  {"class": "AB1100", "id": "abcdefgh", "format": 0, "score": 1, "name": "", "x": 1},
                  7, null]})",
         1},
    };
    for (const auto& row : cases) {
        const QString file = path("class-outbox.json");
        write(file, row.bytes);
        FileOutbox outbox(file);
        ASSERT_EQ(outbox.entries().size(), row.kept) << row.what;
        if (row.kept > 0) {
            EXPECT_EQ(outbox.entries().front(), Waiting) << row.what;
        }
        // A new result is kept with what could be read; the rest is gone for good.
        outbox.add({"AB1100", {"newone-1", 0, 9, ""}});
        EXPECT_EQ(FileOutbox(file).entries().size(), row.kept + 1) << row.what;
    }
}

TEST_F(ClassFilesTest, TheClassIsRememberedWithItsServerAndReadLeniently)
{
    const QString file = path("class.json");
    EXPECT_EQ(readRememberedClass(file), RememberedClass{}) << "no file";
    ASSERT_TRUE(writeRememberedClass(file, {"http://127.0.0.1:8090/", "AB1100"}));
    EXPECT_EQ(readRememberedClass(file), (RememberedClass{"http://127.0.0.1:8090/", "AB1100"}));
    ASSERT_TRUE(writeRememberedClass(file, {"http://127.0.0.1:8090/", std::nullopt}));
    EXPECT_EQ(readRememberedClass(file), (RememberedClass{"http://127.0.0.1:8090/", std::nullopt}));

    // A bad code costs only the code, but a site that is not accepted takes a good code with it,
    // as the ftp case below shows.
    write(file, R"({"site": "http://127.0.0.1:8090/", "code": "no code"})");
    EXPECT_EQ(readRememberedClass(file), (RememberedClass{"http://127.0.0.1:8090/", std::nullopt}));
    write(file, R"({"site": "ftp://x/", "code": "AB1100"})");
    EXPECT_EQ(readRememberedClass(file), RememberedClass{});
    write(file, "garbage");
    EXPECT_EQ(readRememberedClass(file), RememberedClass{});
}

TEST(ClassTransportUrls, PathsAreTakenBelowTheSiteAlsoUnderASubPath)
{
    EXPECT_EQ(urlBelow(QUrl("http://127.0.0.1:8090/"), "/api/classes/AB1100"),
              QUrl("http://127.0.0.1:8090/api/classes/AB1100"));
    // The site's own path has to stay: QUrl::resolved with "/api/classes" would start from the
    // host and lose "/qelvo".
    EXPECT_EQ(urlBelow(QUrl("https://school.example/qelvo/"), "/api/classes"),
              QUrl("https://school.example/qelvo/api/classes"));
}

// A class's name is typed by a teacher somewhere else: a box that shows it shows it as written.
TEST(MessageBoxTexts, MarkupInAStoredNameIsShownAsWritten)
{
    QtMessageBoxes boxes;
    bool answered = false;
    // Returns with the box still open; the answer comes later through the callback, which holds
    // answered by reference.
    boxes.confirm(nullptr, QStringLiteral("クラスから出る"),
                  QStringLiteral("クラス「<b>3年2組</b>」から出ますか？"),
                  [&](bool) { answered = true; });
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    // Qt's default, AutoText, would take the tags in the name for markup and not show them.
    EXPECT_EQ(box->textFormat(), Qt::PlainText);
    EXPECT_EQ(box->text(), QStringLiteral("クラス「<b>3年2組</b>」から出ますか？"));
    QTest::mouseClick(box->button(QMessageBox::Cancel), Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return answered; }, 5000));
}

}  // namespace
}  // namespace qelvo::test
