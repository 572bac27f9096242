// The factory functions of the data layer at the level of adaptors.
//
// Each function checks its arguments, obtains its store and makes one call
// on it, answering the adaptor the store made or found without a reference
// for the caller (or null when the store has none). The functions of
// vela/data_store/Factory.h wrap these results in handles; the ones whose
// handles are not part of the library yet are reached here.
//
// "The persistent store" below is DataStoreAdaptor::defaultPersistentDataStore().
// When it cannot be had (the plug-in does not load, or it loaded and
// registered no store named "Persistent"), every function that needs it
// reports DataError::UnableToLoadStandardDataStore with the plug-in's file
// name instead of calling through a null store.
#pragma once

#include <boost/intrusive_ptr.hpp>

#include "vela/platform/Export.h"
#include "vela/platform/KaId.h"

namespace placement {
class Conditions;
}

namespace vela {
namespace data {
class Attribute;
class Class;
class DataSpecification;
class Object;
}  // namespace data

namespace data_adaptor {
class Adaptor;
class ByteString;
class Edge;
class List;
class Map;
class Object;
class Reference;
class Sequence;
class Set;
class Utf16String;
class Utf32String;
class Utf8String;
class Walk;
}  // namespace data_adaptor

namespace data_store {

class DataStoreAdaptor;

namespace details {

// The persistent store; never null. Reports
// DataError::UnableToLoadStandardDataStore with the plug-in's file name when
// there is none.
VELA_API const DataStoreAdaptor& persistentDataStore();

// The persistent store's createScanSequence(type, className).
VELA_API data_adaptor::Sequence* createScanSequence(unsigned int type, const char* className);

// The transient store's createObject with a copy of `objectClass`; an empty
// class reports DataError::NullClass.
VELA_API data_adaptor::Object* createTransientObject(const data::Class& objectClass);

// A new transient object of `spec`, an Object specification, which the
// object keeps alive; a null `spec` reports DataError::NullDataSpecification.
VELA_API data_adaptor::Object* createTransientObject(data::DataSpecification* spec);

// The persistent store's createObject with a copy of `objectClass` and
// `conditions` (may be null), announced to the object listeners as created;
// an empty class reports DataError::NullClass.
VELA_API data_adaptor::Object* createPersistentObject(const data::Class& objectClass,
                                                      const placement::Conditions* conditions);

// The same for the class numbered `classNumber`, looked up at once; a
// number that names no class reports DataError::ClassForClassNumberNotFound.
VELA_API data_adaptor::Object* createPersistentObject(unsigned int classNumber,
                                                      const placement::Conditions* conditions);

// `object`'s own store's createReference; an empty handle reports
// DataError::NullAdaptor with "Object".
VELA_API data_adaptor::Reference* createReference(const data::Object& object, bool flag);

// New transient collections of `spec`. A null `spec` reports
// DataError::NullDataSpecification; a logical type other than exactly List,
// Set or Map reports DataError::WrongLogicalType with that type's name and
// "List", "Set" or "Map".
VELA_API data_adaptor::List* createList(data::DataSpecification* spec);
VELA_API data_adaptor::Set* createSet(data::DataSpecification* spec);
VELA_API data_adaptor::Map* createMap(data::DataSpecification* spec);

// A new, empty transient walk, and a new transient edge over the four parts.
VELA_API data_adaptor::Walk* createWalk();
VELA_API data_adaptor::Edge* createEdge(const data::Object& from, const data::Attribute& attribute,
                                        const data::Object& edgeData, const data::Object& to);

// New, empty transient strings of the standard specification of each kind.
VELA_API data_adaptor::ByteString* createByteString();
VELA_API data_adaptor::Utf8String* createUtf8String();
VELA_API data_adaptor::Utf16String* createUtf16String();
VELA_API data_adaptor::Utf32String* createUtf32String();

// The persistent store's objectFor(id, flag) and referenceFor(id).
VELA_API data_adaptor::Object* objectFor(const kaId& id, bool flag);
VELA_API data_adaptor::Reference* referenceFor(const kaId& id);

// The persistent store's oidFor. A null object reports
// DataError::NullAdaptor with "Object", a null reference with "Reference".
VELA_API kaId oidFor(const data_adaptor::Object* object);
VELA_API kaId oidFor(const data_adaptor::Reference* reference);

}  // namespace details
}  // namespace data_store
}  // namespace vela
