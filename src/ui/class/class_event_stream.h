// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The joined class's event stream: each event's data to `stateCame`, a reconnect after a pause
// that grows while the server cannot be reached (sending the last event's id, so the server
// answers the current state at once), and `classNotFound` when the server no longer knows the
// class.

#include "ui/class/event_stream_parser.h"

#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QUrl>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

class QNetworkAccessManager;

namespace qelvo {

inline constexpr int FirstReconnectMs = 1'000;
inline constexpr int LongestReconnectMs = 30'000;
// The server sends a heartbeat every 25 s: a stream silent this long is dead.
inline constexpr int StreamSilenceMs = 60'000;

class ClassEventStream : public QObject {
public:
    ClassEventStream(QNetworkAccessManager& network,
                     std::function<void(std::string_view)> stateCame,
                     std::function<void()> classNotFound);
    ~ClassEventStream() override;

    // Follows the class `code` on the server at `site`, from a new connection.
    void follow(const QUrl& site, const std::string& code);
    void stop();
    // The network came back: a pause still running is cut short.
    void reconnectNow();

    const std::optional<std::string>& code() const { return code_; }
    bool isConnected() const { return reply_ != nullptr; }

private:
    void connectNow();
    void readAvailable();
    void ended();
    void dropReply();

    QNetworkAccessManager& network_;
    std::function<void(std::string_view)> stateCame_;
    std::function<void()> classNotFound_;
    QUrl site_;
    std::optional<std::string> code_;
    std::optional<std::string> lastEventId_;
    EventStreamParser parser_;
    QPointer<QNetworkReply> reply_;
    QTimer reconnect_;
    int pauseMs_ = FirstReconnectMs;
};

}  // namespace qelvo
