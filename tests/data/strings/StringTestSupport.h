// Helpers shared by the string tests: errors as text, and code units as
// vectors so that a failing check shows them.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "vela/platform/Error.h"

namespace string_test {

// "<number>: <message>" of a reported error, "invalid_argument: <text>" of
// the invalid-argument exception, "no error" when nothing was raised.
inline std::string raised(const std::function<void()>& operation) {
    try {
        operation();
    } catch (const vela::error::Exception& e) {
        return std::to_string(e.error()->number()) + ": " + e.what();
    } catch (const std::invalid_argument& e) {
        return std::string("invalid_argument: ") + e.what();
    }
    return "no error";
}

// The code units of a zero-terminated text, as unsigned numbers; null gives
// the single entry -1 so that it differs from an empty text.
template <class Unit>
std::vector<long long> unitsOf(const Unit* text) {
    if (text == nullptr) return {-1};
    std::vector<long long> units;
    for (; *text != 0; ++text) units.push_back(static_cast<long long>(static_cast<std::make_unsigned_t<Unit>>(*text)));
    return units;
}

inline std::vector<long long> unitsOf(const char32_t* text) {
    if (text == nullptr) return {-1};
    std::vector<long long> units;
    for (; *text != 0; ++text) units.push_back(static_cast<long long>(*text));
    return units;
}

inline std::vector<long long> unitsOf(const char16_t* text) {
    if (text == nullptr) return {-1};
    std::vector<long long> units;
    for (; *text != 0; ++text) units.push_back(static_cast<long long>(*text));
    return units;
}

// Puts `bytes`, which need not be UTF-8, into the buffer of `string` (a
// handle on a UTF-8 string): contents that set() refuses but that a string
// must still count and walk without harm. The set() before it changes the
// string's version, as a real change would.
template <class Handle>
void placeBytes(Handle& string, const char* bytes) {
    const std::string placeholder(std::char_traits<char>::length(bytes), 'z');
    string.set(placeholder.c_str());
    std::char_traits<char>::copy(const_cast<char*>(string.get()), bytes, placeholder.size());
}

}  // namespace string_test
