/*
 * Opens the store's connection when it is first needed, lays out a table per class number on
 * demand, numbers new objects and keeps the stack of open change groups. The groups share one
 * recursive mutex: beginGroup() locks it once more for each nested group and endGroup() unlocks it
 * once. Commit and rollback act on the innermost group, after checking that the calling thread
 * owns the stack, and end that group whether or not the database call succeeds.
 */
#include "Database.h"

#include "PersistentDataStore.h"
#include "StoreFile.h"
#include "vela/data/DataError.h"

namespace vela {
namespace persistent_data_store {

Database::Database() = default;

// The connection closes with the store, at the end of the process; an
// open group's transaction is then rolled back by SQLite.
Database::~Database() = default;

store::Connection& Database::connection() {
    if (connection_ == nullptr) connection_ = store::openStore();
    return *connection_;
}

const ObjectTable& Database::tableFor(const data::Class& objectClass) {
    const unsigned number = objectClass.classNumber();
    auto found = tables_.find(number);
    if (found != tables_.end()) return *found->second;
    store::Connection* layout = &connection();
    // The second connection has a transaction of its own, so a layout made there is committed
    // independently of the group open on the first. It is kept for later classes.
    if (layout->inTransaction() && layout->laysOutApart()) {
        if (layoutConnection_ == nullptr) layoutConnection_ = store::openStore();
        layout = layoutConnection_.get();
    }
    // The table enters the map only once its constructor has succeeded, so a class that was
    // refused is tried afresh at the next call.
    auto table = std::make_unique<ObjectTable>(*layout, objectClass);
    return *tables_.emplace(number, std::move(table)).first->second;
}

namespace {

// How many identifiers are taken at once where the database hands out
// blocks; those a process does not use are never handed out.
constexpr std::int64_t IdentifierBlock = 128;

}  // namespace

kaId Database::enterObject(const data::Class& objectClass) {
    store::Connection& connection = this->connection();
    std::int64_t number = 0;
    if (const char* take = connection.takeObjectIdentifiers()) {
        if (identifiers_.empty()) {
            store::Use block(connection, take);
            block->bind(1, IdentifierBlock);
            while (block->step()) identifiers_.push_back(block->integer(0));
            if (identifiers_.empty()) connection.failWith("it handed out no object identifier");
        }
        // The number leaves the queue before the INSERT runs. If the INSERT fails, or the group is
        // rolled back, a gap remains but no number is given out twice.
        number = identifiers_.front();
        identifiers_.pop_front();
        store::Use entry(connection, "INSERT INTO objects(kaid, class_number, class_name) VALUES(?1, ?2, ?3)");
        entry->bind(1, number)
            .bind(2, static_cast<std::int64_t>(objectClass.classNumber()))
            .bind(3, std::string(objectClass.name()))
            .run();
    } else {
        store::Use entry(connection,
                         "INSERT INTO objects(class_number, class_name) VALUES(?1, ?2) RETURNING kaid");
        entry->bind(1, static_cast<std::int64_t>(objectClass.classNumber())).bind(2, std::string(objectClass.name()));
        if (!entry->step()) connection.failWith("it handed out no object identifier");
        number = entry->integer(0);
    }
    const kaId id = kaId::fromValue(static_cast<unsigned long long>(number));
    if (id.isNull() || id.value() >= PersistentDataStore::FirstMemoryNumber) connection.failWith("its object identifiers are used up");
    return id;
}

void Database::requireOwnGroup(const char* what) const {
    if (groups_.empty() || groupOwner_.load() != std::this_thread::get_id())
        data::report(data::DataError::InvalidArgument, "No change group is open on this thread", what);
}

void Database::beginGroup() {
    // On success the lock stays held until endGroup(); on failure no group exists to release it,
    // so the handler must.
    mutex_.lock();
    try {
        groups_.push_back(std::make_unique<store::Transaction>(connection()));
    } catch (...) {
        mutex_.unlock();
        throw;
    }
    groupOwner_.store(std::this_thread::get_id());
}

void Database::endGroup() {
    // The transaction object goes while the lock is still held. The owner is cleared only with the
    // last group; the empty thread id matches no running thread.
    groups_.pop_back();
    if (groups_.empty()) groupOwner_.store(std::thread::id());
    mutex_.unlock();
}

bool Database::commitGroup() {
    // Adds a lock level above the group's own, so groups_ can still be read after endGroup(). With
    // one group open the level goes from 2 to 1 there, and to 0 on return.
    std::lock_guard<std::recursive_mutex> held(mutex_);
    requireOwnGroup("commit");
    try {
        groups_.back()->commit();
    } catch (...) {
        // A failure of this rollback is swallowed so that the caller hears why the commit failed.
        try {
            groups_.back()->rollback();
        } catch (...) {
        }
        endGroup();
        throw;
    }
    endGroup();
    return groups_.empty();
}

bool Database::rollbackGroup() {
    std::lock_guard<std::recursive_mutex> held(mutex_);
    requireOwnGroup("rollback");
    try {
        groups_.back()->rollback();
    } catch (...) {
        endGroup();
        throw;
    }
    endGroup();
    return groups_.empty();
}

}  // namespace persistent_data_store
}  // namespace vela
