// Defaults, null values, cloning and visiting of Variables.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/data/DataSpecificationTestSupport.h"
#include "tests/data/ValueAccessTestSupport.h"
#include "vela/data_adaptor/List.h"
#include "vela/data_adaptor/Object.h"
#include "vela/data/DataVisitor.h"
#include "vela/data/Date.h"
#include "vela/data/DateTime.h"
#include "vela/data/DateTimeOffset.h"
#include "vela/data/DotNetDecimal.h"
#include "vela/data/Guid.h"
#include "vela/data/Interval.h"
#include "vela/data/Time.h"
#include "vela/data/accessors/List.h"
#include "vela/data/strings/ByteString.h"
#include "vela/data/strings/Utf16String.h"
#include "vela/data/strings/Utf32String.h"
#include "vela/data/strings/Utf8String.h"
#include "vela/data_store/CollectionFactory.h"
#include "vela/data_store/transient/TransientDataStore.h"
#include "vela/schema_provider/Attribute.h"

using namespace vela::data;
using namespace value_test;
using vela::data_store::transient::TransientDataStore;

namespace {

TEST(VariableDefaults, BasicDefaultsAreWrittenInTheVariablesOwnLayout) {
    // The integers alternate signed and unsigned while going through the four widths, so every
    // width is covered once without listing all eight layouts.
    const SpecPtr specs[] = {
        SpecificationForBase<bool>::get(),
        characterSpec(CharacterStorage::Bits8),
        characterSpec(CharacterStorage::Bits16),
        characterSpec(CharacterStorage::Bits32),
        integerSpec(IntegerEncoding::Signed, IntegerStorage::Bits8),
        integerSpec(IntegerEncoding::Unsigned, IntegerStorage::Bits16),
        integerSpec(IntegerEncoding::Signed, IntegerStorage::Bits32),
        integerSpec(IntegerEncoding::Unsigned, IntegerStorage::Bits64),
        realSpec(RealEncoding::Float, RealStorage::Bits32),
        realSpec(RealEncoding::Float, RealStorage::Bits64),
    };
    // Each slot first receives a value other than its default; otherwise a setToDefault that wrote
    // nothing would pass.
    for (const SpecPtr& spec : specs) {
        // Floats need their own branch for both the store and the read, because the integer
        // accessors serve the boolean, character and integer layouts only.
        const bool isReal = spec->logicalType() == LogicalType::Real;
        Variable slot(spec.get());
        if (spec->logicalType() == LogicalType::Boolean) Access::set<bool>(slot, true);
        else if (isReal) Access::set<double>(slot, 3.5);
        else Access::set<unsigned char>(slot, 65);
        // 65 fits even the 8 bit layouts, so after this call a leftover would show up as a nonzero
        // read in each of the integer and character slots.
        slot.setToDefault();
        if (isReal) EXPECT_EQ(Access::get<double>(slot), 0.0) << spec->toString();
        else EXPECT_EQ(Access::get<unsigned long long>(slot, true), 0u) << spec->toString();
        // The default is written into the existing layout. Replacing the specification by the
        // standard one would change the width of a slot.
        EXPECT_EQ(slot.specification(), spec.get()) << spec->toString();
    }

    // A free value keeps its own specification.
    Variable small = freeValue<short>(12);
    // A free Variable could take any specification, yet a short stays a short and does not become
    // an int when it is reset.
    small.setToDefault();
    EXPECT_EQ(small.specification(), SpecificationForBase<short>::get());
    EXPECT_FALSE(small.isDataBound());
    EXPECT_EQ(Access::get<short>(small), 0);
}

TEST(VariableDefaults, TheDecimalAndTheDatesDefaultToTheirNullValues) {
    Variable decimal = freeValue(DotNetDecimal::One);
    decimal.setToDefault();
    // The default of a decimal is null and not 0, unlike the integers and floats above.
    EXPECT_TRUE(decimal.isNullValue());
    EXPECT_EQ(decimal.specification(), SpecificationForBase<DotNetDecimal>::get());

    std::vector<Variable> values = {freeValue(Date(2020, 1, 1)), freeValue(Time(1, 2, 3, DateTimeKind::Utc)),
                                    freeValue(DateTime(2020, 1, 1)), freeValue(DateTimeOffset(2020, 1, 1, 0, 0, 0, 90)),
                                    freeValue(Interval(1, 2, 3))};
    // The loop takes references, because the check after it looks at the changed elements of the
    // vector and not at copies.
    for (Variable& value : values) {
        // Makes sure that the value is not null beforehand, so that the null found afterwards
        // comes from setToDefault.
        EXPECT_FALSE(value.isNullValue()) << value.specification()->toString();
        value.setToDefault();
        EXPECT_TRUE(value.isNullValue()) << value.specification()->toString();
    }
    // Element 3 was built with an offset of 90 minutes. Its null value has offset 0, so the reset
    // must replace the offset along with the date and time.
    EXPECT_EQ(Access::get<DateTimeOffset>(values[3]).offsetMinutes(), 0);
}

TEST(VariableDefaults, TypesWithoutDefaultAndEmptyVariables) {
    // An empty Variable has no type from which a default could be chosen, so the call raises
    // instead of doing nothing.
    EXPECT_EQ(raised([] { Variable().setToDefault(); }), "28: NULL value.");
    // The Guid holds a real value, so the refusal is due to its type and not to a missing value.
    Variable guid = freeValue(Guid::create());
    EXPECT_EQ(raised([&] { guid.setToDefault(); }), "33: Values of logical type Guid have no default.");
    // 4047 is a sum of several type bits, so it names a category and not one concrete type with a
    // default of its own.
    for (DataSpecification* spec : {SpecificationForBase<Sequence>::get(), SpecificationForBase<Edge>::get(),
                                    SpecificationForBase<Class>::get(), SpecificationForLogicalType<4047>::get()}) {
        Variable v(spec);
        // The expected text takes the type name from LogicalType::toString, so one check serves
        // all four specifications.
        EXPECT_EQ(raised([&] { v.setToDefault(); }),
                  std::string("33: Values of logical type ") + LogicalType::toString(spec->logicalType()) +
                      " have no default.");
    }
}

TEST(VariableDefaults, CollectionsAreCleared) {
    const SpecPtr listSpec = SpecificationForBase<List>::get();
    Variable withoutAdaptor(listSpec.get());
    // Resetting a collection means calling clear on its adaptor, so a typed Variable without one
    // has nothing to work on and raises.
    EXPECT_EQ(raised([&] { withoutAdaptor.setToDefault(); }), "29: NULL Collection component.");

    boost::intrusive_ptr<CountingCollection> list(new CountingCollection(listSpec.get()));
    Variable bound;
    // No specification is passed, so the Variable has to learn from the adaptor that it holds a
    // list.
    Access::setVariable(bound, nullptr, nullptr, list.get());
    bound.setToDefault();
    // Exactly one clear is expected, which also rules out a reset that empties the collection
    // twice.
    EXPECT_EQ(list->clears, 1);
}

TEST(VariableDefaults, AnAttributeBoundDefaultIsWrittenThrough) {
    const SpecPtr int32 = SpecificationForBase<int>::get();
    boost::intrusive_ptr<NamedAttribute> count(new NamedAttribute("count", int32.get()));
    // The object owns the storage. The Variable reaches it only by asking openObject for the slot
    // of its attribute index.
    boost::intrusive_ptr<SlotObjectAdaptor> object(new SlotObjectAdaptor(&TransientDataStore::instance()));
    Variable value;
    Access::setVariable(value, count.get(), 0, nullptr, object.get());
    Access::set<int>(value, 8);
    value.setToDefault();
    // The slot is decoded from its raw bytes instead of being read through the Variable, which
    // proves that the default arrived in the object's own storage.
    EXPECT_EQ(storedSigned(object->slots[0], 4), 0);
    // The store of 8 opens the object for update once and the default opens it again, so 1 + 1 =
    // 2. A default kept only in the Variable would leave the count at 1.
    EXPECT_EQ(object->updateOpens, 2);
}

// A class of two attributes, and an object of it whose values are slots.
class PairClass : public specification_test::TestClass {
public:
    // Both attributes are taken over by intrusive pointers, so a caller can pass newly created
    // ones without keeping a reference.
    PairClass(NamedAttribute* first, NamedAttribute* second)
        : TestClass("Pair", 0xF0000001), attributes_{first, second} {}
    unsigned numberOfAttributes() const override { return 2; }
    // Valid positions are 0 and 1; a position past the end gives null instead of reading beyond
    // the array.
    vela::data_adaptor::Attribute* attribute(unsigned position) override {
        return position < 2 ? attributes_[position].get() : nullptr;
    }

private:
    boost::intrusive_ptr<NamedAttribute> attributes_[2];
};

class PairObject : public vela::data_adaptor::Object {
public:
    // The class is held by an intrusive pointer, so the object keeps it and its attributes alive.
    explicit PairObject(PairClass* objectClass)
        : Object(SpecificationForBase<vela::data::Object>::get(), &TransientDataStore::instance()),
          class_(objectClass) {}
    vela::data_adaptor::Class* getClass(bool) const override { return class_.get(); }
    unsigned int classNumber() const override { return class_->classNumber(); }
    void identifier(Variable&) const override {}
    // Binds the result to this object and a slot index without copying a value. A later read or
    // write through it comes back to openObject with that index.
    void attributeValue(const vela::data_adaptor::Attribute* attribute, Variable& out) override {
        // Any attribute other than the first is mapped to slot 1, so callers must pass one of the
        // two attributes of this class.
        const unsigned index = attribute == class_->attribute(0) ? 0 : 1;
        // The const_cast is needed because the parameter is a pointer to const while the Variable
        // takes a pointer to a non-const attribute.
        Access::setVariable(out, const_cast<vela::data_adaptor::Attribute*>(attribute), index, nullptr, this);
    }
    void attributeValue(const char*, Variable&) override {}
    void addPropertyValue(const char*, const Variable&) override {}
    void propertyValue(const vela::data_adaptor::Property*, Variable&) override {}
    void propertyValue(const char*, Variable&) override {}
    void deletePropertyValue(const char*) override {}
    void deleteObject() override {}
    int compare(const Adaptor&) const override { return 0; }
    void setEqualTo(const Adaptor&) override {}

    // One slot of 16 bytes for each attribute; a value type used with this object must fit into
    // that size.
    unsigned char slots[2][16] = {};

protected:
    // Reads and updates share the same address, so a write is visible at once in slots. The index
    // must be 0 or 1, as attributeValue produces it.
    void* openObject(const vela::data_adaptor::Attribute*, unsigned int index, bool) override { return slots[index]; }

private:
    boost::intrusive_ptr<PairClass> class_;
};

TEST(VariableDefaults, AnObjectSetsEveryAttributeToItsDefault) {
    const SpecPtr int32 = SpecificationForBase<int>::get();
    const SpecPtr date = SpecificationForBase<Date>::get();
    // Each new object goes straight into an intrusive pointer of its owner: the attributes into
    // the class, the class into the object. Releasing the object therefore releases the whole
    // chain.
    boost::intrusive_ptr<PairObject> object(
        new PairObject(new PairClass(new NamedAttribute("count", int32.get()), new NamedAttribute("day", date.get()))));
    // Both slots start with values that differ from their defaults. The others of the four int
    // bytes are already zero, so looking at this byte alone is enough later.
    object->slots[0][0] = 99;
    const Date day(2021, 6, 1);
    // The slot is a plain byte array, so the date is copied in as bytes, in the layout that the
    // Date specification of the attribute describes.
    std::memcpy(object->slots[1], &day, sizeof day);

    Variable value;
    Access::setVariable(value, nullptr, nullptr, object.get());
    // The Variable holds the whole object, so the call has to go from its class to each attribute
    // and write every default through attributeValue and openObject.
    value.setToDefault();
    EXPECT_EQ(object->slots[0][0], 0);
    Date stored;
    std::memcpy(&stored, object->slots[1], sizeof stored);
    // The day becomes the null date while the count becomes 0, so each attribute gets the default
    // of its own type and not a common one.
    EXPECT_TRUE(stored.isNull());

    Variable noObject(SpecificationForBase<Object>::get());
    // Without an adaptor there is no class to ask for attributes, so the missing object is
    // reported.
    EXPECT_EQ(raised([&] { noObject.setToDefault(); }), "29: NULL Object component.");
}

TEST(VariableNullValues, OnlyTheNullsOfTheirTypes) {
    // Zero, false and the default Guid are ordinary values. Only types with a null value of their
    // own can report one, which is why the decimal and the interval are tested with both zero and
    // null.
    EXPECT_FALSE(freeValue(0).isNullValue());
    EXPECT_FALSE(freeValue(false).isNullValue());
    EXPECT_FALSE(freeValue(Guid()).isNullValue());
    EXPECT_FALSE(freeValue(0.0).isNullValue());
    EXPECT_FALSE(freeValue(DotNetDecimal::Zero).isNullValue());
    EXPECT_TRUE(freeValue(DotNetDecimal::Null).isNullValue());
    EXPECT_TRUE(freeValue(Interval::nullValue()).isNullValue());
    EXPECT_FALSE(freeValue(Interval::Zero).isNullValue());
    // A string or reference without adaptor has no value at all.
    const SpecPtr utf8 = stringSpec(StringEncoding::Utf8);
    EXPECT_TRUE(Variable(utf8.get()).isNullValue());
    EXPECT_TRUE(Variable(SpecificationForBase<Reference>::get()).isNullValue());
    // A list without adaptor is not counted as null, in contrast to the string and the reference
    // above, so callers cannot use this test to find a missing adaptor.
    EXPECT_FALSE(Variable(SpecificationForBase<List>::get()).isNullValue());
}

TEST(VariableClone, AnAttributeBoundValueBecomesAFreeStandardValue) {
    // Built on the spot instead of taken from the standard ones, so the check below can tell
    // whether the clone has exchanged the specification.
    const SpecPtr int16 = integerSpec(IntegerEncoding::Signed, IntegerStorage::Bits16);
    boost::intrusive_ptr<NamedAttribute> size(new NamedAttribute("size", int16.get()));
    boost::intrusive_ptr<SlotObjectAdaptor> object(new SlotObjectAdaptor(&TransientDataStore::instance()));
    Variable bound;
    // Index 3 is the last of the four slots of the object.
    Access::setVariable(bound, size.get(), 3, nullptr, object.get());
    Access::set<short>(bound, -9);

    Variable copy = bound.clone();
    // The clone drops the attribute's specification for the standard one of the same type, because
    // it no longer lives in the object's storage.
    EXPECT_EQ(copy.specification(), SpecificationForBase<short>::get());
    EXPECT_FALSE(copy.isDataBound());
    EXPECT_EQ(copy.attributeName(), nullptr);
    EXPECT_EQ(Access::currentAccessor(copy), nullptr);
    // Writing to the copy must leave the object alone: the slot still reads -9 after 100 is stored
    // in the copy.
    Access::set<short>(copy, 100);
    EXPECT_EQ(Access::get<short>(bound), -9);
    // A third reference would mean that the clone still holds on to the object it came from.
    EXPECT_EQ(object->referenceCount(), 2);  // ours and the bound Variable's
}

TEST(VariableClone, DatesOfAnyEncodingComeOutUnderTheStandardSpecification) {
    // The date is stored in the Sql encoding, so cloning has to decode it and write it again in
    // the standard layout; copying the bytes under a new specification would not be enough.
    const SpecPtr sqlDate = encodedSpec<64>(DateEncoding::Sql);
    Variable slot(sqlDate.get());
    Access::set<Date>(slot, Date(1999, 12, 31));
    const Variable copy = slot.clone();
    EXPECT_EQ(copy.specification(), SpecificationForBase<Date>::get());
    // Compared as dates and not as bytes, since the two encodings may lay out the same day
    // differently.
    EXPECT_EQ(Access::get<Date>(copy).compareTo(Date(1999, 12, 31)), 0);
}

TEST(VariableClone, AFreeValueIsCopiedWithItsSpecification) {
    Variable original = freeValue(2.25);
    Variable copy = original.clone();
    EXPECT_EQ(copy.specification(), original.specification());
    // The original is changed after the clone was taken, so 2.25 can only come from storage that
    // the copy owns.
    Access::set<double>(original, 0.0);
    EXPECT_EQ(Access::get<double>(copy), 2.25);
}

TEST(VariableClone, ValuesTheTransientStoreCannotMakeAreRefused) {
    // An empty Variable has no value to clone and raises, although copying one would be trivial.
    EXPECT_EQ(raised([] { Variable().clone(); }), "28: NULL value.");
    const SpecPtr int32 = SpecificationForBase<int>::get();
    boost::intrusive_ptr<NamedAttribute> count(new NamedAttribute("count", int32.get()));
    Variable attribute;
    Access::setVariable(attribute, nullptr, nullptr, count.get());
    // An attribute is part of a schema and not a value that the transient store makes, and the
    // message names the kind that was refused.
    EXPECT_EQ(raised([&] { attribute.clone(); }), "57: Cloning is not supported for \"Attribute\".");
    // One reference belongs to the local pointer and one to the Variable, so the failed clone has
    // not left an extra one behind.
    EXPECT_EQ(count->referenceCount(), 2);
    // Whether the kind can be cloned is asked before the missing adaptor is
    // noticed: a Sequence never can be, a List can but needs its source.
    Variable sequence(SpecificationForBase<Sequence>::get());
    EXPECT_EQ(raised([&] { sequence.clone(); }), "57: Cloning is not supported for \"Sequence\".");
    const SpecPtr listOfInt =
        DataSpecificationBuilder<16384>().setElementSpecification(int32).build(DataSpecificationLevel::Access);
    Variable list(listOfInt.get());
    // Error 29 instead of 57 shows that the list passed the question of kind and failed only for
    // want of its source.
    EXPECT_EQ(raised([&] { list.clone(); }), "29: NULL this component.");
}

// Records each call as "operation(value)".
class RecordingVisitor : public DataVisitor {
public:
    std::vector<std::string> calls;

    void visitNull() override { calls.push_back("null"); }
    // std::to_string takes the bool as an int, so true is recorded as 1.
    void visit(bool v) override { calls.push_back("bool(" + std::to_string(v) + ")"); }
    void visit(char v) override { calls.push_back("char(" + std::string(1, v) + ")"); }
    // Wide characters are recorded by their numeric code, because one unit may not fit into the
    // narrow string of the log: u'A' becomes 65.
    void visitChar16(char16_t v) override { calls.push_back("char16(" + std::to_string(unsigned(v)) + ")"); }
    void visitChar32(char32_t v) override { calls.push_back("char32(" + std::to_string(unsigned(v)) + ")"); }
    // char, signed char and unsigned char are three distinct types in C++, so each needs its own
    // overload. The two explicitly signed or unsigned ones are logged as numbers, the plain one as
    // a character.
    void visit(signed char v) override { calls.push_back("int8(" + std::to_string(v) + ")"); }
    void visit(short v) override { calls.push_back("int16(" + std::to_string(v) + ")"); }
    void visit(int v) override { calls.push_back("int32(" + std::to_string(v) + ")"); }
    void visit(long long v) override { calls.push_back("int64(" + std::to_string(v) + ")"); }
    void visit(unsigned char v) override { calls.push_back("uint8(" + std::to_string(v) + ")"); }
    void visit(unsigned short v) override { calls.push_back("uint16(" + std::to_string(v) + ")"); }
    void visit(unsigned int v) override { calls.push_back("uint32(" + std::to_string(v) + ")"); }
    void visit(unsigned long long v) override { calls.push_back("uint64(" + std::to_string(v) + ")"); }
    // std::to_string prints six decimals, hence float(0.500000) in the expected list.
    void visit(float v) override { calls.push_back("float(" + std::to_string(v) + ")"); }
    void visit(double v) override { calls.push_back("double(" + std::to_string(v) + ")"); }
    void visit(const DotNetDecimal&) override { calls.push_back("decimal"); }
    // The year is enough to show that the value has arrived; the types that follow record only
    // which operation was called.
    void visit(const Date& v) override { calls.push_back("date(" + std::to_string(v.year()) + ")"); }
    void visit(const Time&) override { calls.push_back("time"); }
    void visit(const DateTime&) override { calls.push_back("datetime"); }
    void visit(const DateTimeOffset&) override { calls.push_back("datetimeoffset"); }
    void visit(const Interval&) override { calls.push_back("interval"); }
    void visit(const Guid&) override { calls.push_back("guid"); }
    void visit(const Attribute& a) override { calls.push_back(std::string("attribute(") + a.name() + ")"); }
    void visit(const ByteString& s) override { calls.push_back(std::string("bytes(") + s.get() + ")"); }
    void visit(const Utf8String& s) override { calls.push_back(std::string("utf8(") + s.get() + ")"); }
    // The text of the wider strings would not fit a narrow log entry, so their size in units
    // stands for it.
    void visit(const Utf16String& s) override { calls.push_back("utf16(" + std::to_string(s.size()) + ")"); }
    void visit(const Utf32String& s) override { calls.push_back("utf32(" + std::to_string(s.size()) + ")"); }
};

TEST(VariableVisit, EachBasicValueGoesToTheOperationOfItsType) {
    const SpecPtr unsigned16 = integerSpec(IntegerEncoding::Unsigned, IntegerStorage::Bits16);
    Variable u16(unsigned16.get());
    Access::set<unsigned short>(u16, 65535);
    // One value for each operation, 22 in all, starting with an empty Variable that must reach
    // visitNull. The order has to match the expected list below, entry by entry.
    std::vector<Variable> values = {Variable(),
                                    freeValue(true),
                                    freeValue('q'),
                                    freeValue(u'A'),
                                    freeValue(U'\U0001F600'),
                                    freeValue<signed char>(-1),
                                    freeValue<short>(-2),
                                    freeValue(-3),
                                    freeValue(-4LL),
                                    freeValue<unsigned char>(5),
                                    u16,
                                    freeValue(7u),
                                    freeValue(8ULL),
                                    freeValue(0.5f),
                                    freeValue(0.25),
                                    freeValue(DotNetDecimal::One),
                                    freeValue(Date(2001, 2, 3)),
                                    freeValue(Time(1, 2, 3, DateTimeKind::Local)),
                                    freeValue(DateTime(2001, 2, 3)),
                                    freeValue(DateTimeOffset()),
                                    freeValue(Interval::Zero),
                                    freeValue(Guid())};
    RecordingVisitor visitor;
    // One visitor takes all the values, so a value that triggered no call, or two, would shift the
    // log and fail the comparison.
    for (Variable& v : values) v.accept(visitor);
    // 128512 is 0x1F600, so the 32 bit character arrives whole and not cut to 16 bits.
    const std::vector<std::string> expected = {
        "null",      "bool(1)",   "char(q)",          "char16(65)",     "char32(128512)", "int8(-1)",
        "int16(-2)", "int32(-3)", "int64(-4)",        "uint8(5)",       "uint16(65535)",  "uint32(7)",
        "uint64(8)", "float(0.500000)", "double(0.250000)", "decimal", "date(2001)", "time",
        "datetime",  "datetimeoffset", "interval", "guid"};
    EXPECT_EQ(visitor.calls, expected);
}

TEST(VariableVisit, LayoutsWithoutANativeTypeCallNothing) {
    const SpecPtr widthless = DataSpecificationBuilder<2>().build(DataSpecificationLevel::Compare);
    Variable character(widthless.get());
    Variable category(SpecificationForLogicalType<4047>::get());
    RecordingVisitor visitor;
    // A character without a width and a category of several types have no C++ type to be passed
    // as. They are skipped silently: no exception, and visitNull is not called either.
    character.accept(visitor);
    category.accept(visitor);
    EXPECT_TRUE(visitor.calls.empty());
}

TEST(VariableVisit, HandlesAreVisitedThroughTheirOwnAccept) {
    const SpecPtr int32 = SpecificationForBase<int>::get();
    boost::intrusive_ptr<NamedAttribute> count(new NamedAttribute("count", int32.get()));
    Variable attribute;
    Access::setVariable(attribute, nullptr, nullptr, count.get());
    RecordingVisitor visitor;
    // The recorded name shows that the visitor gets an Attribute handle onto the bound adaptor.
    attribute.accept(visitor);
    EXPECT_EQ(visitor.calls, std::vector<std::string>{"attribute(count)"});

    // A non-Basic value without adaptor is reported, not dereferenced.
    Variable noAdaptor(SpecificationForBase<Attribute>::get());
    // The visitor is still usable here; the error comes from the missing adaptor, before any
    // operation is called.
    EXPECT_EQ(raised([&] { noAdaptor.accept(visitor); }), "29: NULL this component.");
    Variable noList(SpecificationForBase<List>::get());
    EXPECT_EQ(raised([&] { noList.accept(visitor); }), "29: NULL this component.");
}

TEST(VariableVisit, ACollectionIsWalkedByItsHandle) {
    struct ListRecorder : RecordingVisitor {
        // Returning true lets the elements be visited between the start and the end call.
        bool visitStart(const List&) override {
            calls.push_back("start(list)");
            return true;
        }
        void visitEnd(const List&) override { calls.push_back("end(list)"); }
    };
    const SpecPtr listOfInt32 = DataSpecificationBuilder<16384>()
                                    .setElementSpecification(SpecificationForBase<int>::get())
                                    .build(DataSpecificationLevel::Access, false);
    // A real list is needed here, because the walk has to read elements, which CountingCollection
    // does not provide.
    List numbers = createList(listOfInt32);
    numbers.append(freeValue(1));
    numbers.append(freeValue(2));
    Variable holder;
    // The Variable is bound to the same adaptor as the handle, so it sees the two numbers appended
    // before.
    Access::setVariable(holder, nullptr, listOfInt32.get(), numbers.adaptor());

    ListRecorder visitor;
    holder.accept(visitor);
    // The extra parentheses keep the commas of the braced list from splitting the macro's
    // arguments.
    EXPECT_EQ(visitor.calls, (std::vector<std::string>{"start(list)", "int32(1)", "int32(2)", "end(list)"}));
}

TEST(VariableVisit, AnAdaptorOfAnotherInterfaceThanItsTypeSaysIsRefused) {
    // An edge's Variable is visited through an Edge handle, which takes only
    // edge adaptors.
    const SpecPtr edgeSpec = SpecificationForLogicalType<262144>::get();
    // The adaptor implements the collection interface but carries the edge specification, so its
    // declared type and its interface disagree.
    boost::intrusive_ptr<CountingCollection> adaptor(new CountingCollection(edgeSpec.get()));
    Variable bound;
    Access::setVariable(bound, nullptr, nullptr, adaptor.get());
    RecordingVisitor visitor;
    // Both names in the message are Edge because the declared type is right. What fails is the
    // interface of the adaptor, and it must be checked before the Edge handle uses it.
    EXPECT_EQ(raised([&] { bound.accept(visitor); }), "27: Provided value is a Edge, but must be a Edge.");
}

TEST(VariableVisit, AStringGoesToTheVisitOfItsKind) {
    struct Case {
        DataSpecification* spec;
        const char* call;
    };
    const Case cases[] = {
        {SpecificationForBase<ByteString>::get(), "bytes(ab)"},
        {SpecificationForBase<Utf8String>::get(), "utf8(ab)"},
        {SpecificationForBase<Utf16String>::get(), "utf16(2)"},
        {SpecificationForBase<Utf32String>::get(), "utf32(2)"},
    };
    for (const Case& c : cases) {
        Variable value;
        // The transient store makes an adaptor that fits the given specification, and the Variable
        // takes its type from that adaptor.
        Access::setVariable(value, nullptr, nullptr, TransientDataStore::instance().createAdaptor(c.spec));
        // Stops the test early if no type was taken over, since the typed handles below depend on
        // it.
        ASSERT_TRUE(value.specification() != nullptr);
        // The handle returned by get refers to the adaptor held by the Variable, so set fills the
        // value itself. One of the four lines applies to each case, with a literal of the matching
        // unit type.
        if (c.spec == SpecificationForBase<ByteString>::get()) Access::get<ByteString>(value).set("ab");
        if (c.spec == SpecificationForBase<Utf8String>::get()) Access::get<Utf8String>(value).set("ab");
        if (c.spec == SpecificationForBase<Utf16String>::get()) Access::get<Utf16String>(value).set(u"ab");
        if (c.spec == SpecificationForBase<Utf32String>::get()) Access::get<Utf32String>(value).set(U"ab");
        // A new visitor for each case, so its log must hold exactly one call; the two wide kinds
        // show 2, the number of units in "ab".
        RecordingVisitor visitor;
        value.accept(visitor);
        EXPECT_EQ(visitor.calls, (std::vector<std::string>{c.call}));
    }
}

}  // namespace
