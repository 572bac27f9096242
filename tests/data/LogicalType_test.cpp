/*
 * Pins the numeric side of the type descriptions: bit masks for logical types, small enumerations
 * for encodings and storages, and the 16-bit value that packs one of each. The first tests turn
 * raw numbers into texts and category answers, and the later ones build on those same masks by
 * packing them and reading the fields back. Numbers that name nothing yield the text "Error",
 * whereas packing raises an exception for fields it can't hold.
 */
#include <gtest/gtest.h>

#include "vela/data/LogicalType.h"
#include "vela/data/Primitive.h"
#include "vela/platform/Error.h"

using namespace vela::data;

namespace {

TEST(LogicalType, TextsOfSingleTypesAndCategories) {
    struct Case {
        unsigned int type;
        const char* text;
    };
    // Values are matched whole, not by overlap: 0x5 joins the bits of 0x1 and 0x4 but has no name
    // of its own, so it reads as "Error".
    const Case cases[] = {
        {0x1, "Boolean"},      {0xC, "Numeric"},  {0x10, "String"},      {0xFCF, "Basic"},
        {0xFDF, "Simple"},     {0x3000, "ObjectOrReference"},            {0x1C000, "Collection"},
        {0x3C000, "Sequenceable"},                {0x80000, "Walk"},      {0xE00000, "Schema"},
        {0xEFF010, "Accessor"}, {0xEFFFDF, "All"}, {0, "Error"},          {0x20, "Error"},
        {0x100000, "Error"},   {0x5, "Error"},
    };
    for (const Case& c : cases) EXPECT_STREQ(LogicalType::toString(toLogicalType(c.type)), c.text) << c.type;
}

TEST(LogicalType, CategoryTests) {
    EXPECT_TRUE(LogicalType::isCategory(LogicalType::Numeric));
    // Covering several types isn't enough to be a category here, so this can't be replaced by a
    // test for more than one set bit.
    EXPECT_FALSE(LogicalType::isCategory(LogicalType::Simple));
    EXPECT_FALSE(LogicalType::isCategory(LogicalType::List));
    EXPECT_TRUE(LogicalType::isCategory(LogicalType::All));

    // A collection has at least one bit and none outside 0x1C000. 0xC000 passes without having a
    // name, 0x4010 fails through its String bit, and zero needs refusing separately because it has
    // no stray bits either.
    EXPECT_TRUE(LogicalType::isCollection(toLogicalType(0x4000)));
    EXPECT_TRUE(LogicalType::isCollection(toLogicalType(0xC000)));
    EXPECT_TRUE(LogicalType::isCollection(toLogicalType(0x1C000)));
    EXPECT_FALSE(LogicalType::isCollection(toLogicalType(0x4010)));
    EXPECT_FALSE(LogicalType::isCollection(toLogicalType(0)));

    EXPECT_TRUE(LogicalType::isBasic(LogicalType::Guid));
    EXPECT_FALSE(LogicalType::isBasic(LogicalType::String));
    EXPECT_TRUE(LogicalType::isSimple(LogicalType::String));
    EXPECT_TRUE(LogicalType::isObjectOrReference(LogicalType::Reference));
    EXPECT_FALSE(LogicalType::isObjectOrReference(LogicalType::List));
    EXPECT_TRUE(LogicalType::isSequenceable(LogicalType::Sequence));
    EXPECT_FALSE(LogicalType::isSequenceable(LogicalType::Edge));
}

TEST(Encodings, TextsIncludingUnspecifiedAndError) {
    // Each enumeration has its own numbering: 2 is a known real encoding but an unknown real
    // storage.
    EXPECT_STREQ(RealEncoding::toString(static_cast<RealEncoding::type>(2)), ".NET Decimal");
    EXPECT_STREQ(RealStorage::toString(static_cast<RealStorage::type>(2)), "Error");
    EXPECT_STREQ(IntegerStorage::toString(static_cast<IntegerStorage::type>(16)), "Error");
    EXPECT_STREQ(IntegerStorage::toString(IntegerStorage::Bits64), "64bit");
    EXPECT_STREQ(StringEncoding::toString(StringEncoding::Utf16), "UTF-16");
    EXPECT_STREQ(StringEncoding::toString(StringEncoding::Unspecified), "Unspecified");
    EXPECT_STREQ(DateEncoding::toString(DateEncoding::NullableSql), "NullableSQL");
    EXPECT_STREQ(TimeEncoding::toString(TimeEncoding::Odmg), "ODMG");
    EXPECT_STREQ(DateTimeEncoding::toString(static_cast<DateTimeEncoding::type>(2)), "SQL");
    EXPECT_STREQ(DateTimeOffsetEncoding::toString(static_cast<DateTimeOffsetEncoding::type>(4)), "Error");
    EXPECT_STREQ(CharacterStorage::toString(CharacterStorage::Bits32), "32bit");
    EXPECT_STREQ(ListStorage::toString(ListStorage::FixedSize), "FixedSize");
    EXPECT_STREQ(StringStorage::toString(StringStorage::Optimized), "Optimized");
    EXPECT_STREQ(GuidStorage::toString(GuidStorage::Bits128), "128bit");
    EXPECT_STREQ(BooleanStorage::toString(BooleanStorage::Bit), "Bit");
    EXPECT_STREQ(DataSpecificationLevel::toString(DataSpecificationLevel::Access), "Access");
    EXPECT_STREQ(DataSpecificationLevel::toString(static_cast<DataSpecificationLevel::type>(2)), "Error");
}

TEST(Primitive, PacksTheLowestBitOfEachField) {
    const Primitive integer = Primitive::create(LogicalType::Integer, 8, IntegerEncoding::Signed);
    // Each field stores the position of its lowest set bit, counted from one. Integer (0x4) gives
    // 3, storage 8 gives 4 and encoding 1 gives 1, so the value is 3 * 1024 + 4 * 32 + 1 = 3201.
    EXPECT_EQ(static_cast<unsigned short>(integer), 3201);
    EXPECT_EQ(integer.logicalType(), LogicalType::Integer);
    EXPECT_EQ(integer.storage(), 8);
    EXPECT_EQ(integer.encoding(), 1);

    // Masks of several bits are accepted but lose all except the lowest: storage 3 (binary 11)
    // comes back as 1, and encoding 6 (binary 110) as 2.
    const Primitive rounded = Primitive::create(LogicalType::Simple, 3, 6);
    EXPECT_EQ(rounded.logicalType(), LogicalType::Boolean);
    EXPECT_EQ(rounded.storage(), 1);
    EXPECT_EQ(rounded.encoding(), 2);

    const Primitive classType = Primitive::create(LogicalType::Class, 0, 0);
    // With the five-bit storage and encoding fields shifted out, only the type position remains.
    // Counting from one keeps zero free for None, so a type without storage or encoding still
    // differs from it.
    EXPECT_EQ(static_cast<unsigned short>(classType) >> 10, 24);
    EXPECT_EQ(classType.logicalType(), LogicalType::Class);
    EXPECT_NE(classType, Primitive::None);
    EXPECT_EQ(static_cast<unsigned short>(Primitive::None), 0);
}

TEST(Primitive, RefusesFieldsOutOfRangeInOrder) {
    struct Case {
        unsigned int type;
        unsigned short storage;
        unsigned short encoding;
        const char* text;
    };
    // Rows with several bad fields show the order of the checks: type, then storage, then
    // encoding. The last row also shows that 16 is still an acceptable storage while 17 isn't an
    // acceptable encoding.
    const Case cases[] = {
        {0xE00000, 0, 0, "Invalid argument logicalType: bad type."},
        {0, 17, 17, "Invalid argument logicalType: bad type."},
        {0x4, 17, 17, "Invalid argument storage: bad storage."},
        {0x4, 16, 17, "Invalid argument encoding: bad encoding."},
    };
    for (const Case& c : cases) {
        try {
            Primitive::create(toLogicalType(c.type), c.storage, c.encoding);
            // Reaching this line means nothing was thrown; without it a missing refusal would pass
            // unnoticed.
            ADD_FAILURE() << "accepted " << c.type;
        } catch (const vela::error::Exception& e) {
            EXPECT_STREQ(e.what(), c.text);
            EXPECT_EQ(e.error()->number(), vela::error::SupportErrorNumber::InvalidArgument);
        }
    }
}

}  // namespace
