// JSON text is UTF-8: bytes of byte strings and 8-bit characters that are
// no well-formed UTF-8 are written as \u00XX, so that the text stays JSON
// whatever a string holds, while well-formed UTF-8 goes out unchanged. NQ
// writes the bytes as they are.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/serialization/SerializationTestSupport.h"
#include "vela/data/StandardSpecifications.h"
#include "vela/data/accessors/Map.h"
#include "vela/data/strings/ByteString.h"
#include "vela/data/strings/Utf8String.h"
#include "vela/data_store/Factory.h"
#include "vela/data_store/StringFactory.h"

using namespace serialization_test;
using namespace vela::data;
using collection_test::holding;
using collection_test::integer;
using collection_test::mapOf;

namespace {

Variable bytes(const char* text) {
    ByteString s = createByteString();
    s.set(text);
    return holding(s);
}

// A UTF-8 string holding `text` as it stands. A UTF-8 string refuses bytes
// that are not UTF-8, so those are written into its buffer behind its back:
// the writer must still give valid JSON for whatever a buffer holds.
Variable utf8(const char* text) {
    Utf8String s = createUtf8String();
    const std::string placeholder(std::char_traits<char>::length(text), 'z');
    s.set(placeholder.c_str());
    std::char_traits<char>::copy(const_cast<char*>(s.get()), text, placeholder.size());
    return holding(s);
}

// The UTF-8 form of code points below 0x100: what a reader gets for \u00XX.
std::string latin1(const std::string& bytes) {
    std::string text;
    for (unsigned char byte : bytes) {
        if (byte < 0x80) {
            text += static_cast<char>(byte);
        } else {
            text += static_cast<char>(0xC0 | (byte >> 6));
            text += static_cast<char>(0x80 | (byte & 0x3F));
        }
    }
    return text;
}

struct Case {
    const char* name;
    const char* text;
    const char* written;   // between the quotation marks
    std::string readBack;  // what the parser reads
};

TEST(JsonUtf8, BytesThatAreNoUtf8AreWrittenAsCodePointsBelow256) {
    const std::vector<Case> cases = {
        {"Latin-1 letter", "A\xE9", "A\\u00e9", latin1("A\xE9")},
        {"highest bytes", "\xFF\xFE", "\\u00ff\\u00fe", latin1("\xFF\xFE")},
        {"lone continuation", "\x80", "\\u0080", latin1("\x80")},
        {"two-byte form", "\xC3\xA9", "\xC3\xA9", "\xC3\xA9"},
        {"four-byte form", "\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
        {"form cut short", "\xE2\x82", "\\u00e2\\u0082", latin1("\xE2\x82")},
        {"form cut short before ASCII", "\xE2\x82" "a", "\\u00e2\\u0082a", latin1("\xE2\x82") + "a"},
        {"overlong form", "\xC0\xAF", "\\u00c0\\u00af", latin1("\xC0\xAF")},
        {"overlong three bytes", "\xE0\x80\xAF", "\\u00e0\\u0080\\u00af", latin1("\xE0\x80\xAF")},
        {"surrogate form", "\xED\xA0\x80", "\\u00ed\\u00a0\\u0080", latin1("\xED\xA0\x80")},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", "\\u00f4\\u0090\\u0080\\u0080", latin1("\xF4\x90\x80\x80")},
        {"highest code point", "\xF4\x8F\xBF\xBF", "\xF4\x8F\xBF\xBF", "\xF4\x8F\xBF\xBF"},
        {"mixed with escapes", "\xC3\xA9\xE9\"\t", "\xC3\xA9\\u00e9\\\"\\t", "\xC3\xA9" + latin1("\xE9") + "\"\t"},
    };
    for (const Case& c : cases) {
        const std::string text = json(bytes(c.text));
        EXPECT_EQ(text, "\"" + std::string(c.written) + "\"") << c.name;
        EXPECT_EQ(parsed(text), nlohmann::json(c.readBack)) << c.name;
        // A UTF-8 string holds well-formed text only (setting any other is
        // refused), and that goes out as a byte string's does.
        if (c.readBack == c.text) {
            EXPECT_EQ(json(utf8(c.text)), text) << c.name;
            EXPECT_EQ(nq(utf8(c.text)), nq(bytes(c.text))) << c.name;
        }
    }
    // NQ keeps the bytes as they are.
    EXPECT_EQ(nq(bytes("A\xE9")), "'A\xE9'");
    EXPECT_EQ(nq(bytes("\xE2\x82" "a")), "'\xE2\x82" "a'");
}

// The inside of a quoted text ("..." or '...').
std::string inner(const std::string& quoted) { return quoted.substr(1, quoted.size() - 2); }

TEST(JsonUtf8, LongTextsAreWrittenAsTheirPiecesAre) {
    // Units of every kind of byte, repeated into texts long enough that
    // forms and escapes fall on every place of the writer's pieces and runs:
    // the whole is written as its units are, one after the other.
    const struct {
        const char* name;
        std::string unit;
        bool wellFormed;
    } cases[] = {
        {"plain", "abcdefg", true},
        {"forms and escapes", "ab\xF0\x9F\x98\x80\"c\xC3\xA9\t\xE2\x82\xAC\\", true},
        {"bytes that are no UTF-8", "x\xE9\xF0\x9F\x98\xE2\x82" "a\x01\xFF", false},
        {"every escape", "\x01\x02\x1F\"\\\n", true},
    };
    for (const auto& c : cases) {
        for (std::size_t length : {1023u, 1024u, 1025u, 20000u}) {
            std::string text;
            std::string json_, nq_;
            while (text.size() < length) {
                text += c.unit;
                json_ += inner(json(bytes(c.unit.c_str())));
                nq_ += inner(nq(bytes(c.unit.c_str())));
            }
            EXPECT_EQ(json(bytes(text.c_str())), "\"" + json_ + "\"") << c.name << " " << length;
            EXPECT_EQ(nq(bytes(text.c_str())), "'" + nq_ + "'") << c.name << " " << length;
            if (c.wellFormed) {
                EXPECT_EQ(json(utf8(text.c_str())), "\"" + json_ + "\"") << c.name << " " << length;
                EXPECT_EQ(parsed(json(utf8(text.c_str()))), nlohmann::json(text)) << c.name << " " << length;
            }
            // A map key is written without a stream first.
            Map map = createMap(mapOf(SpecificationForBase<ByteString>::get(), collection_test::int32Spec()));
            map.add(bytes(text.c_str()), integer(1));
            EXPECT_EQ(json(holding(map)), "{\"" + json_ + "\":1}") << c.name << " " << length;
        }
    }
}

TEST(JsonUtf8, EightBitCharactersAboveAsciiAndMapKeys) {
    const Variable e = collection_test::value<char>('\xE9');
    EXPECT_EQ(json(e), "\"\\u00e9\"");
    EXPECT_EQ(parsed(json(e)), nlohmann::json(latin1("\xE9")));
    EXPECT_EQ(nq(e), "'\xE9'");

    Map map = createMap(mapOf(SpecificationForBase<ByteString>::get(), collection_test::int32Spec()));
    map.add(bytes("k\xFF"), integer(1));
    const std::string text = json(holding(map));
    EXPECT_EQ(text, "{\"k\\u00ff\":1}");
    EXPECT_EQ(parsed(text), nlohmann::json({{latin1("k\xFF"), 1}}));
    EXPECT_EQ(nq(holding(map)), "MAP{'k\xFF':1}");
}

}  // namespace
