// Typed reads and writes of Variables, and the binders that adaptors use.
//
// ValueAccess is the layer between a Variable and the raw bytes of its value:
//  - get<T>(variable) reads the value as the native type T, converting from
//    whatever encoding and storage the Variable's specification has;
//  - set<T>(variable, value) writes a native value, converting into the
//    Variable's encoding and storage (a free Variable instead becomes a value
//    of T under T's standard specification);
//  - setVariable binds a Variable to raw storage or to an attribute of an
//    object, and currentAccessor tells which adaptor a Variable is bound to.
//
// Native types read and written: bool, char, char16_t, char32_t, signed char,
// unsigned char, short, unsigned short, int, unsigned int, long long,
// unsigned long long, float, double, DotNetDecimal, Date, Time, DateTime,
// DateTimeOffset, Interval, Guid. Handles (ByteString ... Class) are read
// only; they are written by Variable assignment.
//
// Integer conversions go by the storage width alone: the stored bytes are read
// as signed for a signed target and as unsigned for an unsigned one, whatever
// the encoding says, so a stored -1 read as an unsigned type is out of range.
// Narrowing that does not fit raises vela::error::Error::outOfRange(value, min,
// max, "value") and nothing is stored or returned. Reading an empty Variable
// is not an error: it gives the type's default (0, false, the null decimal,
// the default date, an empty handle).
//
// Characters are unsigned code units. Character storage of 8, 16 or 32 bits
// holds 0..255, 0..65535 or 0..4294967295, and a number or code unit written
// into it must lie in that range. `char`, the type of 8-bit characters, moves
// the Latin-1 code unit 0..255 into and out of every storage, so an 8-bit
// 0xE9 is U+00E9 whether it is read as char, char32_t or int. Code units are
// read like the unsigned integers of their width: a char16_t read from 32
// bits holding U+1F600 raises the range error 0..65535, it does not drop the
// high bits.
//
// Typed access of Basic values allocates nothing; it branches only on the
// specification's logical type, encoding and storage, and asks the adaptor of
// an attribute-bound Variable for the value's address once per access.
#pragma once

#include "vela/data/LogicalType.h"
#include "vela/platform/Export.h"

namespace vela {
namespace data_adaptor {
class Adaptor;
class Attribute;
class Class;
class Edge;
class Map;
class Object;
class Property;
class Reference;
class Sequence;
class Set;
class List;
class Walk;
class ByteString;
class Utf8String;
class Utf16String;
class Utf32String;
}  // namespace data_adaptor

namespace data_store {
class DataStoreAdaptor;
}

namespace data {

class Attribute;
class ByteString;
class Class;
class DataSpecification;
class Date;
class DateTime;
class DateTimeOffset;
class DotNetDecimal;
class Edge;
class Guid;
class Interval;
class List;
class Map;
class Object;
class Property;
class Reference;
class Sequence;
class Set;
class Time;
class Utf16String;
class Utf32String;
class Utf8String;
class Variable;
class Walk;

namespace details {

// The adaptor interface that goes with each handle class.
template <class Handle>
struct HandleTraits;

#define VELA_DATA_HANDLE_TRAITS(Name)           \
    template <>                                 \
    struct HandleTraits<data::Name> {           \
        using AdaptorType = data_adaptor::Name; \
    };
VELA_DATA_HANDLE_TRAITS(ByteString)
VELA_DATA_HANDLE_TRAITS(Utf8String)
VELA_DATA_HANDLE_TRAITS(Utf16String)
VELA_DATA_HANDLE_TRAITS(Utf32String)
VELA_DATA_HANDLE_TRAITS(Reference)
VELA_DATA_HANDLE_TRAITS(Object)
VELA_DATA_HANDLE_TRAITS(List)
VELA_DATA_HANDLE_TRAITS(Set)
VELA_DATA_HANDLE_TRAITS(Map)
VELA_DATA_HANDLE_TRAITS(Sequence)
VELA_DATA_HANDLE_TRAITS(Edge)
VELA_DATA_HANDLE_TRAITS(Walk)
VELA_DATA_HANDLE_TRAITS(Property)
VELA_DATA_HANDLE_TRAITS(Attribute)
VELA_DATA_HANDLE_TRAITS(Class)
#undef VELA_DATA_HANDLE_TRAITS

class VELA_API ValueAccess {
public:
    // Reads the value as T.
    //  - An empty Variable gives T's default; nothing is reported.
    //  - Unless `noCheck`, the logical type must accept T, else
    //    DataError::IncompatibleValue (the Variable's specification text, then
    //    T's standard specification text):
    //      bool: exactly Boolean; char, signed char and the other integers: the
    //      Integer bit or exactly Character; char16_t, char32_t: the Character
    //      bit or exactly Integer; float, double, DotNetDecimal: the Real bit;
    //      the date and time types and Guid: their own bit; ByteString:
    //      exactly String or a Byte-encoded string; Utf8String, Utf16String,
    //      Utf32String: a string of that encoding; the other handles: their
    //      own logical type bit.
    //  - Integer narrowing that does not fit raises the out-of-range error;
    //    a null decimal read as float or double reports DataError::NullValue.
    // A handle type T (include T's header) shares the Variable's adaptor;
    // a Variable without adaptor gives an empty handle.
    template <class T>
    static T get(const Variable& variable, bool noCheck = false) {
        typename HandleTraits<T>::AdaptorType* adaptor = handleAdaptor<T>(variable, noCheck);
        return adaptor ? T(adaptor) : T();
    }

    // Writes `value` (Basic native types only).
    //  - Data bound: the logical type must accept T as for get, else
    //    DataError::IncompatibleValue; the value is converted into the
    //    Variable's encoding and storage and stored in place. For an
    //    attribute of an object whose store is not transient, the attribute
    //    change events are raised before and after the write. Narrowing that
    //    does not fit raises the out-of-range error (a double outside the
    //    single-precision range included), a null decimal written as a float
    //    reports DataError::NullValue, and nothing is stored. A layout that
    //    cannot hold the value (an Integer or Character of another width, a
    //    Real other than Float 32/64bit or .NET Decimal 128bit, a date or
    //    time of another encoding, a Guid other than Binary 128bit, a
    //    category) reports DataError::InvalidArgument ("Values without a
    //    known encoding and storage cannot be written", "specification").
    //    Reads of such layouts give 0 (or the type's default): no value can
    //    have been stored there.
    //  - Free: the Variable drops its adaptor and becomes a value of T under
    //    T's standard specification.
    template <class T>
    static void set(Variable& variable, const T& value);

    // Binds `variable` to raw storage at `data` owned by `adaptor` (which
    // gains a reference); with a null `data` the adaptor is the value itself
    // (a string, a collection, an attribute, ...). A null `spec` stands for
    // the adaptor's own specification. Any attribute binding is released; the
    // Variable is data bound. `data` must stay valid, and hold the layout of
    // the specification, for as long as the Variable is bound to it. A null
    // adaptor reports DataError::InvalidArgument ("Null argument",
    // "adaptor"); no specification at all DataError::NullDataSpecification.
    static void setVariable(Variable& variable, void* data, DataSpecification* spec,
                            data_adaptor::Adaptor* adaptor);

    // Binds `variable` to attribute `attribute` (position `index`) of the
    // object `adaptor`; every later read or write opens the object through
    // the adaptor. Both gain a reference; the Variable is data bound. A null
    // `spec` stands for the attribute's value specification. A null attribute
    // or adaptor reports DataError::InvalidArgument ("Null argument", and the
    // parameter's name); no specification at all
    // DataError::NullDataSpecification.
    static void setVariable(Variable& variable, data_adaptor::Attribute* attribute, unsigned int index,
                            DataSpecification* spec, data_adaptor::Adaptor* adaptor);

    // The Variable's adaptor, null if none. No reference for the caller.
    static data_adaptor::Adaptor* currentAccessor(const Variable& variable);

    // The Variable's adaptor when it is bound to exactly `attribute` at
    // `index` of an object of `store`; otherwise null.
    static data_adaptor::Adaptor* currentAccessor(const Variable& variable, data_adaptor::Attribute* attribute,
                                                  unsigned int index, const data_store::DataStoreAdaptor* store);

    // The library's own access to the private state of Variables; defined
    // inside the library only.
    struct Internals;

private:
    // The adaptor a read of the handle type wraps, after the logical-type
    // test; null for an empty Variable or one without adaptor.
    template <class Handle>
    static typename HandleTraits<Handle>::AdaptorType* handleAdaptor(const Variable& variable, bool noCheck);
};

// The handle types that typed reads hand out; the declarations here and the
// definitions in the library both come from this one list.
#define VELA_DATA_FOR_EACH_HANDLE_TYPE(X) \
    X(ByteString) \
    X(Utf8String) \
    X(Utf16String) \
    X(Utf32String) \
    X(Reference) \
    X(Object) \
    X(List) \
    X(Set) \
    X(Map) \
    X(Sequence) \
    X(Edge) \
    X(Walk) \
    X(Property) \
    X(Attribute) \
    X(Class)

#define VELA_DATA_HANDLE_ACCESS(Name)                                                                  \
    template <>                                                                                        \
    VELA_API data_adaptor::Name* ValueAccess::handleAdaptor<data::Name>(const Variable& variable, bool noCheck);
VELA_DATA_FOR_EACH_HANDLE_TYPE(VELA_DATA_HANDLE_ACCESS)
#undef VELA_DATA_HANDLE_ACCESS

// The Basic reads and writes, defined in the library.
#define VELA_DATA_BASIC_ACCESS(T)                                       \
    template <>                                                         \
    VELA_API T ValueAccess::get<T>(const Variable& variable, bool noCheck); \
    template <>                                                         \
    VELA_API void ValueAccess::set<T>(Variable & variable, const T& value);
VELA_DATA_BASIC_ACCESS(bool)
VELA_DATA_BASIC_ACCESS(char)
VELA_DATA_BASIC_ACCESS(char16_t)
VELA_DATA_BASIC_ACCESS(char32_t)
VELA_DATA_BASIC_ACCESS(signed char)
VELA_DATA_BASIC_ACCESS(unsigned char)
VELA_DATA_BASIC_ACCESS(short)
VELA_DATA_BASIC_ACCESS(unsigned short)
VELA_DATA_BASIC_ACCESS(int)
VELA_DATA_BASIC_ACCESS(unsigned int)
VELA_DATA_BASIC_ACCESS(long long)
VELA_DATA_BASIC_ACCESS(unsigned long long)
VELA_DATA_BASIC_ACCESS(float)
VELA_DATA_BASIC_ACCESS(double)
VELA_DATA_BASIC_ACCESS(DotNetDecimal)
VELA_DATA_BASIC_ACCESS(Date)
VELA_DATA_BASIC_ACCESS(Time)
VELA_DATA_BASIC_ACCESS(DateTime)
VELA_DATA_BASIC_ACCESS(DateTimeOffset)
VELA_DATA_BASIC_ACCESS(Interval)
VELA_DATA_BASIC_ACCESS(Guid)
#undef VELA_DATA_BASIC_ACCESS

// A new, empty transient string adaptor for `encoding` (Byte, UTF-8, UTF-16,
// UTF-32), with one reference owned by the caller; null for any other
// encoding. Reports DataError::NullAdaptor with the string kind's name
// ("ByteString", ...) when the store gives no adaptor.
VELA_API data_adaptor::Adaptor* chooseStringComponent(StringEncoding::type encoding);

// A new transient adaptor for `spec` (no reference for the caller), or null
// for Basic specifications and for types the transient store does not make.
VELA_API data_adaptor::Adaptor* dataStoreAdaptorComponent(DataSpecification* spec);

}  // namespace details
}  // namespace data
}  // namespace vela
