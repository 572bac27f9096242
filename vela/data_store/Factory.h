// Creating values and finding persistent objects.
//
// Client code makes objects, and finds persistent objects by identifier,
// through these functions; each answers a handle that holds what the store
// made or found, or an empty handle when the store answered nothing.
// Transient values live in the built-in transient store; "the persistent
// store" is DataStoreAdaptor::defaultPersistentDataStore(), which loads the
// persistent store's plug-in on first use. Where it cannot be had, the
// functions that need it report DataError::UnableToLoadStandardDataStore
// with the plug-in's file name. Only the creation of persistent objects
// tells the object listeners; transient creation tells nobody.
//
// The same functions for collections, strings, edges and walks are in
// vela/data_store/FactoryAdaptors.h at the level of adaptors.
#pragma once

#include <boost/intrusive_ptr.hpp>

#include "vela/data/accessors/Object.h"
#include "vela/data/accessors/Reference.h"
#include "vela/data/accessors/Sequence.h"
#include "vela/data_store/PlacementConditions.h"
#include "vela/platform/Export.h"
#include "vela/platform/KaId.h"

namespace vela {
namespace data {

class Class;
class DataSpecification;

// A sequence over the persistent store's objects of class `className`; the
// scan types belong to the store.
VELA_API Sequence createScanSequence(unsigned int type, const char* className);

// A new transient object of `objectClass`. An empty class reports
// DataError::NullClass.
VELA_API Object createTransientObject(const Class& objectClass);

// A new transient object laid out by `spec`, an Object specification naming
// its class; the object keeps `spec` alive, so the caller may drop it. A null
// `spec` reports DataError::NullDataSpecification, one that names no class
// DataError::NullAdaptor with "Class".
VELA_API Object createTransientObject(const boost::intrusive_ptr<DataSpecification>& spec);

// A new object of `objectClass` in the persistent store, optionally placed
// as `conditions` ask. An empty class reports DataError::NullClass.
VELA_API Object createPersistentObject(const Class& objectClass);
VELA_API Object createPersistentObject(const Class& objectClass, const placement::Conditions& conditions);

// The same for the class numbered `classNumber`. A number that names no
// class reports DataError::ClassForClassNumberNotFound with the number.
VELA_API Object createPersistentObject(unsigned int classNumber);
VELA_API Object createPersistentObject(unsigned int classNumber, const placement::Conditions& conditions);

// The persistent object with identifier `id`, or an empty handle; the
// meaning of `flag` belongs to the store.
VELA_API Object objectFor(const kaId& id, bool flag);

// The persistent store's identifier of `object`, or the null identifier for
// an object it does not hold. An empty handle reports DataError::NullAdaptor
// with "Object".
VELA_API kaId oidFor(const Object& object);

// A new reference to `object`, made by the object's own store; the meaning
// of `flag` belongs to that store. An empty handle reports
// DataError::NullAdaptor with "Object".
VELA_API Reference createReference(const Object& object, bool flag);

// A new reference of the persistent store to its object with identifier
// `id`, or an empty handle when it holds no such object.
VELA_API Reference referenceFor(const kaId& id);

// The persistent store's identifier of the object that `reference`
// designates, or the null identifier. An empty handle reports
// DataError::NullAdaptor with "Reference".
VELA_API kaId oidFor(const Reference& reference);

}  // namespace data
}  // namespace vela
