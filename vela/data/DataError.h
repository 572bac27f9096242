// The errors that the library detects itself, and the one function that
// reports them.
//
// Each DataError is a number and a printf-style message. A failing operation
// calls report() with the error and the values for its message; report() wraps
// them, with a stack trace and the library's component, in a
// vela::error::Error and raises it as a vela::error::Exception. No operation
// returns an error code for these failures.
//
// In the messages, %s takes a NUL-terminated text and both %d and %ld take an
// `int` (a 32-bit number): pass int for either.
#pragma once

#include "vela/platform/Export.h"

namespace vela {
namespace data {

class VELA_API DataError {
public:
    constexpr int number() const { return number_; }
    constexpr const char* message() const { return message_; }

    DataError(const DataError&) = default;
    DataError(DataError&&) = default;
    DataError& operator=(const DataError&) = default;
    DataError& operator=(DataError&&) = default;

    friend bool operator==(const DataError& a, const DataError& b) { return a.number_ == b.number_; }
    friend bool operator!=(const DataError& a, const DataError& b) { return a.number_ != b.number_; }

    // The errors are constant data, initialised before any start-up code runs.
    static const DataError ElementSpecNotAccessLevel;
    static const DataError KeySpecNotAccessLevel;
    static const DataError InvalidLogicalTypeForAccess;
    static const DataError MissingElementSpecification;
    static const DataError MissingKeySpecification;
    static const DataError MissingEnumerationSpecification;
    static const DataError MissingClass;
    static const DataError MissingEncoding;
    static const DataError MissingStorage;
    static const DataError PropertyNameDuplicatesAttributeName;
    static const DataError PropertyDoesNotExist;
    static const DataError UnableToLoadStandardDataStore;
    static const DataError DuplicateClassName;
    static const DataError NoSuchClass;
    static const DataError DuplicateAttributeName;
    static const DataError NoSuchAttribute;
    static const DataError DuplicateBuild;
    static const DataError AttributeSpecificationNotAccessLevel;
    static const DataError DuplicateProviderName;
    static const DataError DuplicateProviderSchemaNumber;
    static const DataError UnableToLoadStandardSchemaProvider;
    static const DataError WrongLogicalType;
    static const DataError NullClass;
    static const DataError CharacterOverflow;
    static const DataError InvalidUtf8String;
    static const DataError FixedStringOverflow;
    static const DataError IncompatibleValue;
    static const DataError NullValue;
    static const DataError NullAdaptor;
    static const DataError ListCapactityExceeded;
    static const DataError OutOfRange;
    static const DataError DeletedObject;
    static const DataError NoDefault;
    static const DataError ClassNameTooLong;
    static const DataError ClassForClassNumberNotFound;
    static const DataError InvalidArgument;
    static const DataError CannotConvertToDecimal;
    static const DataError CannotRepresentActivated;
    static const DataError NullListenClass;
    static const DataError NullListenAttribute;
    static const DataError NullListener;
    static const DataError NullDataSpecification;
    static const DataError BuilderReuse;
    static const DataError InvalidFixedStringLength;
    static const DataError MissingValue;
    static const DataError DuplicateCollectionSpecification;
    static const DataError IncompatibleCollection;
    static const DataError IncompatibleSuperclass;
    static const DataError NullGenerator;
    static const DataError DuplicateGenerator;
    static const DataError UnableToLoadEdgeProvider;
    static const DataError JsonInvalidContext;
    static const DataError InvalidUtf16String;
    static const DataError InvalidUtf32String;
    static const DataError IncompatibleReference;
    static const DataError InvalidId;
    static const DataError NotCloneable;
    static const DataError SpecificationSerializationNotSupported;
    static const DataError MalformedJson;
    static const DataError JsonValueDoesNotFit;

private:
    constexpr DataError(int number, const char* message) : number_(number), message_(message) {}

    int number_;
    const char* message_;
};

// Formats `error`'s message with the arguments (at most 999 characters; a
// longer text is cut there), and raises it as a vela::error::Exception that
// names DataComponent as its component. Does not return.
[[noreturn]] VELA_API void report(DataError error, ...);

}  // namespace data
}  // namespace vela
