// Makes the in-memory list, set and map adaptors of the transient store.
//
// The transient store's createAdaptor() hands every List, Set and Map
// specification to createTransientCollection(), which picks the container
// that suits the specification's element (and, for maps, key) kind: Basic
// elements are kept as raw values, every other kind as counted adaptors.
// Keeping the choice here lets the store stay ignorant of the collection
// classes and their pairings.
#pragma once

#include "vela/platform/Export.h"

namespace vela {
namespace data {
class DataSpecification;
}
namespace data_adaptor {
class Adaptor;
}

namespace data_store {
namespace transient {
namespace details {

// A new, empty transient list, set or map of `spec`, without a reference for
// the caller (the caller takes the first one). `spec` must be exactly a
// List, Set or Map specification: a null `spec` reports
// DataError::NullDataSpecification, another logical type
// DataError::WrongLogicalType with that type's name and "Collection". A
// collection whose specification names no element (or key) specification is
// made, and reports DataError::MissingElementSpecification
// (MissingKeySpecification) when a value is put into it.
VELA_API data_adaptor::Adaptor* createTransientCollection(data::DataSpecification* spec);

}  // namespace details
}  // namespace transient
}  // namespace data_store
}  // namespace vela
