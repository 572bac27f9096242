/*
 * Exercises the in-memory schema provider and its classes: how they are numbered, filed by name
 * and number, renamed, deleted and copied. The usual path is to build an Unactivated class, hand
 * it to activateClass(), and then check through both lookups that the same adaptor comes back.
 * Tests that go through transient() share one process-wide provider whose classes and counter
 * outlive each test, so they take names from uniqueName() and compare numbers relative to one
 * another. Where exact numbers matter, a test starts a fresh process or builds a NumberedProvider
 * of its own.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "SchemaTestSupport.h"
#include "vela/data/StandardSpecifications.h"
#include "vela/data/ValueAccess.h"
#include "vela/data/Variable.h"
#include "vela/data/accessors/Sequence.h"
#include "vela/data_adaptor/Attribute.h"
#include "vela/data_adaptor/Class.h"
#include "vela/data_adaptor/Property.h"
#include "vela/data_adaptor/Sequence.h"
#include "vela/data_store/DataStoreAdaptor.h"
#include "vela/platform/HostException.h"
#include "vela/schema_provider/Attribute.h"
#include "vela/schema_provider/LookupClass.h"
#include "vela/schema_provider/Property.h"
#include "vela/schema_provider/transient/TransientClass.h"
#include "vela/schema_provider/transient/TransientSchemaProvider.h"

using vela::data::Attribute;
using vela::data::Class;
using vela::data::ClassStatus;
using vela::data::Property;
using vela::data::Sequence;
using vela::data::Variable;
using vela::data::details::ValueAccess;
using vela::data::lookupClass;
using vela::schema_provider::SchemaProvider;
using namespace schema_test;

namespace {

// Hands out the shared provider itself, not a copy, so whatever one test activates, renames or
// deletes here is still in effect for the tests that run after it.
SchemaProvider& transient() { return *SchemaProvider::transientProvider(); }

// The names of the classes that classes() lists.
std::set<std::string> listedClasses() {
    std::set<std::string> names;
    // The sequence starts before its first element, so next() has to succeed before current() is
    // read. The names collected are those the classes carry themselves, which after renameClass()
    // can differ from the names they are filed under.
    Sequence classes(transient().classes());
    while (classes.next()) names.insert(ValueAccess::get<Class>(classes.current()).name());
    return names;
}

TEST(TransientSchemaProvider, DescribesItself) {
    EXPECT_STREQ(transient().name(), "Transient");
    EXPECT_EQ(transient().schemaNumber(), 15u);
    EXPECT_EQ(transient().dataStore(), vela::data_store::DataStoreAdaptor::transientDataStore());
    EXPECT_TRUE(transient().isTransient());
}

// Classes take the counter's value and then advance it, while a property advances it first and
// takes the result. The exact differences hold only because nothing else draws a number from the
// shared provider between these calls.
TEST(TransientSchemaProvider, ClassesAndPropertiesShareOneCounter) {
    Class first = activateTransient(uniqueName("counter.First"));
    Class second = activateTransient(uniqueName("counter.Second"));
    const unsigned base = first.classNumber();
    // The top four bits of a class number hold the schema number: 0xF0000000 >> 28 is 15, the
    // value schemaNumber() returns.
    EXPECT_EQ(base >> 28, 15u);
    EXPECT_EQ(second.classNumber(), base + 1);
    // After two classes the counter stands at base + 2. The property advances it to base + 3 and
    // leaves it there, so the third class below takes base + 3 as well. A class and a property may
    // therefore carry the same number, and a number alone does not tell which of the two is meant.
    Property property(transient().findOrAddProperty(uniqueName("counter.property").c_str(), int32().get()));
    EXPECT_EQ(property.id(), base + 3);  // base + 2 is never used
    Class third = activateTransient(uniqueName("counter.Third"));
    EXPECT_EQ(third.classNumber(), base + 3);
}

// Absolute numbers can be foretold only while the counter is untouched, hence the new process. The
// checks use require() because a failed EXPECT in the child would not change its exit code of 0
// and the parent would pass. Fixed names do no harm, as the classes vanish with the process.
TEST(TransientSchemaProvider, FirstNumbersOfAFreshProcess) {
    EXPECT_IN_FRESH_PROCESS({
        Class first = activateTransient("fresh.First");
        Class second = activateTransient("fresh.Second");
        require(first.classNumber() == 0xF0000000u, "first class number");
        require(second.classNumber() == 0xF0000001u, "second class number");
        Property property(SchemaProvider::transientProvider()->findOrAddProperty("fresh.p", int32().get()));
        require(property.id() == 0xF0000003u, "property id");
        require(activateTransient("fresh.Third").classNumber() == 0xF0000003u, "third class number");
    });
}

// Activation also writes the new class number into the attributes as their declaring class.
// Attribute ids count from 1 while positions count from 0, so attribute(1) is the one with id 2.
TEST(TransientSchemaProvider, ActivationNumbersTheClassAndItsAttributes) {
    const std::string name = uniqueName("activation.Point");
    Class point = defineClass(name, {"x", "y"});
    transient().activateClass(point);
    EXPECT_EQ(point.status(), ClassStatus::Activated);
    EXPECT_NE(point.classNumber(), 0u);
    EXPECT_EQ(point.shapeNumber(), point.classNumber());
    EXPECT_EQ(point.provider(), &transient());
    EXPECT_EQ(point.attribute(1).declaringClassId(), point.classNumber());
    EXPECT_EQ(point.lookupAttribute(2u, point.classNumber()).adaptor(), point.attribute(1).adaptor());
    // A declaring class number of 0 matches as well as the real one, whereas a different nonzero
    // number, as on the next line, yields an empty attribute.
    EXPECT_EQ(point.lookupAttribute(2u, 0u).adaptor(), point.attribute(1).adaptor());
    EXPECT_FALSE(point.lookupAttribute(2u, point.classNumber() + 1));
    EXPECT_EQ(transient().lookupClass(point.classNumber()).adaptor(), point.adaptor());
    EXPECT_EQ(transient().lookupClass(name.c_str(), false).adaptor(), point.adaptor());
}

// Both refusals are reported as exceptions, unlike a taken name, which activateClass() passes over
// without one.
TEST(TransientSchemaProvider, ActivatingAnActivatedClassReports) {
    Class once = activateTransient(uniqueName("activation.Once"));
    expectReport([&] { transient().activateClass(once); }, 38, "Cannot represent an activated class.");
    expectReport([&] { transient().activateClass(Class()); }, 29, "NULL Class component.");
}

// No exception marks this outcome: activateClass() returns normally and the second class keeps
// number 0. A caller that must know whether its class was accepted has to look at the status or
// the number afterwards.
TEST(TransientSchemaProvider, ASecondClassOfATakenNameStaysUnactivated) {
    const std::string name = uniqueName("activation.Taken");
    Class first = activateTransient(name);
    Class second = defineClass(name);
    transient().activateClass(second);
    EXPECT_EQ(second.status(), ClassStatus::Unactivated);
    EXPECT_EQ(second.classNumber(), 0u);
    EXPECT_EQ(transient().lookupClass(name.c_str(), false).adaptor(), first.adaptor());
}

TEST(TransientSchemaProvider, AClassWithoutNameIsNumberedButNotFiled) {
    // ClassBuilder refuses an empty name; a TransientClass made directly may
    // have one.
    Class unnamed(new vela::schema_provider::transient::TransientClass(nullptr));
    // Classes of earlier tests are still listed, so the count is taken before the activation and
    // compared afterwards instead of being checked against a fixed size.
    const std::size_t listed = listedClasses().size();
    transient().activateClass(unnamed);
    EXPECT_EQ(unnamed.status(), ClassStatus::Activated);
    EXPECT_EQ(transient().lookupClass(unnamed.classNumber()).adaptor(), unnamed.adaptor());
    EXPECT_EQ(listedClasses().size(), listed);
}

// The conversion applies to the name being looked up, not to the name being filed. Looking up
// scope::B searches for scope.B and finds it. The class activated as scope::C is filed with its
// colons, so a lookup of scope::C searches for scope.C and finds nothing, though classes() still
// lists the class.
TEST(TransientSchemaProvider, ReadsDoubleColonsAsDots) {
    const std::string scope = uniqueName("scope");
    Class dotted = activateTransient(scope + ".B");
    Class colons = activateTransient(scope + "::C");
    EXPECT_EQ(transient().lookupClass((scope + "::B").c_str(), false).adaptor(), dotted.adaptor());
    EXPECT_FALSE(transient().lookupClass((scope + "::C").c_str(), false));
    EXPECT_EQ(listedClasses().count(scope + "::C"), 1u);
    expectReport([&] { transient().lookupClass(static_cast<const char*>(nullptr), false); }, 36,
                 "Null argument: name.");
    expectReport([&] { transient().lookupClass("", false); }, 36, "Null argument: name.");
    // An unknown number gives an empty class and no report, just as an unknown name does when the
    // second argument is false.
    EXPECT_FALSE(transient().lookupClass(0x0000007u));
}

// Only the provider's name entry moves. The class object still answers name() with the old name,
// so name() is not a reliable key for looking up a class that has been renamed.
TEST(TransientSchemaProvider, RenamingAClassChangesOnlyWhereItIsFiled) {
    const std::string oldName = uniqueName("rename.A");
    const std::string newName = uniqueName("rename.B");
    Class renamed = activateTransient(oldName);
    transient().renameClass(oldName.c_str(), newName.c_str());
    EXPECT_EQ(transient().lookupClass(newName.c_str(), false).adaptor(), renamed.adaptor());
    EXPECT_FALSE(transient().lookupClass(oldName.c_str(), false));
    EXPECT_EQ(std::string(renamed.name()), oldName);
    EXPECT_EQ(transient().lookupClass(renamed.classNumber()).adaptor(), renamed.adaptor());
}

// A null and an empty name are reported alike, as a null argument. Both classes have to be
// activated first, because the last case needs an existing class to rename and a name that is
// already taken.
TEST(TransientSchemaProvider, RenameClassReportsBadNames) {
    const std::string taken = uniqueName("rename.Taken");
    const std::string other = uniqueName("rename.Other");
    activateTransient(taken);
    activateTransient(other);
    expectReport([&] { transient().renameClass(taken.c_str(), nullptr); }, 36, "Null argument: newName.");
    expectReport([&] { transient().renameClass("", taken.c_str()); }, 36, "Null argument: oldName.");
    expectReport([&] { transient().renameClass("rename.Missing", "rename.Anything"); }, 14,
                 "A class with name \"rename.Missing\" does not exist.");
    expectReport([&] { transient().renameClass(other.c_str(), taken.c_str()); }, 13,
                 "A class with name \"" + taken + "\" already exists.");
}

// Deletion removes the name entry and sets the status, but the number keeps leading to the same
// adaptor. Code that looks up by number must therefore be ready to receive a class whose status is
// Deleted. A second deletion fails because the name is already gone.
TEST(TransientSchemaProvider, ADeletedClassIsFoundByNumberOnly) {
    const std::string name = uniqueName("delete.A");
    Class doomed = activateTransient(name);
    transient().deleteClass(name.c_str());
    EXPECT_EQ(doomed.status(), ClassStatus::Deleted);
    EXPECT_FALSE(transient().lookupClass(name.c_str(), false));
    EXPECT_EQ(transient().lookupClass(doomed.classNumber()).adaptor(), doomed.adaptor());
    EXPECT_EQ(listedClasses().count(name), 0u);
    expectReport([&] { transient().deleteClass(name.c_str()); }, 14,
                 "A class with name \"" + name + "\" does not exist.");
    expectReport([&] { transient().deleteClass(nullptr); }, 36, "Null argument: name.");
}

// Renaming changes the key under which the class finds the attribute, not the attribute object,
// which stays at position 0.
TEST(TransientSchemaProvider, RenamesAndDeletesAttributes) {
    const std::string name = uniqueName("attributes.Abc");
    Class abc = activateTransient(name, {"a", "b", "c"});
    transient().renameAttribute(name.c_str(), "a", "alpha");
    EXPECT_FALSE(abc.lookupAttribute("a"));
    Attribute alpha = abc.lookupAttribute("alpha");
    EXPECT_STREQ(alpha.name(), "a");  // the attribute keeps its own name
    EXPECT_EQ(alpha.adaptor(), abc.attribute(0).adaptor());

    // Deleting closes the gap in positions but does not renumber: "c" moves from position 2 to
    // position 1 and keeps id 3. From then on an id can no longer be worked out as position + 1.
    transient().deleteAttribute(name.c_str(), "b");
    ASSERT_EQ(abc.numberOfAttributes(), 2u);
    EXPECT_STREQ(abc.attribute(1).name(), "c");
    EXPECT_EQ(abc.attribute(1).id(), 3u);
    EXPECT_FALSE(abc.lookupAttribute("b"));
    EXPECT_FALSE(abc.attribute(2));
}

// Several bad arguments in one call show which is checked first. Three nulls report className, and
// an empty oldName together with a null newName reports oldName. Since every case must fail
// without changing anything, one class with "a" and "b" serves the whole table.
TEST(TransientSchemaProvider, AttributeChangesReportBadArgumentsInOrder) {
    const std::string name = uniqueName("attributes.Checked");
    activateTransient(name, {"a", "b"});
    struct Case {
        std::function<void()> action;
        int number;
        std::string text;
    };
    // The actions capture `name` by reference and run only in the loop below, so the string has to
    // outlive the table.
    const Case cases[] = {
        {[&] { transient().renameAttribute(nullptr, nullptr, nullptr); }, 36, "Null argument: className."},
        {[&] { transient().renameAttribute(name.c_str(), "", nullptr); }, 36, "Null argument: oldName."},
        {[&] { transient().renameAttribute(name.c_str(), "a", ""); }, 36, "Null argument: newName."},
        {[&] { transient().renameAttribute("attributes.Missing", "a", "z"); }, 14,
         "A class with name \"attributes.Missing\" does not exist."},
        {[&] { transient().renameAttribute(name.c_str(), "z", "y"); }, 16, "An attribute with name \"z\" does not exist."},
        {[&] { transient().renameAttribute(name.c_str(), "a", "b"); }, 15, "An attribute with name \"b\" already exists."},
        {[&] { transient().deleteAttribute("", "a"); }, 36, "Null argument: className."},
        {[&] { transient().deleteAttribute(name.c_str(), nullptr); }, 36, "Null argument: attribute."},
        {[&] { transient().deleteAttribute("attributes.Missing", "a"); }, 14,
         "A class with name \"attributes.Missing\" does not exist."},
        {[&] { transient().deleteAttribute(name.c_str(), "z"); }, 16, "An attribute with name \"z\" does not exist."},
    };
    for (const Case& c : cases) expectReport(c.action, c.number, c.text);
}

// A name does not identify a property by itself: asking for the same name with an incompatible
// type adds a second property beside the first.
TEST(TransientSchemaProvider, FindsOrAddsPropertiesByCompatibleType) {
    const std::string name = uniqueName("property.size");
    Specification number = int32();
    vela::data_adaptor::Property* first = transient().findOrAddProperty(name.c_str(), number.get());
    // The temporary specification lives until the end of the full expression, so the raw pointer
    // from get() is valid for the duration of the call.
    EXPECT_EQ(transient().findOrAddProperty(name.c_str(), int32().get()), first);
    // Held in a variable so that the pointer can be compared below: the new property has to return
    // this very specification object.
    Specification text = utf8();
    vela::data_adaptor::Property* second = transient().findOrAddProperty(name.c_str(), text.get());
    EXPECT_NE(second, first);
    EXPECT_STREQ(second->name(), name.c_str());
    EXPECT_EQ(second->propertySpecification(), text.get());
    // The oldest compatible property of the name is the answer.
    EXPECT_EQ(transient().findOrAddProperty(name.c_str(), text.get()), second);

    // properties() covers the whole provider, including what other tests added, so the list is
    // filtered by name. Comparing vectors checks the order too: the older property comes first.
    std::vector<vela::data_adaptor::Property*> listed;
    Sequence properties(transient().properties());
    while (properties.next()) {
        Property property = ValueAccess::get<Property>(properties.current());
        if (name == property.name()) listed.push_back(property.adaptor());
    }
    EXPECT_EQ(listed, (std::vector<vela::data_adaptor::Property*>{first, second}));
    // Calling next() again at the end keeps returning false, and current() then gives a null value
    // instead of the last element.
    EXPECT_FALSE(properties.next());
    EXPECT_TRUE(properties.current().isNull());

    expectReport([&] { transient().findOrAddProperty(nullptr, text.get()); }, 36, "Null argument: name.");
    expectReport([&] { transient().findOrAddProperty("property.x", nullptr); }, 36,
                 "Null argument: specification.");
}

// Each element is a bound value whose specification is the one for the base Class type. The flag
// only asks that the new class turns up somewhere, since the shared provider lists others as well.
TEST(TransientSchemaProvider, ClassSequenceYieldsBoundClassValues) {
    const std::string name = uniqueName("sequence.Listed");
    Class listed = activateTransient(name);
    Sequence classes(transient().classes());
    bool found = false;
    while (classes.next()) {
        Variable element = classes.current();
        EXPECT_TRUE(element.isDataBound());
        EXPECT_EQ(element.specification(), vela::data::SpecificationForBase<Class>::get());
        if (ValueAccess::get<Class>(element).adaptor() == listed.adaptor()) found = true;
    }
    EXPECT_TRUE(found);
    EXPECT_FALSE(classes.next());  // stays at the end
    // reset() moves back to before the first element. The next() after it must succeed, because at
    // least the class activated above is listed.
    classes.reset();
    EXPECT_TRUE(classes.next());
}

// These calls raise kaSimpleException, so it is caught by its own type here; expectReport()
// handles vela::error::Exception and also wants an error number.
TEST(TransientSchemaProvider, OperationsItDoesNotOfferRaiseNotImplemented) {
    vela::schema_provider::SchemaData schema;
    for (const auto& action : std::vector<std::function<void()>>{[&] { transient().importSchema(schema); },
                                                                 [&] { transient().exportSchema(); },
                                                                 [&] { transient().upgradeSchema(schema); }}) {
        try {
            action();
            ADD_FAILURE() << "nothing was raised";
        } catch (const kaSimpleException& e) {
            EXPECT_STREQ(e.what(), "Not Implemented");
        }
    }
    // Unlike the three operations above, these two must return quietly; an exception escaping from
    // either fails the test.
    transient().commitSchema();
    transient().refresh(true);
}

// The superclass is held as a name and resolved when asked for, so a derived class may be
// activated before its base. Until then its superclass number is 0, and once the base is activated
// the number appears without any further call on the derived class.
TEST(TransientClass, FindsItsSuperclassByNameWhenItIsActivated) {
    const std::string base = uniqueName("kind.Base");
    Class derived = activateTransient(uniqueName("kind.Derived"), {}, base.c_str());
    EXPECT_EQ(derived.superclassNumber(), 0u);  // not there yet
    Class baseClass = activateTransient(base);
    EXPECT_EQ(derived.superclassNumber(), baseClass.classNumber());
    EXPECT_TRUE(derived.isKindOf(baseClass));
    EXPECT_FALSE(baseClass.isKindOf(derived));
    EXPECT_TRUE(derived.isKindOf(derived));
}

// The walk goes from bottom to middle to top by superclass name, but the match is decided by
// adaptor, which is why the class given has to be the activated one.
TEST(TransientClass, IsKindOfFollowsTheChainOfNames) {
    const std::string top = uniqueName("kind.Top");
    const std::string middle = uniqueName("kind.Middle");
    Class topClass = activateTransient(top);
    Class middleClass = activateTransient(middle, {}, top.c_str());
    Class bottom = activateTransient(uniqueName("kind.Bottom"), {}, middle.c_str());
    Class unrelated = activateTransient(uniqueName("kind.Unrelated"));
    EXPECT_TRUE(bottom.isKindOf(topClass));
    EXPECT_TRUE(bottom.isKindOf(middleClass));
    EXPECT_FALSE(bottom.isKindOf(unrelated));
    // Only the same adaptor is of its own kind: an unactivated namesake is not.
    EXPECT_FALSE(bottom.isKindOf(defineClass(top)));
}

// A names B as its superclass and B names A, which is possible because the names are not resolved
// at activation. Asking A about a class outside the circle never meets a match, so the walk itself
// has to notice the circle and answer false. There is no time limit here: an endless walk would
// hang the test program.
TEST(TransientClass, IsKindOfEndsOnACircleOfSuperclasses) {
    const std::string a = uniqueName("circle.A");
    const std::string b = uniqueName("circle.B");
    Class classA = activateTransient(a, {}, b.c_str());
    Class classB = activateTransient(b, {}, a.c_str());
    Class itself = activateTransient(uniqueName("circle.Self"));
    Class selfish = activateTransient(uniqueName("circle.Selfish"));
    EXPECT_FALSE(classA.isKindOf(itself));
    EXPECT_TRUE(classA.isKindOf(classB));
    EXPECT_TRUE(classB.isKindOf(classA));

    const std::string loop = uniqueName("circle.Loop");
    // The shortest circle, a class that names itself as superclass. `selfish` is an ordinary class
    // outside it, so the answer again has to be false.
    Class looping = activateTransient(loop, {}, loop.c_str());
    EXPECT_FALSE(looping.isKindOf(selfish));
}

// The copy replaces everything the target had: name, superclass name and attributes, so "z" is
// gone. The fixed name copy.Target cannot clash in the shared provider, because the target has
// taken over the unique name of the source before it is activated.
TEST(TransientClass, SetEqualToCopiesAnUnnumberedClassIntoAnUnactivatedOne) {
    Class source = defineClass(uniqueName("copy.Source"), {"a", "b"}, "copy.Base");
    Class target = defineClass("copy.Target", {"z"});
    target.setEqualTo(source);
    EXPECT_STREQ(target.name(), source.name());
    EXPECT_STREQ(target.superclassName(), "copy.Base");
    EXPECT_EQ(target.status(), ClassStatus::Unactivated);
    EXPECT_EQ(target.classNumber(), 0u);
    ASSERT_EQ(target.numberOfAttributes(), 2u);
    EXPECT_STREQ(target.attribute(1).name(), "b");
    EXPECT_EQ(target.attribute(1).id(), 2u);
    // The attributes have to be separate objects, because activation writes the declaring class
    // number into them; shared ones would tie the source's attributes to the target's number.
    EXPECT_NE(target.attribute(1).adaptor(), source.attribute(1).adaptor());
    EXPECT_FALSE(target.lookupAttribute("z"));
    // The copy is a class of its own: activated, it gets a number of its own.
    transient().activateClass(target);
    EXPECT_EQ(target.status(), ClassStatus::Activated);
    EXPECT_EQ(target.attribute(1).declaringClassId(), target.classNumber());
    EXPECT_EQ(source.status(), ClassStatus::Unactivated);
}

// What counts is whether a provider has numbered the class, not whether it is still in use: a
// deleted class keeps its number and is refused both as target and as source.
TEST(TransientClass, SetEqualToRefusesWhatWouldLeaveTheProviderWrong) {
    const std::string name = uniqueName("copy.Activated");
    Class activated = activateTransient(name, {"a"});
    const unsigned number = activated.classNumber();
    const std::string deletedName = uniqueName("copy.Deleted");
    Class deleted = activateTransient(deletedName);
    transient().deleteClass(deletedName.c_str());
    Class unnumbered = defineClass(uniqueName("copy.Unnumbered"), {"b"});
    Class target = defineClass("copy.Target", {"z"});

    const std::string numbered = "A class numbered by a provider cannot be copied into another class: other.";
    struct Case {
        std::function<void()> copy;
        int number;
        std::string text;
    };
    const Case cases[] = {
        // A class that a provider files by name and number is not overwritten,
        {[&] { activated.setEqualTo(unnumbered); }, 38, "Cannot represent an activated class."},
        {[&] { deleted.setEqualTo(unnumbered); }, 38, "Cannot represent an activated class."},
        // and a number is never given to a second class.
        {[&] { target.setEqualTo(activated); }, 36, numbered},
        {[&] { target.setEqualTo(deleted); }, 36, numbered},
        {[&] { target.setEqualTo(lookupClass(0xF7FFFF10u, true)); }, 23, "Cannot create object of a null class."},
    };
    // The class lookup of the last case sits inside its action, so it runs here under
    // expectReport() and a report from either the lookup or the copy would be caught.
    for (const Case& c : cases) expectReport(c.copy, c.number, c.text);

    // A refused copy must leave both sides as they were, including the provider's entries by name
    // and by number, so a half-finished overwrite would show up here.
    EXPECT_EQ(std::string(activated.name()), name);
    EXPECT_EQ(activated.classNumber(), number);
    EXPECT_STREQ(activated.attribute(0).name(), "a");
    EXPECT_EQ(transient().lookupClass(name.c_str(), false).adaptor(), activated.adaptor());
    EXPECT_EQ(transient().lookupClass(number).adaptor(), activated.adaptor());
    EXPECT_STREQ(target.name(), "copy.Target");
    EXPECT_EQ(target.classNumber(), 0u);
    EXPECT_TRUE(target.lookupAttribute("z"));

    // At adaptor level the argument's kind is checked only at run time, so an attribute can be
    // passed where a class is needed and is reported. Overwriting an attribute that belongs to a
    // class is refused even though the class is unactivated.
    Class withAttribute = defineClass("copy.WithAttribute", {"a"});
    expectReport([&] { target.adaptor()->setEqualTo(*withAttribute.attribute(0).adaptor()); }, 27,
                 "Provided value is a Attribute, but must be a Class.");
    expectReport([&] { withAttribute.attribute(0).setEqualTo(target.attribute(0)); }, 36,
                 "The attribute of a class cannot be overwritten: other.");
}

// An in-memory provider of schema `schemaNumber` whose counter starts at
// `firstNumber`.
class NumberedProvider : public vela::schema_provider::transient::TransientSchemaProvider {
public:
    // The top four bits of firstNumber have to agree with schemaNumber, as in 0x1FFFFFFF and 1.
    // The base constructor runs before schemaNumber_ is set, so it can use only the first number.
    NumberedProvider(unsigned firstNumber, unsigned schemaNumber)
        : TransientSchemaProvider(firstNumber), schemaNumber_(schemaNumber) {}
    // This text ends the report about used-up numbers, so the expected messages below depend on
    // it.
    const char* name() const override { return "numbers.Provider"; }
    unsigned schemaNumber() const override { return schemaNumber_; }

private:
    unsigned schemaNumber_;
};

// The counter starts at the last number of a schema, so a single class uses it up. Each case has
// its own provider, which lets the fixed names repeat without clashing.
TEST(TransientSchemaProvider, ReportsWhenTheNumbersOfItsSchemaAreUsedUp) {
    struct Case {
        unsigned lastNumber;
        unsigned schemaNumber;
        std::string text;
    };
    // For schema 1 the number after 0x1FFFFFFF is 0x20000000, whose top four bits already say 2.
    // For schema 15 the number after 0xFFFFFFFF wraps to 0 in 32 bits, so a plain "greater than
    // the last" comparison would miss it.
    const Case cases[] = {
        {0x1FFFFFFFu, 1, "The class numbers of schema 1 are used up: numbers.Provider"},
        {0xFFFFFFFFu, 15, "The class numbers of schema 15 are used up: numbers.Provider"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        NumberedProvider provider(c.lastNumber, c.schemaNumber);
        // A property would take the number after the last: refused.
        expectReport([&] { provider.findOrAddProperty("numbers.p", int32().get()); }, 3, c.text);
        // The refused property must not have advanced the counter: the class still gets the last
        // number.
        Class last = defineClass("numbers.Last");
        provider.activateClass(last);
        EXPECT_EQ(last.classNumber(), c.lastNumber);

        // Given an attribute so that the checks can show the refusal comes before anything is
        // written: status, class number, declaring class and name entry all stay untouched.
        Class beyond = defineClass("numbers.Beyond", {"a"});
        expectReport([&] { provider.activateClass(beyond); }, 3, c.text);
        EXPECT_EQ(beyond.status(), ClassStatus::Unactivated);
        EXPECT_EQ(beyond.classNumber(), 0u);
        EXPECT_EQ(beyond.attribute(0).declaringClassId(), 0u);
        EXPECT_FALSE(provider.lookupClass("numbers.Beyond", false));
        EXPECT_EQ(provider.lookupClass(c.lastNumber).adaptor(), last.adaptor());
        // Asked once more after the last number is gone, to show that the counter has not wrapped
        // or moved on into another schema's range.
        expectReport([&] { provider.findOrAddProperty("numbers.p", int32().get()); }, 3, c.text);
    }
}

}  // namespace
