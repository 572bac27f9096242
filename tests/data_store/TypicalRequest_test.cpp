// The first end-to-end use of the library, as a client makes it: a class
// defined in memory, activated, an object of it created in the transient
// store, and its attributes written and read back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <boost/intrusive_ptr.hpp>

#include "vela/data/DataSpecification.h"
#include "vela/data/DataSpecificationBuilder.h"
#include "vela/data/ValueAccess.h"
#include "vela/data/Variable.h"
#include "vela/data/accessors/List.h"
#include "vela/data/accessors/Object.h"
#include "vela/data/events/ObjectEventListener.h"
#include "vela/data/events/ObjectEvents.h"
#include "vela/data/strings/Utf8String.h"
#include "vela/data_adaptor/Utf8String.h"
#include "vela/data_store/Factory.h"
#include "vela/schema_provider/Class.h"
#include "vela/schema_provider/ClassBuilder.h"
#include "vela/schema_provider/SchemaProvider.h"

using namespace vela::data;
using vela::data::details::ValueAccess;
using vela::schema_provider::SchemaProvider;

namespace {

TEST(TypicalRequest, DefineActivateCreateWriteAndReadBack) {
    // 1. The attribute specifications and the class.
    const boost::intrusive_ptr<DataSpecification> age = DataSpecificationBuilder<4>()
                                                            .setEncoding(IntegerEncoding::Signed)
                                                            .setStorage(IntegerStorage::Bits32)
                                                            .build(DataSpecificationLevel::Access);
    const boost::intrusive_ptr<DataSpecification> name = DataSpecificationBuilder<16>()
                                                             .setEncoding(StringEncoding::Utf8)
                                                             .setStorage(StringStorage::Variable)
                                                             .build(DataSpecificationLevel::Access);
    const boost::intrusive_ptr<DataSpecification> scores =
        DataSpecificationBuilder<16384>().setElementSpecification(age).build(DataSpecificationLevel::Access);
    Class person = ClassBuilder("typicalRequest.Person")
                       .addAttribute("age", age)
                       .addAttribute("name", name)
                       .addAttribute("scores", scores)
                       .build();
    EXPECT_EQ(person.status(), ClassStatus::Unactivated);

    // 2. Activation gives it the next number of schema 15 and a name to be
    // found by.
    SchemaProvider::transientProvider()->activateClass(person);
    EXPECT_EQ(person.classNumber() >> 28, 15u);
    EXPECT_EQ(lookupClass("typicalRequest.Person", false, nullptr, false).adaptor(), person.adaptor());

    // 3. A transient object of the class.
    Object object = createTransientObject(person);
    ASSERT_TRUE(object);

    // 4. The integer attribute, written through a Variable bound to it and
    // read back through a fresh one.
    Variable value = object.attributeValue("age");
    ValueAccess::set<int>(value, 42);
    EXPECT_EQ(ValueAccess::get<int>(object.attributeValue("age")), 42);

    // The string attribute is an empty string of its specification, written
    // through its handle and read back through a fresh one.
    Utf8String personName = ValueAccess::get<Utf8String>(object.attributeValue("name"));
    ASSERT_TRUE(personName);
    EXPECT_TRUE(personName.empty());
    EXPECT_EQ(personName.specification(), name.get());
    personName.set("Ada Lovelace");
    EXPECT_STREQ(ValueAccess::get<Utf8String>(object.attributeValue("name")).get(), "Ada Lovelace");

    // The list attribute is an empty list of its specification, filled in
    // place.
    List list = ValueAccess::get<List>(object.attributeValue("scores"));
    ASSERT_TRUE(list);
    EXPECT_EQ(list.size(), 0u);
    Variable element;
    ValueAccess::set<int>(element, 7);
    list.append(element);
    ValueAccess::set<int>(element, 9);
    list.append(element);

    List again = ValueAccess::get<List>(object["scores"]);
    EXPECT_EQ(again.adaptor(), list.adaptor());
    ASSERT_EQ(again.size(), 2u);
    EXPECT_EQ(ValueAccess::get<int>(again[0]), 7);
    EXPECT_EQ(ValueAccess::get<int>(again[1]), 9);
}

// Hears the changes of one attribute, in order.
class ChangeRecorder : public ObjectEventListener {
public:
    std::vector<std::string> heard;

    void onAttributeValueChanging(vela::data_adaptor::Object* object, vela::data_adaptor::Attribute*,
                                  vela::data_adaptor::Adaptor* value) override {
        heard.push_back(std::string("changing ") + textOf(value) + (object != nullptr ? " of an object" : ""));
    }
    void onAttributeValueChanged(vela::data_adaptor::Object* object, vela::data_adaptor::Attribute*,
                                 vela::data_adaptor::Adaptor* value) override {
        heard.push_back(std::string("changed ") + textOf(value) + (object != nullptr ? " of an object" : ""));
    }

private:
    static std::string textOf(vela::data_adaptor::Adaptor* value) {
        auto* string = dynamic_cast<vela::data_adaptor::Utf8String*>(value);
        const char* text = string != nullptr ? string->getImpl() : nullptr;
        return std::string("\"") + (text != nullptr ? text : "") + "\"";
    }
};

TEST(TypicalRequest, TheNameOfAPersistentObjectRaisesOneEventBeforeAndOneAfter) {
    const boost::intrusive_ptr<DataSpecification> nameSpec = DataSpecificationBuilder<16>()
                                                                 .setEncoding(StringEncoding::Utf8)
                                                                 .setStorage(StringStorage::Variable)
                                                                 .build(DataSpecificationLevel::Access);
    Class named = ClassBuilder("typicalRequest.Named").addAttribute("name", nameSpec).build();
    SchemaProvider::transientProvider()->activateClass(named);
    ChangeRecorder listener;
    registerForObjectPreChangeEvents(&listener, named.attribute(0u));
    registerForObjectPostChangeEvents(&listener, named.attribute(0u));

    // In the transient store: written, read back, and nobody hears of it.
    Object transient = createTransientObject(named);
    Utf8String transientName = ValueAccess::get<Utf8String>(transient.attributeValue("name"));
    transientName.set("Ada");
    EXPECT_STREQ(ValueAccess::get<Utf8String>(transient.attributeValue("name")).get(), "Ada");
    EXPECT_TRUE(listener.heard.empty());

    // In the stand-in persistent store: one event before the change, one
    // after, each with the object whose attribute it is.
    Object persistent = createPersistentObject(named);
    Utf8String persistentName = ValueAccess::get<Utf8String>(persistent.attributeValue("name"));
    persistentName.set("Ada");
    EXPECT_STREQ(ValueAccess::get<Utf8String>(persistent.attributeValue("name")).get(), "Ada");
    EXPECT_EQ(listener.heard, (std::vector<std::string>{"changing \"\" of an object", "changed \"Ada\" of an object"}));
}

}  // namespace
