// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "server/core/sqlite_store.h"

#include "server/core/teacher_keys.h"

#include <sqlite3.h>

#include <cstddef>
#include <string_view>
#include <utility>
#include <vector>

namespace qelvo::server {
namespace {

// Version 1 kept teacher keys in plain text and its version in user_version alone; version 2
// keeps their hashes and adds the version table. user_version follows, so that a server of
// version 1 refuses a database of version 2.
constexpr int SchemaVersion = 2;

// Foreign keys delete a class's entries and answers with it.
constexpr const char* FirstSchema = R"sql(
CREATE TABLE classes (
    code TEXT PRIMARY KEY,
    name TEXT NOT NULL,
    teacher_key TEXT NOT NULL,
    last_visit REAL NOT NULL,
    version INTEGER NOT NULL);
CREATE TABLE entries (
    code TEXT NOT NULL REFERENCES classes(code) ON DELETE CASCADE,
    slot INTEGER NOT NULL,
    name TEXT NOT NULL,
    score INTEGER NOT NULL,
    PRIMARY KEY (code, slot));
CREATE TABLE answers (
    code TEXT NOT NULL REFERENCES classes(code) ON DELETE CASCADE,
    id TEXT NOT NULL,
    rank INTEGER,
    PRIMARY KEY (code, id));
CREATE INDEX classes_by_visit ON classes (last_visit);
)sql";

// Only the best fives of the used formats are kept; the ranking file's other slots stay blank.
constexpr int KeptSlots = BestFiveSize * UsedFormatCount;

// Keeps the classes in one SQLite file through a single connection. The constructor opens the
// file, sets up the connection and upgrades the schema before any other call can use it. Reads and
// writes then prepare a Statement, bind its values in order and step it. Callers group them
// between begin() and commit() or rollback(), and savepoint() marks off one request inside that
// transaction. Failures are thrown as StoreError, which leaves undoing the work to whoever opened
// the transaction.
[[noreturn]] void fail(sqlite3* db, std::string_view what)
{
    throw StoreError(std::string(what) + ": " + sqlite3_errmsg(db));
}

}  // namespace

// Owns one prepared statement and finalizes it at the end of its scope. Values are bound by
// position: each bind call fills the next "?", so the calls must follow the order of the SQL.
// There is no reset, so a statement is run once and prepared anew for the next use.
class SqliteStore::Statement {
public:
    Statement(sqlite3* db, const char* sql) : db_(db)
    {
        if (sqlite3_prepare_v2(db, sql, -1, &statement_, nullptr) != SQLITE_OK) {
            fail(db, "prepare");
        }
    }
    ~Statement() { sqlite3_finalize(statement_); }
    // The source is left with a null statement, which sqlite3_finalize ignores, so the statement
    // is finalized once.
    Statement(Statement&& other) noexcept
        : db_(other.db_), statement_(std::exchange(other.statement_, nullptr)), next_(other.next_)
    {
    }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    Statement& operator=(Statement&&) = delete;

    Statement& bind(std::string_view text)
    {
        // SQLITE_TRANSIENT makes SQLite copy the text at once, so the caller's string may be gone
        // before step(). The size is passed because a string_view need not be terminated.
        check(sqlite3_bind_text(statement_, ++next_, text.data(), static_cast<int>(text.size()),
                                SQLITE_TRANSIENT));
        return *this;
    }
    Statement& bind(double number)
    {
        check(sqlite3_bind_double(statement_, ++next_, number));
        return *this;
    }
    Statement& bind(std::int64_t number)
    {
        check(sqlite3_bind_int64(statement_, ++next_, number));
        return *this;
    }
    Statement& bindNull()
    {
        check(sqlite3_bind_null(statement_, ++next_));
        return *this;
    }

    // Whether a row came; false when the statement is done.
    bool step()
    {
        const int status = sqlite3_step(statement_);
        if (status == SQLITE_ROW) {
            return true;
        }
        if (status != SQLITE_DONE) {
            fail(db_, "step");
        }
        return false;
    }

    std::string text(int column) const
    {
        // The text is asked for before its size, because the size is that of the form SQLite last
        // converted the column to. The bytes belong to SQLite and last only until the next step,
        // hence the copy; NULL becomes an empty string.
        const auto* bytes = sqlite3_column_text(statement_, column);
        const int size = sqlite3_column_bytes(statement_, column);
        return bytes ? std::string(reinterpret_cast<const char*>(bytes), std::size_t(size)) : "";
    }
    std::int64_t integer(int column) const { return sqlite3_column_int64(statement_, column); }
    double real(int column) const { return sqlite3_column_double(statement_, column); }
    bool isNull(int column) const { return sqlite3_column_type(statement_, column) == SQLITE_NULL; }

private:
    void check(int status)
    {
        if (status != SQLITE_OK) {
            fail(db_, "bind");
        }
    }

    sqlite3* db_;
    sqlite3_stmt* statement_ = nullptr;
    int next_ = 0;
};

SqliteStore::SqliteStore(const std::filesystem::path& file)
{
    if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        // SQLite usually hands back a connection even when opening fails. It holds the message, so
        // that is copied before the connection is closed.
        const std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        throw StoreError("cannot open " + file.string() + ": " + message);
    }
    // The destructor does not run for a constructor that throws, so the connection is closed here.
    try {
        // Set first, so that the statements below also wait up to 5000 ms for another connection's
        // lock instead of failing at once.
        sqlite3_busy_timeout(db_, 5000);
        execute("PRAGMA journal_mode=WAL");
        execute("PRAGMA synchronous=FULL");
        // SQLite keeps this setting per connection and ignores it inside a transaction, so it is
        // made here on every opening. Without it, deleting a class could leave its entries and
        // answers behind.
        execute("PRAGMA foreign_keys=ON");
        migrate();
    } catch (...) {
        sqlite3_close(db_);
        throw;
    }
}

void SqliteStore::migrate()
{
    // The plain teacher keys an upgrade hashes leave no copy behind: freed space is zeroed,
    // and the write-ahead log, which may hold older pages, is emptied once it is done.
    execute("PRAGMA secure_delete=ON");
    // The write lock is taken before the version is read, so another process opening the same file
    // cannot upgrade it in between. The steps commit together or not at all.
    execute("BEGIN IMMEDIATE");
    try {
        const int found = schemaVersion();
        if (found > SchemaVersion) {
            throw StoreError(newerSchemaMessage(found, SchemaVersion));
        }
        // The steps build on each other: a new file is at version 0, so it gets the first schema
        // and then the change to version 2, while a file at version 1 gets only the latter.
        if (found < 1) {
            execute(FirstSchema);
        }
        if (found < 2) {
            hashTeacherKeys();
            execute("CREATE TABLE schema_version (version INTEGER NOT NULL)");
            // A row to start from: the UPDATE below changes an existing row and would do nothing
            // in an empty table.
            execute("INSERT INTO schema_version VALUES (0)");
        }
        if (found < SchemaVersion) {
            prepare("UPDATE schema_version SET version = ?")
                .bind(std::int64_t{SchemaVersion})
                .step();
            execute(("PRAGMA user_version=" + std::to_string(SchemaVersion)).c_str());
        }
        execute("COMMIT");
    } catch (...) {
        rollback();
        throw;
    }
    // A checkpoint cannot run inside the transaction that wrote the pages, so it waits for the
    // commit.
    execute("PRAGMA wal_checkpoint(TRUNCATE)");
    execute("PRAGMA secure_delete=OFF");
}

int SqliteStore::schemaVersion()
{
    // The version table decides when it exists; otherwise user_version does, which is 0 in a new
    // file.
    Statement table =
        prepare("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'schema_version'");
    if (table.step()) {
        Statement version = prepare("SELECT max(version) FROM schema_version");
        version.step();
        return static_cast<int>(version.integer(0));
    }
    Statement version = prepare("PRAGMA user_version");
    version.step();
    return static_cast<int>(version.integer(0));
}

// Renames the column and then replaces each key in it by its hash. Until the loop ends the column
// holds keys and hashes side by side with nothing to tell them apart, so this must run inside
// migrate()'s transaction.
void SqliteStore::hashTeacherKeys()
{
    execute("ALTER TABLE classes RENAME COLUMN teacher_key TO teacher_key_hash");
    // The keys are collected first, so the table is not changed while the query is still walking
    // over it.
    std::vector<std::pair<std::string, std::string>> keys;
    Statement query = prepare("SELECT code, teacher_key_hash FROM classes");
    while (query.step()) {
        keys.emplace_back(query.text(0), query.text(1));
    }
    for (const auto& [code, key] : keys) {
        prepare("UPDATE classes SET teacher_key_hash = ? WHERE code = ?")
            .bind(teacherKeyHash(key))
            .bind(code)
            .step();
    }
}

SqliteStore::~SqliteStore()
{
    sqlite3_close(db_);
}

void SqliteStore::execute(const char* sql)
{
    if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
        fail(db_, sql);
    }
}

SqliteStore::Statement SqliteStore::prepare(const char* sql)
{
    return Statement(db_, sql);
}

void SqliteStore::begin()
{
    // Takes the write lock now, so that waiting for another connection happens here and not at the
    // first write, after reads have already been made.
    execute("BEGIN IMMEDIATE");
}

void SqliteStore::commit()
{
    execute("COMMIT");
}

void SqliteStore::rollback()
{
    // After a failed COMMIT SQLite may have ended the transaction itself.
    if (!sqlite3_get_autocommit(db_)) {
        execute("ROLLBACK");
    }
}

void SqliteStore::savepoint()
{
    execute("SAVEPOINT request");
}

void SqliteStore::release()
{
    execute("RELEASE request");
}

void SqliteStore::rollbackToSavepoint()
{
    // ROLLBACK TO undoes the changes but keeps the savepoint open. The RELEASE removes it, or the
    // next request's savepoint would be nested inside it.
    execute("ROLLBACK TO request");
    execute("RELEASE request");
}

std::optional<StoredClass> SqliteStore::findClass(const std::string& code)
{
    Statement query =
        prepare("SELECT name, teacher_key_hash, last_visit, version FROM classes WHERE code = ?");
    query.bind(code);
    if (!query.step()) {
        return std::nullopt;
    }
    StoredClass found{code, query.text(0), query.text(1), query.real(2), query.integer(3), {}};
    readEntries(found);
    return found;
}

void SqliteStore::readEntries(StoredClass& stored)
{
    Statement query = prepare("SELECT slot, name, score FROM entries WHERE code = ?");
    query.bind(stored.code);
    while (query.step()) {
        const std::int64_t slot = query.integer(0);
        // A slot outside the kept range is passed over, since it would index past the lists this
        // store fills. Slots without a row keep the blank entry they start with.
        if (slot >= 0 && slot < KeptSlots) {
            stored.table[static_cast<std::size_t>(slot)] = {
                query.text(1), static_cast<std::int16_t>(query.integer(2))};
        }
    }
}

void SqliteStore::addClass(const StoredClass& added)
{
    prepare(
        "INSERT INTO classes (code, name, teacher_key_hash, last_visit, version) "
        "VALUES (?, ?, ?, ?, ?)")
        .bind(added.code)
        .bind(added.name)
        .bind(added.teacherKeyHash)
        .bind(added.lastVisit)
        .bind(added.version)
        .step();
    // The class's row has to be there first, because the entries refer to it by foreign key.
    saveLists(added);
}

// Replaces the stored lists as a whole: old rows go first, so a slot that has become blank leaves
// none behind and the inserts cannot collide on (code, slot). It takes several statements, so it
// belongs inside a transaction. The version is stored as given; raising it is up to the caller.
void SqliteStore::saveLists(const StoredClass& changed)
{
    prepare("DELETE FROM entries WHERE code = ?").bind(changed.code).step();
    for (int slot = 0; slot < KeptSlots; ++slot) {
        const RankEntry& entry = changed.table[static_cast<std::size_t>(slot)];
        if (entry == RankEntry{}) {
            continue;
        }
        prepare("INSERT INTO entries (code, slot, name, score) VALUES (?, ?, ?, ?)")
            .bind(changed.code)
            .bind(std::int64_t{slot})
            .bind(entry.name)
            .bind(std::int64_t{entry.score})
            .step();
    }
    prepare("UPDATE classes SET version = ? WHERE code = ?")
        .bind(changed.version)
        .bind(changed.code)
        .step();
}

void SqliteStore::saveVisit(const std::string& code, double when)
{
    // A code that is not stored matches no row, and that is not an error.
    prepare("UPDATE classes SET last_visit = ? WHERE code = ?").bind(when).bind(code).step();
}

void SqliteStore::deleteClass(const std::string& code)
{
    prepare("DELETE FROM classes WHERE code = ?").bind(code).step();
}

std::vector<std::string> SqliteStore::classesVisitedBefore(double when)
{
    // The comparison is strict: a class last visited exactly at that time is not listed.
    Statement query = prepare("SELECT code FROM classes WHERE last_visit < ? ORDER BY code");
    query.bind(when);
    std::vector<std::string> codes;
    while (query.step()) {
        codes.push_back(query.text(0));
    }
    return codes;
}

// There are three outcomes: nothing when the id has no answer yet, an answer without a rank when
// the stored rank is NULL, and an answer with its rank otherwise. The first two must stay apart,
// or a result already answered would look new.
std::optional<RecordedAnswer> SqliteStore::findAnswer(const std::string& code,
                                                      const std::string& resultId)
{
    Statement query = prepare("SELECT rank FROM answers WHERE code = ? AND id = ?");
    query.bind(code).bind(resultId);
    if (!query.step()) {
        return std::nullopt;
    }
    if (query.isNull(0)) {
        return RecordedAnswer{};
    }
    return RecordedAnswer{static_cast<int>(query.integer(0))};
}

void SqliteStore::addAnswer(const std::string& code, const std::string& resultId,
                            const RecordedAnswer& answer)
{
    // The key (code, id) lets an id be answered once per class; a second insert throws and leaves
    // the first answer as it was.
    Statement insert = prepare("INSERT INTO answers (code, id, rank) VALUES (?, ?, ?)");
    insert.bind(code).bind(resultId);
    if (answer.rank) {
        insert.bind(std::int64_t{*answer.rank});
    } else {
        insert.bindNull();
    }
    insert.step();
}

void SqliteStore::announce(const std::string& /*message*/)
{
    // One process holds the file: its own streams are all there is to tell, and it does.
}

}  // namespace qelvo::server
