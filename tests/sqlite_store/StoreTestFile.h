// A store of its own for a test, shared with the fresh processes that the
// test starts, and the classes and values that the tests of the store keep.
//
// The tests run on an SQLite file, and again on a PostgreSQL server when
// the run names one (KADATA_STORE=postgresql://..., see tests/CMakeLists.txt):
// then each test's store is a fresh database of that server, made here
// through libpq and dropped when the test ends.
//
// A test that runs its steps in fresh processes (EXPECT_IN_FRESH_PROCESS)
// runs again from its start in each of them; the store's address travels in
// the environment so that every step of one test uses the one store.
#pragma once

#include <libpq-fe.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "data_store/ObjectTestSupport.h"
#include "data_store/StoreTestSupport.h"
#include "vela/data/DataSpecificationBuilder.h"
#include "vela/data/StandardSpecifications.h"
#include "vela/schema_provider/ClassBuilder.h"
#include "vela/schema_provider/SchemaProvider.h"

namespace store_file_test {

using object_test::Specification;
using vela::data::DataSpecificationLevel;

// Whether this run keeps the store on a server.
inline bool onServer() {
    const char* store = std::getenv("KADATA_STORE");
    const std::string address = store != nullptr ? store : "";
    return address.compare(0, 13, "postgresql://") == 0 || address.compare(0, 11, "postgres://") == 0;
}

// The server's address `address` with the database `database` in place of
// the one it names.
inline std::string withDatabase(const std::string& address, const std::string& database) {
    const std::string::size_type start = address.find("://") + 3;
    const std::string::size_type path = address.find_first_of("/?", start);
    const std::string::size_type query = address.find('?', start);
    return address.substr(0, path) + "/" + database + (query != std::string::npos ? address.substr(query) : "");
}

// Runs `sql` on the server's maintenance database; a failure ends the
// process with libpq's words.
inline void runOnServer(const std::string& address, const std::string& sql) {
    PGconn* connection = PQconnectdb(withDatabase(address, "postgres").c_str());
    if (PQstatus(connection) != CONNECTION_OK) {
        std::fprintf(stderr, "the server cannot be reached: %s\n", PQerrorMessage(connection));
        std::_Exit(1);
    }
    PGresult* result = PQexec(connection, sql.c_str());
    if (PQresultStatus(result) != PGRES_COMMAND_OK) {
        std::fprintf(stderr, "%s: %s\n", sql.c_str(), PQresultErrorMessage(result));
        std::_Exit(1);
    }
    PQclear(result);
    PQfinish(connection);
}

// Sets KADATA_STORE to a store named after `test`, new for this run of the
// test program (its steps in fresh processes find the same one): a file,
// or a database of the run's server; removes it (and a file's companions)
// when the test ends. scratch() is a path for files of the test's own.
class TestStoreFile {
public:
    explicit TestStoreFile(const std::string& test) : owner_(false) {
        if (const char* store = std::getenv("KADATA_STORE")) previous_ = store;
        const std::string variable = "KADATA_TEST_STORE_" + test;
        const char* folder = std::getenv("TMPDIR");
        scratch_ = std::string(folder != nullptr ? folder : "/tmp") + "/kadata-" + test + "-" +
                   std::to_string(::getpid());
        if (const char* inherited = std::getenv(variable.c_str())) {
            path_ = inherited;
            scratch_ = std::getenv((variable + "_SCRATCH").c_str());
        } else {
            if (onServer()) {
                database_ = "kadata_" + test + "_" + std::to_string(::getpid());
                path_ = withDatabase(std::getenv("KADATA_STORE"), database_);
            } else {
                path_ = scratch_ + ".sqlite";
            }
            if (database_.empty()) remove();
            else runOnServer(path_, "CREATE DATABASE \"" + database_ + "\"");
            ::setenv(variable.c_str(), path_.c_str(), 1);
            ::setenv((variable + "_SCRATCH").c_str(), scratch_.c_str(), 1);
            owner_ = true;
        }
        ::setenv("KADATA_STORE", path_.c_str(), 1);
    }
    // The run's own store is named again.
    ~TestStoreFile() {
        if (owner_) remove();
        ::setenv("KADATA_STORE", previous_.c_str(), 1);
    }

    // The store's file, or the server's address with its database.
    const std::string& path() const { return path_; }
    const std::string& scratch() const { return scratch_; }

    void remove() const {
        if (!database_.empty()) {
            runOnServer(path_, "DROP DATABASE IF EXISTS \"" + database_ + "\" WITH (FORCE)");
            return;
        }
        for (const char* suffix : {"", "-wal", "-shm", "-journal"}) std::remove((path_ + suffix).c_str());
    }

private:
    std::string path_;
    std::string scratch_;
    std::string database_;  // on a server
    std::string previous_;
    bool owner_;
};

// Skips a test that is about the SQLite file itself when the run keeps the
// store on a server, saying why.
#define SQLITE_FILE_ONLY(why)                                                        \
    do {                                                                             \
        if (store_file_test::onServer()) GTEST_SKIP() << "about the SQLite file: " << why; \
    } while (false)

// A standard specification, counted.
template <class T>
Specification standard() {
    return Specification(vela::data::SpecificationForBase<T>::get());
}

inline Specification setOf(const Specification& element) {
    return vela::data::DataSpecificationBuilder<32768>().setElementSpecification(element).build(
        DataSpecificationLevel::Access);
}

inline Specification mapOf(const Specification& key, const Specification& value) {
    return vela::data::DataSpecificationBuilder<65536>()
        .setKeySpecification(key)
        .setElementSpecification(value)
        .build(DataSpecificationLevel::Access);
}

// `theClass` activated in the persistent provider (the plug-in's).
inline vela::data::Class activatePersistent(vela::data::Class theClass) {
    vela::schema_provider::SchemaProvider* provider = vela::schema_provider::SchemaProvider::defaultPersistentProvider();
    store_test::require(provider != nullptr, "the persistent provider is registered");
    provider->activateClass(theClass);
    return theClass;
}

}  // namespace store_file_test
