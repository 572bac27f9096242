// The items of text archives that the writer and reader of Variables do not
// leave to Boost, and the checks that make an archive safe to read.
//
// Boost reads a text item by allocating the length that the archive states
// before it has seen a single character, and cannot read back the "nan" and
// "inf" it writes for floating values. The reader takes both items from the
// archive's stream itself: a text is read in bounded pieces, so a length far
// beyond what follows fails on the missing characters instead of allocating
// it; a floating item accepts what the writer writes. The texts of strings
// are UTF-8, checked before any string is made of them.
//
// Internal to the library.
#pragma once

#include <string>

#include <boost/archive/text_iarchive.hpp>
#include <boost/archive/text_oarchive.hpp>

namespace vela {
namespace data {
namespace serialization {
namespace detail {

// A text item in the archive's length-and-text form. A length beyond the
// characters that follow raises the archive's stream error.
std::string readText(boost::archive::text_iarchive& archive);

// A double item, "nan", "-nan", "inf" and "-inf" included; anything else
// that is not a number raises the archive's stream error.
double readDouble(boost::archive::text_iarchive& archive);

// Before a class pointer is read: the next item must be the class
// identifier that the writer gives Class (0), or the null pointer's (-1).
// Boost would index its tables with any other number unchecked. Anything
// else raises the archive's stream error; nothing is consumed.
void checkClassIdentifier(boost::archive::text_iarchive& archive);

// Raises the archive's stream error (a number or text that cannot be read).
[[noreturn]] void raiseStreamError();

// Reports DataError::InvalidArgument with `what` followed by `value`, and
// "archive".
[[noreturn]] void reportArchiveValue(const char* what, long long value);

// Whether `text` is well-formed UTF-8 (no overlong forms, no surrogates,
// nothing beyond U+10FFFF).
bool isValidUtf8(const std::string& text);

}  // namespace detail
}  // namespace serialization
}  // namespace data
}  // namespace vela
