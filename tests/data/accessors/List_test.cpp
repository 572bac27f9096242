/*
 * Checks lists through the public List handle: adding and removing elements, capacity, comparison,
 * copying from lists and sequences, visiting, and nesting. Most tests build a list from plain
 * numbers, run one operation and compare the contents read back as numbers. Failures are compared
 * as the text of the raised error, followed by a look at the contents to show that the list did
 * not change. Variables bound to elements and open walks serve as witnesses, since they show
 * whether an element is still the same one after the list has changed. A second adaptor with its
 * own store runs the defaults of the adaptor interface behind the same handle.
 */
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <fstream>
#include <limits>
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
    // The number alone would not show the conversion: 2147483647 aside, an Int32 element would
    // read back just the same, so the specification of the stored element is checked as well.
    EXPECT_STREQ(list[1].specification()->toString(), "Int16");
}

TEST(List, InsertPlacesBeforeTheIndexAndAtTheSizeAppends) {
    List list = listOfIntegers({1, 3});
    // {1, 3} becomes {1, 2, 3}. The next call inserts at 3, which is then the size and so appends
    // 4, and the last one shifts all four elements up by one.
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
    // The unsigned long long literal selects removal by index: {2, 1} loses its first element, the
    // 2. Removing a Variable that holds 0 would have found no equal element.
    list.remove(0ULL);
    EXPECT_EQ(integersOf(list), (std::vector<int>{1}));
    // A value of another type is not checked and equals no element.
    list.remove(value<double>(1.5));
    list.remove(Variable(vela::data::SpecificationForBase<vela::data::Utf8String>::get()));
    // A Variable without a specification is simply equal to nothing here, whereas append refuses
    // it with "NULL value."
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
    // Declared outside the block so that it is still there when the list has been destroyed.
    Variable first;
    {
        List list = listOfIntegers({5});
        first = list[0];
        // A thousand appends to a list of one element are meant to make the storage grow while
        // `first` stays bound.
        for (int i = 0; i < 1000; ++i) list.append(integer(i));
        EXPECT_EQ(Access::get<int>(first), 5);
        Access::set<int>(first, 6);
        EXPECT_EQ(Access::get<int>(list[0]), 6);
        // The list now starts -1, 6, 0, 1. The bound element has moved from index 0 to index 1,
        // and `first` follows the element, not the index. Removing index 1 then takes out the 6,
        // so index 1 shows the 0 that was appended first.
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
    // Index reports give the size, 3, as the upper bound even for reading and removing, where 3
    // itself is refused. An index too large for a 32-bit number is shown as 2147483647, so 2^40
    // does not appear as such. For 70000 the expected text is not spelled out but taken from
    // raising the same range error directly.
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
        // Checked after each case on the one shared list, so an operation that changed it before
        // failing would be caught in its own case.
        EXPECT_EQ(integersOf(list), (std::vector<int>{1, 2, 3}));
    }
}

TEST(List, EmptyHandlesNameTheirKind) {
    List empty;
    Variable out;
    EXPECT_EQ(raised([&] { empty.elementAt(0, out); }), "29: NULL List component.");
    EXPECT_EQ(raised([&] { empty.append(integer(1)); }), "29: NULL List component.");
    EXPECT_EQ(raised([&] { empty.capacity(); }), "29: NULL List component.");
    // size() and elements() report a Collection where the calls above report a List, so the name
    // in the message depends on the operation and not only on the type of the handle.
    EXPECT_EQ(raised([&] { empty.size(); }), "29: NULL Collection component.");
    EXPECT_EQ(raised([&] { empty.elements(); }), "29: NULL Collection component.");
}

TEST(List, ElementAtOfAnEmptyListIsOutOfRange) {
    List list = vela::data::createList(listOf(int32Spec()));
    EXPECT_EQ(raised([&] { list[0]; }), "31: Index 0 is out of the range 0 to 0.");
}

TEST(List, AFixedStorageSizeLimitsEveryWayIn) {
    // Two elements fill the limit exactly, so the next one is refused. insert gives the same
    // report as append, wording included.
    List limited = listOfIntegers({1, 2}, fixedListOf(int32Spec(), 2));
    EXPECT_EQ(limited.fixedCapacity(), 2u);
    EXPECT_EQ(raised([&] { limited.append(integer(3)); }), "30: Appending would exceed the list's capacity of 2");
    EXPECT_EQ(raised([&] { limited.insert(0, integer(3)); }), "30: Appending would exceed the list's capacity of 2");
    // The limit counts the elements present, not the insertions made: {1, 2} shrinks to {2}, and
    // there is room for the 0 in front.
    limited.remove(0ULL);
    limited.insert(0, integer(0));
    EXPECT_EQ(integersOf(limited), (std::vector<int>{0, 2}));
    // Zero stands for a list without a fixed limit. fixedSize() is a separate figure and stays 0
    // even for the limited list.
    EXPECT_EQ(listOfIntegers({}).fixedCapacity(), 0u);
    EXPECT_EQ(limited.fixedSize(), 0u);
}

TEST(List, ReserveGrowsTheCapacityAndRefusesMoreThanAListIndexes) {
    List list = listOfIntegers({1});
    list.reserve(100);
    EXPECT_GE(list.capacity(), 100u);
    EXPECT_EQ(integersOf(list), (std::vector<int>{1}));
    // Indexes reach the caller as 32-bit numbers: no list needs room for
    // more, and asking for it is refused before any memory is sought.
    const unsigned long long counts[] = {1ULL << 31, 1ULL << 40, ~0ULL};
    // The smallest count, 2^31 or 2147483648, is just one above the largest accepted value,
    // 2147483647, and ~0ULL is the largest the parameter can carry.
    for (unsigned long long count : counts) {
        SCOPED_TRACE(count);
        EXPECT_EQ(raised([&] { list.reserve(count); }),
                  raised([&] { vela::error::Error::outOfRange(count, 0ULL, 2147483647ULL, "count"); }));
        EXPECT_EQ(integersOf(list), (std::vector<int>{1}));
    }
}

// The sanitizers' allocator ends the process on an allocation it cannot
// serve instead of raising std::bad_alloc, and an address-space limit would
// starve their shadow memory; the release build shows the report.
TEST(List, AReserveTheMemoryCannotHoldIsReported) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "needs an allocator that raises std::bad_alloc";
#else
    List list = listOfIntegers({1});
    rlimit before{};
    ASSERT_EQ(getrlimit(RLIMIT_AS, &before), 0);
    // A little room above what the process holds now, far below the 8 GiB
    // that room for 2^30 elements takes.
    long pages = 0;
    // The first field of statm is the size of the process's address space in pages, the quantity
    // RLIMIT_AS limits; multiplied by the page size it gives bytes.
    std::ifstream("/proc/self/statm") >> pages;
    rlimit tight = before;
    // Only the soft limit is lowered. The hard limit stays as it was, which lets the process raise
    // the soft one again afterwards.
    tight.rlim_cur = static_cast<rlim_t>(pages) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE)) + (512ULL << 20);
    ASSERT_EQ(setrlimit(RLIMIT_AS, &tight), 0);
    // 2^30 is below the 2147483647 that reserve accepts, so the request passes the range check and
    // really reaches the allocator.
    const std::string report = raised([&] { list.reserve(1ULL << 30); });
    // Restored before anything is compared, because the expectations allocate memory too and the
    // limit holds for the whole process, later tests included.
    setrlimit(RLIMIT_AS, &before);
    EXPECT_EQ(report, raised([] {
                  vela::error::Error::overflow("Not enough memory to reserve room in the list", "1073741824 elements");
              }));
    EXPECT_EQ(integersOf(list), (std::vector<int>{1}));
#endif
}

TEST(List, TransientStorageNeedsNoSeparateCreation) {
    List list = listOfIntegers({});
    // False means that there was nothing to do, not that something failed: the list exists from
    // the start and still does after deleteCollection().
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
    // The size decides first: {1, 2, 3} comes after {9, 9} and {9} before {1, 1}, whatever the
    // elements are. Only lists of equal size are compared element by element.
    const Case cases[] = {
        {{1, 2}, {1, 3}, -1}, {{1, 3}, {1, 2}, 1}, {{1, 2, 3}, {9, 9}, 1},
        {{9}, {1, 1}, -1},    {{1, 2}, {1, 2}, 0}, {{}, {}, 0},
    };
    for (const Case& c : cases) {
        const List left = listOfIntegers(c.left);
        // The right side holds Int16 and the left Int32, so the order must come from the numbers
        // and not from their width.
        const List right = listOfIntegers(c.right, listOf(int16Spec()));
        EXPECT_EQ(left.compare(right), c.order);
        EXPECT_EQ(left.adaptor()->compare(*right.adaptor()), c.order);
        EXPECT_EQ(right.compare(left), -c.order);
    }
}

// Lists are set elements and map keys, whose containers need a strict weak
// order: a NaN element orders after every number and equals only a NaN,
// either way round.
TEST(List, ListsOfRealsOrderANotANumberAfterEveryNumber) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        std::vector<double> left, right;
        int order;
    };
    // In the last case the two NaN elements count as equal, so the comparison goes on and 1.0
    // against 2.0 gives -1. With the usual floating-point comparison, NaN would be neither less
    // than nor equal to anything, itself included.
    const Case cases[] = {
        {{nan}, {1.0}, 1}, {{nan}, {nan}, 0}, {{1.0, nan}, {1.0, 2.0}, 1}, {{-1e308}, {nan}, -1}, {{nan, 1.0}, {nan, 2.0}, -1},
    };
    for (const Case& c : cases) {
        const List left = listOfReals(c.left);
        const List right = listOfReals(c.right);
        EXPECT_EQ(left.compare(right), c.order);
        EXPECT_EQ(right.compare(left), -c.order);
    }
}

TEST(List, RemovingANotANumberRemovesOnlyANotANumber) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    List reals = listOfReals({1.0, nan, 2.0});
    reals.remove(notANumber());
    EXPECT_EQ(numbersOf(reals), (std::vector<std::string>{"1", "2"}));
    // No NaN is left, so this removes nothing and raises nothing; in particular it must not take a
    // number for a match.
    reals.remove(notANumber());
    EXPECT_EQ(numbersOf(reals), (std::vector<std::string>{"1", "2"}));
    reals.remove(real(2.0));
    EXPECT_EQ(numbersOf(reals), (std::vector<std::string>{"1"}));

    // The elements are floats while the value to remove is a double NaN, so the match has to hold
    // across the two widths.
    List floats = listOfReals({1.0, nan}, listOf(floatSpec()));
    floats.remove(notANumber());
    EXPECT_EQ(numbersOf(floats), (std::vector<std::string>{"1"}));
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

// A copy is built aside and swapped in: one that fails half way leaves the
// target with its old elements, still the same elements (a Variable bound
// to one writes through to the list), and open walks go on undisturbed.
TEST(List, ASetEqualToThatFailsLeavesTheListAsItWas) {
    struct Case {
        const char* what;
        SpecPtr target;
        std::string report;
    };
    const Case cases[] = {
        {"number that does not fit", listOf(int16Spec()), noFitInInt16()},
        {"more than the fixed capacity", fixedListOf(int32Spec(), 1), "30: Appending would exceed the list's capacity of 1"},
        {"number that does not fit a fixed list", fixedListOf(int16Spec(), 2), noFitInInt16()},
    };
    // The 1 is accepted by the targets and the second element is what fails: 70000 is too large
    // for Int16, or is one element too many for a capacity of 1. The fixed Int16 list has room for
    // both, so there the value is the cause and not the capacity.
    const List source = listOfIntegers({1, 70000});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        List target = listOfIntegers({5}, c.target);
        Variable first = target[0];
        Sequence walk = target.elements();
        ASSERT_TRUE(walk.next());
        EXPECT_EQ(raised([&] { target.setEqualTo(source); }), c.report);
        EXPECT_EQ(integersOf(target), (std::vector<int>{5}));
        // Equal contents could also come from a list rebuilt with the old values. Writing 6
        // through a Variable bound before the failure, and seeing it in the list and in the open
        // walk, proves that the element itself was kept.
        Access::set<int>(first, 6);
        EXPECT_EQ(integersOf(target), (std::vector<int>{6}));
        EXPECT_EQ(Access::get<int>(walk.current()), 6);
    }
    // With as many elements as the source, a copy that wrote in place would have turned 9 into 1
    // before failing on 70000, leaving {1, 8}.
    List twoElements = listOfIntegers({9, 8}, listOf(int16Spec()));
    EXPECT_EQ(raised([&] { twoElements.setEqualTo(source); }), noFitInInt16());
    EXPECT_EQ(integersOf(twoElements), (std::vector<int>{9, 8}));
}

// A list of a store of its own that keeps the List interface's defaults of
// setEqualTo and remove(value): its elements are Variables of its element
// type, copies of what went in.
class PlainList : public vela::data_adaptor::List {
public:
    // The base class is handed a plain pointer; spec_ holds a counted reference, so the
    // specification lives at least as long as this list.
    explicit PlainList(const SpecPtr& spec) : List(spec.get(), nullptr), spec_(spec) {}

    bool createCollection() override { return false; }
    bool deleteCollection() override { return false; }
    bool exists() const override { return true; }
    bool empty() const override { return elements_.empty(); }
    unsigned long long size() const override { return elements_.size(); }
    void clear() override { elements_.clear(); }
    void elementAt(unsigned long long index, Variable& out) const override { out = elements_.at(index); }
    unsigned long long capacity() const override { return elements_.capacity(); }
    unsigned long long fixedCapacity() const override { return 0; }
    unsigned long long fixedSize() const override { return 0; }
    void reserve(unsigned long long count) override { elements_.reserve(count); }
    void insert(unsigned long long index, const Variable& value) override {
        elements_.insert(elements_.begin() + static_cast<long>(index), converted(value));
    }
    // Declaring this overload hides the inherited remove(value) from name lookup. The
    // using-declaration that follows makes that default callable again, next to this one.
    void remove(unsigned long long index) override { elements_.erase(elements_.begin() + static_cast<long>(index)); }
    using List::remove;
    void append(const Variable& value) override { elements_.push_back(converted(value)); }

private:
    // Assigning to a Variable of the element type converts the value or raises, as 70000 does for
    // Int16. In append this happens before push_back is entered, so a refused value leaves
    // elements_ untouched. The clone is what gets stored.
    Variable converted(const Variable& value) const {
        Variable slot(elementSpecification());
        slot = value;
        return slot.clone();
    }

    SpecPtr spec_;
    std::vector<Variable> elements_;
};

TEST(List, TheDefaultsOfTheInterfaceKeepTheCollectionOrderAndRestoreAFailedCopy) {
    List plain(new PlainList(listOf(int16Spec())));
    plain.append(integer(9));
    plain.append(integer(8));
    // 1 fits and 70000 does not, so the default copy fails after its first element and has to
    // bring back {9, 8}, in that order.
    EXPECT_EQ(raised([&] { plain.setEqualTo(listOfIntegers({1, 70000})); }), noFitInInt16());
    EXPECT_EQ(integersOf(plain), (std::vector<int>{9, 8}));
    plain.setEqualTo(listOfIntegers({1, 2}));
    EXPECT_EQ(integersOf(plain), (std::vector<int>{1, 2}));

    List reals(new PlainList(listOf(doubleSpec())));
    for (double v : {1.0, std::numeric_limits<double>::quiet_NaN(), 2.0}) reals.append(real(v));
    // PlainList does no comparing of its own, so it is the inherited remove(value) that must find
    // the NaN, which the == of doubles never would.
    reals.remove(notANumber());
    EXPECT_EQ(numbersOf(reals), (std::vector<std::string>{"1", "2"}));
}

TEST(List, SetEqualToItselfLeavesTheListUnchanged) {
    List list = listOfIntegers({1, 2});
    // Emptying the target before reading the source would lose everything here, as both are the
    // same list.
    list.setEqualTo(list);
    EXPECT_EQ(integersOf(list), (std::vector<int>{1, 2}));
    // The same through Variables: first the assignment of a second Variable that designates this
    // very list, then of a Variable to itself.
    Variable bound = holding(list);
    bound = holding(list);
    bound = bound;
    EXPECT_EQ(integersOf(list), (std::vector<int>{1, 2}));
}

TEST(List, SetEqualToASequenceTakesItsRemainingElements) {
    List source = listOfIntegers({1, 2, 3});
    Sequence walk = source.elements();
    // Moves past the 1, so only 2 and 3 are left to take. The copy uses up the caller's own walk,
    // which is why next() answers false afterwards.
    walk.next();
    List target = listOfIntegers({7});
    target.setEqualTo(walk);
    EXPECT_EQ(integersOf(target), (std::vector<int>{2, 3}));
    EXPECT_FALSE(walk.next());  // consumed

    // A sequence over the very list it fills.
    List self = listOfIntegers({4, 5, 6});
    // After one step 5 and 6 remain. They must be read before the old contents go, since the walk
    // reads the list that is being filled and would find nothing in an emptied one.
    Sequence own = self.elements();
    own.next();
    self.setEqualTo(own);
    EXPECT_EQ(integersOf(self), (std::vector<int>{5, 6}));

    // Through Variable assignment, as a List attribute would take it.
    Variable bound = holding(target);
    // The assignment fills the list that `bound` designates instead of binding the Variable to the
    // sequence, so the change shows in `target`. This walk is a new one and delivers all three
    // elements.
    bound = holding(source.elements());
    EXPECT_EQ(integersOf(target), (std::vector<int>{1, 2, 3}));
}

TEST(List, SetEqualToRefusesWhatIsNotACompatibleListOrSequence) {
    List target = listOfIntegers({7});
    List reals = vela::data::createList(listOf(doubleSpec()));
    const vela::data::Set set = setOfIntegers({1});
    // Between integer widths a copy converts, as from Int32 to Int16, but a list of reals is
    // refused for its element type, before any value is looked at. For a sequence the report says
    // only "Sequence", without the element type.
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
    // A visitor that answers false for an element ends the walk early but still gets its "end".
    // One that answers false at the start, as below, gets neither elements nor an "end".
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
    // The append copies the inner list, so the 3 added to `inner` afterwards does not show in
    // `outer`.
    outer.append(holding(inner));
    inner.append(integer(3));
    // Reading goes the other way: this handle designates the list stored in `outer`, not a copy,
    // so the 4 appended through it is there when the element is read again.
    List stored = Access::get<List>(outer[0]);
    EXPECT_EQ(integersOf(stored), (std::vector<int>{1, 2}));
    stored.append(integer(4));
    EXPECT_EQ(integersOf(Access::get<List>(outer[0])), (std::vector<int>{1, 2, 4}));
    EXPECT_EQ(raised([&] { outer.append(integer(1)); }), "27: Provided value is a Int32, but must be a List<Int32>.");
    // The argument is a newly built list, so the stored one is found by comparing contents and not
    // by identity.
    outer.remove(holding(listOfIntegers({1, 2, 4})));
    EXPECT_TRUE(outer.empty());
}

}  // namespace
