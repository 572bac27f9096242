// The native type that moves a Basic value of a given specification: the one
// assignment, cloning and visiting read and write it as.
//
// Internal to the library: not exported.
#pragma once

#include "vela/data/DataSpecification.h"
#include "vela/data/Date.h"
#include "vela/data/DateTime.h"
#include "vela/data/DateTimeOffset.h"
#include "vela/data/DotNetDecimal.h"
#include "vela/data/Guid.h"
#include "vela/data/Interval.h"
#include "vela/data/LogicalType.h"
#include "vela/data/Time.h"

namespace vela {
namespace data {
namespace details {

template <class T>
struct NativeType {
    using type = T;
};

// Calls `action(NativeType<T>())` with the native type of `spec` and answers
// true; answers false when the specification has none (a Character or
// Integer of another width, a Real of another layout, a category, a
// non-Basic type):
//   Boolean: bool; Character 8/16/32bit: char, char16_t, char32_t;
//   Integer Signed 8/16/32/64bit: signed char, short, int, long long;
//   Integer of any other encoding: the unsigned types of those widths;
//   Real Float 32/64bit: float, double; Real .NET Decimal 128bit:
//   DotNetDecimal; the date and time types and Guid: their own classes.
template <class Action>
bool withNativeType(const DataSpecification& spec, Action&& action) {
    const unsigned short storage = spec.storage();
    switch (spec.logicalType()) {
        case LogicalType::Boolean: action(NativeType<bool>()); return true;
        case LogicalType::Character:
            switch (storage) {
                case CharacterStorage::Bits8: action(NativeType<char>()); return true;
                case CharacterStorage::Bits16: action(NativeType<char16_t>()); return true;
                case CharacterStorage::Bits32: action(NativeType<char32_t>()); return true;
                default: return false;
            }
        case LogicalType::Integer:
            if (spec.encoding() == IntegerEncoding::Signed) {
                switch (storage) {
                    case IntegerStorage::Bits8: action(NativeType<signed char>()); return true;
                    case IntegerStorage::Bits16: action(NativeType<short>()); return true;
                    case IntegerStorage::Bits32: action(NativeType<int>()); return true;
                    case IntegerStorage::Bits64: action(NativeType<long long>()); return true;
                    default: return false;
                }
            }
            switch (storage) {
                case IntegerStorage::Bits8: action(NativeType<unsigned char>()); return true;
                case IntegerStorage::Bits16: action(NativeType<unsigned short>()); return true;
                case IntegerStorage::Bits32: action(NativeType<unsigned int>()); return true;
                case IntegerStorage::Bits64: action(NativeType<unsigned long long>()); return true;
                default: return false;
            }
        case LogicalType::Real:
            if (spec.encoding() == RealEncoding::Float && storage == RealStorage::Bits32) {
                action(NativeType<float>());
                return true;
            }
            if (spec.encoding() == RealEncoding::Float && storage == RealStorage::Bits64) {
                action(NativeType<double>());
                return true;
            }
            if (spec.encoding() == RealEncoding::DotNetDecimal && storage == RealStorage::Bits128) {
                action(NativeType<DotNetDecimal>());
                return true;
            }
            return false;
        case LogicalType::Date: action(NativeType<Date>()); return true;
        case LogicalType::Time: action(NativeType<Time>()); return true;
        case LogicalType::DateTime: action(NativeType<DateTime>()); return true;
        case LogicalType::DateTimeOffset: action(NativeType<DateTimeOffset>()); return true;
        case LogicalType::Interval: action(NativeType<Interval>()); return true;
        case LogicalType::Guid: action(NativeType<Guid>()); return true;
        default: return false;
    }
}

// Whether the logical type is Basic: one or more Basic bits and no other.
constexpr bool isBasicType(LogicalType::type type) {
    return type != 0 && (type & ~static_cast<unsigned int>(LogicalType::Basic)) == 0;
}

// Whether the logical type is Object, Reference or both, nothing else.
constexpr bool isObjectOrReferenceType(LogicalType::type type) {
    return type != 0 && (type & ~static_cast<unsigned int>(LogicalType::ObjectOrReference)) == 0;
}

// Whether the logical type is numeric: Integer, Real or both, nothing else.
constexpr bool isNumericType(LogicalType::type type) {
    return type != 0 && (type & ~static_cast<unsigned int>(LogicalType::Numeric)) == 0;
}

}  // namespace details
}  // namespace data
}  // namespace vela
