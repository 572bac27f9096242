// Creating strings.
//
// Client code makes its strings with these functions; each answers a handle
// on a new, empty string of the transient store under the standard
// specification of its kind (a string of variable storage, so it starts
// null: isNull() and empty() are true until the first set or append):
//
//     Utf16String title = createUtf16String();
//     title.set(u"Notes");
//
// None of them tells the object listeners.
#pragma once

#include "vela/data/strings/ByteString.h"
#include "vela/data/strings/Utf16String.h"
#include "vela/data/strings/Utf32String.h"
#include "vela/data/strings/Utf8String.h"
#include "vela/platform/Export.h"

namespace vela {
namespace data {

VELA_API ByteString createByteString();
VELA_API Utf8String createUtf8String();
VELA_API Utf16String createUtf16String();
VELA_API Utf32String createUtf32String();

}  // namespace data
}  // namespace vela
