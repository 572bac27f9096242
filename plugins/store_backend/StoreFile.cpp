#include "StoreFile.h"

#include <sqlite3.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include <sys/stat.h>

#include "Postgres.h"
#include "vela/data/DataError.h"
#include "vela/platform/Error.h"

namespace vela {
namespace sqlite {

namespace {

const char* const ApplicationName = "kaData125";

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? std::string(value) : std::string();
}

[[noreturn]] void reportFolder(const std::string& folder, int error) {
    const std::string message = "The data store folder \"" + folder + "\" cannot be made: " + std::strerror(error);
    data::report(data::DataError::InvalidArgument, message.c_str(), "store");
}

// Makes `folder` and the folders above it that are missing.
void makeFolders(const std::string& folder) {
    for (std::string::size_type at = 1; at != std::string::npos;) {
        at = folder.find('/', at + 1);
        const std::string part = folder.substr(0, at);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) reportFolder(part, errno);
    }
}

}  // namespace

int busyTimeout() {
    const std::string text = environment("KADATA_STORE_TIMEOUT_MS");
    if (text.empty()) return 5000;
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    return (end != nullptr && *end == '\0' && value >= 0 && value <= 600000) ? static_cast<int>(value) : 5000;
}

namespace {

// Checks what the database says it is, or gives an empty one the current
// tables. Runs in a write transaction under the store's lock, so two
// processes opening a new database at once make the tables once.
void checkOrCreate(store::Connection& connection) {
    store::Transaction transaction(connection);
    connection.lockLayout(store::LayoutOfStore);
    bool marked = false;
    bool other = false;
    {
        store::Use tables(connection, connection.tablesOfDatabase());
        while (tables->step()) {
            if (tables->text(0) == "kadata_store")
                marked = true;
            else
                other = true;
        }
    }
    if (!marked) {
        if (other) connection.failWith("it is not a kaData125 store (it holds other tables)");
        connection.execute(connection.storeTables());
        store::Use mark(connection, "INSERT INTO kadata_store(key, value) VALUES(?1, ?2)");
        mark->bind(1, std::string("application")).bind(2, std::string(ApplicationName)).run();
        mark->reset();
        mark->bind(1, std::string("format")).bind(2, std::to_string(StoreFormatVersion)).run();
        transaction.commit();
        return;
    }
    std::string application;
    std::string format;
    {
        store::Use read(connection, "SELECT key, value FROM kadata_store");
        while (read->step()) {
            if (read->text(0) == "application") application = read->text(1);
            if (read->text(0) == "format") format = read->text(1);
        }
    }
    if (application != ApplicationName) connection.failWith("it is not a kaData125 store");
    char* end = nullptr;
    const long version = std::strtol(format.c_str(), &end, 10);
    if (format.empty() || end == nullptr || *end != '\0' || version < 1)
        connection.failWith("its format version \"" + format + "\" is not one this build knows");
    if (version > StoreFormatVersion)
        connection.failWith("its format version " + format + " is newer than this build reads (" +
                            std::to_string(StoreFormatVersion) + ")");
    transaction.commit();
}

}  // namespace

std::string storePath() {
    const std::string named = environment("KADATA_STORE");
    if (!named.empty()) return named;
    std::string base = environment("XDG_DATA_HOME");
    // Relative data folders are to be ignored.
    if (base.empty() || base[0] != '/') {
        const std::string home = environment("HOME");
        if (home.empty())
            data::report(data::DataError::InvalidArgument,
                         "No data store file: neither KADATA_STORE nor HOME is set", "store");
        base = home + "/.local/share";
    }
    const std::string folder = base + "/kaData125";
    makeFolders(folder);
    return folder + "/store.sqlite";
}

std::unique_ptr<Connection> openStore() {
    const std::string path = storePath();
    auto connection = std::make_unique<Connection>(path, true);
    if (sqlite3_db_readonly(connection->handle(), "main") == 1) connection->failWith("the file is read-only");
    const int timeout = busyTimeout();
    sqlite3_busy_timeout(connection->handle(), timeout);
    // Two processes opening a new file at once can meet where SQLite does not
    // wait but answers "busy" at once (one holds the write lock of its check
    // while the other needs the whole file to switch it to WAL): the opening
    // is tried again, within the same bounded wait, while the file is busy.
    const auto started = std::chrono::steady_clock::now();
    for (;;) {
        try {
            // What the file is, checked before anything changes it: a file
            // that is not a database, or is corrupted, fails at this first
            // read with SQLite's own cause.
            checkOrCreate(*connection);
            {
                store::Use mode(*connection, "PRAGMA journal_mode = WAL");
                if (mode->step() && path != ":memory:" && mode->text(0) != "wal")
                    connection->failWith("it cannot be put in WAL mode (" + mode->text(0) + ")");
            }
            break;
        } catch (const vela::error::Exception& failure) {
            // The cause is told when the failure is reported, before the
            // roll-back on the way out changes the connection's last result.
            const bool busy = std::strstr(failure.what(), BusyCause) != nullptr;
            const auto waited = std::chrono::steady_clock::now() - started;
            if (!busy || waited >= std::chrono::milliseconds(timeout)) throw;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    connection->execute("PRAGMA synchronous = FULL");
    return connection;
}

}  // namespace sqlite

namespace store {

std::unique_ptr<Connection> openStore() {
    const std::string address = sqlite::storePath();
    if (!postgres::isServerAddress(address)) return sqlite::openStore();
    auto connection = std::make_unique<postgres::Connection>(address, sqlite::busyTimeout());
    sqlite::checkOrCreate(*connection);
    return connection;
}

}  // namespace store
}  // namespace vela
