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

#include <fcntl.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "vela/data/Date.h"
#include "vela/data/DotNetDecimal.h"
#include "vela/data/StandardSpecifications.h"
#include "vela/data/ValueAccess.h"
#include "vela/data/accessors/List.h"
#include "vela/data/accessors/Object.h"
#include "vela/data/accessors/Sequence.h"
#include "vela/data/strings/Utf8String.h"
#include "vela/data_adaptor/Utf8String.h"
#include "vela/data_store/ChangeGroup.h"
#include "vela/data_store/Factory.h"
#include "vela/data_store/StringFactory.h"
#include "vela/data/DataSpecificationBuilder.h"
#include "vela/schema_provider/Class.h"
#include "vela/schema_provider/ClassBuilder.h"
#include "vela/schema_provider/SchemaProvider.h"

using namespace vela::data;
using Access = details::ValueAccess;
using Specification = boost::intrusive_ptr<DataSpecification>;

namespace {

constexpr int Count = 100000;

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

template <class T>
Specification standard() {
    return Specification(SpecificationForBase<T>::get());
}

// Set in the program started again to read the file its starter made.
bool isReader() { return std::getenv("KADATA_BENCH_READER") != nullptr; }

const Class& person() {
    static const Class theClass = [] {
        vela::schema_provider::SchemaProvider* provider = nullptr;
        if (isReader()) {
            // The starter's file (KADATA_STORE) and its classes.
            provider = vela::schema_provider::SchemaProvider::defaultPersistentProvider();
            return provider->lookupClass("bench.Person", false);
        }
        ::setenv("KADATA_STORE", benchFile("store").c_str(), 1);
        provider = vela::schema_provider::SchemaProvider::defaultPersistentProvider();
        Class address = ClassBuilder("bench.Address")
                            .addAttribute("street", standard<Utf8String>())
                            .addAttribute("city", standard<Utf8String>())
                            .build();
        provider->activateClass(address);
        Class made = ClassBuilder("bench.Person")
                         .addAttribute("id", standard<long long>())
                         .addAttribute("name", standard<Utf8String>())
                         .addAttribute("email", standard<Utf8String>())
                         .addAttribute("age", standard<int>())
                         .addAttribute("score", standard<double>())
                         .addAttribute("flag", standard<bool>())
                         .addAttribute("birth", standard<Date>())
                         .addAttribute("balance", standard<DotNetDecimal>())
                         .addAttribute("tags", DataSpecificationBuilder<16384>()
                                                   .setElementSpecification(standard<Utf8String>())
                                                   .build(DataSpecificationLevel::Access))
                         .addAttribute("address", DataSpecificationBuilder<8192>()
                                                      .setClass("bench.Address")
                                                      .build(DataSpecificationLevel::Access))
                         .build();
        provider->activateClass(made);
        return made;
    }();
    return theClass;
}

// Writes through a Variable bound to an attribute (a copy addresses the
// same value).
template <class T>
void put(Variable bound, const T& value) {
    Access::set<T>(bound, value);
}

Variable freeString(const char* text) {
    Utf8String made = createUtf8String();
    made.set(text);
    Variable value;
    Access::setVariable(value, nullptr, SpecificationForBase<Utf8String>::get(), made.adaptor());
    return value;
}

void BM_StoreCreatePersonsInOneGroup(benchmark::State& state) {
    const Class& personClass = person();
    const Variable tagA = freeString("alpha");
    const Variable tagB = freeString("beta");
    for (auto _ : state) {
        vela::data_store::ChangeGroup group;
        for (int i = 0; i < Count; ++i) {
            Object made = createPersistentObject(personClass);
            put<long long>(made["id"], i);
            const std::string name = "Person " + std::to_string(i);
            Access::get<Utf8String>(made["name"]).set(name.c_str());
            Access::get<Utf8String>(made["email"]).set((name + "@example.org").c_str());
            put<int>(made["age"], 20 + i % 60);
            put<double>(made["score"], i * 0.5);
            put<bool>(made["flag"], i % 2 == 0);
            put<Date>(made["birth"], Date(1950 + i % 50, 1 + i % 12, 1 + i % 28));
            put<DotNetDecimal>(made["balance"], DotNetDecimal(i * 1.25));
            List tags = Access::get<List>(made["tags"]);
            tags.append(tagA);
            tags.append(tagB);
            Object home = Access::get<Object>(made["address"]);
            Access::get<Utf8String>(home["street"]).set("Main Street");
            Access::get<Utf8String>(home["city"]).set("Springfield");
        }
        group.commit();
    }
    state.SetItemsProcessed(state.iterations() * Count);
}
BENCHMARK(BM_StoreCreatePersonsInOneGroup)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_StoreReadPersonsByScan(benchmark::State& state) {
    person();
    long long sum = 0;
    long long seen = 0;
    for (auto _ : state) {
        Sequence scan = createScanSequence(0, "bench.Person");
        while (scan.next()) {
            Object object = Access::get<Object>(scan.current());
            sum += Access::get<long long>(object["id"]);
            sum += static_cast<long long>(Access::get<Utf8String>(object["name"]).size());
            sum += static_cast<long long>(Access::get<Utf8String>(object["email"]).size());
            sum += Access::get<int>(object["age"]);
            sum += static_cast<long long>(Access::get<double>(object["score"]));
            sum += Access::get<bool>(object["flag"]) ? 1 : 0;
            sum += Access::get<Date>(object["birth"]).day();
            sum += static_cast<long long>(Access::get<double>(object["balance"]));
            sum += static_cast<long long>(Access::get<List>(object["tags"]).size());
            sum += static_cast<long long>(
                Access::get<Utf8String>(Access::get<Object>(object["address"])["city"]).size());
            ++seen;
        }
    }
    benchmark::DoNotOptimize(sum);
    state.counters["objects"] = static_cast<double>(seen) / static_cast<double>(state.iterations());
    state.SetItemsProcessed(seen);
}
BENCHMARK(BM_StoreReadPersonsByScan)->Unit(benchmark::kMillisecond)->Iterations(1);

// The scan above in a new process on this one's file.
void BM_StoreReadPersonsByScanInANewProcess(benchmark::State& state) {
    if (isReader()) {
        state.SkipWithError("the reader runs only the scan");
        for (auto _ : state) {
        }
        return;
    }
    person();
    static char program[] = "/proc/self/exe";
    static char filter[] = "--benchmark_filter=^BM_StoreReadPersonsByScan/";
    char* arguments[] = {program, filter, nullptr};
    ::setenv("KADATA_BENCH_READER", "1", 1);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        pid_t reader = 0;
        int status = -1;
        if (posix_spawn(&reader, program, &actions, nullptr, arguments, environ) == 0) ::waitpid(reader, &status, 0);
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) state.SkipWithError("the reader failed");
    }
    posix_spawn_file_actions_destroy(&actions);
    ::unsetenv("KADATA_BENCH_READER");
    state.SetItemsProcessed(state.iterations() * Count);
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
