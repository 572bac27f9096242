// The identifier bookkeeping of the stand-in persistent store.
//
// Every object entered with add() gets a kaId of its own, numbered from the
// table's first number (1 unless told otherwise) in the order the objects
// arrive and never given out again; an object read from the database is
// entered with the kaId it has there (adopt()). Each is entered with the
// name of its class so that scans by class find it. The table does not own
// the objects: the store enters them when it makes or reads them and
// retires them when their last reference goes (or removes them when they
// are deleted), so it holds what the process uses.
//
// The store is shared by every thread of the process, and a database's
// objects are found by identifier from any thread, so the table guards
// itself with a mutex and hands objects out only with a reference taken
// under it. An object whose last reference has gone is dying: a look-up
// treats it as gone rather than reviving it, and whether a released object
// may be destroyed is decided under the same lock (retire), so that no
// look-up can hand out an object that another thread is destroying.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include <boost/intrusive_ptr.hpp>

#include "vela/data_adaptor/Object.h"
#include "vela/platform/KaId.h"

namespace vela {
namespace persistent_data_store {

class PersistentObjectTable {
public:
    explicit PersistentObjectTable(std::uint64_t firstNumber = 1) : lastNumber_(firstNumber - 1) {}

    // Enters `object` under `id`, which the caller gave it, unless an object
    // is entered under `id` already and still held: that one is answered,
    // held for the caller, and `object` is not entered. Answers `object`
    // held otherwise.
    boost::intrusive_ptr<data_adaptor::Object> adopt(data_adaptor::Object* object, const kaId& id,
                                                     const std::string& className) {
        boost::intrusive_ptr<data_adaptor::Object> held(object);
        std::lock_guard<std::mutex> guard(lock_);
        auto entry = entries_.find(id);
        if (entry != entries_.end()) {
            data_adaptor::Object* present = entry->second.object;
            // As in find(): the count of an unreferenced object is left alone.
            if (present->addRefUnlessUnreferenced()) return boost::intrusive_ptr<data_adaptor::Object>(present, false);
            // The one entered is dying: it leaves the entry to this one.
            identifiers_.erase(present);
            entries_.erase(entry);
        }
        identifiers_.emplace(object, id);
        entries_.emplace(id, Entry{object, named(className)});
        return held;
    }

    // Every object entered and still held, each held for the caller.
    std::vector<boost::intrusive_ptr<data_adaptor::Object>> liveObjects() const {
        std::lock_guard<std::mutex> guard(lock_);
        std::vector<boost::intrusive_ptr<data_adaptor::Object>> found;
        for (const auto& entry : entries_) {
            data_adaptor::Object* object = entry.second.object;
            // As in find(): the count of an unreferenced object is left alone.
            if (!object->addRefUnlessUnreferenced()) continue;
            found.emplace_back(object, false);
        }
        return found;
    }
    // Enters `object` of class `className` and answers its new identifier;
    // an object entered already keeps the identifier it has.
    kaId add(const data_adaptor::Object* object, const std::string& className) {
        std::lock_guard<std::mutex> guard(lock_);
        auto known = identifiers_.find(object);
        if (known != identifiers_.end()) return known->second;
        const kaId id = kaId::fromValue(++lastNumber_);
        identifiers_.emplace(object, id);
        entries_.emplace(id, Entry{const_cast<data_adaptor::Object*>(object), named(className)});
        return id;
    }

    // Forgets `object`; its identifier is not given out again. Answers
    // whether the object was entered.
    bool remove(const data_adaptor::Object* object) {
        std::lock_guard<std::mutex> guard(lock_);
        auto known = identifiers_.find(object);
        if (known == identifiers_.end()) return false;
        entries_.erase(known->second);
        identifiers_.erase(known);
        return true;
    }

    // The object with identifier `id`, held for the caller, or null: also
    // for an object that nobody holds any more (it is being destroyed, or
    // has not yet been handed to its first holder).
    boost::intrusive_ptr<data_adaptor::Object> find(const kaId& id) const {
        std::lock_guard<std::mutex> guard(lock_);
        auto entry = entries_.find(id);
        if (entry == entries_.end()) return nullptr;
        data_adaptor::Object* object = entry->second.object;
        // An unreferenced object's count is left alone: a reference taken
        // and given back here without disposal would, were its first holder
        // to come and go meanwhile, leave it unreferenced and never
        // destroyed.
        if (!object->addRefUnlessUnreferenced()) return nullptr;
        return boost::intrusive_ptr<data_adaptor::Object>(object, false);
    }

    // Called when the last reference to `object` has gone: answers whether
    // it may be destroyed (it is still unreferenced), and then forgets it.
    bool retire(const data_adaptor::Object* object) {
        std::lock_guard<std::mutex> guard(lock_);
        if (object->referenceCount() > 0) return false;
        auto known = identifiers_.find(object);
        if (known != identifiers_.end()) {
            entries_.erase(known->second);
            identifiers_.erase(known);
        }
        return true;
    }

    // The identifier of `object`, or the null identifier when it is not
    // entered.
    kaId identifierOf(const data_adaptor::Object* object) const {
        std::lock_guard<std::mutex> guard(lock_);
        auto known = identifiers_.find(object);
        return known == identifiers_.end() ? kaId() : known->second;
    }

    // The identifiers of the objects of class `className`, in the order the
    // objects were entered (from `from` on).
    std::vector<kaId> identifiersOfClass(const std::string& className, const kaId& from = kaId()) const {
        std::lock_guard<std::mutex> guard(lock_);
        std::vector<kaId> found;
        for (auto entry = entries_.lower_bound(from); entry != entries_.end(); ++entry)
            if (*entry->second.className == className) found.push_back(entry->first);
        return found;
    }

    // The last identifier add() handed out.
    kaId lastAdded() const {
        std::lock_guard<std::mutex> guard(lock_);
        return kaId::fromValue(lastNumber_);
    }

    std::size_t size() const {
        std::lock_guard<std::mutex> guard(lock_);
        return entries_.size();
    }

private:
    struct Entry {
        data_adaptor::Object* object;
        const std::string* className;  // in names_
    };

    // `name` kept once for every object of its class (called with the lock
    // held): a read of many objects copies no name per object.
    const std::string* named(const std::string& name) { return &*names_.insert(name).first; }

    mutable std::mutex lock_;
    std::uint64_t lastNumber_;
    std::map<kaId, Entry> entries_;  // ordered by identifier, so by arrival
    std::map<const data_adaptor::Object*, kaId> identifiers_;
    std::set<std::string> names_;
};

}  // namespace persistent_data_store
}  // namespace vela
