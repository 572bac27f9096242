// Exact 96-bit decimal arithmetic: the number engine beneath the library's
// 128-bit decimal value (vela::data::DotNetDecimal).
//
// A Decimal96 is a 96-bit unsigned integer (the magnitude), a sign and a scale
// from 0 to 28; its value is magnitude / 10^scale, negated when the sign is
// set. Zero may carry a sign and a scale, and both are kept through the
// operations as decimal arithmetic usually does (0.00 stays 0.00, -1 * 0 is
// -0). The rules:
// - +, -, *: the exact result when its magnitude fits in 96 bits at a scale of
//   at most 28; otherwise the exact result rounded half to even at the largest
//   scale at which it fits. A sum of operands with opposite signs that is
//   exactly zero is +0.
// - /: the exact quotient at the smallest scale not below
//   max(0, left scale - right scale) when it has at most 28 digits after the
//   point and fits; otherwise the quotient rounded half to even at the largest
//   scale (at most 28) at which it fits.
// - Whenever a result's integer part needs more than 96 bits, the operation
//   fails with DecimalStatus::Overflow.
//
// Nothing here allocates, throws, or depends on the C locale; every operation
// answers a DecimalStatus and writes its result only on success. An operand
// whose scale is above 28 (only bits copied in from elsewhere can hold one) is
// refused with DecimalStatus::Overflow.
#pragma once

#include <cstddef>
#include <cstdint>

#include "vela/platform/Export.h"

namespace vela {
namespace platform {

struct Decimal96 {
    std::uint32_t low;     // bits 0..31 of the magnitude
    std::uint32_t middle;  // bits 32..63
    std::uint32_t high;    // bits 64..95
    std::uint8_t scale;    // 0..28
    bool negative;
};

enum class DecimalStatus {
    Ok,
    Overflow,        // the result, or an operand's scale, is out of range
    DivisionByZero,  // the divisor is zero (whatever the dividend)
    NotANumber       // the text is not a decimal number
};

// The largest scale a value may carry.
constexpr unsigned MaximumDecimalScale = 28;

// Room that formatDecimal() needs, the terminating NUL included: a sign, 29
// digits, a point and a leading "0".
constexpr std::size_t DecimalTextCapacity = 32;

// The text that stands for `status` in error messages: "Out of present
// range.", "Division by zero.", "Type mismatch."; "" for Ok.
VELA_API const char* decimalStatusMessage(DecimalStatus status);

VELA_API DecimalStatus addDecimals(const Decimal96& left, const Decimal96& right, Decimal96& sum);
VELA_API DecimalStatus subtractDecimals(const Decimal96& left, const Decimal96& right, Decimal96& difference);
VELA_API DecimalStatus multiplyDecimals(const Decimal96& left, const Decimal96& right, Decimal96& product);
// Refuses a zero divisor with DivisionByZero.
VELA_API DecimalStatus divideDecimals(const Decimal96& dividend, const Decimal96& divisor, Decimal96& quotient);

// Orders by value whatever the scales and the sign of a zero: `order` becomes
// -1, 0 or 1.
VELA_API DecimalStatus compareDecimals(const Decimal96& left, const Decimal96& right, int& order);

// The binary value rounded half to even to 15 (double) or 7 (float)
// significant digits, and to no more than 28 digits after the point, with
// trailing zeros after the point dropped (0.5 gives scale 1, 1e20 gives
// 100000000000000000000). A result of zero is +0 with scale 0. NaN, the
// infinities and values whose rounded integer part needs more than 96 bits
// give Overflow.
VELA_API DecimalStatus decimalFromDouble(double value, Decimal96& result);
VELA_API DecimalStatus decimalFromFloat(float value, Decimal96& result);

// The binary value nearest to the decimal (ties to even); a negative zero
// gives -0.0.
VELA_API DecimalStatus decimalToDouble(const Decimal96& value, double& result);
VELA_API DecimalStatus decimalToFloat(const Decimal96& value, float& result);

// The value rounded half to even to an integer; Overflow when that integer
// lies outside minimum..maximum.
VELA_API DecimalStatus decimalToSigned(const Decimal96& value, long long minimum, long long maximum,
                                       long long& result);
VELA_API DecimalStatus decimalToUnsigned(const Decimal96& value, unsigned long long maximum,
                                         unsigned long long& result);

// Reads `length` characters of ASCII text: optional white space (space, tab,
// line feed, vertical tab, form feed, carriage return), an optional '+' or
// '-', one or more digits, optionally a '.' and one or more digits, optional
// white space. The scale is the number of digits after the point ("12.50"
// has scale 2); beyond 28 of them, or when the magnitude would not fit in 96
// bits, the value is rounded half to even at the largest scale at which it
// fits. Any other text gives NotANumber; an integer part too large for 96 bits
// gives Overflow.
VELA_API DecimalStatus parseDecimal(const char* text, std::size_t length, Decimal96& result);

// Writes the value into `buffer` (DecimalTextCapacity characters) as '-' when
// negative, the digits of the integer part (at least one) and, when the scale
// is not 0, a '.' followed by exactly scale digits; NUL-terminated. `length`
// receives the number of characters before the NUL.
VELA_API DecimalStatus formatDecimal(const Decimal96& value, char* buffer, std::size_t& length);

}  // namespace platform
}  // namespace vela
