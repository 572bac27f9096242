// The data store interface and the process-wide registry of stores.
//
// A data store is the back end that makes the adaptors of objects,
// references, collections and strings and disposes of them again. The
// library has one built-in store, the in-memory transient store, which is
// always there and never registered. Other stores make themselves known by
// registering under their name; the standard persistent store lives in the
// plug-in "kaPersistentDataStore125.dll", which the registry loads the first
// time a store other than the transient one is asked for and which registers
// itself under "Persistent" while it loads.
//
// Ownership: every operation that returns an adaptor returns it without a
// reference for the caller; a store disposes of its own adaptors in
// release() when their last reference goes. The registry owns the stores
// entered in it and destroys one when another store takes its name; the
// others live to the end of the process (the registry is never destroyed),
// because adaptors released by static destructors at exit still hand
// themselves to their stores.
//
// Threads: one re-entrant lock guards the registry and the plug-in load, so a
// store may register from the plug-in's start-up code while the loading
// thread holds the lock, and an application that loads the plug-in itself
// registers just as safely. Lookups of the transient store take no lock.
#pragma once

#include <iosfwd>

#include <boost/intrusive_ptr.hpp>

#include "vela/platform/Export.h"
#include "vela/platform/KaId.h"

namespace placement {
class Conditions;
}

namespace vela {
namespace data {
class Class;
class DataSpecification;
class Object;
}  // namespace data

namespace data_adaptor {
class Adaptor;
class Object;
class Reference;
class Sequence;
}  // namespace data_adaptor

namespace data_store {

class VELA_API DataStoreAdaptor {
public:
    DataStoreAdaptor(const DataStoreAdaptor&) = default;
    DataStoreAdaptor& operator=(const DataStoreAdaptor&) = default;

    // The name under which the store is registered.
    virtual const char* name() const = 0;

    // A new object of `objectClass`; `conditions` is null or where the caller
    // wants the object placed. Reports what the store refuses.
    virtual data_adaptor::Object* createObject(data::Class objectClass,
                                               const placement::Conditions* conditions) const = 0;

    // A new reference to `object`; the meaning of `flag` belongs to the store.
    virtual data_adaptor::Reference* createReference(data::Object object, bool flag) const = 0;

    // A sequence over the objects of class `className`; the scan types
    // belong to the store. The default has none and answers null.
    virtual data_adaptor::Sequence* createScanSequence(unsigned int type, const char* className) const;

    // The object with identifier `id`; the default answers null.
    virtual data_adaptor::Object* objectFor(const kaId& id, bool flag) const;

    // The object that `reference` designates.
    virtual data_adaptor::Object* objectFor(const data_adaptor::Reference* reference, bool mustExist) const = 0;

    // Whether `reference` designates nothing, or something.
    virtual bool isNull(const data_adaptor::Reference* reference) const = 0;
    virtual bool isValid(const data_adaptor::Reference* reference) const = 0;

    // The identifier of what `reference` designates, or of `object`; the
    // default answers the null identifier.
    virtual kaId oidFor(const data_adaptor::Reference* reference) const;
    virtual kaId oidFor(const data_adaptor::Object* object) const;

    // A new reference to the object with identifier `id`; the default
    // answers null.
    virtual data_adaptor::Reference* referenceFor(const kaId& id) const;

    // The object that contains `adaptor`, for change events; the default
    // answers null.
    virtual data_adaptor::Object* rootObject(data_adaptor::Adaptor* adaptor) const;

    // Disposes of an adaptor of this store whose last reference has gone.
    // The default deletes it (nothing when it is null).
    virtual void release(data_adaptor::Adaptor* adaptor) const;

    // Whether the store refuses changes; the default answers false.
    virtual bool isReadOnly() const;

    // Whether the store's adaptors are held only in memory. Writes into
    // adaptors of a transient store raise no change events. The default
    // answers false.
    virtual bool isTransient() const;

    // Whether the store's objects carry named properties beyond their class;
    // the default answers false.
    virtual bool supportsProperties() const;

    // Writes the identifier of `object` to `out`; the default writes the
    // object's address.
    virtual void identifierToString(const data_adaptor::Object* object, std::ostream& out) const;

    // Writes the identifier of `reference` to `out`: the default asks the
    // store that issued the reference's identifier, when it has one, else
    // writes the identifier this store's oidFor gives ("#1-2-3-4"), and
    // writes the reference's address when that is the null identifier.
    virtual void identifierToString(const data_adaptor::Reference* reference, std::ostream& out) const;

    // Change groups (vela/data_store/ChangeGroup.h): whether the store can
    // group changes into one transaction, and the three steps of a group on
    // the calling thread. Groups nest; only the outermost commit makes the
    // changes durable, and a roll-back undoes the changes of its own group.
    // The default store groups nothing: beginChangeGroup reports
    // DataError::InvalidArgument, and so do the other two, since no group
    // can be open.
    virtual bool supportsChangeGroups() const;
    virtual void beginChangeGroup() const;
    virtual void commitChangeGroup() const;
    virtual void rollbackChangeGroup() const;

    // Declared after every other virtual operation: plug-ins built apart
    // from this library find the operations at the places of this order.
    virtual ~DataStoreAdaptor();

    // Enters `store` under its name and takes ownership of it; a store
    // entered earlier under that name is destroyed. Registering the store
    // object that is already entered changes nothing. A null store, or one
    // without a name, reports DataError::InvalidArgument and the caller keeps
    // the store.
    static void registerDataStore(DataStoreAdaptor* store);

    // The store registered as `name`; null or "" or "Transient" give the
    // transient store. Any other name loads the persistent store's plug-in
    // the first time; when it cannot be loaded this reports
    // DataError::UnableToLoadStandardDataStore with its file name, and the
    // next lookup tries again. A name that nothing registered gives null.
    static const DataStoreAdaptor* dataStoreAdaptor(const char* name);

    // The built-in transient store; never null.
    static const DataStoreAdaptor* transientDataStore();

    // The store registered as "Persistent" (loading the plug-in on first
    // use, with the failure of dataStoreAdaptor()); null when none
    // registered.
    static const DataStoreAdaptor* defaultPersistentDataStore();

protected:
    DataStoreAdaptor();

    // Stores declare the specifications they accept; the registry keeps
    // nothing of them.
    void addSupportedAttributeType(boost::intrusive_ptr<data::DataSpecification> specification);
    void addSupportedIdentifier(boost::intrusive_ptr<data::DataSpecification> specification);

    static const char* const TRANSIENT_BACKEND_NAME;
    static const char* const DEFAULT_PERSISTENT_DATA_STORE_NAME;
};

}  // namespace data_store
}  // namespace vela
