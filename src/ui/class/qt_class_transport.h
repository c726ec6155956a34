// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The class-list client's requests over Qt Network, to the class server's site. Every answer
// comes from the event loop; a request that reaches no server, or whose answer is cut off,
// answers nothing.

#include "classlist/transport.h"

#include <QObject>
#include <QUrl>

class QNetworkAccessManager;

namespace qelvo {

// A request that has had no byte for this long is given up (the server answers at once).
inline constexpr int ClassRequestTimeoutMs = 20'000;

class QtClassTransport : public QObject, public classlist::ClassTransport {
public:
    explicit QtClassTransport(QNetworkAccessManager& network);

    // The server's site, as readServerAddress gives it; paths are taken below it.
    void setSite(const QUrl& site) { site_ = site; }
    const QUrl& site() const { return site_; }

    void send(const classlist::HttpRequest& request,
              std::function<void(const classlist::TransportAnswer&)> answered) override;

private:
    QNetworkAccessManager& network_;
    QUrl site_;
};

// `path` ("/api/classes/…") below `site`, which may live under a sub-path.
QUrl urlBelow(const QUrl& site, std::string_view path);

}  // namespace qelvo
