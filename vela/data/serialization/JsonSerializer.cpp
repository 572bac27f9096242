#include "vela/data/serialization/JsonSerializer.h"

#include <string>

#include "vela/data/DataError.h"
#include "vela/data/DataSpecification.h"
#include "vela/data/DateTimeText.h"
#include "vela/data/DotNetDecimal.h"
#include "vela/data/Guid.h"
#include "vela/data/Variable.h"
#include "vela/data/accessors/Accessor.h"
#include "vela/data/accessors/Edge.h"
#include "vela/data/accessors/Walk.h"
#include "vela/data/accessors/List.h"
#include "vela/data/accessors/Map.h"
#include "vela/data/accessors/Object.h"
#include "vela/data/accessors/Reference.h"
#include "vela/data/accessors/Sequence.h"
#include "vela/data/accessors/Set.h"
#include "vela/data/serialization/EdgeValues.h"
#include "vela/data/serialization/StringValues.h"
#include "vela/data/serialization/ValueTexts.h"
#include "vela/schema_provider/Attribute.h"
#include "vela/schema_provider/Class.h"
#include "vela/schema_provider/Property.h"

namespace vela {
namespace data {
namespace serialization {

namespace {

// The Variable or handle accepts the visitor; the members are handed over
// as const references, but accepting is a non-const operation.
template <class Visitable>
void walkInto(const Visitable& item, DataVisitor& visitor) {
    const_cast<Visitable&>(item).accept(visitor);
}

}  // namespace

JsonSerializer::JsonSerializer(std::ostream& os, FormattingOptions options, SerializationController* controller)
    : writer_(&os, options), controller_(controller ? controller : &ownController_) {}

JsonSerializer::JsonSerializer() : writer_(nullptr, FormattingOptions{}), controller_(&ownController_) {}

JsonSerializer::~JsonSerializer() = default;

void JsonSerializer::write(const Variable& value) {
    const std::size_t before = writer_.written();
    walkInto(value, *this);
    // A value of a layout without native type (a category, a character of no
    // known width) visits nothing; an empty text would be no JSON.
    if (writer_.written() == before) visitNull();
    writer_.finish();
}

void JsonSerializer::write(Accessor& handle) {
    handle.accept(*this);
    writer_.finish();
}

std::string JsonSerializer::compactText(const Variable& value) {
    JsonSerializer keySerializer;
    walkInto(value, keySerializer);
    return keySerializer.writer_.collected();
}

void JsonSerializer::member(const char* name) {
    writer_.nextElement();
    writer_.writeKey(name);
}

void JsonSerializer::writeText(const char* text, std::size_t length) { writer_.writeString(text, length); }

bool JsonSerializer::element(const Variable& value) {
    if (controller_->isCancelled()) return false;
    writer_.nextElement();
    walkInto(value, *this);
    return true;
}

// ---- Scalars ---------------------------------------------------------------

void JsonSerializer::visitNull() { writer_.put("null", 4); }

void JsonSerializer::visit(double value) { writer_.putNumber(value); }
void JsonSerializer::visit(float value) { writer_.putNumber(value); }
void JsonSerializer::visit(unsigned long long value) { writer_.putNumber(value); }
void JsonSerializer::visit(unsigned int value) { writer_.putNumber(static_cast<unsigned long long>(value)); }
void JsonSerializer::visit(unsigned short value) { writer_.putNumber(static_cast<unsigned long long>(value)); }
void JsonSerializer::visit(unsigned char value) { writer_.putNumber(static_cast<unsigned long long>(value)); }
void JsonSerializer::visit(long long value) { writer_.putNumber(value); }
void JsonSerializer::visit(int value) { writer_.putNumber(static_cast<long long>(value)); }
void JsonSerializer::visit(short value) { writer_.putNumber(static_cast<long long>(value)); }
void JsonSerializer::visit(signed char value) { writer_.putNumber(static_cast<long long>(value)); }

void JsonSerializer::visit(bool value) {
    if (value)
        writer_.put("true", 4);
    else
        writer_.put("false", 5);
}

void JsonSerializer::visit(char value) {
    // A byte of 0x80 or more is no UTF-8 on its own: it goes out as \u00XX.
    writer_.put('"');
    writer_.putEscapedUtf8(&value, 1);
    writer_.put('"');
}

void JsonSerializer::visitChar16(char16_t value) {
    writer_.put('"');
    writer_.putEscapedUnit(value);
    writer_.put('"');
}

void JsonSerializer::visitChar32(char32_t value) {
    writer_.put('"');
    writer_.putEscapedCodePoint(value);
    writer_.put('"');
}

void JsonSerializer::visit(const DotNetDecimal& value) {
    char text[detail::DecimalTextRoom];
    const std::size_t length = detail::decimalText(value, text);
    if (length == 0)
        writer_.put("null", 4);
    else
        writer_.put(text, length);
}

void JsonSerializer::visit(const Guid& value) {
    char text[Guid::TextLength + 1];
    value.format(text);
    writeText(text, Guid::TextLength);
}

// Dates and times have no text when null: null stands for them.
template <class Value>
static void writeDateOrTime(detail::JsonWriter& writer, const Value& value) {
    if (value.isNull()) {
        writer.put("null", 4);
        return;
    }
    char text[DateTimeTextCapacity];
    const std::size_t length = data::writeText(value, text);
    writer.writeString(text, length);
}

void JsonSerializer::visit(const Interval& value) { writeDateOrTime(writer_, value); }
void JsonSerializer::visit(const DateTimeOffset& value) { writeDateOrTime(writer_, value); }
void JsonSerializer::visit(const DateTime& value) { writeDateOrTime(writer_, value); }
void JsonSerializer::visit(const Time& value) { writeDateOrTime(writer_, value); }
void JsonSerializer::visit(const Date& value) { writeDateOrTime(writer_, value); }

void JsonSerializer::visit(const Reference& reference) {
    if (!reference) report(DataError::NullAdaptor, "Reference");
    std::string text;
    if (detail::referenceText(reference, text))
        writer_.writeString(text.data(), text.size());
    else
        writer_.put("null", 4);
}

// ---- Strings ---------------------------------------------------------------

void JsonSerializer::visit(const Utf32String& value) { detail::writeStringValue(writer_, value); }
void JsonSerializer::visit(const Utf16String& value) { detail::writeStringValue(writer_, value); }
void JsonSerializer::visit(const Utf8String& value) { detail::writeStringValue(writer_, value); }
void JsonSerializer::visit(const ByteString& value) { detail::writeStringValue(writer_, value); }

// ---- Schema items ----------------------------------------------------------

void JsonSerializer::visit(const Attribute& attribute) {
    if (!attribute) report(DataError::NullAdaptor, "Attribute");
    writer_.beginObject();
    member("id");
    writer_.putNumber(static_cast<unsigned long long>(attribute.id()));
    member("name");
    writer_.writeString(attribute.name());
    if (const DataSpecification* specification = attribute.attributeValueSpecification())
        JsonDataSpecificationSerializer(writer_).write(*specification);
    writer_.endObject();
}

void JsonSerializer::visit(const Property& property) {
    if (!property) report(DataError::NullAdaptor, "Property");
    writer_.beginObject();
    member("id");
    writer_.putNumber(static_cast<unsigned long long>(property.id()));
    member("name");
    writer_.writeString(property.name());
    member("specification");
    if (const DataSpecification* specification = property.propertySpecification()) {
        writer_.beginObject();
        JsonDataSpecificationSerializer(writer_).write(*specification);
        writer_.endObject();
    } else {
        writer_.put("null", 4);
    }
    writer_.endObject();
}

void JsonSerializer::visit(const Edge& edge) {
    if (!edge) report(DataError::NullAdaptor, "Edge");
    writer_.beginObject();
    detail::writeEdgeMembers(writer_, edge);
    writer_.endObject();
}

// ---- Containers ------------------------------------------------------------

bool JsonSerializer::visitStart(const Walk&) {
    writer_.beginArray();
    return true;
}

bool JsonSerializer::visitStart(const Sequence&) {
    writer_.beginArray();
    return true;
}

bool JsonSerializer::visitStart(const Set&) {
    writer_.beginArray();
    return true;
}

bool JsonSerializer::visitStart(const List&) {
    writer_.beginArray();
    return true;
}

bool JsonSerializer::visitStart(const Map&) {
    writer_.beginObject();
    return true;
}

bool JsonSerializer::visitStart(const Class& theClass) {
    if (!theClass) report(DataError::NullAdaptor, "Class");
    writer_.beginObject();
    member("className");
    writer_.writeString(theClass.name());
    if (const char* status = detail::statusText(theClass)) {
        member("status");
        writer_.writeString(status);
    }
    member("isReferenceable");
    visit(theClass.isReferenceable());
    if (const char* superclass = detail::superclassToWrite(theClass)) {
        member("superClassName");
        writer_.writeString(superclass);
    }
    member("attributes");
    writer_.beginArray();
    return true;
}

bool JsonSerializer::visitStart(const Object& object) {
    const Class objectClass = detail::classOf(object);
    writer_.beginObject();
    if (detail::writesIdentifier(object, objectClass)) {
        member("__identifier__");
        const std::string identifier = detail::objectIdentifierText(object);
        writer_.writeString(identifier.data(), identifier.size());
    }
    return true;
}

bool JsonSerializer::visitMiddle(const Walk&, const Edge& edge) {
    if (controller_->isCancelled()) return false;
    writer_.nextElement();
    walkInto(edge, *this);
    return true;
}

bool JsonSerializer::visitMiddle(const Class&, const Attribute& attribute) {
    if (controller_->isCancelled()) return false;
    writer_.nextElement();
    walkInto(attribute, *this);
    return true;
}

bool JsonSerializer::visitMiddle(const Sequence&, const Variable& element) { return this->element(element); }
bool JsonSerializer::visitMiddle(const Set&, const Variable& element) { return this->element(element); }
bool JsonSerializer::visitMiddle(const List&, const Variable& element) { return this->element(element); }

bool JsonSerializer::visitMiddle(const Map&, const Variable& key, const Variable& value) {
    if (controller_->isCancelled()) return false;
    const std::string keyText = compactText(key);
    writer_.nextElement();
    // A key that is a JSON string is that string, already escaped once; any
    // other key (a number, null, a container) is the quoted text of its
    // JSON, escaped, so that every member name reads back as the key's text.
    const bool isString = keyText.size() >= 2 && keyText.front() == '"' && keyText.back() == '"';
    if (isString) {
        writer_.put(keyText.data(), keyText.size());
    } else {
        writer_.put('"');
        writer_.putEscaped(keyText.data(), keyText.size());
        writer_.put('"');
    }
    writer_.put(':');
    walkInto(value, *this);
    return true;
}

bool JsonSerializer::visitMiddle(const Object&, const Attribute& attribute, const Variable& value) {
    if (controller_->isCancelled()) return false;
    writer_.nextElement();
    const char* name = attribute.name();
    if (name != nullptr && *name != '\0') writer_.writeKey(name);
    walkInto(value, *this);
    return true;
}

void JsonSerializer::visitEnd(const Walk&) { writer_.endArray(); }
void JsonSerializer::visitEnd(const Sequence&) { writer_.endArray(); }
void JsonSerializer::visitEnd(const Set&) { writer_.endArray(); }
void JsonSerializer::visitEnd(const List&) { writer_.endArray(); }
void JsonSerializer::visitEnd(const Map&) { writer_.endObject(); }
void JsonSerializer::visitEnd(const Object&) { writer_.endObject(); }

void JsonSerializer::visitEnd(const Class&) {
    writer_.endArray();
    writer_.endObject();
}

}  // namespace serialization
}  // namespace data
}  // namespace vela
