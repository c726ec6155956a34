// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The class store in one SQLite file: write-ahead log, and synchronous=FULL so that a
// committed transaction is on disk before commit() returns.

#include "server/core/class_store.h"

#include <filesystem>
#include <memory>

struct sqlite3;
struct sqlite3_stmt;

namespace qelvo::server {

class SqliteStore : public ClassStore {
public:
    // Opens or makes the database at `file`; throws StoreError when it cannot.
    explicit SqliteStore(const std::filesystem::path& file);
    ~SqliteStore() override;
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    void begin() override;
    void commit() override;
    void rollback() override;
    void savepoint() override;
    void release() override;
    void rollbackToSavepoint() override;

    std::optional<StoredClass> findClass(const std::string& code) override;
    void addClass(const StoredClass& added) override;
    void saveLists(const StoredClass& changed) override;
    void saveVisit(const std::string& code, double when) override;
    void deleteClass(const std::string& code) override;
    std::vector<std::string> classesVisitedBefore(double when) override;

    std::optional<RecordedAnswer> findAnswer(const std::string& code,
                                             const std::string& resultId) override;
    void addAnswer(const std::string& code, const std::string& resultId,
                   const RecordedAnswer& answer) override;
    void announce(const std::string& message) override;

private:
    class Statement;

    void migrate();
    int schemaVersion();
    void hashTeacherKeys();
    void execute(const char* sql);
    Statement prepare(const char* sql);
    void readEntries(StoredClass& stored);

    sqlite3* db_ = nullptr;
};

}  // namespace qelvo::server
