// The persistent store on a PostgreSQL server beside plain libpq doing the
// same rows on the same server: 10^5 objects of the ten-attribute class
// Person (id, name, e-mail, age, score, flag, birth date, balance, a list of
// two tags, an embedded address) made in one change group and committed,
// then every object read back through a scan with all ten values (the
// process holds none of them, so each is read from the server), outside a
// group, in one group, and in a new process (this program started again to
// run only the scan, timed from its start to its end, plug-ins loaded and
// the connection made included); and the same values inserted with one
// prepared statement in one transaction and selected with another, through
// libpq's own calls.
//
// The server: the one KADATA_BENCH_POSTGRES names (a libpq URI of a server,
// without a database, whose user may make databases; the password from
// PGPASSFILE or ~/.pgpass), else a throwaway one that this program starts
// with scripts/postgres-server.sh and stops at its end. Either way the
// store and the plain rows get a fresh database each, removed at the end.
// KADATA_STORE is set here. Run with the plug-ins next to the library (the
// build puts them there).
#include <benchmark/benchmark.h>

#include <libpq-fe.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "bench/store_workload/PersonWorkload.h"

using namespace store_workload;

namespace {

// The folder of the throwaway server this program started, if any.
std::string throwawayFolder;

void stopThrowaway() {
    if (throwawayFolder.empty()) return;
    // Stopping the server ends every connection and removes its data.
    const std::string stop = std::string("'") + VELA_POSTGRES_SCRIPT + "' stop '" + throwawayFolder + "'";
    if (std::system(stop.c_str()) != 0) std::fprintf(stderr, "could not stop the server in %s\n", throwawayFolder.c_str());
    throwawayFolder.clear();
}

[[noreturn]] void giveUp(const std::string& why) {
    std::fprintf(stderr, "postgres_store_bench: %s\n", why.c_str());
    stopThrowaway();
    std::exit(1);
}

// A connection to `uri`, or the end of the program with libpq's reason
// (which names no password: libpq takes it from the password file).
PGconn* connectTo(const std::string& uri) {
    PGconn* connection = PQconnectdb(uri.c_str());
    if (PQstatus(connection) != CONNECTION_OK) giveUp(std::string("cannot reach the server: ") + PQerrorMessage(connection));
    // The server's notices ("does not exist, skipping") are no results.
    PQsetNoticeProcessor(
        connection, [](void*, const char*) {}, nullptr);
    return connection;
}

void execute(PGconn* connection, const std::string& sql) {
    PGresult* result = PQexec(connection, sql.c_str());
    const ExecStatusType status = PQresultStatus(result);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
        const std::string why = PQresultErrorMessage(result);
        PQclear(result);
        giveUp(sql + ": " + why);
    }
    PQclear(result);
}

// The server of this run and its two databases, made on first use and
// removed (the throwaway server stopped) when the program ends.
class BenchServer {
public:
    static BenchServer& instance() {
        static BenchServer server;
        return server;
    }

    // libpq URIs of the store's database and of the plain rows'.
    std::string storeUri() const { return base_ + "/" + databases_[0]; }
    std::string plainUri() const { return base_ + "/" + databases_[1]; }

    ~BenchServer() {
        if (!throwawayFolder.empty()) {
            stopThrowaway();
            return;
        }
        PGconn* admin = PQconnectdb((base_ + "/postgres").c_str());
        for (const std::string& database : databases_) {
            PGresult* result = PQexec(admin, ("DROP DATABASE IF EXISTS " + database + " WITH (FORCE)").c_str());
            PQclear(result);
        }
        PQfinish(admin);
    }

private:
    BenchServer() {
        const char* given = std::getenv("KADATA_BENCH_POSTGRES");
        if (given != nullptr && *given != '\0') {
            base_ = given;
            while (!base_.empty() && base_.back() == '/') base_.pop_back();
        } else {
            startThrowaway();
        }
        const std::string stem = "kadata_bench_" + std::to_string(::getpid());
        databases_ = {stem + "_store", stem + "_plain"};
        PGconn* admin = connectTo(base_ + "/postgres");
        for (const std::string& database : databases_) {
            PGresult* result = PQexec(admin, ("DROP DATABASE IF EXISTS " + database).c_str());
            PQclear(result);
            execute(admin, "CREATE DATABASE " + database);
        }
        PQfinish(admin);
    }

    void startThrowaway() {
        const char* temporary = std::getenv("TMPDIR");
        const std::string folder = std::string(temporary != nullptr ? temporary : "/tmp") +
                                   "/kadata-bench-postgres-" + std::to_string(::getpid());
        const std::string start = std::string("'") + VELA_POSTGRES_SCRIPT + "' start '" + folder + "'";
        if (std::system(start.c_str()) != 0) giveUp("the throwaway server did not start (see above)");
        throwawayFolder = folder;
        std::ifstream env(folder + "/env");
        for (std::string line; std::getline(env, line);) {
            const std::string::size_type equals = line.find('=');
            if (equals == std::string::npos) continue;
            const std::string key = line.substr(0, equals);
            const std::string value = line.substr(equals + 1);
            if (key == "KADATA_TEST_POSTGRES") base_ = value;
            if (key == "PGPASSFILE") ::setenv("PGPASSFILE", value.c_str(), 1);
        }
        if (base_.empty()) giveUp("the throwaway server wrote no URI in " + folder + "/env");
    }

    std::string base_;
    std::vector<std::string> databases_;
};

const Class& person() {
    return store_workload::person(
        [] { ::setenv("KADATA_STORE", BenchServer::instance().storeUri().c_str(), 1); });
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
    for (auto _ : state) seen = scanPersons(sum);
    benchmark::DoNotOptimize(sum);
    if (seen != Count) state.SkipWithError("the scan did not find every person (run the making first)");
    state.SetItemsProcessed(state.iterations() * seen);
}
BENCHMARK(BM_StoreReadPersonsByScan)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_StoreReadPersonsByScanInOneGroup(benchmark::State& state) {
    person();
    long long sum = 0;
    long long seen = 0;
    for (auto _ : state) {
        vela::data_store::ChangeGroup group;
        seen = scanPersons(sum);
        group.commit();
    }
    benchmark::DoNotOptimize(sum);
    if (seen != Count) state.SkipWithError("the scan did not find every person (run the making first)");
    state.SetItemsProcessed(state.iterations() * seen);
}
BENCHMARK(BM_StoreReadPersonsByScanInOneGroup)->Unit(benchmark::kMillisecond)->Iterations(1);

// The scan above in a new process on this one's database.
void BM_StoreReadPersonsByScanInANewProcess(benchmark::State& state) {
    if (!isReader()) person();
    timeScanInANewProcess(state);
}
BENCHMARK(BM_StoreReadPersonsByScanInANewProcess)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();

// ---- Plain libpq ----------------------------------------------------------------

// The rows of the plain inserts: `person` for the one-at-a-time inserts
// (which the select reads), `person_piped` for the pipelined ones.
PGconn* plainDatabase() {
    static PGconn* connection = [] {
        PGconn* made = connectTo(BenchServer::instance().plainUri());
        for (const char* table : {"person", "person_piped"})
            execute(made, std::string("CREATE TABLE ") + table +
                              "(kaid bigserial PRIMARY KEY, id bigint, name text, email text, age integer,"
                              " score double precision, flag boolean, birth date, balance numeric, tags text[],"
                              " street text, city text)");
        return made;
    }();
    return connection;
}

// The eleven values of person `i` as the text that libpq sends.
struct PlainRow {
    std::string id, name, email, age;
    char score[32], birth[16], balance[32];
    const char* values[11];

    explicit PlainRow(int i)
        : id(std::to_string(i)), name("Person " + id), email(name + "@example.org"), age(std::to_string(20 + i % 60)) {
        std::snprintf(score, sizeof score, "%.17g", i * 0.5);
        std::snprintf(birth, sizeof birth, "%04d-%02d-%02d", 1950 + i % 50, 1 + i % 12, 1 + i % 28);
        std::snprintf(balance, sizeof balance, "%.2f", i * 1.25);
        const char* all[11] = {id.c_str(), name.c_str(), email.c_str(), age.c_str(), score, i % 2 == 0 ? "t" : "f",
                               birth, balance, "{alpha,beta}", "Main Street", "Springfield"};
        std::copy(all, all + 11, values);
    }
    PlainRow(const PlainRow&) = delete;
    PlainRow& operator=(const PlainRow&) = delete;
};

// Answers whether `result` has `expected`; else skips the benchmark with
// the server's reason. Clears the result.
bool succeeded(benchmark::State& state, PGresult* result, ExecStatusType expected) {
    const bool ok = PQresultStatus(result) == expected;
    if (!ok) state.SkipWithError(PQresultErrorMessage(result));
    PQclear(result);
    return ok;
}

bool prepareInsert(benchmark::State& state, PGconn* db, const char* name, const char* table) {
    const std::string sql = std::string("INSERT INTO ") + table +
                            "(id, name, email, age, score, flag, birth, balance, tags, street, city)"
                            " VALUES($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11)";
    return succeeded(state, PQprepare(db, name, sql.c_str(), 11, nullptr), PGRES_COMMAND_OK);
}

// Each insert waits for its answer before the next is sent.
void BM_PlainLibpqInsertRowsInOneTransaction(benchmark::State& state) {
    PGconn* db = plainDatabase();
    if (!prepareInsert(state, db, "insert", "person")) return;
    for (auto _ : state) {
        if (!succeeded(state, PQexec(db, "BEGIN"), PGRES_COMMAND_OK)) break;
        for (int i = 0; i < Count; ++i) {
            const PlainRow row(i);
            if (!succeeded(state, PQexecPrepared(db, "insert", 11, row.values, nullptr, nullptr, 0), PGRES_COMMAND_OK))
                break;
        }
        if (!succeeded(state, PQexec(db, "COMMIT"), PGRES_COMMAND_OK)) break;
    }
    state.SetItemsProcessed(state.iterations() * Count);
}
BENCHMARK(BM_PlainLibpqInsertRowsInOneTransaction)->Unit(benchmark::kMillisecond)->Iterations(1);

// The same inserts sent on ahead in libpq's pipeline mode, a thousand at a
// time before their answers are read (so that neither side's buffers fill
// while the other waits): the fastest that prepared inserts go.
void BM_PlainLibpqInsertRowsInOneTransactionPipelined(benchmark::State& state) {
    constexpr int Batch = 1000;
    PGconn* db = plainDatabase();
    if (!prepareInsert(state, db, "insert_piped", "person_piped")) return;
    bool ok = true;
    for (auto _ : state) {
        if (!succeeded(state, PQexec(db, "BEGIN"), PGRES_COMMAND_OK)) break;
        if (PQenterPipelineMode(db) != 1) {
            state.SkipWithError(PQerrorMessage(db));
            break;
        }
        for (int first = 0; ok && first < Count; first += Batch) {
            const int last = first + Batch < Count ? first + Batch : Count;
            for (int i = first; ok && i < last; ++i) {
                const PlainRow row(i);
                ok = PQsendQueryPrepared(db, "insert_piped", 11, row.values, nullptr, nullptr, 0) == 1;
            }
            ok = ok && PQpipelineSync(db) == 1;
            for (int i = first; ok && i < last; ++i) {
                ok = succeeded(state, PQgetResult(db), PGRES_COMMAND_OK);
                PGresult* end = PQgetResult(db);  // null after each statement's result
                if (end != nullptr) PQclear(end);
            }
            ok = ok && succeeded(state, PQgetResult(db), PGRES_PIPELINE_SYNC);
            if (!ok) state.SkipWithError(PQerrorMessage(db));
        }
        PQexitPipelineMode(db);
        if (!ok || !succeeded(state, PQexec(db, "COMMIT"), PGRES_COMMAND_OK)) break;
    }
    if (ok) {
        PGresult* counted = PQexec(db, "SELECT count(*) FROM person_piped");
        const bool whole = PQresultStatus(counted) == PGRES_TUPLES_OK &&
                           std::atoll(PQgetvalue(counted, 0, 0)) == static_cast<long long>(state.iterations()) * Count;
        PQclear(counted);
        if (!whole) state.SkipWithError("the pipelined inserts did not make every row");
    }
    state.SetItemsProcessed(state.iterations() * Count);
}
BENCHMARK(BM_PlainLibpqInsertRowsInOneTransactionPipelined)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_PlainLibpqSelectRows(benchmark::State& state) {
    PGconn* db = plainDatabase();
    if (!succeeded(state,
                   PQprepare(db, "select",
                             "SELECT id, name, email, age, score, flag, birth, balance, tags, street, city"
                             " FROM person ORDER BY kaid",
                             0, nullptr),
                   PGRES_COMMAND_OK))
        return;
    long long sum = 0;
    long long seen = 0;
    for (auto _ : state) {
        PGresult* rows = PQexecPrepared(db, "select", 0, nullptr, nullptr, nullptr, 0);
        if (PQresultStatus(rows) != PGRES_TUPLES_OK) {
            succeeded(state, rows, PGRES_TUPLES_OK);
            break;
        }
        seen = PQntuples(rows);
        for (int row = 0; row < seen; ++row) {
            sum += std::atoll(PQgetvalue(rows, row, 0));
            sum += PQgetlength(rows, row, 1) + PQgetlength(rows, row, 2);
            sum += std::atoi(PQgetvalue(rows, row, 3));
            sum += static_cast<long long>(std::strtod(PQgetvalue(rows, row, 4), nullptr));
            sum += PQgetvalue(rows, row, 5)[0] == 't' ? 1 : 0;
            sum += std::atoi(PQgetvalue(rows, row, 6) + 8);  // the day of YYYY-MM-DD
            sum += static_cast<long long>(std::strtod(PQgetvalue(rows, row, 7), nullptr));
            sum += PQgetlength(rows, row, 8) + PQgetlength(rows, row, 10);
        }
        PQclear(rows);
    }
    benchmark::DoNotOptimize(sum);
    if (seen != Count) state.SkipWithError("the select did not find every row (run the inserts first)");
    state.SetItemsProcessed(state.iterations() * seen);
}
BENCHMARK(BM_PlainLibpqSelectRows)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
