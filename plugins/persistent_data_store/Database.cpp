#include "Database.h"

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
    auto table = std::make_unique<ObjectTable>(connection(), objectClass);
    return *tables_.emplace(number, std::move(table)).first->second;
}

void Database::requireOwnGroup(const char* what) const {
    if (groups_.empty() || groupOwner_.load() != std::this_thread::get_id())
        data::report(data::DataError::InvalidArgument, "No change group is open on this thread", what);
}

void Database::beginGroup() {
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
    groups_.pop_back();
    if (groups_.empty()) groupOwner_.store(std::thread::id());
    mutex_.unlock();
}

bool Database::commitGroup() {
    std::lock_guard<std::recursive_mutex> held(mutex_);
    requireOwnGroup("commit");
    try {
        groups_.back()->commit();
    } catch (...) {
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
