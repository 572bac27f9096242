// What only the server back end has: KADATA_STORE=postgresql://... (or
// postgres://...) selects it; errors name the server with any password of
// its address masked; a server that is not there, restarts or drops the
// connection is reported for the work under way (a change group as a
// whole), and the next call connects again; a write the server refuses
// among those sent on ahead fails its group as a whole.
//
// This program runs only against the throwaway server of the test run
// (tests/CMakeLists.txt): KADATA_STORE names a fresh database of it and
// PGPASSFILE its password file. The tests that stop and start a server
// start one of their own (scripts/postgres-server.sh), so that the run's
// server stays up for the other tests.
#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "Postgres.h"
#include "sqlite_store/StoreTestFile.h"
#include "vela/data/accessors/Object.h"
#include "vela/data/accessors/Sequence.h"
#include "vela/data_store/ChangeGroup.h"
#include "vela/data_store/DataStoreAdaptor.h"
#include "vela/data_store/Factory.h"
#include "vela/schema_provider/ClassBuilder.h"

using namespace store_file_test;
using object_test::Access;
using object_test::raised;
using object_test::write;
using store_test::require;
using vela::data::Class;
using vela::data::Object;

namespace {

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// "127.0.0.1:port" of the server that `address` names.
std::string hostAndPort(const std::string& address) {
    const std::string::size_type start = address.find("://") + 3;
    std::string authority = address.substr(start, address.find_first_of("/?", start) - start);
    return authority.substr(authority.rfind('@') + 1);
}

// The password in the password file (its one line ends with it).
std::string passwordOf(const std::string& passFile) {
    std::ifstream in(passFile);
    std::string line;
    std::getline(in, line);
    return line.substr(line.rfind(':') + 1);
}

// What a direct libpq connection to `address` answers to `sql` (the first
// column of the first row, "" for none); ends the process with libpq's
// words on failure.
std::string ask(const std::string& address, const std::string& sql) {
    PGconn* connection = PQconnectdb(address.c_str());
    require(PQstatus(connection) == CONNECTION_OK, PQerrorMessage(connection));
    PGresult* result = PQexec(connection, sql.c_str());
    require(PQresultStatus(result) == PGRES_TUPLES_OK || PQresultStatus(result) == PGRES_COMMAND_OK,
            PQresultErrorMessage(result));
    const std::string answer = PQntuples(result) > 0 ? PQgetvalue(result, 0, 0) : "";
    PQclear(result);
    PQfinish(connection);
    return answer;
}

Class storedClass(const std::string& name) {
    vela::schema_provider::SchemaProvider* provider = vela::schema_provider::SchemaProvider::defaultPersistentProvider();
    if (Class found = provider->lookupClass(name.c_str(), false)) return found;
    return activatePersistent(vela::data::ClassBuilder(name.c_str()).addAttribute("n", object_test::int32()).build());
}

std::vector<int> scannedNumbers(const std::string& className) {
    std::vector<int> numbers;
    vela::data::Sequence scan = vela::data::createScanSequence(0, className.c_str());
    while (scan.next()) numbers.push_back(Access::get<int>(Access::get<Object>(scan.current())["n"]));
    return numbers;
}

// What the store's first use reports (the provider activating a class).
std::string firstUseReport() {
    return raised([] { storedClass("server.Anything"); });
}

TEST(ServerAddress, APasswordInTheAddressIsMasked) {
    struct Case {
        const char* address;
        const char* masked;
    };
    const std::vector<Case> cases = {
        {"postgresql://kim:s3cret@db.example:5432/store", "postgresql://kim:***@db.example:5432/store"},
        {"postgres://kim:s3cret@db.example/store?sslmode=require", "postgres://kim:***@db.example/store?sslmode=require"},
        {"postgresql://kim@db.example/store?password=s3cret&sslmode=disable",
         "postgresql://kim@db.example/store?password=***&sslmode=disable"},
        {"postgresql://kim:a@b@db.example/store", "postgresql://kim:***@db.example/store"},
        {"postgresql://kim:ab?cd@db.example/store", "postgresql://kim:***@db.example/store"},
        {"postgresql://kim:ab?password=cd@db.example", "postgresql://kim:***@db.example"},
        {"postgresql://db.example?password=s3cret@x", "postgresql://db.example?password=***"},
        {"postgresql://kim@db.example:5432/store", "postgresql://kim@db.example:5432/store"},
        {"postgresql://db.example/store?user=kim", "postgresql://db.example/store?user=kim"},
        {"postgresql:///store?host=/run/sock&password=x", "postgresql:///store?host=/run/sock&password=***"},
    };
    for (const Case& each : cases) EXPECT_EQ(vela::postgres::maskedAddress(each.address), each.masked);
    EXPECT_TRUE(vela::postgres::isServerAddress("postgresql://h/d"));
    EXPECT_TRUE(vela::postgres::isServerAddress("postgres://h/d"));
    for (const char* file : {"/tmp/store.sqlite", ":memory:", "postgresql:/h", "store.postgres://x"})
        EXPECT_FALSE(vela::postgres::isServerAddress(file)) << file;
}

// The objects are in the server's database, read there directly; the other
// spelling of the scheme reaches them too.
void makeOnTheServer() {
    Object made = vela::data::createPersistentObject(storedClass("server.Selected"));
    write(made["n"], 7);
    const std::string address = environment("KADATA_STORE");
    require(ask(address, "SELECT value FROM kadata_store WHERE key = 'application'") == "kaData125",
            "the store's tables are in the server's database");
    require(ask(address, "SELECT count(*) FROM objects WHERE class_name = 'server.Selected'") == "1",
            "the object's row is there");
}

void findWithTheOtherScheme() {
    const std::string address = environment("KADATA_STORE");
    ::setenv("KADATA_STORE", ("postgres://" + address.substr(address.find("://") + 3)).c_str(), 1);
    storedClass("server.Selected");
    require(scannedNumbers("server.Selected") == std::vector<int>{7}, "postgres:// finds the object");
}

TEST(ServerStore, AConnectionUriSelectsTheServer) {
    ASSERT_TRUE(onServer()) << "this program runs against the test run's server";
    const TestStoreFile store("selected");
    EXPECT_IN_FRESH_PROCESS(makeOnTheServer());
    EXPECT_IN_FRESH_PROCESS(findWithTheOtherScheme());
}

// Addresses holding the right password, or a wrong one: errors show them
// masked and never the password; the right one in the address serves
// without the password file.
void reportsAreMasked(const std::string& address) {
    const std::string server = hostAndPort(address);
    const std::string password = passwordOf(environment("PGPASSFILE"));
    require(password.size() > 8, "the run's password is read");
    struct Case {
        std::string address;
        std::string masked;
        std::string cause;
    };
    const std::vector<Case> cases = {
        {"postgresql://postgres:" + password + "@" + server + "/kadata_no_such_database",
         "postgresql://postgres:***@" + server + "/kadata_no_such_database",
         "database \"kadata_no_such_database\" does not exist"},
        {"postgres://postgres@" + server + "/kadata_no_such_database?password=" + password + "&connect_timeout=5",
         "postgres://postgres@" + server + "/kadata_no_such_database?password=***&connect_timeout=5",
         "database \"kadata_no_such_database\" does not exist"},
        {"postgresql://postgres:not" + password + "@" + server + "/postgres",
         "postgresql://postgres:***@" + server + "/postgres", "password authentication failed"},
        {"postgresql://postgres:not?" + password + "@" + server + "/postgres",
         "postgresql://postgres:***@" + server + "/postgres", "password authentication failed"},
    };
    ::unsetenv("PGPASSFILE");
    for (const Case& each : cases) {
        ::setenv("KADATA_STORE", each.address.c_str(), 1);
        const std::string byProvider = firstUseReport();
        const std::string byStore = raised([] {
            vela::data_store::DataStoreAdaptor::defaultPersistentDataStore()->objectFor(kaId(0, 0, 0, 1), false);
        });
        for (const std::string& message : {byProvider, byStore}) {
            const std::string start = "36: The data store server \"" + each.masked + "\" cannot be used: ";
            if (message.compare(0, start.size(), start) != 0 || message.find(each.cause) == std::string::npos ||
                message.find(password) != std::string::npos) {
                // Shown without the password, which a failure here may hold.
                std::string shown = message;
                for (std::string::size_type at = shown.find(password); at != std::string::npos;
                     at = shown.find(password, at))
                    shown.replace(at, password.size(), "<the password>");
                std::fprintf(stderr, "reported: %s\n", shown.c_str());
                require(false, "the server is named masked, with the cause, and no password");
            }
        }
    }
    // The right password in the address serves, with no password file.
    const std::string database = address.substr(address.rfind('/') + 1);
    ::setenv("KADATA_STORE", ("postgresql://postgres:" + password + "@" + server + "/" + database).c_str(), 1);
    Object made = vela::data::createPersistentObject(storedClass("server.WithPassword"));
    write(made["n"], 3);
    require(scannedNumbers("server.WithPassword") == std::vector<int>{3}, "the address's password serves");
}

TEST(ServerStore, APasswordInTheAddressIsNeverShownInAnError) {
    const TestStoreFile store("masked");
    EXPECT_IN_FRESH_PROCESS(reportsAreMasked(store.path()));
}

// A change group whose connection the server drops: the commit reports it,
// nothing of the group is kept, the objects it made are deleted, and the
// next group (on a new connection) succeeds.
void aGroupLosesItsConnection(const std::string& address) {
    const Class grouped = storedClass("server.Grouped");
    Object first = vela::data::createPersistentObject(grouped);
    write(first["n"], 1);
    Object second;
    {
        vela::data_store::ChangeGroup group;
        second = vela::data::createPersistentObject(grouped);
        write(second["n"], 2);
        write(first["n"], 10);
        ask(address,
            "SELECT count(pg_terminate_backend(pid, 10000)) FROM pg_stat_activity"
            " WHERE datname = current_database() AND pid <> pg_backend_pid()");
        const std::string failure = raised([&] { group.commit(); });
        require(failure.find("the connection to the server was lost") != std::string::npos, failure.c_str());
        require(failure.find("The data store server \"" + address + "\" cannot be used") != std::string::npos,
                failure.c_str());
    }
    require(raised([&] { Access::get<int>(second["n"]); }) == "32: Object has been deleted.",
            "the object made in the group is gone");
    require(Access::get<int>(first["n"]) == 1, "the held object reads its kept value again");
    require(scannedNumbers("server.Grouped") == std::vector<int>{1}, "nothing of the group was kept");
    {
        vela::data_store::ChangeGroup group;
        Object third = vela::data::createPersistentObject(grouped);
        write(third["n"], 3);
        group.commit();
    }
    require(scannedNumbers("server.Grouped") == (std::vector<int>{1, 3}), "the next group is kept");
    require(ask(address, "SELECT count(*) FROM objects") == "2", "the server holds those two objects only");
}

TEST(ServerStore, AGroupWhoseConnectionIsDroppedIsReportedAndKeptNotAtAll) {
    const TestStoreFile store("dropped");
    EXPECT_IN_FRESH_PROCESS(aGroupLosesItsConnection(store.path()));
}

// A write the server refuses (a check added to the class's table behind
// the store's back): outside a group the write reports it and is not kept;
// in a group, where the rows go to the server without waiting, the next
// call that waits reports it, the commit reports that the group failed, and
// nothing of the group is kept.
void refusedWrites(const std::string& address) {
    const Class refused = storedClass("server.Refused");
    Object kept = vela::data::createPersistentObject(refused);
    write(kept["n"], 1);
    char number[16];
    std::snprintf(number, sizeof number, "%08X", refused.classNumber());
    ask(address, std::string("ALTER TABLE \"server.Refused:") + number + "\" ADD CHECK (\"n#1\" <> 13)");

    const std::string single = raised([&] { write(kept["n"], 13); });
    require(single.find("violates check constraint") != std::string::npos, single.c_str());
    require(Access::get<int>(kept["n"]) == 1, "the refused value is not kept");
    {
        vela::data_store::ChangeGroup group;
        Object first = vela::data::createPersistentObject(refused);
        write(first["n"], 2);
        {
            // Let go of at the next call: its row goes to the server then.
            Object second = vela::data::createPersistentObject(refused);
            write(second["n"], 13);
        }
        const std::string waited = raised([] { scannedNumbers("server.Refused"); });
        require(waited.find("violates check constraint") != std::string::npos, waited.c_str());
        const std::string failed = raised([&] { group.commit(); });
        require(failed.find("The data store server \"" + address + "\" cannot be used") != std::string::npos,
                failed.c_str());
    }
    require(scannedNumbers("server.Refused") == std::vector<int>{1}, "nothing of the failed group is kept");
    {
        // Nothing left to write at the commit: the server answers the
        // COMMIT with a roll-back, which is no success either.
        vela::data_store::ChangeGroup group;
        write(vela::data::createPersistentObject(refused)["n"], 13);
        raised([] { scannedNumbers("server.Refused"); });
        const std::string failed = raised([&] { group.commit(); });
        require(failed.find("a statement of the transaction failed, so it was rolled back") != std::string::npos,
                failed.c_str());
    }
    require(scannedNumbers("server.Refused") == std::vector<int>{1}, "nor of the second");
    {
        vela::data_store::ChangeGroup group;
        write(vela::data::createPersistentObject(refused)["n"], 3);
        group.commit();
    }
    require(scannedNumbers("server.Refused") == (std::vector<int>{1, 3}), "the next group is kept");
}

// A scan whose connection the server drops between two of its batches: the
// call that needs the next batch reports it, and the scan, asked again, goes
// on from where it was on a new connection, every object once.
void aScanLosesItsConnection(const std::string& address) {
    const Class scanned = storedClass("server.Scanned");
    constexpr int Count = 600;  // more than two batches
    {
        vela::data_store::ChangeGroup group;
        for (int n = 0; n < Count; ++n) write(vela::data::createPersistentObject(scanned)["n"], n);
        group.commit();
    }
    std::vector<int> seen;
    std::string failure;
    vela::data::Sequence scan = vela::data::createScanSequence(0, "server.Scanned");
    for (int calls = 0; calls < 2 * Count; ++calls) {
        if (calls == 300)  // inside the second batch
            ask(address,
                "SELECT count(pg_terminate_backend(pid, 10000)) FROM pg_stat_activity"
                " WHERE datname = current_database() AND pid <> pg_backend_pid()");
        bool more = false;
        const std::string report = raised([&] { more = scan.next(); });
        if (report != "no error") {
            require(failure.empty(), report.c_str());
            failure = report;
            continue;
        }
        if (!more) break;
        seen.push_back(Access::get<int>(Access::get<Object>(scan.current())["n"]));
    }
    require(failure.find("the connection to the server was lost") != std::string::npos,
            ("the lost connection is reported: " + failure).c_str());
    std::vector<int> all(Count);
    for (int n = 0; n < Count; ++n) all[static_cast<std::size_t>(n)] = n;
    require(seen == all, "the scan went on, every object once");
}

TEST(ServerStore, AScanWhoseConnectionIsDroppedIsReportedAndGoesOn) {
    const TestStoreFile store("scan");
    EXPECT_IN_FRESH_PROCESS(aScanLosesItsConnection(store.path()));
}

TEST(ServerStore, AWriteTheServerRefusesIsReportedAndItsGroupKeptNotAtAll) {
    const TestStoreFile store("refused");
    EXPECT_IN_FRESH_PROCESS(refusedWrites(store.path()));
}

// A server of the test's own, started and stopped with the script by the
// test's first process; its fresh processes find it through the
// environment.
class OwnServer {
public:
    OwnServer() : owner_(false) {
        if (const char* inherited = std::getenv("KADATA_TEST_OWN_SERVER")) {
            folder_ = inherited;
        } else {
            folder_ = "/tmp/kadata-pg-own-" + std::to_string(::getpid());
            control("stop");
            require(control("start", " kadata") == 0, "a server of the test's own starts");
            ::setenv("KADATA_TEST_OWN_SERVER", folder_.c_str(), 1);
            owner_ = true;
        }
        std::ifstream env(folder_ + "/env");
        for (std::string line; std::getline(env, line);) {
            const std::string::size_type equals = line.find('=');
            values_[line.substr(0, equals)] = line.substr(equals + 1);
        }
    }
    ~OwnServer() {
        if (owner_) control("stop");
    }

    std::string address() const { return values_.at("KADATA_TEST_POSTGRES") + "/kadata"; }
    std::string passFile() const { return values_.at("PGPASSFILE"); }
    void pause() const { require(control("pause") == 0, "the server stops"); }
    void resume() const { require(control("resume") == 0, "the server starts again"); }

private:
    int control(const char* command, const std::string& more = "") const {
        // A server started from a fresh process of the test would otherwise
        // keep the test's pipes open, and the test would wait for it.
        if (DIR* open = ::opendir("/proc/self/fd")) {
            while (const dirent* entry = ::readdir(open)) {
                const int fd = std::atoi(entry->d_name);
                if (fd > 2) ::fcntl(fd, F_SETFD, FD_CLOEXEC);
            }
            ::closedir(open);
        }
        return std::system((std::string("'") + VELA_POSTGRES_SCRIPT + "' " + command + " '" + folder_ + "'" + more +
                            " >/dev/null")
                               .c_str());
    }

    std::string folder_;
    bool owner_;
    std::map<std::string, std::string> values_;
};

void aServerComesAndGoes(const OwnServer& server) {
    ::setenv("KADATA_STORE", server.address().c_str(), 1);
    ::setenv("PGPASSFILE", server.passFile().c_str(), 1);
    server.pause();
    const std::string start = "36: The data store server \"" + server.address() + "\" cannot be used: ";
    for (const std::string& message :
         {firstUseReport(), raised([] {
              vela::data_store::DataStoreAdaptor::defaultPersistentDataStore()->objectFor(kaId(0, 0, 0, 1), false);
          })}) {
        if (message.compare(0, start.size(), start) != 0 || message.find("Connection refused") == std::string::npos) {
            std::fprintf(stderr, "reported: %s\n", message.c_str());
            require(false, "a server that is not there is reported with its address and the cause");
        }
    }
    server.resume();
    const Class comes = storedClass("server.Comes");
    Object first = vela::data::createPersistentObject(comes);
    write(first["n"], 1);
    require(scannedNumbers("server.Comes") == std::vector<int>{1}, "once it is there, the next calls work");

    // Restarted under the process's open connections: the call under way
    // reports it, the next one connects again.
    server.pause();
    server.resume();
    const std::string lost = raised([&] { write(first["n"], 2); });
    require(lost.find("the connection to the server was lost") != std::string::npos, lost.c_str());
    write(first["n"], 3);
    Object second = vela::data::createPersistentObject(comes);
    write(second["n"], 4);
    require(scannedNumbers("server.Comes") == (std::vector<int>{3, 4}), "the calls after the restart work");
}

TEST(ServerStore, AServerThatIsNotThereOrRestartsIsReportedAndTheNextCallWorks) {
    const OwnServer server;
    EXPECT_IN_FRESH_PROCESS(aServerComesAndGoes(server));
}

}  // namespace
