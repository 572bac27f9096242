// Classes read back from the JSON the writer writes for them, built and
// ready to activate, and the errors of class texts.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "data/serialization/JsonReaderTestSupport.h"
#include "vela/data/DataSpecificationBuilder.h"
#include "vela/data/StandardSpecifications.h"
#include "vela/data/serialization/JsonSerializer.h"
#include "vela/data/strings/Utf16String.h"
#include "vela/data/strings/Utf8String.h"
#include "vela/schema_provider/SchemaProvider.h"

using namespace vela::data;
using namespace vela::data::serialization;
using object_test::raised;

namespace {

// Writes a class as JSON, reads the text back and compares what the copy writes, which checks
// writer and reader against each other. classJson gives the text, and renamed puts another class
// name into it so that the copy can stand beside the original. A class read back still has to be
// activated with a provider before objects are read into it. The later tests use a lone
// specification on values and pin the errors of class texts.
std::string classJson(Class theClass) {
    std::ostringstream out;
    JsonSerializer serializer(out, {}, nullptr);
    serializer.write(theClass);
    return out.str();
}

// Goes on behind the inserted text, so `to` may contain `from`, as when a name becomes itself plus
// "Copy"; searching from the same place again would never end. `from` must not be empty, since
// that matches everywhere.
std::string renamed(std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

TEST(JsonReaderClasses, ClassesReadBackAsTheyWereWritten) {
    const std::string addressName = "readerTest_Address" + object_test::uniqueName("").substr(12);
    const Class address = object_test::activateClass(addressName, {{"street", SpecificationForBase<Utf8String>::get()}});
    const auto fixedText = DataSpecificationBuilder<16>()
                               .setEncoding(StringEncoding::Utf16)
                               .setStorage(StringStorage::Fixed)
                               .setFixedLength(12)
                               .build(DataSpecificationLevel::Access);
    // The name is settled before the class is defined because the attribute "friend" refers to the
    // class itself by it.
    const std::string name = "readerTest_Person" + object_test::uniqueName("").substr(12);
    Class original = object_test::defineClass(
        name, {{"name", SpecificationForBase<Utf8String>::get()},
               {"code", fixedText},
               {"age", object_test::int16()},
               {"score", SpecificationForBase<DotNetDecimal>::get()},
               {"tags", object_test::list(SpecificationForBase<Utf8String>::get())},
               {"ratings", collection_test::mapOf(collection_test::int32Spec(), collection_test::doubleSpec())},
               {"home", object_test::embedded(addressName)},
               {"friend", object_test::referenceTo(name)},
               {"born", SpecificationForBase<Date>::get()},
               {"seen", SpecificationForBase<DateTimeOffset>::get()},
               {"id", SpecificationForBase<Guid>::get()}});
    const std::string text = classJson(original);
    const std::string copyName = name + "Copy";
    std::vector<Class> classes = readJsonClasses(renamed(text, name, copyName));
    ASSERT_EQ(classes.size(), 1u);
    // Comparing the texts covers all attributes at once: nothing but the class name may differ.
    EXPECT_EQ(classJson(classes[0]), renamed(text, name, copyName));
    vela::schema_provider::SchemaProvider::transientProvider()->activateClass(classes[0]);
    Object object = readJsonObject("{\"age\":3,\"home\":{\"street\":\"Main\"}}", classes[0], false);
    EXPECT_EQ(object.get<int>("age"), 3);

    // An array of classes, and one that is not referenceable.
    const std::string embeddable = "{\"className\":\"" + name + "E\",\"isReferenceable\":false,\"attributes\":[]}";
    classes = readJsonClasses("[" + embeddable + "," + renamed(text, name, name + "Second") + "]");
    ASSERT_EQ(classes.size(), 2u);
    EXPECT_FALSE(classes[0].isReferenceable());
    // The input gave no status; a class just read is written as Unactivated.
    EXPECT_EQ(classJson(classes[0]), "{\"className\":\"" + name + "E\",\"status\":\"Unactivated\",\"isReferenceable\":false,\"attributes\":[]}");
    (void)address;
}

TEST(JsonReaderClasses, ASpecificationAlone) {
    // The element type comes from the nested object: unsigned and 8 bits make UInt8, hence the
    // limit of 255 below.
    const auto spec = readJsonSpecification(
        "{\"logicalType\":\"List\",\"storage\":\"Variable\",\"elementSpecification\":{\"logicalType\":\"Integer\","
        "\"encoding\":\"Unsigned\",\"storage\":\"8bit\"}}");
    ASSERT_TRUE(spec);
    EXPECT_EQ(spec->logicalType(), LogicalType::List);
    const Variable list = readJsonValue("[1,255]", spec.get());
    EXPECT_EQ(raised([&] { readJsonValue("[256]", spec.get()); }),
              "60: JSON at line 1, column 2 does not fit, \"$[0]\": 256 is out of the range 0 to 255 of UInt8.");
    EXPECT_EQ(serialization_test::json(list), "[1,255]");
}

TEST(JsonReaderClasses, ClassTextsThatDoNotFit) {
    // Column 45 is the opening brace of the attribute, not the place of "12bit", and the path
    // stays at "$": the error is reported for the attribute as a whole.
    EXPECT_EQ(raised([] {
                  readJsonClasses("{\"className\":\"readerTest.Bad\",\"attributes\":[{\"id\":1,\"name\":\"a\","
                                  "\"logicalType\":\"Integer\",\"encoding\":\"Signed\",\"storage\":\"12bit\"}]}");
              }),
              "60: JSON at line 1, column 45 does not fit, \"$\": no storage is called \"12bit\".");
    // Here column 45 is the value of "attributes", and the path carries the index of the class in
    // the array.
    EXPECT_EQ(raised([] { readJsonClasses("[{\"className\":\"readerTest.Bad\",\"attributes\":{}}]"); }),
              "60: JSON at line 1, column 45 does not fit, \"$[0]\": expected an array of attributes, found object.");
    // An empty name is refused like a missing one, at the opening brace of the class.
    EXPECT_EQ(raised([] { readJsonClasses("{\"className\":\"\",\"attributes\":[]}"); }),
              "60: JSON at line 1, column 1 does not fit, \"$\": NULL: name.");
    // The comma before the bracket breaks the syntax, so the number is 59 and not 60.
    EXPECT_EQ(raised([] { readJsonClasses("[{\"className\":\"x\",]"); }).substr(0, 3), "59:");
}

}  // namespace
