// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// What the desktop keeps of its class, in the folder the program keeps its own files in: the
// results not yet answered by the server (class-outbox.json) and the server and class it was
// in (class.json), so that a restart goes on where it stopped. Each is one small JSON file,
// replaced whole and atomically at each change; a damaged one is read for what can be read,
// and never touches anything else.

#include "classlist/outbox.h"

#include <QString>

#include <optional>
#include <string>
#include <vector>

namespace qelvo {

inline constexpr const char* OutboxFileName = "class-outbox.json";
inline constexpr const char* ClassFileName = "class.json";

class FileOutbox : public classlist::Outbox {
public:
    // Reads what the file holds now: the entries that are whole and valid.
    explicit FileOutbox(QString path);

    std::vector<classlist::WaitingResult> entries() const override { return entries_; }
    void add(const classlist::WaitingResult& entry) override;
    void remove(std::string_view classCode, std::string_view id) override;
    void removeClass(std::string_view classCode) override;

    // False when the last change could not be written (the entries stay in memory for this run).
    bool written() const { return written_; }

private:
    void write();

    QString path_;
    std::vector<classlist::WaitingResult> entries_;
    bool written_ = true;
};

// The server last used, and the class the device is in on it.
struct RememberedClass {
    std::string site;                 // empty: none known
    std::optional<std::string> code;  // the class joined, if any

    friend bool operator==(const RememberedClass&, const RememberedClass&) = default;
};

RememberedClass readRememberedClass(const QString& path);
bool writeRememberedClass(const QString& path, const RememberedClass& remembered);

}  // namespace qelvo
