/*
 * Checks the ready-made data specifications that are looked up at compile time, either by native
 * C++ type or by logical type number. A table compares the text, type, encoding, storage and level
 * of the native ones, and a template helper checks the logical ones against a common pattern.
 * Further tests cover identity: repeated lookups give the same object, lookups by different keys
 * give separate objects even when their contents are equal, and dropping a counted pointer doesn't
 * destroy one. Callers can therefore compare these specifications by address or keep plain
 * pointers to them.
 */
#include <gtest/gtest.h>

#include <string>

#include "DataSpecificationTestSupport.h"
#include "vela/data/DataSpecification.h"
#include "vela/data/DataSpecificationFacets.h"
#include "vela/data/StandardSpecifications.h"

using namespace vela::data;
using specification_test::expectError;

namespace {

struct Expected {
    // A plain pointer is enough because these specifications are immortal, so the table takes no
    // references.
    DataSpecification* spec;
    const char* text;
    LogicalType::type type;
    // Encoding comes before storage here, the reverse of the argument order of Primitive::create.
    // Both are unsigned short, so values entered the wrong way round still compile.
    unsigned short encoding;
    unsigned short storage;
    DataSpecificationLevel::type level;
};

constexpr auto Access = DataSpecificationLevel::Access;
constexpr auto Compare = DataSpecificationLevel::Compare;

TEST(SpecificationForBase, DescribesEachNativeType) {
    // Pointer types don't all follow one rule: const char* is described as a variable byte string,
    // while char* and both wide character pointers take the description of the single character
    // they point to. Most handle types stand at Compare level with neither encoding nor storage,
    // but List has storage 4, and Edge, Walk and the schema handles are at Access level.
    const Expected cases[] = {
        {SpecificationForBase<bool>::get(), "Boolean", LogicalType::Boolean, 1, 1, Access},
        {SpecificationForBase<char>::get(), "Char8", LogicalType::Character, 1, 1, Access},
        // wchar_t is 32 bits here, yet described as 16-bit characters.
        {SpecificationForBase<wchar_t>::get(), "Char16", LogicalType::Character, 1, 2, Access},
        {SpecificationForBase<char16_t>::get(), "Char16", LogicalType::Character, 1, 2, Access},
        {SpecificationForBase<char32_t>::get(), "Char32", LogicalType::Character, 1, 4, Access},
        {SpecificationForBase<signed char>::get(), "Int8", LogicalType::Integer, 1, 1, Access},
        {SpecificationForBase<short>::get(), "Int16", LogicalType::Integer, 1, 2, Access},
        {SpecificationForBase<int>::get(), "Int32", LogicalType::Integer, 1, 4, Access},
        {SpecificationForBase<long long>::get(), "Int64", LogicalType::Integer, 1, 8, Access},
        {SpecificationForBase<unsigned char>::get(), "UInt8", LogicalType::Integer, 2, 1, Access},
        {SpecificationForBase<unsigned short>::get(), "UInt16", LogicalType::Integer, 2, 2, Access},
        {SpecificationForBase<unsigned int>::get(), "UInt32", LogicalType::Integer, 2, 4, Access},
        {SpecificationForBase<unsigned long long>::get(), "UInt64", LogicalType::Integer, 2, 8, Access},
        {SpecificationForBase<float>::get(), "Float32", LogicalType::Real, 1, 4, Access},
        {SpecificationForBase<double>::get(), "Float64", LogicalType::Real, 1, 8, Access},
        {SpecificationForBase<DotNetDecimal>::get(), "Decimal", LogicalType::Real, 2, 16, Access},
        {SpecificationForBase<String>::get(), "String", LogicalType::String, 0, 0, Compare},
        {SpecificationForBase<ByteString>::get(), "Variable ByteString", LogicalType::String, 1, 2, Access},
        {SpecificationForBase<Utf8String>::get(), "Variable Utf8String", LogicalType::String, 2, 2, Access},
        {SpecificationForBase<Utf16String>::get(), "Variable Utf16String", LogicalType::String, 4, 2, Access},
        {SpecificationForBase<Utf32String>::get(), "Variable Utf32String", LogicalType::String, 8, 2, Access},
        {SpecificationForBase<const char*>::get(), "Variable ByteString", LogicalType::String, 1, 2, Access},
        {SpecificationForBase<char*>::get(), "Char8", LogicalType::Character, 1, 1, Access},
        {SpecificationForBase<wchar_t*>::get(), "Char16", LogicalType::Character, 1, 2, Access},
        {SpecificationForBase<const wchar_t*>::get(), "Char16", LogicalType::Character, 1, 2, Access},
        {SpecificationForBase<Date>::get(), "Date", LogicalType::Date, 1, 0, Access},
        {SpecificationForBase<Time>::get(), "Time", LogicalType::Time, 1, 0, Access},
        {SpecificationForBase<DateTime>::get(), "DateTime", LogicalType::DateTime, 1, 0, Access},
        {SpecificationForBase<DateTimeOffset>::get(), "DateTimeOffset", LogicalType::DateTimeOffset, 1, 0, Access},
        {SpecificationForBase<Interval>::get(), "Interval", LogicalType::Interval, 1, 0, Access},
        {SpecificationForBase<Guid>::get(), "Guid", LogicalType::Guid, 1, 16, Access},
        {SpecificationForBase<Accessor>::get(), "Accessor", LogicalType::Accessor, 0, 0, Compare},
        {SpecificationForBase<Reference>::get(), "Reference", LogicalType::Reference, 0, 0, Compare},
        {SpecificationForBase<Object>::get(), "Object", LogicalType::Object, 0, 0, Compare},
        {SpecificationForBase<Collection>::get(), "Collection<?>", LogicalType::Collection, 0, 0, Compare},
        {SpecificationForBase<List>::get(), "List<?>", LogicalType::List, 0, 4, Compare},
        {SpecificationForBase<Set>::get(), "Set<?>", LogicalType::Set, 0, 0, Compare},
        {SpecificationForBase<Map>::get(), "Map<?, ?>", LogicalType::Map, 0, 0, Compare},
        {SpecificationForBase<Sequence>::get(), "Sequence", LogicalType::Sequence, 0, 0, Compare},
        {SpecificationForBase<Edge>::get(), "Edge", LogicalType::Edge, 0, 0, Access},
        {SpecificationForBase<Walk>::get(), "Walk", LogicalType::Walk, 0, 0, Access},
        {SpecificationForBase<Class>::get(), "Class", LogicalType::Class, 0, 0, Access},
        {SpecificationForBase<Attribute>::get(), "Attribute", LogicalType::Attribute, 0, 0, Access},
        {SpecificationForBase<Property>::get(), "Property", LogicalType::Property, 0, 0, Access},
    };
    for (const Expected& c : cases) {
        // A null pointer would crash the checks below, so this ends the whole test at that row and
        // the later rows go unchecked.
        ASSERT_NE(c.spec, nullptr) << c.text;
        EXPECT_STREQ(c.spec->toString(), c.text);
        EXPECT_EQ(c.spec->logicalType(), c.type) << c.text;
        EXPECT_EQ(c.spec->encoding(), c.encoding) << c.text;
        EXPECT_EQ(c.spec->storage(), c.storage) << c.text;
        EXPECT_EQ(c.spec->specificationLevel(), c.level) << c.text;
    }
}

TEST(SpecificationForBase, IsOneLongLivedObjectPerType) {
    DataSpecification* spec = SpecificationForBase<int>::get();
    // These compare addresses, not contents: one object for each C++ type, however often it is
    // asked for.
    EXPECT_EQ(SpecificationForBase<int>::get(), spec);
    EXPECT_NE(SpecificationForBase<unsigned int>::get(), spec);
    // Distinct objects even where the descriptions are alike.
    EXPECT_NE(SpecificationForBase<char16_t>::get(), SpecificationForBase<wchar_t>::get());
    // Dereferencing switches to comparison by value, which succeeds here although the addresses
    // differ.
    EXPECT_TRUE(*SpecificationForBase<char16_t>::get() == *SpecificationForBase<wchar_t>::get());
    // Releasing a counted pointer to one does not end it.
    { boost::intrusive_ptr<DataSpecification> held(spec); }
    EXPECT_TRUE(spec->isImmortal());
    // Reading the text after the counted pointer has gone shows that the object is still usable.
    EXPECT_STREQ(spec->toString(), "Int32");
}

TEST(SpecificationForBase, TheReferenceSpecificationIdentifiesByUnsigned64BitNumbersAndHasNoClass) {
    // The facet is reached through a general interface, so the cast must find the reference part;
    // a null result stops the test before it is used.
    const ReferenceFacet* facet = dynamic_cast<const ReferenceFacet*>(SpecificationForBase<Reference>::get()->facet());
    ASSERT_NE(facet, nullptr);
    // Address equality shows that the identifier specification is the shared unsigned 64-bit
    // object itself, not an equal copy.
    EXPECT_EQ(facet->identifierSpecification(), SpecificationForBase<unsigned long long>::get());
    // Asking for the class name raises an error when no class is set, so a caller can't rely on a
    // null or empty name.
    expectError([&] { facet->referencedClassName(); }, 29, "NULL Class component.");
}

TEST(SpecificationForBase, NumbersHaveTheirNumericKinds) {
    EXPECT_EQ(SpecificationForBase<int>::get()->numericKind(), 4);
    EXPECT_EQ(SpecificationForBase<unsigned char>::get()->numericKind(), 1);
    EXPECT_EQ(SpecificationForBase<double>::get()->numericKind(), 9);
    // Decimal is of logical type Real like double, yet it has no numeric kind. Code that selects
    // by numeric kind must handle that case even for real numbers.
    EXPECT_EQ(SpecificationForBase<DotNetDecimal>::get()->numericKind(), DataSpecification::NoNumericKind);
}

// The type number has to be a template argument because the lookup is resolved at compile time, so
// a runtime loop over a table can't be used. A failed ASSERT leaves only this instance of the
// helper, and the remaining numbers are still checked.
template <unsigned int N>
void expectLogicalTypeSpecification() {
    DataSpecification* spec = SpecificationForLogicalType<N>::get();
    ASSERT_NE(spec, nullptr) << N;
    EXPECT_EQ(SpecificationForLogicalType<N>::get(), spec) << N;
    EXPECT_EQ(static_cast<unsigned int>(spec->logicalType()), N);
    EXPECT_EQ(spec->encoding(), 0) << N;
    // 16384 is List, whose storage of 4 also appears in the native table; the other numbers in the
    // call below have none.
    EXPECT_EQ(spec->storage(), N == 16384 ? 4 : 0) << N;
    EXPECT_EQ(spec->specificationLevel(), Compare) << N;
    EXPECT_EQ(spec->numericKind(), DataSpecification::NoNumericKind) << N;
}

template <unsigned int... N>
void expectLogicalTypeSpecifications() {
    (expectLogicalTypeSpecification<N>(), ...);
}

TEST(SpecificationForLogicalType, DescribesEachNamedTypeAtCompareLevel) {
    // The numbers are the decimal forms of the logical type masks, single types and named groups
    // alike: 4047 is 0xFCF (Basic) and 15728607 is 0xEFFFDF (All). The gaps at 32 and 1048576 are
    // the bits 0x20 and 0x100000, which have no name. A newly named type needs its number added
    // here to be covered.
    expectLogicalTypeSpecifications<1, 2, 4, 8, 12, 16, 64, 128, 256, 512, 1024, 2048, 4047, 4063, 4096, 8192,
                                    12288, 16384, 32768, 65536, 114688, 131072, 245760, 262144, 524288, 2097152,
                                    4194304, 8388608, 14680064, 15724560, 15728607>();
}

TEST(SpecificationForLogicalType, IsNotTheNativeTypesSpecification) {
    DataSpecification* integer = SpecificationForLogicalType<4>::get();
    // The logical Integer says nothing of width or sign, so it must stay a separate object from
    // the signed 32-bit specification of int.
    EXPECT_NE(integer, SpecificationForBase<int>::get());
    EXPECT_STREQ(integer->toString(), "Integer");
    // 14680064 is 0xE00000, the Schema group, which Primitive::create refuses as a bad type. The
    // specification still exists and reports None as its primitive instead of raising an error.
    EXPECT_EQ(SpecificationForLogicalType<14680064>::get()->primitive(), Primitive::None);
    EXPECT_STREQ(SpecificationForLogicalType<15728607>::get()->toString(), "All");
}

}  // namespace
