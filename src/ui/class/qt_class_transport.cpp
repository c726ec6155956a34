// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/class/qt_class_transport.h"

#include <QByteArray>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

#include <utility>

namespace qelvo {

QUrl urlBelow(const QUrl& site, std::string_view path)
{
    while (!path.empty() && path.front() == '/') {
        path.remove_prefix(1);
    }
    return site.resolved(QUrl(QString::fromUtf8(path.data(), static_cast<qsizetype>(path.size()))));
}

QtClassTransport::QtClassTransport(QNetworkAccessManager& network) : network_(network) {}

void QtClassTransport::send(const classlist::HttpRequest& request,
                            std::function<void(const classlist::TransportAnswer&)> answered)
{
    if (!site_.isValid()) {
        // No server known: answered as unreachable, later as every answer is.
        QTimer::singleShot(0, this, [answered = std::move(answered)] { answered(std::nullopt); });
        return;
    }
    QNetworkRequest qtRequest(urlBelow(site_, request.path));
    qtRequest.setTransferTimeout(ClassRequestTimeoutMs);
    for (const auto& [name, value] : request.headers) {
        qtRequest.setRawHeader(QByteArray::fromStdString(name), QByteArray::fromStdString(value));
    }
    QNetworkReply* reply =
        network_.sendCustomRequest(qtRequest, QByteArray::fromStdString(request.method),
                                   QByteArray::fromStdString(request.body));
    // The reply goes with the transport: an answer after that reaches no one.
    reply->setParent(this);
    connect(reply, &QNetworkReply::finished, this, [reply, answered = std::move(answered)] {
        reply->deleteLater();
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        // An HTTP error is the server's answer; a reply without a status reached no server or
        // was cut off.
        if (!status.isValid() || (reply->error() != QNetworkReply::NoError &&
                                  reply->error() < QNetworkReply::ContentAccessDenied)) {
            answered(std::nullopt);
            return;
        }
        classlist::HttpAnswer answer;
        answer.status = status.toInt();
        for (const auto& [name, value] : reply->rawHeaderPairs()) {
            answer.headers.emplace_back(name.toStdString(), value.toStdString());
        }
        answer.body = reply->readAll().toStdString();
        answered(answer);
    });
}

}  // namespace qelvo
