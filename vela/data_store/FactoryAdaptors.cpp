#include "vela/data_store/FactoryAdaptors.h"

#include "vela/data/DataError.h"
#include "vela/data/DataSpecification.h"
#include "vela/data/LogicalType.h"
#include "vela/data/accessors/Object.h"
#include "vela/data_adaptor/Object.h"
#include "vela/data_store/DataStoreAdaptor.h"
#include "vela/data_store/DataStoreRegistry.h"
#include "vela/data_store/Unavailable.h"
#include "vela/data_store/transient/TransientDataStore.h"
#include "vela/schema_provider/Class.h"
#include "vela/schema_provider/LookupClass.h"

namespace vela {
namespace data_store {
namespace details {

namespace {

const data::Class& requireClass(const data::Class& objectClass) {
    if (!objectClass) data::report(data::DataError::NullClass);
    return objectClass;
}

void requireCollectionType(const data::DataSpecification* spec, data::LogicalType::type required) {
    if (spec == nullptr) data::report(data::DataError::NullDataSpecification);
    if (spec->logicalType() != required)
        data::report(data::DataError::WrongLogicalType, data::LogicalType::toString(spec->logicalType()),
                     data::LogicalType::toString(required));
}

}  // namespace

const DataStoreAdaptor& persistentDataStore() {
    const DataStoreAdaptor* store = DataStoreAdaptor::defaultPersistentDataStore();
    // The plug-in loaded but registered no persistent store.
    if (store == nullptr)
        data::report(data::DataError::UnableToLoadStandardDataStore,
                     DataStoreRegistry::instance().persistentLibraryFileName().c_str());
    return *store;
}

data_adaptor::Sequence* createScanSequence(unsigned int type, const char* className) {
    return persistentDataStore().createScanSequence(type, className);
}

data_adaptor::Object* createTransientObject(const data::Class& objectClass) {
    return DataStoreAdaptor::transientDataStore()->createObject(requireClass(objectClass), nullptr);
}

data_adaptor::Object* createTransientObject(data::DataSpecification* spec) {
    if (spec == nullptr) data::report(data::DataError::NullDataSpecification);
    reportUnavailable("createTransientObject", "transient objects");
}

data_adaptor::Object* createPersistentObject(const data::Class& objectClass,
                                             const placement::Conditions* conditions) {
    requireClass(objectClass);
    return persistentDataStore().createObject(objectClass, conditions);
}

data_adaptor::Object* createPersistentObject(unsigned int classNumber, const placement::Conditions* conditions) {
    const data::Class objectClass = data::lookupClass(classNumber, false);
    if (!objectClass) data::report(data::DataError::ClassForClassNumberNotFound, static_cast<int>(classNumber));
    return createPersistentObject(objectClass, conditions);
}

data_adaptor::Reference* createReference(const data::Object& object, bool flag) {
    const DataStoreAdaptor* store = object.adaptor()->dataStoreAdaptor();
    // An object that belongs to no store has nobody to make its references.
    if (store == nullptr) data::report(data::DataError::InvalidArgument, "Object without data store", "object");
    return store->createReference(object, flag);
}

data_adaptor::List* createList(data::DataSpecification* spec) {
    requireCollectionType(spec, data::LogicalType::List);
    reportUnavailable("createList", "transient lists");
}

data_adaptor::Set* createSet(data::DataSpecification* spec) {
    requireCollectionType(spec, data::LogicalType::Set);
    reportUnavailable("createSet", "transient sets");
}

data_adaptor::Map* createMap(data::DataSpecification* spec) {
    requireCollectionType(spec, data::LogicalType::Map);
    reportUnavailable("createMap", "transient maps");
}

data_adaptor::Walk* createWalk() { reportUnavailable("createWalk", "transient walks"); }

data_adaptor::Edge* createEdge(const data::Object&, const data::Attribute&, const data::Object&, const data::Object&) {
    reportUnavailable("createEdge", "transient edges");
}

data_adaptor::ByteString* createByteString() { reportUnavailable("createByteString", "transient strings"); }

data_adaptor::Utf8String* createUtf8String() { reportUnavailable("createUtf8String", "transient strings"); }

data_adaptor::Utf16String* createUtf16String() { reportUnavailable("createUtf16String", "transient strings"); }

data_adaptor::Utf32String* createUtf32String() { reportUnavailable("createUtf32String", "transient strings"); }

data_adaptor::Object* objectFor(const kaId& id, bool flag) { return persistentDataStore().objectFor(id, flag); }

data_adaptor::Reference* referenceFor(const kaId& id) { return persistentDataStore().referenceFor(id); }

kaId oidFor(const data_adaptor::Object* object) {
    if (object == nullptr) data::report(data::DataError::NullAdaptor, "Object");
    return persistentDataStore().oidFor(object);
}

kaId oidFor(const data_adaptor::Reference* reference) {
    if (reference == nullptr) data::report(data::DataError::NullAdaptor, "Reference");
    return persistentDataStore().oidFor(reference);
}

}  // namespace details
}  // namespace data_store
}  // namespace vela
