/*
 * Packs the four parts of an identifier into one 64-bit number and back, and writes them as
 * decimal text.
 */
#include "vela/platform/KaId.h"

#include <cstdio>

kaId kaId::fromValue(std::uint64_t value) {
    // Each cast keeps the low 16 bits of the shifted number, so 0x0001000200030004 gives parts 1,
    // 2, 3 and 4.
    return kaId(static_cast<std::uint16_t>(value >> 48), static_cast<std::uint16_t>(value >> 32),
                static_cast<std::uint16_t>(value >> 16), static_cast<std::uint16_t>(value));
}

std::uint64_t kaId::value() const {
    return (std::uint64_t(parts_[0]) << 48) | (std::uint64_t(parts_[1]) << 32) | (std::uint64_t(parts_[2]) << 16) |
           std::uint64_t(parts_[3]);
}

char* kaId::sprint(char* buffer) const {
    std::snprintf(buffer, TextCapacity, "#%u-%u-%u-%u", unsigned(parts_[0]), unsigned(parts_[1]), unsigned(parts_[2]),
                  unsigned(parts_[3]));
    return buffer;
}

std::string kaId::toString() const {
    char buffer[TextCapacity];
    return sprint(buffer);
}
