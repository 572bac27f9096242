/*
 * Puts each new string adaptor straight into the handle it is returned in, because the adaptor
 * factories answer theirs without a reference for the caller and leave the holding of it to the
 * handle.
 */
#include "vela/data_store/StringFactory.h"

#include "vela/data_adaptor/ByteString.h"
#include "vela/data_adaptor/Utf16String.h"
#include "vela/data_adaptor/Utf32String.h"
#include "vela/data_adaptor/Utf8String.h"
#include "vela/data_store/FactoryAdaptors.h"

namespace vela {
namespace data {

ByteString createByteString() { return ByteString(data_store::details::createByteString()); }

Utf8String createUtf8String() { return Utf8String(data_store::details::createUtf8String()); }

Utf16String createUtf16String() { return Utf16String(data_store::details::createUtf16String()); }

Utf32String createUtf32String() { return Utf32String(data_store::details::createUtf32String()); }

}  // namespace data
}  // namespace vela
