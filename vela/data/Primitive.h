// A logical type, a storage and an encoding packed into one 16-bit word.
//
// Each field keeps only the position of its lowest set bit (plus one, 0 for
// none): bits 10-15 the logical type, bits 5-9 the storage, bits 0-4 the
// encoding. So Integer with storage 8 and encoding Signed packs as 3201, and a
// storage of 3 reads back as 1.
#pragma once

#include "vela/data/LogicalType.h"
#include "vela/platform/Export.h"

namespace vela {
namespace data {

class VELA_API Primitive {
public:
    static const Primitive None;

    // Validates and packs. Raises vela::error::Error::invalidArgument with
    // ("logicalType", "type") when the logical type is outside 1..0x800000,
    // ("storage", "storage") when the storage is above 16 and
    // ("encoding", "encoding") when the encoding is above 16, in that order.
    // A union of logical types is accepted; only its lowest bit counts.
    static Primitive create(LogicalType::type logicalType, unsigned short storage, unsigned short encoding);

    Primitive(const Primitive&) = default;
    Primitive(Primitive&&) = default;
    Primitive& operator=(const Primitive&) = default;
    Primitive& operator=(Primitive&&) = default;

    LogicalType::type logicalType() const;
    unsigned short storage() const;
    unsigned short encoding() const;

    operator unsigned short() const { return word_; }

    bool operator==(const Primitive& other) const { return word_ == other.word_; }
    bool operator!=(const Primitive& other) const { return word_ != other.word_; }

private:
    constexpr explicit Primitive(unsigned short word) : word_(word) {}
    Primitive(LogicalType::type logicalType, unsigned short storage, unsigned short encoding);

    static LogicalType::type unpack(unsigned short field);

    unsigned short word_;
};

}  // namespace data
}  // namespace vela
