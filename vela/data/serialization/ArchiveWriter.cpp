/*
 * Writes a Variable into a Boost text archive, in the compact layout as its logical type code
 * followed by its value, otherwise as text for people. Boost's save calls saveVariable, which
 * makes a Writer that picks the method for the logical type; members and elements go back through
 * the archive and so take the same path one level deeper. Classes take a path of their own, saved
 * through a pointer that the archive's context keeps. The layout is looked up in the global
 * settings again at every value, so these must stay the same until the outermost value is done.
 */
#include "vela/data/serialization/ArchiveWriter.h"

#include <cstring>
#include <ostream>
#include <string>

#include "vela/data/DataError.h"
#include "vela/data/DataSpecification.h"
#include "vela/data/Date.h"
#include "vela/data/DateTime.h"
#include "vela/data/DateTimeOffset.h"
#include "vela/data/DotNetDecimal.h"
#include "vela/data/Guid.h"
#include "vela/data/Interval.h"
#include "vela/data/LogicalType.h"
#include "vela/data/Time.h"
#include "vela/data/ValueAccess.h"
#include "vela/data/Variable.h"
#include "vela/data/accessors/List.h"
#include "vela/data/accessors/Map.h"
#include "vela/data/accessors/Object.h"
#include "vela/data/accessors/Reference.h"
#include "vela/data/accessors/Sequence.h"
#include "vela/data/accessors/Set.h"
#include "vela/data/serialization/ArchiveContext.h"
#include "vela/data/serialization/ArchiveItems.h"
#include "vela/data/serialization/ArchiveSettings.h"
#include "vela/data/serialization/ArchiveUtf.h"
#include "vela/data/serialization/SerializeVariable.h"
#include "vela/data/serialization/DataSpecificationRecord.h"
#include "vela/data_adaptor/Adaptor.h"
#include "vela/data_adaptor/ByteString.h"
#include "vela/data_adaptor/Object.h"
#include "vela/data_adaptor/Reference.h"
#include "vela/data_adaptor/Utf16String.h"
#include "vela/data_adaptor/Utf32String.h"
#include "vela/data_adaptor/Utf8String.h"
#include "vela/data_store/DataStoreAdaptor.h"
#include "vela/data_store/Factory.h"
#include "vela/platform/HostInterval.h"
#include "vela/platform/HostTime.h"
#include "vela/platform/KaId.h"
#include "vela/schema_provider/Attribute.h"

namespace vela {
namespace data {
namespace serialization {
namespace detail {

namespace {

using Access = details::ValueAccess;

// A null string is written as this text in the compact layout too, whereas null dates, times and
// intervals go out there as their stored numbers.
const char* const NullText = "<<NULL>>";

// The indentation of the pretty layout, put back when a container is done
// (also when it fails half-way).
class IndentScope {
public:
    // Scopes nest with the containers: an indent of 0 becomes 4, then 8 in a container within, and
    // each destructor puts back the value its own scope found.
    IndentScope() : saved_(ArchiveSettings::indent) { ArchiveSettings::indent += 4; }
    ~IndentScope() { ArchiveSettings::indent = saved_; }
    IndentScope(const IndentScope&) = delete;
    IndentScope& operator=(const IndentScope&) = delete;

private:
    int saved_;
};

// Serves a single Variable and holds nothing but the reference to the archive, which has to
// outlive it. Nested values get a Writer of their own.
class Writer {
public:
    explicit Writer(boost::archive::text_oarchive& archive) : archive_(archive) {}

    // In the compact layout the code comes first, because it alone tells a reader which items
    // follow. The layouts for people leave it out and write nothing at all for a Variable without
    // a specification.
    void write(const Variable& value) {
        const DataSpecification* spec = value.specification();
        bool compact = ArchiveSettings::compact();
        if (spec == nullptr) {
            if (compact) item(0);
            return;
        }
        unsigned int code = spec->logicalType();
        // Tested before the code is written, so that a code without a value format goes out as 0
        // and never stands in the archive by itself.
        if (!isWritten(code)) {
            if (compact) item(0);
            return;
        }
        if (compact) item(static_cast<int>(code));
        switch (code) {
            case LogicalType::Boolean: writeBoolean(value); break;
            case LogicalType::Character:
                // The step through unsigned char keeps the number from 0 to 255: the byte 0xE9 is
                // written as 233 also where char is signed and would give -23.
                item(static_cast<short>(static_cast<unsigned char>(Access::get<char>(value))));
                break;
            case LogicalType::Integer: writeInteger(value, *spec); break;
            case LogicalType::Real: writeReal(value, *spec); break;
            case LogicalType::String: writeString(value, *spec); break;
            case LogicalType::Date: writeDate(Access::get<Date>(value)); break;
            case LogicalType::Time: writeTime(Access::get<Time>(value)); break;
            case LogicalType::DateTime: {
                DateTime dateTime = Access::get<DateTime>(value);
                writeDateTime(dateTime);
                break;
            }
            case LogicalType::DateTimeOffset: {
                DateTimeOffset offset = Access::get<DateTimeOffset>(value);
                writeDateTime(offset.dateTime());
                // Only the compact layout carries the offset; the layouts for people show the date
                // and time alone.
                if (compact) item(offset.offsetMinutes());
                break;
            }
            case LogicalType::Interval: writeInterval(Access::get<Interval>(value)); break;
            case LogicalType::Guid: writeGuid(Access::get<Guid>(value)); break;
            case LogicalType::Reference: writeReference(Access::get<Reference>(value)); break;
            case LogicalType::Object: writeObject(Access::get<Object>(value)); break;
            case LogicalType::List: writeList(Access::get<List>(value)); break;
            case LogicalType::Set: writeSet(Access::get<Set>(value)); break;
            case LogicalType::Map: writeMap(Access::get<Map>(value)); break;
            case LogicalType::Attribute: writeAttribute(Access::get<Attribute>(value)); break;
            case LogicalType::Class: saveClassItem(archive_, Access::get<Class>(value)); break;
            default: break;  // Sequence, Edge, Walk, Property: the code alone.
        }
    }

private:
    // The single logical types; a category or any other union of bits
    // holds nothing that could be written.
    static bool isWritten(unsigned int code) {
        switch (code) {
            case LogicalType::Boolean:
            case LogicalType::Character:
            case LogicalType::Integer:
            case LogicalType::Real:
            case LogicalType::String:
            case LogicalType::Date:
            case LogicalType::Time:
            case LogicalType::DateTime:
            case LogicalType::DateTimeOffset:
            case LogicalType::Interval:
            case LogicalType::Guid:
            case LogicalType::Reference:
            case LogicalType::Object:
            case LogicalType::List:
            case LogicalType::Set:
            case LogicalType::Map:
            case LogicalType::Sequence:
            case LogicalType::Edge:
            case LogicalType::Walk:
            case LogicalType::Property:
            case LogicalType::Attribute:
            case LogicalType::Class: return true;
            default: return false;
        }
    }

    template <class T>
    void item(const T& value) {
        // Goes through the archive, which puts its separator between items and so keeps
        // neighbouring numbers apart.
        archive_ << value;
    }
    // A character-array literal item: its length with the terminator, then
    // every character as a number.
    template <std::size_t N>
    void literal(const char (&text)[N]) {
        // The text "/" therefore goes out as 2, 47 and 0.
        archive_ << text;
    }
    // Writes straight to the stream, past the archive's own formatting, so neither a length nor a
    // separator is added. That suits the layouts for people; the compact methods use items
    // throughout.
    void raw(const char* text) { outputStream(archive_) << text; }
    void raw(const std::string& text) { outputStream(archive_) << text; }
    // The indent is a public signed setting. Without the lower bound of 0 a negative one would
    // turn into a huge string length.
    void indentation() { outputStream(archive_) << std::string(std::max(ArchiveSettings::indent, 0), ' '); }
    // Leads through Boost's save back to saveVariable, so the nested value writes its own code and
    // is counted in the nesting depth. Calling write directly would bypass that count.
    void nested(const Variable& value) { archive_ << value; }

    void writeBoolean(const Variable& value) {
        bool flag = Access::get<bool>(value);
        if (ArchiveSettings::compact()) item(flag);
        else raw(flag ? "true" : "false");
    }

    void writeInteger(const Variable& value, const DataSpecification& spec) {
        long long bits;
        // Unsigned values are written as the signed number with the same 64 bits:
        // 18446744073709551615 goes out as -1. The encoding written ahead of it tells a reader to
        // turn it back.
        if (spec.encoding() == IntegerEncoding::Signed) bits = Access::get<long long>(value);
        else bits = static_cast<long long>(Access::get<unsigned long long>(value));
        // The comma operator keeps both items under the one condition; the value below is written
        // in all layouts.
        if (ArchiveSettings::compact()) item(spec.encoding()), item(spec.storage());
        item(bits);
    }

    void writeReal(const Variable& value, const DataSpecification& spec) {
        bool compact = ArchiveSettings::compact();
        if (compact) item(spec.encoding()), item(spec.storage());
        // Every encoding but the decimal one is written as a double, whatever its width; the
        // storage written before it records the native size.
        if (spec.encoding() != RealEncoding::DotNetDecimal) {
            item(Access::get<double>(value));
            return;
        }
        DotNetDecimal decimal = Access::get<DotNetDecimal>(value);
        if (ArchiveSettings::pretty) {
            item(decimal.toFloat64());  // reports NullValue for the null decimal
            return;
        }
        // The reserved word has no accessor: it is the first 16 bits.
        unsigned short reserved;
        // Copying the bytes avoids reading the decimal through a pointer of another type. It
        // depends on the word staying at the very start of DotNetDecimal.
        std::memcpy(&reserved, &decimal, sizeof reserved);
        item(reserved);
        item(static_cast<unsigned short>(decimal.scale()));
        // The sign is written as a word of its own, 128 or 0, and the digits follow as the high 32
        // bits and then the low 64. A decimal with the digits 15, scale 1 and a minus sign gives
        // 1, 128, 0 and 15 after the reserved word.
        item(static_cast<unsigned short>(decimal.isNegative() ? 0x80 : 0));
        item(decimal.high32());
        // The middle part is widened before the shift, since its bits would not fit in 32 once
        // moved up.
        item((static_cast<unsigned long long>(decimal.mid32()) << 32) | decimal.low32());
    }

    // The string's text in UTF-8, or null for a null string.
    static bool utf8Text(const Variable& value, std::string& text) {
        // The kind of the adaptor, not the specification, decides how the text is read. On a null
        // string the function returns false and leaves the caller's text untouched.
        data_adaptor::Adaptor* adaptor = Access::currentAccessor(value);
        if (adaptor == nullptr) report(DataError::NullAdaptor, "String");
        if (auto bytes = dynamic_cast<const data_adaptor::ByteString*>(adaptor)) {
            if (bytes->isNull()) return false;
            // Byte strings are copied byte for byte and are not tested as UTF-8. The explicit size
            // keeps zero bytes inside the text.
            text.assign(bytes->getImpl(), bytes->size());
        } else if (auto utf8 = dynamic_cast<const data_adaptor::Utf8String*>(adaptor)) {
            if (utf8->isNull()) return false;
            text.assign(utf8->getImpl(), utf8->size());
            // The strings take bytes that are not UTF-8 (copied from a byte
            // string, say); no reader would take them back.
            if (!isValidUtf8(text)) report(DataError::InvalidUtf8String);
        } else if (auto utf16 = dynamic_cast<const data_adaptor::Utf16String*>(adaptor)) {
            if (utf16->isNull()) return false;
            text = utf8FromUtf16(utf16->getImpl(), utf16->size());
        } else if (auto utf32 = dynamic_cast<const data_adaptor::Utf32String*>(adaptor)) {
            if (utf32->isNull()) return false;
            text = utf8FromUtf32(utf32->getImpl(), utf32->size());
        } else {
            // An adaptor of none of the four kinds is reported in the same way as a missing one.
            report(DataError::NullAdaptor, "String");
        }
        return true;
    }

    // The encoding goes ahead of the text because every kind is written as UTF-8, and a reader
    // could not tell otherwise which kind of string to make.
    void writeString(const Variable& value, const DataSpecification& spec) {
        std::string text;
        if (!utf8Text(value, text)) text = NullText;
        if (ArchiveSettings::compact()) {
            item(spec.encoding());
            // Boost writes a string as its length and then its characters, so blanks and line ends
            // within it do no harm.
            item(text);
            return;
        }
        // The quotes are added around the text as it is, without escaping quotes inside it; a null
        // string is quoted as well.
        if (ArchiveSettings::pretty) raw("'");
        raw(text);
        if (ArchiveSettings::pretty) raw("'");
    }

    void writeDayFields(int year, int month, int day) {
        item(year);
        literal("/");
        item(month);
        literal("/");
        item(day);
    }

    // Times and date-times count in ticks of their own types, so the caller names the constants to
    // divide by. Each remainder drops the larger units before the division: ticks worth 3,723,004
    // milliseconds give 1, 2, 3 and 4. What is smaller than a millisecond is cut off, not rounded.
    template <class Constants>
    void writeClockFields(long long t) {
        item(static_cast<int>(t / Constants::TicksPerHour));
        literal(":");
        item(static_cast<int>((t % Constants::TicksPerHour) / Constants::TicksPerMinute));
        literal(":");
        item(static_cast<int>((t % Constants::TicksPerMinute) / Constants::TicksPerSecond));
        literal(":");
        item(static_cast<int>((t % Constants::TicksPerSecond) / Constants::TicksPerMillisecond));
    }

    void writeDate(const Date& date) {
        if (ArchiveSettings::compact()) {
            // The lowest stored bit is left out. There is no test for null here: a null date is
            // written as its stored number like the others.
            item(date.host().storedValue() >> 1);
        } else if (date.isNull()) {
            raw(NullText);
        } else {
            writeDayFields(date.year(), date.month(), date.day());
        }
    }

    void writeTime(const Time& time) {
        // Ticks are the stored value without its two low bits, and the clock fields below need
        // them in that form.
        unsigned int t = time.host().storedValue() >> 2;
        if (ArchiveSettings::compact()) {
            item(t);
            // The kind lives in the two low bits, which the ticks leave out.
            item(static_cast<int>(time.kind()));
        } else if (time.isNull()) {
            raw(NullText);
        } else {
            writeClockFields<kaTime>(t);
        }
    }

    // The compact order is the kind and then the ticks, the reverse of writeTime. A stored value
    // of 402 has 2 in its low bits and gives 2 and 100.
    void writeDateTime(const DateTime& dateTime) {
        unsigned long long stored = dateTime.host().storedValue();
        if (ArchiveSettings::compact()) {
            unsigned int low = static_cast<unsigned int>(stored & 3);
            // Only 1 and 2 are written as they stand. Low bits of 0 or 3 give 0, as does a null
            // date-time whatever its bits are.
            item(dateTime.isNull() ? 0 : (low == 1 || low == 2 ? static_cast<int>(low) : 0));
            item(stored >> 2);
        } else if (dateTime.isNull()) {
            raw(NullText);
        } else {
            writeDayFields(dateTime.year(), dateTime.month(), dateTime.day());
            literal(" ");
            // The remainder by a whole day leaves the time of day, as the date has been written
            // from its own fields.
            writeClockFields<kaInterval>(static_cast<long long>(stored >> 2) % kaInterval::TicksPerDay);
        }
    }

    void writeInterval(const Interval& interval) {
        // The lowest stored bit is left out, as for dates, and a null interval goes out in compact
        // form as the number that remains.
        long long v = interval.host().storedValue() >> 1;
        if (ArchiveSettings::compact()) {
            item(v);
        } else if (interval.isNull()) {
            raw(NullText);
        } else {
            // Each amount is the whole interval in another unit, not a part of it: 90 minutes give
            // 0.0625 days, 1.5 hours, 90 minutes and 5400 seconds. A double keeps the fractions
            // that integer division would lose.
            double amount = static_cast<double>(v);
            literal("INTERVAL{days:");
            item(amount / kaInterval::TicksPerDay);
            literal(", hours:");
            item(amount / kaInterval::TicksPerHour);
            literal(", minutes");
            item(amount / kaInterval::TicksPerMinute);
            literal(", seconds");
            item(amount / kaInterval::TicksPerSecond);
            literal("}");
        }
    }

    void writeGuid(const Guid& guid) {
        if (ArchiveSettings::compact()) {
            // The compact form is one number for each byte, in the order of impl(), with no length
            // ahead of them.
            for (unsigned char byte : guid.impl()) item(static_cast<unsigned short>(byte));
            return;
        }
        // One more than the text length, for the terminating zero that raw relies on.
        char text[Guid::TextLength + 1];
        guid.format(text);
        raw(text);
    }

    // References and objects share this form, four numbers from part 0 to part 3, so a change here
    // alters both.
    void writeIdentifier(const kaId& id) {
        for (int part = 0; part < 4; ++part) item(static_cast<unsigned short>(id.part(part)));
    }

    // The adaptor must not be null. One without a store counts as transient, so its object is
    // written out by value.
    static bool isTransient(const data_adaptor::Adaptor* adaptor) {
        const data_store::DataStoreAdaptor* store = adaptor->dataStoreAdaptor();
        return store == nullptr || store->isTransient();
    }

    // The test for null comes first and shields the question for the store, which is then put only
    // to a reference that has a value. In compact form a null reference is one flag, and a
    // transient one is two flags without any identifier.
    void writeReference(const Reference& reference) {
        // A reference Variable without adaptor has no value: it is a null one.
        bool null = !reference || reference.isNull();
        // The object a reference designates lives in the transient store
        // unless the reference names the persistent one.
        bool transient = null || reference.dataStoreId() == 0;
        if (ArchiveSettings::compact()) {
            item(null);
            if (null) return;
            item(transient);
            // With identifiers omitted the flags still call the reference persistent and nothing
            // follows them, so a reader has to know the setting to find the next item.
            if (!transient && !ArchiveSettings::omitIdentifiers) writeIdentifier(oidFor(reference));
            return;
        }
        if (null) {
            raw("#0-0-0-0");
        } else if (transient) {
            const data_store::DataStoreAdaptor* store = reference.adaptor()->dataStoreAdaptor();
            // The store formats the identifier itself, directly into the stream; a reference
            // without a store leaves no text.
            if (store != nullptr) store->identifierToString(reference.adaptor(), outputStream(archive_));
        } else {
            char text[kaId::TextCapacity];
            raw(oidFor(reference).sprint(text));
        }
    }

    void writeObject(Object object) {
        bool transient = isTransient(object.adaptor());
        if (ArchiveSettings::compact()) {
            item(transient);
            // A persistent object is its identifier alone, without class or values. If identifiers
            // are omitted it falls through and is written by value like a transient one, though
            // its flag still says persistent.
            if (!transient && !ArchiveSettings::omitIdentifiers) {
                writeIdentifier(oidFor(object));
                return;
            }
            saveClassItem(archive_, object.getClass());
            Sequence values = object.values();
            // Values follow in the order of the object, without a count or names, so their meaning
            // rests on the class written before them. Property members are passed over without a
            // mark, and a reader has to pass over the same ones.
            while (values.next()) {
                Variable member = values.current();
                if (!isProperty(member)) nested(member);
            }
            return;
        }
        if (ArchiveSettings::brief) {
            raw("{...}");
            return;
        }
        Class objectClass = object.getClass();
        raw("@");
        saveClassItem(archive_, objectClass);
        raw("\n");
        indentation();
        raw("{\n");
        {
            // The block ends before the closing brace is written, so that the brace gets the outer
            // indentation again.
            IndentScope inside;
            unsigned count = objectClass.numberOfAttributes();
            Sequence values = object.values();
            // Attributes and values are stepped together, one of each per turn, which pairs a name
            // with its value by position alone. A value without a matching attribute is written
            // without a name.
            Sequence attributes = objectClass.attributes();
            for (unsigned position = 0; values.next(); ++position) {
                Variable member = values.current();
                indentation();
                if (attributes.next()) nested(attributes.current());
                raw(": ");
                if (!isProperty(member)) nested(member);
                if (position < count) raw(",\n");
            }
        }
        raw("\n");
        indentation();
        raw("}");
    }

    static bool isProperty(const Variable& member) {
        // The null test has to come first, since a member without a specification has no logical
        // type to ask for.
        return member.specification() != nullptr && member.specification()->logicalType() == LogicalType::Property;
    }

    // The opening of a pretty container; false when it is empty and closed.
    bool openPretty(const char* title, bool empty) {
        // The title brings its own line end and is not indented, because whoever writes the
        // container has already placed the start of the line. A result of true leaves the caller
        // to write the elements and the closing brace.
        raw(title);
        indentation();
        raw("{\n");
        if (!empty) return true;
        indentation();
        raw("}");
        return false;
    }

    // Starts with a line end because the last element leaves its line open. It belongs after the
    // IndentScope has gone, or the brace would stand four columns too far in.
    void closePretty() {
        raw("\n");
        indentation();
        raw("}");
    }

    void writeList(const List& list) {
        unsigned long long size = list.size();
        if (ArchiveSettings::compact()) {
            // The specification goes ahead of the count and the elements, since a reader must make
            // the list from it before it can take in any element.
            saveSpecificationRecord(archive_, list.specification());
            item(size);
            // One Variable is reused for all elements; elementAt fills it anew on every turn.
            Variable element;
            for (unsigned long long index = 0; index < size; ++index) {
                list.elementAt(index, element);
                nested(element);
            }
            return;
        }
        if (ArchiveSettings::brief) {
            raw("{...}");
            return;
        }
        if (!openPretty("LIST\n", size == 0)) return;
        {
            IndentScope inside;
            Variable element;
            for (unsigned long long index = 0; index < size; ++index) {
                // The separator goes before every element but the first, so none is left after the
                // last.
                if (index != 0) raw(",\n");
                indentation();
                list.elementAt(index, element);
                nested(element);
            }
        }
        closePretty();
    }

    void writeSet(Set set) {
        unsigned long long size = set.size();
        if (ArchiveSettings::compact()) {
            saveSpecificationRecord(archive_, set.specification());
            item(size);
            // The count comes from size() and the elements from a separate walk, so the set must
            // not change between the two: a reader relies on the count to know where the set ends.
            Sequence elements = set.elements();
            while (elements.next()) nested(elements.current());
            return;
        }
        if (ArchiveSettings::brief) {
            raw("{...}");
            return;
        }
        if (!openPretty("SET\n", size == 0)) return;
        {
            IndentScope inside;
            Sequence elements = set.elements();
            // A sequence has no index to test, so a flag tells the first element from the rest.
            for (bool first = true; elements.next(); first = false) {
                if (!first) raw(",\n");
                indentation();
                nested(elements.current());
            }
        }
        // A set closes without indentation.
        raw("\n}");
    }

    // In compact form each key is followed directly by its value, and the count is the number of
    // pairs, not of nested items: a map of 3 entries writes 3 and then 6 Variables.
    void writeMap(Map map) {
        unsigned long long size = map.size();
        if (ArchiveSettings::compact()) {
            saveSpecificationRecord(archive_, map.specification());
            item(size);
            Sequence keys = map.keys();
            Sequence values = map.elements();
            // Keys and values come from two separate sequences, so the pairing holds only while
            // both run in the same order. The loop ends with the shorter one.
            while (keys.next() && values.next()) {
                nested(keys.current());
                nested(values.current());
            }
            return;
        }
        if (ArchiveSettings::brief) {
            raw("{...}");
            return;
        }
        if (!openPretty("MAP\n", size == 0)) return;
        {
            IndentScope inside;
            Sequence keys = map.keys();
            Sequence values = map.elements();
            for (bool first = true; keys.next() && values.next(); first = false) {
                if (!first) raw(",\n");
                indentation();
                raw("{");
                nested(keys.current());
                raw(",");
                nested(values.current());
            }
        }
        closePretty();
    }

    void writeAttribute(const Attribute& attribute) {
        if (ArchiveSettings::compact()) {
            // Both numbers are needed, as the attribute is looked up within the class that
            // declares it.
            item(attribute.declaringClassId());
            item(attribute.id());
            return;
        }
        raw(attribute.name());
    }

    boost::archive::text_oarchive& archive_;
};

}  // namespace

void saveVariable(boost::archive::text_oarchive& archive, const Variable& value) {
    // The level is a named local so that it lasts until the value and all those nested in it are
    // written. The depth belongs to the archive's context, which is how the separate calls for
    // nested values share it.
    NestingLevel level(writeContext(archive).depth);
    Writer(archive).write(value);
}

void saveClassItem(boost::archive::text_oarchive& archive, const Class& objectClass) {
    // Boost tells objects saved through pointers apart by their address. The address of a passing
    // handle could be used again for another class and be taken for one already written, so the
    // pointer comes from the context, which lasts beyond this call.
    Class* kept = writeContext(archive).keep(objectClass);
    // Registration enters the type in the archive's own numbering, so it must come before the
    // pointer is saved and be matched when reading.
    archive.register_type<Class>();
    archive << kept;
}

}  // namespace detail
}  // namespace serialization
}  // namespace data
}  // namespace vela

namespace boost {
namespace serialization {

// The entry for outermost and nested values alike, found by Boost through its overloads; the
// version number is not used.
void save(boost::archive::text_oarchive& archive, const vela::data::Variable& value, unsigned int) {
    vela::data::serialization::detail::saveVariable(archive, value);
}

// Reached when Boost follows the pointer saved by saveClassItem. The compact form is the class
// number, with 0 for an empty handle; the layouts for people get the name.
void save(boost::archive::text_oarchive& archive, const vela::data::Class& value, unsigned int) {
    using vela::data::serialization::ArchiveSettings;
    if (ArchiveSettings::compact()) {
        // The handle is resolved first, so a class found lazily gives its
        // number.
        archive << static_cast<unsigned int>(value ? value.shapeNumber() : 0);
        return;
    }
    vela::data::serialization::detail::outputStream(archive) << value.name();
}

}  // namespace serialization
}  // namespace boost
