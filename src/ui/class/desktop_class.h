// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The desktop in a class: the class-list client over Qt Network with its outbox in a file, the
// joined class's event stream, the class menu's prompts and boxes over the main window, and
// the class remembered across restarts. The windows are told when the class changes.

#include "classlist/class_client.h"
#include "screens/class_menu.h"
#include "screens/text_prompts.h"
#include "ui/class/class_event_stream.h"
#include "ui/class/class_files.h"
#include "ui/class/qt_class_transport.h"
#include "ui/screen_view.h"

#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>
#include <string>

class QWidget;

namespace qelvo {

class ChildWindows;
class MainWindow;
class MessageBoxes;

// Asks with a QInputDialog over `parent`, without blocking.
class DialogPrompts : public TextPrompts {
public:
    explicit DialogPrompts(QWidget* parent) : parent_(parent) {}
    void ask(const TextPrompt& prompt, Answered answered) override;

private:
    QPointer<QWidget> parent_;
};

class DesktopClass : public QObject, public classlist::ClassEvents, public ClassHost {
public:
    using BrowserOpener = std::function<void(const QUrl&)>;

    // `folder` is where the program keeps its own files; `openBrowser` opens the teacher's
    // projector view (the desktop's browser by default).
    DesktopClass(MainWindow& window, ChildWindows& sideWindows, MessageBoxes& boxes,
                 const QString& folder, BrowserOpener openBrowser = {});
    ~DesktopClass() override;

    // At start: joins the class of `joinAddress` (`--class`), or else goes on in the class
    // remembered, sending what waits.
    void start(const std::optional<std::string>& joinAddress);

    classlist::ClassListClient& client() { return *client_; }
    ClassMenu& menu() { return *menu_; }
    const ClassEventStream& stream() const { return stream_; }
    const QUrl& site() const { return transport_.site(); }

private:
    class SingleShotTimer : public Timer {
    public:
        explicit SingleShotTimer(std::function<void()> due);
        void start(int periodMs) override { timer_.start(periodMs); }
        void stop() override { timer_.stop(); }

    private:
        QTimer timer_;
    };
    class SystemRandom : public RandomSource {
    public:
        double next() override;
    };

public:
    // ClassEvents
    void classShown(const class_api::ClassState& state) override;
    void classLeft() override;
    void told(classlist::ClassNotice notice) override;
    void resultPlaced(const classlist::WaitingResult& result, std::optional<int> rank) override;
    // ClassHost
    bool knowsServer() const override;
    bool canChangeServer() const override { return true; }
    bool useServer(const std::string& site) override;
    void classCreated(const class_api::CreatedClass& created) override;

private:
    void followJoinedClass();
    void remember();
    void classChanged();
    void watchNetwork();

    MainWindow& window_;
    ChildWindows& sideWindows_;
    QString classFile_;
    BrowserOpener openBrowser_;
    QNetworkAccessManager network_;
    QtClassTransport transport_{network_};
    FileOutbox outbox_;
    SingleShotTimer retryTimer_;
    SystemRandom random_;
    std::unique_ptr<classlist::ClassListClient> client_;
    ClassEventStream stream_;
    WindowMessages messages_;
    DialogPrompts prompts_;
    std::unique_ptr<ClassMenu> menu_;
    bool watchingNetwork_ = false;
};

}  // namespace qelvo
