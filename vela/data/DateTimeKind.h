// What a Time or DateTime reading is relative to: the local zone's clock, the
// UTC clock, or nothing said.
//
// The kind is kept in the two lowest bits of the stored value; the bit
// pattern 3 reads back as Unspecified. The numbers are those of the host
// types' kaKind and pass to them unchanged.
#pragma once

namespace vela {
namespace data {

struct DateTimeKind {
    enum type { Unspecified = 0, Local = 1, Utc = 2 };
};

}  // namespace data
}  // namespace vela
