// The PostgreSQL back end of the store connection (StoreConnection.h), on
// libpq: the store kept in a database of a server that many processes, on
// many machines, reach at once.
//
// The connection is made from a libpq connection URI (postgresql://... or
// postgres://...); the password comes from libpq's usual places (the
// password file named by PGPASSFILE, ~/.pgpass, PGPASSWORD) or the URI.
// Unless the URI says otherwise, connecting gives up after 10 seconds and
// a connection whose sent data the server leaves unacknowledged for a
// minute is taken as lost.
// Errors name the server by its URI with any password in it masked
// (maskedAddress()), and libpq's own words are cleared of it too; the
// server's notices are not printed.
//
// Statements are prepared once per connection, under names of their own,
// and run with their parameters bound apart from the SQL (?N in the text
// becomes $N). Parameters go as text, blobs as bytes; results come back in
// binary form, read by their column types (integers, floats, text, bytea).
// A text value holding a zero byte is refused (the server's text cannot
// keep one). KADATA_STORE_TIMEOUT_MS of 0 waits for no lock, as on SQLite.
//
// Inside a transaction, a statement run for no rows (Statement::run) is sent
// on ahead without waiting for the server's answer (libpq's pipeline mode):
// the answers are waited for at the next call that needs one (a statement
// that yields rows, the transaction's end, a savepoint, changes()) or after
// PipelineDepth statements, so that a transaction of many writes costs few
// round trips (BEGIN goes on ahead too, and COMMIT with the wait for them
// all, so that a transaction of writes alone costs one). A failure among them is reported by that call; the
// transaction is then one the server rolls back, as for any failure.
//
// A connection that fails (the server is down, restarts, or drops it) is
// reported for the call under way, and the next call connects again and
// prepares its statements again on the new connection. A transaction that
// was open when the connection failed is gone on the server (nothing of it
// was kept): every statement of it is refused until it has ended (its
// roll-back succeeds, its commit reports that it was lost), so that none of
// its later work lands outside it.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "StoreConnection.h"

struct pg_conn;
struct pg_result;

namespace vela {
namespace postgres {

// Whether `address` (KADATA_STORE) names a server rather than a file.
bool isServerAddress(const std::string& address);

// `address` with the password it may hold (after the user name, or as a
// password parameter) replaced by "***".
std::string maskedAddress(const std::string& address);

class Statement;

class Connection final : public store::Connection {
public:
    // Connects to the server at `address`; a server that cannot be reached
    // or refuses the connection is reported with the masked address and
    // the cause. `lockTimeoutMs` bounds how long a statement waits for
    // another process's lock.
    Connection(const std::string& address, int lockTimeoutMs);
    ~Connection() override;

    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    void execute(const char* sql) override;
    [[noreturn]] void failWith(const std::string& cause) const override;
    store::Statement& prepared(const char* sql) override;
    int changes() override;
    bool inTransaction() const override;

    void begin() override;
    void commit() override;
    void rollback() override;
    void beginNested() override;
    void commitNested() override;
    void rollbackNested() override;

    // BIGINT, DOUBLE PRECISION, TEXT, BYTEA.
    const char* typeName(store::Storage storage) const override;
    bool keepsEveryReal() const override { return true; }
    // A name longer than the server keeps (63 bytes) is cut to fit, at a
    // character's boundary, its end from `keep` on kept whole.
    std::string tableName(const std::string& name, std::size_t keep) const override;
    std::string columnName(const std::string& name, std::size_t keep) const override;
    const char* columnsOfTable() const override;
    const char* tablesOfDatabase() const override;
    // The objects' identifiers come from the sequence object_ids.
    const char* storeTables() const override;
    const char* lastObjectIdentifier() const override;
    // From the sequence, a block at a time, so that entering an object
    // waits for no answer.
    const char* takeObjectIdentifiers() const override;
    bool laysOutApart() const override { return true; }
    // A transaction-level advisory lock of the database, one per subject.
    void lockLayout(std::uint32_t subject) override;

    const std::string& name() const override { return masked_; }

    // For the statements: the connection, made again first when it failed,
    // and a number that changes with every new connection (a statement
    // prepared on another is prepared again). Reports a transaction lost
    // with its connection.
    pg_conn* usable();
    // The same without waiting for the statements sent on ahead.
    pg_conn* reachable();
    // Sends the prepared statement `name` with its parameters on ahead.
    void sendAhead(const char* name, int count, const char* const* values, const int* lengths,
                   const int* formats);
    // Sends SQL without parameters on ahead.
    void sendAhead(const char* sql);
    // Waits for the answers of the statements sent on ahead; reports the
    // first failure among them unless `reporting` is false.
    void settle(bool reporting = true);
    unsigned generation() const { return generation_; }
    // Answers `result` when it succeeded; otherwise clears it and reports
    // the failure, naming `what` was done, after noting whether the
    // connection went.
    pg_result* check(pg_result* result, const char* what);
    // The statement names are numbered per connection object.
    std::string nextStatementName() { return "kadata_" + std::to_string(++statementCount_); }
    void setChanges(int changes) { changes_ = changes; }

private:
    void connect();
    void disconnect();
    // Reports a statement that could not be sent.
    [[noreturn]] void failSending();
    std::string lostConnection() const;
    // Runs transaction control without the check for a lost transaction.
    void control(const char* sql);

    std::string address_;
    std::vector<std::string> secrets_;  // the passwords of the address, cleared from messages
    std::string masked_;
    int lockTimeoutMs_;
    pg_conn* connection_;
    unsigned generation_;
    unsigned statementCount_;
    int changes_;
    // Open transactions (the outermost and its savepoints) as this side
    // sees them, and whether the connection failed while one was open.
    int depth_;
    bool lost_;
    // Set while the answer to a COMMIT is awaited.
    bool committing_ = false;
    // Statements sent on ahead whose answers are not read yet.
    bool pipelining_;
    int ahead_;
    std::string lastStatus_;  // of the last answer read
    std::map<std::string, std::unique_ptr<Statement>, std::less<>> statements_;
};

class Statement final : public store::Statement {
public:
    Statement(Connection& connection, const char* sql);
    ~Statement() override;

    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& bind(int index, std::int64_t value) override;
    Statement& bind(int index, double value) override;
    Statement& bind(int index, const std::string& text) override;
    Statement& bindBlob(int index, const void* bytes, std::size_t size) override;
    Statement& bindNull(int index) override;

    bool step() override;
    void run() override;
    void reset() override;

    bool isNull(int column) const override;
    int columnType(int column) const override;
    std::int64_t integer(int column) const override;
    double real(int column) const override;
    std::string text(int column) const override;
    const void* blob(int column) const override;
    int bytes(int column) const override;

private:
    void execute();
    void clearResult();
    struct Parameter {
        std::string bytes;
        bool null = true;
        bool binary = false;
    };
    Parameter& parameter(int index);

    Connection& connection_;
    std::string sql_;  // with $N
    std::string name_;
    unsigned preparedOn_;  // the connection's generation; 0: not yet
    std::vector<Parameter> parameters_;
    pg_result* result_;
    int row_;
    int rows_;
};

}  // namespace postgres
}  // namespace vela
