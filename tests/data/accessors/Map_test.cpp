#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/accessors/CollectionTestSupport.h"
#include "vela/data/accessors/List.h"
#include "vela/data/accessors/Map.h"
#include "vela/data/accessors/Sequence.h"
#include "vela/data_adaptor/Map.h"
#include "vela/data_store/CollectionFactory.h"

using namespace collection_test;
using vela::data::List;
using vela::data::Map;
using vela::data::Sequence;

namespace {

Map mapOfIntegers(const std::vector<std::pair<int, int>>& entries, const SpecPtr& spec = mapOf(int32Spec(), int32Spec())) {
    Map map = vela::data::createMap(spec);
    for (const auto& entry : entries) map.add(integer(entry.first), integer(entry.second));
    return map;
}

int valueOf(Map& map, int key) { return Access::get<int>(map.getValue(integer(key))); }

TEST(Map, AddKeepsTheFirstValueOfAKey) {
    Map map = mapOfIntegers({});
    EXPECT_TRUE(map.add(integer(1), integer(10)));
    EXPECT_FALSE(map.add(integer(1), integer(11)));
    EXPECT_TRUE(map.containsKey(value<long long>(1)));
    EXPECT_FALSE(map.containsKey(integer(2)));
    EXPECT_EQ(valueOf(map, 1), 10);
    EXPECT_EQ(map.size(), 1u);
}

TEST(Map, GetValueOfAnAbsentKeyIsNull) {
    Map map = mapOfIntegers({{1, 10}});
    EXPECT_TRUE(map.getValue(integer(2)).isNull());
    Variable out = integer(3);
    map.getValue(integer(2), out);
    EXPECT_TRUE(out.isNull());
}

TEST(Map, ValuesAreBoundToTheMap) {
    Map map = mapOfIntegers({{1, 10}});
    Variable stored = map.getValue(integer(1));
    Access::set<int>(stored, 12);
    EXPECT_EQ(valueOf(map, 1), 12);
    map.remove(integer(1));
    EXPECT_EQ(Access::get<int>(stored), 12);  // kept after the entry has gone
}

TEST(Map, RemoveAnswersWhetherTheKeyWasThere) {
    Map map = mapOfIntegers({{1, 10}, {2, 20}});
    EXPECT_TRUE(map.remove(integer(1)));
    EXPECT_FALSE(map.remove(integer(1)));
    EXPECT_EQ(map.size(), 1u);
    map.clear();
    EXPECT_TRUE(map.empty());
}

TEST(Map, SubscriptInsertsADefaultAndWritesThrough) {
    Map map = mapOfIntegers({{1, 10}});
    Variable absent = map[integer(2)];
    EXPECT_EQ(map.size(), 2u);
    EXPECT_EQ(Access::get<int>(absent), 0);
    absent = integer(20);
    EXPECT_EQ(valueOf(map, 2), 20);
    map[integer(1)] = integer(11);
    EXPECT_EQ(valueOf(map, 1), 11);
    EXPECT_EQ(map.size(), 2u);
}

TEST(Map, ValueForWithAValueStoresACopyOfIt) {
    Map map = mapOfIntegers({{1, 10}});
    Variable given = integer(15);
    map.adaptor()->valueFor(integer(1), given);
    map.adaptor()->valueFor(integer(3), given);
    EXPECT_EQ(valueOf(map, 1), 15);
    EXPECT_EQ(valueOf(map, 3), 15);
    Access::set<int>(given, 16);
    EXPECT_EQ(valueOf(map, 1), 15);
}

TEST(Map, SubscriptOfAMapOfListsGivesTheStoredList) {
    Map map = vela::data::createMap(mapOf(int32Spec(), listOf(int32Spec())));
    List stored = Access::get<List>(map[integer(7)]);
    stored.append(integer(1));
    EXPECT_EQ(integersOf(Access::get<List>(map.getValue(integer(7)))), (std::vector<int>{1}));
}

TEST(Map, KeysAndValuesWalkInAscendingKeyOrderPairByPair) {
    Map map = mapOfIntegers({{3, 30}, {1, 10}, {2, 20}});
    EXPECT_EQ(integersOf(map.keys()), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(integersOf(map.elements()), (std::vector<int>{10, 20, 30}));
    RecordingVisitor all;
    map.accept(all);
    EXPECT_EQ(all.calls, (std::vector<std::string>{"start", "1=10", "2=20", "3=30", "end"}));
    RecordingVisitor stopping(1);
    map.accept(stopping);
    EXPECT_EQ(stopping.calls, (std::vector<std::string>{"start", "1=10", "end"}));
}

// Writing through a key handed out by the walk must not break the order of
// the map, so keys come as copies; values come bound to the map.
TEST(Map, WalkedKeysAreCopiesAndWalkedValuesAreTheStoredOnes) {
    Map map = mapOfIntegers({{1, 10}});
    Sequence keys = map.keys();
    keys.next();
    Variable key = keys.current();
    Access::set<int>(key, 5);
    EXPECT_TRUE(map.containsKey(integer(1)));
    Sequence values = map.elements();
    values.next();
    Variable stored = values.current();
    Access::set<int>(stored, 11);
    EXPECT_EQ(valueOf(map, 1), 11);
}

TEST(Map, RefusedKeysAndValuesAreReported) {
    Map map = mapOfIntegers({{1, 10}}, mapOf(int16Spec(), int32Spec()));
    struct Case {
        const char* what;
        std::function<void()> operation;
        std::string report;
    };
    const Case cases[] = {
        {"key without specification", [&] { map.add(Variable(), integer(1)); }, "28: NULL value."},
        {"value without specification", [&] { map.add(integer(2), Variable()); }, "28: NULL value."},
        {"real key", [&] { map.containsKey(value<double>(1)); }, "27: Provided value is a Float64, but must be a Int16."},
        {"real value", [&] { map.add(integer(2), value<double>(1)); },
         "27: Provided value is a Float64, but must be a Int32."},
        {"subscript with a real key", [&] { map[value<double>(1)]; }, "27: Provided value is a Float64, but must be a Int16."},
        {"empty handle", [] { Map().getValue(integer(1)); }, "29: NULL Map component."},
        {"empty handle's keys", [] { Map().keys(); }, "29: NULL Map component."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(raised(c.operation), c.report);
    }
    EXPECT_EQ(map.size(), 1u);
}

TEST(Map, KeysOfAMapOfReferencesMayBeTheirIdentifiers) {
    const SpecPtr reference = vela::data::DataSpecificationBuilder<4096>()
                                  .setReferencedClass("collectionTest.Referenced")
                                  .build(vela::data::DataSpecificationLevel::Access);
    Map map = vela::data::createMap(mapOf(reference, int32Spec()));
    const vela::data_adaptor::Map& adaptor = *map.adaptor();
    adaptor.validateKey(value<unsigned long long>(7));
    EXPECT_EQ(raised([&] { adaptor.validateKey(value<double>(7)); }),
              std::string("27: Provided value is a Float64, but must be a ") + reference->toString() + ".");
    EXPECT_FALSE(map.containsKey(value<unsigned long long>(7)));
}

TEST(Map, MapsCompareBySizeThenByTheValuesOfTheirKeys) {
    struct Case {
        std::vector<std::pair<int, int>> left, right;
        int order;
    };
    const Case cases[] = {
        {{{1, 10}}, {{1, 11}}, -1},
        {{{1, 10}, {2, 20}}, {{1, 10}, {2, 20}}, 0},
        {{{1, 10}, {2, 20}}, {{5, 0}}, 1},
        {{{1, 10}}, {{2, 10}}, 1},  // the other map has no value for key 1
    };
    for (const Case& c : cases) EXPECT_EQ(mapOfIntegers(c.left).compare(mapOfIntegers(c.right)), c.order);
}

TEST(Map, SetEqualToCopiesCompatibleMapsAndLeavesItselfAlone) {
    Map target = mapOfIntegers({{9, 90}}, mapOf(int32Spec(), int16Spec()));
    target.setEqualTo(mapOfIntegers({{1, 10}, {2, 20}}));
    EXPECT_EQ(integersOf(target.keys()), (std::vector<int>{1, 2}));
    EXPECT_EQ(integersOf(target.elements()), (std::vector<int>{10, 20}));
    target.setEqualTo(target);
    EXPECT_EQ(target.size(), 2u);
    EXPECT_EQ(raised([&] { target.setEqualTo(mapOfIntegers({}, mapOf(doubleSpec(), int32Spec()))); }),
              "27: Provided value is a Map<Float64, Int32>, but must be a Map<Int32, Int16>.");
    EXPECT_EQ(raised([&] { target.setEqualTo(listOfIntegers({1})); }),
              "27: Provided value is a List<Int32>, but must be a Map<Int32, Int16>.");
    EXPECT_EQ(target.size(), 2u);
}

}  // namespace
