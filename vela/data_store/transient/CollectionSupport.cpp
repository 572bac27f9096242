/*
 * Answers questions about the specifications of transient collections and turns unusable ones into
 * errors. The two lookups give null for a null or mismatched specification, and the two require
 * checks report an error for null, so a lookup's result can go straight into its check. No state
 * is kept, and specifications pass through as raw pointers without a reference being taken here.
 */
#include "vela/data_store/transient/CollectionSupport.h"

#include <climits>

#include "vela/data/DataError.h"
#include "vela/data/DataSpecification.h"
#include "vela/data/DataSpecificationFacets.h"

namespace vela {
namespace data_store {
namespace transient {
namespace details {

bool isBasicSpecification(const data::DataSpecification* spec) {
    if (spec == nullptr) return false;
    const unsigned int type = spec->logicalType();
    // Zero is tested apart because it would pass the mask; a type that mixes a Basic bit with any
    // other bit leaves something behind and fails.
    return type != 0 && (type & ~static_cast<unsigned int>(data::LogicalType::Basic)) == 0;
}

data::DataSpecification* elementSpecificationOf(const data::DataSpecification* spec, data::LogicalType::type type) {
    // Equality, not a bit test: a logical type that combines `type` with other bits gets null too.
    if (spec == nullptr || spec->logicalType() != type) return nullptr;
    const data::SequenceableFacet* facet = spec->sequenceableFacet();
    return facet != nullptr ? facet->elementSpecification() : nullptr;
}

data::DataSpecification* keySpecificationOf(const data::DataSpecification* spec) {
    if (spec == nullptr || spec->logicalType() != data::LogicalType::Map) return nullptr;
    const data::MapFacet* facet = spec->mapFacet();
    return facet != nullptr ? facet->keySpecification() : nullptr;
}

int reportedNumber(unsigned long long number) {
    // Compared while still unsigned 64-bit, so 2147483648 becomes 2147483647 rather than a
    // negative number.
    return number > static_cast<unsigned long long>(INT_MAX) ? INT_MAX : static_cast<int>(number);
}

data::DataSpecification* requireElementSpecification(data::DataSpecification* element,
                                                     data::LogicalType::type type) {
    if (element == nullptr) data::report(data::DataError::MissingElementSpecification, data::LogicalType::toString(type));
    // A Basic type of Compare level fixes no layout: its values would be
    // stored as nothing at all.
    if (isBasicSpecification(element) && element->specificationLevel() != data::DataSpecificationLevel::Access)
        data::report(data::DataError::ElementSpecNotAccessLevel);
    // An element that is not Basic gets here whatever its level.
    return element;
}

data::DataSpecification* requireKeySpecification(data::DataSpecification* key) {
    if (key == nullptr) data::report(data::DataError::MissingKeySpecification, data::LogicalType::toString(data::LogicalType::Map));
    // Keys are converted into their type, which needs a layout to hold them.
    if (isBasicSpecification(key) && key->specificationLevel() != data::DataSpecificationLevel::Access)
        data::report(data::DataError::KeySpecNotAccessLevel);
    return key;
}

}  // namespace details
}  // namespace transient
}  // namespace data_store
}  // namespace vela
