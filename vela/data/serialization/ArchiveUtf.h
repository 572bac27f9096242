// The conversions between UTF-8, the text of strings in archives, and the
// UTF-16 and UTF-32 code units of the wider string kinds.
//
// Each reports the error of the encoding it reads when the input is not
// well formed (a lone surrogate, a code point beyond U+10FFFF, a broken
// UTF-8 sequence) instead of writing a replacement: an archive carries a
// string exactly or not at all.
//
// Internal to the library.
#pragma once

#include <string>

namespace vela {
namespace data {
namespace serialization {
namespace detail {

// DataError::InvalidUtf16String / InvalidUtf32String on input that is not
// well formed.
std::string utf8FromUtf16(const char16_t* text, std::size_t size);
std::string utf8FromUtf32(const char32_t* text, std::size_t size);

// DataError::InvalidUtf8String on input that is not well formed.
std::u16string utf16FromUtf8(const std::string& text);
std::u32string utf32FromUtf8(const std::string& text);

}  // namespace detail
}  // namespace serialization
}  // namespace data
}  // namespace vela
