/*
 * Creates, copies, compares and prints sixteen-byte identifiers. Each operation works on the same
 * byte array, which is already in text order, so comparison and printing walk it from byte 0
 * without rearranging anything.
 */
#include "vela/data/Guid.h"

#include <cstdint>
#include <cstring>
#include <iterator>
#include <random>

#include <boost/uuid/detail/random_provider.hpp>

namespace vela {
namespace data {

Guid::Guid() { std::memset(bytes_.data, 0, sizeof bytes_.data); }

Guid::Guid(const Guid& other) { std::memcpy(bytes_.data, other.bytes_.data, sizeof bytes_.data); }

Guid::Guid(const Impl& bytes) { std::memcpy(bytes_.data, bytes.data, sizeof bytes_.data); }

Guid& Guid::operator=(const Guid& other) {
    if (this != &other) std::memcpy(bytes_.data, other.bytes_.data, sizeof bytes_.data);
    return *this;
}

Guid Guid::create() {
    // Seeded from the operating system's cryptographic source through Boost's
    // seed provider.
    std::uint32_t entropy[8];
    boost::uuids::detail::random_provider().get_random_bytes(entropy, sizeof entropy);
    std::seed_seq seeds(std::begin(entropy), std::end(entropy));
    std::mt19937 generator(seeds);

    Impl bytes;
    // Four 32-bit words fill the sixteen bytes by shifts, lowest byte first, so the result does
    // not depend on the host's byte order.
    for (std::size_t i = 0; i < sizeof bytes.data; i += 4) {
        const std::uint32_t word = static_cast<std::uint32_t>(generator());
        for (std::size_t j = 0; j < 4; ++j) bytes.data[i + j] = static_cast<std::uint8_t>(word >> (8 * j));
    }
    // Keeps the low four bits and puts 4 in the high ones: 0xAB becomes 0x4B.
    bytes.data[6] = static_cast<std::uint8_t>(bytes.data[6] % 16 + 0x40);  // version 4
    // Keeps the low six bits and makes the top two binary 10: 0xFF becomes 0xBF.
    bytes.data[8] = static_cast<std::uint8_t>(bytes.data[8] % 64 + 0x80);  // RFC 4122 variant
    return Guid(bytes);
}

int Guid::compareTo(const Guid& other) const {
    // memcmp promises only the sign of its answer, so it is reduced to exactly 1, -1 or 0.
    const int order = std::memcmp(bytes_.data, other.bytes_.data, sizeof bytes_.data);
    return order > 0 ? 1 : order < 0 ? -1 : 0;
}

void Guid::format(char* buffer) const {
    static const char digits[] = "0123456789abcdef";
    char* out = buffer;
    for (std::size_t i = 0; i < sizeof bytes_.data; ++i) {
        *out++ = digits[bytes_.data[i] >> 4];
        *out++ = digits[bytes_.data[i] & 0xF];
        if (i == 3 || i == 5 || i == 7 || i == 9) *out++ = '-';
    }
    *out = '\0';
}

std::string Guid::toString() const {
    char buffer[TextLength + 1];
    format(buffer);
    return std::string(buffer, TextLength);
}

}  // namespace data
}  // namespace vela
