// The SQLite back end of the store connection (StoreConnection.h): a thin
// owner of an SQLite connection and its statements.
//
// The store plug-ins reach SQLite only through these classes, so that every
// handle is closed exactly once and every value goes into a statement as a
// bound parameter, never as SQL text. Every SQLite failure is reported
// through the data layer's error reporting (DataError::InvalidArgument with
// the store file's name and SQLite's own words), so that it reaches the
// application as any other error does.
//
// A Connection is not locked here: its owner serialises the threads that use
// it (a statement's steps and a transaction belong to one caller at a time).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "StoreConnection.h"

struct sqlite3;
struct sqlite3_stmt;

namespace vela {
namespace sqlite {

// What a failure's message says when the file stayed busy, locked by another
// process, for longer than the store waits.
inline constexpr const char* BusyCause = "another process kept it busy for longer than the store waits";

class Statement;

class Connection final : public store::Connection {
public:
    // Opens (or, with `create`, makes) the database at `path`; ":memory:"
    // is a private database that lives as long as the connection. A file
    // that cannot be opened is reported with its name and the cause.
    Connection(const std::string& path, bool create);
    ~Connection() override;

    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Runs SQL text without parameters (schema statements, pragmas).
    void execute(const char* sql) override;
    // Reports the last failure of the connection, naming `what` was done.
    [[noreturn]] void fail(const char* what) const;
    // Reports `cause` about this connection's file.
    [[noreturn]] void failWith(const std::string& cause) const override;

    store::Statement& prepared(const char* sql) override;

    int changes() override;
    bool inTransaction() const override;
    // Whether a Transaction of this connection is open but SQLite has ended
    // its transaction: a write that fails on a full disk or an I/O error
    // rolls the whole transaction back. Until that Transaction ends, every
    // statement is refused, so that the changes after the failure are not
    // each made durable on their own.
    bool transactionLost() const;
    // Reports a lost transaction (see above); every statement checks first.
    void requireTransaction() const;

    // BEGIN IMMEDIATE: taking the write lock at the start means that a busy
    // database is met (and waited for, up to the connection's timeout)
    // before anything is read that a later write would rely on. The lock is
    // the whole file's, so lockLayout() has nothing to add.
    void begin() override;
    void commit() override;
    void rollback() override;
    void beginNested() override;
    void commitNested() override;
    void rollbackNested() override;
    void lockLayout(std::uint32_t) override {}
    // Many reads in one read transaction, not one each: each costs the
    // file's locks taken and given back.
    bool beginReading() override;
    void endReading() override;

    // INTEGER, REAL, TEXT, BLOB.
    const char* typeName(store::Storage storage) const override;
    // SQLite keeps no NaN as a REAL, and turns -0.0 into 0.
    bool keepsEveryReal() const override { return false; }
    // "kadata." before a name beginning with "sqlite_" (in any case), which
    // SQLite keeps to itself; every other name as it is.
    std::string tableName(const std::string& name, std::size_t) const override;
    std::string columnName(const std::string& name, std::size_t) const override { return name; }
    const char* columnsOfTable() const override;
    const char* tablesOfDatabase() const override;
    const char* storeTables() const override;
    const char* lastObjectIdentifier() const override;

    const std::string& name() const override { return path_; }
    const std::string& path() const { return path_; }
    sqlite3* handle() const { return db_; }

private:
    // One Transaction (or savepoint) of the connection has ended.
    void endTransaction();

    std::string path_;
    sqlite3* db_;
    int transactions_ = 0;  // Transactions open on the connection
    // The failure that ended their transaction, told with each refusal.
    mutable std::string lostBecause_;
    // Found by the text without making a string of it (std::less<>).
    std::map<std::string, std::unique_ptr<Statement>, std::less<>> statements_;
};

class Statement final : public store::Statement {
public:
    Statement(Connection& connection, const char* sql);
    ~Statement() override;

    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Parameters count from 1, as in SQLite.
    Statement& bind(int index, std::int64_t value) override;
    Statement& bind(int index, double value) override;
    Statement& bind(int index, const std::string& text) override;
    Statement& bindBlob(int index, const void* bytes, std::size_t size) override;
    Statement& bindNull(int index) override;

    // One step: true while a row is there to read; false when done.
    bool step() override;
    // Runs a statement that yields no rows.
    void run() override;
    // Clears the bindings and readies the statement for another run.
    void reset() override;

    // Columns count from 0.
    bool isNull(int column) const override;
    int columnType(int column) const override;
    std::int64_t integer(int column) const override;
    double real(int column) const override;
    std::string text(int column) const override;
    const void* blob(int column) const override;
    int bytes(int column) const override;

private:
    Connection& connection_;
    sqlite3_stmt* statement_;
};

}  // namespace sqlite
}  // namespace vela
