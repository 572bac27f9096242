// The part of writing values that JSON and NQ share: the visits whose text
// differs only in the writer they go to (numbers, booleans, null, decimals,
// GUIDs, references, strings, the elements of containers, the members of
// objects) and the members of classes, attributes and properties between
// their own openings and closings. JsonSerializer and NqSerializer derive
// from it and write the rest, which has a syntax of its own in each.
//
// `Writer` is detail::JsonWriter or detail::NqWriter: both write names with
// memberName, nested specification blocks with beginNested and endNested,
// and texts with writeString in their own quotes. `SpecificationSerializer`
// writes the members of a data specification to that writer. Both are
// instantiated once, in the library. Internal to the library.
#pragma once

#include <cstddef>
#include <iosfwd>
#include <string>

#include "vela/data/DataVisitor.h"
#include "vela/data/serialization/FormattingOptions.h"
#include "vela/data/serialization/SerializationController.h"

namespace vela {
namespace data {
namespace serialization {
namespace detail {

// The Variable or handle accepts the visitor; the members are handed over
// as const references, but accepting is a non-const operation.
template <class Visitable>
void walkInto(const Visitable& item, DataVisitor& visitor) {
    const_cast<Visitable&>(item).accept(visitor);
}

template <class Writer, class SpecificationSerializer>
class ValueSerializer : public DataVisitor {
protected:
    // A null `os` keeps the text (compact keys); a null `controller` stands
    // for one never cancelled.
    ValueSerializer(std::ostream* os, FormattingOptions options, SerializationController* controller)
        : writer_(os, options), controller_(controller ? controller : &ownController_) {}
    ValueSerializer(const ValueSerializer&) = delete;
    ValueSerializer& operator=(const ValueSerializer&) = delete;

    void visitNull() override;
    void visit(const Reference& reference) override;
    void visit(const Guid& value) override;
    void visit(const Utf32String& value) override;
    void visit(const Utf16String& value) override;
    void visit(const Utf8String& value) override;
    void visit(const ByteString& value) override;
    void visit(const DotNetDecimal& value) override;
    void visit(double value) override;
    void visit(float value) override;
    void visit(unsigned long long value) override;
    void visit(unsigned int value) override;
    void visit(unsigned short value) override;
    void visit(unsigned char value) override;
    void visit(long long value) override;
    void visit(int value) override;
    void visit(short value) override;
    void visit(signed char value) override;
    void visit(bool value) override;
    bool visitMiddle(const Walk& walk, const Edge& edge) override;
    bool visitMiddle(const Class& theClass, const Attribute& attribute) override;
    bool visitMiddle(const Sequence& sequence, const Variable& element) override;
    bool visitMiddle(const Set& set, const Variable& element) override;
    bool visitMiddle(const List& list, const Variable& element) override;
    bool visitMiddle(const Object& object, const Attribute& attribute, const Variable& value) override;

    // The members between the opening and the closing of each: a class up
    // to the name of its attributes' container, an attribute, a property;
    // the identifier member of an object, when it has one to write.
    void writeClassMembers(const Class& theClass);
    void writeAttributeMembers(const Attribute& attribute);
    void writePropertyMembers(const Property& property);
    void writeIdentifierMember(const Object& object, const Class& objectClass);

    bool element(const Variable& value);
    void member(const char* name);
    void writeText(const char* text, std::size_t length);

    Writer writer_;
    SerializationController ownController_;
    SerializationController* controller_;
};

}  // namespace detail
}  // namespace serialization
}  // namespace data
}  // namespace vela
