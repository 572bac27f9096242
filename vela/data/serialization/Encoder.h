// Writing characters and texts to a stream with the escapes of a syntax.
//
// An Encoder turns code units into UTF-8 bytes and writes every byte through
// encode(os, char), the one operation a syntax overrides: JsonEncoder escapes
// the quotation mark, the backslash and the control characters, NqEncoder
// the apostrophe instead of the quotation mark (vela/data/serialization/
// JsonEncoder.h, NqEncoder.h). One process-wide instance of each exists;
// encoders have no state and may be shared by all threads.
//
// Failures: a UTF-16 surrogate that does not stand in a pair reports
// DataError::InvalidUtf16String; a UTF-32 unit that is no Unicode scalar
// value (a surrogate, or beyond U+10FFFF) DataError::InvalidUtf32String.
// Bytes written before the failure stay written. The stream's own error
// state is left to the stream.
#pragma once

#include <iosfwd>

#include "vela/platform/Export.h"

namespace vela {
namespace data {

class ByteString;
class Utf16String;
class Utf32String;
class Utf8String;

namespace serialization {

class VELA_API Encoder {
public:
    virtual ~Encoder();

    // The text of a string; a null string writes nothing, an empty handle
    // reports DataError::NullAdaptor with its class name. UTF-16 and UTF-32
    // texts go out as UTF-8; byte strings and UTF-8 strings byte for byte.
    virtual void encode(std::ostream& os, const Utf32String& text) const;
    virtual void encode(std::ostream& os, const Utf16String& text) const;
    virtual void encode(std::ostream& os, const Utf8String& text) const;
    virtual void encode(std::ostream& os, const ByteString& text) const;

    // Each byte of `text` up to its terminating NUL; null writes nothing.
    virtual void encode(std::ostream& os, const char* text) const;
    // The UTF-8 form of `c`.
    virtual void encode(std::ostream& os, char32_t c) const;
    // The UTF-8 form of a code unit that stands alone (no surrogate).
    virtual void encode(std::ostream& os, char16_t c) const;
    // One byte, escaped as the syntax wants.
    virtual void encode(std::ostream& os, char c) const = 0;

protected:
    Encoder() = default;
    Encoder(const Encoder&) = default;
    Encoder& operator=(const Encoder&) = default;
};

}  // namespace serialization
}  // namespace data
}  // namespace vela
