// The states of a Variable, copying, and assignment to free and data-bound
// Variables.
#include <gtest/gtest.h>

#include "tests/data/ValueAccessTestSupport.h"
#include "vela/data/Date.h"
#include "vela/data_store/transient/TransientDataStore.h"

using namespace vela::data;
using namespace value_test;
using vela::data_store::transient::TransientDataStore;

namespace {

// These tests follow a Variable through its states: null and free, free with a value, and
// data-bound to a specification, attribute or adaptor. Assignment is the centre, and the target's
// state picks its path. A free target takes over the source's binding, while a bound target keeps
// its own specification and adaptor and converts or copies the content into them. Access from the
// support header sets up and reads the state behind the public interface, and raised turns a
// refusal into text of the form "code: message". Tests of refusals also check that the target
// still holds what it held before.
TEST(VariableStates, AnEmptyVariableIsNullAndFree) {
    const Variable empty;
    EXPECT_TRUE(empty.isNull());
    EXPECT_FALSE(empty.isDataBound());
    EXPECT_TRUE(empty.isNullValue());
    EXPECT_EQ(empty.attributeName(), nullptr);
    EXPECT_EQ(empty.specification(), nullptr);
    EXPECT_EQ(Access::currentAccessor(empty), nullptr);

    // A null specification gives the same state, never a bound Variable
    // without specification.
    const Variable fromNull(nullptr);
    EXPECT_TRUE(fromNull.isNull());
    EXPECT_FALSE(fromNull.isDataBound());
}

TEST(VariableStates, ATypedSlotIsDataBoundAndZero) {
    const SpecPtr int64 = SpecificationForBase<long long>::get();
    Variable slot(int64.get());
    EXPECT_FALSE(slot.isNull());
    EXPECT_TRUE(slot.isDataBound());
    // Reading needs no earlier write, since a slot built from a specification alone already holds
    // 0. That zero counts as a value, so isNullValue answers false below.
    EXPECT_EQ(Access::get<long long>(slot), 0);
    EXPECT_FALSE(slot.isNullValue());

    // Clearing drops the specification along with the value: the slot becomes free again and is
    // not merely reset to 0.
    slot.clear();
    EXPECT_TRUE(slot.isNull());
    EXPECT_FALSE(slot.isDataBound());
}

TEST(VariableCopies, AValueInTheOwnBytesIsCopiedWithThem) {
    const SpecPtr int32 = SpecificationForBase<int>::get();
    Variable original(int32.get());
    Access::set<int>(original, 5);
    Variable copy(original);
    // The write comes after the copy was made, so a shared value would show 6 in both Variables.
    // The copy still points to the same specification object, only the value is separate.
    Access::set<int>(copy, 6);
    EXPECT_EQ(Access::get<int>(original), 5);
    EXPECT_EQ(Access::get<int>(copy), 6);
    EXPECT_TRUE(copy.isDataBound());
    EXPECT_EQ(copy.specification(), int32.get());

    // The same independence for a free Variable, checked from the other side: here the source
    // changes to 2.5 and the copy must keep 1.25.
    Variable free;
    Access::set<double>(free, 1.25);
    Variable freeCopy(free);
    Access::set<double>(free, 2.5);
    EXPECT_EQ(Access::get<double>(freeCopy), 1.25);
}

// Binds a Variable to slot 1 of an object through a 16-bit signed attribute. Tests can then
// compare what the Variable reports with what the object's slot really stores.
class AttributeBoundSource : public ::testing::Test {
protected:
    const SpecPtr int16 = integerSpec(IntegerEncoding::Signed, IntegerStorage::Bits16);
    // The initializer reads int16, so int16 must stay declared above this member; members are
    // initialized in the order of their declaration.
    boost::intrusive_ptr<NamedAttribute> size{new NamedAttribute("size", int16.get())};
    boost::intrusive_ptr<SlotObjectAdaptor> object{new SlotObjectAdaptor(&TransientDataStore::instance())};
    Variable bound;

    void SetUp() override { Access::setVariable(bound, size.get(), 1, int16.get(), object.get()); }
};

TEST_F(AttributeBoundSource, AssigningToAFreeVariableCopiesTheBinding) {
    Variable copy;
    copy = bound;
    EXPECT_TRUE(copy.isDataBound());
    EXPECT_STREQ(copy.attributeName(), "size");
    // Three references are the fixture's own pointer, bound and copy. Each bound Variable counts
    // both its attribute and its object.
    EXPECT_EQ(size->referenceCount(), 3);
    EXPECT_EQ(object->referenceCount(), 3);

    // Writing the copy writes the same attribute.
    Access::set<short>(copy, 1234);
    // Reads the object's storage directly, so the check doesn't depend on the Variable that did
    // the write.
    EXPECT_EQ(storedSigned(object->slots[1], 2), 1234);
    EXPECT_EQ(Access::get<short>(bound), 1234);

    // A copy made by construction shares it too.
    Variable constructed(bound);
    EXPECT_EQ(Access::get<short>(constructed), 1234);

    // Two references remain after both clears, the fixture's pointer and bound. Clearing gives up
    // the binding only: the 1234 already written stays in the slot.
    copy.clear();
    constructed.clear();
    EXPECT_EQ(size->referenceCount(), 2);
    EXPECT_EQ(object->referenceCount(), 2);
    EXPECT_EQ(storedSigned(object->slots[1], 2), 1234);
}

TEST_F(AttributeBoundSource, AssigningToItConvertsAndWritesThrough) {
    Variable source;
    Access::set<long long>(source, -300);
    // The target is bound already, so its binding is not replaced as in the test before. The
    // 64-bit -300 is converted to the attribute's 16 bits and written into the object.
    bound = source;
    EXPECT_EQ(storedSigned(object->slots[1], 2), -300);
    EXPECT_EQ(bound.specification(), int16.get());  // the state does not change
    EXPECT_STREQ(bound.attributeName(), "size");

    Access::set<long long>(source, 40000);
    // 40000 exceeds 32767. The range check comes before the write, so the slot keeps -300 rather
    // than the -25536 that cutting to 16 bits would leave.
    EXPECT_EQ(raised([&] { bound = source; }), "1: Value 40000 of value is out of the range -32768 to 32767.");
    EXPECT_EQ(storedSigned(object->slots[1], 2), -300);
}

TEST(DataBoundAssignment, NarrowsWithTheRangeCheck) {
    const SpecPtr int8 = integerSpec(IntegerEncoding::Signed, IntegerStorage::Bits8);
    const SpecPtr int16 = integerSpec(IntegerEncoding::Signed, IntegerStorage::Bits16);
    Variable target(int8.get());
    Variable source(int16.get());
    // -128 is the lowest value of the 8-bit target, so this pins the lower limit as included in
    // the range.
    Access::set<short>(source, -128);
    target = source;
    EXPECT_EQ(Access::get<signed char>(target), -128);
    // 200 fits the 16-bit source but not the target. Plain narrowing would give -56, so the
    // unchanged -128 below shows that nothing was stored.
    Access::set<short>(source, 200);
    EXPECT_EQ(raised([&] { target = source; }), "1: Value 200 of value is out of the range -128 to 127.");
    EXPECT_EQ(Access::get<signed char>(target), -128);

    // Characters move as code units of the target's width.
    const SpecPtr char8 = characterSpec(CharacterStorage::Bits8);
    const SpecPtr char32 = characterSpec(CharacterStorage::Bits32);
    Variable narrow(char8.get());
    Variable wide(char32.get());
    Access::set<char32_t>(wide, U'x');
    narrow = wide;
    EXPECT_EQ(Access::get<char>(narrow), 'x');
}

TEST(DataBoundAssignment, RefusesMissingAndIncompatibleSpecifications) {
    const SpecPtr int32 = SpecificationForBase<int>::get();
    Variable target(int32.get());
    // A null source has no specification to convert from. It is refused and does not clear the
    // bound target, unlike a call of clear().
    EXPECT_EQ(raised([&] { target = Variable(); }), "42: NULL data specification.");

    Variable date;
    Access::set<Date>(date, Date(2020, 1, 1));
    EXPECT_EQ(raised([&] { target = date; }), "27: Provided value is a Date, but must be a Int32.");
    Variable real;
    // 1.0 could be held exactly as an integer, yet it is refused: the types decide here, not the
    // value at hand.
    Access::set<double>(real, 1.0);
    EXPECT_EQ(raised([&] { target = real; }), "27: Provided value is a Float64, but must be a Int32.");

    // Assigning a Variable to itself does nothing.
    Access::set<int>(target, 9);
    target = target;
    EXPECT_EQ(Access::get<int>(target), 9);
}

// Offers list, sequence and set specifications over the same int32 element, so a test can vary the
// kind of collection or the element type separately. The adaptor of the list serves as the usual
// target.
class CollectionAssignment : public ::testing::Test {
protected:
    const SpecPtr int32 = SpecificationForBase<int>::get();
    const SpecPtr listOfInt =
        DataSpecificationBuilder<16384>().setElementSpecification(int32).build(DataSpecificationLevel::Access);
    const SpecPtr sequenceOfInt =
        DataSpecificationBuilder<131072>().setElementSpecification(int32).build(DataSpecificationLevel::Access);
    const SpecPtr setOfInt =
        DataSpecificationBuilder<32768>().setElementSpecification(int32).build(DataSpecificationLevel::Access);

    boost::intrusive_ptr<RawStorageAdaptor> list{new RawStorageAdaptor(listOfInt.get())};

    // Gives a Variable bound to the adaptor with no attribute. The Variable takes its own
    // reference, so the caller's pointer and the result hold the adaptor together.
    Variable boundTo(RawStorageAdaptor* adaptor, const SpecPtr& spec) {
        Variable v;
        Access::setVariable(v, nullptr, spec.get(), adaptor);
        return v;
    }
};

TEST_F(CollectionAssignment, ASequenceMayBeAssignedToAListOfCompatibleElements) {
    boost::intrusive_ptr<RawStorageAdaptor> sequence(new RawStorageAdaptor(sequenceOfInt.get()));
    // The order value serves as a mark of the content: finding 42 in the list's adaptor afterwards
    // proves that the copy reached it.
    sequence->order = 42;
    Variable target = boundTo(list.get(), listOfInt);
    target = boundTo(sequence.get(), sequenceOfInt);
    // The list keeps its adaptor and takes the sequence's content.
    EXPECT_EQ(Access::currentAccessor(target), list.get());
    EXPECT_EQ(list->copiesReceived, 1);
    EXPECT_EQ(list->order, 42);
}

TEST_F(CollectionAssignment, ASequenceOfOtherElementsIsRefused) {
    const SpecPtr utf8 = stringSpec(StringEncoding::Utf8);
    struct Case {
        const char* what;
        SpecPtr sequence;
    };
    // Each case differs from the accepted sequence only in its elements, so a refusal can't come
    // from the collection kind.
    const Case cases[] = {
        {"strings", DataSpecificationBuilder<131072>().setElementSpecification(utf8).build(DataSpecificationLevel::Access)},
        {"reals", DataSpecificationBuilder<131072>()
                      .setElementSpecification(SpecificationForBase<double>::get())
                      .build(DataSpecificationLevel::Access)},
        // Numbers in general are not all 32-bit integers.
        {"numbers", DataSpecificationBuilder<131072>()
                        .setElementSpecification(SpecificationForLogicalType<12>::get())
                        .build(DataSpecificationLevel::Access)},
        {"no element specification", DataSpecificationBuilder<131072>().build(DataSpecificationLevel::Compare)},
    };
    Variable target = boundTo(list.get(), listOfInt);
    for (const Case& c : cases) {
        boost::intrusive_ptr<RawStorageAdaptor> sequence(new RawStorageAdaptor(c.sequence.get()));
        // The expected text names the source as a plain Sequence in all cases, without its element
        // type, while the target is given in full as List<Int32>.
        EXPECT_EQ(raised([&] { target = boundTo(sequence.get(), c.sequence); }),
                  "27: Provided value is a Sequence, but must be a List<Int32>.")
            << c.what;
    }
    // Checked after the loop because the cases share one target: no refused assignment may have
    // started a copy or swapped the adaptor.
    EXPECT_EQ(list->copiesReceived, 0);
    EXPECT_EQ(Access::currentAccessor(target), list.get());
}

TEST_F(CollectionAssignment, AnotherCollectionKindIsRefused) {
    boost::intrusive_ptr<RawStorageAdaptor> set(new RawStorageAdaptor(setOfInt.get()));
    Variable target = boundTo(list.get(), listOfInt);
    // The set has the very same int32 elements, so matching elements are not enough. A sequence is
    // accepted for a list, a set is not.
    EXPECT_EQ(raised([&] { target = boundTo(set.get(), setOfInt); }),
              "27: Provided value is a Set<Int32>, but must be a List<Int32>.");
    EXPECT_EQ(list->copiesReceived, 0);
}

TEST_F(CollectionAssignment, AMissingAdaptorIsReportedNotDereferenced) {
    // Built from the specification alone, this Variable is data-bound but has no adaptor behind
    // it.
    Variable withoutAdaptor(listOfInt.get());
    Variable withAdaptor = boundTo(list.get(), listOfInt);
    // Both directions are tried because the message tells which side lacks its adaptor: "this" is
    // the target, "other" the source.
    EXPECT_EQ(raised([&] { withoutAdaptor = withAdaptor; }), "29: NULL this component.");
    EXPECT_EQ(raised([&] { withAdaptor = withoutAdaptor; }), "29: NULL other component.");
}

TEST_F(CollectionAssignment, AFreeVariableTakesOverTheAdaptor) {
    Variable free;
    free = boundTo(list.get(), listOfInt);
    EXPECT_EQ(Access::currentAccessor(free), list.get());
    // The temporary from boundTo is gone by now, so the two references are the fixture's pointer
    // and free. The adaptor itself is shared here, where a bound target would have copied its
    // content.
    EXPECT_EQ(list->referenceCount(), 2);
    free.clear();
    EXPECT_EQ(list->referenceCount(), 1);
}

}  // namespace
