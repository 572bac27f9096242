// Values read into the attributes of new objects: each attribute holds what
// the same JSON gives as a value of its specification assigned to it, and a
// refusal says the same as the value's; lists of strings keep every element;
// members given twice are refused in the object they are given in, however
// deeply embedded; classes with more attributes than a reader keeps at hand
// read like any other, new, existing and persistent objects alike.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/serialization/JsonReaderTestSupport.h"
#include "vela/data/DataSpecificationBuilder.h"
#include "vela/data/Date.h"
#include "vela/data/DateTime.h"
#include "vela/data/DateTimeOffset.h"
#include "vela/data/DotNetDecimal.h"
#include "vela/data/Guid.h"
#include "vela/data/Interval.h"
#include "vela/data/StandardSpecifications.h"
#include "vela/data/Time.h"
#include "vela/data/accessors/Object.h"
#include "vela/data/strings/Utf8String.h"
#include "vela/data_store/Factory.h"
#include "vela/schema_provider/SchemaProvider.h"

using namespace vela::data;
using namespace vela::data::serialization;
using collection_test::holding;
using object_test::raised;
using object_test::Specification;
using serialization_test::json;

namespace {

template <class T>
Specification standard() {
    return Specification(SpecificationForBase<T>::get());
}

Specification integer(IntegerEncoding::type encoding, IntegerStorage::type storage) {
    return DataSpecificationBuilder<4>().setEncoding(encoding).setStorage(storage).build(DataSpecificationLevel::Access);
}

Specification real(RealEncoding::type encoding, RealStorage::type storage) {
    return DataSpecificationBuilder<8>().setEncoding(encoding).setStorage(storage).build(DataSpecificationLevel::Access);
}

// What a refusal says after the path of the value ("...\"$.v\": <this>"),
// with the error's number in front: the same for a value and an attribute.
std::string refusal(const std::string& raisedText) {
    const std::size_t path = raisedText.find("\"$");
    if (path == std::string::npos) return raisedText;
    const std::size_t end = raisedText.find("\": ", path);
    return raisedText.substr(0, raisedText.find(':')) + " " +
           (end == std::string::npos ? raisedText : raisedText.substr(end + 3));
}

// The member "v" = `text` read into a new object of a class whose one
// attribute "v" has `spec`: its JSON, or the refusal.
std::string readIntoAttribute(const Class& cell, const std::string& text) {
    std::string written;
    const std::string error = raised([&] {
        Object object = readJsonObject("{\"v\":" + text + "}", cell, false);
        written = json(object.attributeValue("v"));
    });
    return error == "no error" ? written : refusal(error);
}

// The same text read as a value of `spec` and assigned to the attribute "v"
// of a new object: what reading into the attribute has always meant.
std::string readAndAssign(const Class& cell, DataSpecification* spec, const std::string& text) {
    std::string written;
    const std::string error = raised([&] {
        const Variable read = readJsonValue(text, spec);
        Object object = createTransientObject(cell);
        Variable target = object.attributeValue("v");
        target = read;
        written = json(object.attributeValue("v"));
    });
    return error == "no error" ? written : refusal(error);
}

TEST(JsonReaderAttributes, BasicValuesReadIntoAttributesAsIntoValuesAssignedToThem) {
    Guid::Impl bytes;
    for (unsigned i = 0; i < 16; ++i) bytes.data[i] = static_cast<unsigned char>(i * 0x11);
    const std::string guid = json(collection_test::value(Guid(bytes)));
    const struct {
        const char* name;
        Specification spec;
        std::vector<std::string> texts;
    } cases[] = {
        {"Boolean", standard<bool>(), {"true", "false", "1", "null", "\"true\""}},
        {"Int8", integer(IntegerEncoding::Signed, IntegerStorage::Bits8), {"-128", "127", "128", "-129", "1.5", "\"7\""}},
        {"UInt8", integer(IntegerEncoding::Unsigned, IntegerStorage::Bits8), {"0", "255", "256", "-1"}},
        {"Int16", integer(IntegerEncoding::Signed, IntegerStorage::Bits16), {"-32768", "32767", "32768"}},
        {"UInt16", integer(IntegerEncoding::Unsigned, IntegerStorage::Bits16), {"65535", "65536", "-0"}},
        {"Int32", integer(IntegerEncoding::Signed, IntegerStorage::Bits32), {"-2147483648", "2147483647", "2147483648", "1e2"}},
        {"UInt32", integer(IntegerEncoding::Unsigned, IntegerStorage::Bits32), {"4294967295", "4294967296"}},
        {"Int64", integer(IntegerEncoding::Signed, IntegerStorage::Bits64),
         {"-9223372036854775808", "9223372036854775807", "9223372036854775808", "-9223372036854775809"}},
        {"UInt64", integer(IntegerEncoding::Unsigned, IntegerStorage::Bits64),
         {"18446744073709551615", "18446744073709551616", "-1"}},
        {"Float", real(RealEncoding::Float, RealStorage::Bits32), {"0.1", "3.4028235e38", "1e39", "1e-46", "-0"}},
        {"Double", standard<double>(), {"1e300", "5e-324", "0.30000000000000004", "1e400", "-1e400", "true"}},
        {"Decimal", standard<DotNetDecimal>(),
         {"-12.50", "null", "1.5e2", "79228162514264337593543950335", "79228162514264337593543950336", "\"1\""}},
        {"Char8", standard<char>(), {"\"q\"", "\"\\u00e9\"", "\"ab\"", "\"\\u20ac\"", "\"\""}},
        {"Char16", standard<char16_t>(), {"\"\\u20ac\"", "\"\\ud83d\\ude00\""}},
        {"Char32", standard<char32_t>(), {"\"\\ud83d\\ude00\"", "7"}},
        {"Date", standard<Date>(), {"\"2021-03-05\"", "null", "\"2021-02-30\"", "5"}},
        {"Time", standard<Time>(), {"\"07:08:09.010\"", "null", "\"25:00:00\""}},
        {"DateTime", standard<DateTime>(), {"\"2021-03-05T07:08:09\"", "null", "\"yesterday\""}},
        {"DateTimeOffset", standard<DateTimeOffset>(), {"\"2021-03-05T07:08:09-05:30\"", "null"}},
        {"Interval", standard<Interval>(), {"\"1.02:00:00.005\"", "null", "[]"}},
        {"Guid", standard<Guid>(), {guid, "\"nope\"", "null"}},
    };
    for (const auto& c : cases) {
        const Class cell = object_test::activateClass(object_test::uniqueName("Cell"), {{"v", c.spec}});
        for (const std::string& text : c.texts)
            EXPECT_EQ(readIntoAttribute(cell, text), readAndAssign(cell, c.spec.get(), text)) << c.name << " " << text;
    }
}

TEST(JsonReaderAttributes, ListsOfStringsKeepEveryElement) {
    const Specification tagsSpec = object_test::list(standard<Utf8String>());
    const Class tagged = object_test::activateClass(object_test::uniqueName("Tagged"),
                                                    {{"n", object_test::int32()}, {"v", tagsSpec}});
    const struct {
        const char* text;
        const char* written;  // null: refused as the list value is refused
    } cases[] = {
        {"[\"a\",\"b\"]", "[\"a\",\"b\"]"},
        {"[]", "[]"},
        {"[\"\",\"same\",\"same\",\"\"]", "[\"\",\"same\",\"same\",\"\"]"},
        {"[\"\\u00e9\\ud83d\\ude00\",\"tab\\tquote\\\"\"]", "[\"\xC3\xA9\xF0\x9F\x98\x80\",\"tab\\tquote\\\"\"]"},
        {"[\"a much longer text than the short one before it\",\"x\"]",
         "[\"a much longer text than the short one before it\",\"x\"]"},
        {"[null,\"b\"]", "[null,\"b\"]"},
        {"[\"a\",1]", nullptr},
        {"[\"a\",[\"b\"]]", nullptr},
        {"[\"a\\u0000b\"]", nullptr},
    };
    for (const auto& c : cases) {
        const std::string asValue = raised([&] { readJsonValue(c.text, tagsSpec.get()); });
        const std::string error = raised([&] {
            Object object = readJsonObject(std::string("{\"n\":1,\"v\":") + c.text + "}", tagged, false);
            ASSERT_NE(c.written, nullptr) << c.text;
            EXPECT_EQ(json(object.attributeValue("v")), c.written) << c.text;
        });
        if (c.written != nullptr) {
            EXPECT_EQ(error, "no error") << c.text;
            continue;
        }
        EXPECT_NE(error, "no error") << c.text;
        EXPECT_EQ(refusal(error), refusal(asValue)) << c.text;
        // The path names the attribute and the element.
        EXPECT_NE(error.find("\"$.v["), std::string::npos) << error;
    }
    // The elements of one list and of the next object's are all their own.
    std::vector<Object> objects =
        readJsonObjects("[{\"v\":[\"a\",\"b\"]},{\"v\":[\"c\"]},{\"n\":2}]", tagged, false);
    ASSERT_EQ(objects.size(), 3u);
    EXPECT_EQ(json(holding(objects[0])), "{\"n\":0,\"v\":[\"a\",\"b\"]}");
    EXPECT_EQ(json(holding(objects[1])), "{\"n\":0,\"v\":[\"c\"]}");
    EXPECT_EQ(json(holding(objects[2])), "{\"n\":2,\"v\":[]}");
}

TEST(JsonReaderAttributes, AMemberGivenTwiceIsRefusedInItsOwnObject) {
    const std::string addressName = object_test::uniqueName("Address");
    object_test::activateClass(addressName, {{"name", standard<Utf8String>()}, {"number", object_test::int32()}});
    const Class person = object_test::activateClass(
        object_test::uniqueName("Person"),
        {{"name", standard<Utf8String>()}, {"home", object_test::embedded(addressName)}, {"work", object_test::embedded(addressName)}});
    // The same names in the embedded objects are theirs.
    Object read = readJsonObject(
        "{\"name\":\"a\",\"home\":{\"name\":\"b\",\"number\":1},\"work\":{\"number\":2,\"name\":\"c\"}}", person, false);
    EXPECT_EQ(json(holding(read)), "{\"name\":\"a\",\"home\":{\"name\":\"b\",\"number\":1},\"work\":{\"name\":\"c\",\"number\":2}}");
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"{\"name\":\"a\",\"home\":{\"name\":\"b\"},\"name\":\"c\"}",
         "60: JSON at line 1, column 40 does not fit, \"$.name\": the member is given twice."},
        {"{\"home\":{\"number\":1,\"number\":2}}",
         "60: JSON at line 1, column 30 does not fit, \"$.home.number\": the member is given twice."},
        {"{\"home\":{\"number\":1},\"work\":{\"number\":1},\"home\":{}}",
         "60: JSON at line 1, column 49 does not fit, \"$.home\": the member is given twice."},
    };
    for (const auto& c : cases) EXPECT_EQ(raised([&] { readJsonObject(c.text, person, false); }), c.error) << c.text;
}

TEST(JsonReaderAttributes, ClassesWithMoreAttributesThanAReaderKeeps) {
    // More attributes, of more classes, than a reader keeps found: the
    // later ones are looked up for every member.
    std::vector<std::string> names;
    for (int i = 0; i < 70; ++i) names.push_back("a" + std::to_string(100 + i));
    object_test::Attributes attributes;
    for (const std::string& name : names) attributes.emplace_back(name.c_str(), object_test::int32());
    attributes.emplace_back("text", standard<Utf8String>());
    const std::string wideName = object_test::uniqueName("Wide");
    const Class wide = object_test::activateClass(wideName, attributes);
    const std::string storedName = object_test::uniqueName("StoredWide");
    const Class storedWide = object_test::defineClass(storedName, attributes);
    vela::schema_provider::SchemaProvider::defaultPersistentProvider()->activateClass(storedWide);

    const auto textOf = [&](int seed) {
        std::string text = "{";
        for (int i = 0; i < 70; ++i) text += "\"" + names[static_cast<std::size_t>(i)] + "\":" + std::to_string(seed * 1000 + i) + ",";
        return text + "\"text\":\"t" + std::to_string(seed) + "\"}";
    };
    // The values of the attributes, in the same form.
    const auto valuesOf = [&](Object& object) {
        std::string text = "{";
        for (const std::string& name : names) text += "\"" + name + "\":" + json(object.attributeValue(name.c_str())) + ",";
        return text + "\"text\":" + json(object.attributeValue("text")) + "}";
    };
    const std::string array = "[" + textOf(1) + "," + textOf(2) + "," + textOf(3) + "]";
    std::vector<Object> objects = readJsonObjects(array, wide, false);
    ASSERT_EQ(objects.size(), 3u);
    for (int seed = 1; seed <= 3; ++seed) EXPECT_EQ(valuesOf(objects[static_cast<std::size_t>(seed - 1)]), textOf(seed));

    // Into an existing object, and as a new persistent one: every member is
    // copied over from the object read first.
    Object existing = createTransientObject(wide);
    readJsonInto(textOf(4), existing);
    EXPECT_EQ(valuesOf(existing), textOf(4));
    const int before = reader_test::persistentCount(storedName.c_str());
    Object stored = readJsonObject(textOf(5), storedWide, true);
    EXPECT_EQ(valuesOf(stored), textOf(5));
    EXPECT_EQ(reader_test::persistentCount(storedName.c_str()), before + 1);

    // A late attribute given twice, and one that the class does not have.
    const std::string twice = "{\"a168\":1,\"a169\":2,\"a168\":3}";
    EXPECT_EQ(raised([&] { readJsonObject(twice, wide, false); }),
              "60: JSON at line 1, column 27 does not fit, \"$.a168\": the member is given twice.");
    EXPECT_EQ(raised([&] { readJsonObject("{\"a169\":1,\"a170\":2}", wide, false); }),
              "60: JSON at line 1, column 18 does not fit, \"$.a170\": the class " + wideName + " has no attribute a170.");
    JsonReadOptions lenient;
    lenient.allowUnknownMembers = true;
    Object skipped = readJsonObject("{\"a170\":2,\"a169\":1}", wide, false, lenient);
    EXPECT_EQ(json(skipped.attributeValue("a169")), "1");
}

}  // namespace
