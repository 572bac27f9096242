// W7, the persistent store beside plain SQLite: Person objects made and
// written by name in the SQLite store plug-in in one ChangeGroup, committed
// (W7-write), and read back by name through a scan, also in one group
// (W7-read); plain SQLite inserts the same values into one table in one
// transaction and selects them with prepared statements of its C interface.
//
// Each size has a class (and a table) of its own, since every iteration adds
// its objects to the file: the reading reads the first `size` of them. The
// program holds none of the objects it wrote, so each is read from the file
// (through the store's own caches, but in this process). Both files live in
// the temporary folder (TMPDIR), in WAL mode with full synchronisation, and
// are removed when the program ends. KADATA_STORE is set here, before the
// store is first used; the plug-ins are found next to the library.
//
// The plain rows are a floor rather than a copy of the store's layout: the
// two tags are one text column and the address two columns of the row.
#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

#include "Peers.h"
#include "bench/store_workload/PersonWorkload.h"
#include "vela/data/DataSpecificationBuilder.h"
#include "vela/data/Date.h"
#include "vela/data/DotNetDecimal.h"
#include "vela/data/StandardSpecifications.h"
#include "vela/data/ValueAccess.h"
#include "vela/data/accessors/List.h"
#include "vela/data/accessors/Object.h"
#include "vela/data/accessors/Sequence.h"
#include "vela/data/strings/Utf8String.h"
#include "vela/data_adaptor/Object.h"
#include "vela/data_adaptor/Utf8String.h"
#include "vela/data_store/ChangeGroup.h"
#include "vela/data_store/Factory.h"
#include "vela/data_store/StringFactory.h"
#include "vela/schema_provider/Class.h"
#include "vela/schema_provider/ClassBuilder.h"
#include "vela/schema_provider/SchemaProvider.h"

using namespace vela::data;
using Access = details::ValueAccess;
using SpecPtr = boost::intrusive_ptr<DataSpecification>;

namespace {

// The files of this run, removed when the program ends.
struct StoreFiles {
    std::vector<std::string> paths;
    // Runs at program exit, as the one instance is a static in storeFile. Each path is removed
    // with the side files that SQLite puts beside a database. A file that does not exist makes
    // remove fail, which is ignored.
    ~StoreFiles() {
        for (const std::string& path : paths)
            for (const char* suffix : {"", "-wal", "-shm", "-journal"}) std::remove((path + suffix).c_str());
    }
};

// Gives the path for one database and notes it for removal. With TMPDIR unset, stem "plain" and
// process 4242 it is /tmp/kadata-peers-plain-4242.sqlite. The process number keeps runs at the
// same time apart.
std::string storeFile(const char* stem) {
    static StoreFiles files;
    const char* folder = std::getenv("TMPDIR");
    const std::string path = std::string(folder != nullptr ? folder : "/tmp") + "/kadata-peers-" + stem + "-" +
                             std::to_string(::getpid()) + ".sqlite";
    // Process numbers are reused, so a file left by an ended run could have this name. Its rows
    // would otherwise be counted with the new ones.
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) std::remove((path + suffix).c_str());
    files.paths.push_back(path);
    return path;
}

template <class T>
SpecPtr standard() {
    // Built from a raw pointer, the intrusive_ptr takes a reference of its own, so dropping it
    // does not use up one that belongs to somebody else.
    return SpecPtr(SpecificationForBase<T>::get());
}

vela::schema_provider::SchemaProvider* provider() {
    // The lambda runs once, on the first call. The variable is set before the default provider is
    // asked for, because the provider has to find the path there.
    static vela::schema_provider::SchemaProvider* made = [] {
        ::setenv("KADATA_STORE", storeFile("store").c_str(), 1);
        vela::schema_provider::SchemaProvider* found =
            vela::schema_provider::SchemaProvider::defaultPersistentProvider();
        Class address = ClassBuilder("peers.StoreAddress")
                            .addAttribute("street", standard<Utf8String>())
                            .addAttribute("city", standard<Utf8String>())
                            .build();
        // Activated here, before any person class, since each of those names peers.StoreAddress as
        // the type of its address.
        found->activateClass(address);
        return found;
    }();
    return made;
}

std::string className(std::size_t count) { return "peers.StorePerson" + std::to_string(count); }

// Makes and activates the class of one size on first use, then returns the kept one. The reference
// stays valid, because the map owns each Class through a pointer and no entry is removed.
const Class& person(std::size_t count) {
    static std::map<std::size_t, std::unique_ptr<Class>> classes;
    std::unique_ptr<Class>& found = classes[count];
    if (!found) {
        // Called first for its side effect too: it activates the address class that buildPerson
        // refers to by name.
        vela::schema_provider::SchemaProvider* store = provider();
        Class made = store_workload::buildPerson(className(count).c_str(), "peers.StoreAddress");
        store->activateClass(made);
        // The slot is filled only after the activation, so if that throws, the slot stays empty
        // and the next call tries again.
        found = std::make_unique<Class>(made);
    }
    return *found;
}

// Callers name T themselves, as in put<long long>, so the value is converted to the attribute's
// type and not stored under whatever type the argument has.
template <class T>
void put(Variable bound, const T& value) {
    Access::set<T>(bound, value);
}

// Changes the string the variable is bound to, in place. No length is passed, so the text ends at
// its first zero byte.
void putText(Variable bound, const std::string& text) { Access::get<Utf8String>(bound).set(text.c_str()); }

double textLength(const Variable& bound) { return static_cast<double>(Access::get<Utf8String>(bound).size()); }

// Every iteration adds another `count` objects to the class of this size and removes none. The
// class and the values are prepared before the loop, so activation is not timed.
void storeWrite(benchmark::State& state) {
    const auto count = static_cast<std::size_t>(state.range(0));
    const Class& personClass = person(count);
    const std::vector<peers::PersonValues>& values = peers::people(count);
    Utf8String tagText = createUtf8String();
    Variable tag;
    // Binds `tag` to `tagText` once. Setting `tagText` then changes what `tag` presents to append,
    // with no new variable for each tag.
    Access::setVariable(tag, nullptr, SpecificationForBase<Utf8String>::get(), tagText.adaptor());
    for (auto _ : state) {
        // One group for each iteration: all objects are made inside it, and its commit below falls
        // within the time.
        vela::data_store::ChangeGroup group;
        for (const peers::PersonValues& p : values) {
            Object made = createPersistentObject(personClass);
            put<long long>(made["id"], p.id);
            putText(made["name"], p.name);
            putText(made["email"], p.email);
            put<int>(made["age"], p.age);
            put<double>(made["score"], p.score);
            put<bool>(made["flag"], p.flag);
            put<Date>(made["birth"], Date(p.year, p.month, p.day));
            // The cents go in as the low part of the number with a scale of 2, so 12345 stands for
            // 123.45 and no binary fraction is involved.
            put<DotNetDecimal>(made["balance"], DotNetDecimal(p.balanceCents, 0, 0, false, 2));
            List tags = Access::get<List>(made["tags"]);
            for (const std::string& text : p.tags) {
                tagText.set(text.c_str());
                tags.append(tag);
            }
            // The address is taken from the person and filled in, not created separately.
            Object home = Access::get<Object>(made["address"]);
            putText(home["street"], p.street);
            putText(home["city"], p.city);
        }
        group.commit();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void storeRead(benchmark::State& state) {
    const auto count = static_cast<std::size_t>(state.range(0));
    // Called for its effect only: the class must be active before the scan below asks for it by
    // name.
    person(count);
    Variable element;
    std::size_t seen = 0;
    for (auto _ : state) {
        vela::data_store::ChangeGroup group;
        double sum = 0;
        seen = 0;
        Sequence scan = createScanSequence(0, className(count).c_str());
        // The limit is tested first, so the scan does not step past the objects needed. After
        // three write iterations of size 1000 the class holds 3000 objects, and this reads 1000.
        while (seen < count && scan.next()) {
            Object o = Access::get<Object>(scan.current());
            sum += static_cast<double>(Access::get<long long>(o["id"]));
            sum += textLength(o["name"]);
            sum += textLength(o["email"]);
            sum += Access::get<int>(o["age"]);
            sum += Access::get<double>(o["score"]);
            sum += Access::get<bool>(o["flag"]) ? 1 : 0;
            const Date birth = Access::get<Date>(o["birth"]);
            sum += birth.year() + birth.month() + birth.day();
            // Written as a decimal but read as a double, so the conversion is part of the measured
            // read.
            sum += Access::get<double>(o["balance"]);
            List tags = Access::get<List>(o["tags"]);
            for (unsigned long long i = 0; i < tags.size(); ++i) {
                // Rebinds the one `element` for each tag, which saves making a variable inside the
                // loop.
                tags.elementAt(i, element);
                sum += textLength(element);
            }
            Object home = Access::get<Object>(o["address"]);
            sum += textLength(home["street"]);
            sum += textLength(home["city"]);
            ++seen;
        }
        group.commit();
        benchmark::DoNotOptimize(sum);
        // Too few objects means the writing of this size has not run in this process. The error
        // keeps a short scan from being reported as a fast one.
        if (seen != count) {
            state.SkipWithError("fewer objects in the store than the size (run W7-write first)");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// ---- Plain SQLite ---------------------------------------------------------------

sqlite3* plainDatabase() {
    // One connection for the whole process, opened on first use and shared by writing and reading.
    static sqlite3* db = [] {
        sqlite3* opened = nullptr;
        sqlite3_open(storeFile("plain").c_str(), &opened);
        // The journal mode is recorded in the file, while the synchronous setting belongs to the
        // connection and has to be made on each new one.
        sqlite3_exec(opened, "PRAGMA journal_mode = WAL; PRAGMA synchronous = FULL;", nullptr, nullptr, nullptr);
        return opened;
    }();
    return db;
}

std::string tableName(std::size_t count) { return "person" + std::to_string(count); }

sqlite3* plainTable(std::size_t count) {
    sqlite3* db = plainDatabase();
    // An INTEGER PRIMARY KEY is SQLite's own row number, so a NULL inserted there gets the next
    // one and ORDER BY kaid needs no sort. IF NOT EXISTS lets writing and reading both call this.
    const std::string create = "CREATE TABLE IF NOT EXISTS " + tableName(count) +
                               "(kaid INTEGER PRIMARY KEY, id INTEGER, name TEXT, email TEXT, age INTEGER,"
                               " score REAL, flag INTEGER, birth TEXT, balance TEXT, tags TEXT, street TEXT,"
                               " city TEXT)";
    sqlite3_exec(db, create.c_str(), nullptr, nullptr, nullptr);
    return db;
}

// SQLITE_STATIC tells SQLite not to copy the text, so the string must stay alive and unchanged
// until the statement has been stepped.
void bindText(sqlite3_stmt* statement, int column, const std::string& text) {
    sqlite3_bind_text(statement, column, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
}

void plainWrite(benchmark::State& state) {
    const auto count = static_cast<std::size_t>(state.range(0));
    sqlite3* db = plainTable(count);
    const std::vector<peers::PersonValues>& values = peers::people(count);
    sqlite3_stmt* insert = nullptr;
    const std::string sql = "INSERT INTO " + tableName(count) +
                            " VALUES(NULL, ?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11)";
    // Prepared once outside the loop, so the time covers binding and stepping but not parsing SQL.
    sqlite3_prepare_v2(db, sql.c_str(), -1, &insert, nullptr);
    std::string tags;
    for (auto _ : state) {
        // IMMEDIATE takes the write lock at the start and not at the first insert.
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        for (const peers::PersonValues& p : values) {
            sqlite3_bind_int64(insert, 1, p.id);
            bindText(insert, 2, p.name);
            bindText(insert, 3, p.email);
            sqlite3_bind_int(insert, 4, p.age);
            sqlite3_bind_double(insert, 5, p.score);
            sqlite3_bind_int(insert, 6, p.flag ? 1 : 0);
            bindText(insert, 7, p.birth);
            bindText(insert, 8, p.balance);
            // Expects at least two tags. `tags` is declared outside the loop, as the statement
            // points into it during the step.
            tags = p.tags[0] + "\n" + p.tags[1];
            bindText(insert, 9, tags);
            bindText(insert, 10, p.street);
            bindText(insert, 11, p.city);
            if (sqlite3_step(insert) != SQLITE_DONE) {
                state.SkipWithError(sqlite3_errmsg(db));
                break;
            }
            // A statement has to be reset before new values can be bound. Old bindings survive a
            // reset, but all eleven are replaced for the next row.
            sqlite3_reset(insert);
        }
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
    sqlite3_finalize(insert);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void plainRead(benchmark::State& state) {
    const auto count = static_cast<std::size_t>(state.range(0));
    sqlite3* db = plainTable(count);
    sqlite3_stmt* select = nullptr;
    // The limit matters because repeated writing leaves more rows than `count`, while the read
    // should cover the same number as the store's.
    const std::string sql = "SELECT * FROM " + tableName(count) + " ORDER BY kaid LIMIT " + std::to_string(count);
    sqlite3_prepare_v2(db, sql.c_str(), -1, &select, nullptr);
    std::size_t seen = 0;
    for (auto _ : state) {
        double sum = 0;
        seen = 0;
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        while (sqlite3_step(select) == SQLITE_ROW) {
            // Column 0 is kaid, which is skipped. Columns count from 0 and parameters from 1, so
            // id is number 1 here and in the insert.
            sum += static_cast<double>(sqlite3_column_int64(select, 1));
            sum += sqlite3_column_bytes(select, 2) + sqlite3_column_bytes(select, 3);
            sum += sqlite3_column_int(select, 4) + sqlite3_column_double(select, 5) + sqlite3_column_int(select, 6);
            // Birth, balance, tags, street and city are text, and each adds its length in bytes.
            for (int column = 7; column <= 11; ++column) sum += sqlite3_column_bytes(select, column);
            ++seen;
        }
        // Rewinds the statement so that the next iteration starts again at the first row, and ends
        // its read before the COMMIT.
        sqlite3_reset(select);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        benchmark::DoNotOptimize(sum);
        if (seen != count) {
            state.SkipWithError("fewer rows than the size (run W7-write first)");
            break;
        }
    }
    sqlite3_finalize(select);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Both contenders share the same two workload names, which lets their results be set side by side.
// Writing is added before reading, as reading needs the rows it leaves.
void registerAll() {
    peers::add("W7-write", "ours", storeWrite);
    peers::add("W7-read", "ours", storeRead);
    peers::add("W7-write", "sqlite", plainWrite);
    peers::add("W7-read", "sqlite", plainRead);
}

const peers::Registrar registrar(registerAll);

}  // namespace
