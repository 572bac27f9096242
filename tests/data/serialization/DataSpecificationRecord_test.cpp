// Specification records on their own: the exact items of a record, records
// of every logical type that has one read back equal, the types that have
// none refused on both sides, and Basic values as their items.
#include "ArchiveTestSupport.h"

#include "vela/data/DataSpecificationFacets.h"
#include "vela/data/Date.h"
#include "vela/data/DotNetDecimal.h"
#include "vela/data/StandardSpecifications.h"
#include "vela/data/serialization/ArchiveBasicValue.h"
#include "vela/data/serialization/DataSpecificationRecord.h"

namespace {

using namespace archive_test;
using namespace vela::data;
using vela::data::serialization::basicValueFromItems;
using vela::data::serialization::basicValueToItems;
using vela::data::serialization::specificationRecordFromString;
using vela::data::serialization::specificationRecordToString;

// A fixedLength of 0 stands for variable storage, so a fixed string of length 0 cannot be asked
// for here.
Specification utf16(unsigned short fixedLength = 0) {
    DataSpecificationBuilder<16> builder;
    builder.setEncoding(StringEncoding::Utf16);
    if (fixedLength != 0) builder.setStorage(StringStorage::Fixed).setFixedLength(fixedLength);
    else builder.setStorage(StringStorage::Variable);
    return builder.build(DataSpecificationLevel::Access);
}

Specification setOf(const Specification& element) {
    return DataSpecificationBuilder<32768>().setElementSpecification(element).build(DataSpecificationLevel::Access);
}

// The map's value type goes in as the element specification; only the key has a setter of its own.
Specification mapOf(const Specification& key, const Specification& value) {
    return DataSpecificationBuilder<65536>()
        .setKeySpecification(key)
        .setElementSpecification(value)
        .build(DataSpecificationLevel::Access);
}

TEST(SpecificationRecord, ExactItems) {
    // A null specification still has a record, the single item 0.
    EXPECT_EQ(specificationRecordToString(nullptr), "0");
    // The third item is what tells the integer widths apart: 4 here, 2 for the int16 element of
    // the list below.
    EXPECT_EQ(specificationRecordToString(int32().get()), "4 1 4 1");
    // A fixed string of length 8 keeps its storage size (length + 1).
    EXPECT_EQ(specificationRecordToString(utf16(8).get()), "16 4 1 1 9");
    // A list: fixed storage size, collection name (empty: its length 0 and
    // nothing), then the element's record.
    EXPECT_EQ(specificationRecordToString(list(int16()).get()), "16384 0 4 1 0 0  4 1 2 1");
    // The key's record comes before the element's. As in the list, the empty collection name
    // leaves two spaces in a row ahead of the nested records.
    EXPECT_EQ(specificationRecordToString(mapOf(int32(), float64()).get()), "65536 0 0 1 0  4 1 4 1 8 1 8 1");
}

// Each case is written, read and written again. The target class is activated first, because the
// reference and the embedded object both name it.
TEST(SpecificationRecord, EveryRecordedTypeReadsBackEqual) {
    std::string target = uniqueName("Target");
    Class targetClass = activateClass(target, {{"a", int32()}});
    Specification reference = DataSpecificationBuilder<4096>()
                                  .setReferencedClass(target.c_str())
                                  .setInverseAttribute("owner")
                                  .setIdentifierSpecification(int32())
                                  .build(DataSpecificationLevel::Access);
    // Built at Compare level, unlike the collections from the helpers, so that the level check in
    // the loop does not see Access alone.
    Specification sequence = DataSpecificationBuilder<131072>().setElementSpecification(utf16()).build(
        DataSpecificationLevel::Compare);
    struct Case {
        const char* name;
        Specification spec;
    } cases[] = {
        {"Boolean", Specification(SpecificationForBase<bool>::get())},
        {"Char16", Specification(SpecificationForBase<char16_t>::get())},
        {"UInt64", Specification(SpecificationForBase<unsigned long long>::get())},
        {"Float32", Specification(SpecificationForBase<float>::get())},
        {"Decimal", Specification(SpecificationForBase<DotNetDecimal>::get())},
        {"Date", Specification(SpecificationForBase<Date>::get())},
        {"Guid", Specification(SpecificationForBase<Guid>::get())},
        {"the Basic category at Compare level", Specification(SpecificationForLogicalType<LogicalType::Basic>::get())},
        {"variable UTF-16 string", utf16()},
        {"fixed UTF-16 string", utf16(12)},
        {"list of UTF-16 strings", list(utf16())},
        {"list of lists", list(list(int32()))},
        {"set of doubles", setOf(float64())},
        {"map of strings to lists", mapOf(utf16(), list(int16()))},
        {"sequence", sequence},
        {"reference with class, inverse and identifier", reference},
        {"object of a class", embedded(target)},
    };
    for (Case& c : cases) {
        std::string record = specificationRecordToString(c.spec.get());
        Specification back = specificationRecordFromString(record);
        ASSERT_TRUE(back) << c.name;
        EXPECT_TRUE(*back == *c.spec && *c.spec == *back) << c.name << ": " << record;
        EXPECT_STREQ(back->toString(), c.spec->toString()) << c.name;
        // The level is checked separately from equality, so the test does not depend on whether
        // operator== takes it into account.
        EXPECT_EQ(back->specificationLevel(), c.spec->specificationLevel()) << c.name;
        // Writing the result once more must give the same items, which would show a loss that
        // neither equality nor toString() reveals.
        EXPECT_EQ(specificationRecordToString(back.get()), record) << c.name;
    }
    // Looks into the reference's facet, member by member. The specification stays in a local
    // because facet is a raw pointer obtained through it.
    Specification back = specificationRecordFromString(specificationRecordToString(reference.get()));
    const auto* facet = dynamic_cast<const ReferenceFacet*>(back->facet());
    ASSERT_NE(facet, nullptr);
    // The builder was given only the class's name; the facet read back must lead to the number of
    // the class activated under that name.
    EXPECT_EQ(facet->referencedClassNumber(), targetClass.classNumber());
    EXPECT_STREQ(facet->inverseAttributeName(), "owner");
    EXPECT_TRUE(*facet->identifierSpecification() == *int32());
}

TEST(SpecificationRecord, TypesWithoutRecordAreRefusedWhenWrittenAndWhenRead) {
    const char* expected = "58: Serialization of data specifications for the 'Class' logical type is not supported.";
    EXPECT_EQ(raised([] { specificationRecordToString(SpecificationForLogicalType<LogicalType::Class>::get()); }),
              expected);
    // A list does have a record, so the refusal here comes from its element: writing must descend
    // into nested specifications and let their error through. The message names the element's
    // type, not the list.
    Specification listOfClasses =
        DataSpecificationBuilder<16384>()
            .setElementSpecification(SpecificationForLogicalType<LogicalType::Class>::get())
            .build(DataSpecificationLevel::Compare);
    EXPECT_EQ(raised([&] { specificationRecordToString(listOfClasses.get()); }), expected);
    // The reader gives the same message as the writer, from the logical type at the head of the
    // record.
    EXPECT_EQ(raised([] { specificationRecordFromString("8388608 0 0 1"); }), expected);
}

TEST(SpecificationRecord, RecordsCutShortOrFollowedByMoreAreRefused) {
    // In order: no item at all; an int32 record without its last item; the int16 list's record
    // from ExactItems without its element; and a complete int32 record with one item too many,
    // which is refused rather than ignored.
    for (const char* record : {"", "4 1 4", "16384 0 4 1 0 0", "4 1 4 1 5"}) {
        EXPECT_THROW(specificationRecordFromString(record), boost::archive::archive_exception) << record;
    }
}

TEST(SpecificationRecord, BasicValuesAsTheirItems) {
    // A value's items start with its type and end with the value: Boolean 1, then true as 1. For
    // the Integer below, 4 1 4 is followed by the 7 itself, where the specification's record has a
    // 1.
    EXPECT_EQ(basicValueToItems(freeValue<bool>(true)), "1 1");
    EXPECT_EQ(basicValueToItems(freeValue<int>(7)), "4 1 4 7");
    for (Variable value : {freeValue<short>(-9), freeValue<double>(2.5), freeValue<Date>(Date(1999, 12, 31)),
                           freeValue<DotNetDecimal>(DotNetDecimal::parse("3.25"))}) {
        // The items alone must be enough to rebuild type and value, here for a negative number, a
        // fraction, a date and a decimal.
        Variable back = basicValueFromItems(basicValueToItems(value));
        EXPECT_EQ(back.compare(value), 0) << basicValueToItems(value);
        EXPECT_EQ(back.specification(), value.specification());
    }
    // Only Basic values, both ways.
    EXPECT_EQ(raised([] { basicValueToItems(Variable()); }), "27: Provided value is a NULL, but must be a Basic.");
    // The type number is enough for the refusal: the text stops far short of a full list record,
    // yet the error is about the List and not about missing items.
    EXPECT_EQ(raised([] { basicValueFromItems("16384 0"); }), "27: Provided value is a List, but must be a Basic.");
    // The first four items are a complete Integer 7; the 8 left over makes the whole text invalid.
    EXPECT_THROW(basicValueFromItems("4 1 4 7 8"), boost::archive::archive_exception);
}

}  // namespace
