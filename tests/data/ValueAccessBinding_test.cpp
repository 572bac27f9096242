// Binding Variables to adaptor-owned storage and to object attributes, the
// adaptor that a Variable reports, change notification around attribute
// writes, and handle reads.
#include <gtest/gtest.h>

#include "tests/data/ValueAccessTestSupport.h"
#include "vela/data/accessors/Sequence.h"
#include "vela/data_store/transient/TransientDataStore.h"
#include "vela/schema_provider/Attribute.h"

using namespace vela::data;
using namespace value_test;
using vela::data_store::transient::TransientDataStore;

namespace {

// The test framework builds a new fixture for each test, so the bytes and the reference count of
// the owner start afresh and the exact counts below hold.
class RawBinding : public ::testing::Test {
protected:
    // Must be declared before the owner, whose initializer uses it, since members are initialized
    // in order of declaration.
    const SpecPtr int16 = integerSpec(IntegerEncoding::Signed, IntegerStorage::Bits16);
    boost::intrusive_ptr<RawStorageAdaptor> owner{new RawStorageAdaptor(int16.get())};
};

TEST_F(RawBinding, WritesAndReadsGoToTheOwnersBytes) {
    Variable bound;
    Access::setVariable(bound, owner->bytes + 4, int16.get(), owner.get());
    EXPECT_TRUE(bound.isDataBound());
    EXPECT_EQ(bound.specification(), int16.get());
    // One reference belongs to the fixture and one to the bound Variable, which thereby keeps the
    // bytes alive.
    EXPECT_EQ(owner->referenceCount(), 2);

    Access::set<int>(bound, -2);
    // The specification sets the stored width, not the C++ type of the caller: an int is written,
    // but two bytes hold the result.
    EXPECT_EQ(storedSigned(owner->bytes + 4, 2), -2);
    EXPECT_EQ(RawStorageAdaptor::rawAddressOf(bound, true), owner->bytes + 4);

    // A copy addresses the same bytes and holds its own reference.
    Variable copy(bound);
    EXPECT_EQ(owner->referenceCount(), 3);
    Access::set<short>(copy, 300);
    // Reading through the first Variable after writing through the second shows that copying
    // shares the storage and doesn't duplicate the value.
    EXPECT_EQ(Access::get<short>(bound), 300);

    bound.clear();
    copy.clear();
    EXPECT_EQ(owner->referenceCount(), 1);
    // Clearing gives up the references only; the last value written stays in the storage of the
    // owner.
    EXPECT_EQ(storedSigned(owner->bytes + 4, 2), 300);
}

TEST_F(RawBinding, TheAdaptorsSpecificationStandsInForANullOne) {
    Variable bound;
    Access::setVariable(bound, owner->bytes, nullptr, owner.get());
    EXPECT_EQ(bound.specification(), int16.get());

    // This adaptor has no specification to offer either, so the fallback fails and the binding is
    // refused.
    boost::intrusive_ptr<RawStorageAdaptor> unknown(new RawStorageAdaptor(nullptr));
    Variable other;
    EXPECT_EQ(raised([&] { Access::setVariable(other, unknown->bytes, nullptr, unknown.get()); }),
              "42: NULL data specification.");
    EXPECT_EQ(raised([&] { Access::setVariable(other, owner->bytes, int16.get(), nullptr); }),
              "36: Null argument: adaptor.");
    // A refused binding leaves the Variable null and takes no reference, so the caller has nothing
    // to undo.
    EXPECT_TRUE(other.isNull());
    EXPECT_EQ(unknown->referenceCount(), 1);
}

TEST_F(RawBinding, WithoutRawStorageTheAdaptorIsTheValue) {
    const SpecPtr listSpec = SpecificationForBase<List>::get();
    boost::intrusive_ptr<RawStorageAdaptor> list(new RawStorageAdaptor(listSpec.get()));
    Variable bound;
    // With neither address nor specification given, the type comes from the adaptor, and the
    // adaptor itself becomes what the Variable holds.
    Access::setVariable(bound, nullptr, nullptr, list.get());
    EXPECT_EQ(Access::currentAccessor(bound), list.get());
    EXPECT_TRUE(bound.isDataBound());
    // Rebinding moves the reference.
    Access::setVariable(bound, owner->bytes, int16.get(), owner.get());
    // Only the local pointer still counts here: rebinding released the list and took a reference
    // to the new owner, which now has two.
    EXPECT_EQ(list->referenceCount(), 1);
    EXPECT_EQ(owner->referenceCount(), 2);
}

// Provides an integer attribute and an object with numbered slots; a Variable bound to both finds
// its value by slot index instead of by a fixed address.
class AttributeBinding : public ::testing::Test {
protected:
    const SpecPtr int32 = SpecificationForBase<int>::get();
    boost::intrusive_ptr<NamedAttribute> count{new NamedAttribute("count", int32.get())};
    boost::intrusive_ptr<SlotObjectAdaptor> object{new SlotObjectAdaptor(&TransientDataStore::instance())};
};

TEST_F(AttributeBinding, EveryAccessOpensTheObject) {
    Variable value;
    // Index 2 selects the slot, and the null specification is filled in from the attribute.
    Access::setVariable(value, count.get(), 2, nullptr, object.get());
    EXPECT_STREQ(value.attributeName(), "count");
    EXPECT_EQ(value.specification(), int32.get());  // the attribute's value specification
    // The binding holds the attribute as well as the object, so neither can disappear while the
    // Variable refers to them.
    EXPECT_EQ(count->referenceCount(), 2);
    EXPECT_EQ(object->referenceCount(), 2);

    Access::set<int>(value, 77);
    // Binding alone opens nothing for update: the count is 1 only after the write. Reads are
    // counted separately, so the get below raises the other counter.
    EXPECT_EQ(object->updateOpens, 1);
    EXPECT_EQ(storedSigned(object->slots[2], 4), 77);
    EXPECT_EQ(Access::get<int>(value), 77);
    EXPECT_EQ(object->readOpens, 1);
    EXPECT_EQ(RawStorageAdaptor::rawAddressOf(value, false), object->slots[2]);

    value.clear();
    EXPECT_EQ(value.attributeName(), nullptr);
    EXPECT_EQ(count->referenceCount(), 1);
    EXPECT_EQ(object->referenceCount(), 1);
    // The value belongs to the object and outlives the Variable that wrote it.
    EXPECT_EQ(storedSigned(object->slots[2], 4), 77);
}

TEST_F(AttributeBinding, CurrentAccessorNeedsTheSameAttributeIndexAndStore) {
    Variable value;
    // A Variable bound to nothing answers with null instead of raising an error.
    EXPECT_EQ(Access::currentAccessor(value, count.get(), 1, &TransientDataStore::instance()), nullptr);
    Access::setVariable(value, count.get(), 1, int32.get(), object.get());
    EXPECT_EQ(Access::currentAccessor(value), object.get());
    // The accessor is returned only when attribute, index and store all agree. Each later check
    // changes just one of them and gets null, so a caller can't reuse the object for the wrong
    // slot.
    EXPECT_EQ(Access::currentAccessor(value, count.get(), 1, &TransientDataStore::instance()), object.get());
    EXPECT_EQ(Access::currentAccessor(value, count.get(), 0, &TransientDataStore::instance()), nullptr);
    boost::intrusive_ptr<NamedAttribute> other(new NamedAttribute("other", int32.get()));
    EXPECT_EQ(Access::currentAccessor(value, other.get(), 1, &TransientDataStore::instance()), nullptr);
    // A second store is enough for a mismatch, although the attribute and the index are still the
    // bound ones.
    PersistentTestStore store;
    EXPECT_EQ(Access::currentAccessor(value, count.get(), 1, &store), nullptr);
}

TEST_F(AttributeBinding, ABinderRefusesMissingParts) {
    Variable value;
    EXPECT_EQ(raised([&] { Access::setVariable(value, nullptr, 0, int32.get(), object.get()); }),
              "36: Null argument: attribute.");
    EXPECT_EQ(raised([&] { Access::setVariable(value, count.get(), 0, int32.get(), nullptr); }),
              "36: Null argument: adaptor.");
    // An attribute without a value specification leaves nothing to replace the null argument, so
    // this fails in the same way as an adaptor without one.
    boost::intrusive_ptr<NamedAttribute> untyped(new NamedAttribute("untyped", nullptr));
    EXPECT_EQ(raised([&] { Access::setVariable(value, untyped.get(), 0, nullptr, object.get()); }),
              "42: NULL data specification.");
    EXPECT_TRUE(value.isNull());
}

TEST_F(AttributeBinding, WritesIntoAStoreThatIsNotTransientGoThroughTheObjectBetweenTheChangeEvents) {
    // Declared before the adaptor that receives its address, so it is destroyed after it.
    PersistentTestStore store;
    boost::intrusive_ptr<SlotObjectAdaptor> persistent(new SlotObjectAdaptor(&store));
    Variable value;
    Access::setVariable(value, count.get(), 0, int32.get(), persistent.get());
    // The change events are announced to the object listeners around the
    // write; the write itself opens the object for update like any other.
    Access::set<int>(value, 5);
    // Exactly one update open shows that announcing the change doesn't open the object for update
    // a second time.
    EXPECT_EQ(persistent->updateOpens, 1);
    EXPECT_EQ(storedSigned(persistent->slots[0], 4), 5);
    EXPECT_EQ(Access::get<int>(value), 5);
    value.clear();
}

TEST(HandleReads, AHandleSharesTheVariablesAdaptor) {
    const SpecPtr int32 = SpecificationForBase<int>::get();
    boost::intrusive_ptr<NamedAttribute> count(new NamedAttribute("count", int32.get()));
    Variable value;
    // Here the attribute is the value itself, not the description of a slot, so the Variable takes
    // the specification for Attribute and not the Int32 of the values it describes.
    Access::setVariable(value, nullptr, nullptr, count.get());
    EXPECT_EQ(value.specification(), SpecificationForBase<Attribute>::get());

    const Attribute handle = Access::get<Attribute>(value);
    EXPECT_EQ(handle.adaptor(), count.get());
    EXPECT_STREQ(handle.name(), "count");
    // The local pointer, the Variable and the handle each hold one reference, so the handle can
    // outlive the Variable.
    EXPECT_EQ(count->referenceCount(), 3);

    Variable number(int32.get());
    EXPECT_EQ(raised([&] { Access::get<Attribute>(number); }),
              "27: Provided value is a Int32, but must be a Attribute.");
    // A null Variable gives an empty handle, whereas one of a different type, as just above,
    // raises an error.
    EXPECT_FALSE(Access::get<Sequence>(Variable()));
    // A data-bound Sequence Variable without adaptor reads as an empty handle.
    Variable sequence(SpecificationForBase<Sequence>::get());
    EXPECT_FALSE(Access::get<Sequence>(sequence));
}

TEST(HandleReads, AnAdaptorOfAnotherKindIsCaught) {
    // A store that hands out an adaptor that does not match the
    // specification is reported, not called through the wrong interface.
    const SpecPtr attributeSpec = SpecificationForBase<Attribute>::get();
    boost::intrusive_ptr<RawStorageAdaptor> wrong(new RawStorageAdaptor(attributeSpec.get()));
    Variable value;
    Access::setVariable(value, nullptr, nullptr, wrong.get());
    // Both names in the message agree because the specification does claim to be an Attribute. It
    // is the type of the adaptor object that fails, so comparing specifications alone wouldn't
    // catch it.
    EXPECT_EQ(raised([&] { Access::get<Attribute>(value); }),
              "27: Provided value is a Attribute, but must be a Attribute.");
}

// An attribute adaptor that does not start its object: something else
// comes first.
struct Ahead {
    // The virtual destructor gives this base its own virtual table pointer, which together with
    // the padding takes up the start of a derived object.
    virtual ~Ahead() = default;
    long long padding[3] = {1, 2, 3};
};
// Being the second base, the attribute part starts at a nonzero offset. A pointer to it differs
// from the address of the whole object, so a handle that assumed offset zero would call into the
// wrong part.
class AttributeBehind : public Ahead, public NamedAttribute {
public:
    AttributeBehind(const char* name, DataSpecification* valueSpec) : NamedAttribute(name, valueSpec) {}
};

TEST(HandleReads, EveryAdaptorIsCheckedWhateverCameBefore) {
    // Adaptors of several types in turn, through one handle kind: each is
    // found in its own object, and one of another kind is caught even
    // right after one of the right kind.
    const SpecPtr int32 = SpecificationForBase<int>::get();
    const SpecPtr attributeSpec = SpecificationForBase<Attribute>::get();
    boost::intrusive_ptr<NamedAttribute> first(new NamedAttribute("first", int32.get()));
    boost::intrusive_ptr<NamedAttribute> second(new NamedAttribute("second", int32.get()));
    boost::intrusive_ptr<AttributeBehind> behind(new AttributeBehind("behind", int32.get()));
    boost::intrusive_ptr<RawStorageAdaptor> wrong(new RawStorageAdaptor(attributeSpec.get()));
    // The order matters: a refused adaptor follows an accepted one, an accepted one follows a
    // refused one, and both kinds occur twice running. A result remembered from the previous row,
    // whether an offset or a verdict, would show up as a wrong pointer or a missing error.
    const struct {
        vela::data_adaptor::Adaptor* adaptor;
        // Filled by the compiler's own base conversion, which gives the correct address to compare
        // with even for the shifted object.
        vela::data_adaptor::Attribute* expected;  // null: refused
    } cases[] = {
        {first.get(), first.get()},   {second.get(), second.get()}, {wrong.get(), nullptr},
        {first.get(), first.get()},   {behind.get(), behind.get()}, {behind.get(), behind.get()},
        {second.get(), second.get()}, {behind.get(), behind.get()}, {wrong.get(), nullptr},
        {wrong.get(), nullptr},       {behind.get(), behind.get()},
    };
    // Adaptors recur in the table, so a failure is identified by its row number and not by its
    // adaptor.
    int index = 0;
    for (const auto& c : cases) {
        // A new Variable for each row means that nothing carries over from the last one through
        // the Variable itself.
        Variable value;
        Access::setVariable(value, nullptr, nullptr, c.adaptor);
        if (c.expected == nullptr) {
            EXPECT_EQ(raised([&] { Access::get<Attribute>(value); }),
                      "27: Provided value is a Attribute, but must be a Attribute.")
                << index;
        } else {
            const Attribute handle = Access::get<Attribute>(value);
            EXPECT_EQ(handle.adaptor(), c.expected) << index;
            EXPECT_STREQ(handle.name(), c.expected->name()) << index;
        }
        ++index;
    }
}

}  // namespace
