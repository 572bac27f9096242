// A 128-bit universally unique identifier: the value of the logical type Guid.
//
// The sixteen bytes are kept in the order of the text form, so values copy
// byte for byte into and out of stored objects and Variables, and order as
// memcmp orders them. There is no null flag: the default is the nil
// identifier, all bytes 0.
#pragma once

#include <cstddef>
#include <string>

#include <boost/uuid/uuid.hpp>

#include "vela/platform/Export.h"

namespace vela {
namespace data {

class VELA_API Guid {
public:
    using Impl = boost::uuids::uuid;

    // Length of the text form "xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx".
    static constexpr std::size_t TextLength = 36;

    Guid();
    Guid(const Guid& other);
    Guid(const Impl& bytes);
    Guid& operator=(const Guid& other);

    // A new random identifier of version 4 (RFC 4122). Each call seeds a
    // fresh generator from the system's random source, which costs a little:
    // callers that need many identifiers pay it each time.
    static Guid create();

    const Impl& impl() const { return bytes_; }

    // 1, -1 or 0 by the bytes read as unsigned numbers, byte 0 first.
    int compareTo(const Guid& other) const;

    // Writes the 36 characters of the text form (lower-case hexadecimal, '-'
    // after bytes 3, 5, 7 and 9) and a terminating NUL into `buffer`, which
    // must hold TextLength + 1 characters.
    void format(char* buffer) const;
    std::string toString() const;

    bool operator==(const Guid& other) const { return compareTo(other) == 0; }
    bool operator!=(const Guid& other) const { return compareTo(other) != 0; }
    bool operator<(const Guid& other) const { return compareTo(other) < 0; }
    bool operator<=(const Guid& other) const { return compareTo(other) <= 0; }
    bool operator>(const Guid& other) const { return compareTo(other) > 0; }
    bool operator>=(const Guid& other) const { return compareTo(other) >= 0; }

private:
    Impl bytes_;
};

}  // namespace data
}  // namespace vela
