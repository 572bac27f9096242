/*
 * Binds one transaction of a store to the lifetime of an object: construction begins it, and
 * commit(), rollback() or, failing both, the destructor ends it.
 */
#include "vela/data_store/ChangeGroup.h"

#include <exception>
#include <iostream>

#include "vela/data/DataError.h"
#include "vela/data_store/DataStoreAdaptor.h"

namespace vela {
namespace data_store {

namespace {

const DataStoreAdaptor* requireStore(const DataStoreAdaptor* store) {
    if (store == nullptr) data::report(data::DataError::InvalidArgument, "Null argument", "store");
    return store;
}

}  // namespace

ChangeGroup::ChangeGroup() : ChangeGroup(DataStoreAdaptor::defaultPersistentDataStore()) {}

// A null store is reported in the initializer, before store_ is used. If beginChangeGroup()
// throws, construction fails and the destructor does not run.
ChangeGroup::ChangeGroup(const DataStoreAdaptor* store) : store_(requireStore(store)), open_(false) {
    store_->beginChangeGroup();
    open_ = true;
}

ChangeGroup::~ChangeGroup() {
    if (!open_) return;
    // An exception that left the destructor would end the process.
    try {
        rollback();
    } catch (const std::exception& failure) {
        std::cerr << "kaData125: a change group could not be rolled back: " << failure.what() << '\n';
    }
}

void ChangeGroup::commit() {
    if (!open_) data::report(data::DataError::InvalidArgument, "The change group has ended", "commit");
    // Ended whatever the outcome: a failed commit is rolled back by the store.
    open_ = false;
    store_->commitChangeGroup();
}

void ChangeGroup::rollback() {
    if (!open_) data::report(data::DataError::InvalidArgument, "The change group has ended", "rollback");
    // Cleared before the store is called, so that a roll-back that throws is not tried again by
    // the destructor.
    open_ = false;
    store_->rollbackChangeGroup();
}

}  // namespace data_store
}  // namespace vela
