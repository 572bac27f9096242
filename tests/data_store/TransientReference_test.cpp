// Transient references: what they designate, how they resolve, and that a
// number which designates no live transient object resolves to nothing,
// whether it was made up or left behind by an object that has gone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data_store/ObjectTestSupport.h"
#include "data_store/StoreTestSupport.h"
#include "vela/data/accessors/Object.h"
#include "vela/data/accessors/Reference.h"
#include "vela/data_adaptor/Class.h"
#include "vela/data_adaptor/Reference.h"
#include "vela/data_store/Factory.h"
#include "vela/data_store/PersistentStoreLoading.h"
#include "vela/data_store/transient/LiveTransientObjects.h"
#include "vela/data_store/transient/TransientDataStore.h"
#include "vela/data_store/transient/TransientReference.h"

using namespace object_test;
using vela::data::Class;
using vela::data::Object;
using vela::data::Reference;
using vela::data::Variable;
using vela::data_store::transient::TransientDataStore;
using vela::data_store::transient::TransientReference;
using vela::data_store::transient::test_seam::ObjectAtAddress;

namespace {

const TransientDataStore& store() { return TransientDataStore::instance(); }

// A new null transient reference to objects of any class.
Reference nullReference() {
    return Reference(new TransientReference(vela::data::SpecificationForLogicalType<4096>::get(), &store()));
}

unsigned long long addressOf(const Object& object) { return reinterpret_cast<unsigned long long>(object.adaptor()); }

// Sets `reference` to `number` in store 0, as a reference copied from an
// identifier would be.
void setNumber(Reference& reference, unsigned long long number) {
    reference.adaptor()->set(0, freeValue<unsigned long long>(number));
}

class TransientReferenceTest : public ::testing::Test {
protected:
    const Class targetClass = activateClass(uniqueName("Target"), {{"n", int32()}});
    Object target = vela::data::createTransientObject(targetClass);
};

TEST_F(TransientReferenceTest, AReferenceToATransientObjectResolvesBackToIt) {
    const Reference reference = vela::data::createReference(target, false);
    EXPECT_EQ(reference.dataStoreId(), 0u);
    EXPECT_EQ(Access::get<unsigned long long>(reference.identifier()), addressOf(target));
    EXPECT_EQ(reference.referencedObject().adaptor(), target.adaptor());
    EXPECT_EQ(reference.referencedObjectClass().adaptor(), targetClass.adaptor());
    EXPECT_EQ(store().objectFor(reference.adaptor(), true), target.adaptor());
    EXPECT_TRUE(reference.isValid());
    EXPECT_FALSE(reference.isNull());
    // It designates the object without keeping it alive.
    EXPECT_EQ(target.adaptor()->referenceCount(), 1);
}

TEST_F(TransientReferenceTest, AReferenceWhoseObjectHasGoneResolvesToNothing) {
    Reference reference = vela::data::createReference(target, false);
    const unsigned long long number = addressOf(target);
    target = Object();

    // The numbers the caller sees stay as they were ...
    EXPECT_EQ(Access::get<unsigned long long>(reference.identifier()), number);
    EXPECT_TRUE(reference.isValid());
    // ... but nothing is found behind them, and nothing is touched.
    EXPECT_EQ(store().objectFor(reference.adaptor(), false), nullptr);
    EXPECT_EQ(raised([&] { reference.referencedObject(); }), "29: NULL Object component.");
    EXPECT_FALSE(reference.referencedObjectClass());
    EXPECT_EQ(raised([&] { store().objectFor(reference.adaptor(), true); }),
              "56: Invalid id " + std::to_string(static_cast<int>(number)) + ".");
}

// The allocator may put a new object where a freed one was (and never does
// with AddressSanitizer); the live-object table is told that it did, so that
// the case arises in every build.
TEST_F(TransientReferenceTest, AReferenceWhoseObjectHasGoneDoesNotFindANewerObjectAtItsAddress) {
    const Reference stale = vela::data::createReference(target, false);
    Reference staleCopy = nullReference();
    staleCopy.setEqualTo(stale);
    const unsigned long long number = addressOf(target);
    target = Object();
    const Object newer = vela::data::createTransientObject(targetClass);
    const ObjectAtAddress reused(newer.adaptor(), number);

    for (const Reference* reference : {&stale, static_cast<const Reference*>(&staleCopy)}) {
        EXPECT_EQ(Access::get<unsigned long long>(reference->identifier()), number);
        EXPECT_EQ(store().objectFor(reference->adaptor(), false), nullptr);
        EXPECT_EQ(raised([&] { reference->referencedObject(); }), "29: NULL Object component.");
        EXPECT_FALSE(reference->referencedObjectClass());
    }

    // The number alone names whatever lives there now.
    Reference byNumber = nullReference();
    setNumber(byNumber, number);
    EXPECT_EQ(store().objectFor(byNumber.adaptor(), false), newer.adaptor());
    EXPECT_EQ(byNumber.referencedObject().adaptor(), newer.adaptor());
}

TEST_F(TransientReferenceTest, TheTableSeamTakesOnlyLiveTransientObjectsAtFreeAddresses) {
    const Object other = vela::data::createTransientObject(targetClass);
    const unsigned long long number = addressOf(other);
    EXPECT_EQ(raised([&] { ObjectAtAddress(target.adaptor(), number); }),
              "36: Another live transient object is there: address.");
    EXPECT_EQ(raised([&] { ObjectAtAddress(nullptr, 0x1000); }), "36: Not a live transient object: object.");
    {
        // An object at its own address is there already; the guard leaves it.
        const ObjectAtAddress itself(other.adaptor(), number);
    }
    Reference byNumber = nullReference();
    setNumber(byNumber, number);
    EXPECT_EQ(byNumber.referencedObject().adaptor(), other.adaptor());
    {
        const ObjectAtAddress elsewhere(other.adaptor(), 0x1000);
        setNumber(byNumber, 0x1000);
        EXPECT_EQ(byNumber.referencedObject().adaptor(), other.adaptor());
    }
    EXPECT_EQ(store().objectFor(byNumber.adaptor(), false), nullptr);
}

TEST_F(TransientReferenceTest, MadeUpNumbersResolveToNothingAndNeverCrash) {
    int local = 0;
    std::vector<char> heap(64);
    const Reference someReference = nullReference();
    const std::vector<std::pair<const char*, unsigned long long>> numbers = {
        {"one", 1},
        {"a round number", 0x100000},
        {"all bits", ~0ULL},
        {"the stack", reinterpret_cast<unsigned long long>(&local)},
        {"a heap block", reinterpret_cast<unsigned long long>(heap.data())},
        {"an adaptor that is not an object", reinterpret_cast<unsigned long long>(someReference.adaptor())},
        {"inside a live object", addressOf(target) + 16},
    };
    for (const auto& number : numbers) {
        SCOPED_TRACE(number.first);
        Reference reference = nullReference();
        setNumber(reference, number.second);
        EXPECT_TRUE(reference.isValid());
        EXPECT_EQ(store().objectFor(reference.adaptor(), false), nullptr);
        EXPECT_EQ(raised([&] { reference.referencedObject(); }), "29: NULL Object component.");
        EXPECT_FALSE(reference.referencedObjectClass());
        EXPECT_EQ(raised([&] { store().objectFor(reference.adaptor(), true); }),
                  "56: Invalid id " + std::to_string(static_cast<int>(number.second)) + ".");
    }

    // The number of a live object, set the same way, finds it.
    Reference live = nullReference();
    setNumber(live, addressOf(target));
    EXPECT_EQ(live.referencedObject().adaptor(), target.adaptor());
}

TEST_F(TransientReferenceTest, ANewOrClearedReferenceDesignatesNothing) {
    Reference reference = vela::data::createReference(target, false);
    reference.clear();
    for (const Reference& empty : {reference, nullReference()}) {
        EXPECT_EQ(empty.dataStoreId(), 0u);
        EXPECT_TRUE(empty.isNull());
        EXPECT_FALSE(empty.isValid());
        EXPECT_TRUE(empty.identifier().isNull());
        EXPECT_EQ(raised([&] { empty.referencedObject(); }), "29: NULL Object component.");
        EXPECT_EQ(raised([&] { store().objectFor(empty.adaptor(), true); }), "56: Invalid id 0.");
        EXPECT_FALSE(empty.referencedObjectClass());
    }
    EXPECT_EQ(reference.compare(nullReference()), 0);
}

TEST_F(TransientReferenceTest, AnIdentifierIsCopiedFreeOfItsBinding) {
    Variable bound = target["n"];
    write<int>(bound, 1234);
    Reference reference = nullReference();
    reference.adaptor()->set(0, bound);
    write<int>(bound, 99);
    const Variable identifier = reference.identifier();
    EXPECT_FALSE(identifier.isDataBound());
    EXPECT_EQ(Access::get<int>(identifier), 1234);
    // The reference holds no share in the object the value came from.
    EXPECT_EQ(target.adaptor()->referenceCount(), 2);  // the handle and `bound`
}

TEST_F(TransientReferenceTest, ACopyMeansTheSameLifeOfItsTarget) {
    const Reference original = vela::data::createReference(target, false);
    Reference copy = nullReference();
    copy.setEqualTo(original);
    EXPECT_EQ(copy.referencedObject().adaptor(), target.adaptor());
    EXPECT_EQ(copy.adaptor()->originatingDataStoreAdaptor(), &store());
    target = Object();
    EXPECT_EQ(store().objectFor(copy.adaptor(), false), nullptr);
}

TEST(TransientReferenceFreshProcess, ReferencesToTransientObjectsNeedNoPersistentStore) {
    EXPECT_IN_FRESH_PROCESS({
        vela::data_store::test_seam::setPersistentLibraryFileName("kaNoSuchDataStore125.dll");
        const Object object = vela::data::createTransientObject(vela::data::ClassBuilder("refTest.Alone").build());
        const Reference reference = vela::data::createReference(object, true);
        store_test::require(reference.dataStoreId() == 0, "store number 0");
        store_test::require(reference.referencedObject().adaptor() == object.adaptor(), "resolves");
        store_test::require(vela::data_store::test_seam::persistentLibraryLoadAttempts() == 0, "nothing loaded");

        // Only an object of another store needs the persistent store to tell
        // its number, and says when there is none.
        store_test::CountingStore other("refTest.Other");
        const Object foreign(new store_test::FakeObject(&other, 5));
        Reference toForeign(dynamic_cast<vela::data_adaptor::Reference*>(
            TransientDataStore::instance().createAdaptor(vela::data::SpecificationForLogicalType<4096>::get())));
        store_test::requireReport([&] { toForeign.set(foreign, false); }, 12,
                                  "Unable to load the standard persistent data store library "
                                  "\"kaNoSuchDataStore125.dll\".");
    });
}

}  // namespace
