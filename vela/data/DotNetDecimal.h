// The library's 128-bit decimal number: the value of a Real with encoding
// DotNetDecimal and storage 16.
//
// A DotNetDecimal is a 96-bit integer, a sign and a scale (the power of ten,
// 0 to 28, that divides the integer), plus a reserved word that marks the
// null value. Its 16 bytes are copied as they stand into values and objects,
// so the layout is fixed: reserved word (16 bits), scale (8), sign (8, 0x80
// when negative), high 32 bits, low 32 bits, middle 32 bits of the integer.
//
// Arithmetic, comparison and text follow vela/platform/Decimal96.h: exact
// results while they fit, rounding half to even when they do not, comparison
// by value whatever the scales (1.0 equals 1.00), one text form whatever the
// locale ("-12.50"). A null value orders before every other value and equals
// only null; arithmetic and conversions refuse it.
//
// Failures: a null operand reports DataError::NullValue ("NULL value.");
// numeric failures raise vela::error::Error::overflow with "Out of present
// range." (overflow), "Division by zero." or "Type mismatch." (a text that
// is not a number). Bits copied in from storage with a scale above 28 are out
// of range too: every operation on them raises "Out of present range.".
#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>

#include "vela/platform/Export.h"

namespace vela {
namespace platform {
struct Decimal96;
}

namespace data {

class VELA_API DotNetDecimal {
public:
    // Reserved word 1, all else 0.
    static const DotNetDecimal Null;
    // A present zero (all fields 0).
    static const DotNetDecimal Zero;
    // Low part 1, all else 0.
    static const DotNetDecimal One;
    // 79228162514264337593543950335 (all 96 bits set) and its negative.
    static const DotNetDecimal MaxValue;
    static const DotNetDecimal MinValue;

    // Null.
    constexpr DotNetDecimal() : DotNetDecimal(1, 0, 0, 0, 0, 0) {}
    // Present: the parts as they stand, scale = bits 16..23 of `flags`, sign =
    // bits 24..31. A scale above 28 raises outOfRange(scale, 0, 28, "scale").
    DotNetDecimal(unsigned lo, unsigned mid, unsigned hi, unsigned flags);
    // Present; a scale above 28 raises outOfRange(scale, 0, 28, "scale").
    DotNetDecimal(unsigned lo, unsigned mid, unsigned hi, bool isNegative, unsigned char scale);

    // Present, scale 0, the magnitude in the low 64 bits (the most negative
    // number of each type keeps its true magnitude).
    constexpr DotNetDecimal(signed char value) : DotNetDecimal(fromSigned(value)) {}
    constexpr DotNetDecimal(short value) : DotNetDecimal(fromSigned(value)) {}
    constexpr DotNetDecimal(int value) : DotNetDecimal(fromSigned(value)) {}
    constexpr DotNetDecimal(long value) : DotNetDecimal(fromSigned(value)) {}
    constexpr DotNetDecimal(long long value) : DotNetDecimal(fromSigned(value)) {}
    constexpr DotNetDecimal(unsigned char value) : DotNetDecimal(fromUnsigned(value, false)) {}
    constexpr DotNetDecimal(unsigned short value) : DotNetDecimal(fromUnsigned(value, false)) {}
    constexpr DotNetDecimal(unsigned int value) : DotNetDecimal(fromUnsigned(value, false)) {}
    constexpr DotNetDecimal(unsigned long value) : DotNetDecimal(fromUnsigned(value, false)) {}
    constexpr DotNetDecimal(unsigned long long value) : DotNetDecimal(fromUnsigned(value, false)) {}

    // Present: rounded half to even to 7 (float) or 15 (double) significant
    // digits and at most 28 digits after the point, trailing zeros dropped.
    // NaN, the infinities and magnitudes of 2^96 and more raise "Out of
    // present range.".
    DotNetDecimal(float value);
    DotNetDecimal(double value);

    DotNetDecimal(const DotNetDecimal&) = default;
    DotNetDecimal& operator=(const DotNetDecimal&) = default;

    bool isNull() const { return reserved_ != 0; }
    unsigned low32() const { return low_; }
    unsigned mid32() const { return middle_; }
    unsigned high32() const { return high_; }
    bool isNegative() const { return sign_ != 0; }
    unsigned char scale() const { return scale_; }

    // Rounded half to even; a null value reports NullValue, a value outside
    // the type's range raises "Out of present range.".
    signed char toInt8() const;
    unsigned char toUInt8() const;
    short toInt16() const;
    unsigned short toUInt16() const;
    int toInt32() const;
    unsigned toUInt32() const;
    long long toInt64() const;
    unsigned long long toUInt64() const;
    // The nearest binary value; a null value reports NullValue.
    float toFloat32() const;
    double toFloat64() const;

    // A null operand reports NullValue; an integer part beyond 96 bits raises
    // "Out of present range.", a zero divisor "Division by zero.".
    DotNetDecimal operator+(const DotNetDecimal& other) const;
    DotNetDecimal operator-(const DotNetDecimal& other) const;
    DotNetDecimal operator*(const DotNetDecimal& other) const;
    DotNetDecimal operator/(const DotNetDecimal& other) const;

    // 0 for two nulls, -1 when only this one is null, 1 when only the other
    // is; otherwise -1, 0 or 1 by value.
    int compareTo(const DotNetDecimal& other) const;

    // A null pointer or an empty text gives Null and true. A text with bytes
    // outside ASCII, or one that is not a number or does not fit, gives Null
    // and false. Otherwise `result` is the present value and the answer true.
    static bool tryParse(const char* text, DotNetDecimal& result);
    // A null pointer or an empty text gives Null. Bytes outside ASCII report
    // DataError::CannotConvertToDecimal with "String"; a text that is not a
    // number raises "Type mismatch.", one that does not fit "Out of present
    // range.".
    static DotNetDecimal parse(const char* text);

    // Writes the number that the bits hold ("-12.50"); a null value is not
    // treated apart (Null writes "0").
    void toString(std::ostream& stream) const;
    // The same text into `buffer`, which has room for
    // platform::DecimalTextCapacity characters; answers its length (no
    // terminating NUL is counted).
    std::size_t toText(char* buffer) const;

private:
    constexpr DotNetDecimal(std::uint16_t reserved, std::uint8_t scale, std::uint8_t sign, std::uint32_t high,
                            std::uint32_t low, std::uint32_t middle)
        : reserved_(reserved), scale_(scale), sign_(sign), high_(high), low_(low), middle_(middle) {}

    static constexpr DotNetDecimal fromUnsigned(unsigned long long magnitude, bool negative) {
        return DotNetDecimal(0, 0, negative ? NegativeSign : 0, 0, static_cast<std::uint32_t>(magnitude),
                             static_cast<std::uint32_t>(magnitude >> 32));
    }
    static constexpr DotNetDecimal fromSigned(long long value) {
        // The magnitude is taken in unsigned arithmetic, so the most negative
        // number needs no special case.
        return value < 0 ? fromUnsigned(0ULL - static_cast<unsigned long long>(value), true)
                         : fromUnsigned(static_cast<unsigned long long>(value), false);
    }

    static DotNetDecimal fromPlatform(const platform::Decimal96& value);
    platform::Decimal96 toPlatform() const;
    void requirePresent() const;

    static constexpr std::uint8_t NegativeSign = 0x80;

    std::uint16_t reserved_;
    std::uint8_t scale_;
    std::uint8_t sign_;
    std::uint32_t high_;
    std::uint32_t low_;
    std::uint32_t middle_;
};

VELA_API bool operator==(const DotNetDecimal& left, const DotNetDecimal& right);
VELA_API bool operator!=(const DotNetDecimal& left, const DotNetDecimal& right);
VELA_API bool operator<(const DotNetDecimal& left, const DotNetDecimal& right);
VELA_API bool operator<=(const DotNetDecimal& left, const DotNetDecimal& right);
VELA_API bool operator>(const DotNetDecimal& left, const DotNetDecimal& right);
VELA_API bool operator>=(const DotNetDecimal& left, const DotNetDecimal& right);

// Calls value.toString(stream).
VELA_API std::ostream& operator<<(std::ostream& stream, const DotNetDecimal& value);

}  // namespace data
}  // namespace vela
