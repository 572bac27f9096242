/*
 * Checks values against a collection's element specification and compares two collections element
 * by element. The element specification comes from the facet of the collection's own
 * specification, and validateValue() measures incoming values against it. compareElementwise()
 * settles on size first and then walks both collections through cursors, handing each pair to
 * compareAsElements(), which gives NaN a fixed place. The checks rely on data::report() not
 * returning: the code after a failed check uses the pointer that was just tested.
 */
#include "vela/data_adaptor/Collection.h"

#include <cmath>

#include "vela/data/DataError.h"
#include "vela/data/DataSpecification.h"
#include "vela/data/DataSpecificationFacets.h"
#include "vela/data/LogicalType.h"
#include "vela/data/ValueAccess.h"
#include "vela/data/ValueAccessNativeType.h"
#include "vela/data/Variable.h"
#include "vela/data/accessors/Sequence.h"
#include "vela/data_adaptor/Sequence.h"

namespace vela {
namespace data_adaptor {

namespace {

const char* textOf(const data::DataSpecification* spec) { return spec != nullptr ? spec->toString() : ""; }

// List, Set, Map or a mix of them, and nothing else.
bool isCollectionType(data::LogicalType::type type) {
    // Zero needs its own test, because a type with no bits set would pass the mask test.
    return type != 0 && (type & ~static_cast<unsigned int>(data::LogicalType::Collection)) == 0;
}

// Whether `value` is a float or double holding a NaN.
bool isNotANumber(const data::Variable& value) {
    const data::DataSpecification* spec = value.specification();
    if (spec == nullptr || spec->logicalType() != data::LogicalType::Real ||
        spec->encoding() != data::RealEncoding::Float)
        return false;
    // The storage size picks the type to read: 4 as float, 8 as double. Any other size counts as
    // not NaN and is left to Variable::compare.
    switch (spec->storage()) {
        case 4: return std::isnan(data::details::ValueAccess::get<float>(value, true));
        case 8: return std::isnan(data::details::ValueAccess::get<double>(value, true));
        default: return false;
    }
}

bool isNumber(const data::Variable& value) {
    return value.specification() != nullptr && data::details::isNumericType(value.specification()->logicalType());
}

}  // namespace

namespace details {

int compareAsElements(const data::Variable& a, const data::Variable& b) {
    const bool leftNaN = isNotANumber(a);
    const bool rightNaN = isNotANumber(b);
    // Two NaNs must be settled first, since each is also a number and the next test would order
    // the left one after the right. For example, NaN against 2.0 gives 1, 2.0 against NaN gives
    // -1, and NaN against a value without a specification falls through to Variable::compare.
    if (leftNaN && rightNaN) return 0;
    if (leftNaN && isNumber(b)) return 1;
    if (rightNaN && isNumber(a)) return -1;
    return a.compare(b);
}

}  // namespace details

Collection::Collection(data::DataSpecification* specification, const data_store::DataStoreAdaptor* dataStore)
    : Adaptor(specification, dataStore) {}

Collection::~Collection() = default;

data::DataSpecification* Collection::elementSpecification() const {
    const data::DataSpecification* spec = specification(true);
    if (spec == nullptr || !isCollectionType(spec->logicalType())) return nullptr;
    const data::SequenceableFacet* facet = spec->sequenceableFacet();
    return facet != nullptr ? facet->elementSpecification() : nullptr;
}

void Collection::validateValue(const data::Variable& value) const {
    if (value.isNull()) data::report(data::DataError::NullValue);
    const data::DataSpecification* element = elementSpecification();
    // A null element specification means there is nothing to check against, so any value that is
    // not null passes.
    if (element != nullptr && !value.specification()->isCompatibleWith(*element, false))
        data::report(data::DataError::IncompatibleValue, value.specification()->toString(), element->toString());
}

void Collection::reportIncompatible(const Adaptor& other) const {
    data::report(data::DataError::IncompatibleValue, textOf(other.specification(true)), textOf(specification(true)));
}

const Collection& Collection::requireCollection(const Adaptor& other) const {
    const auto* collection = dynamic_cast<const Collection*>(&other);
    if (collection == nullptr) reportIncompatible(other);
    // Reached only with a collection, since reportIncompatible() does not return.
    return *collection;
}

int Collection::compareElementwise(const Adaptor& other) const {
    const Collection& theirs = requireCollection(other);
    if (&theirs == this) return 0;
    const unsigned long long mySize = size();
    const unsigned long long theirSize = theirs.size();
    // Size outranks content: two elements order before three, whatever they hold. Past this point
    // both cursors have the same number of steps to make.
    if (mySize != theirSize) return mySize < theirSize ? -1 : 1;
    // Walking creates cursors, which changes neither collection.
    data::Sequence mine(const_cast<Collection*>(this)->elements());
    data::Sequence others(const_cast<Collection&>(theirs).elements());
    // The first unequal pair decides: [1, 5] against [1, 7] gives 0 for the first pair and a
    // negative result for the second, which is returned. The Variables are fresh in each round, so
    // no binding carries over to the next pair.
    while (mine.next() && others.next()) {
        data::Variable left;
        data::Variable right;
        mine.current(left);
        others.current(right);
        const int order = details::compareAsElements(left, right);
        if (order != 0) return order;
    }
    return 0;
}

}  // namespace data_adaptor
}  // namespace vela
