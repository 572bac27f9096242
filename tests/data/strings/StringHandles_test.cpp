// The string handles: empty handles, null and empty strings, set and append
// in both code units of each kind, and comparisons.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/data/strings/StringTestSupport.h"
#include "vela/data/Variable.h"
#include "vela/data/ValueAccess.h"
#include "vela/data/accessors/Sequence.h"
#include "vela/data/strings/ByteString.h"
#include "vela/data/strings/Utf16String.h"
#include "vela/data/strings/Utf32String.h"
#include "vela/data/strings/Utf8String.h"
#include "vela/data_adaptor/ByteString.h"
#include "vela/data_adaptor/Utf16String.h"
#include "vela/data_adaptor/Utf32String.h"
#include "vela/data_adaptor/Utf8String.h"
#include "vela/data_store/StringFactory.h"

using namespace vela::data;
using string_test::raised;
using string_test::unitsOf;

namespace {

// A default-constructed handle has no adaptor, so each call below must raise instead of reaching a
// string. The handle is const, so the changing operations run on a temporary copy, which is just
// as empty. raised turns the exception into text, and a call that stopped raising would fail the
// comparison.
TEST(StringHandles, EveryOperationOfAnEmptyHandleNamesItsClass) {
    const Utf8String utf8;
    const std::vector<std::function<void()>> utf8Operations = {
        [&] { utf8.get(); },
        [&] { Utf8String(utf8).set("a"); },
        [&] { Utf8String(utf8).set(L"a"); },
        [&] { Utf8String(utf8).append("a"); },
        [&] { Utf8String(utf8).append(L"a"); },
        [&] { utf8.adaptor(); },
    };
    for (const auto& operation : utf8Operations) EXPECT_EQ(raised(operation), "29: NULL Utf8String component.");

    // Called through String, these operations name String in the error and not the concrete kind,
    // so their expected text differs from the one above.
    const String string;
    const std::vector<std::function<void()>> stringOperations = {
        [&] { string.length(); },   [&] { string.size(); },          [&] { string.capacity(); },
        [&] { string.fixedCapacity(); }, [&] { string.empty(); },    [&] { string.isNull(); },
        [&] { String(string).reserve(1); }, [&] { String(string).clear(); }, [&] { string.characters(); },
    };
    for (const auto& operation : stringOperations) EXPECT_EQ(raised(operation), "29: NULL String component.");

    // The narrowed operations of each kind name the kind.
    EXPECT_EQ(raised([] { ByteString().get(); }), "29: NULL ByteString component.");
    EXPECT_EQ(raised([] { Utf16String().set(u"a"); }), "29: NULL Utf16String component.");
    EXPECT_EQ(raised([] { Utf32String().append(U"a"); }), "29: NULL Utf32String component.");
}

// Null and empty are separate states. A string fresh from the factory has an adaptor but no text:
// isNull and empty both hold, get gives nullptr, and size and length give 0 without raising.
// Setting "" ends the null state but leaves the string empty.
TEST(StringHandles, ANewStringIsNullUntilSetAndNullAgainAfterSetNull) {
    Utf8String text = createUtf8String();
    EXPECT_TRUE(text.isNull());
    EXPECT_TRUE(text.empty());
    EXPECT_EQ(text.get(), nullptr);
    EXPECT_EQ(text.size(), 0u);
    EXPECT_EQ(text.length(), 0u);

    text.set("");
    EXPECT_FALSE(text.isNull());
    EXPECT_TRUE(text.empty());
    ASSERT_NE(text.get(), nullptr);
    EXPECT_STREQ(text.get(), "");

    // The cast chooses the narrow overload, since set also takes wide text. Setting a null pointer
    // returns the string to null, not to empty.
    text.set(static_cast<const char*>(nullptr));
    EXPECT_TRUE(text.isNull());
    EXPECT_EQ(text.get(), nullptr);
}

// Appending null must not turn a null string into an empty one, nor disturb existing text. The two
// calls use different code units, so both forms of append are covered.
TEST(StringHandles, AppendOfNullChangesNothing) {
    Utf16String text = createUtf16String();
    text.append(static_cast<const char16_t*>(nullptr));
    EXPECT_TRUE(text.isNull());
    text.set(u"ab");
    text.append(static_cast<const char*>(nullptr));
    EXPECT_EQ(unitsOf(text.get()), (std::vector<long long>{'a', 'b'}));
}

TEST(StringHandles, EachKindTakesBothOfItsCodeUnits) {
    ByteString bytes = createByteString();
    // The same wide character is stored differently by kind: a byte string keeps the single byte
    // E9, while the UTF-8 string below encodes it as C3 A9.
    bytes.set(L"\u00e9");
    bytes.append("x");
    EXPECT_EQ(unitsOf(bytes.get()), (std::vector<long long>{0xE9, 'x'}));

    Utf8String utf8 = createUtf8String();
    utf8.set(L"\u00e9");
    utf8.append("x");
    EXPECT_EQ(unitsOf(utf8.get()), (std::vector<long long>{0xC3, 0xA9, 'x'}));

    Utf16String utf16 = createUtf16String();
    // Narrow units are widened one by one with their sign and are not decoded as UTF-8. The byte
    // 0x80 is -128 as a signed char, so it becomes 0xFF80 in 16 bits and 0xFFFFFF80 in 32. The
    // array needs its own 0 because set reads up to a terminator.
    const char high[] = {static_cast<char>(0x80), 0};
    utf16.set(high);
    utf16.append(u"\u00e9");
    EXPECT_EQ(unitsOf(utf16.get()), (std::vector<long long>{0xFF80, 0xE9}));

    Utf32String utf32 = createUtf32String();
    utf32.set(high);
    utf32.append(L"\u00e9");
    utf32.append(U"\U0001F600");
    EXPECT_EQ(unitsOf(utf32.get()), (std::vector<long long>{0xFFFFFF80, 0xE9, 0x1F600}));
}

// The platform's wchar_t is 32 bits wide: one unit may hold U+1F600 as a
// whole, or the text may hold it as a surrogate pair; both mean the same
// character and are measured by what they encode to.
TEST(StringHandles, WideTextHoldsACodePointAboveTheBmpAsOneUnitOrAsAPair) {
    const wchar_t whole[] = {static_cast<wchar_t>(0x1F600), L'A', 0};
    // The pair stands for 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, the unit that the other array
    // holds directly.
    const wchar_t pair[] = {static_cast<wchar_t>(0xD83D), static_cast<wchar_t>(0xDE00), L'A', 0};
    for (const wchar_t* text : {whole, pair}) {
        Utf8String utf8 = createUtf8String();
        utf8.set(text);
        EXPECT_EQ(unitsOf(utf8.get()), (std::vector<long long>{0xF0, 0x9F, 0x98, 0x80, 'A'}));
        // length counts characters and size counts code units: U+1F600 takes four bytes and 'A'
        // one, so the text has length 2 and size 5. Appending it again gives size 10. Encoding the
        // two surrogates separately would take three bytes each and break these numbers.
        EXPECT_EQ(utf8.length(), 2u);
        utf8.append(text);
        EXPECT_EQ(utf8.size(), 10u);

        Utf32String utf32 = createUtf32String();
        utf32.set(text);
        EXPECT_EQ(unitsOf(utf32.get()), (std::vector<long long>{0x1F600, 'A'}));
    }
    // A byte string takes a wide unit only when it fits a byte.
    ByteString bytes = createByteString();
    // The first unit, 0x1F600, is above 0xFF, so set raises. The string was null before the call
    // and must still be null afterwards, with no partial text left in it.
    EXPECT_EQ(raised([&] { bytes.set(whole); }), "24: w_char value greater then what fits into a byte.");
    EXPECT_TRUE(bytes.isNull());
}

// Null sorts before empty, and a text sorts before a longer one that it begins. Strings with
// different units are compared by character: the UTF-16 text has four units and the UTF-32 text
// three, yet they are equal.
TEST(StringHandles, StringsCompareByCodeUnitsOrByCharacters) {
    const auto utf8 = [](const char* text) {
        Utf8String s = createUtf8String();
        // A null argument skips set and leaves the new string null, which keeps the null and empty
        // cases in the table apart.
        if (text != nullptr) s.set(text);
        return s;
    };
    // Accessor can hold any of the string kinds, so one table can pair different kinds and compare
    // them through their adaptors.
    struct Case {
        Accessor left;
        Accessor right;
        int sign;
    };
    Utf16String utf16 = createUtf16String();
    utf16.set(u"h\u00e9\U0001F600");
    Utf32String utf32 = createUtf32String();
    utf32.set(U"h\u00e9\U0001F600");
    Utf32String utf32Shorter = createUtf32String();
    utf32Shorter.set(U"h\u00e9");
    ByteString bytes = createByteString();
    bytes.set("a");
    const Case cases[] = {
        {utf8(nullptr), utf8(""), -1},
        {utf8(""), utf8(nullptr), 1},
        {utf8(nullptr), utf8(nullptr), 0},
        {utf8("a"), utf8("ab"), -1},
        {utf8("ab"), utf8("a"), 1},
        {utf8("\xC3\xA9"), utf8("z"), -1},  // bytes compare as signed values
        {utf8("abc"), utf8("abc"), 0},
        {utf16, utf32, 0},                   // character by character
        {utf32, utf16, 0},
        {utf32Shorter, utf16, -1},
        {utf16, utf32Shorter, 1},
        {utf8("a"), bytes, 0},               // UTF-8 and bytes share their units
    };
    for (const Case& c : cases) {
        const int result = c.left.adaptor()->compare(*c.right.adaptor());
        // Only the sign of compare is checked, since its size may vary: a result of 5 becomes 1 -
        // 0 = 1, and -5 becomes 0 - 1 = -1.
        EXPECT_EQ((result > 0) - (result < 0), c.sign);
    }
}

TEST(StringHandles, AStringComparesWithOneCharacter) {
    const auto utf8 = [](const char* text) {
        Utf8String s = createUtf8String();
        if (text != nullptr) s.set(text);
        return s;
    };
    EXPECT_EQ(utf8("a").adaptor()->compare('a'), 0);
    EXPECT_EQ(utf8("b").adaptor()->compare('a'), 1);
    EXPECT_EQ(utf8("").adaptor()->compare('a'), 1);
    // The first character matches, so the remaining 'b' makes the string the greater one.
    EXPECT_EQ(utf8("ab").adaptor()->compare('a'), 1);
    EXPECT_EQ(utf8(nullptr).adaptor()->compare('a'), -1);
    // The two bytes C3 A9 equal one UTF-16 unit, so the comparison is by character and not by raw
    // unit.
    EXPECT_EQ(utf8("\xC3\xA9").adaptor()->compare(u'\u00e9'), 0);
    // A single character above the BMP is equal to itself, in UTF-8 and as
    // a UTF-16 pair.
    EXPECT_EQ(utf8("\xF0\x9F\x98\x80").adaptor()->compare(U'\U0001F600'), 0);
    Utf16String pair = createUtf16String();
    pair.set(u"\U0001F600");
    EXPECT_EQ(pair.adaptor()->compare(U'\U0001F600'), 0);
    // The pair is combined before subtracting, so the result is the distance between code points,
    // 128512 - 97 = 128415. Using the high surrogate alone would give 0xD83D - 97.
    EXPECT_EQ(pair.adaptor()->compare(u'a'), 0x1F600 - 'a');
    EXPECT_EQ(pair.adaptor()->compare(U'\U0001F601'), -1);

    ByteString bytes = createByteString();
    bytes.set("b");
    EXPECT_EQ(bytes.adaptor()->compare('a'), 1);
    EXPECT_EQ(bytes.adaptor()->compare(U'b'), 0);
    EXPECT_EQ(bytes.adaptor()->compare(U'\u00e9'), -1);  // a shorter string than two bytes

    Utf32String utf32 = createUtf32String();
    utf32.set(U"c");
    EXPECT_EQ(utf32.adaptor()->compare(U'a'), 2);  // the difference as it stands
    EXPECT_EQ(utf32.adaptor()->compare(u'c'), 0);
}

// The comparison is made from both sides, because either the string or the character may be the
// left operand.
TEST(StringHandles, AVariableComparesAStringWithACharacter) {
    Utf8String text = createUtf8String();
    text.set("q");
    Variable string;
    vela::data::details::ValueAccess::setVariable(string, nullptr, nullptr, text.adaptor());
    Variable character;
    vela::data::details::ValueAccess::set<char>(character, 'q');
    EXPECT_EQ(string.compare(character), 0);
    EXPECT_EQ(character.compare(string), 0);
}

TEST(StringHandles, SetToDefaultClearsTheStringAndCloneCopiesIt) {
    Utf16String text = createUtf16String();
    text.set(u"abc");
    Variable value;
    vela::data::details::ValueAccess::setVariable(value, nullptr, nullptr, text.adaptor());
    // The clone must be taken before setToDefault, as it has to show that the copy keeps "abc"
    // while the source is cleared.
    Variable copy = value.clone();
    value.setToDefault();
    // The variable was given the adaptor of text, so clearing through the variable shows up in
    // this handle. The default of a string is empty, not null.
    EXPECT_TRUE(text.empty());
    EXPECT_FALSE(text.isNull());
    EXPECT_FALSE(value.isNullValue());
    Utf16String copied = vela::data::details::ValueAccess::get<Utf16String>(copy);
    EXPECT_EQ(unitsOf(copied.get()), (std::vector<long long>{'a', 'b', 'c'}));
}

}  // namespace
