// The UTF-8 form of one code point, shared by the encoders and the writers.
//
// A code point that UTF-8 cannot carry (a surrogate, or a value beyond
// U+10FFFF) has no form: writing its bytes anyway would put text into the
// output that no reader decodes, so the callers report it instead
// (DataError::InvalidUtf16String or DataError::InvalidUtf32String). Internal
// to the library.
#pragma once

#include <cstddef>
#include <string>

namespace vela {
namespace data {
namespace serialization {
namespace detail {

constexpr bool isHighSurrogate(char32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
constexpr bool isLowSurrogate(char32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }
constexpr bool isScalarValue(char32_t c) { return c < 0xD800 || (c > 0xDFFF && c <= 0x10FFFF); }

constexpr char32_t combineSurrogates(char32_t high, char32_t low) {
    return (high - 0xD800) * 0x400 + (low - 0xDC00) + 0x10000;
}

// Writes the 1 to 4 bytes of `c`, which must be a scalar value, and returns
// how many.
inline std::size_t utf8Form(char32_t c, char* out) {
    if (c < 0x80) {
        out[0] = static_cast<char>(c);
        return 1;
    }
    if (c < 0x800) {
        out[0] = static_cast<char>(0xC0 + (c >> 6));
        out[1] = static_cast<char>(0x80 + (c & 0x3F));
        return 2;
    }
    if (c < 0x10000) {
        out[0] = static_cast<char>(0xE0 + (c >> 12));
        out[1] = static_cast<char>(0x80 + ((c >> 6) & 0x3F));
        out[2] = static_cast<char>(0x80 + (c & 0x3F));
        return 3;
    }
    out[0] = static_cast<char>(0xF0 + (c >> 18));
    out[1] = static_cast<char>(0x80 + ((c >> 12) & 0x3F));
    out[2] = static_cast<char>(0x80 + ((c >> 6) & 0x3F));
    out[3] = static_cast<char>(0x80 + (c & 0x3F));
    return 4;
}

// The UTF-8 form of one UTF-16 code unit standing alone, as utf8Form; a
// surrogate alone reports DataError::InvalidUtf16String.
std::size_t utf8FormOfUnit(char16_t unit, char* out);

// The UTF-8 form of one UTF-32 code unit, as utf8Form; a value that is no
// scalar value reports DataError::InvalidUtf32String.
std::size_t utf8FormOfCodePoint(char32_t c, char* out);

// Appends the UTF-8 form of a zero-terminated UTF-16 text (surrogates in
// pairs only, else DataError::InvalidUtf16String) or UTF-32 text (scalar
// values only, else DataError::InvalidUtf32String) to `out`; null appends
// nothing. On an error `out` holds the text up to the faulty unit.
void appendUtf8(std::string& out, const char16_t* text);
void appendUtf8(std::string& out, const char32_t* text);

}  // namespace detail
}  // namespace serialization
}  // namespace data
}  // namespace vela
