/*
 * Drives the transient store's lists, sets and maps from outside: creation from a specification,
 * adding and removing values, walking, change counting, refusal of unsuitable types, use as an
 * object's attribute, and cloning. Most tests make a collection through the factory functions, act
 * on it through its accessor, and read it back as plain integers or as the text of the error
 * raised. The sequence tests depend on order: a walk has no current element until its first
 * next(), and it follows or ends on a change depending on whether it had started. The change-count
 * tests carry a version number from call to call, so their statements can't be reordered freely.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "data/accessors/CollectionTestSupport.h"
#include "vela/data/accessors/List.h"
#include "vela/data/accessors/Object.h"
#include "vela/data/accessors/Map.h"
#include "vela/data/accessors/Sequence.h"
#include "vela/data/accessors/Set.h"
#include "vela/data_adaptor/List.h"
#include "vela/data_adaptor/Map.h"
#include "vela/data_adaptor/Set.h"
#include "vela/data_store/CollectionFactory.h"
#include "vela/data_store/DataStoreAdaptor.h"
#include "vela/data_store/Factory.h"
#include "vela/data_store/transient/TransientDataStore.h"
#include "vela/schema_provider/ClassBuilder.h"
#include "vela/schema_provider/SchemaProvider.h"

using namespace collection_test;
using vela::data::List;
using vela::data::Map;
using vela::data::Sequence;
using vela::data::Set;
using vela::data::SpecificationForBase;
using vela::data::SpecificationForLogicalType;

namespace {

// Gives the tests the one shared store instance, for calling createAdaptor() directly instead of
// going through the factory functions.
const vela::data_store::transient::TransientDataStore& store() {
    return vela::data_store::transient::TransientDataStore::instance();
}

TEST(TransientCollections, FactoryFunctionsRequireExactlyTheirLogicalType) {
    struct Case {
        std::function<void()> make;
        std::string report;
    };
    // Each lambda drops what it makes, since only the report matters. The texts are compared
    // whole, number and wording included, so rewording a message in the library breaks this table.
    // A null specification has its own report, 42, apart from the 22 of a wrong logical type.
    const Case cases[] = {
        {[] { vela::data::createList(setOf(int32Spec())); }, "22: Provided specification is for a Set, but must be a for a List."},
        {[] { vela::data::createSet(listOf(int32Spec())); }, "22: Provided specification is for a List, but must be a for a Set."},
        {[] { vela::data::createMap(int32Spec()); }, "22: Provided specification is for a Integer, but must be a for a Map."},
        {[] { vela::data::createList(SpecPtr()); }, "42: NULL data specification."},
        {[] { vela::data::createSet(SpecPtr()); }, "42: NULL data specification."},
        {[] { vela::data::createMap(SpecPtr()); }, "42: NULL data specification."},
    };
    for (const Case& c : cases) EXPECT_EQ(raised(c.make), c.report);
}

TEST(TransientCollections, TheStoreMakesEmptyCollectionsOfEveryPairing) {
    // A list type serves here as the element, key or value, so that the table pairs plain integers
    // with nested collections in each position.
    const SpecPtr list = listOf(listOf(int32Spec()));
    const SpecPtr specs[] = {
        listOf(int32Spec()), list, setOf(int32Spec()), setOf(list),
        mapOf(int32Spec(), int32Spec()), mapOf(int32Spec(), list), mapOf(list, int32Spec()), mapOf(list, list),
    };
    for (const SpecPtr& spec : specs) {
        SCOPED_TRACE(spec->toString());
        // The downcast holds because the table contains only list, set and map specifications;
        // adding a plain value type here would make it invalid.
        vela::data::Collection made(static_cast<vela::data_adaptor::Collection*>(store().createAdaptor(spec.get())));
        ASSERT_TRUE(made);
        EXPECT_TRUE(made.empty());
        // Compares pointers, not contents: the collection must report the very specification
        // object it was made from, not an equal copy.
        EXPECT_EQ(made.specification(), spec.get());
        EXPECT_EQ(made.adaptor()->dataStoreAdaptor(), vela::data_store::DataStoreAdaptor::transientDataStore());
        EXPECT_FALSE(made.elements().next());
    }
}

// Each pairing of a map stores and finds its entries.
TEST(TransientCollections, MapsOfEveryPairingStoreAndFindTheirEntries) {
    const SpecPtr list = listOf(int32Spec());
    const Variable number = integer(4);
    const Variable numbers = holding(listOfIntegers({4}));
    // k and v are references, so number and numbers must be declared before the table and outlive
    // it. The keys and values have to match the two specifications of their row.
    struct Case {
        SpecPtr key, value;
        const Variable& k;
        const Variable& v;
    };
    const Case cases[] = {{int32Spec(), int32Spec(), number, number},
                          {int32Spec(), list, number, numbers},
                          {list, int32Spec(), numbers, number},
                          {list, list, numbers, numbers}};
    for (const Case& c : cases) {
        Map map = vela::data::createMap(mapOf(c.key, c.value));
        EXPECT_TRUE(map.add(c.k, c.v));
        // Adding the same key again answers false, and the single remove() below is then enough to
        // empty the map.
        EXPECT_FALSE(map.add(c.k, c.v));
        EXPECT_TRUE(map.containsKey(c.k));
        EXPECT_EQ(map.getValue(c.k).compare(c.v), 0);
        // The map holds an entry at this point, yet current() is null because a new sequence
        // stands before its first element until next() is called.
        EXPECT_EQ(map.keys().current().isNull(), true);
        EXPECT_TRUE(map.remove(c.k));
        EXPECT_TRUE(map.empty());
    }
}

TEST(TransientCollections, ACollectionKeepsItsSpecificationAlive) {
    List list;
    {
        // The test's own pointer to the specification goes away with this scope, so the append and
        // toString() below work only if the list holds the specification itself.
        SpecPtr spec = listOf(int16Spec());
        list = vela::data::createList(spec);
    }
    list.append(integer(3));
    EXPECT_STREQ(list.specification()->toString(), "List<Int16>");
    EXPECT_EQ(integersOf(list), (std::vector<int>{3}));
}

// The modification number moves with every change of the collection, and
// only then.
TEST(TransientCollections, ChangesCountUpTheModificationNumber) {
    List list = listOfIntegers({1});
    int version = -1;
    // openForSequencing() answers whether the collection's number differs from version and brings
    // version up to date. Starting from -1, the first call answers true and the second false. So
    // each call also sets the baseline for the next one.
    auto changed = [&](vela::data_adaptor::Adaptor* adaptor) { return adaptor->openForSequencing(version); };
    EXPECT_TRUE(changed(list.adaptor()));
    EXPECT_FALSE(changed(list.adaptor()));
    // The steps build on each other: {1} becomes {1, 2}, {0, 1, 2}, {1, 2}, {1}, stays {1} through
    // reserve(), and ends empty. 0ULL removes by position while integer(2) removes by value.
    // reserve() counts as a change although no element differs.
    const std::function<void()> changes[] = {
        [&] { list.append(integer(2)); }, [&] { list.insert(0, integer(0)); }, [&] { list.remove(0ULL); },
        [&] { list.remove(integer(2)); }, [&] { list.reserve(8); },            [&] { list.clear(); },
    };
    for (const auto& change : changes) {
        change();
        EXPECT_TRUE(changed(list.adaptor()));
    }
    list.append(integer(1));
    // The result is ignored on purpose: the call only takes a new baseline after the append, so
    // the three steps that follow are measured alone.
    changed(list.adaptor());
    Variable element = list[0];
    // Writing through an element's Variable, removing a value that is absent and an append refused
    // with report 27 all leave the number as it was.
    Access::set<int>(element, 9);
    list.remove(integer(5));
    EXPECT_EQ(raised([&] { list.append(value<double>(1)); }).substr(0, 3), "27:");
    EXPECT_FALSE(changed(list.adaptor()));

    Set set = setOfIntegers({1});
    // The set has a number of its own, so the list's last one means nothing here; the unchecked
    // call records the set's number before the steps that must not move it.
    version = -1;
    changed(set.adaptor());
    set.add(integer(1));
    set.remove(integer(2));
    EXPECT_FALSE(changed(set.adaptor()));
    set.add(integer(2));
    EXPECT_TRUE(changed(set.adaptor()));

    Map map = vela::data::createMap(mapOf(int32Spec(), int32Spec()));
    version = -1;
    changed(map.adaptor());
    map[integer(1)] = integer(5);  // a new key is a change
    EXPECT_TRUE(changed(map.adaptor()));
    map[integer(1)] = integer(6);  // writing a value is not
    map.add(integer(1), integer(7));
    EXPECT_FALSE(changed(map.adaptor()));
}

TEST(TransientCollections, ASetWalkSeesChangesMadeBeforeItStarts) {
    Set set = setOfIntegers({2});
    // The walk is taken while the set holds only 2. Since it has not been advanced, the 1 added
    // next is still visited, and comes first.
    Sequence walk = set.elements();
    set.add(integer(1));
    EXPECT_EQ(integersOf(walk), (std::vector<int>{1, 2}));
}

// A set or map that changes after its walk has started ends the walk, so
// that the cursor never stands on a removed element; reset() starts afresh.
TEST(TransientCollections, ASetThatChangesDuringTheWalkEndsIt) {
    Set set = setOfIntegers({1, 2, 3});
    Sequence walk = set.elements();
    ASSERT_TRUE(walk.next());
    // Removes the element the cursor stands on. The walk then has no current element, and next()
    // keeps answering false until reset(), rather than resuming at 2.
    set.remove(integer(1));
    EXPECT_TRUE(walk.current().isNull());
    EXPECT_FALSE(walk.next());
    EXPECT_FALSE(walk.next());
    walk.reset();
    EXPECT_EQ(integersOf(walk), (std::vector<int>{2, 3}));

    walk.reset();
    walk.next();
    set.clear();
    EXPECT_FALSE(walk.next());

    // A loop that adds on every step still ends.
    Set growing = setOfIntegers({1});
    Sequence grow = growing.elements();
    int steps = 0;
    // The first step stands on 1 and adds 2, which ends the walk, so steps stops at 1. The limit
    // of 100 only keeps the test from looping without end should that rule break.
    while (grow.next() && steps < 100) {
        growing.add(integer(++steps + 1));
    }
    EXPECT_EQ(steps, 1);
}

TEST(TransientCollections, AMapThatChangesDuringTheWalkEndsIt) {
    Map map = vela::data::createMap(mapOf(int32Spec(), int32Spec()));
    map.add(integer(1), integer(10));
    map.add(integer(2), integer(20));
    // Keys and values are walked by separate sequences with their own cursors; one removal ends
    // both, and resetting one of them restarts that one alone.
    Sequence keys = map.keys();
    Sequence values = map.elements();
    EXPECT_TRUE(keys.current().isNull());  // before the first next()
    EXPECT_TRUE(values.current().isNull());
    ASSERT_TRUE(keys.next());
    ASSERT_TRUE(values.next());
    map.remove(integer(1));
    EXPECT_TRUE(keys.current().isNull());
    EXPECT_FALSE(values.next());
    keys.reset();
    EXPECT_EQ(integersOf(keys), (std::vector<int>{2}));
}

// Such collections can be created and walked as empty; the report comes only when a value is put
// in. For a map the missing key type is reported before the missing element type, and
// containsKey() answers false instead of raising.
TEST(TransientCollections, CollectionsWithoutElementTypeTakeNoValues) {
    List list = vela::data::createList(standard(SpecificationForLogicalType<16384>::get()));
    Set set = vela::data::createSet(standard(SpecificationForLogicalType<32768>::get()));
    Map map = vela::data::createMap(standard(SpecificationForLogicalType<65536>::get()));
    EXPECT_EQ(raised([&] { list.append(integer(1)); }), "4: Logical type List requires an element specification, but none given.");
    EXPECT_EQ(raised([&] { set.add(integer(1)); }), "4: Logical type Set requires an element specification, but none given.");
    EXPECT_EQ(raised([&] { map.add(integer(1), integer(1)); }),
              "5: Logical type Map requires a key specification, but none given.");
    EXPECT_EQ(raised([&] { map[integer(1)]; }), "5: Logical type Map requires a key specification, but none given.");
    EXPECT_FALSE(map.containsKey(integer(1)));
    EXPECT_FALSE(list.elements().next());
}

// A Compare-level list may name a Compare-level element type, which fixes no
// layout: its values are refused rather than stored as nothing.
TEST(TransientCollections, ElementsWithoutALayoutAreRefused) {
    const SpecPtr loose = vela::data::DataSpecificationBuilder<16384>()
                              .setElementSpecification(standard(SpecificationForLogicalType<4>::get()))
                              .build(vela::data::DataSpecificationLevel::Compare);
    // Creating the list succeeds; the element type is refused only once a value has to be stored,
    // and the list stays empty.
    List list = vela::data::createList(loose);
    EXPECT_EQ(raised([&] { list.append(integer(5)); }),
              "1: Access variable specification level for collections requires an access level element specification.");
    EXPECT_TRUE(list.empty());
}

// Keys are converted into the key type, which a Compare-level key type
// cannot hold: a map of them takes no key, and finds none.
TEST(TransientCollections, KeysWithoutALayoutAreRefused) {
    const SpecPtr loose = vela::data::DataSpecificationBuilder<65536>()
                              .setKeySpecification(standard(SpecificationForLogicalType<4>::get()))
                              .setElementSpecification(int32Spec())
                              .build(vela::data::DataSpecificationLevel::Compare);
    Map map = vela::data::createMap(loose);
    const std::string refused =
        "2: Access variable specification level for keyed collections requires an access level key specification.";
    EXPECT_EQ(raised([&] { map.add(integer(5), integer(1)); }), refused);
    EXPECT_EQ(raised([&] { map[integer(5)]; }), refused);
    // Even a lookup raises here, because the key must first be converted. This differs from a map
    // with no key type at all, where containsKey() simply answers false.
    EXPECT_EQ(raised([&] { map.containsKey(integer(5)); }), refused);
    EXPECT_TRUE(map.empty());
}

TEST(TransientCollections, ElementsOfATypeTheStoreCannotMakeAreRefused) {
    const SpecPtr sequences = listOf(
        vela::data::DataSpecificationBuilder<131072>().setElementSpecification(int32Spec()).build(
            vela::data::DataSpecificationLevel::Access));
    List list = vela::data::createList(sequences);
    List source = listOfIntegers({1});
    // The appended value is itself a sequence, so it suits the element type and the refusal comes
    // from making the element. The failed append must leave no entry behind.
    EXPECT_EQ(raised([&] { list.append(holding(source.elements())); }), "29: NULL  component.");
    EXPECT_TRUE(list.empty());
}

// The first use of a class with a collection attribute: the object's value
// is an empty list of the attribute's type, written through the Variable.
TEST(TransientCollections, AnObjectsListAttributeIsAListOfItsOwn) {
    // The class is activated in the process-wide transient provider, so its fixed name must not be
    // used for another class in this test program.
    const vela::data::Class tagged = vela::data::ClassBuilder("collectionTest.Tagged")
                                         .addAttribute("count", int32Spec())
                                         .addAttribute("tags", listOf(int16Spec()))
                                         .build();
    vela::schema_provider::SchemaProvider::transientProvider()->activateClass(tagged);
    vela::data::Object object = vela::data::createTransientObject(tagged);
    Variable count = object.attributeValue("count");
    Access::set<int>(count, 2);
    // tags is a handle on the attribute's own list, not a copy: what is appended through it shows
    // up when the attribute is read again below.
    List tags = Access::get<List>(object.attributeValue("tags"));
    ASSERT_TRUE(tags);
    EXPECT_TRUE(tags.empty());
    EXPECT_STREQ(tags.specification()->toString(), "List<Int16>");
    tags.append(integer(7));
    tags.append(integer(8));
    EXPECT_EQ(Access::get<int>(object.attributeValue("count")), 2);
    EXPECT_EQ(integersOf(Access::get<List>(object.attributeValue("tags"))), (std::vector<int>{7, 8}));

    // Assigning a list to the attribute copies it in.
    Variable attribute = object.attributeValue("tags");
    attribute = holding(listOfIntegers({1}));
    // Read through the handle taken before the assignment: the elements 7 and 8 were replaced
    // inside the existing list, so older handles stay attached. setToDefault() likewise empties
    // that same list.
    EXPECT_EQ(integersOf(tags), (std::vector<int>{1}));
    attribute.setToDefault();
    EXPECT_TRUE(tags.empty());
}

TEST(TransientCollections, CloningACollectionCopiesItDeeply) {
    List list = listOfIntegers({1, 2});
    const Variable copy = holding(list).clone();
    List cloned = Access::get<List>(copy);
    ASSERT_TRUE(cloned);
    // Different adaptors show that the clone is a separate list; the append to the original then
    // leaves it at {1, 2}.
    EXPECT_NE(cloned.adaptor(), list.adaptor());
    list.append(integer(3));
    EXPECT_EQ(integersOf(cloned), (std::vector<int>{1, 2}));

    Map map = vela::data::createMap(mapOf(int32Spec(), int32Spec()));
    map.add(integer(1), integer(10));
    Map clonedMap = Access::get<Map>(holding(map).clone());
    // Compares by content, so 0 means equal entries in two distinct maps. Removing the key from
    // the original afterwards must not shrink the clone.
    EXPECT_EQ(clonedMap.compare(map), 0);
    map.remove(integer(1));
    EXPECT_EQ(clonedMap.size(), 1u);
}

}  // namespace
