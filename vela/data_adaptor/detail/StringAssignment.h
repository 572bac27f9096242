// setEqualTo and compare(Adaptor) of the string kinds: finding the other
// string's kind and contents, and converting its text into the target's
// encoding.
//
// Internal to the library.
#pragma once

#include <type_traits>

#include "vela/data/DataError.h"
#include "vela/data/DataSpecification.h"
#include "vela/data/LogicalType.h"
#include "vela/data/detail/AdaptorCast.h"
#include "vela/data/strings/StringConversion.h"
#include "vela/data_adaptor/ByteString.h"
#include "vela/data_adaptor/Utf16String.h"
#include "vela/data_adaptor/Utf32String.h"
#include "vela/data_adaptor/Utf8String.h"
#include "vela/data_adaptor/detail/StringOperations.h"

namespace vela {
namespace data_adaptor {
namespace detail {

// `other` as a string whose specification is exactly String; anything else
// reports DataError::IncompatibleValue with both specifications' texts.
inline const String& requireString(const Adaptor& other, const Adaptor& target) {
    const data::DataSpecification* theirs = other.specification(true);
    const auto* string = data::details::adaptorCast<const String>(&other);
    if (theirs == nullptr || theirs->logicalType() != data::LogicalType::String || string == nullptr) {
        const data::DataSpecification* mine = target.specification(true);
        data::report(data::DataError::IncompatibleValue, theirs != nullptr ? theirs->toString() : "",
                     mine != nullptr ? mine->toString() : "");
    }
    return *string;
}

inline data::StringEncoding::type encodingOf(const Adaptor& adaptor) {
    const data::DataSpecification* spec = adaptor.specification(true);
    return spec != nullptr ? static_cast<data::StringEncoding::type>(spec->encoding())
                           : data::StringEncoding::Unspecified;
}

// Whether `encoding` is one of the four string encodings.
inline bool isStringEncoding(data::StringEncoding::type encoding) {
    return encoding == data::StringEncoding::Byte || encoding == data::StringEncoding::Utf8 ||
           encoding == data::StringEncoding::Utf16 || encoding == data::StringEncoding::Utf32;
}

// A handle of kind K on `other`; a string whose encoding does not match its
// kind reports DataError::IncompatibleValue.
template <class K, class Handle>
Handle handleOn(const String& other, const Adaptor& target) {
    const auto* kind = data::details::adaptorCast<const K>(&other);
    if (kind == nullptr) {
        const data::DataSpecification* theirs = other.specification(true);
        const data::DataSpecification* mine = target.specification(true);
        data::report(data::DataError::IncompatibleValue, theirs != nullptr ? theirs->toString() : "",
                     mine != nullptr ? mine->toString() : "");
    }
    return Handle(const_cast<K*>(kind));
}

// Calls `convert` with a handle on `other` of the kind its encoding names
// and answers what it answers; `fallback` for an encoding outside the four.
template <class Result, class Convert>
Result convertByEncoding(const String& other, const Adaptor& target, Convert convert) {
    switch (encodingOf(other)) {
        case data::StringEncoding::Byte: return convert(handleOn<ByteString, data::ByteString>(other, target));
        case data::StringEncoding::Utf8: return convert(handleOn<Utf8String, data::Utf8String>(other, target));
        case data::StringEncoding::Utf16: return convert(handleOn<Utf16String, data::Utf16String>(other, target));
        case data::StringEncoding::Utf32: return convert(handleOn<Utf32String, data::Utf32String>(other, target));
        default: return Result();
    }
}

// compare(Adaptor) of kind K: code-unit order (each unit taken as
// SignedUnit) with a string of the same kind in K's own `encoding`,
// character order with any other string.
template <class SignedUnit, class K>
int compareWithString(const K& string, const Adaptor& other, data::StringEncoding::type encoding) {
    const String& theirs = requireString(other, string);
    if (encodingOf(theirs) == encoding) {
        if (const auto* same = data::details::adaptorCast<const K>(&theirs))
            return compareUnits<SignedUnit>(string.getImpl(), same->getImpl());
    }
    return compareCharacters(string, theirs);
}

// setEqualTo of kind K (handle type Handle, in `encoding`): the other
// string's contents through K::set, taken as they stand from a string of
// the same encoding, converted with `convert` from any other; text that
// does not convert reports DataError::NullAdaptor with `kindName`.
template <class K, class Handle, class Convert>
void setEqualToString(K& string, const Adaptor& other, data::StringEncoding::type encoding, const char* kindName,
                      Convert convert) {
    const String& theirs = requireString(other, string);
    const data::StringEncoding::type theirEncoding = encodingOf(theirs);
    if (!isStringEncoding(theirEncoding)) return;
    if (theirEncoding == encoding) {
        string.set(handleOn<K, Handle>(theirs, string).adaptor()->getImpl());
        return;
    }
    const auto converted = convertByEncoding<Handle>(theirs, string, [&convert](auto source) {
        if constexpr (std::is_same<decltype(source), Handle>::value)
            return source;
        else
            return convert(source);
    });
    if (!converted) data::report(data::DataError::NullAdaptor, kindName);
    string.set(converted.get());
}

}  // namespace detail
}  // namespace data_adaptor
}  // namespace vela
