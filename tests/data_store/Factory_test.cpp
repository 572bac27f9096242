#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <boost/intrusive_ptr.hpp>

#include "data_store/StoreTestSupport.h"
#include "vela/data/DataSpecification.h"
#include "vela/data/StandardSpecifications.h"
#include "vela/data/accessors/Object.h"
#include "vela/data_store/Factory.h"
#include "vela/data_store/FactoryAdaptors.h"
#include "vela/data_store/PersistentStoreLoading.h"
#include "vela/schema_provider/Attribute.h"
#include "vela/schema_provider/ClassBuilder.h"

using store_test::CountingStore;
using store_test::expectReport;
using store_test::FakeObject;
using store_test::require;
using store_test::requireReport;
using vela::data::Class;
using vela::data::DataSpecification;
using vela::data::Object;
using vela::data::SpecificationForBase;
using vela::data::SpecificationForLogicalType;
namespace details = vela::data_store::details;
namespace test_seam = vela::data_store::test_seam;

namespace {

boost::intrusive_ptr<DataSpecification> shared(DataSpecification* spec) {
    return boost::intrusive_ptr<DataSpecification>(spec);
}

TEST(Factory, ObjectsOfAnEmptyClassAreRefusedBeforeAnyStoreIsAsked) {
    const int attempts = test_seam::persistentLibraryLoadAttempts();
    const placement::Conditions conditions;
    const char* const message = "Cannot create object of a null class.";
    expectReport([] { vela::data::createTransientObject(Class()); }, 23, message);
    expectReport([] { vela::data::createPersistentObject(Class()); }, 23, message);
    expectReport([&] { vela::data::createPersistentObject(Class(), conditions); }, 23, message);
    EXPECT_EQ(test_seam::persistentLibraryLoadAttempts(), attempts);
}

TEST(Factory, TransientObjectOfANullSpecificationIsRefused) {
    expectReport([] { vela::data::createTransientObject(boost::intrusive_ptr<DataSpecification>()); }, 42,
                 "NULL data specification.");
}

TEST(Factory, TransientObjectsSayTheyAreNotAvailableYet) {
    const Class unactivated = vela::data::ClassBuilder("storeTest.Factory").build();
    expectReport([&] { vela::data::createTransientObject(unactivated); }, 36,
                 "createObject: transient objects are not available yet.");
    expectReport([] { vela::data::createTransientObject(shared(SpecificationForBase<Object>::get())); }, 36,
                 "createTransientObject: transient objects are not available yet.");
}

TEST(Factory, PersistentObjectOfAnUnknownClassNumberIsRefused) {
    // A number of the transient schema that nothing activated.
    const unsigned int number = 0xF00F1234u;
    const std::string message =
        "Class with class number " + std::to_string(static_cast<int>(number)) + " not found";
    const placement::Conditions conditions(kaId(0, 0, 0, 7));
    expectReport([&] { vela::data::createPersistentObject(number); }, 35, message);
    expectReport([&] { vela::data::createPersistentObject(number, conditions); }, 35, message);
}

TEST(Factory, EmptyHandlesAreRefusedWithTheirNames) {
    expectReport([] { vela::data::oidFor(Object()); }, 29, "NULL Object component.");
    expectReport([] { details::createReference(Object(), false); }, 29, "NULL Object component.");
    expectReport([] { details::oidFor(static_cast<const vela::data_adaptor::Object*>(nullptr)); }, 29,
                 "NULL Object component.");
    expectReport([] { details::oidFor(static_cast<const vela::data_adaptor::Reference*>(nullptr)); }, 29,
                 "NULL Reference component.");
}

TEST(Factory, ReferenceIsMadeByTheObjectsOwnStore) {
    // A store that makes no references answers null, which is handed on.
    CountingStore own("Factory reference store");
    const Object ofOwnStore(new FakeObject(&own));
    EXPECT_EQ(details::createReference(ofOwnStore, true), nullptr);

    const Object transient(new FakeObject(vela::data_store::DataStoreAdaptor::transientDataStore()));
    expectReport([&] { details::createReference(transient, false); }, 36,
                 "createReference: transient references are not available yet.");

    const Object storeless(new FakeObject(nullptr));
    expectReport([&] { details::createReference(storeless, false); }, 36, "Object without data store: object.");
}

TEST(Factory, CollectionsMustBeOfExactlyTheirLogicalType) {
    using Make = std::function<void(DataSpecification*)>;
    const Make list = [](DataSpecification* spec) { details::createList(spec); };
    const Make set = [](DataSpecification* spec) { details::createSet(spec); };
    const Make map = [](DataSpecification* spec) { details::createMap(spec); };
    struct Case {
        const Make& make;
        DataSpecification* spec;
        int number;
        const char* message;
    };
    const Case cases[] = {
        {list, SpecificationForLogicalType<32768>::get(), 22, "Provided specification is for a Set, but must be a for a List."},
        {list, SpecificationForLogicalType<114688>::get(), 22,
         "Provided specification is for a Collection, but must be a for a List."},
        {set, SpecificationForLogicalType<16384>::get(), 22, "Provided specification is for a List, but must be a for a Set."},
        {map, SpecificationForBase<int>::get(), 22, "Provided specification is for a Integer, but must be a for a Map."},
        {list, nullptr, 42, "NULL data specification."},
        {set, nullptr, 42, "NULL data specification."},
        {map, nullptr, 42, "NULL data specification."},
        {list, SpecificationForLogicalType<16384>::get(), 36, "createList: transient lists are not available yet."},
        {set, SpecificationForLogicalType<32768>::get(), 36, "createSet: transient sets are not available yet."},
        {map, SpecificationForLogicalType<65536>::get(), 36, "createMap: transient maps are not available yet."},
    };
    for (const Case& c : cases) expectReport([&] { c.make(c.spec); }, c.number, c.message);
}

TEST(Factory, StringsEdgesAndWalksSayTheyAreNotAvailableYet) {
    struct Case {
        std::function<void()> make;
        const char* message;
    };
    const Case cases[] = {
        {[] { details::createByteString(); }, "createByteString: transient strings are not available yet."},
        {[] { details::createUtf8String(); }, "createUtf8String: transient strings are not available yet."},
        {[] { details::createUtf16String(); }, "createUtf16String: transient strings are not available yet."},
        {[] { details::createUtf32String(); }, "createUtf32String: transient strings are not available yet."},
        {[] { details::createWalk(); }, "createWalk: transient walks are not available yet."},
        {[] { details::createEdge(Object(), vela::data::Attribute(), Object(), Object()); },
         "createEdge: transient edges are not available yet."},
    };
    for (const Case& c : cases) expectReport(c.make, 36, c.message);
}

TEST(Factory, LookupsByIdentifierAskThePersistentStore) {
    const Object none = vela::data::objectFor(kaId(0, 0, 0, 99), false);
    EXPECT_FALSE(none);
    EXPECT_EQ(details::referenceFor(kaId(0, 0, 0, 99)), nullptr);
    const Object foreign(new FakeObject(nullptr));
    EXPECT_TRUE(vela::data::oidFor(foreign).isNull());
    EXPECT_NE(test_seam::persistentLibraryLoadAttempts(), 0);
}

TEST(FactoryFreshProcess, WithoutAPersistentStoreAfterTheLoadTheFactoriesReportInsteadOfCallingThroughNull) {
    EXPECT_IN_FRESH_PROCESS({
        // A library that loads but registers no store.
        test_seam::setPersistentLibraryFileName("libm.so.6");
        require(vela::data_store::DataStoreAdaptor::defaultPersistentDataStore() == nullptr, "no store registered");
        require(test_seam::isPersistentLibraryLoaded(), "the library loaded");

        const std::string message = "Unable to load the standard persistent data store library \"libm.so.6\".";
        const Class unactivated = vela::data::ClassBuilder("storeTest.NoStore").build();
        const Object foreign(new FakeObject(nullptr));
        store_test::FakeReference reference;
        requireReport([] { vela::data::createScanSequence(0, "storeTest.NoStore"); }, 12, message);
        requireReport([&] { vela::data::createPersistentObject(unactivated); }, 12, message);
        requireReport([] { vela::data::objectFor(kaId(0, 0, 0, 1), false); }, 12, message);
        requireReport([&] { vela::data::oidFor(foreign); }, 12, message);
        requireReport([&] { details::oidFor(&reference); }, 12, message);
        requireReport([] { details::referenceFor(kaId(0, 0, 0, 1)); }, 12, message);
        require(test_seam::persistentLibraryLoadAttempts() == 1, "loaded once");
    });
}

}  // namespace
