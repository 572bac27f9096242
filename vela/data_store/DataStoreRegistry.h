// The process-wide registry behind DataStoreAdaptor's static operations.
//
// It owns the registered stores by name, remembers the store registered as
// "Persistent", and loads the persistent store's plug-in the first time a
// store other than the transient one is asked for. One re-entrant mutex
// guards all of it, so that the plug-in can register its stores from its
// start-up code while the loading thread holds the lock, and an application
// that loads the plug-in itself registers under the same lock.
//
// Internal to the library; applications use DataStoreAdaptor.
#pragma once

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace vela {
namespace data_store {

class DataStoreAdaptor;

class DataStoreRegistry {
public:
    // The standard file name of the persistent store's plug-in.
    static const char* const STANDARD_PERSISTENT_LIBRARY;

    static DataStoreRegistry& instance();

    // See DataStoreAdaptor::registerDataStore.
    void registerStore(DataStoreAdaptor* store);

    // The store registered as `name` (not one of the transient names),
    // loading the plug-in first while it has not been loaded.
    const DataStoreAdaptor* lookup(const char* name);

    // The store registered as "Persistent", without the lock once it is set.
    const DataStoreAdaptor* defaultPersistentStore() const { return defaultPersistentStore_.load(); }

    // The test seam of vela/data_store/PersistentStoreLoading.h.
    void setPersistentLibraryFileName(const char* fileName);
    std::string persistentLibraryFileName();
    bool isPersistentLibraryLoaded();
    int persistentLibraryLoadAttempts();
    void forgetPersistentLibraryLoad();

private:
    DataStoreRegistry();

    // Loads the plug-in unless it is loaded or being loaded by this very
    // thread (a store that looks stores up from its start-up code). Called
    // with the lock held; reports the failure.
    void loadPersistentLibraryIfNeeded();

    std::recursive_mutex lock_;
    std::map<std::string, std::shared_ptr<DataStoreAdaptor>> stores_;
    std::atomic<const DataStoreAdaptor*> defaultPersistentStore_;
    std::string persistentLibraryFileName_;
    bool persistentLibraryLoaded_;
    bool persistentLibraryLoading_;
    int persistentLibraryLoadAttempts_;
};

}  // namespace data_store
}  // namespace vela
