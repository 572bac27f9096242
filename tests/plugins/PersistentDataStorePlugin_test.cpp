/*
 * Checks how the persistent data store is loaded on demand and what it answers once it is there.
 * The two loading tests each run in a fresh process, because their results depend on nothing
 * having been loaded before; they read and steer the loading through test_seam. The other tests
 * share a process and get the store from persistentStore(), which triggers the load if it has not
 * happened yet. They then pass it fake objects and references, some foreign and some its own, and
 * check the results or the number and text of the report.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "data_store/StoreTestSupport.h"
#include "vela/data/accessors/Object.h"
#include "vela/data_store/DataStoreAdaptor.h"
#include "vela/data_store/PersistentStoreLoading.h"
#include "vela/schema_provider/Class.h"
#include "vela/schema_provider/ClassBuilder.h"
#include "vela/schema_provider/SchemaProvider.h"

using store_test::expectReport;
using store_test::FakeObject;
using store_test::FakeReference;
using store_test::require;
using store_test::requireReport;
using vela::data_store::DataStoreAdaptor;
namespace test_seam = vela::data_store::test_seam;

namespace {

// The folder from which a library whose file name starts with `stem` is
// mapped into this process; empty when it is not loaded.
std::string loadedFrom(const std::string& stem) {
    // On Linux this file has one line for each mapping, with the path at the end. The fields
    // before the path contain no slash, so the first slash starts it; lines without one, such as
    // anonymous memory, are skipped.
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line)) {
        const std::size_t path = line.find('/');
        if (path == std::string::npos) continue;
        const std::string file = line.substr(path);
        const std::size_t slash = file.rfind('/');
        // Only the start of the file name is compared, so a suffix after the stem still matches.
        // For "/opt/x/libkaData125.so" and the stem "libkaData125.so" the result is "/opt/x",
        // without the final slash.
        if (file.compare(slash + 1, stem.size(), stem) == 0) return file.substr(0, slash);
    }
    return std::string();
}

TEST(PersistentDataStorePlugInFreshProcess, LoadsOnceOnFirstDemandFromNextToTheLibraryAndRegistersItself) {
    // The attempt count is 0 after the transient lookups and 1 after eight threads have asked at
    // once. Each thread writes only its own element of found, and the elements are read after the
    // joins, so no lock is needed. Once the load has succeeded, an unknown name gives null and
    // starts no further attempt.
    EXPECT_IN_FRESH_PROCESS({
        require(!test_seam::isPersistentLibraryLoaded(), "not loaded at start");
        require(loadedFrom("libkaPersistentDataStore125.so").empty(), "not mapped at start");
        DataStoreAdaptor::dataStoreAdaptor("Transient");
        DataStoreAdaptor::dataStoreAdaptor("");
        DataStoreAdaptor::transientDataStore();
        require(test_seam::persistentLibraryLoadAttempts() == 0, "transient lookups load nothing");

        // Many threads make the first demand at once; one of them loads.
        std::vector<const DataStoreAdaptor*> found(8, nullptr);
        std::vector<std::thread> threads;
        for (std::size_t i = 0; i < found.size(); ++i)
            threads.emplace_back([&found, i] { found[i] = DataStoreAdaptor::defaultPersistentDataStore(); });
        for (std::thread& thread : threads) thread.join();
        require(test_seam::persistentLibraryLoadAttempts() == 1, "loaded exactly once");
        const DataStoreAdaptor* store = found[0];
        require(store != nullptr, "the plug-in registered a store");
        for (const DataStoreAdaptor* each : found) require(each == store, "every thread got the same store");
        require(std::string(store->name()) == "Persistent", "named Persistent");
        require(!store->isTransient(), "not transient");
        require(DataStoreAdaptor::dataStoreAdaptor("Persistent") == store, "found by name");

        const std::string library = loadedFrom("libkaData125.so");
        require(!library.empty(), "the library is mapped");
        require(loadedFrom("libkaPersistentDataStore125.so") == library, "the plug-in came from next to it");

        require(DataStoreAdaptor::dataStoreAdaptor("Nothing registered this") == nullptr, "unknown name: null");
        require(test_seam::persistentLibraryLoadAttempts() == 1, "no second load");
    });
}

TEST(PersistentDataStorePlugInFreshProcess, FailedLoadIsReportedAndTheNextLookupTriesAgain) {
    // A failure is not remembered: three lookups make three attempts, even the one for "Other",
    // and after the standard name is back the fourth succeeds. Library names are given here in
    // their .dll form, while the test above finds the same plug-in mapped as a lib….so file.
    EXPECT_IN_FRESH_PROCESS({
        test_seam::setPersistentLibraryFileName("kaNoSuchDataStore125.dll");
        const std::string message =
            "Unable to load the standard persistent data store library \"kaNoSuchDataStore125.dll\".";
        requireReport([] { DataStoreAdaptor::dataStoreAdaptor("Persistent"); }, 12, message);
        requireReport([] { DataStoreAdaptor::defaultPersistentDataStore(); }, 12, message);
        requireReport([] { DataStoreAdaptor::dataStoreAdaptor("Other"); }, 12, message);
        require(test_seam::persistentLibraryLoadAttempts() == 3, "every lookup tried again");
        require(!test_seam::isPersistentLibraryLoaded(), "still not loaded");
        require(DataStoreAdaptor::dataStoreAdaptor("Transient") == DataStoreAdaptor::transientDataStore(),
                "the transient store needs no plug-in");

        test_seam::setPersistentLibraryFileName(nullptr);
        require(test_seam::persistentLibraryFileName() == "kaPersistentDataStore125.dll", "standard name back");
        const DataStoreAdaptor* store = DataStoreAdaptor::defaultPersistentDataStore();
        require(store != nullptr && std::string(store->name()) == "Persistent", "the retry loaded the store");
        require(test_seam::persistentLibraryLoadAttempts() == 4, "one more attempt");
    });
}

const DataStoreAdaptor& persistentStore() {
    // This call may be the one that loads the plug-in. Null becomes an exception, so callers can
    // use the reference without checking it.
    const DataStoreAdaptor* store = DataStoreAdaptor::defaultPersistentDataStore();
    if (store == nullptr) throw std::runtime_error("no persistent store");
    return *store;
}

TEST(PersistentDataStorePlugIn, FindsNothingItDoesNotHold) {
    const DataStoreAdaptor& store = persistentStore();
    EXPECT_FALSE(store.isTransient());
    EXPECT_FALSE(store.isReadOnly());
    // With false as second argument, an unknown identifier gives null instead of a report. A test
    // that runs earlier must not leave an object of this store alive under this identifier.
    EXPECT_EQ(store.objectFor(kaId(0, 0, 0, 1), false), nullptr);
    EXPECT_EQ(store.referenceFor(kaId(0, 0, 0, 1)), nullptr);

    FakeObject foreign;
    EXPECT_TRUE(store.oidFor(&foreign).isNull());
    std::ostringstream text, address;
    // An object the store has no identifier for is written as its address, so the expected text is
    // made by streaming the same pointer.
    store.identifierToString(&foreign, text);
    address << static_cast<const void*>(&foreign);
    EXPECT_EQ(text.str(), address.str());
}

TEST(PersistentDataStorePlugIn, ResolvesOnlyItsOwnReferences) {
    const DataStoreAdaptor& store = persistentStore();
    // The reference belongs to the transient store. Its number 1 is not used: the store treats it
    // as null, and the report therefore says id 0.
    FakeReference foreign(DataStoreAdaptor::transientDataStore());
    foreign.setIdentifierNumber(1);
    EXPECT_FALSE(store.isValid(&foreign));
    EXPECT_TRUE(store.isNull(&foreign));
    EXPECT_TRUE(store.oidFor(&foreign).isNull());
    expectReport([&] { store.objectFor(&foreign, true); }, 56, "Invalid id 0.");

    FakeReference own(&store);
    own.setIdentifierNumber(5);  // no object of this store has it
    EXPECT_FALSE(store.isValid(&own));
    EXPECT_EQ(store.objectFor(&own, false), nullptr);
    // The store does read the number of its own reference, so this report names 5. The last
    // argument decides between null and a report.
    expectReport([&] { store.objectFor(&own, true); }, 56, "Invalid id 5.");
    // A null pointer is an error of its own, reported and not answered with false.
    expectReport([&] { store.isValid(nullptr); }, 36, "Null argument: reference.");
}

TEST(PersistentDataStorePlugIn, AcceptsObjectsOfActivatedClassesOnly) {
    const DataStoreAdaptor& store = persistentStore();
    expectReport([&] { store.createObject(vela::data::Class(), nullptr); }, 29, "NULL Class component.");

    // Building a class does not activate it; until that is done, the store refuses to create
    // objects of it.
    const vela::data::Class unactivated = vela::data::ClassBuilder("pluginTest.Unactivated").build();
    expectReport([&] { store.createObject(unactivated, nullptr); }, 36,
                 "createObject: class \"pluginTest.Unactivated\" is not activated.");

    const vela::data::Class activated = vela::data::ClassBuilder("pluginTest.Activated").build();
    // Activation through the transient provider is enough for the persistent store to accept the
    // class.
    vela::schema_provider::SchemaProvider::transientProvider()->activateClass(activated);
    const vela::data::Object object(store.createObject(activated, nullptr));
    ASSERT_TRUE(object);
    EXPECT_EQ(object.adaptor()->dataStoreAdaptor(), &store);
    expectReport([&] { store.createReference(vela::data::Object(), false); }, 29, "NULL Object component.");
}

TEST(PersistentDataStorePlugIn, ScanNeedsAClassName) {
    const DataStoreAdaptor& store = persistentStore();
    expectReport([&] { store.createScanSequence(0, nullptr); }, 36, "Null argument: className.");
}

// An object of the persistent store that records its destruction.
class Watched : public FakeObject {
public:
    // The store given to the base class is the one that must dispose of this object. The flag is
    // only borrowed and has to outlive the object, since the destructor writes to it.
    Watched(const DataStoreAdaptor* store, bool* destroyed) : FakeObject(store), destroyed_(destroyed) {}
    ~Watched() override { *destroyed_ = true; }

private:
    bool* destroyed_;
};

TEST(PersistentDataStorePlugIn, DisposesOfItsAdaptorsWhenTheLastHandleGoes) {
    // The flag is declared outside the block that holds the handle, so it can still be read after
    // the object has gone. The object was not made by createObject, and the store must dispose of
    // it all the same.
    bool destroyed = false;
    { vela::data::Object handle(new Watched(&persistentStore(), &destroyed)); }
    EXPECT_TRUE(destroyed);
}

}  // namespace
