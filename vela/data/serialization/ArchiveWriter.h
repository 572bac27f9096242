// Writes a Variable into a text archive, item by item and per logical type.
//
// The compact layout (ArchiveSettings::compact()) starts with the logical
// type code as an int and is the one that reads back (ArchiveReader.h):
//  - Boolean: the flag; Character: the code unit as a short;
//  - Integer: encoding, storage, the value's 64 bits as a long long;
//  - Real: encoding, storage, then a .NET decimal as reserved word, scale,
//    sign, high 32 bits and low 64 bits, any other real as a double;
//  - String: encoding and the text in UTF-8 ("<<NULL>>" for a null string);
//  - Date, Time, Interval: the host value without its low bits; Time adds
//    its kind; DateTime and DateTimeOffset: kind and ticks, DateTimeOffset
//    then its offset in minutes (so that it reads back as the same instant);
//  - Guid: its sixteen bytes;
//  - Reference: whether it is null, whether its object is transient, and a
//    persistent object's identifier unless identifiers are omitted;
//  - Object: whether it is transient; a persistent object's identifier, or
//    else its class and every attribute value that is not a Property;
//  - List, Set, Map: the specification record (DataSpecificationRecord.h), the
//    count and the elements (a map's key and value per entry);
//  - Attribute: declaring class number and attribute number; Class: the
//    class through a pointer;
//  - Sequence, Edge, Walk, Property: the code alone. An empty Variable, and
//    one of a type code that names no single logical type (a category), is
//    the code 0; both read back as a cleared Variable.
// The brief and pretty layouts write no type code and are meant for people;
// brief writes objects and collections as "{...}", pretty spreads them over
// lines. Null dates, times and intervals, which have no fields to show,
// appear there as "<<NULL>>".
//
// Internal to the library; reached through Boost's save of a Variable.
#pragma once

#include <boost/archive/text_oarchive.hpp>

#include "vela/schema_provider/Class.h"

namespace vela {
namespace data {

class Variable;

namespace serialization {
namespace detail {

void saveVariable(boost::archive::text_oarchive& archive, const Variable& value);

// Saves `objectClass` through a pointer to a handle that stays alive until
// the archive closes.
void saveClassItem(boost::archive::text_oarchive& archive, const Class& objectClass);

}  // namespace detail
}  // namespace serialization
}  // namespace data
}  // namespace vela
