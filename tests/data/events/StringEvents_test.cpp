// The typical request with its String attribute: a name written and read
// back raises no event on a transient object and exactly one pre-change and
// one post-change event, in that order, on an object of the stand-in
// persistent store.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/events/EventTestSupport.h"
#include "data_store/ObjectTestSupport.h"
#include "vela/data/accessors/Object.h"
#include "vela/data/events/ObjectEvents.h"
#include "vela/data/strings/Utf16String.h"
#include "vela/data/strings/Utf8String.h"
#include "vela/data_adaptor/String.h"
#include "vela/data_adaptor/Utf8String.h"
#include "vela/data_store/DataStoreAdaptor.h"
#include "vela/data_store/Factory.h"
#include "vela/schema_provider/Attribute.h"

using namespace object_test;
using event_test::Recorder;
using vela::data::Class;
using vela::data::Object;
using vela::data::Utf16String;
using vela::data::Utf8String;

namespace {

// Checks which change events the string attributes of an object raise when they are written. The
// fixture activates a class with an integer, a UTF-8 and a UTF-16 attribute and registers one
// recorder for the changes of all three. The tests then create a transient or a persistent object,
// fetch a handle to one of its strings, change the string through that handle and compare what the
// recorder heard.
Specification text(vela::data::StringEncoding::type encoding) {
    return vela::data::DataSpecificationBuilder<16>()
        .setEncoding(encoding)
        .setStorage(vela::data::StringStorage::Variable)
        .build(DataSpecificationLevel::Access);
}

class StringEvents : public ::testing::Test {
protected:
    // The test framework constructs the fixture anew for each test, so the class is activated once
    // per test, each time under a name from uniqueName.
    const Class person = activateClass(uniqueName("Person"), {{"age", int32()},
                                                               {"name", text(vela::data::StringEncoding::Utf8)},
                                                               {"alias", text(vela::data::StringEncoding::Utf16)}});
    // Declared after the class, so it is destroyed, and thereby unregistered, first.
    Recorder listener;

    void SetUp() override {
        for (const char* name : {"age", "name", "alias"}) {
            // The same listener goes into both registries, so one change shows up as a "changing"
            // and "changed" pair in a single ordered log.
            vela::data::registerForObjectPreChangeEvents(&listener, person.lookupAttribute(name));
            vela::data::registerForObjectPostChangeEvents(&listener, person.lookupAttribute(name));
        }
    }
};

TEST_F(StringEvents, ANameWrittenIntoATransientObjectRaisesNoEvent) {
    Object object = vela::data::createTransientObject(person);
    Utf8String name = Access::get<Utf8String>(object["name"]);
    EXPECT_STREQ(name.get(), "");  // an attribute's string starts empty
    // The handle works on the attribute's own string, not on a copy: a fresh read of the attribute
    // below sees "Ada".
    name.set("Ada");
    EXPECT_STREQ(Access::get<Utf8String>(object["name"]).get(), "Ada");
    EXPECT_EQ(listener.count(), 0u);
}

TEST_F(StringEvents, ANameWrittenIntoAPersistentObjectRaisesOnePreAndOnePostChangeEvent) {
    Object object = vela::data::createPersistentObject(person);
    Utf8String name = Access::get<Utf8String>(object["name"]);
    EXPECT_STREQ(name.get(), "");  // an attribute's string starts empty
    std::vector<std::string> seen;
    // A null text is replaced by a marker, because a std::string must not be built from a null
    // pointer.
    const auto textNow = [&](vela::data_adaptor::Adaptor*) { seen.push_back(name.get() ? name.get() : "(null)"); };
    // The hooks hold references to the locals name and seen, so they must not run once this test
    // body has ended.
    listener.duringChanging = textNow;
    listener.duringChanged = textNow;
    name.set("Ada");
    EXPECT_STREQ(Access::get<Utf8String>(object["name"]).get(), "Ada");
    EXPECT_EQ(listener.events(), (std::vector<std::string>{"changing", "changed"}));
    // The first event comes before the text is replaced and the second after it, hence the empty
    // string and then "Ada".
    EXPECT_EQ(seen, (std::vector<std::string>{"", "Ada"}));
    for (const auto& h : listener.heard()) {
        EXPECT_EQ(h.object, object.adaptor());
        EXPECT_EQ(h.attribute, person.lookupAttribute("name").adaptor());
        EXPECT_EQ(h.value, name.adaptor());
    }

    // Every change of the string is a change of its attribute.
    listener.forget();
    name.append(" Lovelace");
    Utf16String alias = Access::get<Utf16String>(object["alias"]);
    alias.set(u"Countess");
    listener.duringChanging = nullptr;
    listener.duringChanged = nullptr;
    object["name"].setToDefault();
    // Three pairs: the append to the name, the new alias and the reset of the name.
    EXPECT_EQ(listener.events(), (std::vector<std::string>{"changing", "changed", "changing", "changed", "changing",
                                                            "changed"}));
    EXPECT_TRUE(name.get() == nullptr || *name.get() == 0);
}

TEST_F(StringEvents, ARefusedTextRaisesNoEventAndLeavesTheString) {
    Object object = vela::data::createPersistentObject(person);
    Utf8String name = Access::get<Utf8String>(object["name"]);
    name.set("Ada");
    // Drops the pair raised by setting "Ada", so that the count of zero below speaks for the
    // refused calls alone.
    listener.forget();
    // Tells whether the change threw a std::exception; anything else thrown passes through and
    // fails the test.
    const auto refused = [](const std::function<void()>& change) {
        try {
            change();
        } catch (const std::exception&) {
            return true;
        }
        return false;
    };
    EXPECT_TRUE(refused([&] { name.set(L"\xD800"); }));  // an unpaired surrogate
    EXPECT_TRUE(refused([&] { name.append(L"x\xD800"); }));
    EXPECT_EQ(listener.count(), 0u);
    // The valid "x" in front of the surrogate must not have been appended either: the text is
    // "Ada", not "Adax".
    EXPECT_STREQ(name.get(), "Ada");
}

}  // namespace
