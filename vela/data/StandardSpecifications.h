// The shared specifications of the native value types and of the logical
// types, for values that need a specification nobody built.
//
// SpecificationForBase<T>::get() answers the specification of a value of
// type T (int gives "Int32" at Access level, Utf8String gives
// "Variable Utf8String"); SpecificationForLogicalType<N>::get() the
// Compare-level specification of the logical type N (its decimal value,
// e.g. SpecificationForLogicalType<4> for Integer). Each is built once, on
// its first get(), and lives as long as the process, so it may be used from
// anywhere, static start-up and shut-down included. get() adds no
// reference and takes no lock after the first call. These, and the object
// specifications of classes, are the long-lived specifications to give a
// Variable, which does not keep its specification alive itself.
//
// Only the types below have a standard specification; any other T or N does
// not compile.
//
// wchar_t is 32 bits wide on this platform, but its specification is
// Character of 16-bit storage (Char16), as on the platforms the format
// comes from, so that stored values keep one layout everywhere; a wchar_t
// that does not fit in 16 bits is refused by the range checks of value
// access. Use char32_t for full code points. wchar_t* and const wchar_t*
// likewise describe a Char16, and char* a Char8.
#pragma once

#include "vela/data/DataSpecification.h"
#include "vela/platform/Export.h"

namespace vela {
namespace data {

class Accessor;
class Attribute;
class ByteString;
class Class;
class Collection;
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
class String;
class Time;
class Utf16String;
class Utf32String;
class Utf8String;
class Walk;

template <typename T>
struct SpecificationForBase;  // defined only for the types below

// clang-format off
template <> struct VELA_API SpecificationForBase<bool> { static DataSpecification* get(); };
template <> struct VELA_API SpecificationForBase<char> { static DataSpecification* get(); };
template <> struct VELA_API SpecificationForBase<wchar_t> { static DataSpecification* get(); };
template <> struct VELA_API SpecificationForBase<char16_t> { static DataSpecification* get(); };
template <> struct VELA_API SpecificationForBase<char32_t> { static DataSpecification* get(); };
template <> struct VELA_API SpecificationForBase<signed char> { static DataSpecification* get(); };
template <> struct VELA_API SpecificationForBase<short> { static DataSpecification* get(); };
template <> struct VELA_API SpecificationForBase<int> { static DataSpecification* get(); };
template <> struct VELA_API SpecificationForBase<long long> { static DataSpecification* get(); };
template <> struct VELA_API SpecificationForBase<unsigned char> { static DataSpecification* get(); };
template <> struct VELA_API SpecificationForBase<unsigned short> { static DataSpecification* get(); };
template <> struct VELA_API SpecificationForBase<unsigned int> { static DataSpecification* get(); };
template <> struct VELA_API SpecificationForBase<unsigned long long> { static DataSpecification* get(); };
template <> struct VELA_API SpecificationForBase<float> { static DataSpecification* get(); };
template <> struct VELA_API SpecificationForBase<double> { static DataSpecification* get(); };
template <> struct VELA_API SpecificationForBase<DotNetDecimal> { static DataSpecification* get(); };
template <> struct VELA_API SpecificationForBase<String> { static DataSpecification* get(); };
template <> struct VELA_API SpecificationForBase<ByteString> { static DataSpecification* get(); };
template <> struct VELA_API SpecificationForBase<Utf8String> { static DataSpecification* get(); };
template <> struct VELA_API SpecificationForBase<Utf16String> { static DataSpecification* get(); };
template <> struct VELA_API SpecificationForBase<Utf32String> { static DataSpecification* get(); };
template <> struct VELA_API SpecificationForBase<const char*> { static DataSpecification* get(); };
template <> struct VELA_API SpecificationForBase<char*> { static DataSpecification* get(); };
template <> struct VELA_API SpecificationForBase<wchar_t*> { static DataSpecification* get(); };
template <> struct VELA_API SpecificationForBase<const wchar_t*> { static DataSpecification* get(); };
template <> struct VELA_API SpecificationForBase<Date> { static DataSpecification* get(); };
template <> struct VELA_API SpecificationForBase<Time> { static DataSpecification* get(); };
template <> struct VELA_API SpecificationForBase<DateTime> { static DataSpecification* get(); };
template <> struct VELA_API SpecificationForBase<DateTimeOffset> { static DataSpecification* get(); };
template <> struct VELA_API SpecificationForBase<Interval> { static DataSpecification* get(); };
template <> struct VELA_API SpecificationForBase<Guid> { static DataSpecification* get(); };
template <> struct VELA_API SpecificationForBase<Accessor> { static DataSpecification* get(); };
template <> struct VELA_API SpecificationForBase<Reference> { static DataSpecification* get(); };
template <> struct VELA_API SpecificationForBase<Object> { static DataSpecification* get(); };
template <> struct VELA_API SpecificationForBase<Collection> { static DataSpecification* get(); };
template <> struct VELA_API SpecificationForBase<List> { static DataSpecification* get(); };
template <> struct VELA_API SpecificationForBase<Set> { static DataSpecification* get(); };
template <> struct VELA_API SpecificationForBase<Map> { static DataSpecification* get(); };
template <> struct VELA_API SpecificationForBase<Sequence> { static DataSpecification* get(); };
template <> struct VELA_API SpecificationForBase<Edge> { static DataSpecification* get(); };
template <> struct VELA_API SpecificationForBase<Walk> { static DataSpecification* get(); };
template <> struct VELA_API SpecificationForBase<Class> { static DataSpecification* get(); };
template <> struct VELA_API SpecificationForBase<Attribute> { static DataSpecification* get(); };
template <> struct VELA_API SpecificationForBase<Property> { static DataSpecification* get(); };
// clang-format on

// N is the decimal value of a named logical type or category: 1, 2, 4, 8,
// 12, 16, 64, 128, 256, 512, 1024, 2048, 4047, 4063, 4096, 8192, 12288,
// 16384, 32768, 65536, 114688, 131072, 245760, 262144, 524288, 2097152,
// 4194304, 8388608, 14680064, 15724560, 15728607. Each is of Compare level
// with encoding and storage 0 (List: storage Variable), so its numeric kind
// is DataSpecification::NoNumericKind.
template <unsigned int N>
struct VELA_API SpecificationForLogicalType {
    static_assert(details::isNamedLogicalType(N), "N must be the decimal value of a named logical type");
    static DataSpecification* get();
};

// The instances are made once, inside the library.
extern template struct SpecificationForLogicalType<1>;
extern template struct SpecificationForLogicalType<2>;
extern template struct SpecificationForLogicalType<4>;
extern template struct SpecificationForLogicalType<8>;
extern template struct SpecificationForLogicalType<12>;
extern template struct SpecificationForLogicalType<16>;
extern template struct SpecificationForLogicalType<64>;
extern template struct SpecificationForLogicalType<128>;
extern template struct SpecificationForLogicalType<256>;
extern template struct SpecificationForLogicalType<512>;
extern template struct SpecificationForLogicalType<1024>;
extern template struct SpecificationForLogicalType<2048>;
extern template struct SpecificationForLogicalType<4047>;
extern template struct SpecificationForLogicalType<4063>;
extern template struct SpecificationForLogicalType<4096>;
extern template struct SpecificationForLogicalType<8192>;
extern template struct SpecificationForLogicalType<12288>;
extern template struct SpecificationForLogicalType<16384>;
extern template struct SpecificationForLogicalType<32768>;
extern template struct SpecificationForLogicalType<65536>;
extern template struct SpecificationForLogicalType<114688>;
extern template struct SpecificationForLogicalType<131072>;
extern template struct SpecificationForLogicalType<245760>;
extern template struct SpecificationForLogicalType<262144>;
extern template struct SpecificationForLogicalType<524288>;
extern template struct SpecificationForLogicalType<2097152>;
extern template struct SpecificationForLogicalType<4194304>;
extern template struct SpecificationForLogicalType<8388608>;
extern template struct SpecificationForLogicalType<14680064>;
extern template struct SpecificationForLogicalType<15724560>;
extern template struct SpecificationForLogicalType<15728607>;

}  // namespace data
}  // namespace vela
