#include "PersistentDataStore.h"
#include "KnownCast.h"

#include <atomic>
#include <exception>
#include <thread>
#include <iostream>
#include <ostream>
#include <string>
#include <utility>

#include <boost/intrusive_ptr.hpp>

#include "PersistentObject.h"
#include "PersistentReference.h"
#include "ScanSequence.h"
#include "vela/data/DataError.h"
#include "vela/data/DataSpecificationBuilder.h"
#include "vela/data/ValueAccess.h"
#include "vela/data/Variable.h"
#include "vela/data/accessors/Object.h"
#include "vela/data_adaptor/Object.h"
#include "vela/data_adaptor/Reference.h"
#include "vela/schema_provider/Class.h"
#include "vela/schema_provider/SchemaProvider.h"

namespace vela {
namespace persistent_data_store {

namespace {

// The number by which references name this store.
constexpr unsigned int PersistentStoreId = 1;

// A Reference specification whose facet holds the referenced class.
class ReferenceToClassBuilder : public data::DataSpecificationBuilder<4096> {
public:
    explicit ReferenceToClassBuilder(const data::Class& referencedClass) { storeClass(referencedClass); }
};

// A new reference of `store` to `target`, held by nobody yet.
data_adaptor::Reference* newReference(const PersistentDataStore* store, data_adaptor::Object* target) {
    data_adaptor::Class* targetClass = target->getClass(true);
    if (targetClass == nullptr) data::report(data::DataError::NullAdaptor, "Class");
    boost::intrusive_ptr<data::DataSpecification> spec =
        ReferenceToClassBuilder(data::Class(targetClass)).build(data::DataSpecificationLevel::Access);
    boost::intrusive_ptr<PersistentReference> made(new PersistentReference(spec.get(), store, nullptr, nullptr));
    // A reference on its own is the value of no attribute: setting it
    // changes no object and raises no events.
    made->setValue(target);
    PersistentReference* reference = made.detach();
    reference->removeRef(true);
    return reference;
}

// The object that the last creation or look-up by identifier on this thread
// handed out. They answer a pointer without a reference for the caller, as
// every store does; held here, the object cannot be destroyed by another
// thread (which finds it by identifier, then drops it) before the caller
// takes its own reference. The thread's next operation on the store (or its
// end) lets go of it, first thing, so that a dropped object is not found
// again.
thread_local boost::intrusive_ptr<data_adaptor::Object> handedOut;

data_adaptor::Object* handOut(boost::intrusive_ptr<data_adaptor::Object> found) {
    handedOut = std::move(found);
    return handedOut.get();
}

void letGo() { handedOut.reset(); }

// The thread that fills an object in from the file, with the database
// locked (so one at a time); none otherwise.
std::atomic<std::thread::id> readingThread;

class Reading {
public:
    Reading() : was_(readingThread.exchange(std::this_thread::get_id())) {}
    ~Reading() { readingThread.store(was_); }
    Reading(const Reading&) = delete;
    Reading& operator=(const Reading&) = delete;

private:
    std::thread::id was_;
};

// The persistent schema's classes (schema number 1) are found again by the
// next process; only their objects go into the file.
bool isStoredClass(const data::Class& objectClass) { return (objectClass.classNumber() >> 28) == 1; }

std::int64_t sqlId(const kaId& id) { return static_cast<std::int64_t>(id.value()); }

}  // namespace

PersistentDataStore::PersistentDataStore() : objects_(FirstMemoryNumber) {}

PersistentDataStore::~PersistentDataStore() = default;

const char* PersistentDataStore::name() const { return DEFAULT_PERSISTENT_DATA_STORE_NAME; }

data_adaptor::Object* PersistentDataStore::createObject(data::Class objectClass,
                                                        const placement::Conditions*) const {
    // Resolves a lazily found class; an empty one reports NullAdaptor "Class".
    if (objectClass.classNumber() == 0) {
        const char* className = objectClass.name();
        const std::string detail = std::string("class \"") + (className ? className : "") + "\" is not activated";
        data::report(data::DataError::InvalidArgument, "createObject", detail.c_str());
    }
    letGo();
    if (!isStoredClass(objectClass)) {
        boost::intrusive_ptr<PersistentObject> made(new PersistentObject(objectClass.objectSpecification(), this));
        // Findable by identifier from here on.
        made->setId(objects_.add(made.get(), objectClass.name()));
        return handOut(std::move(made));
    }
    auto held = database_.lock();
    // Laid out first: an attribute the file cannot hold is refused before
    // anything is written.
    const ObjectTable& table = database_.tableFor(objectClass);
    boost::intrusive_ptr<PersistentObject> made(
        new PersistentObject(objectClass.objectSpecification(), this, &table));
    store::Connection& connection = database_.connection();
    if (database_.groupOnThisThread()) {
        // Inside this thread's change group the row is written once, with
        // the values it has by then: only its identifier is taken now.
        const kaId id = database_.enterObject(objectClass);
        made->setId(id);
        made->setRowPending();
        return handOut(objects_.adopt(made.get(), id, objectClass.name()));
    }
    store::Transaction transaction(connection);
    const kaId id = database_.enterObject(objectClass);
    made->setId(id);
    {
        store::Use row(connection, table.insertSql().c_str());
        made->bindRow(*row);
        row->run();
    }
    transaction.commit();
    return handOut(objects_.adopt(made.get(), id, objectClass.name()));
}

boost::intrusive_ptr<data_adaptor::Object> PersistentDataStore::find(const kaId& id, unsigned classNumber) const {
    boost::intrusive_ptr<data_adaptor::Object> live = objects_.find(id);
    if (live != nullptr || id.isNull() || id.value() >= FirstMemoryNumber) return live;
    return read(id, classNumber);
}

std::vector<boost::intrusive_ptr<data_adaptor::Object>> PersistentDataStore::findAll(
    const std::vector<kaId>& ids, const std::vector<unsigned>& classNumbers,
    std::vector<std::exception_ptr>& failures) const {
    auto held = database_.lock();
    store::Connection& connection = database_.connection();
    // The tables are laid out first: completing one writes, and a write
    // must not start inside the read below.
    failures.assign(ids.size(), nullptr);
    unsigned laidOut = 0;
    for (std::size_t i = 0; i < classNumbers.size(); ++i)
        if (classNumbers[i] != laidOut) {
            try {
                database_.tableFor(classNumbered(classNumbers[i]));
            } catch (...) {
                failures[i] = std::current_exception();
            }
            laidOut = classNumbers[i];
        }
    // One read for them all where the database has a use for it (see
    // Connection::beginReading). Inside a change group the group's
    // transaction serves.
    struct OneRead {
        explicit OneRead(store::Connection& connection) : connection(connection), open(connection.beginReading()) {}
        ~OneRead() {
            if (!open) return;
            try {
                connection.endReading();
            } catch (...) {
                // Nothing was written: the read ends with the connection
                // anyway.
            }
        }
        store::Connection& connection;
        bool open;
    } oneRead(connection);
    std::vector<boost::intrusive_ptr<data_adaptor::Object>> found(ids.size());
    std::vector<bool> read(ids.size(), false);
    // The objects of each class of the batch in one statement, not one
    // each: the rows of its table in the batch's range of identifiers (a
    // scan's batch holds every object of the class in its range).
    std::map<unsigned, std::vector<std::size_t>> byClass;
    for (std::size_t i = 0; i < ids.size(); ++i)
        if (failures[i] == nullptr && classNumbers[i] != 0) byClass[classNumbers[i]].push_back(i);
    for (const auto& each : byClass) {
        const std::vector<std::size_t>& at = each.second;
        if (at.size() < 2) continue;
        try {
            const data::Class objectClass = classNumbered(each.first);
            const std::string className = objectClass.name() != nullptr ? objectClass.name() : "";
            const ObjectTable& table = database_.tableFor(objectClass);
            std::map<unsigned long long, std::size_t> wanted;
            for (std::size_t i : at) wanted.emplace(ids[i].value(), i);
            store::Use rows(connection, table.rangeSql().c_str());
            rows->bind(1, sqlId(ids[at.front()])).bind(2, sqlId(ids[at.back()]));
            while (rows->step()) {
                const auto place = wanted.find(static_cast<unsigned long long>(rows->integer(0)));
                if (place == wanted.end()) continue;
                const std::size_t i = place->second;
                read[i] = true;
                if (boost::intrusive_ptr<data_adaptor::Object> live = objects_.find(ids[i])) {
                    found[i] = std::move(live);
                    continue;
                }
                try {
                    boost::intrusive_ptr<PersistentObject> made(
                        new PersistentObject(objectClass.objectSpecification(), this, &table));
                    made->setId(ids[i]);
                    {
                        const Reading filling;
                        made->readRow(*rows, 1);
                    }
                    found[i] = objects_.adopt(made.get(), ids[i], className);
                } catch (...) {
                    failures[i] = std::current_exception();
                }
            }
        } catch (...) {
            // Left to the reads one by one below, which report it in place.
        }
    }
    for (std::size_t i = 0; i < ids.size(); ++i) {
        if (read[i] || failures[i] != nullptr) continue;
        try {
            found[i] = find(ids[i], classNumbers[i]);
        } catch (...) {
            failures[i] = std::current_exception();
        }
    }
    return found;
}

data::Class PersistentDataStore::classNumbered(unsigned classNumber) const {
    auto known = classes_.find(classNumber);
    if (known != classes_.end()) return known->second;
    schema_provider::SchemaProvider* provider = schema_provider::SchemaProvider::lookupProvider(classNumber);
    const data::Class objectClass = provider != nullptr ? provider->lookupClass(classNumber) : data::Class();
    if (!objectClass) data::report(data::DataError::ClassForClassNumberNotFound, static_cast<int>(classNumber));
    classes_.emplace(classNumber, objectClass);
    return objectClass;
}

boost::intrusive_ptr<data_adaptor::Object> PersistentDataStore::read(const kaId& id, unsigned classNumber) const {
    auto held = database_.lock();
    // Another thread may have read it meanwhile.
    if (boost::intrusive_ptr<data_adaptor::Object> live = objects_.find(id)) return live;
    store::Connection& connection = database_.connection();
    if (classNumber == 0) {
        store::Use entry(connection, "SELECT class_number FROM objects WHERE kaid = ?1");
        entry->bind(1, sqlId(id));
        if (!entry->step()) return nullptr;
        classNumber = static_cast<unsigned>(entry->integer(0));
    }
    const data::Class objectClass = classNumbered(classNumber);
    // The name the object was entered under: its class's own name.
    const std::string className = objectClass.name() != nullptr ? objectClass.name() : "";
    const ObjectTable& table = database_.tableFor(objectClass);
    boost::intrusive_ptr<PersistentObject> made(
        new PersistentObject(objectClass.objectSpecification(), this, &table));
    made->setId(id);
    {
        store::Use row(connection, table.selectSql().c_str());
        row->bind(1, sqlId(id));
        if (!row->step()) return nullptr;
        const Reading filling;
        made->readRow(*row);
    }
    return objects_.adopt(made.get(), id, className);
}

bool PersistentDataStore::exists(const kaId& id) const {
    if (objects_.find(id) != nullptr) return true;
    if (id.isNull() || id.value() >= FirstMemoryNumber) return false;
    auto held = database_.lock();
    store::Use entry(database_.connection(), "SELECT 1 FROM objects WHERE kaid = ?1");
    entry->bind(1, sqlId(id));
    return entry->step();
}

kaId PersistentDataStore::lastStoredIdentifier() const {
    auto held = database_.lock();
    store::Connection& connection = database_.connection();
    store::Use last(connection, connection.lastObjectIdentifier());
    return last->step() ? kaId::fromValue(static_cast<unsigned long long>(last->integer(0))) : kaId();
}

std::vector<kaId> PersistentDataStore::storedIdentifiers(const std::string& className, const kaId& after,
                                                         const kaId& last, int count,
                                                         std::vector<unsigned>& classNumbers) const {
    auto held = database_.lock();
    store::Use page(database_.connection(),
                     "SELECT kaid, class_number FROM objects WHERE class_name = ?1 AND kaid > ?2 AND kaid <= ?3"
                     " ORDER BY kaid LIMIT ?4");
    page->bind(1, className).bind(2, sqlId(after)).bind(3, sqlId(last)).bind(4, static_cast<std::int64_t>(count));
    std::vector<kaId> found;
    classNumbers.clear();
    while (page->step()) {
        found.push_back(kaId::fromValue(static_cast<unsigned long long>(page->integer(0))));
        classNumbers.push_back(static_cast<unsigned>(page->integer(1)));
    }
    return found;
}

void PersistentDataStore::eraseRow(const PersistentObject& object) const {
    auto held = database_.lock();
    store::Connection& connection = database_.connection();
    store::Transaction transaction(connection);
    {
        store::Use entry(connection, "DELETE FROM objects WHERE kaid = ?1");
        entry->bind(1, sqlId(object.id())).run();
    }
    {
        store::Use row(connection, object.table()->deleteSql().c_str());
        row->bind(1, sqlId(object.id())).run();
    }
    transaction.commit();
}

void PersistentDataStore::flush() const {
    for (const auto& live : objects_.liveObjects()) {
        auto* object = dynamic_cast<PersistentObject*>(live.get());
        if (object != nullptr) object->saveUnsaved();
    }
}

bool PersistentDataStore::isTransient() const { return readingThread.load() == std::this_thread::get_id(); }

bool PersistentDataStore::supportsChangeGroups() const { return true; }

void PersistentDataStore::beginChangeGroup() const {
    letGo();
    if (database_.groupOnThisThread()) {
        // What the enclosing group holds unwritten (new objects' rows,
        // changed rows) goes in first, so that rolling the inner group back
        // returns the held objects to where the enclosing group had them.
        auto held = database_.lock();
        flush();
    }
    database_.beginGroup();
}

void PersistentDataStore::commitChangeGroup() const {
    letGo();
    try {
        auto held = database_.lock();
        flush();
    } catch (...) {
        rollbackChangeGroup();
        throw;
    }
    try {
        database_.commitGroup();
    } catch (...) {
        // A commit that fails is rolled back (on a server, say, whose
        // connection was lost): what the process holds follows, as after a
        // roll-back, as far as the database can be read.
        try {
            readHeldObjectsAgain();
        } catch (...) {
        }
        throw;
    }
}

void PersistentDataStore::rollbackChangeGroup() const {
    letGo();
    database_.rollbackGroup();
    readHeldObjectsAgain();
}

void PersistentDataStore::readHeldObjectsAgain() const {
    // What the process holds reads the file again.
    auto held = database_.lock();
    const auto live = objects_.liveObjects();
    try {
        store::Connection& connection = database_.connection();
        for (const auto& each : live) {
            auto* object = dynamic_cast<PersistentObject*>(each.get());
            if (object == nullptr || object->table() == nullptr || object->isDeleted()) continue;
            store::Use row(connection, object->table()->selectSql().c_str());
            row->bind(1, sqlId(object->id()));
            if (row->step()) {
                const Reading filling;
                object->readRow(*row);
            } else {
                object->markGone();
                objects_.remove(object);
            }
        }
    } catch (...) {
        // The database cannot be read (a server that has gone, say): what
        // the objects hold of the group that ended is never written.
        for (const auto& each : live)
            if (auto* object = dynamic_cast<PersistentObject*>(each.get())) object->forgetUnsaved();
        throw;
    }
}

data_adaptor::Reference* PersistentDataStore::createReference(data::Object object, bool) const {
    letGo();
    data_adaptor::Object* target = object.adaptor();
    if (objects_.identifierOf(target).isNull())
        data::report(data::DataError::InvalidArgument, "createReference",
                     "the persistent store does not hold the object");
    return newReference(this, target);
}

data_adaptor::Sequence* PersistentDataStore::createScanSequence(unsigned int, const char* className) const {
    letGo();
    if (className == nullptr) data::report(data::DataError::InvalidArgument, "Null argument", "className");
    return new ScanSequence(this, className);
}

data_adaptor::Object* PersistentDataStore::objectFor(const kaId& id, bool) const {
    letGo();
    return handOut(find(id));
}

data_adaptor::Object* PersistentDataStore::objectFor(const data_adaptor::Reference* reference,
                                                     bool mustExist) const {
    const kaId id = identifierOf(reference);
    // Let go only now: the reference may belong to the object let go of.
    letGo();
    boost::intrusive_ptr<data_adaptor::Object> object = find(id);
    if (object == nullptr && mustExist) data::report(data::DataError::InvalidId, static_cast<int>(id.value()));
    return handOut(std::move(object));
}

bool PersistentDataStore::isNull(const data_adaptor::Reference* reference) const { return !isValid(reference); }

bool PersistentDataStore::isValid(const data_adaptor::Reference* reference) const {
    return exists(identifierOf(reference));
}

kaId PersistentDataStore::oidFor(const data_adaptor::Reference* reference) const {
    const kaId id = identifierOf(reference);
    return exists(id) ? id : kaId();
}

kaId PersistentDataStore::oidFor(const data_adaptor::Object* object) const { return objects_.identifierOf(object); }

data_adaptor::Reference* PersistentDataStore::referenceFor(const kaId& id) const {
    letGo();
    const boost::intrusive_ptr<data_adaptor::Object> target = find(id);
    return target != nullptr ? newReference(this, target.get()) : nullptr;
}

data_adaptor::Object* PersistentDataStore::rootObject(data_adaptor::Adaptor* adaptor) const {
    // Up the chain of owners to an object of its own; a value whose owner
    // has gone belongs to none.
    data_adaptor::Adaptor* current = adaptor;
    while (auto* owned = knownCast<OwnedValue>(current)) {
        data_adaptor::Object* owner = owned->owner();
        if (owner == nullptr) {
            auto* object = knownCast<PersistentObject>(current);
            return object != nullptr && !object->isEmbedded() ? object : nullptr;
        }
        current = owner;
    }
    return nullptr;
}

void PersistentDataStore::release(data_adaptor::Adaptor* adaptor) const {
    // A look-up on another thread may have taken the object again since its
    // count reached zero; then it lives on.
    if (const auto* object = knownCast<const data_adaptor::Object>(adaptor)) {
        // The values that change without passing through the object go to
        // the file when its last handle goes. Nothing may leave a release
        // (it runs in destructors): a failure is written to standard error.
        auto* stored = knownCast<PersistentObject>(const_cast<data_adaptor::Object*>(object));
        if (stored != nullptr && stored->needsSaving() && !objects_.identifierOf(stored).isNull()) {
            try {
                stored->saveUnsaved();
            } catch (const std::exception& failure) {
                std::cerr << "kaPersistentDataStore125: the values of object " << stored->id().toString()
                          << " could not be written: " << failure.what() << '\n';
            }
        }
        if (!objects_.retire(object)) return;
    }
    DataStoreAdaptor::release(adaptor);
}

void PersistentDataStore::identifierToString(const data_adaptor::Object* object, std::ostream& out) const {
    const kaId id = objects_.identifierOf(object);
    if (id.isNull())
        DataStoreAdaptor::identifierToString(object, out);
    else
        out << id.toString();
}

kaId PersistentDataStore::identifierOf(const data_adaptor::Reference* reference) const {
    if (reference == nullptr) data::report(data::DataError::InvalidArgument, "Null argument", "reference");
    // Only this store's references, references that it issued the identifier
    // of, and references naming its store number carry its identifiers.
    if (reference->dataStoreAdaptor() != this && reference->originatingDataStoreAdaptor() != this &&
        reference->dataStoreId() != PersistentStoreId)
        return kaId();
    data::Variable identifier;
    reference->identifier(identifier);
    return kaId::fromValue(data::details::ValueAccess::get<unsigned long long>(identifier));
}

}  // namespace persistent_data_store
}  // namespace vela
