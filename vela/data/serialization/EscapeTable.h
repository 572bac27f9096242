// The escapes of the two text syntaxes, as data.
//
// Each syntax escapes a byte either not at all or by a short fixed text; the
// table holds that text for every byte value, so that an encoder escapes one
// byte with one lookup and a writer can copy every run of bytes that need no
// escape in one piece. The JSON and NQ encoders and the writers of both
// serializers read the same two tables, so the bytes they write are the same
// whichever way a text goes out. Internal to the library.
#pragma once

#include <cstddef>

#include "vela/platform/Export.h"

namespace vela {
namespace data {
namespace serialization {
namespace detail {

struct EscapeTable {
    // The escape of each byte; length 0 means the byte is written unchanged.
    char text[256][7];
    unsigned char length[256];

    bool needsEscape(unsigned char byte) const { return length[byte] != 0; }
};

// Quotation mark, backslash and the control characters below 0x20 escaped;
// every other byte unchanged.
VELA_API const EscapeTable& jsonEscapes();

// Apostrophe, backslash and the control characters of the C library (0x00 to
// 0x1F and 0x7F) escaped; the quotation mark and every other byte unchanged.
VELA_API const EscapeTable& nqEscapes();

}  // namespace detail
}  // namespace serialization
}  // namespace data
}  // namespace vela
