/*
 * Turns a value into JSON text by letting the value drive this visitor, whose visit methods put
 * their pieces into the inherited writer_. Containers are opened in visitStart and closed in
 * visitEnd with the same kind of bracket, because the writer keeps a stack of open frames and
 * reports a mismatch. Map entries pass through visitMiddle, which renders the key with a second
 * serializer and walks into the value with this one. The write methods end by finishing the
 * writer, which drains its buffer and flushes the stream.
 */
#include "vela/data/serialization/JsonSerializer.h"

#include <string>

#include "vela/data/DataError.h"
#include "vela/data/DateTimeText.h"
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
#include "vela/data/serialization/ValueTexts.h"
#include "vela/schema_provider/Attribute.h"
#include "vela/schema_provider/Class.h"
#include "vela/schema_provider/Property.h"

namespace vela {
namespace data {
namespace serialization {

using detail::walkInto;

JsonSerializer::JsonSerializer(std::ostream& os, FormattingOptions options, SerializationController* controller)
    : Base(&os, options, controller) {}

// Without a stream the writer's drain returns at once, so the whole text stays in its buffer for
// compactText to collect.
JsonSerializer::JsonSerializer() : Base(nullptr, FormattingOptions{}, nullptr) {}

JsonSerializer::~JsonSerializer() = default;

void JsonSerializer::write(const Variable& value) {
    // Only a change in the count matters, so text from an earlier write on this serializer cannot
    // hide a value that wrote nothing.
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

// Walks into the value directly, without the null fallback of write: a key that visits nothing
// gives an empty text, which visitMiddle then writes as the empty name "".
std::string JsonSerializer::compactText(const Variable& value) {
    JsonSerializer keySerializer;
    walkInto(value, keySerializer);
    return keySerializer.writer_.collected();
}

// ---- Characters ------------------------------------------------------------

void JsonSerializer::visit(char value) {
    // A byte of 0x80 or more is no UTF-8 on its own: it goes out as \u00XX.
    writer_.put('"');
    writer_.putEscapedUtf8(&value, 1);
    writer_.put('"');
}

// The unit is turned into its UTF-8 form before it is escaped, so 0xE9 is here a character of two
// bytes, while the same value as a char is a lone byte.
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

// Dates and times have no text when null: null stands for them.
template <class Value>
static void writeDateOrTime(detail::JsonWriter& writer, const Value& value) {
    // Tested before any quotation mark goes out, so a null value is the JSON null and not a
    // string.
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

// ---- Schema items ----------------------------------------------------------

void JsonSerializer::visit(const Attribute& attribute) {
    // The check stands before the opening brace, so an empty handle leaves no opened object behind
    // it in the text.
    if (!attribute) report(DataError::NullAdaptor, "Attribute");
    writer_.beginObject();
    writeAttributeMembers(attribute);
    writer_.endObject();
}

void JsonSerializer::visit(const Property& property) {
    if (!property) report(DataError::NullAdaptor, "Property");
    writer_.beginObject();
    writePropertyMembers(property);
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
    writeClassMembers(theClass);
    // beginArray writes no member name, so writeClassMembers has to end with the key that this
    // array is the value of. Both array and object stay open until visitEnd.
    writer_.beginArray();
    return true;
}

bool JsonSerializer::visitStart(const Object& object) {
    const Class objectClass = detail::classOf(object);
    writer_.beginObject();
    writeIdentifierMember(object, objectClass);
    return true;
}

bool JsonSerializer::visitMiddle(const Map&, const Variable& key, const Variable& value) {
    // Tested before the separator is written, so a stopped map never ends in a comma.
    if (controller_->isCancelled()) return false;
    // The key gets a serializer and writer of its own, so a container used as a key leaves the
    // frames of this writer alone.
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
        // The key's JSON may hold quotation marks itself: a list key with the text ["a"] becomes
        // the name "[\"a\"]".
        writer_.putEscaped(keyText.data(), keyText.size());
        writer_.put('"');
    }
    writer_.put(':');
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
    // The array was opened last and must close first; the other way round, the writer would find
    // an Array frame where it expects an Object and report JsonInvalidContext.
    writer_.endArray();
    writer_.endObject();
}

}  // namespace serialization
}  // namespace data
}  // namespace vela
