// Reads a Variable back from the compact layout of a text archive.
//
// The items are read in the order ArchiveWriter.h writes them, each number
// through the archive's own parsing and each text through the bounded
// reading of ArchiveItems.h. What the Variable receives:
//  - Basic values come back under the standard specification of the native
//    type of their written layout (a signed 16-bit integer as a short, a
//    32-bit float as a float, a character as a char); the null date, time,
//    date-time and interval come back null;
//  - strings become new transient strings of the written encoding;
//  - persistent references and objects are found in the persistent store by
//    their identifiers; a transient object is made anew from its class and
//    given its attribute values (a value written as nothing, such as a
//    reference that could not be kept, leaves the new object's default);
//  - lists, sets and maps are made from their specification records and
//    filled with their elements, each checked by the collection (an element
//    reference written as nothing comes back as a null reference);
//  - attributes and classes are looked up by number.
// A null reference, a reference to a transient object and a reference
// written without its identifier leave the Variable as it was; the codes 0,
// Sequence, Edge, Walk and Property clear it. Any other code is refused.
//
// Everything is read into a Variable of the reader's own and handed to the
// caller's only when the whole value has been read, so a failure leaves the
// caller's Variable as it was.
//
// Internal to the library; reached through Boost's load of a Variable.
#pragma once

#include <boost/archive/text_iarchive.hpp>

#include "vela/schema_provider/Class.h"

namespace vela {
namespace data {

class Variable;

namespace serialization {
namespace detail {

void loadVariable(boost::archive::text_iarchive& archive, Variable& value);

// Loads a class saved through a pointer: an empty handle for the number 0
// or a number that names no class. `number` receives the number read.
Class loadClassItem(boost::archive::text_iarchive& archive, unsigned& number);

}  // namespace detail
}  // namespace serialization
}  // namespace data
}  // namespace vela
