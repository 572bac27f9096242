// JSON text of values: scalars, dates and times, containers and their
// layouts, objects, classes, attributes and properties with their data
// specifications, cancellation, and the text left behind by an error. Every
// text that is meant to be JSON is read back by an independent parser and
// compared with the value written.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "data/serialization/SerializationTestSupport.h"
#include "vela/data/DataSpecificationBuilder.h"
#include "vela/data/Date.h"
#include "vela/data/DateTime.h"
#include "vela/data/DateTimeOffset.h"
#include "vela/data/DotNetDecimal.h"
#include "vela/data/Guid.h"
#include "vela/data/Interval.h"
#include "vela/data/StandardSpecifications.h"
#include "vela/data/Time.h"
#include "vela/data/accessors/Map.h"
#include "vela/data/accessors/Object.h"
#include "vela/data/accessors/Reference.h"
#include "vela/data/serialization/JsonSerializer.h"
#include "vela/data_store/Factory.h"
#include "vela/schema_provider/Attribute.h"

using namespace serialization_test;
using namespace vela::data;
using collection_test::holding;
using collection_test::integer;
using collection_test::listOf;
using collection_test::listOfIntegers;
using collection_test::mapOf;
using object_test::Access;
using object_test::raised;

namespace {

// T is deduced from the argument, so the literal picks the type under test: 7u is an unsigned
// value, 0.1f a float. Types without a literal of their own, such as short or signed char, have to
// be named at the call.
template <class T>
Variable value(const T& native) {
    return collection_test::value<T>(native);
}

struct ScalarCase {
    const char* name;
    Variable value;
    // The exact text expected. It catches what a comparison of parsed numbers cannot: -0 and 0
    // compare equal once parsed, as do 42 and 42.0, and -12.50 and -12.5.
    std::string text;
    // Compared as a parsed JSON value, where an integer equals a floating-point number of the same
    // value. Infinities and NaN have no JSON number, so their entries hold nullptr, which is JSON
    // null.
    nlohmann::json readBack;
};

TEST(JsonScalars, NumbersBooleansCharactersAndNull) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<ScalarCase> cases = {
        {"empty Variable", Variable(), "null", nullptr},
        {"true", value(true), "true", true},
        {"false", value(false), "false", false},
        {"int32", value(-5), "-5", -5},
        {"uint32", value(7u), "7", 7u},
        {"int8", value<signed char>(-128), "-128", -128},
        {"uint8", value<unsigned char>(255), "255", 255},
        {"int16", value<short>(-32768), "-32768", -32768},
        {"uint16", value<unsigned short>(65535), "65535", 65535},
        {"int64", value(std::numeric_limits<long long>::min()), "-9223372036854775808",
         std::numeric_limits<long long>::min()},
        {"uint64", value(std::numeric_limits<unsigned long long>::max()), "18446744073709551615",
         std::numeric_limits<unsigned long long>::max()},
        // The shortest text that reads back as the same double: six
        // significant digits would give 3.14159 and 1.23457e+06.
        {"pi-like double", value(3.14159265), "3.14159265", 3.14159265},
        {"large double", value(1234567.0), "1234567", 1234567.0},
        {"whole double", value(42.0), "42", 42.0},
        {"tenth", value(0.1), "0.1", 0.1},
        {"huge double", value(1e300), "1e+300", 1e300},
        {"smallest double", value(5e-324), "5e-324", 5e-324},
        {"all digits", value(0.1 + 0.2), "0.30000000000000004", 0.1 + 0.2},
        {"negative zero", value(-0.0), "-0", -0.0},
        {"infinity", value(inf), "null", nullptr},
        {"minus infinity", value(-inf), "null", nullptr},
        {"NaN", value(nan), "null", nullptr},
        {"float infinity", value(std::numeric_limits<float>::infinity()), "null", nullptr},
        {"float NaN", value(std::numeric_limits<float>::quiet_NaN()), "null", nullptr},
        {"decimal", value(DotNetDecimal::parse("-12.50")), "-12.50", -12.5},
        {"null decimal", value(DotNetDecimal::Null), "null", nullptr},
        {"char", value('q'), "\"q\"", "q"},
        {"char quote", value('"'), "\"\\\"\"", "\""},
        {"char tab", value('\t'), "\"\\t\"", "\t"},
        {"char16", value(u'\u00E9'), "\"\xC3\xA9\"", "\xC3\xA9"},
        {"char32", value(U'\U0001F600'), "\"\xF0\x9F\x98\x80\"", "\xF0\x9F\x98\x80"},
    };
    for (const ScalarCase& c : cases) {
        const std::string text = json(c.value);
        EXPECT_EQ(text, c.text) << c.name;
        EXPECT_EQ(parsed(text), c.readBack) << c.name;
        // The layout flags change nothing for a value without members.
        EXPECT_EQ(json(c.value, 3, 4), c.text) << c.name;
    }
}

// A float has to be formatted as a float: 0.1f widened to double is about 0.10000000149, and the
// shortest text of that double would be much longer than 0.1. The cases take in the largest finite
// float and the smallest positive one.
TEST(JsonScalars, FloatsAreTheShortestTextOfTheFloat) {
    const struct {
        float value;
        const char* text;
    } cases[] = {{0.1f, "0.1"}, {42.0f, "42"}, {16777216.0f, "16777216"}, {3.4028235e38f, "3.4028235e+38"},
                 {1e-45f, "1e-45"}, {-2.5f, "-2.5"}};
    for (const auto& c : cases) {
        const std::string text = json(value(c.value));
        EXPECT_EQ(text, c.text);
        // The parser yields a double, and the double nearest to 0.1 is not the value of 0.1f.
        // Narrowing to float first makes the comparison ask the right question: whether the text
        // leads back to the same float.
        EXPECT_EQ(static_cast<float>(parsed(text).get<double>()), c.value) << text;
    }
}

TEST(JsonScalars, GuidIsItsTextInQuotes) {
    Guid::Impl bytes;
    // Byte i becomes 0x11 times i, from 0x00 up to 0xFF for i = 15, so the sixteen bytes all
    // differ and a swapped byte order within a group would show: the first group would read
    // 33221100 instead of 00112233.
    for (unsigned i = 0; i < 16; ++i) bytes.data[i] = static_cast<unsigned char>(i * 0x11);
    const Guid guid(bytes);
    EXPECT_EQ(json(value(guid)), "\"00112233-4455-6677-8899-aabbccddeeff\"");
}

// The offset is given in minutes: -330 is 5 hours and 30 minutes behind, written -05:30. A
// date-time with an offset carries its milliseconds even when they are zero, while a plain time or
// date-time leaves zero milliseconds out.
TEST(JsonDates, TextsOfDatesTimesAndIntervals) {
    const struct {
        const char* name;
        Variable value;
        const char* text;
    } cases[] = {
        {"date", value(Date(2021, 3, 5)), "\"2021-03-05\""},
        {"time with milliseconds", value(Time(7, 8, 9, 10, DateTimeKind::Utc)), "\"07:08:09.010\""},
        {"time", value(Time(7, 8, 9, DateTimeKind::Utc)), "\"07:08:09\""},
        {"date-time", value(DateTime(2021, 3, 5, 7, 8, 9, DateTimeKind::Utc)), "\"2021-03-05T07:08:09\""},
        {"date-time with offset", value(DateTimeOffset(2021, 3, 5, 7, 8, 9, -330)),
         "\"2021-03-05T07:08:09.000-05:30\""},
        {"date-time at offset 0", value(DateTimeOffset(2021, 3, 5, 7, 8, 9, 0)), "\"2021-03-05T07:08:09.000\""},
        {"interval", value(Interval(1, 2, 0, 0, 5)), "\"1.02:00:00.5\""},
        {"interval without days", value(Interval(0, 2, 3, 4)), "\"02:03:04\""},
        // One sign in front of the absolute value's parts.
        {"negative interval", value(Interval(-1, -2, -3, -4, -5)), "\"-1.02:03:04.5\""},
        {"negative milliseconds", value(Interval(0, 0, 0, 0, -250)), "\"-00:00:00.250\""},
        // Null values have no text: null, never a made-up date.
        {"null date", value(Date()), "null"},
        {"null time", value(Time()), "null"},
        {"null date-time", value(DateTime()), "null"},
        {"null date-time with offset", value(DateTimeOffset()), "null"},
        {"null interval", value(Interval::nullValue()), "null"},
    };
    for (const auto& c : cases) {
        const std::string text = json(c.value);
        EXPECT_EQ(text, c.text) << c.name;
        // The result is dropped, as there is no native JSON date to compare with; the call is
        // there to put the text through the parser.
        parsed(text);
    }
}

TEST(JsonContainers, ListsSetsAndSequencesAreArrays) {
    const List list = listOfIntegers({1, 2, 3});
    EXPECT_EQ(json(holding(list)), "[1,2,3]");
    EXPECT_EQ(parsed(json(holding(list))), nlohmann::json({1, 2, 3}));
    // Set members come out in ascending order, not in the order they were given: 3, 1, 2 is
    // written as 1, 2, 3.
    EXPECT_EQ(json(holding(collection_test::setOfIntegers({3, 1, 2}))), "[1,2,3]");
    List again = listOfIntegers({4, 5});
    EXPECT_EQ(json(holding(again.elements())), "[4,5]");
    EXPECT_EQ(json(holding(listOfIntegers({}))), "[]");
}

// Flag bit 0 turns on line breaks and bit 1 indents with spaces instead of tabs; the last argument
// is the number of spaces for each level.
TEST(JsonContainers, LayoutWithLineBreaksTabsAndSpaces) {
    const boost::intrusive_ptr<DataSpecification> inner = listOf(collection_test::int32Spec());
    List outer = createList(listOf(inner));
    outer.append(holding(listOfIntegers({1, 2}, inner)));
    outer.append(holding(listOfIntegers({}, inner)));
    const Variable v = holding(outer);
    EXPECT_EQ(json(v), "[[1,2],[]]");
    // The outermost bracket writes a break and an indentation, and the first member then writes
    // its own, which leaves a line holding a single tab. The outermost closing likewise adds a
    // second break. Inner lists get neither extra, and an empty inner list stays [] on one line.
    EXPECT_EQ(json(v, 1), "[\n\t\n\t[\n\t\t1,\n\t\t2\n\t],\n\t[]\n\n]");
    // A width of 0 does not mean no indentation: it gives two spaces a level, so the numbers at
    // depth two stand behind four.
    EXPECT_EQ(json(v, 3, 0), "[\n  \n  [\n    1,\n    2\n  ],\n  []\n\n]");
    EXPECT_EQ(json(v, 3, 3), "[\n   \n   [\n      1,\n      2\n   ],\n   []\n\n]");
    // Bit 1 alone indents nothing: there are no line breaks to indent.
    EXPECT_EQ(json(v, 2, 3), "[[1,2],[]]");
    // White space between JSON tokens has no meaning, so every layout has to parse to the same
    // nested arrays.
    for (unsigned flags : {0u, 1u, 3u}) EXPECT_EQ(parsed(json(v, flags)), nlohmann::json::parse("[[1,2],[]]"));
}

TEST(JsonContainers, OutermostEmptyListWithLineBreaksFollowsTheWriterRules) {
    // The outermost opening writes a line break and its indentation, the
    // outermost closing one more break: no members, so nothing between.
    EXPECT_EQ(json(holding(listOfIntegers({})), 1), "[\n\t\n]");
    EXPECT_EQ(json(holding(listOfIntegers({})), 3), "[\n  \n]");
    // The expected value is spelled as array() because a default-made nlohmann::json is null, not
    // an empty array.
    EXPECT_EQ(parsed(json(holding(listOfIntegers({})), 1)), nlohmann::json::array());
}

// The 5000 numbers make a text of roughly 43,600 characters, so a piece lost or repeated while a
// long text is handed to the stream would show. The largest product, 4999 * 7919 = 39587081, fits
// an int.
TEST(JsonContainers, LongTextsReachTheStreamWhole) {
    std::vector<int> numbers;
    std::string expected = "[";
    for (int i = 0; i < 5000; ++i) {
        numbers.push_back(i * 7919);
        expected += (i ? "," : "") + std::to_string(i * 7919);
    }
    expected += "]";
    EXPECT_EQ(json(holding(listOfIntegers(numbers))), expected);
}

// One serializer may write one value after another into its stream (with
// the caller's own text between them, as an array of many values is
// written): each gives the text its own serializer would, in every layout.
TEST(JsonContainers, OneSerializerWritesValuesInTurn) {
    const boost::intrusive_ptr<DataSpecification> inner = listOf(collection_test::int32Spec());
    List outer = createList(listOf(inner));
    outer.append(holding(listOfIntegers({1, 2}, inner)));
    outer.append(holding(listOfIntegers({}, inner)));
    // Containers, plain values and an empty Variable take turns, and the nested list comes both
    // first and last: nesting depth or a pending comma left over from an earlier value would
    // change the text of a later one.
    const std::vector<Variable> values = {holding(outer), value(7), Variable(), holding(listOfIntegers({3})),
                                          value(2.5), holding(outer)};
    for (unsigned flags : {0u, 1u, 3u}) {
        SCOPED_TRACE(flags);
        std::ostringstream out;
        std::string expected;
        {
            // The width 2 has to match the one passed to json() below, since that call supplies
            // the expected text.
            vela::data::serialization::JsonSerializer serializer(
                out, vela::data::serialization::FormattingOptions::fromFlags((flags & 1u) != 0, (flags & 2u) != 0, 2), nullptr);
            for (std::size_t i = 0; i < values.size(); ++i) {
                // This goes into the stream past the serializer. It lands in the right place only
                // if the previous write has left nothing waiting in a buffer.
                if (i != 0) out << ';';
                serializer.write(values[i]);
                // Each write reaches the stream whole before the next text.
                expected += (i != 0 ? ";" : "") + json(values[i], flags, 2);
                EXPECT_EQ(out.str(), expected) << "after value " << i;
            }
        }
        // Checked again after the serializer's scope has ended: its destruction must not add
        // anything to the stream.
        EXPECT_EQ(out.str(), expected);
    }
}

TEST(JsonMaps, MembersAreNamedByTheKeysJsonText) {
    Map numbers = createMap(mapOf(collection_test::int32Spec(), collection_test::doubleSpec()));
    numbers.add(integer(1), value(0.5));
    numbers.add(integer(-2), value(1e21));
    // Members follow the order of the keys, not of the add calls, so -2 comes before 1. JSON names
    // must be strings, so a number's text is put in quotation marks.
    EXPECT_EQ(json(holding(numbers)), "{\"-2\":1e+21,\"1\":0.5}");
    EXPECT_EQ(parsed(json(holding(numbers))), nlohmann::json({{"-2", 1e21}, {"1", 0.5}}));

    // A key that is a JSON string is that string, escaped once: the quotation
    // mark and the backslash read back as themselves.
    Map characters = createMap(mapOf(SpecificationForBase<char>::get(), collection_test::int32Spec()));
    characters.add(value('"'), integer(1));
    characters.add(value('\\'), integer(2));
    characters.add(value('a'), integer(3));
    const std::string text = json(holding(characters));
    // Character keys are ordered by code: the quotation mark (0x22), the backslash (0x5C), then a
    // (0x61). Escaping the key's finished text a second time would double the backslashes here.
    EXPECT_EQ(text, "{\"\\\"\":1,\"\\\\\":2,\"a\":3}");
    EXPECT_EQ(parsed(text), nlohmann::json({{"\"", 1}, {"\\", 2}, {"a", 3}}));

    Map dates = createMap(mapOf(SpecificationForBase<Date>::get(), SpecificationForBase<bool>::get()));
    dates.add(value(Date(2021, 3, 5)), value(true));
    dates.add(value(Date()), value(false));
    // A date's text already has its quotation marks and is used as it is, while the null date's
    // text is a bare null and gets them. The null date sorts before the real one.
    EXPECT_EQ(json(holding(dates)), "{\"null\":false,\"2021-03-05\":true}");
    // Maps follow the layout of lists, including the extra breaks of the outermost brackets, and
    // put no space after the colon.
    EXPECT_EQ(json(holding(dates), 1), "{\n\t\n\t\"null\":false,\n\t\"2021-03-05\":true\n\n}");
    parsed(json(holding(dates), 1));
}

TEST(JsonMaps, EmptyMapIsAnEmptyObject) {
    EXPECT_EQ(json(holding(createMap(mapOf(collection_test::int32Spec(), collection_test::int32Spec())))), "{}");
}

// ---- Cancellation ----------------------------------------------------------

// Cancels itself when it is asked for the `at`-th time.
class CancellingController : public SerializationController {
public:
    // The count starts at one, because isCancelled() raises asked_ before comparing: with 1, the
    // very first question is already answered with a cancellation.
    explicit CancellingController(int at) : at_(at) {}
    bool isCancelled() const override {
        // isCancelled() is const but cancel() changes the controller, hence the cast; it is well
        // defined as long as the controller itself is not declared const. The equality holds at
        // one question, and later answers rest on the state kept by the base class.
        if (++asked_ == at_) const_cast<CancellingController*>(this)->cancel();
        return SerializationController::isCancelled();
    }

private:
    int at_;
    mutable int asked_ = 0;
};

TEST(JsonCancellation, ACancelledRunStillClosesEveryContainer) {
    const Variable three = holding(listOfIntegers({1, 2, 3}));
    SerializationController cancelled;
    cancelled.cancel();
    // Cancelled before the start, the run writes no members but still both brackets, so the result
    // remains JSON.
    EXPECT_EQ(json(three, 0, 0, &cancelled), "[]");
    EXPECT_EQ(json(three, 1, 0, &cancelled), "[\n\t\n]");
    // A reset controller can serve another run, which then writes the whole list.
    cancelled.reset();
    EXPECT_EQ(json(three, 0, 0, &cancelled), "[1,2,3]");

    const boost::intrusive_ptr<DataSpecification> inner = listOf(collection_test::int32Spec());
    List outer = createList(listOf(inner));
    outer.append(holding(listOfIntegers({1, 2}, inner)));
    outer.append(holding(listOfIntegers({3, 4}, inner)));
    // Asked before the first list, before 1, before 2: the inner list stops,
    // and the outer one at its next member.
    CancellingController midway(3);
    const std::string text = json(holding(outer), 0, 0, &midway);
    // No comma follows the 1: the question comes before the separator, so stopping ahead of a
    // member leaves nothing dangling.
    EXPECT_EQ(text, "[[1]]");
    EXPECT_EQ(parsed(text), nlohmann::json::parse("[[1]]"));
}

// ---- Errors ----------------------------------------------------------------

TEST(JsonErrors, TextWrittenBeforeAnErrorStaysInTheStream) {
    List units = createList(listOf(SpecificationForBase<char16_t>::get()));
    units.append(value(u'a'));
    // 0xD800 is a high surrogate, which in UTF-16 needs a low surrogate after it; alone it stands
    // for no character and cannot be turned into UTF-8.
    units.append(value(static_cast<char16_t>(0xD800)));
    std::ostringstream out;
    // The stream belongs to the test, not to a helper, so its content can still be examined after
    // the exception.
    EXPECT_EQ(raised([&] { holding(units).toJSON(out, false, false, 0, nullptr); }), "53: Invalid UTF-16 string");
    // The first member is complete, and the comma and opening quotation mark of the second were
    // out before its unit was rejected. Nothing is closed afterwards, so a caller that catches the
    // error must not take the stream's content for JSON.
    EXPECT_EQ(out.str(), "[\"a\",\"");
}

// The writer compares the kind of frame being closed with the innermost open one. With nothing
// open the message says <<empty>>; the same writer can still open an array afterwards, and closing
// that as an object names both kinds.
TEST(JsonErrors, ClosingAFrameThatIsNotOpen) {
    std::ostringstream out;
    vela::data::serialization::detail::JsonWriter writer(&out, {});
    EXPECT_EQ(raised([&] { writer.endObject(); }),
              "52: Invalid context in JSON serialization: expected 'Object' but found '<<empty>>'.");
    writer.beginArray();
    EXPECT_EQ(raised([&] { writer.endObject(); }),
              "52: Invalid context in JSON serialization: expected 'Object' but found 'Array'.");
}

// The message depends on the way in: an empty reference inside a Variable is reported as this
// component, whereas handles passed straight to write() are named by their kind, Reference or
// Attribute.
TEST(JsonErrors, EmptyHandlesReportTheirKind) {
    Variable reference(SpecificationForLogicalType<4096>::get());
    EXPECT_EQ(raised([&] { json(reference); }), "29: NULL this component.");
    std::ostringstream out;
    vela::data::serialization::JsonSerializer serializer(out, {}, nullptr);
    Reference empty;
    EXPECT_EQ(raised([&] { serializer.write(empty); }), "29: NULL Reference component.");
    Attribute noAttribute;
    EXPECT_EQ(raised([&] { serializer.write(noAttribute); }), "29: NULL Attribute component.");
}

}  // namespace
