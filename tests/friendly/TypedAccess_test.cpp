// The typed reads and writes that bind no counted Variable: Object::get and
// set by name and through an Attribute handle, List::get, and the UTF-8 text
// of a string read in place (get<std::string_view>). Each must answer and
// report exactly what the long form through a bound Variable does, and leave
// every reference count as it found it.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <cmath>
#include <cstring>
#include <vector>

#include "tests/friendly/FriendlyTestSupport.h"
#include "vela/data_adaptor/LiveAdaptors.h"
#include "vela/kaData125.h"

using namespace vela::data;
using friendly_test::raised;

namespace {

class TypedAccess : public ::testing::Test {
protected:
    void SetUp() override {
        homeName = friendly_test::uniqueName("Home");
        home = activateClass(ClassBuilder(homeName.c_str()).addAttribute("city", specificationOf<Utf8String>()).build());
        person = activateClass(ClassBuilder(friendly_test::uniqueName("Person").c_str())
                                   .addAttribute("year", specificationOf<short>())
                                   .addAttribute("score", specificationOf<double>())
                                   .addAttribute("flag", specificationOf<bool>())
                                   .addAttribute("born", specificationOf<Date>())
                                   .addAttribute("balance", specificationOf<DotNetDecimal>())
                                   .addAttribute("name", specificationOf<Utf8String>())
                                   .addAttribute("wide", specificationOf<Utf16String>())
                                   .addAttribute("tags", listOf(specificationOf<Utf8String>()))
                                   .addAttribute("home", DataSpecificationBuilder<8192>()
                                                             .setClass(homeName.c_str())
                                                             .build(DataSpecificationLevel::Access))
                                   .build());
        // Another class with an attribute of the same name and one the
        // first class lacks.
        other = activateClass(ClassBuilder(friendly_test::uniqueName("Other").c_str())
                                  .addAttribute("year", specificationOf<int>())
                                  .addAttribute("missing", specificationOf<int>())
                                  .build());
    }

    std::string homeName;
    Class home;
    Class person;
    Class other;
};

// The three ways to one attribute (the long form through a bound Variable,
// by name, through the handle) write and read the same value, with the same
// conversions.
TEST_F(TypedAccess, NameHandleAndBoundVariableAgree) {
    Object o = createTransientObject(person);
    const Attribute year = person.lookupAttribute("year");
    const Attribute score = person.lookupAttribute("score");
    const Attribute born = person.lookupAttribute("born");
    const Attribute balance = person.lookupAttribute("balance");
    const Attribute name = person.lookupAttribute("name");

    o.set(year, 1999);
    EXPECT_EQ(o.get<int>("year"), 1999);
    EXPECT_EQ(details::ValueAccess::get<short>(o["year"]), 1999);
    o.set("year", 2001LL);
    EXPECT_EQ(o.get<long long>(year), 2001);

    o.set(score, 2.5f);
    EXPECT_EQ(o.get<double>(score), 2.5);
    EXPECT_EQ(details::ValueAccess::get<double>(o["score"]), 2.5);

    o.set("flag", true);
    EXPECT_TRUE(o.get<bool>(person.lookupAttribute("flag")));

    o.set(born, Date(2020, 2, 29));
    EXPECT_EQ(o.get<Date>("born").day(), 29);
    EXPECT_EQ(details::ValueAccess::get<Date>(o["born"]).month(), 2);

    o.set(balance, DotNetDecimal(1234, 0, 0, false, 2));
    EXPECT_DOUBLE_EQ(o.get<double>(balance), 12.34);
    EXPECT_EQ(o.get<DotNetDecimal>("balance").compareTo(DotNetDecimal(1234, 0, 0, false, 2)), 0);

    o.set(name, std::string("Ada"));
    EXPECT_EQ(o.get<std::string>("name"), "Ada");
    EXPECT_EQ(o.get<std::string_view>(name), "Ada");
    EXPECT_EQ(details::ValueAccess::get<Utf8String>(o["name"]).get(), std::string("Ada"));
    o.set("name", "Grace");
    EXPECT_EQ(o.get<std::string_view>("name"), "Grace");

    // A string of another encoding takes the text converted.
    o.set(person.lookupAttribute("wide"), std::string("caf\xC3\xA9"));
    EXPECT_EQ(o.get<std::u16string>("wide"), u"caf\u00E9");
}

// The errors are those of the long form, by name and through the handle,
// and a refused write changes nothing.
TEST_F(TypedAccess, ErrorsAreThoseOfTheLongForm) {
    Object o = createTransientObject(person);
    const Attribute year = person.lookupAttribute("year");
    o.set(year, 7);
    Variable bound = o["year"];

    struct Case {
        const char* what;
        std::function<void()> fast;
        std::function<void()> slow;
    };
    const Case cases[] = {
        {"narrowing by handle", [&] { o.set(year, 70000); }, [&] { details::ValueAccess::set<int>(bound, 70000); }},
        {"narrowing by name", [&] { o.set("year", 70000); }, [&] { details::ValueAccess::set<int>(bound, 70000); }},
        {"wrong type read", [&] { o.get<bool>(year); }, [&] { details::ValueAccess::get<bool>(bound); }},
        {"text into a number", [&] { o.set("year", "x"); }, [&] { set(bound, "x"); }},
        {"view of a number", [&] { o.get<std::string_view>("year"); }, [&] { get<std::string_view>(bound); }},
        {"view of UTF-16", [&] { o.get<std::string_view>("wide"); },
         [&] { details::ValueAccess::get<Utf8String>(o["wide"]); }},
    };
    for (const Case& c : cases) {
        const std::string expected = raised(c.slow);
        EXPECT_NE(expected, "no error") << c.what;
        EXPECT_EQ(raised(c.fast), expected) << c.what;
    }
    EXPECT_EQ(o.get<int>(year), 7);

    // A name the class lacks, by name or through another class's handle;
    // an empty handle; a null name.
    const std::string noSuch = "DATA 16: An attribute with name \"missing\" does not exist.";
    EXPECT_EQ(raised([&] { o.get<int>("missing"); }), noSuch);
    EXPECT_EQ(raised([&] { o.get<int>(other.lookupAttribute("missing")); }), noSuch);
    EXPECT_EQ(raised([&] { o.set(other.lookupAttribute("missing"), 1); }), noSuch);
    EXPECT_EQ(raised([&] { o.get<int>(Attribute()); }), raised([&] {
                  Variable out;
                  o.attributeValue(Attribute(), out);
              }));
    EXPECT_EQ(raised([&] { o.get<int>(static_cast<const char*>(nullptr)); }), raised([&] { o.at(nullptr); }));
    // An empty object handle.
    Object empty;
    EXPECT_EQ(raised([&] { empty.get<int>(year); }), raised([&] { empty.at("year"); }));
}

// A handle of another class whose attribute has the same name reaches this
// class's attribute of that name, as attributeValue() does.
TEST_F(TypedAccess, AnotherClassesHandleGoesByName) {
    Object o = createTransientObject(person);
    o.set(other.lookupAttribute("year"), 1987);
    EXPECT_EQ(o.get<int>("year"), 1987);
    EXPECT_EQ(o.get<short>(other.lookupAttribute("year")), 1987);
}

TEST_F(TypedAccess, ADeletedObjectReportsAsTheLongForm) {
    Object o = createTransientObject(person);
    const Attribute year = person.lookupAttribute("year");
    Object kept = o;
    o.deleteObject();
    const std::string expected = raised([&] { kept.at("year"); });
    EXPECT_NE(expected, "no error");
    EXPECT_EQ(raised([&] { kept.get<int>(year); }), expected);
    EXPECT_EQ(raised([&] { kept.set(year, 1); }), expected);
    EXPECT_EQ(raised([&] { kept.set("name", "x"); }), expected);
}

// Reads and writes take no lasting reference, and leave no adaptor behind:
// the counts of the object, of its string and list, and the live adaptors
// are what they were, also after an error.
TEST_F(TypedAccess, CountsAreLeftAsTheyWere) {
    Object o = createTransientObject(person);
    const Attribute name = person.lookupAttribute("name");
    const Attribute tags = person.lookupAttribute("tags");
    o.set(name, "Ada");
    List list = o.get<List>(tags);
    list.append(valueOf("x"));
    Utf8String text = o.get<Utf8String>(name);

    const int objectCount = o.adaptor()->referenceCount();
    const int textCount = text.adaptor()->referenceCount();
    const int listCount = list.adaptor()->referenceCount();
    const long long live = vela::data_adaptor::test_seam::liveAdaptors();
    for (int i = 0; i < 3; ++i) {
        o.set("year", i);
        o.set(name, "Grace");
        EXPECT_EQ(o.get<int>("year"), i);
        EXPECT_EQ(o.get<std::string_view>(name), "Grace");
        EXPECT_EQ(list.get<std::string_view>(0), "x");
        EXPECT_NE(raised([&] { o.set("year", 1 << 20); }), "no error");
        EXPECT_NE(raised([&] { list.get<int>(5); }), "no error");
    }
    EXPECT_EQ(o.adaptor()->referenceCount(), objectCount);
    EXPECT_EQ(text.adaptor()->referenceCount(), textCount);
    EXPECT_EQ(list.adaptor()->referenceCount(), listCount);
    EXPECT_EQ(vela::data_adaptor::test_seam::liveAdaptors(), live);
}

// An embedded object's attributes through its own handle.
TEST_F(TypedAccess, EmbeddedObjects) {
    Object o = createTransientObject(person);
    Object inner = o.get<Object>("home");
    inner.set(home.lookupAttribute("city"), "Paris");
    EXPECT_EQ(o.get<Object>(person.lookupAttribute("home")).get<std::string_view>("city"), "Paris");
}

// List::get reads the element where it lies, and sees what a Variable bound
// to the element wrote; an index outside the list reports as elementAt().
TEST_F(TypedAccess, ListReadsFollowTheElements) {
    List numbers = createList(listOf(specificationOf<int>()));
    for (int i = 0; i < 4; ++i) numbers.append(i * 10);
    EXPECT_EQ(numbers.get<int>(2), 20);
    Variable bound;
    numbers.elementAt(2, bound);
    details::ValueAccess::set<int>(bound, 7);
    EXPECT_EQ(numbers.get<int>(2), 7);
    EXPECT_EQ(numbers.get<long long>(3), 30);
    numbers.remove(0ULL);
    EXPECT_EQ(numbers.get<int>(1), 7);
    EXPECT_EQ(raised([&] { numbers.get<int>(3); }), raised([&] {
                  Variable out;
                  numbers.elementAt(3, out);
              }));
    EXPECT_EQ(raised([&] { numbers.get<bool>(0); }), raised([&] {
                  Variable out;
                  numbers.elementAt(0, out);
                  details::ValueAccess::get<bool>(out);
              }));

    List words = createList(listOf(specificationOf<Utf8String>()));
    words.append(valueOf("one"));
    words.append(valueOf("three"));
    EXPECT_EQ(words.get<std::string_view>(1), "three");
    EXPECT_EQ(words.get<std::string>(0), "one");
}

// The view of a string is its text and size, through every change; null
// and empty strings and empty Variables give an empty view.
TEST_F(TypedAccess, ViewsOfStringText) {
    Utf8String text = createUtf8String();
    Variable value = valueOf(text);
    EXPECT_TRUE(get<std::string_view>(value).empty());
    EXPECT_EQ(get<std::string_view>(value).data(), nullptr);
    EXPECT_TRUE(get<std::string_view>(Variable()).empty());

    struct Step {
        const char* what;
        std::function<void()> change;
        const char* expected;
    };
    const Step steps[] = {
        {"set", [&] { text.set("h\xC3\xA9llo"); }, "h\xC3\xA9llo"},
        {"append", [&] { text.append(" world"); }, "h\xC3\xA9llo world"},
        {"set UTF-16", [&] { text.set(L"\u00E9t\u00E9"); }, "\xC3\xA9t\xC3\xA9"},
        {"append UTF-16", [&] { text.append(L"!"); }, "\xC3\xA9t\xC3\xA9!"},
        {"set from itself", [&] { text.set(text.get() + 2); }, "t\xC3\xA9!"},
        {"reserve", [&] { text.reserve(100); }, "t\xC3\xA9!"},
        {"clear", [&] { text.clear(); }, ""},
        {"set again", [&] { text.set("abc"); }, "abc"},
    };
    for (const Step& step : steps) {
        step.change();
        EXPECT_EQ(get<std::string_view>(value), step.expected) << step.what;
        EXPECT_EQ(text.size(), std::string(step.expected).size()) << step.what;
    }
    text.set(static_cast<const char*>(nullptr));
    EXPECT_EQ(get<std::string_view>(value).data(), nullptr);
    EXPECT_EQ(text.size(), 0u);
}

// Strings made by the conversions, which write into room reserved for them,
// know their size.
TEST_F(TypedAccess, ConvertedStringsKnowTheirSize) {
    Utf16String wide = createUtf16String();
    wide.set(u"caf\u00E9 \U0001F600");
    Utf8String narrow = convertToUtf8String(wide);
    EXPECT_EQ(narrow.size(), std::string("caf\xC3\xA9 \xF0\x9F\x98\x80").size());
    EXPECT_EQ(get<std::string_view>(valueOf(narrow)), "caf\xC3\xA9 \xF0\x9F\x98\x80");
    Utf8String back = convertToUtf8String(convertToUtf32String(narrow));
    EXPECT_EQ(back.size(), narrow.size());
    EXPECT_EQ(convertToUtf16String(narrow).size(), wide.size());
    EXPECT_EQ(convertToByteString(createUtf8String()).size(), 0u);
}

// A new object's string attributes are empty, not null, and behave as
// strings that hold their own buffer.
TEST_F(TypedAccess, NewStringAttributesAreEmpty) {
    Object o = createTransientObject(person);
    Utf8String name = o.get<Utf8String>("name");
    EXPECT_FALSE(name.isNull());
    EXPECT_TRUE(name.empty());
    EXPECT_EQ(name.size(), 0u);
    EXPECT_EQ(name.capacity(), 0u);
    EXPECT_STREQ(name.get(), "");
    EXPECT_EQ(o.get<std::string_view>("name").size(), 0u);
    // Its characters' sequence sees a change made after it started.
    Sequence characters = name.characters();
    name.clear();
    EXPECT_STREQ(name.get(), "");
    name.append("ab");
    EXPECT_STREQ(name.get(), "ab");
    // Another object's string is its own.
    Object second = createTransientObject(person);
    EXPECT_STREQ(second.get<Utf8String>("name").get(), "");
    name.set(static_cast<const char*>(nullptr));
    EXPECT_TRUE(name.isNull());
    EXPECT_STREQ(second.get<Utf8String>("name").get(), "");
    EXPECT_FALSE(second.get<Utf8String>("name").isNull());
}

}  // namespace

namespace {

// appendValues and readValues are append and get of each value in turn:
// the same elements, errors and growth, in lists whose elements go in as
// one block (the standard Int32 and Float64) and in lists that take them
// one by one (a narrower or another element type).
template <class T>
void expectBlocksAsSingles(const char* what, const boost::intrusive_ptr<DataSpecification>& element) {
    for (int count : {0, 1, 2, 3, 5, 17, 33}) {
        std::vector<T> values;
        for (int i = 0; i < count; ++i) values.push_back(static_cast<T>(i * 3 - 7));
        List block = createList(element);
        List single = createList(element);
        block.append(T(1));
        single.append(T(1));
        block.appendValues(values.data(), values.size());
        for (T value : values) single.append(value);
        ASSERT_EQ(block.size(), single.size()) << what << " " << count;
        EXPECT_EQ(block.capacity(), single.capacity()) << what << " " << count;
        std::vector<T> read(block.size(), T(99));
        block.readValues(0, read.size(), read.data());
        for (std::size_t i = 0; i < read.size(); ++i) {
            EXPECT_EQ(read[i], single.get<T>(i)) << what << " " << count << " at " << i;
            EXPECT_EQ(block.get<T>(i), single.get<T>(i)) << what << " " << count << " at " << i;
        }
    }
}

// appendValues and readValues are append and get of each value in turn:
// the same elements, errors and growth, in lists whose elements go in as
// one block (the standard Int32, Int64 and Float64) and in lists that take
// them one by one (a narrower element type).
TEST(ListBlocks, AsEachInTurn) {
    expectBlocksAsSingles<int>("Int32", listOf(specificationOf<int>()));
    expectBlocksAsSingles<int>("Int16", listOf(specificationOf<short>()));
    expectBlocksAsSingles<double>("Float64", listOf(specificationOf<double>()));
    expectBlocksAsSingles<long long>("Int64", listOf(specificationOf<long long>()));
    // A list that grew by a reserve first grows on from there.
    List reserved = createList(listOf(specificationOf<int>()));
    List singles = createList(listOf(specificationOf<int>()));
    reserved.reserve(3);
    singles.reserve(3);
    const std::vector<int> ten(10, 4);
    reserved.appendValues(ten.data(), ten.size());
    for (int value : ten) singles.append(value);
    EXPECT_EQ(reserved.capacity(), singles.capacity());
}

TEST(ListBlocks, ErrorsStopWhereTheSingleFormStops) {
    // A value that does not fit: those before it went in.
    List narrow = createList(listOf(specificationOf<short>()));
    const int values[] = {1, 2, 70000, 4};
    List reference = createList(listOf(specificationOf<short>()));
    const std::string expected = raised([&] {
        for (int value : values) reference.append(value);
    });
    EXPECT_NE(expected, "no error");
    EXPECT_EQ(raised([&] { narrow.appendValues(values, 4); }), expected);
    EXPECT_EQ(narrow.size(), 2u);

    // A list of fixed capacity takes what fits, then reports.
    const auto limited = DataSpecificationBuilder<16384>()
                             .setElementSpecification(specificationOf<int>())
                             .setStorage(ListStorage::Fixed)
                             .setFixedStorageSize(3)
                             .build(DataSpecificationLevel::Access);
    List fixed = createList(limited);
    List fixedReference = createList(limited);
    const int five[] = {1, 2, 3, 4, 5};
    const std::string full = raised([&] {
        for (int value : five) fixedReference.append(value);
    });
    EXPECT_NE(full, "no error");
    EXPECT_EQ(raised([&] { fixed.appendValues(five, 5); }), full);
    EXPECT_EQ(fixed.size(), 3u);
    EXPECT_EQ(fixed.get<int>(2), 3);

    // A value of another type is refused by the element check first.
    List words = createList(listOf(specificationOf<Utf8String>()));
    const std::string refused = raised([&] { words.append(1); });
    EXPECT_NE(refused, "no error");
    EXPECT_EQ(raised([&] { words.appendValues(five, 5); }), refused);
    EXPECT_EQ(words.size(), 0u);

    // Reading past the end reports as get does, after the elements before.
    List numbers = createList(listOf(specificationOf<int>()));
    numbers.appendValues(five, 5);
    int out[7] = {0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(raised([&] { numbers.readValues(3, 4, out); }), raised([&] { numbers.get<int>(5); }));
    EXPECT_EQ(out[0], 4);
    EXPECT_EQ(out[1], 5);
    // A narrower target reports the range error of get.
    List wide = createList(listOf(specificationOf<long long>()));
    const long long big[] = {1, 1LL << 40};
    wide.appendValues(big, 2);
    short small[2] = {0, 0};
    EXPECT_EQ(raised([&] { wide.readValues(0, 2, small); }), raised([&] { wide.get<short>(1); }));
    EXPECT_EQ(small[0], 1);
}

// Elements bound to Variables keep their values and their place whatever
// the list does next, and reads see what was written through them.
TEST(ListBlocks, BoundElementsFollowTheirValues) {
    List numbers = createList(listOf(specificationOf<int>()));
    const int values[] = {10, 20, 30, 40};
    numbers.appendValues(values, 4);
    Variable second;
    numbers.elementAt(1, second);
    details::ValueAccess::set<int>(second, 21);
    int read[4];
    numbers.readValues(0, 4, read);
    EXPECT_EQ(read[1], 21);
    // Growing, inserting before and removing others leave it bound to its
    // element.
    for (int i = 0; i < 100; ++i) numbers.append(i);
    numbers.insert(0, valueOf(5));
    EXPECT_EQ(numbers.get<int>(2), 21);
    details::ValueAccess::set<int>(second, 22);
    EXPECT_EQ(numbers.get<int>(2), 22);
    numbers.remove(0ULL);
    numbers.remove(valueOf(10));
    EXPECT_EQ(numbers.get<int>(0), 22);
    // Removed, the element stays with the Variable, detached.
    numbers.remove(0ULL);
    EXPECT_EQ(details::ValueAccess::get<int>(second), 22);
    details::ValueAccess::set<int>(second, 23);
    EXPECT_EQ(numbers.get<int>(0), 30);
    // A copy of the list copies the values, not the binding.
    List copy = createList(listOf(specificationOf<int>()));
    copy.setEqualTo(numbers);
    EXPECT_EQ(copy.size(), numbers.size());
    EXPECT_EQ(copy.get<int>(1), 40);
    numbers.clear();
    EXPECT_EQ(copy.get<int>(0), 30);
    EXPECT_EQ(details::ValueAccess::get<int>(second), 23);
}

// A sequence over the list notices a block append, as it notices an append.
TEST(ListBlocks, SequencesSeeBlockAppends) {
    List numbers = createList(listOf(specificationOf<int>()));
    numbers.append(1);
    Sequence elements = numbers.elements();
    int version = 0;
    numbers.adaptor()->openForSequencing(version);
    const int more[] = {2, 3};
    numbers.appendValues(more, 2);
    EXPECT_TRUE(numbers.adaptor()->openForSequencing(version));
    EXPECT_FALSE(numbers.adaptor()->openForSequencing(version));
}

// Sets of numbers and of other Basic values find, add and remove by value,
// in order, with the conversions into the element type.
TEST(SetKeys, NumbersAndOtherValues) {
    Set small = createSet(DataSpecificationBuilder<32768>()
                              .setElementSpecification(specificationOf<short>())
                              .build(DataSpecificationLevel::Access));
    for (int value : {5, -3, 12, 5, 0}) small.add(valueOf(value));
    EXPECT_EQ(small.size(), 4u);
    EXPECT_TRUE(small.contains(valueOf(12LL)));
    EXPECT_FALSE(small.contains(valueOf(7)));
    EXPECT_NE(raised([&] { small.add(valueOf(70000)); }), "no error");
    EXPECT_EQ(small.size(), 4u);
    std::vector<int> ordered;
    for (Variable element : small.elements()) ordered.push_back(get<int>(element));
    EXPECT_EQ(ordered, (std::vector<int>{-3, 0, 5, 12}));
    EXPECT_TRUE(small.remove(valueOf(5)));
    EXPECT_FALSE(small.contains(valueOf(5)));

    Set days = createSet(DataSpecificationBuilder<32768>()
                             .setElementSpecification(specificationOf<Date>())
                             .build(DataSpecificationLevel::Access));
    days.add(valueOf(Date(2021, 5, 1)));
    days.add(valueOf(Date(2020, 1, 1)));
    days.add(valueOf(Date(2021, 5, 1)));
    EXPECT_EQ(days.size(), 2u);
    EXPECT_TRUE(days.contains(valueOf(Date(2020, 1, 1))));
    std::vector<int> years;
    for (Variable element : days.elements()) years.push_back(get<Date>(element).year());
    EXPECT_EQ(years, (std::vector<int>{2020, 2021}));

    Set reals = createSet(DataSpecificationBuilder<32768>()
                              .setElementSpecification(specificationOf<double>())
                              .build(DataSpecificationLevel::Access));
    reals.add(valueOf(std::nan("")));
    reals.add(valueOf(1.5));
    reals.add(valueOf(std::nan("")));
    EXPECT_EQ(reals.size(), 2u);
    EXPECT_TRUE(reals.contains(valueOf(std::nan(""))));
    EXPECT_TRUE(reals.contains(valueOf(1.5f)));
}

// Map keys of numbers order and match by value too, a NaN key matching
// only a NaN, and keys of another number type are converted first.
TEST(SetKeys, MapKeys) {
    Map prices = createMap(mapOf(specificationOf<int>(), specificationOf<double>()));
    for (int key : {30, -5, 12, 30}) prices.put(valueOf(key), valueOf(key * 0.5));
    EXPECT_EQ(prices.size(), 3u);
    EXPECT_EQ(prices.get<double>(12), 6.0);
    EXPECT_TRUE(prices.containsKey(valueOf(30LL)));
    EXPECT_FALSE(prices.containsKey(valueOf(31)));
    EXPECT_FALSE(prices.add(valueOf(-5), valueOf(1.0)));
    std::vector<int> keys;
    for (auto [key, value] : prices) keys.push_back(get<int>(key));
    EXPECT_EQ(keys, (std::vector<int>{-5, 12, 30}));
    EXPECT_TRUE(prices.remove(valueOf(12)));
    EXPECT_FALSE(prices.containsKey(valueOf(12)));

    Map byReal = createMap(mapOf(specificationOf<double>(), specificationOf<int>()));
    byReal.put(valueOf(std::nan("")), valueOf(1));
    byReal.put(valueOf(2.5), valueOf(2));
    byReal.put(valueOf(std::nan("")), valueOf(3));
    EXPECT_EQ(byReal.size(), 2u);
    EXPECT_EQ(byReal.get<int>(valueOf(std::nan(""))), 3);
    EXPECT_EQ(byReal.get<int>(2.5), 2);
}

}  // namespace

namespace {

// Short texts lie inside the string and longer ones in a block of their
// own; the text, the size and the capacity the string reports are the same
// on either side of that line, through every way of changing it.
TEST(StringRoom, TextSizeAndCapacityAcrossTheInlineRoom) {
    Utf8String text = createUtf8String();
    struct Step {
        const char* what;
        std::function<void()> change;
        std::string expected;
        unsigned long long capacity;
    };
    const Step steps[] = {
        {"set short", [&] { text.set("abc"); }, "abc", 3},
        {"append to 15", [&] { text.append("defghijklmno"); }, "abcdefghijklmno", 15},
        {"append to 16", [&] { text.append("p"); }, "abcdefghijklmnop", 16},
        {"set shorter keeps the room", [&] { text.set("xy"); }, "xy", 16},
        {"set from itself", [&] { text.set(text.get() + 1); }, "y", 16},
        {"null", [&] { text.set(static_cast<const char*>(nullptr)); }, "", 0},
        {"set short again", [&] { text.set("0123456789"); }, "0123456789", 10},
        {"append itself", [&] { text.append(text.get()); }, "01234567890123456789", 20},
        {"set from itself, shorter", [&] { text.set(text.get() + 12); }, "23456789", 20},
        {"reserve less", [&] { text.reserve(4); }, "23456789", 20},
        {"null and reserve", [&] {
             text.set(static_cast<const char*>(nullptr));
             text.reserve(5);
         }, "", 5},
        {"set into the reserve", [&] { text.set("hello"); }, "hello", 5},
        {"append past it", [&] { text.append(L"\u00E9"); }, "hello\xC3\xA9", 7},
    };
    for (const Step& step : steps) {
        step.change();
        EXPECT_EQ(text.get() != nullptr ? std::string(text.get()) : std::string(), step.expected) << step.what;
        EXPECT_EQ(text.size(), step.expected.size()) << step.what;
        EXPECT_EQ(text.capacity(), step.capacity) << step.what;
    }

    // UTF-16 units take two bytes each: seven fit inside, eight do not.
    Utf16String wide = createUtf16String();
    wide.set(u"1234567");
    EXPECT_EQ(wide.capacity(), 7u);
    wide.append(u"8");
    EXPECT_EQ(std::u16string(wide.get()), u"12345678");
    EXPECT_EQ(wide.capacity(), 8u);
    // Conversions fill room reserved for the worst case and give back the
    // rest, inside or not.
    for (const char* source : {"ab", "caf\xC3\xA9", "a text longer than the inline room"}) {
        Utf8String narrow = createUtf8String();
        narrow.set(source);
        Utf16String converted = convertToUtf16String(narrow);
        Utf8String back = convertToUtf8String(converted);
        EXPECT_STREQ(back.get(), source);
        EXPECT_EQ(back.size(), std::strlen(source));
        EXPECT_EQ(back.capacity(), back.size()) << source;
        EXPECT_EQ(converted.capacity(), converted.size()) << source;
    }
}

}  // namespace
