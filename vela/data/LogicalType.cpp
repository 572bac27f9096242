/*
 * Turns logical types, encodings, storages and levels into names, and tests logical types against
 * category masks. Each toString() passes its number to lookup() with the table that belongs to its
 * enumeration; the category tests share isWithin(). The tables are constant and the functions keep
 * no state, so calls may come in any order. Since the same number has different names in different
 * tables, the pairing of enumeration and table is what makes an answer right.
 */
#include "vela/data/LogicalType.h"

#include <cstddef>

namespace vela {
namespace data {

namespace {

// One table row: a number and its name, a string literal that lives as long as the program, so
// callers may keep the pointer.
struct NamedValue {
    unsigned int value;
    const char* text;
};

// Scans the table for an exact match. The array bound is deduced, so a new row needs no count
// changed. Bits are not taken apart: List with Set (0xC000) has no row and gives "Error".
template <std::size_t N>
const char* lookup(const NamedValue (&table)[N], unsigned int value) {
    for (const NamedValue& entry : table)
        if (entry.value == value) return entry.text;
    return "Error";
}

// The first test refuses 0, which has no bit outside any mask and would pass the second alone.
// With the Collection mask 0x1C000, Set with Map (0x18000) passes, while List with Object (0x6000)
// fails because of bit 0x2000.
bool isWithin(unsigned int value, unsigned int mask) { return (value & mask) != 0 && (value & ~mask) == 0; }

// Named unions have rows of their own beside the single bits. There is no row for 0, so an empty
// mask gives "Error", unlike the encodings and storages below.
const NamedValue logicalTypeNames[] = {
    {LogicalType::Boolean, "Boolean"},
    {LogicalType::Character, "Character"},
    {LogicalType::Integer, "Integer"},
    {LogicalType::Real, "Real"},
    {LogicalType::Numeric, "Numeric"},
    {LogicalType::String, "String"},
    {LogicalType::Date, "Date"},
    {LogicalType::Time, "Time"},
    {LogicalType::DateTime, "DateTime"},
    {LogicalType::DateTimeOffset, "DateTimeOffset"},
    {LogicalType::Interval, "Interval"},
    {LogicalType::Guid, "Guid"},
    {LogicalType::Basic, "Basic"},
    {LogicalType::Simple, "Simple"},
    {LogicalType::Reference, "Reference"},
    {LogicalType::Object, "Object"},
    {LogicalType::ObjectOrReference, "ObjectOrReference"},
    {LogicalType::List, "List"},
    {LogicalType::Set, "Set"},
    {LogicalType::Map, "Map"},
    {LogicalType::Collection, "Collection"},
    {LogicalType::Sequence, "Sequence"},
    {LogicalType::Sequenceable, "Sequenceable"},
    {LogicalType::Edge, "Edge"},
    {LogicalType::Walk, "Walk"},
    {LogicalType::Property, "Property"},
    {LogicalType::Attribute, "Attribute"},
    {LogicalType::Class, "Class"},
    {LogicalType::Schema, "Schema"},
    {LogicalType::Accessor, "Accessor"},
    {LogicalType::All, "All"},
};

// Shared by the Boolean, Character and Guid encodings, so a change here reaches all three.
const NamedValue binaryNames[] = {{0, "Unspecified"}, {1, "Binary"}};
const NamedValue integerEncodingNames[] = {{0, "Unspecified"}, {1, "Signed"}, {2, "Unsigned"}};
const NamedValue realEncodingNames[] = {{0, "Unspecified"}, {1, "Float"}, {2, ".NET Decimal"}};
const NamedValue stringEncodingNames[] = {{0, "Unspecified"}, {1, "Byte"}, {2, "UTF-8"}, {4, "UTF-16"}, {8, "UTF-32"}};
// Serves both dates and times. DateTime needs its own table because its numbers differ: 2 is
// "ODMG" here but "SQL" there.
const NamedValue dateEncodingNames[] = {{0, "Unspecified"}, {1, "VELA"}, {2, "ODMG"}, {4, "SQL"}, {8, "NullableSQL"}};
const NamedValue dateTimeEncodingNames[] = {{0, "Unspecified"}, {1, "VELA"}, {2, "SQL"}, {4, "NullableSQL"}};
const NamedValue velaOdmgNames[] = {{0, "Unspecified"}, {1, "VELA"}, {2, "ODMG"}};
const NamedValue booleanStorageNames[] = {{0, "Unspecified"}, {1, "Byte"}, {2, "Bit"}};
const NamedValue characterStorageNames[] = {{0, "Unspecified"}, {1, "8bit"}, {2, "16bit"}, {4, "32bit"}};
const NamedValue integerStorageNames[] = {{0, "Unspecified"}, {1, "8bit"}, {2, "16bit"}, {4, "32bit"}, {8, "64bit"}};
// The keys are widths in bytes and the names are in bits: 16 gives "128bit".
const NamedValue realStorageNames[] = {{0, "Unspecified"}, {4, "32bit"}, {8, "64bit"}, {16, "128bit"}};
const NamedValue guidStorageNames[] = {{0, "Unspecified"}, {16, "128bit"}};
const NamedValue stringStorageNames[] = {{0, "Unspecified"}, {1, "Fixed"}, {2, "Variable"}, {4, "Optimized"}};
// Not interchangeable with the string storages: 2 is "FixedSize" here and "Variable" there.
const NamedValue listStorageNames[] = {{0, "Unspecified"}, {1, "Fixed"}, {2, "FixedSize"}, {4, "Variable"}};
// 0 is a real level here, so this table has no "Unspecified" row.
const NamedValue levelNames[] = {{0, "Compare"}, {1, "Access"}};

}  // namespace

const char* LogicalType::toString(type logicalType) { return lookup(logicalTypeNames, logicalType); }

// Compares whole values, so a union without a case fails: List with Set answers false here
// although isCollection() accepts it. Simple also answers false.
bool LogicalType::isCategory(type logicalType) {
    switch (logicalType) {
    case Numeric:
    case Basic:
    case ObjectOrReference:
    case Collection:
    case Sequenceable:
    case Schema:
    case Accessor:
    case All:
        return true;
    default:
        return false;
    }
}

bool LogicalType::isCollection(type logicalType) { return isWithin(logicalType, Collection); }
bool LogicalType::isObjectOrReference(type logicalType) { return isWithin(logicalType, ObjectOrReference); }
bool LogicalType::isBasic(type logicalType) { return isWithin(logicalType, Basic); }
// Simple is Basic plus the String bit (0xFCF and 0x10 make 0xFDF), so String passes here and fails
// isBasic().
bool LogicalType::isSimple(type logicalType) { return isWithin(logicalType, Simple); }
// The mask is Collection plus Sequence, so whatever passes isCollection() passes here too.
bool LogicalType::isSequenceable(type logicalType) { return isWithin(logicalType, Sequenceable); }

const char* BooleanEncoding::toString(type value) { return lookup(binaryNames, value); }
const char* CharacterEncoding::toString(type value) { return lookup(binaryNames, value); }
const char* GuidEncoding::toString(type value) { return lookup(binaryNames, value); }
const char* IntegerEncoding::toString(type value) { return lookup(integerEncodingNames, value); }
const char* RealEncoding::toString(type value) { return lookup(realEncodingNames, value); }
const char* StringEncoding::toString(type value) { return lookup(stringEncodingNames, value); }
const char* DateEncoding::toString(type value) { return lookup(dateEncodingNames, value); }
const char* TimeEncoding::toString(type value) { return lookup(dateEncodingNames, value); }
const char* DateTimeEncoding::toString(type value) { return lookup(dateTimeEncodingNames, value); }
const char* DateTimeOffsetEncoding::toString(type value) { return lookup(velaOdmgNames, value); }
const char* IntervalEncoding::toString(type value) { return lookup(velaOdmgNames, value); }
const char* BooleanStorage::toString(type value) { return lookup(booleanStorageNames, value); }
const char* CharacterStorage::toString(type value) { return lookup(characterStorageNames, value); }
const char* IntegerStorage::toString(type value) { return lookup(integerStorageNames, value); }
const char* RealStorage::toString(type value) { return lookup(realStorageNames, value); }
const char* GuidStorage::toString(type value) { return lookup(guidStorageNames, value); }
const char* StringStorage::toString(type value) { return lookup(stringStorageNames, value); }
const char* ListStorage::toString(type value) { return lookup(listStorageNames, value); }
// This enumeration is signed, unlike the others; a negative number becomes a large unsigned one,
// matches no row and gives "Error".
const char* DataSpecificationLevel::toString(type value) { return lookup(levelNames, static_cast<unsigned int>(value)); }

}  // namespace data
}  // namespace vela
