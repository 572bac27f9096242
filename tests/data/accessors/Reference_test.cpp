// The Reference handle over transient references: forwarding and the
// empty-handle errors, setting with the class check, clearing, ordering, and
// copying from other references.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "data_store/ObjectTestSupport.h"
#include "data_store/StoreTestSupport.h"
#include "vela/data/DataVisitor.h"
#include "vela/data/accessors/Object.h"
#include "vela/data/accessors/Reference.h"
#include "vela/data/accessors/Sequence.h"
#include "vela/data_adaptor/Object.h"
#include "vela/data_adaptor/Reference.h"
#include "vela/data_adaptor/Sequence.h"
#include "vela/data_store/Factory.h"
#include "vela/data_store/transient/TransientDataStore.h"
#include "vela/data_store/transient/TransientReference.h"

using namespace object_test;
using vela::data::Class;
using vela::data::Object;
using vela::data::Reference;
using vela::data::Variable;
using vela::data_store::transient::TransientDataStore;
using vela::data_store::transient::TransientReference;

namespace {

// A new null transient reference of `spec`.
Reference referenceOf(vela::data::DataSpecification* spec) {
    // The new adaptor is passed straight to the handle, which is the one thing here that holds it.
    // It belongs to the shared transient store.
    return Reference(new TransientReference(spec, &TransientDataStore::instance()));
}

// Sets the store number and identifier directly, with no object behind them, so ordering can be
// tested with chosen numbers. The adaptor's set with a number is used because the handle's set
// takes an object.
Reference designating(unsigned int storeId, unsigned long long number) {
    Reference reference = referenceOf(vela::data::SpecificationForLogicalType<4096>::get());
    reference.adaptor()->set(storeId, freeValue<unsigned long long>(number));
    return reference;
}

TEST(ReferenceHandleEmpty, EveryOperationReportsTheHandlesName) {
    Reference empty;
    // A real object, so that the empty reference is the one thing wrong when set is called below.
    const Object object = vela::data::createTransientObject(vela::data::ClassBuilder("refHandle.Any").build());
    // isNull and isValid are among them: on an empty handle they raise and do not answer true or
    // false. A null reference, which designates nothing, is a different state from a handle
    // without an adaptor.
    const std::vector<std::function<void()>> operations = {
        [&] { empty.dataStoreId(); },
        [&] { empty.clear(); },
        [&] { empty.set(object, false); },
        [&] { empty.identifier(); },
        [&] {
            Variable out;
            empty.identifier(out);
        },
        [&] { empty.referencedObject(); },
        [&] { empty.referencedObjectClass(); },
        [&] { empty.isValid(); },
        [&] { empty.isNull(); },
        [&] { empty.adaptor(); },
        [&] {
            vela::data::DataVisitor visitor;
            empty.accept(visitor);
        },
    };
    for (const auto& operation : operations) EXPECT_EQ(raised(operation), "29: NULL Reference component.");

    Reference reference = referenceOf(vela::data::SpecificationForLogicalType<4096>::get());
    // Now the reference is real and the object handle is empty, so the report names Object.
    EXPECT_EQ(raised([&] { reference.set(Object(), false); }), "29: NULL Object component.");
}

// B is unrelated to A, while C names A as its base, so A must be activated before C; the order of
// the members sees to that.
class ReferenceHandle : public ::testing::Test {
protected:
    const std::string stem = uniqueName("Ref");
    const Class a = activateClass(stem + ".A", {{"n", int32()}});
    const Class b = activateClass(stem + ".B", {{"n", int32()}});
    const Class c = activateClass(stem + ".C", {{"n", int32()}}, (stem + ".A").c_str());
    Object objectA = vela::data::createTransientObject(a);
    Object objectB = vela::data::createTransientObject(b);
    Object objectC = vela::data::createTransientObject(c);
};

TEST_F(ReferenceHandle, TheClassCheckTakesObjectsOfTheClassAndItsSubclassesOnly) {
    // The reference takes its class from the object it is made for, so later checked sets are
    // measured against A.
    Reference toA = vela::data::createReference(objectA, false);
    EXPECT_EQ(raised([&] { toA.set(objectB, true); }),
              "55: Cannot set reference. \"" + stem + ".B\" is not a type of \"" + stem + ".A\".");
    // A refused set leaves the reference as it was.
    EXPECT_EQ(toA.referencedObject().adaptor(), objectA.adaptor());

    toA.set(objectC, true);
    EXPECT_EQ(toA.referencedObject().adaptor(), objectC.adaptor());
    // With the check off the same object that was refused above is accepted.
    toA.set(objectB, false);
    EXPECT_EQ(toA.referencedObject().adaptor(), objectB.adaptor());
    // Answers the class of the object now designated, B, and not the class A that the reference
    // was made for.
    EXPECT_EQ(toA.referencedObjectClass().adaptor(), b.adaptor());
}

TEST_F(ReferenceHandle, AReferenceThatNamesNoClassTakesEveryObject) {
    // The specification names no class, so the check that is switched on below has nothing to
    // compare with and lets the object through.
    Reference any = referenceOf(vela::data::SpecificationForLogicalType<4096>::get());
    any.set(objectB, true);
    EXPECT_EQ(any.referencedObject().adaptor(), objectB.adaptor());
}

TEST_F(ReferenceHandle, ClearingMakesItNull) {
    Reference reference = vela::data::createReference(objectA, false);
    // The handle keeps its adaptor; only the target goes. That is why isNull and identifier can
    // still be called, and the store number reads 0.
    reference.clear();
    EXPECT_TRUE(reference.isNull());
    EXPECT_TRUE(reference.identifier().isNull());
    EXPECT_EQ(reference.dataStoreId(), 0u);
    // Setting the adaptor to no object clears it as well.
    reference.set(objectA, false);
    // The class check is asked for here, but with no object there is no class to refuse.
    reference.adaptor()->set(nullptr, true);
    EXPECT_TRUE(reference.isNull());
}

TEST(ReferenceHandleOrder, TheStoreNumberOrdersFirstThenTheIdentifier) {
    struct Case {
        Reference left, right;
        int result;
    };
    // The first two cases set the parts against each other: store 0 with identifier 999 comes
    // before store 1 with identifier 5, so the identifier counts only within one store.
    const Case cases[] = {
        {designating(0, 999), designating(1, 5), -1},
        {designating(1, 5), designating(0, 999), 1},
        {designating(0, 5), designating(0, 6), -1},
        {designating(1, 7), designating(1, 7), 0},
    };
    for (const Case& c : cases) EXPECT_EQ(c.left.adaptor()->compare(*c.right.adaptor()), c.result);
}

TEST_F(ReferenceHandle, AReferenceComparedWithAnythingButAnObjectOrReferenceIsRefused) {
    const Reference reference = vela::data::createReference(objectA, false);
    // The sequence comes from the very object the reference designates, but it is neither an
    // object nor a reference, so there is no order between them.
    const vela::data::Sequence values = objectA.values();
    EXPECT_EQ(raised([&] { reference.adaptor()->compare(*values.adaptor()); }),
              "36: Cannot compare a Sequence to a reference: other.");
}

TEST_F(ReferenceHandle, CopyingTakesTheTargetAndTheStoreThatIssuedIt) {
    const Reference source = vela::data::createReference(objectA, false);
    // Starts out null and without a class, so what the checks below find in it came with the copy.
    Reference copy = referenceOf(vela::data::SpecificationForLogicalType<4096>::get());
    copy.setEqualTo(source);
    EXPECT_EQ(copy.dataStoreId(), source.dataStoreId());
    EXPECT_EQ(copy.identifier().compare(source.identifier()), 0);
    EXPECT_EQ(copy.referencedObject().adaptor(), objectA.adaptor());
    EXPECT_EQ(copy.adaptor()->originatingDataStoreAdaptor(), &TransientDataStore::instance());
    EXPECT_EQ(copy.compare(source), 0);

    // A reference of another store that was itself copied names the store
    // that issued the identifier, which the copy takes over.
    store_test::CountingStore issuer("refHandle.Issuer");
    // Belongs to `issuer` and carries store number 1, which differs from the 0 of a transient
    // reference, so the copy's store number shows where it came from.
    store_test::FakeReference foreign(&issuer, vela::data::SpecificationForLogicalType<4096>::get(), 1);
    foreign.setIdentifierNumber(42);
    copy.adaptor()->setEqualTo(foreign);
    EXPECT_EQ(copy.dataStoreId(), 1u);
    // The copy must remember the issuing store and not its own, since 42 means something only to
    // the store that gave it out.
    EXPECT_EQ(copy.adaptor()->originatingDataStoreAdaptor(), &issuer);
    // That store resolves it (this one finds nothing).
    EXPECT_FALSE(copy.isValid());
    // An unresolved identifier raises when the object is asked for; no empty Object is handed
    // back. Ask isValid first where a missing target is expected.
    EXPECT_EQ(raised([&] { copy.referencedObject(); }), "29: NULL Object component.");
}

TEST_F(ReferenceHandle, CopyingFromWhatIsNoReferenceIsRefused) {
    Reference reference = vela::data::createReference(objectA, false);
    const std::string text = reference.adaptor()->specification(true)->toString();
    // The object is the one the reference designates, yet an object is not taken as a source: use
    // set to point a reference at an object.
    EXPECT_EQ(raised([&] { reference.adaptor()->setEqualTo(*objectA.adaptor()); }),
              std::string("27: Provided value is a ") + objectA.adaptor()->specification(true)->toString() +
                  ", but must be a " + text + ".");

    // Made without a specification, so its type cannot be judged and the copy is refused with a
    // report of its own.
    store_test::FakeReference unspecified(&TransientDataStore::instance());
    EXPECT_EQ(raised([&] { reference.adaptor()->setEqualTo(unspecified); }), "42: NULL data specification.");
    // After both refusals the reference still designates its old target.
    EXPECT_EQ(reference.referencedObject().adaptor(), objectA.adaptor());
}

// Counts the references it is shown.
class ReferenceVisitor : public vela::data::DataVisitor {
public:
    // Keeps the adaptor's address, not a copy of the reference, so the test can tell that the
    // visitor was shown this very reference, once. The address is valid only while a handle holds
    // the adaptor.
    void visit(const Reference& reference) override { shown.push_back(reference.adaptor()); }
    std::vector<vela::data_adaptor::Reference*> shown;
};

TEST_F(ReferenceHandle, AcceptShowsTheVisitorTheReference) {
    Reference reference = vela::data::createReference(objectA, false);
    ReferenceVisitor visitor;
    reference.accept(visitor);
    EXPECT_EQ(visitor.shown, (std::vector<vela::data_adaptor::Reference*>{reference.adaptor()}));
}

}  // namespace
