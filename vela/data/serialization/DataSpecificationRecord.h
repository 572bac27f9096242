// The specification record: the exact, versioned text of a data
// specification.
//
// Collections carry their specification in text archives as a record: the
// logical type code (0 for no specification), encoding, storage and level,
// then the facet's items by logical type (a string's fixed storage size; a
// list's fixed storage size, collection name and element record; a set's
// name and element record; a map's name, key record and value record; a
// sequence's element record; a reference's class number, inverse attribute
// name and identifier record; an object's class number). Reading a record
// makes the specification exactly as it was written, without the checks of
// the builders, with its classes looked up by number.
//
// Records are written only for the logical types that can be read back: the
// Basic ones, String, Reference, Object, List, Set, Map and Sequence; any
// other reports DataError::SpecificationSerializationNotSupported with the
// logical type's name, when written and when read. A String, collection,
// sequence, reference or object specification without facet is written with
// the items of an empty facet, so that a reader, which always reads the
// facet's items for these types, stays in step.
//
// The record can be had on its own, as the items of a text archive without
// header in a string, for stores that keep specifications (an attribute's
// type, say) beside their values.
#pragma once

#include <string>

#include <boost/archive/text_iarchive.hpp>
#include <boost/archive/text_oarchive.hpp>
#include <boost/intrusive_ptr.hpp>

#include "vela/data/DataSpecification.h"
#include "vela/platform/Export.h"

namespace vela {
namespace data {
namespace serialization {

// The record of `specification` (null: the record of no specification,
// "0"). Reports DataError::SpecificationSerializationNotSupported as above,
// DataError::NullClass for a class named lazily that cannot be found, and
// DataError::InvalidArgument for records nested deeper than 100 levels.
VELA_API std::string specificationRecordToString(const DataSpecification* specification);

// The specification that `record` describes; null for the record of no
// specification. Reports what reading a record in an archive reports, and
// raises the archive's stream error for a record that is cut short or has
// anything after it.
VELA_API boost::intrusive_ptr<DataSpecification> specificationRecordFromString(const std::string& record);

namespace detail {

// The record as archive items, for the writer and reader of Variables.
void saveSpecificationRecord(boost::archive::text_oarchive& archive, const DataSpecification* specification);
boost::intrusive_ptr<DataSpecification> loadSpecificationRecord(boost::archive::text_iarchive& archive);

}  // namespace detail
}  // namespace serialization
}  // namespace data
}  // namespace vela
