// The identifier of a persistent object: four 16-bit parts.
//
// Identifiers are made by a data store and handed back to it; the library
// itself only compares them and writes their text, "#a-b-c-d" in decimal. The
// null identifier has all parts 0 and reads "#0-0-0-0".
#pragma once

#include <cstdint>
#include <string>

#include "vela/platform/Export.h"

class VELA_API kaId {
public:
    // Longest text of sprint(), terminating NUL included: "#65535-65535-65535-65535".
    static constexpr std::size_t TextCapacity = 25;

    constexpr kaId() : parts_{0, 0, 0, 0} {}
    constexpr kaId(std::uint16_t a, std::uint16_t b, std::uint16_t c, std::uint16_t d) : parts_{a, b, c, d} {}

    // The four parts as one number, the first part in the top 16 bits.
    static kaId fromValue(std::uint64_t value);
    std::uint64_t value() const;

    std::uint16_t part(int index) const { return parts_[index & 3]; }
    bool isNull() const { return value() == 0; }

    // Writes the text form into `buffer`, which must hold TextCapacity
    // characters, and returns it.
    char* sprint(char* buffer) const;
    std::string toString() const;

    friend bool operator==(const kaId& a, const kaId& b) { return a.value() == b.value(); }
    friend bool operator!=(const kaId& a, const kaId& b) { return a.value() != b.value(); }
    friend bool operator<(const kaId& a, const kaId& b) { return a.value() < b.value(); }

private:
    std::uint16_t parts_[4];
};
