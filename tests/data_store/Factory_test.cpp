/*
 * Checks the factory functions that make objects, references and collections, and those that look
 * things up by identifier. Refused calls are compared by report number and full message, which
 * also shows which check comes first; accepted calls are followed to the store that made the
 * result. References come from the object's own store, while the identifier lookups go to the
 * persistent one. Registrations and the state of the loaded library last as long as the process,
 * so the tests that supply a persistent store or change the library name run in a fresh process.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <boost/intrusive_ptr.hpp>

#include "data_store/StoreTestSupport.h"
#include "vela/data/DataSpecification.h"
#include "vela/data/StandardSpecifications.h"
#include "vela/data/DataSpecificationBuilder.h"
#include "vela/data/accessors/Object.h"
#include "vela/data/accessors/Reference.h"
#include "vela/data_adaptor/List.h"
#include "vela/data_adaptor/Map.h"
#include "vela/data_adaptor/Reference.h"
#include "vela/data_adaptor/Set.h"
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

// The count lives inside the specification, and the pointer adds a reference of its own, so a raw
// pointer that others already hold can be wrapped without taking over their reference.
boost::intrusive_ptr<DataSpecification> shared(DataSpecification* spec) {
    return boost::intrusive_ptr<DataSpecification>(spec);
}

TEST(Factory, ObjectsOfAnEmptyClassAreRefusedBeforeAnyStoreIsAsked) {
    // Compared as a difference, because an earlier test in the same process may already have tried
    // to load the library.
    const int attempts = test_seam::persistentLibraryLoadAttempts();
    const placement::Conditions conditions;
    const char* const message = "Cannot create object of a null class.";
    expectReport([] { vela::data::createTransientObject(Class()); }, 23, message);
    expectReport([] { vela::data::createPersistentObject(Class()); }, 23, message);
    expectReport([&] { vela::data::createPersistentObject(Class(), conditions); }, 23, message);
    EXPECT_EQ(test_seam::persistentLibraryLoadAttempts(), attempts);
}

// A null specification has its own report, 42, distinct from the 29 given below for a
// specification that is present but names no class.
TEST(Factory, TransientObjectOfANullSpecificationIsRefused) {
    expectReport([] { vela::data::createTransientObject(boost::intrusive_ptr<DataSpecification>()); }, 42,
                 "NULL data specification.");
}

TEST(Factory, TransientObjectsAreMadeInTheTransientStore) {
    // The class is built but not activated here, and creation must accept it in that state.
    const Class unactivated = vela::data::ClassBuilder("storeTest.Factory").build();
    const Object byClass = vela::data::createTransientObject(unactivated);
    ASSERT_TRUE(byClass);
    EXPECT_EQ(byClass.adaptor()->dataStoreAdaptor(), vela::data_store::DataStoreAdaptor::transientDataStore());
    // Takes the second route to the same class, through its object specification; both must end in
    // the same store.
    const Object bySpecification = vela::data::createTransientObject(shared(unactivated.objectSpecification()));
    ASSERT_TRUE(bySpecification);
    EXPECT_EQ(bySpecification.adaptor()->dataStoreAdaptor(), byClass.adaptor()->dataStoreAdaptor());
    // Each call makes a new object, so equal classes do not mean a shared adaptor.
    EXPECT_NE(bySpecification.adaptor(), byClass.adaptor());
    // A specification that names no class makes no object.
    expectReport([] { vela::data::createTransientObject(shared(SpecificationForBase<Object>::get())); }, 29,
                 "NULL Class component.");
}

TEST(Factory, PersistentObjectOfAnUnknownClassNumberIsRefused) {
    // A number of the transient schema that nothing activated.
    const unsigned int number = 0xF00F1234u;
    // The report prints the number as a signed int. 0xF00F1234 is 4027519540, above the largest
    // int, so the text contains 4027519540 - 4294967296 = -267447756.
    const std::string message =
        "Class with class number " + std::to_string(static_cast<int>(number)) + " not found";
    // Valid-looking placement conditions make no difference: the class number is resolved first,
    // and both overloads give the same report.
    const placement::Conditions conditions(kaId(0, 0, 0, 7));
    expectReport([&] { vela::data::createPersistentObject(number); }, 35, message);
    expectReport([&] { vela::data::createPersistentObject(number, conditions); }, 35, message);
}

TEST(Factory, EmptyHandlesAreRefusedWithTheirNames) {
    expectReport([] { vela::data::oidFor(Object()); }, 29, "NULL Object component.");
    expectReport([] { details::createReference(Object(), false); }, 29, "NULL Object component.");
    // A bare nullptr would fit both the Object and the Reference overload, so the cast picks one,
    // and the component named in the message shows which was reached.
    expectReport([] { details::oidFor(static_cast<const vela::data_adaptor::Object*>(nullptr)); }, 29,
                 "NULL Object component.");
    expectReport([] { details::oidFor(static_cast<const vela::data_adaptor::Reference*>(nullptr)); }, 29,
                 "NULL Reference component.");
}

TEST(Factory, ReferenceIsMadeByTheObjectsOwnStore) {
    // A store that makes no references answers null, which is handed on.
    CountingStore own("Factory reference store");
    // The store is a local declared before the handle, so it is destroyed after the handle has
    // given its adaptor back.
    const Object ofOwnStore(new FakeObject(&own));
    // The null comes back as a plain result; only a missing object or a missing store is reported.
    EXPECT_EQ(details::createReference(ofOwnStore, true), nullptr);

    const Object transient = vela::data::createTransientObject(vela::data::ClassBuilder("storeTest.Target").build());
    const vela::data::Reference reference = vela::data::createReference(transient, false);
    ASSERT_TRUE(reference);
    EXPECT_EQ(reference.adaptor()->dataStoreAdaptor(), transient.adaptor()->dataStoreAdaptor());
    // The reference leads back to the same adaptor, not to a copy of the object.
    EXPECT_EQ(reference.referencedObject().adaptor(), transient.adaptor());
    expectReport([] { vela::data::createReference(Object(), false); }, 29, "NULL Object component.");

    // This handle is not empty, so it passes the check for a null object and fails at the next
    // one: an adaptor that belongs to no store gets report 36 instead of 29.
    const Object storeless(new FakeObject(nullptr));
    expectReport([&] { details::createReference(storeless, false); }, 36, "Object without data store: object.");
}

TEST(Factory, CollectionsMustBeOfExactlyTheirLogicalType) {
    using Make = std::function<void(DataSpecification*)>;
    // The returned adaptor is dropped, which is acceptable because each case is expected to report
    // before it makes one.
    const Make list = [](DataSpecification* spec) { details::createList(spec); };
    const Make set = [](DataSpecification* spec) { details::createSet(spec); };
    const Make map = [](DataSpecification* spec) { details::createMap(spec); };
    struct Case {
        // Refers to one of the three functions above, which must stay alive as long as the cases
        // do.
        const Make& make;
        DataSpecification* spec;
        int number;
        const char* message;
    };
    // The type must match exactly. 114688 is 16384 + 32768 + 65536, the numbers used for list, set
    // and map in these tests, so its specification covers lists too, yet createList still refuses
    // it. The last three cases show that a null specification is reported as such, before any
    // comparison of types.
    const Case cases[] = {
        {list, SpecificationForLogicalType<32768>::get(), 22, "Provided specification is for a Set, but must be a for a List."},
        {list, SpecificationForLogicalType<114688>::get(), 22,
         "Provided specification is for a Collection, but must be a for a List."},
        {set, SpecificationForLogicalType<16384>::get(), 22, "Provided specification is for a List, but must be a for a Set."},
        {map, SpecificationForBase<int>::get(), 22, "Provided specification is for a Integer, but must be a for a Map."},
        {list, nullptr, 42, "NULL data specification."},
        {set, nullptr, 42, "NULL data specification."},
        {map, nullptr, 42, "NULL data specification."},
    };
    for (const Case& c : cases) expectReport([&] { c.make(c.spec); }, c.number, c.message);
}

TEST(Factory, CollectionsAreMadeInTheTransientStoreWithTheirSpecification) {
    const auto int32 = shared(SpecificationForBase<int>::get());
    const auto listSpec = vela::data::DataSpecificationBuilder<16384>().setElementSpecification(int32).build(
        vela::data::DataSpecificationLevel::Access);
    const auto setSpec = vela::data::DataSpecificationBuilder<32768>().setElementSpecification(int32).build(
        vela::data::DataSpecificationLevel::Access);
    // A map needs a key specification besides that of its elements; the same int specification
    // serves for both.
    const auto mapSpec = vela::data::DataSpecificationBuilder<65536>()
                             .setKeySpecification(int32)
                             .setElementSpecification(int32)
                             .build(vela::data::DataSpecificationLevel::Access);
    // The factories return raw adaptors, so each goes straight into an accessor that holds it. The
    // specification pointers above stay in scope for the comparisons below.
    const vela::data::Accessor list(details::createList(listSpec.get()));
    const vela::data::Accessor set(details::createSet(setSpec.get()));
    const vela::data::Accessor map(details::createMap(mapSpec.get()));
    // Compares addresses: the collection must carry the very specification it was given, not an
    // equal one.
    EXPECT_EQ(list.specification(), listSpec.get());
    EXPECT_EQ(set.specification(), setSpec.get());
    EXPECT_EQ(map.specification(), mapSpec.get());
    for (const vela::data::Accessor* made : {&list, &set, &map})
        EXPECT_EQ(made->adaptor()->dataStoreAdaptor(), vela::data_store::DataStoreAdaptor::transientDataStore());
}

// A store that answers the lookups by identifier with adaptors and
// identifiers of its own, and remembers what it was asked.
class AnsweringStore : public CountingStore {
public:
    using CountingStore::CountingStore;

    // The lookups are const operations of the interface, so what they record has to be mutable.
    mutable int asked = 0;
    mutable kaId askedId;
    mutable bool askedFlag = false;
    // Only compared by address and never owned, so it may outlive the adaptor it names as long as
    // nothing reads through it.
    mutable const vela::data_adaptor::Adaptor* askedAbout = nullptr;

    using CountingStore::objectFor;
    // Makes a new adaptor for each call, which the caller must hold or release. The using
    // declaration keeps the overload that takes a reference visible beside this one.
    vela::data_adaptor::Object* objectFor(const kaId& id, bool flag) const override {
        ++asked;
        askedId = id;
        askedFlag = flag;
        return new FakeObject(this, 7);
    }
    vela::data_adaptor::Reference* referenceFor(const kaId& id) const override {
        ++asked;
        askedId = id;
        return new store_test::FakeReference(this);
    }
    // Answers 42 where the Reference overload answers 43, so the test can tell from the identifier
    // alone which overload the factory called.
    kaId oidFor(const vela::data_adaptor::Object* object) const override {
        ++asked;
        askedAbout = object;
        return kaId(0, 0, 0, 42);
    }
    kaId oidFor(const vela::data_adaptor::Reference* reference) const override {
        ++asked;
        askedAbout = reference;
        return kaId(0, 0, 0, 43);
    }
};

// The object passed to oidFor has no store of its own, so its identifier can only come from the
// persistent store. Four lookups, one for each overridden operation, must leave the counter at
// exactly 4: a higher count would mean that a lookup asked twice.
TEST(Factory, LookupsByIdentifierAskThePersistentStore) {
    EXPECT_IN_FRESH_PROCESS({
        // Registered as "Persistent" before anything is looked up, it is the
        // persistent store, and the plug-in is not needed.
        auto* store = new AnsweringStore("Persistent");
        vela::data_store::DataStoreAdaptor::registerDataStore(store);

        const Object found = vela::data::objectFor(kaId(0, 0, 0, 99), true);
        require(found && found.adaptor()->dataStoreAdaptor() == store, "objectFor answers the store's object");
        require(store->askedId == kaId(0, 0, 0, 99) && store->askedFlag, "objectFor passes the identifier and flag");

        const vela::data::Accessor reference(details::referenceFor(kaId(0, 0, 0, 98)));
        require(reference && reference.adaptor()->dataStoreAdaptor() == store,
                "referenceFor answers the store's reference");
        require(store->askedId == kaId(0, 0, 0, 98), "referenceFor passes the identifier");

        const Object foreign(new FakeObject(nullptr));
        require(vela::data::oidFor(foreign) == kaId(0, 0, 0, 42), "oidFor(Object) answers the store's identifier");
        require(store->askedAbout == foreign.adaptor(), "oidFor(Object) passes the object");
        store_test::FakeReference held;
        require(details::oidFor(&held) == kaId(0, 0, 0, 43), "oidFor(Reference) answers the store's identifier");
        require(store->askedAbout == &held, "oidFor(Reference) passes the reference");

        require(store->asked == 4, "each lookup asked the store once");
        require(test_seam::persistentLibraryLoadAttempts() == 0, "the plug-in was not loaded");
    });
}

// Every argument is non-null, so the checks for empty handles pass and report 12 can only come
// from the missing store. The file name has to be set before the first request for the persistent
// store, since that request triggers the load. The six calls that follow must each report, yet the
// attempt count stays at 1: a load that brought no store is not repeated.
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
