// Variables bound to Basic list elements and map values whose first binding
// is made through a const handle, and what the collection does to its
// storage afterwards: the Variable keeps a value of its own once the element
// has left (cleared, copied over, replaced, the collection gone), two
// bindings of one element share it, and copies of a collection share none.
#include <gtest/gtest.h>

#include <vector>

#include "data/accessors/CollectionTestSupport.h"
#include "vela/data/accessors/List.h"
#include "vela/data/accessors/Map.h"
#include "vela/data_store/CollectionFactory.h"

using namespace collection_test;
using vela::data::List;
using vela::data::Map;

namespace {

Variable boundThroughConst(const List& list, unsigned long long index) {
    Variable out;
    list.elementAt(index, out);
    return out;
}

TEST(ElementBindings, AListElementBoundThroughAConstHandleOutlivesEveryChangeOfTheList) {
    struct Case {
        const char* change;
        void (*apply)(List&);
        // The list afterwards, once the element was written through its
        // Variables: only a list that still has the element shows it.
        std::vector<int> after;
    };
    std::vector<int> grown;
    for (int i = 499; i >= 0; --i) grown.push_back(i);
    grown.push_back(11);
    grown.push_back(6);
    const Case cases[] = {
        {"clear", [](List& list) { list.clear(); }, {}},
        {"copied over", [](List& list) { list.setEqualTo(listOfIntegers({40, 41})); }, {40, 41}},
        {"removed", [](List& list) { list.remove(0ULL); }, {6}},
        {"removed by value", [](List& list) { list.remove(integer(9)); }, {6}},
        {"grown", [](List& list) {
             for (int i = 0; i < 500; ++i) list.insert(0, integer(i));
         },
         grown},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        Variable bound;
        Variable again;
        {
            List list = listOfIntegers({5, 6});
            bound = boundThroughConst(list, 0);
            again = boundThroughConst(list, 0);
            Access::set<int>(again, 9);  // one element, one value
            EXPECT_EQ(Access::get<int>(bound), 9);
            c.apply(list);
            Access::set<int>(bound, 11);
            EXPECT_EQ(Access::get<int>(again), 11);
            EXPECT_EQ(integersOf(list), c.after);
        }
        // The list is gone; the element's value is still there.
        EXPECT_EQ(Access::get<int>(bound), 11);
        Access::set<int>(again, 12);
        EXPECT_EQ(Access::get<int>(bound), 12);
    }
}

TEST(ElementBindings, ACopyOfAListWithBoundElementsSharesNoneOfThem) {
    List original = listOfIntegers({1, 2, 3});
    Variable first = boundThroughConst(original, 0);
    List copy = vela::data::createList(listOf(int32Spec()));
    copy.setEqualTo(original);
    Access::set<int>(first, 100);
    EXPECT_EQ(integersOf(original), (std::vector<int>{100, 2, 3}));
    EXPECT_EQ(integersOf(copy), (std::vector<int>{1, 2, 3}));
    Variable copied = boundThroughConst(copy, 0);
    Access::set<int>(copied, -1);
    EXPECT_EQ(Access::get<int>(first), 100);
    // An element appended from a bound element is a value of its own.
    original.append(first);
    Access::set<int>(first, 7);
    EXPECT_EQ(integersOf(original), (std::vector<int>{7, 2, 3, 100}));
}

TEST(ElementBindings, AMapValueBoundThroughAConstHandleKeepsItsValueWhenItLeaves) {
    Variable bound;
    {
        Map map = vela::data::createMap(mapOf(int32Spec(), doubleSpec()));
        map.put(integer(1), real(1.5));
        map.put(integer(2), real(2.5));
        const Map& readOnly = map;
        readOnly.getValue(integer(1), bound);
        Access::set<double>(bound, 3.5);
        EXPECT_EQ(Access::get<double>(map.at(integer(1))), 3.5);
        map.put(integer(1), real(4.5));  // stored into the value that is there
        EXPECT_EQ(Access::get<double>(bound), 4.5);
        Variable second;
        readOnly.getValue(integer(2), second);
        map.remove(integer(2));
        Access::set<double>(second, 8.0);
        EXPECT_FALSE(map.containsKey(integer(2)));
        EXPECT_EQ(Access::get<double>(second), 8.0);
    }
    EXPECT_EQ(Access::get<double>(bound), 4.5);
    Access::set<double>(bound, 5.5);
    EXPECT_EQ(Access::get<double>(bound), 5.5);
}

}  // namespace
