// Walking the characters of a string, and walks that go on after the
// string changed under them.
#include <gtest/gtest.h>

#include <vector>

#include "tests/data/strings/StringTestSupport.h"
#include "vela/data/DataSpecification.h"
#include "vela/data/ValueAccess.h"
#include "vela/data/Variable.h"
#include "vela/data/accessors/Sequence.h"
#include "vela/data/strings/ByteString.h"
#include "vela/data/strings/Utf16String.h"
#include "vela/data/strings/Utf32String.h"
#include "vela/data/strings/Utf8String.h"
#include "vela/data_store/StringFactory.h"

using namespace vela::data;
using vela::data::details::ValueAccess;

namespace {

// The current character of the walk, read as the Variable holds it.
char32_t currentOf(const Sequence& walk) {
    Variable character;
    walk.current(character);
    // The Variable must be read as the type it stores: a char when the specification says Bits8, a
    // char32_t otherwise. Going through unsigned char keeps the byte 0xE9 at 0xE9; a signed char
    // would widen to 0xFFFFFFE9.
    if (character.specification()->storage() == CharacterStorage::Bits8)
        return static_cast<unsigned char>(ValueAccess::get<char>(character));
    return ValueAccess::get<char32_t>(character);
}

// Collects from the walk's present position on, since it calls next() before each read and never
// resets. A walk that was already used needs reset() first if its earlier characters are wanted.
std::vector<char32_t> walkAll(Sequence walk) {
    std::vector<char32_t> characters;
    while (walk.next()) characters.push_back(currentOf(walk));
    return characters;
}

TEST(StringSequence, EachKindYieldsItsCharacters) {
    Utf16String utf16 = createUtf16String();
    // A surrogate pair is one character: 0x3D from the high unit shifted left by 10 gives 0xF400,
    // the low unit adds 0x200, and with 0x10000 that makes 0x1F600.
    const char16_t pair[] = {0xD83D, 0xDE00, 0x41, 0};
    utf16.set(pair);
    EXPECT_EQ(walkAll(utf16.characters()), (std::vector<char32_t>{0x1F600, 0x41}));

    Utf8String utf8 = createUtf8String();
    // The literal is split because a hex escape takes in every hex digit after it, and 'A' is one.
    // Four bytes for the first character and one for the second give a length of 2 but a size of
    // 5.
    utf8.set("\xF0\x9F\x98\x80" "A");
    EXPECT_EQ(utf8.length(), 2u);
    EXPECT_EQ(utf8.size(), 5u);
    EXPECT_EQ(walkAll(utf8.characters()), (std::vector<char32_t>{0x1F600, 0x41}));

    ByteString bytes = createByteString();
    bytes.set("\xE9z");
    EXPECT_EQ(walkAll(bytes.characters()), (std::vector<char32_t>{0xE9, 'z'}));

    Utf32String utf32 = createUtf32String();
    utf32.set(U"\U0001F600b");
    EXPECT_EQ(walkAll(utf32.characters()), (std::vector<char32_t>{0x1F600, 'b'}));

    // A null string and an empty one yield nothing.
    EXPECT_TRUE(walkAll(createUtf8String().characters()).empty());
    utf8.set("");
    EXPECT_TRUE(walkAll(utf8.characters()).empty());
}

TEST(StringSequence, TheCurrentCharacterIsACopyAndNullOffTheWalk) {
    Utf8String text = createUtf8String();
    text.set("ab");
    Sequence walk = text.characters();
    Variable character;
    walk.current(character);
    EXPECT_EQ(character.specification(), nullptr);  // before the first next()
    ASSERT_TRUE(walk.next());
    walk.current(character);
    // Overwriting the Variable with 'z' must not reach the string's buffer, which still reads "ab"
    // afterwards.
    ValueAccess::set<char32_t>(character, U'z');
    EXPECT_STREQ(text.get(), "ab");
    ASSERT_TRUE(walk.next());
    EXPECT_FALSE(walk.next());
    // The Variable still holds a character here, so current() has to empty it once the walk is
    // past the end; leaving it untouched would fail the check.
    walk.current(character);
    EXPECT_EQ(character.specification(), nullptr);
    walk.reset();
    EXPECT_EQ(walkAll(walk), (std::vector<char32_t>{'a', 'b'}));
}

TEST(StringSequence, ABoundCharacterOutlivesItsWalkAndString) {
    // Declared outside the block so that it is read after both the walk and the string are
    // destroyed.
    Variable character;
    {
        Utf16String text = createUtf16String();
        text.set(u"q");
        Sequence walk = text.characters();
        ASSERT_TRUE(walk.next());
        walk.current(character);
    }
    EXPECT_EQ(ValueAccess::get<char32_t>(character), U'q');
}

TEST(StringSequence, AWalkOutlivesTheHandleItCameFrom) {
    // Once the block ends, this walk is all that is left to keep the contents reachable.
    Sequence walk;
    {
        Utf8String text = createUtf8String();
        text.set("xy");
        walk = text.characters();
    }
    EXPECT_EQ(walkAll(walk), (std::vector<char32_t>{'x', 'y'}));
}

TEST(StringSequence, AppendingHalfWayResumesAtTheSameCharacter) {
    Utf8String text = createUtf8String();
    // 0xC3 0xA9 is the two-byte form of U+00E9, so after one next() the walk stands at byte 2 but
    // has delivered only one character.
    text.set("\xC3\xA9" "b");
    Sequence walk = text.characters();
    ASSERT_TRUE(walk.next());
    EXPECT_EQ(currentOf(walk), 0xE9u);
    text.append("\xE2\x82\xAC" "d");  // reallocates the buffer
    std::vector<char32_t> rest;
    while (walk.next()) rest.push_back(currentOf(walk));
    EXPECT_EQ(rest, (std::vector<char32_t>{'b', 0x20AC, 'd'}));

    // The same when the characters before the position change width.
    Utf16String wide = createUtf16String();
    wide.set(u"abc");
    Sequence wideWalk = wide.characters();
    ASSERT_TRUE(wideWalk.next());
    // One character has been delivered, so the walk must go on with the second one. The new first
    // character takes two units, which puts 'y' at unit 2; going on at unit 1 would land on the
    // low surrogate.
    wide.set(u"\U0001F600yz");
    ASSERT_TRUE(wideWalk.next());
    EXPECT_EQ(currentOf(wideWalk), U'y');
}

TEST(StringSequence, AReserveUnderWayIsSeenAndTheOldBufferNeverRead) {
    // Under the sanitizers a read of the freed buffer fails this test.
    Utf32String text = createUtf32String();
    text.set(U"abc");
    Sequence walk = text.characters();
    ASSERT_TRUE(walk.next());
    // The contents stay the same while the capacity grows, so the rest must be exactly 'b' and
    // 'c', with nothing repeated or skipped.
    text.reserve(1000);
    std::vector<char32_t> rest;
    while (walk.next()) rest.push_back(currentOf(walk));
    EXPECT_EQ(rest, (std::vector<char32_t>{'b', 'c'}));

    Utf8String narrow = createUtf8String();
    narrow.set("abc");
    Sequence narrowWalk = narrow.characters();
    ASSERT_TRUE(narrowWalk.next());
    narrow.reserve(500);
    ASSERT_TRUE(narrowWalk.next());
    EXPECT_EQ(currentOf(narrowWalk), U'b');
}

TEST(StringSequence, AWalkOverShorterOrUndecodableContentsStops) {
    Utf8String text = createUtf8String();
    text.set("abcd");
    Sequence walk = text.characters();
    ASSERT_TRUE(walk.next());
    ASSERT_TRUE(walk.next());
    ASSERT_TRUE(walk.next());
    // Three characters were delivered and the new text has one, so there is no fourth to resume
    // at. The second call checks that a stopped walk stays stopped.
    text.set("x");  // fewer characters than delivered
    EXPECT_FALSE(walk.next());
    EXPECT_FALSE(walk.next());

    Utf16String wide = createUtf16String();
    wide.set(u"abc");
    Sequence wideWalk = wide.characters();
    ASSERT_TRUE(wideWalk.next());
    ASSERT_TRUE(wideWalk.next());
    // A high surrogate with the terminator right after it forms no character, so the walk cannot
    // count its way past the two already delivered.
    const char16_t unpaired[] = {0xD83D, 0};
    wide.set(unpaired);
    EXPECT_FALSE(wideWalk.next());

    // The high surrogate is followed by 'b' instead of a low surrogate. The walk ends there and
    // does not skip ahead to 'b'.
    const char16_t highThenText[] = {u'a', 0xD83D, u'b', 0};
    wide.set(highThenText);
    EXPECT_EQ(walkAll(wide.characters()), (std::vector<char32_t>{'a'}));

    // A UTF-8 sequence that the terminator cuts short ends the walk there,
    // and so does one that is invalid (set() refuses both; the bytes are put
    // in place).
    Utf8String cut = createUtf8String();
    // 0xF0 announces four bytes but only three stand before the terminator.
    string_test::placeBytes(cut, "a\xF0\x9F\x98");
    EXPECT_EQ(walkAll(cut.characters()), (std::vector<char32_t>{'a'}));
    // 0x80 is a continuation byte and cannot begin a character, so 'c' behind it is not reached.
    string_test::placeBytes(cut, "ab\x80" "c");
    EXPECT_EQ(walkAll(cut.characters()), (std::vector<char32_t>{'a', 'b'}));
    // Resuming over such contents stops too.
    cut.set("abc");
    Sequence cutWalk = cut.characters();
    ASSERT_TRUE(cutWalk.next());
    ASSERT_TRUE(cutWalk.next());
    // Two characters were delivered, but these bytes are the start of a three-byte sequence
    // without its end, so not even the first character can be counted again.
    string_test::placeBytes(cut, "\xE2\x82");
    EXPECT_FALSE(cutWalk.next());

    // A clear under way is seen too: the walk does not go on over the
    // cleared contents.
    Utf32String cleared = createUtf32String();
    cleared.set(U"abc");
    Sequence clearedWalk = cleared.characters();
    ASSERT_TRUE(clearedWalk.next());
    cleared.clear();
    EXPECT_FALSE(clearedWalk.next());
}

TEST(StringSequence, TheSequenceDescribesItsCharacters) {
    Utf8String text = createUtf8String();
    // The string was never set, so the specification has to be there without any contents.
    Sequence walk = text.characters();
    const DataSpecification* spec = walk.specification();
    ASSERT_NE(spec, nullptr);
    EXPECT_EQ(spec->logicalType(), LogicalType::Sequence);
}

}  // namespace
