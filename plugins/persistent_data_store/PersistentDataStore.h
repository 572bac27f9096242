// The stand-in for the standard persistent data store.
//
// The data layer loads the persistent store from the plug-in
// "kaPersistentDataStore125.dll" (libkaPersistentDataStore125.so here) the
// first time a store other than the transient one is asked for. This
// plug-in stands in for the database's own so that every path of the data
// layer runs: it registers a store named "Persistent" while it loads, keeps
// its objects in process memory, is not transient (so writes into its
// objects raise the change events), accepts objects of any activated class
// and identifies each object by a kaId of its own.
//
// Its objects (PersistentObject) hand their Basic attribute values out bound
// to the attribute, so that every write opens the object and raises the
// change events; its references (PersistentReference, store number 1) carry
// their target's kaId as an unsigned 64-bit identifier, which the store
// resolves through its table of objects. Scans walk the objects of a class
// in the order they were made.
//
// The table is shared by every thread, which may find any object by its
// identifier; an object lives while something holds it and leaves the table
// when its last reference goes. Creation and the look-ups by identifier hand
// the object out without a reference for the caller, as every store does,
// so that another thread dropping its last handle cannot destroy it before
// the caller holds it, the store keeps the object it last handed out on each
// thread until that thread's next creation, look-up or scan (or its end).
#pragma once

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

    // The identifier bookkeeping, for the store's own objects and tests.
    PersistentObjectTable& objects() const { return objects_; }

private:
    // The identifier a reference carries, as this store's kaId.
    kaId identifierOf(const data_adaptor::Reference* reference) const;

    mutable PersistentObjectTable objects_;
};

}  // namespace persistent_data_store
}  // namespace vela
