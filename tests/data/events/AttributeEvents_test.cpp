// Change events of attributes of objects whose store is not transient (the
// stand-in persistent store): one pre-change and one post-change event per
// write, with the value and the object; none for a refused write; the
// one-argument forms for references; none in the transient store.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "data/events/EventTestSupport.h"
#include "data_store/ObjectTestSupport.h"
#include "vela/data/Date.h"
#include "vela/data/accessors/Object.h"
#include "vela/data/accessors/Reference.h"
#include "vela/data/events/ObjectEvents.h"
#include "vela/data_adaptor/Reference.h"
#include "vela/data_store/Factory.h"
#include "vela/schema_provider/Attribute.h"

using namespace object_test;
using event_test::Recorder;
using vela::data::Attribute;
using vela::data::Class;
using vela::data::Object;
using vela::data::Reference;
using vela::data::Variable;

namespace {

class AttributeEvents : public ::testing::Test {
protected:
    const std::string name = uniqueName("Watched");
    const Class watched = activateClass(name, {{"age", int32()}, {"small", int16()}, {"friend", referenceTo(name)}});
    const Attribute age = watched.lookupAttribute("age");
    const Attribute small = watched.lookupAttribute("small");
    const Attribute friendOf = watched.lookupAttribute("friend");
    Object object = vela::data::createPersistentObject(watched);
    Recorder listener;

    void SetUp() override {
        for (const Attribute* attribute : {&age, &small, &friendOf}) {
            vela::data::registerForObjectPreChangeEvents(&listener, *attribute);
            vela::data::registerForObjectPostChangeEvents(&listener, *attribute);
        }
    }
};

TEST_F(AttributeEvents, AWriteRaisesOnePreChangeAndOnePostChangeEventInThatOrder) {
    write(object["age"], 41);
    // The value is the attribute's Variable: the old value before, the new
    // one after.
    EXPECT_EQ(listener.events(), (std::vector<std::string>{"changing 0", "changed 41"}));
    for (const auto& h : listener.heard()) {
        EXPECT_EQ(h.object, object.adaptor());
        EXPECT_EQ(h.attribute, age.adaptor());
        EXPECT_EQ(h.value, nullptr);
    }
    EXPECT_EQ(Access::get<int>(object["age"]), 41);

    // Assignment and setToDefault write through the same path.
    listener.forget();
    Variable target = object["small"];
    target = freeValue<int>(12);
    target.setToDefault();
    EXPECT_EQ(listener.events(), (std::vector<std::string>{"changing 0", "changed 12", "changing 12", "changed 0"}));
}

TEST_F(AttributeEvents, WritesIntoATransientObjectRaiseNone) {
    Object transient = vela::data::createTransientObject(watched);
    write(transient["age"], 5);
    Access::get<Reference>(transient["friend"]).set(transient, true);
    EXPECT_EQ(Access::get<int>(transient["age"]), 5);
    EXPECT_EQ(listener.count(), 0u);
}

TEST_F(AttributeEvents, TwoListenersOfOneAttributeAreCalledInTheOrderTheyRegistered) {
    Recorder second;
    vela::data::registerForObjectPreChangeEvents(&second, age);
    std::vector<std::string> order;
    listener.forget();
    struct Marker : Recorder {
        Marker(std::vector<std::string>& order, const char* name) : order(order), name(name) {}
        void onAttributeValueChanging(vela::data_adaptor::Object*, vela::data_adaptor::Attribute*,
                                      Variable&) override {
            order.push_back(name);
        }
        std::vector<std::string>& order;
        const char* name;
    } first(order, "first"), then(order, "then");
    vela::data::registerForObjectPreChangeEvents(&first, age);
    vela::data::registerForObjectPreChangeEvents(&then, age);
    vela::data::registerForObjectPreChangeEvents(&first, age);  // once is enough
    write(object["age"], 1);
    EXPECT_EQ(order, (std::vector<std::string>{"first", "then"}));
    EXPECT_EQ(second.events(), (std::vector<std::string>{"changing 0"}));
    // Another attribute is nobody's business but its own listeners'.
    write(object["small"], 2);
    EXPECT_EQ(order.size(), 2u);
}

// A refused write must not leave listeners with a "changing" event and no
// "changed" one: it raises none and changes nothing.
TEST_F(AttributeEvents, ARefusedWriteRaisesNoEventAndChangesNothing) {
    write(object["small"], 7);
    write(object["age"], 9);
    listener.forget();
    const struct {
        const char* name;
        std::function<void()> write;
        const char* expected;
    } cases[] = {
        {"out of range", [&] { write(object["small"], 70000); }, "Value 70000 of value is out of the range"},
        {"wrong type", [&] { write(object["age"], vela::data::Date(2024, 1, 1)); },
         "27: Provided value is a Int32, but must be a Date."},
        {"wrong type by assignment", [&] { object["age"] = freeValue<vela::data::Date>(vela::data::Date(2024, 1, 1)); },
         "27: Provided value is a Date, but must be a Int32."},
    };
    for (const auto& c : cases) {
        const std::string report = raised(c.write);
        EXPECT_NE(report.find(c.expected), std::string::npos) << c.name << ": " << report;
        EXPECT_EQ(listener.count(), 0u) << c.name;
    }
    EXPECT_EQ(Access::get<int>(object["small"]), 7);
    EXPECT_EQ(Access::get<int>(object["age"]), 9);

    // A Variable bound before the object was deleted refuses the write.
    Variable bound = object["age"];
    Object other = object;
    other.deleteObject();
    EXPECT_EQ(raised([&] { Access::set<int>(bound, 3); }), "32: Object has been deleted.");
    EXPECT_EQ(listener.count(), 0u);
}

TEST_F(AttributeEvents, ReferenceChangesRaiseTheOneArgumentFormsWithTheReference) {
    const Object target = vela::data::createPersistentObject(watched);
    Reference reference = Access::get<Reference>(object["friend"]);
    reference.set(target, true);
    reference.clear();
    object["friend"].setToDefault();
    EXPECT_EQ(listener.events(),
              (std::vector<std::string>{"changing", "changed", "changing", "changed", "changing", "changed"}));
    for (const auto& h : listener.heard()) {
        EXPECT_EQ(h.object, object.adaptor());
        EXPECT_EQ(h.attribute, friendOf.adaptor());
        EXPECT_EQ(h.value, reference.adaptor());
    }

    // A refused set (an object of another class) raises none.
    listener.forget();
    const Class stranger = activateClass(uniqueName("Stranger"), {{"x", int32()}});
    const Object strangerObject = vela::data::createPersistentObject(stranger);
    EXPECT_EQ(raised([&] { reference.set(strangerObject, true); }).substr(0, 3), "55:");
    EXPECT_EQ(listener.count(), 0u);
}

// A change the reference's store refuses only once it has begun leaves the
// reference as it was, and the listeners hear both events.
TEST_F(AttributeEvents, AReferenceChangeRefusedByItsStoreRaisesBothEventsAndChangesNothing) {
    const Object target = vela::data::createPersistentObject(watched);
    Reference reference = Access::get<Reference>(object["friend"]);
    reference.set(target, true);
    listener.forget();
    const Object transient = vela::data::createTransientObject(watched);
    EXPECT_EQ(raised([&] { reference.set(transient, false); }),
              "36: setValue: the persistent store does not hold the object.");
    EXPECT_EQ(raised([&] { reference.adaptor()->set(1, freeValue(vela::data::Date(2024, 1, 1))); }).substr(0, 3),
              "27:");
    EXPECT_EQ(listener.events(), (std::vector<std::string>{"changing", "changed", "changing", "changed"}));
    EXPECT_EQ(reference.referencedObject().adaptor(), target.adaptor());
}

// A copied reference records the store that issued its identifier (and its
// target's life) before "changed": a listener resolving it then finds the
// new target.
TEST_F(AttributeEvents, ACopiedReferenceResolvesToItsNewTargetDuringItsChangedEvent) {
    const Object transientTarget = vela::data::createTransientObject(watched);
    const Reference transientReference = vela::data::createReference(transientTarget, false);
    Reference reference = Access::get<Reference>(object["friend"]);
    std::vector<vela::data_adaptor::Object*> resolved;
    listener.duringChanged = [&](vela::data_adaptor::Adaptor* value) {
        Reference seen(dynamic_cast<vela::data_adaptor::Reference*>(value));
        resolved.push_back(seen.isValid() ? seen.referencedObject().adaptor() : nullptr);
    };
    reference.setEqualTo(transientReference);
    EXPECT_EQ(resolved, (std::vector<vela::data_adaptor::Object*>{transientTarget.adaptor()}));
    EXPECT_EQ(listener.events(), (std::vector<std::string>{"changing", "changed"}));
}

}  // namespace
