// Conversions between Decimal96 and the binary floating-point and integer
// types.
//
// Both directions work on the exact binary value (a double is m * 2^k), so
// every result is correctly rounded without going through text, and the C
// locale never matters.
#include "vela/platform/Decimal96.h"

#include <cmath>

#include "vela/platform/detail/DecimalMagnitude.h"

namespace vela {
namespace platform {

using detail::UInt128;
using detail::UInt192;

namespace {

// 5^k for k up to 27 (the powers of five that fit in 64 bits).
constexpr std::uint64_t powerOfFive(unsigned k) {
    std::uint64_t power = 1;
    for (unsigned i = 0; i < k; ++i) power *= 5;
    return power;
}

// A positive binary value m * 2^exponent scaled by 10^scale and cut to an
// integer, with what the cut left: enough to round half to even.
struct ScaledValue {
    UInt128 truncated;
    int fraction;  // the discarded part against one half: -1 below (or nothing), 0 equal, 1 above
};

ScaledValue rounded(UInt128 numerator, UInt128 denominator) {
    const UInt128 remainder = numerator % denominator;
    ScaledValue result{numerator / denominator, -1};
    if (remainder != 0) {
        const UInt128 twice = remainder * 2;  // the remainder is below 2^127 in every use
        result.fraction = twice == denominator ? 0 : (twice < denominator ? -1 : 1);
    }
    return result;
}

// m < 2^53, the value m * 2^exponent below 10^30, -28 <= scale <= 28 chosen
// so that the scaled value stays below 10^17.
ScaledValue scaleBinary(std::uint64_t mantissa, int exponent, int scale) {
    if (scale >= 0) {
        // m * 10^s * 2^e = (m * 5^s) * 2^(s + e); m * 5^28 is below 2^119.
        UInt128 scaled = UInt128(mantissa);
        for (int i = 0; i < scale; ++i) scaled *= 5;
        const int shift = scale + exponent;
        if (shift >= 0) return ScaledValue{scaled << shift, -1};
        const int dropped = -shift;
        if (dropped >= 120) return ScaledValue{0, -1};  // below 2^-1 of the last unit
        return rounded(scaled, UInt128(1) << dropped);
    }
    // Large values: m * 2^e / 10^-s with e >= 0, or a small division when e < 0.
    const UInt128 tenPower = detail::powerOfTen(unsigned(-scale));
    if (exponent >= 0) return rounded(UInt128(mantissa) << exponent, tenPower);
    return rounded(UInt128(mantissa), tenPower << -exponent);
}

UInt128 roundHalfEven(const ScaledValue& value) {
    const bool up = value.fraction == 1 || (value.fraction == 0 && (value.truncated & 1) != 0);
    return value.truncated + (up ? 1 : 0);
}

DecimalStatus fromBinary(double value, unsigned significantDigits, Decimal96& result) {
    if (!std::isfinite(value)) return DecimalStatus::Overflow;
    const double absolute = std::fabs(value);
    if (absolute == 0) {
        result = detail::makeDecimal(0, 0, false);
        return DecimalStatus::Ok;
    }
    if (absolute >= 1e30) return DecimalStatus::Overflow;

    int binaryExponent;
    const double fraction = std::frexp(absolute, &binaryExponent);
    const std::uint64_t mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 53));
    const int exponent = binaryExponent - 53;

    // The decimal exponent of the leading digit, from a first guess that may
    // be one off near a power of ten; the cut scaled value decides exactly.
    const UInt128 lowest = detail::PowersOfTen64[significantDigits - 1];
    const UInt128 beyond = detail::PowersOfTen64[significantDigits];
    int leading = static_cast<int>(std::floor(std::log10(absolute)));
    ScaledValue scaled{0, -1};
    int scale = 0;
    for (int attempt = 0; attempt < 4; ++attempt) {
        scale = int(significantDigits) - 1 - leading;
        if (scale > int(MaximumDecimalScale)) scale = int(MaximumDecimalScale);
        scaled = scaleBinary(mantissa, exponent, scale);
        if (scaled.truncated >= beyond) {
            ++leading;
        } else if (scaled.truncated < lowest && scale < int(MaximumDecimalScale)) {
            --leading;
        } else {
            break;
        }
    }
    UInt128 magnitude = roundHalfEven(scaled);
    if (magnitude == 0) {
        result = detail::makeDecimal(0, 0, false);
        return DecimalStatus::Ok;
    }
    while (scale > 0 && magnitude % 10 == 0) {
        magnitude /= 10;
        --scale;
    }
    if (scale < 0) {
        // At most 15 digits times 10^14: no wrap in 128 bits.
        magnitude *= detail::powerOfTen(unsigned(-scale));
        scale = 0;
        if (magnitude > detail::MaximumMagnitude) return DecimalStatus::Overflow;
    }
    result = detail::makeDecimal(magnitude, unsigned(scale), value < 0);
    return DecimalStatus::Ok;
}

// A positive decimal magnitude / 10^scale as significand * 2^exponent with a
// 64-bit significand whose top bit is set; bit 0 also records whether any
// lower bits were lost, so that one conversion of the significand to a
// narrower binary type rounds correctly.
void binaryApproximation(UInt128 magnitude, unsigned scale, std::uint64_t& significand, int& exponent) {
    // magnitude / (5^s * 2^s): dividing by 5^s in two steps keeps each divisor
    // within 64 bits (5^28 is not).
    const unsigned firstFives = scale / 2, secondFives = scale - firstFives;
    const std::uint64_t firstDivisor = powerOfFive(firstFives), secondDivisor = powerOfFive(secondFives);
    const unsigned fiveBits = detail::bitLength(UInt128(firstDivisor) * secondDivisor);
    // Scale so that the quotient lies in [2^63, 2^65).
    const int shift = 64 + int(fiveBits) - int(detail::bitLength(magnitude));
    bool sticky = false;
    UInt192 numerator;
    if (shift >= 0) {
        // Below 2^(64 + 66): a shift of the three words.
        UInt192 wide = detail::toUInt192(magnitude);
        int remaining = shift;
        while (remaining > 0) {
            const int step = remaining < 63 ? remaining : 63;
            wide.word[2] = (wide.word[2] << step) | (wide.word[1] >> (64 - step));
            wide.word[1] = (wide.word[1] << step) | (wide.word[0] >> (64 - step));
            wide.word[0] <<= step;
            remaining -= step;
        }
        numerator = wide;
    } else {
        sticky = (magnitude & ((UInt128(1) << -shift) - 1)) != 0;
        numerator = detail::toUInt192(magnitude >> -shift);
    }
    if (detail::divideByWord(numerator, firstDivisor) != 0) sticky = true;
    if (detail::divideByWord(numerator, secondDivisor) != 0) sticky = true;
    UInt128 quotient = detail::low128(numerator);
    exponent = -shift - int(scale);
    if ((quotient >> 64) != 0) {
        if (quotient & 1) sticky = true;
        quotient >>= 1;
        ++exponent;
    }
    significand = static_cast<std::uint64_t>(quotient) | (sticky ? 1 : 0);
}

// The value rounded half to even to an integer: its magnitude.
UInt128 roundedInteger(const Decimal96& value) {
    const UInt128 magnitude = detail::magnitudeOf(value);
    if (value.scale == 0) return magnitude;
    const ScaledValue scaled = rounded(magnitude, detail::powerOfTen(value.scale));
    return roundHalfEven(scaled);
}

}  // namespace

DecimalStatus decimalFromDouble(double value, Decimal96& result) { return fromBinary(value, 15, result); }

DecimalStatus decimalFromFloat(float value, Decimal96& result) { return fromBinary(value, 7, result); }

DecimalStatus decimalToDouble(const Decimal96& value, double& result) {
    if (!detail::hasValidScale(value)) return DecimalStatus::Overflow;
    const UInt128 magnitude = detail::magnitudeOf(value);
    if (magnitude == 0) {
        result = value.negative ? -0.0 : 0.0;
        return DecimalStatus::Ok;
    }
    std::uint64_t significand;
    int exponent;
    binaryApproximation(magnitude, value.scale, significand, exponent);
    // The 64-bit significand rounds once to 53 bits; scaling by a power of
    // two is then exact (the values lie between 2^-94 and 2^96).
    const double absolute = std::ldexp(static_cast<double>(significand), exponent);
    result = value.negative ? -absolute : absolute;
    return DecimalStatus::Ok;
}

DecimalStatus decimalToFloat(const Decimal96& value, float& result) {
    if (!detail::hasValidScale(value)) return DecimalStatus::Overflow;
    const UInt128 magnitude = detail::magnitudeOf(value);
    if (magnitude == 0) {
        result = value.negative ? -0.0f : 0.0f;
        return DecimalStatus::Ok;
    }
    std::uint64_t significand;
    int exponent;
    binaryApproximation(magnitude, value.scale, significand, exponent);
    // Rounding straight from 64 bits to 24 avoids the double rounding of
    // going through double.
    const float absolute = std::ldexp(static_cast<float>(significand), exponent);
    result = value.negative ? -absolute : absolute;
    return DecimalStatus::Ok;
}

DecimalStatus decimalToSigned(const Decimal96& value, long long minimum, long long maximum, long long& result) {
    if (!detail::hasValidScale(value)) return DecimalStatus::Overflow;
    const UInt128 magnitude = roundedInteger(value);
    if (value.negative && magnitude != 0) {
        // -minimum computed without overflowing long long.
        const UInt128 limit = minimum < 0 ? UInt128(0ULL - static_cast<unsigned long long>(minimum)) : 0;
        if (magnitude > limit) return DecimalStatus::Overflow;
        result = static_cast<long long>(0ULL - static_cast<unsigned long long>(magnitude));
        return DecimalStatus::Ok;
    }
    if (maximum < 0 || magnitude > UInt128(static_cast<unsigned long long>(maximum))) return DecimalStatus::Overflow;
    if (static_cast<long long>(magnitude) < minimum) return DecimalStatus::Overflow;
    result = static_cast<long long>(magnitude);
    return DecimalStatus::Ok;
}

DecimalStatus decimalToUnsigned(const Decimal96& value, unsigned long long maximum, unsigned long long& result) {
    if (!detail::hasValidScale(value)) return DecimalStatus::Overflow;
    const UInt128 magnitude = roundedInteger(value);
    if (value.negative && magnitude != 0) return DecimalStatus::Overflow;
    if (magnitude > maximum) return DecimalStatus::Overflow;
    result = static_cast<unsigned long long>(magnitude);
    return DecimalStatus::Ok;
}

}  // namespace platform
}  // namespace vela
