// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The class store in a PostgreSQL database that several server instances share. A class found
// in a transaction is locked (SELECT ... FOR UPDATE) until it commits, so two instances placing
// into the same class take turns and both results stay; answers are kept under a unique key.
// Changes are announced with NOTIFY, which PostgreSQL delivers only once they are committed.
//
// The classes a transaction's requests are about are locked and read in one round trip, with
// the answers already given to the result ids posted to them; what a request then writes waits
// to go with the next read or the commit. A batch of results is then two round trips, whatever
// its size. A lost connection is made again at the next transaction; until then every request
// is answered 503. A statement that waits on a lock or runs longer than the timeouts below fails,
// and so does the rest of its transaction, at once: a slow database answers 503 soon rather
// than holding every request of the batch.

#include "server/core/class_store.h"

#include <chrono>
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <vector>

struct pg_conn;
struct pg_result;

namespace qelvo::server {

// The channel the instances announce changes on.
inline constexpr const char* ClassChannel = "qelvo_classes";

// A connection made from a postgresql:// address, with a time limit on connecting.
pg_conn* connectToPostgres(const std::string& address);

class PostgresStore : public ClassStore {
public:
    // Connects to `address` (postgresql://…) and creates or upgrades the schema; throws
    // StoreError when it cannot.
    explicit PostgresStore(std::string address);
    ~PostgresStore() override;
    PostgresStore(const PostgresStore&) = delete;
    PostgresStore& operator=(const PostgresStore&) = delete;

    void expect(const std::vector<std::string>& codes,
                const std::vector<AnswerKey>& answers) override;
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
    class Result;

    void connect();
    void migrate();
    int schemaVersion();
    void hashTeacherKeys();
    // A statement sent now, with the writes waiting before it.
    Result run(const std::string& sql, const std::vector<std::string>& parameters = {});
    Result runWith(const std::string& sql, const std::vector<const char*>& parameters);
    // Several statements (their parameters written in as literals) in one round trip, after
    // the writes waiting: the results of those statements, in order.
    std::vector<Result> runAll(const std::string& sql, std::size_t statements);
    std::string takeDeferred();
    // Locks and reads the classes (in the order of their codes) and the answers given to
    // those ids, into the transaction's copies below.
    void readClasses(const std::vector<std::string>& codes, const std::vector<AnswerKey>& answers);
    void forgetRead();
    void forgetTransaction();
    // A write that waits to go with the next statement sent, or with the request's end.
    void later(const std::string& sql, const std::vector<std::string>& parameters = {});
    void laterWith(const std::string& sql, const std::vector<const char*>& parameters);
    void flush();
    // `sql` with its $1, $2, ... written as quoted literals (a null pointer as NULL).
    std::string withLiterals(const std::string& sql, const std::vector<const char*>& parameters);

    std::string address_;
    pg_conn* connection_ = nullptr;
    // Set when a statement timed out or the connection broke: the rest of the transaction
    // fails without asking the database again.
    bool transactionLost_ = false;
    // Writes not sent yet: they go with the next read, or with the commit.
    std::string deferred_;
    // The request's savepoint is made only once something of it is sent: until then, undoing
    // the request is cutting deferred_ back to where it began.
    bool inRequest_ = false;
    bool savepointSent_ = false;
    std::size_t requestStart_ = 0;
    // A request that added a class sends its writes at its end: another instance may have
    // taken the same code meanwhile, and that is this request's failure, not its batch's.
    bool addedClass_ = false;

    // What expect() announced and is not read yet.
    std::vector<std::string> expectedCodes_;
    std::vector<AnswerKey> expectedAnswers_;
    // The transaction's copies of what it has locked and read, kept up to date with its own
    // writes: the locks keep every other instance from changing them until commit. A class
    // or answer known to be missing is kept as nullopt.
    std::map<std::string, std::optional<StoredClass>> classes_;
    std::map<AnswerKey, std::optional<RecordedAnswer>> answers_;
};

}  // namespace qelvo::server
