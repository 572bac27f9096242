#include "vela/data_store/transient/TransientReference.h"

#include "vela/data/DataError.h"
#include "vela/data/ValueAccess.h"
#include "vela/data_adaptor/Class.h"
#include "vela/data_adaptor/Object.h"
#include "vela/data_store/DataStoreAdaptor.h"
#include "vela/data_store/transient/TransientDataStore.h"
#include "vela/data_store/transient/TransientObject.h"

namespace vela {
namespace data_store {
namespace transient {

namespace {

// The number of the default persistent store in a reference.
constexpr unsigned int PersistentStoreId = 1;

// A copy of `identifier` bound to nothing: a Variable bound to an attribute
// would otherwise keep that object alive and change under the reference.
data::Variable unboundCopy(const data::Variable& identifier) {
    return identifier.isNull() ? data::Variable() : identifier.clone();
}

}  // namespace

TransientReference::TransientReference(data::DataSpecification* spec, const data_store::DataStoreAdaptor* store)
    : Reference(spec, store), ownSpec_(spec), dataStoreId_(0) {}

TransientReference::~TransientReference() = default;

unsigned int TransientReference::dataStoreId() const { return dataStoreId_; }

void TransientReference::identifier(data::Variable& out) const { out = identifierValue_; }

const data_store::DataStoreAdaptor* TransientReference::resolvingStore() const {
    if (const data_store::DataStoreAdaptor* issuer = originatingDataStoreAdaptor()) return issuer;
    // A bare identifier of the default persistent store is that store's to
    // resolve; asking it loads its plug-in on first use.
    if (dataStoreId_ == PersistentStoreId) {
        if (const data_store::DataStoreAdaptor* persistent = DataStoreAdaptor::defaultPersistentDataStore())
            return persistent;
    }
    return dataStoreAdaptor();
}

data_adaptor::Object* TransientReference::referencedObject() {
    const data_store::DataStoreAdaptor* store = resolvingStore();
    data_adaptor::Object* target = store != nullptr ? store->objectFor(this, false) : nullptr;
    if (target == nullptr) data::report(data::DataError::NullAdaptor, "Object");
    return target;
}

boost::intrusive_ptr<data_adaptor::Object> TransientReference::heldReferencedObject() {
    const data_store::DataStoreAdaptor* store = resolvingStore();
    boost::intrusive_ptr<data_adaptor::Object> target;
    if (store == &TransientDataStore::instance())
        target = TransientDataStore::instance().resolve(this, false);
    else if (store != nullptr)
        target = store->objectFor(this, false);
    if (!target) data::report(data::DataError::NullAdaptor, "Object");
    return target;
}

data_adaptor::Class* TransientReference::referencedObjectClass() {
    const data_store::DataStoreAdaptor* store = resolvingStore();
    // Held while its class is asked for. The class is the caller's to hold
    // (classes outlive their objects: each object holds its class).
    boost::intrusive_ptr<data_adaptor::Object> target;
    if (store == &TransientDataStore::instance())
        target = TransientDataStore::instance().resolve(this, false);
    else if (store != nullptr)
        target = store->objectFor(this, false);
    if (!target) return nullptr;
    data_adaptor::Class* targetClass = target->getClass(true);
    if (targetClass == nullptr) data::report(data::DataError::NullAdaptor, "Class");
    return targetClass;
}

bool TransientReference::isValid() const {
    const data_store::DataStoreAdaptor* store = resolvingStore();
    return store != nullptr && store->isValid(this);
}

bool TransientReference::isNull() const {
    const data_store::DataStoreAdaptor* store = resolvingStore();
    return store == nullptr || store->isNull(this);
}

void TransientReference::clearValue() {
    // An identifier that was never set has no type to take a default of; a
    // cleared reference is a new one again.
    dataStoreId_ = 0;
    identifierValue_.clear();
    setTargetLife(0);
    setOriginatingDataStoreAdaptor(nullptr);
}

void TransientReference::setValue(unsigned int dataStoreId, const data::Variable& identifier) {
    data::Variable copy = unboundCopy(identifier);
    dataStoreId_ = dataStoreId;
    identifierValue_.clear();
    identifierValue_ = copy;
    setTargetLife(0);
    setOriginatingDataStoreAdaptor(nullptr);
}

void TransientReference::setValue(const data_adaptor::Object* object) {
    if (object == nullptr) {
        clearValue();
        return;
    }
    const data_store::DataStoreAdaptor* objectStore = object->dataStoreAdaptor();
    // An object of no store lives only in memory, as transient ones do.
    const bool inMemory = objectStore == nullptr || objectStore->isTransient();
    // Only an object of another store needs the persistent store to say
    // which number its store has.
    const unsigned int storeId =
        !inMemory && objectStore == DataStoreAdaptor::defaultPersistentDataStore() ? PersistentStoreId : 0;
    data::Variable identifierOfTarget;
    object->identifier(identifierOfTarget);
    data::Variable copy = unboundCopy(identifierOfTarget);

    dataStoreId_ = storeId;
    identifierValue_.clear();
    identifierValue_ = copy;
    const auto* transientObject = dynamic_cast<const TransientObject*>(object);
    setTargetLife(transientObject != nullptr ? transientObject->life() : 0);
    // The store that issued the identifier resolves it.
    setOriginatingDataStoreAdaptor(inMemory ? nullptr : objectStore);
}

}  // namespace transient
}  // namespace data_store
}  // namespace vela
