/*
 * Builds small maps through the Map handle and checks what adding, looking up, subscripting,
 * removing, walking, comparing and copying do to them. Integers go in through a helper that fills
 * a fresh map and come out through another that unwraps one value, so the tests share no map. Keys
 * and values pass through the map's own specification on the way in, which is why many tests use a
 * key of another integer type, or one too large, for the lookup. Operations expected to fail are
 * wrapped in lambdas and their report text is compared, followed by a look at the map to see that
 * it did not change.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "data/accessors/CollectionTestSupport.h"
#include "vela/data/DotNetDecimal.h"
#include "vela/data/accessors/List.h"
#include "vela/data/accessors/Map.h"
#include "vela/data/accessors/Object.h"
#include "vela/data/accessors/Reference.h"
#include "vela/data/accessors/Sequence.h"
#include "vela/data/accessors/Set.h"
#include "vela/data_adaptor/Map.h"
#include "vela/data_store/CollectionFactory.h"
#include "vela/data_store/Factory.h"
#include "vela/schema_provider/ClassBuilder.h"
#include "vela/schema_provider/SchemaProvider.h"

using namespace collection_test;
using vela::data::List;
using vela::data::Map;
using vela::data::Sequence;

namespace {

// Results of add are ignored here, so a key listed twice keeps its first value. The entries are
// handed over as int whatever `spec` says; with an Int16 specification they are converted on the
// way in, and a number that does not fit raises from this helper.
Map mapOfIntegers(const std::vector<std::pair<int, int>>& entries, const SpecPtr& spec = mapOf(int32Spec(), int32Spec())) {
    Map map = vela::data::createMap(spec);
    for (const auto& entry : entries) map.add(integer(entry.first), integer(entry.second));
    return map;
}

// Expects the key to be present: getValue answers a null Variable for an absent one, and there
// would be no int to read.
int valueOf(Map& map, int key) { return Access::get<int>(map.getValue(integer(key))); }

TEST(Map, AddKeepsTheFirstValueOfAKey) {
    Map map = mapOfIntegers({});
    EXPECT_TRUE(map.add(integer(1), integer(10)));
    EXPECT_FALSE(map.add(integer(1), integer(11)));
    // The long long 1 finds the Int32 key 1, because a lookup key is converted to the key type
    // before it is compared.
    EXPECT_TRUE(map.containsKey(value<long long>(1)));
    EXPECT_FALSE(map.containsKey(integer(2)));
    EXPECT_EQ(valueOf(map, 1), 10);
    EXPECT_EQ(map.size(), 1u);
}

TEST(Map, GetValueOfAnAbsentKeyIsNull) {
    Map map = mapOfIntegers({{1, 10}});
    EXPECT_TRUE(map.getValue(integer(2)).isNull());
    // Starts out holding 3, so a null afterwards shows that the lookup overwrote it rather than
    // leaving it alone.
    Variable out = integer(3);
    map.getValue(integer(2), out);
    EXPECT_TRUE(out.isNull());
}

TEST(Map, ValuesAreBoundToTheMap) {
    Map map = mapOfIntegers({{1, 10}});
    Variable stored = map.getValue(integer(1));
    // Writes into the map's own entry, so the next lookup of key 1 reads 12 without any call on
    // the map.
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
    // Reading through the subscript is enough to insert: key 2 gets an entry holding 0, and the
    // size grows from 1 to 2. Use getValue or containsKey where a lookup must not change the map.
    Variable absent = map[integer(2)];
    EXPECT_EQ(map.size(), 2u);
    EXPECT_EQ(Access::get<int>(absent), 0);
    // Assigning to a bound Variable writes into the entry it stands for; it does not rebind the
    // local handle. That is what lets `map[key] = value` work.
    absent = integer(20);
    EXPECT_EQ(valueOf(map, 2), 20);
    map[integer(1)] = integer(11);
    EXPECT_EQ(valueOf(map, 1), 11);
    EXPECT_EQ(map.size(), 2u);
}

TEST(Map, ValueForWithAValueStoresACopyOfIt) {
    Map map = mapOfIntegers({{1, 10}});
    Variable given = integer(15);
    // Unlike add, valueFor with a value overwrites a present key: 1 goes from 10 to 15, while the
    // absent 3 is inserted with 15.
    map.adaptor()->valueFor(integer(1), given);
    map.adaptor()->valueFor(integer(3), given);
    EXPECT_EQ(valueOf(map, 1), 15);
    EXPECT_EQ(valueOf(map, 3), 15);
    // The entry must not share storage with the argument, or key 1 would now read 16.
    Access::set<int>(given, 16);
    EXPECT_EQ(valueOf(map, 1), 15);
}

TEST(Map, SubscriptOfAMapOfListsGivesTheStoredList) {
    Map map = vela::data::createMap(mapOf(int32Spec(), listOf(int32Spec())));
    // The subscript creates an empty list under 7, and the List taken from it is a handle to that
    // stored list, not a copy. The append therefore shows up in the fresh lookup below.
    List stored = Access::get<List>(map[integer(7)]);
    stored.append(integer(1));
    EXPECT_EQ(integersOf(Access::get<List>(map.getValue(integer(7)))), (std::vector<int>{1}));
}

TEST(Map, KeysAndValuesWalkInAscendingKeyOrderPairByPair) {
    // Given out of order on purpose, so that the ascending walk cannot come from insertion order.
    // The values follow their keys: 10, 20, 30.
    Map map = mapOfIntegers({{3, 30}, {1, 10}, {2, 20}});
    EXPECT_EQ(integersOf(map.keys()), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(integersOf(map.elements()), (std::vector<int>{10, 20, 30}));
    RecordingVisitor all;
    map.accept(all);
    EXPECT_EQ(all.calls, (std::vector<std::string>{"start", "1=10", "2=20", "3=30", "end"}));
    // This visitor asks to stop after one pair. The walk skips 2 and 3 but still calls the end, so
    // a visitor can rely on its end call once pairs have been shown.
    RecordingVisitor stopping(1);
    map.accept(stopping);
    EXPECT_EQ(stopping.calls, (std::vector<std::string>{"start", "1=10", "end"}));
}

// Writing through a key handed out by the walk must not break the order of
// the map, so keys come as copies; values come bound to the map.
TEST(Map, WalkedKeysAreCopiesAndWalkedValuesAreTheStoredOnes) {
    Map map = mapOfIntegers({{1, 10}});
    Sequence keys = map.keys();
    // A sequence starts before its first element, so next must come before current.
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
    // Key and value types differ so that the report tells which of the two was refused: Int16
    // means the key, Int32 the value.
    Map map = mapOfIntegers({{1, 10}}, mapOf(int16Spec(), int32Spec()));
    struct Case {
        const char* what;
        std::function<void()> operation;
        std::string report;
    };
    // The refused adds use the absent key 2, and the subscript would insert if it got past the
    // check, so the final size of 1 shows that none of them left a half-made entry. A real is
    // refused by type alone: 1.0 would fit as a number.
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

// An identifier key of a map keyed by references stands for a reference of
// the key type that designates the object with that identifier in the
// transient store: it is stored as that reference and finds it.
class MapOfReferences : public ::testing::Test {
protected:
    // Built and activated once, on first use, and shared by the tests of the fixture; the
    // function-local static keeps the class alive for the reference specifications that name its
    // number.
    static const vela::data::Class& keyed() {
        static const vela::data::Class made = [] {
            vela::data::Class built = vela::data::ClassBuilder("collectionTest.Keyed").build();
            vela::schema_provider::SchemaProvider::transientProvider()->activateClass(built);
            return built;
        }();
        return made;
    }

    // Must stay declared before `map`, whose initializer uses it: members are initialized in the
    // order of their declaration.
    const SpecPtr reference = vela::data::DataSpecificationBuilder<4096>()
                                  .setReferencedClass(keyed().classNumber())
                                  .build(vela::data::DataSpecificationLevel::Access);
    Map map = vela::data::createMap(mapOf(reference, int32Spec()));
};

TEST_F(MapOfReferences, IdentifiersAreKeys) {
    const vela::data_adaptor::Map& adaptor = *map.adaptor();
    // Passes by not raising: an unsigned identifier is accepted where the key type is a reference,
    // but a real with the same number is not. Validating stores nothing, as the containsKey below
    // shows.
    adaptor.validateKey(value<unsigned long long>(7));
    EXPECT_EQ(raised([&] { adaptor.validateKey(value<double>(7)); }),
              std::string("27: Provided value is a Float64, but must be a ") + reference->toString() + ".");
    EXPECT_FALSE(map.containsKey(value<unsigned long long>(7)));

    EXPECT_TRUE(map.add(value<unsigned long long>(7), integer(70)));
    EXPECT_TRUE(map.containsKey(value<unsigned long long>(7)));
    EXPECT_EQ(Access::get<int>(map.getValue(value<unsigned long long>(7))), 70);
    EXPECT_FALSE(map.add(value<unsigned long long>(7), integer(71)));
    // The subscript turns identifiers into references too, so 8 becomes the second key.
    map[value<unsigned long long>(8)] = integer(80);
    EXPECT_EQ(map.size(), 2u);
    EXPECT_EQ(integersOf(map.elements()), (std::vector<int>{70, 80}));

    Sequence keys = map.keys();
    ASSERT_TRUE(keys.next());
    // The stored key is read back as a Reference, not as the number that was given: store 0,
    // identifier 7. No object was created for it, so being a key does not depend on there being
    // one.
    const vela::data::Reference stored = Access::get<vela::data::Reference>(keys.current());
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored.dataStoreId(), 0u);
    EXPECT_EQ(Access::get<unsigned long long>(stored.identifier()), 7u);
    // The reference from the walk finds the same entry as the bare identifier 7 does.
    EXPECT_TRUE(map.containsKey(keys.current()));

    EXPECT_TRUE(map.remove(value<unsigned long long>(7)));
    EXPECT_FALSE(map.containsKey(value<unsigned long long>(7)));
    EXPECT_EQ(map.size(), 1u);
}

TEST_F(MapOfReferences, AReferenceKeyIsFoundByTheIdentifierOfItsObject) {
    const vela::data::Object object = vela::data::createTransientObject(keyed());
    const vela::data::Reference toObject = vela::data::createReference(object, false);
    // The opposite direction from the test above: the key goes in as a reference to a real object,
    // and is then looked up by that object's identifier.
    EXPECT_TRUE(map.add(holding(toObject), integer(1)));
    const Variable identifier = toObject.identifier();
    EXPECT_TRUE(map.containsKey(identifier));
    // Refused as a duplicate, since the identifier becomes a reference equal to the stored one;
    // the value stays 1.
    EXPECT_FALSE(map.add(identifier, integer(2)));
    EXPECT_EQ(Access::get<int>(map.getValue(identifier)), 1);
    EXPECT_EQ(map.size(), 1u);
}

// Both ways round, and for maps whose keys decide as for maps whose values
// do: a set of maps and a map keyed by maps need a strict weak order.
TEST(Map, MapsCompareBySizeThenKeysThenValuesEitherWayRound) {
    struct Case {
        std::vector<std::pair<int, int>> left, right;
        int order;
    };
    // Size decides first: {1, 2} is greater than {5} although 1 is below 5. With equal sizes keys
    // decide before values, so {2: 10} is greater than {1: 99}. Only when the keys agree do the
    // values count, from the lowest key up: in the last case 10 against 20 settles it before 30
    // against 20 is reached.
    const Case cases[] = {
        {{{1, 10}}, {{1, 11}}, -1},
        {{{1, 10}, {2, 20}}, {{1, 10}, {2, 20}}, 0},
        {{{1, 10}, {2, 20}}, {{5, 0}}, 1},
        {{{1, 10}}, {{2, 10}}, -1},
        {{{2, 10}}, {{1, 99}}, 1},
        {{{1, 10}, {3, 0}}, {{1, 10}, {2, 99}}, 1},
        {{{1, 10}, {2, 30}}, {{1, 20}, {2, 20}}, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(mapOfIntegers(c.left).compare(mapOfIntegers(c.right)), c.order);
        // Swapping the sides must flip the sign exactly; an order that answered -1 both ways would
        // make sets lose or repeat elements.
        EXPECT_EQ(mapOfIntegers(c.right).compare(mapOfIntegers(c.left)), -c.order);
    }
}

TEST(Map, SetsOfMapsAndMapsKeyedByMapsKeepDistinctMapsApart) {
    const SpecPtr integers = mapOf(int32Spec(), int32Spec());
    vela::data::Set maps = vela::data::createSet(setOf(integers));
    const Map one = mapOfIntegers({{1, 10}});
    const Map two = mapOfIntegers({{2, 10}});
    EXPECT_TRUE(maps.add(holding(one)));
    EXPECT_TRUE(maps.add(holding(two)));
    // A separately built map with the same entry counts as a duplicate: elements are told apart by
    // content, not by which handle holds them.
    EXPECT_FALSE(maps.add(holding(mapOfIntegers({{1, 10}}))));
    EXPECT_EQ(maps.size(), 2u);
    EXPECT_TRUE(maps.contains(holding(two)));
    EXPECT_FALSE(maps.contains(holding(mapOfIntegers({{3, 10}}))));

    Map keyedByMaps = vela::data::createMap(mapOf(integers, int32Spec()));
    EXPECT_TRUE(keyedByMaps.add(holding(one), integer(1)));
    EXPECT_TRUE(keyedByMaps.add(holding(two), integer(2)));
    EXPECT_EQ(keyedByMaps.size(), 2u);
    EXPECT_EQ(Access::get<int>(keyedByMaps.getValue(holding(two))), 2);
    EXPECT_FALSE(keyedByMaps.containsKey(holding(mapOfIntegers({{3, 10}}))));
}

// A NaN key orders after every number and equals only a NaN; the rule
// reaches the values when maps are compared.
TEST(Map, ANotANumberKeyIsOneKeyAmongOthers) {
    // Both floating-point key types go through the same steps, with the type's name in the failure
    // trace.
    for (const SpecPtr& key : {doubleSpec(), floatSpec()}) {
        SCOPED_TRACE(key->toString());
        Map map = vela::data::createMap(mapOf(key, int32Spec()));
        EXPECT_TRUE(map.add(notANumber(), integer(1)));
        EXPECT_TRUE(map.add(real(2.0), integer(2)));
        EXPECT_TRUE(map.add(real(1.0), integer(3)));
        // NaN is not equal to itself under ==, so refusing the second one needs the map's own
        // rule. The value stays 1, as the lookup below confirms.
        EXPECT_FALSE(map.add(notANumber(), integer(4)));
        EXPECT_EQ(numbersOf(map.keys()), (std::vector<std::string>{"1", "2", "NaN"}));
        EXPECT_EQ(integersOf(map.elements()), (std::vector<int>{3, 2, 1}));
        // With a plain < neither 42 nor NaN is less than the other, so an ordered lookup would
        // take them for the same key and answer true here.
        EXPECT_FALSE(map.containsKey(real(42.0)));
        EXPECT_EQ(Access::get<int>(map.getValue(notANumber())), 1);
        EXPECT_TRUE(map.remove(notANumber()));
        EXPECT_EQ(numbersOf(map.keys()), (std::vector<std::string>{"1", "2"}));
    }
    Map holdingNaN = vela::data::createMap(mapOf(int32Spec(), doubleSpec()));
    holdingNaN.add(integer(1), notANumber());
    Map holdingOne = vela::data::createMap(mapOf(int32Spec(), doubleSpec()));
    holdingOne.add(integer(1), real(1.0));
    // Size and key agree, so the values decide: NaN is greater than 1.0, and the reverse
    // comparison must give -1.
    EXPECT_EQ(holdingNaN.compare(holdingOne), 1);
    EXPECT_EQ(holdingOne.compare(holdingNaN), -1);
}

// Keys and values are converted into the map's types on the way in, as a
// set converts its elements; what does not fit is refused and the map is
// unchanged.
TEST(Map, KeysAndValuesAreConvertedIntoTheMapsTypes) {
    Map map = vela::data::createMap(mapOf(int16Spec(), int16Spec()));
    EXPECT_TRUE(map.add(integer(5), value<long long>(50)));
    // The long long 5 becomes the Int16 key 5, which is there already, so this is a duplicate and
    // not a second key.
    EXPECT_FALSE(map.add(value<long long>(5), integer(51)));
    EXPECT_TRUE(map.containsKey(value<unsigned char>(5)));
    Sequence keys = map.keys();
    ASSERT_TRUE(keys.next());
    EXPECT_STREQ(keys.current().specification()->toString(), "Int16");
    EXPECT_STREQ(map.getValue(integer(5)).specification()->toString(), "Int16");

    struct Case {
        const char* what;
        std::function<void()> operation;
    };
    // Int16 ends at 32767, so 70000 cannot be converted. The bad value is tried with a new key and
    // with a present one, since these take different paths through valueFor. A lookup with such a
    // key raises as well; it does not just answer false.
    const Case cases[] = {
        {"key that does not fit", [&] { map.add(integer(70000), integer(1)); }},
        {"value that does not fit", [&] { map.add(integer(1), integer(70000)); }},
        {"both", [&] { map.add(integer(70000), integer(70000)); }},
        {"subscript with a key that does not fit", [&] { map[integer(70000)]; }},
        {"value for a new key that does not fit",
         [&] {
             Variable given = integer(70000);
             map.adaptor()->valueFor(integer(2), given);
         }},
        {"value for a present key that does not fit",
         [&] {
             Variable given = integer(70000);
             map.adaptor()->valueFor(integer(5), given);
         }},
        {"lookup of a key that does not fit", [&] { map.containsKey(integer(70000)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(raised(c.operation), noFitInInt16());
        // Checked after each case, so a key inserted before its value failed to convert, or a 50
        // overwritten too early, is pinned to the operation that did it.
        EXPECT_EQ(integersOf(map.keys()), (std::vector<int>{5}));
        EXPECT_EQ(valueOf(map, 5), 50);
    }
}

// Keys of one type order exactly: a decimal key of a map of reals becomes a
// real, so what the map holds does not depend on the order keys come in.
TEST(Map, AMapOfRealsHoldsTheSameKeysInWhateverOrderTheyCome) {
    // The nearest double above 0.1. An exact decimal 0.1 lies apart from both doubles, so
    // comparing mixed types could make the outcome depend on which key came first.
    const double above = std::nextafter(0.1, 1.0);
    const Variable tenth = real(0.1);
    const Variable nextToTenth = real(above);
    // Digits 1 with scale 1, which is 0.1.
    const Variable decimalTenth = value<vela::data::DotNetDecimal>(vela::data::DotNetDecimal(1, 0, 0, false, 1));
    const std::vector<const Variable*> orders[] = {
        {&tenth, &nextToTenth, &decimalTenth},
        {&decimalTenth, &tenth, &nextToTenth},
        {&nextToTenth, &decimalTenth, &tenth},
    };
    for (const auto& order : orders) {
        Map map = vela::data::createMap(mapOf(doubleSpec(), int32Spec()));
        // One of the three adds is a duplicate: the decimal becomes the same double as `tenth`,
        // leaving two keys in each order.
        for (const Variable* key : order) map.add(*key, integer(1));
        EXPECT_EQ(numbersOf(map.keys()), (std::vector<std::string>{textOf(0.1), textOf(above)}));
        EXPECT_TRUE(map.containsKey(decimalTenth));
    }
}

// A copy is built aside and swapped in: one that fails half way leaves the
// map as it was, its values still the stored ones.
TEST(Map, ASetEqualToThatFailsLeavesTheMapAsItWas) {
    Map target = mapOfIntegers({{9, 90}}, mapOf(int16Spec(), int16Spec()));
    Variable stored = target.getValue(integer(9));
    // The first pair fits and the second does not, once because of its value and once because of
    // its key, so the failure comes after part of the copy has been built.
    EXPECT_EQ(raised([&] { target.setEqualTo(mapOfIntegers({{1, 10}, {2, 70000}})); }), noFitInInt16());
    EXPECT_EQ(raised([&] { target.setEqualTo(mapOfIntegers({{1, 10}, {70000, 2}})); }), noFitInInt16());
    EXPECT_EQ(integersOf(target.keys()), (std::vector<int>{9}));
    // Taken before the failed copies, this binding must still reach the live entry; restoring
    // equal values into new entries would not be enough.
    Access::set<int>(stored, 91);
    EXPECT_EQ(valueOf(target, 9), 91);
}

TEST(Map, SetEqualToCopiesCompatibleMapsAndLeavesItselfAlone) {
    Map target = mapOfIntegers({{9, 90}}, mapOf(int32Spec(), int16Spec()));
    // The source holds Int32 values and the target Int16. That is accepted because the types
    // convert and both numbers fit; the old key 9 goes.
    target.setEqualTo(mapOfIntegers({{1, 10}, {2, 20}}));
    EXPECT_EQ(integersOf(target.keys()), (std::vector<int>{1, 2}));
    EXPECT_EQ(integersOf(target.elements()), (std::vector<int>{10, 20}));
    // Copying onto itself must not empty the map first, as source and target are the same entries.
    target.setEqualTo(target);
    EXPECT_EQ(target.size(), 2u);
    // The source is empty, so no key could fail to convert: the refusal comes from comparing the
    // specifications, before any entry is looked at.
    EXPECT_EQ(raised([&] { target.setEqualTo(mapOfIntegers({}, mapOf(doubleSpec(), int32Spec()))); }),
              "27: Provided value is a Map<Float64, Int32>, but must be a Map<Int32, Int16>.");
    EXPECT_EQ(raised([&] { target.setEqualTo(listOfIntegers({1})); }),
              "27: Provided value is a List<Int32>, but must be a Map<Int32, Int16>.");
    EXPECT_EQ(target.size(), 2u);
}

}  // namespace
