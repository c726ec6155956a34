// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/class/desktop_class.h"

#include "classlist/join_address.h"
#include "ui/child_windows.h"
#include "ui/main_window.h"

#include <QDesktopServices>
#include <QDir>
#include <QInputDialog>
#include <QNetworkInformation>
#include <QRandomGenerator>

#include <utility>

namespace qelvo {

// Ties one class session to the windows: the client's requests go through the transport, its
// unsent results through the outbox, and its events come back here to drive the stream, the
// remembered file and the redraws. The stream in turn hands arriving states to the client, and the
// menu acts on both the client and this object. Every prompt is answered later from the event
// loop, with no value when it is cancelled. start() is called after construction, which restores
// only the site.
void DialogPrompts::ask(const TextPrompt& prompt, Answered answered)
{
    auto* dialog = new QInputDialog(parent_);
    dialog->setObjectName(QStringLiteral("classPrompt"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->setWindowTitle(QString::fromUtf8(prompt.title.data(), prompt.title.size()));
    dialog->setLabelText(QString::fromUtf8(prompt.prompt.data(), prompt.prompt.size()));
    dialog->setTextValue(QString::fromStdString(prompt.initial));
    QObject::connect(dialog, &QInputDialog::finished, dialog,
                     [dialog, answered = std::move(answered)](int result) {
                         if (result == QDialog::Accepted) {
                             answered(dialog->textValue().toStdString());
                         } else {
                             answered(std::nullopt);
                         }
                     });
    dialog->open();
}

DesktopClass::SingleShotTimer::SingleShotTimer(std::function<void()> due)
{
    timer_.setSingleShot(true);
    QObject::connect(&timer_, &QTimer::timeout, &timer_, std::move(due));
}

double DesktopClass::SystemRandom::next()
{
    return QRandomGenerator::system()->generateDouble();
}

// The client and the stream's callbacks refer to each other, so the lambdas reach client_ through
// this and may run only once construction is over. The initialisers follow the order of the
// members in the header: the transport, outbox, timer and random source must exist before the
// client that keeps using them, and the client before the menu.
DesktopClass::DesktopClass(MainWindow& window, ChildWindows& sideWindows, MessageBoxes& boxes,
                           const QString& folder, BrowserOpener openBrowser)
    : window_(window),
      sideWindows_(sideWindows),
      classFile_(QDir(folder).filePath(QString::fromUtf8(ClassFileName))),
      openBrowser_(openBrowser ? std::move(openBrowser) : BrowserOpener([](const QUrl& url) {
          QDesktopServices::openUrl(url);
      })),
      outbox_(QDir(folder).filePath(QString::fromUtf8(OutboxFileName))),
      retryTimer_([this] { client_->retryDue(); }),
      client_(std::make_unique<classlist::ClassListClient>(transport_, outbox_, retryTimer_,
                                                           random_, *this)),
      stream_(
          network_, [this](std::string_view state) { client_->takeState(state); },
          [this] { client_->classNotFound(); }),
      messages_(boxes, &window),
      prompts_(&window),
      menu_(std::make_unique<ClassMenu>(*client_, prompts_, messages_, *this))
{
    // Only the site is restored here, so that knowsServer() can hold before any class is joined;
    // start() decides whether to resume the code.
    const RememberedClass remembered = readRememberedClass(classFile_);
    if (!remembered.site.empty()) {
        transport_.setSite(QUrl(QString::fromStdString(remembered.site)));
    }
    sideWindows_.setClassClient(client_.get());
    window_.setClassMenu(menu_.get());
}

DesktopClass::~DesktopClass()
{
    // The windows hold plain pointers to the menu and the client. They are taken back here because
    // the members are destroyed only after this body ends.
    window_.setClassMenu(nullptr);
    sideWindows_.setClassClient(nullptr);
}

void DesktopClass::start(const std::optional<std::string>& joinAddress)
{
    // A given address wins over the remembered class, which is not resumed even if joining fails.
    if (joinAddress) {
        menu_->joinAddress(*joinAddress);
        return;
    }
    const RememberedClass remembered = readRememberedClass(classFile_);
    // A code means nothing without the server it belongs to, so both are needed.
    if (remembered.code && knowsServer()) {
        client_->resume(*remembered.code);
        followJoinedClass();
        classChanged();
    }
}

// A new network (or the one back) may reach the server again. Watched from the first class
// followed, so a start outside any class loads no network plugin.
void DesktopClass::watchNetwork()
{
    if (watchingNetwork_) {
        return;
    }
    // Set before the backend is loaded, so a failed load is not tried again at the next class, and
    // a second call cannot connect the signal twice.
    watchingNetwork_ = true;
    if (!QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability)) {
        return;  // the retry timer and the stream's pauses find the server again
    }
    connect(QNetworkInformation::instance(), &QNetworkInformation::reachabilityChanged, this,
            [this](QNetworkInformation::Reachability reachability) {
                // A server on the local network can be reached without the internet, so Site is
                // enough.
                if (reachability == QNetworkInformation::Reachability::Online ||
                    reachability == QNetworkInformation::Reachability::Site) {
                    client_->sendWaiting();
                    stream_.reconnectNow();
                }
            });
}

void DesktopClass::classShown(const class_api::ClassState&)
{
    followJoinedClass();
    classChanged();
}

void DesktopClass::classLeft()
{
    stream_.stop();
    remember();
    classChanged();
}

void DesktopClass::told(classlist::ClassNotice notice)
{
    menu_->tell(notice);
}

void DesktopClass::resultPlaced(const classlist::WaitingResult&, std::optional<int>) {}

bool DesktopClass::knowsServer() const
{
    return transport_.site().isValid() && !transport_.site().isEmpty();
}

// A class on another server is left first: its waiting results cannot reach it from here.
bool DesktopClass::useServer(const std::string& site)
{
    const QUrl url(QString::fromStdString(site));
    // An unreadable address changes nothing: the current class and site stay.
    if (!url.isValid()) {
        return false;
    }
    if (url != transport_.site()) {
        // The class is left while the transport still points at its own server. remember() reads
        // the site from the transport, so it must come after setSite() or the old site would be
        // saved.
        client_->leave();
        transport_.setSite(url);
        remember();
    }
    return true;
}

void DesktopClass::classCreated(const class_api::CreatedClass& created)
{
    // The teacher key goes only into this address; remember() saves just the site and the class
    // code.
    const std::string address = classlist::projectorAddress(
        transport_.site().toString().toStdString(), created.code, created.teacherKey);
    openBrowser_(QUrl(QString::fromStdString(address)));
}

void DesktopClass::followJoinedClass()
{
    const std::optional<std::string>& code = client_->classCode();
    // Called for each state shown, so a class already followed must fall through; otherwise every
    // update would restart its stream.
    if (code && stream_.code() != code) {
        watchNetwork();
        stream_.follow(transport_.site(), *code);
        remember();
    }
}

void DesktopClass::remember()
{
    // Without a code the site is still written, so after leaving a class the next start knows the
    // server but resumes nothing.
    writeRememberedClass(classFile_,
                         {transport_.site().toString().toStdString(), client_->classCode()});
}

void DesktopClass::classChanged()
{
    sideWindows_.classChanged();
    window_.redraw();
}

}  // namespace qelvo
