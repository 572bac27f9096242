// What the JSON writer writes reads back equal: scalars at their limits,
// dates and times, strings of every encoding, collections, maps with keys of
// many kinds, objects with embedded objects, persistent references; and a
// seeded randomized round trip over nested values.
#include <gtest/gtest.h>

#include <limits>
#include <random>
#include <string>
#include <vector>

#include "data/serialization/JsonReaderTestSupport.h"
#include "vela/data/DataSpecificationBuilder.h"
#include "vela/data/Date.h"
#include "vela/data/DateTime.h"
#include "vela/data/DateTimeOffset.h"
#include "vela/data/DotNetDecimal.h"
#include "vela/data/Guid.h"
#include "vela/data/Interval.h"
#include "vela/data/StandardSpecifications.h"
#include "vela/data/Time.h"
#include "vela/data/accessors/List.h"
#include "vela/data/accessors/Map.h"
#include "vela/data/accessors/Object.h"
#include "vela/data/accessors/Reference.h"
#include "vela/data/accessors/Set.h"
#include "vela/data/strings/ByteString.h"
#include "vela/data/strings/Utf16String.h"
#include "vela/data/strings/Utf32String.h"
#include "vela/data/strings/Utf8String.h"
#include "vela/data_store/Factory.h"
#include "vela/data_store/FactoryAdaptors.h"
#include "vela/schema_provider/SchemaProvider.h"

using namespace vela::data;
using namespace vela::data::serialization;
using collection_test::holding;
using collection_test::integer;
using collection_test::listOf;
using collection_test::listOfIntegers;
using collection_test::mapOf;
using object_test::Access;
using reader_test::readBack;
using serialization_test::json;

namespace {

// Wraps a native value in a Variable whose specification follows from T. An integer literal
// deduces int, so callers that want a narrower type must name it, as in value<signed char>(-128).
template <class T>
Variable value(const T& native) {
    return collection_test::value<T>(native);
}

// The round trip that most tests here share: it writes the value with each set of writer flags,
// reads it back through readBack and compares twice. compare() checks the value, and comparing the
// JSON also catches what an equality of values might pass over, such as the scale of a decimal.
// `name` only labels a failure.
void expectRoundTrip(const char* name, const Variable& original) {
    for (unsigned flags : {0u, 1u, 3u}) {
        const Variable back = readBack(original, flags);
        EXPECT_EQ(back.compare(original), 0) << name << ": " << json(original) << " read back as " << json(back);
        EXPECT_EQ(json(back), json(original)) << name;
    }
}

// The real numbers are chosen for what shortest-form printing and parsing get wrong. 0.1 + 0.2 is
// 0.30000000000000004 and needs 17 digits, 5e-324 and 1e-45f are the smallest values above zero,
// and the largest values overflow if rounded up. The quotation mark and the tab must be escaped as
// characters, and U+1F600 needs a surrogate pair wherever it is written as UTF-16.
TEST(JsonReaderRoundTrip, ScalarsAtTheirLimits) {
    const struct {
        const char* name;
        Variable value;
    } cases[] = {
        {"true", value(true)},
        {"false", value(false)},
        {"int8 min", value<signed char>(-128)},
        {"int8 max", value<signed char>(127)},
        {"uint8 max", value<unsigned char>(255)},
        {"int16 min", value<short>(-32768)},
        {"uint16 max", value<unsigned short>(65535)},
        {"int32 min", value(std::numeric_limits<int>::min())},
        {"uint32 max", value(std::numeric_limits<unsigned>::max())},
        {"int64 min", value(std::numeric_limits<long long>::min())},
        {"int64 max", value(std::numeric_limits<long long>::max())},
        {"uint64 max", value(std::numeric_limits<unsigned long long>::max())},
        {"double", value(3.14159265)},
        {"tenth", value(0.1)},
        {"huge double", value(1e300)},
        {"smallest double", value(5e-324)},
        {"all digits", value(0.1 + 0.2)},
        {"largest double", value(std::numeric_limits<double>::max())},
        {"float", value(0.1f)},
        {"largest float", value(3.4028235e38f)},
        {"smallest float", value(1e-45f)},
        {"decimal", value(DotNetDecimal::parse("-12.50"))},
        {"decimal max", value(DotNetDecimal::MaxValue)},
        {"decimal min", value(DotNetDecimal::MinValue)},
        {"decimal of 28 places", value(DotNetDecimal::parse("0.0000000000000000000000000001"))},
        {"null decimal", value(DotNetDecimal::Null)},
        {"char", value('q')},
        {"char quote", value('"')},
        {"char tab", value('\t')},
        {"char16", value(u'\u00E9')},
        {"char32", value(U'\U0001F600')},
    };
    for (const auto& c : cases) expectRoundTrip(c.name, c.value);
}

// The text must come back character for character: 1.10 keeps its trailing zero, and -0.000 keeps
// both its sign and its three places. The two long numbers have 29 digits each, while a double
// holds about 17.
TEST(JsonReaderRoundTrip, DecimalsKeepTheirScale) {
    // Through a double 1.10 would be 1.1 and the long ones would lose digits.
    for (const char* text : {"1.10", "-0.000", "7922816251426433759354395033.5", "12345678901234567890.123456789"}) {
        const Variable back = readJsonValue(text, SpecificationForBase<DotNetDecimal>::get());
        EXPECT_EQ(json(back), text);
    }
}

// Covers the ends of the calendar, offsets on both sides of zero, and the null value of each date,
// time and interval type. The offset is in minutes, so -330 is five and a half hours behind and 14
// * 60 is fourteen hours ahead. An interval of -250 milliseconds has no other part to carry the
// minus sign, so the sign must be written even though days, hours, minutes and seconds are all
// zero.
TEST(JsonReaderRoundTrip, DatesTimesIntervalsAndGuids) {
    Guid::Impl bytes;
    // Gives 0x00, 0x11, 0x22 and so on up to 0xFF, all different, so a byte written or read in the
    // wrong place changes the value.
    for (unsigned i = 0; i < 16; ++i) bytes.data[i] = static_cast<unsigned char>(i * 0x11);
    const struct {
        const char* name;
        Variable value;
    } cases[] = {
        {"date", value(Date(2021, 3, 5))},
        {"first date", value(Date(1, 1, 1))},
        {"last date", value(Date(9999, 12, 31))},
        {"time with milliseconds", value(Time(7, 8, 9, 10, DateTimeKind::Unspecified))},
        {"time", value(Time(23, 59, 59, DateTimeKind::Unspecified))},
        {"date-time", value(DateTime(2021, 3, 5, 7, 8, 9, DateTimeKind::Unspecified))},
        {"date-time with milliseconds", value(DateTime(2021, 3, 5, 7, 8, 9, 999, DateTimeKind::Unspecified))},
        {"date-time with offset", value(DateTimeOffset(2021, 3, 5, 7, 8, 9, -330))},
        {"date-time at offset 0", value(DateTimeOffset(2021, 3, 5, 7, 8, 9, 0))},
        {"date-time at the largest offset", value(DateTimeOffset(2021, 3, 5, 7, 8, 9, 14 * 60))},
        {"interval", value(Interval(1, 2, 0, 0, 5))},
        {"interval without days", value(Interval(0, 2, 3, 4))},
        {"negative interval", value(Interval(-1, -2, -3, -4, -5))},
        {"negative milliseconds", value(Interval(0, 0, 0, 0, -250))},
        {"long interval", value(Interval(100000, 23, 59, 59, 999))},
        {"null date", value(Date())},
        {"null time", value(Time())},
        {"null date-time", value(DateTime())},
        {"null date-time with offset", value(DateTimeOffset())},
        {"null interval", value(Interval::nullValue())},
        {"guid", value(Guid(bytes))},
    };
    for (const auto& c : cases) expectRoundTrip(c.name, c.value);
}

TEST(JsonReaderRoundTrip, StringsOfEveryEncoding) {
    // Holds UTF-8 sequences of one, two, three and four bytes, along with a quotation mark, a
    // backslash and a tab that need escaping.
    const std::string text = "A \"quoted\" \\ text\twith \xC3\xA9, \xE2\x82\xAC and \xF0\x9F\x98\x80";
    Utf8String utf8(vela::data_store::details::createUtf8String());
    utf8.set(text.c_str());
    ByteString bytes(vela::data_store::details::createByteString());
    bytes.set("plain bytes\n");
    Utf16String utf16(vela::data_store::details::createUtf16String());
    // The same text in UTF-16, where U+1F600 takes two units; in the UTF-32 string below it takes
    // one.
    utf16.set(u"A \"quoted\" \\ text\twith \u00E9, \u20AC and \U0001F600");
    Utf32String utf32(vela::data_store::details::createUtf32String());
    utf32.set(U"A \"quoted\" \\ text\twith \u00E9, \u20AC and \U0001F600");
    Utf8String empty(vela::data_store::details::createUtf8String());
    // Set to a text of no characters, unlike `null` below, which is never set. The two must not
    // read back as each other.
    empty.set("");
    Utf8String null(vela::data_store::details::createUtf8String());
    // Quotation marks at a text's ends are the text's own.
    Utf8String quoted(vela::data_store::details::createUtf8String());
    quoted.set("\"at both ends\"");
    Utf8String quote(vela::data_store::details::createUtf8String());
    // A single quotation mark is both the start and the end of its text, so code that strips a
    // pair of them without checking the length would go wrong here.
    quote.set("\"");
    Utf16String quoted16(vela::data_store::details::createUtf16String());
    quoted16.set(u"\"\u00E9");
    Utf32String quoted32(vela::data_store::details::createUtf32String());
    quoted32.set(U"\U0001F600\"");
    ByteString quotedBytes(vela::data_store::details::createByteString());
    quotedBytes.set("\"\"");
    // Accessor is the common base, which lets one loop run over string types of different
    // encodings. Each value's own JSON serves as its label; that temporary string lives until the
    // call has returned, so c_str() stays valid.
    for (const Accessor* handle : std::vector<const Accessor*>{&utf8, &bytes, &utf16, &utf32, &empty, &null, &quoted,
                                                               &quote, &quoted16, &quoted32, &quotedBytes})
        expectRoundTrip(json(holding(*handle)).c_str(), holding(*handle));
}

// The set is filled out of order, and since the JSON is compared too, its elements must come back
// in the order in which they were first written.
TEST(JsonReaderRoundTrip, ListsSetsAndNestedLists) {
    expectRoundTrip("list", holding(listOfIntegers({1, -2, 3})));
    expectRoundTrip("empty list", holding(listOfIntegers({})));
    expectRoundTrip("set", holding(collection_test::setOfIntegers({3, 1, 2})));
    // One specification serves both as the outer list's element type and as the type of the inner
    // lists, so the elements match what the outer list expects. One inner list is empty: its type
    // must then come from the specification, as there is no element to show it.
    const boost::intrusive_ptr<DataSpecification> inner = listOf(collection_test::int32Spec());
    List outer = createList(listOf(inner));
    outer.append(holding(listOfIntegers({1, 2}, inner)));
    outer.append(holding(listOfIntegers({}, inner)));
    expectRoundTrip("nested", holding(outer));
}

// JSON member names are strings, so a key of another type is written as text and converted back by
// the map's key specification. The member name "1" has to become the integer 1 here, while "42" in
// the map of strings has to stay a text.
TEST(JsonReaderRoundTrip, MapsWithKeysReadFromTheirTexts) {
    Map numbers = createMap(mapOf(collection_test::int32Spec(), collection_test::doubleSpec()));
    numbers.add(integer(1), value(0.5));
    numbers.add(integer(-2), value(1e21));
    expectRoundTrip("integer keys", holding(numbers));

    Map characters = createMap(mapOf(SpecificationForBase<char>::get(), collection_test::int32Spec()));
    // As member names these two characters need escaping, and after reading they must be single
    // characters again, not the escapes.
    characters.add(value('"'), integer(1));
    characters.add(value('\\'), integer(2));
    characters.add(value('a'), integer(3));
    expectRoundTrip("character keys", holding(characters));

    Map dates = createMap(mapOf(SpecificationForBase<Date>::get(), SpecificationForBase<bool>::get()));
    dates.add(value(Date(2021, 3, 5)), value(true));
    // The null date is a legal key and must be told from a real date by its text alone.
    dates.add(value(Date()), value(false));
    expectRoundTrip("date keys with the null date", holding(dates));

    Map texts = createMap(mapOf(SpecificationForBase<Utf8String>::get(), collection_test::int32Spec()));
    // Texts that a reader guessing at types would change: null and 42 must stay strings, the empty
    // text must not become null, and quotation marks at one or both ends belong to the key. All of
    // them are in one map, so two keys that collapsed into one would also show.
    for (const char* key : {"null", "42", "with \"quotes\" inside", "", "\"", "\"\"", "\"opens", "closes\"",
                            "\"null\""}) {
        Utf8String k(vela::data_store::details::createUtf8String());
        k.set(key);
        texts.add(holding(k), integer(7));
    }
    expectRoundTrip("string keys that look like other JSON", holding(texts));

    Map flags = createMap(mapOf(SpecificationForBase<bool>::get(), SpecificationForBase<Guid>::get()));
    flags.add(value(true), value(Guid::create()));
    flags.add(value(false), value(Guid::create()));
    expectRoundTrip("boolean keys", holding(flags));
}

TEST(JsonReaderRoundTrip, ObjectsWithEmbeddedObjectsAndCollections) {
    using object_test::uniqueName;
    const std::string addressName = uniqueName("Address");
    // Activated before Person, whose "home" attribute refers to this class by its name.
    const Class address = object_test::activateClass(
        addressName, {{"street", SpecificationForBase<Utf8String>::get()}, {"number", object_test::int16()}});
    const Class person = object_test::activateClass(
        uniqueName("Person"), {{"name", SpecificationForBase<Utf8String>::get()},
                               {"age", object_test::int32()},
                               {"tags", object_test::list(SpecificationForBase<Utf8String>::get())},
                               {"home", object_test::embedded(addressName)},
                               {"born", SpecificationForBase<Date>::get()}});
    // Members stand in the order of the attributes and without spaces, just as the writer puts
    // them, so the next check can compare whole texts.
    const std::string text =
        "{\"name\":\"Ann\",\"age\":42,\"tags\":[\"a\",\"b\"],\"home\":{\"street\":\"Main\",\"number\":7},"
        "\"born\":\"1980-02-29\"}";
    Object ann = readJsonObject(text, person, false);
    EXPECT_EQ(json(holding(ann)), text);
    // The same object written with flag 1 must read back equal as well, whatever the layout of the
    // text.
    EXPECT_EQ(readJsonObject(json(holding(ann), 1), person, false).compare(ann), 0);
    // The members left out keep the defaults of a new object.
    Object partial = readJsonObject("{\"age\":7}", person, false);
    // An object created without the reader and given only the age. Comparing with it checks the
    // defaults of the members left out without spelling them out here.
    Object fresh = createTransientObject(person);
    object_test::write<int>(fresh.attributeValue("age"), 7);
    EXPECT_EQ(partial.compare(fresh), 0);
    // As a value of an embedded-object specification.
    const Variable embedded = readJsonValue("{\"street\":\"Side\"}", object_test::embedded(addressName).get());
    // "number" was not in the text, so the embedded object shows its default, 0.
    EXPECT_EQ(json(embedded), "{\"street\":\"Side\",\"number\":0}");
    (void)address;
}

// Follows a persistent object's identifier through the reader: it is written with the object,
// accepted as the value of a reference, and skipped when it stands in an object being read, since
// a new object gets an identifier of its own.
TEST(JsonReaderRoundTrip, PersistentObjectsAndReferencesByTheirIdentifiers) {
    using object_test::uniqueName;
    const std::string name = uniqueName("Node");
    vela::schema_provider::SchemaProvider* provider = vela::schema_provider::SchemaProvider::defaultPersistentProvider();
    // ASSERT, because the lines below dereference the provider.
    ASSERT_NE(provider, nullptr);
    // "next" refers to the class being defined, which works because a reference names its class
    // instead of holding it.
    Class node = object_test::defineClass(name, {{"label", SpecificationForBase<Utf8String>::get()},
                                                 {"next", object_test::referenceTo(name)}});
    provider->activateClass(node);
    Object first = readJsonObject("{\"label\":\"first\"}", node, true);
    const std::string firstText = json(holding(first));
    EXPECT_NE(firstText.find("\"__identifier__\":\"#"), std::string::npos) << firstText;
    // The text form of the first object's identifier, put into the JSON below in quotation marks,
    // as the writer does for references.
    const std::string identifier = oidFor(first).toString();
    Object second = readJsonObject("{\"label\":\"second\",\"next\":\"" + identifier + "\"}", node, true);
    EXPECT_EQ(oidFor(Access::get<Reference>(second.attributeValue("next"))), oidFor(first));
    // What the writer wrote of an object, its identifier included, reads
    // into a new object; the identifier is the old object's and is skipped.
    Object copy = readJsonObject(json(holding(first)), node, true);
    // The identifier is the first member and differs between the two objects, so the comparison
    // begins at the comma after it and covers the rest of the text.
    EXPECT_EQ(json(holding(copy)).substr(firstText.find(",")), firstText.substr(firstText.find(",")));
    EXPECT_NE(oidFor(copy), oidFor(first));
    // A reference is written as its object's identifier, and reads back as
    // a reference to that object.
    const std::string secondText = json(holding(second));
    EXPECT_NE(secondText.find("\"next\":\"" + identifier + "\""), std::string::npos) << secondText;
    Object secondCopy = readJsonObject(secondText, node, true);
    EXPECT_EQ(oidFor(Access::get<Reference>(secondCopy.attributeValue("next"))), oidFor(first));
    // first, second, copy and secondCopy. Reading a reference adds no object to the store.
    EXPECT_EQ(reader_test::persistentCount(name.c_str()), 4);
    // A reference Variable alone, and the null reference.
    const Variable reference = readJsonValue("\"" + identifier + "\"", object_test::referenceTo(name).get());
    EXPECT_EQ(oidFor(Access::get<Reference>(reference)), oidFor(first));
    // A reference alone is written as the quoted identifier, with no object around it.
    EXPECT_EQ(json(reference), "\"" + identifier + "\"");
    EXPECT_EQ(json(readJsonValue("null", object_test::referenceTo(name).get())), "null");
}

// Reading into an object differs from creating one: a member that is left out keeps the value it
// has and is not reset to its default.
TEST(JsonReaderRoundTrip, ReadingIntoAnExistingObjectChangesOnlyItsMembers) {
    const Class person = object_test::activateClass(
        object_test::uniqueName("Person"),
        {{"name", SpecificationForBase<Utf8String>::get()}, {"age", object_test::int32()}});
    Object ann = readJsonObject("{\"name\":\"Ann\",\"age\":42}", person, false);
    readJsonInto("{\"age\":43}", ann);
    EXPECT_EQ(json(holding(ann)), "{\"name\":\"Ann\",\"age\":43}");
}

// readJsonObjects takes either one JSON array or JSON Lines, one object to a line. Both forms are
// read with the same data, so the resulting objects can be compared with each other.
TEST(JsonReaderRoundTrip, ArraysAndJsonLinesOfObjects) {
    const Class point = object_test::activateClass(object_test::uniqueName("Point"),
                                                   {{"x", object_test::int32()}, {"y", object_test::float64()}});
    // The space before the bracket checks that the array is recognized after leading white space.
    // {} is a full object with all its attributes at their defaults.
    const std::vector<Object> fromArray = readJsonObjects(" [{\"x\":1,\"y\":0.5},{\"x\":2},{}]", point, false);
    ASSERT_EQ(fromArray.size(), 3u);
    EXPECT_EQ(json(holding(fromArray[1])), "{\"x\":2,\"y\":0}");
    std::vector<std::size_t> told;
    JsonReadOptions options;
    // Records every count the reader reports. Only the last is checked, so the test does not fix
    // how often progress is told.
    options.progress = [&](std::size_t n) { told.push_back(n); };
    // The blank line, the carriage return and the final newline must not add objects or fail the
    // read: three lines hold an object, and three objects come back.
    const std::vector<Object> fromLines = readJsonObjects("{\"x\":1,\"y\":0.5}\n\n{\"x\":2}\r\n{}\n", point, false, options);
    ASSERT_EQ(fromLines.size(), 3u);
    EXPECT_EQ(fromLines[0].compare(fromArray[0]), 0);
    EXPECT_EQ(fromLines[2].compare(fromArray[2]), 0);
    ASSERT_FALSE(told.empty());
    EXPECT_EQ(told.back(), 3u);
    EXPECT_TRUE(readJsonObjects("[]", point, false).empty());
    // An empty text holds no lines, so it gives an empty result and not an error.
    EXPECT_TRUE(readJsonObjects("", point, false).empty());
}

TEST(JsonReaderRoundTrip, UnknownMembersAreSkippedWhenAllowed) {
    const Class point = object_test::activateClass(object_test::uniqueName("Point"), {{"x", object_test::int32()}});
    JsonReadOptions options;
    options.allowUnknownMembers = true;
    // Unknown members stand before and after the known one, and the first is nested, so skipping
    // has to stop exactly at the end of the member for x to be found.
    Object p = readJsonObject("{\"z\":{\"deep\":[1,2,{\"a\":null}]},\"x\":5,\"w\":\"?\"}", point, false, options);
    EXPECT_EQ(json(holding(p)), "{\"x\":5}");
}

// ---- Randomized ------------------------------------------------------------

// Values of random types and nesting, each written and read back.
class RandomValues {
public:
    explicit RandomValues(unsigned seed) : random_(seed) {}

    // Kinds 0 to 8 are scalars and the rest are collections. At depth 0 only scalars are drawn,
    // which is what ends the recursion. Above that a value is a scalar in 9 cases out of 14, a
    // list in 3 and a map in 2.
    Variable any(int depth) { return any(depth, pick(depth > 0 ? 14 : 9)); }

    // Makes a value of a given kind, for callers that need a certain one: map keys use kind 8, a
    // string. Each collection builds its elements with depth - 1. Kinds 9 to 11 have no case of
    // their own and fall to the default, a list.
    Variable any(int depth, int kind) {
        switch (kind) {
            case 0: return value(pick(2) == 1);
            case 1: return value(static_cast<int>(random_()));
            // Joins two 32-bit draws. Shifting the first by 31 keeps it clear of the sign bit, so
            // the result lies between 0 and 2^63 - 1; negative 64-bit values are left to the test
            // of scalars at their limits.
            case 2: return value(static_cast<long long>(random_()) << 31 | random_());
            case 3: return value(static_cast<unsigned short>(random_()));
            case 4: return value(std::uniform_real_distribution<double>(-1e12, 1e12)(random_));
            // Days stop at 28, so that the date exists in whatever month was drawn.
            case 5: return value(Date(1 + pick(9999), 1 + pick(12), 1 + pick(28)));
            // The fraction is not padded, so the number of places varies from one to three: a draw
            // of 7 gives ".7" and a draw of 50 gives ".50", whose trailing zero must survive.
            case 6: return value(DotNetDecimal::parse((std::to_string(random_() % 100000) + "." + std::to_string(random_() % 1000)).c_str()));
            // Days run from -1000 to 999 while the other parts are never negative, so many
            // intervals mix a negative day count with positive hours.
            case 7: return value(Interval(pick(2000) - 1000, pick(24), pick(60), pick(60), pick(1000)));
            case 8: {
                Utf8String s(vela::data_store::details::createUtf8String());
                std::string text;
                // Pieces that need escaping or take several bytes, mixed with plain ones. pick(9)
                // below must match the number of pieces here: a larger bound would read past the
                // end of the array.
                static const char* const pieces[] = {"a", "b", "x\"y", "\\", "\n", "\xC3\xA9", "\xF0\x9F\x98\x80", " ", "\""};
                // Between 0 and 11 pieces, so the empty text occurs too.
                for (int i = pick(12); i > 0; --i) text += pieces[pick(9)];
                s.set(text.c_str());
                return holding(s);
            }
            // Two kinds share this case to make maps twice as likely as a single kind would.
            case 12:
            case 13: {
                // A map of texts to one random value type: its keys are
                // member names, quotation marks at their ends included.
                const Variable sample = any(depth - 1);
                // The value type is taken from a sample already made, so the specification always
                // describes something the generator can produce. Storing it in specs_ keeps it
                // alive for as long as the generator.
                specs_.push_back(mapOf(boost::intrusive_ptr<DataSpecification>(SpecificationForBase<Utf8String>::get()),
                                       boost::intrusive_ptr<DataSpecification>(sample.specification())));
                Map map = createMap(specs_.back());
                map.add(any(0, 8), sample);
                // Adds up to three more entries. Their values must have the sample's type, because
                // a map has one value specification.
                for (int i = pick(4); i > 0; --i) map.add(any(0, 8), sameKind(sample, depth - 1));
                return holding(map);
            }
            default: {
                // A list of one random element type.
                const Variable sample = any(depth - 1);
                specs_.push_back(listOf(boost::intrusive_ptr<DataSpecification>(sample.specification())));
                List list = createList(specs_.back());
                // The sample itself goes in first, so a random list has one to four elements and
                // is never empty; empty lists have a test of their own.
                list.append(sample);
                for (int i = pick(4); i > 0; --i) list.append(sameKind(sample, depth - 1));
                return holding(list);
            }
        }
    }

private:
    // A number from 0 to n - 1. n must be above 0, since it is the divisor.
    int pick(int n) { return static_cast<int>(random_() % static_cast<unsigned>(n)); }

    // Another value of the sample's type (its JSON read back by the reader
    // would also do, but must not be what is tested).
    Variable sameKind(const Variable& sample, int depth) {
        // Draws values until one has the sample's type. A deeply nested type may hardly ever come
        // up again, so the attempts are limited to 50 and the sample is then used once more.
        for (int attempt = 0; attempt < 50; ++attempt) {
            Variable candidate = any(depth);
            // Compares what the specifications say, not their addresses: every random collection
            // builds a new specification, so equal types usually sit in different objects.
            if (*candidate.specification() == *sample.specification()) return candidate;
        }
        return sample;
    }

    // The one source of randomness. Each draw moves it on, so adding or reordering draws changes
    // all the values after them.
    std::mt19937 random_;
    // Holds the specifications built for random lists and maps, including those of candidates that
    // sameKind discarded. It only grows, and is released with the generator.
    std::vector<boost::intrusive_ptr<DataSpecification>> specs_;
};

TEST(JsonReaderRoundTrip, RandomValuesOfRandomNesting) {
    // A fixed seed, so that a failure comes back on the next run with the same build.
    RandomValues values(20261225);
    for (int i = 0; i < 300; ++i) {
        // Depth 3 allows up to three collections around a scalar.
        const Variable original = values.any(3);
        // Alternates between writer flags 0 and 1, so each is tried on 150 values.
        const Variable back = readBack(original, static_cast<unsigned>(i % 2));
        // ASSERT stops at the first mismatch and prints both texts, which is enough to turn the
        // value into a test of its own.
        ASSERT_EQ(back.compare(original), 0) << json(original) << " read back as " << json(back);
    }
}

}  // namespace
