// The encoding in which the store file keeps a list, set, map or embedded
// object attribute: one BLOB per attribute value, read and written whole.
//
// A value is its items in order, numbers in the machine's byte order:
//  - a Basic value: its 16 bytes of storage, exactly;
//  - a string: a byte 0 (null) or 1, then the number of bytes (8 bytes) and
//    the code units;
//  - a reference: a byte 0 (null) or 1, then the target's kaid (8 bytes);
//  - a list or set: the number of elements (8 bytes), then each element;
//  - a map: the number of entries (8 bytes), then each key and its value;
//  - an embedded object: the number of attributes (4 bytes), then each
//    attribute's value in attribute order.
// What the element types are comes from the attribute's specification, not
// from the blob. The elements of lists, sets and maps may be Basic values
// and strings; an embedded object's attributes may be anything here but a
// nested collection of collections. isEncodable says whether a value type
// fits, so that the table layout refuses the others before anything is
// written.
#pragma once

#include <string>

#include "vela/data/DataSpecification.h"
#include "vela/data/Variable.h"

namespace vela {
namespace persistent_data_store {

class PersistentDataStore;

bool isEncodable(const data::DataSpecification* specification);

// The blob of `value`, a Variable bound to an attribute value.
std::string encodeValue(const data::Variable& value);

// Replaces the contents of `target` (bound to an attribute value) with the
// blob's. A blob that does not read reports DataError::InvalidArgument.
void decodeValue(const std::string& blob, data::Variable& target, const PersistentDataStore* store);

}  // namespace persistent_data_store
}  // namespace vela
