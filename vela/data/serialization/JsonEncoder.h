// The escapes of JSON texts.
//
// Quotation mark and backslash are escaped with a backslash; backspace, tab,
// line feed, form feed and carriage return with their letters (\b \t \n \f
// \r); every other byte below 0x20 as \u00XX in lower-case hexadecimal. All
// other bytes, those of multi-byte UTF-8 forms included, pass unchanged.
#pragma once

#include "vela/data/serialization/Encoder.h"

namespace vela {
namespace data {
namespace serialization {

class VELA_API JsonEncoder : public Encoder {
public:
    using Encoder::encode;
    void encode(std::ostream& os, char c) const override;

    // The process-wide instance.
    static const JsonEncoder& instance();
};

}  // namespace serialization
}  // namespace data
}  // namespace vela
