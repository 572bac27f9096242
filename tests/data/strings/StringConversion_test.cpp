// The twelve conversions between the string kinds, byte for byte, with the
// errors of invalid text and the null and empty cases.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/data/strings/StringTestSupport.h"
#include "vela/data/strings/StringConversion.h"
#include "vela/data_store/StringFactory.h"

using namespace vela::data;
using string_test::raised;
using string_test::unitsOf;
using Units = std::vector<long long>;

namespace {

template <class Unit>
std::basic_string<Unit> textOf(const Units& units) {
    std::basic_string<Unit> text;
    for (long long unit : units) text.push_back(static_cast<Unit>(unit));
    return text;
}

ByteString bytesOf(const Units& units) {
    ByteString s = createByteString();
    s.set(textOf<char>(units).c_str());
    return s;
}
Utf8String utf8Of(const Units& units) {
    Utf8String s = createUtf8String();
    s.set(textOf<char>(units).c_str());
    return s;
}
Utf16String utf16Of(const Units& units) {
    Utf16String s = createUtf16String();
    s.set(textOf<char16_t>(units).c_str());
    return s;
}
Utf32String utf32Of(const Units& units) {
    Utf32String s = createUtf32String();
    s.set(textOf<char32_t>(units).c_str());
    return s;
}

const Units kAscii = {'a', 'b', 'c'};
const Units kEAcute8 = {0xC3, 0xA9};
const Units kGrin8 = {0xF0, 0x9F, 0x98, 0x80};
const Units kGrin16 = {0xD83D, 0xDE00};
const Units kGrin32 = {0x1F600};
// One code point of each UTF-8 length, and one between 0x110000 and
// 0x1FFFFF, which the codec passes.
const Units kMixed8 = {'A', 0xC3, 0xA9, 0xE2, 0x82, 0xAC, 0xF0, 0x9F, 0x98, 0x80, 0xF4, 0x90, 0x80, 0x80};
const Units kMixed32 = {'A', 0xE9, 0x20AC, 0x1F600, 0x110000};

TEST(StringConversion, UnicodeTextConvertsByteForByte) {
    const Units mixed16 = {'A', 0xE9, 0x20AC, 0xD83D, 0xDE00};
    const Units mixed32 = {'A', 0xE9, 0x20AC, 0x1F600};
    const Units mixed8 = {'A', 0xC3, 0xA9, 0xE2, 0x82, 0xAC, 0xF0, 0x9F, 0x98, 0x80};

    EXPECT_EQ(unitsOf(convertToUtf16String(utf8Of(kGrin8)).get()), kGrin16);
    EXPECT_EQ(unitsOf(convertToUtf32String(utf8Of(kGrin8)).get()), kGrin32);
    EXPECT_EQ(unitsOf(convertToUtf8String(utf16Of(kGrin16)).get()), kGrin8);
    EXPECT_EQ(unitsOf(convertToUtf8String(utf32Of({0x110000})).get()), (Units{0xF4, 0x90, 0x80, 0x80}));

    EXPECT_EQ(unitsOf(convertToUtf16String(utf8Of(mixed8)).get()), mixed16);
    EXPECT_EQ(unitsOf(convertToUtf32String(utf8Of(kMixed8)).get()), kMixed32);
    EXPECT_EQ(unitsOf(convertToUtf8String(utf16Of(mixed16)).get()), mixed8);
    EXPECT_EQ(unitsOf(convertToUtf32String(utf16Of(mixed16)).get()), mixed32);
    EXPECT_EQ(unitsOf(convertToUtf8String(utf32Of(kMixed32)).get()), kMixed8);
    EXPECT_EQ(unitsOf(convertToUtf16String(utf32Of(mixed32)).get()), mixed16);
    EXPECT_EQ(unitsOf(convertToUtf16String(utf32Of({0x10FFFF})).get()), (Units{0xDBFF, 0xDFFF}));

    // Byte strings are read as UTF-8 and copied byte for byte into UTF-8.
    EXPECT_EQ(unitsOf(convertToUtf16String(bytesOf(kEAcute8)).get()), (Units{0xE9}));
    EXPECT_EQ(unitsOf(convertToUtf32String(bytesOf(kGrin8)).get()), kGrin32);
    EXPECT_EQ(unitsOf(convertToUtf8String(bytesOf(kEAcute8)).get()), kEAcute8);

    // The codec passes overlong forms.
    EXPECT_EQ(unitsOf(convertToUtf32String(utf8Of({0xC1, 0x81})).get()), (Units{'A'}));
}

// A longer form of U+0000 decoded to a zero unit, which ended the
// zero-terminated result early: "a", C0 80, "b" came out as "a" alone.
TEST(StringConversion, LongerFormsOfUPlus0000AreRefusedInsteadOfCuttingTheTextShort) {
    for (const char* text : {"a\xC0\x80" "b", "a\xE0\x80\x80" "b", "a\xF0\x80\x80\x80" "b"}) {
        ByteString source = createByteString();
        source.set(text);
        EXPECT_THROW(convertToUtf16String(source), std::invalid_argument) << text;
        EXPECT_THROW(convertToUtf32String(source), std::invalid_argument) << text;
        Utf8String target = createUtf8String();
        target.set("kept");
        EXPECT_THROW(target.set(text), std::invalid_argument) << text;
        EXPECT_STREQ(target.get(), "kept");
    }
}

TEST(StringConversion, OnlyAsciiConvertsIntoAByteString) {
    EXPECT_EQ(unitsOf(convertToByteString(utf8Of(kAscii)).get()), kAscii);
    EXPECT_EQ(unitsOf(convertToByteString(utf16Of(kAscii)).get()), kAscii);
    EXPECT_EQ(unitsOf(convertToByteString(utf32Of(kAscii)).get()), kAscii);
    // Anything else gives an empty handle and no error.
    EXPECT_FALSE(convertToByteString(utf8Of(kEAcute8)));
    EXPECT_FALSE(convertToByteString(utf16Of({'a', 0xE9})));
    EXPECT_FALSE(convertToByteString(utf16Of(kGrin16)));
    EXPECT_FALSE(convertToByteString(utf32Of({0x80})));
}

TEST(StringConversion, InvalidTextRaisesAndMakesNoString) {
    struct Case {
        std::function<void()> convert;
        const char* error;
    };
    const Case cases[] = {
        {[] { convertToUtf32String(utf8Of({0xE2, 'A'})); }, "invalid_argument: invalid utf-8 string"},
        {[] { convertToUtf16String(utf8Of({0x80})); }, "invalid_argument: invalid utf-8 string"},
        {[] { convertToUtf16String(utf8Of({'a', 0xF8, 0x80, 0x80, 0x80})); }, "invalid_argument: invalid utf-8 string"},
        // A lead byte that the terminator cuts short.
        {[] { convertToUtf16String(utf8Of({'a', 0xF0, 0x9F})); }, "invalid_argument: invalid utf-8 string"},
        {[] { convertToUtf32String(bytesOf({0xC3})); }, "invalid_argument: invalid utf-8 string"},
        {[] { convertToUtf8String(utf16Of({0xD83D, 'A'})); }, "invalid_argument: Not a UTF-16 string"},
        // A high surrogate as the last unit.
        {[] { convertToUtf8String(utf16Of({'a', 0xD83D})); }, "invalid_argument: Not a UTF-16 string"},
        {[] { convertToUtf32String(utf16Of({0xDBFF})); }, "invalid_argument: Not a UTF-16 string"},
        {[] { convertToUtf8String(utf32Of({'a', 0x200000})); }, "invalid_argument: Not a UTF-32 string"},
        {[] { convertToUtf16String(utf32Of({0xFFFFFFFF})); }, "invalid_argument: Not a UTF-32 string"},
        // UTF-16 has no form above 0x10FFFF; the encoding rule would write
        // DC00 DC00 for 0x110000, which reads back as two other characters.
        {[] { convertToUtf16String(utf32Of({0x110000})); }, "invalid_argument: Not a UTF-32 string"},
        {[] { convertToUtf16String(utf8Of({0xF4, 0x90, 0x80, 0x80})); }, "invalid_argument: invalid utf-8 string"},
    };
    for (const Case& c : cases) EXPECT_EQ(raised(c.convert), c.error);
}

TEST(StringConversion, EmptyStringsStayEmptyAndNullOnlyInTheByteForByteCopies) {
    // Empty sources of every kind give empty (not null) strings.
    EXPECT_FALSE(convertToUtf16String(utf8Of({})).isNull());
    EXPECT_TRUE(convertToUtf16String(utf8Of({})).empty());
    EXPECT_FALSE(convertToUtf8String(utf32Of({})).isNull());
    EXPECT_FALSE(convertToByteString(utf16Of({})).isNull());

    // Null sources: the byte-for-byte copies stay null, the others give
    // empty strings.
    EXPECT_TRUE(convertToUtf8String(createByteString()).isNull());
    EXPECT_TRUE(convertToByteString(createUtf8String()).isNull());
    EXPECT_FALSE(convertToUtf16String(createUtf8String()).isNull());
    EXPECT_TRUE(convertToUtf16String(createUtf8String()).empty());
    EXPECT_FALSE(convertToUtf32String(createUtf16String()).isNull());
    EXPECT_FALSE(convertToByteString(createUtf32String()).isNull());
}

TEST(StringConversion, ASourceWithoutAdaptorNamesItsKind) {
    EXPECT_EQ(raised([] { convertToUtf16String(Utf8String()); }), "29: NULL Utf8String component.");
    EXPECT_EQ(raised([] { convertToUtf8String(ByteString()); }), "29: NULL ByteString component.");
    EXPECT_EQ(raised([] { convertToUtf8String(Utf16String()); }), "29: NULL Utf16String component.");
    EXPECT_EQ(raised([] { convertToByteString(Utf32String()); }), "29: NULL Utf32String component.");
}

TEST(StringConversion, LongTextsConvertAcrossTheirFastRuns) {
    // Runs of ASCII longer than eight bytes broken by other characters at
    // every offset, so that every path of the ASCII runs meets the others.
    for (int offset = 0; offset < 20; ++offset) {
        Units utf8(static_cast<std::size_t>(offset), 'x');
        utf8.insert(utf8.end(), kGrin8.begin(), kGrin8.end());
        utf8.insert(utf8.end(), 17, 'y');
        utf8.insert(utf8.end(), kEAcute8.begin(), kEAcute8.end());
        Units utf16(static_cast<std::size_t>(offset), 'x');
        utf16.insert(utf16.end(), kGrin16.begin(), kGrin16.end());
        utf16.insert(utf16.end(), 17, 'y');
        utf16.push_back(0xE9);
        EXPECT_EQ(unitsOf(convertToUtf16String(utf8Of(utf8)).get()), utf16);
        EXPECT_EQ(unitsOf(convertToUtf8String(utf16Of(utf16)).get()), utf8);
        const unsigned long long characters = static_cast<unsigned long long>(offset + 1 + 17 + 1);
        EXPECT_EQ(convertToUtf32String(utf8Of(utf8)).size(), characters);
        EXPECT_EQ(convertToUtf32String(utf16Of(utf16)).size(), characters);
        EXPECT_EQ(utf16Of(utf16).length(), characters);
        EXPECT_EQ(utf8Of(utf8).length(), characters);
        // The same with a high surrogate cut off at every offset.
        Units cut(utf16.begin(), utf16.begin() + offset + 1);
        EXPECT_EQ(raised([&] { convertToUtf8String(utf16Of(cut)); }), "invalid_argument: Not a UTF-16 string");
    }
}

TEST(StringConversion, LongTextsConvertLikeShortOnes) {
    // Beyond 64 Ki units the conversion into UTF-8 takes another way out of
    // its room; the text must come out the same.
    Units utf16;
    Units utf8;
    for (int i = 0; i < 30000; ++i) {
        utf16.insert(utf16.end(), {'a', 0xE9, 0xD83D, 0xDE00, 0x4E16});
        utf8.insert(utf8.end(), {'a', 0xC3, 0xA9, 0xF0, 0x9F, 0x98, 0x80, 0xE4, 0xB8, 0x96});
    }
    const Utf8String converted = convertToUtf8String(utf16Of(utf16));
    EXPECT_EQ(unitsOf(converted.get()), utf8);
    EXPECT_EQ(converted.capacity(), utf8.size() % 65536);  // exactly the text, kept in 16 bits
    EXPECT_EQ(unitsOf(convertToUtf16String(utf8Of(utf8)).get()), utf16);
    utf16.push_back(0xD800);
    EXPECT_EQ(raised([&] { convertToUtf8String(utf16Of(utf16)); }), "invalid_argument: Not a UTF-16 string");
}

}  // namespace
