// Hostile input to the reader: numbers at and just past every width's
// limits, decimals from their text, escapes and UTF-8 that name no
// character, map keys given twice, null for every kind, and nesting deep
// enough to exhaust the stack of a reader that recursed without a bound.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/serialization/JsonReaderTestSupport.h"
#include "vela/data/DataError.h"
#include "vela/data/DotNetDecimal.h"
#include "vela/data/StandardSpecifications.h"
#include "vela/data/accessors/Map.h"
#include "vela/data/strings/Utf8String.h"
#include "vela/schema_provider/SchemaProvider.h"

using namespace vela::data;
using namespace vela::data::serialization;
using collection_test::SpecPtr;
using object_test::raised;
using serialization_test::json;

namespace {

// What reading `text` into `spec` gives: the value's JSON, or the error.
std::string outcome(const std::string& text, DataSpecification* spec) {
    // Declared outside the lambda so that the text survives the call. The writer runs inside it
    // too, so an error raised while writing the value back shows up as the outcome just like one
    // from the reader.
    std::string written;
    const std::string error = raised([&] { written = json(readJsonValue(text, spec)); });
    // raised() answers "no error" when nothing was thrown, and only then does `written` hold the
    // value's JSON. After an error it is still empty, so the error text is returned instead.
    return error == "no error" ? written : error;
}

std::string doesNotFit(const std::string& what) {
    return "60: JSON at line 1, column 1 does not fit, \"$\": " + what + ".";
}

// One row of a table: the text, the specification it is read into, and what outcome() must return
// for it, be that JSON or an error.
struct Case {
    const char* text;
    // Not owned. A test that builds its specification keeps the SpecPtr in a local variable until
    // expectOutcomes has returned.
    DataSpecification* spec;
    // A std::string rather than a literal because many rows compute it with doesNotFit().
    std::string expected;
};

void expectOutcomes(const std::vector<Case>& cases) {
    // EXPECT, not ASSERT, so one bad row does not hide the rows after it; the text is printed to
    // tell which row failed.
    for (const Case& c : cases) EXPECT_EQ(outcome(c.text, c.spec), c.expected) << c.text;
}

// Accepted limits are paired with the first value past them, since a check that is off by one
// would pass on rounder numbers. 18446744073709551616 is 2^64, which no 64-bit accumulator can
// hold, so the reader has to notice the overflow and still quote the digits as they were written.
// -1 into an unsigned type is a range error and must not wrap around to the maximum. 1e2 is
// refused for Int32 although it equals 100: an exponent makes the number the wrong form for an
// integer, so the message says "expected" and not "out of the range".
TEST(JsonReaderHostile, IntegersAtAndJustPastTheirLimits) {
    // signed char, not char: plain char has a specification of its own, which reads a Character.
    DataSpecification* i8 = SpecificationForBase<signed char>::get();
    DataSpecification* u8 = SpecificationForBase<unsigned char>::get();
    DataSpecification* u16 = SpecificationForBase<unsigned short>::get();
    DataSpecification* i32 = SpecificationForBase<int>::get();
    DataSpecification* u32 = SpecificationForBase<unsigned>::get();
    DataSpecification* i64 = SpecificationForBase<long long>::get();
    DataSpecification* u64 = SpecificationForBase<unsigned long long>::get();
    // Shared by the two rows just past Int64's limits. It begins with a space because it is
    // appended directly to the number.
    const std::string int64Range = " is out of the range -9223372036854775808 to 9223372036854775807 of Int64";
    expectOutcomes({
        {"-128", i8, "-128"},
        {"127", i8, "127"},
        {"-129", i8, doesNotFit("-129 is out of the range -128 to 127 of Int8")},
        {"128", i8, doesNotFit("128 is out of the range -128 to 127 of Int8")},
        {"255", u8, "255"},
        {"256", u8, doesNotFit("256 is out of the range 0 to 255 of UInt8")},
        {"65536", u16, doesNotFit("65536 is out of the range 0 to 65535 of UInt16")},
        {"-2147483648", i32, "-2147483648"},
        {"-2147483649", i32, doesNotFit("-2147483649 is out of the range -2147483648 to 2147483647 of Int32")},
        {"4294967295", u32, "4294967295"},
        {"4294967296", u32, doesNotFit("4294967296 is out of the range 0 to 4294967295 of UInt32")},
        {"-9223372036854775808", i64, "-9223372036854775808"},
        {"9223372036854775807", i64, "9223372036854775807"},
        {"-9223372036854775809", i64, doesNotFit("-9223372036854775809" + int64Range)},
        {"9223372036854775808", i64, doesNotFit("9223372036854775808" + int64Range)},
        {"18446744073709551615", u64, "18446744073709551615"},
        {"18446744073709551616", u64, doesNotFit("18446744073709551616 is out of the range 0 to 18446744073709551615 of UInt64")},
        {"-1", u64, doesNotFit("-1 is out of the range 0 to 18446744073709551615 of UInt64")},
        {"1e2", i32, doesNotFit("expected Int32, found 1e2")},
    });
}

// Being out of range is decided after rounding. The largest double is about
// 1.79769313486231571e308, and texts up to half a step above it still round to it.
// 1.7976931348623157e308 therefore reads as the maximum, while 1.7976931348623159e308 lies beyond
// that half step and would become infinity. The float rows do the same around 3.4028235e38 and
// 3.4028236e38. Overflow is an error, but underflow is not: 1e-400 becomes 0.
TEST(JsonReaderHostile, RealsPastTheirRangeAreRangeErrors) {
    // The message names the type asked for: 1e400 is too large for a double as well, yet reading
    // it into a float must report Float.
    DataSpecification* f = SpecificationForBase<float>::get();
    DataSpecification* d = SpecificationForBase<double>::get();
    expectOutcomes({
        {"1.7976931348623157e308", d, "1.7976931348623157e+308"},
        {"1.7976931348623159e308", d, doesNotFit("1.7976931348623159e308 is out of the range of Double")},
        {"-1e400", d, doesNotFit("-1e400 is out of the range of Double")},
        {"1e-400", d, "0"},
        {"3.4028235e38", f, "3.4028235e+38"},
        {"3.4028236e38", f, doesNotFit("3.4028236e38 is out of the range of Float")},
        {"1e400", f, doesNotFit("1e400 is out of the range of Float")},
        // Too small for a float is zero, not a range error.
        {"1e-50", f, "0"},
        {"-1.5e3", f, "-1500"},
    });
}

// 79228162514264337593543950335 is 2^96 - 1, the largest decimal, and one more is refused. Its 29
// digits are far more than a double carries, so these rows pass only if the digits are taken from
// the text itself. At most 28 places fit after the point. -2.5e-28 would need 29, so it is
// rounded, and the tie goes to the even digit: 2, not 3. 1e-400 rounds to a zero that keeps all 28
// places.
TEST(JsonReaderHostile, DecimalsFromTheirOwnDigitsWithOrWithoutAnExponent) {
    // An exponent moves the point and is also bounded. 12.34e+1 gives 123.4 and 1.5E-3 gives
    // 0.0015. A zero stays zero however large its exponent, so 0e999999999999999999 must neither
    // overflow the exponent nor loop over it. 1e29 and 1e400 are both too large but are refused
    // with different messages. Unlike the other numeric types in these tests, a decimal has a null
    // value, so null is accepted.
    DataSpecification* dec = SpecificationForBase<DotNetDecimal>::get();
    expectOutcomes({
        {"79228162514264337593543950335", dec, "79228162514264337593543950335"},
        {"-79228162514264337593543950335", dec, "-79228162514264337593543950335"},
        {"79228162514264337593543950336", dec, doesNotFit("Out of present range")},
        {"0.0000000000000000000000000001", dec, "0.0000000000000000000000000001"},
        {"1.2345678901234567890123456789", dec, "1.2345678901234567890123456789"},
        // A JSON number may carry an exponent; the value is still exact.
        {"1e2", dec, "100"},
        {"1.5E-3", dec, "0.0015"},
        {"12.34e+1", dec, "123.4"},
        {"-2.5e-28", dec, "-0.0000000000000000000000000002"},
        {"7.9228162514264337593543950335e28", dec, "79228162514264337593543950335"},
        {"0e999999999999999999", dec, "0"},
        {"1e-400", dec, "0.0000000000000000000000000000"},
        {"1e29", dec, doesNotFit("Out of present range")},
        {"1e400", dec, doesNotFit("1e400 is out of the range of Decimal")},
        {"null", dec, "null"},
    });
}

TEST(JsonReaderHostile, EscapesAndUtf8ThatNameNoCharacterAreMalformed) {
    DataSpecification* text = SpecificationForBase<Utf8String>::get();
    // The invalid bytes would decode to U+D800, to 0x2F and to U+110000 in a decoder that only
    // joined the bits, so each needs a check on the result and not just on the shape of the bytes.
    expectOutcomes({
        {"\"\\ud83d\\ude00\"", text, "\"\xF0\x9F\x98\x80\""},
        {"\"\\udc00\"", text, "59: Malformed JSON at line 1, column 8, \"$\": unpaired surrogate escape."},
        {"\"\\ud800\\u0041\"", text, "59: Malformed JSON at line 1, column 14, \"$\": unpaired surrogate escape."},
        {"\"\\ud800x\"", text, "59: Malformed JSON at line 1, column 8, \"$\": unpaired surrogate escape."},
        // A surrogate written as UTF-8, an overlong "/", a code point past U+10FFFF.
        {"\"\xED\xA0\x80\"", text, "59: Malformed JSON at line 1, column 2, \"$\": invalid UTF-8."},
        {"\"\xC0\xAF\"", text, "59: Malformed JSON at line 1, column 2, \"$\": invalid UTF-8."},
        {"\"\xF4\x90\x80\x80\"", text, "59: Malformed JSON at line 1, column 2, \"$\": invalid UTF-8."},
    });
}

TEST(JsonReaderHostile, AMapKeyGivenTwiceIsRefusedNotDropped) {
    // The cases hold only raw pointers, so `numbers` and `texts` must outlive the call to
    // expectOutcomes.
    const SpecPtr numbers = collection_test::mapOf(collection_test::int32Spec(), collection_test::int32Spec());
    const SpecPtr texts = collection_test::mapOf(collection_test::standard(SpecificationForBase<Utf8String>::get()),
                                                 collection_test::int32Spec());
    expectOutcomes({
        {"{\"1\":1,\"1\":2}", numbers.get(),
         "60: JSON at line 1, column 12 does not fit, \"$.1\": the key is given twice."},
        // Two texts of one key.
        {"{\"1\":1,\"-0\":0,\n\"1 \":2}", numbers.get(),
         "60: JSON at line 2, column 6 does not fit, \"$.1 \": the key is given twice."},
        {"{\"a\":1,\"\\u0061\":2}", texts.get(),
         "60: JSON at line 1, column 17 does not fit, \"$.a\": the key is given twice."},
        {"{\"\\\"a\\\"\":1,\"a\":2}", texts.get(), "{\"\\\"a\\\"\":1,\"a\":2}"},
    });
}

// Scalars such as bool, char and Guid have no null, and neither do collections: null must not
// quietly turn into 0 or an empty list. Strings, dates, date-times with offset and intervals do
// have a null value, and it must be written back as null, not as an empty text.
TEST(JsonReaderHostile, NullOnlyWhereTheTypeHasANullValue) {
    const SpecPtr list = collection_test::listOf(collection_test::int32Spec());
    const SpecPtr set = collection_test::setOf(collection_test::int32Spec());
    const SpecPtr map = collection_test::mapOf(collection_test::int32Spec(), collection_test::int32Spec());
    expectOutcomes({
        {"null", SpecificationForBase<bool>::get(), doesNotFit("expected Boolean, found null")},
        {"null", SpecificationForBase<char>::get(), doesNotFit("expected Character, found null")},
        {"null", SpecificationForBase<short>::get(), doesNotFit("expected Int16, found null")},
        {"null", SpecificationForBase<double>::get(), doesNotFit("expected Double, found null")},
        {"null", SpecificationForBase<Guid>::get(), doesNotFit("expected Guid, found null")},
        {"null", list.get(), doesNotFit("expected List, found null")},
        {"null", set.get(), doesNotFit("expected Set, found null")},
        {"null", map.get(), doesNotFit("expected Map, found null")},
        {"null", SpecificationForBase<Utf8String>::get(), "null"},
        {"null", SpecificationForBase<Date>::get(), "null"},
        {"null", SpecificationForBase<DateTimeOffset>::get(), "null"},
        {"null", SpecificationForBase<Interval>::get(), "null"},
    });
}

// Nesting as deep as an attacker likes: refused, never a crash.
std::string nestedSpecifications(int depth) {
    // Wraps `depth` List specifications around one 32-bit integer, so the result has depth + 1
    // levels. Each wrapper adds 45 characters in front, a figure the column expected for the
    // 150-level text depends on.
    std::string text;
    for (int i = 0; i < depth; ++i) text += "{\"logicalType\":\"List\",\"elementSpecification\":";
    text += "{\"logicalType\":\"Integer\",\"encoding\":\"Signed\",\"storage\":\"32bit\"}";
    return text + std::string(static_cast<std::size_t>(depth), '}');
}

// Two limits work together. Specifications may nest 100 levels deep, and going past that is an
// error of code 60. The JSON scanner has a larger limit of its own, 1000 levels, and going past
// that is malformed JSON, code 59.
TEST(JsonReaderHostile, DeepNestingIsRefusedWithoutExhaustingTheStack) {
    // 99 lists and the integer inside them make exactly 100 levels, the deepest that is accepted.
    EXPECT_EQ(raised([&] { readJsonSpecification(nestedSpecifications(99)); }), "no error");
    const std::string tooDeep = raised([&] { readJsonSpecification(nestedSpecifications(150)); });
    // The refusal comes at the 101st specification, which starts after 100 wrappers of 45
    // characters: 100 * 45 + 1 = 4501. Only the first 43 characters are compared, because the path
    // that follows is very long.
    EXPECT_EQ(tooDeep.substr(0, 43), "60: JSON at line 1, column 4501 does not fi") << tooDeep;
    EXPECT_NE(tooDeep.find("specifications nest deeper than 100 levels."), std::string::npos) << tooDeep;
    // Both depths are past the scanner's own limit, so the error is 59 here and no longer the 60
    // of the 150-level text.
    for (int depth : {5000, 200000}) {
        const std::string spec = nestedSpecifications(depth);
        EXPECT_EQ(raised([&] { readJsonSpecification(spec); }).substr(0, 19), "59: Malformed JSON ") << depth;
        // substr(1) drops the outer opening brace, so the specification's members continue the
        // attribute's object after its name. The specification's last closing brace then closes
        // that attribute.
        const std::string theClass = "{\"className\":\"Deep\",\"attributes\":[{\"name\":\"a\"," + spec.substr(1) + "]}";
        EXPECT_EQ(raised([&] { readJsonClasses(theClass); }).substr(0, 19), "59: Malformed JSON ") << depth;
    }
    const std::string deep = std::string(1000000, '[') + std::string(1000000, ']');
    const SpecPtr list = collection_test::listOf(collection_test::int32Spec());
    // The list's own bracket counts as level 1, so the bracket in column 1001 is the first one
    // past 1000 levels.
    EXPECT_EQ(raised([&] { readJsonValue(deep, list.get()); }).substr(0, 41),
              "59: Malformed JSON at line 1, column 1001");
    const SpecPtr map = collection_test::mapOf(collection_test::int32Spec(), collection_test::int32Spec());
    // Inside quotation marks the brackets are only text to the scanner, so its nesting limit does
    // not apply. The key must still fail as one that does not fit Int32, code 60, without being
    // followed a million levels down.
    EXPECT_EQ(raised([&] { readJsonValue("{\"" + deep + "\":1}", map.get()); }).substr(0, 3), "60:");
}

// The parser passes over a member it skips without checking it: text that
// is not JSON must not slip through there.
TEST(JsonReaderHostile, SkippedMembersMustStillBeJson) {
    // A unique name lets the count of persistent objects further down see only what this test
    // created.
    const std::string name = object_test::uniqueName("Point");
    const Class point = object_test::defineClass(name, {{"x", object_test::int32()}});
    // Needed for the persistent half of the loop, where the objects read are stored ones.
    vela::schema_provider::SchemaProvider::defaultPersistentProvider()->activateClass(point);
    JsonReadOptions skip;
    // With this set, "z" is not refused for being unknown, so the errors below can come only from
    // checking the text that is skipped.
    skip.allowUnknownMembers = true;
    // Each error gives the exact place inside the skipped member. In the first row the second
    // comma is in column 15, where element 1 should begin, hence "$.z[1]". "x" comes before the
    // bad member in one row and after it in others, so a reader that stopped checking once it had
    // its members would be caught.
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"{\"x\":1,\"z\":[1,,2]}", "59: Malformed JSON at line 1, column 15, \"$.z[1]\": expected a value."},
        {"{\"z\":[1 2],\"x\":1}", "59: Malformed JSON at line 1, column 9, \"$.z[0]\": expected ',' or ']'."},
        {"{\"z\":{\"a\" 1},\"x\":1}", "59: Malformed JSON at line 1, column 11, \"$.z.a\": expected ':'."},
        {"{\"z\":tru,\"x\":1}", "59: Malformed JSON at line 1, column 6, \"$.z\": invalid literal."},
        {"{\"z\":01,\"x\":1}", "59: Malformed JSON at line 1, column 7, \"$.z\": leading zero in a number."},
        {"{\"z\":[\"\\q\"],\"x\":1}", "59: Malformed JSON at line 1, column 9, \"$.z[0]\": invalid escape."},
        {"{\"z\":[\"\\ud800\"],\"x\":1}",
         "59: Malformed JSON at line 1, column 14, \"$.z[0]\": unpaired surrogate escape."},
        // The writer's identifier member is skipped whatever the options say.
        {"{\"__identifier__\":[\"#1-2-3-4\" \"\"],\"x\":1}",
         "59: Malformed JSON at line 1, column 31, \"$.__identifier__[0]\": expected ',' or ']'."},
    };
    for (const auto& c : cases) {
        for (bool persistent : {false, true}) {
            EXPECT_EQ(raised([&] { readJsonObject(c.text, point, persistent, skip); }), c.error) << c.text;
            // The same text as the second line of JSON Lines: a sound first object must not save
            // the call, and the position must count lines across the whole text. Columns are left
            // out because the prefix ends after the line number.
            EXPECT_EQ(raised([&] { readJsonObjects(std::string("{\"x\":2}\n") + c.text, point, persistent, skip); })
                          .substr(0, 30),
                      "59: Malformed JSON at line 2, ")
                << c.text;
        }
    }
    // No failed read may leave an object in the store, not even for the sound first line {"x":2}
    // of the multi-object calls. This has to be checked before `kept` is created below.
    EXPECT_EQ(reader_test::persistentCount(name.c_str()), 0);
    // Nested past the scanner's limit.
    const std::string deep = std::string(1000000, '[') + std::string(1000000, ']');
    // The outer object takes one of the 1000 levels. The brackets start in column 12, so the
    // 1000th of them, in column 1011, is the first one too deep.
    EXPECT_EQ(raised([&] { readJsonObject("{\"x\":1,\"z\":" + deep + "}", point, false, skip); }).substr(0, 41),
              "59: Malformed JSON at line 1, column 1011");
    Object kept = readJsonObject("{\"x\":3}", point, true);
    EXPECT_EQ(raised([&] { readJsonInto("{\"x\":4,\"z\":[1,,2]}", kept, skip); }).substr(0, 3), "59:");
    // x was read as 4 before the error in "z", yet the stored object must still hold 3. The
    // leading comma is there because a persistent object's JSON begins with its identifier.
    EXPECT_NE(json(collection_test::holding(kept)).find(",\"x\":3}"), std::string::npos) << json(collection_test::holding(kept));
    // Sound JSON in a skipped member still reads.
    EXPECT_EQ(json(collection_test::holding(
                  readJsonObject("{\"z\":{\"deep\":[1,{\"a\":null}]},\"x\":5,\"__identifier__\":\"#1-2-3-4\"}", point, false, skip))),
              "{\"x\":5}");
}

// Text after the object makes the whole read fail, and the object read into
// keeps every value it had, transient or persistent: the members are written
// only once the end of the text is checked.
TEST(JsonReaderHostile, TextAfterTheObjectLeavesTheObjectReadIntoAsItWas) {
    const std::string name = object_test::uniqueName("Person");
    const Class person = object_test::defineClass(
        name, {{"name", SpecificationForBase<Utf8String>::get()}, {"age", object_test::int32()}});
    vela::schema_provider::SchemaProvider::defaultPersistentProvider()->activateClass(person);
    // The column is that of the first character after the object that is not white space: in the
    // first row the object ends in column 10 and the x is in 12. The third row gives both members,
    // so writing even one of them early would show. The last row would be fine as JSON Lines, but
    // reading into one object takes exactly one value.
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"{\"age\":43} x", "59: Malformed JSON at line 1, column 12, \"$\": expected the end of the text after the value."},
        {"{\"age\":43}}", "59: Malformed JSON at line 1, column 11, \"$\": expected the end of the text after the value."},
        {"{\"age\":43,\"name\":\"Bo\"} [",
         "59: Malformed JSON at line 1, column 24, \"$\": expected the end of the text after the value."},
        {"{\"name\":\"Bo\"}\n{\"age\":44}",
         "59: Malformed JSON at line 2, column 1, \"$\": expected the end of the text after the value."},
    };
    for (bool persistent : {false, true}) {
        Object ann = readJsonObject("{\"name\":\"Ann\",\"age\":42}", person, persistent);
        // The state to compare against after each failure. The same object goes through all the
        // cases, so a change left by one of them would also show in the next.
        const std::string was = json(collection_test::holding(ann));
        for (const auto& c : cases) {
            EXPECT_EQ(raised([&] { readJsonInto(c.text, ann); }), c.error) << c.text;
            EXPECT_EQ(json(collection_test::holding(ann)), was) << c.text << (persistent ? " (persistent)" : "");
        }
        // A whole text still changes the object.
        readJsonInto("{\"age\":43}", ann);
        // Searched for and not compared whole, since the persistent object's JSON has its
        // identifier in front. Name stays "Ann" because the text gave only the age.
        EXPECT_NE(json(collection_test::holding(ann)).find("\"name\":\"Ann\",\"age\":43}"), std::string::npos);
    }
}

}  // namespace
