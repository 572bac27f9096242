// Store files that cannot be used: each is reported where the store is
// first used (the provider activating a class, the store looking up an
// object), naming the file and the cause, and is left exactly as it was.
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "StoreFile.h"
#include "sqlite_store/StoreTestFile.h"
#include "vela/data_store/DataStoreAdaptor.h"
#include "vela/platform/Error.h"
#include "vela/schema_provider/ClassBuilder.h"
#include "vela/schema_provider/SchemaProvider.h"
#include <sys/stat.h>

using namespace store_file_test;
using store_test::require;

namespace {

// Reads the whole file as raw bytes, so that two readings show any change at all. A file that
// cannot be opened reads as an empty string.
std::string contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Runs SQL over a connection of its own, past the store's code. sqlite3_open creates a missing
// file, which is how the "other" entry gets its database; a failing statement is reported with its
// own text as the message.
void runSql(const std::string& path, const char* sql) {
    sqlite3* db = nullptr;
    require(sqlite3_open(path.c_str(), &db) == SQLITE_OK, "open the file with SQLite");
    require(sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK, sql);
    sqlite3_close(db);
}

// A store file of the current format, made by the store's own code.
void makeStore(const std::string& path) {
    ::setenv("KADATA_STORE", path.c_str(), 1);
    vela::sqlite::openStore();
    // Back to a single file, so that what the case does next is all there is.
    runSql(path, "PRAGMA journal_mode = DELETE");
}

// One kind of unusable file. The name becomes the file's stem and labels failures, and the cause
// is looked for anywhere in the message, so "malformed" is enough to match a longer one.
struct BadFile {
    const char* name;
    std::function<void(const std::string&)> make;
    const char* cause;
};

// Built on the first call and shared after that. The check and the clean-up both walk this table,
// so a new entry is tested and its files removed without further changes.
const std::vector<BadFile>& badFiles() {
    static const std::vector<BadFile> cases = {
        {"text", [](const std::string& path) {
             std::ofstream out(path);
             for (int i = 0; i < 200; ++i) out << "This is a letter, not a database.\n";
         },
         "file is not a database"},
        {"other", [](const std::string& path) { runSql(path, "CREATE TABLE invoices(number, amount)"); },
         "it is not a kaData125 store (it holds other tables)"},
        {"foreign", [](const std::string& path) {
             // Starting from a valid store leaves the application row as the one thing wrong, so
             // the refusal has to come from that row.
             makeStore(path);
             runSql(path, "UPDATE kadata_store SET value = 'accounts' WHERE key = 'application'");
         },
         "it is not a kaData125 store"},
        {"newer", [](const std::string& path) {
             makeStore(path);
             runSql(path, "UPDATE kadata_store SET value = '99' WHERE key = 'format'");
         },
         "its format version 99 is newer than this build reads (1)"},
        {"unreadableFormat", [](const std::string& path) {
             makeStore(path);
             runSql(path, "UPDATE kadata_store SET value = 'one' WHERE key = 'format'");
         },
         "its format version \"one\" is not one this build knows"},
        {"corrupted", [](const std::string& path) {
             makeStore(path);
             // The schema's page, past the file header, overwritten.
             std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
             // The first 100 bytes are SQLite's own file header. They stay intact so that the file
             // still passes for a database and the failure comes from damaged content; the 3000
             // bytes written from here cover offsets 100 to 3099.
             file.seekp(100);
             const std::string garbage(3000, '\xA5');
             file.write(garbage.data(), static_cast<std::streamsize>(garbage.size()));
         },
         "malformed"},
    };
    return cases;
}

// What `operation` reports, or "" when it reports nothing.
std::string reported(const std::function<void()>& operation) {
    try {
        operation();
    } catch (const vela::error::Exception& e) {
        return e.what();
    }
    // An empty result cannot start with the expected words, so an operation that reports nothing
    // fails the check too.
    return std::string();
}

void checkEveryBadFile(const std::string& folder) {
    for (const BadFile& bad : badFiles()) {
        const std::string path = folder + "/" + bad.name + ".sqlite";
        // SQLite would take side files left by an earlier run as belonging to the new database, so
        // they go together with the main file before it is made.
        for (const char* suffix : {"", "-wal", "-shm", "-journal"}) std::remove((path + suffix).c_str());
        bad.make(path);
        // Taken once the file is complete and before the uses below, so a difference at the end
        // comes from them.
        const std::string before = contents(path);
        ::setenv("KADATA_STORE", path.c_str(), 1);
        const std::string expectedStart = "The data store file \"" + path + "\" cannot be used: ";

        // The provider's first use.
        vela::schema_provider::SchemaProvider* provider =
            vela::schema_provider::SchemaProvider::defaultPersistentProvider();
        const std::string byProvider = reported([&] {
            vela::data::Class theClass = vela::data::ClassBuilder("bad.Class").build();
            provider->activateClass(theClass);
        });
        // The store's first use, and a second try that still reports.
        const vela::data_store::DataStoreAdaptor* store = vela::data_store::DataStoreAdaptor::defaultPersistentDataStore();
        const std::string byStore = reported([&] { store->objectFor(kaId(0, 0, 0, 1), false); });
        const std::string again = reported([&] { store->objectFor(kaId(0, 0, 0, 1), false); });
        for (const std::string& message : {byProvider, byStore, again}) {
            // The message must begin with these words, path included. As the loop runs through the
            // files in one process, this also shows that a failure for one path is not repeated
            // for the next.
            const bool named = message.compare(0, expectedStart.size(), expectedStart) == 0;
            const bool caused = message.find(bad.cause) != std::string::npos;
            if (!named || !caused) {
                std::fprintf(stderr, "%s: \"%s\"\n", bad.name, message.c_str());
                require(false, "the file and the cause are named");
            }
        }
        if (contents(path) != before) std::fprintf(stderr, "%s changed\n", bad.name);
        require(contents(path) == before, "the file is left as it was");
    }
}

TEST(BadStoreFile, EachIsReportedWithItsNameAndCauseWhereTheStoreIsFirstUsedAndLeftAsItWas) {
    SQLITE_FILE_ONLY("files that are not a store of the current format");
    const TestStoreFile folderMark("bad");
    const std::string folder = folderMark.path() + ".d";
    ::mkdir(folder.c_str(), 0700);
    EXPECT_IN_FRESH_PROCESS(checkEveryBadFile(folder));
    // rmdir removes only an empty folder, so the databases and their possible side files go first.
    for (const BadFile& bad : badFiles())
        for (const char* suffix : {"", "-wal", "-shm", "-journal"})
            std::remove((folder + "/" + bad.name + ".sqlite" + suffix).c_str());
    ::rmdir(folder.c_str());
}

// The store is made while the file is still writable, then chmod takes write permission away. Here
// the whole message is compared, not just its start and cause.
TEST(BadStoreFile, AReadOnlyFileIsReportedAsSuch) {
    SQLITE_FILE_ONLY("the file's permissions");
    if (::geteuid() == 0) GTEST_SKIP() << "every file is writable for root";
    const TestStoreFile file("readonly");
    EXPECT_IN_FRESH_PROCESS({
        makeStore(file.path());
        require(::chmod(file.path().c_str(), 0444) == 0, "chmod");
        const std::string message = reported([] {
            vela::data_store::DataStoreAdaptor::defaultPersistentDataStore()->objectFor(kaId(0, 0, 0, 1), false);
        });
        require(message == "The data store file \"" + file.path() + "\" cannot be used: the file is read-only: store.",
                message.c_str());
    });
}

}  // namespace
