// The text of a Decimal96: one fixed form, whatever the C locale says, so
// that a written value always reads back into the same bits.
#include "vela/platform/Decimal96.h"

#include "vela/platform/detail/DecimalMagnitude.h"

namespace vela {
namespace platform {

using detail::UInt128;

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool isSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Writes the decimal digits of `value` backwards, ending just before `end`,
// and answers where they start. With `width`, pads with zeros to that many.
char* writeDigitsBackwards(std::uint64_t value, char* end, unsigned width) {
    char* p = end;
    do {
        *--p = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    while (static_cast<unsigned>(end - p) < width) *--p = '0';
    return p;
}

// Appends the digits of [begin, end) to `magnitude` while it stays within 96
// bits and answers the end of those taken. Runs of up to 18 digits are
// gathered in a word first, so the 128-bit work is done once per run.
const char* appendDigits(UInt128& magnitude, const char* begin, const char* end) {
    constexpr std::size_t WordRun = 18;
    while (begin != end) {
        const std::size_t left = static_cast<std::size_t>(end - begin);
        const std::size_t run = left < WordRun ? left : WordRun;
        if (magnitude <= detail::MagnitudeRoom.largestBefore[run]) {
            std::uint64_t digits = 0;
            for (std::size_t i = 0; i < run; ++i) digits = digits * 10 + unsigned(begin[i] - '0');
            const UInt128 next = magnitude * detail::PowersOfTen64[run] + digits;
            if (next <= detail::MaximumMagnitude) {
                magnitude = next;
                begin += run;
                continue;
            }
        }
        // Close to the limit: one digit at a time, up to the one that does not fit.
        const UInt128 next = magnitude * 10 + unsigned(*begin - '0');
        if (next > detail::MaximumMagnitude) return begin;
        magnitude = next;
        ++begin;
    }
    return begin;
}

}  // namespace

DecimalStatus parseDecimal(const char* text, std::size_t length, Decimal96& result) {
    const char* p = text;
    const char* const end = text + length;
    while (p != end && isSpace(*p)) ++p;
    bool negative = false;
    if (p != end && (*p == '+' || *p == '-')) negative = *p++ == '-';

    const char* integerBegin = p;
    while (p != end && isDigit(*p)) ++p;
    const char* const integerEnd = p;
    if (integerBegin == integerEnd) return DecimalStatus::NotANumber;
    const char* fractionBegin = p;
    const char* fractionEnd = p;
    if (p != end && *p == '.') {
        fractionBegin = ++p;
        while (p != end && isDigit(*p)) ++p;
        fractionEnd = p;
        if (fractionBegin == fractionEnd) return DecimalStatus::NotANumber;
    }
    while (p != end && isSpace(*p)) ++p;
    if (p != end) return DecimalStatus::NotANumber;

    UInt128 magnitude = 0;
    if (appendDigits(magnitude, integerBegin, integerEnd) != integerEnd) return DecimalStatus::Overflow;
    // Digits after the point while the scale allows and the magnitude has room.
    const std::size_t fractionLength = static_cast<std::size_t>(fractionEnd - fractionBegin);
    const char* const scaleEnd = fractionBegin + (fractionLength < MaximumDecimalScale ? fractionLength
                                                                                      : MaximumDecimalScale);
    const char* q = appendDigits(magnitude, fractionBegin, scaleEnd);
    unsigned scale = static_cast<unsigned>(q - fractionBegin);
    if (q != fractionEnd) {
        const unsigned roundingDigit = unsigned(*q - '0');
        bool sticky = false;
        for (++q; q != fractionEnd && !sticky; ++q) sticky = *q != '0';
        if (roundingDigit > 5 || (roundingDigit == 5 && (sticky || (magnitude & 1) != 0))) ++magnitude;
        if (magnitude > detail::MaximumMagnitude) {
            if (scale == 0) return DecimalStatus::Overflow;
            magnitude = detail::CarriedMagnitude;
            --scale;
        }
    }
    result = detail::makeDecimal(magnitude, scale, negative);
    return DecimalStatus::Ok;
}

DecimalStatus formatDecimal(const Decimal96& value, char* buffer, std::size_t& length) {
    if (!detail::hasValidScale(value)) return DecimalStatus::Overflow;
    // The digits are built backwards at the end of a scratch area: at most 29
    // of them, plus the zeros that put a digit before the point.
    char digits[MaximumDecimalScale + 2];
    char* const digitsEnd = digits + sizeof digits;
    char* first;
    const UInt128 magnitude = detail::magnitudeOf(value);
    if ((magnitude >> 64) == 0) {
        first = writeDigitsBackwards(static_cast<std::uint64_t>(magnitude), digitsEnd, 0);
    } else {
        // Two 64-bit pieces: the low 19 digits, then the rest (below 10^10).
        // The high word is below 2^32, so the quotient fits in a word.
        std::uint64_t lower = 0;
        const std::uint64_t upper = detail::divideWords(static_cast<std::uint64_t>(magnitude >> 64),
                                                        static_cast<std::uint64_t>(magnitude),
                                                        detail::PowersOfTen64[19], lower);
        first = writeDigitsBackwards(lower, digitsEnd, 19);
        first = writeDigitsBackwards(upper, first, 0);
    }
    const unsigned scale = value.scale;
    while (static_cast<unsigned>(digitsEnd - first) <= scale) *--first = '0';

    char* out = buffer;
    if (value.negative) *out++ = '-';
    const char* const point = digitsEnd - scale;
    for (const char* d = first; d != point; ++d) *out++ = *d;
    if (scale != 0) {
        *out++ = '.';
        for (const char* d = point; d != digitsEnd; ++d) *out++ = *d;
    }
    *out = '\0';
    length = static_cast<std::size_t>(out - buffer);
    return DecimalStatus::Ok;
}

}  // namespace platform
}  // namespace vela
