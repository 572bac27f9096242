// The JSON operations of the nesting writer: objects in braces, arrays in
// brackets, member names as quoted strings followed by ':'.
//
// With line breaks the outermost container opens with a break and its
// indentation, and closes with one more break, so an object of members ends
// in an empty line before its closing brace; a container with no members
// gets no break inside. Internal to the library.
#pragma once

#include <cstring>

#include "vela/data/serialization/NestingWriter.h"

namespace vela {
namespace data {
namespace serialization {
namespace detail {

class JsonWriter : public NestingWriter {
public:
    JsonWriter(std::ostream* os, FormattingOptions options) : NestingWriter(os, jsonEscapes(), options) {}

    void beginObject() { begin('{', Kind::Object); }
    void endObject() { end('}', Kind::Object); }
    void beginArray() { begin('[', Kind::Array); }
    void endArray() { end(']', Kind::Array); }

    // JSON text is UTF-8: bytes that are no UTF-8 go out as \u00XX
    // (NestingWriter::putEscapedUtf8). A null text is null.
    void writeString(const char* text) {
        if (text == nullptr)
            put("null", 4);
        else
            writeString(text, std::strlen(text));
    }
    void writeString(const char* text, std::size_t length) {
        put('"');
        putEscapedUtf8(text, length);
        put('"');
    }
    void writeKey(const char* name) {
        writeString(name);
        put(':');
    }

    // The members of data specifications, shared with NQ
    // (vela/data/serialization/DataSpecificationMembers.h).
    void memberName(const char* name) { writeKey(name); }
    void text(const char* value) { writeString(value); }
    void beginNested() { beginObject(); }
    void endNested() { endObject(); }

private:
    void begin(char opening, Kind kind) {
        const bool outermost = isOutermost();
        put(opening);
        push(kind);
        if (outermost) writeNewlineAndIndent();
    }
    void end(char closing, Kind kind) {
        if (pop(kind) != 0) writeNewlineAndIndent();
        if (isOutermost() && lineBreaks()) newline();
        put(closing);
    }
};

}  // namespace detail
}  // namespace serialization
}  // namespace data
}  // namespace vela
