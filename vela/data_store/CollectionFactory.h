// Creating lists, sets and maps.
//
// Client code makes its collections with these functions; each answers a
// handle on a new, empty collection of the transient store, of exactly the
// specification given (which the collection keeps alive):
//
//     auto integers = DataSpecificationBuilder<16384>()
//                         .setElementSpecification(SpecificationForBase<int>::get())
//                         .build(DataSpecificationLevel::Access);
//     List numbers = createList(integers);
//
// None of them tells the object listeners.
#pragma once

#include <boost/intrusive_ptr.hpp>

#include "vela/data/accessors/List.h"
#include "vela/data/accessors/Map.h"
#include "vela/data/accessors/Set.h"
#include "vela/platform/Export.h"

namespace vela {
namespace data {

class DataSpecification;

// A new transient list of `spec`, which must be of logical type exactly List:
// a null `spec` reports DataError::NullDataSpecification, another type
// DataError::WrongLogicalType with that type's name and "List". A non-zero
// fixed storage size of the list's facet limits the list to that many
// elements.
VELA_API List createList(const boost::intrusive_ptr<DataSpecification>& spec);

// The same for a set: exactly Set, else DataError::WrongLogicalType with the
// type's name and "Set".
VELA_API Set createSet(const boost::intrusive_ptr<DataSpecification>& spec);

// The same for a map: exactly Map, else DataError::WrongLogicalType with the
// type's name and "Map".
VELA_API Map createMap(const boost::intrusive_ptr<DataSpecification>& spec);

}  // namespace data
}  // namespace vela
