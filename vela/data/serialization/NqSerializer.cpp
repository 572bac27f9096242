/*
 * Turns a value into NQ text by walking it: the walk calls back into the serializer, scalar visits
 * write straight to writer_, and the visitStart and visitEnd pairs put a block around the members
 * walked between them. All of them share writer_ and its stack of open frames, so each beginBlock
 * needs its endBlock, also when a container turns out empty. Map keys take a side path through a
 * second serializer that has no stream, and come back as finished text.
 */
#include "vela/data/serialization/NqSerializer.h"

#include <string>

#include "vela/data/DataError.h"
#include "vela/data/Date.h"
#include "vela/data/DateTime.h"
#include "vela/data/DateTimeOffset.h"
#include "vela/data/DateTimeText.h"
#include "vela/data/Interval.h"
#include "vela/data/Time.h"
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

NqSerializer::NqSerializer(std::ostream& os, FormattingOptions options, SerializationController* controller)
    : Base(&os, options, controller) {}

NqSerializer::NqSerializer() : Base(nullptr, FormattingOptions{}, nullptr) {}

NqSerializer::~NqSerializer() = default;

void NqSerializer::write(const Variable& value) {
    walkInto(value, *this);
    // Reached only when the walk succeeds; after an exception the text so far goes to the stream
    // when the writer is destroyed.
    writer_.finish();
}

void NqSerializer::write(Accessor& handle) {
    handle.accept(*this);
    writer_.finish();
}

std::string NqSerializer::compactText(const Variable& value) {
    // Without a stream the run stays in memory, so collected() still holds the whole text. The key
    // serializer also has frames of its own and no controller, so a cancel cannot cut a key short.
    NqSerializer keySerializer;
    walkInto(value, keySerializer);
    return keySerializer.writer_.collected();
}

// ---- Characters ------------------------------------------------------------

void NqSerializer::visit(char value) {
    writer_.put('\'');
    // Only the content goes through the escapes, the delimiters are put raw: an apostrophe comes
    // out as '\''.
    writer_.putEscaped(value);
    writer_.put('\'');
}

void NqSerializer::visitChar16(char16_t value) {
    writer_.put('\'');
    // A lone surrogate is reported here, after the opening apostrophe has been written, so that
    // apostrophe stays in the output.
    writer_.putEscapedUnit(value);
    writer_.put('\'');
}

void NqSerializer::visitChar32(char32_t value) {
    writer_.put('\'');
    writer_.putEscapedCodePoint(value);
    writer_.put('\'');
}

// ---- Dates and times -------------------------------------------------------
// Unquoted; null values have no text and are null.

void NqSerializer::writeDate(const Date& value) {
    char text[DateTimeTextCapacity];
    writer_.put(text, data::writeText(value, text));
}

void NqSerializer::writeTimeOfDay(const Time& value) {
    char text[DateTimeTextCapacity];
    writer_.put(text, data::writeText(value, text));
}

void NqSerializer::visit(const Date& value) {
    if (value.isNull()) return visitNull();
    writeDate(value);
}

void NqSerializer::visit(const Time& value) {
    if (value.isNull()) return visitNull();
    writeTimeOfDay(value);
}

void NqSerializer::visit(const DateTime& value) {
    if (value.isNull()) return visitNull();
    writeDate(value.date());
    writer_.put(' ');
    writeTimeOfDay(value.timeOfDay());
}

void NqSerializer::visit(const DateTimeOffset& value) {
    if (value.isNull()) return visitNull();
    writeDate(value.date());
    writer_.put(' ');
    writeTimeOfDay(value.timeOfDay());
    char text[DateTimeTextCapacity];
    writer_.put(text, writeOffsetText(value.offsetMinutes(), text));
}

// For minus 90 seconds the parts are minutes -1 and seconds -30, giving
// INTERVAL{minutes:-1,seconds:-30}. An interval of 500 milliseconds has no non-zero part and gives
// INTERVAL{}.
void NqSerializer::visit(const Interval& value) {
    if (value.isNull()) return visitNull();
    writer_.beginBlock("INTERVAL");
    // Truncating division gives every part the interval's own sign, so the
    // parts add up to the interval again.
    const struct {
        const char* name;
        int amount;
    } parts[] = {{"days", value.days()}, {"hours", value.hours()}, {"minutes", value.minutes()},
                 {"seconds", value.seconds()}};
    for (const auto& part : parts) {
        if (part.amount == 0) continue;
        member(part.name);
        // putNumber has no int overload, and a plain int would be ambiguous between the integer
        // and floating-point ones.
        writer_.putNumber(static_cast<long long>(part.amount));
    }
    writer_.endBlock();
}

// ---- Schema items ----------------------------------------------------------

void NqSerializer::visit(const Attribute& attribute) {
    // Checked before beginBlock, so a null attribute is reported before any part of its block is
    // written.
    if (!attribute) report(DataError::NullAdaptor, "Attribute");
    writer_.beginBlock("Attribute");
    writeAttributeMembers(attribute);
    writer_.endBlock();
}

void NqSerializer::visit(const Property& property) {
    if (!property) report(DataError::NullAdaptor, "Property");
    writer_.beginBlock("Property");
    writePropertyMembers(property);
    writer_.endBlock();
}

void NqSerializer::visit(const Edge& edge) {
    if (!edge) report(DataError::NullAdaptor, "Edge");
    writer_.beginBlock("EDGE");
    detail::writeEdgeMembers(writer_, edge);
    writer_.endBlock();
}

// ---- Containers ------------------------------------------------------------

bool NqSerializer::visitStart(const Walk&) {
    writer_.beginBlock("WALK");
    return true;
}

bool NqSerializer::visitStart(const Sequence&) {
    // The empty word makes beginBlock skip the word and the line break after it, leaving just the
    // brace.
    writer_.beginBlock("");
    return true;
}

bool NqSerializer::visitStart(const Set&) {
    writer_.beginBlock("SET");
    return true;
}

bool NqSerializer::visitStart(const List&) {
    writer_.beginBlock("LIST");
    return true;
}

bool NqSerializer::visitStart(const Map&) {
    writer_.beginBlock("MAP");
    return true;
}

// Leaves two blocks open: Class with its own members, and inside it ATTRIBUTES for what is walked
// next. The matching visitEnd has to close both.
bool NqSerializer::visitStart(const Class& theClass) {
    if (!theClass) report(DataError::NullAdaptor, "Class");
    writer_.beginBlock("Class");
    writeClassMembers(theClass);
    writer_.beginBlock("ATTRIBUTES");
    return true;
}

bool NqSerializer::visitStart(const Object& object) {
    const Class objectClass = detail::classOf(object);
    // The "@" is written only together with a word, so a class with an empty name gives a bare
    // brace.
    writer_.beginBlock(objectClass.name(), "@");
    writeIdentifierMember(object, objectClass);
    return true;
}

bool NqSerializer::visitMiddle(const Map&, const Variable& key, const Variable& value) {
    // Asked before the separator and key are written, so a cancelled map never ends in a comma or
    // in a key without its value.
    if (controller_->isCancelled()) return false;
    // The key's own literal, escaped once by its own serializer.
    const std::string keyText = compactText(key);
    writer_.nextElement();
    if (!keyText.empty()) {
        // Put raw because the key text already carries its apostrophes and escapes; escaping again
        // would turn 'a' into \'a\'.
        writer_.put(keyText.data(), keyText.size());
        writer_.put(':');
    }
    // The value uses this serializer, not a new one, so nested blocks continue the current
    // indentation.
    walkInto(value, *this);
    return true;
}

// endBlock does not check which kind of container it closes, so a missing or extra call here would
// close an enclosing block unnoticed.
void NqSerializer::visitEnd(const Walk&) { writer_.endBlock(); }
void NqSerializer::visitEnd(const Sequence&) { writer_.endBlock(); }
void NqSerializer::visitEnd(const Set&) { writer_.endBlock(); }
void NqSerializer::visitEnd(const List&) { writer_.endBlock(); }
void NqSerializer::visitEnd(const Map&) { writer_.endBlock(); }
void NqSerializer::visitEnd(const Object&) { writer_.endBlock(); }

void NqSerializer::visitEnd(const Class&) {
    writer_.endBlock();
    writer_.endBlock();
}

}  // namespace serialization
}  // namespace data
}  // namespace vela
