// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/class/class_event_stream.h"

#include "ui/class/qt_class_transport.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <algorithm>
#include <utility>

namespace qelvo {

// Keeps at most one reply open to the event address of the class in code_ and turns its bytes into
// callbacks. code_ says that a connection is wanted and reply_ that there is one: connectNow()
// acts only when the first is set and the second null. readAvailable() feeds the parser, and
// ended() starts the single-shot timer that leads back to connectNow().
ClassEventStream::ClassEventStream(QNetworkAccessManager& network,
                                   std::function<void(std::string_view)> stateCame,
                                   std::function<void()> classNotFound)
    : network_(network), stateCame_(std::move(stateCame)), classNotFound_(std::move(classNotFound))
{
    reconnect_.setSingleShot(true);
    connect(&reconnect_, &QTimer::timeout, this, [this] { connectNow(); });
}

ClassEventStream::~ClassEventStream()
{
    dropReply();
}

void ClassEventStream::follow(const QUrl& site, const std::string& code)
{
    // Also forgets the last event id, so an id from the former class is not sent for the new one.
    stop();
    site_ = site;
    code_ = code;
    pauseMs_ = FirstReconnectMs;
    connectNow();
}

void ClassEventStream::stop()
{
    reconnect_.stop();
    dropReply();
    code_.reset();
    lastEventId_.reset();
}

void ClassEventStream::reconnectNow()
{
    if (code_ && !reply_) {
        reconnect_.stop();
        pauseMs_ = FirstReconnectMs;
        connectNow();
    }
}

void ClassEventStream::connectNow()
{
    if (!code_ || reply_) {
        return;
    }
    QNetworkRequest request(urlBelow(site_, "/api/classes/" + *code_ + "/events"));
    request.setRawHeader("Accept", "text/event-stream");
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         QNetworkRequest::AlwaysNetwork);
    // Qt aborts a reply that stays silent this long; its finished signal then leads through
    // ended() to a reconnect.
    request.setTransferTimeout(StreamSilenceMs);
    if (lastEventId_) {
        request.setRawHeader("Last-Event-ID", QByteArray::fromStdString(*lastEventId_));
    }
    parser_.reset();
    reply_ = network_.get(request);
    connect(reply_, &QNetworkReply::readyRead, this, [this] { readAvailable(); });
    connect(reply_, &QNetworkReply::finished, this, [this] { ended(); });
}

void ClassEventStream::readAvailable()
{
    if (!reply_) {
        return;
    }
    const int status = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status != 200) {
        return;  // read when it ends
    }
    const QByteArray bytes = reply_->readAll();
    for (const StreamEvent& event : parser_.feed(std::string_view(bytes.data(), bytes.size()))) {
        // Only an event resets the pause, so a server that accepts and closes at once still meets
        // growing pauses.
        pauseMs_ = FirstReconnectMs;
        if (event.id) {
            lastEventId_ = event.id;
        }
        // The handler may stop or restart this stream.
        const QPointer<QNetworkReply> reading = reply_;
        stateCame_(event.data);
        // A changed reply_ means the handler dropped this connection, so the rest of the batch is
        // not passed on.
        if (reply_ != reading) {
            return;
        }
    }
}

// A stream the server ended (a restart, a closed class) is opened again; only a 404 says the
// class is gone.
void ClassEventStream::ended()
{
    // Read before dropReply() nulls reply_. A failure without an HTTP answer gives 0 and takes the
    // reconnect path.
    const int status = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    dropReply();
    if (!code_) {
        return;
    }
    if (status == 404) {
        // Cleared before the callback, so a follow() made inside it is not undone here.
        code_.reset();
        lastEventId_.reset();
        classNotFound_();
        return;
    }
    reconnect_.start(pauseMs_);
    // Successive failures wait 1, 2, 4, 8 and 16 s, then 30 s, as 32 is capped.
    pauseMs_ = std::min(pauseMs_ * 2, LongestReconnectMs);
}

void ClassEventStream::dropReply()
{
    if (reply_) {
        QNetworkReply* reply = reply_;
        // Nulled and disconnected before abort(), which emits finished and would otherwise run
        // ended() for a stream given up on purpose.
        reply_ = nullptr;
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
}

}  // namespace qelvo
