// The integer machinery beneath Decimal96; not part of the public interface.
//
// A magnitude of 96 bits is handled as an unsigned 128-bit integer. Aligned
// sums and products of two magnitudes need up to 190 bits before they are
// rounded back, so UInt192 holds those on the stack with just the operations
// that the rounding needs. Everything is inline and allocation-free.
#pragma once

#include <cstdint>

#include "vela/platform/Decimal96.h"

namespace vela {
namespace platform {
namespace detail {

__extension__ typedef unsigned __int128 UInt128;

constexpr UInt128 MaximumMagnitude = (UInt128(1) << 96) - 1;

// When rounding carries a magnitude to 2^96, the value lies in
// [2^96 - 0.5, 2^96 + 0.5) units of its scale; one digit fewer it rounds to
// this, whatever the discarded digits were.
constexpr UInt128 CarriedMagnitude = (MaximumMagnitude + 1 + 5) / 10;

inline UInt128 magnitudeOf(const Decimal96& value) {
    return (UInt128(value.high) << 64) | (UInt128(value.middle) << 32) | value.low;
}

// `magnitude` must not exceed MaximumMagnitude.
inline Decimal96 makeDecimal(UInt128 magnitude, unsigned scale, bool negative) {
    Decimal96 result;
    result.low = static_cast<std::uint32_t>(magnitude);
    result.middle = static_cast<std::uint32_t>(magnitude >> 32);
    result.high = static_cast<std::uint32_t>(magnitude >> 64);
    result.scale = static_cast<std::uint8_t>(scale);
    result.negative = negative;
    return result;
}

inline bool hasValidScale(const Decimal96& value) { return value.scale <= MaximumDecimalScale; }

// 10^0 .. 10^19, the powers that fit in 64 bits.
constexpr std::uint64_t PowersOfTen64[20] = {1ULL,
                                             10ULL,
                                             100ULL,
                                             1000ULL,
                                             10000ULL,
                                             100000ULL,
                                             1000000ULL,
                                             10000000ULL,
                                             100000000ULL,
                                             1000000000ULL,
                                             10000000000ULL,
                                             100000000000ULL,
                                             1000000000000ULL,
                                             10000000000000ULL,
                                             100000000000000ULL,
                                             1000000000000000ULL,
                                             10000000000000000ULL,
                                             100000000000000000ULL,
                                             1000000000000000000ULL,
                                             10000000000000000000ULL};

// floor((2^96 - 1) / 10^k) for k = 0..19: the largest magnitude that can take
// k more digits and stay within 96 bits. Computed once, by the compiler, since
// a 128-bit division is a library call at run time.
struct DigitRoom {
    UInt128 largestBefore[20];
};

constexpr DigitRoom makeDigitRoom() {
    DigitRoom room{};
    for (unsigned k = 0; k < 20; ++k) room.largestBefore[k] = MaximumMagnitude / PowersOfTen64[k];
    return room;
}

inline constexpr DigitRoom MagnitudeRoom = makeDigitRoom();

// 10^k for k up to 38, the largest power below 2^128.
inline UInt128 powerOfTen(unsigned k) {
    if (k < 20) return PowersOfTen64[k];
    return UInt128(PowersOfTen64[19]) * PowersOfTen64[k - 19];
}

inline unsigned bitLength(UInt128 value) {
    const std::uint64_t high = static_cast<std::uint64_t>(value >> 64);
    if (high) return 128 - __builtin_clzll(high);
    const std::uint64_t low = static_cast<std::uint64_t>(value);
    return low ? 64 - __builtin_clzll(low) : 0;
}

// A 192-bit unsigned integer, least significant word first.
struct UInt192 {
    std::uint64_t word[3];
};

inline UInt192 toUInt192(UInt128 value) {
    return UInt192{{static_cast<std::uint64_t>(value), static_cast<std::uint64_t>(value >> 64), 0}};
}

inline bool fitsInMagnitude(const UInt192& value) { return value.word[2] == 0 && (value.word[1] >> 32) == 0; }

inline UInt128 low128(const UInt192& value) { return (UInt128(value.word[1]) << 64) | value.word[0]; }

inline bool isZero(const UInt192& value) { return (value.word[0] | value.word[1] | value.word[2]) == 0; }

inline int compare(const UInt192& left, const UInt192& right) {
    for (int i = 2; i >= 0; --i) {
        if (left.word[i] != right.word[i]) return left.word[i] < right.word[i] ? -1 : 1;
    }
    return 0;
}

// The caller makes sure the sum stays below 2^192.
inline UInt192 add(const UInt192& left, const UInt192& right) {
    UInt192 sum;
    UInt128 carry = 0;
    for (int i = 0; i < 3; ++i) {
        carry += UInt128(left.word[i]) + right.word[i];
        sum.word[i] = static_cast<std::uint64_t>(carry);
        carry >>= 64;
    }
    return sum;
}

// `left` must not be below `right`.
inline UInt192 subtract(const UInt192& left, const UInt192& right) {
    UInt192 difference;
    std::uint64_t borrow = 0;
    for (int i = 0; i < 3; ++i) {
        const std::uint64_t subtrahend = right.word[i] + borrow;
        // A borrow out happens when the subtrahend wrapped or exceeds the word.
        const bool borrowOut = (subtrahend < borrow) || (left.word[i] < subtrahend);
        difference.word[i] = left.word[i] - subtrahend;
        borrow = borrowOut ? 1 : 0;
    }
    return difference;
}

inline void increment(UInt192& value) {
    for (int i = 0; i < 3; ++i) {
        if (++value.word[i] != 0) return;
    }
}

// The caller makes sure the product stays below 2^192.
inline UInt192 multiplyByWord(const UInt192& value, std::uint64_t factor) {
    UInt192 product;
    UInt128 carry = 0;
    for (int i = 0; i < 3; ++i) {
        carry += UInt128(value.word[i]) * factor;
        product.word[i] = static_cast<std::uint64_t>(carry);
        carry >>= 64;
    }
    return product;
}

// value * 10^k; the caller makes sure the product stays below 2^192.
inline UInt192 multiplyByPowerOfTen(UInt192 value, unsigned k) {
    while (k > 0) {
        const unsigned step = k < 19 ? k : 19;
        value = multiplyByWord(value, PowersOfTen64[step]);
        k -= step;
    }
    return value;
}

// The full product of two magnitudes below 2^96.
inline UInt192 multiplyMagnitudes(UInt128 left, UInt128 right) {
    const std::uint64_t left0 = static_cast<std::uint64_t>(left), left1 = static_cast<std::uint64_t>(left >> 64);
    const std::uint64_t right0 = static_cast<std::uint64_t>(right),
                        right1 = static_cast<std::uint64_t>(right >> 64);
    const UInt128 low = UInt128(left0) * right0;
    // left1 and right1 are below 2^32, so the cross terms and the top term
    // are below 2^96 and 2^64; their sum cannot wrap 128 bits.
    const UInt128 middle = UInt128(left0) * right1 + UInt128(left1) * right0 + (low >> 64);
    const UInt128 top = UInt128(left1) * right1 + (middle >> 64);
    return UInt192{{static_cast<std::uint64_t>(low), static_cast<std::uint64_t>(middle),
                    static_cast<std::uint64_t>(top)}};
}

// (high * 2^64 + low) / divisor for high < divisor, so that the quotient fits
// in a word. The compiler's 128-bit division is a library call for the
// general case; the processor divides this one in one instruction.
inline std::uint64_t divideWords(std::uint64_t high, std::uint64_t low, std::uint64_t divisor,
                                 std::uint64_t& remainder) {
#if defined(__x86_64__)
    std::uint64_t quotient;
    __asm__("divq %[divisor]" : "=a"(quotient), "=d"(remainder) : [divisor] "rm"(divisor), "a"(low), "d"(high));
    return quotient;
#else
    const UInt128 dividend = (UInt128(high) << 64) | low;
    remainder = static_cast<std::uint64_t>(dividend % divisor);
    return static_cast<std::uint64_t>(dividend / divisor);
#endif
}

// Divides in place by a non-zero word and answers the remainder.
inline std::uint64_t divideByWord(UInt192& value, std::uint64_t divisor) {
    std::uint64_t remainder = 0;
    for (int i = 2; i >= 0; --i) value.word[i] = divideWords(remainder, value.word[i], divisor, remainder);
    return remainder;
}

// dividend / divisor and its remainder, for a non-zero divisor.
inline UInt128 divideWithRemainder(UInt128 dividend, UInt128 divisor, UInt128& remainder) {
    const std::uint64_t dividendHigh = static_cast<std::uint64_t>(dividend >> 64);
    if ((divisor >> 64) == 0) {
        const std::uint64_t word = static_cast<std::uint64_t>(divisor);
        std::uint64_t partRemainder = 0;
        const std::uint64_t high = divideWords(0, dividendHigh, word, partRemainder);
        const std::uint64_t low =
            divideWords(partRemainder, static_cast<std::uint64_t>(dividend), word, partRemainder);
        remainder = partRemainder;
        return (UInt128(high) << 64) | low;
    }
    remainder = dividend % divisor;
    return dividend / divisor;
}

inline unsigned bitLength(const UInt192& value) {
    if (value.word[2]) return 192 - __builtin_clzll(value.word[2]);
    return bitLength(low128(value));
}

// value / 10^k rounded half to even.
inline UInt192 divideByPowerOfTenRounded(UInt192 value, unsigned k) {
    if (k == 0) return value;
    // All but the last discarded digit only matter as "anything left over".
    bool sticky = false;
    for (unsigned remaining = k - 1; remaining > 0;) {
        const unsigned step = remaining < 19 ? remaining : 19;
        if (divideByWord(value, PowersOfTen64[step]) != 0) sticky = true;
        remaining -= step;
    }
    const std::uint64_t roundingDigit = divideByWord(value, 10);
    const bool odd = (value.word[0] & 1) != 0;
    if (roundingDigit > 5 || (roundingDigit == 5 && (sticky || odd))) increment(value);
    return value;
}

// Rounds the exact magnitude `exact` at `scale` (which may exceed 28) to the
// largest scale, at most 28, at which it fits in 96 bits.
inline DecimalStatus roundToFit(const UInt192& exact, unsigned scale, bool negative, Decimal96& result) {
    unsigned dropped = scale > MaximumDecimalScale ? scale - MaximumDecimalScale : 0;
    // Dropping fewer than (bits - 97) * log10(2) digits leaves more than 2^96:
    // start there (0.30102 is just below log10(2), so this never overshoots).
    const unsigned bits = bitLength(exact);
    if (bits > 97) {
        const unsigned atLeast = (bits - 97) * 30102 / 100000;
        if (atLeast > dropped) dropped = atLeast;
    }
    for (; dropped <= scale; ++dropped) {
        const UInt192 rounded = divideByPowerOfTenRounded(exact, dropped);
        if (fitsInMagnitude(rounded)) {
            result = makeDecimal(low128(rounded), scale - dropped, negative);
            return DecimalStatus::Ok;
        }
    }
    return DecimalStatus::Overflow;
}

}  // namespace detail
}  // namespace platform
}  // namespace vela
