// Changes inside the list, set, map and embedded-object attributes of a
// persistent object raise the one-argument change events of the attribute
// they belong to, naming the persistent object; changes that change nothing
// or are refused at once raise none.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/events/EventTestSupport.h"
#include "data_store/ObjectTestSupport.h"
#include "vela/data/Date.h"
#include "vela/data/accessors/List.h"
#include "vela/data/accessors/Map.h"
#include "vela/data/accessors/Object.h"
#include "vela/data/accessors/Set.h"
#include "vela/data/events/ObjectEvents.h"
#include "vela/data_adaptor/List.h"
#include "vela/data_adaptor/Map.h"
#include "vela/data_adaptor/Set.h"
#include "vela/data_store/CollectionFactory.h"
#include "vela/data_store/DataStoreAdaptor.h"
#include "vela/data_store/Factory.h"
#include "vela/schema_provider/Attribute.h"

using namespace object_test;
using event_test::Recorder;
using vela::data::Attribute;
using vela::data::Class;
using vela::data::List;
using vela::data::Map;
using vela::data::Object;
using vela::data::Set;
using vela::data::Variable;

namespace {

// Checks that changes made inside a persistent object's list, set, map and embedded object are
// reported as changes of the attribute that holds them. The fixture activates an inner class and
// an outer class embedding it, creates one persistent outer object and registers a recorder for
// the attributes of both classes. Each test on that object fetches a handle to a value, changes it
// and compares the recorded events, mostly through a helper that also empties the log for the next
// step. The last test covers a class that embeds itself, which is refused when an object is
// created.
Specification setOf(const Specification& element) {
    return vela::data::DataSpecificationBuilder<32768>().setElementSpecification(element).build(
        DataSpecificationLevel::Access);
}

Specification mapOf(const Specification& key, const Specification& value) {
    return vela::data::DataSpecificationBuilder<65536>()
        .setKeySpecification(key)
        .setElementSpecification(value)
        .build(DataSpecificationLevel::Access);
}

class ValueEvents : public ::testing::Test {
protected:
    // The members are initialised in the order of declaration, which matters here: the outer class
    // refers to the inner one by this name, and the object needs the outer class.
    const std::string innerName = uniqueName("Inner");
    const Class inner = activateClass(innerName, {{"x", int32()}});
    const Class outer = activateClass(uniqueName("Outer"), {{"tags", list(int32())},
                                                             {"seen", setOf(int32())},
                                                             {"scores", mapOf(int32(), int32())},
                                                             {"part", embedded(innerName)}});
    Object object = vela::data::createPersistentObject(outer);
    // Declared last, so it is destroyed and unregistered before the object and the classes go.
    Recorder listener;

    void SetUp() override {
        for (const char* name : {"tags", "seen", "scores", "part"}) {
            vela::data::registerForObjectPreChangeEvents(&listener, outer.lookupAttribute(name));
            vela::data::registerForObjectPostChangeEvents(&listener, outer.lookupAttribute(name));
        }
        // The embedded class's attribute has registrations of its own, so a write to it is heard
        // both here and through the embedding attribute.
        vela::data::registerForObjectPreChangeEvents(&listener, inner.lookupAttribute("x"));
        vela::data::registerForObjectPostChangeEvents(&listener, inner.lookupAttribute("x"));
    }

    // Every event heard names the persistent object and, for the
    // one-argument forms, `attribute` with `value`.
    void expectOneArgumentEvents(const char* attribute, const vela::data::Accessor& value, std::size_t pairs) {
        const std::vector<event_test::Heard> heard = listener.heard();
        // Each change gives two events, so 3 pairs mean 6 entries. A failed assertion leaves only
        // this helper, not the calling test, and then the log is not emptied.
        ASSERT_EQ(heard.size(), 2 * pairs) << attribute;
        for (std::size_t i = 0; i < heard.size(); ++i) {
            // Pairs must not interleave: even positions hold "changing", odd ones "changed".
            EXPECT_EQ(heard[i].event, i % 2 == 0 ? "changing" : "changed") << attribute << " " << i;
            EXPECT_EQ(heard[i].object, object.adaptor()) << attribute;
            EXPECT_EQ(heard[i].attribute, outer.lookupAttribute(attribute).adaptor()) << attribute;
            EXPECT_EQ(heard[i].value, value.adaptor()) << attribute;
        }
        // Empties the log, so the next call counts only the changes made since this one.
        listener.forget();
    }
};

TEST_F(ValueEvents, ListChangesRaiseTheListAttributesEvents) {
    List tags = Access::get<List>(object["tags"]);
    EXPECT_NE(tags.adaptor()->dataStoreAdaptor(), vela::data_store::DataStoreAdaptor::transientDataStore());
    tags.append(freeValue<int>(1));
    tags.insert(0, freeValue<int>(2));
    tags.remove(1ull);
    // Two elements went in and one came out, so the list is not empty and the clear further down
    // still counts as a change.
    expectOneArgumentEvents("tags", tags, 3);

    // Refused at once: a value of another type.
    EXPECT_EQ(raised([&] { tags.append(freeValue(vela::data::Date(2024, 1, 1))); }).substr(0, 3), "27:");
    tags.clear();
    // The log was not emptied after the refused append, so exactly one pair here also shows that
    // the append raised nothing.
    expectOneArgumentEvents("tags", tags, 1);
    tags.clear();  // already empty: no change
    expectOneArgumentEvents("tags", tags, 0);

    // Copying a list into the attribute is one change, through the handle
    // or through the attribute's Variable.
    List other = vela::data::createList(list(int32()));
    // This list belongs to no attribute, so filling it adds nothing to the log.
    other.append(freeValue<int>(5));
    other.append(freeValue<int>(6));
    tags.setEqualTo(other);
    Variable source;
    Access::setVariable(source, nullptr, other.specification(), other.adaptor());
    object["tags"] = source;
    // One pair for setEqualTo and one for the assignment, although the second copies the same two
    // elements again: copying equal content is still reported, unlike clearing an empty list.
    expectOneArgumentEvents("tags", tags, 2);
    // Two elements rather than four, since copying replaces the content instead of adding to it.
    EXPECT_EQ(tags.size(), 2u);
}

TEST_F(ValueEvents, SetAndMapChangesRaiseTheirAttributesEventsOnlyWhenSomethingChanges) {
    Set seen = Access::get<Set>(object["seen"]);
    EXPECT_TRUE(seen.add(freeValue<int>(1)));
    EXPECT_FALSE(seen.add(freeValue<int>(1)));
    EXPECT_FALSE(seen.remove(freeValue<int>(2)));
    EXPECT_TRUE(seen.remove(freeValue<int>(1)));
    // Four calls but two changes: adding 1 and removing 1. The repeated add and the removal of the
    // absent 2 return false and raise nothing.
    expectOneArgumentEvents("seen", seen, 2);

    Map scores = Access::get<Map>(object["scores"]);
    EXPECT_TRUE(scores.add(freeValue<int>(1), freeValue<int>(10)));
    EXPECT_FALSE(scores.add(freeValue<int>(1), freeValue<int>(11)));
    EXPECT_FALSE(scores.remove(freeValue<int>(3)));
    scores[freeValue<int>(2)];  // inserts the key
    scores[freeValue<int>(2)];  // there already
    // The two changes are the first add and the first access to key 2; merely indexing with an
    // absent key modifies the map.
    expectOneArgumentEvents("scores", scores, 2);
    // The refused second add did not overwrite the value with 11.
    EXPECT_EQ(Access::get<int>(scores.getValue(freeValue<int>(1))), 10);
}

TEST_F(ValueEvents, AWriteIntoAnEmbeddedObjectIsAChangeOfTheEmbeddingAttributeToo) {
    Object part = Access::get<Object>(object["part"]);
    write(part["x"], 5);
    const std::vector<event_test::Heard> heard = listener.heard();
    // The embedding attribute's pair encloses that of the inner attribute. The inner events carry
    // a Variable, so their text shows the old value 0 and then the new value 5; the outer ones
    // carry the embedded object and have no text.
    ASSERT_EQ(listener.events(), (std::vector<std::string>{"changing", "changing 0", "changed 5", "changed"}));
    // Even the inner attribute's events name the persistent outer object, not the embedded one.
    for (const auto& h : heard) EXPECT_EQ(h.object, object.adaptor());
    EXPECT_EQ(heard.front().attribute, outer.lookupAttribute("part").adaptor());
    EXPECT_EQ(heard.front().value, part.adaptor());
    EXPECT_EQ(heard[1].attribute, inner.lookupAttribute("x").adaptor());
    EXPECT_EQ(Access::get<int>(Access::get<Object>(object["part"])["x"]), 5);
}

TEST_F(ValueEvents, ValuesKnowTheirObjectUntilItGoes) {
    // Fetched while the handle still holds an object; the look-ups after the handle is emptied
    // rely on the store outliving that object.
    const vela::data_store::DataStoreAdaptor& store = *object.adaptor()->dataStoreAdaptor();
    List tags = Access::get<List>(object["tags"]);
    Object part = Access::get<Object>(object["part"]);
    EXPECT_EQ(store.rootObject(static_cast<vela::data_adaptor::Adaptor*>(tags.adaptor())), object.adaptor());
    EXPECT_EQ(store.rootObject(part.adaptor()), object.adaptor());
    // Gives up the test's own handle, while tags and part keep the two values alive.
    object = Object();
    // The store keeps the object it handed out last on this thread until the
    // thread's next look-up.
    vela::data::objectFor(kaId(), false);
    EXPECT_EQ(store.rootObject(static_cast<vela::data_adaptor::Adaptor*>(tags.adaptor())), nullptr);
    EXPECT_EQ(store.rootObject(part.adaptor()), nullptr);
    // The values live on, and their changes name no object.
    tags.append(freeValue<int>(1));
    write(part["x"], 2);
    for (const auto& h : listener.heard()) EXPECT_EQ(h.object, nullptr);
    // The append gives 2 events and the write into the embedded object 4, its own pair and the
    // enclosing one, so events are still raised without a root object.
    EXPECT_EQ(listener.count(), 6u);
}

TEST_F(ValueEvents, AClassThatEmbedsItselfCannotMakePersistentObjects) {
    const std::string name = uniqueName("Loop");
    // Activation accepts a class that embeds its own name; the refusal comes when an object is to
    // be created.
    const Class loop = activateClass(name, {{"again", embedded(name)}});
    EXPECT_EQ(raised([&] { vela::data::createPersistentObject(loop); }),
              "36: An object of class \"" + name + "\" cannot embed an object of itself: class.");
}

}  // namespace
