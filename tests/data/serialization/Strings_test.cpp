// Strings in JSON and NQ: the worked examples byte for byte, every escape of
// the encoders in text of all four encodings (read back by the independent
// parser), quotation marks at the ends of a text kept, null and
// invalid strings, and map keys that are strings.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "data/serialization/SerializationTestSupport.h"
#include "vela/data/DataSpecificationBuilder.h"
#include "vela/data/StandardSpecifications.h"
#include "vela/data/accessors/List.h"
#include "vela/data/accessors/Map.h"
#include "vela/data/accessors/Object.h"
#include "vela/data/serialization/JsonEncoder.h"
#include "vela/data/strings/ByteString.h"
#include "vela/data/strings/Utf16String.h"
#include "vela/data/strings/Utf32String.h"
#include "vela/data/strings/Utf8String.h"
#include "vela/data_store/Factory.h"
#include "vela/data_store/StringFactory.h"
#include "vela/schema_provider/ClassBuilder.h"

using namespace serialization_test;
using namespace vela::data;
using collection_test::holding;
using collection_test::integer;
using collection_test::listOf;
using collection_test::mapOf;
using object_test::Access;
using object_test::raised;

namespace {

// The text ends at its first zero byte, so a string with an embedded zero cannot be made this way.
// The same holds for the three helpers below.
Variable utf8(const char* text) {
    Utf8String s = createUtf8String();
    s.set(text);
    return holding(s);
}

Variable utf16(const char16_t* text) {
    Utf16String s = createUtf16String();
    s.set(text);
    return holding(s);
}

Variable utf32(const char32_t* text) {
    Utf32String s = createUtf32String();
    s.set(text);
    return holding(s);
}

// A byte string takes bytes above 0x7F too; the escape test passes UTF-8 text through it and
// expects the same output as from a UTF-8 string.
Variable bytes(const char* text) {
    ByteString s = createByteString();
    s.set(text);
    return holding(s);
}

// The object of the worked example: a transient class Person with name
// "Ann", age 42 and the tags "a" and "b".
Object ann() {
    // The specification and the class are static, so they are built once, while each call makes a
    // new object with its own values.
    static const object_test::Specification text = DataSpecificationBuilder<16>()
                                                        .setEncoding(StringEncoding::Utf8)
                                                        .setStorage(StringStorage::Variable)
                                                        .build(DataSpecificationLevel::Access);
    // The name is fixed, not made unique, because the expected NQ text contains it literally. The
    // attributes are written in the order in which they are added here.
    static const Class person = ClassBuilder("Person")
                                    .addAttribute("name", text)
                                    .addAttribute("age", object_test::int32())
                                    .addAttribute("tags", listOf(text))
                                    .build();
    Object o = createTransientObject(person);
    Access::get<Utf8String>(o.attributeValue("name")).set("Ann");
    object_test::write(o.attributeValue("age"), 42);
    List tags = Access::get<List>(o.attributeValue("tags"));
    tags.append(utf8("a"));
    tags.append(utf8("b"));
    return o;
}

TEST(WorkedExample, JsonInFlagWords0And1And3) {
    const Variable v = holding(ann());
    EXPECT_EQ(json(v, 0), "{\"name\":\"Ann\",\"age\":42,\"tags\":[\"a\",\"b\"]}");
    // The second line holds only a tab and the last but one is empty. Both belong to the layout of
    // a JSON object and do not appear in the array of tags.
    EXPECT_EQ(json(v, 1),
              "{\n"
              "\t\n"
              "\t\"name\":\"Ann\",\n"
              "\t\"age\":42,\n"
              "\t\"tags\":[\n"
              "\t\t\"a\",\n"
              "\t\t\"b\"\n"
              "\t]\n"
              "\n"
              "}");
    // Flag word 3 at level 0 indents by two spaces, so the tags, two levels deep, have four.
    EXPECT_EQ(json(v, 3, 0),
              "{\n"
              "  \n"
              "  \"name\":\"Ann\",\n"
              "  \"age\":42,\n"
              "  \"tags\":[\n"
              "    \"a\",\n"
              "    \"b\"\n"
              "  ]\n"
              "\n"
              "}");
    const nlohmann::json expected = {{"name", "Ann"}, {"age", 42}, {"tags", {"a", "b"}}};
    // The layout must change white space only, so the three texts have to parse to one and the
    // same value.
    for (unsigned flags : {0u, 1u, 3u}) EXPECT_EQ(parsed(json(v, flags)), expected);
}

TEST(WorkedExample, NqInFlagWords0And1) {
    const Variable v = holding(ann());
    EXPECT_EQ(nq(v, 0), "@Person{name:'Ann',age:42,tags:LIST{'a','b'}}");
    // The NQ layout puts each opening brace on its own line and has no blank lines inside, so it
    // is not the JSON layout with other quotation marks.
    EXPECT_EQ(nq(v, 1),
              "@Person\n"
              "{\n"
              "\tname:'Ann',\n"
              "\tage:42,\n"
              "\ttags:LIST\n"
              "\t{\n"
              "\t\t'a',\n"
              "\t\t'b'\n"
              "\t}\n"
              "}");
}

// Every byte the encoders escape, and text beyond ASCII of one to four
// UTF-8 bytes.
const char* const kEscapes = "q\" b\\ \b\t\n\f\r \x01\x1f\x7f '";
// U+00E9 takes two bytes, U+20AC three and U+1F600 four.
const char* const kWorld = "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80";

// The same text is given in four encodings and must give the same output bytes, so the output
// cannot depend on how a string is stored. U+1F600 is the hard case: a surrogate pair in UTF-16,
// one unit in UTF-32 and four bytes in the other two.
TEST(StringText, EveryEscapeInAllFourEncodingsReadsBack) {
    const std::string text = std::string(kEscapes) + kWorld;
    // JSON leaves DEL and the apostrophe as they are, which its grammar allows.
    const std::string jsonText =
        "\"q\\\" b\\\\ \\b\\t\\n\\f\\r \\u0001\\u001f\x7f '" + std::string(kWorld) + "\"";
    // NQ swaps the roles of the two marks: the apostrophe is escaped and the quotation mark is
    // not. It also escapes DEL.
    const std::string nqText = "'q\" b\\\\ \\b\\t\\n\\f\\r \\u0001\\u001f\\u007f \\'" + std::string(kWorld) + "'";
    const std::vector<std::pair<const char*, Variable>> values = {
        {"bytes", bytes(text.c_str())},
        {"utf-8", utf8(text.c_str())},
        {"utf-16", utf16(u"q\" b\\ \b\t\n\f\r \x01\x1f\x7f '\u00E9\u20AC\U0001F600")},
        {"utf-32", utf32(U"q\" b\\ \b\t\n\f\r \x01\x1f\x7f '\u00E9\u20AC\U0001F600")},
    };
    for (const auto& v : values) {
        EXPECT_EQ(json(v.second), jsonText) << v.first;
        EXPECT_EQ(parsed(json(v.second)), nlohmann::json(text)) << v.first;
        EXPECT_EQ(nq(v.second), nqText) << v.first;
    }
}

// A text's own quotation marks at its ends are characters like any other:
// dropping them would write a text that reads back as another one.
TEST(StringText, QuotationMarksAtTheEndsAreKept) {
    EXPECT_EQ(json(utf8("\"x\"")), "\"\\\"x\\\"\"");
    EXPECT_EQ(json(utf8("\"x")), "\"\\\"x\"");
    EXPECT_EQ(json(utf8("x\"")), "\"x\\\"\"");
    // A text that is one quotation mark is both its own first and last character, the shortest
    // case for code that treats the ends specially.
    EXPECT_EQ(json(utf8("\"")), "\"\\\"\"");
    EXPECT_EQ(json(utf8("\"\"a\"\"")), "\"\\\"\\\"a\\\"\\\"\"");
    EXPECT_EQ(nq(utf16(u"\"x\"")), "'\"x\"'");
    // An empty text is not a null one: it gives two delimiters with nothing between, while a
    // string that was not set gives null.
    EXPECT_EQ(json(utf8("")), "\"\"");
    EXPECT_EQ(nq(utf8("")), "''");
}

// The strings are created but given no text, which makes them null. The word is written without
// delimiters, so it cannot be confused with a text that reads null.
TEST(StringText, NullStringsAreNullInEveryEncoding) {
    for (const Variable& v : {holding(createByteString()), holding(createUtf8String()), holding(createUtf16String()),
                              holding(createUtf32String())}) {
        EXPECT_EQ(json(v), "null");
        EXPECT_EQ(nq(v), "null");
    }
}

TEST(StringText, InvalidTextIsRefusedAndNothingOfItWritten) {
    // The high surrogate is followed by a letter instead of a low one. The next text has a low
    // surrogate with no high one before it, and the third a value just above U+10FFFF.
    const char16_t loneHigh[] = {0xD800, u'A', 0};
    const char16_t loneLow[] = {u'A', 0xDC00, 0};
    const char32_t beyond[] = {U'A', 0x110000, 0};
    List list = createList(listOf(SpecificationForBase<Utf16String>::get()));
    list.append(utf16(u"ok"));
    list.append(utf16(loneHigh));
    std::ostringstream out;
    EXPECT_EQ(raised([&] { holding(list).toJSON(out, false, false, 0, nullptr); }), "53: Invalid UTF-16 string");
    // The output stops after the comma, with no opening quotation mark for the refused text. The
    // text is therefore rejected before any of its literal is written, unlike the single
    // characters in the NQ error test, which leave their opening apostrophe.
    EXPECT_EQ(out.str(), "[\"ok\",");
    EXPECT_EQ(raised([&] { json(utf16(loneLow)); }), "53: Invalid UTF-16 string");
    EXPECT_EQ(raised([&] { nq(utf32(beyond)); }), "54: Invalid UTF-32 string");
}

// The encoder writes escaped contents without delimiters, so the four results run together in one
// stream. The quotation marks are added elsewhere.
TEST(StringText, EncoderWritesStringHandles) {
    std::ostringstream out;
    const auto& encoder = vela::data::serialization::JsonEncoder::instance();
    encoder.encode(out, Access::get<Utf16String>(utf16(u"\u00E9\"")));
    encoder.encode(out, Access::get<Utf32String>(utf32(U"\U0001F600")));
    encoder.encode(out, Access::get<Utf8String>(utf8("a\\")));
    encoder.encode(out, Access::get<ByteString>(bytes("\t")));
    // The literal is split because a hexadecimal escape takes as many hex digits as follow it:
    // joined, the letter a would become part of \x80.
    EXPECT_EQ(out.str(), "\xC3\xA9\\\"\xF0\x9F\x98\x80" "a\\\\\\t");
    // A default-constructed handle is an error for the encoder, and the message names the type of
    // the handle.
    EXPECT_EQ(raised([&] { encoder.encode(out, Utf8String()); }), "29: NULL Utf8String component.");
    EXPECT_EQ(raised([&] { encoder.encode(out, Utf16String()); }), "29: NULL Utf16String component.");
    const char16_t loneHigh[] = {0xD800, u'A', 0};
    EXPECT_EQ(raised([&] { encoder.encode(out, Access::get<Utf16String>(utf16(loneHigh))); }),
              "53: Invalid UTF-16 string");
}

TEST(StringKeys, KeysAreEscapedOnce) {
    Map map = createMap(mapOf(SpecificationForBase<Utf8String>::get(), collection_test::int32Spec()));
    map.add(utf8("ab"), integer(1));
    map.add(utf8("say \"hi\" \\ there"), integer(2));
    map.add(utf8("it's"), integer(3));
    const std::string text = json(holding(map));
    // The keys were added as ab, say, it's but come out as ab, it's, say, so the order is the
    // map's own and not that of insertion.
    EXPECT_EQ(text, "{\"ab\":1,\"it's\":3,\"say \\\"hi\\\" \\\\ there\":2}");
    EXPECT_EQ(parsed(text), nlohmann::json({{"ab", 1}, {"say \"hi\" \\ there", 2}, {"it's", 3}}));
    EXPECT_EQ(nq(holding(map)), "MAP{'ab':1,'it\\'s':3,'say \"hi\" \\\\ there':2}");

    Map values = createMap(mapOf(collection_test::int32Spec(), SpecificationForBase<Utf8String>::get()));
    values.add(integer(1), utf8("a"));
    // JSON allows only strings as keys, so the integer key gains quotation marks here, while NQ
    // below leaves it bare.
    EXPECT_EQ(json(holding(values)), "{\"1\":\"a\"}");
    EXPECT_EQ(nq(holding(values)), "MAP{1:'a'}");
}

}  // namespace
