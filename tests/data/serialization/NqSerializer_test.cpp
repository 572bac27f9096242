// NQ literals of values: the block syntax, apostrophes for texts, the
// unquoted date and time forms, intervals as blocks, maps keyed by the keys'
// own literals, layouts, cancellation and errors.
#include <gtest/gtest.h>

#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "data/serialization/SerializationTestSupport.h"
#include "vela/data/Date.h"
#include "vela/data/DateTime.h"
#include "vela/data/DateTimeOffset.h"
#include "vela/data/DotNetDecimal.h"
#include "vela/data/Interval.h"
#include "vela/data/StandardSpecifications.h"
#include "vela/data/Time.h"
#include "vela/data/accessors/Map.h"
#include "vela/data/serialization/NqWriter.h"
#include "vela/data_store/Factory.h"

using namespace serialization_test;
using namespace vela::data;
using collection_test::holding;
using collection_test::integer;
using collection_test::listOf;
using collection_test::listOfIntegers;
using collection_test::mapOf;
using object_test::raised;

namespace {

template <class T>
Variable value(const T& native) {
    return collection_test::value<T>(native);
}

TEST(NqScalars, AsJsonExceptCharactersInApostrophes) {
    const struct {
        const char* name;
        Variable value;
        const char* text;
    } cases[] = {
        {"empty Variable", Variable(), "null"},
        {"true", value(true), "true"},
        {"int32", value(-5), "-5"},
        {"uint64", value(std::numeric_limits<unsigned long long>::max()), "18446744073709551615"},
        {"double", value(3.14159265), "3.14159265"},
        {"whole double", value(1234567.0), "1234567"},
        {"float", value(0.1f), "0.1"},
        {"NaN", value(std::numeric_limits<double>::quiet_NaN()), "null"},
        {"decimal", value(DotNetDecimal::parse("0.125")), "0.125"},
        {"null decimal", value(DotNetDecimal::Null), "null"},
        {"char", value('q'), "'q'"},
        {"apostrophe", value('\''), "'\\''"},
        {"quotation mark", value('"'), "'\"'"},
        {"DEL", value('\x7F'), "'\\u007f'"},
        {"char32", value(U'\u20AC'), "'\xE2\x82\xAC'"},
    };
    for (const auto& c : cases) EXPECT_EQ(nq(c.value), c.text) << c.name;
}

// Milliseconds take three digits and are left out when zero, so 10 gives .010 and 0 gives nothing.
// An offset is given in minutes: -330 is five hours and thirty minutes, hence -05:30. An
// interval's zero parts have no member, so Interval(1, 0, 0, 30) shows only its days and seconds.
// Default-constructed dates are null.
TEST(NqDates, UnquotedDatesAndTimesAndIntervalBlocks) {
    const struct {
        const char* name;
        Variable value;
        const char* text;
    } cases[] = {
        {"date", value(Date(2021, 3, 5)), "2021-03-05"},
        {"time", value(Time(7, 8, 9, 10, DateTimeKind::Utc)), "07:08:09.010"},
        {"date-time", value(DateTime(2021, 3, 5, 7, 8, 9, DateTimeKind::Utc)), "2021-03-05 07:08:09"},
        {"date-time with milliseconds", value(DateTime(2021, 3, 5, 7, 8, 9, 250, DateTimeKind::Utc)),
         "2021-03-05 07:08:09.250"},
        {"offset 0", value(DateTimeOffset(2021, 3, 5, 7, 8, 9, 0)), "2021-03-05 07:08:09+00:00"},
        {"offset", value(DateTimeOffset(2021, 3, 5, 7, 8, 9, -330)), "2021-03-05 07:08:09-05:30"},
        {"interval", value(Interval(1, 0, 0, 30)), "INTERVAL{days:1,seconds:30}"},
        {"interval of every part", value(Interval(2, 3, 4, 5, 6)), "INTERVAL{days:2,hours:3,minutes:4,seconds:5}"},
        {"zero interval", value(Interval::Zero), "INTERVAL{}"},
        // Every part carries the interval's sign, so the parts add up to it.
        {"negative interval", value(Interval(-1, -2, 0, -4)), "INTERVAL{days:-1,hours:-2,seconds:-4}"},
        {"null date", value(Date()), "null"},
        {"null date-time", value(DateTime()), "null"},
        {"null date-time with offset", value(DateTimeOffset()), "null"},
        {"null interval", value(Interval::nullValue()), "null"},
    };
    for (const auto& c : cases) EXPECT_EQ(nq(c.value), c.text) << c.name;
    // Flag word 1 turns on the first layout flag: the brace moves to a line of its own below the
    // keyword and each member is indented by one tab.
    EXPECT_EQ(nq(value(Interval(1, 0, 0, 30)), 1), "INTERVAL\n{\n\tdays:1,\n\tseconds:30\n}");
}

// Expected texts give each collection its keyword, while the sequence from elements() has a block
// without one. An empty block keeps its two braces together even in the indented layout. The set
// is filled with 2 and 1 but written 1,2, so its order does not come from insertion.
TEST(NqContainers, BlocksOfEachKind) {
    EXPECT_EQ(nq(holding(listOfIntegers({1, 2}))), "LIST{1,2}");
    EXPECT_EQ(nq(holding(listOfIntegers({}))), "LIST{}");
    EXPECT_EQ(nq(holding(listOfIntegers({})), 1), "LIST\n{}");
    EXPECT_EQ(nq(holding(collection_test::setOfIntegers({2, 1}))), "SET{1,2}");
    List list = listOfIntegers({1, 2});
    EXPECT_EQ(nq(holding(list.elements())), "{1,2}");
    EXPECT_EQ(nq(holding(list.elements()), 1), "{\n\t1,\n\t2\n}");
}

// The inner specification is shared between the outer list's element type and the lists appended
// to it, so the elements match what the outer list declares.
TEST(NqContainers, NestedLayouts) {
    const boost::intrusive_ptr<DataSpecification> inner = listOf(collection_test::int32Spec());
    List outer = createList(listOf(inner));
    outer.append(holding(listOfIntegers({1}, inner)));
    outer.append(holding(listOfIntegers({}, inner)));
    const Variable v = holding(outer);
    EXPECT_EQ(nq(v), "LIST{LIST{1},LIST{}}");
    EXPECT_EQ(nq(v, 1), "LIST\n{\n\tLIST\n\t{\n\t\t1\n\t},\n\tLIST\n\t{}\n}");
    // Flag word 3 sets both layout flags, which replaces tabs by spaces. Level 0 here comes out as
    // two spaces for each depth, so the innermost 1 is indented by four.
    EXPECT_EQ(nq(v, 3), "LIST\n{\n  LIST\n  {\n    1\n  },\n  LIST\n  {}\n}");
}

TEST(NqMaps, KeysAreTheirOwnLiterals) {
    Map numbers = createMap(mapOf(collection_test::int32Spec(), collection_test::int32Spec()));
    numbers.add(integer(1), integer(10));
    // An integer key stays unquoted, where a JSON object would need it as a string.
    EXPECT_EQ(nq(holding(numbers)), "MAP{1:10}");

    // The key's literal is escaped once, by its own serializer.
    Map characters = createMap(mapOf(SpecificationForBase<char>::get(), collection_test::int32Spec()));
    // The key is the delimiter itself. One escape gives '\'' and a second pass over that literal
    // would add further backslashes, which the comparison would show.
    characters.add(value('\''), integer(1));
    characters.add(value('k'), integer(2));
    EXPECT_EQ(nq(holding(characters)), "MAP{'\\'':1,'k':2}");

    Map dates = createMap(mapOf(SpecificationForBase<Date>::get(), collection_test::int32Spec()));
    dates.add(value(Date(2021, 3, 5)), integer(1));
    EXPECT_EQ(nq(holding(dates)), "MAP{2021-03-05:1}");
    EXPECT_EQ(nq(holding(dates), 1), "MAP\n{\n\t2021-03-05:1\n}");
}

// The controller is cancelled before writing starts, so no element is written, yet the keyword and
// both braces are, which keeps the block balanced.
TEST(NqCancellation, ACancelledListIsAnEmptyBlock) {
    SerializationController cancelled;
    cancelled.cancel();
    EXPECT_EQ(nq(holding(listOfIntegers({1, 2, 3})), 0, 0, &cancelled), "LIST{}");
}

TEST(NqErrors, TextBeforeAnErrorStaysAndClosingWithoutABlockIsRefused) {
    List points = createList(listOf(SpecificationForBase<char32_t>::get()));
    points.append(value(U'a'));
    // One above 0x10FFFF, the last Unicode code point, so the value can be stored in the list but
    // not encoded.
    points.append(value(static_cast<char32_t>(0x110000)));
    std::ostringstream out;
    // Calls toNQ directly because the nq helper keeps its stream to itself and would lose the
    // partial text when the error is thrown.
    EXPECT_EQ(raised([&] { holding(points).toNQ(out, false, false, 0, nullptr); }), "54: Invalid UTF-32 string");
    // The comma and the opening apostrophe of the second element are already out when its
    // character is refused. Nothing is rolled back or closed.
    EXPECT_EQ(out.str(), "LIST{'a','");

    std::ostringstream other;
    // No block has been opened on this writer, so endBlock has no context to close and reports it
    // as empty.
    vela::data::serialization::detail::NqWriter writer(&other, {});
    EXPECT_EQ(raised([&] { writer.endBlock(); }),
              "52: Invalid context in JSON serialization: expected 'Error' but found '<<empty>>'.");
}

}  // namespace
