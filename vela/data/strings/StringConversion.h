// Converting a string of one kind into a new string of another.
//
// Each function makes a new string of the transient store of the target kind
// and fills it with the source's text in the target's encoding. Byte strings
// are read as UTF-8 when converted to UTF-16 or UTF-32, and copied byte for
// byte into UTF-8. Into a byte string only ASCII converts: a source holding
// any code point above 127 gives an empty handle (no error).
//
// The whole source is validated before anything is written. Invalid text
// raises std::invalid_argument with "invalid utf-8 string", "Not a UTF-16
// string" (a high surrogate not followed by a low one) or "Not a UTF-32
// string" (a unit at or above 0x200000); surrogate code points, overlong
// UTF-8 forms and code points up to 0x1FFFFF pass. A source handle without
// adaptor reports DataError::NullAdaptor with the source kind's name.
//
// A null source gives a null result for the byte-for-byte copies
// (convertToUtf8String(ByteString), convertToByteString(Utf8String)) and an
// empty one otherwise.
#pragma once

#include "vela/data/strings/ByteString.h"
#include "vela/data/strings/Utf16String.h"
#include "vela/data/strings/Utf32String.h"
#include "vela/data/strings/Utf8String.h"
#include "vela/platform/Export.h"

namespace vela {
namespace data {

VELA_API ByteString convertToByteString(Utf8String source);
VELA_API ByteString convertToByteString(Utf16String source);
VELA_API ByteString convertToByteString(Utf32String source);

VELA_API Utf8String convertToUtf8String(ByteString source);
VELA_API Utf8String convertToUtf8String(Utf16String source);
VELA_API Utf8String convertToUtf8String(Utf32String source);

VELA_API Utf16String convertToUtf16String(ByteString source);
VELA_API Utf16String convertToUtf16String(Utf8String source);
VELA_API Utf16String convertToUtf16String(Utf32String source);

VELA_API Utf32String convertToUtf32String(ByteString source);
VELA_API Utf32String convertToUtf32String(Utf8String source);
VELA_API Utf32String convertToUtf32String(Utf16String source);

}  // namespace data
}  // namespace vela
