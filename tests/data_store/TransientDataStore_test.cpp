#include <gtest/gtest.h>

#include <string>

#include "data_store/StoreTestSupport.h"
#include "vela/data/DataSpecification.h"
#include "vela/data/StandardSpecifications.h"
#include "vela/data/ValueAccess.h"
#include "vela/data/Variable.h"
#include "vela/data/accessors/Object.h"
#include "vela/data_store/transient/TransientDataStore.h"
#include "vela/schema_provider/ClassBuilder.h"
#include "vela/schema_provider/Class.h"

using store_test::expectReport;
using store_test::FakeReference;
using vela::data::DataSpecification;
using vela::data::SpecificationForBase;
using vela::data::SpecificationForLogicalType;
using vela::data::Variable;
using vela::data::details::ValueAccess;
using vela::data_store::transient::TransientDataStore;

namespace {

const TransientDataStore& store() { return TransientDataStore::instance(); }

TEST(TransientDataStore, IsTheOneTransientStoreAndAnswersItsSlots) {
    EXPECT_EQ(&store(), &TransientDataStore::instance());
    EXPECT_STREQ(store().name(), "Transient");
    EXPECT_TRUE(store().isTransient());
    EXPECT_FALSE(store().isReadOnly());
    EXPECT_FALSE(store().supportsProperties());
    EXPECT_EQ(store().createScanSequence(0, "a.B"), nullptr);
    EXPECT_EQ(store().objectFor(kaId(0, 0, 0, 1), true), nullptr);
    EXPECT_EQ(store().referenceFor(kaId(0, 0, 0, 1)), nullptr);
    EXPECT_TRUE(store().oidFor(static_cast<const vela::data_adaptor::Object*>(nullptr)).isNull());
}

TEST(TransientDataStore, ReferenceIdentifierIsTheAddressOfItsTarget) {
    struct Case {
        const char* what;
        Variable identifier;
        unsigned long long number;
    };
    Variable empty;
    Variable unsigned64;
    ValueAccess::set<unsigned long long>(unsigned64, 0x7f00123456789abcULL);
    Variable unsigned32;
    ValueAccess::set<unsigned int>(unsigned32, 0x1234u);
    Variable character;
    ValueAccess::set<char>(character, 'A');
    Variable zero;
    ValueAccess::set<unsigned long long>(zero, 0);
    const Case cases[] = {
        {"no identifier", empty, 0},
        {"unsigned 64-bit", unsigned64, 0x7f00123456789abcULL},
        {"unsigned 32-bit", unsigned32, 0x1234},
        {"8-bit character", character, 65},
        {"zero", zero, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeReference reference(&store());
        reference.setIdentifier(c.identifier);
        EXPECT_EQ(store().isValid(&reference), c.number != 0);
        EXPECT_EQ(store().isNull(&reference), c.number == 0);
        EXPECT_EQ(reinterpret_cast<unsigned long long>(store().objectFor(&reference, false)), c.number);
    }
}

TEST(TransientDataStore, ReferenceToNothingMustExistReportsInvalidId) {
    FakeReference reference(&store());
    expectReport([&] { store().objectFor(&reference, true); }, 56, "Invalid id 0.");
}

TEST(TransientDataStore, IdentifierThatIsNotAnIntegerIsRefused) {
    struct Case {
        Variable identifier;
        const char* message;
    };
    Variable real;
    ValueAccess::set<double>(real, 1.5);
    Variable boolean;
    ValueAccess::set<bool>(boolean, true);
    const Case cases[] = {
        {real, "Provided value is a Float64, but must be a UInt64."},
        {boolean, "Provided value is a Boolean, but must be a UInt64."},
    };
    for (const Case& c : cases) {
        FakeReference reference(&store());
        reference.setIdentifier(c.identifier);
        expectReport([&] { store().isValid(&reference); }, 27, c.message);
        expectReport([&] { store().isNull(&reference); }, 27, c.message);
        expectReport([&] { store().objectFor(&reference, false); }, 27, c.message);
    }
}

TEST(TransientDataStore, NullReferenceIsRefused) {
    expectReport([] { store().isValid(nullptr); }, 36, "Null argument: reference.");
    expectReport([] { store().objectFor(nullptr, false); }, 36, "Null argument: reference.");
}

TEST(TransientDataStore, FactoryMakesNoAdaptorForBasicValuesSequencesSchemaItemsOrCategories) {
    DataSpecification* const specifications[] = {
        SpecificationForBase<int>::get(),
        SpecificationForBase<double>::get(),
        SpecificationForBase<bool>::get(),
        SpecificationForBase<char32_t>::get(),
        SpecificationForBase<vela::data::Date>::get(),
        SpecificationForBase<vela::data::Guid>::get(),
        SpecificationForLogicalType<12>::get(),        // Numeric
        SpecificationForLogicalType<4047>::get(),      // Basic
        SpecificationForLogicalType<131072>::get(),    // Sequence
        SpecificationForLogicalType<12288>::get(),     // ObjectOrReference
        SpecificationForLogicalType<114688>::get(),    // Collection
        SpecificationForLogicalType<2097152>::get(),   // Property
        SpecificationForLogicalType<4194304>::get(),   // Attribute
        SpecificationForLogicalType<8388608>::get(),   // Class
        SpecificationForLogicalType<15728607>::get(),  // All
    };
    for (DataSpecification* spec : specifications) {
        SCOPED_TRACE(spec->toString());
        EXPECT_EQ(store().createAdaptor(spec), nullptr);
    }
}

TEST(TransientDataStore, FactoryRefusesANullSpecification) {
    expectReport([] { store().createAdaptor(nullptr); }, 42, "NULL data specification.");
}

TEST(TransientDataStore, FactorySaysWhichValueKindsItCannotMakeYet) {
    struct Case {
        DataSpecification* spec;
        const char* message;
    };
    const Case cases[] = {
        {SpecificationForLogicalType<16384>::get(), "createAdaptor: transient lists are not available yet."},
        {SpecificationForLogicalType<32768>::get(), "createAdaptor: transient sets are not available yet."},
        {SpecificationForLogicalType<65536>::get(), "createAdaptor: transient maps are not available yet."},
        {SpecificationForBase<vela::data::Utf8String>::get(), "createAdaptor: transient strings are not available yet."},
        {SpecificationForLogicalType<4096>::get(), "createAdaptor: transient references are not available yet."},
        {SpecificationForLogicalType<8192>::get(), "createAdaptor: transient objects are not available yet."},
        {SpecificationForLogicalType<262144>::get(), "createAdaptor: transient edges are not available yet."},
        {SpecificationForLogicalType<524288>::get(), "createAdaptor: transient walks are not available yet."},
    };
    for (const Case& c : cases) expectReport([&] { store().createAdaptor(c.spec); }, 36, c.message);
}

TEST(TransientDataStore, CreateObjectResolvesTheClassFirst) {
    expectReport([] { store().createObject(vela::data::Class(), nullptr); }, 29, "NULL Class component.");
    const vela::data::Class unactivated = vela::data::ClassBuilder("storeTest.Transient").build();
    expectReport([&] { store().createObject(unactivated, nullptr); }, 36,
                 "createObject: transient objects are not available yet.");
}

TEST(TransientDataStore, CreateReferenceRefusesAnEmptyObject) {
    expectReport([] { store().createReference(vela::data::Object(), false); }, 29, "NULL Object component.");
}

}  // namespace
