// The handle base: counting, ordering, copying values and the empty handle.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "data_store/StoreTestSupport.h"
#include "vela/data/DataSpecification.h"
#include "vela/data/DataVisitor.h"
#include "vela/data/StandardSpecifications.h"
#include "vela/data/accessors/Accessor.h"
#include "vela/data_adaptor/Adaptor.h"

using store_test::expectReport;
using vela::data::Accessor;
using vela::data::DataSpecification;

namespace {

// Exercises Accessor, a counted handle that may be empty, through a small adaptor holding one
// number. Comparison looks first at whether the handles are empty, then at the logical type, then
// at the adaptors' own order, while setEqualTo passes the value from adaptor to adaptor. The later
// tests follow the reference count through copies, moves and assignments down to the last handle,
// which either deletes the adaptor or gives it back to its store. The two functions here supply
// specifications of different logical types for the ordering.
DataSpecification* objectSpecification() { return vela::data::SpecificationForLogicalType<8192>::get(); }
DataSpecification* listSpecification() { return vela::data::SpecificationForLogicalType<16384>::get(); }

// An adaptor whose value is a number; it orders by that number and notes its
// own destruction.
class NumberAdaptor : public vela::data_adaptor::Adaptor {
public:
    // Without a store the adaptor is deleted when its last handle goes. The flag behind destroyed
    // must outlive the adaptor, because the destructor writes to it.
    NumberAdaptor(int value, DataSpecification* specification, bool* destroyed = nullptr,
                  const vela::data_store::DataStoreAdaptor* store = nullptr)
        : Adaptor(specification, store), value_(value), destroyed_(destroyed) {}
    ~NumberAdaptor() override {
        if (destroyed_) *destroyed_ = true;
    }

    const char* typeName() const override { return "accessor_test::NumberAdaptor"; }
    // Returns the full difference instead of a mere sign, so a test can see whether the handle
    // passes the result on unchanged. The cast requires that the other adaptor is a NumberAdaptor
    // too.
    int compare(const Adaptor& other) const override {
        return value_ - static_cast<const NumberAdaptor&>(other).value_;
    }
    // Takes over the number only; the destruction flag stays with the adaptor it was given to.
    void setEqualTo(const Adaptor& other) override { value_ = static_cast<const NumberAdaptor&>(other).value_; }

    int value() const { return value_; }

private:
    int value_;
    bool* destroyed_;
};

// Dereferences the adaptor unchecked, so the handle must not be empty. The same holds for valueOf.
int countOf(const Accessor& handle) { return handle.adaptor()->referenceCount(); }
int valueOf(const Accessor& handle) { return static_cast<const NumberAdaptor*>(handle.adaptor())->value(); }

TEST(Accessor, EmptyHandlesOrderFirstAndEqualEachOther) {
    const Accessor empty;
    const Accessor otherEmpty;
    const Accessor full(new NumberAdaptor(1, objectSpecification()));
    EXPECT_EQ(empty.compare(otherEmpty), 0);
    EXPECT_EQ(empty.compare(full), -1);
    EXPECT_EQ(full.compare(empty), 1);
    EXPECT_EQ(full.compare(full), 0);
}

TEST(Accessor, HandlesOrderByLogicalTypeThenByTheirAdaptors) {
    // An Object (8192) orders before a List (16384) whatever their values.
    const Accessor bigObject(new NumberAdaptor(100, objectSpecification()));
    // The numbers run against the types: by value 100 would come after -100, so the -1 below can
    // only come from the logical type.
    const Accessor smallList(new NumberAdaptor(-100, listSpecification()));
    EXPECT_EQ(bigObject.compare(smallList), -1);
    EXPECT_EQ(smallList.compare(bigObject), 1);

    // Of one logical type, the adaptors' own order decides, and its result
    // is handed on as it stands.
    const Accessor smallObject(new NumberAdaptor(-5, objectSpecification()));
    const Accessor sameValue(new NumberAdaptor(100, objectSpecification()));
    // -5 - 100 gives -105, and the reverse 100 - (-5) gives 105. A handle that reduced results to
    // -1 and 1 would fail here.
    EXPECT_EQ(smallObject.compare(bigObject), -105);
    EXPECT_EQ(bigObject.compare(smallObject), 105);
    EXPECT_EQ(bigObject.compare(sameValue), 0);
}

TEST(Accessor, EmptyHandlesReportNullComponentWithoutName) {
    // The two spaces enclose the place of the component's name, which is empty for a handle.
    const std::string message = "NULL  component.";
    Accessor empty;
    Accessor full(new NumberAdaptor(1, objectSpecification()));
    expectReport([&] { empty.specification(); }, 29, message);
    expectReport([&] { empty.setEqualTo(full); }, 29, message);
    expectReport([&] { full.setEqualTo(empty); }, 29, message);
    // The refused copy from an empty handle has left the target's number alone.
    EXPECT_EQ(valueOf(full), 1);
}

TEST(Accessor, SetEqualToCopiesTheValueAndSpecificationAnswersTheAdaptors) {
    Accessor target(new NumberAdaptor(1, objectSpecification()));
    const Accessor source(new NumberAdaptor(7, objectSpecification()));
    target.setEqualTo(source);
    EXPECT_EQ(valueOf(target), 7);
    // The handles keep separate adaptors: setEqualTo copies the value and does not share the
    // source's adaptor.
    EXPECT_NE(target.adaptor(), source.adaptor());
    EXPECT_EQ(target.specification(), objectSpecification());
}

// Records what the handle's accept hands it.
class PresenceVisitor : public vela::data::DataVisitor {
public:
    using DataVisitor::visit;
    // Appends instead of overwriting, so one string shows the calls of several handles in their
    // order. The using declaration above keeps this override from hiding the other visit
    // overloads.
    void visit(bool present) override { seen += present ? "true " : "false "; }
    std::string seen;
};

TEST(Accessor, AcceptTellsTheVisitorWhetherTheHandleHoldsAnAdaptor) {
    PresenceVisitor visitor;
    Accessor empty;
    // The number is 0 on purpose of the check: presence depends on the adaptor, not on its value
    // being nonzero.
    Accessor full(new NumberAdaptor(0, objectSpecification()));
    empty.accept(visitor);
    full.accept(visitor);
    EXPECT_EQ(visitor.seen, "false true ");
}

TEST(Accessor, StandsInAConditionExactlyWhenItHoldsAnAdaptor) {
    const Accessor empty;
    const Accessor zero(new NumberAdaptor(0, objectSpecification()));
    EXPECT_FALSE(empty);
    EXPECT_TRUE(zero);
}

TEST(Accessor, CopiesCountTheirReferenceAndMovesLeaveTheSourceHolding) {
    Accessor original(new NumberAdaptor(3, objectSpecification()));
    EXPECT_EQ(countOf(original), 1);
    {
        Accessor copy(original);
        EXPECT_EQ(copy.adaptor(), original.adaptor());
        EXPECT_EQ(countOf(original), 2);

        Accessor moved(std::move(copy));
        // Moving acts like copying here: the source still holds the adaptor, and the count rises
        // to 3 for original, copy and moved.
        EXPECT_EQ(copy.adaptor(), original.adaptor());
        EXPECT_EQ(countOf(original), 3);

        Accessor assigned;
        assigned = std::move(moved);
        EXPECT_EQ(moved.adaptor(), original.adaptor());
        EXPECT_EQ(countOf(original), 4);

        // Assigning a handle to itself, by copy or by move, must neither gain nor lose a
        // reference, so the count stays at 4.
        Accessor& same = assigned;
        assigned = same;
        EXPECT_EQ(countOf(original), 4);
        assigned = std::move(same);
        EXPECT_EQ(countOf(original), 4);
    }
    // The end of the block destroys copy, moved and assigned, which takes the count from 4 back to
    // 1.
    EXPECT_EQ(countOf(original), 1);
}

TEST(Accessor, AssignmentMovesTheReferenceFromTheOldAdaptorToTheNew) {
    bool firstDestroyed = false;
    Accessor handle(new NumberAdaptor(1, objectSpecification(), &firstDestroyed));
    const Accessor second(new NumberAdaptor(2, objectSpecification()));
    handle = second;
    // The handle held the only reference to the first adaptor, so the assignment itself destroys
    // it, not the end of the test.
    EXPECT_TRUE(firstDestroyed);
    EXPECT_EQ(countOf(second), 2);
    // Assigning an empty handle is how a handle lets go early; only second still counts
    // afterwards.
    handle = Accessor();
    EXPECT_EQ(countOf(second), 1);
}

TEST(Accessor, AnAdaptorWithoutAStoreIsDeletedWithItsLastHandle) {
    bool destroyed = false;
    {
        Accessor handle(new NumberAdaptor(1, objectSpecification(), &destroyed));
        { const Accessor copy(handle); }
        // The inner copy has ended by now, but handle still holds a reference, so the adaptor must
        // be alive.
        EXPECT_FALSE(destroyed);
    }
    EXPECT_TRUE(destroyed);
}

// A store that notes what it is handed back before it deletes it.
class ReleasingStore : public store_test::CountingStore {
public:
    ReleasingStore() : CountingStore("Accessor test store") {}
    void release(vela::data_adaptor::Adaptor* adaptor) const override {
        // Notes the address before handing on, since the base class then deletes the adaptor.
        released = adaptor;
        CountingStore::release(adaptor);
    }
    // Mutable because release is const but has to record its argument.
    mutable const vela::data_adaptor::Adaptor* released = nullptr;
};

TEST(Accessor, AnAdaptorOfAStoreGoesBackToItsStoreWithItsLastHandle) {
    // Declared before the handle's block so that the store still exists when the last handle gives
    // the adaptor back.
    ReleasingStore store;
    bool destroyed = false;
    const vela::data_adaptor::Adaptor* adaptor = nullptr;
    {
        Accessor handle(new NumberAdaptor(1, objectSpecification(), &destroyed, &store));
        adaptor = handle.adaptor();
    }
    // The adaptor no longer exists here. Both pointers are compared as addresses only and must not
    // be dereferenced.
    EXPECT_EQ(store.released, adaptor);
    EXPECT_TRUE(destroyed);
}

}  // namespace
