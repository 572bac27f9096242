#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/accessors/CollectionTestSupport.h"
#include "vela/data/accessors/List.h"
#include "vela/data/accessors/Sequence.h"
#include "vela/data_adaptor/List.h"
#include "vela/data_store/CollectionFactory.h"

using namespace collection_test;
using vela::data::List;
using vela::data::Sequence;

namespace {

TEST(List, AppendedValuesAreConvertedIntoTheElementType) {
    List list = vela::data::createList(listOf(int16Spec()));
    list.append(integer(1));
    list.append(value<long long>(-2));
    list.append(value<unsigned char>(3));
    EXPECT_EQ(list.size(), 3u);
    EXPECT_FALSE(list.empty());
    EXPECT_EQ(integersOf(list), (std::vector<int>{1, -2, 3}));
    EXPECT_STREQ(list[1].specification()->toString(), "Int16");
}

TEST(List, InsertPlacesBeforeTheIndexAndAtTheSizeAppends) {
    List list = listOfIntegers({1, 3});
    list.insert(1, integer(2));
    list.insert(3, integer(4));
    list.insert(0, integer(0));
    EXPECT_EQ(integersOf(list), (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST(List, RemovingByIndexAndByValue) {
    List list = listOfIntegers({1, 2, 1, 3});
    list.remove(integer(1));  // only the first equal element
    EXPECT_EQ(integersOf(list), (std::vector<int>{2, 1, 3}));
    list.remove(value<long long>(3));  // equal by value across widths
    EXPECT_EQ(integersOf(list), (std::vector<int>{2, 1}));
    list.remove(0ULL);
    EXPECT_EQ(integersOf(list), (std::vector<int>{1}));
    // A value of another type is not checked and equals no element.
    list.remove(value<double>(1.5));
    list.remove(Variable(vela::data::SpecificationForBase<vela::data::Utf8String>::get()));
    list.remove(Variable());
    EXPECT_EQ(integersOf(list), (std::vector<int>{1}));
}

TEST(List, ElementVariablesWriteThroughToTheList) {
    List list = listOfIntegers({1, 2});
    Variable first = list[0];
    Access::set<int>(first, 7);
    EXPECT_EQ(integersOf(list), (std::vector<int>{7, 2}));
    Variable second;
    list.elementAt(1, second);
    second = integer(9);  // a bound Variable converts and stores
    EXPECT_EQ(integersOf(list), (std::vector<int>{7, 9}));
}

// A Variable bound to an element stays valid whatever the list does next:
// it follows its element while the list grows, and keeps the value once the
// element has left the list or the list is gone.
TEST(List, ElementVariablesOutliveGrowthRemovalAndTheList) {
    Variable first;
    {
        List list = listOfIntegers({5});
        first = list[0];
        for (int i = 0; i < 1000; ++i) list.append(integer(i));
        EXPECT_EQ(Access::get<int>(first), 5);
        Access::set<int>(first, 6);
        EXPECT_EQ(Access::get<int>(list[0]), 6);
        list.insert(0, integer(-1));
        EXPECT_EQ(Access::get<int>(first), 6);
        EXPECT_EQ(Access::get<int>(list[1]), 6);
        list.remove(1ULL);
        EXPECT_EQ(Access::get<int>(list[1]), 0);
        Access::set<int>(first, 8);  // detached: the list does not change
        EXPECT_EQ(Access::get<int>(list[1]), 0);
    }
    EXPECT_EQ(Access::get<int>(first), 8);
}

TEST(List, RefusedValuesAndIndexesAreReportedAndChangeNothing) {
    List list = listOfIntegers({1, 2, 3}, listOf(int16Spec()));
    struct Case {
        const char* what;
        std::function<void()> operation;
        std::string report;
    };
    const Case cases[] = {
        {"element past the end", [&] { list[3]; }, "31: Index 3 is out of the range 0 to 3."},
        {"insert above the size", [&] { list.insert(4, integer(0)); }, "31: Index 4 is out of the range 0 to 3."},
        {"remove past the end", [&] { list.remove(3ULL); }, "31: Index 3 is out of the range 0 to 3."},
        {"huge index", [&] { list[1ULL << 40]; }, "31: Index 2147483647 is out of the range 0 to 3."},
        {"value without specification", [&] { list.append(Variable()); }, "28: NULL value."},
        {"real into integers", [&] { list.append(value<double>(1.0)); },
         "27: Provided value is a Float64, but must be a Int16."},
        {"string into integers", [&] { list.insert(0, Variable(vela::data::SpecificationForBase<vela::data::Utf8String>::get())); },
         "27: Provided value is a Variable Utf8String, but must be a Int16."},
        {"number that does not fit", [&] { list.append(integer(70000)); }, raised([] {
             vela::error::Error::outOfRange(70000LL, -32768LL, 32767LL, "value");
         })},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(raised(c.operation), c.report);
        EXPECT_EQ(integersOf(list), (std::vector<int>{1, 2, 3}));
    }
}

TEST(List, EmptyHandlesNameTheirKind) {
    List empty;
    Variable out;
    EXPECT_EQ(raised([&] { empty.elementAt(0, out); }), "29: NULL List component.");
    EXPECT_EQ(raised([&] { empty.append(integer(1)); }), "29: NULL List component.");
    EXPECT_EQ(raised([&] { empty.capacity(); }), "29: NULL List component.");
    EXPECT_EQ(raised([&] { empty.size(); }), "29: NULL Collection component.");
    EXPECT_EQ(raised([&] { empty.elements(); }), "29: NULL Collection component.");
}

TEST(List, ElementAtOfAnEmptyListIsOutOfRange) {
    List list = vela::data::createList(listOf(int32Spec()));
    EXPECT_EQ(raised([&] { list[0]; }), "31: Index 0 is out of the range 0 to 0.");
}

TEST(List, AFixedStorageSizeLimitsEveryWayIn) {
    List limited = listOfIntegers({1, 2}, fixedListOf(int32Spec(), 2));
    EXPECT_EQ(limited.fixedCapacity(), 2u);
    EXPECT_EQ(raised([&] { limited.append(integer(3)); }), "30: Appending would exceed the list's capacity of 2");
    EXPECT_EQ(raised([&] { limited.insert(0, integer(3)); }), "30: Appending would exceed the list's capacity of 2");
    limited.remove(0ULL);
    limited.insert(0, integer(0));
    EXPECT_EQ(integersOf(limited), (std::vector<int>{0, 2}));
    EXPECT_EQ(listOfIntegers({}).fixedCapacity(), 0u);
    EXPECT_EQ(limited.fixedSize(), 0u);
}

TEST(List, ReserveGrowsTheCapacityAndRefusesTheImpossible) {
    List list = listOfIntegers({1});
    list.reserve(100);
    EXPECT_GE(list.capacity(), 100u);
    EXPECT_EQ(integersOf(list), (std::vector<int>{1}));
    EXPECT_NE(raised([&] { list.reserve(~0ULL); }), "no error");
}

TEST(List, TransientStorageNeedsNoSeparateCreation) {
    List list = listOfIntegers({});
    EXPECT_FALSE(list.createCollection());
    EXPECT_FALSE(list.deleteCollection());
    EXPECT_TRUE(list.exists());
    EXPECT_TRUE(list.empty());
    EXPECT_STREQ(list.adaptor()->className(), "vela::data_adaptor::List");
}

TEST(List, ClearEmptiesTheList) {
    List list = listOfIntegers({1, 2});
    list.clear();
    EXPECT_TRUE(list.empty());
    list.append(integer(3));
    EXPECT_EQ(integersOf(list), (std::vector<int>{3}));
}

TEST(List, ListsCompareBySizeThenElementByElement) {
    struct Case {
        std::vector<int> left, right;
        int order;
    };
    const Case cases[] = {
        {{1, 2}, {1, 3}, -1}, {{1, 3}, {1, 2}, 1}, {{1, 2, 3}, {9, 9}, 1},
        {{9}, {1, 1}, -1},    {{1, 2}, {1, 2}, 0}, {{}, {}, 0},
    };
    for (const Case& c : cases) {
        const List left = listOfIntegers(c.left);
        const List right = listOfIntegers(c.right, listOf(int16Spec()));
        EXPECT_EQ(left.compare(right), c.order);
        EXPECT_EQ(left.adaptor()->compare(*right.adaptor()), c.order);
    }
}

TEST(List, SetEqualToCopiesAndConverts) {
    List target = listOfIntegers({9}, listOf(int16Spec()));
    const List source = listOfIntegers({1, 2, 3});
    target.setEqualTo(source);
    EXPECT_EQ(integersOf(target), (std::vector<int>{1, 2, 3}));
    EXPECT_STREQ(target[0].specification()->toString(), "Int16");
    Variable first = target[0];
    Access::set<int>(first, 5);  // a copy: the source keeps its values
    EXPECT_EQ(integersOf(source), (std::vector<int>{1, 2, 3}));
}

TEST(List, SetEqualToItselfLeavesTheListUnchanged) {
    List list = listOfIntegers({1, 2});
    list.setEqualTo(list);
    EXPECT_EQ(integersOf(list), (std::vector<int>{1, 2}));
    Variable bound = holding(list);
    bound = holding(list);
    bound = bound;
    EXPECT_EQ(integersOf(list), (std::vector<int>{1, 2}));
}

TEST(List, SetEqualToASequenceTakesItsRemainingElements) {
    List source = listOfIntegers({1, 2, 3});
    Sequence walk = source.elements();
    walk.next();
    List target = listOfIntegers({7});
    target.setEqualTo(walk);
    EXPECT_EQ(integersOf(target), (std::vector<int>{2, 3}));
    EXPECT_FALSE(walk.next());  // consumed

    // A sequence over the very list it fills.
    List self = listOfIntegers({4, 5, 6});
    Sequence own = self.elements();
    own.next();
    self.setEqualTo(own);
    EXPECT_EQ(integersOf(self), (std::vector<int>{5, 6}));

    // Through Variable assignment, as a List attribute would take it.
    Variable bound = holding(target);
    bound = holding(source.elements());
    EXPECT_EQ(integersOf(target), (std::vector<int>{1, 2, 3}));
}

TEST(List, SetEqualToRefusesWhatIsNotACompatibleListOrSequence) {
    List target = listOfIntegers({7});
    List reals = vela::data::createList(listOf(doubleSpec()));
    const vela::data::Set set = setOfIntegers({1});
    EXPECT_EQ(raised([&] { target.setEqualTo(reals); }),
              "27: Provided value is a List<Float64>, but must be a List<Int32>.");
    EXPECT_EQ(raised([&] { target.setEqualTo(set); }), "27: Provided value is a Set<Int32>, but must be a List<Int32>.");
    EXPECT_EQ(raised([&] { target.setEqualTo(reals.elements()); }),
              "27: Provided value is a Sequence, but must be a List<Int32>.");
    EXPECT_EQ(integersOf(target), (std::vector<int>{7}));
}

TEST(List, AcceptVisitsEveryElementInOrderThenTheEnd) {
    List list = listOfIntegers({3, 1, 2});
    RecordingVisitor all;
    list.accept(all);
    EXPECT_EQ(all.calls, (std::vector<std::string>{"start", "3", "1", "2", "end"}));
    RecordingVisitor stopping(1);
    list.accept(stopping);
    EXPECT_EQ(stopping.calls, (std::vector<std::string>{"start", "3", "end"}));
    RecordingVisitor skipping(-1, false);
    list.accept(skipping);
    EXPECT_EQ(skipping.calls, (std::vector<std::string>{"start"}));
}

// Elements of a non-Basic type are deep copies held by the list.
TEST(List, ListsOfListsHoldCopiesAndHandOutTheStoredOnes) {
    List outer = vela::data::createList(listOf(listOf(int32Spec())));
    List inner = listOfIntegers({1, 2});
    outer.append(holding(inner));
    inner.append(integer(3));
    List stored = Access::get<List>(outer[0]);
    EXPECT_EQ(integersOf(stored), (std::vector<int>{1, 2}));
    stored.append(integer(4));
    EXPECT_EQ(integersOf(Access::get<List>(outer[0])), (std::vector<int>{1, 2, 4}));
    EXPECT_EQ(raised([&] { outer.append(integer(1)); }), "27: Provided value is a Int32, but must be a List<Int32>.");
    outer.remove(holding(listOfIntegers({1, 2, 4})));
    EXPECT_TRUE(outer.empty());
}

}  // namespace
