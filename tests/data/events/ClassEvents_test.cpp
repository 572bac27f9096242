// Creation and deletion events: who hears them (the listeners of the
// object's class and of its superclasses, each once), in which stores, in
// which order, and the registration errors.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/events/EventTestSupport.h"
#include "data_store/ObjectTestSupport.h"
#include "vela/data/accessors/Object.h"
#include "vela/data/events/ObjectEventBroadcaster.h"
#include "vela/data/events/ObjectEvents.h"
#include "vela/data_store/Factory.h"
#include "vela/schema_provider/Attribute.h"

using namespace object_test;
using event_test::Recorder;
using vela::data::Attribute;
using vela::data::Class;
using vela::data::Object;

namespace {

// A class A, its subclass B and an unrelated class C, each with an integer.
class ClassEvents : public ::testing::Test {
protected:
    // Members are initialised in the order they are declared, and that order matters: the name
    // must exist before class A is activated with it, and A must be active before B names it as
    // its superclass. GoogleTest builds a new fixture for each test, so each test gets its own
    // three classes.
    const std::string a = uniqueName("A");
    const Class classA = activateClass(a, {{"n", int32()}});
    const Class classB = activateClass(uniqueName("B"), {{"m", int32()}}, a.c_str());
    const Class classC = activateClass(uniqueName("C"), {{"k", int32()}});

    // Gives the objects' adaptors in the order their events were heard. Tests compare them by
    // address with adaptor() of the handles they made, which shows both who raised an event and in
    // which order.
    static std::vector<vela::data_adaptor::Object*> objectsOf(const Recorder& recorder) {
        std::vector<vela::data_adaptor::Object*> objects;
        for (const auto& h : recorder.heard()) objects.push_back(h.object);
        return objects;
    }
};

TEST_F(ClassEvents, AListenerForAClassHearsTheCreationOfItsObjectsAndOfItsSubclassesObjects) {
    Recorder listener;
    vela::data::registerForObjectCreateEvents(&listener, classA);
    const Object ofA = vela::data::createPersistentObject(classA);
    const Object ofB = vela::data::createPersistentObject(classB);
    const Object ofC = vela::data::createPersistentObject(classC);
    // The list holds two entries for three creations: the object of C is left out because C does
    // not descend from A.
    EXPECT_EQ(objectsOf(listener), (std::vector<vela::data_adaptor::Object*>{ofA.adaptor(), ofB.adaptor()}));
    EXPECT_EQ(listener.events(), (std::vector<std::string>{"created", "created"}));

    // Only the functions that make persistent objects raise the event.
    const Object transient = vela::data::createTransientObject(classB);
    // The transient object belongs to B, whose persistent objects are heard, so only the store
    // explains why the count stays at 2.
    EXPECT_EQ(listener.count(), 2u);
}

TEST_F(ClassEvents, ASubclassSeenBeforeTheListenerRegisteredIsReachedAfterwards) {
    // Someone listens elsewhere, so B's objects are looked up and B is
    // recorded as a class without listeners.
    Recorder elsewhere;
    vela::data::registerForObjectCreateEvents(&elsewhere, classC);
    vela::data::createPersistentObject(classB);
    EXPECT_EQ(elsewhere.count(), 0u);

    Recorder listener;
    vela::data::registerForObjectCreateEvents(&listener, classA);
    // Registering for A must discard what was recorded about B. If the earlier result were kept,
    // this creation would reach nobody.
    const Object ofB = vela::data::createPersistentObject(classB);
    EXPECT_EQ(objectsOf(listener), (std::vector<vela::data_adaptor::Object*>{ofB.adaptor()}));
}

// A class whose listeners were already worked out (B, with a listener of its
// own) still reaches a listener that registers for its superclass later.
TEST_F(ClassEvents, ARegistrationForASuperclassReachesASubclassWhoseListenersWereWorkedOut) {
    Recorder ofBOnly("B"), ofA("A");
    vela::data::registerForObjectCreateEvents(&ofBOnly, classB);
    // This creation makes the broadcaster work out the listeners of B while only B's own listener
    // exists. The count of 1 shows that the event was delivered, so the result was really computed
    // before A gains its listener.
    vela::data::createPersistentObject(classB);
    EXPECT_EQ(ofBOnly.count(), 1u);

    vela::data::registerForObjectCreateEvents(&ofA, classA);
    vela::data::createPersistentObject(classB);
    // The new listener must be added to the old one and not replace it: B's listener has now heard
    // both creations, A's only the second.
    EXPECT_EQ(ofBOnly.count(), 2u);
    EXPECT_EQ(ofA.count(), 1u);
}

TEST_F(ClassEvents, AListenerReachedThroughSeveralEntriesIsCalledOncePerEvent) {
    Recorder listener;
    vela::data::registerForObjectCreateEvents(&listener, classA);
    vela::data::registerForObjectCreateEvents(&listener, classB);
    // The same listener is now entered for A twice and for B once. An object of B reaches it
    // through its own class and through its superclass, yet the count rises by only one. The
    // object of A that follows brings it to 2.
    vela::data::registerForObjectCreateEvents(&listener, classA);
    vela::data::createPersistentObject(classB);
    EXPECT_EQ(listener.count(), 1u);
    vela::data::createPersistentObject(classA);
    EXPECT_EQ(listener.count(), 2u);
}

TEST_F(ClassEvents, ListenersAreCalledInTheOrderTheyRegistered) {
    std::vector<std::string> order;
    // Overrides the recording of Recorder, so a call only appends the name to the vector shared by
    // all three listeners. Separate recordings could not show the order between listeners. In the
    // initialiser, order(order) binds the member to the parameter of the same name.
    struct Named : Recorder {
        Named(std::vector<std::string>& order, std::string name) : order(order), name(std::move(name)) {}
        void onObjectCreated(vela::data_adaptor::Object*) override { order.push_back(name); }
        std::vector<std::string>& order;
        std::string name;
    };
    Named first(order, "first"), second(order, "second"), third(order, "third");
    vela::data::registerForObjectCreateEvents(&first, classB);
    vela::data::registerForObjectCreateEvents(&second, classB);
    vela::data::registerForObjectCreateEvents(&third, classB);
    vela::data::createPersistentObject(classB);
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second", "third"}));
}

TEST_F(ClassEvents, DeletionThroughTheHandleIsHeardInEveryStoreWhileTheObjectStillAnswers) {
    Recorder listener;
    vela::data::registerForObjectDeleteEvents(&listener, classA);
    std::vector<int> valuesDuringDeletion;
    struct Reading : Recorder {
        explicit Reading(std::vector<int>& values) : values(values) {}
        // Reads an attribute from inside the event, which only works if the listeners are called
        // before the store deletes the object. The attribute depends on the class: "n" for an
        // object of A and "m" otherwise, here for an object of B.
        void onObjectDelete(vela::data_adaptor::Object* object) override {
            vela::data::Variable value;
            object->attributeValue(object->classNumber() == classNumberOfA ? "n" : "m", value);
            values.push_back(Access::get<int>(value));
        }
        unsigned classNumberOfA = 0;
        std::vector<int>& values;
    } reading(valuesDuringDeletion);
    // The number must be set before the first deletion; with the initial 0, an object of A could
    // be taken for one of B and asked for "m".
    reading.classNumberOfA = classA.classNumber();
    vela::data::registerForObjectDeleteEvents(&reading, classA);

    Object transient = vela::data::createTransientObject(classB);
    Object persistent = vela::data::createPersistentObject(classA);
    write(transient["m"], 7);
    write(persistent["n"], 8);
    vela::data_adaptor::Object* const transientAdaptor = transient.adaptor();
    vela::data_adaptor::Object* const persistentAdaptor = persistent.adaptor();
    // deleteObject empties the handle it is called on, as the two checks below show. These second
    // handles stay attached to the objects, whose adaptors are still compared by address
    // afterwards.
    const Object keepTransient = transient, keepPersistent = persistent;
    transient.deleteObject();
    persistent.deleteObject();
    EXPECT_FALSE(transient);
    EXPECT_FALSE(persistent);
    EXPECT_EQ(objectsOf(listener), (std::vector<vela::data_adaptor::Object*>{transientAdaptor, persistentAdaptor}));
    EXPECT_EQ(listener.events(), (std::vector<std::string>{"deleted", "deleted"}));
    // The values follow the order of deletion: 7 from the transient object of B, then 8 from the
    // persistent object of A. Creation events need a persistent object, but deletion events come
    // from both stores.
    EXPECT_EQ(valuesDuringDeletion, (std::vector<int>{7, 8}));

    // An object of an unrelated class is nobody's business here.
    Object other = vela::data::createPersistentObject(classC);
    other.deleteObject();
    EXPECT_EQ(listener.count(), 2u);
}

// A second deletion fails in the store; no listener hears of a deletion
// that does not happen.
TEST_F(ClassEvents, DeletingADeletedObjectRaisesNoEventInEitherStore) {
    Recorder listener;
    vela::data::registerForObjectDeleteEvents(&listener, classA);
    const std::vector<std::pair<const char*, Object>> objects = {
        {"transient", vela::data::createTransientObject(classA)},
        {"persistent", vela::data::createPersistentObject(classA)},
    };
    // Both objects exist before the loop, and the listener is registered for deletions only, so
    // each round starts at zero after forget().
    for (const auto& [store, object] : objects) {
        listener.forget();
        // Two handles to one object are needed, since the first deletion empties its own handle
        // and a second attempt has to go through the other.
        Object first = object, second = object;
        first.deleteObject();
        EXPECT_EQ(listener.count(), 1u) << store;
        // The count is still 1 after this error, so the store's state is checked before the
        // listeners are called and not after.
        EXPECT_EQ(raised([&] { second.deleteObject(); }), "32: Object has been deleted.") << store;
        EXPECT_EQ(listener.count(), 1u) << store;
        EXPECT_TRUE(second) << store;  // the refused deletion leaves the handle as it was
    }
}

TEST_F(ClassEvents, BroadcastingSwitchedOffCallsNobodyUntilSwitchedOn) {
    Recorder listener;
    vela::data::registerForObjectCreateEvents(&listener, classA);
    vela::data::enableEventBroadcasting(false);
    EXPECT_FALSE(vela::data::ObjectEventBroadcaster::isBroadcastingEnabled());
    vela::data::createPersistentObject(classB);
    vela::data::createPersistentObject(classA);
    EXPECT_EQ(listener.count(), 0u);
    // The switch is not tied to a listener or a class, so it has to be on again when the test ends
    // or later tests could hear nothing. A failed EXPECT does not leave the test, so this line is
    // still reached after one.
    vela::data::enableEventBroadcasting(true);
    vela::data::createPersistentObject(classB);
    // The count is 1 and not 3: the two creations made while broadcasting was off are dropped, not
    // kept for later delivery.
    EXPECT_EQ(listener.count(), 1u);
}

TEST_F(ClassEvents, ADestroyedOrUnregisteredListenerHearsNothingMore) {
    Recorder stays;
    vela::data::registerForObjectCreateEvents(&stays, classA);
    {
        // This listener is never unregistered by hand; leaving the block destroys it. It is
        // registered for both creation and deletion, so both entries have to go, and the object
        // made and deleted after the block tries each of them.
        Recorder goes;
        vela::data::registerForObjectCreateEvents(&goes, classA);
        vela::data::registerForObjectDeleteEvents(&goes, classA);
        vela::data::createPersistentObject(classB);
        EXPECT_EQ(goes.count(), 1u);
    }
    // The registry must not call the destroyed listener (the sanitizers
    // would see it).
    Object made = vela::data::createPersistentObject(classB);
    made.deleteObject();
    // One creation inside the block and one after it make 2. The deletion does not count, because
    // this listener is registered for creations only.
    EXPECT_EQ(stays.count(), 2u);

    Recorder unregistered;
    vela::data::registerForObjectCreateEvents(&unregistered, classA);
    vela::data::unregisterObjectEventListener(&unregistered);
    vela::data::unregisterObjectEventListener(nullptr);  // nothing
    vela::data::createPersistentObject(classA);
    EXPECT_EQ(unregistered.count(), 0u);
    // The last creation raises this count to 3, so the event was broadcast and the unregistered
    // listener was left out on purpose.
    EXPECT_EQ(stays.count(), 3u);
}

// A listener may make and delete objects itself: their events are delivered
// on the same thread while it holds the registry, including the first event
// of a class not looked up yet.
TEST_F(ClassEvents, EventsRaisedFromInsideAListenerAreDelivered) {
    Recorder ofC;
    vela::data::registerForObjectCreateEvents(&ofC, classC);
    vela::data::registerForObjectDeleteEvents(&ofC, classC);
    // Answers each creation it hears by making and deleting an object of another class. That class
    // must not be one the listener itself hears: if it made objects of B, every creation would
    // call it again without end.
    struct Maker : Recorder {
        explicit Maker(const Class& made) : made(made) {}
        void onObjectCreated(vela::data_adaptor::Object*) override {
            Object inner = vela::data::createPersistentObject(made);
            inner.deleteObject();
        }
        Class made;
    } maker(classC);
    vela::data::registerForObjectCreateEvents(&maker, classB);
    vela::data::createPersistentObject(classB);
    vela::data::createPersistentObject(classB);
    // Each of the two outer creations yields a created and deleted pair for C. The first pair also
    // covers the first lookup of C from inside a running event, the second the case where C is
    // already known.
    EXPECT_EQ(ofC.events(), (std::vector<std::string>{"created", "deleted", "created", "deleted"}));
}

TEST_F(ClassEvents, RegistrationErrorsAreReportedBeforeAnythingChanges) {
    Recorder listener;
    // A valid attribute, so that in the null listener cases the listener is the only wrong
    // argument and the report can only be about it.
    const Attribute n = classA.lookupAttribute("n");
    // Defined but not activated: the handle is not empty, so it passes the null check and must be
    // refused for its state instead.
    const Class unactivated = defineClass(uniqueName("Unactivated"), {{"x", int32()}});
    struct Case {
        const char* name;
        std::function<void()> registration;
        const char* expected;
    };
    // The free functions report an empty class or attribute with codes of their own, 39 and 40,
    // while the broadcaster called directly gives the general report 29 for an empty component.
    // Both layers are listed, so a check moved from one to the other would show here.
    const std::vector<Case> cases = {
        {"create, null listener", [&] { vela::data::registerForObjectCreateEvents(nullptr, classA); },
         "41: Null listener."},
        {"delete, null listener", [&] { vela::data::registerForObjectDeleteEvents(nullptr, classA); },
         "41: Null listener."},
        {"pre-change, null listener", [&] { vela::data::registerForObjectPreChangeEvents(nullptr, n); },
         "41: Null listener."},
        {"post-change, null listener", [&] { vela::data::registerForObjectPostChangeEvents(nullptr, n); },
         "41: Null listener."},
        {"create, empty class", [&] { vela::data::registerForObjectCreateEvents(&listener, Class()); },
         "39: Null class."},
        {"delete, empty class", [&] { vela::data::registerForObjectDeleteEvents(&listener, Class()); },
         "39: Null class."},
        {"pre-change, empty attribute",
         [&] { vela::data::registerForObjectPreChangeEvents(&listener, Attribute()); }, "40: Null attribute."},
        {"post-change, empty attribute",
         [&] { vela::data::registerForObjectPostChangeEvents(&listener, Attribute()); }, "40: Null attribute."},
        {"broadcaster, empty class",
         [&] { vela::data::ObjectEventBroadcaster::registerForObjectCreateEvents(&listener, Class()); },
         "29: NULL Class component."},
        {"broadcaster, empty attribute",
         [&] { vela::data::ObjectEventBroadcaster::registerForObjectPreChangeEvents(&listener, Attribute()); },
         "29: NULL Attribute component."},
        {"create, class not activated",
         [&] { vela::data::registerForObjectCreateEvents(&listener, unactivated); },
         "36: registerForObjectEvents: the class is not activated."},
    };
    for (const Case& c : cases) EXPECT_EQ(raised(c.registration), c.expected) << c.name;

    // Nothing was registered by the refused calls.
    vela::data::createPersistentObject(classA);
    // The same listener was passed to the refused calls that had one, so an entry left behind by a
    // late check could make it hear this creation.
    EXPECT_EQ(listener.count(), 0u);
}

}  // namespace
