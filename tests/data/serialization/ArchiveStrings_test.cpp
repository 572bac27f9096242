// Strings in text archives: the text in UTF-8 whatever the encoding, every
// encoding read back, strings inside collections and objects, and the texts
// a reader refuses.
#include "ArchiveTestSupport.h"

#include <stdexcept>

#include "vela/data/StandardSpecifications.h"
#include "vela/data/accessors/List.h"
#include "vela/data/strings/ByteString.h"
#include "vela/data/strings/Utf16String.h"
#include "vela/data/strings/Utf32String.h"
#include "vela/data/strings/Utf8String.h"
#include "vela/data_store/CollectionFactory.h"
#include "vela/data_store/Factory.h"
#include "vela/data_store/StringFactory.h"

namespace {

using namespace archive_test;
using namespace vela::data;

// Serves both as a list's element specification and as an object attribute's type, so both tests
// describe the same variable-length UTF-16 string.
Specification utf16Spec() {
    return DataSpecificationBuilder<16>()
        .setEncoding(StringEncoding::Utf16)
        .setStorage(StringStorage::Variable)
        .build(DataSpecificationLevel::Access);
}

// Only a pointer is passed on, with no length, so a text holding a zero character cannot be given
// whole through this helper or the three below.
Variable utf8(const char* text) {
    Utf8String string = createUtf8String();
    string.set(text);
    return holding(string);
}

Variable utf16(const char16_t* text) {
    Utf16String string = createUtf16String();
    string.set(text);
    return holding(string);
}

Variable utf32(const char32_t* text) {
    Utf32String string = createUtf32String();
    string.set(text);
    return holding(string);
}

// The one helper whose text need not be valid in any Unicode encoding: the tests pass it lone
// bytes such as E9 and FF.
Variable bytes(const char* text) {
    ByteString string = createByteString();
    string.set(text);
    return holding(string);
}

TEST(ArchiveStrings, TheTextIsWrittenInUtf8WithItsEncoding) {
    // "é" is two bytes in UTF-8, the length the archive writes.
    EXPECT_EQ(archived(utf8("caf\xC3\xA9")), "16 2 5 caf\xC3\xA9\n");
    // Four UTF-16 units go in, but the length counts UTF-8 bytes: c, a and f take one each and
    // U+00E9 takes two, which makes 5. The 4 before it is the encoding the string had, so the
    // reader knows what to convert back to.
    EXPECT_EQ(archived(utf16(u"caf\u00E9")), "16 4 5 caf\xC3\xA9\n");
    // One UTF-32 character becomes four UTF-8 bytes, hence length 4.
    EXPECT_EQ(archived(utf32(U"\U0001F600")), "16 8 4 \xF0\x9F\x98\x80\n");
    EXPECT_EQ(archived(bytes("raw")), "16 1 3 raw\n");
    // The space after the length is written even when no text follows it.
    EXPECT_EQ(archived(utf8("")), "16 2 0 \n");
    // A null string is the text "<<NULL>>", which reads back as that text.
    Utf8String nullString = createUtf8String();
    // The marker is eight characters long and is counted like any other text, so nothing in the
    // archive tells a null string from one that really holds these characters.
    EXPECT_EQ(archived(holding(nullString)), "16 2 8 <<NULL>>\n");
    EXPECT_STREQ(Access::get<Utf8String>(readBack(archived(holding(nullString)))).get(), "<<NULL>>");
}

TEST(ArchiveStrings, TextLayoutsWriteTheRawText) {
    // The brief layout drops type, encoding and length, so nothing marks where the text ends; the
    // pretty layout differs only by the single quotes. Neither goes to the corpus, since
    // archived() keeps compact texts alone.
    EXPECT_EQ(archived(utf16(u"a b"), false, true), "a b\n");
    EXPECT_EQ(archived(utf16(u"a b"), false, false, true), "'a b'\n");
}

TEST(ArchiveStrings, EveryEncodingReadsBackAsAStringOfThatEncoding) {
    struct Case {
        const char* name;
        Variable value;
        // The encoding expected after reading. The archive's text is UTF-8 in every case, so this
        // can only come back right through the encoding number written before the text.
        unsigned short encoding;
    } cases[] = {
        {"bytes", bytes("plain \x7F bytes"), StringEncoding::Byte},
        {"bytes above 127", bytes("caf\xE9 \xFF"), StringEncoding::Byte},
        {"UTF-8", utf8("gr\xC3\xBC\xC3\x9F dich \xE2\x82\xAC"), StringEncoding::Utf8},
        {"UTF-16 with a surrogate pair", utf16(u"\u4E2D\u6587 \U0001F600"), StringEncoding::Utf16},
        {"UTF-32", utf32(U"\U0010FFFF and \u00E9"), StringEncoding::Utf32},
        {"empty UTF-16", utf16(u""), StringEncoding::Utf16},
    };
    for (Case& c : cases) {
        Variable back = readBack(archived(c.value));
        // Ends the whole test on a null result, because the checks below go through its
        // specification.
        ASSERT_FALSE(back.isNull()) << c.name;
        EXPECT_EQ(back.specification()->logicalType(), LogicalType::String) << c.name;
        EXPECT_EQ(back.specification()->encoding(), c.encoding) << c.name;
        EXPECT_EQ(c.value.compare(back), 0) << c.name;
        // Equal content is not enough: the value read must have an accessor of its own and not
        // share the original's.
        EXPECT_NE(Access::currentAccessor(back), Access::currentAccessor(c.value)) << c.name;
    }
}

TEST(ArchiveStrings, ListOfUtf16StringsKeepsItsSpecificationRecord) {
    Specification spec = list(utf16Spec());
    List strings = createList(spec);
    strings.append(utf16(u"first"));
    strings.append(utf16(u"\u00E9l\u00E8ve"));
    Variable original = holding(strings);
    Variable back = readBack(archived(original));
    List copy = Access::get<List>(back);
    // Must stop the test on a wrong size, since copy[1] and copy[0] are used below.
    ASSERT_EQ(copy.size(), 2u);
    // Equality is asked from both sides, so a comparison that ignores something only one operand
    // has would still show.
    EXPECT_TRUE(*back.specification() == *spec && *spec == *back.specification());
    EXPECT_STREQ(back.specification()->toString(), "List<Variable Utf16String>");
    EXPECT_EQ(original.compare(back), 0);
    // Wrapping the pointer in std::u16string makes the check compare characters; two bare char16_t
    // pointers would be compared as addresses.
    EXPECT_EQ(std::u16string(Access::get<Utf16String>(copy[1]).get()), u"\u00E9l\u00E8ve");
    EXPECT_EQ(copy[0].specification()->encoding(), StringEncoding::Utf16);
}

TEST(ArchiveStrings, ObjectWithStringAttributes) {
    Class theClass = activateClass(uniqueName("Named"), {{"name", utf16Spec()}, {"age", int32()}});
    Object object = createTransientObject(theClass);
    // The attribute's string is changed in place through its handle; nothing is assigned back to
    // the object.
    Access::get<Utf16String>(object["name"]).set(u"Ada");
    write<int>(object["age"], 36);
    Variable back = readBack(archived(holding(object)));
    EXPECT_EQ(holding(object).compare(back), 0);
    EXPECT_EQ(std::u16string(Access::get<Utf16String>(Access::get<Object>(back)["name"]).get()), u"Ada");
}

TEST(ArchiveStrings, AnEncodingWithoutStringsLeavesTheVariable) {
    // The first record is a string (16) with encoding 3, which is none of the 1, 2, 4 and 8 used
    // by the real encodings, then length 2 and the text "ab". The second is a Boolean. Both reads
    // share this stream, because its position after the first one is what the test is about.
    std::stringstream stream("16 3 2 ab\n1 1\n");
    Variable target = freeValue<int>(9);
    DeserializeVariable(stream, target, false, 0);
    EXPECT_EQ(Access::get<int>(target), 9);
    // The text was read all the same: the next Variable follows it.
    DeserializeVariable(stream, target, false, 0);
    // The second read also replaces the Integer by a Boolean: the target takes the type of the
    // record, not the other way round.
    EXPECT_TRUE(Access::get<bool>(target));
}

TEST(ArchiveStrings, StringsThatUtf8CannotCarryAreRefusedWhenWritten) {
    // The strings accept a lone low surrogate; no UTF-8 text holds one.
    EXPECT_EQ(raised([] { archived(utf16(u"a\xDC00")); }), "53: Invalid UTF-16 string");
    // A UTF-8 string refuses bytes that are not UTF-8; should its buffer
    // come to hold some all the same, the writer refuses them.
    List strings = createList(list(DataSpecificationBuilder<16>()
                                       .setEncoding(StringEncoding::Utf8)
                                       .setStorage(StringStorage::Variable)
                                       .build(DataSpecificationLevel::Access)));
    try {
        strings.append(bytes("\xFF"));
        ADD_FAILURE() << "bytes that are not UTF-8 went into a UTF-8 string";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "invalid utf-8 string");
    }
    // The refused append must leave nothing behind, and the next step relies on it: "z" has to
    // land at index 0.
    EXPECT_EQ(strings.size(), 0u);
    strings.append(utf8("z"));
    // Writes over the element's only character, past the check in set() and append(). The
    // terminating zero stays, so the buffer is still a string of length one, now holding a byte
    // that UTF-8 never uses.
    const_cast<char*>(Access::get<Utf8String>(strings[0]).get())[0] = '\xFF';
    EXPECT_EQ(raised([&] { archived(holding(strings)); }), "25: Invalid UTF-8 string");
}

// The lengths given match the bytes that follow, so it is the content that is refused. C3 needs a
// continuation byte and gets "("; C0 AF is a two-byte form of "/"; F4 90 80 80 would be U+110000.
// The encodings 2, 4 and 8 show that the UTF-8 check does not depend on the string to be made.
TEST(ArchiveStrings, TextsTheReaderRefuses) {
    struct Case {
        const char* name;
        // A std::string because one text holds a zero byte; it is built with its length, 10, as
        // the literal alone would be cut at the zero.
        std::string text;
        const char* failure;
    } cases[] = {
        {"broken UTF-8", "16 2 2 \xC3(", "25: Invalid UTF-8 string"},
        {"an overlong form", "16 4 2 \xC0\xAF", "25: Invalid UTF-8 string"},
        {"beyond U+10FFFF", "16 8 4 \xF4\x90\x80\x80", "25: Invalid UTF-8 string"},
        {"a zero character", std::string("16 1 3 a\0b", 10), "36: A string's text holds a zero character: archive."},
    };
    for (Case& c : cases) {
        Variable target = freeValue<int>(42);
        EXPECT_EQ(readFailure(c.text, target), c.failure) << c.name;
        // A refused text must leave the target as it was, so the reader may not touch it before
        // the text has passed.
        EXPECT_EQ(Access::get<int>(target), 42) << c.name;
    }
}

}  // namespace
