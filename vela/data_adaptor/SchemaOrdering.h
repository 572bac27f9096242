// Small orderings shared by the schema adaptors (attributes, properties,
// classes).
#pragma once

#include <cstring>

#include "vela/data/DataSpecification.h"
#include "vela/data/LogicalType.h"
#include "vela/data_adaptor/Adaptor.h"

namespace vela {
namespace data_adaptor {
namespace detail {

// -1, 0 or 1 as `left` orders before, with or after `right`, byte by byte as
// unsigned; a null text orders as "".
inline int compareNames(const char* left, const char* right) {
    const int order = std::strcmp(left ? left : "", right ? right : "");
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

// Where `other` stands against adaptors of logical type `mine`: -1 when its
// own specification's logical type is greater, 1 when smaller (or it has
// none), 0 when the same.
inline int compareLogicalTypeOf(const Adaptor& other, data::LogicalType::type mine) {
    const data::DataSpecification* theirs = other.specification(true);
    const long long theirType = theirs ? static_cast<long long>(theirs->logicalType()) : 0;
    const long long myType = static_cast<long long>(mine);
    if (theirType > myType) return -1;
    if (theirType < myType) return 1;
    return 0;
}

// Equality of two specification pointers: the same one (both null included),
// or both present and equal.
inline bool sameSpecification(const data::DataSpecification* left, const data::DataSpecification* right) {
    if (left == right) return true;
    if (left == nullptr || right == nullptr) return false;
    return *left == *right;
}

}  // namespace detail
}  // namespace data_adaptor
}  // namespace vela
