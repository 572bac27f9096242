#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "SchemaTestSupport.h"
#include "vela/data/DataSpecificationFacets.h"
#include "vela/data_adaptor/Class.h"
#include "vela/schema_provider/LookupClass.h"

using vela::data::Class;
using vela::data::DataSpecification;
using vela::data::ObjectFacet;
using vela::schema_provider::SchemaProvider;
using namespace schema_test;

namespace {

// Gives null when the facet is of another kind. The specification itself must not be null, as it
// is dereferenced first.
const ObjectFacet* objectFacetOf(const DataSpecification* specification) {
    return dynamic_cast<const ObjectFacet*>(specification->facet());
}

TEST(ObjectSpecification, AnActivatedClassHasOneSharedSpecification) {
    Class person = activateTransient(uniqueName("objects.Person"), {"age"});
    DataSpecification* first = person.objectSpecification();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(person.objectSpecification(), first);
    EXPECT_STREQ(first->toString(), "Object");
    EXPECT_EQ(first->specificationLevel(), vela::data::DataSpecificationLevel::Access);
    ASSERT_NE(objectFacetOf(first), nullptr);
    EXPECT_EQ(objectFacetOf(first)->objectClass().adaptor(), person.adaptor());
    // Found again by name or lazily, it is still the same specification.
    EXPECT_EQ(vela::data::lookupClass(person.name()).objectSpecification(), first);
    EXPECT_EQ(vela::data::lookupClass(person.classNumber(), true).objectSpecification(), first);
}

TEST(ObjectSpecification, AStandInForANumberKeepsItsSpecificationFromTheClassThatGetsTheNumber) {
    // The number that the next class activated in the transient provider gets.
    const unsigned next = activateTransient(uniqueName("objects.Before")).classNumber() + 1;
    // The transient provider numbers its classes one after another, so this handle asks for a
    // number that no class has yet. Nothing else may activate a class there before the next
    // activation below, and the ASSERT on the number guards that.
    Class standIn = vela::data::lookupClass(next, true);
    DataSpecification* ofStandIn = standIn.objectSpecification();
    ASSERT_NE(ofStandIn, nullptr);

    Class arriving = activateTransient(uniqueName("objects.Arriving"), {"a"});
    ASSERT_EQ(arriving.classNumber(), next);
    DataSpecification* ofArriving = arriving.objectSpecification();
    EXPECT_NE(ofArriving, ofStandIn);
    EXPECT_EQ(objectFacetOf(ofArriving)->objectClass().adaptor(), arriving.adaptor());
    // Once the class is there, the lazy handle finds it and its specification.
    EXPECT_EQ(standIn.objectSpecification(), ofArriving);
    EXPECT_EQ(standIn.adaptor(), arriving.adaptor());
}

TEST(ObjectSpecification, ADeletedClassKeepsTheSpecificationItHadWhenActivated) {
    const std::string name = uniqueName("objects.Deleted");
    Class doomed = activateTransient(name);
    DataSpecification* whileActivated = doomed.objectSpecification();
    SchemaProvider::transientProvider()->deleteClass(name.c_str());
    EXPECT_EQ(doomed.objectSpecification(), whileActivated);
    // A deleted class can still be found by its number. An empty handle would report here instead
    // of answering.
    EXPECT_EQ(vela::data::lookupClass(doomed.classNumber()).objectSpecification(), whileActivated);
}

TEST(ObjectSpecification, ThreadsThatMissTogetherShareOneSpecification) {
    Class shared = activateTransient(uniqueName("objects.Shared"));
    // Sized before the threads start, so the elements stay where they are and each thread writes
    // just its own one without a lock.
    std::vector<DataSpecification*> seen(8, nullptr);
    std::vector<std::thread> threads;
    // Nobody has asked for this specification yet, so several threads may find none and make one
    // at the same time. Each works on its own copy of the handle, so what they share is the class
    // and not a handle.
    for (std::size_t i = 0; i < seen.size(); ++i)
        threads.emplace_back([&, i] { seen[i] = Class(shared).objectSpecification(); });
    for (std::thread& thread : threads) thread.join();
    for (DataSpecification* specification : seen) EXPECT_EQ(specification, seen[0]);
}

TEST(ObjectSpecification, TwoUnactivatedClassesHaveSpecificationsOfTheirOwn) {
    Class one = defineClass("objects.One", {"a"});
    Class other = defineClass("objects.Other", {"b", "c"});
    DataSpecification* ofOne = one.objectSpecification();
    DataSpecification* ofOther = other.objectSpecification();
    // Neither class has been activated, and still they must not end up sharing one entry.
    EXPECT_NE(ofOne, ofOther);
    EXPECT_EQ(objectFacetOf(ofOne)->objectClass().adaptor(), one.adaptor());
    EXPECT_EQ(objectFacetOf(ofOther)->objectClass().adaptor(), other.adaptor());
    EXPECT_EQ(one.objectSpecification(), ofOne);
}

TEST(ObjectSpecification, AClassKeepsItsOwnSpecificationOnceActivated) {
    Class early = defineClass(uniqueName("objects.Early"));
    // Asked for before activation, so the class already has its own specification when the
    // provider takes it in. Pointers handed out earlier must stay the right ones.
    DataSpecification* beforeActivation = early.objectSpecification();
    SchemaProvider::transientProvider()->activateClass(early);
    EXPECT_EQ(early.objectSpecification(), beforeActivation);
}

TEST(ObjectSpecification, AnOwnSpecificationDoesNotKeepItsClassAlive) {
    Class lonely = defineClass("objects.Lonely");
    // The count is taken before the specification exists. If the specification counted its class,
    // the two would hold each other and neither would ever be released.
    const int before = lonely.adaptor()->referenceCount();
    lonely.objectSpecification();
    // Only the handles count: the class goes when its last handle does (and
    // the sanitizer run shows that it does, with its specification).
    EXPECT_EQ(lonely.adaptor()->referenceCount(), before);
}

TEST(ObjectSpecification, AHeldOwnSpecificationKeepsItsClass) {
    // Declared outside the block so that it outlives the class handle inside it.
    boost::intrusive_ptr<DataSpecification> kept;
    {
        Class transientOnly = defineClass("objects.Kept", {"a"});
        // The intrusive pointer adds its own reference, and this has to happen while the class
        // handle is still there.
        kept = transientOnly.objectSpecification();
    }
    // The class's last handle has gone, but the specification names it still.
    EXPECT_STREQ(objectFacetOf(kept.get())->objectClassName(), "objects.Kept");
    // This handle now holds the class by itself, so dropping the specification next must not take
    // the class along.
    Class fromFacet = objectFacetOf(kept.get())->objectClass();
    EXPECT_EQ(fromFacet.numberOfAttributes(), 1u);
    kept.reset();
    EXPECT_STREQ(fromFacet.name(), "objects.Kept");
    // Asked again, the class makes a new specification of its own.
    EXPECT_NE(fromFacet.objectSpecification(), nullptr);
}

}  // namespace
