// The standard persistent data store, on an SQLite file or a PostgreSQL
// server (the store's database, StoreFile.h; "the file" below is either).
//
// The data layer loads the persistent store from the plug-in
// "kaPersistentDataStore125.dll" (libkaPersistentDataStore125.so here) the
// first time a store other than the transient one is asked for. The plug-in
// registers a store named "Persistent" while it loads; it is not transient
// (so writes into its objects raise the change events), accepts objects of
// any activated class and identifies each object by a kaId of its own.
//
// Objects of classes of the persistent schema (schema 1, the classes that
// the schema model provider plug-in keeps) live in the store's database
// (vela::store::openStore(), StoreFile.h), opened on first need: each is
// read when it is opened (by identifier, reference or scan) and kept in
// memory only while the process holds it; kaIds come from the file and are
// never handed out twice. Objects of any other class (a transient class,
// whose number the next process gives to another class) are kept in process
// memory only, as before, numbered from #1-0-0-0 upwards so that they never
// meet a kaId of the file; a later process finds nothing of them.
//
// Its objects (PersistentObject) hand their Basic attribute values out bound
// to the attribute, so that every write opens the object and raises the
// change events; its references (PersistentReference, store number 1) carry
// their target's kaId as an unsigned 64-bit identifier, which the store
// resolves through its table of live objects and then the file. Scans walk
// the objects of a class in the order they were made (those in the file,
// then those in memory only), reading identifiers from the file a batch at
// a time. Change groups (vela/data_store/ChangeGroup.h) are transactions of
// the file.
//
// The table of live objects is shared by every thread, which may find any
// object by its identifier; an object lives while something holds it and
// leaves the table when its last reference goes. Creation and the look-ups
// by identifier hand the object out without a reference for the caller, as
// every store does, so that another thread dropping its last handle cannot
// destroy it before the caller holds it, the store keeps the object it last
// handed out on each thread until that thread's next creation, look-up or
// scan (or its end).
#pragma once

#include <map>
#include <exception>
#include <string>
#include <vector>

#include "Database.h"
#include "PersistentObjectTable.h"
#include "vela/data_store/DataStoreAdaptor.h"

namespace vela {
namespace persistent_data_store {

class PersistentDataStore : public data_store::DataStoreAdaptor {
public:
    PersistentDataStore();
    ~PersistentDataStore() override;

    // "Persistent".
    const char* name() const override;

    // A new object of `objectClass`, which must be activated, entered in the
    // table under a new kaId; `conditions` may ask for a neighbour, which the
    // in-memory store does not need. An empty class reports
    // DataError::NullAdaptor with "Class", one without a class number
    // DataError::InvalidArgument; the object's own errors pass on.
    data_adaptor::Object* createObject(data::Class objectClass,
                                       const placement::Conditions* conditions) const override;

    // A new reference to `object`, an object of this store; `flag` is not
    // used. An empty object reports DataError::NullAdaptor with "Object", an
    // object the store does not hold DataError::InvalidArgument.
    data_adaptor::Reference* createReference(data::Object object, bool flag) const override;

    // A sequence over the objects of class `className`; every scan type
    // walks them in the order they were made. A null name reports
    // DataError::InvalidArgument.
    data_adaptor::Sequence* createScanSequence(unsigned int type, const char* className) const override;

    // The object with identifier `id`, or null; `flag` is not used.
    data_adaptor::Object* objectFor(const kaId& id, bool flag) const override;

    // The object a reference designates; with `mustExist`, a reference to
    // no object of this store reports DataError::InvalidId. The store reads
    // the identifiers of its own references, of references that name it as
    // their originating store and of references of store number 1.
    data_adaptor::Object* objectFor(const data_adaptor::Reference* reference, bool mustExist) const override;

    bool isNull(const data_adaptor::Reference* reference) const override;
    bool isValid(const data_adaptor::Reference* reference) const override;

    // The identifier of the designated object, or of `object`; the null
    // identifier for whatever this store does not hold.
    kaId oidFor(const data_adaptor::Reference* reference) const override;
    kaId oidFor(const data_adaptor::Object* object) const override;

    // A new reference to the object with identifier `id`, or null when the
    // store holds no such object.
    data_adaptor::Reference* referenceFor(const kaId& id) const override;

    // The object whose attribute value `adaptor` is: a persistent object for
    // itself; for a reference, collection or embedded object held in an
    // attribute, the object at the top of its chain of owners; null
    // otherwise (also once the owner has gone).
    data_adaptor::Object* rootObject(data_adaptor::Adaptor* adaptor) const override;

    // Forgets an object of this store before deleting it.
    void release(data_adaptor::Adaptor* adaptor) const override;

    // Writes an object's kaId ("#0-0-0-1"); the address for objects that the
    // store does not hold.
    void identifierToString(const data_adaptor::Object* object, std::ostream& out) const override;
    using data_store::DataStoreAdaptor::identifierToString;

    // False, except on a thread while it fills an object in with what the
    // file holds: values taken from the file are no changes, and raise no
    // change events.
    bool isTransient() const override;

    bool supportsChangeGroups() const override;
    void beginChangeGroup() const override;
    // The outermost commit first writes the detached values (strings,
    // collections, embedded objects) of the objects the process holds.
    void commitChangeGroup() const override;
    // A roll-back, and a commit that fails (and is rolled back), make the
    // objects the process holds read their rows again (those made in the
    // group are deleted).
    void rollbackChangeGroup() const override;

    // The identifier bookkeeping, for the store's own objects and tests.
    PersistentObjectTable& objects() const { return objects_; }
    Database& database() const { return database_; }

    // Takes the row of `object` out of the file.
    void eraseRow(const class PersistentObject& object) const;
    // Whether an object with identifier `id` exists, without reading it.
    bool exists(const kaId& id) const;
    // The object with identifier `id`, held, from the live objects or read
    // from the file; null when there is none.
    // `classNumber`, when not 0, is the class the file gives the object
    // (read with its identifier), which saves asking the file again.
    boost::intrusive_ptr<data_adaptor::Object> find(const kaId& id, unsigned classNumber = 0) const;
    // find() of each of `ids` (of the classes `classNumbers`, in the same
    // order), in one read of the file: null for one that has gone. What
    // reading one of them reports goes to its place in `failures` (null
    // for the others), to be raised when its turn comes.
    std::vector<boost::intrusive_ptr<data_adaptor::Object>> findAll(
        const std::vector<kaId>& ids, const std::vector<unsigned>& classNumbers,
        std::vector<std::exception_ptr>& failures) const;
    // The kaids in the file of the objects of class `className` after
    // `after` up to `last`, in order, at most `count` of them.
    // Their class numbers go to `classNumbers`, in the same order.
    std::vector<kaId> storedIdentifiers(const std::string& className, const kaId& after, const kaId& last, int count,
                                        std::vector<unsigned>& classNumbers) const;
    // The last kaid the file has handed out.
    kaId lastStoredIdentifier() const;

    // Identifiers from this value up are those of objects in memory only.
    static constexpr unsigned long long FirstMemoryNumber = 1ULL << 48;

private:
    boost::intrusive_ptr<data_adaptor::Object> read(const kaId& id, unsigned classNumber) const;
    // The class numbered `classNumber`, found once through its provider.
    data::Class classNumbered(unsigned classNumber) const;
    // Writes the detached values of every live object in the file.
    void flush() const;
    // After a roll-back: the live objects read their rows again; those
    // whose rows have gone are marked deleted.
    void readHeldObjectsAgain() const;
    // The identifier a reference carries, as this store's kaId.
    kaId identifierOf(const data_adaptor::Reference* reference) const;

    mutable PersistentObjectTable objects_;
    mutable Database database_;
    // The classes of the objects read, by number (guarded by the database's
    // lock); classes are never destroyed while the process runs.
    mutable std::map<unsigned, data::Class> classes_;
};

}  // namespace persistent_data_store
}  // namespace vela
