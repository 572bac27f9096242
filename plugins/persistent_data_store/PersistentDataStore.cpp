#include "PersistentDataStore.h"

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

}  // namespace

PersistentDataStore::PersistentDataStore() = default;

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
    boost::intrusive_ptr<PersistentObject> made(new PersistentObject(objectClass.objectSpecification(), this));
    // Findable by identifier from here on.
    made->setId(objects_.add(made.get(), objectClass.name()));
    return handOut(std::move(made));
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
    return handOut(objects_.find(id));
}

data_adaptor::Object* PersistentDataStore::objectFor(const data_adaptor::Reference* reference,
                                                     bool mustExist) const {
    const kaId id = identifierOf(reference);
    // Let go only now: the reference may belong to the object let go of.
    letGo();
    boost::intrusive_ptr<data_adaptor::Object> object = objects_.find(id);
    if (object == nullptr && mustExist) data::report(data::DataError::InvalidId, static_cast<int>(id.value()));
    return handOut(std::move(object));
}

bool PersistentDataStore::isNull(const data_adaptor::Reference* reference) const { return !isValid(reference); }

bool PersistentDataStore::isValid(const data_adaptor::Reference* reference) const {
    return objects_.find(identifierOf(reference)) != nullptr;
}

kaId PersistentDataStore::oidFor(const data_adaptor::Reference* reference) const {
    const kaId id = identifierOf(reference);
    return objects_.find(id) != nullptr ? id : kaId();
}

kaId PersistentDataStore::oidFor(const data_adaptor::Object* object) const { return objects_.identifierOf(object); }

data_adaptor::Reference* PersistentDataStore::referenceFor(const kaId& id) const {
    letGo();
    const boost::intrusive_ptr<data_adaptor::Object> target = objects_.find(id);
    return target != nullptr ? newReference(this, target.get()) : nullptr;
}

data_adaptor::Object* PersistentDataStore::rootObject(data_adaptor::Adaptor* adaptor) const {
    // Up the chain of owners to an object of its own; a value whose owner
    // has gone belongs to none.
    data_adaptor::Adaptor* current = adaptor;
    while (auto* owned = dynamic_cast<OwnedValue*>(current)) {
        data_adaptor::Object* owner = owned->owner();
        if (owner == nullptr) {
            auto* object = dynamic_cast<PersistentObject*>(current);
            return object != nullptr && !object->isEmbedded() ? object : nullptr;
        }
        current = owner;
    }
    return nullptr;
}

void PersistentDataStore::release(data_adaptor::Adaptor* adaptor) const {
    // A look-up on another thread may have taken the object again since its
    // count reached zero; then it lives on.
    if (const auto* object = dynamic_cast<const data_adaptor::Object*>(adaptor))
        if (!objects_.retire(object)) return;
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
