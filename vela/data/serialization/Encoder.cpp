#include "vela/data/serialization/Encoder.h"

#include <ostream>

#include "vela/data/DataError.h"
#include "vela/data/serialization/EscapeTable.h"
#include "vela/data/serialization/JsonEncoder.h"
#include "vela/data/serialization/NqEncoder.h"
#include "vela/data/serialization/Utf8Form.h"

namespace vela {
namespace data {
namespace serialization {

namespace detail {

std::size_t utf8FormOfUnit(char16_t unit, char* out) {
    if (isHighSurrogate(unit) || isLowSurrogate(unit)) report(DataError::InvalidUtf16String);
    return utf8Form(unit, out);
}

std::size_t utf8FormOfCodePoint(char32_t c, char* out) {
    if (!isScalarValue(c)) report(DataError::InvalidUtf32String);
    return utf8Form(c, out);
}

}  // namespace detail

namespace {

void writeEscaped(std::ostream& os, const detail::EscapeTable& table, char c) {
    const unsigned char byte = static_cast<unsigned char>(c);
    if (table.needsEscape(byte))
        os.write(table.text[byte], table.length[byte]);
    else
        os.put(c);
}

}  // namespace

Encoder::~Encoder() = default;

void Encoder::encode(std::ostream& os, const char* text) const {
    if (text == nullptr) return;
    for (; *text != '\0'; ++text) encode(os, *text);
}

void Encoder::encode(std::ostream& os, char32_t c) const {
    char bytes[4];
    const std::size_t count = detail::utf8FormOfCodePoint(c, bytes);
    for (std::size_t i = 0; i < count; ++i) encode(os, bytes[i]);
}

void Encoder::encode(std::ostream& os, char16_t c) const {
    char bytes[4];
    const std::size_t count = detail::utf8FormOfUnit(c, bytes);
    for (std::size_t i = 0; i < count; ++i) encode(os, bytes[i]);
}

void JsonEncoder::encode(std::ostream& os, char c) const { writeEscaped(os, detail::jsonEscapes(), c); }

const JsonEncoder& JsonEncoder::instance() {
    static const JsonEncoder encoder;
    return encoder;
}

void NqEncoder::encode(std::ostream& os, char c) const { writeEscaped(os, detail::nqEscapes(), c); }

const NqEncoder& NqEncoder::instance() {
    static const NqEncoder encoder;
    return encoder;
}

}  // namespace serialization
}  // namespace data
}  // namespace vela
