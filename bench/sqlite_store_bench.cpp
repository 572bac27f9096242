// The persistent store on its SQLite file beside plain SQLite doing the
// same rows: 10^5 objects of the ten-attribute class Person (id, name,
// e-mail, age, score, flag, birth date, balance, a list of two tags, an
// embedded address) made in one change group and committed, then every
// object read back through a scan with all ten values (the process holds
// none of them, so each is read from the file), in this process and in a
// new one (this program started again to run only the scan, timed from its
// start to its end, plug-ins loaded and the file opened included); and the
// same rows inserted
// in one transaction and selected with prepared statements of the SQLite C
// interface. Both files live in the temporary folder, in WAL mode with full
// synchronisation. Run with the plug-ins next to the library (the build
// puts them there); KADATA_STORE is set here.
#include <benchmark/benchmark.h>

#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/store_workload/PersonWorkload.h"

using namespace store_workload;

namespace {

// The files of this run, removed when the program ends.
struct BenchFiles {
    std::vector<std::string> paths;
    ~BenchFiles() {
        for (const std::string& path : paths)
            for (const char* suffix : {"", "-wal", "-shm"}) std::remove((path + suffix).c_str());
    }
};

std::string benchFile(const char* stem) {
    static BenchFiles files;
    const char* folder = std::getenv("TMPDIR");
    const std::string path = std::string(folder != nullptr ? folder : "/tmp") + "/kadata-bench-" + stem + "-" +
                             std::to_string(::getpid()) + ".sqlite";
    for (const char* suffix : {"", "-wal", "-shm"}) std::remove((path + suffix).c_str());
    files.paths.push_back(path);
    return path;
}

const Class& person() {
    return store_workload::person([] { ::setenv("KADATA_STORE", benchFile("store").c_str(), 1); });
}

void BM_StoreCreatePersonsInOneGroup(benchmark::State& state) {
    const Class& personClass = person();
    for (auto _ : state) createPersonsInOneGroup(personClass);
    state.SetItemsProcessed(state.iterations() * Count);
}
BENCHMARK(BM_StoreCreatePersonsInOneGroup)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_StoreReadPersonsByScan(benchmark::State& state) {
    person();
    long long sum = 0;
    long long seen = 0;
    for (auto _ : state) seen += scanPersons(sum);
    benchmark::DoNotOptimize(sum);
    state.counters["objects"] = static_cast<double>(seen) / static_cast<double>(state.iterations());
    state.SetItemsProcessed(seen);
}
BENCHMARK(BM_StoreReadPersonsByScan)->Unit(benchmark::kMillisecond)->Iterations(1);

// The scan above in a new process on this one's file.
void BM_StoreReadPersonsByScanInANewProcess(benchmark::State& state) {
    if (!isReader()) person();
    timeScanInANewProcess(state);
}
BENCHMARK(BM_StoreReadPersonsByScanInANewProcess)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();

// ---- Plain SQLite ---------------------------------------------------------------

sqlite3* plainDatabase() {
    static sqlite3* db = [] {
        sqlite3* opened = nullptr;
        sqlite3_open(benchFile("plain").c_str(), &opened);
        sqlite3_exec(opened,
                     "PRAGMA journal_mode = WAL; PRAGMA synchronous = FULL;"
                     "CREATE TABLE person(kaid INTEGER PRIMARY KEY, id INTEGER, name TEXT, email TEXT, age INTEGER,"
                     " score REAL, flag BLOB, birth BLOB, balance BLOB, tags BLOB, address BLOB)",
                     nullptr, nullptr, nullptr);
        return opened;
    }();
    return db;
}

void BM_PlainSqliteInsertRowsInOneTransaction(benchmark::State& state) {
    sqlite3* db = plainDatabase();
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO person VALUES(NULL, ?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)", -1, &insert,
                       nullptr);
    unsigned char bytes[16] = {};
    const std::string tags = "alpha beta";
    const std::string address = "Main Street Springfield";
    for (auto _ : state) {
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        for (int i = 0; i < Count; ++i) {
            const std::string name = "Person " + std::to_string(i);
            const std::string email = name + "@example.org";
            sqlite3_bind_int64(insert, 1, i);
            sqlite3_bind_text(insert, 2, name.c_str(), static_cast<int>(name.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(insert, 3, email.c_str(), static_cast<int>(email.size()), SQLITE_TRANSIENT);
            sqlite3_bind_int(insert, 4, 20 + i % 60);
            sqlite3_bind_double(insert, 5, i * 0.5);
            bytes[0] = static_cast<unsigned char>(i % 2);
            sqlite3_bind_blob(insert, 6, bytes, 16, SQLITE_TRANSIENT);
            bytes[1] = static_cast<unsigned char>(i);
            sqlite3_bind_blob(insert, 7, bytes, 16, SQLITE_TRANSIENT);
            sqlite3_bind_blob(insert, 8, bytes, 16, SQLITE_TRANSIENT);
            sqlite3_bind_blob(insert, 9, tags.data(), static_cast<int>(tags.size()), SQLITE_TRANSIENT);
            sqlite3_bind_blob(insert, 10, address.data(), static_cast<int>(address.size()), SQLITE_TRANSIENT);
            sqlite3_step(insert);
            sqlite3_reset(insert);
        }
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
    sqlite3_finalize(insert);
    state.SetItemsProcessed(state.iterations() * Count);
}
BENCHMARK(BM_PlainSqliteInsertRowsInOneTransaction)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_PlainSqliteSelectRows(benchmark::State& state) {
    sqlite3* db = plainDatabase();
    sqlite3_stmt* select = nullptr;
    sqlite3_prepare_v2(db, "SELECT * FROM person ORDER BY kaid", -1, &select, nullptr);
    long long sum = 0;
    long long seen = 0;
    for (auto _ : state) {
        while (sqlite3_step(select) == SQLITE_ROW) {
            sum += sqlite3_column_int64(select, 1);
            sum += sqlite3_column_bytes(select, 2) + sqlite3_column_bytes(select, 3);
            sum += sqlite3_column_int(select, 4) + static_cast<long long>(sqlite3_column_double(select, 5));
            for (int column = 6; column <= 10; ++column) sum += sqlite3_column_bytes(select, column);
            ++seen;
        }
        sqlite3_reset(select);
    }
    sqlite3_finalize(select);
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(seen);
}
BENCHMARK(BM_PlainSqliteSelectRows)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
