// The plug-in's start-up code: registers the store while the library loads.
//
// The data layer loads this library from inside a store lookup, holding its
// registry lock on this same thread; the registry's lock is re-entrant, so
// the registration below goes through. An exception must not leave a
// library's start-up code (the loader cannot pass it on), so a refused
// registration leaves the plug-in loaded without a store, which the data
// layer then reports when a persistent store is needed.

#include <memory>

#include "PersistentDataStore.h"

namespace {

struct RegisterPersistentDataStore {
    RegisterPersistentDataStore() {
        auto store = std::make_unique<vela::persistent_data_store::PersistentDataStore>();
        try {
            vela::data_store::DataStoreAdaptor::registerDataStore(store.get());
            store.release();  // owned by the registry now
        } catch (...) {
        }
    }
};

const RegisterPersistentDataStore registration;

}  // namespace
