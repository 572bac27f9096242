#include "vela/data_store/FactoryAdaptors.h"

#include "vela/data/DataError.h"
#include "vela/data/DataSpecification.h"
#include "vela/data/LogicalType.h"
#include "vela/data/StandardSpecifications.h"
#include "vela/data/accessors/Object.h"
#include "vela/data/events/ObjectEventBroadcaster.h"
#include "vela/data_adaptor/ByteString.h"
#include "vela/data_adaptor/List.h"
#include "vela/data_adaptor/Map.h"
#include "vela/data_adaptor/Object.h"
#include "vela/data_adaptor/Set.h"
#include "vela/data_adaptor/Utf16String.h"
#include "vela/data_adaptor/Utf32String.h"
#include "vela/data_adaptor/Utf8String.h"
#include "vela/data_store/DataStoreAdaptor.h"
#include "vela/data_store/DataStoreRegistry.h"
#include "vela/data_store/transient/TransientCollectionFactory.h"
#include "vela/data_store/transient/TransientDataStore.h"
#include "vela/data_store/transient/TransientEdge.h"
#include "vela/data_store/transient/TransientObject.h"
#include "vela/data_store/transient/TransientWalk.h"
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

// A new transient collection of `spec`, whose logical type has been checked.
// The transient factory makes lists, sets and maps of the matching interface;
// the cast makes sure of it rather than trusting it, and anything else is
// reported as DataError::NullAdaptor with the collection's kind.
template <class Collection>
Collection* newCollection(data::DataSpecification* spec) {
    data_adaptor::Adaptor* made = transient::details::createTransientCollection(spec);
    auto* collection = dynamic_cast<Collection*>(made);
    if (collection == nullptr) {
        // Nobody holds it yet: let it go before reporting.
        if (made != nullptr) {
            made->addRef();
            made->removeRef(false);
        }
        data::report(data::DataError::NullAdaptor, data::LogicalType::toString(spec->logicalType()));
    }
    return collection;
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
    // The object keeps `spec` alive, so the caller may drop it at once.
    return transient::TransientObject::create(spec, DataStoreAdaptor::transientDataStore());
}

data_adaptor::Object* createPersistentObject(const data::Class& objectClass,
                                             const placement::Conditions* conditions) {
    requireClass(objectClass);
    const DataStoreAdaptor& store = persistentDataStore();
    data_adaptor::Object* made = store.createObject(objectClass, conditions);
    if (made == nullptr) return nullptr;
    // Held while the listeners hear of it: one that takes the object into a
    // handle of its own and lets it go must not destroy it under the caller.
    boost::intrusive_ptr<data_adaptor::Object> held(made);
    data::ObjectEventBroadcaster::onObjectCreated(made);
    // The store keeps what it hands out alive until the caller takes it (the
    // stand-in store holds the object it handed out last on each thread),
    // but the listeners' own calls into the store may have ended that. Were
    // another thread to have found the object meanwhile, giving the
    // reference above back would leave that thread the only holder, and its
    // release would destroy the object before the caller has it: asked for
    // again, the store hands it out afresh.
    store.objectFor(store.oidFor(made), false);
    held.detach();
    made->removeRef(true);
    return made;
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
    return newCollection<data_adaptor::List>(spec);
}

data_adaptor::Set* createSet(data::DataSpecification* spec) {
    requireCollectionType(spec, data::LogicalType::Set);
    return newCollection<data_adaptor::Set>(spec);
}

data_adaptor::Map* createMap(data::DataSpecification* spec) {
    requireCollectionType(spec, data::LogicalType::Map);
    return newCollection<data_adaptor::Map>(spec);
}

data_adaptor::Walk* createWalk() { return new transient::TransientWalk(DataStoreAdaptor::transientDataStore()); }

data_adaptor::Edge* createEdge(const data::Object& from, const data::Attribute& attribute, const data::Object& edgeData,
                               const data::Object& to) {
    return new transient::TransientEdge(DataStoreAdaptor::transientDataStore(), from, attribute, edgeData, to);
}

data_adaptor::ByteString* createByteString() {
    return static_cast<data_adaptor::ByteString*>(
        transient::TransientDataStore::instance().createAdaptor(data::SpecificationForBase<data::ByteString>::get()));
}

data_adaptor::Utf8String* createUtf8String() {
    return static_cast<data_adaptor::Utf8String*>(
        transient::TransientDataStore::instance().createAdaptor(data::SpecificationForBase<data::Utf8String>::get()));
}

data_adaptor::Utf16String* createUtf16String() {
    return static_cast<data_adaptor::Utf16String*>(
        transient::TransientDataStore::instance().createAdaptor(data::SpecificationForBase<data::Utf16String>::get()));
}

data_adaptor::Utf32String* createUtf32String() {
    return static_cast<data_adaptor::Utf32String*>(
        transient::TransientDataStore::instance().createAdaptor(data::SpecificationForBase<data::Utf32String>::get()));
}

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
