// Transient objects: their initial values, reading and writing attributes in
// place, properties, deletion, the specification they keep, and the objects
// they embed.
#include <gtest/gtest.h>

#include <string>

#include "data_store/ObjectTestSupport.h"
#include "vela/data/Date.h"
#include "vela/data/DateTime.h"
#include "vela/data/Guid.h"
#include "vela/data/Interval.h"
#include "vela/data/Time.h"
#include "vela/data/accessors/Object.h"
#include "vela/data/accessors/Reference.h"
#include "vela/data/accessors/Sequence.h"
#include "vela/data_adaptor/Class.h"
#include "vela/data_adaptor/Reference.h"
#include "vela/data_adaptor/Property.h"
#include "vela/data_store/Factory.h"
#include "vela/data_store/transient/TransientDataStore.h"
#include "vela/data_store/transient/TransientObject.h"
#include "vela/schema_provider/Attribute.h"
#include "vela/schema_provider/Property.h"

using namespace object_test;
using vela::data::Attribute;
using vela::data::Class;
using vela::data::Object;
using vela::data::Property;
using vela::data::SpecificationForBase;
using vela::data::Variable;
using vela::data_store::transient::TransientDataStore;
using vela::data_store::transient::TransientObject;

namespace {

// Each test works on its own class and on one fresh transient object of it. GoogleTest builds a
// new fixture for every test, so nothing a test does to the object reaches the next one. The
// members are initialised in declaration order and each uses the one before it: the name goes into
// the class, the class into the object. Reordering them would read a member that is not built yet.
class TransientObjectTest : public ::testing::Test {
protected:
    const std::string className = uniqueName("Person");
    // The order of this list is part of the tests: they reach attributes by position as well as by
    // name, attribute(0) being "age" and attribute(7) being "best". Put a new attribute at the
    // end. "best" refers to the class by name while the class is still being made; a reference may
    // do that, whereas an embedded object of its own class could never be created.
    const Class person = activateClass(className, {
                                                      {"age", int32()},
                                                      {"score", float64()},
                                                      {"born", Specification(SpecificationForBase<vela::data::Date>::get())},
                                                      {"wakes", Specification(SpecificationForBase<vela::data::Time>::get())},
                                                      {"seen", Specification(SpecificationForBase<vela::data::DateTime>::get())},
                                                      {"waits", Specification(SpecificationForBase<vela::data::Interval>::get())},
                                                      {"key", Specification(SpecificationForBase<vela::data::Guid>::get())},
                                                      {"best", referenceTo(className)},
                                                  });
    // This is the sole handle to the object, so a test that assigns Object() to it drops the last
    // handle and leaves just the bindings it made to keep the object alive.
    Object object = vela::data::createTransientObject(person);
};

TEST_F(TransientObjectTest, IsAnObjectOfItsClassInTheTransientStore) {
    ASSERT_TRUE(object);
    // The cast looks at the dynamic type of the adaptor, since the handle itself reveals no more
    // than the general interface.
    EXPECT_NE(dynamic_cast<TransientObject*>(object.adaptor()), nullptr);
    EXPECT_EQ(object.adaptor()->dataStoreAdaptor(), &TransientDataStore::instance());
    EXPECT_EQ(object.adaptor()->specification(true), person.objectSpecification());
    EXPECT_EQ(object.classNumber(), person.classNumber());
    EXPECT_STREQ(object.getClass(true).name(), className.c_str());
    // The adaptor's className() names the adaptor interface, not the schema class. The schema
    // class is the one getClass() gives, checked on the line before.
    EXPECT_STREQ(object.adaptor()->className(), "vela::data_adaptor::Object");
}

// Numbers start at zero, while the date and time kinds start as null, so a reader can tell an
// unset date from a real one but cannot tell an unset age from 0.
TEST_F(TransientObjectTest, NewObjectHoldsTheInitialValueOfEveryAttribute) {
    EXPECT_EQ(Access::get<int>(object["age"]), 0);
    EXPECT_EQ(Access::get<double>(object["score"]), 0.0);
    EXPECT_TRUE(Access::get<vela::data::Date>(object["born"]).isNull());
    EXPECT_TRUE(Access::get<vela::data::Time>(object["wakes"]).isNull());
    EXPECT_TRUE(Access::get<vela::data::DateTime>(object["seen"]).isNull());
    EXPECT_TRUE(Access::get<vela::data::Interval>(object["waits"]).isNull());
    EXPECT_EQ(Access::get<vela::data::Guid>(object["key"]), vela::data::Guid());

    // A reference attribute holds a null reference of the attribute's
    // specification, not a raw value.
    const Variable best = object["best"];
    // The handle and the reference answer two different questions here: the handle must be true
    // because there is an adaptor behind it, and isNull() must be true because that adaptor
    // designates no object. The assertion on the handle has to come first, as the lines after it
    // go through the adaptor.
    const vela::data::Reference reference = Access::get<vela::data::Reference>(best);
    ASSERT_TRUE(reference);
    EXPECT_TRUE(reference.isNull());
    EXPECT_EQ(reference.adaptor()->specification(true), person.attribute(7).attributeValueSpecification());
}

TEST_F(TransientObjectTest, ValuesAreWrittenInPlaceAndReadBackThroughAnyBinding) {
    // The Variable is bound to the storage inside the object, not to a copy. Writing 5 through it
    // is therefore seen by object["age"], which makes a second binding to the same storage.
    Variable age = object.attributeValue("age");
    EXPECT_TRUE(age.isDataBound());
    Access::set<int>(age, 5);
    EXPECT_EQ(Access::get<int>(object["age"]), 5);

    // A narrower write converts into the attribute's own layout.
    write<short>(object["age"], -3);
    // The -3 was written as a short through a new binding and is read as an int through the older
    // one, so both reach the same storage. The specification checked next is still that of the
    // attribute: the write converted the value and did not turn the attribute into a short.
    EXPECT_EQ(Access::get<int>(age), -3);
    EXPECT_EQ(age.specification(), person.attribute(0).attributeValueSpecification());

    Variable byHandle;
    // This form takes an attribute handle instead of a name and fills the caller's Variable, which
    // starts out unbound. It must end up bound to the same storage as object["score"].
    object.attributeValue(person.lookupAttribute("score"), byHandle);
    Access::set<double>(byHandle, 2.5);
    EXPECT_EQ(Access::get<double>(object["score"]), 2.5);

    // A value too wide for the attribute is refused and changes nothing.
    EXPECT_EQ(raised([&] { Access::set<long long>(age, 1LL << 40); }),
              "1: Value 1099511627776 of value is out of the range -2147483648 to 2147483647.");
    // 1LL << 40 is 1099511627776, far above the int limit of 2147483647. The attribute still reads
    // -3, the value of the earlier short write, so the range is checked before anything is stored.
    EXPECT_EQ(Access::get<int>(object["age"]), -3);
}

TEST_F(TransientObjectTest, AnAttributeTheClassDoesNotHaveGivesANullVariable) {
    // The Variable starts with a 4 so that the test can tell being set to null from being left
    // alone. An unknown attribute resets it; an unknown property, tested further down, does not.
    Variable out = freeValue<int>(4);
    object.adaptor()->attributeValue("height", out);
    EXPECT_TRUE(out.isNull());
    EXPECT_FALSE(out.isDataBound());
    EXPECT_TRUE(object["height"].isNull());
    // The cast gives the null pointer the type of a name, so that the call goes to the lookup by
    // name.
    EXPECT_EQ(raised([&] { object.adaptor()->attributeValue(static_cast<const char*>(nullptr), out); }),
              "36: Null argument: name.");
}

TEST_F(TransientObjectTest, ABoundValueKeepsItsObjectAlive) {
    Variable age = object["age"];
    // This drops the last handle. If the binding did not hold the object, the write on the next
    // line would go into freed memory.
    object = Object();
    Access::set<int>(age, 41);
    EXPECT_EQ(Access::get<int>(age), 41);
}

TEST_F(TransientObjectTest, PropertiesAreAddedReplacedAndDeletedByName) {
    object.addPropertyValue("nick", freeValue<int>(7));
    EXPECT_EQ(Access::get<int>(object.propertyValue("nick")), 7);

    // A second value of the name replaces the first, type and all.
    object.addPropertyValue("nick", freeValue<double>(1.5));
    const Variable replaced = object.propertyValue("nick");
    // The first value was an int 7. The specification is now that of double, so replacing swaps
    // the whole value instead of converting 1.5 into the old int.
    EXPECT_EQ(replaced.specification(), SpecificationForBase<double>::get());
    EXPECT_EQ(Access::get<double>(replaced), 1.5);

    // The property's value is bound in place like an attribute's.
    write<double>(object.propertyValue("nick"), 3.0);
    EXPECT_EQ(Access::get<double>(object.propertyValue("nick")), 3.0);

    object.deletePropertyValue("nick");
    EXPECT_TRUE(object.propertyValue("nick").isNull());
    // Deleting is strict where reading is lenient: once "nick" is gone, reading it gives a null
    // Variable, but deleting it a second time raises an error.
    EXPECT_EQ(raised([&] { object.deletePropertyValue("nick"); }), "11: Property with name \"nick\" does not exist.");
}

// A Variable bound to a property may outlive the property's place in the
// object: it keeps the value it had, detached from the object, and the
// property that comes after it is not touched through it.
TEST_F(TransientObjectTest, ABindingOutlivesThePropertyItWasBoundTo) {
    // Two ways of losing a property's place are tried in turn: "p" is deleted, then "q" is
    // replaced under its own name. The values differ throughout (7, 8, 9, then 70 and 90), so a
    // write that lands in the wrong storage shows up as a wrong number.
    object.addPropertyValue("p", freeValue<int>(7));
    Variable deleted = object.propertyValue("p");
    object.deletePropertyValue("p");
    // A property of the same kind right after, which may take the storage
    // the deleted one had.
    object.addPropertyValue("q", freeValue<int>(8));
    EXPECT_EQ(Access::get<int>(deleted), 7);
    // Writing matters as much as reading here: a binding that still pointed at the old place could
    // change "q", which must stay 8.
    write<int>(deleted, 70);
    EXPECT_EQ(Access::get<int>(deleted), 70);
    EXPECT_EQ(Access::get<int>(object.propertyValue("q")), 8);
    EXPECT_TRUE(object.propertyValue("p").isNull());

    Variable replaced = object.propertyValue("q");
    object.addPropertyValue("q", freeValue<int>(9));
    // The name "q" now has the new value 9, while the older binding keeps the detached 8. Writing
    // 90 through that binding must leave the 9 alone.
    write<int>(replaced, 90);
    EXPECT_EQ(Access::get<int>(replaced), 90);
    EXPECT_EQ(Access::get<int>(object.propertyValue("q")), 9);

    // The binding keeps its value when the object goes, too.
    object = Object();
    EXPECT_EQ(Access::get<int>(replaced), 90);
    EXPECT_EQ(Access::get<int>(deleted), 70);
}

// An attribute's storage is made with the object and never moves, and a
// Variable bound to it holds the object: the binding stays good after the
// object is deleted and its handles are gone.
TEST_F(TransientObjectTest, ABindingToAnAttributeOutlivesTheObjectsDeletion) {
    write<int>(object["age"], 12);
    Variable age = object["age"];
    Variable score = object["score"];
    // Both bindings were made before the deletion, and that is what lets them go on working.
    // Asking a deleted object for a new binding raises an error, as the test of the other handles
    // shows.
    object.deleteObject();
    EXPECT_FALSE(object);
    // "score" is written after the deletion and "age" was written before it, so the test covers
    // both new writes and values that have to survive.
    write<double>(score, 4.5);
    EXPECT_EQ(Access::get<int>(age), 12);
    EXPECT_EQ(Access::get<double>(score), 4.5);
}

TEST_F(TransientObjectTest, AddingAPropertyCopiesTheValueAndTellsTheProvider) {
    Variable source = freeValue<int>(10);
    object.addPropertyValue("copied", source);
    // Changing the source from 10 to 11 after the call shows whether the property shares storage
    // with it. It must still read 10.
    Access::set<int>(source, 11);
    EXPECT_EQ(Access::get<int>(object.propertyValue("copied")), 10);

    // A property whose value is the property itself replaces it with a copy.
    object.addPropertyValue("copied", object.propertyValue("copied"));
    // The argument was bound to the very property being replaced, so the value has to be read
    // before the old one is discarded. Doing it the other way round would lose the 10.
    EXPECT_EQ(Access::get<int>(object.propertyValue("copied")), 10);

    bool known = false;
    // The provider is shared beyond this test, so the loop asks whether "copied" is among its
    // properties and makes no claim about their number or order.
    vela::data::Sequence properties(vela::schema_provider::SchemaProvider::transientProvider()->properties());
    while (properties.next())
        if (std::string(Access::get<Property>(properties.current()).name()) == "copied") known = true;
    EXPECT_TRUE(known);
}

TEST_F(TransientObjectTest, PropertiesThatCannotBeAddedAreRefused) {
    EXPECT_EQ(raised([&] { object.addPropertyValue("age", freeValue<int>(1)); }),
              "10: Cannot add a property with name \"age\" as there is an attribute with that name.");
    // A default Variable carries no specification, and a property needs one to know the type of
    // its value, hence the error about the specification and not about the name.
    EXPECT_EQ(raised([&] { object.addPropertyValue("empty", Variable()); }), "42: NULL data specification.");
    EXPECT_EQ(raised([&] { object.addPropertyValue(nullptr, freeValue<int>(1)); }), "36: Null argument: name.");
    // After the refusals nothing may be left behind. The null for "age" also shows that a property
    // lookup does not fall back to the attribute of that name.
    EXPECT_TRUE(object.propertyValue("age").isNull());
    EXPECT_TRUE(object.propertyValue("empty").isNull());
}

TEST_F(TransientObjectTest, AnUnknownPropertyLeavesTheVariableAsItIs) {
    Variable out = freeValue<int>(3);
    object.adaptor()->propertyValue("absent", out);
    // The 3 is still there: for an unknown name the adaptor does not touch the caller's Variable.
    // A caller that reuses a Variable must not take an old value for a result.
    EXPECT_EQ(Access::get<int>(out), 3);
}

TEST_F(TransientObjectTest, APropertyAdaptorFindsOnlyAValueOfItsType) {
    object.addPropertyValue("weight", freeValue<double>(70.5));
    auto* provider = vela::schema_provider::SchemaProvider::transientProvider();
    // One name gets two property definitions, told apart by their specifications. The object
    // stores a double, so just the first of them matches what it holds.
    const Property asReal(provider->findOrAddProperty("weight", SpecificationForBase<double>::get()));
    const Property asDate(provider->findOrAddProperty("weight", SpecificationForBase<vela::data::Date>::get()));

    Variable found;
    object.adaptor()->propertyValue(asReal.adaptor(), found);
    EXPECT_EQ(Access::get<double>(found), 70.5);
    object.adaptor()->propertyValue(asDate.adaptor(), found);
    // "found" still held 70.5 from the lookup before, so a null here means that a type mismatch
    // clears the Variable, unlike the lookup of an unknown name.
    EXPECT_TRUE(found.isNull());
}

TEST_F(TransientObjectTest, DeletingThroughOneHandleEmptiesItAndRefusesValuesToTheOthers) {
    // A second handle is needed because deleteObject() empties the handle it is called on. The
    // remaining one still reaches the adaptor and can ask it what a deleted object allows.
    Object other = object;
    object.deleteObject();
    EXPECT_FALSE(object);

    const char* const deleted = "32: Object has been deleted.";
    EXPECT_EQ(raised([&] { other.attributeValue("age"); }), deleted);
    EXPECT_EQ(raised([&] { other.addPropertyValue("p", freeValue<int>(1)); }), deleted);
    EXPECT_EQ(raised([&] { other.propertyValue("p"); }), deleted);
    EXPECT_EQ(raised([&] { other.deletePropertyValue("p"); }), deleted);
    vela::data::Sequence values = other.values();
    // Moving to the first element still succeeds, as the refusal comes when a value is asked for.
    // Code that walks the values of an object must expect the error from current().
    EXPECT_TRUE(values.next());
    EXPECT_EQ(raised([&] { values.current(); }), deleted);
    // Deletion is refused the second time both through the adaptor and through the handle, and the
    // handle is not emptied by the failed call: the checks below go on using it.
    EXPECT_EQ(raised([&] { other.adaptor()->deleteObject(); }), deleted);
    EXPECT_EQ(raised([&] { other.deleteObject(); }), deleted);

    // What the object is, it still answers.
    EXPECT_EQ(other.classNumber(), person.classNumber());
    EXPECT_STREQ(other.getClass(true).name(), className.c_str());
    EXPECT_FALSE(other.identifier().isNull());
    EXPECT_TRUE(static_cast<TransientObject*>(other.adaptor())->isDeleted());
}

TEST_F(TransientObjectTest, ItsIdentifierIsItsAddress) {
    const Variable id = object.identifier();
    EXPECT_EQ(id.specification(), SpecificationForBase<unsigned long long>::get());
    // The identifier is a plain number, not a binding into the object. It is the address of the
    // adaptor, so it tells objects apart just as long as they are alive.
    EXPECT_FALSE(id.isDataBound());
    EXPECT_EQ(Access::get<unsigned long long>(id), reinterpret_cast<unsigned long long>(object.adaptor()));
}

TEST_F(TransientObjectTest, ChangeDetectionFollowsTheShapeOfTheClass) {
    // openForSequencing() compares the caller's version with the current one, reports whether they
    // differ and stores the current one. With -1 it reports a change and writes the shape number;
    // asked again with that number, it reports none.
    int version = -1;
    EXPECT_TRUE(object.adaptor()->openForSequencing(version));
    EXPECT_EQ(version, static_cast<int>(person.shapeNumber()));
    EXPECT_FALSE(object.adaptor()->openForSequencing(version));
}

TEST(TransientObjectOfASpecification, KeepsTheSpecificationWhenTheCallerDropsIt) {
    const std::string name = uniqueName("Kept");
    activateClass(name, {{"n", int32()}});
    Specification spec = embedded(name);
    // The raw pointer takes no share in the specification. It serves to check that the object
    // holds this very specification, and to read its count once the test has given up its own
    // handle.
    vela::data::DataSpecification* raw = spec.get();
    Object object = vela::data::createTransientObject(spec);
    spec.reset();

    // Under the sanitizers a specification that had gone would be caught
    // here, by every read of the object's layout.
    EXPECT_EQ(object.adaptor()->specification(true), raw);
    // A count of one after the reset means the object is the sole owner left. A higher count would
    // mean that someone else could be keeping the specification alive, and the test would prove
    // nothing.
    EXPECT_EQ(raw->referenceCount(), 1);
    write<int>(object["n"], 9);
    EXPECT_EQ(Access::get<int>(object["n"]), 9);
    EXPECT_STREQ(object.getClass(true).name(), name.c_str());
}

TEST(TransientObjectOfASpecification, NeedsASpecificationThatNamesAClass) {
    // The first two cases have no class at all: one is an object specification that names none,
    // the other is a plain int. Both give the same error. The third names a class that nobody
    // defined and fails later, with a different number.
    const Specification anyObject(SpecificationForBase<Object>::get());
    EXPECT_EQ(raised([&] { vela::data::createTransientObject(anyObject); }), "29: NULL Class component.");
    const Specification notAnObject = int32();
    EXPECT_EQ(raised([&] { vela::data::createTransientObject(notAnObject); }), "29: NULL Class component.");
    const Specification nobody = embedded(uniqueName("NeverDefined"));
    // Just the error number and its colon are compared, so the rest of the message may change
    // without breaking the test.
    EXPECT_EQ(raised([&] { vela::data::createTransientObject(nobody); }).substr(0, 3), "23:");
}

TEST(TransientObjectOfAnUnactivatedClass, WorksAndKeepsItsClassAlive) {
    // The class is a temporary whose handle is gone at the end of this statement. From here on the
    // object has to keep the class alive, or every lookup of "n" would read a freed layout.
    Object object = vela::data::createTransientObject(defineClass(uniqueName("Loose"), {{"n", int32()}}));
    write<int>(object["n"], 4);
    EXPECT_EQ(Access::get<int>(object["n"]), 4);
    // Zero is the number of a class that was never activated, which is why code must not use it to
    // tell such classes apart.
    EXPECT_EQ(object.classNumber(), 0u);
    // Without a provider the property stays with the object alone.
    object.addPropertyValue("extra", freeValue<int>(2));
    EXPECT_EQ(Access::get<int>(object.propertyValue("extra")), 2);
}

TEST(TransientObjectEmbedding, AnEmbeddedObjectIsMadeWithItsHolderAndWrittenInPlace) {
    const std::string inner = uniqueName("Inner");
    activateClass(inner, {{"x", int32()}});
    const Class outer = activateClass(uniqueName("Outer"), {{"inner", embedded(inner)}, {"y", int32()}});
    Object holder = vela::data::createTransientObject(outer);

    Object part = Access::get<Object>(holder["inner"]);
    ASSERT_TRUE(part);
    EXPECT_STREQ(part.getClass(true).name(), inner.c_str());
    // Reading the attribute twice gives the same adaptor, so the holder hands out its one embedded
    // object and not a copy. That is why the 12 written through "part" is found again through a
    // fresh read.
    EXPECT_EQ(Access::get<Object>(holder["inner"]).adaptor(), part.adaptor());
    write<int>(part["x"], 12);
    EXPECT_EQ(Access::get<int>(Access::get<Object>(holder["inner"])["x"]), 12);
}

TEST(TransientObjectEmbedding, AClassThatEmbedsItselfIsRefusedInsteadOfRecursingWithoutEnd) {
    const std::string loop = uniqueName("Loop");
    // Activating such a class succeeds; the refusal comes when an object of it is made, since that
    // is when the embedded objects are built one inside the other.
    const Class direct = activateClass(loop, {{"self", embedded(loop)}});
    EXPECT_EQ(raised([&] { vela::data::createTransientObject(direct); }),
              "36: An object of class \"" + loop + "\" cannot embed an object of itself: class.");

    // Through another class.
    const std::string first = uniqueName("First");
    const std::string second = uniqueName("Second");
    // This class embeds one that does not exist yet, which is allowed because the name is resolved
    // when an object is made. Creating it goes from the first class to the second and back to the
    // first, and the message names the first because that is the class met again.
    const Class a = activateClass(first, {{"b", embedded(second)}});
    activateClass(second, {{"a", embedded(first)}});
    EXPECT_EQ(raised([&] { vela::data::createTransientObject(a); }),
              "36: An object of class \"" + first + "\" cannot embed an object of itself: class.");

    // The refusal leaves nothing behind on this thread: the next object is
    // made as usual.
    const Class fine = activateClass(uniqueName("Fine"), {{"n", int32()}});
    // raised() gives "no error" when the call throws nothing, so this line checks success. It has
    // to follow the two refusals, as it looks for state they may have left on this thread.
    EXPECT_EQ(raised([&] { vela::data::createTransientObject(fine); }), "no error");
}

}  // namespace
