// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Where classes, their lists and the answers given to each result id are kept. The service
// calls it from one thread, inside a transaction the commit queue opens; each request runs in
// a savepoint of its own, so one refused or failed request leaves the others of its
// transaction as they were. SQLite (one instance) and PostgreSQL (several) are behind it.
//
// Each store creates its schema and upgrades an older one in place when it opens, and refuses a
// newer one.

#include "ranking/rank_table.h"

#include <compare>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace qelvo::server {

// A read or write the store could not do (a full disk, a broken file): the request that met
// it is answered 503 and changes nothing.
class StoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Why a database cannot be used by this server: it was written by a newer one.
inline std::string newerSchemaMessage(int found, int known)
{
    return "the database's schema is version " + std::to_string(found) +
           ", newer than this server's " + std::to_string(known) +
           "; run a newer qelvo-server with it";
}

struct StoredClass {
    std::string code;
    std::string name;
    std::string teacherKeyHash;  // see teacher_keys.h
    double lastVisit = 0;        // seconds since the epoch
    std::int64_t version = 0;    // grows with every change of the lists
    RankTable table{};           // the best fives, by the ranking file's slots
};

// What the first request with a result id was answered: its place 1..5, or none.
struct RecordedAnswer {
    std::optional<int> rank;
};

// A result id within its class.
struct AnswerKey {
    std::string code;
    std::string resultId;

    friend auto operator<=>(const AnswerKey&, const AnswerKey&) = default;
};

class ClassStore {
public:
    virtual ~ClassStore() = default;

    // A transaction, flushed to disk when commit() returns.
    virtual void begin() = 0;
    virtual void commit() = 0;
    virtual void rollback() = 0;
    // One request's changes inside the transaction.
    virtual void savepoint() = 0;
    virtual void release() = 0;
    virtual void rollbackToSavepoint() = 0;

    // What the transaction's requests are about, said after begin(): the classes, in the order
    // of their codes, and the result ids posted to them. A store across the network may read
    // them all in one go when the first of those classes is asked for; the others ignore it.
    virtual void expect(const std::vector<std::string>& /*codes*/,
                        const std::vector<AnswerKey>& /*answers*/)
    {
    }

    // Within a transaction, a class found stays as it was found until commit(): a store that
    // other instances share locks it.
    virtual std::optional<StoredClass> findClass(const std::string& code) = 0;
    virtual void addClass(const StoredClass& added) = 0;
    // Writes the lists and the version of `changed`.
    virtual void saveLists(const StoredClass& changed) = 0;
    virtual void saveVisit(const std::string& code, double when) = 0;
    virtual void deleteClass(const std::string& code) = 0;
    // The codes of classes last visited before `when`, in order.
    virtual std::vector<std::string> classesVisitedBefore(double when) = 0;

    virtual std::optional<RecordedAnswer> findAnswer(const std::string& code,
                                                     const std::string& resultId) = 0;
    virtual void addAnswer(const std::string& code, const std::string& resultId,
                           const RecordedAnswer& answer) = 0;

    // Sends `message` to the other instances on the same database when the transaction commits
    // (nothing when it is rolled back); a store of one instance has no one to tell.
    virtual void announce(const std::string& message) = 0;
};

}  // namespace qelvo::server
