/*
 * Exercises the one shared transient store through its adaptor-level calls: resolving references
 * to objects, and making adaptors for specifications, classes and objects. Resolution reads a
 * reference's identifier as an unsigned number and takes it for the address of an object adaptor,
 * so isValid and isNull look at the number alone while objectFor also needs a live transient
 * object at that address. The creation tests put the returned raw adaptors into Object and
 * Reference handles and check class, specification and store through them. Refusals are checked by
 * report number and text with expectReport.
 */
#include <gtest/gtest.h>

#include <string>

#include "data_store/StoreTestSupport.h"
#include "vela/data/DataSpecification.h"
#include "vela/data/StandardSpecifications.h"
#include "vela/data/ValueAccess.h"
#include "vela/data/Variable.h"
#include "vela/data/DataSpecificationFacets.h"
#include "vela/data/accessors/Object.h"
#include "vela/data/accessors/Reference.h"
#include "vela/data_adaptor/Reference.h"
#include "vela/data_store/transient/TransientDataStore.h"
#include "vela/data_store/transient/TransientObject.h"
#include "vela/data_store/transient/TransientReference.h"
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
using vela::data_store::transient::TransientObject;
using vela::data_store::transient::TransientReference;

namespace {

const TransientDataStore& store() { return TransientDataStore::instance(); }

TEST(TransientDataStore, IsTheOneTransientStoreAndAnswersItsSlots) {
    EXPECT_EQ(&store(), &TransientDataStore::instance());
    EXPECT_STREQ(store().name(), "Transient");
    EXPECT_TRUE(store().isTransient());
    EXPECT_FALSE(store().isReadOnly());
    EXPECT_FALSE(store().supportsProperties());
    EXPECT_EQ(store().createScanSequence(0, "a.B"), nullptr);
    // The true here does not lead to a report: this overload yields nullptr, whereas the one
    // taking a reference reports a number it cannot resolve.
    EXPECT_EQ(store().objectFor(kaId(0, 0, 0, 1), true), nullptr);
    EXPECT_EQ(store().referenceFor(kaId(0, 0, 0, 1)), nullptr);
    // The cast gives the null pointer a static type, so that the overload for object adaptors is
    // the one called.
    EXPECT_TRUE(store().oidFor(static_cast<const vela::data_adaptor::Object*>(nullptr)).isNull());
}

// Validity depends on the number alone, whatever integer width holds it; an identifier without
// contents counts as zero.
TEST(TransientDataStore, AReferenceIsValidWhenItsIdentifierIsNotZero) {
    struct Case {
        const char* what;
        Variable identifier;
        bool valid;
    };
    Variable empty;
    Variable unsigned64;
    ValueAccess::set<unsigned long long>(unsigned64, 0x7f00123456789abcULL);
    Variable unsigned32;
    ValueAccess::set<unsigned int>(unsigned32, 0x1234u);
    Variable character;
    // A character is accepted as a number too: 'A' is not zero, so the reference is valid.
    ValueAccess::set<char>(character, 'A');
    Variable zero;
    ValueAccess::set<unsigned long long>(zero, 0);
    const Case cases[] = {
        {"no identifier", empty, false},
        {"unsigned 64-bit", unsigned64, true},
        {"unsigned 32-bit", unsigned32, true},
        {"8-bit character", character, true},
        {"zero", zero, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeReference reference(&store());
        reference.setIdentifier(c.identifier);
        EXPECT_EQ(store().isValid(&reference), c.valid);
        // isNull has to be the exact opposite of isValid for each identifier, the empty one
        // included.
        EXPECT_EQ(store().isNull(&reference), !c.valid);
        // None of these numbers is the address of a live transient object.
        EXPECT_EQ(store().objectFor(&reference, false), nullptr);
    }
}

TEST(TransientDataStore, ANumberResolvesOnlyToALiveTransientObjectAtThatAddress) {
    const vela::data::Class theClass = vela::data::ClassBuilder("storeTest.Resolved").build();
    vela::data::Object object(store().createObject(theClass, nullptr));
    // The identifier of a transient object is the address of its adaptor, so the expected number
    // is taken from the very pointer that objectFor should give back.
    const auto address = reinterpret_cast<unsigned long long>(object.adaptor());
    // This object names the same store but is no TransientObject, which shows that belonging to
    // the store is not enough to be found.
    store_test::FakeObject notTransient(&store());
    int onTheStack = 0;
    struct Case {
        const char* what;
        unsigned long long number;
        vela::data_adaptor::Object* found;
    };
    // Only the exact start of a live object matches: address resolves, address + 8 does not. The
    // other numbers must yield nullptr without being followed as pointers, since 1 and ~0ULL could
    // not be read from.
    const Case cases[] = {
        {"a live object", address, object.adaptor()},
        {"inside a live object", address + 8, nullptr},
        {"an object adaptor that is not transient", reinterpret_cast<unsigned long long>(&notTransient), nullptr},
        {"the stack", reinterpret_cast<unsigned long long>(&onTheStack), nullptr},
        {"a small number", 1, nullptr},
        {"all bits set", ~0ULL, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeReference reference(&store());
        reference.setIdentifierNumber(c.number);
        EXPECT_EQ(store().objectFor(&reference, false), c.found);
        if (c.found == nullptr) {
            // The message shows the number narrowed to int, so the expected text is narrowed in
            // the same way: ~0ULL reads "Invalid id -1." and an address shows only its low 32
            // bits.
            expectReport([&] { store().objectFor(&reference, true); }, 56,
                         "Invalid id " + std::to_string(static_cast<int>(c.number)) + ".");
        } else {
            // The flag matters only when nothing is found; a live object comes back the same
            // either way.
            EXPECT_EQ(store().objectFor(&reference, true), c.found);
        }
    }
}

TEST(TransientDataStore, ReferenceToNothingMustExistReportsInvalidId) {
    FakeReference reference(&store());
    // The reference was given no identifier, which reads as 0, and 0 is the number the report
    // names.
    expectReport([&] { store().objectFor(&reference, true); }, 56, "Invalid id 0.");
}

// The type of the identifier is checked before its value: true and 1.5 are both refused, though a
// character passes as a number in the validity test.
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
        // Passing false silences only the report for a number that resolves to nothing; an
        // identifier of the wrong type is still reported.
        expectReport([&] { store().objectFor(&reference, false); }, 27, c.message);
    }
}

TEST(TransientDataStore, NullReferenceIsRefused) {
    expectReport([] { store().isValid(nullptr); }, 36, "Null argument: reference.");
    // A missing reference is a wrong argument and not an unresolved one, so it is reported even
    // with false.
    expectReport([] { store().objectFor(nullptr, false); }, 36, "Null argument: reference.");
}

TEST(TransientDataStore, FactoryMakesNoAdaptorForBasicValuesSequencesSchemaItemsOrCategories) {
    // Several of these are unions of types. ObjectOrReference, 12288, is 4096 + 8192, the
    // Reference and Object types of the tests below; the union settles on neither, so no adaptor
    // can be chosen and the answer is nullptr.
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
    // A null specification is an error and is reported, unlike a valid one the factory has no
    // adaptor for, which quietly gives nullptr.
    expectReport([] { store().createAdaptor(nullptr); }, 42, "NULL data specification.");
}

TEST(TransientDataStore, FactoryMakesANullReferenceOfTheSpecification) {
    // createAdaptor returns a general adaptor pointer, so it is cast to the kind the handle takes.
    // A wrong kind would turn into null and stop the test at the assertion below.
    const vela::data::Reference reference(
        dynamic_cast<vela::data_adaptor::Reference*>(store().createAdaptor(SpecificationForLogicalType<4096>::get())));
    ASSERT_TRUE(reference);
    EXPECT_NE(dynamic_cast<TransientReference*>(reference.adaptor()), nullptr);
    EXPECT_EQ(reference.adaptor()->specification(true), SpecificationForLogicalType<4096>::get());
    EXPECT_EQ(reference.adaptor()->dataStoreAdaptor(), &store());
    EXPECT_EQ(reference.dataStoreId(), 0u);
    EXPECT_TRUE(reference.isNull());
    EXPECT_FALSE(reference.isValid());
    // The new reference has a specification but no identifier, which is why it is null and not
    // valid.
    EXPECT_TRUE(reference.identifier().isNull());
}

TEST(TransientDataStore, FactoryMakesAFreshObjectOfAnObjectSpecification) {
    const vela::data::Class theClass = vela::data::ClassBuilder("storeTest.Made").build();
    // This specification belongs to one class, and that is how the factory knows what to
    // instantiate.
    DataSpecification* spec = theClass.objectSpecification();
    const vela::data::Object object(dynamic_cast<vela::data_adaptor::Object*>(store().createAdaptor(spec)));
    ASSERT_TRUE(object);
    EXPECT_NE(dynamic_cast<TransientObject*>(object.adaptor()), nullptr);
    EXPECT_EQ(object.adaptor()->specification(true), spec);
    // An Object specification that names no class makes no object.
    expectReport([] { store().createAdaptor(SpecificationForLogicalType<8192>::get()); }, 29,
                 "NULL Class component.");
}

TEST(TransientDataStore, CreateObjectMakesAnObjectOfTheClass) {
    expectReport([] { store().createObject(vela::data::Class(), nullptr); }, 29, "NULL Class component.");
    // The class is built but not activated, and the store makes objects of it all the same.
    const vela::data::Class unactivated = vela::data::ClassBuilder("storeTest.Transient").build();
    const vela::data::Object object(store().createObject(unactivated, nullptr));
    ASSERT_TRUE(object);
    EXPECT_EQ(object.adaptor()->dataStoreAdaptor(), &store());
    EXPECT_EQ(object.adaptor()->getClass(true), unactivated.adaptor());
    EXPECT_EQ(object.adaptor()->specification(true), unactivated.objectSpecification());
}

TEST(TransientDataStore, CreateReferenceRefusesAnEmptyObject) {
    expectReport([] { store().createReference(vela::data::Object(), false); }, 29, "NULL Object component.");
}

TEST(TransientDataStore, CreateReferenceNamesTheObjectsClassAndDesignatesIt) {
    const vela::data::Class theClass = vela::data::ClassBuilder("storeTest.Referenced").build();
    const vela::data::Object object(store().createObject(theClass, nullptr));
    const vela::data::Reference reference(store().createReference(object, true));
    ASSERT_TRUE(reference);
    const DataSpecification* spec = reference.adaptor()->specification(true);
    ASSERT_NE(spec, nullptr);
    EXPECT_EQ(spec->logicalType(), vela::data::LogicalType::Reference);
    // The class a reference points to is recorded in the facet of its specification, not in its
    // logical type, which is plain Reference.
    const auto* facet = dynamic_cast<const vela::data::ReferenceFacet*>(spec->facet());
    ASSERT_NE(facet, nullptr);
    EXPECT_EQ(facet->referencedClass().adaptor(), theClass.adaptor());
    // The identifier type matches the 64-bit address that resolution reads.
    EXPECT_EQ(facet->identifierSpecification(), SpecificationForBase<unsigned long long>::get());
    EXPECT_EQ(reference.dataStoreId(), 0u);
    EXPECT_EQ(reference.referencedObject().adaptor(), object.adaptor());

    // Each reference has a specification of its own.
    const vela::data::Reference another(store().createReference(object, false));
    // The first reference is still in scope here, so its specification is compared while its owner
    // is alive.
    EXPECT_NE(another.adaptor()->specification(true), spec);
}

}  // namespace
