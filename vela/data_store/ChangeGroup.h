// A group of changes to a data store that becomes durable at once, or not
// at all.
//
// Without a group, each change to an object of the persistent store (a
// write through a Variable, a handle or a reference; a new or deleted
// object) is durable when the call returns, each in a transaction of its
// own. A ChangeGroup gathers every change that the calling thread makes to
// the store, from its construction to commit(), into one transaction: many
// changes cost one write to disk, and a failure half-way leaves none of
// them. The destructor rolls back a group that was neither committed nor
// rolled back, so an error that unwinds past a group undoes its changes:
//
//     ChangeGroup group;                     // the default persistent store
//     for (...) { Object o = createPersistentObject(person); ... }
//     group.commit();
//
// Groups nest: an inner group's commit keeps its changes for the outer
// one, its roll-back undoes only its own. While a thread has a group open,
// other threads' calls into that store wait for it to end, so a group
// belongs to one thread and sees only its own changes. The group finds the
// store's transactions through the store interface
// (DataStoreAdaptor::beginChangeGroup and the two after it); a store that
// cannot group changes reports DataError::InvalidArgument when a group is
// opened on it. After a roll-back, objects that the group made are deleted
// and the others read back their committed values.
#pragma once

#include "vela/platform/Export.h"

namespace vela {
namespace data_store {

class DataStoreAdaptor;

class VELA_API ChangeGroup {
public:
    // Opens a group on `store`, by default the default persistent store
    // (loaded on first use). A null store reports DataError::InvalidArgument.
    ChangeGroup();
    explicit ChangeGroup(const DataStoreAdaptor* store);
    // Rolls back a group still open; never raises (a failure is written to
    // the standard error stream).
    ~ChangeGroup();

    ChangeGroup(const ChangeGroup&) = delete;
    ChangeGroup& operator=(const ChangeGroup&) = delete;

    // Makes the group's changes durable (or part of the enclosing group).
    // A group already ended reports DataError::InvalidArgument; the store's
    // failures pass on, and the group is then rolled back.
    void commit();
    // Undoes the group's changes. A group already ended reports
    // DataError::InvalidArgument.
    void rollback();

    bool isOpen() const { return open_; }

private:
    const DataStoreAdaptor* store_;
    bool open_;
};

}  // namespace data_store
}  // namespace vela
