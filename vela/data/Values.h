// Values for everyday use: making a Variable from a native value or a handle,
// and reading and writing Variables without naming the access layer.
//
// valueOf(x) is a free Variable holding x:
//  - a native value (bool, the character and integer types, float, double,
//    DotNetDecimal, the date and time types, Guid) under the standard
//    specification of its type, exactly as details::ValueAccess::set would
//    leave a free Variable; `long` and `unsigned long` (std::int64_t,
//    std::size_t) are taken as `long long` and `unsigned long long`;
//  - text: a new string of the transient store holding a copy of it, a
//    Utf8String for `const char*` and std::string (UTF-8), a Utf16String
//    for std::u16string, a Utf32String for std::u32string. A null
//    `const char*` gives a null string; text holding a NUL character, which
//    strings cannot hold, reports DataError::InvalidArgument ("Text with a
//    NUL character cannot be stored", "text");
//  - a handle (Object, Reference, List, Set, Map, a string kind, Sequence,
//    Class, ...), sharing the handle's adaptor under the adaptor's own
//    specification, which the adaptor keeps alive. An empty handle reports
//    DataError::NullAdaptor with its kind's name.
// Being free, such a Variable takes whatever is assigned to it later; only a
// data-bound Variable (an attribute, an element) writes through.
//
// get<T>(variable) and set(variable, value) are details::ValueAccess::get and
// set under a public name, with the same conversions and errors:
//
//     Variable year = book["year"];
//     set(year, 2001);                  // or set(book["year"], 2001)
//     int y = get<int>(book["year"]);
//
// set also takes text, a handle or a Variable, which it assigns (Variable
// assignment: a bound Variable converts into its own type, a free one becomes
// a copy; a bound string takes the text converted into its own encoding).
// An Object given to a data-bound Reference Variable sets the reference to
// it, checking the object's class against the reference's. get<std::string>,
// get<std::u16string> and get<std::u32string> read a string Variable of any
// kind as UTF-8, UTF-16 or UTF-32 text ("" for a null string or an empty
// Variable).
//
// The native forms are inline and cost exactly the typed access they call.
#pragma once

#include <string>
#include <string_view>
#include <type_traits>

#include "vela/data/ValueAccess.h"
#include "vela/data/Variable.h"
#include "vela/data/accessors/Accessor.h"
#include "vela/platform/Export.h"

namespace vela {
namespace data {

class Collection;
class String;

namespace details {

// The native type that the typed access moves a value of type T as: T
// itself, or the `long long` of the same width for the `long` types, which
// the typed access does not name.
template <class T>
struct AccessType {
    using type = T;
};
template <>
struct AccessType<long> {
    using type = long long;
};
template <>
struct AccessType<unsigned long> {
    using type = unsigned long long;
};

// Whether T is a native value that valueOf and set take directly.
template <class T>
struct IsNativeValue
    : std::integral_constant<
          bool, std::is_same_v<T, bool> || std::is_same_v<T, char> || std::is_same_v<T, char16_t> ||
                    std::is_same_v<T, char32_t> || std::is_same_v<T, signed char> ||
                    std::is_same_v<T, unsigned char> || std::is_same_v<T, short> ||
                    std::is_same_v<T, unsigned short> || std::is_same_v<T, int> || std::is_same_v<T, unsigned int> ||
                    std::is_same_v<T, long> || std::is_same_v<T, unsigned long> || std::is_same_v<T, long long> ||
                    std::is_same_v<T, unsigned long long> || std::is_same_v<T, float> ||
                    std::is_same_v<T, double> || std::is_same_v<T, DotNetDecimal> || std::is_same_v<T, Date> ||
                    std::is_same_v<T, Time> || std::is_same_v<T, DateTime> ||
                    std::is_same_v<T, DateTimeOffset> || std::is_same_v<T, Interval> || std::is_same_v<T, Guid>> {};

template <class T>
using EnableIfNative = std::enable_if_t<IsNativeValue<T>::value, int>;

template <class T>
using EnableIfHandle = std::enable_if_t<std::is_base_of_v<Accessor, T>, int>;

// The name an empty handle of kind H is reported with.
template <class H>
constexpr const char* handleName() {
    return "Accessor";
}
#define VELA_DATA_HANDLE_NAME(Name) \
    template <>                     \
    constexpr const char* handleName<Name>() { return #Name; }
VELA_DATA_FOR_EACH_HANDLE_TYPE(VELA_DATA_HANDLE_NAME)
VELA_DATA_HANDLE_NAME(Collection)
VELA_DATA_HANDLE_NAME(String)
#undef VELA_DATA_HANDLE_NAME

// A free Variable sharing `handle`'s adaptor; an empty handle reports
// DataError::NullAdaptor with `name`.
VELA_API Variable handleValue(const Accessor& handle, const char* name);

// Assigns the handle's value to `target` (Variable assignment of
// handleValue); a data-bound Reference given an Object is set to it.
VELA_API void assignHandle(Variable& target, const Accessor& handle, const char* name);

}  // namespace details

// A free Variable holding the native value `value`.
template <class T, details::EnableIfNative<T> = 0>
inline Variable valueOf(const T& value) {
    Variable variable;
    details::ValueAccess::set<typename details::AccessType<T>::type>(variable, value);
    return variable;
}

// A free Variable sharing the adaptor of `handle`.
template <class H, details::EnableIfHandle<H> = 0>
inline Variable valueOf(const H& handle) {
    return details::handleValue(handle, details::handleName<H>());
}

// A free string Variable holding a copy of `text` (see the top of this
// file).
VELA_API Variable valueOf(const char* text);
VELA_API Variable valueOf(const std::string& text);
VELA_API Variable valueOf(const std::u16string& text);
VELA_API Variable valueOf(const std::u32string& text);

// The value of `variable` as T (a native type or a handle type, whose header
// the caller includes); details::ValueAccess::get, errors included. An empty
// Variable gives T's default.
template <class T>
inline T get(const Variable& variable) {
    return static_cast<T>(details::ValueAccess::get<typename details::AccessType<T>::type>(variable));
}

// The text of a string Variable of any kind, converted into UTF-8, UTF-16
// or UTF-32; "" for a null string or an empty Variable. A Variable that is
// not a string reports DataError::IncompatibleValue; text that does not
// convert raises the conversion's std::invalid_argument.
template <>
VELA_API std::string get<std::string>(const Variable& variable);
template <>
VELA_API std::u16string get<std::u16string>(const Variable& variable);
template <>
VELA_API std::u32string get<std::u32string>(const Variable& variable);

// The text of a UTF-8 string Variable in place, without a copy (the size is
// the string's, in bytes): valid until the string changes or goes, so for
// reading at once, as `const char*` from Utf8String::get() is. An empty
// Variable or a null string gives an empty view; a Variable that is not a
// UTF-8 string reports DataError::IncompatibleValue, as get<Utf8String>.
template <>
VELA_API std::string_view get<std::string_view>(const Variable& variable);

// Writes the native `value` into `variable`; details::ValueAccess::set,
// errors included.
template <class T, details::EnableIfNative<T> = 0>
inline void set(Variable& variable, const T& value) {
    details::ValueAccess::set<typename details::AccessType<T>::type>(variable, value);
}
template <class T, details::EnableIfNative<T> = 0>
inline void set(Variable&& variable, const T& value) {
    details::ValueAccess::set<typename details::AccessType<T>::type>(variable, value);
}

// Assigns the value of `handle` to `variable`: a data-bound Variable takes a
// copy of the handle's value in its own place (a bound Reference given an
// Object designates it, reporting DataError::IncompatibleReference for an
// object outside the reference's class); a free one shares the adaptor.
template <class H, details::EnableIfHandle<H> = 0>
inline void set(Variable& variable, const H& handle) {
    details::assignHandle(variable, handle, details::handleName<H>());
}
template <class H, details::EnableIfHandle<H> = 0>
inline void set(Variable&& variable, const H& handle) {
    details::assignHandle(variable, handle, details::handleName<H>());
}

// Writes text: a bound string takes it converted into its own encoding, a
// free Variable becomes valueOf(text). Errors as valueOf and Variable
// assignment (a bound Variable that is not a string reports
// DataError::IncompatibleValue; a string of fixed storage that is too short
// DataError::FixedStringOverflow).
VELA_API void set(Variable& variable, const char* text);
VELA_API void set(Variable& variable, const std::string& text);
VELA_API void set(Variable& variable, const std::u16string& text);
VELA_API void set(Variable& variable, const std::u32string& text);
inline void set(Variable&& variable, const char* text) { set(variable, text); }
inline void set(Variable&& variable, const std::string& text) { set(variable, text); }
inline void set(Variable&& variable, const std::u16string& text) { set(variable, text); }
inline void set(Variable&& variable, const std::u32string& text) { set(variable, text); }

// Variable assignment under the same name, so that set() takes any value.
inline void set(Variable& variable, const Variable& value) { variable = value; }
inline void set(Variable&& variable, const Variable& value) { variable = value; }

namespace details {

// A Variable passed as it is, anything else through valueOf: what the
// collection helpers hand on to the operations that take Variables.
inline const Variable& asVariable(const Variable& value) { return value; }
template <class T>
inline Variable asVariable(const T& value) {
    return valueOf(value);
}

}  // namespace details
}  // namespace data
}  // namespace vela
