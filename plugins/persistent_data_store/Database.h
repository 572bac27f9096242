// The persistent store's side of the store's database: one connection for
// the process, opened on first use, its lock, the tables of the classes
// whose objects it has met, the change groups open on it, and the object
// identifiers taken from the database ahead of use.
//
// Every thread of the process goes through this one connection, one at a
// time (lock()). A change group holds the lock from its beginning to its
// end on the thread that opened it, so other threads wait meanwhile and the
// group's transaction holds only that thread's changes.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "ObjectTable.h"
#include "StoreConnection.h"
#include "vela/platform/KaId.h"
#include "vela/schema_provider/Class.h"

namespace vela {
namespace persistent_data_store {

class Database {
public:
    Database();
    ~Database();

    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    std::unique_lock<std::recursive_mutex> lock() { return std::unique_lock<std::recursive_mutex>(mutex_); }

    // The connection; opened (and the file checked) on first use, which
    // reports what is wrong with the file, and again at the next call
    // after a failure. Called with the lock held.
    store::Connection& connection();

    // The table of `objectClass`, laid out on first use (on a connection of
    // its own while a change group is open, where the database wants it so,
    // see Connection::laysOutApart). Called with the lock held.
    const ObjectTable& tableFor(const data::Class& objectClass);

    // A new row of the table objects for an object of `objectClass`: its
    // kaId, handed out by the database (a block at a time where it can).
    // Called with the lock held.
    kaId enterObject(const data::Class& objectClass);

    // Change groups of the calling thread; see ChangeGroup.h. begin takes
    // the lock and keeps it; the end of the outermost group gives it back.
    // Ending a group from a thread that has none open reports
    // DataError::InvalidArgument.
    void beginGroup();
    // Answers whether the outermost group ended.
    bool commitGroup();
    bool rollbackGroup();
    // Whether the calling thread has a change group open; without the lock.
    bool groupOnThisThread() const { return groupOwner_.load() == std::this_thread::get_id(); }

private:
    void requireOwnGroup(const char* what) const;
    void endGroup();

    std::recursive_mutex mutex_;
    std::unique_ptr<store::Connection> connection_;
    std::unique_ptr<store::Connection> layoutConnection_;
    std::map<unsigned, std::unique_ptr<ObjectTable>> tables_;
    std::vector<std::unique_ptr<store::Transaction>> groups_;
    std::atomic<std::thread::id> groupOwner_;
    // Identifiers taken from the database and not yet handed out.
    std::deque<std::int64_t> identifiers_;
};

}  // namespace persistent_data_store
}  // namespace vela
