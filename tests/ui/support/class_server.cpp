// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "support/class_server.h"

#include <gtest/gtest.h>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QTimer>

#include <csignal>

namespace qelvo::test {

// Runs the class server as a child process and talks to it over HTTP. Starting blocks until the
// server prints its address, which becomes the base of every API address built by the helpers
// below. A request spins a local event loop, so callers can use it as a plain blocking call. The
// last address outlives a kill, and a restart takes its port from there.
ClassServer::ClassServer(QString dataFolder, int port) : dataFolder_(std::move(dataFolder))
{
    start(port);
}

ClassServer::~ClassServer()
{
    kill();
}

void ClassServer::start(int port)
{
    process_.setProgram(QStringLiteral(QELVO_SERVER_BINARY));
    process_.setArguments(
        {QStringLiteral("--port"), QString::number(port), QStringLiteral("--data"), dataFolder_});
    // Errors go straight to the test's own output, so only standard output is searched for the
    // address.
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.start();
    const QRegularExpression listening(
        QStringLiteral("listening on (http://127\\.0\\.0\\.1:\\d+/)"));
    // Output may arrive in pieces, so it is gathered and searched whole. The pattern needs the
    // closing slash: a read ending in ":80" of ":8051/" does not match yet, and no shortened port
    // is taken.
    QByteArray said;
    QDeadlineTimer deadline(10'000);
    while (!deadline.hasExpired() &&
           process_.waitForReadyRead(static_cast<int>(deadline.remainingTime()))) {
        said += process_.readAllStandardOutput();
        const QRegularExpressionMatch match = listening.match(QString::fromUtf8(said));
        if (match.hasMatch()) {
            site_ = QUrl(match.captured(1));
            return;
        }
    }
    ADD_FAILURE() << "the class server did not say where it listens: " << said.toStdString();
}

void ClassServer::kill()
{
    // Once the process has ended its id is 0, and signalling 0 would hit the test's own process
    // group.
    if (process_.state() != QProcess::NotRunning) {
        ::kill(static_cast<pid_t>(process_.processId()), SIGKILL);
        // Waiting for the end lets a restart find the port and data folder released.
        process_.waitForFinished(10'000);
    }
}

void ClassServer::startAgain()
{
    kill();
    const int port = site_.port();
    start(port);
}

QJsonObject HttpReply::json() const
{
    // A body that is not a JSON object gives an empty object, so lookups in it yield empty values.
    return QJsonDocument::fromJson(body).object();
}

HttpReply httpRequest(const QByteArray& method, const QUrl& url, const QByteArray& body,
                      const std::vector<std::pair<QByteArray, QByteArray>>& headers)
{
    QNetworkAccessManager network;
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    for (const auto& [name, value] : headers) {
        request.setRawHeader(name, value);
    }
    QNetworkReply* reply = network.sendCustomRequest(request, method, body);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // Without an answer in time the loop still ends, and the status is then 0.
    QTimer::singleShot(10'000, &loop, &QEventLoop::quit);
    loop.exec();
    HttpReply answer{reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(),
                     reply->readAll()};
    delete reply;
    return answer;
}

MadeClass makeClass(const ClassServer& server, const QString& name)
{
    const QJsonObject body{{QStringLiteral("name"), name}};
    const HttpReply reply = httpRequest("POST", server.site().resolved(QUrl("api/classes")),
                                        QJsonDocument(body).toJson());
    // A failure here does not stop the test; the code and key may then be empty.
    EXPECT_EQ(reply.status, 201) << reply.body.toStdString();
    return {reply.json().value("code").toString(), reply.json().value("teacherKey").toString()};
}

std::vector<QString> bestFive(const ClassServer& server, const QString& code, int format)
{
    const HttpReply reply = httpRequest("GET", server.site().resolved(QUrl("api/classes/" + code)));
    std::vector<QString> places;
    for (const QJsonValue& list : reply.json().value("lists").toArray()) {
        if (list.toObject().value("format").toInt() != format) {
            continue;
        }
        for (const QJsonValue& place : list.toObject().value("best").toArray()) {
            places.push_back(place.toObject().value("name").toString() + ":" +
                             QString::number(place.toObject().value("score").toInt()));
        }
    }
    // Stays empty when the request failed or no list has this format.
    return places;
}

}  // namespace qelvo::test
