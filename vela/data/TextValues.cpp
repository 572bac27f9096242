// The text forms of valueOf, get and set: native strings moved into and out
// of the string kinds, converting between encodings where the kinds differ.
#include <string>

#include "vela/data/DataError.h"
#include "vela/data/DataSpecification.h"
#include "vela/data/LogicalType.h"
#include "vela/data/StandardSpecifications.h"
#include "vela/data/ValueAccess.h"
#include "vela/data/ValueAccessInternals.h"
#include "vela/data/Values.h"
#include "vela/data/Variable.h"
#include "vela/data/strings/ByteString.h"
#include "vela/data/strings/StringConversion.h"
#include "vela/data/strings/Utf16String.h"
#include "vela/data/strings/Utf32String.h"
#include "vela/data/strings/Utf8String.h"
#include "vela/data_adaptor/Utf8String.h"
#include "vela/data_store/StringFactory.h"

namespace vela {
namespace data {

namespace {

// Strings are zero-terminated runs of code units: text holding a NUL would
// lose everything after it, so it is refused whole.
template <class Char>
void requireNoNul(const std::basic_string<Char>& text) {
    if (text.find(Char(0)) != std::basic_string<Char>::npos)
        report(DataError::InvalidArgument, "Text with a NUL character cannot be stored", "text");
}

template <class Char>
std::basic_string<Char> textOf(const Char* units) {
    return units != nullptr ? std::basic_string<Char>(units) : std::basic_string<Char>();
}

// The string encoding of `variable`, or Unspecified when it holds no string
// value at all (empty, or a string without adaptor, which is a null string).
// A Variable of another type reports DataError::IncompatibleValue against
// `expected`.
StringEncoding::type encodingOf(const Variable& variable, const DataSpecification* expected) {
    const DataSpecification* spec = variable.specification();
    if (spec == nullptr) return StringEncoding::Unspecified;
    if ((spec->logicalType() & LogicalType::String) == 0)
        report(DataError::IncompatibleValue, spec->toString(), expected->toString());
    if (details::ValueAccess::currentAccessor(variable) == nullptr) return StringEncoding::Unspecified;
    return static_cast<StringEncoding::type>(spec->encoding());
}

// Whether `variable` is a bound string of `encoding`, which takes text of its
// own code unit in place.
bool isBoundString(const Variable& variable, StringEncoding::type encoding) {
    const DataSpecification* spec = variable.specification();
    return variable.isDataBound() && spec != nullptr && (spec->logicalType() & LogicalType::String) != 0 &&
           spec->encoding() == encoding && details::ValueAccess::currentAccessor(variable) != nullptr;
}

template <class Handle>
Handle stringOf(const Variable& variable) {
    return details::ValueAccess::get<Handle>(variable);
}

}  // namespace

Variable valueOf(const char* text) {
    Utf8String string = createUtf8String();
    // A new string is null; a null text leaves it so.
    if (text != nullptr) string.set(text);
    return valueOf(string);
}

Variable valueOf(const std::string& text) {
    requireNoNul(text);
    return valueOf(text.c_str());
}

Variable valueOf(const std::u16string& text) {
    requireNoNul(text);
    Utf16String string = createUtf16String();
    string.set(text.c_str());
    return valueOf(string);
}

Variable valueOf(const std::u32string& text) {
    requireNoNul(text);
    Utf32String string = createUtf32String();
    string.set(text.c_str());
    return valueOf(string);
}

template <>
std::string get<std::string>(const Variable& variable) {
    switch (encodingOf(variable, SpecificationForBase<Utf8String>::get())) {
        case StringEncoding::Unspecified: return std::string();
        case StringEncoding::Utf8: return textOf(stringOf<Utf8String>(variable).get());
        case StringEncoding::Utf16: return textOf(convertToUtf8String(stringOf<Utf16String>(variable)).get());
        case StringEncoding::Utf32: return textOf(convertToUtf8String(stringOf<Utf32String>(variable)).get());
        default: return textOf(stringOf<ByteString>(variable).get());
    }
}

template <>
std::u16string get<std::u16string>(const Variable& variable) {
    switch (encodingOf(variable, SpecificationForBase<Utf16String>::get())) {
        case StringEncoding::Unspecified: return std::u16string();
        case StringEncoding::Utf16: return textOf(stringOf<Utf16String>(variable).get());
        case StringEncoding::Utf8: return textOf(convertToUtf16String(stringOf<Utf8String>(variable)).get());
        case StringEncoding::Utf32: return textOf(convertToUtf16String(stringOf<Utf32String>(variable)).get());
        default: return textOf(convertToUtf16String(stringOf<ByteString>(variable)).get());
    }
}

template <>
std::u32string get<std::u32string>(const Variable& variable) {
    switch (encodingOf(variable, SpecificationForBase<Utf32String>::get())) {
        case StringEncoding::Unspecified: return std::u32string();
        case StringEncoding::Utf32: return textOf(stringOf<Utf32String>(variable).get());
        case StringEncoding::Utf8: return textOf(convertToUtf32String(stringOf<Utf8String>(variable)).get());
        case StringEncoding::Utf16: return textOf(convertToUtf32String(stringOf<Utf16String>(variable)).get());
        default: return textOf(convertToUtf32String(stringOf<ByteString>(variable)).get());
    }
}

template <>
std::string_view get<std::string_view>(const Variable& variable) {
    const data_adaptor::Utf8String* string = details::ValueAccess::Internals::handleAdaptorOf<Utf8String>(variable);
    const char* text = string != nullptr ? string->getImpl() : nullptr;
    if (text == nullptr) return std::string_view();
    return std::string_view(text, static_cast<std::size_t>(string->size()));
}

// A bound string of the text's own encoding takes it in place; any other
// Variable is assigned a new string, which a bound string converts into its
// encoding and a free Variable becomes.
void set(Variable& variable, const char* text) {
    if (isBoundString(variable, StringEncoding::Utf8)) {
        // The Variable holds the string for the span of the change.
        details::ValueAccess::Internals::handleAdaptorOf<Utf8String>(variable)->set(text);
        return;
    }
    variable = valueOf(text);
}

void set(Variable& variable, const std::string& text) {
    requireNoNul(text);
    set(variable, text.c_str());
}

void set(Variable& variable, const std::u16string& text) {
    requireNoNul(text);
    if (isBoundString(variable, StringEncoding::Utf16)) {
        stringOf<Utf16String>(variable).set(text.c_str());
        return;
    }
    variable = valueOf(text);
}

void set(Variable& variable, const std::u32string& text) {
    requireNoNul(text);
    if (isBoundString(variable, StringEncoding::Utf32)) {
        stringOf<Utf32String>(variable).set(text.c_str());
        return;
    }
    variable = valueOf(text);
}

}  // namespace data
}  // namespace vela
