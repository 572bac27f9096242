// Objects and references of the stand-in persistent store: their kaId
// identifiers and the lookups by them, values bound to their attributes,
// deletion, scans over the objects of a class, and references between the
// transient and the persistent store.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "data_store/ObjectTestSupport.h"
#include "vela/data/accessors/Object.h"
#include "vela/data/accessors/Reference.h"
#include "vela/data/accessors/Sequence.h"
#include "vela/data_adaptor/Attribute.h"
#include "vela/data_adaptor/Object.h"
#include "vela/data_adaptor/Reference.h"
#include "vela/data_adaptor/Sequence.h"
#include "vela/data_store/DataStoreAdaptor.h"
#include "vela/data_store/Factory.h"
#include "vela/data_store/transient/LiveTransientObjects.h"
#include "vela/data_store/transient/TransientDataStore.h"
#include "vela/schema_provider/Attribute.h"

using namespace object_test;
using vela::data::Class;
using vela::data::Object;
using vela::data::Reference;
using vela::data::Sequence;
using vela::data::Variable;
using vela::data_store::DataStoreAdaptor;

namespace {

// Answers the default persistent store by reference, so the tests can compare its address with the
// store an adaptor names. A missing store raises an exception here instead of passing a null
// pointer on into each test.
const DataStoreAdaptor& persistentStore() {
    const DataStoreAdaptor* store = DataStoreAdaptor::defaultPersistentDataStore();
    if (store == nullptr) throw std::runtime_error("no persistent store");
    return *store;
}

// Each test gets its own instance, and with it a newly named class and one persistent object of
// that class. The members are initialised in the order they are declared: stored needs className,
// and object needs stored, so they must keep this order.
class PersistentObjects : public ::testing::Test {
protected:
    const std::string className = uniqueName("Stored");
    // The order of this list sets the attribute indexes the tests rely on: age is 0, small is 1
    // and friend is 2. The friend attribute names the very class being made, so one Stored object
    // can refer to another.
    const Class stored = activateClass(className, {{"age", int32()}, {"small", int16()}, {"friend", referenceTo(className)}});
    Object object = vela::data::createPersistentObject(stored);
};

TEST_F(PersistentObjects, HaveKaIdsThatObjectForAndReferenceForResolve) {
    ASSERT_TRUE(object);
    EXPECT_EQ(object.adaptor()->dataStoreAdaptor(), &persistentStore());
    // This object is made from the class number alone, the first one from the Class handle; both
    // ways must lead to objects that can be found by identifier.
    const Object second = vela::data::createPersistentObject(stored.classNumber());

    const kaId id = vela::data::oidFor(object);
    const kaId secondId = vela::data::oidFor(second);
    EXPECT_FALSE(id.isNull());
    EXPECT_NE(id, secondId);
    // The object's own identifier is the number inside its kaId, and the text the store writes for
    // it is the same as the kaId's own text.
    EXPECT_EQ(Access::get<unsigned long long>(object.identifier()), id.value());
    std::ostringstream text;
    persistentStore().identifierToString(object.adaptor(), text);
    EXPECT_EQ(text.str(), id.toString());

    // Comparing adaptors tests identity, not equal content: the lookup has to hand back the
    // adaptor that object already holds, not a second one for the same identifier.
    EXPECT_EQ(vela::data::objectFor(id, false).adaptor(), object.adaptor());
    EXPECT_EQ(vela::data::objectFor(secondId, false).adaptor(), second.adaptor());

    // A reference can be had from the identifier alone. It carries store id 1, the persistent
    // store's, where references to transient objects carry 0, and it leads back to the same
    // object, class and kaId.
    const Reference reference = vela::data::referenceFor(id);
    ASSERT_TRUE(reference);
    EXPECT_EQ(reference.adaptor()->dataStoreAdaptor(), &persistentStore());
    EXPECT_EQ(reference.dataStoreId(), 1u);
    EXPECT_TRUE(reference.isValid());
    EXPECT_EQ(Access::get<unsigned long long>(reference.identifier()), id.value());
    EXPECT_EQ(reference.referencedObject().adaptor(), object.adaptor());
    EXPECT_EQ(reference.referencedObjectClass().adaptor(), stored.adaptor());
    EXPECT_EQ(vela::data::oidFor(reference), id);

    // Only two objects are made in this test, so a number 1000 above the first one's should belong
    // to none. Both lookups then answer an empty handle and raise nothing.
    const kaId unknown = kaId::fromValue(id.value() + 1000);
    EXPECT_FALSE(vela::data::objectFor(unknown, false));
    EXPECT_FALSE(vela::data::referenceFor(unknown));
}

TEST_F(PersistentObjects, AReferenceIsMadeByTheObjectsStore) {
    // The call names no store; the one that holds the object is chosen from the object itself.
    const Reference reference = vela::data::createReference(object, true);
    EXPECT_EQ(reference.adaptor()->dataStoreAdaptor(), &persistentStore());
    EXPECT_EQ(reference.dataStoreId(), 1u);
    EXPECT_EQ(reference.referencedObject().adaptor(), object.adaptor());

    // The store makes references to its own objects only.
    const Object transient = vela::data::createTransientObject(stored);
    // Calling the store directly skips that choice, so the store itself has to turn away an object
    // it does not hold, even one of a class it knows.
    EXPECT_EQ(raised([&] { persistentStore().createReference(transient, false); }),
              "36: createReference: the persistent store does not hold the object.");
}

TEST_F(PersistentObjects, ABasicValueIsBoundToItsAttributeAndOpensTheObjectOnEveryAccess) {
    Variable age = object["age"];
    EXPECT_TRUE(age.isDataBound());
    EXPECT_STREQ(age.attributeName(), "age");
    vela::data_adaptor::Attribute* attribute = stored.attribute(0).adaptor();
    // Given the attribute, its index and the store, the Variable leads back to the adaptor of the
    // object it was taken from, which shows that it is bound to that object and not to a copied
    // value.
    EXPECT_EQ(Access::currentAccessor(age, attribute, 0, &persistentStore()), object.adaptor());

    // The write goes through the Variable taken earlier and the read through a fresh lookup, so a
    // 7 can only be seen if it reached the object itself.
    write<int>(age, 7);
    EXPECT_EQ(Access::get<int>(object["age"]), 7);
    Variable byHandle;
    // Looking the attribute up first and filling an existing Variable gives the same binding as
    // the lookup by name.
    object.attributeValue(stored.lookupAttribute("small"), byHandle);
    EXPECT_STREQ(byHandle.attributeName(), "small");
    EXPECT_EQ(Access::currentAccessor(byHandle, stored.attribute(1).adaptor(), 1, &persistentStore()),
              object.adaptor());
    // Assigning to a bound Variable writes into the object instead of binding the Variable anew.
    // The int -300 is converted to the attribute's 16-bit type, where it fits.
    byHandle = freeValue<int>(-300);
    EXPECT_EQ(Access::get<short>(object["small"]), -300);
    // 40000 lies above 32767, the largest 16-bit value, so it is refused and not wrapped round;
    // the -300 written before must still be there.
    EXPECT_EQ(raised([&] { write<int>(object["small"], 40000); }),
              "1: Value 40000 of value is out of the range -32768 to 32767.");
    EXPECT_EQ(Access::get<short>(object["small"]), -300);
    // An unknown attribute name is no error when reading: it gives a null Variable.
    EXPECT_TRUE(object["missing"].isNull());

    // A transient object of the same class binds raw storage instead.
    Object transient = vela::data::createTransientObject(stored);
    EXPECT_EQ(transient["age"].attributeName(), nullptr);
}

TEST_F(PersistentObjects, AReferenceAttributeHoldsAReferenceOfTheStoreThatKnowsItsObject) {
    const Object other = vela::data::createPersistentObject(stored);
    Variable value = object["friend"];
    // An attribute never set still yields a reference one can hold: friendOf itself tests true,
    // while isNull() is true because it points at no object yet.
    Reference friendOf = Access::get<Reference>(value);
    ASSERT_TRUE(friendOf);
    EXPECT_EQ(friendOf.adaptor()->dataStoreAdaptor(), &persistentStore());
    EXPECT_EQ(friendOf.adaptor()->attribute(), stored.attribute(2).adaptor());
    // The root of an attribute's reference is the object that owns the attribute, not the object
    // referred to; the root of an object is that object.
    EXPECT_EQ(persistentStore().rootObject(friendOf.adaptor()), object.adaptor());
    EXPECT_EQ(persistentStore().rootObject(object.adaptor()), object.adaptor());
    EXPECT_TRUE(friendOf.isNull());

    // friendOf is the attribute's own reference and not a copy, so setting or clearing it shows at
    // once in a fresh read of the attribute.
    friendOf.set(other, true);
    EXPECT_EQ(Access::get<Reference>(object["friend"]).referencedObject().adaptor(), other.adaptor());
    friendOf.clear();
    EXPECT_TRUE(Access::get<Reference>(object["friend"]).isNull());

    // Assigning a reference value to the attribute copies it into the
    // attribute's own reference.
    Object third = vela::data::createPersistentObject(stored);
    Access::get<Reference>(third["friend"]).set(other, false);
    // value is still bound to the friend attribute of object, so this assignment changes what that
    // attribute refers to. friendOf was cleared above and must now lead to other, through the same
    // adaptor as before.
    value = third["friend"];
    EXPECT_EQ(Access::get<Reference>(object["friend"]).adaptor(), friendOf.adaptor());
    EXPECT_EQ(friendOf.referencedObject().adaptor(), other.adaptor());

    // The object's reference outlives the object and then belongs to none.
    object = Object();
    EXPECT_EQ(persistentStore().rootObject(friendOf.adaptor()), nullptr);
}

TEST_F(PersistentObjects, AReferenceAttributeCopiedFromATransientReferenceIsResolvedByTheTransientStore) {
    Object transient = vela::data::createTransientObject(stored);
    Reference friendOf = Access::get<Reference>(object["friend"]);
    // After the copy, friendOf still lives in the persistent store, but its store id is 0 and its
    // originating store is the transient one. The originating store, not the one the reference
    // lives in, is what finds the object.
    friendOf.setEqualTo(vela::data::createReference(transient, false));
    EXPECT_EQ(friendOf.dataStoreId(), 0u);
    EXPECT_EQ(friendOf.adaptor()->originatingDataStoreAdaptor(), DataStoreAdaptor::transientDataStore());
    EXPECT_EQ(friendOf.referencedObject().adaptor(), transient.adaptor());
    EXPECT_TRUE(friendOf.isValid());

    // A copy of the copy, back in the transient store, means the same object.
    Reference back(dynamic_cast<vela::data_adaptor::Reference*>(
        vela::data_store::transient::TransientDataStore::instance().createAdaptor(referenceTo(className).get())));
    back.setEqualTo(friendOf);
    EXPECT_EQ(back.referencedObject().adaptor(), transient.adaptor());

    // Once the transient object has gone, nothing is found behind it, not
    // even a newer object at its address (which the live-object table is
    // told of, as the allocator may or may not reuse the address).
    const unsigned long long number = Access::get<unsigned long long>(friendOf.identifier());
    // This lets go of the object the references point at. They do not keep it alive, so both must
    // notice that it has gone.
    transient = Object();
    const Object newer = vela::data::createTransientObject(stored);
    // Enters newer under the old object's number, so a lookup by number alone would find the wrong
    // object. The entry has to stay in place for the whole loop below.
    const vela::data_store::transient::test_seam::ObjectAtAddress reused(newer.adaptor(), number);
    for (const Reference* reference : {&friendOf, &back}) {
        // The two calls answer a vanished object differently: asking for the object raises an
        // error, asking for its class gives an empty Class.
        EXPECT_EQ(raised([&] { reference->referencedObject(); }), "29: NULL Object component.");
        EXPECT_FALSE(reference->referencedObjectClass());
    }
}

TEST_F(PersistentObjects, PropertiesAreNotKept) {
    EXPECT_FALSE(persistentStore().supportsProperties());
    EXPECT_EQ(raised([&] { object.addPropertyValue("p", freeValue<int>(1)); }),
              "36: addPropertyValue: the persistent store keeps no properties.");
    // Reading a property is harmless and gives null, while adding one is refused by the store and
    // deleting one reports that the name does not exist.
    EXPECT_TRUE(object.propertyValue("p").isNull());
    EXPECT_EQ(raised([&] { object.deletePropertyValue("p"); }), "11: Property with name \"p\" does not exist.");
}

TEST_F(PersistentObjects, ADeletedObjectIsNoLongerFoundAndRefusesItsValues) {
    const kaId id = vela::data::oidFor(object);
    // deleteObject empties the handle it is called on, so a second handle and a bound Variable are
    // taken first to reach the object afterwards.
    Object other = object;
    Variable bound = other["age"];
    object.deleteObject();
    EXPECT_FALSE(object);
    EXPECT_FALSE(vela::data::objectFor(id, false));
    EXPECT_FALSE(vela::data::referenceFor(id));

    const char* const deleted = "32: Object has been deleted.";
    EXPECT_EQ(raised([&] { other["age"]; }), deleted);
    // A Variable bound before the deletion reaches the object only through
    // it, and is refused as well.
    EXPECT_EQ(raised([&] { write<int>(bound, 1); }), deleted);
    EXPECT_EQ(raised([&] { Access::get<int>(bound); }), deleted);
    EXPECT_EQ(raised([&] { other.deleteObject(); }), deleted);
    // The identifier stays readable after the deletion, although values are refused.
    EXPECT_EQ(Access::get<unsigned long long>(other.identifier()), id.value());
}

// Collects the identifiers of what is left in a scan. The scan is passed by value, yet the
// caller's Sequence moves along with it: after a call the test below finds its own scan at the
// end, and has to reset it to walk again.
std::vector<kaId> scanned(Sequence scan) {
    std::vector<kaId> found;
    while (scan.next()) found.push_back(vela::data::oidFor(Access::get<Object>(scan.current())));
    return found;
}

TEST(PersistentScan, WalksTheObjectsOfAClassInTheOrderTheyWereMade) {
    const std::string a = uniqueName("ScanA");
    const Class classA = activateClass(a, {{"n", int32()}});
    const Class classB = activateClass(uniqueName("ScanB"), {{"n", int32()}});
    std::vector<Object> objects;
    for (int i = 0; i < 3; ++i) objects.push_back(vela::data::createPersistentObject(classA));
    // An object of another class, kept alive during the test so that a scan that ignored the class
    // would return it.
    const Object ofB = vela::data::createPersistentObject(classB);
    std::vector<kaId> ids;
    for (const Object& object : objects) ids.push_back(vela::data::oidFor(object));

    Sequence scan = vela::data::createScanSequence(0, a.c_str());
    ASSERT_TRUE(scan);
    // A new scan stands before its first object, so current() is null until next() has been
    // called; after the last object it is null again.
    EXPECT_TRUE(scan.current().isNull());
    ASSERT_TRUE(scan.next());
    const Object first = Access::get<Object>(scan.current());
    EXPECT_EQ(first.adaptor(), objects[0].adaptor());
    // One object has already been taken. Without the reset, scanned would return only the last two
    // of the three identifiers.
    scan.reset();
    EXPECT_EQ(scanned(scan), ids);
    EXPECT_FALSE(scan.next());
    EXPECT_TRUE(scan.current().isNull());

    // Objects deleted meanwhile are passed over; a reset sees the ones made
    // since.
    Sequence running = vela::data::createScanSequence(0, a.c_str());
    objects[1].deleteObject();
    const Object later = vela::data::createPersistentObject(classA);
    // running was made while three objects existed. It skips the deleted ids[1] but does not gain
    // later, which was made after it; only the reset below brings that one in.
    EXPECT_EQ(scanned(running), (std::vector<kaId>{ids[0], ids[2]}));
    running.reset();
    EXPECT_EQ(scanned(running), (std::vector<kaId>{ids[0], ids[2], vela::data::oidFor(later)}));

    // A class name that nobody activated gives a scan without objects, not an error.
    EXPECT_TRUE(scanned(vela::data::createScanSequence(0, (a + ".nothing").c_str())).empty());
}

TEST_F(PersistentObjects, ATransientReferenceToAPersistentObjectIsResolvedByThePersistentStore) {
    // The reference is made by the transient store and so lives there, whatever object it is later
    // set to.
    Reference reference(dynamic_cast<vela::data_adaptor::Reference*>(
        vela::data_store::transient::TransientDataStore::instance().createAdaptor(
            vela::data::SpecificationForLogicalType<4096>::get())));
    reference.set(object, false);
    EXPECT_EQ(reference.dataStoreId(), 1u);
    EXPECT_EQ(reference.adaptor()->originatingDataStoreAdaptor(), &persistentStore());
    EXPECT_EQ(Access::get<unsigned long long>(reference.identifier()), vela::data::oidFor(object).value());
    EXPECT_TRUE(reference.isValid());
    EXPECT_EQ(reference.referencedObject().adaptor(), object.adaptor());

    // A bare identifier of store 1 is the default persistent store's as well.
    Reference bare(dynamic_cast<vela::data_adaptor::Reference*>(
        vela::data_store::transient::TransientDataStore::instance().createAdaptor(
            vela::data::SpecificationForLogicalType<4096>::get())));
    // Only a store id and a number are given here, with no store named as the issuer, so the id 1
    // alone has to lead to the default persistent store.
    bare.adaptor()->set(1, freeValue<unsigned long long>(vela::data::oidFor(object).value()));
    EXPECT_EQ(bare.referencedObject().adaptor(), object.adaptor());
    EXPECT_EQ(vela::data::oidFor(bare), vela::data::oidFor(object));

    // Copying a persistent reference records the store that issued it.
    Reference copy(dynamic_cast<vela::data_adaptor::Reference*>(
        vela::data_store::transient::TransientDataStore::instance().createAdaptor(
            vela::data::SpecificationForLogicalType<4096>::get())));
    copy.setEqualTo(vela::data::referenceFor(vela::data::oidFor(object)));
    EXPECT_EQ(copy.adaptor()->originatingDataStoreAdaptor(), &persistentStore());
    EXPECT_EQ(copy.referencedObject().adaptor(), object.adaptor());
}

TEST_F(PersistentObjects, ValuesCopyBetweenTheStoresThroughTheAttributes) {
    Object transient = vela::data::createTransientObject(stored);
    write<int>(transient["age"], 33);
    write<short>(transient["small"], 2);
    // The two objects keep their values differently, raw storage on one side and bound attributes
    // on the other, so the copy has to go attribute by attribute.
    object.setEqualTo(transient);
    EXPECT_EQ(Access::get<int>(object["age"]), 33);
    EXPECT_EQ(Access::get<short>(object["small"]), 2);
    EXPECT_EQ(object.adaptor()->compare(*transient.adaptor()), 0);
    write<int>(object["age"], 34);
    // The comparison is ordered, not just equal or unequal: 34 against 33 in age makes the
    // persistent object the greater one and gives 1.
    EXPECT_EQ(object.adaptor()->compare(*transient.adaptor()), 1);
}

}  // namespace
