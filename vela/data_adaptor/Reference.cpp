#include "vela/data_adaptor/Reference.h"

#include <string>

#include "vela/data/DataError.h"
#include "vela/data/DataSpecification.h"
#include "vela/data/DataSpecificationFacets.h"
#include "vela/data/LogicalType.h"
#include "vela/data/Variable.h"
#include "vela/data/events/ObjectEventBroadcaster.h"
#include "vela/data_adaptor/Class.h"
#include "vela/data_adaptor/Object.h"
#include "vela/data_store/DataStoreAdaptor.h"
#include "vela/schema_provider/Class.h"

namespace vela {
namespace data_adaptor {

namespace {

// Runs `change` between the change events of a reference of a store that is
// not transient. A change that the store refuses leaves the reference as it
// was, and listeners hear "changed" all the same: none is left with a
// "changing" event alone.
template <class Change>
void withChangeEvents(Reference* reference, bool raise, Change&& change) {
    if (!raise) {
        change();
        return;
    }
    data::ObjectEventBroadcaster::onAttributeValueChanging(reference);
    try {
        change();
    } catch (...) {
        data::ObjectEventBroadcaster::onAttributeValueChanged(reference);
        throw;
    }
    data::ObjectEventBroadcaster::onAttributeValueChanged(reference);
}

}  // namespace

Reference::Reference(data::DataSpecification* specification, const data_store::DataStoreAdaptor* dataStore)
    : Adaptor(specification, dataStore), originatingDataStore_(nullptr), targetLife_(0) {}

Reference::~Reference() = default;

const char* Reference::typeName() const { return "vela::data_adaptor::Reference"; }

boost::intrusive_ptr<Object> Reference::heldReferencedObject() {
    return boost::intrusive_ptr<Object>(referencedObject());
}

int Reference::compare(const Adaptor& other) const {
    const data::DataSpecification* theirs = other.specification(true);
    const data::LogicalType::type type = theirs ? theirs->logicalType() : data::toLogicalType(0);
    data::Variable otherIdentifier;
    const Object* object = type == data::LogicalType::Object ? dynamic_cast<const Object*>(&other) : nullptr;
    const Reference* reference =
        type == data::LogicalType::Reference ? dynamic_cast<const Reference*>(&other) : nullptr;
    if (object != nullptr) {
        object->identifier(otherIdentifier);
    } else if (reference != nullptr) {
        const unsigned int mine = dataStoreId();
        const unsigned int others = reference->dataStoreId();
        if (mine != others) return mine < others ? -1 : 1;
        reference->identifier(otherIdentifier);
    } else {
        const std::string text =
            std::string("Cannot compare a ") + data::LogicalType::toString(type) + " to a reference";
        data::report(data::DataError::InvalidArgument, text.c_str(), "other");
    }
    data::Variable ownIdentifier;
    identifier(ownIdentifier);
    return ownIdentifier.compare(otherIdentifier);
}

void Reference::setEqualTo(const Adaptor& other) {
    const data::DataSpecification* theirs = other.specification(true);
    const data::DataSpecification* mine = specification(true);
    if (theirs == nullptr || mine == nullptr) data::report(data::DataError::NullDataSpecification);
    const auto* reference = dynamic_cast<const Reference*>(&other);
    if (!theirs->isCompatibleWith(*mine, false) || reference == nullptr)
        data::report(data::DataError::IncompatibleValue, theirs->toString(), mine->toString());

    data::Variable identifierValue;
    reference->identifier(identifierValue);
    const unsigned int storeId = reference->dataStoreId();
    // Read before the change: `other` may be this very reference.
    const data_store::DataStoreAdaptor* issuer = reference->originatingDataStoreAdaptor();
    if (issuer == nullptr) issuer = reference->dataStoreAdaptor();
    const std::uint64_t life = reference->targetLife();
    // The issuer and the life are part of the new value: a listener that
    // resolves the reference on "changed" must find the new target.
    withChangeEvents(this, raisesChangeEvents(), [&] {
        setValue(storeId, identifierValue);
        originatingDataStore_ = issuer;
        // Without the life, a copy of a reference whose object has gone
        // could find a newer object at the same identifier.
        targetLife_ = life;
    });
}

bool Reference::raisesChangeEvents() const {
    const data_store::DataStoreAdaptor* store = dataStoreAdaptor();
    return store != nullptr && !store->isTransient();
}

void Reference::clear() {
    withChangeEvents(this, raisesChangeEvents(), [&] { clearValue(); });
}

void Reference::set(unsigned int dataStoreId, const data::Variable& identifier) {
    withChangeEvents(this, raisesChangeEvents(), [&] { setValue(dataStoreId, identifier); });
}

void Reference::set(const Object* object, bool check) {
    if (check && object != nullptr) {
        const data::DataSpecification* mine = specification(true);
        const auto* facet = mine != nullptr && mine->logicalType() == data::LogicalType::Reference
                                ? dynamic_cast<const data::ReferenceFacet*>(mine->facet())
                                : nullptr;
        const data::Class target = facet != nullptr ? facet->referencedClass() : data::Class();
        // A reference that names no class takes objects of every class.
        if (target) {
            Class* objectClass = object->getClass(true);
            if (objectClass == nullptr) data::report(data::DataError::NullAdaptor, "Class");
            const data::Class given(objectClass);
            if (!given.isKindOf(target))
                data::report(data::DataError::IncompatibleReference, given.name(), target.name());
        }
    }
    withChangeEvents(this, raisesChangeEvents(), [&] { setValue(object); });
}

}  // namespace data_adaptor
}  // namespace vela
