// The server back end's connection on its own, below the store: what it does
// with a text value that holds a zero byte (the server's text cannot keep
// one, and libpq would cut it there), and how long it waits for a lock that
// another session holds when KADATA_STORE_TIMEOUT_MS is 0 (SQLite then does
// not wait at all; the server's lock_timeout of 0 would wait without end).
//
// Runs against a fresh database of the test run's server (KADATA_STORE).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Postgres.h"
#include "sqlite_store/StoreTestFile.h"

using namespace store_file_test;
using object_test::raised;

namespace {

long long rowsOf(vela::postgres::Connection& connection) {
    vela::store::Use count(connection, "SELECT count(*) FROM texts");
    return count->step() ? count->integer(0) : -1;
}

// Writes `text` as row `key`, inside a transaction when `grouped`; answers
// what was reported ("no error" for none).
std::string writeText(vela::postgres::Connection& connection, long long key, const std::string& text, bool grouped) {
    return raised([&] {
        if (grouped) connection.begin();
        try {
            vela::store::Use insert(connection, "INSERT INTO texts(k, v) VALUES(?1, ?2)");
            insert->bind(1, static_cast<std::int64_t>(key)).bind(2, text).run();
        } catch (...) {
            if (grouped) connection.rollback();
            throw;
        }
        if (grouped) connection.commit();
    });
}

}  // namespace

TEST(ServerConnection, TextWithAZeroByteIsRefusedAndOtherTextKeptWhole) {
    ASSERT_TRUE(onServer()) << "this program runs against the test run's server";
    const TestStoreFile store("texts");
    vela::postgres::Connection connection(store.path(), 5000);
    connection.execute("CREATE TABLE texts(k BIGINT PRIMARY KEY, v TEXT)");
    struct Case {
        std::string text;
        bool refused;
    };
    const std::vector<Case> cases = {
        {"plain", false},
        {"", false},
        {std::string(70000, 'y'), false},
        {std::string("a\0b", 3), true},
        {std::string("\0", 1), true},
        {std::string("tail\0", 5), true},
    };
    long long key = 0;
    for (bool grouped : {false, true}) {
        for (const Case& each : cases) {
            ++key;
            const long long before = rowsOf(connection);
            const std::string report = writeText(connection, key, each.text, grouped);
            if (each.refused) {
                EXPECT_NE(report.find("zero byte"), std::string::npos) << key << ": " << report;
                EXPECT_EQ(rowsOf(connection), before) << key << ": nothing is written";
                continue;
            }
            ASSERT_EQ(report, "no error") << key;
            vela::store::Use read(connection, "SELECT v FROM texts WHERE k = ?1");
            read->bind(1, static_cast<std::int64_t>(key));
            ASSERT_TRUE(read->step()) << key;
            EXPECT_EQ(read->text(0), each.text) << key;
            EXPECT_EQ(read->columnType(0), vela::store::TextValue) << key;
        }
    }
    // The connection serves on after the refusals.
    EXPECT_EQ(writeText(connection, 100, "after", true), "no error");
}

TEST(ServerConnection, AWaitForAnotherSessionsLockIsBoundedEvenWithATimeoutOfZero) {
    ASSERT_TRUE(onServer()) << "this program runs against the test run's server";
    const TestStoreFile store("locks");
    vela::postgres::Connection holder(store.path(), 5000);
    holder.begin();
    holder.lockLayout(77);
    holder.changes();  // the lock is held once its answer is in
    for (int timeout : {0, 200}) {
        vela::postgres::Connection waiter(store.path(), timeout);
        // Only so that the test ends if the wait is not bounded.
        waiter.execute("SET statement_timeout = 8000");
        waiter.begin();
        const std::string report = raised([&] {
            waiter.lockLayout(77);
            waiter.changes();
        });
        EXPECT_NE(report.find("lock timeout"), std::string::npos) << timeout << ": " << report;
        waiter.rollback();
        // The waiter serves on.
        EXPECT_EQ(raised([&] { waiter.execute("SELECT 1"); }), "no error") << timeout;
    }
    holder.rollback();
}

// The connection lost while the server runs the commit (a deferred check
// that ends its own session, as a server shutting down would): the commit
// reports it, nothing of the transaction is kept, and the next call, on a
// new connection, works; the statements prepared before are prepared again.
TEST(ServerConnection, AConnectionLostDuringTheCommitIsReportedAndTheNextCallWorks) {
    ASSERT_TRUE(onServer()) << "this program runs against the test run's server";
    const TestStoreFile store("commit");
    vela::postgres::Connection connection(store.path(), 5000);
    connection.execute(
        "CREATE TABLE texts(k BIGINT PRIMARY KEY, v TEXT);"
        "CREATE FUNCTION ends_session() RETURNS trigger LANGUAGE plpgsql AS"
        " $$BEGIN IF NEW.v = 'dies' THEN PERFORM pg_terminate_backend(pg_backend_pid()); END IF; RETURN NEW; END$$;"
        "CREATE CONSTRAINT TRIGGER at_commit AFTER INSERT ON texts DEFERRABLE INITIALLY DEFERRED"
        " FOR EACH ROW EXECUTE FUNCTION ends_session()");
    ASSERT_EQ(writeText(connection, 1, "kept", false), "no error");
    for (bool nested : {false, true}) {
        std::string report;
        {
            vela::store::Transaction transaction(connection);
            std::unique_ptr<vela::store::Transaction> inner;
            if (nested) inner = std::make_unique<vela::store::Transaction>(connection);
            vela::store::Use insert(connection, "INSERT INTO texts(k, v) VALUES(?1, ?2)");
            insert->bind(1, static_cast<std::int64_t>(2)).bind(2, std::string("first")).run();
            insert->reset();
            insert->bind(1, static_cast<std::int64_t>(3)).bind(2, std::string("dies")).run();
            if (inner != nullptr) inner->commit();
            report = raised([&] { transaction.commit(); });
        }
        EXPECT_NE(report.find("the connection to the server was lost"), std::string::npos) << nested << ": " << report;
        // The answer to the COMMIT never came: the client cannot know that the
        // server rolled it back, and must not say so.
        EXPECT_NE(report.find("whether the server kept the transaction is not known"), std::string::npos)
            << nested << ": " << report;
        EXPECT_EQ(report.find("rolled back"), std::string::npos) << nested << ": " << report;
        EXPECT_EQ(rowsOf(connection), 1) << nested << ": nothing of the transaction is kept";
        EXPECT_EQ(writeText(connection, 10 + nested, "after", true), "no error") << nested;
        EXPECT_EQ(rowsOf(connection), 2) << nested;
        connection.execute("DELETE FROM texts WHERE k >= 10");
    }
}
