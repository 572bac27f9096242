#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "data_store/StoreTestSupport.h"
#include "vela/data_store/DataStoreAdaptor.h"
#include "vela/data_store/PersistentStoreLoading.h"
#include "vela/data_store/transient/TransientDataStore.h"

using store_test::CountingStore;
using store_test::expectReport;
using store_test::NamelessStore;
using store_test::require;
using vela::data_store::DataStoreAdaptor;
namespace test_seam = vela::data_store::test_seam;

namespace {

TEST(DataStoreRegistry, TransientNamesGiveTheBuiltInStoreWithoutLoadingThePlugIn) {
    const int attempts = test_seam::persistentLibraryLoadAttempts();
    const DataStoreAdaptor* transient = DataStoreAdaptor::transientDataStore();
    ASSERT_NE(transient, nullptr);
    EXPECT_EQ(transient, &vela::data_store::transient::TransientDataStore::instance());
    EXPECT_EQ(DataStoreAdaptor::dataStoreAdaptor(nullptr), transient);
    EXPECT_EQ(DataStoreAdaptor::dataStoreAdaptor(""), transient);
    EXPECT_EQ(DataStoreAdaptor::dataStoreAdaptor("Transient"), transient);
    EXPECT_EQ(test_seam::persistentLibraryLoadAttempts(), attempts);
}

TEST(DataStoreRegistry, NamesAreComparedExactly) {
    // "transient" is not the transient store's name: it is looked up like
    // any other name, and nothing registered it.
    EXPECT_EQ(DataStoreAdaptor::dataStoreAdaptor("transient"), nullptr);
    EXPECT_EQ(DataStoreAdaptor::dataStoreAdaptor("Transient "), nullptr);
}

TEST(DataStoreRegistry, NameThatNothingRegisteredGivesNullAndReportsNothing) {
    EXPECT_EQ(DataStoreAdaptor::dataStoreAdaptor("No such store"), nullptr);
}

TEST(DataStoreRegistry, RegisteredStoreIsFoundByItsName) {
    auto* store = new CountingStore("Registry found");
    DataStoreAdaptor::registerDataStore(store);
    EXPECT_EQ(DataStoreAdaptor::dataStoreAdaptor("Registry found"), store);
}

TEST(DataStoreRegistry, StoreNamedTransientIsEnteredButNeverReturnedForThatName) {
    int destroyed = 0;
    auto* impostor = new CountingStore("Transient", &destroyed);
    DataStoreAdaptor::registerDataStore(impostor);
    EXPECT_EQ(DataStoreAdaptor::dataStoreAdaptor("Transient"), DataStoreAdaptor::transientDataStore());
    // It was entered: a later store of that name replaces and destroys it.
    DataStoreAdaptor::registerDataStore(new CountingStore("Transient"));
    EXPECT_EQ(destroyed, 1);
}

TEST(DataStoreRegistry, SecondStoreUnderANameDestroysTheFirst) {
    // Counters outlive the test, as the stores do in the registry.
    static int firstDestroyed = 0;
    static int secondDestroyed = 0;
    auto* first = new CountingStore("Registry replaced", &firstDestroyed);
    auto* second = new CountingStore("Registry replaced", &secondDestroyed);
    DataStoreAdaptor::registerDataStore(first);
    DataStoreAdaptor::registerDataStore(second);
    EXPECT_EQ(firstDestroyed, 1);
    EXPECT_EQ(secondDestroyed, 0);
    EXPECT_EQ(DataStoreAdaptor::dataStoreAdaptor("Registry replaced"), second);
}

TEST(DataStoreRegistry, RegisteringTheSameStoreAgainChangesNothing) {
    static int destroyed = 0;
    auto* store = new CountingStore("Registry twice", &destroyed);
    DataStoreAdaptor::registerDataStore(store);
    DataStoreAdaptor::registerDataStore(store);
    EXPECT_EQ(destroyed, 0);
    EXPECT_EQ(DataStoreAdaptor::dataStoreAdaptor("Registry twice"), store);
}

TEST(DataStoreRegistry, StoreEnteredUnderTwoNamesIsOwnedOnce) {
    int destroyed = 0;
    auto* store = new CountingStore("Registry first name", &destroyed);
    DataStoreAdaptor::registerDataStore(store);
    store->setName("Registry second name");
    DataStoreAdaptor::registerDataStore(store);
    EXPECT_EQ(DataStoreAdaptor::dataStoreAdaptor("Registry first name"), store);
    EXPECT_EQ(DataStoreAdaptor::dataStoreAdaptor("Registry second name"), store);

    DataStoreAdaptor::registerDataStore(new CountingStore("Registry first name"));
    EXPECT_EQ(destroyed, 0) << "still held under its second name";
    DataStoreAdaptor::registerDataStore(new CountingStore("Registry second name"));
    EXPECT_EQ(destroyed, 1);
}

TEST(DataStoreRegistry, RefusesANullStoreOrOneWithoutName) {
    expectReport([] { DataStoreAdaptor::registerDataStore(nullptr); }, 36, "Null argument: store.");
    NamelessStore nameless;  // the caller keeps a refused store
    expectReport([&] { DataStoreAdaptor::registerDataStore(&nameless); }, 36, "Null store name: store.");
}

TEST(DataStoreRegistry, RegistrationsAndLookupsFromManyThreadsAreSafe) {
    constexpr int threadCount = 8;
    constexpr int storesPerThread = 50;
    std::atomic<int> missing{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < threadCount; ++t) {
        threads.emplace_back([t, &missing] {
            for (int i = 0; i < storesPerThread; ++i) {
                const std::string name = "Threaded " + std::to_string(t) + "/" + std::to_string(i);
                auto* store = new CountingStore(name);
                DataStoreAdaptor::registerDataStore(store);
                if (DataStoreAdaptor::dataStoreAdaptor(name.c_str()) != store) ++missing;
                if (DataStoreAdaptor::dataStoreAdaptor("") != DataStoreAdaptor::transientDataStore()) ++missing;
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(missing.load(), 0);
}

TEST(DataStoreRegistryFreshProcess, PersistentRegisteredByTheApplicationIsTheDefaultWithoutLoading) {
    EXPECT_IN_FRESH_PROCESS({
        int destroyed = 0;
        auto* own = new CountingStore("Persistent", &destroyed);
        // From another thread than any lookup: the registry lock is taken
        // like for every other name.
        std::thread([own] { DataStoreAdaptor::registerDataStore(own); }).join();
        require(DataStoreAdaptor::defaultPersistentDataStore() == own, "the application's store is the default");
        require(test_seam::persistentLibraryLoadAttempts() == 0, "no load for the default once it is set");

        // The first lookup by name still loads the plug-in, whose own
        // "Persistent" then takes the name and the default.
        const DataStoreAdaptor* found = DataStoreAdaptor::dataStoreAdaptor("Persistent");
        require(test_seam::persistentLibraryLoadAttempts() == 1, "the lookup loaded the plug-in");
        require(found != nullptr && found != own, "the plug-in's store took the name");
        require(destroyed == 1, "the replaced store was destroyed");
        require(DataStoreAdaptor::defaultPersistentDataStore() == found, "the default follows the name");
    });
}

// How often the store of the test below has been destroyed (a plain global:
// it is still there when the last static destructors run).
int exitStoreDestroyed = 0;

// Holds an adaptor until the very end of the process, and checks before it
// lets the adaptor go that the adaptor's store is still there.
struct HeldToTheEnd {
    vela::data::Object held;
    ~HeldToTheEnd() {
        require(exitStoreDestroyed == 0, "the store is still there when its adaptor is released at exit");
        held = vela::data::Object();
    }
};

TEST(DataStoreRegistryFreshProcess, KeepsItsStoresWhileTheirAdaptorsAreReleasedAtExit) {
    EXPECT_IN_FRESH_PROCESS({
        // Made before the registry is first used, so destroyed after it, as
        // an application's static handle may be.
        static HeldToTheEnd holder;
        auto* store = new CountingStore("Exit store", &exitStoreDestroyed);
        DataStoreAdaptor::registerDataStore(store);
        holder.held = vela::data::Object(new store_test::FakeObject(store));
        require(DataStoreAdaptor::dataStoreAdaptor("Exit store") == store, "registered");
    });
}

}  // namespace
