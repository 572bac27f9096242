// Malformed and ill-fitting JSON: each input refused with its error, line,
// column and path, and nothing created, in the transient and the persistent
// store; an existing object that fails keeps its values.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/serialization/JsonReaderTestSupport.h"
#include "vela/data/DataError.h"
#include "vela/data/DataSpecificationBuilder.h"
#include "vela/data/StandardSpecifications.h"
#include "vela/data/accessors/Object.h"
#include "vela/data/strings/Utf8String.h"
#include "vela/schema_provider/SchemaProvider.h"

using namespace vela::data;
using namespace vela::data::serialization;
using collection_test::holding;
using object_test::raised;
using serialization_test::json;

namespace {

// Pins the texts of the reader's errors and checks what a refused read leaves behind. Each Fixture
// defines a class under a generated name and activates it with the persistent provider, so a test
// can count the stored objects of its own class. The tests pass bad text to the read functions,
// compare what raised returns, and then look at that count or at the JSON of an existing object.
// Number 59 stands for broken syntax, 60 for a value that does not fit.
struct Fixture {
    std::string name = object_test::uniqueName("Person");
    Class person;
    Fixture() {
        person = object_test::defineClass(name, {{"name", SpecificationForBase<Utf8String>::get()},
                                                 {"age", object_test::int32()},
                                                 {"small", object_test::int16()},
                                                 {"tags", object_test::list(object_test::int32())},
                                                 {"born", SpecificationForBase<Date>::get()}});
        vela::schema_provider::SchemaProvider::defaultPersistentProvider()->activateClass(person);
    }
};

// These numbers open the error texts compared below, so changing either breaks the other tests
// too.
TEST(JsonReaderErrors, NewErrorsFollowTheExistingOnes) {
    EXPECT_EQ(DataError::MalformedJson.number(), 59);
    EXPECT_EQ(DataError::JsonValueDoesNotFit.number(), 60);
}

TEST(JsonReaderErrors, MalformedAndIllFittingInputsCreateNothing) {
    Fixture f;
    const struct {
        const char* text;
        // The column of an ill-fitting value is its first character: in the first text "x" starts
        // at 25. For a member given twice it is the second value, not the name, so the repeated
        // "age" is reported at 16. In broken syntax it is where reading fails: the 1 of 01 at 9,
        // the q of \q at 12.
        const char* error;
    } cases[] = {
        {"{\"name\":\"Ann\",\"tags\":[1,\"x\"]}",
         "60: JSON at line 1, column 25 does not fit, \"$.tags[1]\": expected Int32, found string."},
        {"{\n  \"age\": 1.5\n}", "60: JSON at line 2, column 10 does not fit, \"$.age\": expected Int32, found 1.5."},
        {"{\"small\":40000}",
         "60: JSON at line 1, column 10 does not fit, \"$.small\": 40000 is out of the range -32768 to 32767 of Int16."},
        {"{\"age\":99999999999999999999}",
         "60: JSON at line 1, column 8 does not fit, \"$.age\": 99999999999999999999 is out of the range -2147483648 to 2147483647 of Int32."},
        {"{\"born\":\"2021-02-30\"}",
         "60: JSON at line 1, column 9 does not fit, \"$.born\": expected Date, found \"2021-02-30\"."},
        {"{\"nickname\":\"A\"}",
         nullptr},  // the class name is in the message: checked below
        {"{\"age\":1,\"age\":2}", "60: JSON at line 1, column 16 does not fit, \"$.age\": the member is given twice."},
        {"[1]", nullptr},
        {"{\"name\":\"Ann\",}", "59: Malformed JSON at line 1, column 15, \"$.name\": expected a member name."},
        {"{\"name\" \"Ann\"}", "59: Malformed JSON at line 1, column 9, \"$.name\": expected ':'."},
        {"{\"tags\":[1,2}", "59: Malformed JSON at line 1, column 13, \"$.tags[1]\": expected ',' or ']'."},
        {"{\"age\":tru}", "59: Malformed JSON at line 1, column 8, \"$.age\": invalid literal."},
        {"{\"age\":01}", "59: Malformed JSON at line 1, column 9, \"$.age\": leading zero in a number."},
        {"{\"name\":\"a\\qb\"}", "59: Malformed JSON at line 1, column 12, \"$.name\": invalid escape."},
        {"{\"name\":\"\\ud800\"}", "59: Malformed JSON at line 1, column 16, \"$.name\": unpaired surrogate escape."},
        {"{\"name\":\"\xC3\"}", "59: Malformed JSON at line 1, column 10, \"$.name\": invalid UTF-8."},
        {"{\"age\":1} {}", "59: Malformed JSON at line 1, column 11, \"$\": expected the end of the text after the value."},
        {"{\"age\":1}]", "59: Malformed JSON at line 1, column 10, \"$\": expected the end of the text after the value."},
        {"", "59: Malformed JSON at line 1, column 1, \"$\": expected a value."},
        {"{\"name\":\"Ann", "59: Malformed JSON at line 1, column 13, \"$.name\": unterminated string."},
    };
    for (const auto& c : cases) {
        for (bool persistent : {false, true}) {
            const std::string error = raised([&] { readJsonObject(c.text, f.person, persistent); });
            // Without an expected text, the number alone must show that the input was ill-fitting
            // and not malformed.
            if (c.error != nullptr) EXPECT_EQ(error, c.error) << c.text;
            else EXPECT_EQ(error.substr(0, 4), "60: ") << c.text << ": " << error;
        }
    }
    EXPECT_EQ(raised([&] { readJsonObject("{\"nickname\":\"A\"}", f.person, false); }),
              "60: JSON at line 1, column 13 does not fit, \"$.nickname\": the class " + f.name +
                  " has no attribute nickname.");
    EXPECT_EQ(raised([&] { readJsonObject("[1]", f.person, false); }),
              "60: JSON at line 1, column 1 does not fit, \"$\": expected an object of " + f.name + ", found array.");
    EXPECT_EQ(reader_test::persistentCount(f.name.c_str()), 0);
}

TEST(JsonReaderErrors, ASequenceIsAllOrNothing) {
    Fixture f;
    const std::string lines = "{\"age\":1}\n{\"age\":2}\n\n{\"age\":\"three\"}\n{\"age\":4}\n";
    // Objects that follow one another have no index in the path, while array elements do: "$.age"
    // here, "$[1].age" below.
    EXPECT_EQ(raised([&] { readJsonObjects(lines, f.person, true); }),
              "60: JSON at line 4, column 8 does not fit, \"$.age\": expected Int32, found string.");
    EXPECT_EQ(raised([&] { readJsonObjects("[{\"age\":1},\n {\"age\":[]}]", f.person, true); }),
              "60: JSON at line 2, column 9 does not fit, \"$[1].age\": expected Int32, found array.");
    // Both objects are complete and only the closing bracket is lacking, so the error stands at
    // column 21, one past the end.
    EXPECT_EQ(raised([&] { readJsonObjects("[{\"age\":1},{\"age\":2}", f.person, true); }),
              "59: Malformed JSON at line 1, column 21, \"$[1]\": expected ',' or ']'.");
    EXPECT_EQ(reader_test::persistentCount(f.name.c_str()), 0);
    // The stand-in store keeps objects while handles to them live.
    const std::vector<Object> kept = readJsonObjects(lines.substr(0, 20), f.person, true);
    // The first 20 characters are two lines of 10, line breaks included, hence two objects.
    EXPECT_EQ(kept.size(), 2u);
    EXPECT_EQ(reader_test::persistentCount(f.name.c_str()), 2);
}

TEST(JsonReaderErrors, AnExistingObjectThatFailsKeepsItsValues) {
    Fixture f;
    Object ann = readJsonObject("{\"name\":\"Ann\",\"age\":42,\"tags\":[1]}", f.person, true);
    const std::string before = json(holding(ann));
    // The good members stand before the bad one: a reader that assigned as it went would already
    // have stored "Bea" and 43 when it met "x".
    EXPECT_EQ(raised([&] { readJsonInto("{\"name\":\"Bea\",\"age\":43,\"tags\":[2,\"x\"]}", ann); }),
              "60: JSON at line 1, column 34 does not fit, \"$.tags[1]\": expected Int32, found string.");
    EXPECT_EQ(raised([&] { readJsonInto("{\"name\":\"Bea\",\"small\":70000}", ann); }),
              "60: JSON at line 1, column 23 does not fit, \"$.small\": 70000 is out of the range -32768 to 32767 of "
              "Int16.");
    // Comparing the whole object after both failures also shows changes to attributes that the
    // texts do not mention.
    EXPECT_EQ(json(holding(ann)), before);
}

TEST(JsonReaderErrors, ValuesAndKeys) {
    // Held in a local because the table keeps bare pointers; the specification has to live until
    // the loop is done.
    const auto toX = object_test::referenceTo("x");
    const struct {
        const char* text;
        DataSpecification* spec;
        const char* error;
    } cases[] = {
        {"\"ab\"", SpecificationForBase<char>::get(),
         "60: JSON at line 1, column 1 does not fit, \"$\": expected one character, found 2."},
        {"300", SpecificationForBase<unsigned char>::get(),
         "60: JSON at line 1, column 1 does not fit, \"$\": 300 is out of the range 0 to 255 of UInt8."},
        {"-1", SpecificationForBase<unsigned>::get(),
         "60: JSON at line 1, column 1 does not fit, \"$\": -1 is out of the range 0 to 4294967295 of UInt32."},
        {"1e39", SpecificationForBase<float>::get(),
         "60: JSON at line 1, column 1 does not fit, \"$\": 1e39 is out of the range of Float."},
        {"null", SpecificationForBase<int>::get(),
         "60: JSON at line 1, column 1 does not fit, \"$\": expected Int32, found null."},
        {"\"12:00\"", SpecificationForBase<Time>::get(),
         "60: JSON at line 1, column 1 does not fit, \"$\": expected Time, found \"12:00\"."},
        {"\"1-2-3-4\"", toX.get(),
         "60: JSON at line 1, column 1 does not fit, \"$\": expected the identifier of a persistent object, found "
         "\"1-2-3-4\"."},
        {"\"#9-9-9-9\"", toX.get(),
         "60: JSON at line 1, column 1 does not fit, \"$\": no persistent object has the identifier #9-9-9-9."},
    };
    // The last two rows fail at different steps: "1-2-3-4" lacks the leading # and is refused for
    // its form, while "#9-9-9-9" has the form but no object answers to it.
    for (const auto& c : cases) {
        EXPECT_EQ(raised([&] { readJsonValue(c.text, c.spec); }), c.error) << c.text;
    }
    // Member names are strings, so an Int32 key is read out of the name. "x" is no JSON value and
    // "1.5" is one of the wrong type; both count as ill-fitting, 60.
    const auto map = collection_test::mapOf(collection_test::int32Spec(), collection_test::int32Spec());
    EXPECT_EQ(raised([&] { readJsonValue("{\"1\":1,\n\"x\":2}", map.get()); }),
              "60: JSON at line 2, column 5 does not fit, \"$.x\": key \"x\": malformed key: expected a value.");
    // Column 8 is the member's value, although the key is refused. The path takes the key as it
    // is, dot included.
    EXPECT_EQ(raised([&] { readJsonValue("{\"1.5\":1}", map.get()); }),
              "60: JSON at line 1, column 8 does not fit, \"$.1.5\": key \"1.5\": expected Int32, found 1.5.");
    std::string deep;
    for (int i = 0; i < 150; ++i) deep += "[";
    for (int i = 0; i < 150; ++i) deep += "]";
    auto spec = collection_test::listOf(collection_test::int32Spec());
    std::vector<boost::intrusive_ptr<DataSpecification>> nested{spec};
    // Wrapping the first list 150 times gives 151 levels, one more than the text has. The lists
    // therefore fit by type at each level, and the refusal has to come from the depth.
    for (int i = 0; i < 150; ++i) nested.push_back(collection_test::listOf(nested.back()));
    EXPECT_EQ(raised([&] { readJsonValue(deep, nested.back().get()); }).substr(0, 3), "60:");
    // A missing specification is reported without line, column or path.
    EXPECT_EQ(raised([&] { readJsonValue("1", nullptr); }), "42: NULL data specification.");
}

}  // namespace

namespace {

TEST(JsonReaderErrors, AttributesRefuseWhatTheyCannotHold) {
    // The fixed length is an upper limit: "abc" below just fills it, and "abcd" is refused.
    const auto code = DataSpecificationBuilder<16>()
                          .setEncoding(StringEncoding::Utf8)
                          .setStorage(StringStorage::Fixed)
                          .setFixedLength(3)
                          .build(DataSpecificationLevel::Access);
    const auto wide = DataSpecificationBuilder<16>()
                          .setEncoding(StringEncoding::Utf16)
                          .setStorage(StringStorage::Variable)
                          .build(DataSpecificationLevel::Access);
    const std::string other = object_test::uniqueName("Other");
    object_test::activateClass(other, {{"x", object_test::int32()}});
    const Class item = object_test::activateClass(
        object_test::uniqueName("Item"), {{"code", code}, {"wide", wide}, {"other", object_test::referenceTo(other)}});
    // The first character of "wide" is four bytes in UTF-8 and a surrogate pair in UTF-16; the
    // same four bytes must come back after both conversions.
    Object ok = readJsonObject("{\"code\":\"abc\",\"wide\":\"\xF0\x9F\x98\x80!\"}", item, false);
    // "other" is not in the text and is written as null: leaving an attribute out is no error.
    EXPECT_EQ(json(holding(ok)), "{\"code\":\"abc\",\"wide\":\"\xF0\x9F\x98\x80!\",\"other\":null}");
    const std::string tooLong = raised([&] { readJsonObject("{\"code\":\"abcd\"}", item, false); });
    EXPECT_EQ(tooLong, "60: JSON at line 1, column 9 does not fit, \"$.code\": String length exceeds maximum capacity of 3.");
    EXPECT_EQ(raised([&] { readJsonObject("{\"code\":\"a\\u0000b\"}", item, false); }),
              "60: JSON at line 1, column 9 does not fit, \"$.code\": a string holds a zero character.");
}

}  // namespace
