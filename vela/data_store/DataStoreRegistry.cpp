#include "vela/data_store/DataStoreRegistry.h"

#include <cstring>

#include "vela/data/DataError.h"
#include "vela/data_store/DataStoreAdaptor.h"
#include "vela/data_store/PersistentStoreLoading.h"
#include "vela/platform/DynamicLibrary.h"

namespace vela {
namespace data_store {

namespace {

const char* const PERSISTENT_NAME = "Persistent";

}  // namespace

const char* const DataStoreRegistry::STANDARD_PERSISTENT_LIBRARY = "kaPersistentDataStore125.dll";

DataStoreRegistry& DataStoreRegistry::instance() {
    // Built on first use: a store may register, or be looked up, from any
    // start-up code (a plug-in's, an application's), and the order of static
    // constructors across units is undefined. Never destroyed, and so neither
    // are the stores it holds: adaptors of a store (kept by an application's
    // static handles, by the cache of object specifications, by the classes
    // of providers) are released by static destructors at exit, in an order
    // that no unit controls, and each hands itself to its store then. The
    // transient store and the object specification cache live on for the
    // same reason; the plug-ins that made the stores are never unloaded.
    static DataStoreRegistry* const registry = new DataStoreRegistry;
    return *registry;
}

DataStoreRegistry::DataStoreRegistry()
    : defaultPersistentStore_(nullptr),
      persistentLibraryFileName_(STANDARD_PERSISTENT_LIBRARY),
      persistentLibraryLoaded_(false),
      persistentLibraryLoading_(false),
      persistentLibraryLoadAttempts_(0) {}

void DataStoreRegistry::registerStore(DataStoreAdaptor* store) {
    if (store == nullptr) data::report(data::DataError::InvalidArgument, "Null argument", "store");
    const char* name = store->name();
    if (name == nullptr) data::report(data::DataError::InvalidArgument, "Null store name", "store");

    std::lock_guard<std::recursive_mutex> guard(lock_);
    std::shared_ptr<DataStoreAdaptor> owner;
    for (const auto& entry : stores_) {
        if (entry.second.get() == store) {
            // Owned already: a second owning pointer would destroy the store
            // while the first still holds it.
            if (entry.first == name) return;
            owner = entry.second;
            break;
        }
    }
    if (!owner) owner.reset(store);
    if (std::strcmp(name, PERSISTENT_NAME) == 0) defaultPersistentStore_.store(store);
    // The store that held the name until now, if any, goes when its owning
    // pointer is replaced; destroy it after the entry is updated so that its
    // destructor sees a consistent registry.
    std::shared_ptr<DataStoreAdaptor> previous = std::move(stores_[name]);
    stores_[name] = std::move(owner);
    previous.reset();
}

const DataStoreAdaptor* DataStoreRegistry::lookup(const char* name) {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    loadPersistentLibraryIfNeeded();
    auto found = stores_.find(name);
    return found == stores_.end() ? nullptr : found->second.get();
}

void DataStoreRegistry::loadPersistentLibraryIfNeeded() {
    if (persistentLibraryLoaded_ || persistentLibraryLoading_) return;
    ++persistentLibraryLoadAttempts_;
    // The plug-in registers its stores from its start-up code, on this thread
    // and under this lock; a lookup it makes meanwhile must not load again.
    persistentLibraryLoading_ = true;
    const bool loaded = platform::loadLibrary(persistentLibraryFileName_.c_str());
    persistentLibraryLoading_ = false;
    if (!loaded)
        data::report(data::DataError::UnableToLoadStandardDataStore, persistentLibraryFileName_.c_str());
    persistentLibraryLoaded_ = true;
}

void DataStoreRegistry::setPersistentLibraryFileName(const char* fileName) {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    persistentLibraryFileName_ = (fileName && *fileName) ? fileName : STANDARD_PERSISTENT_LIBRARY;
}

std::string DataStoreRegistry::persistentLibraryFileName() {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    return persistentLibraryFileName_;
}

bool DataStoreRegistry::isPersistentLibraryLoaded() {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    return persistentLibraryLoaded_;
}

int DataStoreRegistry::persistentLibraryLoadAttempts() {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    return persistentLibraryLoadAttempts_;
}

void DataStoreRegistry::forgetPersistentLibraryLoad() {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    persistentLibraryLoaded_ = false;
}

namespace test_seam {

void setPersistentLibraryFileName(const char* fileName) {
    DataStoreRegistry::instance().setPersistentLibraryFileName(fileName);
}

std::string persistentLibraryFileName() { return DataStoreRegistry::instance().persistentLibraryFileName(); }

bool isPersistentLibraryLoaded() { return DataStoreRegistry::instance().isPersistentLibraryLoaded(); }

int persistentLibraryLoadAttempts() { return DataStoreRegistry::instance().persistentLibraryLoadAttempts(); }

void forgetPersistentLibraryLoad() { DataStoreRegistry::instance().forgetPersistentLibraryLoad(); }

}  // namespace test_seam

}  // namespace data_store
}  // namespace vela
