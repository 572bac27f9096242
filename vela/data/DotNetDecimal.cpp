/*
 * Implements a 16-byte decimal as a thin layer over the platform's Decimal96 routines. Arithmetic
 * and numeric conversions first reject null, then translate the fields with toPlatform, call the
 * routine, pass its status to check and, for a decimal result, come back through fromPlatform. The
 * null mark exists only on this side, so null has to be dealt with before the translation.
 * Comparison gives null a place in the order instead of rejecting it, and parsing maps empty text
 * to it.
 */
#include "vela/data/DotNetDecimal.h"

#include <cstring>
#include <ostream>
#include <type_traits>

#include "vela/data/DataError.h"
#include "vela/platform/Decimal96.h"
#include "vela/platform/Error.h"

namespace vela {
namespace data {

// Values are copied into and out of storage as raw bytes.
static_assert(sizeof(DotNetDecimal) == 16, "DotNetDecimal must keep its 16-byte storage layout");
static_assert(std::is_trivially_copyable<DotNetDecimal>::value, "DotNetDecimal is copied as raw bytes");
// Together with the size check this guards the stored form: reordering or adding fields would
// change the meaning of bytes already laid out this way.
static_assert(std::is_standard_layout<DotNetDecimal>::value, "DotNetDecimal fields are laid out in order");

// Constant data: the constructors are constexpr, so these are initialised
// before any start-up code runs and may be used from other units' static
// constructors.
const DotNetDecimal DotNetDecimal::Null(1, 0, 0, 0, 0, 0);
// The arguments are the null mark, scale, sign, then the high, low and middle words. Zero differs
// from Null only in the first.
const DotNetDecimal DotNetDecimal::Zero(0, 0, 0, 0, 0, 0);
const DotNetDecimal DotNetDecimal::One(0, 0, 0, 0, 1, 0);
// All 96 bits set with scale 0, which is 79228162514264337593543950335; MinValue is the same
// magnitude with the sign set.
const DotNetDecimal DotNetDecimal::MaxValue(0, 0, 0, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu);
const DotNetDecimal DotNetDecimal::MinValue(0, 0, NegativeSign, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu);

namespace {

[[noreturn]] void raise(platform::DecimalStatus status) {
    vela::error::Error::overflow(platform::decimalStatusMessage(status), nullptr);
}

// Every status but Ok becomes an overflow error, whichever routine it came from, and only the
// message tells the causes apart. The output of a platform call is used only after this has
// passed.
void check(platform::DecimalStatus status) {
    if (status != platform::DecimalStatus::Ok) raise(status);
}

// Tests the scale while it is still an unsigned int, before it is narrowed to a byte.
unsigned char checkedScale(unsigned scale) {
    if (scale > platform::MaximumDecimalScale)
        vela::error::Error::outOfRange(static_cast<long long>(scale), 0LL,
                                       static_cast<long long>(platform::MaximumDecimalScale), "scale");
    return static_cast<unsigned char>(scale);
}

// The text is read as 8-bit ASCII: a byte above 0x7F has no meaning in it.
bool isAscii(const char* text, std::size_t length) {
    for (std::size_t i = 0; i < length; ++i) {
        // Plain char may be signed, and a byte such as 0xC3 would then be negative and slip under
        // the limit without the cast.
        if (static_cast<unsigned char>(text[i]) > 0x7F) return false;
    }
    return true;
}

// The target type's limits go into the platform call, so an out-of-range value fails there and the
// narrowing casts in the callers lose nothing.
long long toSigned(const platform::Decimal96& bits, long long minimum, long long maximum) {
    long long result = 0;
    check(platform::decimalToSigned(bits, minimum, maximum, result));
    return result;
}

unsigned long long toUnsigned(const platform::Decimal96& bits, unsigned long long maximum) {
    unsigned long long result = 0;
    check(platform::decimalToUnsigned(bits, maximum, result));
    return result;
}

}  // namespace

// Bits 16 to 23 of `flags` are the scale and the top byte is the sign; the low 16 bits are
// ignored. With lo 12345 and flags 0x80020000 the scale is 2 and the sign byte 0x80, so the value
// is -123.45. Mind the word order: the constructor called here takes hi, lo, mid.
DotNetDecimal::DotNetDecimal(unsigned lo, unsigned mid, unsigned hi, unsigned flags)
    : DotNetDecimal(0, checkedScale((flags >> 16) & 0xFFu), static_cast<std::uint8_t>(flags >> 24), hi, lo, mid) {}

DotNetDecimal::DotNetDecimal(unsigned lo, unsigned mid, unsigned hi, bool isNegative, unsigned char scale)
    : DotNetDecimal(0, checkedScale(scale), isNegative ? NegativeSign : 0, hi, lo, mid) {}

// Delegates to the default constructor so that the fields are set before the conversion result is
// assigned over them.
DotNetDecimal::DotNetDecimal(float value) : DotNetDecimal() {
    platform::Decimal96 bits;
    check(platform::decimalFromFloat(value, bits));
    *this = fromPlatform(bits);
}

DotNetDecimal::DotNetDecimal(double value) : DotNetDecimal() {
    platform::Decimal96 bits;
    check(platform::decimalFromDouble(value, bits));
    *this = fromPlatform(bits);
}

// The first argument is the null mark, so whatever comes back from the platform is a present
// value.
DotNetDecimal DotNetDecimal::fromPlatform(const platform::Decimal96& value) {
    return DotNetDecimal(0, value.scale, value.negative ? NegativeSign : 0, value.high, value.low, value.middle);
}

// Decimal96 has no room for the null mark: Null comes out with the same bits as Zero, so a caller
// to whom the difference matters must test for null first. Any non-zero sign byte counts as
// negative.
platform::Decimal96 DotNetDecimal::toPlatform() const {
    platform::Decimal96 value;
    value.low = low_;
    value.middle = middle_;
    value.high = high_;
    value.scale = scale_;
    value.negative = sign_ != 0;
    return value;
}

void DotNetDecimal::requirePresent() const {
    if (isNull()) report(DataError::NullValue);
}

signed char DotNetDecimal::toInt8() const {
    requirePresent();
    // The bounds are those of the result type, inclusive at both ends; 128 fails here and -128
    // does not.
    return static_cast<signed char>(toSigned(toPlatform(), -128, 127));
}

unsigned char DotNetDecimal::toUInt8() const {
    requirePresent();
    return static_cast<unsigned char>(toUnsigned(toPlatform(), 0xFFu));
}

short DotNetDecimal::toInt16() const {
    requirePresent();
    return static_cast<short>(toSigned(toPlatform(), -32768, 32767));
}

unsigned short DotNetDecimal::toUInt16() const {
    requirePresent();
    return static_cast<unsigned short>(toUnsigned(toPlatform(), 0xFFFFu));
}

int DotNetDecimal::toInt32() const {
    requirePresent();
    return static_cast<int>(toSigned(toPlatform(), -2147483647LL - 1, 2147483647LL));
}

unsigned DotNetDecimal::toUInt32() const {
    requirePresent();
    return static_cast<unsigned>(toUnsigned(toPlatform(), 0xFFFFFFFFu));
}

long long DotNetDecimal::toInt64() const {
    requirePresent();
    // The minimum is written as a subtraction because 9223372036854775808 does not fit a long long
    // literal.
    return toSigned(toPlatform(), -9223372036854775807LL - 1, 9223372036854775807LL);
}

unsigned long long DotNetDecimal::toUInt64() const {
    requirePresent();
    return toUnsigned(toPlatform(), 0xFFFFFFFFFFFFFFFFull);
}

float DotNetDecimal::toFloat32() const {
    requirePresent();
    float result = 0;
    check(platform::decimalToFloat(toPlatform(), result));
    return result;
}

double DotNetDecimal::toFloat64() const {
    requirePresent();
    double result = 0;
    check(platform::decimalToDouble(toPlatform(), result));
    return result;
}

DotNetDecimal DotNetDecimal::operator+(const DotNetDecimal& other) const {
    // Both operands are checked before either is translated, since a null would otherwise take
    // part as zero. The other three operators follow the same steps.
    requirePresent();
    other.requirePresent();
    platform::Decimal96 result;
    check(platform::addDecimals(toPlatform(), other.toPlatform(), result));
    return fromPlatform(result);
}

DotNetDecimal DotNetDecimal::operator-(const DotNetDecimal& other) const {
    requirePresent();
    other.requirePresent();
    platform::Decimal96 result;
    check(platform::subtractDecimals(toPlatform(), other.toPlatform(), result));
    return fromPlatform(result);
}

DotNetDecimal DotNetDecimal::operator*(const DotNetDecimal& other) const {
    requirePresent();
    other.requirePresent();
    platform::Decimal96 result;
    check(platform::multiplyDecimals(toPlatform(), other.toPlatform(), result));
    return fromPlatform(result);
}

DotNetDecimal DotNetDecimal::operator/(const DotNetDecimal& other) const {
    requirePresent();
    other.requirePresent();
    platform::Decimal96 result;
    check(platform::divideDecimals(toPlatform(), other.toPlatform(), result));
    return fromPlatform(result);
}

int DotNetDecimal::compareTo(const DotNetDecimal& other) const {
    // Two nulls are equal and a null orders before any number, so Null against Zero gives -1. This
    // has to be settled before the platform compares, because there the two would be the same
    // value.
    if (isNull() || other.isNull()) return isNull() == other.isNull() ? 0 : (isNull() ? -1 : 1);
    int order = 0;
    check(platform::compareDecimals(toPlatform(), other.toPlatform(), order));
    return order;
}

bool DotNetDecimal::tryParse(const char* text, DotNetDecimal& result) {
    if (text == nullptr || *text == '\0') {
        // Empty or missing text is a successful parse of null. A failure below also stores Null,
        // so only the return value tells the two apart.
        result = Null;
        return true;
    }
    const std::size_t length = std::strlen(text);
    platform::Decimal96 bits;
    // The ASCII test runs first, so the platform parser is not called on text with bytes above
    // 0x7F.
    if (!isAscii(text, length) || platform::parseDecimal(text, length, bits) != platform::DecimalStatus::Ok) {
        result = Null;
        return false;
    }
    result = fromPlatform(bits);
    return true;
}

DotNetDecimal DotNetDecimal::parse(const char* text) {
    if (text == nullptr || *text == '\0') return Null;
    const std::size_t length = std::strlen(text);
    // Unlike tryParse, failures are raised, and in two ways: a non-ASCII byte is reported as a
    // conversion error, while ASCII text that the platform rejects goes through check and becomes
    // an overflow error.
    if (!isAscii(text, length)) report(DataError::CannotConvertToDecimal, "String");
    platform::Decimal96 bits;
    check(platform::parseDecimal(text, length, bits));
    return fromPlatform(bits);
}

void DotNetDecimal::toString(std::ostream& stream) const {
    char text[platform::DecimalTextCapacity];
    const std::size_t length = toText(text);
    // Written by length as unformatted output, so a width or fill set on the stream has no effect.
    stream.write(text, static_cast<std::streamsize>(length));
}

// The caller's buffer must be large enough for the platform formatter; toString uses
// DecimalTextCapacity characters.
std::size_t DotNetDecimal::toText(char* buffer) const {
    std::size_t length = 0;
    check(platform::formatDecimal(toPlatform(), buffer, length));
    return length;
}

// All six operators rest on compareTo, so they share its null rule: Null == Null is true and Null
// < Zero is true.
bool operator==(const DotNetDecimal& left, const DotNetDecimal& right) { return left.compareTo(right) == 0; }
bool operator!=(const DotNetDecimal& left, const DotNetDecimal& right) { return left.compareTo(right) != 0; }
bool operator<(const DotNetDecimal& left, const DotNetDecimal& right) { return left.compareTo(right) < 0; }
bool operator<=(const DotNetDecimal& left, const DotNetDecimal& right) { return left.compareTo(right) <= 0; }
bool operator>(const DotNetDecimal& left, const DotNetDecimal& right) { return left.compareTo(right) > 0; }
bool operator>=(const DotNetDecimal& left, const DotNetDecimal& right) { return left.compareTo(right) >= 0; }

std::ostream& operator<<(std::ostream& stream, const DotNetDecimal& value) {
    value.toString(stream);
    return stream;
}

}  // namespace data
}  // namespace vela
