/*
 * Collects the parts of a collection kind and turns them into a registered specification. The
 * setters fill one heap-allocated state and return the builder, so calls can be chained in any
 * order. buildAndRegister() checks the required parts, hands the state to a new specification and
 * passes that to the registry. A builder serves for one build: its null state pointer then marks
 * it as used, and each later setter or build reports BuilderReuse.
 */
#include "vela/data/CollectionSpecificationBuilder.h"

#include <memory>
#include <utility>

#include "vela/data/CollectionSpecificationRegistry.h"
#include "vela/data/DataError.h"

namespace vela {
namespace data {

namespace {

// Masks of all defined flags: 1 + 2 + 4 + 8 + 16 = 0x1F here and 1 + 2 + 4 + 8 = 0xF below. A new
// flag must be added to its mask, or the setters that take a whole value drop it.
constexpr unsigned int CharacteristicBits = 0x1F;
constexpr unsigned int AccessBits = 0xF;

}  // namespace

CollectionSpecificationBuilder::CollectionSpecificationBuilder() : state_(new CollectionSpecificationState) {}

// Frees the state of a builder that never built; after a build the pointer is null and nothing is
// deleted.
CollectionSpecificationBuilder::~CollectionSpecificationBuilder() { delete state_; }

void CollectionSpecificationBuilder::validateBuilder() const {
    if (!state_) report(DataError::BuilderReuse);
}

void CollectionSpecificationBuilder::validateStringParameter(const char* value, const char* name) {
    // An empty string is refused like a null one, with the same text, so an empty name in the
    // state can only mean that none was set.
    if (!value || !*value) report(DataError::InvalidArgument, "Null argument", name);
}

CollectionSpecificationBuilder& CollectionSpecificationBuilder::setName(const char* name) {
    validateStringParameter(name, "name");
    validateBuilder();
    state_->name = name;
    return *this;
}

CollectionSpecificationBuilder& CollectionSpecificationBuilder::setDescription(const char* description) {
    validateStringParameter(description, "description");
    validateBuilder();
    state_->description = description;
    return *this;
}

CollectionSpecificationBuilder& CollectionSpecificationBuilder::setDataSpecification(
    boost::intrusive_ptr<DataSpecification> specification) {
    if (!specification) report(DataError::InvalidArgument, "Null argument", "specification");
    validateBuilder();
    state_->dataSpecification = std::move(specification);
    return *this;
}

CollectionSpecificationBuilder& CollectionSpecificationBuilder::setCharacteristics(
    CollectionCharacteristics::type characteristics) {
    validateBuilder();
    // Replaces all earlier characteristics, while the single setters below add to them: ordered
    // and then this call with Unique leaves 2, the other order leaves 3.
    state_->characteristics = characteristics & CharacteristicBits;
    return *this;
}

CollectionSpecificationBuilder& CollectionSpecificationBuilder::setElementsAreOrdered() {
    validateBuilder();
    state_->characteristics |= CollectionCharacteristics::Ordered;
    return *this;
}

CollectionSpecificationBuilder& CollectionSpecificationBuilder::setElementsAreUnique() {
    validateBuilder();
    state_->characteristics |= CollectionCharacteristics::Unique;
    return *this;
}

CollectionSpecificationBuilder& CollectionSpecificationBuilder::setHasContiguousStorage() {
    validateBuilder();
    state_->characteristics |= CollectionCharacteristics::Contiguous;
    return *this;
}

CollectionSpecificationBuilder& CollectionSpecificationBuilder::setSizeIsFixed() {
    validateBuilder();
    state_->characteristics |= CollectionCharacteristics::FixedSize;
    return *this;
}

CollectionSpecificationBuilder& CollectionSpecificationBuilder::setCapacityIsFixed() {
    validateBuilder();
    state_->characteristics |= CollectionCharacteristics::FixedCapacity;
    return *this;
}

CollectionSpecificationBuilder& CollectionSpecificationBuilder::setAccess(CollectionAccess::type access) {
    validateBuilder();
    // Replaces the access set so far, as setCharacteristics() does, so it belongs before the
    // setters that add one kind.
    state_->access = access & AccessBits;
    return *this;
}

CollectionSpecificationBuilder& CollectionSpecificationBuilder::setSupportsIteratorAccess() {
    validateBuilder();
    state_->access |= CollectionAccess::Iteration;
    return *this;
}

CollectionSpecificationBuilder& CollectionSpecificationBuilder::setSupportsIndexedAccess() {
    validateBuilder();
    state_->access |= CollectionAccess::Index;
    return *this;
}

CollectionSpecificationBuilder& CollectionSpecificationBuilder::setSupportsKeyedAccess() {
    validateBuilder();
    state_->access |= CollectionAccess::Key;
    return *this;
}

CollectionSpecificationBuilder& CollectionSpecificationBuilder::setSupportsRangeAccess() {
    validateBuilder();
    state_->access |= CollectionAccess::Range;
    return *this;
}

const CollectionSpecification* CollectionSpecificationBuilder::buildAndRegister() {
    validateBuilder();
    // These checks run while the builder still owns its state, so after a missing value is
    // reported it can be set and the build tried again.
    if (state_->name.empty()) report(DataError::MissingValue, "name");
    if (state_->description.empty()) report(DataError::MissingValue, "description");
    if (!state_->dataSpecification) report(DataError::MissingValue, "data specification");

    // The builder is used up from here on, whether registration succeeds or
    // not; a specification the registry refuses is destroyed with its state.
    auto destroy = [](CollectionSpecification* spec) { delete spec; };
    // The destructor of the specification is private; the lambda may call it because it is written
    // inside a friend, which the default deleter is not.
    std::unique_ptr<CollectionSpecification, decltype(destroy)> spec(new CollectionSpecification(state_), destroy);
    // Must follow the construction above: two owners of the state would delete it twice.
    state_ = nullptr;
    CollectionRegistry::registerSpecification(spec.get());
    // Given up only after registration succeeded; from then on the specification must outlive this
    // call.
    return spec.release();
}

}  // namespace data
}  // namespace vela
