// Small pieces shared by the transient lists, sets and maps.
//
// Internal to the library.
#pragma once

#include "vela/data/LogicalType.h"

namespace vela {
namespace data {
class DataSpecification;
}

namespace data_store {
namespace transient {
namespace details {

// Whether `spec` is of a Basic type: one or more Basic bits and no other.
// False for null.
bool isBasicSpecification(const data::DataSpecification* spec);

// The element specification (a map's value specification) of `spec` when it
// is exactly of logical type `type` and has a facet; null otherwise.
data::DataSpecification* elementSpecificationOf(const data::DataSpecification* spec, data::LogicalType::type type);

// The key specification of `spec` when it is exactly a Map with a facet.
data::DataSpecification* keySpecificationOf(const data::DataSpecification* spec);

// A count or an index as the error messages take it: a 32-bit number, the
// largest one for anything beyond it.
int reportedNumber(unsigned long long number);

// `element` itself; null reports DataError::MissingElementSpecification
// with the name of the collection's logical type (`type`), and a Basic
// specification that is not of Access level (it fixes no layout to store
// values in) DataError::ElementSpecNotAccessLevel.
data::DataSpecification* requireElementSpecification(data::DataSpecification* element,
                                                     data::LogicalType::type type);

// The same for a map's key specification (DataError::MissingKeySpecification).
data::DataSpecification* requireKeySpecification(data::DataSpecification* key);

}  // namespace details
}  // namespace transient
}  // namespace data_store
}  // namespace vela
