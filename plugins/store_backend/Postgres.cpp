/*
 * Runs the store's SQL on a PostgreSQL server through libpq. A Connection owns the server
 * connection, opens it again if it was lost outside a transaction, and keeps a Statement for each
 * SQL text asked for; a Statement holds bound values and the current result. Inside a transaction,
 * statements run without reading rows are sent on ahead in pipeline mode, and settle reads their
 * answers later. libpq refuses its synchronous calls in that mode, so code that needs an answer at
 * once goes through usable, which settles first, while code that only sends goes through
 * reachable.
 */
#include "Postgres.h"

#include <libpq-fe.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "vela/data/DataError.h"

namespace vela {
namespace postgres {

namespace {

// The longest identifier the server keeps whole (NAMEDATALEN - 1).
constexpr std::size_t LongestName = 63;

// How many statements are sent on ahead before their answers are read: few
// enough that neither side's buffers fill while the other waits.
constexpr int PipelineDepth = 256;

// The first key of the store's advisory locks ("kD"); the second is the
// subject.
constexpr std::int64_t LockKey = 0x6B44;

// Type numbers of the server's built-in types that results carry.
enum : Oid {
    BoolType = 16,
    ByteaType = 17,
    CharType = 18,
    NameType = 19,
    Int8Type = 20,
    Int2Type = 21,
    Int4Type = 23,
    TextType = 25,
    OidType = 26,
    Float4Type = 700,
    Float8Type = 701,
};

// Without a processor of its own, libpq prints the server's notices to the standard error stream
// of the application.
void ignoreNotice(void*, const char*) {}

bool startsWith(const std::string& text, const char* start) {
    return text.compare(0, std::strlen(start), start) == 0;
}

// The SQL with ?N (or a bare ?, numbered in turn) made into $N; quoted text
// and identifiers are left as they are. `count` gets the highest number.
std::string numberedParameters(const char* sql, int& count) {
    std::string out;
    count = 0;
    int next = 0;
    char quote = 0;
    for (const char* at = sql; *at != '\0'; ++at) {
        const char c = *at;
        if (quote != 0) {
            // A doubled quote inside quoted text closes and at once reopens it, so it needs no
            // case of its own.
            if (c == quote) quote = 0;
            out += c;
            continue;
        }
        if (c == '\'' || c == '"') {
            quote = c;
            out += c;
            continue;
        }
        if (c != '?') {
            out += c;
            continue;
        }
        int number = 0;
        const char* digits = at + 1;
        while (*digits >= '0' && *digits <= '9') number = number * 10 + (*digits++ - '0');
        // A bare ? takes the next number in turn: "a = ? AND b = ?" becomes "a = $1 AND b = $2"
        // with a count of 2. In "?2" the digits are taken as they stand and consumed with the
        // mark.
        if (digits == at + 1) number = ++next;
        at = digits - 1;
        out += '$' + std::to_string(number);
        if (number > count) count = number;
    }
    return out;
}

std::uint64_t bigEndian(const char* bytes, int size) {
    std::uint64_t value = 0;
    // The cast to unsigned char keeps a byte of 0x80 or more from being sign-extended over the
    // bytes before it. The two bytes 0x01 0x02 give 258.
    for (int i = 0; i < size; ++i) value = (value << 8) | static_cast<unsigned char>(bytes[i]);
    return value;
}

// The text of a libpq message on one line.
std::string oneLine(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    for (char& c : text)
        if (c == '\n') c = ' ';
    return text;
}

}  // namespace

bool isServerAddress(const std::string& address) {
    return startsWith(address, "postgresql://") || startsWith(address, "postgres://");
}

namespace {

// `address` masked; what the masks cover goes to `secrets`.
std::string mask(const std::string& address, std::vector<std::string>& secrets) {
    // Works on a copy, and each replacement shifts what follows, so positions behind a masked part
    // are searched for again afterwards.
    std::string masked = address;
    const std::string::size_type scheme = masked.find("://");
    if (scheme == std::string::npos) return masked;
    const std::string::size_type start = scheme + 3;
    // The user name and password end at the last "@" before the path: libpq
    // looks no further than the first "/" for one, so a "?" before the "@"
    // belongs to the password.
    std::string::size_type path = masked.find('/', start);
    if (path == std::string::npos) path = masked.size();
    const std::string::size_type at = path > start ? masked.rfind('@', path - 1) : std::string::npos;
    if (at != std::string::npos && at >= start) {
        // The first colon after the scheme ends the user name. Without one before the "@" there is
        // only a user name, and nothing is masked.
        const std::string::size_type colon = masked.find(':', start);
        if (colon != std::string::npos && colon < at) {
            secrets.push_back(masked.substr(colon + 1, at - colon - 1));
            masked.replace(colon + 1, at - colon - 1, "***");
        }
    }
    // A password among the parameters (from the first "?" left: masking
    // too much shows no secret).
    std::string::size_type query = masked.find('?', start);
    while (query != std::string::npos && query < masked.size()) {
        const std::string::size_type from = query + 1;
        std::string::size_type to = masked.find('&', from);
        if (to == std::string::npos) to = masked.size();
        if (masked.compare(from, 9, "password=") == 0) {
            secrets.push_back(masked.substr(from + 9, to - from - 9));
            masked.replace(from + 9, to - from - 9, "***");
            // Moves to the end of the mask, 9 characters for "password=" and 3 for "***", since
            // the old end no longer fits the changed string. That is where the next "&" stands, if
            // there is one.
            to = from + 9 + 3;
        }
        query = to < masked.size() ? to : std::string::npos;
    }
    return masked;
}

}  // namespace

std::string maskedAddress(const std::string& address) {
    std::vector<std::string> secrets;
    return mask(address, secrets);
}

// ---- Connection ----------------------------------------------------------------

Connection::Connection(const std::string& address, int lockTimeoutMs)
    : address_(address),
      masked_(mask(address, secrets_)),
      lockTimeoutMs_(lockTimeoutMs),
      connection_(nullptr),
      generation_(0),
      statementCount_(0),
      changes_(0),
      depth_(0),
      lost_(false),
      pipelining_(false),
      ahead_(0) {
    // Connecting here makes an unusable address fail at construction. The destructor does not run
    // if this throws, so connect has to release what it opened by itself.
    connect();
}

Connection::~Connection() {
    // The statements go first because each holds a reference to this connection. Their server-side
    // counterparts need no separate removal: they end with the session.
    statements_.clear();
    disconnect();
}

void Connection::connect() {
    // Bounds before the address, which may set them otherwise: a server
    // that does not answer is reported after a while rather than waited for
    // without end (connecting; sent data left unacknowledged). The text
    // encoding after it: the store's is UTF-8.
    // No GSSAPI-encrypted transport unless the address or PGGSSENCMODE asks
    // for it: trying it makes every connection load and start the Kerberos
    // libraries, which an application without Kerberos has no use for.
    std::vector<const char*> keys{"connect_timeout", "tcp_user_timeout"};
    // Keys and values are matched by position, so every push to one needs its push to the other.
    // The connect timeout is in seconds and tcp_user_timeout in milliseconds: 10 seconds and one
    // minute.
    std::vector<const char*> values{"10", "60000"};
    if (std::getenv("PGGSSENCMODE") == nullptr) {
        keys.push_back("gssencmode");
        values.push_back("disable");
    }
    for (const char* key : {"dbname", "client_encoding", "fallback_application_name"}) keys.push_back(key);
    for (const char* value : {address_.c_str(), "UTF8", "kaData125"}) values.push_back(value);
    keys.push_back(nullptr);
    values.push_back(nullptr);
    // The 1 lets libpq expand dbname as a whole connection string. A later key wins over an
    // earlier one, which is why the order around dbname matters. Both arrays must end in a null.
    PGconn* made = PQconnectdbParams(keys.data(), values.data(), 1);
    if (made == nullptr) failWith("out of memory");
    // A failed attempt still yields an object that has to be freed, and its message is part of it,
    // so the text is copied out before PQfinish.
    if (PQstatus(made) != CONNECTION_OK) {
        const std::string cause = oneLine(PQerrorMessage(made));
        PQfinish(made);
        failWith(cause);
    }
    PQsetNoticeProcessor(made, ignoreNotice, nullptr);
    connection_ = made;
    // Prepared statements live in a server session. The new number tells each Statement that what
    // it prepared on an earlier session is gone.
    ++generation_;
    // Waits for another process's locks are bounded, as for the file. The
    // server takes a lock_timeout of 0 as no bound at all, where the file
    // does not wait: the shortest bound it knows stands for that.
    const std::string timeout = std::to_string(lockTimeoutMs_ > 0 ? lockTimeoutMs_ : 1);
    const char* parameters[] = {timeout.c_str()};
    // The false makes the setting last for the session rather than for the current transaction, so
    // it has to be made again on each new connection.
    PGresult* set = PQexecParams(connection_, "SELECT set_config('lock_timeout', $1, false)", 1, nullptr,
                                 parameters, nullptr, nullptr, 0);
    try {
        PQclear(check(set, "setting the lock timeout"));
    } catch (...) {
        // Leaves no half-set-up connection behind, which reachable would otherwise hand out
        // without its lock timeout. check may have disconnected already; disconnect allows for
        // that.
        disconnect();
        throw;
    }
}

// Leaves depth_ and lost_ alone: whether a transaction was cut off is for the caller to record.
void Connection::disconnect() {
    if (connection_ != nullptr) PQfinish(connection_);
    connection_ = nullptr;
    pipelining_ = false;
    ahead_ = 0;
}

// Ends the failing operation with an error; callers such as check rely on it not returning. Server
// and libpq messages can quote parts of the address, so each known secret is replaced in the cause
// too.
void Connection::failWith(const std::string& cause) const {
    std::string clean = cause;
    for (const std::string& secret : secrets_) {
        if (secret.empty()) continue;
        // The search goes on behind the inserted mask, so a secret that itself consists of "*"
        // does not match its own mask without end. An empty secret would match everywhere and is
        // skipped above.
        for (std::string::size_type at = clean.find(secret); at != std::string::npos; at = clean.find(secret, at + 3))
            clean.replace(at, secret.size(), "***");
    }
    const std::string message = "The data store server \"" + masked_ + "\" cannot be used: " + clean;
    data::report(data::DataError::InvalidArgument, message.c_str(), "store");
}

// Does not settle, so the connection may still be in pipeline mode on return. A lost connection is
// replaced only outside a transaction: a new session would run the remaining statements without
// the ones before them.
PGconn* Connection::reachable() {
    if (lost_)
        failWith("the connection to the server was lost while a transaction was open; nothing of the transaction "
                 "was kept, and its work is refused until it ends");
    if (connection_ == nullptr) connect();
    return connection_;
}

// For callers about to use a synchronous libpq call. settle may report the failure of an earlier
// statement here, before the caller's own statement is sent.
PGconn* Connection::usable() {
    reachable();
    settle();
    return connection_;
}

void Connection::sendAhead(const char* name, int count, const char* const* values, const int* lengths,
                           const int* formats) {
    if (!pipelining_) {
        if (PQenterPipelineMode(connection_) != 1) check(nullptr, "sending statements on ahead");
        pipelining_ = true;
    }
    // libpq copies the values into its send buffer, so the caller's arrays may go once this
    // returns. The last argument asks for results in binary.
    if (PQsendQueryPrepared(connection_, name, count, values, lengths, formats, 1) != 1) failSending();
    if (++ahead_ >= PipelineDepth) settle();
}

// A connection lost while the answer to a COMMIT was awaited may have
// committed on the server before it went: the message must not say the
// transaction was rolled back then.
std::string Connection::lostConnection() const {
    if (committing_)
        return " (the connection to the server was lost while the commit was under way: whether the server kept "
               "the transaction is not known)";
    return depth_ > 0 ? " (the connection to the server was lost: the transaction under way is rolled back)"
                      : " (the connection to the server was lost)";
}

void Connection::failSending() {
    // The cause is read before settle, whose own libpq calls could replace the message.
    const std::string cause = oneLine(PQerrorMessage(connection_));
    settle(false);
    if (connection_ != nullptr && PQstatus(connection_) == CONNECTION_BAD) {
        disconnect();
        if (depth_ > 0) lost_ = true;
    }
    // Either settle or the block above may have closed the connection; a null pointer covers both.
    failWith(cause + (connection_ == nullptr ? lostConnection() : std::string()) + " (sending a statement)");
}

// For BEGIN and COMMIT, which take no parameters. It counts the expected answer but does not
// settle at the depth limit: begin sets depth_ only afterwards, and commit settles by itself once
// its flag is set.
void Connection::sendAhead(const char* sql) {
    if (!pipelining_) {
        if (PQenterPipelineMode(connection_) != 1) check(nullptr, "sending statements on ahead");
        pipelining_ = true;
    }
    if (PQsendQueryParams(connection_, sql, 0, nullptr, nullptr, nullptr, nullptr, 1) != 1) failSending();
    ++ahead_;
}

// Ends pipeline mode by asking for a sync point and reading every outstanding answer up to it.
// Only the first failure is kept, since the statements behind it come back as aborted. With
// reporting false, statement failures and a lost connection raise no error here, though the loss
// is still recorded in lost_.
void Connection::settle(bool reporting) {
    if (!pipelining_ || connection_ == nullptr) return;
    std::string failure;
    bool synced = PQpipelineSync(connection_) == 1;
    // Each answer is a result and a null after it; the end is the sync's.
    for (int nulls = 0; synced && nulls <= ahead_ + 1;) {
        PGresult* result = PQgetResult(connection_);
        if (result == nullptr) {
            // A broken connection keeps returning null, so the wait ends here rather than at the
            // count.
            if (PQstatus(connection_) == CONNECTION_BAD) break;
            ++nulls;
            continue;
        }
        const ExecStatusType status = PQresultStatus(result);
        if (status == PGRES_PIPELINE_SYNC) {
            PQclear(result);
            synced = false;
            break;
        }
        if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) {
            lastStatus_ = PQcmdStatus(result);
            const char* changed = PQcmdTuples(result);
            // Each answer overwrites the one before, so the last successful statement decides the
            // count. Commands without a count, such as BEGIN, give an empty string and so 0.
            changes_ = changed != nullptr && *changed != '\0' ? std::atoi(changed) : 0;
        } else if (status != PGRES_PIPELINE_ABORTED && failure.empty()) {
            failure = PQresultErrorMessage(result);
        }
        PQclear(result);
    }
    ahead_ = 0;
    // libpq leaves pipeline mode only when no answers are outstanding, so this also tells whether
    // the loop read everything.
    const bool ended = PQstatus(connection_) == CONNECTION_OK && PQexitPipelineMode(connection_) == 1;
    pipelining_ = false;
    if (!ended) {
        // The answers did not all come: the connection cannot go on.
        if (failure.empty()) failure = PQerrorMessage(connection_);
        PQfinish(connection_);
        connection_ = nullptr;
        if (depth_ > 0) lost_ = true;
        if (!reporting) return;
        failWith(oneLine(failure) + lostConnection() + " (waiting for statements sent on ahead)");
    }
    if (reporting && !failure.empty()) failWith(oneLine(failure) + " (running a statement sent on ahead)");
}

int Connection::changes() {
    // The count of a statement sent on ahead is known only after its answer has been read.
    settle();
    return changes_;
}

// Takes over the result: it is handed back on success and freed on failure. A null result, as
// libpq gives when it could not even send, has the status of a fatal error and takes the failing
// path with the connection's message.
PGresult* Connection::check(PGresult* result, const char* what) {
    const ExecStatusType status = PQresultStatus(result);
    if (result != nullptr && (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK)) return result;
    std::string cause = result != nullptr ? PQresultErrorMessage(result) : "";
    if (cause.empty() && connection_ != nullptr) cause = PQerrorMessage(connection_);
    PQclear(result);
    cause = oneLine(cause);
    if (connection_ == nullptr || PQstatus(connection_) == CONNECTION_BAD) {
        disconnect();
        // Marks the transaction as cut off, so that reachable refuses further work until commit or
        // rollback has ended it.
        if (depth_ > 0) lost_ = true;
        cause += lostConnection();
    }
    failWith(cause + " (" + what + ")");
}

// Uses the connection as it is, without reconnecting or settling; both callers settle first.
void Connection::control(const char* sql) { PQclear(check(PQexec(connection_, sql), "ending a transaction")); }

// Goes through PQexec, which accepts several statements separated by semicolons, as in the text
// from storeTables, but no parameters.
void Connection::execute(const char* sql) {
    PGconn* connection = usable();
    PQclear(check(PQexec(connection, sql), "running a statement"));
}

// Asking twice for the same text gives the same Statement, with the values bound and the result
// left from its last use. Two users of one text at a time would disturb each other. The map owns
// it, so the reference lasts as long as its entry.
store::Statement& Connection::prepared(const char* sql) {
    auto found = statements_.find(std::string_view(sql));
    if (found == statements_.end()) found = statements_.emplace(sql, std::make_unique<Statement>(*this, sql)).first;
    return *found->second;
}

// Stays true after the connection was lost within a transaction, until commit or rollback has been
// called.
bool Connection::inTransaction() const { return depth_ > 0; }

void Connection::begin() {
    // Reconnects if needed while that is still allowed; once depth_ is set, a loss counts as the
    // loss of the transaction.
    reachable();
    // Its answer is waited for with the first statement's that needs one.
    sendAhead("BEGIN");
    depth_ = 1;
}

void Connection::commit() {
    if (lost_) {
        // Both are reset before the error is raised, so the next use may open a new connection.
        lost_ = false;
        depth_ = 0;
        failWith("the connection to the server was lost while the transaction was open: nothing of it was kept");
    }
    if (connection_ == nullptr) {
        depth_ = 0;
        failWith("the connection to the server was lost: nothing of the transaction was kept");
    }
    // A failure among the statements sent on ahead leaves the transaction
    // open (the COMMIT after it is not run) for the roll-back that follows.
    lastStatus_.clear();
    sendAhead("COMMIT");
    struct Committing {
        bool& flag;
        explicit Committing(bool& f) : flag(f) { flag = true; }
        ~Committing() { flag = false; }
    } committing(committing_);
    // If this throws, depth_ keeps its value, and the rollback that follows still finds a
    // transaction to end.
    settle();
    depth_ = 0;
    // The server ends a transaction in which a statement failed with a
    // roll-back, even when told to commit: that is no success.
    if (lastStatus_ != "COMMIT") failWith("a statement of the transaction failed, so it was rolled back");
}

void Connection::rollback() {
    // What was sent on ahead is undone with the rest.
    settle(false);
    const bool open = depth_ > 0;
    depth_ = 0;
    // The server rolls back by itself when its session ends, so there is nothing to send. Clearing
    // the flag lets the next statement connect again.
    if (lost_) {
        lost_ = false;
        return;
    }
    if (open && connection_ != nullptr) control("ROLLBACK");
}

void Connection::beginNested() {
    PGconn* connection = usable();
    // Every level uses the same name. The server keeps the earlier savepoints of that name and
    // works on the newest, which matches the order in which nested transactions end.
    PQclear(check(PQexec(connection, "SAVEPOINT nested"), "beginning a nested transaction"));
    ++depth_;
}

void Connection::commitNested() {
    PGconn* connection = usable();
    PQclear(check(PQexec(connection, "RELEASE nested"), "ending a nested transaction"));
    --depth_;
}

void Connection::rollbackNested() {
    settle(false);
    --depth_;
    // lost_ stays set: the outer transaction is gone as well and has to be ended by its own commit
    // or rollback.
    if (lost_ || connection_ == nullptr) return;
    // Rolling back to a savepoint keeps the savepoint itself. Without the RELEASE, the next
    // "nested" of the enclosing level would still mean this inner one.
    control("ROLLBACK TO nested; RELEASE nested");
}

const char* Connection::typeName(store::Storage storage) const {
    switch (storage) {
        case store::Storage::Integer: return "BIGINT";
        case store::Storage::Real: return "DOUBLE PRECISION";
        case store::Storage::Text: return "TEXT";
        default: return "BYTEA";
    }
}

namespace {

// Shortens a long name in its middle: what starts at position keep is held, and the front gives
// way. A name of 80 bytes with keep 70 has an end of 10 bytes, leaving room for the first 53 and a
// result of 63.
std::string cutToFit(const std::string& name, std::size_t keep) {
    if (name.size() <= LongestName) return name;
    const std::string end = name.substr(keep < name.size() ? keep : name.size());
    std::size_t room = end.size() < LongestName ? LongestName - end.size() : 0;
    // Not inside a character of several bytes.
    while (room > 0 && (static_cast<unsigned char>(name[room]) & 0xC0) == 0x80) --room;
    return name.substr(0, room) + end;
}

}  // namespace

std::string Connection::tableName(const std::string& name, std::size_t keep) const { return cutToFit(name, keep); }

std::string Connection::columnName(const std::string& name, std::size_t keep) const { return cutToFit(name, keep); }

const char* Connection::columnsOfTable() const {
    // The catalogs read as tables (not through the server's caches), so
    // that a table another process has just made is seen.
    return "SELECT a.attname::text FROM pg_attribute a JOIN pg_class c ON a.attrelid = c.oid"
           " JOIN pg_namespace n ON c.relnamespace = n.oid"
           " WHERE c.relname = ?1 AND n.nspname = current_schema() AND c.relkind = 'r'"
           " AND a.attnum > 0 AND NOT a.attisdropped ORDER BY a.attnum";
}

const char* Connection::tablesOfDatabase() const {
    return "SELECT tablename::text FROM pg_tables WHERE schemaname = current_schema()";
}

const char* Connection::storeTables() const {
    // The order matters: the sequence must exist before the default of objects.kaid names it, and
    // the column before the sequence can be tied to it. Tied, the sequence is dropped along with
    // the table.
    return "CREATE TABLE kadata_store(key TEXT PRIMARY KEY, value TEXT NOT NULL);"
           "CREATE TABLE counters(name TEXT PRIMARY KEY, value BIGINT NOT NULL);"
           "CREATE TABLE classes(number BIGINT PRIMARY KEY, name TEXT NOT NULL, filed_name TEXT UNIQUE,"
           " superclass TEXT, status BIGINT NOT NULL, referenceable BIGINT NOT NULL);"
           "CREATE TABLE attributes(class_number BIGINT NOT NULL, position BIGINT NOT NULL, name TEXT NOT NULL,"
           " id BIGINT NOT NULL, specification TEXT NOT NULL, PRIMARY KEY(class_number, position));"
           "CREATE TABLE properties(id BIGINT PRIMARY KEY, name TEXT NOT NULL, specification TEXT NOT NULL);"
           "CREATE SEQUENCE object_ids;"
           "CREATE TABLE objects(kaid BIGINT PRIMARY KEY DEFAULT nextval('object_ids'),"
           " class_number BIGINT NOT NULL, class_name TEXT NOT NULL);"
           "ALTER SEQUENCE object_ids OWNED BY objects.kaid;"
           "CREATE INDEX objects_by_class ON objects(class_name, kaid);";
}

const char* Connection::takeObjectIdentifiers() const {
    // Gives one row per identifier, so a block of them costs a single round trip. The numbers are
    // not given back by a rollback.
    return "SELECT nextval('object_ids') FROM generate_series(1, ?1)";
}

// A sequence shows a last_value even before its first use; the is_called condition makes that case
// give no row instead.
const char* Connection::lastObjectIdentifier() const { return "SELECT last_value FROM object_ids WHERE is_called"; }

void Connection::lockLayout(std::uint32_t subject) {
    store::Use lock(*this, "SELECT pg_advisory_xact_lock(?1, ?2)");
    // The two-key form of the lock takes signed 32-bit keys, so a subject from 2147483648 upwards
    // is mapped to a negative number: 4294967295 becomes -1. The mapping is one to one, so
    // different subjects keep different locks. The server holds the lock until the transaction
    // ends.
    lock->bind(1, LockKey).bind(2, static_cast<std::int64_t>(static_cast<std::int32_t>(subject))).run();
}

// ---- Statement -------------------------------------------------------------------

Statement::Statement(Connection& connection, const char* sql)
    : connection_(connection), name_(connection.nextStatementName()), preparedOn_(0), result_(nullptr), row_(-1),
      rows_(0) {
    // Nothing is sent to the server yet. preparedOn_ is 0, which no open connection has as its
    // generation, so the first use prepares the statement.
    int count = 0;
    sql_ = numberedParameters(sql, count);
    parameters_.resize(static_cast<std::size_t>(count));
}

Statement::~Statement() { clearResult(); }

// Returns the statement to the state before its run: step then runs it again and the column
// readers answer as for null. Bound values stay.
void Statement::clearResult() {
    if (result_ != nullptr) PQclear(result_);
    result_ = nullptr;
    row_ = -1;
    rows_ = 0;
}

Statement::Parameter& Statement::parameter(int index) {
    if (index < 1) connection_.failWith("parameter " + std::to_string(index) + " does not exist (binding a value)");
    // Indexes count from 1. Binding past the highest number in the SQL enlarges the list, and
    // every entry in it is sent.
    if (static_cast<std::size_t>(index) > parameters_.size()) parameters_.resize(static_cast<std::size_t>(index));
    return parameters_[static_cast<std::size_t>(index) - 1];
}

Statement& Statement::bind(int index, std::int64_t value) {
    Parameter& p = parameter(index);
    p.bytes = std::to_string(value);
    p.null = false;
    p.binary = false;
    return *this;
}

Statement& Statement::bind(int index, double value) {
    Parameter& p = parameter(index);
    if (std::isnan(value)) {
        p.bytes = "NaN";
    } else if (std::isinf(value)) {
        p.bytes = value > 0 ? "Infinity" : "-Infinity";
    } else {
        char text[32];
        // Seventeen significant digits are enough to bring any double back unchanged from its
        // text.
        std::snprintf(text, sizeof text, "%.17g", value);
        p.bytes = text;
    }
    p.null = false;
    p.binary = false;
    return *this;
}

Statement& Statement::bind(int index, const std::string& text) {
    // A text parameter ends at its first zero byte on its way to the server
    // (whose text cannot hold one either): refused, rather than kept cut.
    if (text.find('\0') != std::string::npos)
        connection_.failWith("a text value holds a zero byte, which the server's text cannot keep (binding a value)");
    Parameter& p = parameter(index);
    p.bytes = text;
    p.null = false;
    p.binary = false;
    return *this;
}

Statement& Statement::bindBlob(int index, const void* bytes, std::size_t size) {
    Parameter& p = parameter(index);
    // The bytes are copied, so the caller's buffer is free again on return. The length is kept
    // separately, and zero bytes inside are no problem in binary format.
    p.bytes.assign(static_cast<const char*>(bytes), size);
    p.null = false;
    p.binary = true;
    return *this;
}

Statement& Statement::bindNull(int index) {
    Parameter& p = parameter(index);
    p.bytes.clear();
    p.null = true;
    p.binary = false;
    return *this;
}

// Runs the statement and waits for its whole result, which libpq then holds in memory; step only
// moves through it.
void Statement::execute() {
    clearResult();
    // Has to come before the generation is compared, since it may open a new connection and raise
    // the number.
    PGconn* connection = connection_.usable();
    if (preparedOn_ != connection_.generation()) {
        // No parameter types are given, so the server infers them from the SQL. Numbers bound as
        // text are then read as the type of the column or expression they are used with.
        PQclear(connection_.check(PQprepare(connection, name_.c_str(), sql_.c_str(), 0, nullptr),
                                  "preparing a statement"));
        preparedOn_ = connection_.generation();
    }
    const int count = static_cast<int>(parameters_.size());
    std::vector<const char*> values(parameters_.size());
    std::vector<int> lengths(parameters_.size());
    std::vector<int> formats(parameters_.size());
    for (std::size_t i = 0; i < parameters_.size(); ++i) {
        const Parameter& p = parameters_[i];
        // The null flag decides, not the length: an empty string has a non-null pointer and
        // arrives as an empty value.
        values[i] = p.null ? nullptr : p.bytes.c_str();
        // libpq uses the lengths for binary values only; text values end at their zero byte.
        lengths[i] = static_cast<int>(p.bytes.size());
        formats[i] = p.binary ? 1 : 0;
    }
    PGresult* result = connection_.check(
        PQexecPrepared(connection, name_.c_str(), count, values.data(), lengths.data(), formats.data(), 1),
        "running a statement");
    result_ = result;
    rows_ = PQntuples(result);
    row_ = -1;
    const char* changed = PQcmdTuples(result);
    connection_.setChanges(changed != nullptr && *changed != '\0' ? std::atoi(changed) : 0);
}

// The first call runs the statement. With two rows, row_ goes from -1 to 0 and 1, giving true,
// then to 2, giving false; it stays there, so further calls give false without running it again.
bool Statement::step() {
    if (result_ == nullptr) execute();
    if (row_ < rows_) ++row_;
    return row_ < rows_;
}

// For statements whose rows are not wanted. Outside a transaction it waits for the answer. Inside
// one it only sends, so a failure shows up later, at whatever settles next: a statement that needs
// its answer, changes or the commit.
void Statement::run() {
    if (!connection_.inTransaction()) {
        execute();
        clearResult();
        return;
    }
    clearResult();
    PGconn* connection = connection_.reachable();
    if (preparedOn_ != connection_.generation()) {
        // PQprepare waits for its answer and is refused in pipeline mode, so the statements under
        // way are settled first. The sendAhead below enters the mode again.
        connection_.settle();
        PQclear(connection_.check(PQprepare(connection, name_.c_str(), sql_.c_str(), 0, nullptr),
                                  "preparing a statement"));
        preparedOn_ = connection_.generation();
    }
    std::vector<const char*> values(parameters_.size());
    std::vector<int> lengths(parameters_.size());
    std::vector<int> formats(parameters_.size());
    for (std::size_t i = 0; i < parameters_.size(); ++i) {
        const Parameter& p = parameters_[i];
        values[i] = p.null ? nullptr : p.bytes.c_str();
        lengths[i] = static_cast<int>(p.bytes.size());
        formats[i] = p.binary ? 1 : 0;
    }
    connection_.sendAhead(name_.c_str(), static_cast<int>(parameters_.size()), values.data(), lengths.data(),
                          formats.data());
}

// Sets every parameter to null as well, so that a value from an earlier use cannot slip into the
// next one.
void Statement::reset() {
    clearResult();
    for (Parameter& p : parameters_) {
        p.bytes.clear();
        p.null = true;
        p.binary = false;
    }
}

// Also true before the first step and after the last row. The readers below ask here first and so
// give 0, an empty string or a null pointer there, without passing libpq a row that does not
// exist.
bool Statement::isNull(int column) const {
    return result_ == nullptr || row_ < 0 || row_ >= rows_ || PQgetisnull(result_, row_, column) != 0;
}

int Statement::columnType(int column) const {
    if (isNull(column)) return store::NullValue;
    switch (PQftype(result_, column)) {
        case BoolType:
        case Int8Type:
        case Int2Type:
        case Int4Type:
        case OidType:
            return store::IntegerValue;
        case Float4Type:
        case Float8Type:
            return store::RealValue;
        case ByteaType:
            return store::BlobValue;
        default:
            return store::TextValue;
    }
}

// Results come in binary, in network byte order, so the width and sign depend on the column's
// type. Four bytes of 0xFF are -1 as an Int4 but 4294967295 as an Oid, which has no sign.
std::int64_t Statement::integer(int column) const {
    if (isNull(column)) return 0;
    const char* bytes = PQgetvalue(result_, row_, column);
    switch (PQftype(result_, column)) {
        case Int8Type: return static_cast<std::int64_t>(bigEndian(bytes, 8));
        case Int4Type: return static_cast<std::int32_t>(bigEndian(bytes, 4));
        case Int2Type: return static_cast<std::int16_t>(bigEndian(bytes, 2));
        case OidType: return static_cast<std::int64_t>(bigEndian(bytes, 4));
        case BoolType:
        case CharType: return static_cast<unsigned char>(bytes[0]);
        case Float4Type:
        // Drops the fraction towards zero. integer and real call each other, but for different
        // column types, so the calls do not go round in a circle.
        case Float8Type: return static_cast<std::int64_t>(real(column));
        default: return std::strtoll(text(column).c_str(), nullptr, 10);
    }
}

double Statement::real(int column) const {
    if (isNull(column)) return 0.0;
    const char* bytes = PQgetvalue(result_, row_, column);
    switch (PQftype(result_, column)) {
        case Float8Type: {
            const std::uint64_t bits = bigEndian(bytes, 8);
            double value;
            // The server sends the IEEE 754 bits; copying them carries the value over without a
            // numeric conversion.
            std::memcpy(&value, &bits, sizeof value);
            return value;
        }
        case Float4Type: {
            const auto bits = static_cast<std::uint32_t>(bigEndian(bytes, 4));
            float value;
            std::memcpy(&value, &bits, sizeof value);
            return value;
        }
        case Int8Type:
        case Int4Type:
        case Int2Type:
        case OidType:
        case BoolType: return static_cast<double>(integer(column));
        default: return std::strtod(text(column).c_str(), nullptr);
    }
}

std::string Statement::text(int column) const {
    if (isNull(column)) return std::string();
    switch (PQftype(result_, column)) {
        case Int8Type:
        case Int4Type:
        case Int2Type:
        case OidType:
        case BoolType: return std::to_string(integer(column));
        case Float4Type:
        case Float8Type: {
            char text[32];
            std::snprintf(text, sizeof text, "%.17g", real(column));
            return text;
        }
        default:
            // The length comes from libpq rather than from a search for a zero byte, so binary
            // columns read this way are not cut short.
            return std::string(PQgetvalue(result_, row_, column),
                               static_cast<std::size_t>(PQgetlength(result_, row_, column)));
    }
}

// Points into the result, not to a copy: it is valid until the statement is run again, reset or
// destroyed. Moving on with step leaves it valid. Its length comes from bytes.
const void* Statement::blob(int column) const {
    if (isNull(column)) return nullptr;
    return PQgetvalue(result_, row_, column);
}

int Statement::bytes(int column) const {
    if (isNull(column)) return 0;
    return PQgetlength(result_, row_, column);
}

}  // namespace postgres
}  // namespace vela
