/*
 * Turns values and schema items into text through writer_, for the parts JSON and NQ have in
 * common. walkInto makes an item call back this same object: a scalar or string then writes one
 * piece of text, while the members of a container arrive one at a time in visitMiddle, which
 * starts an element and walks into the member in turn. Nested values therefore share one writer_
 * and one controller_. The order of calls is the order of the output, since elements, names and
 * values go to the writer as they come.
 */
#include "vela/data/serialization/ValueSerializer.h"

#include <string>

#include "vela/data/DataError.h"
#include "vela/data/DataSpecification.h"
#include "vela/data/DotNetDecimal.h"
#include "vela/data/Guid.h"
#include "vela/data/Variable.h"
#include "vela/data/accessors/Edge.h"
#include "vela/data/accessors/Object.h"
#include "vela/data/accessors/Reference.h"
#include "vela/data/serialization/JsonSerializer.h"
#include "vela/data/serialization/NqSerializer.h"
#include "vela/data/serialization/StringValues.h"
#include "vela/data/serialization/ValueTexts.h"
#include "vela/schema_provider/Attribute.h"
#include "vela/schema_provider/Class.h"
#include "vela/schema_provider/Property.h"

namespace vela {
namespace data {
namespace serialization {
namespace detail {

// Starts a member and leaves it unfinished: the caller must write its value next, or the name
// stands without one.
template <class W, class S>
void ValueSerializer<W, S>::member(const char* name) {
    writer_.nextElement();
    writer_.memberName(name);
}

template <class W, class S>
void ValueSerializer<W, S>::writeText(const char* text, std::size_t length) {
    writer_.writeString(text, length);
}

// Common body of the visitMiddle overloads for sequences, sets and lists. Cancellation is tested
// before nextElement, so a cancelled walk returns false without having started an element that
// would get no value.
template <class W, class S>
bool ValueSerializer<W, S>::element(const Variable& value) {
    if (controller_->isCancelled()) return false;
    writer_.nextElement();
    walkInto(value, *this);
    return true;
}

// ---- Scalars ---------------------------------------------------------------

template <class W, class S>
void ValueSerializer<W, S>::visitNull() { writer_.put("null", 4); }

template <class W, class S>
void ValueSerializer<W, S>::visit(double value) { writer_.putNumber(value); }
template <class W, class S>
void ValueSerializer<W, S>::visit(float value) { writer_.putNumber(value); }
template <class W, class S>
void ValueSerializer<W, S>::visit(unsigned long long value) { writer_.putNumber(value); }
// Widening loses no value and gives putNumber an exact argument type, so the choice of overload
// does not hang on implicit conversions. The other narrow integers below do the same.
template <class W, class S>
void ValueSerializer<W, S>::visit(unsigned int value) { writer_.putNumber(static_cast<unsigned long long>(value)); }
template <class W, class S>
void ValueSerializer<W, S>::visit(unsigned short value) { writer_.putNumber(static_cast<unsigned long long>(value)); }
// A byte is a number here, not a character: 65 is handed over as the integer 65, not as the letter
// A.
template <class W, class S>
void ValueSerializer<W, S>::visit(unsigned char value) { writer_.putNumber(static_cast<unsigned long long>(value)); }
template <class W, class S>
void ValueSerializer<W, S>::visit(long long value) { writer_.putNumber(value); }
template <class W, class S>
void ValueSerializer<W, S>::visit(int value) { writer_.putNumber(static_cast<long long>(value)); }
template <class W, class S>
void ValueSerializer<W, S>::visit(short value) { writer_.putNumber(static_cast<long long>(value)); }
// Widening keeps the sign, so -1 arrives as -1 and not as 255.
template <class W, class S>
void ValueSerializer<W, S>::visit(signed char value) { writer_.putNumber(static_cast<long long>(value)); }

template <class W, class S>
void ValueSerializer<W, S>::visit(bool value) {
    if (value)
        writer_.put("true", 4);
    else
        writer_.put("false", 5);
}

// The decimal's own text goes out through put and never passes through a double, which would round
// a fraction such as 0.1.
template <class W, class S>
void ValueSerializer<W, S>::visit(const DotNetDecimal& value) {
    char text[DecimalTextRoom];
    const std::size_t length = decimalText(value, text);
    if (length == 0)
        writer_.put("null", 4);
    else
        writer_.put(text, length);
}

template <class W, class S>
void ValueSerializer<W, S>::visit(const Guid& value) {
    char text[Guid::TextLength + 1];
    value.format(text);
    // Exactly TextLength characters are passed on; the extra place in the buffer is not part of
    // the text.
    writeText(text, Guid::TextLength);
}

template <class W, class S>
void ValueSerializer<W, S>::visit(const Reference& reference) {
    // An empty handle is an error, while a handle on a reference that designates nothing is
    // written as null further down. The test comes first because referenceText dereferences the
    // adaptor.
    if (!reference) report(DataError::NullAdaptor, "Reference");
    std::string text;
    if (referenceText(reference, text))
        writer_.writeString(text.data(), text.size());
    else
        writer_.put("null", 4);
}

// ---- Strings ---------------------------------------------------------------

template <class W, class S>
void ValueSerializer<W, S>::visit(const Utf32String& value) { writeStringValue(writer_, value); }
template <class W, class S>
void ValueSerializer<W, S>::visit(const Utf16String& value) { writeStringValue(writer_, value); }
template <class W, class S>
void ValueSerializer<W, S>::visit(const Utf8String& value) { writeStringValue(writer_, value); }
template <class W, class S>
void ValueSerializer<W, S>::visit(const ByteString& value) { writeStringValue(writer_, value); }

// ---- Schema items ----------------------------------------------------------

template <class W, class S>
void ValueSerializer<W, S>::writeAttributeMembers(const Attribute& attribute) {
    member("id");
    writer_.putNumber(static_cast<unsigned long long>(attribute.id()));
    member("name");
    writer_.writeString(attribute.name());
    // The specification's members follow id and name directly, without a block of their own; an
    // attribute without a specification gets no further member.
    if (const DataSpecification* specification = attribute.attributeValueSpecification())
        S(writer_).write(*specification);
}

// Unlike an attribute, a property puts its specification into a nested block under a name of its
// own.
template <class W, class S>
void ValueSerializer<W, S>::writePropertyMembers(const Property& property) {
    member("id");
    writer_.putNumber(static_cast<unsigned long long>(property.id()));
    member("name");
    writer_.writeString(property.name());
    member("specification");
    if (const DataSpecification* specification = property.propertySpecification()) {
        writer_.beginNested();
        S(writer_).write(*specification);
        writer_.endNested();
    } else {
        // The name "specification" is already written, so a missing specification still needs a
        // value.
        visitNull();
    }
}

// Ends on the name "attributes" with no value after it: the caller must write the attributes'
// container next. A status or superclass for which the helpers return null is left out altogether,
// not written as null.
template <class W, class S>
void ValueSerializer<W, S>::writeClassMembers(const Class& theClass) {
    member("className");
    writer_.writeString(theClass.name());
    if (const char* status = statusText(theClass)) {
        member("status");
        writer_.writeString(status);
    }
    member("isReferenceable");
    visit(theClass.isReferenceable());
    if (const char* superclass = superclassToWrite(theClass)) {
        member("superClassName");
        writer_.writeString(superclass);
    }
    member("attributes");
}

template <class W, class S>
void ValueSerializer<W, S>::writeIdentifierMember(const Object& object, const Class& objectClass) {
    // This test must come before objectIdentifierText, which uses the object's store without
    // checking it for null; writesIdentifier answers false for an object without a store.
    if (writesIdentifier(object, objectClass)) {
        member("__identifier__");
        const std::string identifier = objectIdentifierText(object);
        writer_.writeString(identifier.data(), identifier.size());
    }
}

// ---- Members of containers -------------------------------------------------

template <class W, class S>
bool ValueSerializer<W, S>::visitMiddle(const Walk&, const Edge& edge) {
    // Tested once for each edge and before anything is written for it, so cancelling leaves no
    // element begun here without its content.
    if (controller_->isCancelled()) return false;
    writer_.nextElement();
    walkInto(edge, *this);
    return true;
}

template <class W, class S>
bool ValueSerializer<W, S>::visitMiddle(const Class&, const Attribute& attribute) {
    if (controller_->isCancelled()) return false;
    writer_.nextElement();
    walkInto(attribute, *this);
    return true;
}

// The parameter hides the member function of the same name, so this-> is needed to reach the
// function.
template <class W, class S>
bool ValueSerializer<W, S>::visitMiddle(const Sequence&, const Variable& element) { return this->element(element); }
template <class W, class S>
bool ValueSerializer<W, S>::visitMiddle(const Set&, const Variable& element) { return this->element(element); }
template <class W, class S>
bool ValueSerializer<W, S>::visitMiddle(const List&, const Variable& element) { return this->element(element); }

template <class W, class S>
bool ValueSerializer<W, S>::visitMiddle(const Object&, const Attribute& attribute, const Variable& value) {
    if (controller_->isCancelled()) return false;
    writer_.nextElement();
    const char* name = attribute.name();
    // An attribute whose name is null or "" gives its value without a name. The null test must
    // stay first, as the second test reads the character.
    if (name != nullptr && *name != '\0') writer_.memberName(name);
    walkInto(value, *this);
    return true;
}

// The member bodies are visible only in this file, so these two lines produce the code that the
// derived serializers link against. Another writer type needs its own line here.
template class ValueSerializer<JsonWriter, JsonDataSpecificationSerializer>;
template class ValueSerializer<NqWriter, NqDataSpecificationSerializer>;

}  // namespace detail
}  // namespace serialization
}  // namespace data
}  // namespace vela
