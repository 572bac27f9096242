// The collection short forms and range-for over sequences, lists, sets and
// maps.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/friendly/FriendlyTestSupport.h"
#include "vela/kaData125.h"

using namespace vela::data;
using friendly_test::raised;

namespace {

std::vector<int> numbers(const Collection& collection) {
    std::vector<int> out;
    for (Variable element : collection) out.push_back(get<int>(element));
    return out;
}

TEST(ListShortForms, AppendInsertAndGetNativeValues) {
    List list = createList(listOf(specificationOf<short>()));
    list.append(1);
    list.append(static_cast<unsigned char>(3));
    list.insert(1, 2LL);
    EXPECT_EQ(numbers(list), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(list.get<int>(2), 3);
    // The element checks and conversions are those of the long form.
    EXPECT_EQ(raised([&] { list.append(2.5); }).substr(0, 8), "DATA 27:");
    EXPECT_EQ(raised([&] { list.append(70000); }),
              "SUPPORT 1: Value 70000 of value is out of the range -32768 to 32767.");
    EXPECT_EQ(raised([&] { list.get<int>(3); }).substr(0, 8), "DATA 31:");
    EXPECT_EQ(list.size(), 3u);
}

TEST(ListShortForms, AppendsHandlesToAListOfLists) {
    const auto ints = listOf(specificationOf<int>());
    List rows = createList(listOf(ints));
    List row = createList(ints);
    row.append(9);
    rows.append(row);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows.get<List>(0).get<int>(0), 9);
}

TEST(SetShortForms, AddContainsAndRemoveNativeValues) {
    Set tags = createSet(setOf(specificationOf<int>()));
    EXPECT_TRUE(tags.add(3));
    EXPECT_TRUE(tags.add(1));
    EXPECT_FALSE(tags.add(3));
    EXPECT_TRUE(tags.add(static_cast<short>(2)));
    EXPECT_TRUE(tags.contains(2));
    EXPECT_FALSE(tags.contains(4));
    EXPECT_TRUE(tags.remove(1));
    EXPECT_FALSE(tags.remove(1));
    EXPECT_EQ(numbers(tags), (std::vector<int>{2, 3}));
    EXPECT_EQ(raised([&] { tags.add(true); }).substr(0, 8), "DATA 27:");
}

TEST(MapShortForms, PutStoresOrReplacesAndGetReadsBack) {
    Map prices = createMap(mapOf(specificationOf<int>(), specificationOf<double>()));
    prices.put(10, 2.5);
    prices.put(20, 4.0);
    prices.put(10, 3.75);  // replaces, where add() keeps
    EXPECT_FALSE(prices.add(valueOf(20), valueOf(9.0)));
    EXPECT_EQ(prices.size(), 2u);
    EXPECT_EQ(prices.get<double>(10), 3.75);
    EXPECT_EQ(prices.get<double>(20), 4.0);
    EXPECT_TRUE(prices.contains(20));
    EXPECT_FALSE(prices.contains(30));
    // Keys and values may be Variables too.
    prices.put(valueOf(30), valueOf(1.5));
    EXPECT_EQ(prices.get<double>(valueOf(30)), 1.5);
    EXPECT_TRUE(prices.remove(30));
    EXPECT_FALSE(prices.contains(30));
}

// getValue answers a null Variable for an absent key, which reads as 0; the
// short form says so instead.
TEST(MapShortForms, AnAbsentKeyIsReported) {
    Map prices = createMap(mapOf(specificationOf<int>(), specificationOf<double>()));
    prices.put(10, 2.5);
    EXPECT_EQ(raised([&] { prices.get<double>(11); }),
              "DATA 36: No value is stored under this key: key.");
    EXPECT_EQ(raised([&] { prices.at(valueOf(11)); }), "DATA 36: No value is stored under this key: key.");
    EXPECT_EQ(prices.size(), 1u);
    EXPECT_EQ(raised([&] { prices.put(true, 1.0); }).substr(0, 8), "DATA 27:");
    // Values are checked against the value type as add() checks them: an
    // Int32 is not a Float64.
    EXPECT_EQ(raised([&] { prices.put(1, 4); }), "DATA 27: Provided value is a Int32, but must be a Float64.");
}

TEST(RangeFor, WalksListsInIndexOrderBoundToTheElements) {
    List list = createList(listOf(specificationOf<int>()));
    for (int n : {5, 6, 7}) list.append(n);
    for (Variable element : list) set(element, get<int>(element) * 10);
    EXPECT_EQ(numbers(list), (std::vector<int>{50, 60, 70}));
    const List empty = createList(listOf(specificationOf<int>()));
    EXPECT_TRUE(numbers(empty).empty());
}

// The size is read at every step, as the list's sequence re-reads it after a
// change: a list that grows during the walk is walked to its new end, one
// that shrinks ends early.
TEST(RangeFor, FollowsAListThatChangesDuringTheWalk) {
    List list = createList(listOf(specificationOf<int>()));
    list.append(1);
    list.append(2);
    std::vector<int> seen;
    for (Variable element : list) {
        const int n = get<int>(element);
        seen.push_back(n);
        if (n < 4) list.append(n + 2);
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4, 5}));
    seen.clear();
    for (Variable element : list) {
        seen.push_back(get<int>(element));
        list.remove(list.size() - 1);
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
}

TEST(RangeFor, WalksSetsInOrderAndMapsAsKeyAndValue) {
    Set tags = createSet(setOf(specificationOf<int>()));
    for (int n : {3, 1, 2, 3}) tags.add(n);
    EXPECT_EQ(numbers(tags), (std::vector<int>{1, 2, 3}));

    Map map = createMap(mapOf(specificationOf<int>(), specificationOf<double>()));
    map.put(20, 2.0);
    map.put(10, 1.0);
    map.put(30, 3.0);
    std::vector<std::pair<int, double>> entries;
    for (auto [key, value] : map) entries.emplace_back(get<int>(key), get<double>(value));
    EXPECT_EQ(entries, (std::vector<std::pair<int, double>>{{10, 1.0}, {20, 2.0}, {30, 3.0}}));
    // Values are bound to the map: writing one stores it.
    for (auto [key, value] : map) set(value, get<double>(value) + 0.5);
    EXPECT_EQ(map.get<double>(20), 2.5);
    const Map empty = createMap(mapOf(specificationOf<int>(), specificationOf<double>()));
    int seen = 0;
    for (const MapEntry& entry : empty) seen += entry.key.isNull() ? 1 : 2;
    EXPECT_EQ(seen, 0);
}

// A range-for over a sequence walks it from its cursor and leaves it at its
// end, as a while (next()) loop would.
TEST(RangeFor, WalksASequenceFromItsCursor) {
    List list = createList(listOf(specificationOf<int>()));
    for (int n : {1, 2, 3}) list.append(n);
    Sequence sequence = list.elements();
    ASSERT_TRUE(sequence.next());
    std::vector<int> rest;
    for (Variable element : sequence) rest.push_back(get<int>(element));
    EXPECT_EQ(rest, (std::vector<int>{2, 3}));
    EXPECT_FALSE(sequence.next());
    sequence.reset();
    rest.clear();
    for (Variable element : sequence) rest.push_back(get<int>(element));
    EXPECT_EQ(rest, (std::vector<int>{1, 2, 3}));
    // An empty handle walks nothing, as next() answers false.
    int count = 0;
    for (Variable element : Sequence()) count += element.isNull() ? 1 : 2;
    EXPECT_EQ(count, 0);
}

// Attribute values of an object, through its values() sequence.
TEST(RangeFor, WalksTheValuesOfAnObject) {
    Class pair = activateClass(ClassBuilder(friendly_test::uniqueName("Pair").c_str())
                                   .addAttribute("a", specificationOf<int>())
                                   .addAttribute("b", specificationOf<int>())
                                   .build());
    Object object = createTransientObject(pair);
    object.set("a", 1);
    object.set("b", 2);
    std::vector<int> values;
    for (Variable value : object.values()) values.push_back(get<int>(value));
    EXPECT_EQ(values, (std::vector<int>{1, 2}));
}

TEST(Specifications, BuildTheCollectionsAndReferencesAtAccessLevel) {
    const auto ints = listOf(specificationOf<int>());
    EXPECT_EQ(std::string(ints->toString()), "List<Int32>");
    EXPECT_EQ(ints->specificationLevel(), DataSpecificationLevel::Access);
    EXPECT_EQ(std::string(setOf(specificationOf<short>())->toString()), "Set<Int16>");
    EXPECT_EQ(std::string(mapOf(specificationOf<int>(), specificationOf<double>())->toString()),
              "Map<Int32, Float64>");
    // The referenced class may be defined after the reference.
    const std::string later = friendly_test::uniqueName("Later");
    const auto toLater = referenceTo(later.c_str());
    EXPECT_EQ(toLater->logicalType(), LogicalType::Reference);
    Class laterClass = activateClass(ClassBuilder(later.c_str()).addAttribute("n", specificationOf<int>()).build());
    Class holder = activateClass(
        ClassBuilder(friendly_test::uniqueName("Holder").c_str()).addAttribute("to", toLater).build());
    Object from = createTransientObject(holder);
    Object target = createTransientObject(laterClass);
    from.set("to", target);
    EXPECT_EQ(from.get<Reference>("to").referencedObject().compare(target), 0);
}

TEST(Specifications, ReportWhatIsMissing) {
    EXPECT_EQ(raised([] { listOf(nullptr); }), "DATA 4: Logical type List requires an element specification, but none given.");
    EXPECT_EQ(raised([] { mapOf(nullptr, specificationOf<int>()); }),
              "DATA 5: Logical type Map requires a key specification, but none given.");
    EXPECT_EQ(raised([] { referenceTo(nullptr); }),
              "DATA 7: Logical type Reference requires an associated class, but none given.");
    EXPECT_EQ(raised([] { referenceTo(""); }),
              "DATA 7: Logical type Reference requires an associated class, but none given.");
}

}  // namespace
