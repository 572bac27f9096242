/*
 * Opens an SQLite database, caches its prepared statements by their text and turns SQLite failures
 * into reported data errors. The connection counts the transactions and savepoints opened through
 * it and compares that count with SQLite's own autocommit state, which shows when a failure has
 * rolled everything back. Running SQL text and stepping a statement both check this first and
 * refuse to go on after such a loss. The first cause is remembered until the outermost transaction
 * ends, so each successful begin needs its matching commit or rollback.
 */
#include "Sqlite.h"

#include <sqlite3.h>

#include <cstring>
#include <string_view>

#include "vela/data/DataError.h"

namespace vela {
namespace sqlite {

namespace {

std::string describe(const std::string& path, const std::string& cause) {
    return "The data store file \"" + path + "\" cannot be used: " + cause;
}

[[noreturn]] void reportFailure(const std::string& path, const std::string& cause) {
    data::report(data::DataError::InvalidArgument, describe(path, cause).c_str(), "store");
}

// SQLite's words, and for a database that another connection kept locked
// beyond the busy timeout, what that means here.
std::string causeOf(sqlite3* db) {
    const std::string words = sqlite3_errmsg(db);
    // The low byte of an extended code is its primary code: SQLITE_IOERR_WRITE is 778, and 778 &
    // 0xFF gives 10, SQLITE_IOERR.
    const int code = sqlite3_extended_errcode(db) & 0xFF;
    if (code == SQLITE_BUSY)
        return words + " (" + BusyCause + ")";
    // A write that failed says why in the system's words ("No space left
    // on device", "File too large") when the system's error is still known.
    if ((code == SQLITE_IOERR || code == SQLITE_FULL) && sqlite3_system_errno(db) != 0)
        return words + " (" + std::strerror(sqlite3_system_errno(db)) + ")";
    if (sqlite3_extended_errcode(db) == SQLITE_IOERR_WRITE) return words + " (the file could not be written)";
    return words;
}

}  // namespace

Connection::Connection(const std::string& path, bool create) : path_(path), db_(nullptr) {
    // SQLITE_OPEN_NOMUTEX leaves out SQLite's own lock on the connection, so callers must not use
    // it from two threads at once. Without `create`, a missing file is a failure.
    const int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0) | SQLITE_OPEN_NOMUTEX;
    const int result = sqlite3_open_v2(path.c_str(), &db_, flags, nullptr);
    if (result != SQLITE_OK) {
        // A failed open usually still yields a handle, which holds the message and must be closed.
        // The words are copied first because closing frees them, and the destructor does not run
        // for a constructor that fails.
        const std::string cause = db_ != nullptr ? sqlite3_errmsg(db_) : sqlite3_errstr(result);
        sqlite3_close(db_);
        db_ = nullptr;
        reportFailure(path_, cause);
    }
    sqlite3_extended_result_codes(db_, 1);
}

Connection::~Connection() {
    // Finalizes the statements before the close; otherwise sqlite3_close_v2 would keep the
    // database open until the last of them went.
    statements_.clear();
    sqlite3_close_v2(db_);
}

// The same text gives the same Statement, with whatever bindings and position it was left in, so
// one caller must finish with it before another asks for it.
store::Statement& Connection::prepared(const char* sql) {
    auto found = statements_.find(std::string_view(sql));
    if (found == statements_.end()) found = statements_.emplace(sql, std::make_unique<Statement>(*this, sql)).first;
    return *found->second;
}

void Connection::execute(const char* sql) {
    requireTransaction();
    char* message = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        const int code = sqlite3_extended_errcode(db_) & 0xFF;
        const std::string cause = code == SQLITE_BUSY || code == SQLITE_IOERR || code == SQLITE_FULL || message == nullptr
                                      ? causeOf(db_)
                                      : std::string(message);
        // Freed before failWith(), which does not return; `cause` already holds its own copy.
        sqlite3_free(message);
        failWith(cause);
    }
}

void Connection::fail(const char* what) const {
    failWith(causeOf(db_) + " (" + what + ")");
}

void Connection::failWith(const std::string& cause) const {
    // Only the first cause is kept, so the refusals that follow, which also pass through here, do
    // not replace it.
    if (transactionLost() && lostBecause_.empty()) lostBecause_ = cause;
    reportFailure(path_, cause);
}

int Connection::changes() { return sqlite3_changes(db_); }

bool Connection::inTransaction() const { return sqlite3_get_autocommit(db_) == 0; }

void Connection::begin() {
    execute("BEGIN IMMEDIATE");
    // Counted only once BEGIN has succeeded: after a busy failure there is no transaction to end.
    ++transactions_;
}

void Connection::beginNested() {
    execute("SAVEPOINT nested");
    ++transactions_;
}

void Connection::commit() {
    // If COMMIT fails, the count stays as it was and the caller still has to call rollback().
    execute("COMMIT");
    endTransaction();
}

void Connection::commitNested() {
    execute("RELEASE nested");
    endTransaction();
}

void Connection::rollback() {
    endTransaction();
    // A failed statement may already have ended the transaction: then
    // there is nothing left to undo.
    if (inTransaction()) execute("ROLLBACK");
}

void Connection::rollbackNested() {
    endTransaction();
    // The outer transaction too may have been ended by a failure.
    if (!inTransaction()) return;
    // ROLLBACK TO undoes the work but leaves the savepoint open, so RELEASE must follow. The
    // savepoints share one name, and SQLite takes the innermost match.
    execute("ROLLBACK TO nested");
    execute("RELEASE nested");
}

void Connection::endTransaction() {
    // With a savepoint inside a lost transaction the count goes from 2 to 1 and the cause stays,
    // so the outer one is still refused; at 0 it is forgotten.
    if (--transactions_ == 0) lostBecause_.clear();
}

const char* Connection::typeName(store::Storage storage) const {
    switch (storage) {
        case store::Storage::Integer: return "INTEGER";
        case store::Storage::Real: return "REAL";
        case store::Storage::Text: return "TEXT";
        default: return "BLOB";
    }
}

std::string Connection::tableName(const std::string& name, std::size_t) const {
    if (sqlite3_strnicmp(name.c_str(), "sqlite_", 7) == 0) return "kadata." + name;
    return name;
}

const char* Connection::columnsOfTable() const { return "SELECT name FROM pragma_table_info(?1) ORDER BY cid"; }

const char* Connection::tablesOfDatabase() const { return "SELECT name FROM sqlite_master WHERE type = 'table'"; }

const char* Connection::storeTables() const {
    // Several statements in one text, so it suits execute(); a prepared statement would compile
    // only the first. AUTOINCREMENT keeps the identifiers of deleted objects from being reused and
    // maintains the sqlite_sequence table that lastObjectIdentifier() reads.
    return "CREATE TABLE kadata_store(key TEXT PRIMARY KEY, value TEXT NOT NULL);"
           "CREATE TABLE counters(name TEXT PRIMARY KEY, value INTEGER NOT NULL);"
           "CREATE TABLE classes(number INTEGER PRIMARY KEY, name TEXT NOT NULL, filed_name TEXT UNIQUE,"
           " superclass TEXT, status INTEGER NOT NULL, referenceable INTEGER NOT NULL);"
           "CREATE TABLE attributes(class_number INTEGER NOT NULL, position INTEGER NOT NULL, name TEXT NOT NULL,"
           " id INTEGER NOT NULL, specification TEXT NOT NULL, PRIMARY KEY(class_number, position));"
           "CREATE TABLE properties(id INTEGER PRIMARY KEY, name TEXT NOT NULL, specification TEXT NOT NULL);"
           "CREATE TABLE objects(kaid INTEGER PRIMARY KEY AUTOINCREMENT, class_number INTEGER NOT NULL,"
           " class_name TEXT NOT NULL);"
           "CREATE INDEX objects_by_class ON objects(class_name, kaid);";
}

// False means a transaction is already open and endReading() must not be called, since it would
// commit that one. The read transaction is not counted in transactions_.
bool Connection::beginReading() {
    if (inTransaction()) return false;
    execute("BEGIN");
    return true;
}

void Connection::endReading() {
    // Nothing was written: a read that a failure ended is over already.
    if (inTransaction()) execute("COMMIT");
}

const char* Connection::lastObjectIdentifier() const {
    return "SELECT seq FROM sqlite_sequence WHERE name = 'objects'";
}

bool Connection::transactionLost() const { return transactions_ > 0 && !inTransaction(); }

void Connection::requireTransaction() const {
    if (transactionLost())
        failWith("an earlier failure" + (lostBecause_.empty() ? std::string() : " (" + lostBecause_ + ")") +
                 " ended the transaction of the change group, and nothing of the group was kept; nothing more is "
                 "done until the group ends");
}

Statement::Statement(Connection& connection, const char* sql) : connection_(connection), statement_(nullptr) {
    if (sqlite3_prepare_v3(connection.handle(), sql, -1, SQLITE_PREPARE_PERSISTENT, &statement_, nullptr) !=
        SQLITE_OK)
        connection.fail("preparing a statement");
}

Statement::~Statement() { sqlite3_finalize(statement_); }

Statement& Statement::bind(int index, std::int64_t value) {
    if (sqlite3_bind_int64(statement_, index, value) != SQLITE_OK) connection_.fail("binding a value");
    return *this;
}

Statement& Statement::bind(int index, double value) {
    if (sqlite3_bind_double(statement_, index, value) != SQLITE_OK) connection_.fail("binding a value");
    return *this;
}

Statement& Statement::bind(int index, const std::string& text) {
    // The explicit size keeps zero bytes inside the text, and SQLITE_TRANSIENT makes SQLite copy
    // it before the call returns.
    if (sqlite3_bind_text64(statement_, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8) !=
        SQLITE_OK)
        connection_.fail("binding a value");
    return *this;
}

Statement& Statement::bindBlob(int index, const void* bytes, std::size_t size) {
    // An empty blob is still a blob, not NULL.
    static const unsigned char none = 0;
    // SQLite binds NULL for a null pointer whatever the size, so an empty blob passes the address
    // of a real byte, of which none is read.
    if (sqlite3_bind_blob64(statement_, index, size != 0 ? bytes : &none, size, SQLITE_TRANSIENT) != SQLITE_OK)
        connection_.fail("binding a value");
    return *this;
}

Statement& Statement::bindNull(int index) {
    if (sqlite3_bind_null(statement_, index) != SQLITE_OK) connection_.fail("binding a value");
    return *this;
}

bool Statement::step() {
    connection_.requireTransaction();
    const int result = sqlite3_step(statement_);
    if (result == SQLITE_ROW) return true;
    if (result == SQLITE_DONE) return false;
    // The statement's error is the connection's; reset only after reading it.
    const std::string cause = causeOf(connection_.handle());
    // Done before failWith(), which does not return; a statement left unreset would refuse new
    // bindings.
    sqlite3_reset(statement_);
    connection_.failWith(cause);
}

void Statement::run() {
    while (step()) {
    }
    sqlite3_reset(statement_);
}

void Statement::reset() {
    // The code returned here only repeats the last run's failure, which step() has reported.
    // Resetting keeps the bindings, so they are cleared separately and count as NULL until bound
    // again.
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
}

bool Statement::isNull(int column) const { return sqlite3_column_type(statement_, column) == SQLITE_NULL; }

// Ask before reading the value in another type: after a conversion SQLite leaves the answer
// undefined.
int Statement::columnType(int column) const { return sqlite3_column_type(statement_, column); }

std::int64_t Statement::integer(int column) const { return sqlite3_column_int64(statement_, column); }

double Statement::real(int column) const { return sqlite3_column_double(statement_, column); }

std::string Statement::text(int column) const {
    // Fetched before the byte count, because this call may convert the value and so change its
    // length. NULL comes out as an empty string; isNull() tells them apart.
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
    return bytes != nullptr ? std::string(bytes, static_cast<std::size_t>(sqlite3_column_bytes(statement_, column)))
                            : std::string();
}

// The memory is SQLite's and lasts until the next step, reset or conversion of the column. An
// empty blob gives a null pointer.
const void* Statement::blob(int column) const { return sqlite3_column_blob(statement_, column); }

int Statement::bytes(int column) const { return sqlite3_column_bytes(statement_, column); }

}  // namespace sqlite
}  // namespace vela
