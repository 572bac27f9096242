// What the four string kinds share: the change events around a change, the
// checks made before a change is announced, and the comparisons.
//
// Internal to the library.
#pragma once

#include <cstddef>

#include "vela/data_adaptor/String.h"

namespace vela {
namespace data_adaptor {
namespace detail {

// Raises the change events around one change of a string of a store that
// is not transient. changed() is called once the change succeeded; a
// change that reports raises no changed event.
class StringChangeEvents {
public:
    StringChangeEvents(String* string, bool raise);
    void changed();

private:
    String* string_;
    bool raise_;
};

// Before announcing a change, reports what the change itself would report:
// `units` more code units than `string` (of fixed storage) can hold, with
// `appending` counting the units it already holds.
void requireRoom(const String& string, std::size_t units, bool appending);

// Units of a zero-terminated text; 0 for null.
template <class Unit>
std::size_t unitsOf(const Unit* text) {
    if (text == nullptr) return 0;
    const Unit* p = text;
    while (*p != 0) ++p;
    return static_cast<std::size_t>(p - text);
}

// Code-unit order of two zero-terminated texts, null ordering first;
// `SignedUnit` the type each unit is compared as.
template <class SignedUnit, class Unit>
int compareUnits(const Unit* left, const Unit* right) {
    if (left == nullptr) return right == nullptr ? 0 : -1;
    if (right == nullptr) return 1;
    for (;; ++left, ++right) {
        const SignedUnit l = static_cast<SignedUnit>(*left);
        const SignedUnit r = static_cast<SignedUnit>(*right);
        if (l != r) {
            // The string that ends first orders first.
            if (*left == 0) return -1;
            if (*right == 0) return 1;
            return l < r ? -1 : 1;
        }
        if (*left == 0) return 0;
    }
}

// compare(char32_t) of a kind whose characters may take more than one unit
// (UTF-8, UTF-16): a string of exactly one character, as `singleCodePoint`
// finds it in the units, compares as that code point, also one above
// 0xFFFF; any longer (or empty) string orders after.
template <class K, class SingleCodePoint>
int compareWithCodePoint(const K& string, char32_t character, SingleCodePoint singleCodePoint) {
    if (string.isNull()) return -1;
    char32_t codePoint = 0;
    if (singleCodePoint(string.getImpl(), codePoint))
        return static_cast<int>(codePoint) - static_cast<int>(character);
    if (character <= 0xFFFF) return 1;
    return string.size() >= 2 ? 1 : -1;
}

// Character order of any two strings: each character as an unsigned 32-bit
// value; the string that runs out of characters first orders first (a null
// string has none; text that stops decoding ends there).
int compareCharacters(const String& left, const String& right);

}  // namespace detail
}  // namespace data_adaptor
}  // namespace vela
