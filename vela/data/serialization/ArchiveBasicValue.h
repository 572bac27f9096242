// A Basic value on its own as the items of the compact archive layout.
//
// The items that a Boolean, Character, Integer, Real, date or time value,
// or a Guid, takes in a text archive (its type code first), kept as a short
// string: "4 1 4 7" is a signed 32-bit 7. Stores that keep values beside
// their specification records (DataSpecificationRecord.h) use it to keep a
// value exactly, whatever its type, and to read it back.
#pragma once

#include <string>

#include "vela/data/Variable.h"
#include "vela/platform/Export.h"

namespace vela {
namespace data {
namespace serialization {

// The items of `value`, a Basic value. A Variable that is empty or not of a
// Basic type reports DataError::IncompatibleValue; the errors of the typed
// reads pass on.
VELA_API std::string basicValueToItems(const Variable& value);

// The value that `items` describe, in a free Variable under the standard
// specification of its native type. Items of anything but a Basic value
// report DataError::IncompatibleValue; items that are cut short, have
// anything after them or are out of their range raise or report as the
// archive reader does.
VELA_API Variable basicValueFromItems(const std::string& items);

}  // namespace serialization
}  // namespace data
}  // namespace vela
