// The encoders: the escape tables of JSON and NQ for every byte, the UTF-8
// forms of code units and code points, and the refusal of code units that
// UTF-8 cannot carry.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "data_store/ObjectTestSupport.h"
#include "vela/data/serialization/JsonEncoder.h"
#include "vela/data/serialization/NqEncoder.h"

using namespace vela::data::serialization;
using object_test::raised;

namespace {

// Runs encoder calls against a string stream and compares the bytes written with expectations
// spelt out in the tests. written() supplies the stream and returns its text; jsonOf and nqOf send
// a whole C text through it, while single characters go in by a lambda. A subclass that records
// bytes shows how code points are split, and the last test expects errors and an untouched stream.
template <class Write>
std::string written(Write&& write) {
    std::ostringstream out;
    write(out);
    return out.str();
}

// The bytes go in as a C text, which ends at the first NUL, so anything behind a NUL would be lost
// here.
std::string jsonOf(const std::string& bytes) {
    return written([&](std::ostream& os) { JsonEncoder::instance().encode(os, bytes.c_str()); });
}

std::string nqOf(const std::string& bytes) {
    return written([&](std::ostream& os) { NqEncoder::instance().encode(os, bytes.c_str()); });
}

std::string hexEscape(unsigned byte) {
    char text[8];
    std::snprintf(text, sizeof text, "\\u%04x", byte);
    return text;
}

TEST(JsonEncoder, EscapesEveryByteAsTheTableSays) {
    // The NUL byte ends a C text, so it is encoded on its own.
    EXPECT_EQ(written([](std::ostream& os) { JsonEncoder::instance().encode(os, '\0'); }), "\\u0000");
    // The counter must be wider than a byte: an unsigned char would wrap from 255 to 0 and never
    // end the loop.
    for (unsigned byte = 1; byte < 256; ++byte) {
        std::string expected;
        switch (byte) {
            case 0x08: expected = "\\b"; break;
            case 0x09: expected = "\\t"; break;
            case 0x0A: expected = "\\n"; break;
            case 0x0C: expected = "\\f"; break;
            case 0x0D: expected = "\\r"; break;
            case 0x22: expected = "\\\""; break;
            case 0x5C: expected = "\\\\"; break;
            // Bytes from 0x7F up are expected unchanged, even though a lone byte above 0x7F is not
            // valid UTF-8: encoding bytes does not check sequences.
            default: expected = byte < 0x20 ? hexEscape(byte) : std::string(1, char(byte));
        }
        EXPECT_EQ(jsonOf(std::string(1, char(byte))), expected) << "byte " << byte;
    }
}

TEST(NqEncoder, EscapesTheApostropheAndDelInsteadOfTheQuotationMark) {
    EXPECT_EQ(written([](std::ostream& os) { NqEncoder::instance().encode(os, '\0'); }), "\\u0000");
    for (unsigned byte = 1; byte < 256; ++byte) {
        std::string expected;
        switch (byte) {
            case 0x08: expected = "\\b"; break;
            case 0x09: expected = "\\t"; break;
            case 0x0A: expected = "\\n"; break;
            case 0x0C: expected = "\\f"; break;
            case 0x0D: expected = "\\r"; break;
            case 0x27: expected = "\\'"; break;
            case 0x5C: expected = "\\\\"; break;
            // 0x7F takes the hex form here, and 0x22 has no case of its own and so passes
            // unchanged.
            default: expected = (byte < 0x20 || byte == 0x7F) ? hexEscape(byte) : std::string(1, char(byte));
        }
        EXPECT_EQ(nqOf(std::string(1, char(byte))), expected) << "byte " << byte;
    }
}

TEST(Encoder, TextsOfTheEdgeCases) {
    EXPECT_EQ(jsonOf("a\"b\\c\t"), "a\\\"b\\\\c\\t");
    EXPECT_EQ(jsonOf("\x01\x1f"), "\\u0001\\u001f");
    EXPECT_EQ(jsonOf("\xC3\xA9"), "\xC3\xA9");
    EXPECT_EQ(nqOf("it's \"x\"\x7F"), "it\\'s \"x\"\\u007f");
    EXPECT_EQ(written([](std::ostream& os) { JsonEncoder::instance().encode(os, static_cast<const char*>(nullptr)); }),
              "");
}

// Counts the bytes that reach encode(char), to show that every other
// overload ends in it.
class CountingEncoder : public Encoder {
public:
    using Encoder::encode;
    mutable std::vector<unsigned> bytes;
    // Overriding one overload hides the others of the base class; the using declaration above
    // brings them back.
    void encode(std::ostream& os, char c) const override {
        // Where char is signed, 0xC3 would otherwise widen to 0xFFFFFFC3 and match no expected
        // byte.
        bytes.push_back(static_cast<unsigned char>(c));
        os.put(c);
    }
};

TEST(Encoder, CodePointsAndCodeUnitsGoOutAsUtf8ByteByByte) {
    const struct {
        char32_t codePoint;
        // For U+20AC the bits 0010 000010 101100 go behind the prefixes 1110, 10 and 10 and give
        // E2 82 AC.
        std::vector<unsigned> bytes;
    } cases[] = {
        {U'A', {0x41}},
        {U'\u00E9', {0xC3, 0xA9}},
        {U'\u20AC', {0xE2, 0x82, 0xAC}},
        {U'\U0001F600', {0xF0, 0x9F, 0x98, 0x80}},
        {U'\U0010FFFF', {0xF4, 0x8F, 0xBF, 0xBF}},
    };
    for (const auto& c : cases) {
        CountingEncoder encoder;
        std::ostringstream out;
        encoder.encode(out, c.codePoint);
        EXPECT_EQ(encoder.bytes, c.bytes) << unsigned(c.codePoint);
        // Below 0x10000 one UTF-16 unit holds the code point, so both overloads must agree; the
        // larger ones would need two units.
        if (c.codePoint < 0x10000) {
            CountingEncoder units;
            units.encode(out, static_cast<char16_t>(c.codePoint));
            EXPECT_EQ(units.bytes, c.bytes) << unsigned(c.codePoint);
        }
    }
    CountingEncoder text;
    std::ostringstream out;
    text.encode(out, "ab");
    EXPECT_EQ(text.bytes, (std::vector<unsigned>{'a', 'b'}));
}

TEST(Encoder, RefusesUnitsThatUtf8CannotCarry) {
    const std::string utf16 = "53: Invalid UTF-16 string";
    const std::string utf32 = "54: Invalid UTF-32 string";
    std::ostringstream out;
    const JsonEncoder& json = JsonEncoder::instance();
    EXPECT_EQ(raised([&] { json.encode(out, char16_t(0xD800)); }), utf16);
    EXPECT_EQ(raised([&] { json.encode(out, char16_t(0xDBFF)); }), utf16);
    // A low surrogate alone is no character either; its three bytes would
    // be text that no UTF-8 reader accepts.
    EXPECT_EQ(raised([&] { json.encode(out, char16_t(0xDC00)); }), utf16);
    // 0x200000 needs 22 bits, more than four bytes carry; 0x110000 would fit but lies just past
    // the last code point; 0xDFFF is the last surrogate.
    EXPECT_EQ(raised([&] { json.encode(out, char32_t(0x200000)); }), utf32);
    EXPECT_EQ(raised([&] { json.encode(out, char32_t(0x110000)); }), utf32);
    EXPECT_EQ(raised([&] { json.encode(out, char32_t(0xDFFF)); }), utf32);
    // The calls above share this stream, so a byte written before a refusal would show here.
    EXPECT_EQ(out.str(), "");
}

}  // namespace
