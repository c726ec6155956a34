// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The real class server for the window tests: started on a free loopback port with its data in
// a folder the test gives, stopped by its process id, and asked as a browser would ask it.

#include <QByteArray>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QUrl>

#include <utility>
#include <vector>

namespace qelvo::test {

class ClassServer {
public:
    // Started on `port` (0: a free one), with its database in `dataFolder`; fails the test
    // when it does not say where it listens.
    ClassServer(QString dataFolder, int port = 0);
    ~ClassServer();
    ClassServer(const ClassServer&) = delete;
    ClassServer& operator=(const ClassServer&) = delete;

    // "http://127.0.0.1:PORT/"
    const QUrl& site() const { return site_; }
    int port() const { return site_.port(); }
    bool isRunning() const { return process_.state() == QProcess::Running; }
    // Ends it at once, as a power cut would (SIGKILL to its process id).
    void kill();
    // Starts it again on the same port over the same data.
    void startAgain();

private:
    void start(int port);

    QString dataFolder_;
    QProcess process_;
    QUrl site_;
};

struct HttpReply {
    int status = 0;
    QByteArray body;
    QJsonObject json() const;
};

// One request to `url`, waited for (up to 10 s).
HttpReply httpRequest(const QByteArray& method, const QUrl& url, const QByteArray& body = {},
                      const std::vector<std::pair<QByteArray, QByteArray>>& headers = {});

// A new class of that name on `server`: its code and teacher key.
struct MadeClass {
    QString code;
    QString teacherKey;
};
MadeClass makeClass(const ClassServer& server, const QString& name);
// The names and scores of one format's best five, as "name:score".
std::vector<QString> bestFive(const ClassServer& server, const QString& code, int format);

}  // namespace qelvo::test
