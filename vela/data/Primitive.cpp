/*
 * Turns three flag values into bit positions that fit together in 16 bits, and shifts them back
 * into flags on reading. Range checks happen in create alone; the private constructor packs
 * whatever it is given.
 */
#include "vela/data/Primitive.h"

#include "vela/platform/Error.h"

namespace vela {
namespace data {

namespace {

constexpr unsigned LogicalTypeShift = 10;
constexpr unsigned StorageShift = 5;
constexpr unsigned short LogicalTypeMask = 0x3F;
constexpr unsigned short FieldMask = 0x1F;

// Position of the lowest set bit plus one; 0 packs as 0.
unsigned short pack(unsigned int value) {
    // Zero is handled apart because __builtin_ctz is undefined for it. A value of 8 gives 3 + 1 =
    // 4.
    return value == 0 ? 0 : static_cast<unsigned short>(__builtin_ctz(value) + 1);
}

unsigned short unpackField(unsigned short field) {
    return field == 0 ? 0 : static_cast<unsigned short>(1u << (field - 1));
}

}  // namespace

// No call to create yields this word, since a logical type of at least 1 always fills the top
// field.
const Primitive Primitive::None(static_cast<unsigned short>(0));

// Integer (4), storage 8 and Signed give 3072 + 128 + 1 = 3201.
Primitive::Primitive(LogicalType::type logicalType, unsigned short storage, unsigned short encoding)
    : word_(static_cast<unsigned short>((pack(logicalType) << LogicalTypeShift) | (pack(storage) << StorageShift) |
                                        pack(encoding))) {}

Primitive Primitive::create(LogicalType::type logicalType, unsigned short storage, unsigned short encoding) {
    // These limits keep the positions at most 24, 5 and 5, within their fields.
    if (logicalType < 1 || logicalType > LogicalType::Class) error::Error::invalidArgument("logicalType", "type");
    if (storage > 16) error::Error::invalidArgument("storage", "storage");
    if (encoding > 16) error::Error::invalidArgument("encoding", "encoding");
    return Primitive(logicalType, storage, encoding);
}

LogicalType::type Primitive::unpack(unsigned short field) {
    return field == 0 ? toLogicalType(0) : toLogicalType(1u << (field - 1));
}

LogicalType::type Primitive::logicalType() const { return unpack((word_ >> LogicalTypeShift) & LogicalTypeMask); }

unsigned short Primitive::storage() const { return unpackField((word_ >> StorageShift) & FieldMask); }

unsigned short Primitive::encoding() const { return unpackField(word_ & FieldMask); }

}  // namespace data
}  // namespace vela
