// The decimal value of any numeric Variable.
//
// Code that works on decimals (comparison of a decimal with another number,
// the serializers) needs every Integer and Real value as a DotNetDecimal.
// decimalFor reads the Variable by its own encoding and storage, without the
// logical-type test of the typed reads, and converts exactly: integers keep
// their full value and sign, floats go through the platform's decimal
// conversion, decimals are taken as stored (a null decimal stays null).
#pragma once

#include "vela/platform/Export.h"

namespace vela {
namespace data {

class DotNetDecimal;
class Variable;

// Reports DataError::NullValue when `variable` has no specification, and
// DataError::CannotConvertToDecimal with the logical type's name when the
// value is not an Integer or Real of a known encoding (a Boolean, a string,
// an Integer or Real of encoding Unspecified, ...). A float the decimal
// cannot hold raises the platform's overflow error.
VELA_API DotNetDecimal decimalFor(const Variable& variable);

}  // namespace data
}  // namespace vela
