#include "vela/data_store/transient/TransientDataStore.h"

#include <cstdint>
#include <new>

#include <boost/intrusive_ptr.hpp>

#include "vela/data/DataError.h"
#include "vela/data/DataSpecification.h"
#include "vela/data/DataSpecificationBuilder.h"
#include "vela/data/StandardSpecifications.h"
#include "vela/data/ValueAccess.h"
#include "vela/data/Variable.h"
#include "vela/data/accessors/Object.h"
#include "vela/data_adaptor/Object.h"
#include "vela/data_adaptor/Reference.h"
#include "vela/data_store/transient/LiveTransientObjects.h"
#include "vela/data_store/transient/TransientCollectionFactory.h"
#include "vela/data_store/transient/TransientEdge.h"
#include "vela/data_store/transient/TransientObject.h"
#include "vela/data_store/transient/TransientReference.h"
#include "vela/data_store/transient/TransientString.h"
#include "vela/data_store/transient/TransientWalk.h"
#include "vela/schema_provider/Class.h"

namespace vela {
namespace data_store {
namespace transient {

namespace {

// The number a transient reference holds: the address of its target, 0 for
// none. An identifier that is not an integer reports
// DataError::IncompatibleValue against the unsigned 64-bit specification.
unsigned long long identifierNumber(const data_adaptor::Reference* reference) {
    if (reference == nullptr) data::report(data::DataError::InvalidArgument, "Null argument", "reference");
    data::Variable identifier;
    reference->identifier(identifier);
    return data::details::ValueAccess::get<unsigned long long>(identifier);
}

// A Reference specification whose facet holds the referenced class itself:
// a class that no provider has numbered yet has nothing else to be found by.
class ReferenceToClassBuilder : public data::DataSpecificationBuilder<4096> {
public:
    explicit ReferenceToClassBuilder(const data::Class& referencedClass) {
        storeClass(referencedClass);
        setIdentifierSpecification(data::SpecificationForBase<unsigned long long>::get());
    }
};

}  // namespace

const TransientDataStore& TransientDataStore::instance() {
    // Built on first use, so that start-up code of any unit may make
    // transient values whatever the order of static constructors; and never
    // destroyed, so that adaptors released by static destructors at exit
    // still find their store.
    alignas(TransientDataStore) static unsigned char storage[sizeof(TransientDataStore)];
    static const TransientDataStore* const store = new (storage) TransientDataStore();
    return *store;
}

TransientDataStore::TransientDataStore() = default;

const char* TransientDataStore::name() const { return TRANSIENT_BACKEND_NAME; }

data_adaptor::Object* TransientDataStore::createObject(data::Class objectClass,
                                                       const placement::Conditions*) const {
    // Resolves the class; an empty one reports DataError::NullAdaptor "Class".
    data::DataSpecification* spec = objectClass.objectSpecification();
    return TransientObject::create(spec, this);
}

data_adaptor::Reference* TransientDataStore::createReference(data::Object object, bool) const {
    data_adaptor::Object* target = object.adaptor();
    data_adaptor::Class* targetClass = target->getClass(true);
    if (targetClass == nullptr) data::report(data::DataError::NullAdaptor, "Class");
    boost::intrusive_ptr<data::DataSpecification> spec =
        ReferenceToClassBuilder(data::Class(targetClass)).build(data::DataSpecificationLevel::Access);
    // Held until it is set, so that a failing set does not leak it; then
    // handed out without a reference, as every adaptor a store makes.
    boost::intrusive_ptr<TransientReference> made(new TransientReference(spec.get(), this));
    made->set(target, true);
    TransientReference* reference = made.detach();
    reference->removeRef(true);
    return reference;
}

boost::intrusive_ptr<TransientObject> TransientDataStore::resolve(const data_adaptor::Reference* reference,
                                                                 bool mustExist) const {
    const unsigned long long number = identifierNumber(reference);
    std::uint64_t life = 0;
    boost::intrusive_ptr<TransientObject> object =
        number != 0 ? LiveTransientObjects::instance().find(number, life) : nullptr;
    // A reference made for an object that has gone means that object, not a
    // newer one at the same address, whichever store the reference (or the
    // copy it is) lives in.
    const std::uint64_t meant = reference->targetLife();
    if (object && meant != 0 && meant != life) object.reset();
    if (!object && mustExist) data::report(data::DataError::InvalidId, static_cast<int>(number));
    return object;
}

data_adaptor::Object* TransientDataStore::objectFor(const data_adaptor::Reference* reference, bool mustExist) const {
    boost::intrusive_ptr<TransientObject> held = resolve(reference, mustExist);
    if (!held) return nullptr;
    TransientObject* object = held.detach();
    // When the lookup's reference was the last one (every other holder let
    // the object go meanwhile), the object is gone: it is disposed of here
    // rather than handed out with nobody to dispose of it.
    if (object->removeRef(true) == 0) {
        boost::intrusive_ptr<TransientObject> last(object);
        if (mustExist) data::report(data::DataError::InvalidId, static_cast<int>(identifierNumber(reference)));
        return nullptr;
    }
    return object;
}

bool TransientDataStore::isNull(const data_adaptor::Reference* reference) const { return !isValid(reference); }

bool TransientDataStore::isValid(const data_adaptor::Reference* reference) const {
    return identifierNumber(reference) != 0;
}

bool TransientDataStore::isReadOnly() const { return false; }

bool TransientDataStore::isTransient() const { return true; }

bool TransientDataStore::supportsProperties() const { return false; }

data_adaptor::Adaptor* TransientDataStore::createAdaptor(data::DataSpecification* spec) const {
    using data::LogicalType;
    if (spec == nullptr) data::report(data::DataError::NullDataSpecification);
    const unsigned int type = spec->logicalType();
    // Basic values are raw bytes in their holder, not adaptors.
    if (type != 0 && (type & LogicalType::Basic) == type) return nullptr;
    switch (type) {
        case LogicalType::Map:
        case LogicalType::Set:
        case LogicalType::List: return details::createTransientCollection(spec);
        case LogicalType::Edge: return new TransientEdge(this);
        case LogicalType::Walk: return new TransientWalk(this);
        case LogicalType::String: return createTransientString(spec, this);
        case LogicalType::Reference: return new TransientReference(spec, this);
        case LogicalType::Object: return TransientObject::create(spec, this);
        default: return nullptr;
    }
}

}  // namespace transient
}  // namespace data_store
}  // namespace vela
