/*
 * Drives vela::data::Set through its public handle and checks the answers of add, remove,
 * contains, compare, setEqualTo, accept and the element walk. Most tests build a set with the
 * shared helpers, change it, then read it back as a plain vector of integers or strings, so order
 * and duplicates are checked together. Values are converted into the element type before they are
 * compared, which is why probes of other widths find elements. Refusals are checked by their exact
 * report, followed by a look at the set to see that it kept its contents.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "data/accessors/CollectionTestSupport.h"
#include "vela/data/accessors/List.h"
#include "vela/data/accessors/Map.h"
#include "vela/data/accessors/Sequence.h"
#include "vela/data/accessors/Set.h"
#include "vela/data_adaptor/Set.h"
#include "vela/data_store/CollectionFactory.h"

using namespace collection_test;
using vela::data::List;
using vela::data::Sequence;
using vela::data::Set;

namespace {

// The qualified call is needed: an unqualified name would find this overload first, which takes a
// Set and not the Sequence that elements() returns.
std::vector<int> integersOf(Set set) { return collection_test::integersOf(set.elements()); }

TEST(Set, KeepsEachElementOnceInAscendingOrder) {
    Set set = vela::data::createSet(setOf(int32Spec()));
    EXPECT_TRUE(set.add(integer(2)));
    EXPECT_TRUE(set.add(integer(1)));
    // The second 2 is refused by the return value alone, without an error, and the size stays at
    // 2.
    EXPECT_FALSE(set.add(integer(2)));
    EXPECT_EQ(set.size(), 2u);
    EXPECT_EQ(integersOf(set), (std::vector<int>{1, 2}));
}

TEST(Set, ValuesAreConvertedIntoTheElementTypeOnTheWayIn) {
    Set set = vela::data::createSet(setOf(int16Spec()));
    EXPECT_TRUE(set.add(integer(5)));
    // The Int32 5 was stored as an Int16, so the short 5 is already there and add answers false.
    EXPECT_FALSE(set.add(value<short>(5)));
    EXPECT_TRUE(set.contains(value<short>(5)));
    EXPECT_TRUE(set.contains(value<long long>(5)));
    EXPECT_FALSE(set.contains(integer(6)));
    Sequence walk = set.elements();
    // A walk starts before the first element, so next() has to run before current() is read.
    walk.next();
    EXPECT_STREQ(walk.current().specification()->toString(), "Int16");
}

TEST(Set, RemoveAnswersWhetherTheElementWasThere) {
    Set set = setOfIntegers({1, 2, 3});
    // The probe is a 64-bit 2 and the element an Int32 2; remove converts as add does. The second
    // call finds nothing and answers false, without raising an error.
    EXPECT_TRUE(set.remove(value<long long>(2)));
    EXPECT_FALSE(set.remove(integer(2)));
    EXPECT_EQ(integersOf(set), (std::vector<int>{1, 3}));
    set.clear();
    EXPECT_TRUE(set.empty());
}

TEST(Set, RefusedValuesAreReportedAndChangeNothing) {
    Set set = setOfIntegers({1}, setOf(int16Spec()));
    // The expected text comes from raising the same error with the value 70000 and the bounds of
    // Int16, so its wording is not repeated here.
    const std::string noFit = raised([] { vela::error::Error::outOfRange(70000LL, -32768LL, 32767LL, "value"); });
    struct Case {
        const char* what;
        std::function<void()> operation;
        std::string report;
    };
    // The lambdas share one set by reference, so a change slipping through any case would show in
    // the final check. A Float64 is refused for its type even though 1 would fit an Int16 exactly.
    // An empty handle is reported as a Set by add, but as a Collection by size.
    const Case cases[] = {
        {"add without specification", [&] { set.add(Variable()); }, "28: NULL value."},
        {"contains without specification", [&] { set.contains(Variable()); }, "28: NULL value."},
        {"remove of a real", [&] { set.remove(value<double>(1)); }, "27: Provided value is a Float64, but must be a Int16."},
        {"add of a real", [&] { set.add(value<double>(1)); }, "27: Provided value is a Float64, but must be a Int16."},
        {"add that does not fit", [&] { set.add(integer(70000)); }, noFit},
        {"empty handle", [] { Set().add(integer(1)); }, "29: NULL Set component."},
        {"empty handle's size", [] { Set().size(); }, "29: NULL Collection component."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(raised(c.operation), c.report);
    }
    EXPECT_EQ(integersOf(set), (std::vector<int>{1}));
}

TEST(Set, SetEqualToAListTakesItsDistinctElements) {
    Set set = setOfIntegers({9}, setOf(int16Spec()));
    // The old 9 goes and the repeated 1 collapses, so three list elements leave a set of two.
    set.setEqualTo(listOfIntegers({1, 1, 2}));
    EXPECT_EQ(set.size(), 2u);
    EXPECT_EQ(integersOf(set), (std::vector<int>{1, 2}));
    set.setEqualTo(setOfIntegers({3, 4}));
    EXPECT_EQ(integersOf(set), (std::vector<int>{3, 4}));
    // Copying a set onto itself must not empty it first, or the source would be gone before it is
    // read.
    set.setEqualTo(set);
    EXPECT_EQ(integersOf(set), (std::vector<int>{3, 4}));
}

TEST(Set, SetEqualToRefusesOtherElementTypesAndMaps) {
    Set set = setOfIntegers({1});
    const vela::data::Map map = vela::data::createMap(mapOf(int32Spec(), int32Spec()));
    // The list is empty, so the refusal comes from its element type and not from an element that
    // fails to convert.
    EXPECT_EQ(raised([&] { set.setEqualTo(vela::data::createList(listOf(doubleSpec()))); }),
              "27: Provided value is a List<Float64>, but must be a Set<Int32>.");
    EXPECT_EQ(raised([&] { set.setEqualTo(map); }), "27: Provided value is a Map<Int32, Int32>, but must be a Set<Int32>.");
    EXPECT_EQ(integersOf(set), (std::vector<int>{1}));
}

TEST(Set, SetsCompareBySizeThenInOrder) {
    struct Case {
        std::vector<int> left, right;
        int order;
    };
    // {3, 1} and {2, 1} are walked as 1, 3 and 1, 2, so 3 against 2 decides and gives 1. {1, 2, 3}
    // beats {9, 8} by size alone, although its first element is smaller. Each pair is also
    // compared the other way round, which must flip the sign.
    const Case cases[] = {{{1, 2}, {1, 3}, -1}, {{3, 1}, {2, 1}, 1}, {{1, 2, 3}, {9, 8}, 1}, {{2, 1}, {1, 2}, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(setOfIntegers(c.left).compare(setOfIntegers(c.right)), c.order);
        EXPECT_EQ(setOfIntegers(c.right).compare(setOfIntegers(c.left)), -c.order);
    }
}

// A NaN orders after every number and equals only a NaN, so it is one
// element among the others rather than the equal of them all.
TEST(Set, ANotANumberIsOneElementAmongOthers) {
    for (const SpecPtr& element : {doubleSpec(), floatSpec()}) {
        SCOPED_TRACE(element->toString());
        Set set = vela::data::createSet(setOf(element));
        EXPECT_TRUE(set.add(notANumber()));
        // With plain floating-point comparison neither value is less than the other, so a set
        // ordered that way would take 2 for the NaN already present and refuse it.
        EXPECT_TRUE(set.add(real(2.0)));
        EXPECT_TRUE(set.add(real(1.0)));
        EXPECT_FALSE(set.add(notANumber()));
        EXPECT_EQ(set.size(), 3u);
        EXPECT_EQ(numbersOf(set.elements()), (std::vector<std::string>{"1", "2", "NaN"}));
        // The probe 42 must not match the NaN, which a comparison calling them equal would allow.
        EXPECT_FALSE(set.contains(real(42.0)));
        EXPECT_TRUE(set.contains(notANumber()));
        EXPECT_TRUE(set.remove(notANumber()));
        EXPECT_FALSE(set.contains(notANumber()));
        EXPECT_EQ(numbersOf(set.elements()), (std::vector<std::string>{"1", "2"}));
    }
}

// The rule reaches into collections held by a set.
TEST(Set, SetsOfListsOfRealsKeepANotANumberApart) {
    Set set = vela::data::createSet(setOf(listOf(doubleSpec())));
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The NaN list goes in first, so each later list is compared with it on the way in. Every list
    // has one element, which is why reading index 0 below shows its whole content.
    EXPECT_TRUE(set.add(holding(listOfReals({nan}))));
    EXPECT_TRUE(set.add(holding(listOfReals({1.0}))));
    EXPECT_TRUE(set.add(holding(listOfReals({2.0}))));
    EXPECT_FALSE(set.add(holding(listOfReals({nan}))));
    EXPECT_FALSE(set.contains(holding(listOfReals({3.0}))));
    EXPECT_EQ(set.size(), 3u);
    std::vector<std::string> walked;
    Sequence walk = set.elements();
    while (walk.next()) walked.push_back(numbersOf(Access::get<List>(walk.current()))[0]);
    EXPECT_EQ(walked, (std::vector<std::string>{"1", "2", "NaN"}));

    Set sets = vela::data::createSet(setOf(setOf(doubleSpec())));
    Set withNaN = vela::data::createSet(setOf(doubleSpec()));
    withNaN.add(notANumber());
    Set withOne = vela::data::createSet(setOf(doubleSpec()));
    withOne.add(real(1.0));
    EXPECT_TRUE(sets.add(holding(withNaN)));
    EXPECT_TRUE(sets.add(holding(withOne)));
    // Both sets have one element, so size does not decide and the NaN makes its set the greater
    // one, in both directions.
    EXPECT_EQ(withNaN.compare(withOne), 1);
    EXPECT_EQ(withOne.compare(withNaN), -1);
}

// A copy is built aside and swapped in: one that fails half way leaves the
// set as it was, and a walk that had started goes on.
TEST(Set, ASetEqualToThatFailsLeavesTheSetAsItWas) {
    Set set = setOfIntegers({9, 3}, setOf(int16Spec()));
    Sequence walk = set.elements();
    ASSERT_TRUE(walk.next());
    // 1 converts and 70000 does not, so the failure comes after part of the copy has been built.
    // The list and the set as source are both tried.
    EXPECT_EQ(raised([&] { set.setEqualTo(listOfIntegers({1, 70000})); }), noFitInInt16());
    EXPECT_EQ(raised([&] { set.setEqualTo(setOfIntegers({1, 70000})); }), noFitInInt16());
    EXPECT_EQ(integersOf(set), (std::vector<int>{3, 9}));
    // The walk stood on 3 before the failed copies and must still reach 9.
    ASSERT_TRUE(walk.next());
    EXPECT_EQ(Access::get<int>(walk.current()), 9);
}

// Writing through an element handed out by the walk must not break the
// order of the set, so the walk hands out copies.
TEST(Set, ElementsHandedOutAreCopies) {
    Set set = setOfIntegers({1, 2});
    Sequence walk = set.elements();
    walk.next();
    Variable first = walk.current();
    // If the walk handed out the element itself, this write would turn 1 into 5 in front of 2, and
    // lookups would rely on an order that no longer holds.
    Access::set<int>(first, 5);
    EXPECT_EQ(integersOf(set), (std::vector<int>{1, 2}));
    EXPECT_TRUE(set.contains(integer(1)));
}

TEST(Set, AcceptVisitsTheElementsInOrderThenTheEnd) {
    Set set = setOfIntegers({3, 1, 2});
    RecordingVisitor all;
    set.accept(all);
    EXPECT_EQ(all.calls, (std::vector<std::string>{"start", "1", "2", "3", "end"}));
    // This visitor stops after two elements; the end is still announced, so a visitor can rely on
    // it for closing work.
    RecordingVisitor stopping(2);
    set.accept(stopping);
    EXPECT_EQ(stopping.calls, (std::vector<std::string>{"start", "1", "2", "end"}));
}

TEST(Set, SetsOfListsCompareTheirElementsByContent) {
    Set set = vela::data::createSet(setOf(listOf(int32Spec())));
    EXPECT_TRUE(set.add(holding(listOfIntegers({1, 2}))));
    // The list of Int16 is converted to a list of Int32 first, and its content then equals the
    // element already held.
    EXPECT_FALSE(set.add(holding(listOfIntegers({1, 2}, listOf(int16Spec())))));
    EXPECT_TRUE(set.add(holding(listOfIntegers({1}))));
    EXPECT_TRUE(set.contains(holding(listOfIntegers({1}))));
    EXPECT_EQ(set.size(), 2u);
    Sequence walk = set.elements();
    ASSERT_TRUE(walk.next());
    // {1} was added after {1, 2} but is walked first, so the order comes from the lists' content.
    EXPECT_EQ(collection_test::integersOf(Access::get<List>(walk.current())), (std::vector<int>{1}));
    EXPECT_TRUE(set.remove(holding(listOfIntegers({1, 2}))));
    EXPECT_EQ(set.size(), 1u);
}

}  // namespace
