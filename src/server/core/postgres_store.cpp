// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "server/core/postgres_store.h"

#include "server/core/teacher_keys.h"

#include <libpq-fe.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstddef>
#include <cstring>
#include <string_view>
#include <utility>

namespace qelvo::server {
namespace {

// As in the SQLite store: version 2 keeps teacher keys hashed and has the version table; here
// it has the shared rate limits' tables too.
constexpr int SchemaVersion = 2;

// The version 1 shape, with teacher keys still in teacher_key: migrate runs it on an empty
// database too and then renames and hashes that column, so new and old databases take the same
// steps. The cascades are what lets deleteClass name only the class row. A null rank is an answer
// recorded without a rank.
constexpr const char* FirstSchema = R"sql(
CREATE TABLE classes (
    code TEXT PRIMARY KEY,
    name TEXT NOT NULL,
    teacher_key TEXT NOT NULL,
    last_visit DOUBLE PRECISION NOT NULL,
    version BIGINT NOT NULL);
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

// The rate limits every instance shares (postgres_rate_limits.h): counts that may be lost.
constexpr const char* RateLimitTables = R"sql(
CREATE UNLOGGED TABLE rate_secret (
    id INTEGER PRIMARY KEY CHECK (id = 1),
    secret TEXT NOT NULL);
CREATE UNLOGGED TABLE rate_buckets (
    client TEXT NOT NULL,
    kind TEXT NOT NULL,
    tokens DOUBLE PRECISION NOT NULL,
    updated DOUBLE PRECISION NOT NULL,
    PRIMARY KEY (client, kind));
CREATE UNLOGGED TABLE rate_reached (
    client TEXT NOT NULL,
    code TEXT NOT NULL,
    at DOUBLE PRECISION NOT NULL,
    PRIMARY KEY (client, code));
)sql";

// Well under the answer's own deadline, so that the client hears 503 rather than nothing. A
// transaction that waits on a lock gives up first; one that is only slow a little later.
constexpr const char* SessionSettings =
    "SET lock_timeout = '2s'; SET statement_timeout = '4s'; "
    "SET idle_in_transaction_session_timeout = '30s'; SET synchronous_commit = on";

// Instances that start at once upgrade the schema one after the other.
constexpr const char* MigrationLock = "SELECT pg_advisory_xact_lock(86725)";

// The slots of a class's table that are kept: saveLists writes 0 up to one less than this, and
// readClasses skips rows outside that range.
constexpr int KeptSlots = BestFiveSize * UsedFormatCount;

// The shortest text that reads back as the same double, whatever the locale. Such a text takes at
// most 24 characters, so 32 are enough.
std::string numberText(double number)
{
    std::array<char, 32> text{};
    const auto end = std::to_chars(text.data(), text.data() + text.size(), number).ptr;
    return {text.data(), end};
}

// Leaves the zero it started with where the text does not begin with a number, so a column that
// may be NULL has to be asked about with isNull first.
template <typename Number>
Number numberOf(const char* text)
{
    Number number{};
    std::from_chars(text, text + std::strlen(text), number);
    return number;
}

// The SQL states after which the rest of the transaction is not worth trying: a lock waited
// on too long, a statement cancelled by its timeout.
bool endsTransaction(const char* state)
{
    // The state is null for an error that libpq raised itself, and a string_view must not be made
    // from null.
    return state && (std::string_view(state) == "55P03" || std::string_view(state) == "57014");
}

}  // namespace

// The connection is returned even when connecting failed, so the caller checks its status, and
// finishes it in either case.
pg_conn* connectToPostgres(const std::string& address)
{
    // Ours first: what the address itself says overrides them.
    const std::array<const char*, 8> keys = {"connect_timeout",
                                             "keepalives_idle",
                                             "keepalives_interval",
                                             "keepalives_count",
                                             "application_name",
                                             "dbname",
                                             nullptr};
    // In the order of the keys; the null ends both lists. A silent peer is given up after about 10
    // + 3 * 5 = 25 seconds.
    const std::array<const char*, 8> values = {
        "3", "10", "5", "3", "qelvo-server", address.c_str(), nullptr};
    // The 1 lets dbname hold a whole connection string or URI, whose settings replace those listed
    // before it.
    return PQconnectdbParams(keys.data(), values.data(), 1);
}

// Owns one libpq result and clears it once. It can be moved but not copied; a moved-from one holds
// null, which PQclear accepts.
class PostgresStore::Result {
public:
    explicit Result(pg_result* result) : result_(result) {}
    ~Result() { PQclear(result_); }
    Result(Result&& other) noexcept : result_(std::exchange(other.result_, nullptr)) {}
    Result(const Result&) = delete;
    Result& operator=(const Result&) = delete;
    Result& operator=(Result&&) = delete;

    // A null result, as libpq gives when it could not send or had no memory, reads as a fatal
    // error and so counts as failed.
    bool succeeded() const
    {
        const ExecStatusType status = PQresultStatus(result_);
        return status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
    }
    const char* sqlState() const { return PQresultErrorField(result_, PG_DIAG_SQLSTATE); }
    int rows() const { return PQntuples(result_); }
    bool isNull(int row, int column) const { return PQgetisnull(result_, row, column) != 0; }
    // Copied out, so the text may outlive the result.
    std::string text(int row, int column) const
    {
        return {PQgetvalue(result_, row, column),
                static_cast<std::size_t>(PQgetlength(result_, row, column))};
    }
    std::int64_t integer(int row, int column) const
    {
        return numberOf<std::int64_t>(PQgetvalue(result_, row, column));
    }
    double real(int row, int column) const
    {
        return numberOf<double>(PQgetvalue(result_, row, column));
    }

private:
    pg_result* result_;
};

PostgresStore::PostgresStore(std::string address) : address_(std::move(address))
{
    // A constructor that throws gets no destructor call, so the connection is closed here.
    try {
        connect();
        migrate();
    } catch (...) {
        PQfinish(connection_);
        throw;
    }
}

PostgresStore::~PostgresStore()
{
    PQfinish(connection_);
}

// Used at the start and again by begin after the connection was lost. The settings belong to the
// session, so each new connection is given them.
void PostgresStore::connect()
{
    PQfinish(connection_);
    connection_ = connectToPostgres(address_);
    if (PQstatus(connection_) != CONNECTION_OK) {
        // The address may hold a password: only the library's words are repeated.
        throw StoreError(std::string("cannot connect to PostgreSQL: ") +
                         PQerrorMessage(connection_));
    }
    // Cleared before the settings are sent, since runWith refuses to send anything while it is
    // set.
    transactionLost_ = false;
    run(SessionSettings);
}

// Sends a statement now, together with the writes waiting before it. Its parameters cannot be
// NULL: runWith takes null pointers for that.
PostgresStore::Result PostgresStore::run(const std::string& sql,
                                         const std::vector<std::string>& parameters)
{
    std::vector<const char*> values;
    values.reserve(parameters.size());
    for (const std::string& parameter : parameters) {
        values.push_back(parameter.c_str());
    }
    return runWith(sql, values);
}

PostgresStore::Result PostgresStore::runWith(const std::string& sql,
                                             const std::vector<const char*>& parameters)
{
    // After a lost connection or a timeout nothing more is sent until begin or rollback starts
    // afresh.
    if (transactionLost_) {
        throw StoreError("the transaction was given up");
    }
    // Only the simple protocol takes several statements in one text: the writes waiting go
    // with this statement, its parameters written into it as literals.
    const std::string waiting = takeDeferred();
    // Three ways to send: with writes waiting, all in one text; without parameters, as plain text,
    // which may itself hold several statements, as the schemas do; otherwise as one statement with
    // its parameters apart. PQexec stops at the first error and returns it, so a failed earlier
    // write is thrown here, from a statement that may have nothing to do with it.
    Result result(!waiting.empty()
                      ? PQexec(connection_, (waiting + withLiterals(sql, parameters)).c_str())
                  : parameters.empty()
                      ? PQexec(connection_, sql.c_str())
                      : PQexecParams(connection_, sql.c_str(), static_cast<int>(parameters.size()),
                                     nullptr, parameters.data(), nullptr, nullptr, 0));
    if (!result.succeeded()) {
        const char* state = result.sqlState();
        // Other errors, such as a duplicate key, leave the connection usable, so that
        // rollbackToSavepoint can still undo the one request.
        if (PQstatus(connection_) != CONNECTION_OK || endsTransaction(state)) {
            transactionLost_ = true;
        }
        throw StoreError(std::string("PostgreSQL: ") + PQerrorMessage(connection_));
    }
    return result;
}

// Sends several statements in one round trip and returns the results of the last `statements` of
// them. PQexec would keep only the final result.
std::vector<PostgresStore::Result> PostgresStore::runAll(const std::string& sql,
                                                         std::size_t statements)
{
    if (transactionLost_) {
        throw StoreError("the transaction was given up");
    }
    // The waiting writes have left deferred_ by now, so when sending fails the transaction cannot
    // go on without them.
    if (PQsendQuery(connection_, (takeDeferred() + sql).c_str()) == 0) {
        transactionLost_ = true;
        throw StoreError(std::string("PostgreSQL: ") + PQerrorMessage(connection_));
    }
    // Every result is read, also after a failure, so that the connection is ready again.
    std::vector<Result> results;
    std::string failure;
    bool lost = false;
    while (pg_result* next = PQgetResult(connection_)) {
        Result result(next);
        // Only the first failure is kept; its state is read before the result is moved away.
        if (!result.succeeded() && failure.empty()) {
            failure = PQresultErrorMessage(next);
            lost = endsTransaction(result.sqlState());
        }
        results.push_back(std::move(result));
    }
    // Also keeps the subtraction below from wrapping around.
    if (failure.empty() && results.size() < statements) {
        failure = "fewer results than statements";
    }
    if (!failure.empty()) {
        transactionLost_ = transactionLost_ || lost || PQstatus(connection_) != CONNECTION_OK;
        throw StoreError("PostgreSQL: " + failure);
    }
    std::vector<Result> asked;
    // The waiting writes answer first and are skipped: with BEGIN, SAVEPOINT and one write before
    // two reads there are 5 results, and those at 3 and 4 are returned.
    for (std::size_t at = results.size() - statements; at < results.size(); ++at) {
        asked.push_back(std::move(results[at]));
    }
    return asked;
}

// Empties the queue, so the caller must send what it gets or give the transaction up.
std::string PostgresStore::takeDeferred()
{
    if (inRequest_ && !savepointSent_) {
        // The savepoint goes in front of the request's own writes and behind those from before it.
        // With only "BEGIN;\n" waiting when the request began, requestStart_ is 7 and the
        // savepoint lands right after it. The offset holds because the queue only grows until it
        // is first taken.
        deferred_.insert(requestStart_, "SAVEPOINT request;\n");
        savepointSent_ = true;
    }
    return std::exchange(deferred_, {});
}

// Queues a write without a round trip. Its error shows only when a later call sends the queue.
void PostgresStore::later(const std::string& sql, const std::vector<std::string>& parameters)
{
    std::vector<const char*> values;
    for (const std::string& parameter : parameters) {
        values.push_back(parameter.c_str());
    }
    laterWith(sql, values);
}

// The values are written into the text at once, so the pointers need not outlive the call.
void PostgresStore::laterWith(const std::string& sql, const std::vector<const char*>& parameters)
{
    deferred_ += withLiterals(sql, parameters) + ";\n";
}

// The SELECT is only a carrier: run puts the waiting writes in front of it and throws if one of
// them fails.
void PostgresStore::flush()
{
    if (!deferred_.empty()) {
        run("SELECT 1");
    }
}

// Replaces each $n by the n-th parameter as a quoted literal, or by NULL for a null pointer. It
// does not know SQL strings: a $ before a digit is taken for a parameter wherever it stands.
// Numbers are quoted too, and PostgreSQL gives them the type of their place.
std::string PostgresStore::withLiterals(const std::string& sql,
                                        const std::vector<const char*>& parameters)
{
    std::string text;
    for (std::size_t at = 0; at < sql.size(); ++at) {
        if (sql[at] != '$' || at + 1 == sql.size() || sql[at + 1] < '0' || sql[at + 1] > '9') {
            text += sql[at];
            continue;
        }
        std::size_t number = 0;
        // The digits are read to the end, so that $12 is the twelfth parameter and not the first
        // followed by a 2.
        while (at + 1 < sql.size() && sql[at + 1] >= '0' && sql[at + 1] <= '9') {
            number = number * 10 + static_cast<std::size_t>(sql[++at] - '0');
        }
        if (number == 0 || number > parameters.size()) {
            throw StoreError("a statement names a parameter it was not given");
        }
        const char* value = parameters[number - 1];
        if (!value) {
            text += "NULL";
            continue;
        }
        char* quoted = PQescapeLiteral(connection_, value, std::strlen(value));
        if (!quoted) {
            // runWith has already taken the waiting writes out of the queue when it comes here;
            // going on would lose them silently.
            transactionLost_ = true;
            throw StoreError(std::string("PostgreSQL: ") + PQerrorMessage(connection_));
        }
        text += quoted;
        PQfreemem(quoted);
    }
    return text;
}

// One transaction for all the steps, so that a failure leaves the schema as it was found.
void PostgresStore::migrate()
{
    run("BEGIN");
    try {
        run(MigrationLock);
        // Read after the lock is held: an instance that waited for it sees the finished upgrade
        // and changes nothing.
        const int found = schemaVersion();
        if (found > SchemaVersion) {
            throw StoreError(newerSchemaMessage(found, SchemaVersion));
        }
        if (found < 1) {
            run(FirstSchema);
        }
        if (found < 2) {
            hashTeacherKeys();
            run(RateLimitTables);
            run("CREATE TABLE schema_version (version INTEGER NOT NULL)");
            // The table's single row, which the update below sets to the current version.
            run("INSERT INTO schema_version VALUES (0)");
        }
        if (found < SchemaVersion) {
            run("UPDATE schema_version SET version = $1", {std::to_string(SchemaVersion)});
        }
        run("COMMIT");
    } catch (...) {
        rollback();
        throw;
    }
}

// Version 1 had no version table and is known by its classes table; a database with neither is 0.
int PostgresStore::schemaVersion()
{
    const Result tables =
        run("SELECT to_regclass('schema_version') IS NOT NULL, to_regclass('classes') IS NOT NULL");
    if (tables.text(0, 0) == "t") {
        return static_cast<int>(run("SELECT max(version) FROM schema_version").integer(0, 0));
    }
    return tables.text(0, 1) == "t" ? 1 : 0;
}

// Must run only once on a database, as a second run would hash the hashes. migrate ensures that by
// its version check.
void PostgresStore::hashTeacherKeys()
{
    run("ALTER TABLE classes RENAME COLUMN teacher_key TO teacher_key_hash");
    const Result keys = run("SELECT code, teacher_key_hash FROM classes");
    for (int row = 0; row < keys.rows(); ++row) {
        run("UPDATE classes SET teacher_key_hash = $1 WHERE code = $2",
            {teacherKeyHash(keys.text(row, 1)), keys.text(row, 0)});
    }
}

// Only notes what the request will ask for; findClass reads it together at the first need. The
// codes must be sorted, as they are searched by halves.
void PostgresStore::expect(const std::vector<std::string>& codes,
                           const std::vector<AnswerKey>& answers)
{
    expectedCodes_ = codes;
    expectedAnswers_ = answers;
}

void PostgresStore::forgetRead()
{
    classes_.clear();
    answers_.clear();
}

// Nothing of the transaction before is carried into the next.
void PostgresStore::forgetTransaction()
{
    transactionLost_ = false;
    deferred_.clear();
    inRequest_ = false;
    savepointSent_ = false;
    expectedCodes_.clear();
    expectedAnswers_.clear();
    forgetRead();
}

void PostgresStore::begin()
{
    // A lost connection is replaced only here, between transactions, where no work is cut in two.
    if (PQstatus(connection_) != CONNECTION_OK) {
        connect();
    }
    forgetTransaction();
    // Only queued: it travels with the first statement that is sent.
    later("BEGIN");
}

// COMMIT joins the waiting writes and goes out with them, so an error in any of them is thrown
// here. Outside a request by then, takeDeferred adds no savepoint.
void PostgresStore::commit()
{
    later("COMMIT");
    inRequest_ = false;
    expectedCodes_.clear();
    expectedAnswers_.clear();
    forgetRead();
    flush();
}

// Writes not yet sent are just dropped. The statement goes straight to libpq, not through run, so
// that a failure here does not replace the exception being handled.
void PostgresStore::rollback()
{
    forgetTransaction();
    if (PQstatus(connection_) == CONNECTION_OK) {
        // Answers an error only where there was no transaction left to end.
        PQclear(PQexec(connection_, "ROLLBACK"));
    }
}

// Sends nothing: it marks where the request's writes begin in the queue.
void PostgresStore::savepoint()
{
    inRequest_ = true;
    savepointSent_ = false;
    addedClass_ = false;
    requestStart_ = deferred_.size();
}

void PostgresStore::release()
{
    // A new class is inserted while the savepoint still stands, so that a code already taken fails
    // this request alone and not the others in the transaction.
    if (addedClass_) {
        flush();
    }
    // Asked after the flush, which may have sent the savepoint. If it was not sent, the writes
    // simply stay in the queue.
    if (savepointSent_) {
        later("RELEASE request");
    }
    inRequest_ = false;
    savepointSent_ = false;
    addedClass_ = false;
}

void PostgresStore::rollbackToSavepoint()
{
    // The copies may hold the request's changes: they are read again when asked for.
    forgetRead();
    inRequest_ = false;
    addedClass_ = false;
    if (!std::exchange(savepointSent_, false)) {
        // Nothing of the request was sent: what was not sent was never done.
        deferred_.resize(requestStart_);
        return;
    }
    // What is waiting is all the request's own.
    deferred_.clear();
    // ROLLBACK TO leaves the savepoint standing, so it is released as well.
    run("ROLLBACK TO request; RELEASE request");
}

namespace {

// `texts` as a PostgreSQL array's text, each element quoted.
std::string arrayText(const std::vector<std::string>& texts)
{
    std::string array = "{";
    for (const std::string& text : texts) {
        // The opening brace alone is one character, so only the first element goes without a
        // comma. The quotes keep commas, braces and the word NULL plain text.
        array += array.size() > 1 ? ",\"" : "\"";
        for (const char c : text) {
            if (c == '"' || c == '\\') {
                array += '\\';
            }
            array += c;
        }
        array += '"';
    }
    return array + "}";
}

}  // namespace

void PostgresStore::readClasses(const std::vector<std::string>& codes,
                                const std::vector<AnswerKey>& answers)
{
    // The rows are locked in the order of their codes, as every instance locks them. The
    // entries and answers are read by statements of their own, after the locks are held:
    // each sees what the transactions that held the locks before committed, where a join
    // with the locking read would show the rows as they were before it waited.
    const std::string codeArray = arrayText(codes);
    // Written out as literals because runAll sends plain text; both statements use the same $1.
    std::string sql = withLiterals(
        "SELECT code, name, teacher_key_hash, last_visit, version FROM classes "
        "WHERE code = ANY($1::text[]) ORDER BY code COLLATE \"C\" FOR UPDATE;\n"
        "SELECT code, slot, name, score FROM entries WHERE code = ANY($1::text[])",
        {codeArray.c_str()});
    std::size_t statements = 2;
    if (!answers.empty()) {
        std::vector<std::string> answerCodes;
        std::vector<std::string> answerIds;
        for (const AnswerKey& key : answers) {
            answerCodes.push_back(key.code);
            answerIds.push_back(key.resultId);
        }
        const std::string answerCodeArray = arrayText(answerCodes);
        const std::string answerIdArray = arrayText(answerIds);
        sql += ";\n" + withLiterals(
                           "SELECT a.code, a.id, a.rank FROM answers a "
                           "JOIN unnest($1::text[], $2::text[]) AS k (code, id) "
                           "ON a.code = k.code AND a.id = k.id",
                           {answerCodeArray.c_str(), answerIdArray.c_str()});
        ++statements;
    }
    const std::vector<Result> read = runAll(sql, statements);

    // Codes without a row stay marked as absent, so they are not asked for again.
    for (const std::string& code : codes) {
        classes_[code] = std::nullopt;
    }
    const Result& found = read[0];
    for (int row = 0; row < found.rows(); ++row) {
        const std::string code = found.text(row, 0);
        classes_[code] = StoredClass{
            code, found.text(row, 1), found.text(row, 2), found.real(row, 3), found.integer(row, 4),
            {}};
    }
    const Result& entries = read[1];
    for (int row = 0; row < entries.rows(); ++row) {
        std::optional<StoredClass>& stored = classes_[entries.text(row, 0)];
        const std::int64_t slot = entries.integer(row, 1);
        // A class committed between the two statements can have entries here but no class row
        // above, and is skipped.
        if (stored && slot >= 0 && slot < KeptSlots) {
            stored->table[static_cast<std::size_t>(slot)] = {
                entries.text(row, 2), static_cast<std::int16_t>(entries.integer(row, 3))};
        }
    }
    if (answers.empty()) {
        return;
    }
    for (const AnswerKey& key : answers) {
        answers_[key] = std::nullopt;
    }
    const Result& given = read[2];
    for (int row = 0; row < given.rows(); ++row) {
        // A row with a null rank is an answer without a rank; no row at all leaves the nullopt set
        // above.
        answers_[{given.text(row, 0), given.text(row, 1)}] =
            given.isNull(row, 2) ? RecordedAnswer{}
                                 : RecordedAnswer{static_cast<int>(given.integer(row, 2))};
    }
}

std::optional<StoredClass> PostgresStore::findClass(const std::string& code)
{
    if (!classes_.contains(code)) {
        if (std::binary_search(expectedCodes_.begin(), expectedCodes_.end(), code)) {
            // The expectations are emptied as they are used, so the joint read happens once; a
            // code outside them is read and locked alone.
            readClasses(std::exchange(expectedCodes_, {}), std::exchange(expectedAnswers_, {}));
        } else {
            readClasses({code}, {});
        }
    }
    return classes_.at(code);
}

// The class is queued before its entries, which refer to it.
void PostgresStore::addClass(const StoredClass& added)
{
    later(
        "INSERT INTO classes (code, name, teacher_key_hash, last_visit, version) "
        "VALUES ($1, $2, $3, $4, $5)",
        {added.code, added.name, added.teacherKeyHash, numberText(added.lastVisit),
         std::to_string(added.version)});
    saveLists(added);
    classes_[added.code] = added;
    addedClass_ = true;
}

// Replaces all the entries of the class and saves its version; name and last visit are not
// written.
void PostgresStore::saveLists(const StoredClass& changed)
{
    later("DELETE FROM entries WHERE code = $1", {changed.code});
    std::string insert = "INSERT INTO entries (code, slot, name, score) VALUES ";
    std::vector<std::string> parameters = {changed.code};
    for (int slot = 0; slot < KeptSlots; ++slot) {
        const RankEntry& entry = changed.table[static_cast<std::size_t>(slot)];
        if (entry == RankEntry{}) {
            continue;
        }
        // The code is $1 in each row. The first entry finds 1 parameter and becomes ($1, $2, $3,
        // $4), the second finds 4 and becomes ($1, $5, $6, $7).
        const std::size_t next = parameters.size() + 1;
        insert += (parameters.size() > 1 ? ", " : "") + std::string("($1, $") +
                  std::to_string(next) + ", $" + std::to_string(next + 1) + ", $" +
                  std::to_string(next + 2) + ")";
        parameters.insert(parameters.end(),
                          {std::to_string(slot), entry.name, std::to_string(entry.score)});
    }
    // With no filled slot there is no row to insert, and VALUES without one is an error.
    if (parameters.size() > 1) {
        later(insert, parameters);
    }
    later("UPDATE classes SET version = $1 WHERE code = $2",
          {std::to_string(changed.version), changed.code});
    // Keeps the copy in step, so that a later findClass sees the change without asking the
    // database.
    if (const auto read = classes_.find(changed.code); read != classes_.end() && read->second) {
        read->second->table = changed.table;
        read->second->version = changed.version;
    }
}

void PostgresStore::saveVisit(const std::string& code, double when)
{
    later("UPDATE classes SET last_visit = $1 WHERE code = $2", {numberText(when), code});
    if (const auto read = classes_.find(code); read != classes_.end() && read->second) {
        read->second->lastVisit = when;
    }
}

void PostgresStore::deleteClass(const std::string& code)
{
    later("DELETE FROM classes WHERE code = $1", {code});
    // Read again when asked for, after the delete.
    classes_.erase(code);
    // The cascade removes the answers with their class, so their copies go too.
    std::erase_if(answers_, [&code](const auto& answer) { return answer.first.code == code; });
}

// Visits still waiting are sent first and so count. A visit at exactly `when` is not before it. No
// row is locked, so a class may be visited after this list was made.
std::vector<std::string> PostgresStore::classesVisitedBefore(double when)
{
    const Result found =
        run("SELECT code FROM classes WHERE last_visit < $1 ORDER BY code", {numberText(when)});
    std::vector<std::string> codes;
    for (int row = 0; row < found.rows(); ++row) {
        codes.push_back(found.text(row, 0));
    }
    return codes;
}

// Absence is remembered as well, so a second call for the same answer sends nothing.
std::optional<RecordedAnswer> PostgresStore::findAnswer(const std::string& code,
                                                        const std::string& resultId)
{
    const AnswerKey key{code, resultId};
    if (const auto known = answers_.find(key); known != answers_.end()) {
        return known->second;
    }
    const Result found =
        run("SELECT rank FROM answers WHERE code = $1 AND id = $2", {code, resultId});
    std::optional<RecordedAnswer>& answer = answers_[key];
    if (found.rows() == 0) {
        answer = std::nullopt;
    } else if (found.isNull(0, 0)) {
        answer = RecordedAnswer{};
    } else {
        answer = RecordedAnswer{static_cast<int>(found.integer(0, 0))};
    }
    return answer;
}

void PostgresStore::addAnswer(const std::string& code, const std::string& resultId,
                              const RecordedAnswer& answer)
{
    const std::string rank = answer.rank ? std::to_string(*answer.rank) : std::string();
    // Goes through laterWith because only a null pointer becomes NULL: rank 3 is sent as '3', no
    // rank as NULL.
    laterWith("INSERT INTO answers (code, id, rank) VALUES ($1, $2, $3)",
              {code.c_str(), resultId.c_str(), answer.rank ? rank.c_str() : nullptr});
    answers_[{code, resultId}] = answer;
}

// PostgreSQL delivers the notice only at commit and drops it if the request is rolled back, so
// listeners do not hear of a change before they can read it.
void PostgresStore::announce(const std::string& message)
{
    later("SELECT pg_notify($1, $2)", {ClassChannel, message});
}

}  // namespace qelvo::server
