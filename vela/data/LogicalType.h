// Logical types, and the encodings, storages and levels that go with them.
//
// Every value the library handles has a logical type: one bit of a 32-bit
// mask. Unions of bits name categories (Numeric, Collection, ...), used to ask
// whether a value is of any of these kinds. Beside its logical type a value has
// an encoding (how its bits are read) and a storage (how much room it takes, or
// how a string or list is laid out); each logical type has its own small
// enumeration of each. The same number means different things in different
// enumerations, so an encoding or a storage is always read together with its
// logical type.
//
// Each enumeration is a struct holding `enum type` and a static toString(),
// which answers "Unspecified" for 0 and "Error" for any value not listed.
#pragma once

#include "vela/platform/Export.h"

namespace vela {
namespace data {

struct VELA_API LogicalType {
    enum type : unsigned int {
        Boolean = 0x1,
        Character = 0x2,
        Integer = 0x4,
        Real = 0x8,
        Numeric = 0xC,
        String = 0x10,
        Date = 0x40,
        Time = 0x80,
        DateTime = 0x100,
        DateTimeOffset = 0x200,
        Interval = 0x400,
        Guid = 0x800,
        Basic = 0xFCF,
        Simple = 0xFDF,
        Reference = 0x1000,
        Object = 0x2000,
        ObjectOrReference = 0x3000,
        List = 0x4000,
        Set = 0x8000,
        Map = 0x10000,
        Collection = 0x1C000,
        Sequence = 0x20000,
        Sequenceable = 0x3C000,
        Edge = 0x40000,
        Walk = 0x80000,
        Property = 0x200000,
        Attribute = 0x400000,
        Class = 0x800000,
        Schema = 0xE00000,
        Accessor = 0xEFF010,
        All = 0xEFFFDF
    };

    // The name of a single type or category; "Error" for anything else
    // (0, an unused bit, any other union of bits).
    static const char* toString(type logicalType);

    // True exactly for Numeric, Basic, ObjectOrReference, Collection,
    // Sequenceable, Schema, Accessor and All.
    static bool isCategory(type logicalType);

    // True when the value shares at least one bit with the category and has no
    // bit outside it: single members, unions of members and the category pass.
    static bool isCollection(type logicalType);
    static bool isObjectOrReference(type logicalType);
    static bool isBasic(type logicalType);
    static bool isSimple(type logicalType);
    static bool isSequenceable(type logicalType);
};

// Builds a logical type from a number without a cast at every call.
constexpr LogicalType::type toLogicalType(unsigned int bits) { return static_cast<LogicalType::type>(bits); }

struct VELA_API BooleanEncoding {
    enum type : unsigned short { Unspecified = 0, Binary = 1 };
    static const char* toString(type value);
};

struct VELA_API CharacterEncoding {
    enum type : unsigned short { Unspecified = 0, Binary = 1 };
    static const char* toString(type value);
};

struct VELA_API GuidEncoding {
    enum type : unsigned short { Unspecified = 0, Binary = 1 };
    static const char* toString(type value);
};

struct VELA_API IntegerEncoding {
    enum type : unsigned short { Unspecified = 0, Signed = 1, Unsigned = 2 };
    static const char* toString(type value);
};

struct VELA_API RealEncoding {
    enum type : unsigned short { Unspecified = 0, Float = 1, DotNetDecimal = 2 };
    static const char* toString(type value);
};

struct VELA_API StringEncoding {
    enum type : unsigned short { Unspecified = 0, Byte = 1, Utf8 = 2, Utf16 = 4, Utf32 = 8 };
    static const char* toString(type value);
};

struct VELA_API DateEncoding {
    enum type : unsigned short { Unspecified = 0, Vela = 1, Odmg = 2, Sql = 4, NullableSql = 8 };
    static const char* toString(type value);
};

struct VELA_API TimeEncoding {
    enum type : unsigned short { Unspecified = 0, Vela = 1, Odmg = 2, Sql = 4, NullableSql = 8 };
    static const char* toString(type value);
};

struct VELA_API DateTimeEncoding {
    enum type : unsigned short { Unspecified = 0, Vela = 1, Sql = 2, NullableSql = 4 };
    static const char* toString(type value);
};

struct VELA_API DateTimeOffsetEncoding {
    enum type : unsigned short { Unspecified = 0, Vela = 1, Odmg = 2 };
    static const char* toString(type value);
};

struct VELA_API IntervalEncoding {
    enum type : unsigned short { Unspecified = 0, Vela = 1, Odmg = 2 };
    static const char* toString(type value);
};

// The storages of the numeric, character and GUID kinds are byte widths.
struct VELA_API BooleanStorage {
    enum type : unsigned short { Unspecified = 0, Byte = 1, Bit = 2 };
    static const char* toString(type value);
};

struct VELA_API CharacterStorage {
    enum type : unsigned short { Unspecified = 0, Bits8 = 1, Bits16 = 2, Bits32 = 4 };
    static const char* toString(type value);
};

struct VELA_API IntegerStorage {
    enum type : unsigned short { Unspecified = 0, Bits8 = 1, Bits16 = 2, Bits32 = 4, Bits64 = 8 };
    static const char* toString(type value);
};

struct VELA_API RealStorage {
    enum type : unsigned short { Unspecified = 0, Bits32 = 4, Bits64 = 8, Bits128 = 16 };
    static const char* toString(type value);
};

struct VELA_API GuidStorage {
    enum type : unsigned short { Unspecified = 0, Bits128 = 16 };
    static const char* toString(type value);
};

struct VELA_API StringStorage {
    enum type : unsigned short { Unspecified = 0, Fixed = 1, Variable = 2, Optimized = 4 };
    static const char* toString(type value);
};

struct VELA_API ListStorage {
    enum type : unsigned short { Unspecified = 0, Fixed = 1, FixedSize = 2, Variable = 4 };
    static const char* toString(type value);
};

// Compare-level specifications only describe a type; Access-level ones also
// fix the layout in which values are read and written.
struct VELA_API DataSpecificationLevel {
    enum type : int { Compare = 0, Access = 1 };
    static const char* toString(type value);
};

}  // namespace data
}  // namespace vela
