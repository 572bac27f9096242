// The pieces of text that JSON and NQ write alike: the decimal's digits, the
// identifier texts of references and objects, and what a class tells about
// itself. Internal to the library.
#pragma once

#include <cstddef>
#include <string>

#include "vela/platform/Export.h"

namespace vela {
namespace data {

class Class;
class DotNetDecimal;
class Object;
class Reference;

namespace serialization {
namespace detail {

// Room for the text of any decimal.
constexpr std::size_t DecimalTextRoom = 48;

// The decimal's digits into `buffer` (DecimalTextRoom characters); 0 for a
// null decimal, which has no text.
std::size_t decimalText(const DotNetDecimal& value, char* buffer);

// The text that the reference's data store writes for it. An empty handle
// reports DataError::NullAdaptor with "Reference". False, and no text, for
// a null reference (one that designates nothing).
bool referenceText(const Reference& reference, std::string& text);

// Whether an object of `objectClass` is written with its identifier: a
// referenceable class whose provider and whose object both belong to stores
// that are not transient.
bool writesIdentifier(const Object& object, const Class& objectClass);
std::string objectIdentifierText(const Object& object);

// The object's class, resolved; an object without class reports
// DataError::NullAdaptor with "Class".
Class classOf(const Object& object);

// "Unactivated", "Activated", "Deleted", or null for any other status.
const char* statusText(const Class& theClass);

// The superclass name to write, or null: none for a class without one, and
// none for a referenceable class whose superclass is the root "kaObj".
const char* superclassToWrite(const Class& theClass);

}  // namespace detail
}  // namespace serialization
}  // namespace data
}  // namespace vela
