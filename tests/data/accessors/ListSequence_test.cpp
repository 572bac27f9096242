/*
 * Walks lists through the Sequence that elements() hands out and checks it as a cursor that starts
 * before the first element. next() moves and says whether there is an element, current() reads
 * without moving, and reset() goes back to the start. The walk reads the live list, so the tests
 * change the list between two steps and look at what the same walk shows next. A small adaptor
 * with fixed contents, placed behind the same List handle, shows that the walk also works over
 * another kind of store.
 */
#include <gtest/gtest.h>

#include <vector>

#include "data/accessors/CollectionTestSupport.h"
#include "vela/data/DataSpecificationFacets.h"
#include "vela/data/accessors/List.h"
#include "vela/data/accessors/Sequence.h"
#include "vela/data_adaptor/List.h"
#include "vela/data_adaptor/ListSequence.h"

using namespace collection_test;
using vela::data::List;
using vela::data::Sequence;

namespace {

int currentInteger(const Sequence& sequence) { return Access::get<int>(sequence.current()); }

TEST(ListSequence, AnEmptyListYieldsNothing) {
    Sequence walk = listOfIntegers({}).elements();
    EXPECT_TRUE(walk.current().isNull());
    EXPECT_FALSE(walk.next());
    EXPECT_TRUE(walk.current().isNull());
}

TEST(ListSequence, FollowsTheCursorProtocol) {
    // The List handle is a temporary that is gone after this statement, yet the walk below still
    // reads 10, 20 and 30: the sequence has to keep the list alive by itself.
    Sequence walk = listOfIntegers({10, 20, 30}).elements();
    EXPECT_TRUE(walk.current().isNull());  // before the first next()
    ASSERT_TRUE(walk.next());
    EXPECT_EQ(currentInteger(walk), 10);
    EXPECT_EQ(currentInteger(walk), 10);  // current() does not move
    ASSERT_TRUE(walk.next());
    EXPECT_EQ(currentInteger(walk), 20);
    ASSERT_TRUE(walk.next());
    EXPECT_EQ(currentInteger(walk), 30);
    EXPECT_FALSE(walk.next());
    EXPECT_TRUE(walk.current().isNull());
    walk.reset();
    ASSERT_TRUE(walk.next());
    EXPECT_EQ(currentInteger(walk), 10);
    walk.close();
    EXPECT_TRUE(walk.current().isNull());
}

TEST(ListSequence, AListThatGrowsIsWalkedToItsNewEnd) {
    List list = listOfIntegers({1, 2, 3});
    Sequence walk = list.elements();
    // integersOf takes its Sequence by value, but the copied handle moves the same cursor, so
    // `walk` is at the end afterwards. That end is not final: once 4 is appended, the next() that
    // would have answered false finds it.
    EXPECT_EQ(integersOf(walk), (std::vector<int>{1, 2, 3}));
    list.append(integer(4));
    ASSERT_TRUE(walk.next());
    EXPECT_EQ(currentInteger(walk), 4);
}

TEST(ListSequence, AListThatShrinksEndsTheWalkEarly) {
    List list = listOfIntegers({1, 2, 3});
    Sequence walk = list.elements();
    walk.next();
    walk.next();
    // The walk stands on the element 2, at index 1. Removing index 2 and then index 1 leaves {1},
    // so the position now lies past the end and current() turns null without a further next().
    list.remove(2ULL);
    list.remove(1ULL);
    EXPECT_TRUE(walk.current().isNull());
    EXPECT_FALSE(walk.next());
}

TEST(ListSequence, ElementsAreBoundToTheList) {
    List list = listOfIntegers({1});
    Sequence walk = list.elements();
    walk.next();
    Variable element = walk.current();
    Access::set<int>(element, 5);
    EXPECT_EQ(integersOf(list), (std::vector<int>{5}));
}

TEST(ListSequence, IsASequenceOfTheListsElementType) {
    const SpecPtr spec = listOf(int16Spec());
    Sequence walk = vela::data::createList(spec).elements();
    const vela::data::DataSpecification* own = walk.specification();
    EXPECT_EQ(own->logicalType(), vela::data::LogicalType::Sequence);
    const auto* facet = dynamic_cast<const vela::data::SequenceableFacet*>(own->facet());
    ASSERT_NE(facet, nullptr);
    EXPECT_EQ(facet->elementSpecification(), int16Spec().get());
    // The class name reported is that of the general Sequence, not of the list's own kind of
    // sequence.
    EXPECT_STREQ(walk.adaptor()->className(), "vela::data_adaptor::Sequence");
}

TEST(ListSequence, EqualsOnlyItselfAndCopiesNothing) {
    List list = listOfIntegers({1, 2});
    Sequence first = list.elements();
    Sequence second = list.elements();
    EXPECT_EQ(first.adaptor()->compare(*first.adaptor()), 0);
    // Two walks of one list are different sequences even at the same position, and the answer for
    // unequal ones is -1.
    EXPECT_EQ(first.adaptor()->compare(*second.adaptor()), -1);
    first.next();
    // `first` has already passed 1. Had its position been taken over, `second` would yield only
    // {2}; it still yields both elements, so the assignment leaves it alone.
    second.setEqualTo(first);
    EXPECT_EQ(integersOf(second), (std::vector<int>{1, 2}));
}

TEST(ListSequence, AnEmptyHandleAnswersFalseAndNamesItselfElsewhere) {
    Sequence empty;
    EXPECT_FALSE(empty.next());
    EXPECT_EQ(raised([&] { empty.current(); }), "29: NULL Sequence component.");
    // Here the sequence exists and the list under it is missing, so the report names the List
    // instead of the Sequence.
    EXPECT_EQ(raised([&] { vela::data_adaptor::ListSequence(nullptr).next(); }), "29: NULL List component.");
}

// A list of a store that reports no changes through openForSequencing (the
// default of every adaptor) is still walked.
class FixedList : public vela::data_adaptor::List {
public:
    explicit FixedList(std::vector<int> values) : List(nullptr, nullptr), values_(std::move(values)) {}
    bool createCollection() override { return false; }
    bool deleteCollection() override { return false; }
    bool exists() const override { return true; }
    bool empty() const override { return values_.empty(); }
    unsigned long long size() const override { return values_.size(); }
    void clear() override {}
    // Hands out a free Variable with a copy of the number, so writing to it does not reach
    // values_.
    void elementAt(unsigned long long index, Variable& out) const override { out = integer(values_.at(index)); }
    unsigned long long capacity() const override { return values_.size(); }
    unsigned long long fixedCapacity() const override { return 0; }
    unsigned long long fixedSize() const override { return 0; }
    void reserve(unsigned long long) override {}
    void insert(unsigned long long, const Variable&) override {}
    void remove(unsigned long long) override {}
    void append(const Variable&) override {}

private:
    std::vector<int> values_;
};

TEST(ListSequence, WalksAListWithoutChangeDetection) {
    List list(new FixedList({4, 5}));
    EXPECT_EQ(integersOf(list.elements()), (std::vector<int>{4, 5}));
}

}  // namespace
