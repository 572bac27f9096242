// String attributes of the stand-in persistent store's objects: each holds
// a string of that store, naming its attribute, so that its changes are the
// attribute's change events.
#include <gtest/gtest.h>

#include <stdexcept>
#include <functional>
#include <string>
#include <vector>

#include "data_store/ObjectTestSupport.h"
#include "vela/data/accessors/Object.h"
#include "vela/data/events/ObjectEventListener.h"
#include "vela/data/events/ObjectEvents.h"
#include "vela/data/strings/StringConversion.h"
#include "vela/data/strings/Utf16String.h"
#include "vela/data/strings/Utf8String.h"
#include "vela/data_adaptor/Attribute.h"
#include "vela/data_adaptor/Utf16String.h"
#include "vela/data_adaptor/Utf8String.h"
#include "vela/data_store/DataStoreAdaptor.h"
#include "vela/data_store/Factory.h"
#include "vela/data_store/StringFactory.h"

using namespace object_test;
using vela::data::Object;
using vela::data::Utf16String;
using vela::data::Utf8String;
using vela::data::Variable;
using vela::data_store::DataStoreAdaptor;

namespace {

// Follows one string attribute from its first read to the end of its object: it starts empty, is
// changed through the accessor, survives refused changes, is reset, and outlives the object.
TEST(PersistentStrings, AStringAttributeHoldsAnEmptyStringOfThePersistentStore) {
    // A UTF-16 string of fixed length 4, small enough for the test to run over its limit with a
    // few letters.
    const Specification fixed16 = vela::data::DataSpecificationBuilder<16>()
                                      .setEncoding(vela::data::StringEncoding::Utf16)
                                      .setStorage(vela::data::StringStorage::Fixed)
                                      .setFixedLength(4)
                                      .build(DataSpecificationLevel::Access);
    const vela::data::Class named = activateClass(
        uniqueName("PersistentNamed"),
        {{"name", vela::data::SpecificationForBase<Utf8String>::get()}, {"code", fixed16}, {"age", int32()}});
    Object object = vela::data::createPersistentObject(named);
    ASSERT_TRUE(object);

    // A string attribute that was never set is an empty string and not a null one, so it can be
    // changed in place without being created first.
    Utf8String name = Access::get<Utf8String>(object.attributeValue("name"));
    ASSERT_TRUE(name);
    EXPECT_TRUE(name.empty());
    EXPECT_FALSE(name.isNull());
    const DataStoreAdaptor* store = name.adaptor()->dataStoreAdaptor();
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store, DataStoreAdaptor::defaultPersistentDataStore());
    EXPECT_FALSE(store->isTransient());
    ASSERT_NE(name.adaptor()->attribute(), nullptr);
    EXPECT_STREQ(name.adaptor()->attribute()->name(), "name");

    name.set("Ada");
    // The wide text is converted as it is appended: the single character U+00E9 becomes the two
    // UTF-8 bytes C3 A9. The fresh read that follows shows that name is the attribute's own string
    // and not a copy.
    name.append(L"\u00e9");
    EXPECT_STREQ(Access::get<Utf8String>(object.attributeValue("name")).get(), "Ada\xC3\xA9");

    // A refused change leaves the string as it was.
    Utf16String code = Access::get<Utf16String>(object.attributeValue("code"));
    ASSERT_TRUE(code);
    code.set(u"ab");
    // Two characters are there and three more would make five, over the limit of 4. The append is
    // refused as a whole; it does not fill up with x and y and drop the z.
    EXPECT_EQ(raised([&] { code.append(u"xyz"); }), "26: String length exceeds maximum capacity of 4.");
    EXPECT_EQ(std::u16string(code.get()), u"ab");
    // 0xD800 is the first half of a surrogate pair. With no second half after it, it stands for no
    // character and cannot be written as UTF-8.
    const wchar_t unpaired[] = {static_cast<wchar_t>(0xD800), 0};
    EXPECT_THROW(name.set(unpaired), std::invalid_argument);
    EXPECT_STREQ(name.get(), "Ada\xC3\xA9");

    // The default clears it.
    Variable value = object.attributeValue("name");
    // The reset goes through the Variable, and name sees it because both reach the same string.
    value.setToDefault();
    EXPECT_TRUE(name.empty());

    // The string outlives its object and still names its attribute.
    object = Object();
    EXPECT_STREQ(name.adaptor()->attribute()->name(), "name");
}

// Keeps a record of the events in the order they arrive, each as its phase and the attribute's
// name, so that a test can compare the whole record with the sequence it expects. The object and
// the value passed along are ignored.
class StringChanges : public vela::data::ObjectEventListener {
public:
    std::vector<std::string> heard;

    void onAttributeValueChanging(vela::data_adaptor::Object*, vela::data_adaptor::Attribute* attribute,
                                  vela::data_adaptor::Adaptor*) override {
        heard.push_back(std::string("changing ") + attribute->name());
    }
    void onAttributeValueChanged(vela::data_adaptor::Object*, vela::data_adaptor::Attribute* attribute,
                                 vela::data_adaptor::Adaptor*) override {
        heard.push_back(std::string("changed ") + attribute->name());
    }
};

// First come changes that succeed, each of which must give one event before and one after; then
// refused changes, empty changes and plain reads, which must give none.
TEST(PersistentStrings, EachChangeRaisesOnePairOfEventsAndARefusedOneNone) {
    const Specification fixed8 = vela::data::DataSpecificationBuilder<16>()
                                     .setEncoding(vela::data::StringEncoding::Utf8)
                                     .setStorage(vela::data::StringStorage::Fixed)
                                     .setFixedLength(4)
                                     .build(DataSpecificationLevel::Access);
    const vela::data::Class named = activateClass(uniqueName("PersistentEvents"), {{"code", fixed8}});
    StringChanges listener;
    // Events before and after a change are registered for separately, here both for the code
    // attribute alone. With only one of the two, no pair could be heard.
    vela::data::registerForObjectPreChangeEvents(&listener, named.attribute(0u));
    vela::data::registerForObjectPostChangeEvents(&listener, named.attribute(0u));
    Object object = vela::data::createPersistentObject(named);
    Utf8String code = Access::get<Utf8String>(object.attributeValue("code"));
    const std::vector<std::string> onePair = {"changing code", "changed code"};

    // Runs one change and returns a copy of the events it raised. The record is cleared first so
    // that earlier changes do not count. Errors are swallowed, as refused changes may raise them,
    // so a caller learns of a refusal only from the empty record and the unchanged text.
    const auto heardFrom = [&](const std::function<void()>& change) {
        listener.heard.clear();
        try {
            change();
        } catch (...) {
        }
        return listener.heard;
    };
    EXPECT_EQ(heardFrom([&] { code.set("ab"); }), onePair);
    EXPECT_EQ(heardFrom([&] { code.append(L"c"); }), onePair);
    EXPECT_EQ(heardFrom([&] { code.clear(); }), onePair);
    EXPECT_EQ(heardFrom([&] { object.attributeValue("code").setToDefault(); }), onePair);
    // other belongs to no attribute, so filling it is not heard. Copying it leaves code at "xy",
    // the text that the refused changes below start from.
    Utf8String other = vela::data::createUtf8String();
    other.set("xy");
    EXPECT_EQ(heardFrom([&] { code.setEqualTo(other); }), onePair);

    // Refused changes change nothing and raise nothing.
    const wchar_t unpaired[] = {static_cast<wchar_t>(0xDBFF), 0};
    // Five characters exceed the limit of 4 at once. The next append fails by its sum, 2 for "xy"
    // and 3 for "xyz".
    EXPECT_TRUE(heardFrom([&] { code.set("abcde"); }).empty());
    EXPECT_TRUE(heardFrom([&] { code.append("xyz"); }).empty());
    EXPECT_TRUE(heardFrom([&] { code.set(unpaired); }).empty());
    // Too long however it is counted: three more characters make 5, and as UTF-8 they add 6 bytes
    // to the 2 already there.
    EXPECT_TRUE(heardFrom([&] { code.append(L"\u00e9\u00e9\u00e9"); }).empty());
    // Text that is not UTF-8, or that holds a lone surrogate, is refused
    // before it is announced too.
    const wchar_t loneLow[] = {L'x', static_cast<wchar_t>(0xDC00), 0};
    // The byte FF occurs nowhere in valid UTF-8. The bytes ED B0 80 on the next line would spell
    // U+DC00, a surrogate, which UTF-8 does not allow.
    EXPECT_TRUE(heardFrom([&] { code.set("\xFF"); }).empty());
    EXPECT_TRUE(heardFrom([&] { code.append("\xED\xB0\x80"); }).empty());
    EXPECT_TRUE(heardFrom([&] { code.append(loneLow); }).empty());
    // After all the refusals the text is still the one copied from other, so none of them left a
    // partial change behind.
    EXPECT_STREQ(code.get(), "xy");
    // A change that changes nothing is no change.
    EXPECT_TRUE(heardFrom([&] { code.append(static_cast<const char*>(nullptr)); }).empty());
    // Reading, measuring and walking are no changes either.
    EXPECT_TRUE(heardFrom([&] {
        code.length();
        code.characters().next();
        // Reserving asks for room and leaves the text alone, so it must stay silent too.
        code.reserve(2);
    }).empty());
    // A conversion makes a new transient string and tells nobody.
    EXPECT_TRUE(heardFrom([&] { vela::data::convertToUtf16String(code); }).empty());
}

}  // namespace
