// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/class/class_files.h"

#include "classlist/join_address.h"
#include "server/api/class_api.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

#include <algorithm>
#include <utility>

namespace qelvo {
namespace {

// Far more than a class's device ever waits with; a file larger is not one this program wrote.
constexpr qint64 LargestFileBytes = 4 * 1024 * 1024;

// A file that is missing, too large, not JSON or not an object at its top gives nothing, so
// callers handle all of these alike. The size is checked before reading, which keeps a huge file
// out of memory.
std::optional<QJsonObject> readObjectFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > LargestFileBytes) {
        return std::nullopt;
    }
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
    if (!document.isObject()) {
        return std::nullopt;
    }
    return document.object();
}

bool writeObjectFile(const QString& path, const QJsonObject& object)
{
    // QSaveFile does not create folders, so the path is made first; mkpath also succeeds when the
    // folder exists already.
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        return false;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return false;
    }
    // The result of write() needs no check of its own: QSaveFile remembers a write error, and
    // commit() then returns false and leaves the former file in place.
    file.write(QJsonDocument(object).toJson(QJsonDocument::Compact));
    return file.commit();
}

QString text(const std::string& value)
{
    return QString::fromStdString(value);
}

// One entry as the API itself reads a result, so a hand-edited or damaged entry that the
// server would refuse is dropped alone.
std::optional<classlist::WaitingResult> entryOf(const QJsonValue& value)
{
    const QJsonObject entry = value.toObject();
    const std::optional<std::string> code =
        class_api::readClassCode(entry.value(QStringLiteral("class")).toString().toStdString());
    QJsonObject result = entry;
    // The class is stored beside the result's own fields, so it is taken out before the rest goes
    // to the API's reader.
    result.remove(QStringLiteral("class"));
    std::optional<class_api::NewResult> read = class_api::readNewResult(
        QJsonDocument(result).toJson(QJsonDocument::Compact).toStdString());
    if (!code || !read) {
        return std::nullopt;
    }
    return classlist::WaitingResult{*code, std::move(*read)};
}

// Writes the flat shape that entryOf() takes apart; a key renamed in only one of the two would
// make saved entries unreadable.
QJsonObject jsonOf(const classlist::WaitingResult& waiting)
{
    return {{QStringLiteral("class"), text(waiting.classCode)},
            {QStringLiteral("id"), text(waiting.result.id)},
            {QStringLiteral("format"), waiting.result.format},
            {QStringLiteral("score"), waiting.result.score},
            {QStringLiteral("name"), text(waiting.result.name)}};
}

}  // namespace

FileOutbox::FileOutbox(QString path) : path_(std::move(path))
{
    const std::optional<QJsonObject> file = readObjectFile(path_);
    if (!file) {
        return;
    }
    // A missing or mistyped list reads as an empty array. Entries dropped here stay in the file
    // until the next change, when write() replaces it with entries_.
    for (const QJsonValue& value : file->value(QStringLiteral("results")).toArray()) {
        if (std::optional<classlist::WaitingResult> entry = entryOf(value)) {
            entries_.push_back(std::move(*entry));
        }
    }
}

void FileOutbox::add(const classlist::WaitingResult& entry)
{
    // No check for duplicates: an entry added twice is kept twice, and remove() takes out both.
    entries_.push_back(entry);
    write();
}

void FileOutbox::remove(std::string_view classCode, std::string_view id)
{
    const auto removed = std::erase_if(entries_, [&](const classlist::WaitingResult& entry) {
        return entry.classCode == classCode && entry.result.id == id;
    });
    // Without a match the file is left alone, and written_ keeps the outcome of the last real
    // write.
    if (removed > 0) {
        write();
    }
}

void FileOutbox::removeClass(std::string_view classCode)
{
    const auto removed = std::erase_if(entries_, [&](const classlist::WaitingResult& entry) {
        return entry.classCode == classCode;
    });
    if (removed > 0) {
        write();
    }
}

// Writes the complete list each time, so a later success also saves the changes an earlier failure
// left only in memory. Removing the last entry leaves a file with an empty list.
void FileOutbox::write()
{
    QJsonArray results;
    for (const classlist::WaitingResult& entry : entries_) {
        results.append(jsonOf(entry));
    }
    written_ = writeObjectFile(path_, {{QStringLiteral("results"), results}});
}

RememberedClass readRememberedClass(const QString& path)
{
    const std::optional<QJsonObject> file = readObjectFile(path);
    if (!file) {
        return {};
    }
    const std::optional<std::string> site =
        classlist::readServerAddress(file->value(QStringLiteral("site")).toString().toStdString());
    // A class code means something only on its server, so without a valid address the code is
    // dropped too.
    if (!site) {
        return {};
    }
    return {*site,
            class_api::readClassCode(file->value(QStringLiteral("code")).toString().toStdString())};
}

bool writeRememberedClass(const QString& path, const RememberedClass& remembered)
{
    QJsonObject object{{QStringLiteral("site"), text(remembered.site)}};
    // With no class joined the key is left out, and as the file is replaced whole, a code saved
    // earlier goes with it.
    if (remembered.code) {
        object.insert(QStringLiteral("code"), text(*remembered.code));
    }
    return writeObjectFile(path, object);
}

}  // namespace qelvo
