// Writing any value that a Variable can hold as JSON text.
//
// The serializer is a DataVisitor: the value's accept drives it and each
// visit writes its piece. Scalars are JSON numbers, true, false or null;
// texts, characters, dates, times, intervals, GUIDs and references are JSON
// strings (a reference that designates nothing is null); edges are objects
// of their ends, attribute and edge data; objects are JSON objects of their
// attributes by name (with an
// "__identifier__" member for referenceable objects of stores that are not
// transient); lists, sets, sequences and walks are arrays; maps are objects
// whose member names are the keys' JSON texts (a string key is its own
// text, any other key the quoted text of its JSON, so the integer 42 gives
// "42"); classes, attributes and properties are objects that describe them
// and their data specifications.
//
// The text is always valid JSON: a null date, time, date-time, date-time
// with offset, interval or decimal is null, and so is an infinite or NaN
// floating-point value and a value whose layout has no native type (a
// category, a character of no known width). JSON text is UTF-8: a byte of a
// byte string, a UTF-8 string or an 8-bit character that is no part of
// well-formed UTF-8 (0xE9 alone, say) is written as \u00XX, the code point
// of its value, while well-formed UTF-8 goes out unchanged; NQ writes such
// bytes as they are.
// Doubles and floats are written as the shortest text that reads back as the
// same double or float (42.0 is 42, 0.1f is 0.1).
//
// Layout: FormattingOptions (flag word 0 is one line; bit 0 adds line breaks
// and indentation by tabs, bit 1 indents by spaces instead).
//
// Errors: empty handles report DataError::NullAdaptor with the handle's
// kind; invalid UTF-16 or UTF-32 text (a surrogate out of its pair, a unit
// that is no Unicode scalar value) DataError::InvalidUtf16String or
// DataError::InvalidUtf32String. The text written before an error stays in
// the stream (the output is then not complete JSON); a string that fails to
// convert is not written at all. A SerializationController can stop the run:
// every open container stops at its next member and is still closed, so a
// cancelled run still gives balanced JSON.
//
// One serializer per run, on the caller's thread; Variable::toJSON is the
// usual way to use it.
#pragma once

#include <iosfwd>
#include <string>

#include "vela/data/serialization/FormattingOptions.h"
#include "vela/data/serialization/JsonWriter.h"
#include "vela/data/serialization/SerializationController.h"
#include "vela/data/serialization/DataSpecificationMembers.h"
#include "vela/data/serialization/ValueSerializer.h"
#include "vela/platform/Export.h"

namespace vela {
namespace data {

class Accessor;

namespace serialization {

// The members that describe a data specification, in JSON.
class JsonDataSpecificationSerializer : public detail::SpecificationMembers<detail::JsonWriter> {
public:
    explicit JsonDataSpecificationSerializer(detail::JsonWriter& writer) : SpecificationMembers(writer, false) {}
};

class VELA_API JsonSerializer
    : private detail::ValueSerializer<detail::JsonWriter, JsonDataSpecificationSerializer> {
public:
    // Writes to `os`; a null `controller` stands for one never cancelled.
    JsonSerializer(std::ostream& os, FormattingOptions options, SerializationController* controller);
    JsonSerializer(const JsonSerializer&) = delete;
    JsonSerializer& operator=(const JsonSerializer&) = delete;
    ~JsonSerializer() override;

    // Writes one value, and hands the text to the stream.
    void write(const Variable& value);
    void write(Accessor& handle);

    // The compact JSON text of `value`, as map keys use it.
    static std::string compactText(const Variable& value);

private:
    // A serializer that keeps its text (compactText).
    JsonSerializer();

    using Base = detail::ValueSerializer<detail::JsonWriter, JsonDataSpecificationSerializer>;

    void visit(const Attribute& attribute) override;
    void visit(const Property& property) override;
    void visit(const Edge& edge) override;
    void visit(const Interval& value) override;
    void visit(const DateTimeOffset& value) override;
    void visit(const DateTime& value) override;
    void visit(const Time& value) override;
    void visit(const Date& value) override;
    void visit(char value) override;
    void visitChar16(char16_t value) override;
    void visitChar32(char32_t value) override;
    bool visitStart(const Walk& walk) override;
    bool visitStart(const Class& theClass) override;
    bool visitStart(const Sequence& sequence) override;
    bool visitStart(const Map& map) override;
    bool visitStart(const Set& set) override;
    bool visitStart(const List& list) override;
    bool visitStart(const Object& object) override;
    bool visitMiddle(const Map& map, const Variable& key, const Variable& value) override;
    void visitEnd(const Walk& walk) override;
    void visitEnd(const Class& theClass) override;
    void visitEnd(const Sequence& sequence) override;
    void visitEnd(const Map& map) override;
    void visitEnd(const Set& set) override;
    void visitEnd(const List& list) override;
    void visitEnd(const Object& object) override;
};

}  // namespace serialization
}  // namespace data
}  // namespace vela
