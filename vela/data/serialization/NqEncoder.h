// The escapes of NQ string literals, which are delimited by apostrophes.
//
// As JSON (vela/data/serialization/JsonEncoder.h), except that the
// apostrophe is escaped with a backslash and the quotation mark passes
// unchanged, and that DEL (0x7F) is a control character written as \u007f.
// Bytes 0x80 to 0xFF pass unchanged.
#pragma once

#include "vela/data/serialization/Encoder.h"

namespace vela {
namespace data {
namespace serialization {

class VELA_API NqEncoder : public Encoder {
public:
    using Encoder::encode;
    void encode(std::ostream& os, char c) const override;

    // The process-wide instance.
    static const NqEncoder& instance();
};

}  // namespace serialization
}  // namespace data
}  // namespace vela
