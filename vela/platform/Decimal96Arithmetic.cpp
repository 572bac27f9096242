// Sum, difference, product, quotient and order of two Decimal96 values.
//
// The common cases (equal or close scales, magnitudes below 2^64) stay in
// 128-bit integers; only alignments by more than 9 digits and full 96-bit
// products go through UInt192.
#include "vela/platform/Decimal96.h"

#include "vela/platform/detail/DecimalMagnitude.h"

namespace vela {
namespace platform {

using detail::UInt128;
using detail::UInt192;

namespace {

// Digits by which a magnitude below 2^96 can be scaled up in 128 bits with
// room left for a sum of two of them.
constexpr unsigned NarrowAlignment = 9;

// left + (rightNegative ? -|right| : |right|), at the larger of the scales.
DecimalStatus addSigned(const Decimal96& left, const Decimal96& right, bool rightNegative, Decimal96& result) {
    if (!detail::hasValidScale(left) || !detail::hasValidScale(right)) return DecimalStatus::Overflow;
    UInt128 leftMagnitude = detail::magnitudeOf(left);
    UInt128 rightMagnitude = detail::magnitudeOf(right);
    const unsigned scale = left.scale > right.scale ? left.scale : right.scale;
    const unsigned leftShift = scale - left.scale;
    const unsigned rightShift = scale - right.scale;
    const bool sameSign = left.negative == rightNegative;

    if (leftShift <= NarrowAlignment && rightShift <= NarrowAlignment) {
        leftMagnitude *= detail::PowersOfTen64[leftShift];
        rightMagnitude *= detail::PowersOfTen64[rightShift];
        UInt128 magnitude;
        bool negative;
        if (sameSign) {
            magnitude = leftMagnitude + rightMagnitude;
            negative = left.negative;
        } else if (leftMagnitude >= rightMagnitude) {
            magnitude = leftMagnitude - rightMagnitude;
            negative = magnitude != 0 && left.negative;
        } else {
            magnitude = rightMagnitude - leftMagnitude;
            negative = rightNegative;
        }
        if (magnitude <= detail::MaximumMagnitude) {
            result = detail::makeDecimal(magnitude, scale, negative);
            return DecimalStatus::Ok;
        }
        return detail::roundToFit(detail::toUInt192(magnitude), scale, negative, result);
    }

    const UInt192 aligned[2] = {detail::multiplyByPowerOfTen(detail::toUInt192(leftMagnitude), leftShift),
                                detail::multiplyByPowerOfTen(detail::toUInt192(rightMagnitude), rightShift)};
    UInt192 magnitude;
    bool negative;
    if (sameSign) {
        magnitude = detail::add(aligned[0], aligned[1]);
        negative = left.negative;
    } else if (detail::compare(aligned[0], aligned[1]) >= 0) {
        magnitude = detail::subtract(aligned[0], aligned[1]);
        negative = !detail::isZero(magnitude) && left.negative;
    } else {
        magnitude = detail::subtract(aligned[1], aligned[0]);
        negative = rightNegative;
    }
    return detail::roundToFit(magnitude, scale, negative, result);
}

UInt128 largestBeforeDigits(unsigned digits) { return detail::MagnitudeRoom.largestBefore[digits]; }

unsigned trailingZeros(std::uint64_t value) {
    unsigned zeros = 0;
    while (value % 10 == 0) {
        value /= 10;
        ++zeros;
    }
    return zeros;
}

}  // namespace

DecimalStatus addDecimals(const Decimal96& left, const Decimal96& right, Decimal96& sum) {
    return addSigned(left, right, right.negative, sum);
}

DecimalStatus subtractDecimals(const Decimal96& left, const Decimal96& right, Decimal96& difference) {
    return addSigned(left, right, !right.negative, difference);
}

DecimalStatus multiplyDecimals(const Decimal96& left, const Decimal96& right, Decimal96& product) {
    if (!detail::hasValidScale(left) || !detail::hasValidScale(right)) return DecimalStatus::Overflow;
    const UInt128 leftMagnitude = detail::magnitudeOf(left);
    const UInt128 rightMagnitude = detail::magnitudeOf(right);
    const unsigned scale = unsigned(left.scale) + right.scale;
    const bool negative = left.negative != right.negative;

    if ((leftMagnitude >> 64) == 0 && (rightMagnitude >> 64) == 0) {
        const UInt128 exact = leftMagnitude * rightMagnitude;
        if (exact <= detail::MaximumMagnitude && scale <= MaximumDecimalScale) {
            product = detail::makeDecimal(exact, scale, negative);
            return DecimalStatus::Ok;
        }
        return detail::roundToFit(detail::toUInt192(exact), scale, negative, product);
    }
    return detail::roundToFit(detail::multiplyMagnitudes(leftMagnitude, rightMagnitude), scale, negative,
                                product);
}

// Long division in steps of up to 9 decimal digits: each step scales the
// remainder (below the divisor, so below 2^96) by at most 10^9, which keeps
// every intermediate value within 128 bits.
DecimalStatus divideDecimals(const Decimal96& dividend, const Decimal96& divisor, Decimal96& quotient) {
    if (!detail::hasValidScale(dividend) || !detail::hasValidScale(divisor)) return DecimalStatus::Overflow;
    const UInt128 divisorMagnitude = detail::magnitudeOf(divisor);
    if (divisorMagnitude == 0) return DecimalStatus::DivisionByZero;
    const UInt128 dividendMagnitude = detail::magnitudeOf(dividend);
    const bool negative = dividend.negative != divisor.negative;

    int scale = int(dividend.scale) - int(divisor.scale);
    UInt128 remainder;
    UInt128 digits = detail::divideWithRemainder(dividendMagnitude, divisorMagnitude, remainder);

    // A negative scale cannot be stored: every digit up to the point is kept,
    // and the integer part must fit.
    while (scale < 0) {
        const unsigned step = unsigned(-scale) < NarrowAlignment ? unsigned(-scale) : NarrowAlignment;
        if (digits > largestBeforeDigits(step)) return DecimalStatus::Overflow;
        const UInt128 widened = remainder * detail::PowersOfTen64[step];
        digits = digits * detail::PowersOfTen64[step] +
                 detail::divideWithRemainder(widened, divisorMagnitude, remainder);
        if (digits > detail::MaximumMagnitude) return DecimalStatus::Overflow;
        scale += int(step);
    }

    // Further digits while the quotient is inexact, the scale allows and the
    // magnitude has room.
    while (remainder != 0 && scale < int(MaximumDecimalScale)) {
        unsigned step = MaximumDecimalScale - unsigned(scale);
        if (step > NarrowAlignment) step = NarrowAlignment;
        while (step > 0 && digits > largestBeforeDigits(step)) --step;
        if (step == 0) break;
        UInt128 stepRemainder;
        UInt128 stepDigits =
            detail::divideWithRemainder(remainder * detail::PowersOfTen64[step], divisorMagnitude, stepRemainder);
        UInt128 next = digits * detail::PowersOfTen64[step] + stepDigits;
        if (next > detail::MaximumMagnitude) {
            // With one digit fewer it always fits: digits <= floor(M / 10^step).
            if (--step == 0) break;
            stepDigits = detail::divideWithRemainder(remainder * detail::PowersOfTen64[step], divisorMagnitude,
                                                     stepRemainder);
            next = digits * detail::PowersOfTen64[step] + stepDigits;
        }
        remainder = stepRemainder;
        if (remainder == 0) {
            // Exact within this step: keep only the digits it needs. The
            // step's digits are not all zero, since the remainder before it
            // was not.
            const unsigned zeros = trailingZeros(static_cast<std::uint64_t>(stepDigits));
            digits = digits * detail::PowersOfTen64[step - zeros] +
                     static_cast<std::uint64_t>(stepDigits) / detail::PowersOfTen64[zeros];
            scale += int(step - zeros);
            break;
        }
        digits = next;
        scale += int(step);
    }

    if (remainder != 0) {
        const UInt128 twice = remainder * 2;
        if (twice > divisorMagnitude || (twice == divisorMagnitude && (digits & 1) != 0)) ++digits;
        if (digits > detail::MaximumMagnitude) {
            if (scale == 0) return DecimalStatus::Overflow;
            digits = detail::CarriedMagnitude;
            --scale;
        }
    }
    quotient = detail::makeDecimal(digits, unsigned(scale), negative);
    return DecimalStatus::Ok;
}

DecimalStatus compareDecimals(const Decimal96& left, const Decimal96& right, int& order) {
    if (!detail::hasValidScale(left) || !detail::hasValidScale(right)) return DecimalStatus::Overflow;
    UInt128 leftMagnitude = detail::magnitudeOf(left);
    UInt128 rightMagnitude = detail::magnitudeOf(right);
    // A zero is neither side of zero, whatever its sign.
    const bool leftNegative = left.negative && leftMagnitude != 0;
    const bool rightNegative = right.negative && rightMagnitude != 0;
    if (leftNegative != rightNegative) {
        order = leftNegative ? -1 : 1;
        return DecimalStatus::Ok;
    }
    if (leftMagnitude == 0 || rightMagnitude == 0) {
        // Both are zero, or only one is and both are not negative.
        order = leftMagnitude == rightMagnitude ? 0 : (leftMagnitude == 0 ? -1 : 1);
        return DecimalStatus::Ok;
    }

    int magnitudeOrder;
    const unsigned leftShift = left.scale < right.scale ? right.scale - left.scale : 0;
    const unsigned rightShift = right.scale < left.scale ? left.scale - right.scale : 0;
    if (leftShift <= NarrowAlignment && rightShift <= NarrowAlignment) {
        leftMagnitude *= detail::PowersOfTen64[leftShift];
        rightMagnitude *= detail::PowersOfTen64[rightShift];
        magnitudeOrder = leftMagnitude == rightMagnitude ? 0 : (leftMagnitude < rightMagnitude ? -1 : 1);
    } else {
        magnitudeOrder =
            detail::compare(detail::multiplyByPowerOfTen(detail::toUInt192(leftMagnitude), leftShift),
                              detail::multiplyByPowerOfTen(detail::toUInt192(rightMagnitude), rightShift));
    }
    order = leftNegative ? -magnitudeOrder : magnitudeOrder;
    return DecimalStatus::Ok;
}

}  // namespace platform
}  // namespace vela
