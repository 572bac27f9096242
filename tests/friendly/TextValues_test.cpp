// The text forms: valueOf of native strings into the matching string kind,
// get<std::string> and its wider kin from any kind, set into bound strings of
// any encoding, and text through objects and collections.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/friendly/FriendlyTestSupport.h"
#include "vela/kaData125.h"

using namespace vela::data;
using friendly_test::raised;

namespace {

// "é" and "😀" in each encoding: a two-byte UTF-8 character and one outside
// the 16-bit plane.
const std::string utf8Text = "caf\xc3\xa9 \xf0\x9f\x98\x80";
const std::u16string utf16Text = u"caf\u00e9 \U0001F600";
const std::u32string utf32Text = U"caf\u00e9 \U0001F600";

TEST(TextValues, ValueOfMakesTheMatchingStringKind) {
    struct Case {
        Variable value;
        const char* specification;
    };
    const std::vector<Case> cases = {
        {valueOf("plain"), SpecificationForBase<Utf8String>::get()->toString()},
        {valueOf(utf8Text), SpecificationForBase<Utf8String>::get()->toString()},
        {valueOf(utf16Text), SpecificationForBase<Utf16String>::get()->toString()},
        {valueOf(utf32Text), SpecificationForBase<Utf32String>::get()->toString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.specification);
        EXPECT_FALSE(c.value.isDataBound());
        EXPECT_EQ(std::string(c.value.specification()->toString()), c.specification);
    }
    EXPECT_EQ(std::string(get<Utf8String>(cases[0].value).get()), "plain");
    EXPECT_EQ(get<Utf16String>(cases[2].value).length(), 6u);
    // A null pointer is a null string, not an empty one.
    const Variable none = valueOf(static_cast<const char*>(nullptr));
    EXPECT_TRUE(get<Utf8String>(none).isNull());
    EXPECT_TRUE(none.isNullValue());
    EXPECT_FALSE(valueOf("").isNullValue());
}

// Every kind reads back as every native text, converted between encodings.
TEST(TextValues, GetReadsEveryKindInEveryEncoding) {
    for (const Variable& text : {valueOf(utf8Text), valueOf(utf16Text), valueOf(utf32Text)}) {
        SCOPED_TRACE(text.specification()->toString());
        EXPECT_EQ(get<std::string>(text), utf8Text);
        EXPECT_EQ(get<std::u16string>(text), utf16Text);
        EXPECT_EQ(get<std::u32string>(text), utf32Text);
    }
    ByteString bytes = createByteString();
    bytes.set("ascii");
    EXPECT_EQ(get<std::string>(valueOf(bytes)), "ascii");
    EXPECT_EQ(get<std::u32string>(valueOf(bytes)), U"ascii");
    // Nothing to read gives "", as an empty Variable reads as 0.
    EXPECT_EQ(get<std::string>(Variable()), "");
    EXPECT_EQ(get<std::u16string>(valueOf(static_cast<const char*>(nullptr))), u"");
}

TEST(TextValues, GetOfANonStringIsIncompatible) {
    EXPECT_EQ(raised([] { get<std::string>(valueOf(5)); }),
              "DATA 27: Provided value is a Int32, but must be a Variable Utf8String.");
    EXPECT_EQ(raised([] { get<std::u16string>(valueOf(true)); }).substr(0, 8), "DATA 27:");
}

// Strings hold zero-terminated text: a NUL inside would cut it short.
TEST(TextValues, TextWithANulIsRefusedWhole) {
    const std::string expected = "DATA 36: Text with a NUL character cannot be stored: text.";
    EXPECT_EQ(raised([] { valueOf(std::string("ab\0cd", 5)); }), expected);
    EXPECT_EQ(raised([] { valueOf(std::u16string(u"ab\0cd", 5)); }), expected);
    EXPECT_EQ(raised([] { valueOf(std::u32string(U"ab\0cd", 5)); }), expected);
    Variable slot = valueOf("kept");
    EXPECT_EQ(raised([&] { set(slot, std::string("x\0y", 3)); }), expected);
    EXPECT_EQ(get<std::string>(slot), "kept");
}

class TextAttributes : public ::testing::Test {
protected:
    void SetUp() override {
        note = activateClass(ClassBuilder(friendly_test::uniqueName("Note").c_str())
                                 .addAttribute("title", specificationOf<Utf8String>())
                                 .addAttribute("wide", specificationOf<Utf16String>())
                                 .addAttribute("full", specificationOf<Utf32String>())
                                 .addAttribute("count", specificationOf<int>())
                                 .build());
    }
    Class note;
};

// Any text into a string attribute of any encoding, converted on the way.
TEST_F(TextAttributes, SetConvertsIntoTheAttributesEncoding) {
    Object object = createTransientObject(note);
    for (const char* attribute : {"title", "wide", "full"}) {
        SCOPED_TRACE(attribute);
        object.set(attribute, utf8Text);
        EXPECT_EQ(object.get<std::u32string>(attribute), utf32Text);
        object.set(attribute, utf16Text);
        EXPECT_EQ(object.get<std::string>(attribute), utf8Text);
        object.set(attribute, utf32Text);
        EXPECT_EQ(object.get<std::u16string>(attribute), utf16Text);
        object.set(attribute, "short");
        EXPECT_EQ(object.get<std::string>(attribute), "short");
    }
    // The attribute keeps its own string: the text is copied in.
    const Utf8String title = object.get<Utf8String>("title");
    object.set("title", "again");
    EXPECT_EQ(std::string(title.get()), "again");
    // A null pointer makes the string null.
    object.set("title", static_cast<const char*>(nullptr));
    EXPECT_TRUE(object.get<Utf8String>("title").isNull());
}

TEST_F(TextAttributes, TextIntoANumberIsIncompatible) {
    Object object = createTransientObject(note);
    object.set("count", 3);
    EXPECT_EQ(raised([&] { object.set("count", "three"); }).substr(0, 8), "DATA 27:");
    EXPECT_EQ(object.get<int>("count"), 3);
    EXPECT_EQ(raised([&] { object.get<std::string>("count"); }).substr(0, 8), "DATA 27:");
    EXPECT_EQ(raised([&] { object.set("titel", "x"); }), "DATA 16: An attribute with name \"titel\" does not exist.");
}

TEST(TextValues, CollectionsTakeAndGiveText) {
    List names = createList(listOf(specificationOf<Utf8String>()));
    names.append("ada");
    names.append(std::string("grace"));
    EXPECT_EQ(names.get<std::string>(1), "grace");
    std::vector<std::string> walked;
    for (Variable name : names) walked.push_back(get<std::string>(name));
    EXPECT_EQ(walked, (std::vector<std::string>{"ada", "grace"}));

    Set tags = createSet(setOf(specificationOf<Utf8String>()));
    EXPECT_TRUE(tags.add("b"));
    EXPECT_TRUE(tags.add("a"));
    EXPECT_FALSE(tags.add("b"));
    EXPECT_TRUE(tags.contains("a"));
    EXPECT_FALSE(tags.contains("c"));

    Map ages = createMap(mapOf(specificationOf<Utf8String>(), specificationOf<int>()));
    ages.put("ada", 36);
    ages.put("grace", 85);
    ages.put("ada", 37);
    EXPECT_EQ(ages.size(), 2u);
    EXPECT_EQ(ages.get<int>("ada"), 37);
    EXPECT_EQ(raised([&] { ages.get<int>("alan"); }), "DATA 36: No value is stored under this key: key.");
    Map titles = createMap(mapOf(specificationOf<int>(), specificationOf<Utf16String>()));
    titles.put(1, utf8Text);
    EXPECT_EQ(titles.get<std::u16string>(1), utf16Text);
}

}  // namespace
