// The text of string values, shared by the JSON and NQ serializers.
//
// Each writes the string's whole content with the writer's writeString
// (quotes of its syntax and its escapes). UTF-16 and UTF-32 texts are converted to UTF-8 first; a
// text that does not convert (a surrogate out of its pair, a UTF-32 unit
// that is no scalar value) reports DataError::InvalidUtf16String or
// DataError::InvalidUtf32String and none of it is written. A null string of
// any kind is null; an empty handle reports DataError::NullAdaptor with its
// class name. Internal to the library.
#pragma once

#include "vela/data/DataError.h"
#include "vela/data/serialization/Utf8Form.h"
#include "vela/data/strings/ByteString.h"
#include "vela/data/strings/Utf16String.h"
#include "vela/data/strings/Utf32String.h"
#include "vela/data/strings/Utf8String.h"

namespace vela {
namespace data {
namespace serialization {
namespace detail {

template <class Writer>
void writeStringValue(Writer& writer, const ByteString& value) {
    if (!value) report(DataError::NullAdaptor, "ByteString");
    writer.writeString(value.get());
}

template <class Writer>
void writeStringValue(Writer& writer, const Utf8String& value) {
    if (!value) report(DataError::NullAdaptor, "Utf8String");
    writer.writeString(value.get());
}

template <class Writer, class Units>
void writeConverted(Writer& writer, const Units* units) {
    if (units == nullptr) {
        writer.put("null", 4);
        return;
    }
    std::string& text = writer.scratch();
    text.clear();
    appendUtf8(text, units);
    writer.writeString(text.data(), text.size());
}

template <class Writer>
void writeStringValue(Writer& writer, const Utf16String& value) {
    if (!value) report(DataError::NullAdaptor, "Utf16String");
    writeConverted(writer, value.get());
}

template <class Writer>
void writeStringValue(Writer& writer, const Utf32String& value) {
    if (!value) report(DataError::NullAdaptor, "Utf32String");
    writeConverted(writer, value.get());
}

}  // namespace detail
}  // namespace serialization
}  // namespace data
}  // namespace vela
