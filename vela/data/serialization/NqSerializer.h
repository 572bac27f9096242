// Writing any value that a Variable can hold as an NQ literal, the literal
// syntax of the query language, so that a value can be pasted into a query.
//
// The serializer is a DataVisitor like the JSON one
// (vela/data/serialization/JsonSerializer.h) and writes numbers, booleans,
// decimals and null as JSON does. The differences: containers are blocks, a
// type word followed by braces (LIST{1,2}, SET{...}, MAP{'k':1},
// @Person{name:'Ann'}; a sequence is just {1,2}); member names are not
// quoted; texts, characters, GUIDs and references stand between apostrophes
// (an apostrophe inside is escaped with a backslash, a quotation mark is
// not); dates and times are unquoted (2021-03-05, 07:08:09, 2021-03-05
// 07:08:09, and an offset always, +00:00 for 0); an interval is a block of
// its non-zero whole days, hours, minutes and seconds
// (INTERVAL{days:1,seconds:30}), each with the interval's sign, without its
// milliseconds; an edge is an EDGE block of its ends, their classes, its
// attribute and edge data, a walk a WALK block of its edges; a class, an
// attribute or a property is a block that describes it and its data
// specifications. Map keys are written as their own compact NQ text. Null
// dates, times, intervals and decimals, and infinite or NaN floating-point
// values, are null.
//
// Layout, errors, cancellation and the text left in the stream after an
// error are as for JSON. One serializer per run, on the caller's thread;
// Variable::toNQ is the usual way to use it.
#pragma once

#include <iosfwd>
#include <string>

#include "vela/data/serialization/FormattingOptions.h"
#include "vela/data/serialization/NqWriter.h"
#include "vela/data/serialization/SerializationController.h"
#include "vela/data/serialization/DataSpecificationMembers.h"
#include "vela/data/serialization/ValueSerializer.h"
#include "vela/platform/Export.h"

namespace vela {
namespace data {

class Accessor;

namespace serialization {

// The members that describe a data specification, in NQ; class names are
// written as they stand.
class NqDataSpecificationSerializer : public detail::SpecificationMembers<detail::NqWriter> {
public:
    explicit NqDataSpecificationSerializer(detail::NqWriter& writer) : SpecificationMembers(writer, true) {}
};

class VELA_API NqSerializer
    : private detail::ValueSerializer<detail::NqWriter, NqDataSpecificationSerializer> {
public:
    // Writes to `os`; a null `controller` stands for one never cancelled.
    NqSerializer(std::ostream& os, FormattingOptions options, SerializationController* controller);
    NqSerializer(const NqSerializer&) = delete;
    NqSerializer& operator=(const NqSerializer&) = delete;
    ~NqSerializer() override;

    // Writes one value, and hands the text to the stream.
    void write(const Variable& value);
    void write(Accessor& handle);

    // The compact NQ text of `value`, as map keys use it.
    static std::string compactText(const Variable& value);

private:
    // A serializer that keeps its text (compactText).
    NqSerializer();

    using Base = detail::ValueSerializer<detail::NqWriter, NqDataSpecificationSerializer>;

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
    void writeDate(const Date& value);
    void writeTimeOfDay(const Time& value);
};

}  // namespace serialization
}  // namespace data
}  // namespace vela
