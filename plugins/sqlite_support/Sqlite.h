// A thin owner of SQLite connections, statements and transactions.
//
// The store plug-ins reach SQLite only through these three classes, so that
// every handle is closed exactly once and every value goes into a statement
// as a bound parameter, never as SQL text. Every SQLite failure is reported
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

struct sqlite3;
struct sqlite3_stmt;

namespace vela {
namespace sqlite {

// What a failure's message says when the file stayed busy, locked by another
// process, for longer than the store waits.
inline constexpr const char* BusyCause = "another process kept it busy for longer than the store waits";

class Statement;

// The storage classes of column values (SQLite's numbers).
constexpr int SqliteInteger = 1;
constexpr int SqliteFloat = 2;
constexpr int SqliteText = 3;
constexpr int SqliteBlob = 4;
constexpr int SqliteNull = 5;

class Connection {
public:
    // Opens (or, with `create`, makes) the database at `path`; ":memory:"
    // is a private database that lives as long as the connection. A file
    // that cannot be opened is reported with its name and the cause.
    Connection(const std::string& path, bool create);
    ~Connection();

    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Runs SQL text without parameters (schema statements, pragmas).
    void execute(const char* sql);
    // Reports the last failure of the connection, naming `what` was done.
    [[noreturn]] void fail(const char* what) const;
    // Reports `cause` about this connection's file.
    [[noreturn]] void failWith(const std::string& cause) const;

    // A statement of this connection made once per SQL text and kept, ready
    // for binding; see Use.
    Statement& prepared(const char* sql);

    std::int64_t lastInsertRowId() const;
    int changes() const;
    bool inTransaction() const;
    // Whether a Transaction of this connection is open but SQLite has ended
    // its transaction: a write that fails on a full disk or an I/O error
    // rolls the whole transaction back. Until that Transaction ends, every
    // statement is refused, so that the changes after the failure are not
    // each made durable on their own.
    bool transactionLost() const;
    // Reports a lost transaction (see above); every statement checks first.
    void requireTransaction() const;

    const std::string& path() const { return path_; }
    sqlite3* handle() const { return db_; }

private:
    friend class Transaction;

    std::string path_;
    sqlite3* db_;
    int transactions_ = 0;  // Transactions open on the connection
    // The failure that ended their transaction, told with each refusal.
    mutable std::string lostBecause_;
    // Found by the text without making a string of it (std::less<>).
    std::map<std::string, std::unique_ptr<Statement>, std::less<>> statements_;
};

class Statement {
public:
    Statement(Connection& connection, const char* sql);
    ~Statement();

    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Parameters count from 1, as in SQLite.
    Statement& bind(int index, std::int64_t value);
    Statement& bind(int index, double value);
    Statement& bind(int index, const std::string& text);
    Statement& bindBlob(int index, const void* bytes, std::size_t size);
    Statement& bindNull(int index);

    // One step: true while a row is there to read; false when done.
    bool step();
    // Runs a statement that yields no rows.
    void run();
    // Clears the bindings and readies the statement for another run.
    void reset();

    // Columns count from 0.
    bool isNull(int column) const;
    int columnType(int column) const;
    std::int64_t integer(int column) const;
    double real(int column) const;
    std::string text(int column) const;
    const void* blob(int column) const;
    int bytes(int column) const;

private:
    Connection& connection_;
    sqlite3_stmt* statement_;
};

// One use of a kept statement: reset (and its bindings cleared) when the use
// ends, so that no unfinished read holds a snapshot of the database open.
class Use {
public:
    Use(Connection& connection, const char* sql) : statement_(connection.prepared(sql)) {}
    ~Use() { statement_.reset(); }
    Use(const Use&) = delete;
    Use& operator=(const Use&) = delete;
    Statement* operator->() const { return &statement_; }
    Statement& operator*() const { return statement_; }

private:
    Statement& statement_;
};

// BEGIN IMMEDIATE on construction; ROLLBACK on destruction unless commit()
// was called. Taking the write lock at the start means that a busy database
// is met (and waited for, up to the connection's timeout) before anything is
// read that a later write would rely on. Inside a transaction already open on
// the connection, it is a savepoint of that transaction instead: its commit
// keeps its changes as part of the outer one, its roll-back undoes only its
// own.
class Transaction {
public:
    explicit Transaction(Connection& connection);
    ~Transaction();

    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void commit();
    // Undoes the changes (what the destructor does unless committed).
    void rollback();

private:
    Connection& connection_;
    bool open_;
    bool nested_;
};

}  // namespace sqlite
}  // namespace vela
