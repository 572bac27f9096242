/*
 * Turns texts and characters of several widths into UTF-8 and feeds them byte by byte to the
 * virtual encode(os, char), where each syntax looks the byte up in its own escape table. Strings
 * are walked up to their terminating zero, and UTF-16 pairs are joined before conversion. The
 * appendUtf8 functions make the same conversions into a std::string, without escaping.
 */
#include "vela/data/serialization/Encoder.h"

#include <ostream>

#include "vela/data/DataError.h"
#include "vela/data/serialization/EscapeTable.h"
#include "vela/data/serialization/JsonEncoder.h"
#include "vela/data/serialization/NqEncoder.h"
#include "vela/data/serialization/Utf8Form.h"
#include "vela/data/strings/ByteString.h"
#include "vela/data/strings/Utf16String.h"
#include "vela/data/strings/Utf32String.h"
#include "vela/data/strings/Utf8String.h"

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

void appendUtf8(std::string& out, const char16_t* text) {
    if (text == nullptr) return;
    char bytes[4];
    for (; *text != 0; ++text) {
        char32_t c = *text;
        if (isHighSurrogate(c)) {
            // Reading text[1] stays within the string: after a high surrogate in last place it is
            // the terminator, which is no low surrogate and so is reported.
            if (!isLowSurrogate(text[1])) report(DataError::InvalidUtf16String);
            // Steps onto the low half, and the loop's own step then passes it: D83D DE00 becomes
            // U+1F600, bytes F0 9F 98 80.
            c = combineSurrogates(c, *++text);
        } else if (isLowSurrogate(c)) {
            report(DataError::InvalidUtf16String);
        }
        out.append(bytes, utf8Form(c, bytes));
    }
}

void appendUtf8(std::string& out, const char32_t* text) {
    if (text == nullptr) return;
    char bytes[4];
    for (; *text != 0; ++text) out.append(bytes, utf8FormOfCodePoint(*text, bytes));
}

}  // namespace detail

namespace {

void writeEscaped(std::ostream& os, const detail::EscapeTable& table, char c) {
    // Plain char may be signed: the byte 0xC3 would then be -61 and index before the table.
    const unsigned char byte = static_cast<unsigned char>(c);
    if (table.needsEscape(byte))
        os.write(table.text[byte], table.length[byte]);
    else
        os.put(c);
}

}  // namespace

Encoder::~Encoder() = default;

void Encoder::encode(std::ostream& os, const Utf32String& text) const {
    if (!text) report(DataError::NullAdaptor, "Utf32String");
    const char32_t* units = text.get();
    if (units == nullptr) return;
    for (; *units != 0; ++units) encode(os, *units);
}

void Encoder::encode(std::ostream& os, const Utf16String& text) const {
    if (!text) report(DataError::NullAdaptor, "Utf16String");
    const char16_t* units = text.get();
    if (units == nullptr) return;
    char bytes[4];
    // The char16_t overload cannot serve here, since it refuses the surrogates that make up a
    // pair.
    for (; *units != 0; ++units) {
        char32_t c = *units;
        if (detail::isHighSurrogate(c)) {
            if (!detail::isLowSurrogate(units[1])) report(DataError::InvalidUtf16String);
            c = detail::combineSurrogates(c, *++units);
        } else if (detail::isLowSurrogate(c)) {
            report(DataError::InvalidUtf16String);
        }
        const std::size_t count = detail::utf8Form(c, bytes);
        for (std::size_t i = 0; i < count; ++i) encode(os, bytes[i]);
    }
}

void Encoder::encode(std::ostream& os, const Utf8String& text) const {
    if (!text) report(DataError::NullAdaptor, "Utf8String");
    encode(os, text.get());
}

void Encoder::encode(std::ostream& os, const ByteString& text) const {
    if (!text) report(DataError::NullAdaptor, "ByteString");
    encode(os, text.get());
}

void Encoder::encode(std::ostream& os, const char* text) const {
    if (text == nullptr) return;
    for (; *text != '\0'; ++text) encode(os, *text);
}

void Encoder::encode(std::ostream& os, char32_t c) const {
    char bytes[4];
    const std::size_t count = detail::utf8FormOfCodePoint(c, bytes);
    // Escaping after conversion cannot break up a character: the bytes of multi-byte forms are
    // 0x80 or above, and neither table escapes those.
    for (std::size_t i = 0; i < count; ++i) encode(os, bytes[i]);
}

void Encoder::encode(std::ostream& os, char16_t c) const {
    char bytes[4];
    const std::size_t count = detail::utf8FormOfUnit(c, bytes);
    for (std::size_t i = 0; i < count; ++i) encode(os, bytes[i]);
}

void JsonEncoder::encode(std::ostream& os, char c) const { writeEscaped(os, detail::jsonEscapes(), c); }

const JsonEncoder& JsonEncoder::instance() {
    // Built on the first call, and only once even when several threads arrive together.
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
