// What the store plug-ins ask of the database that keeps their data: a
// connection, its prepared statements with numbered parameters, and
// transactions with nested savepoints. Two back ends implement it: an SQLite
// file (Sqlite.h) and a PostgreSQL server (Postgres.h); StoreFile.h picks
// one from KADATA_STORE. The plug-ins' SQL is written once, in the words
// both understand, with ?1, ?2 ... for the parameters; the few things the
// two say differently (column types, how table and column names are kept,
// how the columns of a table and the last object identifier are read, how
// a write transaction starts and how concurrent layout changes are kept
// apart) are answered by the connection, each in one place per back end.
//
// Every value goes into a statement as a bound parameter, never as SQL
// text; only identifiers made from names, quoted, are. Every failure is
// reported through the data layer's error reporting
// (DataError::InvalidArgument naming the store and the cause).
//
// A Connection is not locked here: its owner serialises the threads that use
// it (a statement's steps and a transaction belong to one caller at a time).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace vela {
namespace store {

// The kinds of column values (SQLite's storage class numbers).
constexpr int IntegerValue = 1;
constexpr int RealValue = 2;
constexpr int TextValue = 3;
constexpr int BlobValue = 4;
constexpr int NullValue = 5;

// The subjects of Connection::lockLayout other than the tables of classes
// (whose numbers start far above them).
constexpr std::uint32_t LayoutOfStore = 1;
constexpr std::uint32_t LayoutOfSchema = 2;

// What a column keeps, for the type its table gives it.
enum class Storage { Integer, Real, Text, Blob };

class Statement {
public:
    virtual ~Statement() = default;

    // Parameters count from 1.
    virtual Statement& bind(int index, std::int64_t value) = 0;
    virtual Statement& bind(int index, double value) = 0;
    virtual Statement& bind(int index, const std::string& text) = 0;
    virtual Statement& bindBlob(int index, const void* bytes, std::size_t size) = 0;
    virtual Statement& bindNull(int index) = 0;

    // One step: true while a row is there to read; false when done.
    virtual bool step() = 0;
    // Runs a statement that yields no rows.
    virtual void run() = 0;
    // Clears the bindings and readies the statement for another run.
    virtual void reset() = 0;

    // Columns count from 0.
    virtual bool isNull(int column) const = 0;
    // IntegerValue ... NullValue.
    virtual int columnType(int column) const = 0;
    virtual std::int64_t integer(int column) const = 0;
    virtual double real(int column) const = 0;
    virtual std::string text(int column) const = 0;
    // The bytes of a text or blob value, valid until the next step.
    virtual const void* blob(int column) const = 0;
    virtual int bytes(int column) const = 0;
};

class Connection {
public:
    virtual ~Connection() = default;

    // Runs SQL text without parameters (schema statements, transaction
    // control), one statement or several separated by ";".
    virtual void execute(const char* sql) = 0;
    // Reports `cause` about this connection's database.
    [[noreturn]] virtual void failWith(const std::string& cause) const = 0;

    // A statement of this connection made once per SQL text and kept, ready
    // for binding; see Use.
    virtual Statement& prepared(const char* sql) = 0;

    // The rows changed by the last statement run (once it has run: a
    // statement run inside a transaction may be sent on ahead, see
    // Postgres.h, and is waited for here).
    virtual int changes() = 0;
    virtual bool inTransaction() const = 0;

    // Transactions (see Transaction): the outermost one begins, commits and
    // rolls back; inside it, savepoints.
    virtual void begin() = 0;
    virtual void commit() { execute("COMMIT"); }
    virtual void rollback() { execute("ROLLBACK"); }
    virtual void beginNested() { execute("SAVEPOINT nested"); }
    virtual void commitNested() { execute("RELEASE nested"); }
    virtual void rollbackNested() { execute("ROLLBACK TO nested; RELEASE nested"); }

    // ---- What the two back ends say differently ----

    // The column type that keeps `storage`.
    virtual const char* typeName(Storage storage) const = 0;
    // Whether a REAL column keeps a NaN and a negative zero as they are
    // (else they are kept as their bytes).
    virtual bool keepsEveryReal() const = 0;
    // The name a table or a column made for `name` has in the database,
    // before quoting: a name the database keeps to itself or would cut
    // short is made into one it keeps as it is, its end from `keep` on (the
    // class number of a table, the attribute id of a column) whole.
    virtual std::string tableName(const std::string& name, std::size_t keep) const = 0;
    virtual std::string columnName(const std::string& name, std::size_t keep) const = 0;
    // SQL that yields the names of the columns of the table named ?1, in
    // order; no row when there is no such table.
    virtual const char* columnsOfTable() const = 0;
    // SQL that yields the names of the tables of the database.
    virtual const char* tablesOfDatabase() const = 0;
    // The SQL that makes the store's own tables in an empty database
    // (StoreFile.h).
    virtual const char* storeTables() const = 0;
    // SQL that yields ?1 new object identifiers, never handed out before,
    // for objects whose rows are entered with them; null where the table
    // objects hands each out as its row is entered (INSERT ... RETURNING).
    virtual const char* takeObjectIdentifiers() const { return nullptr; }
    // SQL that yields the last object identifier handed out (one row, or
    // none before the first).
    virtual const char* lastObjectIdentifier() const = 0;
    // Inside a write transaction: waits until no other process changes what
    // `subject` names (LayoutOfStore, LayoutOfSchema, or a class number for
    // the table of that class), and keeps the others from it until the
    // transaction ends.
    virtual void lockLayout(std::uint32_t subject) = 0;
    // Whether a table is laid out on a connection of its own (the store's
    // second) while this one has a transaction open: on a server, a table
    // made inside a long transaction would keep every other process that
    // needs it waiting until that transaction ends (and two such
    // transactions could wait for each other). SQLite's second connection
    // would wait for the first one's write lock instead.
    virtual bool laysOutApart() const { return false; }
    // Around many reads outside a transaction: answers whether it opened a
    // read transaction for them, which endReading() ends.
    virtual bool beginReading() { return false; }
    virtual void endReading() {}

    // How errors and messages name the database (a server's address never
    // with its password).
    virtual const std::string& name() const = 0;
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

// A write transaction on construction (see Connection::begin); rolled back
// on destruction unless commit() was called. Inside a transaction already
// open on the connection, it is a savepoint of that transaction instead:
// its commit keeps its changes as part of the outer one, its roll-back
// undoes only its own.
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

// `name` as an SQL identifier.
std::string quoted(const std::string& name);

}  // namespace store
}  // namespace vela
